/*
 * Turns the server's guild answers and notices into changes of the guild model, the local player
 * and the open windows, and ties each opcode to its packer and handler. A handler typically wraps
 * the packet in a MessageBody, checks the length before it reads a fixed offset, treats byte 0 as
 * a result code where the message has one, and then updates GuildDataManager before it tells
 * window 18 or 287. The shared state lives in the globals behind Model() and GuildLocal(), either
 * of which may be null, so handlers test them first. The handlers defined here return 0 on every
 * path, so a dropped message looks the same to the caller as a handled one. RegisterGuildProtocols
 * has to run before any of these messages can be sent or received through the core.
 */
#include "Network/GuildMessages.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Guild/GuildDataManager.h"
#include "Guild/GuildWareHouse.h"
#include "Network/Disposer.h"
#include "Network/MessageBody.h"
#include "Network/MessengerMessages.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Text/FontClass.h"
#include "app/base/BugReport.h"
#include "quest/QuestSystemManager.h"
#include "tables/TextMgr.h"
#include "Network/GuildRequests.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace guildmsg {
// Limits a count sent by the server to the table's maximum and to the whole entries the body
// really holds, so the loops after it never read past the end. With count 10, size 150, at 6 and
// entrySize 73, (150 - 6) / 73 gives 1, and one entry is read. A partial last entry is left out, a
// body that ends at or before `at` gives 0, and a negative count becomes 0 too. entrySize must not
// be 0.
int ClampCount(int count, int max, int32_t size, int32_t at, int32_t entrySize) {
    const int fits = size > at ? int((size - at) / entrySize) : 0;
    return std::max(0, std::min({count, max, fits}));
}

// The chart is a binary tree: level n has 2^(n-1) places numbered from 1, so level 3 takes the
// indexes 1 to 4 and refuses 5. Level 0 is valid only together with index 0. The test against
// kChartLevels comes before the shift and keeps its width small; level must not be negative, which
// holds for the caller here because it reads an unsigned byte.
bool IsChartPlace(int level, int index) {
    if (level == 0) return index == 0;  // taken off the chart
    return level <= kChartLevels && index >= 1 && index <= (1 << (level - 1));
}
}  // namespace guildmsg

namespace {

using guildmsg::ClampCount;

// Read anew for each message and not kept, since the manager may be absent when an answer arrives.
GuildDataManager* Model() { return g_pGuildDataMgr; }
CPlayer* GuildLocal() { return g_pPlayerEntity; }

// Gives an empty string when the text manager or the text is missing, because a std::string must
// not be built from a null pointer. Callers can therefore join the result with names without a
// test of their own.
std::string GuildText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? std::string(text) : std::string();
}

// Type 12 is the line type of the guild messages here; only the online and offline notices pass
// another one, 22.
void PostGuildLine(const std::string& line, short type = 12) {
    screens::PostLine(line, type);
}

// Used by handlers that need the model for nothing but the code's text; without a model the code
// is lost silently.
void ShowResult(int code) {
    if (GuildDataManager* m = Model()) m->ShowGuildResult(code);
}

// A body shorter than its message's fixed part is reported and dropped.
bool GuildShort(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "guild message");
}

// Gives null when the scene is gone, when no object has this id, or when the object found is not a
// CPlayer. Players out of sight are an ordinary case, so every caller tests the result or has a
// substitute for it.
CPlayer* FindGuildPlayer(uint32_t id) { return g_pSceneGraph ? dynamic_cast<CPlayer*>(g_pSceneGraph->FindPlayerById(id)) : nullptr; }

void CloseBoxesOfKind(int kind) {
    screens::CloseBoxes(0, kind);
}

// The guild window (18) and the game's guild window (287, which holds the message manager): false when
// the window was not made.
bool TellGuild18(int change) { return screens::TellWindow(screens::kGuildInfoWindow, change); }
// The return value matters: Unflat_GuildInfoBlock applies the record to the model itself when this
// gives false.
bool Deliver18(int change, const uint8_t* bytes, size_t size) {
    return screens::Deliver(screens::kGuildInfoWindow, change, bytes, size);
}
bool Tell287(int change) { return screens::TellWindow(screens::kGuildWindow, change); }
bool Deliver287(int change, const uint8_t* bytes, size_t size) { return screens::Deliver(screens::kGuildWindow, change, bytes, size); }

// Sent after a change to a member's entry or to the skill points. It carries no data, so the model
// must be updated before the call.
void RefreshWindow287() { Tell287(guild::kMembersAndSkillsChanged); }

// Answers with a result byte alone: the success text, or the code's text.
template <uint32_t Op, int SuccessText>
int Unflat_ResultText(CProtocolData* packet) {
    // SuccessText is a template argument, so each opcode gets its own handler with the plain
    // signature the table needs. A SuccessText of 0 makes success silent.
    const MessageBody body(packet);
    if (!Model() || GuildShort(body, Op, 1)) return 0;
    if (body.U8(0) != 0) ShowResult(body.U8(0));
    else if (SuccessText) PostGuildLine(GuildText(SuccessText));
    return 0;
}

// The code 28 of three answers means something of their own.
int Remap28(int code, int to) { return code == 28 ? to : code; }

// ---------------------------------------------------------------- group 0x1C

int Unflat_GuildInfoBlock(CProtocolData* packet) {
    // The length is checked twice on purpose. A refusal may consist of the result byte alone, so
    // asking for the full block at once would drop it and the player would never see the reason.
    // Only after a result of 0 must the whole record be there.
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, kGuildGetInfoOpcode, 1)) return 0;
    if (body.U8(0) != 0) return ShowResult(body.U8(0)), 0;
    if (GuildShort(body, kGuildGetInfoOpcode, guildmsg::kGuildInfoBlockSize)) return 0;
    // Window 18 stores the record through its guild manager page; without it the model takes it.
    if (!Deliver18(guildmsg::kGuildInfoAnswered, body.Bytes(0), guildmsg::kGuildInfoBlockSize))
        m->ApplyGuildInfoRecord(body.Bytes(0));
    return 0;
}

// The request names the asker by id at offset 4. If that player is not in the scene nothing is
// shown, because the box needs the type from the player's key as well as the character id.
int Unflat_GuildJoinRequest(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || !GuildLocal() || GuildShort(body, kGuildJoinRequestOpcode, 8)) return 0;
    if (CPlayer* asker = FindGuildPlayer(body.U32(4))) m->ShowJoinRequest(asker->key.type, asker->GetCharacterId());
    return 0;
}

int Unflat_GuildJoinAnswer(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, kGuildJoinAnswerOpcode, 2)) return 0;
    // Cleared before the result is looked at, so that a refusal ends the pending state just as an
    // acceptance does.
    m->joinRequestPending = 0;
    if (body.U8(0) != 0) {
        m->ShowGuildResult(body.U8(0));
        // Only the refusal closes the box here; on success OnJoinAnswer is given the yes or no of
        // byte 1 and carries on from there.
        CloseBoxesOfKind(GuildDataManager::kBoxJoinAnswer);
        return 0;
    }
    m->OnJoinAnswer(body.U8(1) != 0);
    return 0;
}

