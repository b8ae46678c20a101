/*
 * Ties an item instance to the things that depend on it: its place, its helper, its stack count
 * and the player's weight. The constructors fill the base attributes first and then attach a
 * helper chosen by item type, which may already query the item. Place changes go to a plain field
 * and to an attribute together, so both ways of reading agree. Destruction runs the other way: the
 * slot managers drop their references before the helper goes. The remaining functions answer
 * questions from the item's script and options, and fall back to neutral values when a script or
 * table record is absent.
 */
#include "item/NuvorItem.h"

#include "EntityObject/EntityClasses.h"
#include "EntityObject/PlayerEntity.h"
#include "app/state/DebugLogs.h"
#include "app/state/NuvorSystem.h"
#include "app/base/BugReport.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "tables/ReinforceMgr.h"

#include <cstdio>

namespace {

constexpr int32_t kScriptMissingReport = 349;

}  // namespace

// Without a record the fields stay at -1, while the base constructor sets the matching attributes
// to 255.
NuvorItem::NuvorItem(const NuvorID2& id, CItemScript* script)
    : NuvorItemBase(id, script), helper(CreateItemHelper(id.type)) {
    // Attached in the body, after the base is built, because the etc helper's Attach already asks
    // the item for attribute 0.
    if (helper) helper->Attach(*this);
}

NuvorItem::NuvorItem(const QR_ITEM& record, CItemScript* script)
    : NuvorItemBase(record, script), inven(record.inventory), slot(record.slot), helper(CreateItemHelper(record.type)) {
    SetAttribute(kAttributeInventory, inven);
    SetAttribute(kAttributeSlot, slot);
    if (helper) helper->Attach(*this);
}

bool EIHItemEtc::Attach(NuvorItem& item) {
    NuvorItemHelper::Attach(item);
    if (item.GetAttribute(0) != kCountdownKind) return true;
    CItemScriptManager* scripts = GetItemScriptManager();
    const EtcItemDetails* details = scripts ? scripts->GetEtcDetails(int(item.GetId().type)) : nullptr;
    if (!details) return true;
    m_countdown = true;
    m_reuseTime = uint32_t(details->itemReuseTime);
    m_maxUseCount = details->itemMaxUseCount;
    return true;
}

uint32_t EIHItemEtc::GetLastUseTime() const {
    if (!m_item) return 0;
    // Each option carries 16 bits of the time. Low 0x5678 and high 0x1234 give 0x12345678. The
    // masks keep a negative option value from spilling its sign bits into the other half.
    return uint32_t(m_item->GetOption(kOptionUsedSecondsLow) & 0xFFFF) |
           uint32_t(m_item->GetOption(kOptionUsedSecondsHigh) & 0xFFFF) << 16;
}

int EIHItemEtc::GetRemainingUses() const {
    // An unlimited item and a helper without an item both give 0, so check IsUnlimited before
    // reading 0 as used up. A limit of 10 with option 84 at 3 gives 7.
    if (IsUnlimited() || !m_item) return 0;
    return m_maxUseCount - m_item->GetOption(kOptionUseCount);
}

NuvorItem::~NuvorItem() {
    // Nothing may call through a request, a cursor or a window that still names it.
    NuvorItemSlotManager::ForgetEverywhere(this);
    // Released here while the item is still whole, since the helper holds a plain pointer back to
    // it.
    helper.reset();
}

void NuvorItem::SetInven(int value) {
    inven = value;
    SetAttribute(kAttributeInventory, value);
}

void NuvorItem::SetSlot(int value) {
    slot = value;
    SetAttribute(kAttributeSlot, value);
}

void NuvorItem::StampTime() { stampTime = FrameClockNow(); }

void NuvorItem::StampPetPutAway() { petPutAwayTime = FrameClockNow(); }

// Asks the manager by type on each call instead of using the pointer stored in the base, and sends
// a report each time nothing is found.
CItemScript* NuvorItem::GetScript(int line, const char* sourceFile) const {
    CItemScriptManager* scripts = GetItemScriptManager();
    if (CItemScript* script = scripts ? scripts->Find(int(GetId().type)) : nullptr) return script;
    char body[1024];
    std::snprintf(body, sizeof body, "[%s(%d)]:id:%u, type:%u, inven:%d, slot:%d", sourceFile ? sourceFile : "", line,
                  GetId().id, GetId().type, inven, slot);
    SendBugReport(kScriptMissingReport, "item script null", body);
    return nullptr;
}

const char* NuvorItem::GetName() const {
    const CItemScript* script = NuvorItemBase::GetScript();
    return script ? script->displayName.c_str() : "";
}

void NuvorItem::SetCurStack(int count, const char* tag) {
    // Set before UpdateWeight below, so that the new sum counts the new stack.
    SetAttribute(IAT_CUR_STACK, count);
    if (tag) {
        char line[512];
        std::snprintf(line, sizeof line, "SetCurStack: %s, id:%u, curstack:%d [%s]\n", GetName(), GetId().id, count,
                      tag);
        // The finished line goes in as an argument, so a percent sign in an item name is not taken
        // for a format.
        WriteItemLog("%s", line);
    }
    if (g_pPlayerEntity)
        if (NuvorItemSlotManager* slots = g_pPlayerEntity->GetItemSlotManager()) slots->UpdateWeight();
}

int NuvorItem::GetSetId() const {
    const CItemScript* script = NuvorItemBase::GetScript();
    if (!script) return 0;
    // The category picks the script class to try, for example type 0x00280001 >> 16 is 0x28, a
    // weapon. The cast is checked, so a script of another class gives 0.
    switch (ItemCategory(GetId().type)) {
    case kCategoryWeapon:
        if (auto* s = dynamic_cast<const CWeaponScript*>(script)) return s->setItemIndex;
        return 0;
    case kCategoryArmor:
        if (auto* s = dynamic_cast<const CArmorScript*>(script)) return s->setItemIndex;
        return 0;
    case kCategoryShield:
        if (auto* s = dynamic_cast<const CShieldScript*>(script)) return s->setItemIndex;
        return 0;
    case kCategoryAccessory:
        if (auto* s = dynamic_cast<const CAccessoryScript*>(script)) return s->setItemIndex;
        return 0;
    case kCategoryCostume:
        if (auto* s = dynamic_cast<const CCostumeScript*>(script)) return s->setItemIndex;
        return 0;
    default:
        return 0;
    }
}

bool GetItemReinforceStep(const NuvorItem* item, int& step, int& base, int& value) {
    const CItemReinforceMgr* table = CItemReinforceMgr::GetInstance();
    const ItemReinforceRecord* record = item && table ? table->Find(int(item->GetId().type)) : nullptr;
    if (record) {
        step = item->GetOption(ItemCategory(item->GetId().type) == kCategoryWeapon ? kOptionWeaponReinforce
                                                                                   : kOptionArmorReinforce);
        // An out-of-range step falls through to the resets below, which also overwrite the step
        // just written.
        if (step >= 1 && step <= kReinforceLevels) {
            base = record->reinforceAttributeType;
            value = record->GetAttributeValue(step);
            return true;
        }
    }
    step = 0;
    base = -1;
    value = 0;
    return false;
}
