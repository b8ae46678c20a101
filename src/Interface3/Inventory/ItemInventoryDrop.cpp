// The inventory window's drop rules: what a release over a cell or a bag tab does with what the
// cursor carries, the count input of stack splits and money drops, and the drops on the ground.
#include "Interface3/Inventory/ItemInventory.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/GameKeyboard.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface3/MainInterface/UIItemCountInput.h"
#include "Interface3/NpcService/UIOtherClientStore.h"
#include "Interface3/NpcTrade/NpcTrade.h"
#include "Interface3/PvpDungeon/UIHonorRewardWndManager.h"
#include "Network/HonorRewardMessages.h"
#include "Network/HonorRewardRequests.h"
#include "Network/ItemUseRequests.h"
#include "Network/WorldMessageKit.h"
#include "Network/ItemMessages.h"
#include "Network/Disposer.h"
#include "app/state/ContentsManager.h"
#include "app/GameClientManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "Skill/IndunInven.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/TextMgr.h"
#include "utility/ScreenPort.h"

#include <algorithm>
#include <string>

namespace {

// Compared with attribute 0 of the carried item. The test keeps a worn bag out of the inventory it
// opens and lets a bag be put on from a tab.
constexpr int kBagKind = 28;
constexpr int kBoxBlockedText = 6549;
constexpr int kFullBagText = 1102;
constexpr int kExpiredItemText = 1658;
constexpr int kExpiredBagText = 1657;
constexpr int kGroundDropRefusedText = 61501, kGroundDropQuestionText = 61502;
constexpr int kGroundDropBoxKind = 65;
constexpr int kMailAttachedText = 7000083;
// One-byte count fields of the split and merge requests.
constexpr int kMaxRequestCount = 255;
// Windows during which nothing is dropped on the ground.
constexpr int kNoGroundDropWindows[] = {36, 43, 316, 481, 483, 482, 484, 32};
constexpr int kGuildWarehouseWindow = 202;
constexpr int kShopSaleContent = 230;

using texts::Text;

// Without a chat window the text is dropped silently, so callers can post a refusal and return
// without checking anything.
void Post(const char* text, short type) {
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(text, type);
}

// A missing keyboard counts as Shift not held, so a drop then runs as a plain move, merge or swap
// and never opens the count input.
bool ShiftHeld() {
    GameKeyboardClass* keyboard = GetGameKeyboard();
    return keyboard && keyboard->IsShiftHeld();
}

// Silent when there is no item, no script or no sound name in the script.
void PlayPutDownSound(const NuvorItem* item) {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    if (!script || script->dropSound.empty()) return;
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(script->dropSound.c_str(), false, 0.0f);
}

// Gives 0 for a missing item or script. DropOnCell merges only when the limit is above 1, so 0
// rules a merge out, and in HandleCountInput any positive amount exceeds 0 and ends in error 14.
int MaxStackOf(const NuvorItem* item) {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    return script ? script->GetAttribute(IAT_MAX_STACK) : 0;
}

// The inventory a worn bag opens: equipment slot 15 -> 2, 16 -> 3, 17 -> 4; 0 for other slots.
int BagInventoryOfSlot(int equipSlot) { return equipSlot >= 15 && equipSlot <= 17 ? equipSlot - 13 : 0; }

}  // namespace

