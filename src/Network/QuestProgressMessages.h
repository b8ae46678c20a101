#pragma once
// Quest objective progress after map login: the server's answer that an objective is done and its
// kill-count notices. The quest manager keeps what they say.
#include "Network/Disposer.h"

#include <cstdint>

constexpr uint32_t kQuestObjectiveDoneOpcode = 0x1A04;
constexpr uint32_t kQuestObjectiveCountOpcode = 0x1A06;
// An achievement's finished objective: request {i32 id, byte index}, answer {byte result, i32 id, byte index}.
constexpr uint32_t kAchieveObjectiveDoneOpcode = 0x1A28;

int Unflat_QuestObjectiveDone(CProtocolData* packet);
int Unflat_QuestObjectiveCount(CProtocolData* packet);
int Unflat_AchieveObjectiveDone(CProtocolData* packet);

void RegisterQuestProgressProtocols(CDisposer& core);
