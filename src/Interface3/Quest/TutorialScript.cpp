/*
 * Reads the tutorial script and steps it. Load cuts the bytes into lines, and ParseLine sorts each
 * by its first byte and the current parse mode into ground rectangles, conditions or actions of
 * the block being built. Run then walks the blocks in file order at each step, tests the
 * conditions and resumes the action list where it last stopped. Blocks influence each other
 * through shared state: the 256 switches, the quest offset, the destination and the owner's pause
 * state. The area index has two roles, the list being filled during loading and the player's room
 * afterwards, so loading must finish before the room is learnt.
 */
#include "Interface3/Quest/TutorialScript.h"
#include "Interface3/Quest/UIGameTip.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "app/state/DeveloperTrace.h"
#include "Interface3/MainInterface/MainInterface3.h"
#include "Interface3/MainInterface/QuestItemDisplayer.h"
#include "Interface3/Quest/TutorialMgr.h"
#include "Interface3/Quest/UITutorialWorld.h"
#include "tables/TextMgr.h"
#include "app/base/TamFileSystem.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/FileSystem.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"
#include "quest/SubQuestSystem.h"
#include "tables/RegionMgr.h"
#include "tables/ReservedDef.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kLinePiece = 1023;
// Distance between neighbouring tutorial rooms: ParseAreaLine adds it to x and subtracts it from z
// to copy the first room's rectangles.
constexpr int32_t kRoomOffset = 131072;
constexpr int kQuestHostWindow = 139;

// Reads the tokens of one script line, strtok-like. The delimiters change with what is read next: a
// message text keeps its inner spaces.
class TokenReader {
public:
    explicit TokenReader(const std::string& line) : m_line(line) {}
    // Skips leading delimiters, then takes bytes up to the next one, so empty arguments vanish:
    // "(,,5)" yields "5" first. strchr also matches the terminating zero of the delimiter list, so
    // a zero byte in the line separates tokens too.
    bool Next(std::string& token, const char* delimiters) {
        while (m_at < m_line.size() && std::strchr(delimiters, m_line[m_at])) ++m_at;
        // Only delimiters were left; token keeps its previous value.
        if (m_at >= m_line.size()) return false;
        const size_t start = m_at;
        while (m_at < m_line.size() && !std::strchr(delimiters, m_line[m_at])) ++m_at;
        token = m_line.substr(start, m_at - start);
        // The byte that ended the token is used up with it, whatever the next token's delimiters.
        if (m_at < m_line.size()) ++m_at;
        return true;
    }

private:
    // A reference, not a copy: the line must outlive the reader.
    const std::string& m_line;
    size_t m_at = 0;
};

constexpr const char* kAreaDelimiters = "(,)\r\n ";
constexpr const char* kDelimiters = "(,)\r\n \"";
// Without the blank in the list a text keeps its spaces, but a comma, bracket or quote still ends
// it: MSG("Go north, now") gives "Go north". A blank between the bracket and the quote would
// itself be taken as the text.
constexpr const char* kTextDelimiters = "(,)\r\n\"";

// "%d": leading blanks, an optional sign, digits up to the first other byte; false when none.
bool ParseInt(const std::string& token, int32_t& out) {
    // Blanks can lead a token cut with kTextDelimiters: TEXT( 12) arrives here as " 12".
    size_t at = 0;
    while (at < token.size() && (token[at] == ' ' || token[at] == '\t')) ++at;
    size_t digits = at;
    if (digits < token.size() && (token[digits] == '-' || token[digits] == '+')) ++digits;
    // strtol returns 0 when there are no digits, which would look like a real value. Testing first
    // lets out keep its default.
    if (digits >= token.size() || token[digits] < '0' || token[digits] > '9') return false;
    out = int32_t(std::strtol(token.c_str() + at, nullptr, 10));
    return true;
}

