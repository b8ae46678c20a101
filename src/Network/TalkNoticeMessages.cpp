/*
 * Decodes the chat group's presence, guild and talk messages and builds the four outgoing talk
 * requests. A handler defined here checks the body's length before reading fixed offsets, then
 * posts a chat line, calls the guild model or hands a TalkNotice to the talk window; it returns 0
 * even when it drops a short body. Talk notices travel through one shared slot: TellTalks
 * overwrites LastTalkNotice() and then tells the window which kind of change took place. Messages
 * reach the handlers once RegisterTalkNoticeProtocols has tied them to their opcodes, and the Send
 * functions depend on the packers registered there.
 */
#include "Network/TalkNoticeMessages.h"
#include "utility/ScreenIds.h"

#include "EntityObject/PlayerEntity.h"
#include "utility/ScreenPort.h"
#include "Guild/GuildDataManager.h"
#include "Network/ChatProtocols.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "tables/TextMgr.h"
#include "utility/LittleEndian.h"

#include <algorithm>

namespace {

// Byte widths of the name fields inside the bodies. Later offsets follow from them: an id at 0 and
// a name at 4 put the next field at 4 + 21 = 25.
constexpr int32_t kTalkName = 21, kTalkGuildName = 18;

void TalkLine(const std::string& text, short type) {
    screens::PostLine(text, type);
}

// 26 bytes: character id, name, state.
int Unflat_Presence(CProtocolData* packet) {
    const MessageBody body(packet);
    if (!body.Has(0, 26)) return 0;
    const uint32_t id = body.U32(0);
    const std::string name = body.Text(4, kTalkName);
    // State 1 posts text 7564, but not for the own character and not while there is no player
    // entity. Any other state value falls through to text 7565, where neither test is made.
    if (body.U8(25) == 1) {
        const CPlayer* self = g_pPlayerEntity;
        if (self && id != self->GetCharacterId()) TalkLine(name + texts::Text(7564), 22);
        return 0;
    }
    TalkLine(name + texts::Text(7565), 22);
    return 0;
}

// The guild notices that need the game and the guild model.
GuildDataManager* GuildInGame() { return IsGameStarted() ? g_pGuildDataMgr : nullptr; }

// 4 bytes: the removed guild's id.
int Unflat_GuildRemoved(CProtocolData* packet) {
    const MessageBody body(packet);
    // Needs the guild model but not a started game, unlike the handlers that go through
    // GuildInGame.
    if (g_pGuildDataMgr && body.Has(0, 4)) g_pGuildDataMgr->OnGuildDissolved2(body.I32(0));
    return 0;
}

// 47 bytes (48 with the flag): member id, member name, guild id, guild name.
struct GuildMemberNotice {
    // The numbers and the flag have no defaults and stay indeterminate until ReadMemberNotice
    // returns true, so a notice may be passed on only after that test.
    uint32_t member;
    std::string name;
    int32_t guild;
    std::string guildName;
    bool flag;
};

// Reads the layout shared by the three member notices: id at 0, name at 4, guild id at 25, guild
// name at 29, and the flag at 29 + 18 = 47, hence 47 bytes without it and 48 with it. On a short
// body it returns false and leaves out untouched; without the flag, out.flag becomes false.
bool ReadMemberNotice(const MessageBody& body, bool withFlag, GuildMemberNotice& out) {
    if (!body.Has(0, withFlag ? 48 : 47)) return false;
    out.member = body.U32(0);
    out.name = body.Text(4, kTalkName);
    out.guild = body.I32(25);
    out.guildName = body.Text(29, kTalkGuildName);
    out.flag = withFlag && body.U8(47) != 0;
    return true;
}

int Unflat_GuildMemberJoined(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildMemberNotice notice;
    // GuildInGame is tested first, so the body is not parsed while the game has not started or the
    // guild model is absent.
    if (GuildDataManager* guild = GuildInGame(); guild && ReadMemberNotice(body, false, notice))
        guild->OnMemberGuildChanged(notice.member, notice.name, notice.guild, notice.guildName);
    return 0;
}

int Unflat_GuildMemberLeft(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildMemberNotice notice;
    if (GuildDataManager* guild = GuildInGame(); guild && ReadMemberNotice(body, true, notice))
        guild->OnMemberLeft(notice.member, notice.name, notice.guild, notice.guildName, notice.flag);
    return 0;
}

// Takes the same 48-byte body as the leaving notice but ends in a different call of the guild
// model, OnMemberLeft3.
int Unflat_GuildMemberSeceded(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildMemberNotice notice;
    if (GuildDataManager* guild = GuildInGame(); guild && ReadMemberNotice(body, true, notice))
        guild->OnMemberLeft3(notice.member, notice.name, notice.guild, notice.guildName, notice.flag);
    return 0;
}

// 18 bytes: the allied guild's name.
int Unflat_GuildAllied(CProtocolData* packet) {
    const MessageBody body(packet);
    if (!IsGameStarted() || !body.Has(0, kTalkGuildName)) return 0;
    const std::string name = body.Text(0, kTalkGuildName);
    TalkLine(name + texts::Text(7524), 12);
    // The chat line above appears even without a guild model; the model, when there is one, also
    // keeps the name.
    if (g_pGuildDataMgr) g_pGuildDataMgr->allyGuildName = name;
    return 0;
}

// The body is the 18-byte guild name again. It serves the chat line only, since EndAlliance is
// called without it.
int Unflat_GuildAllianceEnded(CProtocolData* packet) {
    const MessageBody body(packet);
    if (!IsGameStarted() || !body.Has(0, kTalkGuildName)) return 0;
    TalkLine(body.Text(0, kTalkGuildName) + texts::Text(7525), 12);
    if (g_pGuildDataMgr) g_pGuildDataMgr->EndAlliance();
    return 0;
}

// 16 bytes: guild A, its relation state, guild B, its relation state.
int Unflat_GuildRelationAdded(CProtocolData* packet) {
    const MessageBody body(packet);
    if (GuildDataManager* guild = GuildInGame(); guild && body.Has(0, 16))
        guild->AddRelationPair(body.I32(0), body.I32(4), body.I32(8), body.I32(12));
    return 0;
}

// Same 16-byte body and argument order as the added relation.
int Unflat_GuildRelationRemoved(CProtocolData* packet) {
    const MessageBody body(packet);
    if (GuildDataManager* guild = GuildInGame(); guild && body.Has(0, 16))
        guild->RemoveRelationPair(body.I32(0), body.I32(4), body.I32(8), body.I32(12));
    return 0;
}

// 5 bytes: guild id, the grade-authority value; only the own guild's.
int Unflat_GuildAuthority(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* guild = GuildInGame();
    const CPlayer* self = g_pPlayerEntity;
    // The notice can concern another guild, so the id at 0 must match the player's own guild
    // before the value at 4 reaches the model.
    if (!guild || !self || !body.Has(0, 5) || body.U32(0) != self->GetGuildId()) return 0;
    guild->OnGradeSettingAnswer(body.U8(4));
    return 0;
}

// 8 bytes: guild A, guild B.
int Unflat_GuildAlliancePair(CProtocolData* packet) {
    const MessageBody body(packet);
    if (IsGameStarted() && g_pGuildDataMgr && body.Has(0, 8)) g_pGuildDataMgr->LinkAlliance(body.I32(0), body.I32(4));
    return 0;
}

// Two guild ids, laid out as in the alliance pair.
int Unflat_GuildRelationReset(CProtocolData* packet) {
    const MessageBody body(packet);
    if (IsGameStarted() && g_pGuildDataMgr && body.Has(0, 8))
        g_pGuildDataMgr->ResetRelationState(body.I32(0), body.I32(4));
    return 0;
}

// ---------------------------------------------------------------- the talk

void TellTalks(talk::Change change, TalkNotice notice) {
    // Without the talk window the notice is dropped and the slot keeps what it held before.
    if (!screens::WindowExists(screens::kTalkWindow)) return;
    // Stored before the window is told, because TellWindow carries just the change code and the
    // details have to be in the slot by then. The next notice overwrites them.
    LastTalkNotice() = std::move(notice);
    screens::TellWindow(screens::kTalkWindow, change);
}

// 26 bytes: result, partner id, partner name.
int Unflat_TalkOpen(CProtocolData* packet) {
    const MessageBody body(packet);
    if (body.Has(0, 26)) TellTalks(talk::kInviteAnswer, {body.U8(0), body.U32(1), body.Text(5, kTalkName), {}});
    return 0;
}

// 25 bytes: inviter id, inviter name.
int Unflat_TalkInvitation(CProtocolData* packet) {
    const MessageBody body(packet);
    if (body.Has(0, 25)) TellTalks(talk::kInvitation, {0, body.U32(0), body.Text(4, kTalkName), {}});
    return 0;
}

// 9 bytes: result, partner id, 4 bytes not read.
int Unflat_TalkReply(CProtocolData* packet) {
    const MessageBody body(packet);
    // Asks for the five bytes it reads, 1 for the result and 4 for the id, so a body lacking the
    // unread tail is accepted too.
    if (body.Has(0, 5)) TellTalks(talk::kInviteAccepted, {body.U8(0), body.U32(1), {}, {}});
    return 0;
}

// A byte, sender id, sender name, a word, a second name, i16 length, text. A length that is
// negative or runs past the body drops the line; a longer text than the line buffer is cut.
int Unflat_TalkLine(CProtocolData* packet) {
    const MessageBody body(packet);
    if (!body.Has(0, 53)) return 0;
    // Read as signed, so 0xFFFF becomes -1 and is refused on the next line instead of being taken
    // as 65535.
    const int16_t length = int16_t(body.U16(51));
    if (length < 0 || !body.Has(53, length)) return 0;
    // The length check above covers the full sent length, the cut comes after it: a length of 1200
    // needs 1253 body bytes, and then the first 970 text bytes are kept.
    const std::string text(body.Raw(53), size_t(std::min<int>(length, kTalkLineTextMax)));
    // Passing c_str() ends the stored text at its first zero byte, even if the sent length counts
    // further bytes.
    TellTalks(talk::kLine, {0, body.U32(1), body.Text(5, kTalkName), text.c_str()});
    return 0;
}

// 6 bytes: result, a byte not used, partner id.
int Unflat_TalkClose(CProtocolData* packet) {
    const MessageBody body(packet);
    // A non-zero result is ignored. The partner's id starts at 2, behind the unused byte.
    if (body.Has(0, 6) && body.U8(0) == 0) TellTalks(talk::kPartnerLeft, {0, body.U32(2), {}, {}});
    return 0;
}

}  // namespace

