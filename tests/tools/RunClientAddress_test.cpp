// The run command with a login address: scripts/run-client.sh allows the address's host for that run
// (the user's own LoginAllowedHosts names another host), keeps the user's section of config.cfg, and
// the client reaches the HTTPS login service listening there when the person logs in.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

constexpr int kRunStepWaitMs = 30000;

TEST(RunClientAddress, TheAddressGivenReachesTheLoginServiceThereAndTheUsersSettingsStay) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::HttpTestServer web(true);
    web.SetResponseFor("sendcode3.asp", 200, "-202");
    web.SetResponseFor("Login3.asp", 200, "0123456789abcdefghijklmnopqrstuvwxyzABCD|123|KV_4.0.0.0");
    const std::string ca = root.WriteFile("login-ca.pem", web.CertificatePem());
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why)) << why;
    // A config.cfg as the script writes it, with the user's own section: another allowed host (the
    // address would be refused by it alone), the certificate to trust and the developer trace.
    const std::string userMark =
        "# ==== Your settings: kept when the folder is laid out again; they override the project's below ====";
    root.WriteFile("config.cfg", userMark + "\nsetvariable LoginAllowedHosts login.example.net\nsetvariable LoginCaFile " +
                                     ca + "\nsetvariable DeveloperTraceLevel 1\n");

    kit::ShownClient client;
    const std::string address = web.Url("/p") + "&0&JP&1";
    ASSERT_TRUE(client.process.Start("/bin/bash", {std::string(KAVEL_SOURCE_DIR) + "/scripts/run-client.sh", address},
                                     root.Path(),
                                     {{"KAVEL_SKIP_BUILD", "1"},
                                      {"KAVEL_BUILD_DIR", KAVEL_BINARY_DIR},
                                      {"KAVEL_GAME_DIR", root.Path()},
                                      {"KAVEL_NO_BOXES", "1"},
                                      {"XDG_DATA_HOME", root.UserDataDir()},
                                      {"XDG_CONFIG_HOME", root.UserConfigDir()}}));
    ASSERT_TRUE(client.process.WaitForStderr("Login host 127.0.0.1 allowed for this run", kRunStepWaitMs))
        << client.Stderr();
    ASSERT_TRUE(client.x.WaitForViewableWindow(client.process.Pid(), kit::kWindowWaitMs, client.window))
        << client.Stderr();
    ASSERT_TRUE(client.process.WaitForStderr("frame 2 current", kRunStepWaitMs)) << client.Stderr();
    const std::string config = root.ReadFile("config.cfg");
    EXPECT_NE(config.find("setvariable LoginAllowedHosts 127.0.0.1\n"), std::string::npos) << config;
    EXPECT_NE(config.find(userMark + "\nsetvariable LoginAllowedHosts login.example.net\n"), std::string::npos)
        << config;

    // A person logs in: the ID box has the keyboard, Tab to the password, Enter.
    ASSERT_TRUE(kit::LoginWindowShown(client, kRunStepWaitMs)) << client.Stderr();
    ASSERT_TRUE(kit::TypeLoginByHand(client, "kim", "pw")) << client.Stderr();
    ASSERT_TRUE(web.WaitForRequests(1, kRunStepWaitMs)) << client.Stderr();
    EXPECT_NE(web.Requests()[0].target.find(".asp"), std::string::npos) << web.Requests()[0].target;
    ASSERT_TRUE(client.Close(why)) << why;
}

}  // namespace
