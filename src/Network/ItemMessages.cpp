/*
 * Reads the server's item, bank, guild warehouse and waiting-item messages and applies them to the
 * local player, and builds several of the requests behind them. RegisterItemProtocols binds
 * opcodes to a packer for sending and a reader for receiving. A reader wraps the packet in a
 * MessageBody, checks the length before it uses a field, and passes the values to the slot
 * manager, the warehouse, a waiting container or a window. In most answers byte 0 is the result,
 * with zero for success. The slot manager's pending request is shared state that the answers must
 * end. The item board carries values to a window, so it is filled before that window is told.
 */
#include "Network/ItemMessages.h"

#include "Skill/IndunInven.h"
#include "Network/WorldMessageKit.h"

#include "EntityManager/WorldServices.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/MsgRoute.h"
#include "EntityObject/NuvorMessage.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "Guild/GuildDataManager.h"
#include "Guild/GuildWareHouse.h"
#include "Network/Disposer.h"
#include "Network/MessageBody.h"
#include "Network/NetLocker.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "app/state/ContentsManager.h"
#include "app/state/DeveloperTrace.h"
#include "app/state/NuvorSystem.h"
#include "item/EquipManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/PagedItemInven.h"
#include "item/QrItem.h"
#include "quest/QuestSystemManager.h"
#include "tables/TextMgr.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "item/ItemRequestBlock.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

using worldmsg::ContentOn;
using worldmsg::LocalSlots;
using worldmsg::Post;

namespace {

const char* TextOf(int number) { return NuvorItemManager::Text(number); }
void ShowError(int code) { NuvorItemManager::ShowError(code); }

// Reads eight bytes as unsigned and reinterprets them as signed, so a loss arrives as a negative
// number: 0xFFFFFFFFFFFFFFE7 becomes -25.
int64_t Money(const MessageBody& body, int32_t at) { return int64_t(body.U64(at)); }

// Replaces the balance in the player's status record. Without a player or a status the value is
// dropped silently.
void StoreMoney(int64_t money) {
    if (CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr) status->money = money;
}

// Gives 0 when there is no player or status record, so before one exists any positive balance
// counts as a gain in Unflat_ItemMoneyChanged.
int64_t CurrentMoney() {
    const CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    return status ? status->money : 0;
}

// A damaged answer to the pending request fails its message; the request ends without a result.
bool ShortAnswer(const MessageBody& body, uint32_t opcode, int32_t needed) {
    // False means the body is long enough and the reader may go on; true means the reader must
    // return 1 at once, without reading a field.
    if (!MessageBodyTooShort(body, opcode, needed, "Item Answer Error")) return false;
    if (NuvorItemSlotManager* slots = LocalSlots()) slots->AbandonPendingRequest();
    return true;
}

// The counterpart of ShortAnswer for messages that should leave the pending request alone: a
// damaged one is reported, but the slot manager is not touched.
bool ShortNotice(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "Item Notice Error");
}

// One part takes 11 bytes: type (4), id (4), inventory, slot and stack. Split and merge answers
// carry two of them, at 1 and at 1 + 11 = 12, and so end at byte 23. The caller must have checked
// the length.
NuvorItemSlotManager::ItemPart PartAt(const MessageBody& body, int32_t at) {
    NuvorItemSlotManager::ItemPart part;
    part.type = body.U32(at);
    part.id = body.U32(at + 4);
    part.inven = body.U8(at + 8);
    part.slot = body.U8(at + 9);
    part.stack = body.U8(at + 10);
    return part;
}

// The range is tested before Bytes is called. If the record does not fit in the body, false is
// returned and the caller's record keeps its former content, which matters to the callers that
// ignore the result.
bool ReadRecord(const MessageBody& body, int32_t at, QR_ITEM& record) {
    return body.Has(at, int32_t(QR_ITEM::kSize)) && QR_ITEM::Read(body.Bytes(at), QR_ITEM::kSize, record);
}

// Digits grouped by commas: 1234567 -> "1,234,567".
std::string Grouped(uint64_t value) {
    std::string digits = std::to_string(value);
    // Works from the right, so a comma put in does not shift the places still to come. With seven
    // digits the commas go in at 4 and then at 1, and -2 ends the loop. With three digits the
    // start is 0, so "123" gets no leading comma.
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), ",");
    return digits;
}

// The status is a row of 32-bit words that begins at the given offset, which differs from message
// to message. Without a local player nothing is read.
void ApplyStatus(const MessageBody& body, int32_t at) {
    if (!g_pPlayerEntity) return;
    CharacterStatusMessage message;
    // The length checks of the callers need not cover the whole status: the loop stops at the
    // first word that is not complete in the body, and the words after it keep the value the
    // message object started with.
    for (int i = 0; i < CharacterStatusMessage::kWordCount && body.Has(at + 4 * i, 4); ++i)
        message.words[i] = body.U32(at + 4 * i);
    g_pPlayerEntity->ApplyCharacterStatus(&message);
}

}  // namespace

// ApplyStatus is local to this unit; this forwarder makes the same reading available to code
// outside it.
void ApplyItemAnswerStatus(const MessageBody& body, int32_t at) { ApplyStatus(body, at); }

// Both own packers copy a fixed block of the caller.
int Flat_ItemMove(CProtocolData* packet, const void* argumentBlock) {
    // The block is copied byte for byte, so the caller must supply at least 12 bytes already laid
    // out as they are to be sent. A null packet or block writes nothing, yet 0 is still returned.
    if (packet && argumentBlock) packet->WriteBytes(12, argumentBlock);
    return 0;
}

int Flat_ItemSwap(CProtocolData* packet, const void* argumentBlock) {
    // The same contract as Flat_ItemMove, with a block of at least 20 bytes.
    if (packet && argumentBlock) packet->WriteBytes(20, argumentBlock);
    return 0;
}

// Reads the answers to both RCM_ITEM_SELL and RCM_ITEM_SELL_EX. The layout is +0 result, three
// single bytes at +1 to +3 and eight bytes of money at +4. The slot manager is told of a refusal
// too, after the error has been shown.
int Unflat_ItemSell(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_ITEM_SELL, kSellAnswerSize)) return 1;
    const int result = body.U8(0);
    if (result != 0) ShowError(result);
    if (NuvorItemSlotManager* slots = LocalSlots())
        slots->SellItemResult(result == 0, body.U8(1), body.U8(2), body.U8(3), Money(body, 4));
    return 0;
}

// The layout is +0 result, 32-bit words at +1 and +5, and single bytes at +9, +10 and +11. A
// refusal shows no error from here; it reaches the slot manager only as false.
int Unflat_ItemDrop(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_ITEM_DROP, kDropAnswerSize)) return 1;
    if (NuvorItemSlotManager* slots = LocalSlots())
        slots->DropItemResult(body.U8(0) == 0, body.U32(1), body.U32(5), body.U8(9), body.U8(10), body.U8(11));
    return 0;
}

// Has the layout of the drop answer. The two outcomes go to different methods: a success to
// EraseItemResult, a refusal to DropItemResult with false, the same call a refused drop makes.
int Unflat_ItemDestroy(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_ITEM_DESTROY, kDropAnswerSize)) return 1;
    NuvorItemSlotManager* slots = LocalSlots();
    const int result = body.U8(0);
    if (result != 0) {
        ShowError(result);
        if (slots) slots->DropItemResult(false, body.U32(1), body.U32(5), body.U8(9), body.U8(10), body.U8(11));
    } else if (slots) {
        slots->EraseItemResult(true, body.U32(1), body.U32(5), body.U8(9), body.U8(10), body.U8(11));
    }
    return 0;
}

// The eight bytes at +1 are the balance after the drop, not the amount dropped, as they replace
// the stored money outright. No pending request is ended here.
int Unflat_ItemDropMoney(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortNotice(body, RCM_ITEM_DROP_MONEY, kDropMoneyAnswerSize)) return 1;
    if (body.U8(0) != 0)
        ShowError(body.U8(0));
    else
        StoreMoney(Money(body, 1));
    return 0;
}

