#pragma once
// Opcode group 0x17: the party. Member lists, members joining and leaving, the party ending, the
// distribution mode, positions, the kill count, party matching, the loot division and the summons.
// The invitations and the answers their message boxes carry are in InvitationProtocols.
#include "Network/Disposer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PartyMemberRecord;

constexpr uint32_t kPartyListOpcode = 0x1703, kPartyListExOpcode = 0x1715, kPartyLootListOpcode = 0x1717;
// The party's notices, the leader's member-menu action and the summons.
constexpr uint32_t kPartyMemberAddedOpcode = 0x1704, kPartyMemberRemovedOpcode = 0x1706,
                   kPartyDisbandedOpcode = 0x1707, kPartyDistributionModeOpcode = 0x1709,
                   kPartyMemberPositionOpcode = 0x170A, kPartyPlayerModeOpcode = 0x170B,
                   kPartyKillCountOpcode = 0x170E, kPartyMenuActionOpcode = 0x1718,
                   kPartySummonRequestOpcode = 0x171A, kPartySummonNoticeOpcode = 0x171B;
constexpr int kPartyMemberRecordSize = 56, kPartyListSize = 340, kPartyListExSize = 345;

// The quest share offer (or its error) and a member's answer, for window 458; the loot division notice
// for window 382.
constexpr uint32_t kPartyQuestShareOpcode = 0x171C, kPartyQuestShareReplyOpcode = 0x171D;
constexpr int kPartyQuestShareSize = 13, kPartyQuestShareReplySize = 9, kPartyLootListSize = 1201;
// The matching list answer (0x1710), its longest form.
constexpr int kPartyMatchingPageSize = 728;
// The party matching's requests, 0 when the network core took them: the player's entry registered
// (0x170F, 41 bytes: its text, at most 40 bytes and never half a multi-byte character, zero-filled), a
// page of a band's list (0x1710, 3 bytes: u8 the band, i16 the page), the entry withdrawn (0x1713, 1
// byte, 0).
constexpr uint32_t kPartyMatchingRegisterOpcode = 0x170F, kPartyMatchingListOpcode = 0x1710,
                   kPartyMatchingWithdrawOpcode = 0x1713;
constexpr size_t kPartyMatchingTextMax = 40, kPartyMatchingBlockSize = 41;
void PartyMatchingRegisterBlock(const std::string& text, uint8_t (&block)[kPartyMatchingBlockSize]);
int SendPartyMatchingRegister(const std::string& text);
int SendPartyMatchingList(uint8_t band, int16_t page);
int SendPartyMatchingWithdraw();

// What the party windows are told (notices kept whole, codes and modes kept as values): the kill count
// (84), party matching (315), the loot mode (15), loot division (382) and quest sharing (458).
namespace party {
enum Change : int {
    kKillCount,
    kMatchingError,
    kMatchingList,
    kLootMode,
    kLootError,
    kLootDivision,
    kQuestShareOffer,
    kQuestShareAnswer,
};
}  // namespace party

void RegisterPartyProtocols(CDisposer& core);

// The 56-byte member record at at (the caller checked the size).
PartyMemberRecord ReadPartyMemberRecord(const uint8_t* at);

int Unflat_PartyList(CProtocolData* packet);
int Unflat_PartyListEx(CProtocolData* packet);
int Unflat_PartyMemberAdded(CProtocolData* packet);
int Unflat_PartyLeave(CProtocolData* packet);
int Unflat_PartyMemberRemoved(CProtocolData* packet);
int Unflat_PartyDisbanded(CProtocolData* packet);
int Unflat_PartyDistribution(CProtocolData* packet);
int Unflat_PartyMemberPosition(CProtocolData* packet);
int Unflat_PartyPlayerMode(CProtocolData* packet);
int Unflat_PartyKillCount(CProtocolData* packet);
int Unflat_PartyMatchingRegister(CProtocolData* packet);
int Unflat_PartyMatchingList(CProtocolData* packet);
int Unflat_PartyMatchingSummon(CProtocolData* packet);
int Unflat_PartyLootStake(CProtocolData* packet);
int Unflat_PartyLootList(CProtocolData* packet);
int Unflat_PartySummonRequest(CProtocolData* packet);
int Unflat_PartyQuestShare(CProtocolData* packet);
int Unflat_PartyQuestShareReply(CProtocolData* packet);

// wallnet: the loot division's request (window of the party's loot stake). 0x1716, 199 bytes: u8 the
// kind, u32 the character's id, i64 the money staked, three QR_ITEM records (the staked items; an
// empty record, bag and slot 255, for none), u8 1 confirmed, u8 the choice, u8 1 chosen.
class NuvorItem;
constexpr int kLootStakeSlots = 3;
struct LootStakeRequest {
    uint8_t kind = 0;
    uint32_t characterId = 0;
    int64_t stake = 0;
    const NuvorItem* items[kLootStakeSlots] = {};
    bool confirmed = false;
    uint8_t choice = 0;
    bool chosen = false;
};
int SendLootStake(const LootStakeRequest& request);
