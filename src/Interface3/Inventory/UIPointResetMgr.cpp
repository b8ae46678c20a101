/*
 * Lets the player combine two materials into a skill or stat reset item, with a chance given by
 * the materials' table values. Two pages draw the cells and pass clicks to one manager, which owns
 * the materials, the gauge and the stored result, so both pages work on the same state.
 * StartComposition sends the request and starts the gauge and the reel; StoreCompositionResult
 * only keeps the answer, and Update applies it once both have run out. Materials are held by id
 * and looked up at each use, and their inUse mark lasts until they are removed or consumed.
 */
#include "Interface3/Inventory/UIPointResetMgr.h"
#include "Network/ItemUseMessages.h"
#include "Network/ItemUseRequests.h"

#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Interface3/MainInterface/UIEffect_SF.h"
#include "Interface3/PetParty/PetServiceItems.h"
#include "Network/Disposer.h"
#include "app/GameClientManager.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/ItemResetTables.h"

#include <cstdio>

namespace {

constexpr int kResetProgressWindow = 239;
constexpr int kResetWrongKind = 82, kResetNoValue = 78, kResetBusyText = 4201;
constexpr int kResetFailText = 601, kResetSuccessText = 602, kResetPageFailText = 2802;
constexpr uint32_t kResetSkillProduct = 0x2C0454, kResetStatProduct = 0x2C044D;
constexpr int kResetEquipment = 0;

enum ResetPageControl { kResetTitle = 0, kResetClose = 1, kResetOtherPage = 3, kResetCell1 = 4, kResetCell2 = 5, kResetProduct = 6, kResetChance = 7,
                   kResetCompose = 8, kResetClose2 = 9 };

CUIMgr* ResetWindows(CUIMgr* manager) { return manager ? manager : CUIMgr::GetInstance(); }
// Null while there is no player entity, so callers check the result before using it.
NuvorItemSlotManager* ResetSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

void ResetScriptSound(const NuvorItem* item) {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    if (script && !script->equipSound.empty()) hud::PlayUiSound(script->equipSound.c_str());
}

void ResetOutcome(bool success) {
    hud::PlayUiSound(success ? "suces.wav" : "fail.wav");
    if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
        effects->AddEffect(success ? CUIEffectMgr::kSuccess : CUIEffectMgr::kFailure);
        effects->SetEffectTime(2.0f);
    }
    if (GameClientManagerClass* game = GameClientManagerClass::GetInstance())
        game->PlaySystemVoice(success ? "SystemVoice\\sys_voice22.wav" : "SystemVoice\\sys_voice21.wav");
}

}  // namespace

// ---------------------------------------------------------------- the pages

CUIPointResetBase::CUIPointResetBase(CUIPointResetMgr* manager, int windowId) : CUIBase(windowId), m_manager(manager) {
    SetParent(manager);
}

CUIPointResetBase::~CUIPointResetBase() = default;

void CUIPointResetBase::Show() { ShowImagesAndControls(); }

CUIPointResetPage::CUIPointResetPage(CUIPointResetMgr* manager, int windowId, const char* layout, uint32_t productType,
                                     int otherPage)
    : CUIPointResetBase(manager, windowId), m_otherPage(otherPage) {
    LoadLayout(layout);
    // Clicks and drawing address the controls by fixed index, so a layout with another control
    // count makes the page unopenable instead of letting the indexes point at the wrong controls.
    if (GetControlCount() != kControls) SetOpenable(false);
    else MoveAndPlace(GetScreenWidth() / 2 - m_width / 2, GetScreenHeight() / 2 - m_height / 2);
    CItemScriptManager* scripts = ::GetItemScriptManager();
    // This item exists only to be drawn in the product cell; the composed item is built from the
    // answer in ApplyCompositionResult.
    if (CItemScript* script = scripts ? scripts->Find(int(productType)) : nullptr)
        m_preview = std::make_unique<NuvorItem>(NuvorID2(productType, 1), script);
}

CUIPointResetPage::~CUIPointResetPage() = default;

bool CUIPointResetPage::OnLButtonDown() { return hud::PressAndStartDrag(*this, kResetTitle, m_dragX, m_dragY); }