// The layout is +0 result, a word at +1, the 61-byte item record at +5 and a skip byte at 5 + 61 =
// 66.
int Unflat_ItemPickup(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_ITEM_PICKUP, kPickupAnswerSize)) return 1;
    NuvorItemSlotManager* slots = LocalSlots();
    const int result = body.U8(0);
    if (result != 0) {
        // The wait is ended by hand on this path, because PickUpItemResult is not called for a
        // refusal. Left set, the flag would go on marking a request as under way.
        if (slots) slots->request.requestPending = 0;
        ShowError(result);
        if (ContentOn(156)) screens::TellWindow(screens::kAutoBattleGuideWindow, itemmsg::kPickUpRefused);
        return 0;
    }
    // Every answer ends the wait, a skipped one too.
    if (slots) slots->request.requestPending = 0;
    QR_ITEM record;
    // A non-zero byte 66 marks a skipped answer: it ends the wait but puts nothing into the bags.
    // A record that cannot be read is treated the same way.
    if (body.U8(66) != 0 || !ReadRecord(body, 5, record)) return 0;
    if (slots) slots->PickUpItemResult(record, body.U32(1));
    return 0;
}

// Tells that someone, perhaps the local player, took an item off the ground. The key of the picker
// is at +0 and that of the ground item at +8, each made of two 32-bit words. The ground item is
// taken out of the selection, then out of the buffer, and last out of the scene.
int Unflat_ItemPickedUp(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortNotice(body, RCM_ITEM_PICKED_UP, kPickedUpNoticeSize)) return 1;
    const NuvorID2 picker(body.U32(0), body.U32(4));
    const NuvorID2 ground(body.U32(8), body.U32(12));
    // When the local player is the picker, this notice ends the wait as the answer in
    // Unflat_ItemPickup does, so the order in which the two arrive does not matter.
    if (g_pPlayerEntity && picker == g_pPlayerEntity->key)
        if (NuvorItemSlotManager* slots = LocalSlots()) slots->request.requestPending = 0;
    // The picker bends down, unless it is in a state of group 13 (which the pick-up would cut short).
    if (picker.Kind() == 3 && g_pSceneGraph)
        if (EntityObjectClass* player = g_pSceneGraph->FindPlayerById(picker.id); player && !player->IsInStateGroup0D())
            if (MsgRoute* route = MsgRoute::GetInstance())
                route->SendMsgNow(kMsgChangeState, player->key, player->key, StateId(0x110001));
    // A ground item gone from under the cursor is no target any more.
    if (TargetSelectClass* select = g_pPlayerEntity ? g_pPlayerEntity->GetTargetSelect() : nullptr) {
        // Attack target and selected target are kept separately and either may name the vanished
        // item, so both are compared. This is done before the entity is deleted below.
        if (select->GetAttackTargetId() == ground) select->StopAttack();
        if (select->GetTargetId() == ground) select->ClearTargetId();
    }
    // Loot still held back for its dropper never appears.
    if (CGroundItemBufferManager* buffer = CGroundItemBufferManager::GetInstance()) buffer->RemoveGroundItem(ground);
    // Loot that was only held in the buffer has no entity in the scene, hence the lookup before
    // the delete.
    if (g_pSceneGraph && g_pSceneGraph->FindEntity(ground)) g_pSceneGraph->DeleteNetEntity(ground);
    return 0;
}

// The layout is +0 reason, +1 the signed change and +9 the new balance. The chat lines are chosen
// from the reason and from the comparison of the new balance with the stored one; the balance
// itself is stored whatever the reason.
int Unflat_ItemMoneyChanged(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortNotice(body, RCM_ITEM_MONEY_CHANGED, kMoneyChangedSize)) return 1;
    const int reason = body.U8(0);
    const int64_t change = Money(body, 1);
    const int64_t money = Money(body, 9);
    // Unsigned, so the lowest 64-bit amount is told as it is rather than overflowing its negation.
    const uint64_t amount = change < 0 ? 0 - uint64_t(change) : uint64_t(change);
    // Compares with the balance stored so far, so it has to run before StoreMoney below. After it,
    // the two would be equal and no gain would be announced.
    const bool more = money > CurrentMoney();
    // A notice of no change only tells the balance (the server's first one as the game begins): it is
    // no gain, where " 0 gold received." stood in the chat.
    if (more && change != 0) {
        // The amount and its word; a reason's text goes before it. (A gain of no reason began with a
        // blank, " 25 gold received.")
        const std::string gain = Grouped(amount) + " " + TextOf(1501);
        // Reasons 5, 34 and 35 put their own text before the amount, and 34 and 35 also post with
        // 9 instead of 6. A gain of 1234 for another reason reads "1,234" followed by text 1501.
        switch (reason) {
        case 5: Post(TextOf(7643) + std::string(" ") + gain, 6); break;
        case 34: Post(TextOf(1900018) + std::string(" ") + gain, 9); break;
        case 35: Post(TextOf(1900022) + std::string(" ") + gain, 9); break;
        default: Post(gain, 6); break;
        }
    } else if (!more && reason == 40) {
        // Reason 40 gets its line only when the balance did not rise, and the line names no
        // amount.
        Post(TextOf(1900069), 9);
    }
    // Tested apart from the branches above, so a gain with reason 28 posts two lines: the ordinary
    // one with grouped digits and this one with plain digits, for example "1234" and text 12040.
    if (reason == 28) {
        char line[256];
        std::snprintf(line, sizeof line, "%" PRIu64 "  %s", amount, TextOf(12040));
        Post(line, 12);
    }
    // The consignment storage's money was taken.
    if (reason == 20) screens::TellWindow(screens::kConsignmentWindow, itemmsg::kConsignMoneyTaken);
    // Stored after the comparison that needs the old balance and before the board-game window is
    // told, so that a balance read in response to that message is the new one.
    StoreMoney(money);
    // The board-game window's copy of the money follows while it is open.
    if (ContentOn(32)) screens::TellWindow(screens::kBadukiWindow, itemmsg::kMoneyChanged);
    return 0;
}

int Unflat_ItemMove(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_ITEM_MOVE, kMoveAnswerSize)) return 1;
    NuvorItemSlotManager* slots = LocalSlots();
    // Without a slot manager there is no move to confirm or take back, and a refusal is then not
    // shown either.
    if (!slots) return 0;
    const int result = body.U8(0);
    if (ContentOn(24)) {
        // With switch 24 on, the result code itself is handed over and no error is shown here; the
        // other branches pass only true or false and show the error themselves.
        slots->OnMoveItemAnswer(result, body.U32(5), body.U8(19), body.U8(20));
    } else if (result != 0) {
        ShowError(result);
        slots->MoveItemResult(false);
    } else {
        slots->MoveItemResult(true);
        // The weight is worked out again only after the move has been confirmed, since a refused
        // one takes the item back.
        slots->UpdateWeight();
    }
    return 0;
}

int Unflat_ItemSplit(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_ITEM_SPLIT, kSplitAnswerSize)) return 1;
    const int result = body.U8(0);
    // Both parts are handed over on a refusal too. The slot manager gets its result before the
    // error is shown.
    if (NuvorItemSlotManager* slots = LocalSlots()) slots->SplitItemResult(result == 0, PartAt(body, 1), PartAt(body, 12));
    if (result != 0) ShowError(result);
    return 0;
}

// Has the same size and the same two 11-byte parts as the split answer; only the method that
// receives them differs.
int Unflat_ItemMergeStack(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_ITEM_MERGE_STACK, kSplitAnswerSize)) return 1;
    const int result = body.U8(0);
    if (NuvorItemSlotManager* slots = LocalSlots()) slots->MergeStackResult(result == 0, PartAt(body, 1), PartAt(body, 12));
    if (result != 0) ShowError(result);
    return 0;
}

// After the result come two items of ten bytes, {type, id, inventory, slot}, at +1 and +11. The
// ids are therefore at +5 and +15 and the slots at +10 and +20. The item types are not used here.
int Unflat_ItemSwap(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_ITEM_SWAP, kSwapAnswerSize)) return 1;
    NuvorItemSlotManager* slots = LocalSlots();
    if (!slots) return 0;
    const int result = body.U8(0);
    if (ContentOn(24)) {
        // Both items of one inventory: the first item's inventory names it.
        slots->OnExchangeItemAnswer(result, body.U8(9), body.U32(5), body.U8(10), body.U32(15), body.U8(20));
    } else if (result != 0) {
        slots->ExchangeItemResult(false);
        ShowError(result);
    } else {
        slots->ExchangeItemResult(true);
    }
    return 0;
}

