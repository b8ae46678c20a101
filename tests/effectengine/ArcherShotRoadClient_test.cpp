// The real client in the game frame against the server double: the sample archer's ranged attack
// on the player flies its shot (the flight effect, a magenta burst) from the archer to the player;
// the hit's combat text (the bitmap-font digits) rises over the player only once the shot arrived.
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace archer_shot_road_test {

constexpr uint32_t kHumanMale = 0x30180, kArcher = 0x40002, kArcherId = 711;
constexpr uint32_t kFlight = 0xFF28E6;                          // the burst texture of the flight effect
constexpr uint32_t kGlyphLight = 0xF0E0A0, kGlyphDark = 0xC08020;  // the sample font's digits

struct Look {
    double at = 0;  // seconds since the attack was sent
    int flight = 0, left = 0, top = 0, right = 0, bottom = 0;
    int glyphs = 0;
    kit::WindowShot shot;
};

Look LookAt(kit::ShownClient& client, std::chrono::steady_clock::time_point start) {
    Look look;
    if (!look.shot.Read(client.x, client.window)) return look;
    look.at = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    look.shot.BoxOf(kFlight, 60, look.left, look.top, look.right, look.bottom, look.flight);
    const int W = look.shot.width, H = look.shot.height;
    look.glyphs = look.shot.CountIn(kGlyphLight, 20, 0, 0, W, H) + look.shot.CountIn(kGlyphDark, 20, 0, 0, W, H);
    return look;
}

TEST(ArcherShotRoad, TheArchersShotFliesToThePlayerAndTheCombatTextFollowsItsArrival) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.typeWord = kHumanMale;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    kit::ShownClient& client = road.client;
    const auto& s = road.scene;
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    kit::WindowShot alone;
    ASSERT_TRUE(alone.Read(client.x, client.window));
    // Ahead of the player and to the right, some 3,700 away: over a second of flight, so that a loaded
    // client still draws it in several frames.
    ASSERT_TRUE(road.server.SendFrame(0x1202, kit::EntityAppearBody(kArcher, kArcherId, s.x + 1250, s.y, s.z + 3500, 500, 3)));
    ASSERT_TRUE(client.process.WaitForStderr("\\model\\monster\\mon_archer.qbf: ", 10000)) << client.Stderr();
    // The archer on the screen: what appeared with it, away from the player's own figure. Its model
    // arrives from the loading thread and fades in at that distance, its name tag with it, so the
    // client's passes are waited on until it shows (the pass count only a hang guard).
    constexpr int kTicksToAppear = 200;
    const double playerX = alone.width / 2.0, playerY = alone.height / 2.0;
    double archerX = -1, archerY = -1;
    Look before;
    for (int tick = 0; tick < kTicksToAppear && archerX < 0; ++tick) {
        ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
        before = LookAt(client, std::chrono::steady_clock::now());
        for (const auto& [x, y] : before.shot.ChangedCells(alone, 4))
            if (std::hypot(x - playerX, y - playerY) > 100.0) {
                archerX = x;
                archerY = y;
                break;
            }
    }
    before.shot.SaveIfAsked("archer-before");
    EXPECT_LT(before.flight, 20);
    ASSERT_GE(archerX, 0) << "the archer is not on the screen";

    ASSERT_TRUE(road.server.SendFrame(
        0x1301, kit::AttackResultBody(kArcher, kArcherId, kHumanMale, uint32_t(s.characterId), 257, 5, 18, 2)));
    const auto start = std::chrono::steady_clock::now();
    const size_t sent = client.process.StderrSize();
    // Looked at until the shot's flight ended, the combat text shows and the client ran a few passes
    // more, or until it ran kTicksWithoutText passes without them: a starved client draws too little
    // in a given time, so its own passes bound the looks. A client that stops taking keys ends them.
    constexpr int kTicksWithoutText = 200, kTicksAfterText = 3;
    constexpr auto kStalled = std::chrono::seconds(10);
    const std::string launched = "flight: shot launched", ended = "flight: shot ended after ";
    kit::TickCounter ticks(client);
    int taken = 0, textTick = -1;
    auto lastTick = start;
    std::vector<Look> looks;
    auto centre = [](const Look& l) { return std::make_pair((l.left + l.right) / 2.0, (l.top + l.bottom) / 2.0); };
    // The looks with the shot in the air: its burst drawn and no combat text yet.
    std::vector<size_t> flying;
    int firstText = -1;
    std::string seen;
    for (;;) {
        looks.push_back(LookAt(client, start));
        const size_t i = looks.size() - 1;
        Look& l = looks[i];
        if (l.glyphs > before.glyphs + 10 && firstText < 0) firstText = int(i);
        if (l.flight >= 200 && firstText < 0) flying.push_back(i);
        if (l.flight > 0 || l.glyphs > 0)
            seen += std::to_string(l.at).substr(0, 5) + "s: burst " + std::to_string(l.flight) + " at " +
                    std::to_string(int(centre(l).first)) + "," + std::to_string(int(centre(l).second)) +
                    ", digit pixels " + std::to_string(l.glyphs) + "\n";
        // Only the pictures saved on request are kept.
        if (int(i) != firstText && (flying.empty() || flying.front() != i)) l.shot = kit::WindowShot();
        if (const int now = ticks.Taken(); now != taken) {
            taken = now;
            lastTick = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - lastTick > kStalled) {
            break;
        }
        if (firstText >= 0 && textTick < 0 && client.process.FindInStderr(ended, sent) != std::string::npos)
            textTick = taken;
        if (textTick >= 0 ? taken >= textTick + kTicksAfterText : taken >= kTicksWithoutText) break;
    }
    if (!flying.empty()) looks[flying.front()].shot.SaveIfAsked("archer-shot-leaves");
    if (firstText >= 0) looks[size_t(firstText)].shot.SaveIfAsked("archer-shot-text");
    const std::string passes = " (" + std::to_string(taken) + " passes)\n";
    // The client's own word that the shot flew, and for how many of its frames.
    ASSERT_NE(client.process.FindInStderr(launched, sent), std::string::npos) << "no shot launched" << passes << client.Stderr();
    const size_t end = client.process.FindInStderr(ended, sent);
    ASSERT_NE(end, std::string::npos) << "the shot's flight never ended" << passes << seen << client.Stderr();
    const int frames = std::atoi(client.process.StderrLineAt(end).substr(ended.size()).c_str());
    ASSERT_GE(frames, 1) << client.process.StderrLineAt(end);
    ASSERT_GE(firstText, 0) << "no combat text after the hit" << passes << seen;
    // A client starved to a frame or two of flight (the shot flies at 3,000 a second of the frames'
    // clock) shows it in the air too briefly for the looks to follow; from kSeenFrames on they must.
    constexpr int kSeenFrames = 4;
    if (frames < kSeenFrames) {
        std::printf("the shot flew in %d frames: too few to be seen in the air\n", frames);
        client.process.Kill();
        return;
    }
    ASSERT_FALSE(flying.empty()) << "no shot seen in the air in its " << frames << " frames" << passes << seen;
    // Between the archer and the player: it leaves from the archer's side, off the player's own
    // figure, and the last look sees it nearer the player than the archer.
    const Look& leaving = looks[flying.front()];
    const Look& last = looks[flying.back()];
    const std::string where = "archer at " + std::to_string(int(archerX)) + "," + std::to_string(int(archerY)) + "\n" + seen;
    EXPECT_GT(centre(leaving).first, playerX + 40.0) << where;
    EXPECT_LT(centre(leaving).first, archerX + 15.0) << where;
    EXPECT_LT(centre(last).first, archerX - 25.0) << where;
    EXPECT_LE(centre(last).first, centre(leaving).first + 3.0) << where;
    // The combat text comes once the shot has arrived, not with the attack.
    EXPECT_GT(looks[size_t(firstText)].at, last.at) << where;
    client.process.Kill();
}

}  // namespace archer_shot_road_test
