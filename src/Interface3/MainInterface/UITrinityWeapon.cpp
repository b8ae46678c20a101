// The three trinity weapon windows: growth (550), copy (551) and evolution (552).
#include "Interface3/MainInterface/UITrinityWeaponCopy.h"
#include "Interface3/MainInterface/UITrinityWeaponEvolution.h"
#include "Interface3/MainInterface/UITrinityWeaponGrowth.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIShortcuts.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/ItemUseRequests.h"
#include "Network/Disposer.h"
#include "Text/FontClass.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr int kAttrKind = 0, kAttrClass = 1, kAttrLevelLimit = 5, kAttrGrowthRatio = 164, kAttrGrowthLevel = 165;
constexpr int kOptionReinforce = 85;
constexpr float kNpcReach = 1000.0f;

// Built byte by byte, lowest first, so it can read at unaligned offsets such as 71 or 83. Bytes 10
// 27 00 00 give 0x2710, which is 10000.
uint32_t TrinityLe32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}
NuvorID2 TrinityId(const uint8_t* at) { return NuvorID2(TrinityLe32(at), TrinityLe32(at + 4)); }

NuvorItemSlotManager* TrinitySlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

// Kinds 12 and 233 pass, 13 and 232 do not. The class then separates the weapons: 21 for a trinity
// weapon, 11 for the plain one that copying takes.
bool IsWeaponKind(int kind) { return (kind >= 1 && kind <= 12) || (kind >= 233 && kind <= 235); }
bool IsTrinityWeapon(const NuvorItem& item) {
    return IsWeaponKind(item.GetAttribute(kAttrKind)) && item.GetAttribute(kAttrClass) == 21;
}

// A missing slot manager or an item that is no longer there is passed over quietly, so the rest of
// a result step still runs.
void DeleteItem(NuvorItemSlotManager* slots, const NuvorID2& id, const char* tag) {
    if (!slots) return;
    if (NuvorItem* item = slots->FindItem(id)) slots->DeleteSlotItem(item, __LINE__, __FILE__, tag);
}

// A new item from the answer's record, put at its place; null (and nothing kept) when that fails.
NuvorItem* PlaceNewItem(NuvorItemSlotManager* slots, const uint8_t* record, const char* tag) {
    QR_ITEM qr;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (!slots || !items || !QR_ITEM::Read(record, QR_ITEM::kSize, qr)) return nullptr;
    NuvorItem* item = items->CreateItem(qr);
    if (!item) return nullptr;
    if (!slots->SetItem(qr.inventory, qr.slot, item, tag)) {
        // Until SetItem succeeds the new item belongs to this function and must be deleted here.
        // Afterwards the slots hold it and callers only borrow the pointer.
        delete item;
        return nullptr;
    }
    return item;
}

void CloseResultWindows() {
    CloseWindowIfOpen(548);
    CloseWindowIfOpen(549);
}

// Copy and evolution close themselves once the player walks away from the NPC while idle.
void CloseWhenAwayFromNpc(CUIStandardWindowBase& window, const NpcPositionWindow& npc) {
    // Nothing closes while the NPC's position is unknown or a request is out; in the second case
    // the window has to stay for its answer.
    if (!npc.npcPositionKnown || window.GetApplyState() != CUIStandardWindowBase::kIdle || !g_pPlayerEntity) return;
    const float dx = g_pPlayerEntity->position.x - npc.npcX, dy = g_pPlayerEntity->position.y - npc.npcY,
                dz = g_pPlayerEntity->position.z - npc.npcZ;
    // The distance is taken over all three axes and the limit itself still counts as near: offsets
    // of 600, 800 and 0 give exactly 1000 and the window stays.
    if (std::sqrt(dx * dx + dy * dy + dz * dz) <= kNpcReach) return;
    if (CUIMgr* ui = window.GetManager() ? window.GetManager() : CUIMgr::GetInstance())
        ui->CloseWindowLater(window.GetId());
}

