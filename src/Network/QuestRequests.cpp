/*
 * Builds each quest or achievement request as a chain on a temporary worldmsg::Request, where the
 * order of the calls is the order of the fields in the body, and returns what Send reports.
 */
#include "Network/QuestRequests.h"

#include "Network/PartyMessages.h"
#include "Network/QuestProgressMessages.h"
#include "Network/WorldMessageKit.h"

int SendAchieveObjectiveDone(int32_t achieveId, uint8_t index) {
    return worldmsg::Request().U32(uint32_t(achieveId)).U8(index).Send(kAchieveObjectiveDoneOpcode);
}

int SendAchieveAccept(int32_t achieveId) { return worldmsg::Request().U32(uint32_t(achieveId)).Send(kAchieveAcceptOpcode); }

int SendAchieveDrop(int32_t achieveId) { return worldmsg::Request().U32(uint32_t(achieveId)).Send(kAchieveDropOpcode); }

int SendPartyQuestShare(uint32_t partyId, int32_t questId) {
    return worldmsg::Request().U32(partyId).U32(uint32_t(questId)).Send(kPartyQuestShareOpcode);
}

// The body is the share request's two ids plus the answer byte: 4 + 4 + 1 = 9.
int SendPartyQuestShareReply(uint32_t partyId, int32_t questId, uint8_t answer) {
    return worldmsg::Request().U32(partyId).U32(uint32_t(questId)).U8(answer).Send(kPartyQuestShareReplyOpcode);
}
