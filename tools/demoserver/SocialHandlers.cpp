// The requests of the shared world: chat on every channel, whispers, the one-to-one talk windows and
// the chat service's own small requests. Each checks the body's length, the sender and every text
// against the client's own limits first; the world (Hub.h) decides who hears it.
#include "Baccarat.h"
#include "Cards.h"
#include "DemoRules.h"
#include "Session.h"
#include "Social.h"
#include "WordFilter.h"

#include "support/LeBytes.h"
#include "support/SocialBodies.h"

#include <cstring>

namespace demo {
namespace {

constexpr size_t kLinkBlockMax = 512;  // what a client reads of a line's links
constexpr size_t kNameField = 21;      // a character name and its terminator
constexpr uint8_t kNoticePlain = 3;    // a server notice shown as it stands
// What the speaker is told when nobody could hear the line (the client's own wording).
constexpr const char* kNoGuild = "You are not in a guild.";
constexpr const char* kNoParty = "You are not in a party.";
constexpr const char* kNoRoom = "There are no game rooms in this world.";

// A character name field: 1 to 20 bytes before its terminator.
bool NameField(const kit::LeView& in, size_t at, std::string& name) {
    return TextField(in, at, kNameField, name) && !name.empty();
}

bool LinkKindsValid(const uint8_t kinds[3]) {
    for (int i = 0; i < 3; ++i)
        if (kinds[i] != 0 && kinds[i] != 1 && kinds[i] != 2 && kinds[i] != 4) return false;
    return true;
}

uint16_t ChatTypeOf(uint16_t opcode) {
    switch (opcode) {
        case 0x1F03: return 0;
        case 0x1F06: return 1;
        case 0x1F07: return 2;
        case 0x1F04: return 3;
        case 0x1F08: return 4;
        case 0x1F1D: return 17;
        case 0x1F22: return 18;
        case 0x1F23: return 19;
        default: return 23;
    }
}

// A line with a listed word reaches nobody; the speaker is told why.
bool RefusedForWords(Session& s, const std::string& text) {
    if (!HoldsListedWord(text)) return false;
    s.Send(0x1F0A, kit::ServerNotice(kNoticePlain, kListedWordNotice));
    return true;
}

void TellRefusal(Session& s, const std::string& why) {
    const char* text = why == "not in a party" ? kNoParty : why == "no game room" ? kNoRoom
                     : why == "not in a guild" ? kNoGuild : nullptr;
    if (text) s.Send(0x1F0A, kit::ServerNotice(kNoticePlain, text));
}

// Types 0-3: sender, text and link lengths, link kinds, text, links.
const char* ChatLine(Session& s, uint16_t opcode, const kit::LeView& in) {
    if (!in.Has(0, 11)) return "chat refused: short";
    const size_t textLength = in.U16(4), linkLength = in.U16(6);
    const uint8_t kinds[3] = {in.U8(8), in.U8(9), in.U8(10)};
    if (in.U32(0) != uint32_t(s.me.id)) return "chat refused: another sender";
    if (textLength == 0 || textLength > Hub::kTextMax || linkLength > kLinkBlockMax) return "chat refused: too long";
    if (!in.Has(11, textLength + linkLength) || !LinkKindsValid(kinds)) return "chat refused: bad links";
    const auto begin = in.Bytes().begin() + 11;
    const std::string text(begin, begin + long(textLength));
    const std::vector<uint8_t> links(begin + long(textLength), begin + long(textLength + linkLength));
    if (RefusedForWords(s, text)) return "chat refused: a listed word";
    std::string why;
    if (!s.hub.Say(s.me.id, ChatTypeOf(opcode), text, kinds, links, why)) {
        TellRefusal(s, why);
        return "chat refused: nobody hears it";
    }
    return "chat";
}

// Types 4, 17, 18, 19, 23: sender, text length, text.
const char* ShortChatLine(Session& s, uint16_t opcode, const kit::LeView& in) {
    if (!in.Has(0, 6)) return "chat refused: short";
    const size_t textLength = in.U16(4);
    if (in.U32(0) != uint32_t(s.me.id)) return "chat refused: another sender";
    if (textLength == 0 || textLength > Hub::kTextMax || !in.Has(6, textLength)) return "chat refused: too long";
    const std::string text(in.Bytes().begin() + 6, in.Bytes().begin() + 6 + long(textLength));
    if (RefusedForWords(s, text)) return "chat refused: a listed word";
    // The game rooms' chats: the card table's (23) and the baccarat table's (19) reach their table.
    if (opcode == 0x1F29 || opcode == 0x1F23) {
        if (opcode == 0x1F29 ? CardTableLine(s, text) : BaccaratTableLine(s, text)) return "game room chat";
        TellRefusal(s, "no game room");
        return "chat refused: nobody hears it";
    }
    std::string why;
    if (!s.hub.Say(s.me.id, ChatTypeOf(opcode), text, nullptr, {}, why)) {
        TellRefusal(s, why);
        return "chat refused: nobody hears it";
    }
    return "chat";
}

// 0x1F05: sender, addressee name, text and link lengths, link kinds, text, links.
const char* Whisper(Session& s, const kit::LeView& in) {
    std::string to;
    if (!in.Has(0, 32)) return "whisper refused: short";
    const size_t textLength = in.U16(25), linkLength = in.U16(27);
    const uint8_t kinds[3] = {in.U8(29), in.U8(30), in.U8(31)};
    const bool named = NameField(in, 4, to);
    if (in.U32(0) != uint32_t(s.me.id) || !named || textLength == 0 || textLength > Hub::kTextMax ||
        linkLength > kLinkBlockMax || !in.Has(32, textLength + linkLength) || !LinkKindsValid(kinds)) {
        s.Send(0x1F05, kit::WhisperAnswer(Hub::kWhisperNotFound, uint32_t(s.me.id), s.me.name, 0, to));
        return "whisper refused: bad request";
    }
    const auto begin = in.Bytes().begin() + 32;
    const std::string text(begin, begin + long(textLength));
    const std::vector<uint8_t> links(begin + long(textLength), begin + long(textLength + linkLength));
    if (RefusedForWords(s, text)) return "whisper refused: a listed word";
    const uint8_t result = s.hub.Whisper(s.me.id, to, text, kinds, links);
    if (result) {
        s.Send(0x1F05, kit::WhisperAnswer(result, uint32_t(s.me.id), s.me.name, 0, to));
        return "whisper refused: nobody of that name here";
    }
    Log("%s whispers to %s", s.me.name.c_str(), to.c_str());
    return "whisper";
}

const char* ChatLogin(Session& s, const kit::LeView& in) {
    s.Send(0x1F01, {uint8_t(in.Has(0, 45) ? 0 : 1)});
    return in.Has(0, 45) ? "chat login" : "chat login refused: short";
}

// 0x1F1C: whispers received or not (the client drops them while off; the server keeps the switch).
const char* WhisperSwitch(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 1)) return "refused: short";
    s.Send(0x1F1C, {0, uint8_t(in.U8(0) ? 1 : 0)});
    return "whisper switch";
}

