/*
 * Turns the answers to game-master commands into text lines, or into changes to the local player's
 * items and status values or to another player's visibility. Each handler wraps the packet in a
 * MessageBody, checks the size before it reads a fixed offset, and then posts through PostGmLine
 * or PostGmF or acts on the player. Handlers return 0 on every path, so a short or refused message
 * simply ends here. A table at the end ties each opcode to its packer and handler. In the other
 * direction, SendGmBlackPoint packs a 26-byte block and sends it.
 */
#include "Network/GmCommandMessages.h"

#include <algorithm>
#include "utility/ScreenIds.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "utility/ScreenPort.h"
#include "Guild/GuildDataManager.h"
#include "Network/Disposer.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Text/FontClass.h"
#include "app/state/NuvorSystem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "tables/TextMgr.h"
#include "Network/WorldMessageKit.h"
#include "tables/TextIds.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

// Gives an empty string when the text manager or the text is absent. The result goes straight into
// %s and string sums, where a null pointer would be undefined behaviour.
const char* GmAnswerText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? text : "";
}

// The type goes on to screens::PostLine. Most answers use 12; the server time and war switches
// pass 6, the target value 9 and the consign report 16.
void PostGmLine(const std::string& line, short type = 12) {
    screens::PostLine(line, type);
}

// The arguments pass through C varargs, so each must match its format exactly: a std::string needs
// c_str(), and a 64-bit value needs PRIu64. Table texts go in as arguments and not as the format,
// so a percent sign inside one is printed as it stands.
template <typename... Args>
void PostGmF(short type, const char* format, Args... args) {
    // A longer line is cut at 1023 characters and still ends in NUL.
    char line[1024];
    std::snprintf(line, sizeof line, format, args...);
    PostGmLine(line, type);
}

// True means the body is too short and the caller must stop. The fixed offsets in the handlers
// rely on this test having run first.
bool GmShort(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "GM Answer Error");
}

// A name field read within its bytes; fits is false when the field holds no terminating NUL.
std::string FieldName(const MessageBody& body, int32_t at, int32_t size, bool* fits = nullptr) {
    // The cut to size keeps a byte of the following field out of the name when the field has no
    // NUL of its own.
    const std::string name = body.Text(at, size + 1).substr(0, size_t(size));
    // For a 16-byte field, 15 characters and a NUL fit. With 16 characters fits is false and the
    // next line returns the first 15.
    if (fits) *fits = name.size() < size_t(size);
    return name.size() < size_t(size) ? name : name.substr(0, size_t(size - 1));
}

// The comparison is exact, including upper and lower case, and is false while there is no local
// player.
bool IsLocalPlayerName(const std::string& name) { return g_pPlayerEntity && name == g_pPlayerEntity->name; }

// May be null, so callers test the result before they use it.
NuvorItemSlotManager* GmLocalSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

// Returns by value: a caller that takes c_str() within a call keeps valid characters until that
// whole statement ends.
std::string GmGrouped(uint64_t value) {
    std::string out;
    FontClass::FormatNumber(out, int64_t(value));
    return out;
}

// The texts of the result codes 28 to 33 that the dumps share.
bool PostDumpCode(int code) {
    // Indexed by code - 28, so 28 takes text 7608 and 33 takes 7660. The range test below must
    // change together with this list.
    static constexpr int kTexts[] = {7608, 70386, 70387, 2130, 70101, 7660};
    if (code < 28 || code > 33) return false;
    // Code 30, for example, prints as (30) followed by text 70387 in brackets.
    PostGmF(12, "(%d)(%s)", code, GmAnswerText(kTexts[code - 28]));
    return true;
}

// ---- information ----

// Character (63 bytes) and monster (39 bytes) information: the monster's lacks name and money.
void PostEntityInfo(const MessageBody& body, bool character) {
    // Byte 0 is the result, which the caller has already tested, so the fields start at 1.
    PostGmF(12, "ID  type:%u,  id:%u", body.U32(1), body.U32(5));
    PostGmF(12, "pos x:%f, y:%f, z:%f", double(body.F32(9)), double(body.F32(13)), double(body.F32(17)));
    // The cast through int16_t brings the sign back: 0xFFFF prints as -1 and not 65535.
    PostGmF(12, "level : %d", int(int16_t(body.U16(21))));
    // The four hp and mp values follow the 16-byte name at 23, hence 23 + 16 = 39 for a character.
    // A monster has no name there, so they start at 23 and end at byte 39, the whole body.
    const int32_t at = character ? 39 : 23;
    if (character) PostGmLine(FieldName(body, 23, 16));
    // The body holds each maximum before its current value, while the line shows the current one
    // first; this is why at + 4 comes before at.
    PostGmF(12, "hp:%d maxhp:%d, mp:%d maxmp:%d", body.I32(at + 4), body.I32(at), body.I32(at + 12), body.I32(at + 8));
    // The money follows the four values, 39 + 16 = 55, and its 8 bytes end the 63-byte body.
    if (character) PostGmF(12, "money : %" PRIu64, body.U64(55));
}