void SetText(CUIBase& window, int control, const std::string& text) {
    // A control that is missing or is not a text box is ignored, since the cast then gives null.
    if (auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(control))) box->SetText(text);
}

// The button pattern of the three windows: the first control that takes the release decides.
// Returns the control index, or -1 when none took it.
int ReleasedControl(CUIBase& window, int count) {
    // Controls after the one that takes the release never see it, so their order in the layout
    // matters where they overlap.
    for (int i = 0; i < count; ++i)
        if (CUIControlBase* control = window.GetControl(i); control && control->OnLButtonUp()) return i;
    return -1;
}

// The release over one of the three windows (after the cells had it): the drag bar drags; while idle,
// the operation button presses and the close and cancel buttons close. False when no control took it.
template <class Press>
bool ReleaseOnOperationWindow(CUIStandardWindowBase& window, int count, int operation, int cancel, Press press) {
    const int control = ReleasedControl(window, count);
    if (control == -1) return false;
    // Read once, before any action: press may change the apply state. Dragging does not depend on
    // it, while the other buttons take the release during a request without acting.
    const bool idle = window.GetApplyState() == CUIStandardWindowBase::kIdle;
    if (control == 0) {
        window.BeginDrag();
    } else if (control == operation) {
        if (idle) press();
    } else if (control == 1 || control == cancel) {
        if (idle) {
            hud::PlayUiSound("click.wav");
            window.CloseSelf();
        }
    }
    return true;
}

// Copy and evolution: emptying the trinity weapon's cell empties the second one too. True when what
// the window derives from the second cell is to be worked out again.
bool SetTrinityPairItem(CUIStandardWindowBase& window, int slotIndex, NuvorItem* item) {
    // The calls name the base class on purpose. The windows' SetSlotItem overrides call this
    // function, so a plain virtual call would come straight back here and never end.
    window.CUIStandardWindowBase::SetSlotItem(slotIndex, item);
    // The second cell's item was accepted against the weapon in cell 0, so it cannot stay once
    // that weapon is gone.
    if (slotIndex == 0 && !item) window.CUIStandardWindowBase::SetSlotItem(1, nullptr);
    // Filling cell 0, or any change to the copy window's cell 2, gives false and leaves the
    // derived cost or level alone.
    return slotIndex == 1 || (slotIndex == 0 && !item);
}

}  // namespace

// ---------------------------------------------------------------- growth (550)

CUITrinityWeaponGrowth::CUITrinityWeaponGrowth(CUIMgr* manager)
    : CUIStandardWindowBase(manager, kWindowId, "sw_manual_growth.ui") {
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    AddSlot(0, nullptr, true, false);
    AddSlot(1, GetControl(2), true, true);
}

int CUITrinityWeaponGrowth::CheckItem(int slotIndex, NuvorItem* item) {
    NuvorItem* weapon = GetSlotItem(0);
    // A material is judged against the weapon, so without one in cell 0 nothing is accepted,
    // whatever the cell.
    if (!weapon) return -1;
    const int base = CUIStandardWindowBase::CheckItem(slotIndex, item);
    if (base != 0) return base;
    CItemScriptManager* scripts = GetItemScriptManager();
    const auto* script = dynamic_cast<const CWeaponScript*>(scripts ? scripts->Find(int(item->GetId().type)) : nullptr);
    // The material must be a weapon whose script grants experience. A missing script manager also
    // ends here, because script is then null, so scripts can be used freely below.
    if (!IsWeaponKind(item->GetAttribute(kAttrKind)) || !script || script->materialExp <= 0) return kTextNoMaterial;
    // The gap is how far the weapon's growth level lies above the player's level. Weapon 60 and
    // player 55 give 5, and the material's class needs a growth limit for that gap; weapon 60 and
    // player 61 give -1, which passes without a lookup.
    const int gap = weapon->GetAttribute(kAttrGrowthLevel) - (g_pPlayerEntity ? g_pPlayerEntity->GetLevel() : 0);
    if (gap < 0) return 0;
    return scripts->FindGrowthLimit(item->GetAttribute(kAttrClass), gap) > 0 ? 0 : kTextTooHigh;
}