// Like Unflat_GuildSecede, this needs the local player as well as the model. The two differ only
// in the opcode and in the model method that takes the success.
int Unflat_GuildLeave(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || !GuildLocal() || GuildShort(body, kGuildLeaveOpcode, 1)) return 0;
    if (body.U8(0) != 0) m->ShowGuildResult(body.U8(0));
    else m->OnLeaveAnswer();
    return 0;
}

int Unflat_GuildSecede(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || !GuildLocal() || GuildShort(body, kGuildSecedeOpcode, 1)) return 0;
    if (body.U8(0) != 0) m->ShowGuildResult(body.U8(0));
    else m->OnLeaveAnswer2();
    return 0;
}

// Layout: result byte, u32 member id at 1, grade at 5. The same grade is kept in several places,
// so both rank lists, window 18 and, if the member is the local player, the player entity are all
// brought up to date here; leaving one out would make them disagree until the next list arrives.
int Unflat_GuildGradeChanged(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, kGuildChangeGradeOpcode, 6)) return 0;
    if (body.U8(0) != 0) return ShowResult(body.U8(0)), 0;
    const uint32_t member = body.U32(1);
    const int grade = body.U8(5);
    // Both lists are searched to the end without stopping at a hit, so a member who stands in
    // both, or twice in one, is changed everywhere.
    for (auto* list : {&m->rankMemberList, &m->otherRankMemberList})
        for (GuildListMember& entry : *list)
            if (entry.characterId == member) entry.grade = grade;
    // The window gets the five bytes after the result, which are the id and the grade in the same
    // layout as the message.
    Deliver18(guildmsg::kMemberGradeSet, body.Bytes(1), 5);
    if (CPlayer* player = GuildLocal(); player && player->GetCharacterId() == member) player->SetGuildGrade(grade);
    return 0;
}

// The answer holds no text, so a success asks the server for the guild information again. Kind
// becomes the one byte of that request: 0 after the own notice, 1 after the ally notice. The new
// text then comes in through Unflat_GuildInfoBlock.
template <int Kind>
int Unflat_GuildNoticeSet(CProtocolData* packet) {
    const MessageBody body(packet);
    if (!Model() || GuildShort(body, kGuildSetNoticeOpcode, 1)) return 0;
    if (body.U8(0) != 0) return ShowResult(body.U8(0)), 0;
    const uint8_t kind = Kind;
    if (CDisposer* core = CDisposer::GetInstance()) core->SendProtocol(kGuildGetInfoOpcode, &kind, g_NullNuvorID2);
    return 0;
}

// 22 bytes: the i32 id, then 18 bytes of name from offset 4. There is no result byte, since this
// comes as a question from the other side.
int Unflat_AllianceProposal(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || !GuildLocal() || GuildShort(body, kGuildAllianceAskOpcode, 22)) return 0;
    m->ShowAllianceProposal(body.I32(0), body.Text(4, 18));
    return 0;
}

// Byte 0 says whether the reply was processed, byte 1 whether the alliance was accepted. A nonzero
// byte 0 closes the alliance box and shows the code; otherwise byte 1 picks between the texts 7551
// and 7552.
int Unflat_AllianceReply(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, kAllianceReplyOpcode, 2)) return 0;
    if (body.U8(0) != 0) {
        CloseBoxesOfKind(GuildDataManager::kBoxAlliance);
        m->ShowGuildResult(Remap28(body.U8(0), 97));
        return 0;
    }
    PostGuildLine(GuildText(body.U8(1) ? 7551 : 7552));
    return 0;
}

int Unflat_AllianceBreak(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, kGuildAllianceEndOpcode, 1)) return 0;
    if (body.U8(0) != 0) return m->ShowGuildResult(Remap28(body.U8(0), 99)), 0;
    // The line is built before EndAlliance, so it does not depend on what that call does to the
    // ally's name.
    PostGuildLine(m->allyGuildName + GuildText(7525));
    m->EndAlliance();
    return 0;
}

// The war declaration and the paid refusal: the amount line of codes 72 and 73 sets the own
// guild's funds.
template <uint32_t Op, int SuccessText, int AmountCode, int AmountText>
int Unflat_WarAmount(CProtocolData* packet) {
    // On a refusal with AmountCode the body goes on with a u64 amount at offset 1, 9 bytes in all.
    // Other codes may come as a single byte, which is why the longer length is checked only once
    // the code is known.
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, Op, 1)) return 0;
    const int code = body.U8(0);
    if (code == 0) return PostGuildLine(GuildText(SuccessText)), 0;
    // Only the war declaration gives code 28 a text of its own. The comparison with AmountCode
    // below uses the code as received, not the remapped one.
    m->ShowGuildResult(Op == kGuildChallengeOpcode ? Remap28(code, 98) : code);
    if (code != AmountCode || GuildShort(body, Op, 9)) return 0;
    const int64_t amount = int64_t(body.U64(1));
    std::string grouped;
    FontClass::FormatNumber(grouped, amount);
    char line[512];
    // snprintf cuts the line at 511 characters, so long texts are shortened and cannot overrun the
    // buffer.
    std::snprintf(line, sizeof(line), "%s %s %s", GuildText(AmountText).c_str(), grouped.c_str(), GuildText(60074).c_str());
    PostGuildLine(line);
    // The model takes the amount in units of 10000, while the line above shows it in full. An
    // amount of 1230000 is stored as 123, and a remainder below 10000 is dropped.
    m->SetOwnMemberCount(int32_t(amount / 10000));
    return 0;
}

int Unflat_WarRefuse(CProtocolData* packet) {
    const MessageBody body(packet);
    if (!Model() || GuildShort(body, kGuildChallengeRefuseOpcode, 1)) return 0;
    if (body.U8(0) != 0) PostGuildLine(GuildText(7554));
    else ShowResult(0);
    return 0;
}

// A grade of 0 is ignored and leaves the present grade standing. The guild model is not touched,
// so it is not required here.
int Unflat_GradeNotice(CProtocolData* packet) {
    const MessageBody body(packet);
    CPlayer* player = GuildLocal();
    if (!player || GuildShort(body, RCM_GUILD_GRADE_NOTIFY, 1)) return 0;
    if (body.U8(0) > 0) player->SetGuildGrade(body.U8(0));
    return 0;
}