bool ParseFloat(const std::string& token, float& out) {
    char* end = nullptr;
    const float value = std::strtof(token.c_str(), &end);
    // strtof leaves end at the start when it converted nothing; out then stays as it was.
    if (end == token.c_str()) return false;
    out = value;
    return true;
}

// Reads one numeric argument: false when the line has no token left (the line adds nothing); a token
// that is no number leaves the field at its default.
bool IntArgument(TokenReader& reader, int32_t& field, const char* delimiters = kDelimiters) {
    std::string token;
    if (!reader.Next(token, delimiters)) return false;
    ParseInt(token, field);
    return true;
}

// kind holds a Condition or an Action value. Both enums count from 0, so the same number means
// different things in the two tables and they must stay apart.
struct Keyword {
    const char* name;
    int kind;
};

constexpr Keyword kConditionKeywords[] = {
    {"IFPOS", CTutorialScript::kIfPos}, {"ALWAYS", CTutorialScript::kAlways},
    {"IFPQUEST", CTutorialScript::kIfPQuest}, {"IFNPQUEST", CTutorialScript::kIfNPQuest},
    {"IFCQUEST", CTutorialScript::kIfCQuest}, {"IFNCQUEST", CTutorialScript::kIfNCQuest},
    {"IFSUBQUEST", CTutorialScript::kIfSubQuest}, {"IFSWITCH", CTutorialScript::kIfSwitch},
    {"IFCSUBQ", CTutorialScript::kIfCSubQ}, {"IFOPEN", CTutorialScript::kIfOpen},
    {"IFPAUSE", CTutorialScript::kIfPause}, {"IFKILLMON", CTutorialScript::kIfKillMon},
    {"IFRACE", CTutorialScript::kIfRace}, {"IFWEAPON", CTutorialScript::kIfWeapon},
    {"IFARROW", CTutorialScript::kIfArrow}, {"IFNPOS", CTutorialScript::kIfNPos},
};

constexpr Keyword kActionKeywords[] = {
    {"MSG", CTutorialScript::kMsg}, {"TEXT", CTutorialScript::kText}, {"SWITCH", CTutorialScript::kSwitch},
    {"REWIND", CTutorialScript::kRewind}, {"RESETSUB", CTutorialScript::kResetSub},
    {"PAUSE", CTutorialScript::kPause}, {"PLAY", CTutorialScript::kPlay}, {"WAIT", CTutorialScript::kWait},
    {"OPEN", CTutorialScript::kOpen}, {"CLOSE", CTutorialScript::kClose}, {"PIC", CTutorialScript::kPic},
    {"BOX", CTutorialScript::kBox}, {"DEST", CTutorialScript::kDest}, {"NAVI", CTutorialScript::kNavi},
    {"PAUSEMSG", CTutorialScript::kPauseMsg}, {"MACRO", CTutorialScript::kMacro},
    {"MOUSE", CTutorialScript::kMouse}, {"TITLE", CTutorialScript::kTitle},
    {"SETMSG", CTutorialScript::kSetMsg}, {"QOFFSET", CTutorialScript::kQOffset},
    {"OPEN_TIP", CTutorialScript::kOpenTip},
};

template <size_t N>
int FindKeyword(const Keyword (&table)[N], const std::string& word) {
    // Exact and case-sensitive match. The -1 for an unknown word lands in the default case of the
    // parsers, which drops the line.
    for (const Keyword& keyword : table)
        if (word == keyword.name) return keyword.kind;
    return -1;
}

struct WindowName {
    const char* name;
    int id;
};