bool CUITrinityWeaponGrowth::OnLButtonUp() {
    return CUIStandardWindowBase::OnLButtonUp() || ReleaseOnOperationWindow(*this, kControlCount, 3, 4, [this] { PressGrow(); });
}

void CUITrinityWeaponGrowth::PressGrow() {
    NuvorItem* weapon = GetSlotItem(0);
    NuvorItem* material = GetSlotItem(1);
    if (!weapon || !material) return;
    // A failed send leaves the window idle with its cells filled, so the button can be pressed
    // again.
    if (SendSpiritWeaponFeed(*material, *weapon) != 0) return;
    m_applyState = kRequested;
    CloseResultWindows();
}

void CUITrinityWeaponGrowth::OnAnswer(const uint8_t* answer) {
    // Bytes 83 to 86 hold the refusal code, 0 meaning accepted, and byte 88 tells success. An
    // accepted answer can therefore still be a failed growth, and it is kept in both cases because
    // the material is removed either way.
    const bool accepted = TrinityLe32(answer + 83) == 0;
    if (accepted) std::memcpy(m_answer, answer, kAnswerSize);
    OnApplyAnswer(accepted, answer[88] == 1);
}

void CUITrinityWeaponGrowth::_ApplyResult(bool progressShown) {
    NuvorItemSlotManager* slots = TrinitySlots();
    // The cell lets go of the material before the item is deleted, so the window never holds a
    // pointer to a deleted item.
    SetSlotItem(1, nullptr);
    DeleteItem(slots, TrinityId(m_answer), "Trinity Growth Material");
    NuvorItem* weapon = slots ? slots->FindItemByItemId(TrinityLe32(m_answer + 71)) : nullptr;
    const int level = int(TrinityLe32(m_answer + 75));
    float ratio = 0.0f;
    const uint32_t ratioBits = TrinityLe32(m_answer + 79);
    // The four bytes are a float's bit pattern; memcpy moves the bits unchanged, where a cast
    // would convert the number. 0x3F000000 becomes 0.5.
    std::memcpy(&ratio, &ratioBits, sizeof ratio);
    const bool success = m_answer[88] == 1;
    if (success) {
        // With byte 87 set, the weapon is replaced by a new item built from the record at byte 10;
        // otherwise the same item stays and only its growth values change. Cell 0 is emptied
        // before the old weapon is deleted.
        if (m_answer[87] == 1) {
            SetSlotItem(0, nullptr);
            if (weapon && slots) slots->DeleteSlotItem(weapon, __LINE__, __FILE__, "Trinity Growth Weapon");
            weapon = PlaceNewItem(slots, m_answer + 10, "Trinity Growth Result");
            // The new weapon goes back into the cell only while the window is open; otherwise it
            // just stays in its slot.
            if (weapon && IsActive()) SetSlotItem(0, weapon);
        }
        ShowNotificationNumber(kTextGrown, level, false);
    }
    // Runs after a failed growth too, and for a replaced weapon it writes to the new item. If the
    // new item could not be placed, weapon is null and nothing is written.
    if (weapon) {
        weapon->SetAttribute(kAttrGrowthLevel, level);
        // The ratio is stored as a whole number of hundred-thousandths: 0.5 becomes 50000.
        weapon->SetAttribute(kAttrGrowthRatio, int(ratio * 100000.0f));
    }
    if (progressShown) ShowOperationResult(success, weapon, kTextResult);
    if (slots) slots->UpdateWeight();
    m_applyState = kIdle;
}

// ---------------------------------------------------------------- copy (551)