// Four bytes of guild id, then the image data. The id 0 means no guild and is dropped before the
// model is tested, so a missing model is reported only for a mark that would have been stored.
int Unflat_GuildMark(CProtocolData* packet) {
    const MessageBody body(packet);
    if (GuildShort(body, kGuildMarkRequestOpcode, 4)) return 0;
    const int32_t guild = body.I32(0);
    if (guild == 0) return 0;
    GuildDataManager* m = Model();
    if (!m) {
        SendBugReport(33, "g_pGuildDataMgr is NULL", "Unflat_GetGuildMark");
        return 0;
    }
    // The image length is whatever follows the id, capped at kImageBytes. A longer body is cut to
    // that size, and a body of exactly 4 bytes passes a length of 0.
    const uint32_t bytes = uint32_t(std::min<int32_t>(body.Size() - 4, int32_t(GuildMarkTable::kImageBytes)));
    m->guildMarks.SetImage(guild, GuildMarkTable::kSide, GuildMarkTable::kSide, bytes, body.Bytes(4));
    return 0;
}

// The rank member lists: 0x1C26 and 0x1C1D whole, 0x1C17 by pages.
template <bool Other>
int Unflat_RankList(CProtocolData* packet) {
    // Layout after the result byte: u16 total at 1, u16 count at 3, the number of entries at 5,
    // the entries from 6. The two 16-bit values are kept as signed numbers and only stored; the
    // loop runs on the clamped byte at 5. Other selects which of the two separate lists is
    // replaced.
    const uint32_t op = Other ? kGuildOtherMemberListOpcode : kGuildMemberList2Opcode;
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, op, 1)) return 0;
    if (body.U8(0) != 0) return m->ShowGuildResult(body.U8(0)), 0;
    if (GuildShort(body, op, 6)) return 0;
    const int count = ClampCount(body.U8(5), guildmsg::kMemberListMax, body.Size(), 6, GuildListMember::kWireSize);
    // The old list is emptied only after both length checks and the result check have passed, so a
    // refused or short answer leaves the former list on view.
    if (Other) {
        m->ClearOtherRankMembers();
        m->otherRankListTotal = int16_t(body.U16(1));
        m->otherRankListCount = int16_t(body.U16(3));
    } else {
        m->ClearRankMembers();
        m->rankListTotal = int16_t(body.U16(1));
        m->rankListCount = int16_t(body.U16(3));
    }
    for (int i = 0; i < count; ++i) {
        const uint8_t* entry = body.Bytes(6 + GuildListMember::kWireSize * i);
        Other ? m->AddOtherRankMember(entry) : m->AddRankMember(entry);
    }
    TellGuild18(Other ? guildmsg::kOtherMemberListChanged : guildmsg::kMemberListChanged);
    return 0;
}

// Byte 1 is the page and byte 2 the last page. Page 1 empties the list, later pages add to it, and
// the window is told once, when both bytes are equal. With three pages the list is cleared at 1/3,
// grows at 2/3 and is shown at 3/3. The pages must therefore arrive in order, starting with 1.
int Unflat_RankListPaged(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, kGuildMemberListOpcode, 1)) return 0;
    if (body.U8(0) != 0) return m->ShowGuildResult(body.U8(0)), 0;
    if (GuildShort(body, kGuildMemberListOpcode, 8)) return 0;
    if (body.U8(1) == 1) m->ClearRankMembers();
    m->rankListTotal = int16_t(body.U16(3));
    m->rankListCount = int16_t(body.U16(5));
    const int count = ClampCount(body.U8(7), guildmsg::kMemberListMax, body.Size(), 8, GuildListMember::kWireSize);
    for (int i = 0; i < count; ++i) m->AddRankMember(body.Bytes(8 + GuildListMember::kWireSize * i));
    if (body.U8(1) == body.U8(2))
        TellGuild18(guildmsg::kMemberListChanged);
    return 0;
}

// 17 bytes: a kind byte and two u64 amounts, of which the second is the new balance. The line is
// shown before the balance is stored, so during that call the warehouse still holds its former
// money.
int Unflat_WarehouseMoney(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || !m->GetWareHouse() || GuildShort(body, RCM_GUILD_WAREHOUSE_MONEY, 17)) return 0;
    ShowGuildWarehouseMoney(body.U8(0), body.U64(1), body.U64(9));
    m->GetWareHouse()->money = body.U64(9);
    return 0;
}

// Both bytes are required even for a refusal; byte 1 is read only on success.
int Unflat_GradeSetting(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, kGuildLevelRateOpcode, 2)) return 0;
    if (body.U8(0) != 0) m->ShowGuildResult(body.U8(0));
    else m->OnGradeSettingAnswer(body.U8(1));
    return 0;
}

// A six-byte header, then entries of 73 bytes. Bytes 0 to 2 go to the model as they are, bytes 3
// and 4 are not read, and byte 5 is the count that gets clamped. No result code is tested here.
int Unflat_GuildList(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, kGuildWarGuildsOpcode, 6)) return 0;
    const int count = ClampCount(body.U8(5), guildmsg::kGuildListMax, body.Size(), 6, 73);
    m->ApplyGuildList(body.U8(0), body.U8(1), body.U8(2), count, body.Bytes(6));
    return 0;
}

// The two war lists share the header (result, one byte, count) but differ in entry size: 83 bytes
// for the situation, 77 for the plain list. The size must fit the method that reads the entries,
// since the model gets only a count and a pointer.
template <bool Second>
int Unflat_WarList(CProtocolData* packet) {
    const uint32_t op = Second ? kGuildWarSituationOpcode : kGuildWarListOpcode;
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, op, 1)) return 0;
    if (body.U8(0) != 0) return m->ShowGuildResult(body.U8(0)), 0;
    if (GuildShort(body, op, 3)) return 0;
    const int count = Second ? ClampCount(body.U8(2), guildmsg::kWarList2Max, body.Size(), 3, 83)
                             : ClampCount(body.U8(2), guildmsg::kWarListMax, body.Size(), 3, 77);
    if (Second) m->ApplyWarList2(count, body.Bytes(3));
    else m->ApplyWarList(count, body.Bytes(3));
    // The window's record is the clamped count followed by the whole body. The body's own header
    // is kept, so the entries start at offset 4 and the count as sent stands at 3. A reader should
    // loop on byte 0, because the count at 3 may exceed the entries present.
    std::vector<uint8_t> record(1, uint8_t(count));
    record.insert(record.end(), body.Bytes(0), body.Bytes(0) + body.Size());
    screens::Deliver(screens::kGuildWarNpcWindow, Second ? guildmsg::kWarSituation : guildmsg::kWarListed, record.data(),
                     record.size());
    return 0;
}

// 26 bytes: the i32 id and 22 bytes of name. Like the alliance proposal it is a question, so it
// has no result byte.
int Unflat_WarEndRequest(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, kGuildWarEndAskOpcode, 26)) return 0;
    m->ShowWarEndRequest(body.I32(0), body.Text(4, 22));
    return 0;
}

