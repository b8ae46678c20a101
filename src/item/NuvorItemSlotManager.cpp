/*
 * Keeps one owner's items in numbered inventories and slots and carries changes to them through a
 * request and its answer. A Try or Request method checks the locks, the pending flag and the item,
 * then packs a block and sends it through SendAndRecord, which fills the single pending request
 * and marks the item inUse. The matching Result or Answer method removes the mark, applies or
 * undoes the change, clears the request and mostly refreshes the weight. Content switch 24 decides
 * whether moves and exchanges show at once or wait for the answer. Items belong to the slot they
 * lie in; DeleteSlotItem ends them, and ForgetEverywhere removes leftover pointers from the
 * registered managers. Cool-downs, equipment checks, trade restriction and withdrawals from banks
 * and the guild warehouse use the same slots and request.
 */
#include "item/NuvorItemSlotManager.h"

#include "item/ItemRequestBlock.h"


#include "EntityObject/EntityClasses.h"
#include "EntityObject/ItemPet.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/ItemPetMessages.h"
#include "app/state/ContentsManager.h"
#include "app/state/DebugLogs.h"
#include "app/state/NuvorSystem.h"
#include "item/EquipManager.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/RidingRequest.h"
#include "effectengine/WeaponItemEffects.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/ItemPetErrors.h"
#include "EntityObject/MouseHandler.h"
#include "Network/BankMessages.h"
#include "Network/ItemMessages.h"
#include "item/BankItemTable.h"
#include "Skill/IndunInven.h"
#include "Guild/GuildDataManager.h"
#include "Guild/GuildWareHouse.h"
#include "utility/ScreenPort.h"
#include "quest/QuestSystemManager.h"
#include "Network/Disposer.h"
#include "Network/TradeRequests.h"
#include "Network/NpcServiceProtocols.h"
#include "app/state/DeveloperTrace.h"
#include "app/state/ServerTime.h"
#include "app/base/BugReport.h"
#include "action/WarpPlayer.h"
#include "app/GameClientManager.h"
#include "tables/PortalMgr.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/QrItem.h"
#include "tables/ExpTable.h"
#include "tables/ItemClassTables.h"
#include "tables/RegionMgr.h"
#include "tables/ReservedDef.h"
#include "tables/TextMgr.h"
#include "utility/ScreenIds.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {
// Bug-report key codes of the slot manager.
constexpr int kSlotReportCode = 33;
// Used for an item without a script and for an arrived item that could not be created or placed.
constexpr int kMissingScriptReport = 349;
constexpr int kMissingItemReport = 401;
constexpr int kDuplicateFirstCode = 3962, kDuplicateLaterCode = 3963;
// Shared by all slot managers of the process. It changes to the later code after the first
// duplicate report, and SetItem takes that as the sign to report no more.
int g_duplicateReportCode = kDuplicateFirstCode;
}  // namespace

namespace {
// The shared category-46 clock before any such item was used: long ago, so no cell sweeps at start.
constexpr double kNeverUsed = -1.0e9;
}  // namespace

namespace {
// Every slot manager, told of each item that goes. Never destroyed: items outlive the statics.
struct SlotManagerList {
    // Recursive: forgetting an item may let go of another (the cursor's).
    std::recursive_mutex lock;
    // Borrowed pointers: the constructor adds a manager and the destructor takes it out, both
    // under the lock.
    std::vector<NuvorItemSlotManager*> managers;
};
// Built on first use, so a manager constructed during static initialisation already finds it.
SlotManagerList& SlotManagers() {
    static SlotManagerList* list = new SlotManagerList;
    return *list;
}
}  // namespace

// The manager joins the list last, when its inventories are open and ForgetItem can work on it.
NuvorItemSlotManager::NuvorItemSlotManager() {
    OpenBuiltInInventories();
    sharedLastUseTime = kNeverUsed;
    SlotManagerList& list = SlotManagers();
    std::lock_guard<std::recursive_mutex> hold(list.lock);
    list.managers.push_back(this);
}

// Leaves the list first, so that no ForgetEverywhere reaches a manager that is half gone. The
// inner block frees the list lock before the log is closed.
NuvorItemSlotManager::~NuvorItemSlotManager() {
    {
        SlotManagerList& list = SlotManagers();
        std::lock_guard<std::recursive_mutex> hold(list.lock);
        std::erase(list.managers, this);
    }
    CloseItemLog();
    ResetItemLog();
    // Only the pointers are dropped here; queued items are not deleted through the queue.
    purgeQueue.clear();
}

// The factor is set again after each reopening, since both the constructor and Reset come through
// here.
void NuvorItemSlotManager::OpenBuiltInInventories() {
    ReopenBuiltInInventories();
    SetWeightFactor(kMainInven, MainWeightFactor());
}

// Brings the manager back to its state after construction and also drops the owner. The
// inventories are reset first; afterwards the pointers, cool-downs and request that referred to
// their items are emptied.
void NuvorItemSlotManager::Reset() {
    ResetInventories();
    OpenBuiltInInventories();
    {
        std::lock_guard<std::recursive_mutex> hold(Lock());
        // The riding item is held by an owning pointer outside the slots, so it needs its own
        // release under the container lock.
        ridingItem.reset();
    }
    ridingSourceId = NuvorID2();
    skillReservation = nullptr;
    bagsFull = false;
    totalWeight = mainWeight = 0;
    sharedLastUseTime = kNeverUsed;
    groupCooldowns.clear();
    skillCooldownStart.clear();
    skillCooldownLength.clear();
    request.Clear();
    storedItem1 = storedItem2 = nullptr;
    lastTeleportScrollTime = 0.0;
    for (int i = 0; i < kCoolDownKindCount; ++i) coolDownStart[i] = coolDownTime[i] = 0.0;
    shownBagInven = 1;
    interactionState = 0;
    itemLock = itemLockShown = 0;
    restrictionStart = restrictionSeconds = 0.0f;
    // Queued items lived in the inventories just cleared.
    purgeQueue.clear();
    // With no owner IsLocalOwner is false, so log lines, quest notices and window calls stop until
    // an owner is set again.
    m_owner = nullptr;
}

// The container stores the base type and nothing checks this cast, so only NuvorItem objects may
// be put into the slots.
NuvorItem* NuvorItemSlotManager::GetItem(int inven, int slot) const {
    return static_cast<NuvorItem*>(GetSlotItem(inven, slot));
}

float NuvorItemSlotManager::MainWeightFactor() {
    if (CReservedDef* reserved = CReservedDef::GetInstance()) {
        // The indices are looked up once, on the first call that finds the reserved definitions,
        // and reused afterwards.
        static const int group = CReservedDef::GetKeyIndex("KEY_BAG_WEIGHT");
        static const int subkey = CReservedDef::GetSubKeyIndex("SKEY_BAGIC_BAG_WEIGHT");
        if (reserved->FindEntry(group, subkey)) return reserved->GetFloat(group, subkey);
    }
    // Without the constant the main inventory weighs what it holds (a negative factor would make
    // it lighten the load).
    static bool reported = false;
    if (!reported) {
        reported = true;
        DeveloperTrace("bag weight: KEY_BAG_WEIGHT / SKEY_BAGIC_BAG_WEIGHT not in the reserved definitions, factor 1.0");
    }
    return 1.0f;
}

// Recomputes both weights from the slots instead of adjusting them, so it can be called after any
// change and more than once. The notify flag additionally tells quests and achievements, and only
// for the local player's manager.
void NuvorItemSlotManager::UpdateWeight(bool notify) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    const float factor = GetWeightFactor(kMainInven);
    int main = 0;
    int64_t sum = 0;
    // One lock for the whole walk; the slots are read directly and each item's weight is kept
    // with the item until its values change.
    for (int inven = 0; inven < GetInventoryCount(); ++inven) {
        const InventorySlot* slots = OpenSlots(inven);
        // Closed inventories and those flagged as weightless count for nothing.
        if (!slots || slots->noWeight != 0) continue;
        for (int slot = 0; slot < slots->slotCount; ++slot) {
            const NuvorItemBase* item = slots->items[size_t(slot)];
            if (!item) continue;
            const int64_t weight = item->GetStackWeight();
            // The main inventory is rounded after each stack, not once at the end. With factor 0.5
            // and two stacks of 3 the steps are int(0 + 1.5 + 0.5) = 2 and int(2 + 1.5 + 0.5) = 4,
            // while rounding the sum would give 3.
            if (inven == kMainInven)
                main = int(double(main) + double(factor * float(weight)) + 0.5);
            else
                sum += weight;
        }
    }
    mainWeight = main;
    totalWeight = int(sum + main);
    // Only the local player's items drive its quests.
    if (notify && m_owner && g_pPlayerEntity && m_owner == static_cast<const EntityObjectClass*>(g_pPlayerEntity)) {
        if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) quests->NotifySubQuestEvent(3, -1);
        if (AchieveSystemManager* achievements = AchieveSystemManager::GetInstance())
            achievements->NotifySubQuestEvent(3, -1);
    }
}

namespace {

// Answered by GetCoolDownTime for pet kinds, which have no place in kCoolDownKinds.
constexpr int kPetCoolDownMs = 60000;
constexpr int kOptionCoolDownLeft = 73;
constexpr int IAT_COOL_TIME = 23;
constexpr int kAutoBattleItemKind = 120, kAutoBattleSubtype = 21;

struct WindowLock {
    int window;
    int reason;
};

// Open windows that lock items, first match wins.
constexpr int kGuildDonationLock = 195;

// Each pair is a window and the error code shown for it. The order matters when several are open:
// with 38 and 35 both open the answer is 70, not 73.
constexpr WindowLock kWindowLocks[] = {
    {38, 70},  {35, 73},  {33, 71},  {34, 72},  {39, 74},  {40, 74},  {231, 83}, {350, 187}, {362, 190},
    {349, 189}, {359, 188}, {392, 189}, {382, 73}, {477, 70}, {544, 34}, {550, 34}, {551, 34}, {552, 34},
    {555, 255}, {571, 255}, {569, 255}, {234, 255}, {578, 34}, {579, 34}, {580, 34}, {581, 34}, {586, 34},
    {589, 34},
};

bool WindowOpen(int id) { return screens::IsWindowOpen(id); }

// The refusal posted when an item to destroy lies in the mail being written.
constexpr int kMailAttachedEraseText = 7000084;
constexpr int kPlainCursor = 1;

// The position in kCoolDownKinds is also the index into coolDownStart and coolDownTime: kind 26
// gives 2. A kind that is not listed gives -1, which callers must test before indexing.
int CoolDownIndex(int kind) {
    for (int i = 0; i < NuvorItemSlotManager::kCoolDownKindCount; ++i)
        if (NuvorItemSlotManager::kCoolDownKinds[i] == kind) return i;
    return -1;
}

using contents::ContentOn;

bool IsLocalOwner(const EntityObjectClass* owner) {
    return owner && g_pPlayerEntity && owner == static_cast<const EntityObjectClass*>(g_pPlayerEntity);
}

// An empty slot gives -1, so it falls to the default of a switch and matches none of the listed
// kinds.
int KindOf(const NuvorItemBase* item) { return item ? item->GetAttribute(IAT_ITEM_TYPE) : -1; }

}  // namespace

// The order ties each kind to its place in the two cool-down arrays. A new kind needs
// kCoolDownKindCount raised with it.
const int NuvorItemSlotManager::kCoolDownKinds[kCoolDownKindCount] = {24, 25, 26, 27, 81, 82, 83, 84,
                                                                      86, 102, 108, 114, 130, 262, 267};

// The log line is written after the attempt and for failures too. It shows the item's own place
// fields beside the equip slot, which may still name the bag cell.
bool NuvorItemSlotManager::EquipItemLogged(int equipSlot, NuvorItem* item, const char* tag) {
    const bool equipped = EquipItem(equipSlot, item) != 0;
    if (item && tag && IsLocalOwner(m_owner))
        WriteItemLog("Equip Ret:%d %s id:%u Item inven:%d, slot:%d, Equipslot:%d, [%s] \n", int(equipped),
                     item->GetName(), item->GetId().id, item->inven, item->slot, equipSlot, tag);
    return equipped;
}

