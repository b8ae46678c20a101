#include "Interface3/Composition/UIRecipeInfo.h"
#include "tables/TextIds.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIMgr.h"
#include "Interface3/Composition/UIProductionGage.h"
#include "Interface3/Composition/UIRecipeSortList.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIWatch.h"
#include "app/state/DeveloperTrace.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/CraftSystemMgr.h"
#include "tables/CraftTables.h"
#include "tables/RuleTableSchemas.h"
#include "tables/TextMgr.h"
#include "utility/Timer.h"
#include "Network/CraftMessages.h"
#include "Network/CraftRequests.h"

#include <algorithm>
#include <cinttypes>

namespace {

constexpr int kCreateSwitch = 204;
constexpr int kCreateAuthority = 12;  // the lowest authority whose commands reach "/create"

// The developers' item creation of switch 204 (the counter line, a material's "/create") is for a
// player with the authority to create; to anyone else it printed a line that is no player's text.
bool CreatesItems() {
    return hud::ContentOn(kCreateSwitch) && g_pPlayerEntity && g_pPlayerEntity->authorityLevel >= kCreateAuthority;
}

const TableRecord* RecipeRecordOf(int32_t id) {
    CCraftSystemMgr* tables = CCraftSystemMgr::GetInstance();
    const CItemRecipeInfoTable* infos = tables ? tables->GetItemRecipeInfoTable() : nullptr;
    return infos ? infos->Find(id) : nullptr;
}

std::string RecipeInfoFormatted(int number, const char* argFormat, int a, int b) {
    CTextMgr* texts = CTextMgr::GetInstance();
    char line[1024] = "";
    if (texts) texts->FormatText(number, line, sizeof line, argFormat, a, b);
    return line;
}

std::string RecipeInfoNamed(int number, const std::string& name) {
    CTextMgr* texts = CTextMgr::GetInstance();
    char line[1024] = "";
    if (texts) texts->FormatText(number, line, sizeof line, "%s", name.c_str());
    return line;
}

}  // namespace

CUIRecipeInfo::CUIRecipeInfo(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("08_Made_1.ui");
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    if (auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScroll))) {
        bar->SetRange(0, 10, 5, 0);
        bar->Relayout();
    }
    produceButton = GetControl(kProduce);
}

void CUIRecipeInfo::SetMakeButtonEnabled(bool on) {
    if (!produceButton) return;
    produceButton->SetVisible(on);
    produceButton->SetEnabled(on);
}

int CUIRecipeInfo::MaterialCount() const {
    return int(std::count_if(materials.begin(), materials.end(), [](const RecipeListEntry& m) { return m.value[0] != 0; }));
}

int CUIRecipeInfo::ScrollPosition() const {
    auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScroll));
    return bar ? std::max(bar->GetPos(), 0) : 0;
}

void CUIRecipeInfo::LoadRecipe() {
    materials.fill(RecipeListEntry{});
    const TableRecord* record = RecipeRecordOf(recipeId);
    if (!record) return;
    productType = int32_t(record->Int("CraftItem"));
    maxStack = int32_t(record->Int("MaxStack"));
    craftTime = int32_t(record->Int("CraftTime"));
    craftMaxPoint = int32_t(record->Int("CraftMaxPoint"));
    actionConsumption = int32_t(record->Int("ActionConsumption"));
    reuseTime = int32_t(record->Int("CraftReUseTime"));
    destructionCount = int32_t(record->Int("DestructionCount"));
    productIcon = craft::IconOfType(uint32_t(productType));
    productName = craft::NameOfType(uint32_t(productType));
    int filled = 0;
    for (int k = 0; k < kMaterials; ++k) {
        const std::string prefix = "ResourceItem" + std::to_string(k);
        const int32_t type = int32_t(record->Int(prefix + " ResourceItem"));
        if (type == 0) continue;
        RecipeListEntry& row = materials[size_t(filled++)];
        row.value[0] = type;
        row.value[1] = int32_t(record->Int(prefix + " Count"));
        row.value[2] = 0;
        row.icon = craft::IconOfType(uint32_t(type));
        row.name = craft::NameOfType(uint32_t(type));
    }
    if (m_manager)
        if (auto* gauge = dynamic_cast<CUIProductionGage*>(m_manager->FindWindowById(CUIProductionGage::kWindowId)))
            gauge->LoadRecipe(recipeId);
    if (auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScroll))) {
        bar->SetRange(0, filled, 5, 0);
        bar->Relayout();
    }
}

