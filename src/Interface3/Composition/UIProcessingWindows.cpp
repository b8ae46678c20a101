// The processing windows: the recipe list (360) and the recipe with its materials (359).
#include "Interface3/Composition/UIProcessingInfo.h"
#include "tables/TextIds.h"
#include "Interface3/Composition/UIProcessingList.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "tables/CraftSystemMgr.h"
#include "tables/CraftTables.h"
#include "tables/RuleTableSchemas.h"
#include "tables/ItemTableSchemas.h"
#include "tables/TextMgr.h"
#include "Network/CraftMessages.h"
#include "Network/CraftRequests.h"

#include <algorithm>

namespace {

constexpr int kProcessingRowImage = 648;

int ProcessingScrollPos(const CUIBase& window, int index) {
    auto* bar = dynamic_cast<CUIControlScrollBar*>(window.GetControl(index));
    return bar ? std::max(bar->GetPos(), 0) : 0;
}

void SetProcessingRange(const CUIBase& window, int index, int total, int page) {
    if (auto* bar = dynamic_cast<CUIControlScrollBar*>(window.GetControl(index))) {
        bar->SetRange(0, total, page, 0);
        bar->Relayout();
    }
}

const TableRecord* ProcessingRecipe(int32_t id) {
    CCraftSystemMgr* tables = CCraftSystemMgr::GetInstance();
    const CItemRecipeInfoTable* infos = tables ? tables->GetItemRecipeInfoTable() : nullptr;
    return infos ? infos->Find(id) : nullptr;
}

// A double click is taken when any control takes it; nothing else happens.
bool ProcessingDoubleClick(CUIBase& window) {
    for (size_t i = 0; i < window.GetControlCount(); ++i)
        if (window.GetControl(int(i))->OnLButtonDblClk()) return true;
    return false;
}

int ProcessingTypeOfPlayer() {
    CPlayer* player = craft::LocalPlayer();
    return player ? int(player->gatheringKind) : 0;
}

}  // namespace

// ---------------------------------------------------------------- the list

CUIProcessingList::CUIProcessingList(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("08_Made_10_2_01.ui");
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
}

int CUIProcessingList::ScrollPosition() const { return ProcessingScrollPos(*this, kScroll); }

bool CUIProcessingList::OnLButtonDblClk() { return ProcessingDoubleClick(*this); }

void CUIProcessingList::SelectTab(int t) {
    for (int i = 0; i < 6; ++i) {
        GetControl(kFirstTab + i)->SetVisible(i != t);
        GetControl(kFirstChosenTab + i)->SetVisible(i == t);
    }
}

void CUIProcessingList::BuildList() {
    const int type = listKind == 10 || listKind == 11 ? listKind : ProcessingTypeOfPlayer();
    CItemScriptManager* scripts = GetItemScriptManager();
    const CItemScriptManager::RawRecordList* list = scripts ? scripts->GetRecipeList(type) : nullptr;
    if (!list) return;
    recipeTotal = int32_t(list->size());
    SetProcessingRange(*this, kScroll, recipeTotal, 6);
    allEntries.fill(Entry{});
    const TableLayout& layout = ItemRecipeTableLayout();
    for (size_t i = 0; i < list->size() && i < size_t(kEntries); ++i) {
        const TableRecord record(layout, (*list)[i].data());
        Entry& entry = allEntries[i];
        entry.recipeId = int32_t(record.Int("Id"));
        entry.recipeIcon = craft::IconOfType(uint32_t(entry.recipeId));
        entry.recipeName = std::string(record.Text("Name"));
        if (const CItemScript* script = scripts->Find(entry.recipeId)) {
            entry.recipeName = script->displayName;
            entry.category = script->GetAttribute(121);
        }
    }
}

void CUIProcessingList::FilterByTab(int t) {
    shownEntries.fill(Entry{});
    shownCount = 0;
    if (t == 0) {
        shownEntries = allEntries;
        shownCount = recipeTotal;
    } else {
        for (const Entry& entry : allEntries)
            if (entry.recipeId != 0 && entry.category == t) shownEntries[size_t(shownCount++)] = entry;
    }
    SetProcessingRange(*this, kScroll, shownCount, 6);
}