// Translates an interaction state into the error code to show, mostly the codes the window table
// uses; 0 means the state locks nothing.
int NuvorItemSlotManager::InteractionLockReason(int state) {
    switch (state) {
    case 2: return 73;
    case 3: return 71;
    case 4: return 72;
    case 5: case 7: case 8: case 11: return 70;
    case 9: case 10: return 74;
    case 12: return 187;
    case 13: return 189;
    case 14: return 188;
    case 15: return 190;
    case 16: case 17: return 34;
    case 18: return 255;
    case 19: return 260;
    case 20: return 261;
    case 21: return 263;
    default: return 0;
    }
}

// Gives the error code of the first lock found, or 0 when items may be changed, so callers can
// test and show the same value. The donation slots come first, then the windows in table order,
// then the interaction state.
int NuvorItemSlotManager::GetItemLockReason() const {
    // Items lying in the guild donation slots stay where they are while window 287 is open.
    if (WindowOpen(screens::kGuildWindow) && screens::AskWindow(screens::kGuildWindow, screens::kAskDonationItems))
        return kGuildDonationLock;
    for (const WindowLock& lock : kWindowLocks) {
        if (WindowOpen(lock.window)) return lock.reason;
        // The local player's own stall state locks like its stall window.
        if (lock.window == 33 && g_pPlayerEntity && g_pPlayerEntity->GetState() == 0xD0006) return 71;
    }
    return InteractionLockReason(interactionState);
}

// Decides two things: the fixed cool-down length, and that such an item cannot be dropped.
bool NuvorItemSlotManager::IsPetKind(int kind) {
    static constexpr int kPets[] = {66,  67,  68,  93,  121, 122, 123, 148, 149, 150, 151, 152, 188,
                                    189, 190, 245, 246, 247, 248, 249, 257, 258, 259, 260, 261, 274};
    for (int pet : kPets)
        if (pet == kind) return true;
    return false;
}

// The answer 0.0 stands both for a kind without a clock and for a cool-down that was never
// started.
double NuvorItemSlotManager::GetCoolDownStart(int kind) const {
    const int i = CoolDownIndex(kind);
    return i < 0 ? 0.0 : coolDownStart[i];
}

// Pets are asked first because the table search would give 0 for them. The length is in
// milliseconds, unlike the start, which is in seconds of the frame clock.
double NuvorItemSlotManager::GetCoolDownTime(int kind) const {
    if (IsPetKind(kind)) return kPetCoolDownMs;
    const int i = CoolDownIndex(kind);
    return i < 0 ? 0.0 : coolDownTime[i];
}

// Stores the moment of the start, not the time passed: 5 seconds elapsed at clock 100 gives 95.
// Kinds 262 and 267 are the exception and keep the given value as it is.
void NuvorItemSlotManager::SetCoolDownStart(int kind, double elapsedSeconds) {
    const int i = CoolDownIndex(kind);
    if (i < 0) return;
    if (kind == 262 || kind == 267)
        coolDownStart[i] = elapsedSeconds;
    else
        coolDownStart[i] = elapsedSeconds == 0.0 ? FrameClockNow() : FrameClockNow() - elapsedSeconds;
}

// Some kinds are shortened by the owner's reduction ratio: 30000 ms with a ratio of 0.2 becomes
// 30000 - 6000 = 24000. Without an owner of type CBiotic the full length is kept.
void NuvorItemSlotManager::SetCoolDownTime(int kind, double milliseconds) {
    const int i = CoolDownIndex(kind);
    if (i < 0) return;
    const bool shortened = kind == 24 || kind == 25 || kind == 27 || (kind >= 82 && kind <= 84);
    CBiotic* owner = dynamic_cast<CBiotic*>(m_owner);
    const double ratio = owner ? owner->GetSkillSlots().itemCoolDownReduction : 0.0;
    if (shortened && ratio > 0.0) milliseconds -= ratio * milliseconds;
    coolDownTime[i] = milliseconds;
}

// The two callers' cases differ in the elapsed time. A use on this side starts at zero; with
// fromServer set, the item's option tells how many seconds are left and the start is dated back to
// fit.
void NuvorItemSlotManager::StartItemCoolDown(NuvorItem* item, bool fromServer) {
    if (!item) return;
    const int kind = KindOf(item);
    const int left = item->GetOption(kOptionCoolDownLeft);
    const double length = item->GetAttribute(IAT_COOL_TIME);
    double elapsed = 0.0;
    if (fromServer) {
        // Nothing is left, so start and length both go to zero. The early return also leaves the
        // category clock and the script's groups alone.
        if (left == 0) {
            SetCoolDownStart(kind, 0.0);
            if (const int i = CoolDownIndex(kind); i >= 0) coolDownStart[i] = coolDownTime[i] = 0.0;
            return;
        }
        // The attribute is in milliseconds and the option in seconds: a length of 60000 with 45
        // left gives 60 - 45 = 15 seconds elapsed.
        elapsed = length * 0.001 - left;
    } else {
        item->SetOption(kOptionCoolDownLeft, int(length));
    }
    SetCoolDownStart(kind, elapsed);
    SetCoolDownTime(kind, length);
    // Category-46 items share one clock; scripts name up to four cool-down groups.
    if (ItemCategory(item->GetId().type) == 46) sharedLastUseTime = FrameClockNow() - elapsed;
    // StartGroupCooldown ignores a group of 0 or less, so an attribute without a group needs no
    // test here.
    if (const CItemScript* script = item->GetScript())
        for (int attribute : {81, 96, 97, 98}) StartGroupCooldown(script->GetAttribute(attribute), length);
}

// The elapsed time comes in seconds and the length in milliseconds, as the two setters expect. An
// error changes no clock.
void NuvorItemSlotManager::OnCoolDownNotice(int result, int kind, int elapsed, int milliseconds) {
    if (result != 0) {
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemError(result);
        return;
    }
    SetCoolDownStart(kind, elapsed);
    SetCoolDownTime(kind, milliseconds);
}

// Base of the item searches. It goes through inventories and slots in rising order under the
// container lock and returns the first item the test accepts. The lock is released on return, so
// the pointer is good only as long as nobody deletes the item. A test that always says false turns
// this into a walk over all items, which the Collect methods use.
template <typename Match>
NuvorItem* NuvorItemSlotManager::FindFirst(int firstInven, Match match) const {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    for (int inven = firstInven; inven < GetInventoryCount(); ++inven)
        for (int slot = 0; slot < GetSlotCount(inven); ++slot)
            if (NuvorItem* item = GetItem(inven, slot); item && match(item)) return item;
    return nullptr;
}

// Compares the whole key, type and id; FindItemByItemId is for answers that bring only the id.
NuvorItem* NuvorItemSlotManager::FindItem(const NuvorID2& id) const {
    return FindFirst(0, [&](const NuvorItem* item) { return item->GetId() == id; });
}
NuvorItem* NuvorItemSlotManager::FindItemByItemId(uint32_t id) const {
    return FindFirst(0, [&](const NuvorItem* item) { return item->GetId().id == id; });
}
// Passes over items marked by a running request, so the result can be used at once.
NuvorItem* NuvorItemSlotManager::FindIdleItemByType(uint32_t type) const {
    return FindFirst(0, [&](const NuvorItem* item) { return item->GetId().type == type && !item->inUse; });
}
// Counts from 0 in slot order: n = 1 gives the second item of the type. The counter rises only on
// a type match, because the comparison before it is evaluated first.
NuvorItem* NuvorItemSlotManager::FindNthItemByType(uint32_t type, int n) const {
    int seen = 0;
    return FindFirst(0, [&](const NuvorItem* item) { return item->GetId().type == type && seen++ == n; });
}
NuvorItem* NuvorItemSlotManager::FindItemOfKind(int kind) const {
    return FindFirst(0, [&](const NuvorItem* item) { return KindOf(item) == kind; });
}
// Compares pointers to leave out the given item. An item marked inUse can still be returned.
NuvorItem* NuvorItemSlotManager::FindOtherItemOfSameType(const NuvorItem* other) const {
    if (!other) return nullptr;
    return FindFirst(0, [&](const NuvorItem* item) { return item != other && item->GetId().type == other->GetId().type; });
}
bool NuvorItemSlotManager::HasItemOfKindWithSubtype(int kind, int value) const {
    return FindFirst(0, [&](const NuvorItem* item) {
               return KindOf(item) == kind && item->GetAttribute(IAT_SUBTYPE) == value;
           }) != nullptr;
}
int NuvorItemSlotManager::CountItemsByType(uint32_t type) const { return CountItemsOfType(type); }

bool NuvorItemSlotManager::FindEmptyBagSlot(int& inven, int& slot) const { return FindFreeSlot(inven, slot) != 0; }

bool NuvorItemSlotManager::HasEmptyBagSlot() const {
    int inven = 0, slot = 0;
    return FindEmptyBagSlot(inven, slot);
}

// Begins at the main inventory, so free places in lower-numbered inventories are not counted as
// bag room.
int NuvorItemSlotManager::CountEmptyBagSlots() const {
    int count = 0;
    for (int i = kMainInven; i < GetInventoryCount(); ++i) count += GetEmptySlotCount(i);
    return count;
}

// Without an owner or status record the limit is 0, which GetWeightLevel turns into level 3 even
// for empty bags.
int NuvorItemSlotManager::GetWeightLimit() const {
    auto* owner = dynamic_cast<CBiotic*>(m_owner);
    const CharacterStatusRecord* status = owner ? owner->GetStatus() : nullptr;
    return status ? status->valueE : 0;
}

// One level per full limit carried, ending at 3. With a limit of 100, a weight of 99 gives 0, 100
// gives 1, 250 gives 2 and 300 gives 3. The product is formed in 64 bits so that it cannot
// overflow.
int NuvorItemSlotManager::GetWeightLevel() const {
    const int64_t limit = GetWeightLimit();
    for (int level = 0; level < 3; ++level)
        if (int64_t(totalWeight) < limit * (level + 1)) return level;
    return 3;
}

// Derived from the kind of the item in equipment slot 5. With content switch 59 on, a kind 1 item
// in slot 6 is looked at first and gives 14 whatever slot 5 holds. An empty slot gives 0.
int NuvorItemSlotManager::GetWeaponClass() const {
    if (ContentOn(59) && KindOf(GetItem(kEquipmentInven, 6)) == 1) return 14;
    switch (KindOf(GetItem(kEquipmentInven, 5))) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 4: return 9;
    case 5: return 15;
    case 6: return 8;
    case 7: return 10;
    case 8: return 13;
    case 9: return 11;
    case 10: return 16;
    case 11: return 6;
    case 12: return 7;
    case 234: return 18;
    case 235: return 17;
    default: return 0;
    }
}

// Restricts one pairing only: a kind 1 item for slot 6 needs an owner of kind 3 with bit 0x100 in
// its type word. Other pairs pass, unless the item lock is on.
bool NuvorItemSlotManager::CheckOffHandRule(const NuvorItem* item, const EntityObjectClass* owner,
                                            int equipSlot) const {
    if (!item || itemLock) return false;
    if (KindOf(item) == 1 && equipSlot == 6)
        return owner && owner->GetKind() == 3 && (owner->GetTypeWord() & 0x100) != 0;
    return true;
}

// ---- Logged slot changes ----

namespace {

const char* TextOf(int number) { return NuvorItemManager::Text(number); }
void Post(const std::string& text, short type) { NuvorItemManager::PostLine(text, type); }
void ShowError(int code) { NuvorItemManager::ShowError(code); }

void PlaySoundFile(const std::string& name) {
    if (name.empty()) return;
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name.c_str(), false, 0.0f);
}

// The item script's equip sound, the "item sound" of moves and results.
void PlayEquipSound(const NuvorItem* item) {
    if (const CItemScript* script = item ? item->GetScript() : nullptr) PlaySoundFile(script->equipSound);
}

void PlayDropSound(const NuvorItem* item) {
    if (const CItemScript* script = item ? item->GetScript() : nullptr) PlaySoundFile(script->dropSound);
}

// True only when the disposer exists and reports 0, so a false result covers both a missing
// connection object and a failed send.
bool Send(uint32_t opcode, const void* block) {
    CDisposer* core = CDisposer::GetInstance();
    return core && core->SendProtocol(opcode, block, NuvorID2()) == 0;
}

// The refusal shared by every request: the player trade window is open.
bool TradeWindowOpen() {
    // A true result means the refusal text was already requested, so callers return without a
    // message of their own.
    if (!WindowOpen(35)) return false;
    if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowBlockedText(20);
    return true;
}