// Picks one action for a release over a cell, first match wins: put back, open the split input,
// move to an empty cell, merge, swap, or take off from the equipment. The tests run from the most
// special to the most general, so moving one changes what the later ones see.
bool CItemInventory::DropOnCell(int inventory, int slot) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse || !mouse->HasPickedObject()) return false;
    if (BlockingBoxOpen()) {
        Post(Text(kBoxBlockedText), 12);
        return false;
    }
    NuvorItem* item = mouse->GetPickedItem();
    // An object is carried but it is not an inventory item, so only the honour reward kinds are
    // left to try.
    if (!item) return DropRewardOnCell();
    NuvorItemSlotManager* slots = Slots();
    if (!slots) return false;
    const int source = mouse->GetSourceContainer();
    const int sourceSlot = mouse->GetSourceSlot();
    // Null means the cell is empty, and the branches below use that to choose a move instead of a
    // merge or swap.
    NuvorItem* target = slots->GetItem(inventory, slot);
    auto putBack = [&]() {
        PlayPutDownSound(item);
        mouse->SetPickedItem(nullptr);
        ClearPickState();
        return true;
    };
    // Releasing over the item's own cell cancels the carry. A target marked inUse, for example by
    // an open split input or a ground-drop question, must not be changed meanwhile, so the carried
    // item goes back too.
    if ((source == inventory && sourceSlot == slot) || (target && target->inUse)) return putBack();
    const int max = MaxStackOf(item);
    const int count = item->GetAttribute(IAT_CUR_STACK);
    // Needs at least two in the stack, since one piece cannot be split. This comes before the
    // equipment test, so Shift opens the input whatever the source container is.
    if (count > 1 && ShiftHeld()) {
        // A stack attached to the mail being written is not split (the mail window says why).
        if (screens::WindowHoldsItem(screens::kSendMailWindow, item, kMailAttachedText)) return false;
        SetPickSource(item, source, sourceSlot);
        SetPickTarget(target, inventory, slot);
        // Both ends stay marked while the player types, which makes line-by-line drops on them go
        // back to their place. HandleCountInput takes the marks off through ReleaseBusyMarks when
        // the input ends.
        item->inUse = true;
        if (target) target->inUse = true;
        OpenCountInput();
        return true;
    }
    if (source != NuvorItemSlotManager::kEquipmentInven) {
        if (!target) {
            RequestMoveCarried(inventory, slot);
            return true;
        }
        const int targetCount = target->GetAttribute(IAT_CUR_STACK);
        // Merging needs a stackable kind, room in the target and the same type on both sides. A
        // full target of the same type fails the second test and is swapped instead.
        if (max > 1 && targetCount < max && count > 0 && target->GetId().type == item->GetId().type) {
            SetPickSource(item, source, sourceSlot);
            SetPickTarget(target, inventory, slot);
            // Only what fits is sent: with a limit of 50, a carried 30 over a target of 40 gives
            // min(30, 10) = 10, and 20 stay in the source stack. The pick state must be set before
            // this call, because RequestMerge reads the item and target cell from it.
            RequestMerge(std::min(count, max - targetCount));
            ClearPickState();
            return true;
        }
        RequestSwapCarried(slot);
        return true;
    }
    // From the equipment: a bag dropped into the inventory it opens goes back to its place; anything
    // else is taken off into the cell.
    if (item->GetAttribute(0) == kBagKind && BagInventoryOfSlot(sourceSlot) == inventory) return putBack();
    RequestUnequip(sourceSlot, inventory, slot);
    return false;
}

// Reached from DropOnCell when the cursor holds an object that is not an inventory item. Only a
// decided reward leads to a request; an undecided one gets a text while its window exists and
// stays on the cursor.
bool CItemInventory::DropRewardOnCell() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse) return false;
    CUIBase* window = m_manager ? m_manager->FindWindowById(CUIHonorRewardWndManager::kWindowId) : nullptr;
    const bool rewardWindow = window != nullptr;
    if (mouse->IsKind(CMouseHandler::kHonourDecision)) {
        // The decided reward goes into the bag through the server: {counterpart key, player, item}.
        auto* rewards = dynamic_cast<CUIHonorRewardWndManager*>(window);
        auto* item = static_cast<NuvorItem*>(mouse->GetPickedObject());
        // The request needs the reward window for the counterpart key, the carried item and the
        // player. If one is missing nothing is sent, yet the cursor is still cleared and the
        // release counts as taken.
        if (rewards && item && g_pPlayerEntity)
            SendHonorItemDecide(rewards->GetCounterpartType(), rewards->GetCounterpartId(), g_pPlayerEntity->GetId(),
                                item->GetId().id);
        mouse->Clear();
        return true;
    }
    if (mouse->IsKind(CMouseHandler::kHonourReward)) {
        if (!rewardWindow) return false;
        Post(Text(2006036), 12);
        return true;
    }
    return false;
}