constexpr WindowName kWindowNames[] = {
    {"UITUTOMOUSE", 323}, {"UITUTOHELPCHANGE", 324}, {"UITUTOHELPMARK", 325}, {"UITUTOKAVELWORLD", 326},
    {"UITUTOSCREENDLG1", 327}, {"UITUTOSCREENDLG2", 328}, {"UITUTOSCREENDLG3", 329}, {"UITUTOMACROMOUSE", 330},
    {"INVENTORY", 1}, {"QUEST", 27}, {"QUESTTALK", 280}, {"CHARSTAUS", 339}, {"WORLDMAP", 79}, {"SKILL", 14},
    {"CWEPONE", 38}, {"CINCHANT", 39}, {"CRANK", 40}, {"UITUTOSKIP", 338}, {"UINPCMENU", 192}, {"GAMETIP", 465},
};

// The position in this list is the race number that IFRACE compares with ClassCodeToRace, so the
// order matters, and GetRaceByName's loop bound of 8 must match the length.
constexpr const char* kRaceNames[] = {"HUMAN", "ELF", "HALFELF", "DAN", "GIANT", "DARKELF", "TRINITY", "DEKAN"};

// The whole script as its bytes: the pack first, then the plain file.
bool ReadScriptBytes(const std::string& dataRoot, const std::string& path, std::string& out) {
    if (CTamFileSystem* tam = CTamFileSystem::GetInstance())
        if (TamFileHandle* handle = tam->Open((dataRoot + path).c_str())) {
            // Once the pack has opened the file its result stands: a read that fails early ends
            // the loop with the bytes gathered so far, and the plain file is not tried.
            int32_t left = tam->GetSize(handle);
            char byte = 0;
            while (left > 0 && tam->Read(handle, &byte, 1)) {
                out.push_back(byte);
                --left;
            }
            tam->Close(handle);
            return true;
        }
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(dataRoot + path, bytes)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace

// The quest offset comes from the reserved definitions, or is -1 without them; a QOFFSET action
// can replace it later.
CTutorialScript::CTutorialScript(CTutorialMgr* owner, const std::string& dataRoot)
    : m_owner(owner), m_firstChecker(dataRoot) {
    CReservedDef* reserved = CReservedDef::GetInstance();
    m_questOffset = reserved ? reserved->GetInt(4, 0) : -1;
    Load(dataRoot);
    // Loading left the last area marker here. It is reset so that LearnRoom, or a later Run,
    // supplies the player's room instead.
    m_areaIndex = -1;
    LearnRoom();
}

void CTutorialScript::LearnRoom() {
    // Without a player or a region manager the index is left alone, so Run can simply try again at
    // its next step.
    if (g_pPlayerEntity)
        if (CRegionMgr* regions = CRegionMgr::GetInstance())
            m_areaIndex = regions->GetRoom191To194Index(g_pPlayerEntity->position.x, g_pPlayerEntity->position.z);
}

CTutorialScript::~CTutorialScript() {
    // The displayer belongs to the main interface, not to this object, so the script replaces its
    // last message with an empty one. It leaves the displayer alone if it never showed a message.
    if (m_messageShown)
        if (MainInterfaceClass* main = GetMainInterface())
            if (CQuestItemDisplayer* displayer = main->GetTutorialDisplayer()) displayer->ShowMessage("", 0.0f, 6);
}

void CTutorialScript::Load(const std::string& dataRoot) {
    std::string bytes;
    if (!ReadScriptBytes(dataRoot, std::string(kFolder) + kFileName, bytes)) return;
    // A line ends after its line feed or after 1023 bytes; the area marker looks one byte past it.
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = at;
        while (end < bytes.size() && end - at < kLinePiece) {
            // The line feed stays in the piece. A line of 1500 bytes becomes pieces of 1023 and
            // 477, and the second is parsed as a line of its own, its first byte read as a
            // possible marker.
            if (bytes[end++] == '\n') break;
        }
        const std::string line = bytes.substr(at, end - at);
        if (line[0] == '@' && line.size() == 1 && end >= bytes.size()) break;  // the file's last byte
        ParseLine(line);
        at = end;
    }
}

