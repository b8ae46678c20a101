/*
 * Provides the common base of the chat windows: the owned size selector, the screen snapping and
 * the reading of slash commands, which turn a typed line into a chat type. ParseSlashCommand cuts
 * the first word off the line, looks it up among the game texts and then checks whether the
 * player's room, guild and content switches allow that command. On success it leaves the result in
 * m_chatType, and for a whisper also gives the partner to the shared CChatWindows. A false result
 * leaves m_chatType and the whisper partner unchanged.
 */
#include "Interface3/Chat/UIChatBaseWindow.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "MiniGame/BaccaratData.h"
#include "MiniGame/VietnamGame1Doc.h"

#include <cstring>
#include <string_view>

namespace {

enum class Command { kChannel, kWhisper, kGuildLeader, kRoom };

// The command words are game texts; the first matching row decides.
struct CommandRow {
    // Both ends of the text range are included: 100002 to 100006 gives five words for one command.
    int firstText;
    int lastText;
    Command command;
    short chatType;
};
// Only kChannel rows use their chatType. The other commands set their type in the switch of
// ParseSlashCommand, so a change to it here has no effect on them.
constexpr CommandRow kCommandWords[] = {
    {100002, 100006, Command::kChannel, 0},      {100007, 100011, Command::kChannel, 3},
    {100012, 100016, Command::kChannel, 1},      {100017, 100021, Command::kChannel, 2},
    {100071, 100074, Command::kChannel, 17},     {100067, 100070, Command::kChannel, 4},
    {100022, 100027, Command::kWhisper, 5},      {100079, 100083, Command::kGuildLeader, 18},
    {13048, 13049, Command::kRoom, 23},
};

// Counts a terminator, so at most 1023 bytes after the slash are read and the rest of the line is
// ignored.
constexpr size_t kLineBuffer = 1024;

// The words of the line, split at spaces.
std::string_view NextWord(std::string_view& rest) {
    // Runs of spaces count as one gap: "  ab  cd" gives "ab" and leaves "  cd", whose spaces the
    // next call skips. The result is empty when only spaces remain. Words are views into the
    // caller's text, which must outlive them.
    size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    size_t end = rest.find(' ');
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return word;
}

}  // namespace

// Either switch is enough, but the player must also be in a room.
bool InBaccaratRoom() { return (ChatContentOn(30) || ChatContentOn(31)) && (g_pBaccaratData && g_pBaccaratData->IsInRoom()); }

bool InTwoCardRoom() { return g_pVietnamGame1Doc && g_pVietnamGame1Doc->IsInGame(); }

bool InAnyMiniGameRoom() { return InCardGameRoom() || InBaccaratRoom() || InTwoCardRoom(); }

CUIChatWindowSize::CUIChatWindowSize(CUIBase* owner) : CUIBase(kInnerWindowId), m_owner(owner) {
    LoadLayout(kLayout);
    // Each control stands for one entry of the size table in OnLButtonUp, so a layout with another
    // number cannot be opened.
    if (GetControlCount() != kControls) m_openable = false;
}

bool CUIChatWindowSize::OnLButtonDown() {
    if (!IsMouseInRect()) return false;
    // Only the first control that accepts the press gets it, but a press anywhere in the rectangle
    // counts as handled.
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (GetControl(int(i))->OnLButtonDown()) break;
    return true;
}

bool CUIChatWindowSize::OnLButtonUp() {
    if (!IsMouseInRect()) return false;
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
    // Indexed by control number: control 0 selects 20 and control 4 selects 1. The loop is also
    // bounded by kControls so that it cannot read past this table.
    static constexpr int kSizes[kControls] = {20, 15, 10, 5, 1};
    for (size_t i = 0; i < GetControlCount() && i < kControls; ++i) {
        if (!GetControl(int(i))->OnLButtonUp()) continue;
        if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("click.wav", false, 0.0f);
        m_size = kSizes[i];
        return true;
    }
    return false;
}

CUIChatBaseWindow::CUIChatBaseWindow(int windowId) : CUIBase(windowId), m_sizeWindow(new CUIChatWindowSize(this)) {}