namespace {

// What a row does with the cursor after its request.
enum class AfterTake { kGoOn, kClear, kClearAndTaken };

// One source of carried items: the cursor kind it answers to, and what happens around its request.
// The flags are applied by TakeCarriedFromContainer, so a new source normally needs just a new
// row.
struct CarriedRow {
    int kind;
    bool needsObject;  // the row applies only while an object is carried
    bool marksTaken;   // the interface reports the mouse event as used
    AfterTake after;
    // The request (its answer is not needed here).
    bool (*take)(CItemInventory& window, CMouseHandler& mouse, NuvorItemSlotManager& slots);
};

// An unchecked cast: it holds only when the cursor kind says the carried object is a NuvorItem.
// The rows meet this because their kind is compared before take runs. The result can be null for
// rows that do not ask for an object.
NuvorItem* CarriedItem(const CMouseHandler& mouse) { return static_cast<NuvorItem*>(mouse.GetPickedObject()); }

// Rebuilds the NPC key from the cursor's type and id. Some rows pass the whole key, others only
// its id part.
NuvorID2 SourceNpc(const CMouseHandler& mouse) {
    const CMouseHandler::SourceNpc npc = mouse.GetSourceNpcId();
    return NuvorID2(npc.type, npc.id);
}

// Rows with kGoOn leave the cursor as it is and let the release continue; kClear empties it but
// still reports the release as not taken; kClearAndTaken empties it and ends the release.
const CarriedRow kCarriedRows[] = {
    {CMouseHandler::kStallItem, true, true, AfterTake::kClearAndTaken,
     [](CItemInventory& window, CMouseHandler& mouse, NuvorItemSlotManager&) {
         CUIMgr* ui = window.GetManager();
         auto* stall = ui ? dynamic_cast<CUIOtherClientStore*>(ui->FindWindowById(CUIOtherClientStore::kWindowId)) : nullptr;
         // Carried by their slot: the window may have let go of the goods meanwhile.
         if (stall) stall->BuyCarried(mouse.GetSourceSlot());
         return true;
     }},
    {CMouseHandler::kBankItem, true, true, AfterTake::kClear,
     [](CItemInventory&, CMouseHandler& mouse, NuvorItemSlotManager& slots) {
         return slots.TryGetFromBank(SourceNpc(mouse), CarriedItem(mouse), mouse.GetSourceSlot(), -1);
     }},
    {CMouseHandler::kCostumeItem, true, true, AfterTake::kClearAndTaken,
     [](CItemInventory&, CMouseHandler& mouse, NuvorItemSlotManager& slots) {
         return slots.TryGetFromCostumeBank(SourceNpc(mouse), CarriedItem(mouse), mouse.GetSourceSlot(), -1);
     }},
    {CMouseHandler::kConsignItem, true, false, AfterTake::kClear,
     [](CItemInventory&, CMouseHandler& mouse, NuvorItemSlotManager& slots) {
         return slots.RequestMoveFromConsignStorage(CarriedItem(mouse));
     }},
    {CMouseHandler::kMagicBoxItem, false, false, AfterTake::kClear,
     [](CItemInventory&, CMouseHandler& mouse, NuvorItemSlotManager& slots) {
         const NuvorItem* item = CarriedItem(mouse);
         return item && slots.RequestOpenMagicBox(SourceNpc(mouse).id, item->GetId().type);
     }},
    {CMouseHandler::kGuildWarehouseItem, false, false, AfterTake::kGoOn,
     [](CItemInventory&, CMouseHandler& mouse, NuvorItemSlotManager& slots) {
         const NuvorItem* item = CarriedItem(mouse);
         // Asks for the whole carried stack, using its current count; there is no split on the way
         // out of the warehouse.
         return item && slots.TryTakeFromGuildWarehouse(SourceNpc(mouse).id, item->GetId().id, mouse.GetSourceContainer(),
                                                        255, 255, item->GetAttribute(IAT_CUR_STACK));
     }},
    {CMouseHandler::kEventItem, false, false, AfterTake::kGoOn,
     [](CItemInventory&, CMouseHandler& mouse, NuvorItemSlotManager& slots) {
         const NuvorItem* item = CarriedItem(mouse);
         return item && slots.RequestGetEventItem(mouse.GetSourceSlot(), item->GetId().type);
     }},
    {CMouseHandler::kMallItem, false, false, AfterTake::kGoOn,
     [](CItemInventory&, CMouseHandler& mouse, NuvorItemSlotManager& slots) {
         return slots.TryOpenLevelBox(mouse.GetSourceSlot(), CarriedItem(mouse));
     }},
    {CMouseHandler::kExchangeItem, false, false, AfterTake::kGoOn,
     [](CItemInventory&, CMouseHandler& mouse, NuvorItemSlotManager& slots) {
         return slots.TryOpenBox(mouse.GetSourceSlot(), CarriedItem(mouse));
     }},
    {24, false, false, AfterTake::kGoOn,
     [](CItemInventory& window, CMouseHandler& mouse, NuvorItemSlotManager& slots) {
         // The target cell comes from the window's drop cell, not from the cursor. It is -1, -1
         // until SetDropCell runs and again after MoveItemTo, so the cell has to be recorded
         // before the release is handled.
         return slots.TryMoveFromSideContainer(CarriedItem(mouse), window.GetDropCellInventory(), window.GetDropCellSlot());
     }},
    {CMouseHandler::kIndunItem, false, false, AfterTake::kGoOn,
     [](CItemInventory& window, CMouseHandler& mouse, NuvorItemSlotManager& slots) {
         (void)window;
         CIndunInven* rewards = g_pPlayerEntity ? g_pPlayerEntity->GetIndunInventory() : nullptr;
         // The player's dungeon inventory names the dungeon the reward is claimed from; without a
         // player or that inventory the current dungeon's key is used.
         return slots.TryMoveFromDungeonContainer(CarriedItem(mouse), rewards ? rewards->ClaimDungeonId() : CurrentDungeonKey());
     }},
};

}  // namespace