bool LocalPlayerRestricted() {
    // Either of the bits 0x20 and 0x40 is enough to restrict the player.
    if (!g_pPlayerEntity || (g_pPlayerEntity->conditionWord & 0x60u) == 0) return false;
    Post(TextOf(70401), 12);
    return true;
}

// Item classes (attribute 1) that can be neither dropped nor sold.
bool IsBoundDescription(int description) {
    switch (description) {
    case 9: case 10: case 12: case 14: case 18: case 19: case 20: return true;
    default: return false;
    }
}

constexpr int IAT_REQUIRED_GUILD_GRADE = 11;
constexpr int IAT_GENDER = 60;
constexpr int IAT_ITEM_PIECE = 142;
constexpr int kBagKind = 28;

int64_t LocalMoney() {
    const CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    return status ? status->money : 0;
}

void SetLocalMoney(int64_t money) {
    if (CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr) status->money = money;
}

}  // namespace

// The item's place fields change only if the container took it. On false the caller still owns the
// item and has to put it back or delete it. The log line is written in both cases, but only with a
// tag and for the local player.
bool NuvorItemSlotManager::SetItem(int inven, int slot, NuvorItem* item, const char* tag) {
    NuvorItem* held = GetItem(inven, slot);
    // Looked at before the slot is written, while the old item is still there. Placing an item
    // with the same id is no duplicate.
    if (held && item && g_duplicateReportCode == kDuplicateFirstCode && !(held->GetId() == item->GetId()))
        ReportDuplicate(inven, slot, held, item, tag);
    const bool placed = item && SetSlotItem(inven, slot, item);
    if (placed) {
        item->SetInven(inven);
        item->SetSlot(slot);
    }
    if (tag && item && IsLocalOwner(m_owner))
        WriteItemLog("SetItem Ret:%d %s id:%u To Inven:%d, slot:%d stack:%d [%s] \n", int(placed), item->GetName(),
                     item->GetId().id, inven, slot, item->GetAttribute(IAT_CUR_STACK), tag);
    return placed;
}

void NuvorItemSlotManager::ReportDuplicate(int inven, int slot, const NuvorItem* held, const NuvorItem* item,
                                           const char* tag) {
    const bool logOn = ContentOn(kItemLogContent);
    if (logOn) Send(kSlotRequestOpcode, nullptr);
    // The log has to be closed for writing before it is opened again to be read.
    CloseItemLog();
    if (logOn) {
        // The item log goes along, seven lines a report.
        FILE* log = OpenItemLogForReading();
        std::string body;
        int lines = 0, counter = 1;
        // Sends what has been gathered and starts the next block, numbering the subjects from 1.
        auto flush = [&] {
            char subject[64];
            std::snprintf(subject, sizeof subject, "Item Log %d", counter++);
            SendBugReport(g_duplicateReportCode, subject, body.c_str());
            body.clear();
            lines = 0;
        };
        char line[1024];
        while (log && std::fgets(line, sizeof line, log)) {
            // A line longer than the buffer arrives in pieces, and each piece counts as a line of
            // the report.
            line[std::strcspn(line, "\r\n")] = '\0';
            body += std::string(line) + "\r\n";
            if (++lines == 7) flush();
        }
        if (log) std::fclose(log);
        // Sends the remainder: 16 lines make reports of 7, 7 and 2. With nothing left over, an
        // empty last report goes out.
        flush();
    }
    // The log starts anew after it has been sent; the report on the two items follows separately.
    ResetItemLog();
    char body[1024];
    std::snprintf(body, sizeof body,
                  "Inven:%d,  Slot:%d  old item Type:%x, Id:%u, Name:%s \n NewItem Type:%x, Id:%u, %s  \n %s", inven,
                  slot, held->GetId().type, held->GetId().id, held->GetName(), item->GetId().type, item->GetId().id,
                  item->GetName(), tag ? tag : "");
    SendBugReport(g_duplicateReportCode, "set item slot duplicate", body);
    g_duplicateReportCode = kDuplicateLaterCode;
}

// Takes the item out of its slot and away from the cursor, quick slots and skill window, but does
// not delete it, so the caller owns it afterwards. The line, file and tag only describe the caller
// in the log and reports. A null item just refreshes the weight.
void NuvorItemSlotManager::ClearSlotItem(NuvorItem* item, int line, const char* file, const char* tag) {
    if (!item) {
        UpdateWeight();
        return;
    }
    // An item leaving its slot is no longer reserved by a skill window.
    if (item == skillReservation) skillReservation = nullptr;
    if (tag && IsLocalOwner(m_owner))
        WriteItemLog("ClearSlotItem  %s id:%u Item inven:%d, slot:%d  [%s] \n", item->GetName(), item->GetId().id,
                     item->inven, item->slot, tag);
    if (CMouseHandler* mouse = CMouseHandler::GetInstance())
        if (mouse->GetPickedItem() == item) mouse->Clear();
    // An item without a script is reported and left where it lies. DeleteSlotItem depends on this:
    // it looks whether the item is still in a slot before deleting.
    if (!item->GetScript()) {
        char body[512];
        std::snprintf(body, sizeof body, "ClearSlotItem Caller : [%s(%d)]", file ? file : "", line);
        SendBugReport(kMissingScriptReport, "item script null -- additional info", body);
        return;
    }
    // The slot the item really lies in: its own fields may lag behind an exchange.
    int inven = item->inven, slot = item->slot;
    // The item's own fields are tried first and the full search runs only if they do not fit.
    // Locate then corrects both numbers for the steps below.
    const bool held = GetItem(inven, slot) == item || Locate(item, inven, slot);
    // The local player's quick slots follow another item of the type, or let the item go.
    if (IsLocalOwner(m_owner)) {
        screens::LetGoOfItem(screens::kQuickSlotWindow, item);
        ReleaseFromHuntingAssistant(item);
    }
    // Uses the slot found above and not the item's field, so the right piece of equipment comes
    // off the actor.
    if (held && inven == kEquipmentInven) CEquipManager::ApplyEquipMeshOnActor(m_owner, nullptr, item, slot);
    if (held) ClearSlot(inven, slot);
    // Only the equipment changes what the hands show; an effect restarted for a used potion would flicker.
    if (held && inven == kEquipmentInven) RefreshHandLooks();
    UpdateWeight();
}

// The two casts are separate because an owner may have the weapon effect without being a player; a
// missing owner skips both.
void NuvorItemSlotManager::RefreshHandLooks() {
    if (auto* entity = dynamic_cast<NetEntityClass2*>(m_owner)) UpdateElementalWeaponEffect(entity, false);
    if (auto* player = dynamic_cast<CPlayer*>(m_owner)) player->UpdateWeaponAnimationSet();
}

void NuvorItemSlotManager::ReleaseFromHuntingAssistant(const NuvorItem* item) {
    const CContentsManager* contents = CContentsManager::GetInstance();
    if (!contents || !contents->IsContentEnabled(156)) return;
    screens::LetGoOfItem(screens::kAutoBattleGuideWindow, item);
}

void NuvorItemSlotManager::ShowEquipmentSlot(EntityObjectClass* actor, NuvorActorInstance* model, int equipSlot) {
    if (equipSlot < 0 || equipSlot >= kEquipmentSlots) return;
    // The container first, then the equipment manager's own lock.
    std::lock_guard<std::recursive_mutex> hold(Lock());
    if (!IsInventoryOpen(kEquipmentInven)) return;
    NuvorItem* item = GetItem(kEquipmentInven, equipSlot);
    // Declared after the container's guard, so it is released first and the locks open in the
    // reverse of the order they were taken.
    std::unique_lock<std::recursive_mutex> meshes;
    if (CEquipManager* equip = CEquipManager::GetInstance()) meshes = std::unique_lock<std::recursive_mutex>(equip->Lock());
    CEquipManager::ApplyEquipMesh(actor, model, item, nullptr, equipSlot, false);
}

// Compares pointers and never looks into the item, so it works even for one that has just been
// deleted. On false the two outputs keep their values, and callers that preset them rely on that.
bool NuvorItemSlotManager::Locate(const NuvorItem* item, int& inven, int& slot) const {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    for (int i = 0; i < GetInventoryCount(); ++i)
        for (int s = 0; s < GetSlotCount(i); ++s)
            if (GetSlotItem(i, s) == item) {
                inven = i;
                slot = s;
                return true;
            }
    return false;
}

// Empties the pointers to a vanishing item without ending the request it belonged to. The pending
// flag stays, so the result methods must expect a null item in the request.
void NuvorItemSlotManager::ForgetItem(const NuvorItem* item) {
    if (!item) return;
    // Only the pointers are compared: the item may be in its destructor.
    for (NuvorItem** named : {&request.item, &request.destItem, &request.useItem, &request.recipeItem, &heldItem.item,
                              &storedItem1, &storedItem2, &pendingExtraItem2, &mailItem, &pingRechargeItem,
                              &skillReservation})
        if (*named == item) *named = nullptr;
    // A second delete at the next purge.
    std::erase(purgeQueue, item);
    if (CMouseHandler* mouse = CMouseHandler::GetInstance())
        if (mouse->GetPickedItem() == item) mouse->Clear();
    // The windows that keep the item itself (the mail being written, the result shown, the box of the
    // inventory's result panel); the quick slots
    // and the hunting assistant, which look for another item of its type, are told as it leaves its slot.
    if (IsLocalOwner(m_owner)) {
        screens::LetGoOfItem(screens::kSendMailWindow, item);
        screens::LetGoOfItem(screens::kItemOperationResultWindow, item);
        screens::LetGoOfItem(screens::kItemInventoryWindow, item);
    }
}

// An item can be named by a manager that does not hold it, so the whole list is told. The list
// lock is held through the walk, which keeps a manager from being destroyed in the middle.
void NuvorItemSlotManager::ForgetEverywhere(const NuvorItem* item) {
    SlotManagerList& list = SlotManagers();
    std::lock_guard<std::recursive_mutex> hold(list.lock);
    for (NuvorItemSlotManager* slots : list.managers) slots->ForgetItem(item);
    // The windows' item cells borrow items too (the growth window's weapon, a composer's parts).
    screens::ForgetItemInWindows(item);
}

// The normal end of an item in a slot. The pointer must not be used afterwards, unless the item
// had no script and was therefore kept.
void NuvorItemSlotManager::DeleteSlotItem(NuvorItem* item, int line, const char* file, const char* tag) {
    if (!item) return;
    // Done first, while the item still exists for the manager to look up.
    if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->RemoveSocketInfo(item);
    ClearSlotItem(item, line, file, tag);
    // A script-less item stays in its slot, owned by the container.
    int inven = 0, slot = 0;
    // Still found means ClearSlotItem refused it, and deleting it now would leave a dead pointer
    // in the slot.
    if (Locate(item, inven, slot)) return;
    // Whatever named it forgets it as it goes (ForgetItem).
    delete item;
}

void NuvorItemSlotManager::ShowLook(NuvorItem* shown, NuvorItem* removed, int equipSlot) {
    // A costume goes under the head costume: slot 28 comes off and back on around it.
    NuvorItem* head = equipSlot == 14 && shown && IsLocalOwner(m_owner) ? GetItem(kEquipmentInven, 28) : nullptr;
    // A head costume that is part of a running request is left alone.
    if (head && head->inUse) head = nullptr;
    if (head) CEquipManager::ApplyEquipMeshOnActor(m_owner, nullptr, head, 28);
    CEquipManager::ApplyEquipMeshOnActor(m_owner, shown, removed, equipSlot);
    if (head) CEquipManager::ApplyEquipMeshOnActor(m_owner, head, nullptr, 28);
    if (auto* player = dynamic_cast<CPlayer*>(m_owner)) player->UpdateWeaponAnimationSet();
}

// A shorter way than DeleteSlotItem: the slot is emptied directly, with no log line, no quick-slot
// notice and no script check. The item is deleted, so it does not return to the bags.
void NuvorItemSlotManager::TakeOffEquipment(int equipSlot) {
    NuvorItem* item = GetItem(kEquipmentInven, equipSlot);
    if (!item) return;
    CEquipManager::ApplyEquipMeshOnActor(m_owner, nullptr, item, equipSlot);
    ClearSlot(kEquipmentInven, equipSlot);
    if (auto* entity = dynamic_cast<NetEntityClass2*>(m_owner)) UpdateElementalWeaponEffect(entity, false);
    delete item;
    UpdateWeight();
}