// Each pair takes 8 bytes, two i32 values one after the other. There is no bounds check, so the
// caller has to know that at + 8 * count lies within the body.
std::vector<GuildDataManager::Relation> RelationPairs(const MessageBody& body, int32_t at, int count) {
    std::vector<GuildDataManager::Relation> pairs;
    for (int i = 0; i < count; ++i) pairs.push_back({body.I32(at + 8 * i), body.I32(at + 8 * i + 4)});
    return pairs;
}

int Unflat_Relations(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, kGuildRelationsOpcode, 1)) return 0;
    // A refusal only frees the next request: the player entity asked, not the player.
    if (body.U8(0) != 0 || GuildShort(body, kGuildRelationsOpcode, 331)) {
        m->ApplyRelations(body.U8(0) ? body.U8(0) : 1, 0, {}, 0, {});
        return 0;
    }
    // The message has a fixed layout with room for 20 pairs in each list: id at 1, count at 5,
    // pairs from 6 to 165, then the second id at 166, its count at 170 and pairs from 171 to 330.
    // The second list is therefore always at 171, however few pairs the first one uses, and the
    // count only says how many of the slots are filled.
    const int first = std::min<int>(body.U8(5), guildmsg::kRelationsMax);
    const int second = std::min<int>(body.U8(170), guildmsg::kRelationsMax);
    m->ApplyRelations(0, body.I32(1), RelationPairs(body, 6, first), body.I32(166), RelationPairs(body, 171, second));
    return 0;
}

// ---------------------------------------------------------------- group 0x21

int Unflat_GuildFound(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, kGuildFoundOpcode, 1)) return 0;
    if (body.U8(0) != 0) ShowResult(body.U8(0));
    else m->AnnounceFounding();
    return 0;
}

// The founding through a quest. Unlike Unflat_GuildFound it also has to deal with the quest
// system, which may be missing; the guild part works without it.
int Unflat_OldCreate(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, kGuildFoundWithQuestOpcode, 1)) return 0;
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    const uint8_t result = body.U8(0);
    if (result != 0) {
        // The guild-creation quest refused the founding: the quest's own box says why.
        if (result == 158 && quests) quests->ShowTextBox(GuildText(7649));
        m->ShowGuildResult(result);
        return 0;
    }
    m->OnGuildFounded();
    // The quest that founded the guild, and those before it in its chain, can be done again.
    if (quests && !GuildShort(body, kGuildFoundWithQuestOpcode, 5)) quests->SetGuildCreateQuestToIncomplete(body.I32(1));
    return 0;
}

int Unflat_OldInfo(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || !GuildLocal() || GuildShort(body, RCM_GUILD_OLD_INFO, 245)) return 0;
    // The model takes the 245-byte record first and window 287 is told afterwards, since the
    // notice carries no data.
    m->ApplyGuildInfo(body.Bytes(0));
    Tell287(guildmsg::kGuildTextsChanged);
    return 0;
}

// The count is at 0 and the entries start at 2; byte 1 is not read. The recipient names get the
// whole raw body and the own character id, or 0 without a local player, while the model gets the
// clamped count and the first entry.
int Unflat_OldMemberTable(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, RCM_GUILD_OLD_MEMBER_LIST, 2)) return 0;
    if (RecipientNames* names = KeptRecipientNames())
        names->SetGuild(body.Bytes(0), body.Size(), GuildLocal() ? GuildLocal()->GetCharacterId() : 0);
    m->ApplyMemberTable(ClampCount(body.U8(0), guildmsg::kMemberTableMax, body.Size(), 2, GuildMemberInfo::kWireSize),
                        body.Bytes(2));
    return 0;
}

// 26 bytes: id, 21 bytes of name, and the state at 25, where only the value 1 means online. The
// name for the line is taken from the message, so the line also appears for a member who is not in
// the table.
int Unflat_OldMemberOnline(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, RCM_GUILD_OLD_MEMBER_ONLINE, 26)) return 0;
    const uint32_t id = body.U32(0);
    const bool online = body.U8(25) == 1;
    if (GuildMemberInfo* info = m->FindMemberInfo(id)) info->online = online;
    // The player's own login prints no line, but going offline is printed for any id. The table
    // entry is set in either case.
    const bool me = GuildLocal() && GuildLocal()->GetCharacterId() == id;
    if (!online) PostGuildLine(body.Text(4, 21) + GuildText(7565), 22);
    else if (!me) PostGuildLine(body.Text(4, 21) + GuildText(7564), 22);
    RefreshWindow287();
    return 0;
}

// Offsets: id 0, u32 4, name 8 (21 bytes), byte 29, i32 33, second text 37 (18 bytes), 55 in all.
// Bytes 30 to 32 are not read.
int Unflat_OldMemberJoined(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || !IsGameStarted() || GuildShort(body, RCM_GUILD_OLD_MEMBER_JOINED, 55)) return 0;
    const uint32_t id = body.U32(0);
    m->OnMemberJoined(id, body.U32(4), body.Text(8, 21), body.U8(29), body.I32(33), body.Text(37, 18));
    // The own name is not offered as a recipient; without a local player nothing is added at all.
    if (GuildLocal() && id != GuildLocal()->GetCharacterId())
        if (RecipientNames* names = KeptRecipientNames()) names->AddGuild(body.Text(8, 21));
    // Guild-size objectives of quests and achievements count again.
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) quests->NotifySubQuestEvent(3, -1);
    if (AchieveSystemManager* achievements = AchieveSystemManager::GetInstance()) achievements->NotifySubQuestEvent(3, -1);
    return 0;
}

// 48 bytes: id 0, name 4 (21 bytes), i32 25, text 29 (18 bytes) and a flag at 47. OnMemberLeft2
// runs first, before this handler drops the entry from the member table.
int Unflat_OldMemberLeft(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    CPlayer* player = GuildLocal();
    if (!m || !player || !IsGameStarted() || GuildShort(body, RCM_GUILD_OLD_MEMBER_LEFT, 48)) return 0;
    const uint32_t id = body.U32(0);
    m->OnMemberLeft2(id, body.Text(4, 21), body.I32(25), body.Text(29, 18), body.U8(47) != 0);
    // When the player is the one who left, the whole table goes, not just one entry, because the
    // remaining members no longer concern this client.
    if (id == player->GetCharacterId()) {
        m->ClearMemberInfos();
        Tell287(guildmsg::kMembersCleared);
    } else if (!screens::Deliver(screens::kGuildWindow, guildmsg::kMemberRemoved, int(id)))
        m->memberInfos.erase(std::remove_if(m->memberInfos.begin(), m->memberInfos.end(),
                                             [id](const GuildMemberInfo& i) { return i.characterId == id; }),
                              m->memberInfos.end());
    RefreshWindow287();
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) quests->NotifySubQuestEvent(3, -1);
    return 0;
}