// The equipment answers: content switch 24 on, the answer moves the item; off, it confirms the
// move already made or rolls it back.
namespace {
// With switch 24 off, an answer for this equipment slot moves no item, leaves the weapon meshes
// alone and shows no error. A zero result still applies the status that follows.
constexpr int kStatusOnlyEquipSlot = 31;

// A rider's weapons stay put away after an equipment move; anyone else's are drawn again.
void RefreshWeaponsUnlessRiding(CPlayer* player) {
    // Does nothing at all unless switch 228 is on.
    if (!player || !ContentOn(228)) return;
    // Asks the given player's own slot manager rather than LocalSlots, because EquipNotice also
    // calls this for other players. A player without one counts as not riding.
    const NuvorItemSlotManager* slots = player->GetItemSlotManager();
    if (slots && slots->IsRiding()) CEquipManager::HideWeaponMeshes(player, nullptr);
    else CEquipManager::RefreshWeaponMeshes(player, nullptr);
}

// The status begins right behind the items: 1 result byte and one item of 10 bytes make 11, and 1
// + 2 * 10 makes 21 for an exchange.
constexpr int32_t kEquipStatusAt = 11, kSwapEquipStatusAt = 21;

// 0x150B: +0 result, +1 item type, +5 item id, +9 inventory, +10 equipment slot, +11 status.
int EquipAnswer(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_ITEM_EQUIP, kEquipAnswerSize)) return 1;
    const int result = body.U8(0);
    NuvorItemSlotManager* slots = LocalSlots();
    if (ContentOn(24)) {
        if (slots) slots->OnEquipAnswer(result, body.U32(5), body.U8(10));
    } else if (body.U8(10) == kStatusOnlyEquipSlot) {
        // Only the status changes.
    } else {
        // Gets the result code as it is, for success and refusal alike. The weapon meshes are
        // refreshed afterwards in both cases, since a refusal may have put the former item back.
        if (slots) slots->EquipItemResult(result, body.U32(5), body.U32(1));
        RefreshWeaponsUnlessRiding(g_pPlayerEntity);
        if (result != 0) ShowError(result);
    }
    // The status is applied after the item has been dealt with, in both settings of switch 24. On
    // a refusal the bytes at its place are ignored.
    if (result == 0) ApplyStatus(body, kEquipStatusAt);
    return 0;
}

// 0x150D: the layout of 0x150B with the target inventory and slot at +9 and +10.
int UnequipAnswer(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_ITEM_UNEQUIP, kEquipAnswerSize)) return 1;
    const int result = body.U8(0);
    NuvorItemSlotManager* slots = LocalSlots();
    if (ContentOn(24)) {
        if (slots) slots->OnUnEquipAnswer(result, body.U32(5), body.U8(9), body.U8(10));
    } else {
        if (slots) slots->UnEquipItemResult(result == 0);
        // The error and the new weight exclude each other: a refused unequip leaves the weight as
        // it was, so it is worked out again only on success.
        if (result != 0) ShowError(result);
        else if (slots) slots->UpdateWeight();
    }
    if (result == 0) ApplyStatus(body, kEquipStatusAt);
    return 0;
}

// 0x150F: the 21 bytes of the exchange answer ({type, id, inventory, slot} of the formerly worn
// item at +1, of the newly worn one at +11), then the status.
int SwapEquipAnswer(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_ITEM_SWAP_EQUIP, kSwapEquipAnswerSize)) return 1;
    const int result = body.U8(0);
    NuvorItemSlotManager* slots = LocalSlots();
    if (ContentOn(24)) {
        if (slots) slots->OnExchangeEquipAnswer(result, body.U32(5), body.U8(9), body.U8(10), body.U32(15), body.U8(20));
    } else {
        if (slots) slots->ExchangeEquipResult(result == 0);
        // Unlike EquipAnswer, this refreshes the weapon meshes on success only.
        if (result == 0) RefreshWeaponsUnlessRiding(g_pPlayerEntity);
        else ShowError(result);
    }
    if (result == 0) ApplyStatus(body, kSwapEquipStatusAt);
    return 0;
}

// Another player's equipment change: the item is put on (mode 0), taken off (mode 1) or exchanged
// (mode 2); the player applies it once its actor has loaded.
int EquipNotice(CProtocolData* packet, uint32_t opcode, int mode) {
    MessageBody body(packet);
    // A notice of taking off has its own layout: after the key comes a 32-bit slot at +8 and no
    // item. The other two modes have a one-byte slot at +8, the item's key at +9 and +13 and two
    // more bytes at +17 and +18.
    const int32_t size = mode == 1 ? kUnequipNoticeSize : kEquipNoticeSize;
    if (ShortNotice(body, opcode, size)) return 1;
    const NuvorID2 key(body.U32(0), body.U32(4));
    // Only mode 0 tests the kind of the key. The other modes rely on the cast below, which gives
    // null for any entity that is not a CPlayer.
    if (mode == 0 && key.Kind() != 3) return 0;
    auto* player = g_pSceneGraph ? dynamic_cast<CPlayer*>(g_pSceneGraph->FindEntity(key)) : nullptr;
    // The local player's own changes come through the answers above; taking them from a notice as
    // well would apply them twice.
    if (!player || player == g_pPlayerEntity) return 0;
    CPlayer::EquipChange change;
    change.changeKind = mode;
    change.equipSlot = mode == 1 ? body.I32(8) : body.U8(8);
    // The slot is checked before it is handed on. In mode 1 it is a signed 32-bit value from the
    // message, so it can be negative as well as too large.
    if (change.equipSlot < 0 || change.equipSlot >= NuvorItemSlotManager::kEquipmentSlots) return 0;
    if (mode != 1) {
        change.itemKey[0] = body.U32(9);
        change.itemKey[1] = body.U32(13);
        change.values[0] = body.U8(17);
        change.values[1] = body.U8(18);
    }
    player->ApplyEquipmentChange(change);
    if (mode != 1) RefreshWeaponsUnlessRiding(player);
    return 0;
}
}  // namespace

// These six give the table functions with a packet as their only parameter. The three answers have
// a reader each, while the three notices share EquipNotice and differ in opcode and mode.
int Unflat_ItemEquip(CProtocolData* packet) { return EquipAnswer(packet); }
int Unflat_ItemUnequip(CProtocolData* packet) { return UnequipAnswer(packet); }
int Unflat_ItemSwapEquip(CProtocolData* packet) { return SwapEquipAnswer(packet); }
int Unflat_ItemEquipNotice(CProtocolData* packet) { return EquipNotice(packet, RCM_ITEM_EQUIP_NOTICE, 0); }
int Unflat_ItemUnequipNotice(CProtocolData* packet) { return EquipNotice(packet, RCM_ITEM_UNEQUIP_NOTICE, 1); }
int Unflat_ItemSwapEquipNotice(CProtocolData* packet) { return EquipNotice(packet, RCM_ITEM_SWAP_EQUIP_NOTICE, 2); }

int Unflat_ItemQuestItem(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortNotice(body, RCM_ITEM_QUEST_ITEM, kQuestItemNoticeSize)) return 1;
    QR_ITEM record;
    // Here an unreadable record fails the message, because the script lookup and the new item both
    // depend on the type in it.
    if (!ReadRecord(body, 0, record)) return 1;
    CItemScriptManager* scripts = GetItemScriptManager();
    // A type without a script entry is refused before QuestItemResult can enter it. The message
    // still counts as handled and returns 0.
    if (!scripts || !scripts->Find(int(record.type))) {
        NuvorException(10, "Invalid Item", "no function info", "Network/NetGameFunction", 13415);
        Post("Invalid Item Type Received!", 12);
        return 0;
    }
    NuvorItemSlotManager* slots = LocalSlots();
    if (!slots) return 0;
    NuvorItem* item = slots->QuestItemResult(record);
    const bool counted = body.U8(61) != 0;
    // Counted only after QuestItemResult has run, so that the item just received is included. When
    // byte 61, right behind the record, is non-zero, the notice brings its own count at +62 and
    // that one is shown instead.
    const int count = counted ? body.I32(62) : slots->CountItemsByType(record.type);
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    // Without a count of its own the notice changed what is held: the item objectives count again.
    if (quests && !counted) quests->OnQuestItemCountChanged();
    char line[1024];
    // The item may be null, in which case the line has an empty name. The size passed to snprintf
    // cuts off a line that is too long.
    std::snprintf(line, sizeof line, "%s %s %d%s %s", item ? item->GetName() : "", TextOf(1100022), count,
                  TextOf(1100003), TextOf(1100023));
    if (quests) quests->ShowCenterText(line);
    return 0;
}