int Unflat_GmCharacterInfo(CProtocolData* packet) {
    MessageBody body(packet);
    if (GmShort(body, kGmCharacterInfoOpcode, kGmCharacterInfoSize)) return 0;
    // A refused request posts nothing; the monster answer does the same.
    if (body.U8(0) == 0) PostEntityInfo(body, true);
    return 0;
}

int Unflat_GmMonsterInfo(CProtocolData* packet) {
    MessageBody body(packet);
    if (GmShort(body, kGmMonsterInfoOpcode, kGmMonsterInfoSize)) return 0;
    if (body.U8(0) == 0) PostEntityInfo(body, false);
    return 0;
}

int Unflat_GmServerInfo(CProtocolData* packet) {
    MessageBody body(packet);
    if (GmShort(body, kGmServerInfoOpcode, kGmServerInfoSize) || body.U8(0) != 0) return 0;
    PostGmF(12, "%s : %d", GmAnswerText(522), body.I32(1));
    PostGmF(12, "max client : %d", body.I32(5));
    PostGmF(12, "shop client : %d", body.I32(9));
    PostGmF(12, "Monster: %d,  Item: %d,  MagicBox: %d", body.I32(13), body.I32(17), body.I32(21));
    return 0;
}

int Unflat_GmCharacterFullInfo(CProtocolData* packet) {
    MessageBody body(packet);
    // The last field read below is the i32 at 285, so the size constant has to cover at least 289
    // bytes.
    if (GmShort(body, kGmCharacterFullInfoOpcode, kGmFullInfoSize) || body.U8(0) != 0) return 0;
    const std::string name = FieldName(body, 251, 21);
    // Reads a signed 16-bit field widened to int, ready for %d.
    const auto i16 = [&](int32_t at) { return int(int16_t(body.U16(at))); };
    PostGmLine(name);
    // The value at 5 is printed before the one at 1, so the order of the line is not the order of
    // the body.
    PostGmF(12, "%s %d, %s %d", GmAnswerText(1905234), body.I32(5), GmAnswerText(1905235), body.I32(1));
    PostGmF(12, "%s%f, %s%f, %s%f", GmAnswerText(1905237), double(body.F32(9)), GmAnswerText(1905238),
            double(body.F32(13)), GmAnswerText(1905239), double(body.F32(17)));
    PostGmF(12, "%s %d", GmAnswerText(1905236), i16(21));
    PostGmF(12, "%s:%d, %s:%d", GmAnswerText(11106), i16(95), GmAnswerText(11107), i16(97));
    PostGmF(12, "%s:%d, %s:%d", GmAnswerText(11108), body.I32(47), GmAnswerText(11109), body.I32(55));
    PostGmF(12, "%s:%d, %s:%d", GmAnswerText(11110), body.I32(59), GmAnswerText(11111), body.I32(63));
    // Four u64 at 215, 223, 231 and 239, with texts 1905240 to 1905243. They end at 247, where the
    // guild level begins.
    for (int i = 0; i < 4; ++i)
        PostGmF(12, "%s %s", GmAnswerText(1905240 + i), GmGrouped(body.U64(215 + 8 * i)).c_str());
    const int levelCode = i16(247), grade = i16(249);
    PostGmF(12, "%s %s (%d)", GmAnswerText(1905244), GuildDataManager::GetGuildLevelText(levelCode).c_str(), levelCode);
    // The grade line's format has one field fewer than its values: the leading text goes first.
    PostGmF(12, "%s GuildGrade: %s (%d)", GmAnswerText(1905245), GuildDataManager::GetGradeName(grade).c_str(), grade);
    // This 16-byte field at 199 ends at 215, just before the four u64 values.
    PostGmLine(FieldName(body, 199, 16));
    PostGmLine(name);
    // A value other than 0 gets text 1900029 added in brackets; 0 is printed bare.
    const int valueK = body.U8(280);
    if (valueK != 0) PostGmF(12, "%s: %d(%s)", GmAnswerText(1900028), valueK, GmAnswerText(1900029));
    else PostGmF(12, "%s: %d", GmAnswerText(1900028), 0);
    PostGmF(12, "%s %d  %s %d", GmAnswerText(1905246), body.I32(281), GmAnswerText(1905247), body.I32(285));
    // Split into days, hours, minutes and seconds, each remainder dropping the larger units: 93784
    // gives 1 day, 2 hours, 3 minutes and 4 seconds.
    const int32_t seconds = body.I32(276);
    PostGmF(12, "%s : %d %s %d %s %d %s %d %s", GmAnswerText(1900031), seconds / 86400, GmAnswerText(texts::kDays),
            seconds % 86400 / 3600, GmAnswerText(texts::kHours), seconds % 3600 / 60, GmAnswerText(texts::kMinutes), seconds % 60,
            GmAnswerText(texts::kSeconds));
    return 0;
}

