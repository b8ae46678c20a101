// The game masters' requests: the client checks what it must, packs the arguments into the block of
// the request and sends it; the server decides and answers (Network/GmCommandMessages).
#include "devtools/DevCommandManager.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Network/AreaOccupationMessages.h"
#include "Network/ChatProtocols.h"
#include "Network/Disposer.h"
#include "Network/GmCommandMessages.h"
#include "app/state/ContentsManager.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A request block, zeroed before it is filled; little-endian numbers at fixed offsets.
class GmBlock {
public:
    // The size is fixed here and the number writers do not check their offsets, so each block must
    // be as large as its last field's end. A 21-byte name followed by a 32-bit number needs 25.
    explicit GmBlock(size_t size) : m_bytes(size, 0) {}
    // Copies at most limit characters of text (and never past the field) to offset at.
    GmBlock& Name(size_t at, size_t field, const std::string& text, size_t limit) {
        // Lengths are in bytes. With a field of 21 and a limit of 20 at least one zero byte stays
        // behind the name, because the block starts out zeroed.
        const size_t n = std::min({text.size(), limit, field});
        if (n) std::memcpy(m_bytes.data() + at, text.data(), n);
        return *this;
    }
    // Keeps only the low byte, which the wider writers below use to split their value.
    GmBlock& U8(size_t at, uint32_t v) {
        m_bytes[at] = uint8_t(v);
        return *this;
    }
    // The low byte goes first: 1000, which is 0x03E8, is stored as E8 03.
    GmBlock& U16(size_t at, uint32_t v) { return U8(at, v).U8(at + 1, v >> 8); }
    GmBlock& U32(size_t at, uint32_t v) { return U16(at, v).U16(at + 2, v >> 16); }
    GmBlock& U64(size_t at, uint64_t v) { return U32(at, uint32_t(v)).U32(at + 4, uint32_t(v >> 32)); }
    bool Send(uint32_t opcode) const {
        CDisposer* core = CDisposer::GetInstance();
        // The length is not passed along, so the block's size has to agree with the opcode. A
        // return value of 0 counts as sent.
        return core && core->SendProtocol(opcode, m_bytes.data(), g_NullNuvorID2) == 0;
    }

private:
    std::vector<uint8_t> m_bytes;
};

bool GmContentOn(int content) {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(content);
}

// The entity the local player's target selection holds, when it is still in the scene.
EntityObjectClass* SelectedEntity() {
    TargetSelectClass* select = g_pPlayerEntity ? g_pPlayerEntity->GetTargetSelect() : nullptr;
    // The selection keeps only an id, so the entity is looked up again on each call and the result
    // may be null even though something is selected.
    if (!select || select->GetTargetId().IsNull() || !g_pSceneGraph) return nullptr;
    return g_pSceneGraph->FindEntity(select->GetTargetId());
}

const char* GmText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? text : "";
}

// The comparison is exact, so letter case and spaces count.
bool IsWordOfText(const std::string& word, int text) { return word == GmText(text); }

// What a name argument falls back on when no word follows.
enum class Fallback { kNone, kTargetName, kTargetId };

// The name of a name-or-selection argument: the typed word with its underscores as spaces, else the
// selected entity's name or id; false when neither is there.
bool NameOrSelection(CommandArguments& args, Fallback fallback, std::string& name) {
    std::string word;
    if (args.Word(word)) {
        // Only a typed word is changed, so "ab_cd" becomes "ab cd". The name of a selected entity
        // is taken as it is, with its underscores.
        name = CommandArguments::Spaced(word);
        return true;
    }
    EntityObjectClass* selected = fallback == Fallback::kNone ? nullptr : SelectedEntity();
    if (!selected) return false;
    name = fallback == Fallback::kTargetName ? selected->GetName() : std::to_string(selected->GetId());
    return true;
}

struct NameRequestRow {
    int id;
    uint32_t opcode;
    size_t blockSize;
    // Each row keeps this below blockSize, which leaves at least one zero byte after the name.
    size_t limit;
    Fallback fallback;
    // Decides only what the command returns after a successful send; a row with false still sends
    // its request.
    bool answer;
};

