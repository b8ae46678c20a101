#pragma once
// Opcode group 0x17: the party. Member lists, members joining and leaving, the party ending, the
// distribution mode, positions, the kill count, party matching, the loot division and the summons.
// The invitations and the answers their message boxes carry are in InvitationProtocols.
#include "Network/Disposer.h"

#include <vector>

struct PartyMemberRecord;

constexpr uint32_t kPartyListOpcode = 0x1703, kPartyListExOpcode = 0x1715, kPartyLootListOpcode = 0x1717;
constexpr int kPartyMemberRecordSize = 56, kPartyListSize = 340, kPartyListExSize = 345;

constexpr uint32_t kQuestShareOpcode = 0x171C, kQuestShareReplyOpcode = 0x171D;
constexpr int kQuestShareNoticeSize = 13, kQuestShareReplyNoticeSize = 9;

// 0x171C from the server: a member offers a quest to this client (error 0), or the offer this client
// made failed for the member named (error not 0).
struct QuestShareOfferNotice {
    uint32_t sharerId = 0;
    uint32_t memberId = 0;
    uint32_t questId = 0;
    uint8_t error = 0;
};
// 0x171D from the server: a member's answer to this client's offer.
struct QuestShareAnswerNotice {
    uint32_t memberId = 0;
    uint32_t questId = 0;
    uint8_t accepted = 0;
};
// The quest window (458) takes the quest-sharing notices through these two operations. Its requests
// go out as 0x171C {u32 party id, u32 quest id} and 0x171D {u32 party id, u32 quest id, u8 answer:
// 0 accept, 42 decline}, packed as the caller's block.
class CQuestShareReceiver {
public:
    static constexpr int kWindowId = 458;
    virtual ~CQuestShareReceiver() = default;
    virtual void OnShareRequestNotice(const QuestShareOfferNotice& notice) = 0;
    virtual void OnShareAnswerNotice(const QuestShareAnswerNotice& notice) = 0;
};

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
int Unflat_QuestShareOffer(CProtocolData* packet);
int Unflat_QuestShareAnswer(CProtocolData* packet);
