#pragma once
// The real client's road into the game frame, against the game-server double: the generated game
// folder sent straight to the double's gate, the gate hello, login and character list answered,
// the character chosen on the character screen, and every map-login step answered. Tests that
// need a client in the game (entity messages and the like) start from here.
//
//   kit::TempDataRoot root;
//   kit::GameRoad road;
//   ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
//   road.server.SendFrame(...);                   // the client now runs its game frame
#include "support/ClientProcess.h"
#include "support/GameServerDouble.h"
#include "support/LoopbackServers.h"
#include "support/MapLoginBodies.h"
#include "support/SetFileKit.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kit {

class TempDataRoot;

class GameRoad {
public:
    // The trace line the client writes once the game frame (kind 3) is current.
    static constexpr const char* kGameFrameTrace = "frame 3 current";

    // Builds the game folder in root (with extraConfig's lines), starts the client, answers the
    // gate, picks the character through the character screen and runs the map login; true once
    // the client traces the game frame. why says which step stopped otherwise.
    bool EnterGameFrame(const TempDataRoot& root, std::string& why, const std::string& extraConfig = {});
    // The same road up to the character screen: the gate answered and the character list (of
    // the scene's one character) in; no character is chosen. True once the list went out.
    bool EnterCharacterChoice(const TempDataRoot& root, std::string& why, const std::string& extraConfig = {});
    // Answers the set-file time request the game entry sends (0x1A2E) with code 0, no copy of the
    // server's: the client lays out its own file, or opens the default windows without one. Tests
    // that look at the game screen's windows call it once in the game frame. An answer given (code
    // 200 and the server's copy) goes out instead. True once the laid-out interface was on the screen.
    bool OpenInterface(std::string& why, const std::vector<uint8_t>& answer = {0});
    // The server's copy of a set file for OpenInterface (code 200, then 2,500 bytes) that shows
    // quick-slot bar 0 at 5 % x 12 % of the client window, with the slots given. Bar0X/Bar0Y: its
    // place in window pixels; Bar0Drawn: its back (between the 16 px handle and the first cell) is
    // wholly drawn in quick-slot colour 0x3C281E.
    std::vector<uint8_t> Bar0SetFileAnswer(const std::vector<SetFileWriter::Slot>& slots = {}) const;
    std::string Bar0SetFileBytes(const std::vector<SetFileWriter::Slot>& slots = {}) const;
    int Bar0X() const;
    int Bar0Y() const;
    bool Bar0Drawn(const WindowShot& shot) const;

    // The whole road by hand, with no developer shortcut in config.cfg, in steps a test may look
    // between:
    //   LogInByHand       the web-login double (TLS) answers the code and login requests; the ID
    //                     and password are typed into the login window (X key events) and Enter
    //                     logs in; true once the server list shows its rows.
    //   ConnectFirstServer  a click on the list's first row, then on Connect; the gate double
    //                     answers the hello, the gate login and the character list (characters,
    //                     or scene alone); true once the list went out.
    //   StartCharacter    a click on the platform of a slot (0-3), then on Start; true once the
    //                     client asked for that character (0xD101).
    //   RunMapLogin       every map-login step answered (for scene); true in the game frame.
    // WalkIntoGameFrame walks them all with the first character.
    bool LogInByHand(const TempDataRoot& root, std::string& why, const std::string& extraConfig = {});
    bool ConnectFirstServer(std::string& why);
    bool StartCharacter(int slot, std::string& why);
    bool RunMapLogin(std::string& why);
    bool WalkIntoGameFrame(const TempDataRoot& root, std::string& why, const std::string& extraConfig = {});
    // A point of the character window (SelectPlayer_1.ui, 300 x 220, bottom centre) in window pixels.
    void CharacterWindowPoint(int x, int y, int& wx, int& wy) const;
    // The screen rectangle of a platform's button, as the client traces it; false before.
    bool PlatformRect(int slot, int& x, int& y, int& w, int& h);

    // What the person types, and what the login service answers.
    std::string typedId = "kim", typedPassword = "pw";
    // LogInByHand types the ID, Tab, the password and Enter as one burst of keys with no pause, on
    // a client held busy (BusyClient) until the login went out: a person typing ahead of a slow
    // machine.
    bool typeLoginInOneBurst = false;
    std::string loginAnswer = "0123456789abcdefghijklmnopqrstuvwxyzABCD|123|KV_4.0.0.0";
    int serverKind = 4;
    // The command line's second field: 1 lets the creation scene play its race clip.
    int showMovie = 0;
    // The web-login double: set its answers before LogInByHand to refuse the login.
    HttpTestServer web{true};
    // The characters of the list (empty: scene alone).
    std::vector<MapLoginScene> characters;
    // The gate's answer to the gate login (a result word and a flag byte); a refusal ends
    // ConnectFirstServer there, true once it went out.
    std::vector<uint8_t> gateLoginAnswer = {0, 0, 0, 0, 0};
    // Runs on the character screen just before the list goes out.
    std::function<void()> beforeCharacterList;
    // Runs once the client's window shows, before the gate is answered: the start screen and the
    // gate's loading screen show meanwhile.
    std::function<void()> afterWindowShown;

