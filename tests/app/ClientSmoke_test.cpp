// The real client, started as a person starts it.
#include "platform/Window.h"
#include "support/ItemKit.h"
#include "support/ClientProcess.h"
#include "support/CurseFile.h"
#include "support/GameServerDouble.h"
#include "support/LoopbackServers.h"
#include "support/TableKit.h"
#include "tables/MonsterTableSchemas.h"
#include "support/TestKit.h"
#include "support/WorldFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

std::vector<std::pair<std::string, std::string>> ClientEnv(const kit::TempDataRoot& root) {
    return {{"KAVEL_NO_BOXES", "1"},
            {"XDG_DATA_HOME", root.UserDataDir()},
            {"XDG_CONFIG_HOME", root.UserConfigDir()}};
}

// A folder of the client program, its config (a window, with the lines given) and the item data it
// needs to start; no window layouts.
void LayOutClientFolder(const kit::TempDataRoot& root, const std::string& config = {}) {
    root.WriteFile("config.cfg", "setvariable WINDOWMODE 1\n" + config);
    std::filesystem::copy_file(kit::ClientProgram(), root.Path() + "/KavelClient");
    kit::WriteRequiredItemData(root);
}

TEST(ClientSmoke, ShowsItsWindowRunsAndEndsInOrderWhenTheWindowIsClosed) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    LayOutClientFolder(root);
    // The login window's layout: without one the game ends with its box, naming the file.
    ASSERT_TRUE(kit::WriteWindowLayouts(root));

    kit::ClientProcess client;
    ASSERT_TRUE(client.Start(root.Path() + "/KavelClient", {"http://127.0.0.1/&0&JP"}, root.Path(), ClientEnv(root)));
    kit::X11Session x;
    ASSERT_TRUE(x.IsOpen());
    kit::X11WindowInfo window;
    ASSERT_TRUE(x.WaitForViewableWindow(client.Pid(), kit::kWindowWaitMs, window)) << client.Stderr();
    EXPECT_EQ(window.title, "Kavel");
    EXPECT_EQ(window.width, 1024);
    EXPECT_EQ(window.height, 768);

    // The engine draws the window: the login frames clear every frame to black and present it
    // (the map's white background colour is not the frames' clear colour).
    std::vector<uint32_t> pixels;
    bool drawn = false;
    for (int attempt = 0; attempt < 150 && !drawn; ++attempt) {
        ASSERT_TRUE(x.ReadPixels(window.window, 0, 0, window.width, window.height, pixels));
        drawn = std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == 0x000000u; });
        if (!drawn) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(drawn) << "first pixel " << std::hex << (pixels.empty() ? 0u : pixels[0]) << "\n" << client.Stderr();

    // Still running its loop a moment later.
    int code = -1;
    EXPECT_FALSE(client.WaitForExit(300, code)) << client.Stderr();

    ASSERT_TRUE(x.SendDeleteWindow(window.window));
    ASSERT_TRUE(client.WaitForExit(kit::kWindowWaitMs, code)) << "client did not end after its window was closed";
    EXPECT_EQ(code, 0) << client.Stderr();

    // Without a sound device the client says so once, and the audio libraries say nothing.
    const std::string err = client.Stderr();
    const std::string soundOff = "[Kavel] No sound device: sound is off.";
    const size_t first = err.find(soundOff);
    if (first != std::string::npos) EXPECT_EQ(err.find(soundOff, first + 1), std::string::npos) << err;
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    EXPECT_EQ(err.find("AL lib:"), std::string::npos) << err;
}