void CUIProcessingList::Activate() {
    highlight = InterfaceImageTexture(kProcessingRowImage);
    if (craft::LocalPlayer()) {
        CTextMgr* texts = CTextMgr::GetInstance();
        if (listKind == 10 || listKind == 11) {
            const char* text = texts ? texts->GetCodeText6405(listKind) : nullptr;
            craft::SetBoxText(*this, kTitle, text ? text : "");
        } else {
            const char* text = texts ? texts->GetCodeText6405(ProcessingTypeOfPlayer()) : nullptr;
            craft::SetBoxText(*this, kTitle, std::string(hud::GameText(6400)) + (text ? text : ""));
        }
    }
    SelectTab(0);
    BuildList();
    FilterByTab(0);
    CUIBase::Activate();
}

void CUIProcessingList::Deactivate() {
    CUIBase::Deactivate();
    allEntries.fill(Entry{});
    shownEntries.fill(Entry{});
    shownCount = 0;
    selectedRecipe = 0;
    selectedRow = -1;
}

bool CUIProcessingList::OnLButtonDown() {
    if (craft::PressEveryControl(*this, kTitleBar, dragX, dragY, kScroll)) {
        selectedRow = -1;
        selectedRecipe = 0;
    }
    return false;
}

bool CUIProcessingList::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    hud::PlayUiSound("click.wav");
    if (index == kClose || index == kClose2) {
        if (m_manager) m_manager->CloseWindow(kWindowId);
    } else if (index >= kFirstTab && index < kFirstTab + 6) {
        selectedRow = -1;
        SelectTab(index - kFirstTab);
        FilterByTab(index - kFirstTab);
    } else if (index == kOk) {
        if (selectedRecipe == 0) {
            hud::ChatLine(hud::GameText(texts::kChooseRecipeFirst), 12);
        } else if (m_manager) {
            m_manager->CloseWindowLater(kWindowId);
            if (auto* info = dynamic_cast<CUIProcessingInfo*>(m_manager->FindWindowById(CUIProcessingInfo::kWindowId)))
                info->SetRecipe(selectedRecipe);
            m_manager->OpenWindowLater(CUIProcessingInfo::kWindowId);
        }
    } else if (index >= kFirstRow && index <= kLastRow) {
        const size_t at = size_t(ScrollPosition() + index - kFirstRow);
        selectedRecipe = at < shownEntries.size() ? shownEntries[at].recipeId : 0;
        if (selectedRecipe != 0) selectedRow = index;
    }
    return true;
}

bool CUIProcessingList::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitleBar, dragX, dragY, x, y)) SetRect(x, y, m_layoutWidth, m_layoutHeight);
    hoveredRow = -1;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnMouseMove()) continue;
        if (int(i) >= kFirstRow && int(i) <= kLastRow) hoveredRow = int(i);
        return true;
    }
    return HitTest();
}

bool CUIProcessingList::OnMouseWheel(int delta) {
    CUIControlBase* bar = GetControl(kScroll);
    if (!bar || !bar->OnMouseWheel(delta)) return false;
    selectedRow = -1;
    selectedRecipe = 0;
    return true;
}

void CUIProcessingList::Update(float seconds) {
    (void)seconds;
    if (IsActive() && NpcGoneOrFar() && m_manager) m_manager->CloseWindowLater(kWindowId);
}

void CUIProcessingList::Show() {
    const int s = ScrollPosition();
    for (int r = 0; r < 6; ++r) {
        const size_t at = size_t(s + r);
        const Entry* entry = at < size_t(kEntries) ? &shownEntries[at] : nullptr;
        craft::SetBoxText(*this, kFirstName + r, entry && entry->recipeId != 0 ? entry->recipeName : std::string());
    }
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (int(i) < kFirstRow || int(i) > kLastRow) DrawControl(m_controls[i]);
    craft::DrawChosenTabCaption(*this, kFirstTab, kFirstChosenTab, 6);
    for (int r = 0; r < 6 && s + r < kEntries; ++r) craft::DrawIconAt(shownEntries[size_t(s + r)].recipeIcon, GetControl(kFirstIcon + r));
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    for (int row : {selectedRow, hoveredRow}) {
        const CUIControlBase* control = row >= kFirstRow && row <= kLastRow ? GetControl(row) : nullptr;
        if (control && highlight && render)
            render->DrawTextureRect(highlight, gfx::Rect{0, 0, control->GetWidth(), control->GetHeight()},
                                    float(control->GetX()), float(control->GetY()), 2);
    }
}

// ---------------------------------------------------------------- the recipe