int Unflat_OldDissolved(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    CPlayer* player = GuildLocal();
    if (!m || !player || GuildShort(body, RCM_GUILD_OLD_DISSOLVED, 4)) return 0;
    const int32_t guild = body.I32(0);
    if (RecipientNames* names = KeptRecipientNames()) names->ClearGuild();
    // The table is cleared only if the dissolved guild is the player's own. The comparison is done
    // before OnGuildDissolved2, so it does not depend on what that call does to the player's guild
    // id. The id 0 is excluded, as otherwise a player without a guild would match it.
    if (guild != 0 && uint32_t(guild) == player->GetGuildId()) {
        m->ClearMemberInfos();
        Tell287(guildmsg::kMembersCleared);
    }
    m->OnGuildDissolved2(guild);
    return 0;
}

// Sets the guild shown for any player in the scene, so the guild model is not needed. An empty
// name changes the id but keeps the former name.
int Unflat_OldPlayerGuild(CProtocolData* packet) {
    const MessageBody body(packet);
    if (GuildShort(body, RCM_GUILD_OLD_PLAYER_GUILD, 26)) return 0;
    if (CPlayer* player = FindGuildPlayer(body.U32(0))) {
        player->SetGuildId(body.U32(4));
        const std::string name = body.Text(8, 18);
        if (!name.empty()) player->SetGuildName(name);
    }
    return 0;
}

// The counterpart of Unflat_OldPlayerGuild: id, name and authority are reset together on the
// player entity. The member table is left to the messages about members.
int Unflat_OldPlayerLeft(CProtocolData* packet) {
    const MessageBody body(packet);
    if (!Model() || !IsGameStarted() || GuildShort(body, RCM_GUILD_OLD_PLAYER_LEFT, 4)) return 0;
    if (CPlayer* player = FindGuildPlayer(body.U32(0))) {
        player->SetGuildId(0);
        player->SetGuildName(std::string());
        player->guildAuthority = 0;
    }
    return 0;
}

// The text field has a fixed 101 bytes. Window 287 gets only a notice and has to read the text
// from the model, which is why the model is set first.
int Unflat_OldNotice(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || !screens::WindowsStand() || GuildShort(body, RCM_GUILD_OLD_NOTICE, 101)) return 0;
    m->SetGuildMessage(body.Text(0, 101).c_str());
    Tell287(guildmsg::kGuildNoticeCame);
    return 0;
}

// Code 198 ends the handling without any line; other nonzero codes show their text. The inviter
// need not be in the scene: the box then gets type 0 and still the right character id.
int Unflat_OldInvite(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || !GuildLocal() || GuildShort(body, kOldGuildInviteOpcode, 5)) return 0;
    const int code = body.U8(0);
    if (code == 198) return 0;
    if (code != 0) return m->ShowGuildResult(code), 0;
    const uint32_t inviter = body.U32(1);
    const CPlayer* found = FindGuildPlayer(inviter);
    m->ShowGuildInvitation(found ? found->key.type : 0, inviter);
    return 0;
}

// Byte 0 is the result, byte 1 the answer and the u32 at 6 the character who joined; bytes 2 to 5
// are not read. A refusal by the invited player prints text 61019 and is no error.
int Unflat_OldInviteReply(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    CPlayer* player = GuildLocal();
    if (!m || GuildShort(body, kOldGuildInviteReplyOpcode, 10)) return 0;
    if (body.U8(0) != 0) {
        m->ShowGuildResult(body.U8(0));
        CloseBoxesOfKind(GuildDataManager::kBoxInvitation);
        return 0;
    }
    if (body.U8(1) == 0) return PostGuildLine(GuildText(61019)), 0;
    // Only the client of the new member sets its own rank: grade 1 and authority 4, the same
    // values a member gets in Unflat_OldChartChanged when taken off the chart.
    if (player && body.U32(6) == player->GetCharacterId()) {
        player->SetGuildGrade(1);
        m->SetOwnAuthority(4);
    }
    return 0;
}

int Unflat_OldChartChanged(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, RCM_GUILD_OLD_CHART_CHANGED, 7)) return 0;
    // The index is read as signed 16 bits, so 0xFFFF becomes -1 and fails IsChartPlace instead of
    // passing as a large place.
    const int level = body.U8(4), index = int16_t(body.U16(5));
    if (!guildmsg::IsChartPlace(level, index)) {
        char text[96];
        std::snprintf(text, sizeof text, "Bad chart place in 0x2112: level %d, index %d", level, index);
        SendBugReport(601, "guild message", text);
        return 0;
    }
    GuildMemberInfo* info = m->FindMemberInfo(body.U32(0));
    if (info) {
        // The old place is read before the new one is written at the end of the block; storing it
        // earlier would make every newly placed member look as if already placed.
        const bool wasUnplaced = info->formationLevel == 0 && info->formationSlot == 0;
        bool recompute = false;
        // The first place on the chart raises the member: an unplaced member with bits 4 who goes
        // to level 2, index 1 ends with bits 0x44 and grade 2. A move from one place to another
        // skips this and keeps bits and grade.
        if (wasUnplaced) {
            info->authorityBits |= 0x40;
            info->grade = 2;
            recompute = true;
        }
        // Level 0, index 0 takes the member off: bits go back to 4 and grade to 1. This stands
        // after the first-place step so that it has the last word when an unplaced member is set
        // to 0, 0 again, where both conditions hold.
        if (level == 0 && index == 0) {
            info->authorityBits = 4;
            info->grade = 1;
            PostGuildLine(GuildText(7647));
            recompute = true;
        }
        const int bits = info->authorityBits;
        info->SetAuthority(recompute ? bits : 0);
        info->authorityBits = bits;  // only the flags follow; the stored bits stay
        info->SetGrade(info->grade);
        info->formationLevel = level;
        info->formationSlot = index;
    }
    RefreshWindow287();
    return 0;
}

// Bits at 4 and grade at 5. If the id is the player's own, the player entity and the own authority
// in the model change too, with a line to say so; the table entry is then updated for any member
// found there.
int Unflat_OldMemberChanged(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, RCM_GUILD_OLD_MEMBER_CHANGED, 6)) return 0;
    const uint32_t id = body.U32(0);
    const int bits = body.U8(4), grade = body.U8(5);
    if (CPlayer* player = GuildLocal(); player && player->GetCharacterId() == id) {
        player->SetGuildGrade(grade);
        m->SetOwnAuthority(uint8_t(bits));
        PostGuildLine(GuildText(7741));
    }
    if (GuildMemberInfo* info = m->FindMemberInfo(id)) {
        info->SetAuthority(bits);
        info->SetGrade(grade);
    }
    RefreshWindow287();
    return 0;
}

// The answer to the player's own request to change a member. A refusal tells window 287 to reload
// the rights, so that it does not go on showing values the server did not accept.
int Unflat_OldSetMember(CProtocolData* packet) {
    const MessageBody body(packet);
    if (!Model() || GuildShort(body, kOldGuildSetMemberOpcode, 1)) return 0;
    if (body.U8(0) != 0) {
        ShowResult(body.U8(0));
        Tell287(guildmsg::kMemberRightsReloaded);
    } else {
        PostGuildLine(GuildText(7741));
    }
    return 0;
}