// A folder with no window layouts at all: the login window cannot be used, so the box saying the game
// cannot go on, with the files found missing, ends it (no layout for the box either: the platform's
// box, answered OK where no person answers); the client then ends by itself, with success, however
// its start screen's and loaders' threads are timed.
TEST(ClientSmoke, ABareFolderEndsAtTheBoxSayingTheGameCannotGoOn) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    LayOutClientFolder(root);
    for (int run = 0; run < 3; ++run) {
        kit::ClientProcess client;
        ASSERT_TRUE(client.Start(root.Path() + "/KavelClient", {"http://127.0.0.1/&0&JP"}, root.Path(), ClientEnv(root)));
        int code = -1;
        const bool ended = client.WaitForExit(kit::kWindowWaitMs, code);
        if (!ended) client.Kill();
        ASSERT_TRUE(ended) << "run " << run << "\n" << client.Stderr();
        EXPECT_EQ(code, 0) << "run " << run << "\n" << client.Stderr();
        EXPECT_NE(client.Stderr().find("The game cannot go on: a file it needs is missing or damaged."), std::string::npos)
            << client.Stderr();
    }
}

// The real client sent straight to a gate (the login screens are skipped with the developer's gate
// setting): the gate frame takes the server's service, so the monster table is read again from the
// service's variant file, connects, greets, logs in with the enciphered gate login and asks for the
// character list.
// Each run ends at its first close request, sent as soon as the window shows: none is lost while
// start-up is still under way. KAVEL_CLOSE_RUNS sets the number of runs (200 for a long check).
TEST(ClientSmoke, EveryRunEndsAtItsFirstCloseRequest) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    const char* wanted = std::getenv("KAVEL_CLOSE_RUNS");
    const int runs = wanted && std::atoi(wanted) > 0 ? std::atoi(wanted) : 3;
    kit::TempDataRoot root;
    LayOutClientFolder(root);
    kit::X11Session x;
    ASSERT_TRUE(x.IsOpen());
    for (int run = 0; run < runs; ++run) {
        kit::ClientProcess client;
        ASSERT_TRUE(client.Start(root.Path() + "/KavelClient", {"http://127.0.0.1/&0&JP"}, root.Path(), ClientEnv(root)));
        kit::X11WindowInfo window;
        ASSERT_TRUE(x.WaitForViewableWindow(client.Pid(), kit::kWindowWaitMs, window)) << client.Stderr();
        ASSERT_TRUE(x.SendDeleteWindow(window.window));
        int code = -1;
        const bool ended = client.WaitForExit(20000, code);
        if (!ended) client.Kill();
        ASSERT_TRUE(ended) << "run " << run << ": the first close request was lost\n" << client.Stderr();
        ASSERT_EQ(code, 0) << "run " << run << "\n" << client.Stderr();
    }
}

// The desktop closes under a running client (its X server is killed): the client ends at once with
// a line saying why and an exit code that is not success, touching nothing on the lost display.
TEST(ClientSmoke, EndsPromptlySayingWhyWhenItsXServerGoesAway) {
    kit::XServer server;
    if (!server.Start()) GTEST_SKIP() << "no Xvfb";
    kit::TempDataRoot root;
    LayOutClientFolder(root);
    auto env = ClientEnv(root);
    env.emplace_back("DISPLAY", server.Name());
    kit::ClientProcess client;
    ASSERT_TRUE(client.Start(root.Path() + "/KavelClient", {"http://127.0.0.1/&0&JP"}, root.Path(), env));
    {
        kit::X11Session x(server.Name());
        ASSERT_TRUE(x.IsOpen());
        kit::X11WindowInfo window;
        ASSERT_TRUE(x.WaitForViewableWindow(client.Pid(), kit::kWindowWaitMs, window)) << client.Stderr();
        x.Abandon();
    }
    server.Kill();
    int code = -1;
    const bool ended = client.WaitForExit(5000, code);
    ASSERT_TRUE(ended) << "the client still runs 5 s after its X server went away\n"
                       << client.ThreadStacks() << client.Stderr();
    EXPECT_EQ(code, plat::kDisplayLostExitCode) << client.Stderr();
    EXPECT_NE(client.Stderr().find("display connection lost: the X server went away"), std::string::npos)
        << client.Stderr();
}