// Runs the table against the cursor's kind. The header's true or false tells the caller whether to
// stop handling this release, not whether a request went out.
bool CItemInventory::TakeCarriedFromContainer() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItemSlotManager* slots = Slots();
    if (!mouse || !slots) return false;
    // The rows follow one another: a cursor cleared by one matches none of the later ones.
    for (const CarriedRow& row : kCarriedRows) {
        if (!mouse->IsKind(row.kind) || (row.needsObject && !mouse->HasPickedObject())) continue;
        // Set before the request, so the click counts as used by the interface even when the slot
        // manager declines.
        if (row.marksTaken) mouse->interfaceTookClick = 1;
        // The answer is ignored on purpose of the table: whether the cursor is cleared depends on
        // the row alone, so a declined bank withdrawal still empties the cursor.
        row.take(*this, *mouse, *slots);
        if (row.after == AfterTake::kGoOn) continue;
        mouse->Clear();
        if (row.after == AfterTake::kClearAndTaken) return true;
    }
    return false;
}

// An item without a timer never expires, and a timed one is expired once its remaining expireTime
// is 0 or less. A null item counts as not expired. The text is posted from here, so callers only
// return.
bool CItemInventory::IsItemExpired(const NuvorItem* item) {
    if (!item) return false;
    const int timer = item->GetAttribute(IAT_TIMER_TYPE);
    if (timer == 0 || timer == kTimerNone || item->expireTime > 0.0) return false;
    Post(Text(kExpiredItemText), 12);
    return true;
}

