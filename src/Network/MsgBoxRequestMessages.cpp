/*
 * Applies the server's answers to item uses and dungeon requests: a card recharge, a recipe, a
 * dungeon ticket, the rooms open to a reset and a party member's dungeon state. A handler copies
 * the packet, lets the length check report and fail a short body, then passes the outcome to the
 * local player's item slots or party, either of which may be absent. The ticket request also takes
 * a net lock, which its answer releases. Dungeon error codes are mapped to texts at the end, next
 * to the registration.
 */
#include "Network/MsgBoxRequestMessages.h"

#include "Network/IndunMessages.h"
#include "Network/BankMessages.h"

#include "EntityObject/DungeonPoints.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/Disposer.h"
#include "Network/MessageBody.h"
#include "Network/NetLocker.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "Skill/PartyMgr.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/IndunTables.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <algorithm>

namespace {

constexpr int32_t kIndunMemberStateSize = 6;
// Negative as an int, because the top bit is set. It is returned for a refusal as well as for a
// short body, while the other handlers here fail with 1 and only on a short body.
constexpr int kIndunMemberStateFailure = int(0x80004005u);

// 0x2502: u8 result, u8 state, u32 member id.
int Unflat_IndunMemberState(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, kIndunMemberStateOpcode, kIndunMemberStateSize, "RCM_INDUN_MEMBER_STATE"))
        return kIndunMemberStateFailure;
    // The member's state is taken whatever the result: a refusal names the member's new state too.
    CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
    if (CPartyMember* member = party ? party->FindMember(body.U32(2)) : nullptr) member->dungeonState = body.U8(1);
    // Sent even when no party or member was found, and before the result is looked at, so a
    // refusal refreshes the list too.
    screens::TellWindow(screens::kIndunPartyListWindow, screens::kPartyChanged);
    const int result = body.U8(0);
    // Result 2 closes boxes and shows no error line; the other refusals do the opposite.
    if (result == 2) {
        screens::CloseBoxes(0, 21);
        return kIndunMemberStateFailure;
    }
    if (result != 0) {
        ShowIndunError(result);
        return kIndunMemberStateFailure;
    }
    return 0;
}

// 0x0353, 31 bytes: u32 code, u32 item type, u32 item id, u8 inventory, u8 slot, u8 count,
// u64 amount before, u64 card money after.
constexpr int32_t kCardRechargeAnswerSize = 31;

int Unflat_CardRechargeItem(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, kMsgBoxRechargeOpcode, kCardRechargeAnswerSize, "RCM_CARD_RECHARGE_ITEM")) return 1;
    if (!worldmsg::ContentOn(163)) return 0;
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    if (!slots) return 0;
    const uint32_t code = body.U32(0);
    // A refusal gives back the held item and clears the request before any line is posted. Only
    // codes 50 and 61 have a text; the rest end without one.
    if (code != 0) {
        slots->ReleasePendingItem();
        slots->ClearPendingRequest();
        if (code == 50) worldmsg::Post(worldmsg::Text(19082), 12);
        else if (code == 61) worldmsg::Post(worldmsg::Text(2113), 12);
        return 0;
    }
    // The fields are packed without padding: three u32 end at 12, three single bytes at 15, and
    // the two u64 start at 15 and 23 and end at 31, the size checked above.
    slots->PingRechargeResult(body.U32(4), body.U32(8), body.U8(12), body.U8(13), body.U8(14), int64_t(body.U64(15)),
                              int64_t(body.U64(23)));
    return 0;
}

// 0x2306, 1 byte: the recipe box's answer.
int Unflat_ProcessUse(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, kMsgBoxProcessOpcode, 1, "RCM_PROCESS_USE")) return 1;
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    if (!slots) return 0;
    if (const int result = body.U8(0)) {
        // The item is released before the error is shown, so that happens even when there is no
        // item manager to show it.
        slots->ReleaseUseItem();
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemProcessError(result);
        return 0;
    }
    slots->RecipeLearnedResult();
    worldmsg::Post(worldmsg::Text(6555), 12);
    return 0;
}

// 0x2528, 12 bytes: u8 result, u32 item type, u32 item id, u8 inventory, u8 slot, u8 stack left.
// The item at the answered place says whose answer it is: a kind-216 ticket or the kind-217
// restriction item.
constexpr int32_t kIndunTicketAnswerSize = 12;

// The reset request holds its lock until the answer.
int Flat_IndunTicket(CProtocolData* packet, const void* block) {
    // A request that could not be packed returns before the lock is taken, as no answer would come
    // to release it.
    if (Flat_Bytes15(packet, block) != 0) return 1;
    if (g_pNetLocker) g_pNetLocker->Lock(kMsgBoxIndunTicketOpcode);
    return 0;
}