void NuvorItemSlotManager::PurgeDeletedItems() {
    while (!purgeQueue.empty()) {
        NuvorItem* item = purgeQueue.front();
        // Taken off the queue before the delete, because forgetting an item erases it from this
        // same queue. An item kept for lack of a script leaves the queue too, so the loop ends.
        purgeQueue.pop_front();
        if (item) DeleteSlotItem(item, __LINE__, __FILE__, "Purge Deleted");
    }
}

// Returns how many items match, which can be more than were stored: five matches with a capacity
// of 3 fill three entries and return 5. A null array only counts. An attribute of -2 means no
// condition, and the second one is looked at only if the first is given.
int NuvorItemSlotManager::CollectItemsByKind(int kind, NuvorItem** out, int capacity, int attrA, int valueA, int attrB,
                                             int valueB) const {
    int found = 0;
    FindFirst(0, [&](NuvorItem* item) {
        if (KindOf(item) != kind) return false;
        if (attrA != -2) {
            if (item->GetAttribute(attrA) != valueA) return false;
            if (attrB != -2 && item->GetAttribute(attrB) != valueB) return false;
        }
        if (out && found < capacity) out[found] = item;
        ++found;
        // Refusing each item keeps FindFirst walking to the end.
        return false;
    });
    return found;
}

// Counts like CollectItemsByKind, but by script pointer. A null script matches nothing, so items
// without a script are not collected.
int NuvorItemSlotManager::CollectItemsByScript(const CItemScript* script, NuvorItem** out, int capacity) const {
    int found = 0;
    FindFirst(0, [&](NuvorItem* item) {
        if (!script || item->GetScript() != script) return false;
        if (out && found < capacity) out[found] = item;
        ++found;
        return false;
    });
    return found;
}

// The refusals are tested in a fixed order and the first one posts its text. The item lock and a
// wrong or filled bag slot refuse silently. Level and base values are tested only if the player
// has a status record.
bool NuvorItemSlotManager::CheckEquipRequirements(const NuvorItem* item, const EntityObjectClass* player,
                                                  int equipSlot) const {
    if (!item || itemLock) return false;
    if (item->GetAttribute(IAT_ITEM_PIECE) != 0) {
        Post(TextOf(5300), 12);
        return false;
    }
    const bool bag = KindOf(item) == kBagKind;
    // An item already worn cannot be put on again; bags are exempt and go on to the slot test at
    // the end.
    if (item->inven == kEquipmentInven && !bag) {
        Post(TextOf(5006), 12);
        return false;
    }
    // Class rule: a kind the class table lists only for the classes listed (and trinity armour).
    const CItemUsableClassTable& classes = CItemUsableClassTable::Instance();
    const int kind = KindOf(item);
    const auto* armour = dynamic_cast<const CArmorScript*>(item->GetScript());
    if (player && !classes.IsWearableBy(kind, player->GetTypeWord(), armour && armour->trinityEnable)) {
        Post(TextOf(711), 12);
        return false;
    }
    const CBiotic* living = dynamic_cast<const CBiotic*>(player);
    const CharacterStatusRecord* status = living ? living->status.get() : nullptr;
    if (status) {
        int level = status->level;
        // The row for level plus conqueror level can add to the level that counts: status level
        // 100 with an equipLevel of 5 satisfies an item asking for 105.
        if (g_pExpTable)
            if (const CExpLevelInfo* info = g_pExpTable->GetLevelInfo(status->level + status->conquerorLevel))
                level += info->equipLevel;
        // The weapon-level affect lifts the level a weapon asks for.
        if (CItemUsableClassTable::IsWeaponKind(kind)) level += living->GetLevelBonus();
        if (level < item->GetAttribute(IAT_EQUIP_LEVEL)) {
            Post(TextOf(5002), 12);
            return false;
        }
        // Text, base value and attribute share one index: i = 0 compares baseValues[0] with
        // attribute 6 and posts 5003. The three orders must stay in step.
        static const int kStatusTexts[3] = {5003, 5004, 5005};
        for (int i = 0; i < 3; ++i)
            if (status->baseValues[i] < item->GetAttribute(6 + i)) {
                Post(TextOf(kStatusTexts[i]), 12);
                return false;
            }
    }
    // Only the local player's guild level is at hand, so for others this condition is not tested.
    if (g_pPlayerEntity && player == g_pPlayerEntity &&
        g_pPlayerEntity->guildLevel < item->GetAttribute(IAT_REQUIRED_GUILD_GRADE)) {
        Post(TextOf(5007), 12);
        return false;
    }
    if (!bag) return true;
    // Bags fit only slots 15, 16, 17 and 29, and only an empty one: a worn bag is not replaced by
    // this way.
    const bool bagSlot = equipSlot == 15 || equipSlot == 16 || equipSlot == 17 || equipSlot == 29;
    return bagSlot && !GetItem(kEquipmentInven, equipSlot);
}

// Kinds 88, 96 and 109 depend on the content switches 66, 83 and 99. Only the gender refusal posts
// a text.
bool NuvorItemSlotManager::IsItemAllowedForPlayer(const NuvorItem* item) const {
    if (!item) return false;
    const int kind = KindOf(item);
    if ((kind == 88 && !ContentOn(66)) || (kind == 96 && !ContentOn(83))) return false;
    const int gender = item->GetAttribute(IAT_GENDER);
    const uint32_t typeWord = g_pPlayerEntity ? g_pPlayerEntity->GetTypeWord() : 0;
    // Bit 0x80 of the type word decides: gender 1 needs it set, gender 2 needs it clear. Without a
    // local player the word is 0, so gender 1 is refused and gender 2 passes.
    if ((gender == 1 && (typeWord & 0x80u) == 0) || (gender == 2 && (typeWord & 0x80u) != 0)) {
        Post(TextOf(1900217), 12);
        return false;
    }
    return !(kind == 109 && !ContentOn(99));
}

void NuvorItemSlotManager::ReportMissingItem(const char* subject, const char* text, uint32_t type, uint32_t id) {
    if (!text) return;
    CItemScriptManager* scripts = GetItemScriptManager();
    // The name is taken from the script table by type, because there is no item object to ask.
    const CItemScript* script = scripts ? scripts->Find(int(type)) : nullptr;
    char body[1024];
    std::snprintf(body, sizeof body, "%s \r\n ItemName:%s, Type:%d, Id:%d", text,
                  script ? script->displayName.c_str() : "", int(type), int(id));
    SendBugReport(kMissingItemReport, subject ? subject : "", body);
}

// ---- The pending request ----

bool NuvorItemSlotManager::SendAndRecord(uint32_t opcode, const void* block, PendingItemRequest record,
                                         NuvorItem* markA, NuvorItem* markB) {
    // A failed send returns before anything is recorded or marked, so callers can simply give up.
    // Callers have to test requestPending themselves, since a successful send replaces whatever
    // the request held.
    if (!Send(opcode, block)) return false;
    record.requestPending = 1;
    record.opcode = opcode;
    // ExpireUnansweredMove measures the waiting time from here.
    record.sentAt = FrameClockNow();
    // The whole record is copied, so fields the caller left unset return to their defaults instead
    // of keeping old values.
    request = record;
    if (markA) markA->inUse = true;
    if (markB) markB->inUse = true;
    return true;
}

// Id 0 stands for no item. Only this manager's inventories are searched, so an item still lying in
// a bank needs UnmarkBankItem.
void NuvorItemSlotManager::ReleaseItemById(uint32_t id) {
    if (NuvorItem* item = id ? FindItemByItemId(id) : nullptr) item->inUse = false;
}

// Fills heldItem, not the request: the item is marked and its place noted without anything being
// sent.
void NuvorItemSlotManager::SetPendingItem(NuvorItem* item) {
    if (!item) return;
    heldItem = HeldItem{true, item, item->inven, item->slot, item->GetId().id};
    item->inUse = true;
}

// One piece is used up: a stack of 3 becomes 2, and a stack of 1 becomes 0 and is deleted.
void NuvorItemSlotManager::MailItemUsed() {
    // The release reads the item id from the request, so it must come before the clearing.
    ReleasePendingItem();
    ClearPendingRequest();
    if (!mailItem) return;
    const int current = mailItem->GetAttribute(IAT_CUR_STACK);
    const int left = current >= 2 ? current - 1 : 0;
    mailItem->SetCurStack(left, "is Used MailItem");
    if (left == 0) DeleteSlotItem(mailItem, __LINE__, __FILE__, "Used Mail Item Result");
    // Needed when pieces remain or the item was kept; a deleted item is already forgotten.
    mailItem = nullptr;
    UpdateWeight(true);
}

void NuvorItemSlotManager::ReleasePendingItem() { ReleaseItemById(request.itemId); }

// Ends a request without an answer. Changes already shown are undone through their own failure
// paths, which also clear the request; the others only lose their marks.
void NuvorItemSlotManager::AbandonPendingRequest() {
    if (!request.requestPending) return;
    // The item pointer tells the two kinds of move apart: TryMoveItem records it after moving at
    // once, while RequestMoveItem records only the id and has nothing to move back.
    if (request.opcode == RCM_ITEM_MOVE && request.item) {
        MoveItemResult(false);
    } else if (request.opcode == RCM_ITEM_SWAP && request.item && request.destItem) {
        ExchangeItemResult(false);
    } else if (request.opcode == RCM_ITEM_EQUIP && request.item) {
        // An immediate equipment change is moved back as on an error answer.
        EquipItemResult(1, request.itemId, request.item->GetId().type);
    } else if (request.opcode == RCM_ITEM_UNEQUIP && request.item) {
        UnEquipItemResult(false);
    } else if (request.opcode == RCM_ITEM_SWAP_EQUIP && request.item) {
        ExchangeEquipResult(false);
    } else {
        ReleaseItemById(request.itemId);
        ReleaseItemById(request.destItemId);
        request.Clear();
    }
}

void NuvorItemSlotManager::ExpireUnansweredMove() {
    // Only an immediate move has its item pointer in the record. A move that waits for the answer
    // is not ended here.
    if (!request.requestPending || request.opcode != RCM_ITEM_MOVE || !request.item) return;
    if (FrameClockNow() - request.sentAt < kMoveAnswerSeconds) return;
    char body[256];
    std::snprintf(body, sizeof body, "move of item id:%u unanswered for %.0f s: moved back", request.itemId,
                  kMoveAnswerSeconds);
    SendBugReport(kSlotReportCode, "item move unanswered", body);
    MoveItemResult(false);
}

// ---- Player trade ----

bool NuvorItemSlotManager::RequestTradeItem(uint32_t first, uint32_t second, int third, int fourth) {
    if (IsRequestPending()) {
        // A mail being written waits on its own request.
        if (WindowOpen(483)) Post(TextOf(7000083), 6);
        return false;
    }
    ItemRequestBlock block;
    block.U32(first).U32(second).U8(third).U8(fourth);
    // The record keeps the place the caller gave, together with the item id; no mark is set by
    // this request.
    PendingItemRequest record;
    record.item = FindItemByItemId(second);
    record.itemId = second;
    record.srcInven = third;
    record.srcSlot = fourth;
    // The trade window keeps the item marked while it is offered.
    return SendAndRecord(kTradeAddItemOpcode, block.Data(), record, nullptr);
}

void NuvorItemSlotManager::SetTradeResult(int result) {
    (void)result;
    // Clears only a request of the trade kind, so a trade answer cannot end some other request
    // that is waiting.
    if (request.requestPending && request.opcode == kTradeAddItemOpcode) request.Clear();
}

// ---- Moves ----

bool NuvorItemSlotManager::TryMoveItem(int inven, int slot, int targetInven, int targetSlot) {
    // With switch 24 on, the item stays in place until OnMoveItemAnswer. Below is the other way:
    // the item moves at once and MoveItemResult takes it back on an error.
    if (ContentOn(24)) return RequestMoveItem(inven, slot, targetInven, targetSlot);
    if (TradeWindowOpen()) return false;
    if (const int reason = GetItemLockReason()) {
        ShowError(reason);
        return false;
    }
    if (request.requestPending) return false;
    NuvorItem* item = GetItem(inven, slot);
    if (!item) return false;
    if (targetSlot == -1) {
        ShowError(4);
        return false;
    }
    // A filled target is not turned into an exchange here; the caller has to use TryExchangeItem.
    if (GetItem(targetInven, targetSlot) || item->inUse) return false;
    // The slot must take the item before anything goes out.
    if (!IsInventoryOpen(targetInven) || targetSlot < 0 || targetSlot >= GetSlotCount(targetInven)) return false;
    ItemRequestBlock block;
    block.Ref(item).U8(targetInven).U8(targetSlot);
    PendingItemRequest record;
    record.item = item;
    record.srcInven = inven;
    record.srcSlot = slot;
    record.itemId = item->GetId().id;
    record.destInven = targetInven;
    record.destSlot = targetSlot;
    // Sent before the slots change, so a failed send needs no undoing.
    if (!SendAndRecord(RCM_ITEM_MOVE, block.Data(), record, item)) return false;
    PlayEquipSound(item);
    // The old slot is emptied before the new one is filled, so that the item is never in two
    // places.
    ClearSlot(inven, slot);
    SetItem(targetInven, targetSlot, item, "Try Move Item");
    return true;
}