// Reads the answers to RCM_ITEM_BUY and RCM_ITEM_BUY_EX. The record lies at +1, so the money
// follows at 1 + 61 = 62.
int Unflat_ItemBuy(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_ITEM_BUY, kBuyAnswerSize)) return 1;
    QR_ITEM record;
    ReadRecord(body, 1, record);
    // Called for refusals as well, with the result code as it came, so BuyItemResult has to look
    // at the code before it uses the record.
    if (NuvorItemSlotManager* slots = LocalSlots()) slots->BuyItemResult(body.U8(0), record, Money(body, 62));
    return 0;
}

// The coupon's id, inventory and slot are at +1, +5 and +6. The bought record is at +7, the money
// at 7 + 61 = 68, and one more byte for the coupon at 68 + 8 = 76.
int Unflat_ItemBuyDiscount(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_ITEM_BUY_DISCOUNT, kDiscountAnswerSize)) return 1;
    NuvorItemSlotManager* slots = LocalSlots();
    const int result = body.U8(0);
    if (result != 0) {
        ShowError(result);
        // A refusal returns before BuyItemResult is reached, so the pending request is cleared
        // here.
        if (slots) slots->ClearPendingRequest();
        return 0;
    }
    if (!slots) return 0;
    QR_ITEM record;
    ReadRecord(body, 7, record);
    // The coupon goes first, so that the bought item may take its slot.
    slots->DiscountCouponResult(body.U8(76), body.U32(1), body.U8(5), body.U8(6));
    // The result is passed as a plain 0 because a refusal has already returned above.
    slots->BuyItemResult(0, record, Money(body, 68));
    return 0;
}

// Builds the 18 bytes field by field instead of copying the struct, so padding between its members
// cannot get into the message. The argument block must be a TranscendenceMallBuyRequest. Every
// byte of the block is set before it is written.
int Flat_TranscendenceMallBuy(CProtocolData* packet, const void* argumentBlock) {
    if (!packet || !argumentBlock) return 0;
    const auto& request = *static_cast<const TranscendenceMallBuyRequest*>(argumentBlock);
    uint8_t block[18];
    auto put32 = [&](int at, uint32_t v) {
        // Puts the lowest byte first whatever the byte order of the machine: 0x01020304 is stored
        // as 04 03 02 01.
        for (int i = 0; i < 4; ++i) block[at + i] = uint8_t(v >> (8 * i));
    };
    put32(0, uint32_t(request.first));
    put32(4, uint32_t(request.second));
    block[8] = 7;
    put32(9, request.itemType);
    put32(13, request.itemId);
    block[17] = 1;
    packet->WriteBytes(sizeof block, block);
    return 0;
}

// The answer is not interpreted here. The window gets the raw bytes, the result included, and the
// length check before it guarantees that the stated size is really there.
int Unflat_ItemFantasyExchange(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortNotice(body, RCM_ITEM_FANTASY_EXCHANGE, kFantasyExchangeAnswerSize)) return 1;
    screens::Deliver(screens::kFantasyExchangeWindow, itemmsg::kFantasyExchangeAnswer, body.Bytes(0),
                     size_t(kFantasyExchangeAnswerSize));
    return 0;
}

// Handled like the fantasy exchange answer: the length is checked and the window receives the
// bytes unread.
int Unflat_ItemTranscendenceMallBuy(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortNotice(body, RCM_ITEM_TRANSCENDENCE_MALL_BUY, kTranscendenceMallAnswerSize)) return 1;
    screens::Deliver(screens::kTranscendenceMallWindow, itemmsg::kTranscendenceMallAnswer, body.Bytes(0),
                     size_t(kTranscendenceMallAnswerSize));
    return 0;
}

// The bank extension item's answer: the item is used up and the bank keeps its new size.
int Unflat_ItemUse(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortNotice(body, RCM_ITEM_USE, kUseItemAnswerSize)) return 1;
    if (const int result = body.U8(0); result != 0) {
        ShowError(result);
        return 0;
    }
    Post(TextOf(70393), 12);
    NuvorItemSlotManager* slots = LocalSlots();
    if (!slots) return 0;
    // The item is looked up by the inventory and slot in the answer. If that place is empty, the
    // new bank size below is still taken over.
    if (NuvorItem* item = slots->GetItem(body.U8(9), body.U8(10))) {
        // One unit is used up: a stack of 5 is set to 4, while a stack of 1 would come to 0 and is
        // deleted from its slot instead.
        const int left = item->GetAttribute(IAT_CUR_STACK) - 1;
        if (left > 0)
            item->SetCurStack(left, "Bank Extend");
        else
            slots->DeleteSlotItem(item, __LINE__, __FILE__, "Bank Extend");
    }
    // The byte is the complete new count, not an increase. It is set before the bank window is
    // told, so the window finds the new size.
    slots->bankSlotCount = body.U8(11);
    screens::TellWindow(screens::kBankManagerWindow, itemmsg::kBankSlotsChanged);
    return 0;
}

int Unflat_GuildMoneyTransfer(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortNotice(body, RCM_GUILD_SEND_MONEY, kGuildMoneyAnswerSize)) return 1;
    // Success and refusal both go onto the board, result code and money together. The inventory
    // window is then told in either case, and no error is shown here.
    GetItemBoard().guildMoneySent = {body.U8(0), Money(body, 1)};
    screens::TellWindow(screens::kItemInventoryWindow, itemmsg::kGuildMoneySent);
    return 0;
}

namespace {

// The bank withdrawals: the bank window hands the item to the bags at the answer's place.
int Unflat_BankWithdraw(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_BANK_WITHDRAW, kBankWithdrawAnswerSize)) return 1;
    // The result code goes along unchecked, so GetFromBankResult is called for refusals too.
    if (NuvorItemSlotManager* slots = LocalSlots()) slots->GetFromBankResult(body.U8(0), body.U8(1), body.U8(2));
    return 0;
}
// A refusal ends the request too: left pending, it would refuse every later item request.
int Unflat_CostumeBankWithdraw(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_COSTUME_BANK_WITHDRAW, kBankWithdrawAnswerSize)) return 1;
    if (NuvorItemSlotManager* slots = LocalSlots())
        slots->CostumeGetResult(body.U8(0), body.U8(1), body.U8(2));
    return 0;
}
int Unflat_GuildWarehouseWithdraw(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_GUILD_WAREHOUSE_WITHDRAW, kWarehouseTakeAnswerSize)) return 1;
    if (NuvorItemSlotManager* slots = LocalSlots())
        slots->GuildTakeResult(body.U8(0), body.U32(1), body.U8(5), body.U8(6));
    return 0;
}