// ---- items and sanctions ----

// A refused item is said: the command was typed by hand and would otherwise end in silence.
constexpr int kGmItemRefusedText = 1905280;

int Unflat_GmMakeItem(CProtocolData* packet) {
    MessageBody body(packet);
    if (GmShort(body, kGmMakeItemOpcode, kGmMakeItemSize)) return 0;
    if (body.U8(0) != 0) {
        PostGmLine(GmAnswerText(kGmItemRefusedText));
        return 0;
    }
    // The item is created for the local player, so without one the answer is dropped. The refusal
    // above needs no player and is shown regardless.
    if (!g_pPlayerEntity) return 0;
    QR_ITEM record;
    // The record follows the result byte. One that cannot be read adds no item.
    if (!QR_ITEM::Read(body.Bytes(1), QR_ITEM::kSize, record)) return 0;
    if (NuvorItemManager* items = NuvorItemManager::GetInstance())
        items->CreateAndAddItem(record, g_pPlayerEntity, false);
    return 0;
}

// Sets the length and its starting moment together, so that the minutes are counted from this
// call. A second restriction replaces both.
void StartItemRestriction(NuvorItemSlotManager& slots, int32_t minutes) {
    slots.SetTradeRestrictionMinutes(minutes);
    slots.restrictionStart = float(FrameClockNow());
}

// 34: u8 result, u32 minutes, char[29] name.
int Unflat_GmItemRestriction(CProtocolData* packet) {
    MessageBody body(packet);
    if (GmShort(body, kGmItemRestrictionOpcode, 34)) return 0;
    bool fits = false;
    const std::string name = FieldName(body, 5, 29, &fits);
    const int32_t minutes = body.I32(1);
    // The name is shown only when it ended inside its field; otherwise the refusal text stands
    // alone.
    if (body.U8(0) != 0) {
        PostGmLine((fits ? name : "") + GmAnswerText(2341));
        return 0;
    }
    if (!g_pPlayerEntity) return 0;
    // An answer that names someone else is only reported as a line. The restriction is applied
    // when the name is the local player's own.
    if (!IsLocalPlayerName(name)) {
        PostGmF(12, "%s%s %d %s", name.c_str(), GmAnswerText(2338), minutes, GmAnswerText(2339));
        return 0;
    }
    if (NuvorItemSlotManager* slots = GmLocalSlots()) StartItemRestriction(*slots, minutes);
    return 0;
}

// 31: u8 result, u8 switch, char[29] name.
int Unflat_GmItemBlock(CProtocolData* packet) {
    MessageBody body(packet);
    if (GmShort(body, kGmItemBlockOpcode, 31)) return 0;
    bool fits = false;
    const std::string name = FieldName(body, 2, 29, &fits);
    // Read before the result is tested, but used only for an accepted command.
    const bool set = body.U8(1) != 0;
    if (body.U8(0) != 0) {
        PostGmLine((fits ? name : "") + GmAnswerText(1066));
        return 0;
    }
    if (!g_pPlayerEntity) return 0;
    // For another player the switch only picks the text: 1065 when set, 1063 when 0. The local
    // item lock is not touched.
    if (!IsLocalPlayerName(name)) {
        if (set) PostGmF(12, "%s  %s", name.c_str(), GmAnswerText(1065));
        else PostGmF(12, "%s%s", name.c_str(), GmAnswerText(1063));
        return 0;
    }
    // The switch set lifts the block; 0 puts it on.
    if (NuvorItemSlotManager* slots = GmLocalSlots()) slots->SetItemLock(set ? 0 : 1);
    return 0;
}

// 11: u8 chat mute on, u8 restriction on, u8 block on, u32 mute minutes, u32 restriction minutes.
int Unflat_GmSanctions(CProtocolData* packet) {
    MessageBody body(packet);
    if (GmShort(body, kGmSanctionsOpcode, 11)) return 0;
    // The three flags are independent and may be set together. The mute comes before the slot
    // check, so it also works while the player has no item slots.
    if (body.U8(0) != 0)
        screens::MuteChat(body.I32(3));
    NuvorItemSlotManager* slots = GmLocalSlots();
    if (!slots) return 0;
    // The restriction minutes at 7 follow the mute minutes at 3. With the flag at 0 a running
    // restriction is left as it is, not ended.
    if (body.U8(1) != 0) StartItemRestriction(*slots, body.I32(7));
    // Here a set flag puts the lock on, the opposite sense of the switch in Unflat_GmItemBlock.
    if (body.U8(2) != 0) slots->SetItemLock(1);
    return 0;
}