// The four numbers are ignored; the window is built from its id alone.
CUIChatBaseWindow::CUIChatBaseWindow(int windowId, int, int, int, int) : CUIChatBaseWindow(windowId) {}

CUIChatBaseWindow::~CUIChatBaseWindow() {
    // The size selector is owned through a raw pointer and freed here. The window also takes
    // itself off the shared list, which would otherwise keep a pointer to a destroyed object.
    delete m_sizeWindow;
    if (CChatWindows* sink = CChatWindows::GetInstance()) sink->RemoveWindow(this);
}

void CUIChatBaseWindow::SetRect(int x, int y, int width, int height) {
    SnapToScreenEdges(x, y, width, height);
    CUIBase::SetRect(x, y, width, height);
}

// The base window stores no text; both versions drop the line.
void CUIChatBaseWindow::AddChatText(short, const std::string&, int, const uint8_t*, CChattingLinkInfo*, int) {}
void CUIChatBaseWindow::AddChatTextAlt(short, std::string, int, const uint8_t*, CChattingLinkInfo*, int) {}

bool CUIChatBaseWindow::ParseSlashCommand(const char* line) {
    if (!line || line[0] != '/') return false;
    // The full-width space counts as one ordinary space.
    std::string copy;
    for (const char* p = line + 1; *p && copy.size() < kLineBuffer - 1; ++p) {
        // Reading p[1] is within bounds even at the last character, where it is the terminator.
        // The extra step skips the second byte of the pair.
        if (uint8_t(p[0]) == 0x81 && uint8_t(p[1]) == 0x40) {
            copy += ' ';
            ++p;
        } else {
            copy += *p;
        }
    }
    std::string_view rest = copy;
    const std::string_view word = NextWord(rest);
    if (word.empty()) return false;

    const CommandRow* match = nullptr;
    // A text must equal the whole word, case included. If two rows held the same word, the earlier
    // row would win.
    for (const CommandRow& row : kCommandWords) {
        for (int n = row.firstText; n <= row.lastText && !match; ++n) {
            const std::string text = ChatText(n);
            if (!text.empty() && text == word) match = &row;
        }
        if (match) break;
    }
    if (!match) {
        // In a two-card game room any other word talks to the room.
        if (!InTwoCardRoom()) return false;
        m_chatType = 20;
        return true;
    }

    switch (match->command) {
    case Command::kChannel:
        if (InAnyMiniGameRoom()) return false;
        m_chatType = match->chatType;
        return true;
    case Command::kWhisper: {
        const std::string_view name = NextWord(rest);
        // Both tests come before anything is stored, so a bad name keeps the earlier whisper
        // partner. Whispering has no room check and works inside mini-game rooms too.
        if (name.size() > size_t(CChatWindows::kMaxWhisperName) || !IsWhisperName(name)) return false;
        // A view has no terminator of its own, so the name is copied before c_str() is used.
        const std::string target(name);
        if (CChatWindows* sink = CChatWindows::GetInstance()) {
            sink->SetWhisperTarget(target.c_str());
            sink->SetPendingWhisperTarget(target.c_str());
        }
        m_chatType = 5;
        return true;
    }
    case Command::kGuildLeader: {
        // Only the guild's leader: the guild id is the leader's character id.
        const CPlayer* player = g_pPlayerEntity;
        // A guild id of 0 never makes a leader, and the loaded guild data must confirm that there
        // is a guild.
        const bool leader = player && player->GetGuildId() != 0 && g_pGuildDataMgr && g_pGuildDataMgr->HasGuild() &&
                            player->GetGuildId() == player->GetCharacterId();
        if (!leader || InAnyMiniGameRoom() || !ChatContentOn(kContentGuildLeaderChat)) return false;
        m_chatType = 18;
        return true;
    }
    case Command::kRoom:
        // The card room is asked first and gives 23; a baccarat room gives 19. Outside both the
        // word is refused, in a two-card room as well.
        if (InCardGameRoom()) {
            m_chatType = 23;
            return true;
        }
        if (InBaccaratRoom()) {
            m_chatType = 19;
            return true;
        }
        return false;
    }
    // Every case above returns, so this is reached only by a command value that has no case.
    return false;
}