// The first control that reacts ends the search. On a cell, a completed click takes the material
// out, while a release reported by OnLButtonRelease places the carried item there.
bool CUIPointResetPage::OnLButtonUp() {
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        if (control->OnLButtonUp()) {
            switch (int(i)) {
                case kResetClose: case kResetClose2:
                    // Closes the manager's window rather than the page, because the page is only a
                    // part of it.
                    if (CUIMgr* ui = ResetWindows(m_manager->GetManager())) ui->CloseWindow(CUIPointResetMgr::kWindowId);
                    hud::PlayUiSound("click.wav");
                    break;
                case kResetOtherPage:
                    m_manager->SelectPage(m_otherPage);
                    hud::PlayUiSound("click.wav");
                    break;
                case kResetCell1: m_manager->RemoveMaterial(0); break;
                case kResetCell2: m_manager->RemoveMaterial(1); break;
                case kResetCompose:
                    m_manager->StartComposition();
                    hud::PlayUiSound("click.wav");
                    break;
                default: break;
            }
            return true;
        }
        if (control->OnLButtonRelease()) {
            if (int(i) == kResetCell1) m_manager->SetMaterial(0);
            else if (int(i) == kResetCell2) m_manager->SetMaterial(1);
            return true;
        }
    }
    return false;
}

bool CUIPointResetPage::OnMouseMove() {
    int x = 0, y = 0;
    // The drag goes through the manager, which moves both pages, so the other page appears at the
    // same place after a switch.
    if (hud::HeldDragPosition(*this, kResetTitle, m_dragX, m_dragY, x, y)) m_manager->MoveSubWindows(x, y);
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    return HitTest();
}

void CUIPointResetPage::Show() {
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    // The text is rebuilt on each draw, so placing or removing a material needs no separate
    // refresh of the chance.
    if (auto* chance = dynamic_cast<CUIControlTextBox*>(GetControl(kResetChance)))
        chance->SetText(CUIPointResetMgr::FormatChance(m_manager->GetChancePercent()));
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        const NuvorItem* item = int(i) == kResetCell1     ? m_manager->Material(0)
                                : int(i) == kResetCell2   ? m_manager->Material(1)
                                : int(i) == kResetProduct ? m_preview.get()
                                                     : nullptr;
        // The item is drawn before its control, so the control's own picture lies over the icon.
        if (item) {
            auto* button = dynamic_cast<CUIControlButton*>(control);
            petsvc::DrawSlotItem(item, control, button && button->IsHover());
        }
        DrawControl(control);
    }
}

void CUIPointResetPage::OnResetResult(bool success) {
    if (!success) hud::ChatLine(hud::GameText(kResetPageFailText), 12);
}

CUISkillPointReset::CUISkillPointReset(CUIPointResetMgr* manager)
    : CUIPointResetPage(manager, kWindowId, "Collate_Skill.ui", kResetSkillProduct, CUIStatPointReset::kWindowId) {}

CUIStatPointReset::CUIStatPointReset(CUIPointResetMgr* manager)
    : CUIPointResetPage(manager, kWindowId, "Collate_Stat.ui", kResetStatProduct, CUISkillPointReset::kWindowId) {}

// ---------------------------------------------------------------- the manager

CUIPointResetMgr::CUIPointResetMgr(CUIMgr* manager)
    : CUIBase(kWindowId), m_manager(manager), m_tables(std::make_unique<CItemInitTable>()) {
    // The tables are loaded here because ResetValueOf reads from them for each material check and
    // chance.
    m_tables->Load((ClientRoot() + "\\data").c_str());
    m_skill = std::make_unique<CUISkillPointReset>(this);
    m_stat = std::make_unique<CUIStatPointReset>(this);
    // The stat page is the first one shown. From here on m_current points at one of the two pages,
    // and the other methods use it without a null check.
    m_current = m_stat.get();
    ClearResult();
}

CUIPointResetMgr::~CUIPointResetMgr() { DropGauge(); }

// The reel window is looked up at each use and may be absent, so each caller checks for null.
CUIEffect_SF* CUIPointResetMgr::ProgressWindow() const {
    CUIMgr* ui = ResetWindows(m_manager);
    return ui ? dynamic_cast<CUIEffect_SF*>(ui->FindWindowById(kResetProgressWindow)) : nullptr;
}

