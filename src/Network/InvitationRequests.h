#pragma once
// The answers the invitation boxes send: the friend invitation's (0x1004), the party invitations'
// (0x1702, 0x170D, 0x1712) and the party summon's (0x1719). Each writes its body field by field and
// returns 0 when the network core took it, 1 when it did not.
#include "Network/NuvorID.h"
#include "Network/MessengerMessages.h"

#include <cstdint>

constexpr uint32_t kFriendRequestOpcode = messenger::kFriendRequestOpcode;
constexpr uint32_t kPartyInviteReplyOpcode = 0x1702;
constexpr uint32_t kPartyInviteNameReplyOpcode = 0x170D;
constexpr uint32_t kPartyMatchingReplyOpcode = 0x1712;
constexpr uint32_t kPartyTeleportToLeaderOpcode = 0x1719;

// 5 bytes: u8 answer (1 yes, 0 no), the inviter's id.
int SendFriendInviteAnswer(uint8_t answer, uint32_t inviterId);
// 9 bytes each: u8 answer, the invitation's id (the inviter for 0x1702), the answering player's id.
int SendPartyInviteReply(uint8_t answer, uint32_t inviterId, uint32_t ownId);
int SendPartyInviteNameReply(uint8_t answer, uint32_t invitationId, uint32_t ownId);
// 10 bytes: u8 the matching's flag, u8 answer, the invitation's id, the answering player's id.
int SendPartyMatchingReply(bool flag, uint8_t answer, uint32_t invitationId, uint32_t ownId);
// 27 bytes: u8 1 on OK, the summon's four values, the summon scroll's key, u8 inventory, u8 slot
// (zeros without a scroll).
struct PartySummonAnswer {
    bool accept = false;
    int32_t summon[4] = {};
    NuvorID2 scroll;
    uint8_t inventory = 0, slot = 0;
};
int SendPartySummonAnswer(const PartySummonAnswer& answer);