// The requests whose whole block is one character name.
constexpr NameRequestRow kNameRequests[] = {
    {19, kGmCommand01Opcode, 29, 28, Fallback::kTargetId, true},
    {18, kGmCommand1DOpcode, 29, 28, Fallback::kTargetId, true},
    {40, kGmMonsterInfoOpcode, 29, 28, Fallback::kTargetId, true},
    {34, kGmCommand03Opcode, 29, 20, Fallback::kTargetName, true},
    {71, kGmCommand04Opcode, 29, 20, Fallback::kTargetName, true},
    {35, kGmCommand1COpcode, 29, 20, Fallback::kTargetName, true},
    {74, kGmCommand1BOpcode, 29, 20, Fallback::kTargetName, true},
    {113, kGmCommand1AOpcode, 21, 20, Fallback::kTargetName, true},
    {78, kGmCharacterFullInfoOpcode, 21, 20, Fallback::kTargetId, false},
    {81, kGmGuildAuthorityOpcode, 29, 20, Fallback::kTargetId, false},
    {82, kGmGuildMasterOpcode, 29, 20, Fallback::kTargetId, false},
    {83, kGmCharacterNoteOpcode, 21, 20, Fallback::kNone, false},
};

constexpr size_t kNameLimit = 20;
constexpr size_t kWideNameField = 29;
constexpr size_t kNameField = 21;

}  // namespace

bool CDevCommandManager::RunCharacterRequest(int id, CommandArguments& args, bool& handled) {
    handled = true;
    // The table is searched before the switch, so an id listed in both places would never reach
    // its case.
    for (const NameRequestRow& row : kNameRequests) {
        if (row.id != id) continue;
        std::string name;
        if (!NameOrSelection(args, row.fallback, name)) return false;
        GmBlock block(row.blockSize);
        block.Name(0, row.blockSize, name, row.limit);
        // Send has to stay on the left of the &&. With the operands swapped, rows whose answer is
        // false would send nothing.
        return block.Send(row.opcode) && row.answer;
    }
    std::string first, second, third;
    switch (id) {
    case 51: {  // a player's name as typed, or the selected player's
        GmBlock block(kNameField);
        if (args.Word(first)) {
            // A typed name of 20 bytes or more is not shortened: its field stays zero and the
            // block is still sent. A selected name is cut at 20 bytes instead.
            if (first.size() < kNameLimit) block.Name(0, kNameField, first, kNameLimit);
        } else {
            EntityObjectClass* selected = SelectedEntity();
            // Only a selected entity of kind 3 is accepted.
            if (!selected || selected->GetKind() != 3) return false;
            block.Name(0, kNameField, selected->GetName(), kNameLimit);
        }
        block.Send(kGmTextBOpcode);
        return false;
    }
    case 37:   // raw name and a number
    case 84: {  // name and a number
        if (!args.Word(first) || !args.Word(second)) return false;
        GmBlock block(25);
        // Id 37 sends the name with its underscores, id 84 with spaces in their place. The number
        // follows the 21-byte name directly, at an offset that is not aligned.
        block.Name(0, kNameField, id == 37 ? first : CommandArguments::Spaced(first), kNameLimit)
            .U32(21, uint32_t(CommandArguments::Number(second)));
        // Both ids send, but only 37 can return true.
        return block.Send(id == 37 ? kChatMuteOpcode : kGmCommand22Opcode) && id == 37;
    }
    case 114: {
        if (!args.Word(first) || !args.Word(second)) return false;
        GmBlock block(22);
        // Only the low byte of the number is sent, so 256 arrives as 0.
        block.Name(0, kNameField, CommandArguments::Spaced(first), kNameLimit).U8(21, uint32_t(CommandArguments::Number(second)));
        block.Send(kGmCommand24Opcode);
        return false;
    }
    case 90: {
        if (!args.Word(first) || !args.Word(second)) return false;
        GmBlock block(30);
        // The limit is 28 here and not kNameLimit, which fills the 29-byte field up to its last
        // zero byte. The number takes byte 29.
        block.Name(0, kWideNameField, CommandArguments::Spaced(first), 28)
            .U8(29, uint32_t(CommandArguments::Number(second)));
        return block.Send(kGmCommand08Opcode);
    }
    case 76: {  // [name] on|off
        if (!args.Word(first)) return false;
        std::string name, switchWord;
        // The length of the first word decides how it is read: up to three bytes it is the switch
        // word for the selected entity, from four to twenty it is a name. An entity with a shorter
        // name has to be selected.
        if (first.size() < 4) {
            EntityObjectClass* selected = SelectedEntity();
            if (!selected) return false;
            name = selected->GetName();
            switchWord = first;
        } else if (first.size() <= kNameLimit) {
            name = first;
            if (!args.Word(switchWord)) return false;
        } else {
            // A first word longer than any name is refused rather than sent with an empty name.
            return false;
        }
        const bool on = IsWordOfText(switchWord, kOnWordText);
        // A word that is neither on nor off is refused, so a mistyped switch sends nothing.
        if (!on && !IsWordOfText(switchWord, kOffWordText)) return false;
        GmBlock block(30);
        block.Name(0, kWideNameField, name, kNameLimit).U8(29, on ? 1 : 0);
        block.Send(kGmItemBlockOpcode);
        return false;
    }
    case 77: {  // [name] minutes
        if (!args.Word(first)) return false;
        // Can only shorten the word, to 127 bytes at most.
        first.resize(std::min<size_t>(first.size(), 127));
        std::string name, number;
        // The meaning of the first word depends on whether a second one follows: "abcd 30" gives
        // 30 minutes to abcd, while "30" alone gives them to the selected entity.
        if (args.Word(second)) {
            name = first;
            number = second.substr(0, 127);
        } else {
            EntityObjectClass* selected = SelectedEntity();
            if (!selected) return false;
            name = selected->GetName();
            number = first;
        }
        GmBlock block(33);
        block.Name(0, kWideNameField, name, kNameLimit).U32(29, uint32_t(CommandArguments::Number(number)));
        block.Send(kGmItemRestrictionOpcode);
        return false;
    }
    case 80: {
        if (!args.Word(first) || !args.Word(second) || !args.Word(third)) return false;
        GmBlock block(37);
        // The name takes bytes 0 to 28 and the two numbers start at 29 and 33, which makes 37
        // bytes. All three words must be typed, as nothing falls back on the selection.
        block.Name(0, kWideNameField, first, kNameLimit)
            .U32(29, uint32_t(CommandArguments::Number(second)))
            .U32(33, uint32_t(CommandArguments::Number(third)));
        block.Send(kGmCharacterSummaryOpcode);
        return false;
    }
    case 93: {  // digit_name: exactly one digit, one underscore and a name
        if (!args.Word(first)) return false;
        // The length is tested first so that the two index reads stay inside the word, and three
        // characters are the least that leave a name of one.
        if (first.size() < 3 || first[0] < '0' || first[0] > '9' || first[1] != '_' ||
            first.find('_', 2) != std::string::npos)
            return false;
        GmBlock block(19);
        // "3_abc" sends the value 3 in byte 0 and "abc" from byte 1. Field and limit are both 18
        // here, so a name of full length has no zero byte after it.
        block.U8(0, uint32_t(first[0] - '0')).Name(1, 18, first.substr(2), 18);
        return block.Send(kGmValueDumpOpcode);
    }
    case 96: {
        if (!GmContentOn(152) || !args.Word(first) || !args.Word(second)) return false;
        GmBlock block(42);
        // Each name has its own 21-byte field. One of 20 bytes or more leaves its field zero, and
        // the request is sent all the same.
        if (first.size() < kNameLimit) block.Name(0, kNameField, first, kNameLimit);
        if (second.size() < kNameLimit) block.Name(kNameField, kNameField, second, kNameLimit);
        block.Send(kGmCommandResultOpcode);
        return false;
    }
    default:
        // Clearing the flag passes the id on to RunValueRequest.
        handled = false;
        return false;
    }
}