CUITrinityWeaponCopy::CUITrinityWeaponCopy(CUIMgr* manager) : CUIStandardWindowBase(manager, kWindowId, "sw_transition.ui") {
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    AddSlot(0, GetControl(2), true, true);
    AddSlot(1, GetControl(3), true, true);
    AddSlot(2, GetControl(4), true, true);
}

void CUITrinityWeaponCopy::ShowCost() {
    std::string text;
    FontClass::FormatNumber(text, m_cost);
    SetText(*this, 7, text);
}

void CUITrinityWeaponCopy::Activate() {
    CUIStandardWindowBase::Activate();
    m_cost = 0;
    SetText(*this, 7, "0");
}

void CUITrinityWeaponCopy::Update(float seconds) {
    CUIStandardWindowBase::Update(seconds);
    // The window is passed twice because it is both the standard window to close and the holder of
    // the NPC's position.
    CloseWhenAwayFromNpc(*this, *this);
}

int CUITrinityWeaponCopy::CheckItem(int slotIndex, NuvorItem* item) {
    const int base = CUIStandardWindowBase::CheckItem(slotIndex, item);
    if (base != 0) return base;
    switch (slotIndex) {
    case 0: return IsTrinityWeapon(*item) ? 0 : 3972;
    case 1: {
        NuvorItem* trinity = GetSlotItem(0);
        if (!trinity) return -1;
        if (!IsWeaponKind(item->GetAttribute(kAttrKind)) || item->GetAttribute(kAttrClass) != 11) return 3973;
        // The plain weapon's level limit may not exceed the trinity weapon's growth level: at
        // growth 50 a limit of 50 passes and 51 is refused.
        return item->GetAttribute(kAttrLevelLimit) > trinity->GetAttribute(kAttrGrowthLevel) ? 3974 : 0;
    }
    case 2: return item->GetAttribute(kAttrKind) == 236 ? 0 : 3975;
    default: return -1;
    }
}

void CUITrinityWeaponCopy::SetSlotItem(int slotIndex, NuvorItem* item) {
    if (SetTrinityPairItem(*this, slotIndex, item)) {
        NuvorItem* plain = GetSlotItem(1);
        CItemScriptManager* scripts = GetItemScriptManager();
        // An emptied cell 1 gives a cost of 0, so the shown price goes back with it, also when
        // emptying cell 0 caused it.
        m_cost = plain && scripts ? scripts->FindCopyCost(int(plain->GetId().type)) : 0;
        ShowCost();
    }
}

bool CUITrinityWeaponCopy::OnLButtonUp() {
    return CUIStandardWindowBase::OnLButtonUp() || ReleaseOnOperationWindow(*this, kControlCount, 5, 6, [this] { PressCopy(); });
}

void CUITrinityWeaponCopy::PressCopy() {
    const CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    // Without a player status the money counts as 0, so only a copy that costs nothing gets past
    // this check. With cell 1 empty the cost is 0 too, and the press then ends quietly at the test
    // for the two weapons.
    const int64_t money = status ? status->money : 0;
    if (money < m_cost) {
        ShowSystemText(kTextNoMoney);
        return;
    }
    NuvorItem* trinity = GetSlotItem(0);
    NuvorItem* plain = GetSlotItem(1);
    if (!trinity || !plain) return;
    // The third cell is optional: its item is passed on even when it is null.
    if (SendSpiritWeaponCopy(*plain, *trinity, GetSlotItem(2)) != 0) return;
    m_applyState = kRequested;
    CloseResultWindows();
}

void CUITrinityWeaponCopy::OnAnswer(const uint8_t* answer) {
    // This answer has its own layout: the refusal code at byte 91, success at 89, and at 90
    // whether the catalyst was used up.
    const bool accepted = TrinityLe32(answer + 91) == 0;
    if (accepted) std::memcpy(m_answer, answer, kAnswerSize);
    OnApplyAnswer(accepted, answer[89] == 1);
}

