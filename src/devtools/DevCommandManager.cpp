/*
 * Turns a typed slash line into an action. The constructor fills a word map from the registration
 * table; Execute copies the line, looks up its first word, checks the id against the local
 * player's authority level and hands the remaining arguments to the command families in a fixed
 * order. One CommandArguments object travels by reference through them, so a word that one step
 * has read is gone for the next. The text table has to be loaded before the manager is built,
 * because the command words are read from it once.
 */
#include "devtools/DevCommandManager.h"

#include "Interface/UIMgr.h"
#include "effectengine/EffectCommands.h"
#include "Interface3/PetParty/UIPetMgr.h"
#include "Interface3/MainInterface/UITestPreview.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/UITestPreview.h"
#include "action/BasicAction.h"
#include "app/state/ContentsManager.h"
#include "Interface3/Quest/TutorialMgr.h"
#include "app/GameClientManager.h"
#include "tables/TextMgr.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// One registration: a run of game texts (first..last) or a fixed word, and the id it maps to.
struct CommandRegistration {
    // Both ends count, so 100058 to 100060 registers three texts under one id. A row built from a
    // fixed word leaves both numbers at 0.
    int firstText;
    int lastText;
    const char* word;
    // The id picks the handler and also the authority needed, since each row of kAuthorityTable
    // covers the ids from 0 up to a limit. Renumbering a command can therefore change who may run
    // it.
    int id;
};

constexpr CommandRegistration T(int text, int id) { return {text, text, nullptr, id}; }
constexpr CommandRegistration R(int first, int last, int id) { return {first, last, nullptr, id}; }
constexpr CommandRegistration W(const char* word, int id) { return {0, 0, word, id}; }

// In registration order: a word registered earlier keeps its id.
constexpr CommandRegistration kCommandTable[] = {
    T(100001, 0), R(100058, 100060, 1), R(100002, 100006, 2), R(100007, 100011, 3), R(100012, 100016, 4),
    R(100071, 100076, 5), R(100017, 100021, 6), R(100067, 100070, 7), R(100022, 100027, 8),
    R(100028, 100031, 9), R(100032, 100037, 10), R(100038, 100040, 11), R(100041, 100045, 12),
    R(100046, 100051, 13), R(100052, 100056, 14), T(110001, 37), T(110044, 37), T(110002, 70), T(110003, 19),
    T(110039, 19), T(110004, 19), T(110032, 18), T(110051, 18), T(110005, 34), T(110019, 34), T(110070, 74),
    T(110047, 74), T(110006, 71), T(110016, 71), T(110007, 78), T(110017, 78), T(110095, 40), T(110008, 89),
    T(110045, 89), T(110009, 90), T(110046, 90), T(110010, 86), T(110050, 86), T(110011, 41), T(110043, 41),
    T(110012, 109), T(110042, 109), T(110026, 33), T(110041, 33), T(110027, 22), T(110038, 22), T(100085, 36),
    T(110028, 72), T(110029, 113), T(110049, 113), T(110071, 35), T(110048, 35), T(110031, 73), T(110024, 117),
    T(110090, 117), R(110072, 110073, 118), R(110076, 110077, 119), R(110078, 110079, 120),
    R(110074, 110075, 121), T(130000, 27), T(130001, 29), T(130002, 30), T(130003, 31), T(110084, 28),
    T(130005, 62), W("setframe", 63), T(130006, 38), T(130007, 64), T(130008, 32), T(110085, 17), T(110092, 17),
    T(120001, 116), T(110052, 20), T(110091, 20), T(110110, 21), W("merstrial", 24), T(110053, 75),
    T(110054, 122), T(130014, 69), T(110061, 76), T(110088, 76), T(110062, 77), T(110089, 77), T(110063, 78),
    T(110064, 23), T(110086, 23), T(110065, 79), T(110087, 79), T(110067, 80), R(110080, 110081, 81),
    R(110082, 110083, 82), T(130018, 83), R(110098, 110099, 84), T(1900029, 114), T(110100, 114), T(130012, 65),
    T(130013, 66), T(130011, 67), T(130010, 68), T(130014, 69), W("sbbox", 133), T(110057, 126),
    T(110059, 127), T(110058, 128), T(110060, 128), T(130016, 87), T(110093, 87), T(130017, 88), T(110094, 88),
    T(110096, 85), T(110101, 91), T(110102, 92), T(110103, 93), T(110104, 110), W("teleportal", 129),
    W("teleportalauto", 130), W("sysvocinfo", 123), W("screenfontsize", 124), W("createeffect", 134),
    W("viewani", 135), W("printf_cmd", 131), W("localteleportal", 136), W("cameratest", 94),
    W("cameraold", 95), W("tuto", 137), W("chwinmode", 138), W("minioffset", 139), W("setminimap", 140),
    W("uiopen", 141), W("uiclose", 142), W("mypos", 56), W("myregion", 57), W("mylocalpos", 58),
    W("presentring", 96), W("console", 101), W("usekeymoving", 97), W("seteventlevel", 42),
    W("guildwarequal", 98), W("guildwarblocking", 99), W("petwinstat", 100), W("partyout", 102),
    W("initui", 103), W("statuereset", 104), W("gmwin", 143), W("nft", 132), W("d_enter", 43),
    W("d_leave", 44), W("d_map", 45), W("d_mapidx", 46), W("d_delmap", 47), R(110111, 110112, 50),
    R(110113, 110114, 51), R(110115, 110116, 52), R(110119, 110120, 53), R(110117, 110118, 54), W("pcm", 55),
    W("guildwarrequest", 105), W("aicommand", 106), W(CDevCommandManager::kPreviewWord, 59),
    W("resetpvparenaschedule", 107),
};