// The first byte decides: markers change the state, and other lines go to the parser of the
// current mode, which is 0 for areas, 1 for conditions and 2 for actions.
void CTutorialScript::ParseLine(const std::string& line) {
    if (line.empty()) return;
    switch (line[0]) {
        // Empty lines and lines opening with an apostrophe are skipped, and so is a line indented
        // by a space: a keyword has to start in the first column.
        case '\r': case '\n': case ' ': case '\'': return;
        case '@': {
            // "@2" selects list 2; a lone "@" or a character outside 0 to 4 selects list 0.
            // Rectangles ahead of any marker also go to list 0, the member's initial value.
            const int index = line.size() > 1 ? line[1] - '0' : 0;
            m_areaIndex = index < 0 || index > 4 ? 0 : index;
            return;
        }
        // The rest of a marker line is not read, so the first condition or action must stand on a
        // line of its own.
        case '{': m_parseMode = 1; return;
        case '[': m_parseMode = 2; return;
        case ']': return;
        case '}':
            // Only the closing brace stores a block; one still open at the end of the data is
            // never run. The mode does not return to 0, so area lines have to come before the
            // first block.
            m_blocks.push_back(std::move(m_building));
            m_building = TutorialBlock();
            return;
        default: break;
    }
    if (m_parseMode == 0) ParseAreaLine(line);
    else if (m_parseMode == 1) ParseCondition(line);
    else ParseAction(line);
}

void CTutorialScript::ParseAreaLine(const std::string& line) {
    TokenReader reader(line);
    std::string word;
    if (!reader.Next(word, kAreaDelimiters) || word != "POS") return;
    int32_t v[4] = {0, 0, 0, 0};
    // Four numbers are needed, x, z, x, z of two opposite corners; with fewer the line adds
    // nothing.
    for (int32_t& value : v)
        if (!IntArgument(reader, value, kAreaDelimiters)) return;
    TutorialRect rect;
    // The corners may come in any order: POS(300,50,100,90) gives x 100 to 300 and z 50 to 90.
    // IsInArea relies on min not exceeding max.
    rect.xMin = std::min(v[0], v[2]);
    rect.xMax = std::max(v[0], v[2]);
    rect.zMin = std::min(v[1], v[3]);
    rect.zMax = std::max(v[1], v[3]);
    // An area marker of 4 names no room's list.
    if (m_areaIndex < 0 || m_areaIndex > 3) return;
    // The position in the list is the number that IFPOS, IFNPOS and DEST use, so inserting a line
    // renumbers the rectangles after it.
    m_areas[size_t(m_areaIndex)].push_back(rect);
    if (m_areaIndex != 0) return;
    // The first room's rectangles also stand, shifted, in the other three rooms.
    TutorialRect east = rect, south = rect, both = rect;
    // A rectangle with x from 100 to 300 becomes 131172 to 131372 in room 1. As each copy is
    // appended, a rectangle number means the same place in all four rooms as long as no room gets
    // extra lines of its own ahead of it.
    east.xMin += kRoomOffset, east.xMax += kRoomOffset;
    south.zMin -= kRoomOffset, south.zMax -= kRoomOffset;
    both.xMin += kRoomOffset, both.xMax += kRoomOffset, both.zMin -= kRoomOffset, both.zMax -= kRoomOffset;
    m_areas[1].push_back(east);
    m_areas[2].push_back(south);
    m_areas[3].push_back(both);
}

