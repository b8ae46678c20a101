/*
 * Builds the bodies of the guild requests and hands each one to Send with its opcode. Fields go
 * out in the order of the chained calls, so that order, together with each field's width, is the
 * message layout. Text is written into fields of fixed width padded with zeros, which keeps
 * whatever follows at a constant offset. The functions keep no state between calls and do not
 * check ids, grades or modes; the callers answer for those. Each returns what Send returned.
 */
#include "Network/GuildRequests.h"

#include "Guild/GuildDataManager.h"
#include "Network/SkillMessages.h"
#include "Network/WorldMessageKit.h"

#include <algorithm>
#include <cstring>
#include <vector>

int SendGuildFound(const GuildFoundRequest& request) {
    worldmsg::Request body;
    // Measuring through c_str() stops at the first zero byte, even one inside the string. The cap
    // of one less than the field leaves at least one terminating zero, and an empty name gives a
    // field of zeros.
    const size_t length = std::min<size_t>(std::strlen(request.name.c_str()), kGuildNameField - 1);
    for (size_t i = 0; i < size_t(kGuildNameField); ++i) body.U8(i < length ? uint8_t(request.name[i]) : 0);
    body.U32(request.npcType).U32(request.npcId);
    // The flag picks both the opcode and the body length: without it the quest value is ignored
    // and the body ends after the npc id.
    if (!request.withQuest) return body.Send(kGuildFoundOpcode);
    return body.U32(request.quest).Send(kGuildFoundWithQuestOpcode);
}

int SendGuildJoinRequest(uint32_t playerId, uint32_t ownId) {
    return worldmsg::Request().U32(playerId).U32(ownId).Send(kGuildJoinRequestOpcode);
}

// The own id comes before the inviter's, while SendGuildJoinRequest puts the other player first.
// Both are uint32_t, so swapped arguments would compile unnoticed.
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

// The place needs 16 bits because the chart's tenth row holds 2^9 = 512 places, more than a byte
// can count. Nothing is checked here; guildmsg::IsChartPlace is the test for a valid pair.
int SendGuildChartPlace(uint32_t characterId, uint8_t level, uint16_t place) {
    return worldmsg::Request().U32(characterId).U8(level).U16(place).Send(kGuildChartPlaceOpcode);
}

int SendOldGuildNamedMember(uint32_t characterId) {
    return worldmsg::Request().U32(characterId).Send(kOldGuildNamedMemberOpcode);
}

int SendOldGuildDisband() { return worldmsg::Request().Send(kGuildOldSkillRefreshOpcode); }

// Rights go before grade, and as both are single bytes the compiler cannot catch an exchange.
int SendOldGuildSetMember(uint32_t characterId, uint8_t rights, uint8_t grade) {
    return worldmsg::Request().U32(characterId).U8(rights).U8(grade).Send(kOldGuildSetMemberOpcode);
}

// The cast keeps the bit pattern, so an id of -1 travels as 0xFFFFFFFF.
int SendGuildMarkRequest(int32_t guildId) { return worldmsg::Request().U32(uint32_t(guildId)).Send(kGuildMarkRequestOpcode); }

int SendGuildWarGuildsRequest() { return worldmsg::Request().Send(kGuildWarGuildsOpcode); }

int SendGuildWarListRequest(uint8_t which) { return worldmsg::Request().U8(which).Send(kGuildWarListOpcode); }

int SendGuildWarSituationRequest(uint8_t which) {
    return worldmsg::Request().U8(which).Send(kGuildWarSituationOpcode);
}

int SendGuildExpel(uint32_t characterId) { return worldmsg::Request().U32(characterId).Send(kGuildExpelOpcode); }

namespace {

// A text field of width bytes: the text cut at a character's boundary to width - 1, zero-filled.
worldmsg::Request& TextField(worldmsg::Request& request, const std::string& text, size_t width) {
    // The buffer starts as zeros and the copy is limited to width - 1, so the last byte stays zero
    // as terminator. Width must be at least 1, or the unsigned subtraction wraps.
    std::vector<uint8_t> field(width, 0);
    GuildDataManager::CopyTextField(field.data(), width - 1, text);
    return request.Bytes(field.data(), field.size());
}

int SendTextField(uint32_t opcode, const std::string& text, size_t width) {
    worldmsg::Request request;
    // TextField returns the request it was given, so the named local must live until Send has run;
    // a temporary would not bind to its non-const reference.
    return TextField(request, text, width).Send(opcode);
}

// Room for 100 bytes of text and a closing zero; a text of 150 bytes is cut to 100 or fewer.
// Changing it moves every field written after such a text.
constexpr size_t kEntryTextField = 101;

}  // namespace

int SendGuildFindMember(const std::string& name) { return SendTextField(kGuildFindMemberOpcode, name, kGuildMemberNameField); }

int SendGuildSetAuthority(uint32_t characterId, uint8_t authority) {
    return worldmsg::Request().U32(characterId).U8(authority).Send(kGuildSetAuthorityOpcode);
}

