/*
 * Packs outgoing chat requests and turns received chat records into chat lines, notice windows and
 * settings. RegisterChatProtocols ties opcodes to a packer and a reader, with null where a
 * direction has none. An outgoing line goes from SendChatLine, which picks the opcode and fills a
 * ChatRequest, through the network core to a packer that builds the record in a Body. A received
 * line is parsed through a Reader, filtered by game state and handed to the screens functions. Its
 * link record is made by ReadLinks and given up in PostLine, which registers or deletes it.
 */
#include "Network/ChatProtocols.h"

#include <cctype>

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Text/ChattingLinkInfo.h"
#include "Guild/GuildDataManager.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "app/state/ContentsManager.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

// A name takes 21 bytes on the wire: 20 of text, as in kWhisperNameMax, and the terminator. The
// login key takes 37 for its 36 characters.
constexpr size_t kNameField = 21;
constexpr size_t kLoginKeyField = 37;
// A link record starts with one byte and a 16-bit start and end, 5 bytes in all. The packed item
// or a 32-bit value follows, so a value link is 5 + 4 = 9 bytes.
constexpr size_t kItemLinkSize = 5 + QR_ITEM::kSize;
constexpr size_t kValueLinkSize = 9;

// Little-endian body writer.
struct Body {
    std::vector<uint8_t> bytes;
    void U8(uint32_t v) { bytes.push_back(uint8_t(v)); }
    // The low byte goes first: 0x1F03 is stored as 03 1F. Higher bits are dropped, so a value
    // above 65535 is cut without notice.
    void U16(uint32_t v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v) {
        U16(v);
        U16(v >> 16);
    }
    void Raw(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    // A NUL-padded field; the text is cut to leave the terminator.
    void Field(const std::string& text, size_t width) {
        // A 25-byte text in a 21-byte field keeps 20 bytes and gets one zero; a 5-byte text gets
        // 16 zeros. The width must be at least 1, or width - 1 wraps round.
        const size_t n = std::min(text.size(), width - 1);
        Raw(text.data(), n);
        bytes.insert(bytes.end(), width - n, 0);
    }
    // Any failure code of the packet becomes 1, the same value the packers return for a bad
    // request.
    int Into(CProtocolData* packet) const {
        return packet->WriteBytes(int32_t(bytes.size()), bytes.data()) == 0 ? 0 : 1;
    }
};

// The kinds and the link block of the links typed into a line.
void LinkBlockOf(const CChattingLinkInfo* links, uint8_t kinds[3], Body& block) {
    // All three kind bytes go into the record, so unused slots must be 0 even when the line has no
    // links.
    kinds[0] = kinds[1] = kinds[2] = 0;
    if (!links) return;
    // The link count must stay within 3, the size of kinds.
    const int count = links->GetLinkCount();
    for (int slot = 0; slot < count; ++slot) {
        const int kind = links->GetLinkKind(slot);
        // The kind byte is stored whatever it is, but a kind other than the three below adds
        // nothing to the block. Unflat_ChatLinkBlock advances by the same rule, so both sides must
        // change together.
        kinds[slot] = uint8_t(kind);
        if (kind == CChattingLinkInfo::kItem) {
            const auto& link = links->GetItemLink(slot);
            // These are the 5 bytes in front of the item; the reader expects the item itself at
            // offset 5.
            block.U8(1), block.U16(link.start), block.U16(link.end);
            uint8_t item[QR_ITEM::kSize];
            link.item.Write(item);
            block.Raw(item, sizeof item);
        } else if (kind == CChattingLinkInfo::kQuest || kind == CChattingLinkInfo::kThird) {
            const auto& link = kind == CChattingLinkInfo::kQuest ? links->GetQuestLink(slot) : links->GetThirdLink(slot);
            block.U8(uint32_t(kind)), block.U16(link.start), block.U16(link.end), block.U32(uint32_t(link.questId));
        }
    }
}

// The cast is unchecked, so the packers that use this must be given a ChatRequest and no other
// argument block.
const ChatRequest* LineRequest(const void* argumentBlock) {
    const auto* request = static_cast<const ChatRequest*>(argumentBlock);
    // The limit is tested again because the packers can be called without SendChatLine. A text of
    // 160 bytes passes; 161 bytes give null, which the packers answer with 1.
    return request && request->text.size() <= size_t(kChatSendTextMax) ? request : nullptr;
}

// Reads the fields of a received record, remembering a short body.
struct Reader {
    // Reads move the packet's own read position, so fields must be taken in wire order.
    CProtocolData* body;
    // Once a read fails this stays false, and later reads are skipped and yield 0 or an empty
    // name. A handler can therefore read a whole header and test once at the end.
    bool ok = true;
    uint32_t U8() {
        uint8_t v = 0;
        ok = ok && body->ReadU8(&v) == 0;
        return v;
    }
    // The result is signed: a length of 0xFFFF comes back as -1, which Text refuses.
    int16_t I16() {
        uint32_t v = 0;
        ok = ok && body->ReadU16(&v) == 0;
        return int16_t(uint16_t(v));
    }
    uint32_t U32() {
        uint32_t v = 0;
        ok = ok && body->ReadU32(&v) == 0;
        return v;
    }
    std::string Name() {
        char field[kNameField] = {};
        ok = ok && body->ReadBytes(int32_t(sizeof field), field) == 0;
        // Searching 20 bytes at most ends the name inside the field even if the record carries no
        // terminator.
        return std::string(field, strnlen(field, sizeof field - 1));
    }
    // A length-prefixed text: false when the length is negative, beyond limit or beyond the body.
    bool Text(int length, int limit, std::string& out) {
        // Testing ok first catches a header that was cut short, whose length would otherwise read
        // as 0 and be accepted. The bounds are checked before the buffer is sized.
        if (!ok || length < 0 || length > limit || length > body->length - body->readPos) return false;
        out.assign(size_t(length), '\0');
        return length == 0 || body->ReadBytes(length, out.data()) == 0;
    }
};

bool Playing() { return IsGameStarted(); }
bool InBattlefield() { return PvPBattlefieldState::IsInBattlefield(); }

// Builds the link information of a line; null (and count 0) when the block holds no link.
CChattingLinkInfo* ReadLinks(const uint8_t kinds[3], const std::string& block, int& count) {
    // A record that is returned belongs to the caller until it is passed to PostLine.
    auto* info = new CChattingLinkInfo();
    info->Init();
    count = Unflat_ChatLinkBlock(kinds, reinterpret_cast<const uint8_t*>(block.data()), int(block.size()), *info);
    if (count == 0) {
        delete info;
        return nullptr;
    }
    return info;
}

// Hands a line with links to the chat; the global list keeps the link record.
void PostLine(short type, const std::string& text, const std::string& name, int senderId, bool gm,
              const uint8_t kinds[3], CChattingLinkInfo* info, int count) {
    if (screens::ChatExists()) {
        screens::ChatLine line;
        line.type = type;
        line.text = text;
        line.name = name;
        line.senderId = senderId;
        line.gm = gm;
        // This points at the handler's local array, not at a copy, so it is valid only until that
        // handler returns.
        line.linkKinds = info ? kinds : nullptr;
        line.links = info;
        line.linkCount = info ? count : 0;
        screens::PostChatLine(line);
    }
    // PostLine takes info over: a result of 0 from the registration means it is freed here. This
    // also runs when there is no chat, so callers must not touch info afterwards.
    if (info && RegisterLinkInfo(info) == 0) delete info;
}

// In the fight of the area-occupation war, inside its rooms, a sender outside the own and the allied
// guild is shown by race; everyone else by the name the server sent.
void HideWarSender(const CPlayer& local, uint32_t senderId, const std::string& received, std::string& name) {
    // The name stays as the caller set it unless the war phase is 4, the local player stands in
    // the area and the sender is found in the scene.
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (local.occupationWarPhase != 4 || !regions || !regions->IsInOccupationWarArea(local.position) || !g_pSceneGraph)
        return;
    const EntityObjectClass* sender = g_pSceneGraph->FindPlayerById(senderId);
    if (!sender || !g_pGuildDataMgr) return;
    const auto* other = dynamic_cast<const CPlayer*>(sender);
    // An entity that is no CPlayer is looked up as guild 0.
    const uint32_t guild = other ? other->GetGuildId() : 0;
    if (g_pGuildDataMgr->IsMyGuild(guild) || g_pGuildDataMgr->IsAllyGuild(guild)) {
        name = received;
        return;
    }
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* race = texts ? texts->GetFlagGroupText(sender->GetTypeWord()) : nullptr;
    // A missing race text leaves the name empty instead of falling back to the real one, so the
    // sender stays hidden.
    name = race ? race : "";
}

// The answer of chat types 0 to 3.
int LineWithLinks(CProtocolData* body, short type) {
    // A line dropped because of the game state returns 0 without being read; 1 is kept for a
    // malformed record.
    if (!Playing()) return 0;
    const CPlayer* player = g_pPlayerEntity;
    // Type 1 is the one kind here that can be shown without a local player.
    if (type != 1 && !player) return 0;
    if ((type == 0 || type == 2) && InBattlefield()) return 0;
    Reader in{body};
    // The fixed part is 4 + 21 + 1 + 2 + 2 + 3 = 33 bytes, which leaves 991 of a 1024-byte record
    // for the text, the value of kChatLineTextMax.
    const uint32_t senderId = in.U32();
    std::string name = in.Name();
    const bool gm = in.U8() != 0;
    const int textLength = in.I16();
    const int blockLength = in.I16();
    // A braced list is evaluated from left to right, so the three reads keep their wire order.
    // Function arguments would not guarantee that.
    uint8_t kinds[3] = {uint8_t(in.U8()), uint8_t(in.U8()), uint8_t(in.U8())};
    std::string text, block;
    // The block lies directly behind the text, so the text must be read first.
    if (!in.Text(textLength, kChatLineTextMax, text) || !in.Text(blockLength, kChatLinkBlockMax, block)) return 1;
    if ((type == 0 || type == 3) && player) {
        // The received name is kept because HideWarSender may have to put it back after the local
        // player's own name has replaced it.
        const std::string received = name;
        if (senderId == player->GetCharacterId()) name = player->GetName();
        HideWarSender(*player, senderId, received, name);
    }
    // The test stands before ReadLinks, so dropping the line leaves no link record to free.
    if (type == 3 && PvPBattlefieldState::IsEnemyPlayer(senderId, true)) return 0;
    int count = 0;
    CChattingLinkInfo* info = ReadLinks(kinds, block, count);
    PostLine(type, text, name, int(senderId), gm, kinds, info, count);
    return 0;
}

// A registered reader receives just the packet, so each opcode needs its own function to supply
// the chat type.
int Unflat_ChatLineT0(CProtocolData* body) { return LineWithLinks(body, 0); }
int Unflat_ChatLineT1(CProtocolData* body) { return LineWithLinks(body, 1); }
int Unflat_ChatLineT2(CProtocolData* body) { return LineWithLinks(body, 2); }
int Unflat_ChatLineT3(CProtocolData* body) { return LineWithLinks(body, 3); }

// The answers of the channels without links.
int ShortLine(CProtocolData* body, short type) {
    if (!Playing()) return 0;
    const bool needsPlayer = type == 17 || type == 18;
    if (needsPlayer && !g_pPlayerEntity) return 0;
    if ((type == 4 || type == 17 || type == 18) && InBattlefield()) return 0;
    Reader in{body};
    const uint32_t senderId = in.U32();
    // Type 23 alone carries this number between the sender id and the name. Reading it for another
    // type would shift the later fields by 4 bytes.
    const uint32_t server = type == 23 ? in.U32() : 0;
    std::string name = in.Name();
    const bool gm = in.U8() != 0;
    std::string text;
    // The length is read before Text starts, so a failed read already shows in ok. Parsing comes
    // before the chat check, so a malformed record returns 1 even when no chat exists.
    if (!in.Text(in.I16(), kChatLineTextMax, text)) return 1;
    if (!screens::ChatExists()) return 0;
    // Type 18 shows a fixed prefix in place of a sender, so the id, name and flag read above go
    // unused.
    if (type == 18) {
        screens::PostLine(ChatText(100078) + text, 18);
        return 0;
    }
    // Number 3 and the name Hero give [3]Hero.
    if (type == 23) name = "[" + std::to_string(server) + "]" + name;
    screens::ChatLine line;
    line.type = type;
    line.text = text;
    line.name = name;
    line.senderId = int(senderId);
    line.gm = gm;
    screens::PostChatLine(line);
    return 0;
}

int Unflat_ChatLineT4(CProtocolData* body) { return ShortLine(body, 4); }
int Unflat_ChatLineT17(CProtocolData* body) { return ShortLine(body, 17); }
int Unflat_ChatLineT18(CProtocolData* body) { return ShortLine(body, 18); }
int Unflat_ChatLineT19(CProtocolData* body) { return ShortLine(body, 19); }
int Unflat_ChatLineT23(CProtocolData* body) { return ShortLine(body, 23); }

int Unflat_ChatWhisper(CProtocolData* body) {
    // In a battlefield every whisper answer is dropped, failure results included.
    if (!Playing() || !g_pPlayerEntity || InBattlefield()) return 0;
    Reader in{body};
    // The fixed part is 1 + 4 + 21 + 4 + 21 + 2 + 2 + 3 = 58 bytes, which leaves the 966 of
    // kWhisperTextMax in a 1024-byte record.
    const uint32_t result = in.U8();
    const uint32_t senderId = in.U32();
    const std::string name = in.Name();
    // These two reads only step over 4 bytes and a second name field; without them the lengths
    // would be taken from the wrong place.
    in.U32();
    in.Name();
    const int textLength = in.I16();
    // A refusal is reported before the lengths are checked, so it needs no valid text behind it.
    if (result != 0) {
        screens::PostResult(screens::ResultTable::Whisper, int(result));
        return 0;
    }
    const int blockLength = in.I16();
    uint8_t kinds[3] = {uint8_t(in.U8()), uint8_t(in.U8()), uint8_t(in.U8())};
    std::string text, block;
    if (!in.Text(textLength, kWhisperTextMax, text) || !in.Text(blockLength, kChatLinkBlockMax, block)) return 1;
    int count = 0;
    CChattingLinkInfo* info = ReadLinks(kinds, block, count);
    // The sender's id goes along so the block list applies to whispers too.
    PostLine(5, text, name, int(senderId), false, kinds, info, count);
    return 0;
}

// A notice text: u8 kind (or unused byte), u16 length, text. False for a length of 0, above the limit or
// beyond the body.
bool ReadNotice(CProtocolData* body, uint32_t& kind, std::string& text) {
    Reader in{body};
    kind = in.U8();
    // The cast drops the sign, so 0x8001 counts as 32769 and fails the limit. A failed read gives
    // 0, which is refused too.
    const int length = uint16_t(in.I16());
    return length > 0 && in.Text(length, kNoticeTextMax, text);
}

// The notice box opens and takes the line (a fresh notice empties it first).
void ShowGmNotice(const std::string& text, bool fresh) {
    // The window is opened before the text is delivered to it. The text goes by size, without a
    // terminator.
    screens::OpenWindow(screens::kGmNoticeWindow);
    screens::Deliver(screens::kGmNoticeWindow, fresh ? chat::kGmNoticeStarted : chat::kGmNoticeLine,
                     reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

int Unflat_ChatNotice(CProtocolData* body) {
    if (!Playing() || !screens::ChatExists()) return 0;
    uint32_t kind = 0;
    std::string text;
    // A bad notice is ignored with 0, unlike a bad chat line, which returns 1.
    if (!ReadNotice(body, kind, text)) return 0;
    const bool cardRoom = InCardGameRoom(kContentCardGameNotice);
    // In the card-game room a notice of kind 0 is posted a second time as type 23, and kind 1
    // becomes two chat lines instead of opening the box. Kinds above 2 get no prefix.
    switch (kind) {
    case 0:
        screens::PostLine(ChatText(512) + text, 13);
        if (cardRoom) screens::PostLine(ChatText(512) + text, 23);
        break;
    case 1:
        if (cardRoom) {
            screens::PostLine("[G.M Message]:" + text, 23);
            screens::PostLine("[G.M Message]:" + text, 13);
        } else {
            ShowGmNotice(text, true);
        }
        break;
    case 2: screens::PostLine(ChatText(513) + text, 14); break;
    default: screens::PostLine(text, 15); break;
    }
    return 0;
}

int GmNoticeBox(CProtocolData* body, bool fresh) {
    if (!Playing()) return 0;
    // The leading byte must be read to reach the length, though nothing here uses its value.
    uint32_t unused = 0;
    std::string text;
    if (!ReadNotice(body, unused, text)) return 0;
    ShowGmNotice(text, fresh);
    return 0;
}
int Unflat_GmNoticeBoxOpen(CProtocolData* body) { return GmNoticeBox(body, true); }
int Unflat_GmNoticeBoxLine(CProtocolData* body) { return GmNoticeBox(body, false); }

int Unflat_ChatMute(CProtocolData* body) {
    if (!Playing()) return 0;
    Reader in{body};
    const uint32_t result = in.U8();
    const int minutes = int(in.U32());
    const std::string name = in.Name();
    const CPlayer* player = g_pPlayerEntity;
    if (result != 0 || !player || !screens::ChatExists()) return 0;
    // The record names the muted character. If that is the local player, compared without regard
    // to case, the own chat is muted; otherwise a line tells of it, for 10 minutes as the name,
    // text 37, 10 and text 38.
    if (strcasecmp(name.c_str(), player->GetName().c_str()) == 0)
        screens::MuteChat(minutes);
    else
        screens::PostLine(name + ChatText(37) + " " + std::to_string(minutes) + " " + ChatText(38), 12);
    return 0;
}

int Unflat_WhisperSwitch(CProtocolData* body) {
    if (!Playing()) return 0;
    Reader in{body};
    const uint32_t result = in.U8();
    const uint32_t state = in.U8();
    // A failed read yields 0, which would pass for success with the switch off, so ok is tested
    // before the setting changes.
    if (!in.ok || result != 0) return 0;
    screens::SetWhisperAccept(state != 0);
    return 0;
}

int Unflat_ChatLoginResult(CProtocolData* body) {
    uint8_t result = 0;
    // The result is read and dropped; the return value does not depend on it.
    body->ReadU8(&result);
    return 0;
}

}  // namespace

std::string ChatText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    // Null becomes an empty string, so callers can join the result to other text without a test.
    return text ? text : "";
}

bool ChatContentOn(int content) { return contents::ContentOn(content); }

bool InCardGameRoom(int content) {
    // The switch is tested first, so the window is not asked while the content is off.
    return ChatContentOn(content) && screens::AskWindow(screens::kCardGameWindow, screens::kAskCardGameInRoom) != 0;
}

bool SendChatLine(short type, uint32_t characterId, const std::string& text, const std::string& whisperName,
                  const CChattingLinkInfo* links) {
    const uint32_t opcode = ChatRequestOpcode(type);
    if (opcode == 0 || text.size() > size_t(kChatSendTextMax)) return false;
    if (type == 5 && !IsWhisperName(whisperName)) return false;
    ChatRequest request;
    request.characterId = characterId;
    request.text = text;
    request.name = whisperName;
    // The links are borrowed, not copied; the caller still owns them after the call.
    request.links = links;
    CDisposer* core = CDisposer::GetInstance();
    // The core reports success as 0. Having no core counts as a failed send.
    return core && core->SendProtocol(opcode, &request, g_NullNuvorID2) == 0;
}

bool IsWhisperName(std::string_view name) {
    if (name.empty() || name.size() > size_t(kWhisperNameMax)) return false;
    bool suffix = false;
    for (size_t i = 0; i < name.size(); ++i) {
        // The unsigned byte makes the 0x80 test work where char is signed and keeps negative
        // values away from isalnum, for which they are undefined.
        const uint8_t c = uint8_t(name[i]);
        if (c >= 0x80) {
            // A double-byte character: its trail byte must be there.
            if (++i >= name.size()) return false;
            continue;
        }
        // One '@' may appear, but not in first place: Hero@S1 passes, while @S1 and Hero@S1@S2
        // fail.
        if (c == '@' && i > 0 && !suffix) {
            suffix = true;
            continue;
        }
        // Names may hold underscores (a whisper sends them as typed).
        if (!std::isalnum(c) && c != '_') return false;
    }
    // This refuses a name such as Hero@, whose suffix is empty.
    return name.back() != '@';
}

uint32_t ChatRequestOpcode(int chatType) {
    // Opcodes do not follow the order of the types: type 1 is 0x1F06 but type 3 is 0x1F04, so the
    // mapping has to be listed. HasChatRequest and SendChatLine rely on 0 meaning no request.
    switch (chatType) {
    case 0: return kChatLineT0Opcode;
    case 1: return kChatLineT1Opcode;
    case 2: return kChatLineT2Opcode;
    case 3: return kChatLineT3Opcode;
    case 4: return kChatLineT4Opcode;
    case 5: return kChatWhisperOpcode;
    case 17: return kChatLineT17Opcode;
    case 18: return kChatLineT18Opcode;
    case 19: return kChatLineT19Opcode;
    case 23: return kChatLineT23Opcode;
    default: return 0;
    }
}

int Flat_ChatLogin(CProtocolData* packet, const void* argumentBlock) {
    const auto* request = static_cast<const ChatLoginRequest*>(argumentBlock);
    if (!request) return 1;
    // The record always has 4 + 4 + 37 = 45 bytes; a key above 36 characters is cut by Field.
    Body out;
    out.U32(request->number);
    out.U32(request->characterId);
    out.Field(request->key, kLoginKeyField);
    return out.Into(packet);
}

int Flat_ChatLine(CProtocolData* packet, const void* argumentBlock) {
    const ChatRequest* request = LineRequest(argumentBlock);
    if (!request) return 1;
    uint8_t kinds[3];
    Body block;
    // The block is built ahead of the record because its byte count is written before it. The text
    // hi with one quest link gives 11 header bytes, 2 of text and 9 of block, 22 in all.
    LinkBlockOf(request->links, kinds, block);
    Body out;
    out.U32(request->characterId);
    out.U16(uint32_t(request->text.size()));
    out.U16(uint32_t(block.bytes.size()));
    out.Raw(kinds, 3);
    out.Raw(request->text.data(), request->text.size());
    out.Raw(block.bytes.data(), block.bytes.size());
    return out.Into(packet);
}

int Flat_ChatShortLine(CProtocolData* packet, const void* argumentBlock) {
    const ChatRequest* request = LineRequest(argumentBlock);
    if (!request) return 1;
    Body out;
    out.U32(request->characterId);
    out.U16(uint32_t(request->text.size()));
    out.Raw(request->text.data(), request->text.size());
    return out.Into(packet);
}

int Flat_ChatShortLineIfPlayer(CProtocolData* packet, const void* argumentBlock) {
    // Outside a running game, or without a local player, nothing is written and 0 is returned, so
    // the caller sees no failure.
    if (!IsGameStarted() || !g_pPlayerEntity) return 0;
    return Flat_ChatShortLine(packet, argumentBlock);
}

int Flat_ChatWhisper(CProtocolData* packet, const void* argumentBlock) {
    const ChatRequest* request = LineRequest(argumentBlock);
    // A name of 20 bytes still fits its 21-byte field with the terminator, so Field cuts nothing
    // here. Only the length is checked; the characters are tested in SendChatLine.
    if (!request || request->name.empty() || request->name.size() > size_t(kWhisperNameMax)) return 1;
    uint8_t kinds[3];
    Body block;
    LinkBlockOf(request->links, kinds, block);
    Body out;
    out.U32(request->characterId);
    out.Field(request->name, kNameField);
    out.U16(uint32_t(request->text.size()));
    out.U16(uint32_t(block.bytes.size()));
    out.Raw(kinds, 3);
    out.Raw(request->text.data(), request->text.size());
    out.Raw(block.bytes.data(), block.bytes.size());
    return out.Into(packet);
}

int Flat_ChatGmNotice(CProtocolData* packet, const void* argumentBlock) {
    const auto* request = static_cast<const ChatGmNoticeRequest*>(argumentBlock);
    // LineRequest cannot be used for this block because it is a different struct, so the null and
    // length tests are repeated.
    if (!request || request->text.size() > size_t(kChatSendTextMax)) return 1;
    Body out;
    out.U8(request->kind);
    out.U16(uint32_t(request->text.size()));
    out.Raw(request->text.data(), request->text.size());
    return out.Into(packet);
}

int Unflat_ChatLinkBlock(const uint8_t kinds[3], const uint8_t* block, int blockLength, CChattingLinkInfo& info) {
    int count = 0;
    for (int slot = 0; slot < 3; ++slot) {
        info.SetLinkKind(slot, kinds[slot]);
        if (kinds[slot] != 0) ++count;
    }
    // Without links the count in info is not set; ReadLinks discards the record in that case.
    if (count == 0) return 0;
    info.SetLinkCount(count);
    // The block sits in a zero-filled buffer of its record's size.
    uint8_t buffer[kChatLinkBlockMax] = {};
    // A block above 512 bytes is cut. Behind a shorter one the buffer stays zero, so missing
    // fields read as 0.
    if (block && blockLength > 0) std::memcpy(buffer, block, size_t(std::min(blockLength, kChatLinkBlockMax)));
    size_t at = 0;
    auto u16 = [&buffer](size_t p) { return uint16_t(buffer[p] | buffer[p + 1] << 8); };
    // Just the first count slots are read, so links must fill the slots from 0 up without gaps:
    // two links belong in slots 0 and 1.
    for (int slot = 0; slot < count; ++slot) {
        const uint8_t kind = kinds[slot];
        if (kind == CChattingLinkInfo::kItem) {
            if (at + kItemLinkSize > sizeof buffer) break;
            CChattingLinkInfo::ItemLink link;
            link.kind = buffer[at];
            link.start = u16(at + 1);
            link.end = u16(at + 3);
            QR_ITEM::Read(buffer + at + 5, QR_ITEM::kSize, link.item);
            info.SetItemLink(slot, link);
            at += kItemLinkSize;
        } else if (kind == CChattingLinkInfo::kQuest || kind == CChattingLinkInfo::kThird) {
            // The whole record must fit before any of it is read: with 9 bytes, offset 503 is the
            // last that does, since 503 + 9 = 512.
            if (at + kValueLinkSize > sizeof buffer) break;
            CChattingLinkInfo::QuestLink link;
            link.kind = buffer[at];
            link.start = u16(at + 1);
            link.end = u16(at + 3);
            // The low half comes first: the bytes 05 00 01 00 give 5 + 1 * 65536 = 65541.
            link.questId = int32_t(uint32_t(u16(at + 5)) | uint32_t(u16(at + 7)) << 16);
            if (kind == CChattingLinkInfo::kQuest)
                info.SetQuestLink(slot, link);
            else
                info.SetThirdLink(slot, link);
            at += kValueLinkSize;
        }
    }
    return count;
}

int Unflat_WhisperLinkBlock(const uint8_t kinds[3], const uint8_t* block, int blockLength, CChattingLinkInfo& info) {
    return Unflat_ChatLinkBlock(kinds, block, blockLength, info);
}

bool GuildWarNoticeLine(CProtocolData* body, std::string& line, unsigned& displayKind) {
    struct NoticeText {
        int own, other;
        unsigned displayKind;
    };
    // The row is the notice's kind. It holds the text number for the player's own side, the one
    // for the other side, and the display kind. Row 3 is a blank that keeps the later rows at
    // their index.
    static constexpr NoticeText kTexts[7] = {{60033, 60032, 0}, {60035, 60036, 1}, {60039, 60040, 2}, {0, 0, 0},
                                             {60097, 60098, 5}, {60099, 60099, 6}, {60099, 60099, 4}};
    if (!g_pGuildDataMgr || !g_pPlayerEntity) return false;
    Reader in{body};
    const uint32_t guild = in.U32();
    const std::string other = in.Name();
    // This byte is not used, but it has to be read so that the next field starts in the right
    // place.
    in.U8();
    char field[18] = {};
    in.ok = in.ok && body->ReadBytes(int32_t(sizeof field), field) == 0;
    const std::string own(field, strnlen(field, sizeof field - 1));
    const uint32_t kind = in.U8();
    // Kinds above 6 would index past the seven rows, and kind 3 has no text. A short body would
    // read as kind 0, a valid row, so ok must be tested as well.
    if (!in.ok || kind > 6 || kind == 3) return false;
    const bool ownSide = guild == g_pPlayerEntity->GetGuildId() || g_pGuildDataMgr->IsAllyGuild(guild);
    const NoticeText& text = kTexts[kind];
    // Kind 1 for the own or an allied guild gives the name from the 18-byte field with text 60035;
    // for another guild it gives the 21-byte name with text 60036.
    line = (ownSide ? own : other) + ChatText(ownSide ? text.own : text.other);
    displayKind = text.displayKind;
    return true;
}

namespace {

int Unflat_GuildWarNotice(CProtocolData* body) {
    std::string line;
    unsigned kind = 0;
    // The line and kind are set only when GuildWarNoticeLine returns true, so nothing is shown
    // otherwise.
    if (!Playing() || !GuildWarNoticeLine(body, line, kind)) return 0;
    screens::ShowGuildLine(line, kind);
    return 0;
}

}  // namespace

void RegisterChatProtocols(CDisposer& core) {
    constexpr uint32_t f = kProtoFlagLink0;
    RegisterProtocolKind(core, kChatLoginOpcode, Flat_ChatLogin, Unflat_ChatLoginResult, f);
    RegisterProtocolKind(core, kChatReserved02Opcode, Flat_Bytes16, Flat_Empty, f);
    RegisterProtocolKind(core, kChatLineT0Opcode, Flat_ChatLine, Unflat_ChatLineT0, f);
    RegisterProtocolKind(core, kChatLineT3Opcode, Flat_ChatLine, Unflat_ChatLineT3, f);
    RegisterProtocolKind(core, kChatWhisperOpcode, Flat_ChatWhisper, Unflat_ChatWhisper, f);
    RegisterProtocolKind(core, kChatLineT1Opcode, Flat_ChatLine, Unflat_ChatLineT1, f);
    RegisterProtocolKind(core, kChatLineT2Opcode, Flat_ChatLine, Unflat_ChatLineT2, f);
    // Type 4 is the one short line whose packer first checks for a running game and a local
    // player.
    RegisterProtocolKind(core, kChatLineT4Opcode, Flat_ChatShortLineIfPlayer, Unflat_ChatLineT4, f);
    // The game master's notice is only sent, so it has no reader; the entries with a null packer
    // are only received.
    RegisterProtocolKind(core, kChatGmNoticeOpcode, Flat_ChatGmNotice, nullptr, f);
    RegisterProtocolKind(core, kChatNoticeOpcode, nullptr, Unflat_ChatNotice, f);
    RegisterProtocolKind(core, kChatNoticeBoxOpenOpcode, nullptr, Unflat_GmNoticeBoxOpen, f);
    RegisterProtocolKind(core, kChatNoticeBoxLineOpcode, nullptr, Unflat_GmNoticeBoxLine, f);
    RegisterProtocolKind(core, kChatGuildWarNoticeOpcode, nullptr, Unflat_GuildWarNotice, f);
    RegisterProtocolKind(core, kChatMuteOpcode, Flat_Bytes25, Unflat_ChatMute, f);
    RegisterProtocolKind(core, kChatWhisperSwitchOpcode, Flat_Bytes1, Unflat_WhisperSwitch, f);
    RegisterProtocolKind(core, kChatLineT17Opcode, Flat_ChatShortLine, Unflat_ChatLineT17, f);
    RegisterProtocolKind(core, kChatLineT18Opcode, Flat_ChatShortLine, Unflat_ChatLineT18, f);
    RegisterProtocolKind(core, kChatLineT19Opcode, Flat_ChatShortLine, Unflat_ChatLineT19, f);
    RegisterProtocolKind(core, kChatLineT23Opcode, Flat_ChatShortLine, Unflat_ChatLineT23, f);
    // The channel chat's kinds: bodiless requests, answers ignored.
    RegisterProtocolKind(core, kChatChannelLineOpcode, Flat_Empty, Flat_Empty, f);
    RegisterProtocolKind(core, kChatChannel2COpcode, nullptr, Flat_Empty, f);
    RegisterProtocolKind(core, kChatChannel2DOpcode, nullptr, Flat_Empty, f);
    // The list skips 0x1F31 and 0x1F32, which are registered below without a packer.
    for (uint32_t opcode : {0x1F2Eu, 0x1F2Fu, 0x1F30u, 0x1F33u, 0x1F34u, 0x1F35u})
        RegisterProtocolKind(core, opcode, Flat_Empty, Flat_Empty, f);
    RegisterProtocolKind(core, kChatChannel31Opcode, nullptr, Flat_Empty, f);
    RegisterProtocolKind(core, kChatChannel32Opcode, nullptr, Flat_Empty, f);
}
