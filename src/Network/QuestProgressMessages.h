#pragma once
// Quest objective progress after map login: the server's answer that an objective is done and its
// kill-count notices. The quest manager keeps what they say.
#include "Network/Disposer.h"

#include <cstdint>

constexpr uint32_t kQuestObjectiveDoneOpcode = 0x1A04;
constexpr uint32_t kQuestObjectiveCountOpcode = 0x1A06;

int Unflat_QuestObjectiveDone(CProtocolData* packet);
int Unflat_QuestObjectiveCount(CProtocolData* packet);

void RegisterQuestProgressProtocols(CDisposer& core);