bool CItemInventory::IsEquippedBagUsable(int equipSlot) {
    NuvorItemSlotManager* slots = Slots();
    const NuvorItem* bag = slots ? slots->GetItem(NuvorItemSlotManager::kEquipmentInven, equipSlot) : nullptr;
    // An empty bag slot counts as usable. DropOnTab relies on this: otherwise a bag could not be
    // put on through the tab of an empty slot.
    if (!bag) return true;
    const int timer = bag->GetAttribute(IAT_TIMER_TYPE);
    if (timer == 0 || timer == kTimerNone || bag->expireTime > 0.0) return true;
    Post(Text(kExpiredBagText), 12);
    return false;
}

// Handles a release over a bag tab, where no cell is named. Worn items are taken off into the
// first free slot; items from other containers are moved into the open bag, or put on as a bag
// when that tab has none open.
bool CItemInventory::DropOnTab(int bagInventory, int equipSlot) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItem* item = mouse ? mouse->GetPickedItem() : nullptr;
    NuvorItemSlotManager* slots = Slots();
    if (!item || !slots) return false;
    const int source = mouse->GetSourceContainer();
    if (source == NuvorItemSlotManager::kEquipmentInven) {
        if (equipSlot == mouse->GetSourceSlot()) {
            mouse->SetPickedItem(nullptr);
            ClearPickState();
            return true;
        }
        // Same rule as in DropOnCell: the bag in slot 15 opens inventory 2 and cannot be taken off
        // into it. Here the release is taken but the cursor keeps the bag.
        if (item->GetAttribute(0) == kBagKind && BagInventoryOfSlot(mouse->GetSourceSlot()) == bagInventory) return true;
        if (slots->IsInventoryOpen(bagInventory)) {
            if (!IsEquippedBagUsable(equipSlot)) return false;
            // The free slot is looked up before the request, so a full bag is refused with a text
            // and the item stays on the cursor.
            const int empty = slots->FindEmptySlot(bagInventory);
            if (empty < 0) {
                Post(Text(kFullBagText), 12);
                return false;
            }
            RequestUnequip(mouse->GetSourceSlot(), bagInventory, empty);
            return true;
        }
    }
    // Worn items bound for an open bag have already returned above, so this expiry test covers
    // items from other containers and worn items over a tab that is not open.
    if (IsItemExpired(item)) return false;
    if (!IsEquippedBagUsable(equipSlot)) return false;
    if (slots->IsInventoryOpen(bagInventory)) {
        // Slot -1 asks RequestMoveCarried to find the first free slot itself, including the
        // refusal text for a full bag.
        RequestMoveCarried(bagInventory, -1);
        ClearPickState();
        return true;
    }
    // A bag carried from an inventory onto the tab of an empty bag slot is put on there.
    if (source != NuvorItemSlotManager::kEquipmentInven && item->GetAttribute(0) == kBagKind) {
        RequestEquipCarried(equipSlot);
        ClearPickState();
        return true;
    }
    return false;
}

// ---- requests for the carried item ----

void CItemInventory::RequestMoveCarried(int inventory, int slot) {
    // The source is read from the cursor, not from the pick state, so the cursor must hold the
    // item and its container and slot. HandleCountInput fills them in before calling this for a
    // whole stack.
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItemSlotManager* slots = Slots();
    if (!mouse || !slots || !mouse->GetPickedItem()) return;
    if (slot == -1) {
        slot = slots->FindEmptySlot(inventory);
        // A full inventory is refused here: a move never goes out without its slot.
        if (slot < 0) {
            Post(Text(kFullBagText), 12);
            return;
        }
    }
    slots->TryMoveItem(mouse->GetSourceContainer(), mouse->GetSourceSlot(), inventory, slot);
}

void CItemInventory::RequestSwapCarried(int slot) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItemSlotManager* slots = Slots();
    if (!mouse || !slots || !mouse->GetPickedItem()) return;
    slots->TryExchangeItem(mouse->GetSourceContainer(), mouse->GetSourceSlot(), slot);
}