TEST(ClientSmoke, GateFrameConnectsGreetsAndWalksTheGateRoad) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameServerDouble gate;
    LayOutClientFolder(root, "setvariable DeveloperTraceLevel 1\n" + kit::GateConfig(gate.HostPort()));
    // Service 4 reads "Monster_Drop.bin" in place of "Monster.bin".
    kit::WriteServiceVariantPair(root, MonsterTableLayout(), "Monster", "_Drop", 1, 2);
    kit::WriteStartupCraftTables(root);
    root.WriteFile("Tam.cfg", "");
    kit::ClientProcess client;
    ASSERT_TRUE(client.Start(root.Path() + "/KavelClient", {"http://127.0.0.1/&0&JP"}, root.Path(), ClientEnv(root)));

    ASSERT_TRUE(gate.WaitForClient(kit::kWindowWaitMs)) << client.Stderr();
    ASSERT_TRUE(gate.WaitForFrames(1, kit::kWindowWaitMs)) << client.Stderr();
    // Start-up read the plain table; the gate frame, before it connected, the service's variant.
    const std::string trace = client.Stderr();
    const size_t plainRead = trace.find("table Monster.bin: 1 records");
    ASSERT_NE(plainRead, std::string::npos) << trace;
    EXPECT_NE(trace.find("table Monster.bin: 2 records", plainRead), std::string::npos) << trace;
    EXPECT_EQ(gate.Received()[0].opcode, 0x2001);
    EXPECT_TRUE(gate.Received()[0].body.empty());

    ASSERT_TRUE(gate.AnswerGateHello("gate-road-key"));
    ASSERT_TRUE(gate.WaitForFrames(2, 5000)) << client.Stderr();
    const auto login = gate.Received()[1];
    EXPECT_EQ(login.opcode, 0xE001);
    ASSERT_EQ(login.body.size(), 71u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(login.body.data() + 64)), "JP");  // deciphered

    ASSERT_TRUE(gate.SendFrame(0xE001, {0, 0, 0, 0, 1}));
    ASSERT_TRUE(gate.WaitForFrames(3, 5000)) << client.Stderr();
    EXPECT_EQ(gate.Received()[2].opcode, 0xE002);

    client.Kill();
}

// The real client's start-up and shutdown steps, as its developer trace shows them.
TEST(ClientSmoke, StartsAndShutsDownItsServicesInOrder) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    LayOutClientFolder(root, "setvariable StartupTrace 1\n");
    kit::ClientProcess client;
    ASSERT_TRUE(client.Start(root.Path() + "/KavelClient", {"http://127.0.0.1/&0&JP"}, root.Path(), ClientEnv(root)));
    kit::X11Session x;
    kit::X11WindowInfo window;
    ASSERT_TRUE(x.WaitForViewableWindow(client.Pid(), kit::kWindowWaitMs, window)) << client.Stderr();
    ASSERT_TRUE(x.SendDeleteWindow(window.window));
    int code = -1;
    ASSERT_TRUE(client.WaitForExit(kit::kWindowWaitMs, code));
    EXPECT_EQ(code, 0);

    std::vector<std::string> steps;
    std::istringstream lines(client.Stderr());
    const std::string mark = "[Kavel] step: ";
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(mark, 0) == 0) steps.push_back(line.substr(mark.size()));
    auto at = [&steps](const std::string& step) { return std::find(steps.begin(), steps.end(), step); };
    // Start-up ran to its end before the loop.
    ASSERT_NE(at("GameClientMgr constructor start"), steps.end()) << client.Stderr();
    EXPECT_LT(at("new nuvor3dclass"), at("end launch"));
    EXPECT_LT(at("end launch"), at("new CIndunDiceMgr"));
    // Shutdown: its steps in their order, after start-up.
    const std::vector<std::string> teardown = {
        "shutdown: release device objects", "shutdown: stop deferred deleter", "shutdown: options",
        "shutdown: consignment page", "shutdown: item log", "shutdown: logging library",
        "shutdown: small singletons", "shutdown: billboard textures", "shutdown: music", "shutdown: frame manager",
        "shutdown: game-rule tables", "shutdown: message boxes", "shutdown: client world",
        "shutdown: cursor and fonts", "shutdown: effect system", "shutdown: action master",
        "shutdown: interface textures", "shutdown: actor cache", "shutdown: deferred deleter", "shutdown: engine",
        "shutdown: world and input services", "shutdown: frame clock", "shutdown: console and variables",
        "shutdown: entity services", "shutdown: object pool", "shutdown: network core",
        "shutdown: instance-dungeon tables", "shutdown: done"};
    const auto first = at(teardown.front());
    ASSERT_NE(first, steps.end()) << client.Stderr();
    EXPECT_LT(at("new CIndunDiceMgr"), first);
    EXPECT_EQ(std::vector<std::string>(first, steps.end()), teardown);
    // The options were saved on the way, where the client writes its files.
    EXPECT_TRUE(std::filesystem::exists(root.UserDataDir() + "/kavel/Option.cfg"));
}