int Unflat_IndunTicket(CProtocolData* packet) {
    // Unlocking comes before every check, so that a short body or a missing player cannot leave
    // the lock held.
    if (g_pNetLocker) g_pNetLocker->Unlock(kMsgBoxIndunTicketOpcode);
    MessageBody body(packet);
    if (MessageBodyTooShort(body, kMsgBoxIndunTicketOpcode, kIndunTicketAnswerSize, "RCM_INDUN_TICKET")) return 1;
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    if (!slots) return 0;
    NuvorItemSlotManager::ItemPart record;
    record.type = body.U32(1), record.id = body.U32(5);
    record.inven = body.U8(9), record.slot = body.U8(10), record.stack = body.U8(11);
    const NuvorItem* item = slots->GetItem(record.inven, record.slot);
    // The kind is copied out before the slots take the result, so the item is not touched after
    // they may have changed it. An empty place gives -1 and ends in the last branch, which only
    // releases the used item.
    const int kind = item ? item->GetAttribute(IAT_ITEM_TYPE) : -1;
    if (kind == 216) {
        slots->PetFeedResult(body.U8(0), record);
    } else if (kind == 217) {
        slots->PetFeedItem2Result(body.U8(0), record);
        // The window closes on a refusal too, since the result is not tested here.
        screens::CloseWindowLater(screens::kIndunRestrictDeleteWindow);
    } else {
        slots->ReleaseUseItem();
    }
    return 0;
}

// 0x252A, 1,108 bytes: the open-dungeon list (see FillIndunList). The rooms whose entry restriction
// may be reset fill the list store for window 435; with none the restriction item's use ends.
int Unflat_IndunTicketList(CProtocolData* packet) {
    MessageBody body(packet);
    // Only 28 bytes are required, not the full 1,108; the whole body goes to FillIndunList, which
    // returns how many rooms it took.
    if (MessageBodyTooShort(body, kMsgBoxIndunTicketListOpcode, 28, "RCM_INDUN_TICKET_LIST")) return 1;
    const int result = body.U8(0);
    // The order of the test matters: FillIndunList changes the list store, so it must run only for
    // a result of 0.
    if (result == 0 && FillIndunList(body, true) > 0) {
        screens::OpenWindow(screens::kIndunRestrictDeleteWindow);
        return 0;
    }
    if (result == 0) {
        EndPendingItemUse();
    } else if (NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr) {
        // This answer names no item, so the refusal is passed on with a default record.
        slots->PetFeedItem2Result(result, NuvorItemSlotManager::ItemPart());
    }
    return 0;
}

}  // namespace

int IndunErrorText(int code) {
    // Each range maps to consecutive texts: 9 gives 11754 and 21 gives 11766, then 23 carries on
    // with 11767. Code 22 splits that run because its text, 11779, lies elsewhere. Codes 0, 1 and
    // anything unlisted get 11803.
    if (code >= 9 && code <= 21) return 11754 + (code - 9);
    if (code >= 23 && code <= 31) return 11767 + (code - 23);
    if (code >= 35 && code <= 38) return 11790 + (code - 35);
    if (code >= 39 && code <= 42) return 11798 + (code - 39);
    switch (code) {
        case 2: return 11777;
        case 3: return 11776;
        case 4: return 11750;
        case 5: return 11778;
        case 6: return 11751;
        case 7: return 11752;
        case 8: return 11802;
        case 22: return 11779;
        case 32: return 11780;
        case 33: case 34: return 11789;
        case 43: return 11817;
        default: return 11803;
    }
}

// Since the mapping has a default text, an unknown code still posts a line.
void ShowIndunError(int code) { worldmsg::Post(worldmsg::Text(IndunErrorText(code)), 6); }

void RegisterMsgBoxRequestProtocols(CDisposer& core) {
    const uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, kMsgBoxRechargeOpcode, Flat_Bytes10, Unflat_CardRechargeItem, link0);
    RegisterProtocolKind(core, kMsgBoxProcessOpcode, Flat_Bytes10, Unflat_ProcessUse, link0);
    RegisterProtocolKind(core, kMsgBoxTradeSearchTicketOpcode, Flat_Bytes31, Unflat_RemoteBankTicket, link0);
    // The ticket needs its own packer: with the plain 15-byte one the request would go out without
    // the lock that the answer releases.
    RegisterProtocolKind(core, kMsgBoxIndunTicketOpcode, Flat_IndunTicket, Unflat_IndunTicket, link0);
    RegisterProtocolKind(core, kMsgBoxIndunTicketListOpcode, Flat_Bytes4, Unflat_IndunTicketList, link0);
    RegisterProtocolKind(core, kIndunMemberStateOpcode, Flat_Bytes1, Unflat_IndunMemberState, link0);
}