void CItemInventory::RequestEquipCarried(int equipSlot) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItemSlotManager* slots = Slots();
    if (!mouse || !slots || !mouse->GetPickedItem()) return;
    // The source container and slot are read from the cursor first; only then is the cursor
    // emptied. The cursor is released whatever the slot manager answers.
    slots->TryEquip(equipSlot, mouse->GetSourceContainer(), mouse->GetSourceSlot());
    mouse->SetPickedItem(nullptr);
    ClearPickState();
}

void CItemInventory::RequestUnequip(int equipSlot, int inventory, int slot) {
    NuvorItemSlotManager* slots = Slots();
    // The request goes out only while the equipment slot still holds an item, but the pick state
    // and the cursor are cleared in either case.
    if (slots && slots->GetItem(NuvorItemSlotManager::kEquipmentInven, equipSlot))
        slots->TryUnEquip(equipSlot, inventory, slot);
    ClearPickState();
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetPickedItem(nullptr);
}

// Works from the pick state alone: source item and cell from SetPickSource, target cell from
// SetPickTarget. The caller has to set both and must not clear them before this returns.
void CItemInventory::RequestSplit(int count) {
    NuvorItemSlotManager* slots = Slots();
    if (!m_pickItem || !slots) return;
    // The count travels in one byte: 255 still goes out, 256 would not fit and is refused with
    // error 14.
    if (count > kMaxRequestCount) {
        ShowCountError(14);
        return;
    }
    slots->TrySplitItem(m_pickItem, m_pickInventory, m_pickSlot, m_targetInventory, m_targetSlot, count);
}

// Takes the item to pour from and the target cell from the pick state, as RequestSplit does.
// Callers limit the count to the room left in the target; only the one-byte limit is tested here.
void CItemInventory::RequestMerge(int count) {
    NuvorItemSlotManager* slots = Slots();
    if (!m_pickItem || !slots) return;
    if (count > kMaxRequestCount) {
        ShowCountError(14);
        return;
    }
    slots->TryMergeStack(m_pickItem, m_targetInventory, m_targetSlot, count);
}

// ---- count input ----

void CItemInventory::OpenCountInput() {
    // At most one count input exists: an earlier one is deleted before its replacement is made,
    // and deleting null does nothing.
    delete m_countInput;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    m_countInput = new CUIItemCountInput(this, cx, cy, 32, 32, 19, false, 0);
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    // Money mode comes from StartMoneyDrop's flag or from the cursor's tool mode. The flag is set
    // again here because HandleCountInput decides by it, not by the cursor, what the typed number
    // means.
    if (m_moneyMode || (mouse && mouse->IsToolMode())) {
        m_moneyMode = true;
        m_countInput->ShowAtCursor(Text(4005));
        m_countInput->moneyMode = true;
    } else {
        std::string prompt = m_pickItem ? m_pickItem->GetName() : "";
        prompt += Text(4004);
        m_countInput->ShowAtCursor(prompt.c_str());
    }
    m_countInput->Activate();
}

// Looks the two items up again by id instead of using the stored pointers, so only items the slot
// manager still finds are touched. An id of 0 means no item was recorded, as with an empty target
// cell.
void CItemInventory::ReleaseBusyMarks() {
    NuvorItemSlotManager* slots = Slots();
    if (!slots) return;
    for (uint32_t id : {m_pickItemId, m_targetItemId})
        if (NuvorItem* item = id ? slots->FindItemByItemId(id) : nullptr) item->inUse = false;
}