// On success only the mark and the request remain to be cleared, since the item has already moved.
void NuvorItemSlotManager::MoveItemResult(bool ok) {
    NuvorItem* item = request.item;
    // Moved back only if it still lies where the move put it; a change in between must not be
    // overwritten.
    if (!ok && item && GetItem(request.destInven, request.destSlot) == item) {
        PlayEquipSound(item);
        ClearSlot(request.destInven, request.destSlot);
        if (!SetItem(request.srcInven, request.srcSlot, item, "Move Item Result false")) {
            // The old slot was filled meanwhile: the item stays where it was moved to.
            SetSlotItem(request.destInven, request.destSlot, item);
        }
    }
    if (item) item->inUse = false;
    request.Clear();
}

// A request already waiting, or an item lock, refuses a new move or exchange with its error.
bool NuvorItemSlotManager::RefuseWhileBusyOrLocked() {
    // A true result means the error has been shown, so the caller only has to stop.
    if (request.requestPending) {
        ShowError(96);
        return true;
    }
    if (const int reason = GetItemLockReason()) {
        ShowError(reason);
        return true;
    }
    return false;
}

// The waiting form of a move: after the checks the item is marked and stays where it is.
bool NuvorItemSlotManager::RequestMoveItem(int inven, int slot, int targetInven, int targetSlot) {
    if (RefuseWhileBusyOrLocked()) return false;
    NuvorItem* item = GetItem(inven, slot);
    if (!item) {
        ShowError(2);
        return false;
    }
    if (item->inUse) return false;
    if (targetSlot < 0) {
        ShowError(4);
        return false;
    }
    if (GetItem(targetInven, targetSlot)) return false;
    ItemRequestBlock block;
    block.Ref(item).U8(targetInven).U8(targetSlot);
    PendingItemRequest record;
    // Only the id is recorded. With no item pointer, giving up the request frees the mark and does
    // not try to move the item back.
    record.itemId = item->GetId().id;
    return SendAndRecord(RCM_ITEM_MOVE, block.Data(), record, item);
}

// The request is cleared first and the rest works from the answer's own id and place. True means
// the item now lies in the target slot.
bool NuvorItemSlotManager::OnMoveItemAnswer(int code, uint32_t itemId, int targetInven, int targetSlot) {
    request.Clear();
    NuvorItem* item = FindItemByItemId(itemId);
    if (!item) return false;
    item->inUse = false;
    if (code != 0) return false;
    // Repeats the tests on the target, because it may have been filled or closed while the request
    // was waiting.
    if (GetItem(targetInven, targetSlot) || !IsInventoryOpen(targetInven) || targetSlot < 0 ||
        targetSlot >= GetSlotCount(targetInven))
        return false;
    PlayEquipSound(item);
    // The item leaves the place it really holds: after an immediate equip its own fields still
    // name the bag cell, and clearing that one would leave it in two places.
    int atInven = item->inven, atSlot = item->slot;
    Locate(item, atInven, atSlot);
    ClearSlot(atInven, atSlot);
    SetItem(targetInven, targetSlot, item, "Try Move Item");
    UpdateWeight();
    return true;
}

// Nothing changes in the bags yet: the source keeps its full stack until SplitItemResult brings
// both parts.
bool NuvorItemSlotManager::TrySplitItem(NuvorItem* item, int srcInven, int srcSlot, int targetInven, int targetSlot,
                                        int count) {
    if (TradeWindowOpen()) return false;
    if (const int reason = GetItemLockReason()) {
        ShowError(reason);
        return false;
    }
    if (request.requestPending || !item || item->inUse) return false;
    ItemRequestBlock block;
    block.Ref(item).U8(count).U8(targetInven).U8(targetSlot);
    PendingItemRequest record;
    record.item = item;
    record.srcInven = srcInven;
    record.srcSlot = srcSlot;
    record.itemId = item->GetId().id;
    record.destInven = targetInven;
    record.destSlot = targetSlot;
    record.extra = count;
    if (!SendAndRecord(RCM_ITEM_SPLIT, block.Data(), record, item)) return false;
    PlayEquipSound(item);
    return true;
}

// The first part is the item split, the second the new one with its own id. Stacks are final
// values, not differences: an answer of 7 and 3 sets the old item to 7 and creates one of 3.
bool NuvorItemSlotManager::SplitItemResult(bool ok, const ItemPart& first, const ItemPart& second) {
    ReleasePendingItem();
    if (ok) {
        if (NuvorItem* item = FindItem(NuvorID2(first.type, first.id))) {
            PlayEquipSound(item);
            item->SetCurStack(first.stack, "SeperateItem Result");
        }
        NuvorItemManager* items = NuvorItemManager::GetInstance();
        // An id that is already held is not created again, so a repeated answer makes no second
        // item.
        NuvorItem* added = items && !FindItem(NuvorID2(second.type, second.id))
                               ? items->CreateItemFromID2(NuvorID2(second.type, second.id))
                               : nullptr;
        if (added) {
            // Set before placing, so the log line SetItem writes shows the right stack.
            added->SetAttribute(IAT_CUR_STACK, second.stack);
            if (!SetItem(second.inven, second.slot, added, "SeperateItem Result true")) {
                ReportMissingItem("split item not placed", "SplitItemResult", second.type, second.id);
                // No slot took it, so nothing else owns the new item.
                delete added;
            }
        }
    }
    request.Clear();
    UpdateWeight();
    return true;
}

// The mark goes on the source only, and the request remembers only its id. The target is named in
// the block and comes back in the answer.
bool NuvorItemSlotManager::TryMergeStack(NuvorItem* item, int targetInven, int targetSlot, int count) {
    if (TradeWindowOpen()) return false;
    if (const int reason = GetItemLockReason()) {
        ShowError(reason);
        return false;
    }
    if (request.requestPending || !item || item->inUse) return false;
    NuvorItem* target = GetItem(targetInven, targetSlot);
    if (!target || target->inUse) return false;
    ItemRequestBlock block;
    block.Ref(item).Ref(target).U8(count);
    PendingItemRequest record;
    record.itemId = item->GetId().id;
    if (!SendAndRecord(RCM_ITEM_MERGE_STACK, block.Data(), record, item)) return false;
    PlayEquipSound(item);
    return true;
}

// Both stacks are final values: with source 0 and target 80, the target is set to 80 and the
// source is deleted. Either item may be missing; the other is still updated.
void NuvorItemSlotManager::MergeStackResult(bool ok, const ItemPart& source, const ItemPart& target) {
    ReleasePendingItem();
    if (ok) {
        NuvorItem* from = FindItem(NuvorID2(source.type, source.id));
        NuvorItem* to = FindItem(NuvorID2(target.type, target.id));
        if (to) {
            PlayEquipSound(from ? from : to);
            to->SetCurStack(target.stack, "MoveItemStack");
        }
        if (from && source.stack != 0)
            from->SetCurStack(source.stack, "MoveItemStack");
        else if (from)
            DeleteSlotItem(from, __LINE__, __FILE__, "MoveItemStack Result");
    }
    request.Clear();
    UpdateWeight();
}

// Only the container's slots are swapped; the items' own slot fields are left to the caller, which
// sets them once the exchange stands.
bool NuvorItemSlotManager::SwapSlotsLogged(int inven, int slotA, int slotB, const char* tag) {
    // Both items as they lay before the swap.
    const NuvorItem* first = GetItem(inven, slotA);
    const NuvorItem* second = GetItem(inven, slotB);
    const bool swapped = SwapSlots(inven, slotA, slotB);
    if (!tag || !IsLocalOwner(m_owner)) return swapped;
    if (first && second)
        WriteItemLog("ExchangeItem Ret:%d InvenItem1 %s id:%u inven:%d, slot:%d, Item2 %s id:%u slot2:%d [%s] \n",
                     int(swapped), first->GetName(), first->GetId().id, inven, slotA, second->GetName(),
                     second->GetId().id, slotB, tag);
    else
        WriteItemLog("ExchangeItem Ret:%d  Inven:%d  Slot1:%d Slot2:%d Item NULL [%s]\n", int(swapped), inven, slotA,
                     slotB, tag);
    return swapped;
}

// With switch 24 off, the swap is shown first and sent second, the reverse of TryMoveItem, so a
// failed send has to be undone.
bool NuvorItemSlotManager::TryExchangeItem(int inven, int slotA, int slotB) {
    if (ContentOn(24)) return RequestExchangeItem(inven, slotA, slotB);
    if (TradeWindowOpen()) return false;
    if (const int reason = GetItemLockReason()) {
        ShowError(reason);
        return false;
    }
    if (request.requestPending) return false;
    NuvorItem* first = GetItem(inven, slotA);
    NuvorItem* second = GetItem(inven, slotB);
    if (!first || !second || first->inUse || second->inUse) return false;
    // A swap the container refuses ends here, before anything is sent.
    if (!SwapSlotsLogged(inven, slotA, slotB, "Try Move Exchange")) return false;
    ItemRequestBlock block;
    block.Ref(first).Ref(second);
    PendingItemRequest record;
    record.item = first;
    record.destItem = second;
    record.itemId = first->GetId().id;
    record.destItemId = second->GetId().id;
    record.srcInven = record.destInven = inven;
    record.srcSlot = slotA;
    record.destSlot = slotB;
    if (!SendAndRecord(RCM_ITEM_SWAP, block.Data(), record, first, second)) {
        // Nothing went out: the exchange is undone.
        SwapSlotsLogged(inven, slotA, slotB, "Try Move Exchange not sent");
        return false;
    }
    PlayEquipSound(first);
    // The fields follow only after the send. The undo above therefore needs no more than swapping
    // the slots back.
    first->SetSlot(slotB);
    second->SetSlot(slotA);
    return true;
}

// On success the swap already shown stays and only the marks go. ForgetItem may have emptied
// either pointer in the meantime, in which case the case is reported and the request ends.
void NuvorItemSlotManager::ExchangeItemResult(bool ok) {
    NuvorItem* first = request.item;
    NuvorItem* second = request.destItem;
    if (!first || !second) {
        SendBugReport(kDuplicateFirstCode, "Item is NULL  ( DragItem, DestItem )", "");
        request.Clear();
        return;
    }
    first->inUse = second->inUse = false;
    // The first item must still lie in the destination slot, otherwise swapping back would disturb
    // a later change.
    if (!ok && GetItem(request.srcInven, request.destSlot) == first) {
        PlayEquipSound(first);
        SwapSlotsLogged(request.srcInven, request.destSlot, request.srcSlot, "ExchangeItem Result Error");
        first->SetSlot(request.srcSlot);
        second->SetSlot(request.destSlot);
    }
    request.Clear();
}

// The waiting form of an exchange: both items are marked but keep their slots until
// OnExchangeItemAnswer.
bool NuvorItemSlotManager::RequestExchangeItem(int inven, int slotA, int slotB) {
    if (RefuseWhileBusyOrLocked()) return false;
    NuvorItem* first = GetItem(inven, slotA);
    NuvorItem* second = GetItem(inven, slotB);
    if (!first || !second) {
        ShowError(2);
        return false;
    }
    if (first->inUse || second->inUse) return false;
    if (slotB < 0) {
        ShowError(4);
        return false;
    }
    ItemRequestBlock block;
    block.Ref(first).Ref(second);
    return SendAndRecord(RCM_ITEM_SWAP, block.Data(), PendingItemRequest(), first, second);
}