// A page of the guild warehouse: the page is emptied, the money kept and each record put at the
// page its inventory byte names and its slot.
constexpr int32_t kGuildWarehouseListHeader = 11;
// The header is +0 result, +1 and +5 the low and high half of the money, +9 the page code and +10
// the number of records, 11 bytes in all. Records of 61 bytes follow.
int Unflat_GuildWarehouseOpen(CProtocolData* packet) {
    MessageBody body(packet);
    // Uses the plain length check instead of ShortAnswer, so a damaged page leaves the slot
    // manager's pending request untouched.
    if (MessageBodyTooShort(body, kGuildWarehouseOpenOpcode, kGuildWarehouseListHeader, "Item Answer Error")) return 1;
    if (!g_pGuildDataMgr) return 0;
    if (body.U8(0) != 0) {
        g_pGuildDataMgr->ShowGuildResult(body.U8(0));
        return 0;
    }
    // A page the warehouse does not have names nothing to empty or fill.
    const int page = CGuildWareHouse::ToPage(body.U8(9));
    if (page == CGuildWareHouse::kNoPage) {
        DeveloperTrace("guild warehouse page answer for an unknown page refused");
        return 0;
    }
    // The comma makes EnsureWarehouse run before GetWareHouse is asked for the pointer that the
    // following lines use without a test.
    CGuildWareHouse* house = (g_pGuildDataMgr->EnsureWarehouse(), g_pGuildDataMgr->GetWareHouse());
    house->DeletePageItems(page);
    // Puts the balance together from two 32-bit halves. Widening the high half before the shift
    // matters: a high half of 1 and a low half of 0 give 4294967296.
    house->money = uint64_t(body.U32(1)) | (uint64_t(body.U32(5)) << 32);
    // The count comes from the message, so it is limited to the slots of one page.
    const int count = std::min<int>(body.U8(10), CGuildWareHouse::kSlots);
    for (int i = 0; i < count; ++i) {
        QR_ITEM record;
        // Records lie one behind the other, so the first one that cannot be read ends the loop.
        // Those already added stay.
        if (!ReadRecord(body, kGuildWarehouseListHeader + i * int32_t(QR_ITEM::kSize), record)) break;
        const int at = CGuildWareHouse::ToPage(record.inventory);
        // A record with an unknown page or a slot out of range is passed over by itself, and the
        // ones after it are still placed.
        if (at == CGuildWareHouse::kNoPage || record.slot >= CGuildWareHouse::kSlots) continue;
        house->AddItem(record, at, record.slot);
    }
    return 0;
}

// Deposits into the banks and the guild warehouse, and the money moves.
int Unflat_BankDeposit(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_BANK_DEPOSIT, 6)) return 1;
    if (NuvorItemSlotManager* slots = LocalSlots()) slots->BankDepositResult(body.U8(0));
    if (body.U8(0) != 0) return 0;
    // The slot manager has its result by now. The board takes the id and slot before the window is
    // told, because the message itself carries neither.
    GetItemBoard().deposit = {body.U32(1), body.U8(5)};
    screens::TellWindow(CurrentBankWindowId(), itemmsg::kBankDeposited);
    return 0;
}
int Unflat_CostumeDeposit(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_COSTUME_BANK_DEPOSIT, 6)) return 1;
    NuvorItemSlotManager* slots = LocalSlots();
    if (!slots) return 0;
    // Called before the result is tested, so that a refusal reaches the slot manager too.
    slots->CostumeDepositResult(body.U8(0));
    // The costume bank takes the item with that id out of the bags into its slot.
    if (body.U8(0) != 0) return 0;
    GetItemBoard().deposit = {body.U32(1), body.U8(5)};
    screens::TellWindow(screens::kCostumeBankerWindow, itemmsg::kCostumeDeposited);
    return 0;
}
int Unflat_BankDepositMoney(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_BANK_DEPOSIT_MONEY, 1)) return 1;
    if (NuvorItemSlotManager* slots = LocalSlots()) slots->BankMoneyDepositResult(body.U8(0));
    return 0;
}
// A success does nothing here. A refusal is sent with its code to whichever bank window is in use,
// and the slot manager is not involved.
int Unflat_BankWithdrawMoney(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_BANK_WITHDRAW_MONEY, 1)) return 1;
    if (body.U8(0) != 0) screens::Deliver(CurrentBankWindowId(), itemmsg::kBankError, body.U8(0));
    return 0;
}
int Unflat_GuildDeposit(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_GUILD_WAREHOUSE_DEPOSIT, 7)) return 1;
    if (NuvorItemSlotManager* slots = LocalSlots()) slots->GuildDepositResult(body.U8(0), body.U32(1), body.U8(5), body.U8(6));
    return 0;
}
// One reader serves putting money in and taking it out, because both answers carry the resulting
// balance, which replaces the stored one. The opcode is needed only for the length check's report.
int GuildMoneyAnswer(CProtocolData* packet, uint32_t opcode) {
    MessageBody body(packet);
    if (ShortAnswer(body, opcode, 9)) return 1;
    if (!g_pGuildDataMgr) return 0;
    if (body.U8(0) != 0) {
        g_pGuildDataMgr->ShowGuildResult(body.U8(0));
        return 0;
    }
    g_pGuildDataMgr->EnsureWarehouse();
    g_pGuildDataMgr->GetWareHouse()->money = uint64_t(body.U32(1)) | (uint64_t(body.U32(5)) << 32);
    return 0;
}
int Unflat_GuildMoneyIn(CProtocolData* packet) { return GuildMoneyAnswer(packet, RCM_GUILD_WAREHOUSE_DEPOSIT_MONEY); }
int Unflat_GuildMoneyOut(CProtocolData* packet) { return GuildMoneyAnswer(packet, RCM_GUILD_WAREHOUSE_WITHDRAW_MONEY); }

// A counted item's use: its helper shows the outcome, then counts the required items.
int Unflat_CountedItemUse(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, EIHItemEtc::kUseOpcode, EtcUseAnswer::kSize)) return 1;
    EtcUseAnswer answer;
    if (!answer.Read(body.Bytes(0), EtcUseAnswer::kSize)) return 1;
    NuvorItemSlotManager* slots = LocalSlots();
    // The answer names the used item by its key. If the bags no longer hold it, or its helper is
    // of another class, the answer is dropped.
    NuvorItem* item = slots ? slots->FindItem(answer.used) : nullptr;
    auto* helper = item ? dynamic_cast<EIHItemEtc*>(item->GetHelper()) : nullptr;
    if (!helper || !helper->OnUseAnswer(answer)) return 0;
    // The inventory window opens the box's item opening window or takes the result page.
    ItemBoard::CountedUse& use = GetItemBoard().countedUse;
    // The board only lends the pointer while the window is told. It is reset right after, so that
    // it cannot outlive the item; the copied record bytes stay on the board.
    use.item = item;
    use.record.assign(body.Bytes(0), body.Bytes(0) + EtcUseAnswer::kSize);
    screens::TellWindow(screens::kItemInventoryWindow, itemmsg::kCountedItemUsed);
    use.item = nullptr;
    // A result page no panel took (no inventory window, or an entry count it cannot show) is counted
    // now: nothing would count it later.
    if (answer.resultPage != 0 && !screens::AskWindow(screens::kItemInventoryWindow, screens::kAskUseResultShowing))
        helper->CountUse();
    // Comes last, after the use itself has been shown or counted.
    helper->CountRequiredItems(answer);
    return 0;
}

// The page moves of the guild warehouse, applied by the warehouse itself.
CGuildWareHouse* AnsweredWarehouse() {
    if (!g_pGuildDataMgr) return nullptr;
    g_pGuildDataMgr->EnsureWarehouse();
    return g_pGuildDataMgr->GetWareHouse();
}
int Unflat_GuildWarehouseMove(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, kWarehouseMoveOpcode, 7)) return 1;
    if (CGuildWareHouse* house = AnsweredWarehouse()) house->OnMoveResult(body.U8(0), body.U32(1), body.U8(5), body.U8(6));
    return 0;
}
// The byte at +12 is handed over last, after those at +13 and +14, so the arguments do not follow
// the order of the message. The bytes at +5 and +6 are not used.
int Unflat_GuildWarehouseSplit(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, kWarehouseSplitOpcode, 15)) return 1;
    if (CGuildWareHouse* house = AnsweredWarehouse())
        house->OnSplitResult(body.U8(0), body.U32(1), body.U8(7), body.U32(8), body.U8(13), body.U8(14), body.U8(12));
    return 0;
}
// Has the length of the split answer, but uses fewer fields: the bytes at +5, +6, +12 and +13 are
// left unread.
int Unflat_GuildWarehouseMerge(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, kWarehouseMergeOpcode, 15)) return 1;
    if (CGuildWareHouse* house = AnsweredWarehouse())
        house->OnMergeResult(body.U8(0), body.U32(1), body.U8(7), body.U32(8), body.U8(14));
    return 0;
}
// The 13 bytes are the result and two groups of six, each an id followed by two single bytes, at
// +1 and +7.
int Unflat_GuildWarehouseSwap(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, kWarehouseSwapOpcode, 13)) return 1;
    if (CGuildWareHouse* house = AnsweredWarehouse())
        house->OnExchangeResult(body.U8(0), body.U32(1), body.U8(5), body.U8(6), body.U32(7), body.U8(11), body.U8(12));
    return 0;
}