// Fills one condition and adds it to the open block. A line with an unknown keyword or a missing
// argument adds nothing, so the block is then tested without it.
void CTutorialScript::ParseCondition(const std::string& line) {
    TokenReader reader(line);
    std::string word, token;
    if (!reader.Next(word, kDelimiters)) return;
    TutorialCondition condition;
    condition.kind = FindKeyword(kConditionKeywords, word);
    switch (condition.kind) {
        case kAlways: break;
        case kIfPos: case kIfNPos: case kIfPQuest: case kIfNPQuest: case kIfCQuest: case kIfNCQuest: case kIfPause:
        case kIfWeapon: case kIfArrow:
            if (!IntArgument(reader, condition.a)) return;
            break;
        case kIfSubQuest: case kIfSwitch: case kIfCSubQ:
            // The script names the quest or switch first, which goes to b, and the objective or
            // value second, which goes to a. IFSWITCH(3,1) gives b = 3 and a = 1 and holds while
            // switch 3 contains 1.
            if (!IntArgument(reader, condition.b) || !IntArgument(reader, condition.a)) return;
            break;
        case kIfOpen:
            if (!reader.Next(token, kDelimiters)) return;
            // An unknown window name is kept as -1 and counts as not open in TestCondition, so
            // IFOPEN with such a name and 0 holds.
            condition.a = GetWindowIdByName(token);
            if (!IntArgument(reader, condition.b)) return;
            break;
        case kIfRace:
            if (!reader.Next(token, kDelimiters)) return;
            condition.a = GetRaceByName(token);
            if (!IntArgument(reader, condition.b)) return;
            break;
        case kIfKillMon:
            if (!reader.Next(token, kDelimiters)) return;
            // The kill count comes first in the line, then the quest number in b and the last
            // argument in a.
            ParseFloat(token, condition.c);
            if (!IntArgument(reader, condition.b) || !IntArgument(reader, condition.a)) return;
            break;
        default: return;
    }
    m_building.conditions.push_back(condition);
}

// Fills one action and adds it to the open block. A rejected line leaves no gap, so the actions
// after it move up by one index.
void CTutorialScript::ParseAction(const std::string& line) {
    TokenReader reader(line);
    std::string word;
    if (!reader.Next(word, kDelimiters)) return;
    TutorialAction action;
    action.kind = FindKeyword(kActionKeywords, word);
    switch (action.kind) {
        case kMsg:
            if (!reader.Next(action.text, kTextDelimiters)) return;
            break;
        case kText:
            if (!IntArgument(reader, action.a, kTextDelimiters)) return;
            break;
        case kRewind: case kResetSub: case kPause: case kPlay: break;
        case kTitle: case kMacro: case kMouse:
            if (!reader.Next(action.text, kDelimiters)) return;
            break;
        case kDest: case kNavi: case kPauseMsg: case kSetMsg: case kQOffset:
            if (!IntArgument(reader, action.a)) return;
            break;
        case kWait:
            if (!IntArgument(reader, action.a)) return;
            // WAIT counts an eighth of its number, in milliseconds: WAIT(8000) stores 1000, one
            // second. A number from 0 to 7 becomes 0 and does not wait.
            action.a >>= 3;
            // The second copy keeps the full time, because a is counted down while the script runs
            // and must be refilled for a later pass after a rewind.
            action.b = action.a;
            break;
        case kSwitch: case kOpenTip:
            if (!IntArgument(reader, action.a) || !IntArgument(reader, action.b)) return;
            if (action.kind == kOpenTip && action.a < 0) return;
            break;
        case kOpen: case kClose:
            if (!reader.Next(action.text, kDelimiters)) return;
            action.a = GetWindowIdByName(action.text);
            // Unlike IFOPEN, an unknown window drops the line, so OpenWindow and CloseWindow are
            // not given -1 from here.
            if (action.a < 0) return;
            break;
        case kPic:
            if (!reader.Next(action.text, kDelimiters) || !IntArgument(reader, action.a) ||
                !IntArgument(reader, action.b))
                return;
            break;
        case kBox: {
            if (!IntArgument(reader, action.a) || !IntArgument(reader, action.b) ||
                !reader.Next(action.text, kDelimiters))
                return;
            break;
        }
        default: return;
    }
    m_building.actions.push_back(std::move(action));
}