TEST(ClientSmoke, RefusesAnotherNationWithItsBoxAndEndsWithZero) {
    kit::TempDataRoot root;
    kit::ClientProcess client;
    ASSERT_TRUE(client.Start(kit::ClientProgram(), {"http://127.0.0.1/&0&US"}, root.Path(), ClientEnv(root)));
    int code = -1;
    ASSERT_TRUE(client.WaitForExit(kit::kWindowWaitMs, code));
    EXPECT_EQ(code, 0);
    EXPECT_NE(client.Stderr().find("[Kavel] Invalid Nation Code!!"), std::string::npos) << client.Stderr();
}

// A crash of the real client: the report file stays in the user's data folder and the report is
// posted to the configured report host.
TEST(ClientSmoke, CrashLeavesAReportFileAndSendsTheReport) {
    if (kit::SanitizerOwnsFaultSignals()) GTEST_SKIP() << "the address sanitizer handles faults itself";
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::HttpTestServer http;
    // The generated game folder, complete as an installed one, so that start-up sends no report of
    // its own.
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why, "setvariable BugReportHost " + http.HostPort() + "\n")) << why;

    kit::ClientProcess client;
    ASSERT_TRUE(client.Start(root.Path() + "/KavelClient", {"http://127.0.0.1/&0&JP"}, root.Path(), ClientEnv(root)));
    kit::X11Session x;
    kit::X11WindowInfo window;
    ASSERT_TRUE(x.WaitForViewableWindow(client.Pid(), kit::kWindowWaitMs, window)) << client.Stderr();
    ASSERT_EQ(::kill(client.Pid(), SIGSEGV), 0);
    int code = -1;
    ASSERT_TRUE(client.WaitForExit(30000, code));
    EXPECT_EQ(code, 128 + SIGSEGV) << client.Stderr();

    std::ifstream file(root.UserDataDir() + "/kavel/kamini.dmp", std::ios::binary);
    ASSERT_TRUE(file) << "no crash report file";
    std::ostringstream report;
    report << file.rdbuf();
    EXPECT_NE(report.str().find("signal: 11 SIGSEGV"), std::string::npos) << report.str();
    EXPECT_NE(report.str().find("backtrace:"), std::string::npos);
    // Functions and source lines are named, so the report reads without the build at hand.
    const size_t named = report.str().find("backtrace with source lines:");
    ASSERT_NE(named, std::string::npos) << report.str();
    EXPECT_NE(report.str().find("OnFatalSignal", named), std::string::npos) << report.str();
    EXPECT_NE(report.str().find(".cpp:", named), std::string::npos) << report.str();

    ASSERT_TRUE(http.WaitForRequests(1, 5000));
    const auto requests = http.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].target.find("/closebeta/bug_report/kavel_report.asp"), std::string::npos);
    EXPECT_NE(requests[0].body.find("&subject=crash%20"), std::string::npos) << requests[0].body;
}

}  // namespace
