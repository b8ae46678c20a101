// On the road: the client builds the environment, the cloud layer, the projected-shadow image and,
// through the world, the sky dome with its lens flare from the samples the tools lay into the game
// folder (data/sky, data/textures/bitmaps/effect).
#include "support/ClientProcess.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(SkyStartup, TheClientBuildsTheSkyFromTheGeneratedSamples) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::HttpTestServer http;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why, "setvariable BugReportHost " + http.HostPort() + "\n")) << why;
    ASSERT_TRUE(root.Exists("shaderbin/skydome.x"));
    ASSERT_TRUE(root.Exists("bitmaps/effect/shadow.emp"));
    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    ASSERT_TRUE(client.Close(why)) << why;
    const std::string err = client.Stderr();
    // The constructor's sun angle of -0.1: the sun 0.1 rad from the zenith, gamma 1.3704 from the
    // fog's view just above the horizon (the colours are checked against the model in the unit tests).
    EXPECT_NE(err.find("suntheta 0.100000 pi 0.000000 gamma 1.3704"), std::string::npos) << err;
    EXPECT_NE(err.find("environment: sun angle -0.100000, 8 light slots; projected shadow image loaded"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("sky dome: 25 vertices, cloud shell loaded, cloud picture loaded; lens flare: 12 elements, "
                       "3 image(s); cloud layer: 2 picture(s), shell model loaded"),
              std::string::npos)
        << err;
    EXPECT_TRUE(http.Requests().empty()) << http.Requests().front().body;
}

TEST(SkyStartup, AMissingDomeIsReportedOnceAndTheClientRunsOn) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::HttpTestServer http;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why, "setvariable BugReportHost " + http.HostPort() + "\n")) << why;
    std::filesystem::remove(root.Path() + "/shaderbin/skydome.x");
    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    ASSERT_TRUE(http.WaitForRequests(1, 5000)) << client.Stderr();
    EXPECT_TRUE(client.Close(why)) << why;
    EXPECT_NE(client.Stderr().find("sky dome: 0 vertices, cloud shell loaded, cloud picture loaded"), std::string::npos)
        << client.Stderr();
    int named = 0;
    for (const auto& request : http.Requests()) named += request.body.find("skydome.x") != std::string::npos;
    EXPECT_EQ(named, 1);
}

}  // namespace
