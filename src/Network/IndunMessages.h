#pragma once
// The instance-dungeon answers of group 0x25 that drive the game frame's dungeon object: the entry
// chain, the stage events, the elemental steps and the mission kind's answers.
#include "item/QrItem.h"

#include <cstdint>
#include <string>
#include <vector>

class CDisposer;
class MessageBody;
class CProtocolData;

// The dungeon's information, stage, reward, notice, score and mark answers (the entry chain's and the
// elemental steps' opcodes are the dungeon classes').
enum IndunNoticeOpcode : uint32_t {
    kIndunInfoOpcode = 0x2503,
    kIndunInfoBOpcode = 0x2504,
    kIndunEventCOpcode = 0x250C,
    kIndunEventBOpcode = 0x250D,
    kIndunClearRewardOpcode = 0x250E,
    kIndunReserved10Opcode = 0x2510,
    kIndunDiceResultOpcode = 0x2511,
    kIndunNoticeNameOpcode = 0x2514,
    kIndunNoticeTypeOpcode = 0x2515,
    kIndunNoticeIgnoredOpcode = 0x2517,
    kIndunRequest18Opcode = 0x2518,
    kIndunEffectOpcode = 0x2519,
    kIndunScoreOpcode = 0x251D,
    kIndunEntityMarkOpcode = 0x251E,
    kIndunClosedOpcode = 0x2522,
    kIndunRankSubOpcode = 0x2523,
    kIndunRankAlertOpcode = 0x2525,
    kIndunEntityEffectOpcode = 0x2526,
    kIndunNotice27Opcode = 0x2527,
    kIndunClearedOpcode = 0x2529,
};

// What the dungeon windows read of the answers: the point shop's purchase (window 430), the ranking
// records (431, 432) and the new rank's notice (433). Each answer is kept here, then its window told.
struct IndunBoard {
    struct Purchase {
        uint32_t code = 0;
        QR_ITEM item;
        int64_t points = 0;
    } purchase;
    std::vector<uint8_t> ranks;      // 0x2521's record, whole
    std::vector<uint8_t> ownResult;  // 0x2523's record, whole
    struct RankAlert {
        std::string name;
        int rank = 0;
    } rankAlert;
};
IndunBoard& GetIndunBoard();

// What the dungeon windows are told.
namespace indun {
enum Change : int { kPurchase, kRanks, kOwnResult, kRankAlert };
}  // namespace indun

void RegisterIndunProtocols(CDisposer& core);
// Answers registered with their requests elsewhere (the NPC menu's rows).
int Unflat_IndunEnterParty(CProtocolData* packet);
int Unflat_IndunDiceStart(CProtocolData* packet);
int Unflat_IndunMissionResult(CProtocolData* packet);
int Unflat_IndunLeavePosition(CProtocolData* packet);
int Unflat_IndunList(CProtocolData* packet);
int Unflat_IndunRank(CProtocolData* packet);
// Refills the open-dungeon list from a 0x251A or 0x252A body (only the entries the player may delete
// for the latter); the number kept.
int FillIndunList(const MessageBody& body, bool deletableOnly);