// The dungeon item's new record belongs to the dungeon inventory that holds its id, not to the bags.
int Unflat_DungeonItemUpdate(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_INDUN_ITEM_UPDATE, kRecordTakeAnswerSize)) return 1;
    QR_ITEM record;
    if (!ReadRecord(body, 1, record)) return 1;
    CIndunInven* rewards = g_pPlayerEntity ? g_pPlayerEntity->GetIndunInventory() : nullptr;
    const NuvorID2 key(record.type, record.id);
    // Looks for the first inventory that holds the item's type and id and gives the answer to that
    // one alone. Without a reward inventory the loop does not run and the failure value below is
    // returned.
    for (int inv = 0; rewards && inv < CIndunInven::kInventories; ++inv) {
        if (!rewards->FindItemById(inv, key)) continue;
        rewards->OnClaimAnswer(inv, body.U8(0), record);
        return 0;
    }
    return int(0x80004005);
}

using TakeResultOf = bool (NuvorItemSlotManager::*)(int, const QR_ITEM&);
// Common part of the answers that bring one record. The handler is a pointer to a slot manager
// method, called for success and refusal alike. The body is passed by reference so that the caller
// can go on reading other fields from it. A return of 1 means the message was damaged and nothing
// was applied.
int TakeWithRecord(const MessageBody& body, uint32_t opcode, int32_t size, int32_t recordAt,
                   TakeResultOf result = &NuvorItemSlotManager::TakeItemResult) {
    if (ShortAnswer(body, opcode, size)) return 1;
    QR_ITEM record;
    ReadRecord(body, recordAt, record);
    if (NuvorItemSlotManager* slots = LocalSlots()) (slots->*result)(body.U8(0), record);
    return 0;
}

// Written out in full because its handler takes the record before the result and so does not fit
// TakeResultOf.
int Unflat_ConsignStorageTake(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_CONSIGN_STORAGE_TAKE, kRecordTakeAnswerSize)) return 1;
    QR_ITEM record;
    ReadRecord(body, 1, record);
    if (NuvorItemSlotManager* slots = LocalSlots()) slots->OnMoveFromConsignStorageResult(record, body.U8(0));
    return 0;
}
int Unflat_MagicBoxTake(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_ITEM_MAGIC_BOX_TAKE, kRecordTakeAnswerSize)) return 1;
    QR_ITEM record;
    ReadRecord(body, 1, record);
    if (NuvorItemSlotManager* slots = LocalSlots()) slots->MagicBoxResult(body.U8(0), record);
    return 0;
}
// The taken entry leaves the waiting container once the item is in the bags.
void DeleteTakenEntry(CWaitingItemInven* container, const MessageBody& body, int32_t slotAt) {
    // Only a zero result removes the entry; after a refusal the item stays in the container. The
    // entry's 32-bit index lies at a place that depends on the message.
    if (container && body.U8(0) == 0) container->DeleteItem(body.I32(slotAt));
}
int Unflat_EventItemGet(CProtocolData* packet) {
    // One read of the body: the packet's bytes are consumed by it.
    const MessageBody body(packet);
    // The record is at +1 here, so the entry's index follows it at 1 + 61 = 62.
    if (TakeWithRecord(body, RCM_EVENT_ITEM_GET, kEventItemAnswerSize, 1, &NuvorItemSlotManager::GetEventItemResult))
        return 1;
    if (g_pPlayerEntity) DeleteTakenEntry(g_pPlayerEntity->GetEventItemInventory(), body, 62);
    return 0;
}
int Unflat_MallItemGet(CProtocolData* packet) {
    const MessageBody body(packet);
    // In this answer the entry's index comes first, at +1, and the record after it at +5.
    if (TakeWithRecord(body, RCM_MALL_ITEM_GET, kMallItemAnswerSize, 5, &NuvorItemSlotManager::GetMallItemResult))
        return 1;
    if (g_pPlayerEntity) DeleteTakenEntry(g_pPlayerEntity->GetMallItemInventory(), body, 1);
    // The paged mall window counts the taken item out and asks for its page again.
    if (ContentOn(161) && body.Size() > 0 && body.U8(0) == 0)
        screens::TellWindow(screens::kMallItemWindow, itemmsg::kWaitingItemTaken);
    return 0;
}

// The waiting items of the event and mall containers: the count notices, the lists and the pages.
constexpr int32_t kWaitingListSize = 611, kWaitingListRecords = 10, kWaitingPageSize = 1835, kWaitingPageHeader = 5;

int WaitingCount(CProtocolData* packet, uint32_t opcode, bool mall) {
    MessageBody body(packet);
    if (ShortNotice(body, opcode, 4)) return 1;
    const int32_t count = body.I32(0);
    CPlayer* player = g_pPlayerEntity;
    // A count of zero or less leaves an existing container as it is, since creating a new one
    // would discard the items in it.
    if (count <= 0 || !player) return 0;
    // A new notice starts a new container; without switch 77 the player keeps no mall container.
    if (mall) player->CreateMallItemInventory();
    else player->CreateEventItemInventory();
    CWaitingItemInven* container = mall ? static_cast<CWaitingItemInven*>(player->GetMallItemInventory())
                                        : player->GetEventItemInventory();
    if (!container) return 0;
    container->SetCount(count);
    // Switch 161 for the mall and 220 for events stand for the paged windows. With the switch on
    // only the count is kept here, and the list is not requested.
    if (!ContentOn(mall ? 161 : 220)) container->RequestList();
    return 0;
}
int Unflat_EventItemCount(CProtocolData* packet) { return WaitingCount(packet, RCM_EVENT_ITEM_COUNT, false); }
int Unflat_MallItemCount(CProtocolData* packet) { return WaitingCount(packet, RCM_MALL_ITEM_COUNT, true); }

void AddWaitingRecords(CWaitingItemInven* container, const MessageBody& body, int32_t at, int count) {
    // A missing container takes nothing, so the callers need not test for it.
    for (int i = 0; container && i < count; ++i) {
        QR_ITEM record;
        // Stops at the first record that is not complete in the body. With records from +5, the
        // third one begins at 5 + 2 * 61 = 127.
        if (!ReadRecord(body, at + i * int32_t(QR_ITEM::kSize), record)) break;
        container->AddItem(record);
    }
}

// The list has a fixed size: 1 result byte and ten records of 61 bytes make 611. It carries no
// count, so all ten places are read.
int WaitingList(CProtocolData* packet, uint32_t opcode, bool mall) {
    MessageBody body(packet);
    if (ShortAnswer(body, opcode, kWaitingListSize)) return 1;
    if (body.U8(0) != 0) {
        ShowError(body.U8(0));
        return 0;
    }
    CPlayer* player = g_pPlayerEntity;
    if (!player) return 0;
    CWaitingItemInven* container = mall ? static_cast<CWaitingItemInven*>(player->GetMallItemInventory())
                                        : player->GetEventItemInventory();
    AddWaitingRecords(container, body, 1, kWaitingListRecords);
    return 0;
}
int Unflat_EventItemList(CProtocolData* packet) { return WaitingList(packet, RCM_EVENT_ITEM_LIST, false); }
int Unflat_MallItemList(CProtocolData* packet) { return WaitingList(packet, RCM_MALL_ITEM_LIST, true); }