TalkNotice& LastTalkNotice() {
    // Built on the first call and kept until the program ends, so the reference stays valid while
    // its contents change with each notice.
    static TalkNotice notice;
    return notice;
}

void RegisterTalkNoticeProtocols(CDisposer& core) {
    const uint32_t f = kProtoFlagLink0;
    // Kinds registered with a null packer are handled here as incoming only. The packers of the
    // talk kinds must fit the blocks built by the Send functions below: 21 bytes to open, 5 to
    // reply, 4 to close.
    RegisterProtocolKind(core, kChatPresenceOpcode, nullptr, Unflat_Presence, f);
    RegisterProtocolKind(core, kChatGuildFoundedOpcode, nullptr, Unflat_GuildNamed, f);
    RegisterProtocolKind(core, kChatGuildRemovedOpcode, nullptr, Unflat_GuildRemoved, f);
    RegisterProtocolKind(core, kChatGuildMemberJoinedOpcode, nullptr, Unflat_GuildMemberJoined, f);
    RegisterProtocolKind(core, kChatGuildMemberLeftOpcode, nullptr, Unflat_GuildMemberLeft, f);
    RegisterProtocolKind(core, kChatGuildAlliedOpcode, nullptr, Unflat_GuildAllied, f);
    RegisterProtocolKind(core, kChatGuildAllianceEndedOpcode, nullptr, Unflat_GuildAllianceEnded, f);
    RegisterProtocolKind(core, kTalkOpenOpcode, Flat_Bytes21, Unflat_TalkOpen, f);
    RegisterProtocolKind(core, kChatTalkInvitationOpcode, nullptr, Unflat_TalkInvitation, f);
    RegisterProtocolKind(core, kTalkReplyOpcode, Flat_Bytes5, Unflat_TalkReply, f);
    RegisterProtocolKind(core, kTalkLineOpcode, Flat_ChatShortLine, Unflat_TalkLine, f);
    RegisterProtocolKind(core, kTalkCloseOpcode, Flat_Bytes4, Unflat_TalkClose, f);
    RegisterProtocolKind(core, kChatGuildMemberSecededOpcode, nullptr, Unflat_GuildMemberSeceded, f);
    RegisterProtocolKind(core, kChatGuildRelationAddedOpcode, nullptr, Unflat_GuildRelationAdded, f);
    RegisterProtocolKind(core, kChatGuildRelationRemovedOpcode, nullptr, Unflat_GuildRelationRemoved, f);
    RegisterProtocolKind(core, kChatGuildAuthorityOpcode, nullptr, Unflat_GuildAuthority, f);
    RegisterProtocolKind(core, kChatGuildAlliancePairOpcode, nullptr, Unflat_GuildAlliancePair, f);
    RegisterProtocolKind(core, kChatGuildRelationResetOpcode, nullptr, Unflat_GuildRelationReset, f);
}

