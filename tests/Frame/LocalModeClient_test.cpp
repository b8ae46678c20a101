// Local mode on the real client: with LOCALMODE set and no server anywhere, the client goes from
// the system frame through the gate frame and the connect and loading sheets into the game frame,
// where the frame has made its own player "LocalMode" on the sample ground under the start point,
// with the camera, quick slots and windows the set-up gives, and draws it over the meadow.
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {

size_t Greenish(const std::vector<uint32_t>& rgb) {
    size_t n = 0;
    for (uint32_t p : rgb) {
        const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        n += g > r + 12 && g > b + 12 ? 1 : 0;
    }
    return n;
}

TEST(LocalModeClient, ReachesTheGameFrameWithItsOwnPlayerOnTheSampleGround) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::string why;
    // The character screen starts its first test character at once.
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why,
                                             "setvariable LOCALMODE 1\nsetvariable CharacterIndex 1\n"))
        << why;
    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    const auto shown = std::chrono::steady_clock::now();
    ASSERT_TRUE(client.process.WaitForStderr("frame 3 current", 20000)) << client.Stderr();
    EXPECT_LT(std::chrono::steady_clock::now() - shown, std::chrono::seconds(20));
    // No login and no gate connection on the way.
    const std::string trace = client.Stderr();
    EXPECT_EQ(trace.find("Gate connect fail"), std::string::npos);

    // The player the frame made, read back from its objects.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(trace, m,
                                  std::regex(R"(local mode: LocalMode \(0x30180, 10000\) at 296056\.0 ([0-9.]+) 285486\.0 )"
                                             R"(state 0x60006; camera 1500\.0 1\.49 1\.5707963 150\.0; )"
                                             R"(quick slots 0=0x210000:0 1=0x210000:2 9=0x210000:1; window 466 closed)")))
        << trace;
    // On the meadow of map piece 1-1 (height 20000 of 65535 over 0..12800).
    EXPECT_NEAR(std::stod(m[1]), 3906.3, 15.0);

    // The meadow fills the lower half under the camera; the player, a dark figure, stands in the
    // middle a little below the centre; no empty compensation box covers it.
    const int w = client.window.width, h = client.window.height;
    std::vector<uint32_t> lower, middle;
    size_t ground = 0, figure = 0;
    kit::Eventually([&] {
        client.x.ReadPixels(client.window.window, 0, h / 2, w, h / 2, lower);
        client.x.ReadPixels(client.window.window, w / 2 - 40, h / 2 + 30, 80, 150, middle);
        ground = Greenish(lower);
        figure = 0;
        for (uint32_t p : middle) figure += (p >> 16 & 0xFF) < 70 && (p >> 8 & 0xFF) < 70 && (p & 0xFF) < 70 ? 1 : 0;
        return ground > size_t(w * h / 2) / 2 && figure > 200;
    }, 15000);
    kit::WindowShot shot;
    if (shot.Read(client.x, client.window)) shot.SaveIfAsked("local-mode");
    EXPECT_GT(ground, size_t(w * h / 2) / 2) << "no sample ground";
    EXPECT_GT(figure, 200u) << "no player in the middle of the screen";
    EXPECT_TRUE(client.Close(why)) << why;
}

}  // namespace

namespace {

// The six values print_fog.txt holds ("FogColorR %f" ... "FogDensity %f"), read from wherever the
// client wrote it (the user's data folder); empty when there is no file.
std::vector<double> PrintedFog(const kit::TempDataRoot& root) {
    for (const std::string& folder : {root.UserDataDir(), root.Path()}) {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().filename() != "print_fog.txt") continue;
            std::ifstream in(it->path());
            std::vector<double> values;
            std::string label;
            double value = 0;
            while (in >> label >> value) values.push_back(value);
            std::filesystem::remove(it->path(), ec);
            return values;
        }
    }
    return {};
}

// Local mode's fog test as its developer uses it on the character screen: left Control and F held
// for three seconds of the frame clock turn it on, key 1 raises the fog's red in steps of 0.5, and
// Print Screen writes the six values to print_fog.txt and ends the test.
TEST(LocalModeClient, TheFogTestStepsTheFogWhileAKeyIsHeldAndPrintsItsValues) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why, "setvariable LOCALMODE 1\n")) << why;
    // The developer's tools answer only on the plain (developer) login address: the client is
    // started on it.
    kit::ShownClient client;
    ASSERT_TRUE(client.process.Start(root.Path() + "/KavelClient", {"http://127.0.0.1/&0&JP"}, root.Path(),
                                     {{"KAVEL_NO_BOXES", "1"},
                                      {"KAVEL_LOGIN_PLAIN_ADDRESS", "http://127.0.0.1"},
                                      {"XDG_DATA_HOME", root.UserDataDir()},
                                      {"XDG_CONFIG_HOME", root.UserConfigDir()}}));
    ASSERT_TRUE(client.x.WaitForViewableWindow(client.process.Pid(), kit::kWindowWaitMs, client.window))
        << client.Stderr();
    ASSERT_TRUE(client.process.WaitForStderr("character platform 0:", 20000)) << client.Stderr();
    auto press = [&](const std::vector<const char*>& keys, bool down) {
        for (const char* key : keys) client.x.SendKey(client.window.window, key, down);
    };
    auto hold = [&](const std::vector<const char*>& keys, int ms) {
        press(keys, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        press(keys, false);
    };
    auto turnedOn = [&] {
        size_t n = 0;
        const std::string trace = client.Stderr();
        for (size_t at = trace.find("fog test on"); at != std::string::npos; at = trace.find("fog test on", at + 1)) ++n;
        return n;
    };
    // The three seconds are counted in frame steps, which a slow machine stretches: the keys stay
    // down until the client says the test is on (and are let go long before three more seconds).
    auto turnOn = [&] {
        const size_t before = turnedOn();
        press({"Control_L", "f"}, true);
        const bool on = kit::Eventually([&] { return turnedOn() > before; }, 30000);
        press({"Control_L", "f"}, false);
        return on;
    };
    auto print = [&] {
        hold({"Print"}, 200);
        std::vector<double> values;
        kit::Eventually([&] { return (values = PrintedFog(root)).size() == 6; }, 10000);
        return values;
    };
    // On, printed at once: the values the test starts from.
    ASSERT_TRUE(turnOn()) << client.Stderr();
    const std::vector<double> before = print();
    ASSERT_EQ(before.size(), 6u) << client.Stderr();
    // Printing ended the test: key 1 now changes nothing, and nothing more is printed.
    hold({"1"}, 300);
    hold({"Print"}, 200);
    kit::Eventually([] { return false; }, 300);
    EXPECT_TRUE(PrintedFog(root).empty());
    // On again; key 1 pressed once and held for 1.5 s, many frames even on a slow machine: the red
    // rises by 0.5 on every frame the key stays down (a single step would be a press counted once),
    // in whole steps, and nothing else changes.
    ASSERT_TRUE(turnOn()) << client.Stderr();
    hold({"1"}, 1500);
    const std::vector<double> after = print();
    ASSERT_EQ(after.size(), 6u) << client.Stderr();
    const double raised = after[0] - before[0];
    EXPECT_GE(raised, 1.0) << "the held key stepped the fog on " << raised / 0.5 << " frames only";
    EXPECT_NEAR(raised / 0.5, std::round(raised / 0.5), 1e-3) << raised;
    for (size_t i = 1; i < 6; ++i) EXPECT_DOUBLE_EQ(after[i], before[i]) << i;
    EXPECT_TRUE(client.Close(why)) << why;
}

}  // namespace