// ---- values of the local player ----

int SetGmValue(CProtocolData* packet, uint32_t opcode, int which) {
    // Shared by the two value opcodes; which is the index into gmValues, 0 or 1.
    MessageBody body(packet);
    if (GmShort(body, opcode, 5) || body.U8(0) != 0 || !g_pPlayerEntity) return 0;
    // The message carries 32 bits but only the low 16 are kept, as a signed number: 70000 would be
    // stored as 4464.
    if (CharacterStatusRecord* status = g_pPlayerEntity->GetStatus()) status->gmValues[which] = int16_t(body.U32(1));
    return 0;
}
int Unflat_GmSetValueA(CProtocolData* packet) { return SetGmValue(packet, kGmSetValueAOpcode, 0); }
int Unflat_GmSetValueB(CProtocolData* packet) { return SetGmValue(packet, kGmSetValueBOpcode, 1); }

// ---- reports and notes ----

// 38: u8 code, char[21] text A, char[16] text B; for game masters only.
int Unflat_GmConsignReport(CProtocolData* packet) {
    MessageBody body(packet);
    if (GmShort(body, kGmConsignReportOpcode, 38)) return 0;
    // Authority 10 and below ignores the report, so the first level to see it is 11.
    if (!g_pPlayerEntity || g_pPlayerEntity->authorityLevel <= 10) return 0;
    // Codes 0 to 6 index a run of texts, and 8 and 9 have prefixes of their own. The rest, 7 and
    // from 10 up, fall to the last branch, which prints the number.
    const int code = body.U8(0);
    char prefix[256];
    // Texts 1905223 to 1905229.
    if (code <= 6) std::snprintf(prefix, sizeof prefix, "%s", GmAnswerText(1905223 + code));
    else if (code == 8) std::snprintf(prefix, sizeof prefix, "%s", GmAnswerText(1905230));
    else if (code == 9) std::snprintf(prefix, sizeof prefix, "_CONSIGN : (");
    else std::snprintf(prefix, sizeof prefix, "(%s:%d) : (", GmAnswerText(1905231), code);
    // Text A fills bytes 1 to 21 and text B bytes 22 to 37, which ends the 38-byte body.
    const std::string line = std::string(prefix) + FieldName(body, 1, 21) + GmAnswerText(1905232) +
                             FieldName(body, 22, 16) + GmAnswerText(1905233);
    PostGmLine(line, 16);
    // Codes 2 to 5 show the same line a second time in an information box.
    if (code >= 2 && code <= 5)
        screens::ShowInformationBox(line, screens::BoxPlace::NoticeSpot);
    return 0;
}

// 8: u8 result, u16 year, u8 month, day, hour, minute, second. The computer's clock is left alone.
int Unflat_GmServerTime(CProtocolData* packet) {
    MessageBody body(packet);
    if (GmShort(body, kGmServerTimeOpcode, 8)) return 0;
    if (body.U8(0) != 0) {
        PostGmLine(GmAnswerText(110056), 6);
        return 0;
    }
    // The numbers are not padded: five past nine and three seconds prints as 9:5:3.
    PostGmF(6, "%d-%d-%d %d:%d:%d%s", int(body.U16(1)), int(body.U8(3)), int(body.U8(4)), int(body.U8(5)),
            int(body.U8(6)), int(body.U8(7)), GmAnswerText(110055));
    return 0;
}

// 46: u8 result, char[29] name, i32 a, b, c, d.
int Unflat_GmCharacterSummary(CProtocolData* packet) {
    MessageBody body(packet);
    if (GmShort(body, kGmCharacterSummaryOpcode, 46)) return 0;
    // Read before the result is tested, because the refusal line names the character too.
    const std::string name = FieldName(body, 1, 29);
    if (body.U8(0) != 0) {
        PostGmF(12, "%s %s", name.c_str(), GmAnswerText(2342));
        return 0;
    }
    PostGmF(12, "%s %s; %s%d; %s%d; %s%d, %s%d", GmAnswerText(1905248), name.c_str(), GmAnswerText(1905249),
            body.I32(30), GmAnswerText(1905250), body.I32(34), GmAnswerText(1905251), body.I32(38),
            GmAnswerText(1905252), body.I32(42));
    return 0;
}

