#pragma once
// The quest messages after map login: accept, objective reports and counts, give up, complete,
// time notices, the timed-ranking event and list, and the achievement objective answer. The quest
// manager owns what they say.
#include "Network/Disposer.h"
#include "Network/CharacterClassMessages.h"

#include <cstdint>

constexpr uint32_t kQuestAcceptOpcode = 0x1A03;         // request {u32 id}; answer {u8 result, u32 id}
constexpr uint32_t kQuestObjectiveDoneOpcode = 0x1A04;  // request {u32 id, u8 index}; answer {u8, u32 id, u8 position}
constexpr uint32_t kQuestGiveUpOpcode = 0x1A05;         // request {u32 id}; answer {u32 id, u8 refused}
constexpr uint32_t kQuestObjectiveCountOpcode = 0x1A06; // notice {u32 id, u8 position, u16 count}
constexpr uint32_t kQuestRequest16Opcode = 0x1A07;      // 16 bytes; the client has no sender
constexpr uint32_t kQuestCompleteOpcode = 0x1A09;       // request 32 bytes; answer {u8 result, u32 id}
constexpr uint32_t kQuestTimeOpcode = 0x1A0A;           // notice {u32 id, i16 index, u16 seconds, u8 timed out}
constexpr uint32_t kQuestClassChangeOpcode = kChangeClassOpcode;   // request 16 bytes (registered with its answer elsewhere)
constexpr uint32_t kQuestEventOpcode = 0x181A;          // notice {u32 id, u32 type, 4 bytes}
constexpr uint32_t kQuestRankingOpcode = 0x181B;        // request {i32 id, i32 mode}; answer 423 bytes
// An achievement's finished objective: request {i32 id, byte index}, answer {byte result, i32 id, byte index}.
constexpr uint32_t kAchieveObjectiveDoneOpcode = 0x1A28;
constexpr uint32_t kAchieveCompleteOpcode = 0x1A27;      // answer {u8 result, i32 id, i32 completion time}
constexpr uint32_t kAchieveAcceptOpcode = 0x1A24;        // request {i32 id}; answer {u8 result, i32 id}
constexpr uint32_t kAchieveDropOpcode = 0x1A25;          // request {i32 id}; answer {u8 result, i32 id}
constexpr uint32_t kAchieveObjectiveCountOpcode = 0x1A26; // notice {i32 id, u8 index, u16 count}
constexpr uint32_t kAchieveRemovedOpcode = 0x1A2D;       // notice {i32 id}
constexpr uint32_t kSetTitleOpcode = 0x1A2A;             // request {i32 title id}; answer {u8, u32 title id, status}
constexpr uint32_t kSetTitleNoticeOpcode = 0x1A2B;       // notice {u8 result, u32 type word, u32 id, u32 title id}

int Unflat_QuestAccept(CProtocolData* packet);
int Unflat_QuestObjectiveDone(CProtocolData* packet);
int Unflat_QuestGiveUp(CProtocolData* packet);
int Unflat_QuestObjectiveCount(CProtocolData* packet);
int Unflat_QuestComplete(CProtocolData* packet);
int Unflat_QuestTime(CProtocolData* packet);
int Unflat_QuestEvent(CProtocolData* packet);
int Unflat_QuestRanking(CProtocolData* packet);
int Unflat_AchieveObjectiveDone(CProtocolData* packet);
int Unflat_AchieveAccept(CProtocolData* packet);
int Unflat_AchieveDrop(CProtocolData* packet);
int Unflat_AchieveObjectiveCount(CProtocolData* packet);
int Unflat_AchieveComplete(CProtocolData* packet);
int Unflat_AchieveRemoved(CProtocolData* packet);
int Unflat_SetTitle(CProtocolData* packet);
int Unflat_SetTitleNotice(CProtocolData* packet);

// The title window's (445) achievement answers: the achievement a start, give-up, claim or removal
// names, and a claim's completion time; kept here, then the window told.
struct AchieveAnswer {
    int32_t id = 0;
    int32_t completionTime = 0;
};
AchieveAnswer& LastAchieveAnswer();
namespace achieve {
enum Change : int { kStarted, kGivenUp, kClaimed, kRemoved, kLoginListsReady };
}  // namespace achieve

void RegisterQuestProgressProtocols(CDisposer& core);

// The title worn (kSetTitleOpcode), 4 bytes: i32 the title's id (-1 none); 0 when the core took it.
int SendSetTitle(int32_t titleId);