// An unknown id changes nothing in the table, but the window is still refreshed. The same holds
// for the member value and contribution handlers below.
int Unflat_OldMemberLevel(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, RCM_GUILD_OLD_MEMBER_LEVEL, 5)) return 0;
    if (GuildMemberInfo* info = m->FindMemberInfo(body.U32(0))) info->level = body.U8(4);
    RefreshWindow287();
    return 0;
}

int Unflat_OldGradeAuthority(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || !screens::WindowsStand() || GuildShort(body, RCM_GUILD_OLD_GRADE_AUTHORITY, 4)) return 0;
    m->gradeSetting = body.I32(0);
    Tell287(guildmsg::kGuildTextsChanged);
    return 0;
}

// The text goes to the window without a closing zero, so the receiver has to go by the size. The
// bytes belong to a local string and are valid only during the call.
int Unflat_OldMessageNotify(CProtocolData* packet) {
    const MessageBody body(packet);
    if (GuildShort(body, RCM_GUILD_MSG_NOTIFY, 101)) return 0;
    const std::string text = body.Text(0, 101);
    Deliver287(guildmsg::kGuildBroadcastCame, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return 0;
}

int Unflat_OldText2(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || !screens::WindowsStand() || GuildShort(body, RCM_GUILD_OLD_TEXT2, 101)) return 0;
    m->guildMessage2 = body.Text(0, 101);
    Tell287(guildmsg::kGuildTextsChanged);
    return 0;
}

int Unflat_OldMemberValue(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, RCM_GUILD_OLD_MEMBER_VALUE, 8)) return 0;
    if (GuildMemberInfo* info = m->FindMemberInfo(body.U32(0))) info->slotValue = body.I32(4);
    RefreshWindow287();
    return 0;
}

// Only stores the byte; no window is told, so a change shows when something else causes a redraw.
int Unflat_OldFlagA(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, RCM_GUILD_OLD_FLAG_A, 1)) return 0;
    m->infoByte = body.U8(0);
    return 0;
}

int Unflat_OldContribution(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, RCM_GUILD_OLD_CONTRIBUTION, 12)) return 0;
    if (GuildMemberInfo* info = m->FindMemberInfo(body.U32(0))) {
        info->value1 = body.I32(4);
        info->value2 = body.I32(8);
    }
    RefreshWindow287();
    return 0;
}

// The points are read at offset 4; the first four bytes of the body are not used.
int Unflat_OldSkillPoints(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, RCM_GUILD_OLD_SKILL_POINTS, 8)) return 0;
    m->SetGuildSkillPoints(body.I32(4));
    RefreshWindow287();
    return 0;
}

int Unflat_OldTimedNotice(CProtocolData* packet) {
    const MessageBody body(packet);
    if (GuildShort(body, RCM_GUILD_OLD_TIMED_NOTICE, 12)) return 0;
    const CPlayer* player = FindGuildPlayer(body.U32(4));
    // The scene search can miss the own character, so the local player is compared by id as a
    // second chance. If neither fits there is no name for the line and the message is dropped.
    if (!player && GuildLocal() && GuildLocal()->GetCharacterId() == body.U32(4)) player = GuildLocal();
    if (!player) return 0;
    const int seconds = body.I32(8);
    char line[512];
    // Text 61125 is itself the format string, so it must take one string and then three integers
    // in this order, as the built-in substitute does. The seconds are split into hours, minutes
    // and seconds: 3725 gives 1, 2 and 5.
    std::snprintf(line, sizeof(line), GuildText(61125).empty() ? "%s, %d, %d, %d" : GuildText(61125).c_str(), player->name.c_str(),
                  seconds / 3600, seconds / 60 % 60, seconds % 60);
    PostGuildLine(line);
    return 0;
}

// The member lookup of the member-authority tab: the tab takes the answer whatever its result.
int Unflat_GuildFindMember(CProtocolData* packet) {
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, kGuildFindMemberOpcode, 7)) return 0;
    // Sends the body in its full length, not just the 7 bytes checked, and before the result is
    // looked at.
    Deliver18(guildmsg::kMemberAuthorityAnswered, body.Bytes(0), size_t(body.Size()));
    if (body.U8(0) != 0) m->ShowGuildResult(body.U8(0));
    return 0;
}

// The rank blocks: the player's own rank (0x1C18) and a member's found by name (0x1C19).
template <bool Searched>
int Unflat_RankBlock(CProtocolData* packet) {
    const uint32_t op = Searched ? kGuildRankFindOpcode : kGuildRankInfoOpcode;
    const MessageBody body(packet);
    GuildDataManager* m = Model();
    if (!m || GuildShort(body, op, 1)) return 0;
    // The window's presence is looked up once and decides two things below. Without it a refusal
    // still shows its text, but a rank block is dropped, since the model keeps no copy here.
    const bool window = screens::WindowExists(screens::kGuildInfoWindow);
    // For the own rank the window hears that an answer came even before the result is tested, so
    // it also learns of a refusal. The search by name skips this step.
    if (window && !Searched) TellGuild18(guildmsg::kFormationAnswerCame);
    if (body.U8(0) != 0) return m->ShowGuildResult(body.U8(0)), 0;
    if (!window || GuildShort(body, op, guildmsg::kRankBlockSize)) return 0;
    Deliver18(Searched ? guildmsg::kFormationByNameAnswered : guildmsg::kFormationAnswered, body.Bytes(0),
              guildmsg::kRankBlockSize);
    return 0;
}

// ---------------------------------------------------------------- the message manager of window 287

// Answers whose one byte is the result of one of the manager's request kinds.
template <uint32_t Op, uint32_t Kind>
int Unflat_MsgResult(CProtocolData* packet) {
    const MessageBody body(packet);
    if (GuildShort(body, Op, 1)) return 0;
    // Window 287 receives one change for several request kinds, so the kind goes along as four
    // bytes, lowest first, followed by the result at 4. A kind of 0x0102 would arrive as 02 01 00
    // 00. The bytes are written one by one, so the order does not depend on the machine.
    const uint8_t record[5] = {uint8_t(Kind), uint8_t(Kind >> 8), uint8_t(Kind >> 16), uint8_t(Kind >> 24), body.U8(0)};
    Deliver287(guildmsg::kMessageAnswered, record, sizeof record);
    return 0;
}