// Polls the count input and carries out its answer once. Result 0 means the player is still
// typing, which sets frameGoesOn to false; 1 is a confirmed amount, and other values are a cancel.
// Without an input the frame simply goes on.
void CItemInventory::HandleCountInput(bool& frameGoesOn) {
    frameGoesOn = true;
    if (!m_countInput) return;
    const int result = m_countInput->GetResult();
    if (result == 0) {
        frameGoesOn = false;
        return;
    }
    if (result == 1) {
        // The marks come off before the amount is judged, so none of the error branches below
        // leaves a cell locked.
        if (!m_moneyMode) ReleaseBusyMarks();
        int64_t amount = m_countInput->okValue;
        if (amount <= 0) {
            ShowCountError(40);
        } else if (m_moneyMode) {
            CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
            // The typed amount is checked against the player's money here, because DropMoney
            // itself only knows the upper limit of one drop.
            if (!status || amount > status->money) ShowCountError(7);
            else DropMoney(amount);
        } else if (m_pickItem) {
            // Typing more than the stack holds means the whole stack: 99 typed for a stack of 20
            // becomes 20, and with an empty target that turns into a move instead of a split.
            amount = std::min<int64_t>(amount, m_pickItem->GetAttribute(IAT_CUR_STACK));
            const int max = MaxStackOf(m_pickItem);
            if (amount > max) {
                ShowCountError(14);
            } else if (!m_targetItem) {
                if (amount == m_pickItem->GetAttribute(IAT_CUR_STACK)) {
                    // The whole stack moves: the cursor carries it from its own place.
                    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) {
                        mouse->SetPickedItem(m_pickItem);
                        mouse->SetSourceContainer(m_pickInventory);
                        mouse->SetSourceSlot(m_pickSlot);
                    }
                    RequestMoveCarried(m_targetInventory, m_targetSlot);
                } else {
                    RequestSplit(int(amount));
                }
            } else if (m_targetItem->GetId().type == m_pickItem->GetId().type) {
                const int targetCount = m_targetItem->GetAttribute(IAT_CUR_STACK);
                const int targetMax = MaxStackOf(m_targetItem);
                // Cuts the amount to the room left: 20 onto a target of 40 with a limit of 50
                // makes 60, so 10 are merged. A target of another type matches neither branch and
                // nothing is requested.
                if (targetCount + amount > targetMax) amount = targetMax - targetCount;
                RequestMerge(int(amount));
            }
        }
        // The requests above needed the pick state, so it is dropped only now. After an error the
        // player has to start the split again.
        if (!m_moneyMode) {
            m_pickItem = m_targetItem = nullptr;
            m_pickItemId = m_targetItemId = 0;
        }
    } else if (!m_moneyMode) {
        ReleaseBusyMarks();
        ClearPickState();
    }
    // Confirmed and cancelled inputs both end here. The money flag is reset after its last use
    // above; left set, it would turn the next stack split into a money drop.
    delete m_countInput;
    m_countInput = nullptr;
    m_moneyMode = false;
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->ClearToToolMode(false);
}

// The codes used here: 7 for more money than the player has, 14 for a count above a limit, 40 for
// an amount of zero or less. Other codes show nothing.
void CItemInventory::ShowCountError(int code) {
    switch (code) {
        case 7:
            Post(Text(2101), 6);
            if (GameClientManagerClass* app = GameClientManagerClass::GetInstance())
                app->PlaySystemVoice("SystemVoice\\sys_voice23.wav");
            break;
        case 14: Post(Text(2321), 6); break;
        case 40: Post(Text(2322), 6); break;
        default: break;
    }
}

// ---- money and items to the ground ----

void CItemInventory::DropMoney(int64_t amount) {
    NuvorItemSlotManager* slots = Slots();
    if (!slots) return;
    if (m_manager && m_manager->IsWindowOpen(35)) {
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowBlockedText(20);
        return;
    }
    if (const int reason = slots->GetItemLockReason()) {
        NuvorItemManager::ShowError(reason);
        return;
    }
    if (slots->IsRequestPending()) return;
    if (amount > kMaxMoneyDrop) {
        Post(Text(5503), 6);
        return;
    }
    // The cast loses nothing at this point, since the 2,000,000,000 limit lies below the largest
    // 32-bit value, 4,294,967,295.
    SendDropMoney(uint32_t(amount));
}