// 0x1F1B: muting another player is a game master's; nobody is one here.
const char* Mute(Session& s, const kit::LeView&) {
    s.Send(0x1F1B, kit::BytesOf(kit::LeBytes().U8(1).U32(0).Text("", 21)));
    return "mute refused: no game masters on this server";
}

const char* ChannelChat(Session&, const kit::LeView&) { return "channel chat: no channels on this server"; }

// The one-to-one talk: open by name, the invited side's reply, lines, close.
const char* TalkOpen(Session& s, const kit::LeView& in) {
    std::string name;
    int32_t partner = 0;
    const uint8_t result = NameField(in, 0, name) ? s.hub.TalkOpen(s.me.id, name, partner) : Hub::kTalkNotHere;
    s.Send(0x1F16, kit::TalkOpenAnswer(result, uint32_t(partner), name));
    return result ? "talk refused: nobody of that name here" : "talk open";
}

const char* TalkReply(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 5)) return "refused: short";
    const uint8_t result = s.hub.TalkReply(s.me.id, in.I32(1), in.U8(0) == 1);
    s.Send(0x1F18, kit::TalkReplyAnswer(result, in.U32(1)));
    return result ? "talk reply refused" : "talk reply";
}

const char* TalkLine(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 6)) return "refused: short";
    const size_t textLength = in.U16(4);
    if (textLength == 0 || textLength > Hub::kTextMax || !in.Has(6, textLength)) return "talk line refused: too long";
    const std::string text(in.Bytes().begin() + 6, in.Bytes().begin() + 6 + long(textLength));
    if (RefusedForWords(s, text)) return "talk line refused: a listed word";
    if (s.hub.TalkLine(s.me.id, in.I32(0), text)) {
        s.Send(0x1F1A, kit::TalkCloseAnswer(0, in.U32(0)));  // the partner is gone
        return "talk line refused: no such talk";
    }
    return "talk line";
}

const char* TalkClose(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 4)) return "refused: short";
    return s.hub.TalkClose(s.me.id, in.I32(0)) ? "talk close refused: no such talk" : "talk close";
}

}  // namespace

bool TextField(const kit::LeView& in, size_t at, size_t width, std::string& out) {
    if (!in.Has(at, width)) return false;
    const uint8_t* field = in.Bytes().data() + at;
    const void* end = std::memchr(field, 0, width);
    if (!end) return false;
    out.assign(reinterpret_cast<const char*>(field), size_t(static_cast<const uint8_t*>(end) - field));
    return true;
}

const char* HandleSocialRequest(Session& s, uint16_t opcode, const std::vector<uint8_t>& body) {
    const kit::LeView in(body);
    switch (opcode) {
        case 0x1F03:
        case 0x1F04:
        case 0x1F06:
        case 0x1F07: return ChatLine(s, opcode, in);
        case 0x1F08:
        case 0x1F1D:
        case 0x1F22:
        case 0x1F23:
        case 0x1F29: return ShortChatLine(s, opcode, in);
        case 0x1F05: return Whisper(s, in);
        case 0x1F01: return ChatLogin(s, in);
        case 0x1F1C: return WhisperSwitch(s, in);
        case 0x1F1B: return Mute(s, in);
        case 0x1F2B:
        case 0x1F34: return ChannelChat(s, in);
        case 0x1F16: return TalkOpen(s, in);
        case 0x1F18: return TalkReply(s, in);
        case 0x1F19: return TalkLine(s, in);
        case 0x1F1A: return TalkClose(s, in);
        default: return HandleFriendRequest(s, opcode, body);
    }
}

}  // namespace demo
