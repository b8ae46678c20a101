// The real client on the generated game folder reads the interface image registry and the option
// file the player saved last; its login screen draws the registry's pictures, and a failed token
// login shows its error box in the nine-part frame.
#include "support/ClientProcess.h"
#include "support/LeBytes.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Pixels within a few steps of a colour (0xRRGGBB).
size_t Matching(const std::vector<uint32_t>& rgb, uint32_t colour) { return kit::CountNear(rgb, colour, 3); }

TEST(InterfaceStartup, TheRegistryAndTheSavedOptionsAreReadAtStartUp) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    // The token login asks the login service first; a refusal is shown in a message box (a code
    // without its own texts shows the general one with the code).
    kit::HttpTestServer server{true};
    server.SetResponseFor("auth.asp", 200, "-7|nobody");
    kit::TempDataRoot root;
    const std::string ca = root.WriteFile("login-ca.pem", server.CertificatePem());
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(
        root, why, "setvariable LoginAllowedHosts 127.0.0.1\nsetvariable LoginCaFile " + ca + "\n"))
        << why;
    ASSERT_TRUE(root.Exists("data/InterfaceTexture.cit"));
    ASSERT_TRUE(root.Exists("bitmaps/interface4/ui/frame.qtx"));
    // A version-1.97 file in the player's settings folder: 53 fields, music volume (field 28) 12.
    kit::LeBytes options;
    options.F32(1.97f).I32(1).I32(1024).I32(768).I32(32);
    for (int field = 6; field <= 53; ++field) options.I32(field == 28 ? 12 : field == 27 ? 100 : 1);
    root.WriteFile("user/data/kavel/Option.cfg", options.Str());

    kit::ShownClient client;
    ASSERT_TRUE(client.x.IsOpen());
    const std::string address = "https://127.0.0.1:" + std::to_string(server.Port()) + "/p";
    ASSERT_TRUE(client.process.Start(root.Path() + "/KavelClient", {address + "&0&JP&w&1"}, root.Path(),
                                     {{"KAVEL_NO_BOXES", "1"},
                                      {"XDG_DATA_HOME", root.UserDataDir()},
                                      {"XDG_CONFIG_HOME", root.UserConfigDir()}}));
    ASSERT_TRUE(client.x.WaitForViewableWindow(client.process.Pid(), kit::kWindowWaitMs, client.window))
        << client.Stderr();

    // The login window's picture is image 0x380 of the registry (a solid 40, 48, 72); the error
    // box's frame pieces are image 0x2A3, whose border is 200, 180, 120 and which nothing else on
    // the login screen shows.
    size_t background = 0, frame = 0;
    std::vector<uint32_t> rgb;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((background < 1000 || frame < 100) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!client.x.ReadPixels(client.window.window, 0, 0, client.window.width, client.window.height, rgb)) continue;
        background = Matching(rgb, 0x283048);
        frame = Matching(rgb, 0xC8B478);
    }
    EXPECT_TRUE(server.WaitForRequests(1, 1)) << client.Stderr();
    EXPECT_GE(background, 1000u) << "the login window's registry picture is not drawn\n" << client.Stderr();
    EXPECT_GE(frame, 100u) << "the error box's frame is not drawn\n" << client.Stderr();
    EXPECT_TRUE(client.Close(why)) << why;
    const std::string trace = client.Stderr();
    // Every id line of the registry the game folder carries.
    std::ifstream registry(kit::SourceDir() + "/data/ui/InterfaceTexture.cit");
    int ids = 0;
    for (std::string line; std::getline(registry, line);)
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0]))) ++ids;
    EXPECT_NE(trace.find("interface images: " + std::to_string(ids) + " registered"), std::string::npos) << trace;
    EXPECT_NE(trace.find("options: version 1.97 file, 1024 x 768, music volume 12"), std::string::npos) << trace;
    // Saved again at shutdown in the newest layout the client writes.
    EXPECT_EQ(root.ReadFile("user/data/kavel/Option.cfg").size(), 212u);
}

}  // namespace