CUIProcessingInfo::CUIProcessingInfo(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("08_Made_10_3.ui");
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    SetProcessingRange(*this, kScroll, 5, 5);
}

CUIProcessingInfo::~CUIProcessingInfo() = default;

int CUIProcessingInfo::ScrollPosition() const { return ProcessingScrollPos(*this, kScroll); }

void CUIProcessingInfo::LoadRecipe() {
    resultType = 0;
    resultName.clear();
    resultIcon = nullptr;
    craftTime = 0;
    materials.fill(RecipeListEntry{});
    const TableRecord* record = ProcessingRecipe(recipeId);
    if (!record) return;
    resultType = int32_t(record->Int("CraftItem"));
    craftTime = int32_t(record->Int("CraftTime"));
    resultIcon = craft::IconOfType(uint32_t(resultType));
    resultName = craft::NameOfType(uint32_t(resultType));
    size_t next = 0;
    for (int k = 0; k < 5; ++k) {
        const std::string prefix = "ResourceItem" + std::to_string(k);
        const int32_t type = int32_t(record->Int(prefix + " ResourceItem"));
        if (type == 0) continue;
        RecipeListEntry& row = materials[next++];
        row.value[0] = type;
        row.value[1] = int32_t(record->Int(prefix + " Count"));
        row.icon = craft::IconOfType(uint32_t(type));
        row.name = craft::NameOfType(uint32_t(type));
    }
}

void CUIProcessingInfo::CountOwnedResources() {
    if (!ProcessingRecipe(recipeId)) return;
    NuvorItemSlotManager* slots = craft::LocalSlots();
    for (size_t i = 0; i < 5; ++i)
        materials[i].value[2] = slots ? slots->CountItemsByType(uint32_t(materials[i].value[0])) : 0;
}

void CUIProcessingInfo::ComputeMaxCount() {
    maxCount = 9999;
    for (const RecipeListEntry& row : materials)
        if (row.value[0] > 0 && row.value[1] > 0) maxCount = std::min(maxCount, row.value[2] / row.value[1]);
}

void CUIProcessingInfo::StartProcessing() {
    gauge = std::make_unique<CUIGauge>(m_manager);
    gauge->total = float(craftTime);
    gauge->elapsed = 0.0f;
    gauge->SetPosition(m_x + (m_width - gauge->GetWidth()) / 2, m_y + m_height);
    gauge->Activate();
    hud::PlayUiSound("processing.wav");
    if (NuvorItemSlotManager* slots = craft::LocalSlots()) {
        slots->request.requestPending = 1;
        slots->SetInteractionState(14);
        busy = true;
    }
}

void CUIProcessingInfo::ReleaseLock() {
    if (NuvorItemSlotManager* slots = craft::LocalSlots()) {
        slots->request.requestPending = 0;
        slots->SetInteractionState(0);
    }
    busy = false;
}

void CUIProcessingInfo::OnProcessingResult(const uint8_t* body, size_t size) {
    const int code = body && size >= 1 ? body[0] : -1;
    QR_ITEM record;
    const bool whole = body && size >= kAnswerSize && QR_ITEM::Read(body + 1, QR_ITEM::kSize, record);
    if (code != 0 || !whole) {
        hud::PlayUiSound("fail.wav");
        hud::ChatLine(hud::GameText(6552), 12);
        if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
            effects->AddEffect(CUIEffectMgr::kFailure);
            effects->SetEffectTime(2.0f);
        }
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemProcessError(code);
    } else {
        hud::PlayUiSound("suces.wav");
        hud::ChatLine(hud::GameText(6551), 12);
        if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
            effects->AddEffect(CUIEffectMgr::kSuccess);
            effects->SetEffectTime(2.0f);
        }
        if (NuvorItemSlotManager* slots = craft::LocalSlots()) slots->ReceiveItem(record, "Craft Processing", "Craft Processing");
        ConsumeResources();
    }
    SetRequestPending(false);
    ReleaseLock();
}

void CUIProcessingInfo::ConsumeResources() {
    for (size_t i = 0; i < 5; ++i)
        if (materials[i].value[0] != 0 && materials[i].value[1] > 0)
            craft::ConsumeIdleItems(uint32_t(materials[i].value[0]), materials[i].value[1], "Craft Processing Use");
}

void CUIProcessingInfo::Activate() {
    LoadRecipe();
    CUIBase::Activate();
}