void CUIPointResetMgr::ClearResult() {
    resultError = 0;
    resultSuccess = 0;
    resultItem = QR_ITEM();
    resultItem.inventory = 255;
    resultItem.slot = 255;
    // Without this mark, Deactivate would treat the cleared result as a real answer and apply it.
    m_answered = false;
}

void CUIPointResetMgr::DropGauge() {
    if (m_gauge) m_gauge->Deactivate();
    m_gauge.reset();
}

NuvorItem* CUIPointResetMgr::Material(int index) const {
    NuvorItemSlotManager* slots = ResetSlots();
    // An id of 0 marks an empty cell. Looking the item up by id instead of keeping a pointer means
    // a material that has left the inventory is not reached through a stale pointer.
    if (!slots || index < 0 || index > 1 || m_materials[index].id == 0) return nullptr;
    return slots->FindItem(m_materials[index]);
}

int CUIPointResetMgr::ResetValueOf(const NuvorItem* item) const { return item ? m_tables->GetResetValue(item) : 0; }

// Places the carried item in an empty cell. An item carried from the worn equipment is put down
// and refused, while a wrong kind or an item without a reset value shows an error and stays in the
// hand.
bool CUIPointResetMgr::SetMaterial(int index) {
    if (index < 0 || index > 1 || Material(index)) return false;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItem* item = petsvc::CarriedItem();
    if (!mouse || !item) return false;
    if (mouse->GetSourceContainer() == kResetEquipment) {
        petsvc::DropCarried();
        return false;
    }
    const CItemScript* script = item->GetScript();
    const int kind = script ? script->GetAttribute(1) : 0;
    // Attribute 1 of the item's script decides the kind: 3, 4 and 11 are accepted, and an item
    // without a script counts as 0 and is refused.
    if (kind != 3 && kind != 4 && kind != 11) {
        NuvorItemManager::ShowError(kResetWrongKind);
        return false;
    }
    if (ResetValueOf(item) <= 0) {
        NuvorItemManager::ShowError(kResetNoValue);
        return false;
    }
    m_materials[index] = item->GetId();
    ResetScriptSound(item);
    // Marks the item as taken by this window; RemoveMaterial lifts the mark again, so a material
    // that is not consumed must leave its cell through that method.
    item->inUse = true;
    petsvc::DropCarried();
    return true;
}

void CUIPointResetMgr::RemoveMaterial(int index) {
    NuvorItem* item = Material(index);
    if (!item) return;
    ResetScriptSound(item);
    item->inUse = false;
    m_materials[index] = NuvorID2();
}

// The common way back to an empty window, also used when a composition cannot start: both
// materials are released and the result, the gauge and the reel are dropped.
void CUIPointResetMgr::ClearMaterials() {
    if (!g_pPlayerEntity) return;
    RemoveMaterial(0);
    RemoveMaterial(1);
    ClearResult();
    DropGauge();
    if (CUIEffect_SF* progress = ProgressWindow()) progress->Deactivate();
}

double CUIPointResetMgr::GetChancePercent() const {
    // Table values count in ten-thousandths of a percent: 250000 and 125000 give 375000 * 0.0001 =
    // 37.5. An empty cell adds 0, so one material alone already shows its share.
    return double(ResetValueOf(Material(0)) + ResetValueOf(Material(1))) * 0.0001;
}

std::string CUIPointResetMgr::FormatChance(double chance) {
    char text[32];
    // Prints two decimals and a literal percent sign: 37.5 becomes "37.50%".
    std::snprintf(text, sizeof text, "%03.02f%%", chance);
    return text;
}

double CUIPointResetMgr::GetTotalValue() const {
    const NuvorItem* first = Material(0);
    const NuvorItem* second = Material(1);
    // Unlike the shown chance, this sum is 0 until both cells are filled; it is the value sent
    // with the request, unscaled.
    return first && second ? double(ResetValueOf(first)) + double(ResetValueOf(second)) : 0.0;
}

