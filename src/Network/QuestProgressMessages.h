#pragma once
// The quest messages after map login: accept, objective reports and counts, give up, complete,
// time notices, the timed-ranking event and list, and the achievement objective answer. The quest
// manager owns what they say.
#include "Network/Disposer.h"

#include <cstdint>

constexpr uint32_t kQuestAcceptOpcode = 0x1A03;         // request {u32 id}; answer {u8 result, u32 id}
constexpr uint32_t kQuestObjectiveDoneOpcode = 0x1A04;  // request {u32 id, u8 index}; answer {u8, u32 id, u8 position}
constexpr uint32_t kQuestGiveUpOpcode = 0x1A05;         // request {u32 id}; answer {u32 id, u8 refused}
constexpr uint32_t kQuestObjectiveCountOpcode = 0x1A06; // notice {u32 id, u8 position, u16 count}
constexpr uint32_t kQuestRequest16Opcode = 0x1A07;      // 16 bytes; the client has no sender
constexpr uint32_t kQuestCompleteOpcode = 0x1A09;       // request 32 bytes; answer {u8 result, u32 id}
constexpr uint32_t kQuestTimeOpcode = 0x1A0A;           // notice {u32 id, i16 index, u16 seconds, u8 timed out}
constexpr uint32_t kQuestClassChangeOpcode = 0x180B;    // request 16 bytes (registered with its answer elsewhere)
constexpr uint32_t kQuestEventOpcode = 0x181A;          // notice {u32 id, u32 type, 4 bytes}
constexpr uint32_t kQuestRankingOpcode = 0x181B;        // request {i32 id, i32 mode}; answer 423 bytes
// An achievement's finished objective: request {i32 id, byte index}, answer {byte result, i32 id, byte index}.
constexpr uint32_t kAchieveObjectiveDoneOpcode = 0x1A28;
constexpr uint32_t kAchieveCompleteOpcode = 0x1A27;

int Unflat_QuestAccept(CProtocolData* packet);
int Unflat_QuestObjectiveDone(CProtocolData* packet);
int Unflat_QuestGiveUp(CProtocolData* packet);
int Unflat_QuestObjectiveCount(CProtocolData* packet);
int Unflat_QuestComplete(CProtocolData* packet);
int Unflat_QuestTime(CProtocolData* packet);
int Unflat_QuestEvent(CProtocolData* packet);
int Unflat_QuestRanking(CProtocolData* packet);
int Unflat_AchieveObjectiveDone(CProtocolData* packet);

void RegisterQuestProgressProtocols(CDisposer& core);