// 38: u8 result, char[29] name, i32 value, i32 guild grade; the line goes out in both cases.
int Unflat_GmGuildAuthority(CProtocolData* packet) {
    MessageBody body(packet);
    if (GmShort(body, kGmGuildAuthorityOpcode, 38)) return 0;
    // The guild manager explains a refusal first; the line below follows even then.
    if (body.U8(0) != 0 && g_pGuildDataMgr) g_pGuildDataMgr->ShowGuildResult(body.U8(0));
    const int grade = body.I32(34);
    PostGmF(12, "%s Guild Authority: %s;  (%d),   %s(%d)", GmAnswerText(1905253), FieldName(body, 1, 29).c_str(),
            body.I32(30), GuildDataManager::GetGradeName(grade).c_str(), grade);
    return 0;
}

// 30: u8 result, char[29] name.
int Unflat_GmGuildMaster(CProtocolData* packet) {
    MessageBody body(packet);
    if (GmShort(body, kGmGuildMasterOpcode, 30)) return 0;
    const std::string name = FieldName(body, 1, 29);
    // Success adds the name of guild grade 5, taken from the guild data and not from the message.
    if (body.U8(0) != 0) PostGmF(12, "%s %s", name.c_str(), GmAnswerText(2344));
    else PostGmF(12, "%s %s %s", name.c_str(), GmAnswerText(1905254), GuildDataManager::GetGradeName(5).c_str());
    return 0;
}

// 34: u8 result, char[21] name, i32 a, b, c; every value in order, the leading text first.
int Unflat_GmCharacterNote(CProtocolData* packet) {
    MessageBody body(packet);
    if (GmShort(body, kGmCharacterNoteOpcode, 34) || body.U8(0) != 0) return 0;
    PostGmF(12, "%s %s, %s %d %d , %s %d", GmAnswerText(1905255), FieldName(body, 1, 21).c_str(),
            GmAnswerText(1905256), body.I32(22), body.I32(26), GmAnswerText(1905257), body.I32(30));
    return 0;
}

// A one-byte result printed when it is not 0.
int Unflat_GmResultCode(CProtocolData* packet) {
    // Serves several opcodes, so there is no single one to hand to GmShort; the size is tested
    // directly.
    MessageBody body(packet);
    if (body.Size() >= 1 && body.U8(0) != 0) PostGmF(12, "%d", int(body.U8(0)));
    return 0;
}

// 9: u32 not read, u32 player id, u8 switch.
int Unflat_GmHidePlayer(CProtocolData* packet) {
    MessageBody body(packet);
    if (GmShort(body, kGmHidePlayerOpcode, 9) || !g_pSceneGraph) return 0;
    // An id that is not in the scene, or an entity that is not a CPlayer, gives null and the
    // message is dropped.
    auto* player = dynamic_cast<CPlayer*>(g_pSceneGraph->FindPlayerById(body.U32(4)));
    if (!player) return 0;
    // SetConditionFlags takes the whole word, so the current one is the starting point and only
    // the kHidden bit changes.
    const uint32_t condition = player->conditionWord;
    // Only the value 1 hides; 0 and everything above 1 show the player again.
    player->SetConditionFlags(body.U8(8) == 1 ? condition | CPlayer::kHidden : condition & ~uint32_t(CPlayer::kHidden));
    return 0;
}

// 5: u8 result, u32 value: shown for the local player's current target when it is a player in view.
int Unflat_GmTargetValue(CProtocolData* packet) {
    MessageBody body(packet);
    if (GmShort(body, kGmTargetValueOpcode, 5) || body.U8(0) != 0 || !g_pPlayerEntity || !g_pSceneGraph) return 0;
    TargetSelectClass* select = g_pPlayerEntity->GetTargetSelect();
    if (!select || select->GetTargetId().Kind() != 3) return 0;
    // The answer carries no id, so the name shown is that of the target selected when it arrives.
    // A target no longer in the scene drops it.
    EntityObjectClass* target = g_pSceneGraph->FindEntity(select->GetTargetId());
    if (!target) return 0;
    PostGmF(9, "%s%s %u%s", target->GetName().c_str(), GmAnswerText(1201), body.U32(1), GmAnswerText(1900062));
    return 0;
}

int Unflat_GmBlackPoint(CProtocolData* packet) {
    MessageBody body(packet);
    if (GmShort(body, kGmBlackPointOpcode, 5) || body.U8(0) != 0) return 0;
    // The value goes to the window and no line is posted.
    screens::Deliver(screens::kGmBlackPointWindow, gm::kBlackPoints, int(body.U32(1)));
    return 0;
}

// ---- dumps ----