void CUIPointResetMgr::SelectPage(int windowId) {
    if (m_current->GetId() == windowId) return;
    m_current->Deactivate();
    // With a request pending the materials must stay, because the answer still has to consume or
    // release them. Otherwise a page switch starts with empty cells.
    if (!IsRequestPending()) ClearMaterials();
    if (windowId == CUISkillPointReset::kWindowId) m_current = m_skill.get();
    else if (windowId == CUIStatPointReset::kWindowId) m_current = m_stat.get();
    m_current->Activate();
}

void CUIPointResetMgr::MoveSubWindows(int x, int y) {
    m_skill->SetPosition(x, y);
    m_stat->SetPosition(x, y);
}

void CUIPointResetMgr::StartComposition() {
    NuvorItemSlotManager* slots = ResetSlots();
    // Two locks are checked: the slot manager's, which covers other item requests too, and this
    // window's own.
    if ((slots && slots->IsRequestPending()) || IsRequestPending()) {
        hud::ChatLine(hud::GameText(kResetBusyText), 6);
        return;
    }
    if (!Material(0) || !Material(1)) {
        ClearMaterials();
        return;
    }
    // The request goes out before the gauge and the reel start, so a failed send leaves no
    // animation running.
    if (!SendCompositionRequest()) return;
    if (slots) {
        slots->request.requestPending = 1;
        // The opcode marks the slot manager's request as this window's, which is how Deactivate
        // recognises it later.
        slots->request.opcode = kOpcode;
    }
    StartGauge();
    if (CUIEffect_SF* progress = ProgressWindow()) progress->Activate();
}

void CUIPointResetMgr::StartGauge() {
    DropGauge();
    m_gauge = std::make_unique<CUIGauge>(m_manager);
    m_gauge->total = m_duration;
    m_gauge->elapsed = 0.0f;
    m_gauge->Activate();
    // Counted beside the gauge's own time, because Update compares this value with m_duration
    // before applying the answer.
    m_elapsed = 0.0f;
    hud::PlayUiSound("ing.wav");
}

bool CUIPointResetMgr::SendCompositionRequest() {
    const int page = m_current->GetId();
    const NuvorItem* first = Material(0);
    const NuvorItem* second = Material(1);
    if ((page != CUISkillPointReset::kWindowId && page != CUIStatPointReset::kWindowId) || !g_pPlayerEntity ||
        !first || !second || !CDisposer::GetInstance()) {
        // Any missing part, be it page, player, material or connection object, cancels the attempt
        // and releases both materials.
        ClearMaterials();
        return false;
    }
    if (SendPointResetComposition(npcKey, page == CUISkillPointReset::kWindowId, *first, *second,
                                  int32_t(GetTotalValue())) != 0) {
        ClearMaterials();
        return false;
    }
    // Set only after a successful send; from now on the mouse handlers ignore input until the
    // result is applied.
    SetRequestPending(true);
    return true;
}

void CUIPointResetMgr::StoreCompositionResult(const uint8_t* answer, size_t size) {
    // A short answer is ignored whole. Byte 0 is the error, byte 1 the success flag, and the item
    // record starts at byte 2.
    if (!answer || size < kAnswerSize) return;
    resultError = answer[0];
    resultSuccess = answer[1];
    QR_ITEM::Read(answer + 2, QR_ITEM::kSize, resultItem);
    m_answered = true;
    // The reel learns the outcome now so that it can play towards it, while the inventory stays
    // unchanged until Update applies the result.
    if (CUIEffect_SF* progress = ProgressWindow()) progress->Start(resultSuccess != 0);
}