// Conditions are tested again at each step, even halfway through an action list: when one fails,
// the block pauses at its next action and goes on from there once they all hold. Blocks run in
// file order, so a switch set by one block is already visible to later blocks in the same step.
void CTutorialScript::Run(float dt) {
    // Made as the character's data came, before the player stood on the room's ground (its region
    // grid not read yet): the room is learnt at the first step that finds the player in one, or every
    // area test and the arrow's target would stay off for the tutorial's whole life.
    if (m_areaIndex < 0) LearnRoom();
    // Declared outside the loop: a block without conditions takes over the result of the block
    // before it, and the first block starts from true.
    bool pass = true;
    for (TutorialBlock& block : m_blocks) {
        for (const TutorialCondition& condition : block.conditions) {
            pass = TestCondition(condition);
            if (!pass) break;
        }
        if (!pass) continue;
        // The list goes on past a rewind in the same step while the next index counts up from 0.
        for (size_t at = size_t(block.next); at < block.actions.size(); ++at) {
            TutorialAction& action = block.actions[at];
            // An unfinished action, such as a running WAIT, ends this block's turn without moving
            // next, so the same action is tried again at the next step.
            if (!ExecuteAction(action, dt)) break;
            // A finished list leaves next equal to its size, and the block does nothing more. With
            // REWIND as its last action next is 0, and the list starts over at the next step at
            // which the conditions hold.
            block.next = action.kind == kRewind ? 0 : block.next + 1;
        }
    }
}

// Answers false whenever the room, the player or the rectangle is missing, which makes IFNPOS true
// in those cases.
bool CTutorialScript::IsInArea(int n) const {
    if (m_areaIndex < 0 || m_areaIndex > 3 || n < 0 || !g_pPlayerEntity) return false;
    const std::vector<TutorialRect>& area = m_areas[size_t(m_areaIndex)];
    if (size_t(n) >= area.size()) return false;
    const TutorialRect& r = area[size_t(n)];
    const float x = g_pPlayerEntity->position.x, z = g_pPlayerEntity->position.z;
    // All four edges are excluded: a player exactly on xMin is outside, and a rectangle of zero
    // width contains nobody.
    return float(r.xMin) < x && x < float(r.xMax) && float(r.zMin) < z && z < float(r.zMax);
}

bool CTutorialScript::TestCondition(const TutorialCondition& condition) const {
    const QuestSystemManager* quests = QuestSystemManager::GetInstance();
    // Quest numbers in the script are relative to the offset: with an offset of 500, IFPQUEST(3)
    // asks about quest 503.
    const int32_t quest = m_questOffset + condition.a;
    // Without a quest manager both tests answer false, so the negated conditions IFNPQUEST and
    // IFNCQUEST hold.
    auto accepted = [&] { return quests && quests->IsQuestAccepted(quest); };
    auto completed = [&] { return quests && quests->IsQuestCompleted(quest); };
    auto equipped = [&](int slot) {
        NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
        return slots && slots->GetItem(0, slot) != nullptr;
    };
    switch (condition.kind) {
        case kIfPos: return IsInArea(condition.a);
        case kIfNPos: return !IsInArea(condition.a);
        case kAlways: return true;
        case kIfPQuest: return accepted();
        case kIfNPQuest: return !accepted();
        case kIfCQuest: return completed();
        case kIfNCQuest: return !completed();
        case kIfSwitch:
            // The wanted value is cut to a byte as the stored one is, so 256 compares as 0. A
            // switch index outside 0 to 255 never matches.
            return condition.b >= 0 && condition.b < 256 && m_switches[size_t(condition.b)] == uint8_t(condition.a);
        case kIfOpen: {
            CUIMgr* ui = CUIMgr::GetInstance();
            const bool open = ui && condition.a >= 0 && ui->IsWindowOpen(condition.a);
            return open == (condition.b != 0);
        }
        // Without an owner the tutorial counts as not paused.
        case kIfPause: return (m_owner && m_owner->IsPaused()) == (condition.a != 0);
        case kIfRace: {
            // 100 lies outside the race list, so without a player IFRACE with a known race holds
            // only in its negated form.
            const int race = g_pPlayerEntity ? ClassCodeToRace(g_pPlayerEntity->key.type) : 100;
            return (race == condition.a) == (condition.b != 0);
        }
        case kIfWeapon: return equipped(5) == (condition.a != 0);
        case kIfArrow: return equipped(13) == (condition.a != 0);
        case kIfSubQuest: return quests && quests->WasSubQuestConfirmed(m_questOffset + condition.b, condition.a);
        case kIfCSubQ: {
            const int32_t id = m_questOffset + condition.b;
            const QuestSystem* quest = quests ? quests->FindAcceptedQuest(id) : nullptr;
            const SubQuestSystem* objective = quest && condition.a >= 0 ? quest->GetSubQuest(unsigned(condition.a)) : nullptr;
            // The quest must be among the accepted ones; an objective that cannot be found in it
            // then counts as met.
            return quest && (!objective || objective->IsComplete());
        }
        case kIfKillMon: {
            const int32_t count =
                quests ? quests->GetLastKillValue(m_questOffset + condition.b, condition.a) : 0;
            // The script's count is any float: compared whole, in double, so infinity or NaN matches none.
            return double(count) == std::trunc(double(condition.c));
        }
        default: return false;
    }
}