constexpr int CountRegistrations() {
    int n = 0;
    // A word row adds 0 - 0 + 1 = 1, and R(100002, 100006, 2) adds 5. Registrations are counted
    // here, not distinct words, so the map can hold fewer entries than this sum.
    for (const CommandRegistration& r : kCommandTable) n += r.lastText - r.firstText + 1;
    return n;
}
// Adding or removing a registration stops the build until kRegistrationCount is changed with it.
static_assert(CountRegistrations() == CDevCommandManager::kRegistrationCount);

// Highest id each authority level may use; any level not listed may use none.
struct AuthorityRow {
    uint8_t level;
    int highestId;
};
// The limit is inclusive and the level must match exactly: level 2 may use ids 0 to 24, while
// level 3 has no row and may use none. kUnknownCommand, 145, lies above the highest limit, 143.
constexpr AuthorityRow kAuthorityTable[] = {{0, 14},   {1, 15},    {2, 24},    {5, 25},    {10, 59},  {11, 60},
                                            {12, 107}, {13, 110},  {14, 111},  {200, 114}, {250, 143}};

// Chat channel of ids 2-7 and the basic action of ids 0, 1 and 9-14.
constexpr short kChannelOfCommand[] = {-1, -1, 0, 3, 1, 17, 2, 4};
// Indexed by the command id, so the -1 entries only keep the places of ids 2 to 8, which
// RunChatCommand answers before it reads this array. Id 9 gives action 13 and id 14 gives action
// 18.
constexpr int kActionOfCommand[] = {5, 9, -1, -1, -1, -1, -1, -1, -1, 13, 14, 15, 16, 17, 18};
constexpr int kExpressiveActionContent = 88;

}  // namespace

// The message is dropped when there is no chat object, so callers need no test of their own.
void CDevCommandManager::Say(const std::string& text, short type) {
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(text, type);
}

bool CDevCommandManager::IsContentOn(int content) {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(content);
}

// The result is never null, even without a text table or a text of that number, so callers may
// build a std::string from it directly.
const char* CDevCommandManager::GameText(int id) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(id) : nullptr;
    return text ? text : "";
}

// ---- arguments ----

bool CommandArguments::Word(std::string& out) {
    // Clearing first means that a caller who ignores the result gets an empty string and not an
    // earlier word. The optional arguments of id 134 rely on this.
    out.clear();
    while (m_at < m_text.size() && m_text[m_at] == ' ') ++m_at;
    const size_t start = m_at;
    while (m_at < m_text.size() && m_text[m_at] != ' ') ++m_at;
    // m_at now rests on the space that ended the word, or at the end of the text. Rest depends on
    // that position.
    out.assign(m_text.substr(start, m_at - start));
    return !out.empty();
}

