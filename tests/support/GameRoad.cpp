#include "support/GameRoad.h"
#include <cstdlib>

#include "support/EntityMessageBodies.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

namespace kit {

namespace {

constexpr int kStepWaitMs = 30000;
constexpr const char* kSetFileLaidOut = "set file: answer laid out";

// Waits for the first frame with that opcode among the client's frames.
bool WaitForOpcode(GameServerDouble& server, uint16_t opcode, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        for (const GameServerDouble::Frame& frame : server.Received())
            if (frame.opcode == opcode) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string Hex(uint16_t opcode) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", opcode);
    return text;
}

}  // namespace

bool GameRoad::EnterCharacterChoice(const TempDataRoot& root, std::string& why, const std::string& extraConfig) {
    const std::string config = GateConfig(server.HostPort()) + extraConfig;
    if (!MakeGeneratedGameFolder(root, why, config)) return false;
    client.commandLine = ClientCommandLine(showMovie);
    if (!client.Show(root, why)) return false;
    if (afterWindowShown) afterWindowShown();
    if (!server.WaitForClient(kWindowWaitMs)) {
        why = "the client never connected to the gate\n" + client.Stderr();
        return false;
    }
    if (!WaitForOpcode(server, 0x2001, kStepWaitMs) || !server.AnswerGateHello("road-key")) {
        why = "no gate hello\n" + client.Stderr();
        return false;
    }
    if (!WaitForOpcode(server, 0xE001, kStepWaitMs) || !server.SendFrame(0xE001, {0, 0, 0, 0, 0})) {
        why = "no gate login\n" + client.Stderr();
        return false;
    }
    if (!WaitForOpcode(server, 0xE002, kStepWaitMs) || !server.SendFrame(0xE002, CharacterListAnswer(scene))) {
        why = "no character-list request\n" + client.Stderr();
        return false;
    }
    return true;
}

bool GameRoad::WaitForRequest(uint16_t opcode, int timeoutMs) { return WaitForOpcode(server, opcode, timeoutMs); }

bool GameRoad::ShowNpcAtPlayer(uint32_t type, uint32_t id, int timeoutMs) {
    const size_t models = client.process.CountInStderr(kNpcModelTrace);
    return server.SendFrame(0x1202, EntityAppearBody(type, id, scene.x, scene.y, scene.z, 100, 1)) &&
           client.process.WaitForMoreInStderr(kNpcModelTrace, models, timeoutMs);
}

bool GameRoad::EnterGameFrame(const TempDataRoot& root, std::string& why, const std::string& extraConfig) {
    // The character screen starts the first character once the list is in.
    return EnterCharacterChoice(root, why, "setvariable CharacterIndex 1\n" + extraConfig) && RunMapLogin(why);
}

namespace {

// A window-centred layout's point (a layout of anchor 4) in window pixels.
void Centred(const ShownClient& client, int width, int height, int x, int y, int& wx, int& wy) {
    wx = (client.window.width - width) / 2 + x;
    wy = (client.window.height - height) / 2 + y;
}

void TypeKeys(ShownClient& client, const std::string& keys) {
    for (char c : keys) {
        const std::string key(1, c);
        client.x.SendKey(client.window.window, key.c_str(), true);
        client.x.SendKey(client.window.window, key.c_str(), false);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

constexpr uint32_t kLoginBackground = 0x283048;  // login_frame.qtx, image 0x380

}  // namespace

bool LoginWindowShown(ShownClient& client, int timeoutMs) {
    int left = 0, top = 0;
    Centred(client, 320, 200, 130, 108, left, top);
    std::vector<uint32_t> rgb;
    return Eventually([&] {
        return client.x.ReadPixels(client.window.window, left, top, 60, 10, rgb) && ShowsWindowGround(rgb, kLoginBackground);
    }, timeoutMs);
}

bool TypeLoginByHand(ShownClient& client, const std::string& id, const std::string& password) {
    // The ID box takes the keyboard as the window opens: one input tick with the window up.
    if (!LetATickPass(client)) return false;
    TypeKeys(client, id);
    if (!PressKeyAndWaitTaken(client, "Tab", "raw key DIK 0x0F down")) return false;
    // A key that reaches the password box is traced without its code: the keyboard has moved there.
    if (!PressKeyAndWaitTaken(client, "Shift_L", "raw key *** up")) return false;
    TypeKeys(client, password);
    PressKey(client, "Return");
    return true;
}

namespace {
// Its release is waited for too: a click right after must not be taken as a Shift click. A password
// box holding the keyboard traces the release without its key code.
size_t ShiftTakenAfter(ClientProcess& process, size_t from) {
    for (const char* trace : {"raw key DIK 0x2A up", "raw key *** up"})
        if (const size_t at = process.FindInStderr(trace, from); at != std::string::npos) return at;
    return std::string::npos;
}
}  // namespace

bool LetATickPass(ShownClient& client) {
    ClientProcess& process = client.process;
    const size_t from = process.StderrSize();
    PressKey(client, "Shift_L");
    // A starved client that is remaking its device's programs (an option applied) can take seconds
    // for one tick.
    return process.WaitUntil([&] { return ShiftTakenAfter(process, from) != std::string::npos; }, 10000);
}

bool LetTicksPass(ShownClient& client, int ticks) {
    for (int tick = 0; tick < ticks; ++tick)
        if (!LetATickPass(client)) return false;
    return true;
}

TickCounter::TickCounter(ShownClient& client) : m_client(client), m_from(client.process.StderrSize()) {
    PressKey(m_client, "Shift_L");
}

int TickCounter::Taken() {
    if (const size_t at = ShiftTakenAfter(m_client.process, m_from); at != std::string::npos) {
        ++m_taken;
        m_from = at + 1;
        PressKey(m_client, "Shift_L");
    }
    return m_taken;
}

bool WithinTicks(ShownClient& client, const std::function<bool()>& seen, int ticks) {
    for (int tick = 0; tick < ticks; ++tick) {
        if (seen()) return true;
        if (!LetATickPass(client)) return seen();
    }
    return seen();
}

bool WithinTicksAndTime(ShownClient& client, const std::function<bool()>& seen, int ticks, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int tick = 0;
    for (bool taken = true;;) {
        if (seen()) return true;
        if ((tick >= ticks || !taken) && std::chrono::steady_clock::now() >= end) return false;
        taken = LetATickPass(client);
        tick += taken ? 1 : 0;
    }
}

bool ReadDrawnShot(ShownClient& client, WindowShot& shot) {
    return LetATickPass(client) && LetATickPass(client) && shot.Read(client.x, client.window);
}

bool GameRoad::TypeChatLine(const std::string& line) { return kit::TypeChatLine(client, line); }

bool GameRoad::LogInByHand(const TempDataRoot& root, std::string& why, const std::string& extraConfig) {
    web.SetResponseFor("sendcode3.asp", 200, "-202");
    web.SetResponseFor("Login3.asp", 200, loginAnswer);
    const std::string row = "Gate|127.0.0.1|" + std::to_string(server.Port()) + "|1|1|1|20|0|" +
                            std::to_string(serverKind) + "|the gate double";
    web.SetResponseFor("ServerListall5.asp", 200, row);
    web.SetResponseFor("ServerList5.asp", 200, row);
    const std::string ca = root.WriteFile("login-ca.pem", web.CertificatePem());
    if (!MakeGeneratedGameFolder(root, why,
                                 "setvariable LoginAllowedHosts 127.0.0.1\nsetvariable LoginCaFile " + ca + "\n" + extraConfig))
        return false;
    if (!client.x.IsOpen()) {
        why = "no X display";
        return false;
    }
    // Login address, the movie switch, nation, and the server list of the web service.
    std::vector<std::pair<std::string, std::string>> env = ClientEnvironment(root);
    env.insert(env.end(), client.env.begin(), client.env.end());
    if (!client.process.Start(root.Path() + "/KavelClient", {web.Url("/p") + "&" + std::to_string(showMovie) + "&JP&1"}, root.Path(), env)) {
        why = "the client did not start";
        return false;
    }
    if (!client.x.WaitForViewableWindow(client.process.Pid(), kWindowWaitMs, client.window)) {
        why = "the client did not show its window\n" + client.Stderr();
        return false;
    }
    if (!client.process.WaitForStderr("frame 2 current", kStepWaitMs)) {
        why = "the login screen never came\n" + client.Stderr();
        return false;
    }
    if (!LoginWindowShown(client, kStepWaitMs)) {
        why = "the login window is not drawn\n" + client.Stderr();
        return false;
    }
    if (typeLoginInOneBurst) {
        // The ID box takes the keyboard as the window opens: one input tick with the window up.
        LetATickPass(client);
        std::vector<std::string> keys;
        for (char c : typedId) keys.emplace_back(1, c);
        keys.emplace_back("Tab");
        for (char c : typedPassword) keys.emplace_back(1, c);
        keys.emplace_back("Return");
        BusyClient busy(client.process.Pid());
        if (!busy.IsBusy() || !client.x.SendKeyBurst(client.window.window, keys)) {
            why = "the login could not be typed on a busy client";
            return false;
        }
        web.WaitForRequests(1, kStepWaitMs);
    } else if (!TypeLoginByHand(client, typedId, typedPassword)) {
        why = "the login window did not take the keys\n" + client.Stderr();
        return false;
    }
    // A refused login ends here, told by its own line rather than by the list's wait running out.
    const int seen = client.process.WaitForAnyInStderr({"server list: ", "login refused: "}, kStepWaitMs);
    if (seen != 0) {
        why = (seen < 0 ? "the server list never came\n" : "the login was refused\n") + client.Stderr();
        return false;
    }
    return true;
}

bool GameRoad::ConnectFirstServer(std::string& why) {
    // The list window of the service: SeverSelect_new.ui (520 x 340) or SeverSelect.ui (400 x 320).
    // Only the first reaches this far left.
    int probeX = 0, probeY = 0;
    Centred(client, 520, 340, 5, 170, probeX, probeY);
    std::vector<uint32_t> rgb;
    bool wide = false;
    Eventually([&] {
        wide = client.x.ReadPixels(client.window.window, probeX, probeY, 4, 4, rgb) && ShowsWindowGround(rgb, kLoginBackground);
        return wide;
    }, 2000);
    const int width = wide ? 520 : 400, height = wide ? 340 : 320;
    int rowX = 0, rowY = 0, connectX = 0, connectY = 0;
    Centred(client, width, height, 20 + 60, 20 + 8, rowX, rowY);
    Centred(client, width, height, (wide ? 400 : 280) + 50, (wide ? 300 : 280) + 14, connectX, connectY);
    client.x.Click(client.window.window, rowX, rowY);
    // Connect once the row's click was taken: it connects to the chosen row.
    LetATickPass(client);
    client.x.Click(client.window.window, connectX, connectY);
    if (!server.WaitForClient(kWindowWaitMs)) {
        why = "the client never connected to the gate\n" + client.Stderr();
        return false;
    }
    if (!WaitForOpcode(server, 0x2001, kStepWaitMs) || !server.AnswerGateHello("road-key")) {
        why = "no gate hello\n" + client.Stderr();
        return false;
    }
    if (!WaitForOpcode(server, 0xE001, kStepWaitMs) || !server.SendFrame(0xE001, gateLoginAnswer)) {
        why = "no gate login\n" + client.Stderr();
        return false;
    }
    if (gateLoginAnswer.size() >= 4 && (gateLoginAnswer[0] | gateLoginAnswer[1] | gateLoginAnswer[2] | gateLoginAnswer[3]))
        return true;
    const std::vector<MapLoginScene> list = characters.empty() ? std::vector<MapLoginScene>{scene} : characters;
    if (!WaitForOpcode(server, 0xE002, kStepWaitMs)) {
        why = "no character-list request\n" + client.Stderr();
        return false;
    }
    if (beforeCharacterList) beforeCharacterList();
    if (!server.SendFrame(0xE002, CharacterListAnswer(list))) {
        why = "no character-list request\n" + client.Stderr();
        return false;
    }
    return true;
}

void GameRoad::CharacterWindowPoint(int x, int y, int& wx, int& wy) const {
    // Bottom centre, 10 pixels above the edge.
    wx = (client.window.width - 300) / 2 + x;
    wy = client.window.height - 10 - 220 + y;
}

bool GameRoad::PlatformRect(int slot, int& x, int& y, int& w, int& h) { return CharacterPlatformRect(client, slot, x, y, w, h); }

bool CharacterPlatformRect(ShownClient& client, int slot, int& x, int& y, int& w, int& h) {
    const std::string key = "character platform " + std::to_string(slot) + ":";
    const std::string err = client.Stderr();
    const size_t at = err.rfind(key);
    if (at == std::string::npos) return false;
    std::istringstream in(err.substr(at + key.size()));
    return bool(in >> x >> y >> w >> h);
}

bool GameRoad::StartCharacter(int slot, std::string& why) {
    int x = 0, y = 0, w = 0, h = 0;
    if (!Eventually([&] { return PlatformRect(slot, x, y, w, h); }, kStepWaitMs)) {
        why = "the character screen traced no platform " + std::to_string(slot) + "\n" + client.Stderr();
        return false;
    }
    int startX = 0, startY = 0;
    CharacterWindowPoint(180 + 50, 180 + 14, startX, startY);
    // The clicks count once the list is in and the waiting box is gone.
    if (!client.process.WaitForStderr(kWaitBoxClosedTrace, kStepWaitMs)) {
        why = "the character screen's wait box never closed\n" + client.Stderr();
        return false;
    }
    client.x.Click(client.window.window, x + w / 2, y + h / 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // two clicks, not a double click
    client.x.Click(client.window.window, startX, startY);
    if (WaitForOpcode(server, 0xD101, kStepWaitMs)) return true;
    why = "Start never asked for the character\n" + client.Stderr();
    return false;
}

bool GameRoad::RunMapLogin(std::string& why) {
    MapLoginScript script(server, scene);
    script.beforeAnswer = beforeStepAnswer;
    answeredSteps = script.Run([] {}, kStepWaitMs);
    if (answeredSteps.empty() || answeredSteps.back() != 0xD10E) {
        why = "the map login stopped after";
        for (uint16_t step : answeredSteps) why += " " + Hex(step);
        why += "\n" + client.Stderr();
        return false;
    }
    if (!client.process.WaitForStderr(kGameFrameTrace, kStepWaitMs)) {
        why = "the game frame never became current\n" + client.Stderr();
        return false;
    }
    return true;
}

bool GameRoad::WalkIntoGameFrame(const TempDataRoot& root, std::string& why, const std::string& extraConfig) {
    return LogInByHand(root, why, extraConfig) && ConnectFirstServer(why) && StartCharacter(0, why) &&
           RunMapLogin(why);
}

bool GameRoad::OpenInterface(std::string& why, const std::vector<uint8_t>& answer) {
    const size_t before = client.process.CountInStderr(kSetFileLaidOut);
    const size_t shownBefore = client.process.CountInStderr(kSetFileOnScreenTrace);
    if (!WaitForOpcode(server, 0x1A2E, kStepWaitMs) || !server.SendFrame(0x1A2E, answer)) {
        why = "no set-file time request\n" + client.Stderr();
        return false;
    }
    // The answer lays the interface out again (the chat windows made anew among others): a step
    // taken before the client has read it would be undone by it, on a loaded machine seconds later.
    if (!client.process.WaitForMoreInStderr(kSetFileLaidOut, before, kStepWaitMs)) {
        why = "the set-file answer was never laid out\n" + client.Stderr();
        return false;
    }
    // A test's first look at the screen sees the new layout.
    if (!client.process.WaitForMoreInStderr(kSetFileOnScreenTrace, shownBefore, kStepWaitMs)) {
        why = "the laid-out interface was never drawn\n" + client.Stderr();
        return false;
    }
    return true;
}

namespace {
constexpr float kBar0Rx = 0.05f, kBar0Ry = 0.12f;
constexpr uint32_t kQuickSlotBack = 0x3C281E;  // quickslot.qtx.map's ground
}  // namespace

std::string GameRoad::Bar0SetFileBytes(const std::vector<SetFileWriter::Slot>& slots) const {
    return QuickBarSetFile(client.window.width, client.window.height, kBar0Rx, kBar0Ry, slots);
}

std::vector<uint8_t> GameRoad::Bar0SetFileAnswer(const std::vector<SetFileWriter::Slot>& slots) const {
    const std::string bytes = Bar0SetFileBytes(slots);
    std::vector<uint8_t> answer{200};
    answer.insert(answer.end(), bytes.begin(), bytes.end());
    return answer;
}

int GameRoad::Bar0X() const { return int(client.window.width * double(kBar0Rx) + 0.5); }
int GameRoad::Bar0Y() const { return int(client.window.height * double(kBar0Ry) + 0.5); }

bool GameRoad::Bar0Drawn(const WindowShot& shot) const {
    // Inside the back's one-pixel sunken edge.
    return shot.CountIn(kQuickSlotBack, 6, Bar0X() + 16, Bar0Y() + 2, 4, 36) == 4 * 36;
}

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

void PressKey(ShownClient& client, const std::string& key) {
    client.x.SendKey(client.window.window, key.c_str(), true);
    client.x.SendKey(client.window.window, key.c_str(), false);
}

// Waited for because on a starved machine a frame can take longer than any fixed pause. Presses are
// counted, since a release right before the same key's next press can be taken for a repeat and
// never come.
bool PressKeyAndWaitTaken(ShownClient& client, const std::string& key, const std::string& pressNote) {
    const size_t before = client.process.CountInStderr(pressNote);
    PressKey(client, key);
    return client.process.WaitForMoreInStderr(pressNote, before, 5000);
}

std::vector<std::string> KeysOfText(const std::string& text) {
    std::vector<std::string> keys;
    for (char c : text)
        keys.push_back(c == ' '    ? "space"
                       : c == '/'  ? "slash"
                       : c == '\t' ? "Tab"
                       : c == '\n' ? "Return"
                                    : std::string(1, c));
    return keys;
}

bool TypeChatLine(ShownClient& client, const std::string& line) {
    // Letters typed before the chat line has the focus would be hot keys, so the Enter that opens it is
    // waited for by the client's own word, and the line's end by the line being entered.
    const size_t opened = client.process.CountInStderr("chat input: open");
    const size_t entered = client.process.CountInStderr("chat input: line entered");
    PressKey(client, "Return");
    if (!client.process.WaitForMoreInStderr("chat input: open", opened, 10000)) return false;
    for (const std::string& key : KeysOfText(line)) PressKey(client, key);
    PressKey(client, "Return");
    return client.process.WaitForMoreInStderr("chat input: line entered", entered, 10000);
}

}  // namespace kit