// The header is +0 result, +1 the total of waiting items and +3 the number of records on this
// page, both 16 bits wide. Thirty records of 61 bytes after the 5 header bytes make 1835.
int Unflat_EventItemPage(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_EVENT_ITEM_PAGE, kWaitingPageSize)) return 1;
    if (body.U8(0) != 0) {
        ShowError(body.U8(0));
        if (ContentOn(220)) screens::TellWindow(screens::kEventItemWindow, itemmsg::kWaitingPageRefused);
        return 0;
    }
    CPlayer* player = g_pPlayerEntity;
    if (!player) return 0;
    // A page may come before any count notice has created the container, so it is created on
    // demand.
    if (!player->GetEventItemInventory()) player->CreateEventItemInventory();
    CWaitingItemInven* container = player->GetEventItemInventory();
    // A page replaces what the container held, so the old items go first. Otherwise the items of
    // two pages would mix.
    container->DeleteItems(CWaitingItemInven::kSlots);
    AddWaitingRecords(container, body, kWaitingPageHeader, std::min<int>(body.U16(3), CWaitingItemInven::kSlots));
    screens::Deliver(screens::kEventItemWindow, itemmsg::kWaitingPageTotal, body.U16(1));
    return 0;
}

int Unflat_MallItemPage(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortAnswer(body, RCM_MALL_ITEM_PAGE, kWaitingPageSize)) return 1;
    CPlayer* player = g_pPlayerEntity;
    if (!player) return 0;
    const int total = body.U16(1), count = std::min<int>(body.U16(3), CWaitingItemInven::kSlots);
    // With switch 232 on, the container is created from the page's total even when the result
    // below turns out to be a refusal.
    if (ContentOn(232) && !player->GetMallItemInventory() && total != 0) {
        player->CreateMallItemInventory();
        if (CMallItemInven* mall = player->GetMallItemInventory()) mall->SetCount(total);
    }
    if (body.U8(0) != 0) {
        // A refusal with a record count shows its error. One with a count of zero instead posts a
        // text line, and that only while the mall window is open.
        if (count != 0) ShowError(body.U8(0));
        else if (screens::IsWindowOpen(screens::kMallItemWindow))
            NuvorItemManager::PostLine(NuvorItemManager::Text(1902017), 12);
        if (ContentOn(161))
            screens::TellWindow(screens::kMallItemWindow,
                                ContentOn(232) ? itemmsg::kWaitingPageRefusedLong : itemmsg::kWaitingPageRefused);
        return 0;
    }
    // Without a container the records are dropped, but the window still receives the total below.
    if (CMallItemInven* mall = player->GetMallItemInventory()) {
        mall->DeleteItems(CWaitingItemInven::kSlots);
        AddWaitingRecords(mall, body, kWaitingPageHeader, count);
    }
    screens::Deliver(screens::kMallItemWindow, ContentOn(232) ? itemmsg::kWaitingPageTotalLong : itemmsg::kWaitingPageTotal,
                     total);
    return 0;
}
int Unflat_ExchangeMallItemGet(CProtocolData* packet) {
    const MessageBody body(packet);
    if (TakeWithRecord(body, RCM_ITEM_EXCHANGE_MALL_GET, kMallItemAnswerSize, 5,
                       &NuvorItemSlotManager::GetExchangeMallItemResult))
        return 1;
    // The window gets the whole answer, but only after a success; a refusal reaches just the slot
    // manager.
    if (body.U8(0) == 0)
        screens::Deliver(screens::kExchangeReceivedWindow, itemmsg::kExchangeItemTaken, body.Bytes(0), size_t(body.Size()));
    return 0;
}
// 1 byte: the send's result. Sent items leave the inventory; the box closes either way.
int Unflat_ExchangeSend(CProtocolData* packet) {
    MessageBody body(packet);
    // The lock is released before the length check, so that a damaged answer cannot leave the send
    // locked.
    if (g_pNetLocker) g_pNetLocker->Unlock(RCM_ITEM_EXCHANGE_SEND);
    if (ShortNotice(body, RCM_ITEM_EXCHANGE_SEND, kExchangeSendAnswerSize)) return 1;
    if (body.U8(0) != 0) ShowError(body.U8(0));
    else screens::TellWindow(screens::kExchangeSendWindow, itemmsg::kExchangeSent);
    screens::CloseWindow(screens::kExchangeBoxWindow);
    return 0;
}
// 615 bytes: result, the total waiting, ten records.
int Unflat_ExchangePage(CProtocolData* packet) {
    MessageBody body(packet);
    // Released first for the same reason as in Unflat_ExchangeSend.
    if (g_pNetLocker) g_pNetLocker->Unlock(RCM_ITEM_EXCHANGE_PAGE);
    if (ShortNotice(body, RCM_ITEM_EXCHANGE_PAGE, kExchangePageAnswerSize)) return 1;
    // Shows the error and returns 0 in one statement; the waiting flag is left as it was.
    if (body.U8(0) != 0) return ShowError(body.U8(0)), 0;
    screens::Deliver(screens::kExchangeReceivedWindow, itemmsg::kExchangePage, body.Bytes(0), size_t(body.Size()));
    // This only clears the flag. It is set by the notice in Unflat_ExchangeWaiting, which in turn
    // does not clear it when the count is zero.
    if (body.I32(1) < 1) GetItemBoard().exchangeItemsWaiting = false;
    return 0;
}
// 4 bytes: the count of items waiting at the exchange.
int Unflat_ExchangeWaiting(CProtocolData* packet) {
    MessageBody body(packet);
    if (ShortNotice(body, RCM_ITEM_EXCHANGE_WAITING, 4)) return 1;
    if (body.I32(0) > 0) GetItemBoard().exchangeItemsWaiting = true;
    return 0;
}

}  // namespace

// The board is created at the first call and is the same object for all callers. A later answer of
// the same sort overwrites the former values, so a window has to take them when it is told.
ItemBoard& GetItemBoard() {
    static ItemBoard board;
    return board;
}

// Switch 139 decides which window stands for the bank. The deposit answer and the money refusal
// both ask here, so they reach the same window.
int CurrentBankWindowId() { return ContentOn(139) ? screens::kBankManagerWindow : screens::kNpcBankerWindow; }

// True means that Send returned 0, which says nothing about the server's answer. The 4 + 1 bytes
// written here match the Flat_Bytes5 in this opcode's table row, and the other requests built this
// way must match theirs too.
bool SendGuildWarehouseOpen(uint32_t npcId, uint8_t pageCode) {
    return worldmsg::Request().U32(npcId).U8(pageCode).Send(kGuildWarehouseOpenOpcode) == 0;
}

bool SendFantasyExchange(const NuvorItem& item) {
    return worldmsg::SendBlock(ItemRequestBlock().Ref(&item), RCM_ITEM_FANTASY_EXCHANGE) == 0;
}

// Sends the struct itself through the core, since Flat_TranscendenceMallBuy is the one that lays
// out the bytes. Without a core it returns false.
bool SendTranscendenceMallBuy(const TranscendenceMallBuyRequest& request) {
    CDisposer* core = CDisposer::GetInstance();
    return core && core->SendProtocol(RCM_ITEM_TRANSCENDENCE_MALL_BUY, &request, g_NullNuvorID2) == 0;
}

bool SendGuildMoneyTransfer(int64_t amount) {
    return worldmsg::Request().U64(uint64_t(amount)).Send(RCM_GUILD_SEND_MONEY) == 0;
}

// Two ids and four single bytes, 2 * 4 + 4 = 12, in the order in which they are written. Changing
// a field means changing the packer in the table as well.
bool SendGuildWarehouseMove(const GuildWarehouseMove& move) {
    return worldmsg::Request()
               .U32(move.npcId).U32(move.itemId).U8(move.fromPage).U8(move.fromSlot).U8(move.toPage).U8(move.toSlot)
               .Send(kWarehouseMoveOpcode) == 0;
}

// The 12 bytes of a move with the count behind them, 13 in all.
bool SendGuildWarehouseSplit(const GuildWarehouseMove& move, uint8_t count) {
    return worldmsg::Request()
               .U32(move.npcId).U32(move.itemId).U8(move.fromPage).U8(move.fromSlot).U8(move.toPage).U8(move.toSlot)
               .U8(count)
               .Send(kWarehouseSplitOpcode) == 0;
}