bool CommandArguments::Rest(std::string& out) {
    // The separator that ended the last word is not part of the rest.
    const size_t start = m_at < m_text.size() ? m_at + 1 : m_text.size();
    // Exactly one separator is dropped and further spaces stay: once the first word of "a  b" is
    // read, this gives " b".
    out.assign(m_text.substr(start));
    m_at = m_text.size();
    return !out.empty();
}

// Keeps the low 32 bits of the 64-bit value. "12ab" gives 12 and a word without leading digits
// gives 0, so a handler cannot tell a typed 0 from a word that is no number.
int32_t CommandArguments::Number(const std::string& word) { return int32_t(Number64(word)); }

// strtoll stops at the ends of the 64-bit range instead of wrapping, so an overlong number stays
// huge and still fails a range test such as the one for money.
int64_t CommandArguments::Number64(const std::string& word) { return std::strtoll(word.c_str(), nullptr, 10); }

std::string CommandArguments::Spaced(std::string word) {
    for (char& c : word)
        if (c == '_') c = ' ';
    return word;
}

// ---- the table ----

CDevCommandManager::CDevCommandManager(CUIMgr* manager) : m_manager(manager) {
    CTextMgr* texts = CTextMgr::GetInstance();
    for (const CommandRegistration& row : kCommandTable) {
        if (row.word) {
            m_commands.emplace(row.word, row.id);
            continue;
        }
        // Two texts may hold the same word, and then the order of the rows in the table decides
        // which id it gets.
        for (int text = row.firstText; text <= row.lastText; ++text) {
            // The commands' words, compared with what is typed: shows no text.
            const char* word = texts ? texts->GetText(text) : "";
            // emplace keeps the first registration of a word.
            m_commands.emplace(word ? word : "", row.id);
        }
    }
}

// The match is exact, including letter case.
int CDevCommandManager::FindCommand(const std::string& word) const {
    const auto found = m_commands.find(word);
    return found == m_commands.end() ? kUnknownCommand : found->second;
}

bool CDevCommandManager::IsAllowedAt(uint8_t authorityLevel, int commandId) {
    for (const AuthorityRow& row : kAuthorityTable)
        if (row.level == authorityLevel) return commandId >= 0 && commandId <= row.highestId;
    return false;
}

bool CDevCommandManager::IsAllowed(int commandId) const {
    // The player pointer is tested first. Handlers that run after this check, such as
    // RunChatCommand and RunValueRequest, rely on it when they use the player directly.
    return g_pPlayerEntity && IsAllowedAt(g_pPlayerEntity->authorityLevel, commandId);
}

bool CDevCommandManager::Execute(const char* line, CUIChatBaseWindow* chatWindow) {
    if (!line) return false;
    char buffer[kLineBuffer];
    // At most 1023 bytes are taken so that the terminator still fits into the buffer; the rest of
    // a longer line is ignored.
    const size_t length = strnlen(line, kLineBuffer - 1);
    std::memcpy(buffer, line, length);
    buffer[length] = '\0';
    // args is only a view of buffer, which lives in this call, so no handler may keep it after
    // Execute returns. A nested Execute works on its own copy.
    CommandArguments args(std::string_view(buffer, length));
    std::string word;
    if (!args.Word(word)) return false;
    const int id = FindCommand(word);
    // Words outside the table have no id that IsAllowed could accept, so the authority level is
    // compared here instead.
    if (id == kUnknownCommand) {
        // The window tools of the developers, outside the table.
        if (!m_manager || !g_pPlayerEntity || g_pPlayerEntity->authorityLevel != kDeveloperLevel) return false;
        if (word == kResetWord) {
            m_manager->ResetAllWindowPositions();
            return true;
        }
        if (word == kMenuWord) {
            m_manager->ToggleMainMenuBar();
            return true;
        }
        if (word == kPetWindowWord) {
            // The cast gives null both for a missing window and for a window of another class, and
            // either way the command returns false.
            auto* pets = dynamic_cast<CUIPetMgr*>(m_manager->FindWindowById(CUIPetMgr::kWindowId));
            if (pets) pets->DumpPetWindow();
            return pets != nullptr;
        }
        return false;
    }
    // This has to stay ahead of the handlers, since those for chat, places and requests do not
    // check the authority level themselves.
    if (!IsAllowed(id)) return false;
    if (id <= 14) return RunChatCommand(id, args, chatWindow);
    // The returned value is the command's own result, so handled must be read first. False with
    // handled set ends the line; false without it passes the id on to the next family.
    bool handled = false;
    const bool character = RunCharacterRequest(id, args, handled);
    if (handled) return character;
    const bool value = RunValueRequest(id, args, handled);
    if (handled) return value;
    const bool place = RunPlaceCommand(id, args, handled);
    if (handled) return place;
    const bool toggle = RunToggleCommand(id, args, handled);
    if (handled) return toggle;
    // args has already moved past the first word, so this family also gets a copy of the whole
    // line.
    const bool diagnostic = RunDiagnosticCommand(id, args, std::string(buffer, length), handled);
    if (handled) return diagnostic;
    return RunDeveloperCommand(id, args);
}

