#pragma once
// The slash-command table: every chat line that starts with "/" comes here without its slash. The
// first word picks a command id through a word map built once from game texts and fixed words; the
// local player's authority level decides which ids may run. Ids 0-14 are every player's chat and
// action words; above them the game masters' requests and the developers' tools.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class CUIChatBaseWindow;
class CUIMgr;

// The arguments of one command line, split as every command reads them: words at single spaces
// (runs skipped, tabs are no separator), the rest of the line verbatim, numbers from their leading
// sign and digits.
class CommandArguments {
public:
    explicit CommandArguments(std::string_view text) : m_text(text) {}
    // The next word; false (out empty) when none is left.
    bool Word(std::string& out);
    // Everything after the separator that ended the last word; false when nothing follows.
    bool Rest(std::string& out);
    static int32_t Number(const std::string& word);
    static int64_t Number64(const std::string& word);
    // Underscores read as spaces (names of characters with a space in them).
    static std::string Spaced(std::string word);

private:
    std::string_view m_text;
    size_t m_at = 0;
};

class CDevCommandManager {
public:
    // The value of a word the table does not hold; never allowed.
    static constexpr int kUnknownCommand = 145;
    static constexpr int kRegistrationCount = 226;
    static constexpr size_t kLineBuffer = 1024;

    // Previews a layout of the interface folder in window 508: "/uitest Trade_Window.ui" (id 59).
    static constexpr const char* kPreviewWord = "uitest";
    // Developer words after the table, for authority 250 only: every window back where its layout
    // places it, and the main menu bar shown or hidden.
    static constexpr const char* kResetWord = "uireset";
    static constexpr const char* kMenuWord = "uimenu";
    static constexpr uint8_t kDeveloperLevel = 250;
    // The word that flips the game frame's frame-rate display: game text 130005 (id 62).
    static constexpr int kFrameRateWordText = 130005;
    // Sets the target frame rate of the main loop: "/setframe 60" (id 63, at least 8).
    static constexpr const char* kSetFrameWord = "setframe";
    static constexpr int kLowestFrameRate = 8;
    // The console variable that shows collision volumes ("/sbbox"), and the word of "/gmwin" that
    // offers the GM page's hidden buttons.
    static constexpr const char* kCollisionVariable = "SHOW_COLLISION";
    static constexpr const char* kHiddenButtonsWord = "zib";
    // Prints the pet window's current kind window and its place in the chat: "/petwin".
    static constexpr const char* kPetWindowWord = "petwin";

    // System messages of the developer commands.
    static constexpr short kMessageType = 12;
    // The world's square map cells on x and z.
    static constexpr float kCellSize = 262144.0f;
    struct MapCell {
        int32_t x, z;
    };
    // Integer parts of x and z over the cell size (toward zero).
    static MapCell CellOf(float x, float z);
    // The trial place of "merstrial" and the NPC template whose name the NPC-teleport word takes.
    static constexpr float kTrialX = 1113436.0f, kTrialY = 5738.0f, kTrialZ = 285842.0f;
    static constexpr uint32_t kTeleportNpcType = 328280;

    // Texts shown by the requests and the words of the switches.
    static constexpr int kOnWordText = 110034, kOffWordText = 110035;
    static constexpr int kSecondOnWordText = 110036, kSecondOffWordText = 110037;
    static constexpr int kSwitchOnText = 140040, kSwitchOffText = 140041;
    static constexpr int kMoneyRangeText = 1905207;
    static constexpr int kViewAnimationHelpText = 110107;
    static constexpr int kCreateEffectHelpTexts[2] = {110105, 110106};
    static constexpr int64_t kMaxMoney = 99999999999999LL;

    // Builds the word map; the text tables must be loaded before.
    explicit CDevCommandManager(CUIMgr* manager);
    virtual ~CDevCommandManager() = default;

    // Runs one line (the text after the slash, at most 1023 bytes are read). chatWindow is the window
    // it was typed into, or null. False for an unknown, forbidden or incomplete command, and after
    // some commands that did run; nothing is shown for a refusal.
    bool Execute(const char* line, CUIChatBaseWindow* chatWindow);
    // Whether the local player's authority level allows the id; false without a local player.
    bool IsAllowed(int commandId) const;
    static bool IsAllowedAt(uint8_t authorityLevel, int commandId);
    // The id of a word; kUnknownCommand when it is not registered.
    int FindCommand(const std::string& word) const;
    size_t WordCount() const { return m_commands.size(); }

    // Writes "id : word" lines in id order, each id with its lowest word, to a file of that bare name
    // in the user's data folder; false for a name with a folder in it or a file that cannot be made.
    bool DumpCommands(const std::string& fileName) const;
    static bool IsDumpFileName(const std::string& name);

    // A system message of the developer commands, and the helpers every family reads.
    static void Say(const std::string& text, short type = kMessageType);
    static bool IsContentOn(int content);
    static const char* GameText(int id);

    // Replaces window 508 by a preview of the layout and opens it.
    bool PreviewLayout(const std::string& layoutFile);

private:
    bool RunChatCommand(int id, CommandArguments& args, CUIChatBaseWindow* chatWindow);
    bool RunDeveloperCommand(int id, CommandArguments& args);
    // The game masters' requests (DevCommandRequests.cpp): handled sets true when the id is one of
    // theirs.
    bool RunCharacterRequest(int id, CommandArguments& args, bool& handled);
    bool RunValueRequest(int id, CommandArguments& args, bool& handled);
    // Teleports, position read-outs, bookmarks and the position list (DevCommandPlaces.cpp).
    bool RunPlaceCommand(int id, CommandArguments& args, bool& handled);
    // Display and developer toggles (DevCommandToggles.cpp).
    bool RunToggleCommand(int id, CommandArguments& args, bool& handled);
    // Diagnostics and tests (DevCommandDiagnostics.cpp); line is the whole line as typed.
    bool RunDiagnosticCommand(int id, CommandArguments& args, const std::string& line, bool& handled);
    // "viewani": help, the animation list in window 276, or an animation played on the player.
    void ViewAnimation(CommandArguments& args);

    CUIMgr* m_manager;
    std::map<std::string, int> m_commands;
};