void CUITrinityWeaponCopy::_ApplyResult(bool progressShown) {
    NuvorItemSlotManager* slots = TrinitySlots();
    // The cells are released first, as the items they point to are deleted below.
    ReleaseSlotItems();
    // The catalyst goes only when the answer says so; the plain weapon goes even if the copy
    // failed.
    if (m_answer[90] == 1) DeleteItem(slots, TrinityId(m_answer + 10), "Trinity Copy Catalyst");
    DeleteItem(slots, TrinityId(m_answer), "Trinity Copy Plain Weapon");
    const bool success = m_answer[89] == 1;
    // Bytes 24 to 27 lie inside the new item's record, which starts at byte 20. The old weapon is
    // found by a number from that record, so the search has to come before the new item is placed.
    NuvorItem* item = slots ? slots->FindItemByItemId(TrinityLe32(m_answer + 24)) : nullptr;
    if (success && item && slots) {
        // The growth values are read before the old weapon is deleted and then written to the new
        // one, so copying does not lose the growth reached so far.
        const int level = item->GetAttribute(kAttrGrowthLevel), ratio = item->GetAttribute(kAttrGrowthRatio);
        slots->DeleteSlotItem(item, __LINE__, __FILE__, "Trinity Copy Old Weapon");
        item = PlaceNewItem(slots, m_answer + 20, "Trinity Copy Result");
        if (item) {
            item->SetAttribute(kAttrGrowthLevel, level);
            item->SetAttribute(kAttrGrowthRatio, ratio);
        }
    }
    // The answer carries the new balance, not the price, so it replaces the money, after a failed
    // copy too. It is 64 bits with the low half first: halves 0 and 1 make 4294967296.
    if (CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr)
        status->money = int64_t(uint64_t(TrinityLe32(m_answer + 81)) | uint64_t(TrinityLe32(m_answer + 85)) << 32);
    if (progressShown) ShowOperationResult(success, item, kTextResult);
    if (slots) slots->UpdateWeight();
    m_applyState = kIdle;
}

// ---------------------------------------------------------------- evolution (552)

CUITrinityWeaponEvolution::CUITrinityWeaponEvolution(CUIMgr* manager)
    : CUIStandardWindowBase(manager, kWindowId, "sw_evolution.ui") {
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    AddSlot(0, GetControl(2), true, true);
    AddSlot(1, GetControl(3), true, true);
}

void CUITrinityWeaponEvolution::ShowRequiredLevel() { SetText(*this, 6, std::to_string(m_requiredLevel)); }

void CUITrinityWeaponEvolution::Activate() {
    CUIStandardWindowBase::Activate();
    m_requiredLevel = 0;
    SetText(*this, 6, "0");
}

void CUITrinityWeaponEvolution::Update(float seconds) {
    CUIStandardWindowBase::Update(seconds);
    CloseWhenAwayFromNpc(*this, *this);
}

int CUITrinityWeaponEvolution::CheckItem(int slotIndex, NuvorItem* item) {
    const int base = CUIStandardWindowBase::CheckItem(slotIndex, item);
    if (base != 0) return base;
    CItemScriptManager* scripts = GetItemScriptManager();
    switch (slotIndex) {
    case 0:
        // The order of the tests decides the message: not a trinity weapon, then no evolution for
        // its type, then growth not yet full.
        if (!IsTrinityWeapon(*item)) return 3972;
        if (!scripts || !scripts->IsEvolvable(int(item->GetId().type))) return kTextNotEvolvable;
        return item->GetAttribute(kAttrGrowthRatio) < kFullGrowth ? kTextNotGrown : 0;
    case 1: {
        NuvorItem* weapon = GetSlotItem(0);
        if (!weapon) return -1;
        // Only whether a record exists matters here, so the level is dropped; SetSlotItem looks it
        // up again and keeps it.
        int need = 0;
        return scripts && scripts->FindEvolution(int(weapon->GetId().type), item->GetId().type, need) ? 0
                                                                                                      : kTextNoRecord;
    }
    default: return -1;
    }
}