// The slots in the answer are those before the exchange. A success answer that no longer fits the
// bags is dropped after the marks are removed.
bool NuvorItemSlotManager::OnExchangeItemAnswer(int code, int inven, uint32_t firstId, int firstSlot,
                                                uint32_t secondId, int secondSlot) {
    request.Clear();
    NuvorItem* first = FindItemByItemId(firstId);
    NuvorItem* second = FindItemByItemId(secondId);
    if (first) first->inUse = false;
    if (second) second->inUse = false;
    if (code != 0 || !first || !second) return false;
    // The answer must name the two items where they lie.
    if (GetItem(inven, firstSlot) != first || GetItem(inven, secondSlot) != second) return false;
    SwapSlotsLogged(inven, firstSlot, secondSlot, "Try Move Exchange");
    PlayEquipSound(first);
    // The container has swapped already, so each item now takes the other's slot number.
    first->SetSlot(secondSlot);
    second->SetSlot(firstSlot);
    return true;
}

// ---- Drop, erase and the shops ----

void NuvorItemSlotManager::EmptyOperationResultWindow(const NuvorItem* item) {
    // The success window must not keep showing an item that has left the inventory.
    if (!WindowOpen(screens::kItemOperationResultWindow)) return;
    // The window is closed only if it really held this item; a result shown for another one stays
    // open.
    if (screens::LetGoOfItem(screens::kItemOperationResultWindow, item)) screens::CloseWindow(screens::kItemOperationResultWindow);
}

namespace {
// The record of a request for count pieces of an item at a place (drop, erase, sell).
PendingItemRequest PlacedRecord(NuvorItem* item, int inven, int slot, int count) {
    PendingItemRequest record;
    record.item = item;
    record.srcInven = inven;
    record.srcSlot = slot;
    record.extra = count;
    record.itemId = item->GetId().id;
    return record;
}
}  // namespace

// Destroying and dropping share one block layout and differ by opcode. The item remains in its
// slot, marked, until the answer.
bool NuvorItemSlotManager::SendDropOrErase(uint32_t opcode, NuvorItem* item, int inven, int slot, int count) {
    ItemRequestBlock block;
    block.U32(item->GetId().type).U32(item->GetId().id).U8(inven).U8(slot).U8(count);
    if (!SendAndRecord(opcode, block.Data(), PlacedRecord(item, inven, slot, count), item)) return false;
    PlayDropSound(item);
    return true;
}

// Each refusal but the pending one and a missing or busy item shows a reason. Pets have their own
// error table, so they are tested before the bound classes.
bool NuvorItemSlotManager::TryDropItem(NuvorItem* item, int inven, int slot, int count) {
    if (LocalPlayerRestricted()) return false;
    if (TradeWindowOpen() || !item) return false;
    if (CRegionMgr* regions = CRegionMgr::GetInstance(); regions && g_pPlayerEntity &&
                                                        regions->IsInRoom124(g_pPlayerEntity->position)) {
        Post(TextOf(1900065), 12);
        return false;
    }
    if (const int reason = GetItemLockReason()) {
        ShowError(reason);
        return false;
    }
    if (request.requestPending || item->inUse) return false;
    if (IsPetKind(KindOf(item))) {
        ShowItemPetError(18);
        return false;
    }
    if (IsBoundDescription(item->GetAttribute(IAT_DESCRIPTION))) {
        ShowError(27);
        return false;
    }
    return SendDropOrErase(RCM_ITEM_DROP, item, inven, slot, count);
}

// The stack is what remains: an answer of 7 keeps the item with 7, and 0 deletes it. The answer's
// place is not used, because the item is found by its key.
bool NuvorItemSlotManager::DropItemResult(bool ok, uint32_t type, uint32_t id, int, int, int stack) {
    ReleasePendingItem();
    if (ok) {
        if (NuvorItem* item = FindItem(NuvorID2(type, id))) {
            // Called while the item still exists, since the window is asked about this very
            // pointer.
            EmptyOperationResultWindow(item);
            if (stack > 0)
                item->SetCurStack(stack, "DropItem Result");
            else
                DeleteSlotItem(item, __LINE__, __FILE__, "Drop Item Result");
        }
    }
    request.Clear();
    UpdateWeight();
    return true;
}

bool NuvorItemSlotManager::TryEraseItem(NuvorItem* item, int inven, int slot, int count) {
    // An item attached to the mail being written cannot be destroyed.
    if (screens::WindowHoldsItem(screens::kSendMailWindow, item, kMailAttachedEraseText)) return false;
    if (TradeWindowOpen() || !item) return false;
    if (const int reason = GetItemLockReason()) {
        ShowError(reason);
        return false;
    }
    // Class 14 is refused except when the caller passes inventory 100.
    if (inven != 100 && item->GetAttribute(IAT_DESCRIPTION) == 14) {
        ShowError(161);
        return false;
    }
    if (item->inven == kEquipmentInven) {
        ShowError(69);
        return false;
    }
    if (request.requestPending || item->inUse) return false;
    // Not sent: nothing is recorded and the caller learns it (the request is not under way).
    return SendDropOrErase(RCM_ITEM_DESTROY, item, inven, slot, count);
}

// Handles the windows first, then the item. Only when the reuse window is busy is the answer not
// applied to the item; the request ends even then.
bool NuvorItemSlotManager::EraseItemResult(bool ok, uint32_t type, uint32_t id, int, int, int stack) {
    {
        if (WindowOpen(screens::kReuseItemWindow)) {
            if (screens::AskWindow(screens::kReuseItemWindow, screens::kAskWindowBusy)) {
                // The reuse window's own request is under way: the answer is reported and the request
                // ends, so that later requests are not refused for good.
                ReportMissingItem("erase answer while reuse busy", "EraseItemResult", type, id);
                ReleasePendingItem();
                request.Clear();
                return true;
            }
            screens::CloseWindow(screens::kReuseItemWindow);
        } else if (WindowOpen(screens::kReuseItemResultWindow)) {
            screens::CloseWindow(screens::kReuseItemResultWindow);
        }
    }
    ReleasePendingItem();
    if (ok) {
        if (NuvorItem* item = FindItem(NuvorID2(type, id))) {
            EmptyOperationResultWindow(item);
            if (CMouseHandler* mouse = CMouseHandler::GetInstance())
                if (mouse->GetPickedItem() == item) mouse->Clear();
            if (stack > 0) {
                item->SetCurStack(stack, "Erase Item Result");
            } else {
                // The notice for a run-out item is prepared before the delete, because it needs
                // the item's name.
                if (KindOf(item) == 225 && item->inven >= 1 && item->inven <= 5) {
                    // The start time is stored in two options of 16 bits: low 0x5678 and high
                    // 0x1234 give 0x12345678. The masks keep a negative option value from filling
                    // the upper bits.
                    const uint32_t start = uint32_t(item->GetOption(kOptionStartTimeLow) & 0xFFFF) |
                                           uint32_t(item->GetOption(kOptionStartTimeHigh) & 0xFFFF) << 16;
                    // The last six digits of the attribute are minutes: 2000030 gives 30, that is
                    // 1800 seconds after the start.
                    const int64_t end = int64_t(start) + int64_t(item->GetAttribute(IAT_TIMER_TYPE) % 1000000) * 60;
                    // An end equal to the present server time already counts as run out.
                    if (end <= g_ServerTime.Now()) {
                        char line[1024];
                        if (CTextMgr* texts = CTextMgr::GetInstance())
                            Post(texts->FormatText(2006204, line, sizeof line, "%s", item->GetName()), 12);
                    }
                }
                DeleteSlotItem(item, __LINE__, __FILE__, "Erase Item Result");
            }
        }
    }
    request.Clear();
    UpdateWeight();
    return true;
}

// The item is not taken from the bag here; SellItemResult does that with the stack that remains.
bool NuvorItemSlotManager::TrySellItem(const NuvorID2& shop, NuvorItem* item, int inven, int slot, int count) {
    if (TradeWindowOpen()) return false;
    if (const int reason = GetItemLockReason()) {
        ShowError(reason);
        return false;
    }
    if (request.requestPending || !item || item->inUse) return false;
    if (IsBoundDescription(item->GetAttribute(IAT_DESCRIPTION))) {
        ShowError(30);
        return false;
    }
    // The switch changes two things together: one more byte at the end of the block and the opcode
    // that announces it. A seller not found in the scene sends 0 in that byte.
    const bool withTradeCode = ContentOn(98);
    ItemRequestBlock block;
    block.U32(shop.type).U32(shop.id).U32(item->GetId().type).U32(item->GetId().id).U8(count).U8(inven).U8(slot);
    if (withTradeCode) {
        const CNpc* npc = g_pSceneGraph ? dynamic_cast<const CNpc*>(g_pSceneGraph->FindEntity(shop)) : nullptr;
        block.U8(npc ? npc->npcValues[0] : 0);
    }
    if (!SendAndRecord(withTradeCode ? RCM_ITEM_SELL_EX : RCM_ITEM_SELL, block.Data(), PlacedRecord(item, inven, slot, count), item))
        return false;
    PlayEquipSound(item);
    return true;
}

// The item is found by the place in the answer. The stack is what remains and the money is the new
// balance, not the proceeds.
bool NuvorItemSlotManager::SellItemResult(bool ok, int inven, int slot, int stack, int64_t money) {
    ReleasePendingItem();
    if (!ok) {
        request.Clear();
        return false;
    }
    if (NuvorItem* item = GetItem(inven, slot)) {
        // Posted before the stack changes, since an item sold out is deleted just below.
        Post(std::string(item->GetName()) + TextOf(4006), 6);
        if (stack > 0)
            item->SetCurStack(stack, "SellItem Result");
        else
            DeleteSlotItem(item, __LINE__, __FILE__, "SellItem Result");
    }
    SetLocalMoney(money);
    request.Clear();
    UpdateWeight();
    return true;
}

bool NuvorItemSlotManager::RequestBuyItem(const NuvorID2& shop, int page, int shopSlot, uint32_t itemType, int count,
                                          bool listKindTwo) {
    const EntityObjectClass* seller = g_pSceneGraph ? g_pSceneGraph->FindEntity(shop) : nullptr;
    // Only a seller whose type has the high half 5 must be present and has the price compared with
    // the player's money. For others the request goes on without either test.
    if ((shop.type >> 16) == 5) {
        CItemScriptManager* scripts = GetItemScriptManager();
        const CItemScript* script = scripts ? scripts->Find(int(itemType)) : nullptr;
        if (!seller || !script) return false;
        int64_t price = 0;
        // A script without a price leaves the 0 set above, so the money test passes.
        script->attributes.FindWide(IAT_PRICE, &price);
        if (price > LocalMoney()) {
            ShowError(7);
            return false;
        }
    }
    if (TradeWindowOpen()) return false;
    if (const int reason = GetItemLockReason()) {
        ShowError(reason);
        return false;
    }
    if (request.requestPending) return false;
    if (NuvorItemManager* items = NuvorItemManager::GetInstance())
        if (const int code = items->CheckCarryRoom(g_pPlayerEntity, nullptr)) {
            ShowError(code);
            return false;
        }
    const bool withTradeCode = ContentOn(98);
    ItemRequestBlock block;
    block.U32(shop.type).U32(shop.id).U32(itemType).U32(0).U8(count).U8(page).U8(shopSlot).U8(listKindTwo ? 1 : 0);
    if (withTradeCode) {
        const CNpc* npc = dynamic_cast<const CNpc*>(seller);
        block.U8(npc ? npc->npcValues[1] : 0);
    }
    // The bought item does not exist yet, so the record is empty and nothing is marked.
    return SendAndRecord(withTradeCode ? RCM_ITEM_BUY_EX : RCM_ITEM_BUY, block.Data(), PendingItemRequest(), nullptr);
}

// The money is the new balance. The success path ends in PointMallBuyResult, which clears the
// request and refreshes the weight.
bool NuvorItemSlotManager::BuyItemResult(int code, const QR_ITEM& record, int64_t money) {
    if (code != 0) {
        ShowError(code);
        request.Clear();
        UpdateWeight();
        return true;
    }
    SetLocalMoney(money);
    return PointMallBuyResult(record);
}

