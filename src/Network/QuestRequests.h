#pragma once
// The requests the quest and achievement windows send (the opcodes stand with their answers in
// QuestProgressMessages.h and PartyMessages.h). Each writes its body field by field and returns 0 when
// the network core took it, 1 when it did not.
#include <cstdint>

// 0x1A28, 5 bytes: the achievement's id, u8 the objective's index (its success popup's OK).
int SendAchieveObjectiveDone(int32_t achieveId, uint8_t index);
// 4 bytes: the achievement's id; 0x1A24 takes it on, 0x1A25 gives it up.
int SendAchieveAccept(int32_t achieveId);
int SendAchieveDrop(int32_t achieveId);
// 0x171C, 8 bytes: the party's id, the quest's id (the quest offered to the party).
int SendPartyQuestShare(uint32_t partyId, int32_t questId);
// 0x171D, 9 bytes: the party's id, the quest's id, u8 the answer.
int SendPartyQuestShareReply(uint32_t partyId, int32_t questId, uint8_t answer);