void CUIPointResetMgr::ApplyCompositionResult() {
    if (!g_pPlayerEntity) return;
    DropGauge();
    SetRequestPending(false);
    if (resultError != 0) {
        // Copied first, because ClearMaterials also clears the stored result and the error shown
        // would then be 0.
        const int error = resultError;
        ClearMaterials();
        NuvorItemManager::ShowError(error);
        return;
    }
    NuvorItemSlotManager* slots = ResetSlots();
    // Without an error both materials are consumed, whether the composition succeeded or failed;
    // only an error gives them back. The ids are cleared even when an item is no longer found.
    for (int i = 0; i < 2; ++i) {
        if (NuvorItem* item = Material(i); item && slots)
            slots->DeleteSlotItem(item, __LINE__, __FILE__, "PointResetItem Composition");
        m_materials[i] = NuvorID2();
    }
    if (resultSuccess == 0) {
        hud::ChatLine(hud::GameText(kResetFailText), 12);
        m_current->OnResetResult(false);
        ResetOutcome(false);
    } else if (NuvorItemManager* items = NuvorItemManager::GetInstance()) {
        // The success text, effect and sounds follow only when the item was really added to the
        // inventory.
        if (items->CreateAndAddItem(resultItem, g_pPlayerEntity, false)) {
            hud::ChatLine(hud::GameText(kResetSuccessText), 12);
            m_current->OnResetResult(true);
            ResetOutcome(true);
            NuvorItemManager::PlayItemSound(resultItem.type);
        }
    }
    ClearResult();
}

// Mouse input is blocked while the gauge runs or a request waits, so materials and page cannot
// change in the middle of a composition. HitTest still answers during that time.
bool CUIPointResetMgr::OnLButtonDown() { return !m_gauge && !IsRequestPending() && m_current->OnLButtonDown(); }
bool CUIPointResetMgr::OnLButtonUp() { return !m_gauge && !IsRequestPending() && m_current->OnLButtonUp(); }
bool CUIPointResetMgr::OnMouseMove() { return !m_gauge && !IsRequestPending() && m_current->OnMouseMove(); }
bool CUIPointResetMgr::HitTest() { return m_current->HitTest(); }

void CUIPointResetMgr::Update(float seconds) {
    if (m_gauge) {
        m_gauge->Update(seconds);
        m_elapsed += seconds;
        CUIEffect_SF* progress = ProgressWindow();
        if (progress && progress->IsActive()) {
            if (!progress->IsFinished()) {
                progress->Update(seconds);
            } else if (m_elapsed >= m_duration) {
                // The answer applies after both the reel and the four seconds, also when it came early.
                progress->Deactivate();
                ApplyCompositionResult();
            }
        }
    }
    m_current->Update(seconds);
    // Leaving the range closes the window only when no gauge is running, so a composition under
    // way is not cut off. The close is deferred because the window is still inside its own Update.
    if (!IsRangeOk() && !m_gauge)
        if (CUIMgr* ui = ResetWindows(m_manager)) ui->CloseWindowLater(kWindowId);
}

// The page comes first, so that the gauge and the reel lie over it.
void CUIPointResetMgr::Show() {
    m_current->Show();
    if (m_gauge) m_gauge->Show();
    if (CUIEffect_SF* progress = ProgressWindow(); progress && progress->IsActive()) progress->Show();
}

void CUIPointResetMgr::Activate() {
    CUIBase::Activate();
    m_current->Activate();
}

void CUIPointResetMgr::Deactivate() {
    CUIBase::Deactivate();
    m_current->Deactivate();
    // A stored answer still applies; without one the materials are let go rather than deleted
    // on a made-up result.
    if (IsRequestPending() && m_answered) ApplyCompositionResult();
    else ClearMaterials();
    DropGauge();
    // Only a request carrying this window's opcode is cleared; one started elsewhere stays
    // pending.
    if (NuvorItemSlotManager* slots = ResetSlots(); slots && slots->request.opcode == kOpcode)
        slots->ClearPendingRequest();
    if (CUIEffect_SF* progress = ProgressWindow()) progress->Deactivate();
}

void CUIPointResetMgr::SetRect(int x, int y, int, int) {
    MoveSubWindows(x, y);
    // The gauge keeps its own position and does not follow the pages; width and height are
    // ignored.
    if (m_gauge) m_gauge->SetRect(m_gauge->GetX(), m_gauge->GetY(), 0, 0);
}

void CUIPointResetMgr::OnModelChanged(int change) {
    if (change != itemuse::kPointResetAnswer) return;
    const std::span<const uint8_t> kept = screens::KeptAnswer(kWindowId, change);
    // An empty kept answer needs no check here, since StoreCompositionResult turns away anything
    // shorter than kAnswerSize.
    StoreCompositionResult(kept.data(), kept.size());
}