// 2,464: u8 code, 1 byte, i16 count, then up to 60 entries of 41 bytes (char[18], char[21], i16).
int Unflat_GmListDump(CProtocolData* packet) {
    MessageBody body(packet);
    if (GmShort(body, kGmListDumpOpcode, kGmListDumpSize)) return 0;
    const int code = body.U8(0);
    if (code != 0) {
        PostDumpCode(code);
        return 0;
    }
    // Signed, so a negative count prints neither the empty notice nor an entry.
    const int count = int16_t(body.U16(2));
    if (count == 0) PostGmF(12, "(%d)(%s)", code, GmAnswerText(7608));
    // The count comes from the message, so the entry limit is what keeps the reads inside the
    // checked size.
    for (int i = 0; i < count && i < kGmListDumpEntries; ++i) {
        // Entries start at 4, 45, 86 and so on; the 60th starts at 2423 and ends at 2464, the full
        // body.
        const int32_t at = 4 + 41 * i;
        PostGmF(12, "(%s)(%s)(%d) ", FieldName(body, at, 18).c_str(), FieldName(body, at + 18, 21).c_str(),
                int(int16_t(body.U16(at + 39))));
    }
    return 0;
}

// 71: u8 code, 1 byte, three entries of 23 bytes (u8 kind, char[18] name, i32 value).
int Unflat_GmTripleDump(CProtocolData* packet) {
    MessageBody body(packet);
    if (GmShort(body, kGmTripleDumpOpcode, kGmTripleDumpSize)) return 0;
    const int code = body.U8(0);
    if (code != 0) {
        PostDumpCode(code);
        return 0;
    }
    // A kind above 3 prints no line but still counts as an entry, so the empty notice below
    // appears only when all three kinds are 0.
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        // Entries start at 2, 25 and 48; the last ends at 71.
        const int32_t at = 2 + 23 * i;
        const int kind = body.U8(at);
        if (kind != 0) any = true;
        if (kind >= 1 && kind <= 3) PostGmF(12, "(%d)(%s)(%d)", kind, FieldName(body, at + 1, 18).c_str(), body.I32(at + 19));
    }
    if (!any) PostGmF(12, "(%d)(%s)", code, GmAnswerText(7608));
    return 0;
}

// 39: u8 code, 22 bytes, four i32 at 23.
int Unflat_GmValueDump(CProtocolData* packet) {
    MessageBody body(packet);
    if (GmShort(body, kGmValueDumpOpcode, 39)) return 0;
    const int code = body.U8(0);
    if (code == 0) PostGmF(12, "(%d)(%d)(%d)(%d)", body.I32(23), body.I32(27), body.I32(31), body.I32(35));
    else PostDumpCode(code);
    return 0;
}

// 14: u8 code, three u32 times in seconds since 1970, printed in local time.
int Unflat_GmWarTimes(CProtocolData* packet) {
    MessageBody body(packet);
    if (GmShort(body, kGmWarTimesOpcode, 14)) return 0;
    const int code = body.U8(0);
    if (code != 0) {
        PostDumpCode(code);
        return 0;
    }
    // In the order of the times in the body, at bytes 1, 5 and 9.
    static constexpr const char* kNames[] = {"Application_End", "Wait_End", "War_End"};
    for (int i = 0; i < 3; ++i) {
        const std::time_t when = std::time_t(body.U32(1 + 4 * i));
        std::tm local{};
        // Writes into the local struct and not the C library's shared buffer. A time that cannot
        // be converted skips its own line only.
        if (!localtime_r(&when, &local)) continue;
        // The C library counts years from 1900 and months from 0, hence the two additions.
        PostGmF(12, "%s [%d-%d-%d %d:%d:%d]", kNames[i], local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec);
    }
    return 0;
}

// ---- switches and texts ----

int Unflat_GmCommandResult(CProtocolData* packet) {
    MessageBody body(packet);
    static constexpr int kTexts[] = {4322, 1102, 4323, 4324, 4325, 4326};
    if (body.Size() < 1) return 0;
    const int code = body.U8(0);
    // Code 34 takes the first text and 39 the last; other codes stay silent.
    if (code >= 34 && code <= 39) PostGmLine(GmAnswerText(kTexts[code - 34]));
    return 0;
}

// The switch is byte 1. Byte 0 is not looked at, so the line goes out whatever it holds.
int PostWarSwitch(CProtocolData* packet, uint32_t opcode, const char* name) {
    MessageBody body(packet);
    if (GmShort(body, opcode, 2)) return 0;
    PostGmF(6, "%s : %s", name, body.U8(1) != 0 ? "on" : "off");
    return 0;
}
int Unflat_GmGuildWarEqual(CProtocolData* packet) {
    return PostWarSwitch(packet, kGmGuildWarEqualOpcode, "GMGuildWarEqual");
}
int Unflat_GmGuildWarBlock(CProtocolData* packet) {
    return PostWarSwitch(packet, kGmGuildWarBlockOpcode, "GMGuildWarBlock");
}