void CUIRecipeInfo::ApplyProductionState(const uint8_t* body, size_t size) {
    if (!body || size < kStateAnswerSize) return;
    lastProductionTime = int64_t(int32_t(craft::GetU32(body + 5)));
    usedCount = int32_t(craft::GetU32(body + 9));
    if (CreatesItems()) hud::ChatLine(craft::Format("nDestructionCounter: %d **", usedCount), 6);
}

void CUIRecipeInfo::CountOwnedResources() {
    if (!RecipeRecordOf(recipeId)) return;
    NuvorItemSlotManager* slots = craft::LocalSlots();
    for (RecipeListEntry& row : materials) row.value[2] = slots ? slots->CountItemsByType(uint32_t(row.value[0])) : 0;
}

void CUIRecipeInfo::ComputeMaxCount() {
    maxCount = 9999;
    for (const RecipeListEntry& row : materials)
        if (row.value[0] > 0 && row.value[1] > 0) maxCount = std::min(maxCount, row.value[2] / row.value[1]);
}

void CUIRecipeInfo::ConsumeMaterials() {
    for (const RecipeListEntry& row : materials)
        if (row.value[0] != 0 && row.value[1] > 0) craft::ConsumeIdleItems(uint32_t(row.value[0]), row.value[1], "Product Use");
}

void CUIRecipeInfo::ShowLastProductionNotice() {
    if (destructionCount > 0 && destructionCount - usedCount <= 1) hud::ChatLine(RecipeInfoNamed(1500309, productName), 6);
}

void CUIRecipeInfo::Activate() {
    LoadRecipe();
    if (productType > 0) {
        CItemScriptManager* scripts = GetItemScriptManager();
        NuvorItemManager* items = NuvorItemManager::GetInstance();
        if (const CItemScript* script = scripts ? scripts->Find(productType) : nullptr; script && items)
            productSockets = items->GetMaxSocketCount(script->GetAttribute(0), uint32_t(productType));
    }
    CUIBase::Activate();
}

void CUIRecipeInfo::Deactivate() {
    SetMakeButtonEnabled(true);
    CUIBase::Deactivate();
    maxCount = 9999;
    productSockets = destructionCount = usedCount = 0;
    craft::SetBoxText(*this, kLeft, "");
}

bool CUIRecipeInfo::OnLButtonDown() {
    hud::PressAndStartDrag(*this, kTitleBar, dragX, dragY);
    return false;
}

bool CUIRecipeInfo::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    hud::PlayUiSound("click.wav");
    if (index == kClose) {
        if (m_manager) m_manager->CloseWindow(kWindowId);
    } else if (index == kProduce) {
        NuvorItemSlotManager* slots = craft::LocalSlots();
        if (const int reason = slots ? slots->GetItemLockReason() : 0) {
            NuvorItemManager::ShowError(reason);
            return true;
        }
        SendCraftStart(uint32_t(recipeId));
    } else if (index == kBack) {
        if (m_manager) {
            m_manager->CloseWindow(kWindowId);
            m_manager->OpenWindow(CUIRecipeSortList::kWindowId, 0);
        }
    }
    return true;
}

std::string CUIRecipeInfo::NameUnder(int control) const {
    if (control == kProductIcon) return productName;
    if (control >= kFirstMaterialIcon && control < kFirstMaterialIcon + 5) {
        const size_t at = size_t(ScrollPosition() + control - kFirstMaterialIcon);
        if (at < materials.size()) return materials[at].name;
    }
    return std::string();
}

bool CUIRecipeInfo::OnLButtonDblClk() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonDblClk()) continue;
        std::string name = NameUnder(int(i));
        if (CreatesItems() && !name.empty()) {
            std::replace(name.begin(), name.end(), ' ', '_');
            if (CChatWindows* chat = CChatWindows::GetInstance()) chat->SubmitChatLine(("/create " + name).substr(0, 256));
        }
        return true;
    }
    return false;
}

bool CUIRecipeInfo::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitleBar, dragX, dragY, x, y)) SetRect(x, y, m_width, m_height);
    hoverItemType = 0;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnMouseMove()) continue;
        const int index = int(i);
        if (index == kProductIcon) {
            hoverItemType = productType;
        } else if (index >= kFirstMaterialIcon && index < kFirstMaterialIcon + 5) {
            const size_t at = size_t(ScrollPosition() + index - kFirstMaterialIcon);
            if (at < materials.size()) hoverItemType = materials[at].value[0];
        }
        return true;
    }
    return HitTest();
}