void CUIProcessingInfo::Deactivate() {
    CUIBase::Deactivate();
    recipeId = 0;
    if (gauge) {
        gauge->Deactivate();
        gauge.reset();
    }
    // A request in flight keeps the item lock until its answer.
    if (!IsRequestPending()) ReleaseLock();
}

bool CUIProcessingInfo::OnLButtonDblClk() { return ProcessingDoubleClick(*this); }

bool CUIProcessingInfo::OnLButtonDown() {
    craft::PressEveryControl(*this, kTitleBar, dragX, dragY);
    return false;
}

bool CUIProcessingInfo::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    hud::PlayUiSound("click.wav");
    if (index == kBack || index == kBack2) {
        if (!busy && m_manager) {
            m_manager->CloseWindowLater(kWindowId);
            m_manager->OpenWindowLater(CUIProcessingList::kWindowId);
        }
    } else if (index == kStart) {
        NuvorItemSlotManager* slots = craft::LocalSlots();
        if (!slots || !slots->HasEmptyBagSlot()) {
            hud::ChatLine(hud::GameText(1102), 12);
            return false;
        }
        if (!busy && !IsRequestPending()) {
            if (maxCount < 1) {
                if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemProcessError(19);
            } else {
                StartProcessing();
            }
        }
    }
    return true;
}

bool CUIProcessingInfo::OnMouseMove() {
    int x = 0, y = 0;
    if (auto* button = dynamic_cast<CUIControlButton*>(GetControl(kTitleBar)); button && button->IsPressed()) {
        CUIControlBase::CursorPos(x, y);
        SetRect(x - dragX, y - dragY, m_layoutWidth, m_layoutHeight);
    }
    hoveredItemType = 0;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnMouseMove()) continue;
        const int index = int(i);
        if (index == kResultIcon) hoveredItemType = resultType;
        else if (index >= kFirstIcon && index < kFirstIcon + 5) {
            const size_t at = size_t(ScrollPosition() + index - kFirstIcon);
            if (at < materials.size()) hoveredItemType = materials[at].value[0];
        }
        return true;
    }
    return HitTest();
}

void CUIProcessingInfo::Update(float seconds) {
    frameTime = seconds;
    if (IsActive() && !busy && NpcGoneOrFar() && m_manager) m_manager->CloseWindowLater(kWindowId);
}

void CUIProcessingInfo::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    const int s = ScrollPosition();
    craft::DrawIconAt(resultIcon, GetControl(kResultIcon));
    CountOwnedResources();
    ComputeMaxCount();
    for (int r = 0; r < 5 && s + r < kRows; ++r) {
        const RecipeListEntry& row = materials[size_t(s + r)];
        craft::DrawIconAt(row.icon, GetControl(kFirstIcon + r));
        const bool filled = row.value[0] != 0;
        craft::SetBoxText(*this, kFirstOwned + r, filled ? craft::Format("%d", row.value[2]) : std::string(),
                          row.value[1] > row.value[2] ? 0xFFFF0000u : 0xFFC8FF0Bu);
        craft::SetBoxText(*this, kFirstNeeded + r, filled ? craft::Format("%d", row.value[1]) : std::string());
    }
    craft::SetBoxText(*this, kResultName, resultName);
    craft::SetBoxText(*this, kMaxCount, craft::Format("%d", maxCount));
    craft::SetBoxText(*this, kTime, craft::Format("%d %s", craftTime, hud::GameText(texts::kSecondsShort)));
    if (hoveredItemType > 0)
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            items->ShowItemTypeInfo(uint32_t(hoveredItemType), true, 0, 0, nullptr, nullptr, 0, 0);
    for (CUIControlBase* control : m_controls) DrawControl(control);
    if (!gauge) return;
    gauge->Show();
    gauge->Update(frameTime);
    if (gauge->elapsed < gauge->total) return;
    // The lock stays until the answer: the request is in flight from here on.
    if (SendProcessingRequest(uint32_t(recipeId), npcKey) == 0) {
        SetRequestPending(true);
        sentRecipe = recipeId;
    }
    gauge->Deactivate();
    Deactivate();
    if (m_manager) m_manager->CloseWindowLater(kWindowId);
}

void CUIProcessingInfo::OnModelChanged(int change) {
    if (change != craft::kProcessingResult) return;
    const std::span<const uint8_t> answer = screens::KeptAnswer(kWindowId, change);
    OnProcessingResult(answer.data(), answer.size());
}
