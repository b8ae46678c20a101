#include "Network/GuildRequests.h"

#include "Network/SkillMessages.h"
#include "Network/WorldMessageKit.h"

#include <algorithm>
#include <cstring>

int SendGuildFound(const GuildFoundRequest& request) {
    worldmsg::Request body;
    const size_t length = std::min<size_t>(std::strlen(request.name.c_str()), kGuildNameField - 1);
    for (size_t i = 0; i < size_t(kGuildNameField); ++i) body.U8(i < length ? uint8_t(request.name[i]) : 0);
    body.U32(request.npcType).U32(request.npcId);
    if (!request.withQuest) return body.Send(kGuildFoundOpcode);
    return body.U32(request.quest).Send(kGuildFoundWithQuestOpcode);
}

int SendGuildJoinRequest(uint32_t playerId, uint32_t ownId) {
    return worldmsg::Request().U32(playerId).U32(ownId).Send(kGuildJoinRequestOpcode);
}

int SendGuildJoinAnswer(uint8_t answer, uint32_t ownId, uint32_t inviterId) {
    return worldmsg::Request().U8(answer).U32(ownId).U32(inviterId).Send(kGuildJoinAnswerOpcode);
}

int SendGuildLeave() { return worldmsg::Request().Send(kGuildLeaveOpcode); }

int SendAllianceReply(uint8_t answer, uint32_t guildId) {
    return worldmsg::Request().U8(answer).U32(guildId).Send(kAllianceReplyOpcode);
}

int SendGuildSecede() { return worldmsg::Request().Send(kGuildSecedeOpcode); }

int SendOldGuildInvite(uint32_t playerId) { return worldmsg::Request().U32(playerId).Send(kOldGuildInviteOpcode); }

int SendOldGuildInviteReply(uint8_t answer, uint32_t inviterId) {
    return worldmsg::Request().U8(answer).U32(inviterId).Send(kOldGuildInviteReplyOpcode);
}

int SendOldGuildLeave() { return worldmsg::Request().Send(kOldGuildLeaveOpcode); }

int SendGuildChartPlace(uint32_t characterId, uint8_t level, uint16_t place) {
    return worldmsg::Request().U32(characterId).U8(level).U16(place).Send(kGuildChartPlaceOpcode);
}

int SendOldGuildNamedMember(uint32_t characterId) {
    return worldmsg::Request().U32(characterId).Send(kOldGuildNamedMemberOpcode);
}

int SendOldGuildDisband() { return worldmsg::Request().Send(kGuildOldSkillRefreshOpcode); }

int SendOldGuildSetMember(uint32_t characterId, uint8_t rights, uint8_t grade) {
    return worldmsg::Request().U32(characterId).U8(rights).U8(grade).Send(kOldGuildSetMemberOpcode);
}

int SendGuildMarkRequest(int32_t guildId) { return worldmsg::Request().U32(uint32_t(guildId)).Send(kGuildMarkRequestOpcode); }

int SendGuildWarGuildsRequest() { return worldmsg::Request().Send(kGuildWarGuildsOpcode); }

int SendGuildWarListRequest(uint8_t which) { return worldmsg::Request().U8(which).Send(kGuildWarListOpcode); }

int SendGuildWarSituationRequest(uint8_t which) {
    return worldmsg::Request().U8(which).Send(kGuildWarSituationOpcode);
}