// True means finished, and Run moves on; false keeps the list on this action. Actions whose target
// is absent, such as the owner or a window, still report true, so they cannot block the script.
bool CTutorialScript::ExecuteAction(TutorialAction& action, float dt) {
    switch (action.kind) {
        case kMsg: ShowScriptMessage(action.text); return true;
        case kText: {
            CTextMgr* texts = CTextMgr::GetInstance();
            const char* text = texts ? texts->GetText(action.a) : nullptr;
            ShowScriptMessage(text ? text : "");
            return true;
        }
        case kSwitch:
            if (action.a >= 0 && action.a < 256) m_switches[size_t(action.a)] = uint8_t(action.b);
            return true;
        case kPause: if (m_owner) m_owner->SetPaused(true); return true;
        case kPlay: if (m_owner) m_owner->SetPaused(false); return true;
        case kWait:
            // With 1000 stored and steps of 0.25 seconds, a goes 750, 500, 250, 0 over four steps
            // that return false; the fifth refills it from b and returns true.
            if (action.a > 0) {
                action.a -= int32_t(dt * 1000.0f);
                return false;
            }
            action.a = action.b;
            return true;
        case kOpen:
            if (CUIMgr* ui = CUIMgr::GetInstance()) ui->OpenWindow(action.a, 0);
            return true;
        case kClose:
            if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindow(action.a);
            return true;
        case kDest: m_destination = action.a; return true;
        case kNavi: if (m_owner) m_owner->SetNavigation(action.a != 0); return true;
        // Applies at once to every later quest test in all blocks, not just to this block.
        case kQOffset: m_questOffset = action.a; return true;
        case kPic: if (m_owner) m_owner->ShowScreenPicture(action.a, action.text, action.b); return true;
        case kBox: if (m_owner) m_owner->SetBox(action.a, action.b, action.text); return true;
        case kPauseMsg: if (m_owner) m_owner->ShowPauseMessage(action.a != 0); return true;
        case kMacro: if (m_owner) m_owner->StartMacro(action.text); return true;
        case kMouse: if (m_owner) m_owner->SetMouseAction(action.text); return true;
        case kTitle: if (m_owner) m_owner->SetScreenTitle(action.text); return true;
        case kSetMsg: {
            CUIMgr* ui = CUIMgr::GetInstance();
            // The cast gives null when no window has this id or it is of another type; the action
            // is then done without effect.
            if (auto* world = ui ? dynamic_cast<CUITutorialWorld*>(ui->FindWindowById(CUITutorialWorld::kWindowId)) : nullptr)
                world->SetMessageSet(action.a);
            return true;
        }
        case kResetSub:
            if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) quests->ClearSubQuestNotes();
            return true;
        case kOpenTip: OpenTip(action.a, action.b); return true;
        case kRewind: return true;
        default: return false;
    }
}