// Here the target's id stands between the source and the target place, and the count comes last: 4
// + 4 + 2 + 4 + 2 + 1 = 17 bytes.
bool SendGuildWarehouseMerge(const GuildWarehouseMove& move, uint32_t targetId, uint8_t count) {
    return worldmsg::Request()
               .U32(move.npcId).U32(move.itemId).U8(move.fromPage).U8(move.fromSlot)
               .U32(targetId).U8(move.toPage).U8(move.toSlot).U8(count)
               .Send(kWarehouseMergeOpcode) == 0;
}

// The merge layout without the count, so 16 bytes.
bool SendGuildWarehouseSwap(const GuildWarehouseMove& move, uint32_t targetId) {
    return worldmsg::Request()
               .U32(move.npcId).U32(move.itemId).U8(move.fromPage).U8(move.fromSlot)
               .U32(targetId).U8(move.toPage).U8(move.toSlot)
               .Send(kWarehouseSwapOpcode) == 0;
}

void RegisterItemProtocols(CDisposer& core) {
    // Each row gives an opcode, its packer and its reader. A null packer marks a message that is
    // only received, a null reader one that is only sent. Some opcodes share a reader, such as the
    // two sell and the two buy kinds, so a change to that reader affects both.
    static const ProtocolKindRow kKinds[] = {
        {RCM_ITEM_SELL, Flat_Bytes19, Unflat_ItemSell},
        {RCM_ITEM_SELL_EX, Flat_Bytes20, Unflat_ItemSell},
        {RCM_ITEM_DROP, Flat_Bytes11, Unflat_ItemDrop},
        {RCM_ITEM_DROP_MONEY, Flat_Bytes4, Unflat_ItemDropMoney},
        {RCM_ITEM_PICKUP, Flat_Bytes8, Unflat_ItemPickup},
        {RCM_ITEM_PICKED_UP, nullptr, Unflat_ItemPickedUp},
        {RCM_ITEM_MONEY_CHANGED, Flat_Empty, Unflat_ItemMoneyChanged},
        {RCM_ITEM_MOVE, Flat_ItemMove, Unflat_ItemMove},
        {RCM_ITEM_SPLIT, Flat_Bytes13, Unflat_ItemSplit},
        {RCM_ITEM_MERGE_STACK, Flat_Bytes21, Unflat_ItemMergeStack},
        {RCM_ITEM_SWAP, Flat_ItemSwap, Unflat_ItemSwap},
        {RCM_ITEM_EQUIP, Flat_Bytes11, Unflat_ItemEquip},
        {RCM_ITEM_EQUIP_NOTICE, nullptr, Unflat_ItemEquipNotice},
        {RCM_ITEM_UNEQUIP, Flat_Bytes12, Unflat_ItemUnequip},
        {RCM_ITEM_UNEQUIP_NOTICE, nullptr, Unflat_ItemUnequipNotice},
        {RCM_ITEM_SWAP_EQUIP, Flat_Bytes20, Unflat_ItemSwapEquip},
        {RCM_ITEM_SWAP_EQUIP_NOTICE, nullptr, Unflat_ItemSwapEquipNotice},
        {RCM_ITEM_QUEST_ITEM, nullptr, Unflat_ItemQuestItem},
        {RCM_ITEM_DESTROY, Flat_Bytes11, Unflat_ItemDestroy},
        {RCM_ITEM_BUY, Flat_Bytes20, Unflat_ItemBuy},
        {RCM_ITEM_BUY_EX, Flat_Bytes21, Unflat_ItemBuy},
        {RCM_ITEM_BUY_DISCOUNT, Flat_Bytes26, Unflat_ItemBuyDiscount},
        {RCM_ITEM_FANTASY_EXCHANGE, Flat_Bytes10, Unflat_ItemFantasyExchange},
        {RCM_ITEM_TRANSCENDENCE_MALL_BUY, Flat_TranscendenceMallBuy, Unflat_ItemTranscendenceMallBuy},
        {RCM_ITEM_USE, Flat_Bytes10, Unflat_ItemUse},
        {RCM_GUILD_SEND_MONEY, Flat_Bytes8, Unflat_GuildMoneyTransfer},
        {RCM_BANK_WITHDRAW, Flat_Bytes9, Unflat_BankWithdraw},
        {RCM_COSTUME_BANK_WITHDRAW, Flat_Bytes9, Unflat_CostumeBankWithdraw},
        {RCM_CONSIGN_STORAGE_TAKE, Flat_Bytes8, Unflat_ConsignStorageTake},
        {RCM_ITEM_MAGIC_BOX_TAKE, Flat_Bytes8, Unflat_MagicBoxTake},
        {RCM_GUILD_WAREHOUSE_WITHDRAW, Flat_Bytes12, Unflat_GuildWarehouseWithdraw},
        {kGuildWarehouseOpenOpcode, Flat_Bytes5, Unflat_GuildWarehouseOpen},
        {EIHItemEtc::kUseOpcode, Flat_Bytes30, Unflat_CountedItemUse},
        {RCM_BANK_DEPOSIT, Flat_Bytes15, Unflat_BankDeposit},
        {RCM_COSTUME_BANK_DEPOSIT, Flat_Bytes15, Unflat_CostumeDeposit},
        {RCM_BANK_DEPOSIT_MONEY, Flat_Bytes16, Unflat_BankDepositMoney},
        {RCM_BANK_WITHDRAW_MONEY, Flat_Bytes16, Unflat_BankWithdrawMoney},
        {RCM_GUILD_WAREHOUSE_DEPOSIT, Flat_Bytes12, Unflat_GuildDeposit},
        {RCM_GUILD_WAREHOUSE_DEPOSIT_MONEY, Flat_Bytes12, Unflat_GuildMoneyIn},
        {RCM_GUILD_WAREHOUSE_WITHDRAW_MONEY, Flat_Bytes12, Unflat_GuildMoneyOut},
        {kWarehouseMoveOpcode, Flat_Bytes12, Unflat_GuildWarehouseMove},
        {kWarehouseSplitOpcode, Flat_Bytes13, Unflat_GuildWarehouseSplit},
        {kWarehouseMergeOpcode, Flat_Bytes17, Unflat_GuildWarehouseMerge},
        {kWarehouseSwapOpcode, Flat_Bytes16, Unflat_GuildWarehouseSwap},
        {RCM_EVENT_ITEM_COUNT, nullptr, Unflat_EventItemCount},
        {RCM_EVENT_ITEM_LIST, Flat_Empty, Unflat_EventItemList},
        {RCM_EVENT_ITEM_PAGE, Flat_Bytes1, Unflat_EventItemPage},
        {RCM_MALL_ITEM_COUNT, nullptr, Unflat_MallItemCount},
        {RCM_MALL_ITEM_LIST, Flat_Empty, Unflat_MallItemList},
        {RCM_MALL_ITEM_PAGE, Flat_Bytes1, Unflat_MallItemPage},
        {RCM_EVENT_ITEM_GET, Flat_Bytes8, Unflat_EventItemGet},
        {RCM_MALL_ITEM_GET, Flat_Bytes8, Unflat_MallItemGet},
        {RCM_ITEM_EXCHANGE_MALL_GET, Flat_Bytes8, Unflat_ExchangeMallItemGet},
        {RCM_ITEM_EXCHANGE_SEND, Flat_Bytes307, Unflat_ExchangeSend},
        {RCM_ITEM_EXCHANGE_PAGE, Flat_Bytes1, Unflat_ExchangePage},
        {RCM_ITEM_EXCHANGE_WAITING, nullptr, Unflat_ExchangeWaiting},
        {RCM_INDUN_ITEM_UPDATE, Flat_Bytes8, Unflat_DungeonItemUpdate},
        // The carried side-container item into the bags: {type, target inventory, target slot}. (The
        // message table gives it no kind; without one the move could never be sent.)
        {RCM_ITEM_SIDE_CONTAINER_MOVE, Flat_Bytes6, nullptr},
    };
    // All rows are registered with the same flag. The number that comes back is only written to
    // the trace.
    const int registered = RegisterProtocolKinds(core, kKinds, kProtoFlagLink0);
    char line[96];
    std::snprintf(line, sizeof line, "item messages: %d kinds registered (0x1501-0x151B, container takes)", registered);
    DeveloperTrace(line);
}