    GameServerDouble server;
    MapLoginScene scene;
    ShownClient client;
    // A line typed into the chat as a person does in the game frame: Enter opens the input, the
    // line's keys (letters, digits, "/" and spaces), Enter sends it.
    bool TypeChatLine(const std::string& line);
    // Waits for the first frame with that opcode among the client's frames; false on time-out.
    bool WaitForRequest(uint16_t opcode, int timeoutMs);
    // An NPC of the type appears where the player stands (the 51-byte appear, life 100, level 1); true
    // once its figure is built, for a pointer to find it. The client traces a model's first build
    // only: for an NPC whose model was not built before.
    bool ShowNpcAtPlayer(uint32_t type, uint32_t id, int timeoutMs = 10000);
    // What the client traces as it builds an NPC figure's model ("model: ...\model\npc\npc_smith.qbf").
    static constexpr const char* kNpcModelTrace = "\\model\\npc\\";
    // The map-login steps answered on the way.
    std::vector<uint16_t> answeredSteps;
    // Runs with each map-login request before its answer goes out: the client shows its loading
    // window meanwhile.
    std::function<void(uint16_t opcode)> beforeStepAnswer;
};

// The screen rectangle of a character platform's button (0-3) as the character screen traced it last;
// false before it did.
bool CharacterPlatformRect(ShownClient& client, int slot, int& x, int& y, int& w, int& h);
// Whether an X display is there for the real client.
bool HasDisplay();
// One key pressed and released (an X key name).
void PressKey(ShownClient& client, const std::string& key);
// The same, then waited for until the client has taken it: pressNote is the trace line a generated
// game folder's client writes for the press ("raw key DIK 0x17 down" for I). False when it was not
// taken within 5 seconds.
bool PressKeyAndWaitTaken(ShownClient& client, const std::string& key, const std::string& pressNote);
// A shift key types nothing and is no hot key: taken, it shows the client ran one more input tick
// after every key and pointer move before it (false: the client took no key within 10 seconds).
bool LetATickPass(ShownClient& client);
// That many ticks in a row: the game's own time for a test that shows something does not happen (a
// message handled, a request not sent again), whatever the machine's load; a paced loop runs at most
// 20 ticks a second. False when one was not taken.
bool LetTicksPass(ShownClient& client, int ticks);
// Input ticks counted without waiting on them, for a test that reads the screen meanwhile: Taken()
// notes the client took the pending Shift and presses the next, and answers how many it took since
// the counter was made (each is one more pass of the client's loop, at any load).
class TickCounter {
public:
    explicit TickCounter(ShownClient& client);
    int Taken();

private:
    ShownClient& m_client;
    size_t m_from = 0;
    int m_taken = 0;
};
// Waits on the client, not on the clock: true once seen() holds, looked at again after each input
// tick the client takes, `ticks` of them at most (a starved client takes as long as it takes); false
// when it never held or the client stopped taking keys. For what the client shows a frame or two after
// its cause (a drop's picture, a list's rows).
bool WithinTicks(ShownClient& client, const std::function<bool()>& seen, int ticks = 20);
// The same for what the client shows of a server's answer or after a time of its own (a dice roll, a
// rest): false only once both the ticks and timeoutMs have gone. A tick a starved client is slow to
// take (longer than LetATickPass waits) does not end the look, as it ends WithinTicks; a client that
// takes ticks fast still has the time.
bool WithinTicksAndTime(ShownClient& client, const std::function<bool()>& seen, int ticks = 20, int timeoutMs = 30000);
// A shot of a frame the client drew after everything it took before the call (two input ticks passed):
// for a screen that never stands still (the town's residents walk), in place of waiting until it does.
// False when the client took no key or the window could not be read.
bool ReadDrawnShot(ShownClient& client, WindowShot& shot);
// The login window (Login_safe.ui, 320 x 200, centred) drawn: between its password box and its web
// button nothing but its background. False when it did not show within the time.
bool LoginWindowShown(ShownClient& client, int timeoutMs);
// The login typed as a person types it: the ID into the box that has the keyboard as the login window
// opens, Tab, the password once the password box has the keyboard, then Return. False when the client
// did not take a key.
bool TypeLoginByHand(ShownClient& client, const std::string& id, const std::string& password);
// The client's line once the interface a set-file answer laid out is on the screen.
inline constexpr const char* kSetFileOnScreenTrace = "set file: laid-out interface on screen";
// The character screen's trace once its box that waits for the character list is gone (its clicks
// count from then on).
inline constexpr const char* kWaitBoxClosedTrace = "character screen: wait box closed";
// The X key names that type a text of lower-case letters, digits, blanks, slashes, tabs and line
// ends (Return).
std::vector<std::string> KeysOfText(const std::string& text);
// As a person types a chat line: Enter opens the chat input, the keys of the line ('/' and ' ' by
// their key names) once it has the focus, Enter sends it; false when the client never opened the line
// or never took it.
bool TypeChatLine(ShownClient& client, const std::string& line);

}  // namespace kit