// The pages are set before the flag is tested, so a tip window that already exists changes its
// pictures each time; opening the window is what happens only once per flag. Page 4 shows pictures
// 4 and 5.
void CTutorialScript::OpenTip(int page, int flag) {
    CUIMgr* ui = CUIMgr::GetInstance();
    auto showPages = [&] {
        auto* tips = ui ? dynamic_cast<KavelUIHelper::CUIGameTip*>(ui->FindWindowById(KavelUIHelper::CUIGameTip::kWindowId))
                        : nullptr;
        if (!tips) return;
        tips->HideAllTips();
        tips->ShowTipImage(page);
        tips->ShowTipImage(page + 1);
    };
    showPages();
    if (!m_firstChecker.IsFirstTime(flag)) return;
    // Recorded before the window opens, so that a later OPEN_TIP with the same flag stops at the
    // test above.
    m_firstChecker.SetFlag(flag, 1, true);
    showPages();
    if (ui) ui->OpenWindow(KavelUIHelper::CUIGameTip::kWindowId, 0);
}

// Serves both MSG and TEXT. Without a main interface or displayer nothing is shown and
// m_messageShown stays unset, so the set-up below still happens with the first message that gets
// through.
void CTutorialScript::ShowScriptMessage(const std::string& text) {
    MainInterfaceClass* main = GetMainInterface();
    CQuestItemDisplayer* displayer = main ? main->GetTutorialDisplayer() : nullptr;
    if (!displayer) return;
    if (!m_messageShown) {
        // Above the NPC quest window, in the tutorial's orange.
        CUIMgr* ui = CUIMgr::GetInstance();
        // If the quest window does not exist, the displayer keeps the height it had.
        if (CUIBase* quest = ui ? ui->FindWindowById(kQuestHostWindow) : nullptr) displayer->y = quest->GetY() - 40;
        displayer->red = 255;
        displayer->green = 192;
        displayer->blue = 0;
        displayer->keepClear = true;
    }
    // Also tells the destructor that there is a message to clear.
    m_messageShown = true;
    displayer->ShowMessage(text.c_str(), 6.0f, 6);
    DeveloperTrace(("tutorial message: " + text).c_str());
}

Vector3 CTutorialScript::GetNavigationTarget() const {
    // The destination starts at 0, so the first rectangle is the target until a DEST action names
    // another; a negative DEST turns the target off.
    if (m_areaIndex < 0 || m_areaIndex > 3 || m_destination < 0) return Vector3(-1.0f, -1.0f, -1.0f);
    const std::vector<TutorialRect>& area = m_areas[size_t(m_areaIndex)];
    if (size_t(m_destination) >= area.size()) return Vector3(-1.0f, -1.0f, -1.0f);
    const TutorialRect& r = area[size_t(m_destination)];
    // Half the width is added to the minimum, in whole numbers: x from 100 to 305 gives 202.
    // Adding the two edges first could overflow for large coordinates.
    return Vector3(float(r.xMin + (r.xMax - r.xMin) / 2), 6000.0f, float(r.zMin + (r.zMax - r.zMin) / 2));
}

// Exact, case-sensitive lookup used by IFOPEN, OPEN and CLOSE; -1 means the name is not in the
// table.
int CTutorialScript::GetWindowIdByName(const std::string& name) {
    for (const WindowName& window : kWindowNames)
        if (name == window.name) return window.id;
    return -1;
}

int CTutorialScript::GetRaceByName(const std::string& name) {
    for (int i = 0; i < 8; ++i)
        if (name == kRaceNames[i]) return i;
    return -1;
}