// 9: u8 result, i32 a, i32 b.
int Unflat_GmTwoValues(CProtocolData* packet) {
    MessageBody body(packet);
    if (GmShort(body, kGmTwoValuesOpcode, 9)) return 0;
    if (body.U8(0) != 0) {
        // A refusal is worded by the service result table, not by a game-master text.
        screens::PostResult(screens::ResultTable::Service, body.U8(0));
        return 0;
    }
    // Posted only when FormatText reports success; without a text manager nothing is shown.
    char line[512] = {};
    if (CTextMgr* texts = CTextMgr::GetInstance())
        if (texts->FormatText(1500299, line, sizeof line, "%d, %d", body.I32(1), body.I32(5))) screens::PostLine(line, 12);
    return 0;
}

int Unflat_GmPartyRemove(CProtocolData* packet) {
    MessageBody body(packet);
    if (body.Size() < 1) return 0;
    PostGmLine(body.U8(0) != 0 ? "Party Remove: Failed\n" : "Party Remove: Success\n");
    return 0;
}

int Unflat_GmStatueReset(CProtocolData* packet) {
    MessageBody body(packet);
    // Only success is announced; any other result passes in silence.
    if (body.Size() >= 1 && body.U8(0) == 0) PostGmLine(GmAnswerText(110109));
    return 0;
}

// 261: u8, char[260] text.
int PostGmTextAnswer(CProtocolData* packet, uint32_t opcode, short type) {
    MessageBody body(packet);
    if (GmShort(body, opcode, 261)) return 0;
    // The text runs from byte 1 to the end. One that fills all 260 bytes without a NUL loses its
    // last character.
    PostGmLine(FieldName(body, 1, 260), type);
    return 0;
}
int Unflat_GmText(CProtocolData* packet) { return PostGmTextAnswer(packet, kGmTextOpcode, 6); }
int Unflat_GmTextB(CProtocolData* packet) { return PostGmTextAnswer(packet, kGmTextBOpcode, 12); }
int Unflat_GmTextC(CProtocolData* packet) { return PostGmTextAnswer(packet, kGmTextCOpcode, 12); }

}  // namespace