void CUITrinityWeaponEvolution::SetSlotItem(int slotIndex, NuvorItem* item) {
    if (SetTrinityPairItem(*this, slotIndex, item)) {
        NuvorItem* weapon = GetSlotItem(0);
        NuvorItem* material = GetSlotItem(1);
        CItemScriptManager* scripts = GetItemScriptManager();
        int need = 0;
        // The level is set back to 0 when the lookup fails, whatever the call left in it, so no
        // stale requirement is shown or tested.
        if (!weapon || !material || !scripts ||
            !scripts->FindEvolution(int(weapon->GetId().type), material->GetId().type, need))
            need = 0;
        m_requiredLevel = need;
        ShowRequiredLevel();
    }
}

bool CUITrinityWeaponEvolution::OnLButtonUp() {
    return CUIStandardWindowBase::OnLButtonUp() ||
           ReleaseOnOperationWindow(*this, kControlCount, 4, 5, [this] { PressEvolve(); });
}

void CUITrinityWeaponEvolution::PressEvolve() {
    NuvorItem* weapon = GetSlotItem(0);
    NuvorItem* material = GetSlotItem(1);
    if (!weapon || !material) return;
    // The requirement is a minimum: with 10 needed, a weapon at 9 is refused and one at 10 passes.
    // Option 85 is also where the ticket windows store the level of a class 21 weapon.
    if (weapon->GetOption(kOptionReinforce) < m_requiredLevel) {
        ShowSystemText(kTextLowLevel);
        return;
    }
    if (SendSpiritWeaponEvolve(*material, *weapon) != 0) return;
    m_applyState = kRequested;
    CloseResultWindows();
}

void CUITrinityWeaponEvolution::OnAnswer(const uint8_t* answer) {
    // Here the refusal code is at byte 72 and success at byte 71.
    const bool accepted = TrinityLe32(answer + 72) == 0;
    if (accepted) std::memcpy(m_answer, answer, kAnswerSize);
    OnApplyAnswer(accepted, answer[71] == 1);
}

void CUITrinityWeaponEvolution::_ApplyResult(bool progressShown) {
    NuvorItemSlotManager* slots = TrinitySlots();
    ReleaseSlotItems();
    // The material is used up even when the evolution fails; the weapon is replaced only on
    // success.
    DeleteItem(slots, TrinityId(m_answer), "Trinity Evolution Material");
    const bool success = m_answer[71] == 1;
    NuvorItem* item = slots ? slots->FindItemByItemId(TrinityLe32(m_answer + 14)) : nullptr;
    if (success && item && slots) {
        // Read before the deletion, because the old pointer is dead afterwards. The evolved weapon
        // starts one growth level higher with an empty ratio: level 3 at full growth becomes level
        // 4 at 0.
        const int level = item->GetAttribute(kAttrGrowthLevel);
        slots->DeleteSlotItem(item, __LINE__, __FILE__, "Trinity Evolution Old Weapon");
        item = PlaceNewItem(slots, m_answer + 10, "Trinity Evolution Result");
        if (item) {
            item->SetAttribute(kAttrGrowthLevel, level + 1);
            item->SetAttribute(kAttrGrowthRatio, 0);
        }
    }
    if (progressShown) ShowOperationResult(success, item, kTextResult);
    if (slots) slots->UpdateWeight();
    m_applyState = kIdle;
}

// The three handlers react to the same change number and differ in the window id under which they
// ask for the kept answer.
void CUITrinityWeaponEvolution::OnModelChanged(int change) {
    if (change == itemop::kAnswer) OnAnswer(screens::KeptAnswer(kWindowId, change).data());
}

void CUITrinityWeaponCopy::OnModelChanged(int change) {
    if (change == itemop::kAnswer) OnAnswer(screens::KeptAnswer(kWindowId, change).data());
}

void CUITrinityWeaponGrowth::OnModelChanged(int change) {
    if (change == itemop::kAnswer) OnAnswer(screens::KeptAnswer(kWindowId, change).data());
}