// The list answers: a result, a count and fixed-size records; the count is what the body holds at most.
// The manager's page keeps {result, count, the entries}.
template <uint32_t Op, int Max, int RecordSize, int Change>
int Unflat_MsgList(CProtocolData* packet) {
    const MessageBody body(packet);
    if (!screens::WindowExists(screens::kGuildWindow) || GuildShort(body, Op, 1)) return 0;
    // Starts as {result, 0}, and a refusal is delivered in just this form, so the page always
    // finds a result and a count. The window is tested at the start, as nothing else would keep
    // the list.
    std::vector<uint8_t> record = {body.U8(0), 0};
    if (body.U8(0) == 0) {
        // A success without its count byte lists nothing (and still ends the request).
        const int count = body.Size() >= 2 ? ClampCount(body.U8(1), Max, body.Size(), 2, RecordSize) : 0;
        record[1] = uint8_t(count);
        // Only whole records are copied, so the record's size is always 2 + count * RecordSize and
        // agrees with the count in byte 1.
        if (count > 0) record.insert(record.end(), body.Bytes(2), body.Bytes(2) + size_t(count) * RecordSize);
    }
    Deliver287(Change, record.data(), record.size());
    return 0;
}

// The record is always 5 bytes: the result and the four bytes of the rate. A success that lacks
// the rate is turned into result 0xFF with zeros, so the page does not take the zeros for a real
// rate.
int Unflat_MsgRate(CProtocolData* packet) {
    const MessageBody body(packet);
    if (GuildShort(body, kGuildRateOpcode, 1)) return 0;
    if (!screens::WindowExists(screens::kGuildWindow)) return 0;
    uint8_t record[5] = {body.U8(0), 0, 0, 0, 0};
    if (body.U8(0) == 0) {
        if (GuildShort(body, kGuildRateOpcode, 5)) record[0] = 0xFF;
        else std::memcpy(record + 1, body.Bytes(1), 4);
    }
    Deliver287(guildmsg::kRateAnswered, record, sizeof record);
    return 0;
}

// The packet is not read, because the message is only a signal that the rank entries have changed.
int Unflat_MsgRankChanged(CProtocolData*) {
    Tell287(guildmsg::kRankEntriesChanged);
    return 0;
}

// The point purchases: mode 2 goes to window 441, modes 0 and 1 to window 440.
int Unflat_BuyPoints(CProtocolData* packet) {
    const MessageBody body(packet);
    if (GuildShort(body, kGuildPointBuyOpcode, guildmsg::kBuyPointsAnswerSize)) return 0;
    const int mode = body.U8(1);
    if (mode == 2)
        screens::Deliver(screens::kGuildPointBuyWindow, guildmsg::kPointsBought, body.Bytes(0), guildmsg::kBuyPointsAnswerSize);
    else if (mode == 0 || mode == 1)
        screens::Deliver(screens::kGuildSkillPointBuyWindow, guildmsg::kPointsBought, body.Bytes(0),
                         guildmsg::kBuyPointsAnswerSize);
    return 0;
}

// The remaining time: window 468 counts the seconds and opens.
int Unflat_RemainTime(CProtocolData* packet) {
    const MessageBody body(packet);
    if (GuildShort(body, RCM_GUILD_OLD_REMAIN_TIME, 1)) return 0;
    if (screens::Deliver(screens::kRemainTimeWindow, guildmsg::kRemainTimeSet, int(body.U8(0))))
        screens::OpenWindow(screens::kRemainTimeWindow);
    return 0;
}

// Answers whose one byte is a result code.
int Unflat_ResultOnly(CProtocolData* packet) {
    const MessageBody body(packet);
    if (Model() && body.Has(0, 1) && body.U8(0) != 0) ShowResult(body.U8(0));
    return 0;
}

// The war-offer reply's answer carries nothing the client uses.
int Unflat_Dropped(CProtocolData* packet) {
    const MessageBody body(packet);
    (void)body;
    return 0;
}

}  // namespace