// Posts its text itself when it refuses, so a caller only returns, and should ask it only when a
// drop is really being tried.
bool CItemInventory::GroundDropRefused() {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    const bool refused =
        ui && (std::any_of(std::begin(kNoGroundDropWindows), std::end(kNoGroundDropWindows),
                           [ui](int id) { return ui->IsWindowOpen(id); }) ||
               ui->IsWindowOpen(kGuildWarehouseWindow));
    if (refused) Post(Text(kGroundDropRefusedText), 12);
    return refused;
}

void CItemInventory::DropItemOnGround(NuvorItem* item, int inventory, int slot, int count) {
    // Asked again even after AskDropOnGround, because one of these windows may have been opened
    // while the question box was waiting.
    if (!item || GroundDropRefused()) return;
    if (NuvorItemSlotManager* slots = Slots()) slots->TryDropItem(item, inventory, slot, count);
    SetHoverItem(kNone, kNone);
}

void CItemInventory::AskDropOnGround(NuvorItem* item) {
    NuvorItemSlotManager* slots = Slots();
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    // A request of the bags still out, or an item already waiting, asks nothing.
    if (!item || !slots || !boxes || GroundDropRefused() || slots->IsRequestPending() || item->inUse) return;
    // Zeroed so that the box gets an empty text, not stray memory, when there is no text manager.
    // The formatting is bounded by the buffer size.
    char text[256] = {};
    if (CTextMgr* texts = CTextMgr::GetInstance())
        texts->FormatText(kGroundDropQuestionText, text, sizeof text, "%s", item->GetName());
    CUIMsgBox* box = boxes->ShowMsgBox(kWindowId, kGroundDropBoxKind, int(item->GetId().type), int(item->GetId().id), 0,
                                       0, 0, 0, text, true, true);
    // Leaving before the marks below are set matters: without a box there is no answer to release
    // them, and the bags would stay blocked.
    if (!box) return;
    box->PlaceUpperQuarter();
    // Nothing else moves the item while the box asks; its answer releases it (the box's action).
    slots->request.requestPending = 1;
    slots->request.useItem = item;
    item->inUse = true;
    SetHoverItem(kNone, kNone);
}

// Only the cursor's tool mode starts a money drop. The flag is set before OpenCountInput, which
// reads it to choose the money prompt.
bool CItemInventory::StartMoneyDrop() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse || !mouse->IsToolMode()) return false;
    m_moneyMode = true;
    OpenCountInput();
    return true;
}

// ---- the NPC shop ----

void CItemInventory::SellCarriedToShop() {
    CContentsManager* contents = CContentsManager::GetInstance();
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    GameKeyboardClass* keyboard = GetGameKeyboard();
    NuvorItemSlotManager* slots = Slots();
    if (!contents || !contents->IsContentEnabled(kShopSaleContent) || !mouse || !keyboard || !slots || !m_manager)
        return;
    NuvorItem* item = mouse->GetPickedItem();
    if (!item || !m_manager->IsWindowOpen(CNpcTrade::kWindowId) || !keyboard->IsForceAttack()) return;
    // The NPC is taken from the open window, which must therefore be an NpcServiceWindow; a window
    // of another type ends the sale here.
    const auto* shop = dynamic_cast<const NpcServiceWindow*>(m_manager->FindWindowById(CNpcTrade::kWindowId));
    if (!shop) return;
    slots->TrySellItem(shop->GetNpc(), item, mouse->GetSourceContainer(), mouse->GetSourceSlot(),
                       item->GetAttribute(IAT_CUR_STACK));
}

// The drop target is reset even if DropItemOnGround refused, so a later release cannot pick up an
// old cell.
void CItemInventory::MoveItemTo(NuvorItem* item, int container, int slot, int count) {
    DropItemOnGround(item, container, slot, count);
    m_dropInventory = -1;
    m_dropSlot = -1;
}