namespace {

// Two texts count as on, and OffWord likewise accepts two. The switch of id 76 compares with the
// first text of each pair only.
bool OnWord(const std::string& word) {
    return IsWordOfText(word, CDevCommandManager::kOnWordText) || IsWordOfText(word, CDevCommandManager::kSecondOnWordText);
}
bool OffWord(const std::string& word) {
    return IsWordOfText(word, CDevCommandManager::kOffWordText) ||
           IsWordOfText(word, CDevCommandManager::kSecondOffWordText);
}

void PostGmText(int number) {
    if (CChatWindows* sink = CChatWindows::GetInstance()) sink->AddMessage(GmText(number), 12);
}

// Grade letters A-E (either case) as 1-5; 0 for anything else.
int GradeOfLetter(const std::string& token) {
    // "C" and "c" both give 3, while a longer token such as "AB" gives 0, which the caller treats
    // as a refusal.
    if (token.size() != 1) return 0;
    const char c = token[0];
    if (c >= 'A' && c <= 'E') return c - 'A' + 1;
    if (c >= 'a' && c <= 'e') return c - 'a' + 1;
    return 0;
}

}  // namespace

bool CDevCommandManager::RunValueRequest(int id, CommandArguments& args, bool& handled) {
    handled = true;
    std::string word, second;
    const auto number = [&](int32_t& out) {
        // Fails only when no word is left, and out then keeps its value. A word that is no number
        // succeeds with 0. The typed text stays in the shared variable word.
        if (!args.Word(word)) return false;
        out = CommandArguments::Number(word);
        return true;
    };
    int32_t value = 0;
    switch (id) {
    // These three requests carry no data, so the opcode alone tells them apart.
    case 41: return GmBlock(0).Send(kGmServerInfoOpcode);
    case 109: return GmBlock(0).Send(kGmCommand0AOpcode);
    case 107: return GmBlock(0).Send(kGmCommand3COpcode);
    case 52:
    case 53:
        // The two ids share one opcode and differ in the flag: 52 sends 0 and 53 sends 1.
        GmBlock(1).U8(0, id == 53 ? 1 : 0).Send(kGmCommand34Opcode);
        return false;
    case 22: {
        if (!args.Word(word)) return false;
        const bool on = OnWord(word);
        if (on) PostGmText(kSwitchOnText);
        else if (OffWord(word)) PostGmText(kSwitchOffText);
        // A word that is neither on nor off still sends 0, just without a message in the chat.
        return GmBlock(1).U8(0, on ? 1 : 0).Send(kGmCommand1EOpcode);
    }
    case 33:
        if (!args.Word(word)) return false;
        // Any word that is not an on word switches off.
        return GmBlock(1).U8(0, OnWord(word) ? 1 : 0).Send(kChatWhisperSwitchOpcode);
    case 98:
    case 99:
        // Only "0" and "1": any other character would send a value nobody set.
        if (!args.Word(word) || (word != "0" && word != "1")) return false;
        GmBlock(1).U8(0, word == "1" ? 1 : 0).Send(id == 98 ? kGmGuildWarEqualOpcode : kGmGuildWarBlockOpcode);
        return false;
    case 91:
    case 92:
        // The range is tested on the full number, before it is cut to a byte. Otherwise 257 would
        // pass as 1.
        if (!number(value) || value < 1 || value > 3) return false;
        return GmBlock(1).U8(0, uint32_t(value)).Send(id == 91 ? kGmListDumpOpcode : kGmTripleDumpOpcode);
    case 54:
        if (!number(value)) return false;
        GmBlock(1).U8(0, uint32_t(value)).Send(kGmTextCOpcode);
        return false;
    case 121:
        if (!number(value) || value < 1 || value > 115) return false;
        return GmBlock(2).U16(0, uint32_t(value)).Send(kGmCommand0FOpcode);
    case 50:
        if (!number(value)) return false;
        GmBlock(4).U32(0, uint32_t(value)).Send(kGmCommand30Opcode);
        return false;
    case 119:
    case 120:
        if (!number(value)) return false;
        // A negative number goes out in two's complement, so -1 is sent as FF FF FF FF.
        return GmBlock(4).U32(0, uint32_t(value)).Send(id == 119 ? kGmSetValueAOpcode : kGmSetValueBOpcode);
    case 89: {
        uint32_t target = 0;
        if (number(value)) {
            target = uint32_t(value);
        } else {
            TargetSelectClass* select = g_pPlayerEntity->GetTargetSelect();
            // Takes the id straight from the selection and does not ask whether the entity is
            // still in the scene. With nothing to take, the request goes out with id 0.
            target = select ? select->GetTargetId().id : 0;
        }
        return GmBlock(4).U32(0, target).Send(kGmCommand07Opcode);
    }
    case 104: {
        EntityObjectClass* selected = SelectedEntity();
        if (!selected) return false;
        args.Word(word);
        GmBlock(4).U32(0, selected->GetId()).Send(kGmStatueResetOpcode);
        return false;
    }
    case 117: {
        if (!args.Word(word)) return false;
        const uint32_t type = g_pPlayerEntity->GetTypeWord();
        if (!CPlayer::IsAdvancedClassType(type)) return false;
        // Only the first character is examined, and Word has made sure that there is one.
        if (word[0] != '1' && word[0] != '2') return false;
        // The new type is the current one plus 1 or 2, chosen by the typed digit, so the result
        // depends on the class the player has at this moment.
        return GmBlock(4).U32(0, type + uint32_t(word[0] - '0')).Send(kGmCommand0BOpcode);
    }
    case 118: {
        if (!args.Word(word)) return false;
        // The upper limit of 99999999999999 does not fit into 32 bits, so the amount is parsed and
        // sent with 64.
        const int64_t money = CommandArguments::Number64(word);
        if (money < 0 || money > kMaxMoney) {
            PostGmText(kMoneyRangeText);
            return false;
        }
        return GmBlock(8).U64(0, uint64_t(money)).Send(kGmCommand0COpcode);
    }
    case 42: {
        int32_t a = 0, b = 0;
        // The tests run from left to right, so a takes the first word and b the second, and no
        // word is read while the content is off.
        if (!GmContentOn(45) || !number(a) || !number(b)) return false;
        GmBlock(8).U32(0, uint32_t(a)).U32(4, uint32_t(b)).Send(kGmTwoValuesOpcode);
        return false;
    }
    case 102:
        if (!number(value)) return false;
        // The block has 12 bytes but only the first four are filled; the other eight are sent as
        // zero.
        GmBlock(12).U32(0, uint32_t(value)).Send(kGmPartyRemoveOpcode);
        return false;
    case 86: {  // item creation: a word naming the item, then an optional count
        if (!args.Word(word)) return false;
        // Without a second word one item is requested. A typed 0 is passed on, and only a negative
        // count is refused.
        int32_t count = 1;
        if (args.Word(second)) {
            count = CommandArguments::Number(second);
            if (count < 0) return false;
        }
        GmBlock block(165);
        // The item's word is cut at 160 bytes and its underscores become spaces, so a name of
        // several words can be typed as one. The count follows the 161-byte field.
        block.Name(0, 161, CommandArguments::Spaced(word), 160).U32(161, uint32_t(count));
        return block.Send(kGmMakeItemOpcode);
    }
    case 87:
    case 88: {
        std::string text;
        // A text that is too long is refused as a whole and not cut. Its inner spaces are kept
        // because it is read with Rest.
        if (!args.Rest(text) || text.size() > size_t(CChatWindows::kMaxChatText)) return false;
        ChatGmNoticeRequest notice;
        notice.kind = id == 87 ? 1 : 0;
        notice.text = text;
        if (CDisposer* core = CDisposer::GetInstance()) core->SendProtocol(kChatGmNoticeOpcode, &notice, g_NullNuvorID2);
        return false;
    }
    case 110: {  // a,b,c,letter
        std::string rest;
        if (!args.Rest(rest)) return false;
        std::vector<std::string> tokens;
        size_t start = 0;
        // Stops at four pieces, so "1,2,3,B,9" gives 1, 2, 3 and B and ignores the 9. With fewer
        // than three commas the request is refused below.
        while (tokens.size() < 4) {
            const size_t comma = rest.find(',', start);
            tokens.push_back(rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (tokens.size() < 4) return false;
        // A space before the letter makes the token two characters long, and the request is
        // refused.
        const int grade = GradeOfLetter(tokens[3]);
        if (grade == 0) return false;
        GmBlock block(13);
        // The numbers lie at bytes 0, 4 and 8 with the grade behind them: "1,2,3,B" ends with the
        // value 2 in byte 12.
        for (int i = 0; i < 3; ++i) block.U32(size_t(4 * i), uint32_t(CommandArguments::Number(tokens[size_t(i)])));
        return block.U8(12, uint32_t(grade)).Send(kGmWarTimesOpcode);
    }
    case 122: {
        if (!GmContentOn(34)) return false;
        int32_t values[6] = {};
        for (int32_t& v : values)
            if (!number(v)) return false;
        GmBlock block(7);
        block.U16(0, uint32_t(values[0]));
        // The first value takes two bytes, so value i lies at byte i + 1. "1000 1 2 3 4 5" is sent
        // as E8 03 01 02 03 04 05.
        for (int i = 1; i < 6; ++i) block.U8(size_t(i + 1), uint32_t(values[i]));
        block.Send(kGmServerTimeOpcode);
        return false;
    }
    case 105:
        if (!number(value)) return false;
        // The area war's apply request with kind 7 and the value; its answer is the war group's.
        GmBlock(6).U16(0, 7).U32(2, uint32_t(value)).Send(kAreaWarApplyOpcode);
        return false;
    case 106: {
        if (!number(value)) return false;
        EntityObjectClass* selected = SelectedEntity();
        if (!selected) return false;
        // The value is cut to one byte, and the selected entity's id follows directly at byte 1.
        GmBlock(5).U8(0, uint32_t(value)).U32(1, selected->GetId()).Send(kGmTextOpcode);
        return false;
    }
    default:
        // The id belongs to neither group of requests, so Execute goes on to the place commands.
        handled = false;
        return false;
    }
}