// A known id means the purchase went onto a stack already held, and the record's stack is its new
// total. Otherwise the item is created at the record's place.
bool NuvorItemSlotManager::PointMallBuyResult(const QR_ITEM& record) {
    NuvorItem* item = FindItemByItemId(record.id);
    if (item) {
        item->SetAttribute(IAT_CUR_STACK, record.stack);
        PlayEquipSound(item);
    } else {
        item = PlaceArrivedItem(record, "Buy Item", "buy item create fail");
        if (!item) {
            // The purchase cannot be shown: the request ends all the same (reported).
            request.Clear();
            UpdateWeight();
            return false;
        }
        PlayEquipSound(item);
    }
    Post(std::string(item->GetName()) + TextOf(4001), 12);
    request.Clear();
    UpdateWeight();
    return true;
}

// Treats the record like a purchase but leaves the pending request alone and posts no line, so it
// can come at any time. Null means the item could not be placed.
NuvorItem* NuvorItemSlotManager::ApplyWarItemRecord(const QR_ITEM& record) {
    NuvorItem* item = FindItemByItemId(record.id);
    if (item) {
        item->SetAttribute(IAT_CUR_STACK, record.stack);
        PlayEquipSound(item);
    } else {
        item = PlaceArrivedItem(record, "Buy Item", "buy item create fail");
    }
    UpdateWeight();
    return item;
}

// The coupon is removed for either result; only the text differs. A place that does not match the
// answer is reported but does not stop the removal.
void NuvorItemSlotManager::DiscountCouponResult(int result, uint32_t couponId, int inven, int slot) {
    Post(TextOf(result == 1 ? 190002 : 190003), 6);
    NuvorItem* coupon = FindItemByItemId(couponId);
    if (!coupon) return;
    if (coupon->inven != inven || coupon->slot != slot) {
        char body[1024];
        std::snprintf(body, sizeof body,
                      "discount item item id:%x, Name:%s cur stack:%d, \\n item inven:%d, slot:%d, Network Item "
                      "Inven:%d,  Slot:%d",
                      couponId, coupon->GetName(), coupon->GetAttribute(IAT_CUR_STACK), coupon->inven, coupon->slot,
                      inven, slot);
        SendBugReport(kSlotReportCode, "discount item err ", body);
    }
    DeleteSlotItem(coupon, __LINE__, __FILE__, "DiscountItem Use");
}

// Creates an item from a record and gives it to the slot the record names. The caller gets either
// an item owned by the container or null with the report already sent.
NuvorItem* NuvorItemSlotManager::PlaceArrivedItem(const QR_ITEM& record, const char* tag, const char* failSubject) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorItem* item = items ? items->CreateItem(record) : nullptr;
    if (item && SetItem(record.inventory, record.slot, item, tag)) {
        item->SetAttribute(IAT_CUR_STACK, record.stack);
        return item;
    }
    // Covers both failures: an item that no slot took is freed, and deleting null does nothing.
    delete item;
    char body[128];
    std::snprintf(body, sizeof body, "itemtype:%x, itemid:%x", record.type, record.id);
    SendBugReport(kMissingScriptReport, failSubject, body);
    return nullptr;
}

// The kind selects which script type to ask for its grade: 1 to 12 and 233 to 235 are treated as
// weapons; 13 to 18, 228 to 232 and 253 as armour. Other kinds, or a script of another type, give
// 0.
int NuvorItemSlotManager::GetPremiumBoostValue(const NuvorItem* item) {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    if (!script) return 0;
    const int kind = item->GetAttribute(0);
    if ((kind >= 1 && kind <= 12) || (kind >= 233 && kind <= 235)) {
        const auto* weapon = dynamic_cast<const CWeaponScript*>(script);
        return weapon ? weapon->productGrade : 0;
    }
    if ((kind >= 13 && kind <= 18) || (kind >= 228 && kind <= 232) || kind == 253) {
        const auto* armour = dynamic_cast<const CArmorScript*>(script);
        return armour ? armour->productGrade : 0;
    }
    return 0;
}

// A booster taken out of a costume socket comes back into its bag place.
void NuvorItemSlotManager::AddReturnedItem(const QR_ITEM& record) {
    PlaceRewardItem(record, 2006200, "Returned Socket Booster", "returned item create fail");
}

// Only the local player's manager takes rewards; for others the record is ignored and the request
// left as it is. The text must have one place for the item's name.
bool NuvorItemSlotManager::PlaceRewardItem(const QR_ITEM& record, int text, const char* tag, const char* failSubject) {
    if (!g_pPlayerEntity || g_pPlayerEntity != m_owner) return false;
    NuvorItem* item = PlaceArrivedItem(record, tag, failSubject);
    if (item) {
        NuvorItemManager::PlayItemSound(record.type);
        // Starts empty, so without a text manager nothing is posted.
        char line[512] = {};
        // Texts 2006200 and 2006035, each naming the item.
        if (CTextMgr* texts = CTextMgr::GetInstance()) texts->FormatText(text, line, sizeof line, "%s", item->GetName());
        if (line[0]) Post(line, 12);
    }
    ClearPendingRequest();
    UpdateWeight();
    return item != nullptr;
}

// The same notice serves for pickups by others, so the picker's id is compared before the bags or
// the request are touched.
void NuvorItemSlotManager::PickUpItemResult(const QR_ITEM& record, uint32_t pickerId) {
    if (!g_pPlayerEntity || g_pPlayerEntity != m_owner) return;
    if (pickerId != g_pPlayerEntity->GetCharacterId()) {
        // Someone else got it: only their name and the line.
        if (EntityObjectClass* picker = g_pSceneGraph ? g_pSceneGraph->FindPlayerById(pickerId) : nullptr)
            Post(picker->name + TextOf(1032), 12);
        UpdateWeight();
        return;
    }
    // A pickup sets nothing but the flag, so clearing the flag is enough to end it.
    request.requestPending = 0;
    NuvorItem* item = FindItemByItemId(record.id);
    int gained = 0;
    // An item in the middle of another request is not restacked; the record is then placed as a
    // new arrival.
    if (!item || item->inUse) {
        item = PlaceArrivedItem(record, "Pickup Item", "pick up item create fail");
        gained = item ? item->GetAttribute(IAT_CUR_STACK) : 0;
    } else {
        const int before = item->GetAttribute(IAT_CUR_STACK);
        item->SetCurStack(record.stack, "PickUpItem Result");
        ReportStackOverflow(item, record, "pick up item stack err ");
        // The record holds the new total, so the gain is the difference: 5 before and 8 after
        // posts 3. For a new item it is the whole stack.
        gained = item->GetAttribute(IAT_CUR_STACK) - before;
    }
    if (item) {
        if (const CItemScript* script = item->GetScript()) PlaySoundFile(script->pickupSound);
        PostArrival(item, gained);
    }
    UpdateWeight();
}

// Puts together the player's name, text 1613, the item's name, the number and the unit. Without a
// unit text nothing is posted.
void NuvorItemSlotManager::PostArrival(const NuvorItem* item, int gained) const {
    const char* unit = TextOf(3201);
    if (!item || !unit || !*unit || !g_pPlayerEntity) return;
    const CItemScript* script = item->GetScript();
    char tail[512];
    std::snprintf(tail, sizeof tail, " %s %d %s", script ? script->name.c_str() : "", gained, unit);
    Post(g_pPlayerEntity->name + TextOf(1613) + tail, 12);
}

// Reports only and corrects nothing. A stack exactly at the maximum is in order.
void NuvorItemSlotManager::ReportStackOverflow(const NuvorItem* item, const QR_ITEM& record, const char* subject) const {
    const int maximum = item->GetAttribute(IAT_MAX_STACK);
    if (item->GetAttribute(IAT_CUR_STACK) <= maximum) return;
    const CItemScript* held = item->GetScript();
    const CItemScriptManager* scripts = GetItemScriptManager();
    const CItemScript* answered = scripts ? scripts->Find(int(record.type)) : nullptr;
    char body[768];
    std::snprintf(body, sizeof body,
                  "itemtype:%x, item id:%x, Name:%s max stack:%d, cur stack:%d, \\n pickupiteminven:%d, "
                  "pickupitemslot:%d, PickUpItem id:%x, type:%x, pickupitem:%s",
                  item->GetId().type, item->GetId().id, held ? held->name.c_str() : "", maximum, int(record.stack),
                  int(record.inventory), int(record.slot), record.id, record.type,
                  answered ? answered->name.c_str() : "");
    SendBugReport(kSlotReportCode, subject, body);
}

// Updates or places the item without a message and without ending a pending request. Null tells
// the caller that placing failed.
NuvorItem* NuvorItemSlotManager::QuestItemResult(const QR_ITEM& record) {
    NuvorItem* item = FindItemByItemId(record.id);
    if (item)
        item->SetAttribute(IAT_CUR_STACK, record.stack);
    else
        item = PlaceArrivedItem(record, "Get Quest Item", "Get Quest item create fail");
    UpdateWeight();
    return item;
}

// ---- Item lock and trade restriction ----

void NuvorItemSlotManager::SetItemLock(uint8_t value) {
    // Two fields are kept: itemLock blocks the equipment checks, itemLockShown remembers the last
    // value received. An unlock is announced only after a value other than 0, so a first 0 stays
    // silent. Values above 1 are remembered but do not switch the lock.
    if (itemLockShown != 0 && value == 0) {
        Post(TextOf(1065), 12);
        itemLock = 0;
    } else if (value == 1) {
        Post(TextOf(1064), 12);
        itemLock = 1;
    }
    itemLockShown = value;
}

void NuvorItemSlotManager::SetTradeRestrictionMinutes(int32_t minutes) {
    if (minutes != 0) {
        char line[1024];
        std::snprintf(line, sizeof line, "%s %d %s", TextOf(2335), minutes, TextOf(2337));
        Post(line, 12);
    } else {
        EndTradeRestriction();
    }
    // Kept in seconds: 5 minutes become 300.
    restrictionSeconds = float(minutes) * 60.0f;
}

void NuvorItemSlotManager::EndTradeRestriction() {
    restrictionSeconds = 0.0f;
    Post(TextOf(2340), 12);
}

// Not a plain getter: the first call after the end posts the end text. EndTradeRestriction sets
// the length to 0, so later calls return at once.
int NuvorItemSlotManager::GetTradeRestrictionMinutesLeft() {
    if (restrictionSeconds <= 0.0f) return 0;
    const double now = FrameClockNow();
    if (now > double(restrictionStart) + double(restrictionSeconds)) {
        EndTradeRestriction();
        return 0;
    }
    const int remaining = int(double(restrictionSeconds) - (now - double(restrictionStart)));
    // Started minutes count as whole ones: 61 seconds give 1 + 1 = 2, and 60 give 1.
    return remaining / 60 + (remaining % 60 > 0 ? 1 : 0);
}

// ---- using items ----

bool NuvorItemSlotManager::TryRegisterAutoBattleItem(NuvorItem* item) {
    if (WindowOpen(35)) {
        screens::PostLine(NuvorItemManager::Text(2314), 12);
        return false;
    }
    if (const int reason = GetItemLockReason()) {
        ShowError(reason);
        return false;
    }
    // A call without an item skips the window but still clears the request and returns true.
    if (item) {
        if (item->inUse) return false;
        // The window is opened only if it accepted the item.
        if (screens::HandItem(screens::kAutoBattleGuideWindow, item)) screens::OpenWindow(screens::kAutoBattleGuideWindow);
    }
    ClearPendingRequest();
    return true;
}

// Uses up one piece: a stack of 4 becomes 3, and a single one is deleted. The mark is removed
// first, so a coupon that remains can be used again.
void NuvorItemSlotManager::ConsumeCouponItem(const NuvorID2& id) {
    request.requestPending = 0;
    NuvorItem* coupon = FindItem(id);
    if (!coupon) return;
    coupon->inUse = false;
    const int stack = coupon->GetAttribute(IAT_CUR_STACK);
    if (stack > 1)
        coupon->SetAttribute(IAT_CUR_STACK, stack - 1);
    else
        DeleteSlotItem(coupon, __LINE__, __FILE__, "ConsumeCouponItem");
    UpdateWeight();
}

bool NuvorItemSlotManager::TradeWindowBlocks() { return TradeWindowOpen(); }

bool NuvorItemSlotManager::CanUseItemNow(const NuvorItem* item) { return item && CheckTeleportCooldown(item); }

// Each group maps to a pair: the length in milliseconds, then the frame clock time of the last
// start in seconds. A group never started gives 0.0 for both.
double NuvorItemSlotManager::GetGroupCooldown(int group) const {
    const auto it = groupCooldowns.find(group);
    return it == groupCooldowns.end() ? 0.0 : it->second.first;
}