namespace {

// The block is a local of the calling function, so its pointer is good only during this call.
// Without a network core the result is 1, the same as a refusal.
int SendTalkBlock(uint32_t opcode, const void* block) {
    CDisposer* core = CDisposer::GetInstance();
    return core ? core->SendProtocol(opcode, block, g_NullNuvorID2) : 1;
}

}  // namespace

int SendTalkOpen(const std::string& name) {
    uint8_t field[kTalkNameField] = {};
    // Copies at most 20 bytes, so the last byte of the zeroed field stays 0 as terminator; a
    // 25-byte name loses its last five.
    std::copy_n(name.begin(), std::min(name.size(), sizeof field - 1), field);
    return SendTalkBlock(kTalkOpenOpcode, field);
}

int SendTalkReply(bool accepted, uint32_t partnerId) {
    uint8_t reply[5] = {uint8_t(accepted ? 1 : 0)};
    // The id fills bytes 1 to 4 in little-endian order: accepting partner 0x102 gives 01 02 01 00
    // 00.
    le::PutU32(reply + 1, partnerId);
    return SendTalkBlock(kTalkReplyOpcode, reply);
}

// The line's packer writes the request (the text's length checked there).
int SendTalkLine(uint32_t partnerId, const std::string& text) {
    // The block here is a ChatRequest object and not ready-made bytes, so it works only with a
    // packer that expects that type.
    ChatRequest request;
    request.characterId = partnerId;
    request.text = text;
    return SendTalkBlock(kTalkLineOpcode, &request);
}

// Sends four bytes, while the incoming message with this opcode has six: request and notice share
// the opcode but not the layout.
int SendTalkClose(uint32_t partnerId) {
    uint8_t id[4];
    le::PutU32(id, partnerId);
    return SendTalkBlock(kTalkCloseOpcode, id);
}
