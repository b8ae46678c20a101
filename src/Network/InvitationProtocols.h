#pragma once
// Invitations answered through message boxes: party invitations (0x1701,
// 0x170C) and their replies (0x1702, 0x170D, 0x1712), the party summon's answer (0x1719) and the
// player trade (0x1901-0x1908): the invitation, its answer, the offers, confirmation, cancel and
// the exchange.
#include "Network/Disposer.h"
#include "Network/InvitationRequests.h"
#include "Network/TradeRequests.h"

constexpr uint32_t kPartyInviteOpcode = 0x1701;
constexpr uint32_t kPartyInviteNameOpcode = 0x170C;
constexpr uint32_t kPartyMatchingInviteOpcode = 0x1711;

// people: the trade notices, kept whole (as their bodies came) for the trade window (35) and told to
// it, which applies them; the item slots' part of an offer's answer is the model's.
namespace trademsg {
enum Change : int {
    kTradeAsked = 270,   // 8 bytes: the requester's id and the target's id
    kTradeAnswered,      // 10 bytes: result, accepted flag, the two players' ids
    kTradeItemAdded,     // 67 bytes: result, the side's player id, the trade slot, the item record
    kTradeMoneySet,      // 13 bytes: result, the side's player id, the amount
    kTradeItemRemoved,   // 6 bytes: result, the side's player id, the trade slot
    kTradeCancelled,     // the reason
    kTradeConfirmed,     // 5 bytes: 1 byte not read, the confirming player's id
    kTradeCompleted,     // the new money, the record count, the records
};
}  // namespace trademsg

void RegisterInvitationProtocols(CDisposer& core);

int Unflat_PartyInvite(CProtocolData* packet);
int Unflat_PartyInviteName(CProtocolData* packet);
int Unflat_TradeRequest(CProtocolData* packet);
int Unflat_TradeAnswer(CProtocolData* packet);
int Unflat_TradeAddItem(CProtocolData* packet);
int Unflat_TradeSetMoney(CProtocolData* packet);
int Unflat_TradeRemoveItem(CProtocolData* packet);
int Unflat_TradeCancel(CProtocolData* packet);
int Unflat_TradeConfirm(CProtocolData* packet);
int Unflat_TradeComplete(CProtocolData* packet);
int Unflat_PartyInviteReply(CProtocolData* packet);
int Unflat_PartyInviteNameReply(CProtocolData* packet);
int Unflat_PartyMatchingInvite(CProtocolData* packet);
int Unflat_PartyMatchingReply(CProtocolData* packet);
int Unflat_PartyTeleportToLeader(CProtocolData* packet);