double NuvorItemSlotManager::GetGroupLastUseTime(int group) const {
    const auto it = groupCooldowns.find(group);
    return it == groupCooldowns.end() ? 0.0 : it->second.second;
}

// A new start replaces the old pair, even if the earlier cool-down was still running.
void NuvorItemSlotManager::StartGroupCooldown(int group, double milliseconds) {
    if (group > 0) groupCooldowns[group] = {milliseconds, FrameClockNow()};
}

// For arrivals that answer no request of this manager: the pending request is not touched.
NuvorItem* NuvorItemSlotManager::ReceiveItem(const QR_ITEM& record, const char* tag, const char* failSubject) {
    NuvorItem* item = PlaceArrivedItem(record, tag, failSubject);
    UpdateWeight();
    return item;
}

// ---------------------------------------------------------------- takes from other containers

bool NuvorItemSlotManager::RefuseContainerTake() { return TradeWindowOpen() || RefuseWhileBusyOrLocked(); }

// Common end of takes from banks and boxes. A bank item is marked but remains in its table until
// the answer; boxes pass no item, so the record holds id 0.
bool NuvorItemSlotManager::SendTake(uint32_t opcode, const void* block, NuvorItem* item, int srcSlot, int extra) {
    PendingItemRequest record;
    record.item = item;
    record.itemId = item ? item->GetId().id : 0;
    record.srcSlot = srcSlot;
    record.extra = extra;
    if (!SendAndRecord(opcode, block, record, item)) return false;
    PlayEquipSound(item);
    return true;
}

// The bank slot is sent as one byte, hence the limit of 255. Window and lock refusals come first
// and show their own error; a bad item or slot is refused silently.
bool NuvorItemSlotManager::TryGetFromBank(const NuvorID2& banker, NuvorItem* bankItem, int bankSlot, int value) {
    if (RefuseContainerTake() || !bankItem || bankSlot < 0 || bankSlot > 255) return false;
    ItemRequestBlock block;
    block.U32(banker.type).U32(banker.id).U8(bankSlot);
    if (!SendTake(RCM_BANK_WITHDRAW, block.Data(), bankItem, bankSlot, value)) return false;
    WriteItemLog("Try GetFromBank %s id:%u Bank slot:%d \n", bankItem->GetName(), bankItem->GetId().id, bankSlot);
    return true;
}

// Differs from the ordinary bank in three ways: the banker key is required, the costume window
// must exist, and a locked view refuses with a text.
bool NuvorItemSlotManager::TryGetFromCostumeBank(const NuvorID2& banker, NuvorItem* bankItem, int bankSlot,
                                                 int value) {
    // Only from a banker: a non-player key of a real entity.
    if ((banker.type >> 16) != 5 || banker.id == 0) return false;
    if (RefuseContainerTake()) return false;
    screens::BankWindowState* bank = screens::FindBankWindow(screens::kCostumeBankerWindow);
    if (!bank) return false;
    // Nothing comes out of an expired second page.
    if (bank->LockedView()) {
        Post(TextOf(14000), 12);
        return false;
    }
    if (!bankItem || bankSlot < 0 || bankSlot > 255) return false;
    ItemRequestBlock block;
    block.U32(banker.type).U32(banker.id).U8(bankSlot);
    return SendTake(RCM_COSTUME_BANK_WITHDRAW, block.Data(), bankItem, bankSlot, value);
}

bool NuvorItemSlotManager::RequestOpenMagicBox(uint32_t boxId, uint32_t itemType) {
    // An earlier take still waits: nothing is sent or shown.
    if (request.requestPending) return false;
    ItemRequestBlock block;
    block.U32(boxId).U32(itemType);
    // Neither an item nor a slot belongs to this take, so the record holds null and -1.
    return SendTake(RCM_ITEM_MAGIC_BOX_TAKE, block.Data(), nullptr, -1, 0);
}

// An item with a level range only opens a question and returns false; nothing has been sent at
// that point. An item without one is taken directly, if a bag slot is free.
bool NuvorItemSlotManager::TryOpenLevelBox(int value, NuvorItem* item) {
    if (!item) return false;
    // Level boxes ask first; the box's OK sends the take.
    const struct {
        int kind, text, low, high;
    } kLevelBoxes[] = {{81, 6701, 154, 155}, {82, 6702, 156, 157}};
    for (const auto& box : kLevelBoxes) {
        const int low = item->GetAttribute(box.low), high = item->GetAttribute(box.high);
        // Both limits at 0 mean this box does not apply. Values of 10 and 20 in attributes 154 and
        // 155 lead to text 6701 with those two numbers. The first range found decides.
        if (low == 0 && high == 0) continue;
        char text[512] = {};
        if (CTextMgr* texts = CTextMgr::GetInstance()) texts->FormatText(box.text, text, sizeof text, "%d,%d", low, high);
        screens::Box ask;
        ask.windowId = screens::kSystemBoxWindow;
        ask.kind = box.kind;
        ask.owner1 = int(item->GetId().type);
        ask.owner2 = int(item->GetId().id);
        ask.text = text;
        ask.cancel = true;
        ask.extraValue2 = value;
        ask.extraValue = value;
        ask.place = screens::BoxPlace::AboveCentre;
        screens::ShowBox(ask);
        return false;
    }
    int freeInven = 0, freeSlot = 0;
    if (!FindFreeSlot(freeInven, freeSlot)) {
        Post(TextOf(1102), 12);
        return false;
    }
    if (RefuseWhileBusyOrLocked()) return false;
    return SendMallItemTake(value, item->GetId().type);
}

// Tests nothing itself, so free room, locks and the pending flag have to be checked before the
// call, as TryOpenLevelBox does.
bool NuvorItemSlotManager::SendMallItemTake(int slot, uint32_t itemType) {
    ItemRequestBlock block;
    block.U32(uint32_t(slot)).U32(itemType);
    return SendTake(RCM_MALL_ITEM_GET, block.Data(), nullptr, slot, 0);
}

// The same conditions as the direct part of TryOpenLevelBox, with no question asked and another
// opcode.
bool NuvorItemSlotManager::TryOpenBox(int value, NuvorItem* item) {
    if (!item) return false;
    int freeInven = 0, freeSlot = 0;
    if (!FindFreeSlot(freeInven, freeSlot)) {
        Post(TextOf(1102), 12);
        return false;
    }
    if (RefuseWhileBusyOrLocked()) return false;
    ItemRequestBlock block;
    block.U32(uint32_t(value)).U32(item->GetId().type);
    return SendTake(RCM_ITEM_EXCHANGE_MALL_GET, block.Data(), nullptr, value, 0);
}

namespace {

// The bank window in use: the bank manager with content switch 139, the NPC banker otherwise.
BankItemTable* BankItemsOf(int windowId) {
    // Null when the window does not exist, which the result methods treat as nothing to place.
    screens::BankWindowState* bank = screens::FindBankWindow(windowId);
    return bank ? &bank->BankItems() : nullptr;
}

BankItemTable* CurrentBankItems() { return BankItemsOf(CurrentBankWindowId()); }

BankItemTable* CostumeBankItems() { return BankItemsOf(screens::kCostumeBankerWindow); }

}  // namespace

void NuvorItemSlotManager::UnmarkBankItem(BankItemTable* table) {
    // The bags' release of busy marks does not reach the bank's items.
    for (int i = 0; table && request.item && i < table->GetSlotCount(); ++i)
        if (table->GetItem(i) == request.item) request.item->inUse = false;
}

// Moves the recorded item from the bank's table into the bags. It leaves the table first, because
// only one of them may own it, and returns to the slot it came from if the bags refuse.
bool NuvorItemSlotManager::PlaceWithdrawnItem(BankItemTable* table, int inven, int slot) {
    NuvorItem* item = request.item;
    if (!table || !item) return false;
    UnmarkBankItem(table);
    const int from = table->RemoveItem(item);
    // RemoveItem's return value is used as the old slot; one beyond the table means there is
    // nothing to place.
    if (from >= table->GetSlotCount()) return false;
    item->inUse = false;
    if (SetItem(inven, slot, item, "Item Get From Bank Result true")) return true;
    // The bags refused the place: the window keeps the item.
    table->SetBankItem(item, from, 0);
    return false;
}

// An error leaves the item in the bank and only removes its mark. The release and clearing at the
// end run for every outcome, even with the window gone.
void NuvorItemSlotManager::GetFromBankResult(int code, int inven, int slot) {
    BankItemTable* table = CurrentBankItems();
    if (table && code != 0) {
        ShowCurrentBankError(code);
        UnmarkBankItem(table);
    }
    if (table && code == 0) {
        NuvorItem* item = request.item;
        if (PlaceWithdrawnItem(table, inven, slot)) PlayEquipSound(item);
    }
    ReleasePendingItem();
    request.Clear();
    UpdateWeight();
}

// Follows GetFromBankResult with the costume window's table and its error texts, and first clears
// a drag that still shows the item.
void NuvorItemSlotManager::CostumeGetResult(int code, int inven, int slot) {
    BankItemTable* table = CostumeBankItems();
    if (table && code != 0) {
        PostBankError(code, BankErrorTable::kBankMessage);
        UnmarkBankItem(table);
    }
    if (table && code == 0 && request.item) {
        // A drag the inventory did not take still shows the item on the cursor.
        CMouseHandler* mouse = CMouseHandler::GetInstance();
        if (mouse && mouse->GetPickedObject() == request.item &&
            (mouse->IsKind(CMouseHandler::kBankItem) || mouse->IsKind(CMouseHandler::kCostumeItem))) {
            mouse->Clear();
            screens::SetCursorKind(kPlainCursor);
        }
        NuvorItem* item = request.item;
        if (PlaceWithdrawnItem(table, inven, slot)) PlayEquipSound(item);
    }
    ReleasePendingItem();
    request.Clear();
    UpdateWeight();
}

// The item is looked up in the warehouse by the answer's id, and the page and slot found are kept
// for putting it back.
void NuvorItemSlotManager::GuildTakeResult(int code, uint32_t itemId, int inven, int slot) {
    ReleasePendingItem();
    CGuildWareHouse* house = g_pGuildDataMgr ? g_pGuildDataMgr->GetWareHouse() : nullptr;
    int page = 0, from = 0;
    NuvorItem* item = house ? house->FindItemById(itemId, &page, &from) : nullptr;
    if (item) item->inUse = false;
    if (code != 0) {
        if (g_pGuildDataMgr) g_pGuildDataMgr->ShowGuildResult(code);
    } else if (item) {
        // The warehouse lets go before the bags take the item, so that it never has two owners.
        house->ClearSlot(page, from);
        if (SetItem(inven, slot, item, "GetITemToInventoryFromGuildWareHouse")) {
            PlayEquipSound(item);
        } else {
            // The bags refused the place: the warehouse keeps the item.
            house->SetSlotItem(page, from, item);
            // The place fields must name the warehouse page and slot again, matching where the
            // item was put back.
            item->SetInven(page);
            item->SetSlot(from);
        }
    }
    request.Clear();
    UpdateWeight();
}

// The record's stack is the new total if the id is already held; otherwise the item is created.
// False covers both an error code and an item that could not be placed.
bool NuvorItemSlotManager::TakeItemResult(int code, const QR_ITEM& record) {
    ReleasePendingItem();
    if (code != 0) {
        ShowError(code);
        request.Clear();
        UpdateWeight();
        return false;
    }
    NuvorItem* item = FindItemByItemId(record.id);
    if (item)
        item->SetCurStack(record.stack, "Take Item Ret");
    else
        item = PlaceArrivedItem(record, "Take Item", "take item create fail");
    PlayEquipSound(item);
    request.Clear();
    UpdateWeight();
    return item != nullptr;
}

// ---- Picking up ----

void NuvorItemSlotManager::TryPickUp(uint32_t keyWord, uint32_t id) {
    // The order decides what the player sees: a restriction or lock posts its reason, a waiting
    // request refuses silently. Nothing is marked, because the item is not in the bags yet.
    if (LocalPlayerRestricted()) return;
    if (const int code = GetItemLockReason()) {
        NuvorItemManager::ShowError(code);
        return;
    }
    if (request.requestPending) return;
    ItemRequestBlock block;
    block.U32(keyWord).U32(id);
    Send(RCM_ITEM_PICKUP, block.Data());
    // Pending whether or not it went out: the answer (or a refusal) clears it.
    request.requestPending = 1;
}