// Must run before these messages can be handled, since nothing else here ties the handlers to
// their opcodes.
void RegisterGmCommandProtocols(CDisposer& core) {
    // Each row holds the opcode, the packer of the request and the handler of the answer, either
    // of which may be null. The size in a packer's name is the request's: monster information is
    // asked for with 29 bytes and answered with 39.
    static const ProtocolKindRow kGmKinds[] = {
        {kGmCommand01Opcode, Flat_Bytes29, Unflat_Skip1},
        {kGmCommand03Opcode, Flat_Bytes29, Unflat_Skip1},
        {kGmCommand04Opcode, Flat_Bytes29, Unflat_Skip1},
        {kGmCharacterInfoOpcode, Flat_Bytes21, Unflat_GmCharacterInfo},
        {kGmServerInfoOpcode, Flat_Empty, Unflat_GmServerInfo},
        {kGmCommand07Opcode, Flat_Bytes4, Unflat_Skip1},
        {kGmCommand08Opcode, Flat_Bytes30, Unflat_Skip1},
        {kGmMakeItemOpcode, Flat_Bytes165, Unflat_GmMakeItem},
        {kGmCommand0AOpcode, Flat_Empty, nullptr},
        {kGmCommand0BOpcode, Flat_Bytes4, nullptr},
        {kGmCommand0COpcode, Flat_Bytes8, nullptr},
        {kGmSetValueAOpcode, Flat_Bytes4, Unflat_GmSetValueA},
        {kGmSetValueBOpcode, Flat_Bytes4, Unflat_GmSetValueB},
        {kGmCommand0FOpcode, Flat_Bytes2, nullptr},
        {kGmConsignReportOpcode, nullptr, Unflat_GmConsignReport},
        {kGmServerTimeOpcode, Flat_Bytes7, Unflat_GmServerTime},
        {kGmCharacterSummaryOpcode, Flat_Bytes37, Unflat_GmCharacterSummary},
        {kGmGuildAuthorityOpcode, Flat_Bytes29, Unflat_GmGuildAuthority},
        {kGmGuildMasterOpcode, Flat_Bytes29, Unflat_GmGuildMaster},
        {kGmItemRestrictionOpcode, Flat_Bytes33, Unflat_GmItemRestriction},
        {kGmItemBlockOpcode, Flat_Bytes30, Unflat_GmItemBlock},
        {kGmSanctionsOpcode, Flat_Empty, Unflat_GmSanctions},
        {kGmCharacterFullInfoOpcode, Flat_Bytes21, Unflat_GmCharacterFullInfo},
        {kGmCommand1AOpcode, Flat_Bytes21, Unflat_GmResultCode},
        {kGmCommand1BOpcode, Flat_Bytes29, Unflat_GmResultCode},
        {kGmCommand1COpcode, Flat_Bytes29, Unflat_GmResultCode},
        {kGmCommand1DOpcode, Flat_Bytes29, Unflat_GmResultCode},
        {kGmCommand1EOpcode, Flat_Bytes1, Unflat_GmResultCode},
        {kGmHidePlayerOpcode, nullptr, Unflat_GmHidePlayer},
        {kGmMonsterInfoOpcode, Flat_Bytes29, Unflat_GmMonsterInfo},
        {kGmCharacterNoteOpcode, Flat_Bytes21, Unflat_GmCharacterNote},
        {kGmCommand22Opcode, Flat_Bytes25, Unflat_Skip1},
        {kGmTargetValueOpcode, Flat_Bytes26, Unflat_GmTargetValue},
        {kGmCommand24Opcode, Flat_Bytes22, Unflat_Skip1},
        // Also the player menu's report of a player: the name.
        {kGmBlackPointOpcode, Flat_Bytes21, Unflat_GmBlackPoint},
        {kGmListDumpOpcode, Flat_Bytes1, Unflat_GmListDump},
        {kGmTripleDumpOpcode, Flat_Bytes1, Unflat_GmTripleDump},
        {kGmValueDumpOpcode, Flat_Bytes19, Unflat_GmValueDump},
        {kGmWarTimesOpcode, Flat_Bytes13, Unflat_GmWarTimes},
        {kGmCommandResultOpcode, Flat_Bytes42, Unflat_GmCommandResult},
        {kGmGuildWarEqualOpcode, Flat_Bytes1, Unflat_GmGuildWarEqual},
        {kGmGuildWarBlockOpcode, Flat_Bytes1, Unflat_GmGuildWarBlock},
        {kGmTwoValuesOpcode, Flat_Bytes8, Unflat_GmTwoValues},
        {kGmPartyRemoveOpcode, Flat_Bytes12, Unflat_GmPartyRemove},
        {kGmStatueResetOpcode, Flat_Bytes4, Unflat_GmStatueReset},
        {kGmCommand30Opcode, Flat_Bytes4, Unflat_Skip1},
        {kGmTextOpcode, Flat_Bytes5, Unflat_GmText},
        {kGmTextBOpcode, Flat_Bytes21, Unflat_GmTextB},
        {kGmTextCOpcode, Flat_Bytes1, Unflat_GmTextC},
        {kGmCommand34Opcode, Flat_Bytes1, Unflat_Skip1},
        {kGmCommand3COpcode, Flat_Empty, nullptr},
    };
    RegisterProtocolKinds(core, kGmKinds, kProtoFlagLink0);
}

// Layout: name in bytes 0 to 19, a zero at 20, the reason at 21, the points in 22 to 25.
std::vector<uint8_t> GmBlackPointBlock(const std::string& name, int32_t reason, int32_t points) {
    constexpr size_t kNameBytes = 20, kSize = 26;
    // The zero fill ends a short name and leaves byte 20 as the NUL after a full one.
    std::vector<uint8_t> block(kSize, 0);
    // A name longer than 20 bytes is cut, so it can never reach the reason at 21.
    std::copy_n(name.begin(), std::min(name.size(), kNameBytes), block.begin());
    // Only the low byte travels: a reason of 256 would arrive as 0.
    block[21] = uint8_t(reason);
    // Lowest byte first: 1000 is 0x3E8 and becomes E8 03 00 00. The cast to unsigned comes before
    // the shift, so negative points keep their bit pattern.
    for (int i = 0; i < 4; ++i) block[size_t(22 + i)] = uint8_t(uint32_t(points) >> (8 * i));
    return block;
}

int SendGmBlackPoint(const std::string& name, int32_t reason, int32_t points) {
    const std::vector<uint8_t> block = GmBlackPointBlock(name, reason, points);
    // The 26 bytes match the Flat_Bytes26 packer in this opcode's row, so a change to the block's
    // size must change that row too. The request does not use kGmBlackPointOpcode, whose packer
    // takes 21 bytes.
    return worldmsg::Request().Bytes(block.data(), block.size()).Send(kGmTargetValueOpcode);
}