void CUIRecipeInfo::Update(float seconds) {
    (void)seconds;
    if (!IsActive() || !produceButton || !produceButton->IsVisible()) return;
    if (NpcGoneOrFar() && m_manager) m_manager->CloseWindowLater(kWindowId);
}

void CUIRecipeInfo::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    const int p = ScrollPosition();
    craft::DrawIconAt(productIcon, GetControl(kProductIcon));
    CountOwnedResources();
    ComputeMaxCount();
    for (int k = 0; k < 5 && p + k < kMaterials; ++k) {
        const RecipeListEntry& row = materials[size_t(p + k)];
        craft::DrawIconAt(row.icon, GetControl(kFirstMaterialIcon + k));
        if (row.value[0] != 0) {
            craft::SetBoxText(*this, kFirstHeld + k, craft::Format("%d", row.value[2]),
                              row.value[1] > row.value[2] ? kMissingColour : kHeldColour);
            craft::SetBoxText(*this, kFirstNeeded + k, craft::Format("%d", row.value[1]));
            craft::SetBoxText(*this, kFirstMaterialName + k, row.name);
        } else {
            craft::SetBoxText(*this, kFirstHeld + k, "");
            craft::SetBoxText(*this, kFirstNeeded + k, "");
            craft::SetBoxText(*this, kFirstMaterialName + k, "");
        }
    }
    // The remaining reuse time by the watch's server time; without the watch (a service whose content
    // switch leaves it out) by the server clock it reads, so the box never stands empty beside "Reuse".
    const auto* watch = m_manager ? dynamic_cast<CUIWatch*>(m_manager->FindWindowById(CUIWatch::kWindowId)) : nullptr;
    const CTimer* clock = watch ? nullptr : CTimer::GetInstance();
    if (watch || clock) {
        const int64_t now = watch ? watch->GetShownTime() : int64_t(clock->clockValue);
        const int64_t remaining = std::max<int64_t>(int64_t(reuseTime) + lastProductionTime - now, 0);
        craft::SetBoxText(*this, kReuse, craft::Format("%" PRId64 " %s", remaining, hud::GameText(texts::kSecondsShort)));
    }
    craft::SetBoxText(*this, kProductName, productName);
    craft::SetBoxText(*this, kCraftPoints, craft::Format("%d CP", craftMaxPoint));
    // The count alone beside the layout's "Sockets": the counting word the original put after it reads as
    // items in this edition ("Sockets 0 items").
    craft::SetBoxText(*this, kSockets, craft::Format("%d", productSockets));
    craft::SetBoxText(*this, kTime, craft::Format("%d %s", 3 * craftTime, hud::GameText(texts::kSecondsShort)));
    craft::SetBoxText(*this, kConsumption, craft::Format("%d", actionConsumption));
    craft::SetBoxText(*this, kCraftable, craft::Format("%d", maxCount));
    if (destructionCount <= 0) {
        craft::SetBoxText(*this, kLeft, "");
    } else if (destructionCount - usedCount > 0) {
        const std::string left = RecipeInfoFormatted(1500310, "%d,%d", destructionCount - usedCount, destructionCount);
        // What the player reads, traced once an opening (the box is emptied when the window goes).
        if (left != craft::BoxText(*this, kLeft)) DeveloperTrace(("recipe window: " + left).c_str());
        craft::SetBoxText(*this, kLeft, left);
    } else {
        // Used up: told once, then the window resets itself (which clears the count).
        hud::ChatLine(RecipeInfoNamed(1500309, productName), 6);
        craft::SetBoxText(*this, kLeft, "");
        Deactivate();
    }
    if (hoverItemType > 0)
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            items->ShowItemTypeInfo(uint32_t(hoverItemType), true, 0, 0, nullptr, nullptr, 0, 0);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

void CUIRecipeInfo::OnModelChanged(int change) {
    if (change == craft::kProductionStarted) {
        ConsumeMaterials();
        ShowLastProductionNotice();
    } else if (change == craft::kRecipeState) {
        const std::span<const uint8_t> answer = screens::KeptAnswer(kWindowId, change);
        ApplyProductionState(answer.data(), answer.size());
    }
}