int SendGuildDissolve() { return worldmsg::Request().Send(kGuildDissolveOpcode); }

int SendGuildInfoRequest(uint8_t kind) { return worldmsg::Request().U8(kind).Send(kGuildGetInfoOpcode); }

int SendGuildInviteName(const std::string& name) { return SendTextField(kGuildInviteNameOpcode, name, kGuildMemberNameField); }

int SendGuildInviteName2(const std::string& name) { return SendTextField(kGuildInviteName2Opcode, name, kGuildMemberNameField); }

int SendGuildChangeGrade(uint32_t characterId) { return worldmsg::Request().U32(characterId).Send(kGuildChangeGradeOpcode); }

int SendGuildChangeGrade2(uint32_t characterId) {
    return worldmsg::Request().U32(characterId).Send(kGuildChangeGrade2Opcode);
}

int SendGuildNotice(const std::string& text) { return SendTextField(kGuildSetNoticeOpcode, text, kGuildNoticeField); }

int SendGuildAllyNotice(const std::string& text) { return SendTextField(kGuildSetAllyNoticeOpcode, text, kGuildNoticeField); }

int SendGuildMemberList() { return worldmsg::Request().Send(kGuildMemberListOpcode); }

int SendGuildMemberList2() { return worldmsg::Request().Send(kGuildMemberList2Opcode); }

int SendGuildOtherMemberList(uint32_t ownId) { return worldmsg::Request().U32(ownId).Send(kGuildOtherMemberListOpcode); }

int SendGuildRankInfo(uint32_t characterId) { return worldmsg::Request().U32(characterId).Send(kGuildRankInfoOpcode); }

int SendGuildRankFind(const std::string& name) { return SendTextField(kGuildRankFindOpcode, name, kGuildMemberNameField); }

// Uses the 101-byte entry field, not the kGuildNoticeField width of SendGuildNotice, so the two
// are not interchangeable.
int SendGuildMessageNotice(const std::string& text) { return SendTextField(kGuildMessageNoticeOpcode, text, kEntryTextField); }

int SendGuildBroadcast(const std::string& text, uint8_t first, uint8_t second) {
    worldmsg::Request request;
    // The text fills bytes 0 to 100 whatever its length, so the two flags sit at offsets 101 and
    // 102.
    return TextField(request, text, kEntryTextField).U8(first).U8(second).Send(kGuildBroadcastOpcode);
}

int SendGuildRankAdd(const std::string& name, uint8_t level, uint8_t classIndex, const std::string& text) {
    worldmsg::Request request;
    TextField(request, name, kGuildMemberNameField).U8(level).U8(classIndex);
    return TextField(request, text, kEntryTextField).Send(kGuildRankAddOpcode);
}

int SendGuildRankDelete(const std::string& name) { return SendTextField(kGuildRankDeleteOpcode, name, kGuildMemberNameField); }

int SendGuildBulletin(const std::string& text) { return SendTextField(kGuildBulletinOpcode, text, kEntryTextField); }

// Items beyond kGuildDonationMaxItems are dropped without notice, and the count byte gives the
// number actually written. An empty span still sends a full block with count 0.
int SendGuildDonation(std::span<const GuildDonatedItem> items) {
    const size_t count = std::min(items.size(), size_t(kGuildDonationMaxItems));
    worldmsg::Request request;
    request.U8(uint8_t(count));
    for (size_t i = 0; i < count; ++i) request.U32(items[i].type).U32(items[i].id).U8(items[i].inven).U8(items[i].slot);
    // Pads the body to a constant size: three items take 1 + 3 * 10 = 31 bytes, and zeros fill the
    // rest. The block size must be at least 1 + 10 * kGuildDonationMaxItems, since the subtraction
    // is unsigned.
    return request.Zeros(size_t(kGuildDonationBlockSize) - request.Data().size()).Send(kGuildDonationOpcode);
}

// Carries one zero byte instead of an empty body, as do the log request and the two clear requests
// below.
int SendGuildRankEntriesRequest() { return worldmsg::Request().U8(0).Send(kGuildRankEntriesOpcode); }

int SendGuildDonationLogRequest() { return worldmsg::Request().U8(0).Send(kGuildDonationLogOpcode); }

int SendGuildDonationLogClear() { return worldmsg::Request().U8(0).Send(kGuildDonationLogClearOpcode); }

int SendGuildBulletinClear() { return worldmsg::Request().U8(0).Send(kGuildBulletinClearOpcode); }

int SendGuildRate(int32_t rate) { return worldmsg::Request().U32(uint32_t(rate)).Send(kGuildRateOpcode); }

// wallnet: the guild point purchase.
int SendGuildPointBuy(uint8_t mode, int64_t amount) {
    // The amount is sent as 64 bits with its sign bits unchanged, so a negative value would go out
    // as a huge unsigned one.
    return worldmsg::Request().U8(mode).U64(uint64_t(amount)).Send(kGuildPointBuyOpcode);
}