// ---- chat channels, whispers and actions ----

bool CDevCommandManager::RunChatCommand(int id, CommandArguments& args, CUIChatBaseWindow* chatWindow) {
    CChatWindows* sink = CChatWindows::GetInstance();
    if (id >= 2 && id <= 7) {
        std::string text;
        if (!args.Rest(text) || !sink) return false;
        // Here the third argument is the player's own name, while the whisper below puts the
        // receiver's name in that place. Id 5, for example, sends on channel 17.
        sink->SendChatLine(kChannelOfCommand[id], text, g_pPlayerEntity->GetName(), chatWindow, nullptr);
        return true;
    }
    if (id == 8) {
        std::string receiver, message;
        // The order of the reads matters: Word takes the receiver and Rest then takes what follows
        // one space, so "abc hi you" sends "hi you" to abc. Nothing is sent when either part is
        // missing.
        if (!args.Word(receiver) || !args.Rest(message) || !sink) return false;
        sink->SendChatLine(5, message, receiver, chatWindow, nullptr);
        return true;
    }
    // Ids 0 and 1 pass this test by and run even when the content is off.
    if (id >= 9 && !IsContentOn(kExpressiveActionContent)) return false;
    if (CBasicAction* actions = CBasicAction::GetInstance()) actions->DoAction(kActionOfCommand[id]);
    return true;
}

// ---- developer tools and the ids without an action ----

bool CDevCommandManager::RunDeveloperCommand(int id, CommandArguments& args) {
    switch (id) {
    case 134: {
        // "/createeffect [type] [index] [limitcount]".
        std::string type, key, limit;
        if (!args.Word(type)) return false;
        if (type == "/?") {
            Say("/createeffect [type] [index] [limitcount]");
            Say("type : /?, all, skill, monster, item, pet, etc, statue, trap, close");
            for (int text : kCreateEffectHelpTexts) Say(GameText(text));
            return true;
        }
        // Both words are optional, and a missing one is passed on as an empty string.
        args.Word(key);
        args.Word(limit);
        return RunCreateEffectCommand(type, key, limit);
    }
    // Registered words that do nothing.
    case 70: case 72: case 73: case 116: case 130: case 138:
        return true;
    // Execute asks this function last, so an id that no family took ends here as a refusal.
    default:
        return false;
    }
}

bool CDevCommandManager::PreviewLayout(const std::string& layoutFile) {
    // The old preview has to go first because the new one uses the same window id. It is taken out
    // of the manager before it is deleted, so that the manager is not left with a pointer to a
    // deleted window.
    if (CUIBase* old = m_manager->FindWindowById(CUITestPreview::kWindowId)) {
        m_manager->CloseWindow(CUITestPreview::kWindowId);
        m_manager->RemoveWindow(old);
        delete old;
    }
    m_manager->AddWindow(new CUITestPreview(layoutFile));
    m_manager->OpenWindow(CUITestPreview::kWindowId, 0);
    return m_manager->IsWindowOpen(CUITestPreview::kWindowId);
}
