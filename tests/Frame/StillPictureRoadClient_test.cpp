// The real client standing still in the demo's town starts its frames from the kept picture of the
// ground (the frame trace's counts say so); the camera pitched by the arrow key, as a person does, the
// ground on the screen follows it, and once the camera rests the frames start from a new picture.
#include "support/DemoClientRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace still_picture_road {

struct PictureCounts {
    int frames = 0, restored = 0, kept = 0, copiedKpx = -1;
};

// The counts of every traced second after the stderr offset from, in order.
std::vector<PictureCounts> TracedSeconds(kit::ShownClient& client, size_t from) {
    static const std::regex counts(
        "of ([0-9]+) frames ([0-9]+) started from the still picture, ([0-9]+) kept it, ([0-9]+) kpx copied back");
    const std::string text = client.Stderr();
    std::vector<PictureCounts> seconds;
    for (auto it = std::sregex_iterator(text.begin() + long(std::min(from, text.size())), text.end(), counts);
         it != std::sregex_iterator(); ++it)
        seconds.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])});
    return seconds;
}

// The counts of the last traced second after from (none yet: frames 0).
PictureCounts LastCounts(kit::ShownClient& client, size_t from) {
    const std::vector<PictureCounts> seconds = TracedSeconds(client, from);
    return seconds.empty() ? PictureCounts{} : seconds.back();
}

// A second in which most frames started from the picture.
bool StartsFromThePicture(kit::ShownClient& client, size_t from) {
    return kit::Eventually([&] {
        const PictureCounts c = LastCounts(client, from);
        return c.frames > 0 && c.restored * 2 > c.frames;
    }, 30000);
}

// The commonest colour of the window's lower middle: the town's one-colour ground before the player.
uint32_t GroundColour(const kit::WindowShot& shot) {
    std::map<uint32_t, int> seen;
    for (int y = shot.height * 3 / 5; y < shot.height * 4 / 5; ++y)
        for (int x = shot.width / 4; x < shot.width * 3 / 4; ++x) ++seen[shot.At(x, y)];
    uint32_t best = 0;
    int most = 0;
    for (const auto& [colour, n] : seen)
        if (n > most) best = colour, most = n;
    return best;
}
size_t Count(const kit::WindowShot& shot, uint32_t colour) {
    return size_t(shot.CountIn(colour, 0, 0, 0, shot.width, shot.height));
}

TEST(StillPictureRoadClient, StandingStillTheFrameStartsFromThePictureAndThePitchedCameraGetsANewOne) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why, "setvariable DeveloperFrameRateTrace 2\n")) << why;
    kit::ShownClient& client = game.client;
    ASSERT_TRUE(game.OnTheGameScreen()) << client.Stderr();
    ASSERT_TRUE(StartsFromThePicture(client, client.process.StderrSize())) << client.Stderr();

    // Two shots standing still: the ground the same but for the town's walking figures.
    kit::WindowShot still, again, pitched;
    ASSERT_TRUE(still.Read(client.x, client.window));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(again.Read(client.x, client.window));
    const uint32_t ground = GroundColour(still);
    const size_t before = Count(still, ground);
    ASSERT_GT(before, size_t(still.width) * size_t(still.height) / 10) << std::hex << ground;
    const double standing = double(Count(again, ground)) / double(before);
    EXPECT_NEAR(standing, 1.0, 0.03);
    // Only what the last frame drew over comes back from the picture, yet the walking figures leave no
    // trail on the ground over some seconds. The town's people walk in and out of the view, and a
    // starved client may trace a second in which none drew over the picture: the first second in
    // which one did is read.
    const size_t standingFrom = client.process.StderrSize();
    PictureCounts drawnOver;
    ASSERT_TRUE(kit::Eventually([&] {
        for (const PictureCounts& second : TracedSeconds(client, standingFrom))
            if (second.frames > 0 && second.restored > 0 && second.copiedKpx > 0) return drawnOver = second, true;
        return false;
    }, 60000)) << client.Stderr();
    EXPECT_LT(drawnOver.copiedKpx * 1000, still.width * still.height) << "the whole picture copied back";
    // Three more seconds of the client's frames (its own trace is the clock).
    const size_t laterFrom = client.process.StderrSize();
    ASSERT_TRUE(kit::Eventually([&] { return TracedSeconds(client, laterFrom).size() >= 3; }, 60000))
        << client.Stderr();
    kit::WindowShot later;
    ASSERT_TRUE(later.Read(client.x, client.window));
    later.SaveIfAsked("still-picture-later");
    EXPECT_NEAR(double(Count(later, ground)) / double(before), 1.0, 0.03);

    // The up arrow held for a moment pitches the camera; once it rests a new picture is kept and used.
    const size_t turned = client.process.StderrSize();
    ASSERT_TRUE(client.x.SendKey(client.window.window, "Up", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "Up", false));
    ASSERT_TRUE(kit::Eventually([&] { return LastCounts(client, turned).kept > 0; }, 30000)) << client.Stderr();
    ASSERT_TRUE(StartsFromThePicture(client, client.process.StderrSize())) << client.Stderr();
    ASSERT_TRUE(pitched.Read(client.x, client.window));
    still.SaveIfAsked("still-picture-before");
    pitched.SaveIfAsked("still-picture-pitched");
    // A stale picture would keep the ground where it lay: the pitched camera shows more or less of it.
    const double moved = double(Count(pitched, ground)) / double(before);
    EXPECT_GT(std::abs(moved - 1.0), 0.1) << moved;
}

}  // namespace still_picture_road