// Each row ties an opcode to its packer and its handler. A null packer marks a message that is
// only received. The length in a packer's name has to match the block the sending code hands over
// for that opcode, and the opcode in a template argument must equal the one in its row, since it
// is used in the length reports. The table is static, so it outlives this call.
void RegisterGuildProtocols(CDisposer& core) {
    static const ProtocolKindRow kRows[] = {
        {kGuildFoundOpcode, Flat_Bytes26, Unflat_GuildFound},
        {kGuildDissolveOpcode, Flat_Empty, Unflat_ResultText<kGuildDissolveOpcode, 7544>},
        {kGuildGetInfoOpcode, Flat_Bytes1, Unflat_GuildInfoBlock},
        {kGuildJoinRequestOpcode, Flat_Bytes8, Unflat_GuildJoinRequest},
        {kGuildJoinAnswerOpcode, Flat_Bytes9, Unflat_GuildJoinAnswer},
        {kGuildLeaveOpcode, Flat_Empty, Unflat_GuildLeave},
        {kGuildExpelOpcode, Flat_Bytes4, Unflat_ResultOnly},
        {kGuildInviteNameOpcode, Flat_Bytes21, Unflat_ResultText<kGuildInviteNameOpcode, 7516>},
        {kGuildChangeGradeOpcode, Flat_Bytes4, Unflat_GuildGradeChanged},
        {kGuildChangeGrade2Opcode, Flat_Bytes4, Unflat_GuildGradeChanged},
        {kGuildSetNoticeOpcode, Flat_Bytes101, Unflat_GuildNoticeSet<0>},
        {kGuildSetAllyNoticeOpcode, Flat_Bytes101, Unflat_GuildNoticeSet<1>},
        {kGuildFindMemberOpcode, Flat_Bytes21, Unflat_GuildFindMember},
        {kGuildSetAuthorityOpcode, Flat_Bytes5, Unflat_GuildResult},
        {kGuildAllianceAskOpcode, Flat_Bytes4, Unflat_AllianceProposal},
        {kAllianceReplyOpcode, Flat_Bytes5, Unflat_AllianceReply},
        {kGuildAllianceEndOpcode, Flat_Empty, Unflat_AllianceBreak},
        {kGuildChallengeOpcode, Flat_Bytes13, Unflat_WarAmount<kGuildChallengeOpcode, 7553, 72, 60073>},
        {kGuildChallengeRefuseOpcode, Flat_Bytes4, Unflat_WarRefuse},
        {kGuildChallengeAcceptOpcode, Flat_Bytes12, Unflat_WarAmount<kGuildChallengeAcceptOpcode, 7532, 73, 60076>},
        {RCM_GUILD_GRADE_NOTIFY, nullptr, Unflat_GradeNotice},
        {kGuildMarkRequestOpcode, Flat_Bytes4, Unflat_GuildMark},
        {kGuildMemberListOpcode, Flat_Empty, Unflat_RankListPaged},
        {kGuildRankInfoOpcode, Flat_Bytes4, Unflat_RankBlock<false>},
        {kGuildRankFindOpcode, Flat_Bytes21, Unflat_RankBlock<true>},
        {kGuildSecedeOpcode, Flat_Empty, Unflat_GuildSecede},
        {RCM_GUILD_1C1B, Flat_Bytes4, Unflat_Skip9},
        {kGuildInviteName2Opcode, Flat_Bytes21, Unflat_ResultText<kGuildInviteName2Opcode, 7516>},
        {kGuildOtherMemberListOpcode, Flat_Bytes4, Unflat_RankList<true>},
        {RCM_GUILD_WAREHOUSE_MONEY, nullptr, Unflat_WarehouseMoney},
        {kGuildLevelRateOpcode, Flat_Bytes1, Unflat_GradeSetting},
        {kGuildWarGuildsOpcode, Flat_Empty, Unflat_GuildList},
        {kGuildWarListOpcode, Flat_Bytes1, Unflat_WarList<false>},
        {kGuildWarSituationOpcode, Flat_Bytes1, Unflat_WarList<true>},
        {kGuildWarEndAskOpcode, Flat_Bytes4, Unflat_WarEndRequest},
        {kGuildWarEndAnswerOpcode, Flat_Bytes5, Unflat_Dropped},
        {kGuildRelationsOpcode, Flat_Bytes4, Unflat_Relations},
        {kGuildMemberList2Opcode, Flat_Empty, Unflat_RankList<false>},

        {kGuildFoundWithQuestOpcode, Flat_Bytes30, Unflat_OldCreate},
        {RCM_GUILD_OLD_INFO, nullptr, Unflat_OldInfo},
        {RCM_GUILD_OLD_MEMBER_LIST, Flat_Bytes7842, Unflat_OldMemberTable},
        {RCM_GUILD_OLD_MEMBER_ONLINE, nullptr, Unflat_OldMemberOnline},
        {RCM_GUILD_OLD_MEMBER_JOINED, nullptr, Unflat_OldMemberJoined},
        {RCM_GUILD_OLD_MEMBER_LEFT, nullptr, Unflat_OldMemberLeft},
        {RCM_GUILD_OLD_NAME, nullptr, Unflat_GuildNamed},
        {RCM_GUILD_OLD_DISSOLVED, nullptr, Unflat_OldDissolved},
        {RCM_GUILD_OLD_PLAYER_GUILD, nullptr, Unflat_OldPlayerGuild},
        {RCM_GUILD_OLD_PLAYER_LEFT, nullptr, Unflat_OldPlayerLeft},
        {RCM_GUILD_OLD_NOTICE, nullptr, Unflat_OldNotice},
        {kOldGuildInviteOpcode, Flat_Bytes4, Unflat_OldInvite},
        {kOldGuildInviteReplyOpcode, Flat_Bytes5, Unflat_OldInviteReply},
        {kOldGuildNamedMemberOpcode, Flat_Bytes4, Unflat_Skip1},
        {kOldGuildLeaveOpcode, Flat_Empty, Unflat_ResultOnly},
        {kGuildChartPlaceOpcode, Flat_Bytes7, Unflat_ResultOnly},
        {RCM_GUILD_OLD_CHART_CHANGED, nullptr, Unflat_OldChartChanged},
        {kOldGuildSetMemberOpcode, Flat_Bytes6, Unflat_OldSetMember},
        {RCM_GUILD_OLD_MEMBER_CHANGED, nullptr, Unflat_OldMemberChanged},
        {RCM_GUILD_OLD_MEMBER_LEVEL, nullptr, Unflat_OldMemberLevel},
        {kGuildMessageNoticeOpcode, Flat_Bytes101, Unflat_MsgResult<kGuildMessageNoticeOpcode, guildmsg::kNotice>},
        {kGuildBroadcastOpcode, Flat_Bytes103, Unflat_MsgResult<kGuildBroadcastOpcode, guildmsg::kBroadcast>},
        {kGuildRankAddOpcode, Flat_Bytes124, Unflat_MsgResult<kGuildRankAddOpcode, guildmsg::kRankAdd>},
        {kGuildRankDeleteOpcode, Flat_Bytes21, Unflat_MsgResult<kGuildRankDeleteOpcode, guildmsg::kRankDelete>},
        {kGuildRankEntriesOpcode, Flat_Bytes1, Unflat_MsgList<kGuildRankEntriesOpcode, guildmsg::kRankMax, guildmsg::kRankEntrySize, guildmsg::kRankEntriesListed>},
        {kGuildBulletinOpcode, Flat_Bytes101, Unflat_MsgResult<kGuildBulletinOpcode, guildmsg::kBulletin>},
        {kGuildDonationOpcode, Flat_Bytes121, Unflat_MsgList<kGuildDonationOpcode, guildmsg::kDonationSlots, guildmsg::kDonationEntrySize, guildmsg::kDonationAnswered>},
        {kGuildDonationLogClearOpcode, Flat_Bytes1, Unflat_MsgResult<kGuildDonationLogClearOpcode, guildmsg::kLogClear>},
        {kGuildDonationLogOpcode, Flat_Bytes1, Unflat_MsgList<kGuildDonationLogOpcode, guildmsg::kLogMax, guildmsg::kDonationLogEntrySize, guildmsg::kDonationLogListed>},
        {kGuildBulletinClearOpcode, Flat_Bytes1, Unflat_MsgResult<kGuildBulletinClearOpcode, guildmsg::kBulletinClear>},
        {kGuildRateOpcode, Flat_Bytes4, Unflat_MsgRate},
        {RCM_GUILD_OLD_GRADE_AUTHORITY, nullptr, Unflat_OldGradeAuthority},
        {RCM_GUILD_MSG_NOTIFY, nullptr, Unflat_OldMessageNotify},
        {RCM_GUILD_OLD_TEXT2, nullptr, Unflat_OldText2},
        {RCM_GUILD_OLD_MEMBER_VALUE, nullptr, Unflat_OldMemberValue},
        {RCM_GUILD_OLD_FLAG_A, nullptr, Unflat_OldFlagA},
        {RCM_GUILD_MSG_27, nullptr, Unflat_MsgRankChanged},
        {RCM_GUILD_OLD_CONTRIBUTION, nullptr, Unflat_OldContribution},
        {RCM_GUILD_OLD_SKILL_POINTS, nullptr, Unflat_OldSkillPoints},
        {kGuildPointBuyOpcode, Flat_Bytes9, Unflat_BuyPoints},
        {RCM_GUILD_OLD_TIMED_NOTICE, nullptr, Unflat_OldTimedNotice},
        {RCM_GUILD_OLD_REMAIN_TIME, nullptr, Unflat_RemainTime},
    };
    // The whole table is registered with the same flag; a message that needs a different one
    // cannot simply be added as a row.
    RegisterProtocolKinds(core, kRows, kProtoFlagLink0);
}

// Lets code outside this unit show a guild result without handling the manager itself; it does
// nothing while there is no manager.
void guildmsg::PostGuildResult(int code) {
    if (g_pGuildDataMgr) g_pGuildDataMgr->ShowGuildResult(code);
}
