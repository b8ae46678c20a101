// The real client in the demo's town, as a person sees it: the figures seen from behind are lit (the
// set file's display change made the device anew and the place lost its light: every back was
// black), a name tag stands only over a figure that is drawn (a player gone beyond the drawing
// distance left its tag floating at the horizon), and a player who comes back by the town scroll
// stands where he arrived at once (the others saw him walk off towards the Hillside for good).
#include "support/DemoClientRoad.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace figures_in_view_road {

constexpr uint32_t kSky = 0xD0D9FF;      // the town's sky behind the figures
constexpr uint32_t kGrass = 0x487735;    // the meadow's ground
constexpr uint32_t kNavyShirt = 0x2D375A;  // a new character's shirt, lit
constexpr uint32_t kHillsideScroll = 0x2E0004, kTownScroll = 0x2E0001;
constexpr uint32_t kTravelMerchant = 0x50066, kTravelMerchantId = 660;

int Channel(uint32_t c, int shift) { return int(c >> shift & 0xFF); }
bool Black(uint32_t c) { return std::max({Channel(c, 16), Channel(c, 8), Channel(c, 0)}) < 16; }
int Difference(uint32_t a, uint32_t b) {
    return std::abs(Channel(a, 16) - Channel(b, 16)) + std::abs(Channel(a, 8) - Channel(b, 8)) +
           std::abs(Channel(a, 0) - Channel(b, 0));
}
// Neither the sky nor the bare ground: part of a figure (or its shadow) or a tag.
bool Drawn(uint32_t c) { return Difference(c, kSky) > 60 && Difference(c, kGrass) > 60; }

// The frame-rate trace's lines so far: the client drew a second of frames for each.
size_t Seconds(kit::ShownClient& client) { return client.process.CountInStderr("frame rate: "); }
bool WaitSeconds(kit::ShownClient& client, size_t count) {
    const size_t from = Seconds(client);
    return kit::Eventually([&] { return Seconds(client) >= from + count; }, 30000);
}

// The world between the two chat panels, from the horizon down to the panels' tops.
struct Band {
    int left, top, right, bottom;
};
Band WorldBand(const kit::WindowShot& shot) {
    return {shot.width * 36 / 100, shot.height * 40 / 100, shot.width * 63 / 100, shot.height * 96 / 100};
}

// The horizon: the first row from the middle of the sky down where most of the width is no longer sky.
int Horizon(const kit::WindowShot& shot) {
    for (int y = shot.height / 4; y < shot.height * 3 / 4; ++y) {
        int sky = 0;
        for (int x = shot.width / 10; x < shot.width * 9 / 10; ++x) sky += Difference(shot.At(x, y), kSky) <= 30;
        if (sky < shot.width * 4 / 10) return y;
    }
    return -1;
}

// The stretches of the strip just above the horizon where something is drawn over the sky (a tag, a
// head), each as its first and last column, with nothing of a figure in the rows below it down to
// depth: tags floating over bare ground. The interface's columns at the right edge are left out.
std::vector<std::pair<int, int>> TagsOverNothing(const kit::WindowShot& shot, int horizon, int depth) {
    std::vector<std::pair<int, int>> stretches;
    for (int x = shot.width / 20; x < shot.width * 93 / 100; ++x) {
        bool overSky = false;
        for (int y = horizon - 24; y < horizon - 2 && !overSky; ++y) overSky = Difference(shot.At(x, y), kSky) > 90;
        if (!overSky) continue;
        // The letters of one tag lie a few columns apart at most.
        if (!stretches.empty() && x - stretches.back().second <= 6)
            stretches.back().second = x;
        else
            stretches.emplace_back(x, x);
    }
    std::vector<std::pair<int, int>> floating;
    for (const auto& [first, last] : stretches) {
        bool figure = false;
        for (int x = first - 3; x <= last + 3 && !figure; ++x)
            for (int y = horizon + 2; y < horizon + depth && !figure; ++y) figure = Drawn(shot.At(x, y));
        if (!figure) floating.emplace_back(first, last);
    }
    return floating;
}

// A tag's letters: a monster's or an NPC's yellow, a player's white.
bool TagLetter(uint32_t c) {
    const int r = Channel(c, 16), g = Channel(c, 8), b = Channel(c, 0);
    return (g >= 0xB8 && r >= 0x90 && b <= g - 0x30) || std::min({r, g, b}) >= 0xE8;
}
// The tags drawn on the ground between the two chat panels (below the horizon) with nothing of a
// figure under them: each as the place of its first letter pixel. A tag over its figure has the
// figure's head right below it.
std::vector<std::pair<int, int>> TagsOverBareGround(const kit::WindowShot& shot, int horizon) {
    const Band b = WorldBand(shot);
    std::vector<std::pair<int, int>> floating;
    std::vector<bool> seen(size_t(shot.width) * size_t(shot.height));
    for (int y = horizon + 4; y < b.bottom - 20; ++y)
        for (int x = b.left; x < b.right; ++x) {
            if (seen[size_t(y) * size_t(shot.width) + size_t(x)] || !TagLetter(shot.At(x, y))) continue;
            // The letters of the tag: those within a line's height and a word's width of this one.
            int last = y;
            for (int ty = y; ty < std::min(y + 14, shot.height); ++ty)
                for (int tx = std::max(0, x - 30); tx < std::min(shot.width, x + 60); ++tx)
                    if (TagLetter(shot.At(tx, ty))) seen[size_t(ty) * size_t(shot.width) + size_t(tx)] = true, last = ty;
            bool figure = false;
            for (int fy = last + 6; fy < std::min(last + 100, shot.height) && !figure; ++fy)
                for (int fx = std::max(0, x - 20); fx < std::min(shot.width, x + 40) && !figure; ++fx)
                    figure = Drawn(shot.At(fx, fy));
            if (!figure) floating.emplace_back(x, y);
        }
    return floating;
}

// The pixels of a lit new character's shirt around a place of the window.
int ShirtPixels(const kit::WindowShot& shot, int x, int y) { return shot.CountIn(kNavyShirt, 24, x - 30, y - 40, 60, 80); }

TEST(FiguresInViewRoadClient, SeenFromBehindEveryFigureIsLit) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why, "setvariable DeveloperFrameRateTrace 1\n")) << why;
    kit::ShownClient& client = game.client;
    // The set file's display mode has been applied by then: the device was made anew.
    ASSERT_TRUE(game.OnTheGameScreen()) << client.Stderr();
    ASSERT_TRUE(WaitSeconds(client, 2)) << client.Stderr();

    // The town's people face the player: their fronts are lit.
    kit::WindowShot front, back;
    ASSERT_TRUE(front.Read(client.x, client.window));
    front.SaveIfAsked("figures-front");
    const auto count = [](const kit::WindowShot& shot, bool (*test)(uint32_t)) {
        const Band b = WorldBand(shot);
        int n = 0;
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x) n += test(shot.At(x, y));
        return n;
    };
    const Band band = WorldBand(front);
    const int area = (band.right - band.left) * (band.bottom - band.top);
    ASSERT_GT(count(front, Drawn), area / 10) << "no figures before the player";

    // The right arrow held for a moment, as a person turns: the camera looks back over the town,
    // at the backs of the people who faced the player.
    ASSERT_TRUE(client.x.SendKey(client.window.window, "Right", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "Right", false));
    ASSERT_TRUE(WaitSeconds(client, 2)) << client.Stderr();
    ASSERT_TRUE(back.Read(client.x, client.window));
    back.SaveIfAsked("figures-back");
    const int figures = count(back, Drawn), black = count(back, Black);
    EXPECT_GT(figures, area / 10) << "no figures behind the player";
    // Unlit, every back is a black silhouette (tens of thousands of black pixels).
    EXPECT_LT(black, figures / 20) << black << " black of " << figures << " drawn pixels";

    // Further turns the same way, a little at a time, round the town and back: at each, every tag
    // stands over its figure (a head behind the eye put its tag mirrored onto the ground or the sky).
    for (int turn = 0; turn < 12; ++turn) {
        SCOPED_TRACE(turn);
        ASSERT_TRUE(client.x.SendKey(client.window.window, "Right", true));
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        ASSERT_TRUE(client.x.SendKey(client.window.window, "Right", false));
        ASSERT_TRUE(WaitSeconds(client, 1)) << client.Stderr();
        kit::WindowShot shot;
        ASSERT_TRUE(shot.Read(client.x, client.window));
        shot.SaveIfAsked("figures-turn-" + std::to_string(turn));
        const int horizon = Horizon(shot);
        ASSERT_GT(horizon, 0);
        int inTheSky = 0;
        for (int y = shot.height * 22 / 100; y < horizon - 60; ++y)
            for (int x = shot.width * 30 / 100; x < shot.width * 83 / 100; ++x) inTheSky += Difference(shot.At(x, y), kSky) > 90;
        EXPECT_EQ(inTheSky, 0) << "something drawn in the sky, far over the horizon at y " << horizon;
        const std::vector<std::pair<int, int>> overGround = TagsOverBareGround(shot, horizon);
        EXPECT_TRUE(overGround.empty()) << overGround.size() << " tags over bare ground, the first at "
                                        << (overGround.empty() ? 0 : overGround.front().first) << ", "
                                        << (overGround.empty() ? 0 : overGround.front().second);
    }
}

// Guest's dress, lit.
constexpr uint32_t kGuestDress = 0x283CA0;

// Where a figure's colour shows: its middle and its top row.
struct Spot {
    int x = 0, y = 0, top = 0;
};
// The pixels of the colour right of the middle of the client's screen where the shot before showed
// none (more than a hundred): a figure that came.
bool FindNew(kit::DemoGameClient& game, const kit::WindowShot& before, uint32_t colour, Spot& spot) {
    kit::WindowShot shot;
    if (!shot.Read(game.client.x, game.client.window)) return false;
    long sumX = 0, sumY = 0, n = 0;
    int top = shot.height;
    for (int y = shot.height * 40 / 100; y < shot.height * 65 / 100; ++y)
        for (int x = shot.width * 55 / 100; x < shot.width * 80 / 100; ++x)
            if (kit::WindowShot::Near(shot.At(x, y), colour, 24) && !kit::WindowShot::Near(before.At(x, y), colour, 24))
                sumX += x, sumY += y, ++n, top = std::min(top, y);
    if (n <= 100) return false;
    spot = Spot{int(sumX / n), int(sumY / n), top};
    return true;
}
// A player's name tag is white letters outlined dark: grey pixels (neither the sky, the grass nor a
// figure's colours) in the rows up to 80 above the figure's top, where the shot before had none.
bool Grey(uint32_t c) {
    const int r = Channel(c, 16), g = Channel(c, 8), b = Channel(c, 0);
    return std::max({r, g, b}) - std::min({r, g, b}) < 24;
}
int TagLetters(const kit::WindowShot& shot, const kit::WindowShot& before, int x, int top) {
    int n = 0;
    for (int y = std::max(0, top - 80); y < top - 10; ++y)
        for (int dx = -40; dx <= 40; ++dx) n += Grey(shot.At(x + dx, y)) && !Grey(before.At(x + dx, y));
    return n;
}

// Demo stands 250 left of the start point and 800 behind it, looking along the town, where the world
// player (Rover, on the second gate) comes into the game: 600 ahead and to the right.
struct RoverInView {
    kit::DemoServer demo;
    kit::DemoGameClient game;
    kit::WorldPlayer rover;
    int spotX = 0, spotY = 0;  // where Rover's shirt shows

    bool Start(std::string& why) {
        if (!demo.Start({"--fresh"}, why) || !kit::BuyAndStandBefore(demo, {}, -250, -800, why) ||
            !game.Enter(demo, why, "setvariable DeveloperFrameRateTrace 1\n"))
            return false;
        if (!game.OnTheGameScreen() || !WaitSeconds(game.client, 1)) return why = "not in the game\n" + game.client.Stderr(), false;
        kit::WindowShot alone;
        if (!alone.Read(game.client.x, game.client.window)) return why = "no shot", false;
        const std::vector<uint16_t> gates = kit::GatePorts(demo);
        if (gates.size() < 2 || !rover.Enter(gates[1], "Rover", why)) return false;
        // Rover's shirt shows, right of the middle, where nothing of it was: his place on the screen.
        const bool seen = kit::Eventually([&] {
            kit::WindowShot shot;
            if (!shot.Read(game.client.x, game.client.window)) return false;
            long sumX = 0, sumY = 0, n = 0;
            for (int y = shot.height * 40 / 100; y < shot.height * 65 / 100; ++y)
                for (int x = shot.width * 55 / 100; x < shot.width * 80 / 100; ++x)
                    if (kit::WindowShot::Near(shot.At(x, y), kNavyShirt, 24) && !kit::WindowShot::Near(alone.At(x, y), kNavyShirt, 24))
                        sumX += x, sumY += y, ++n;
            if (n <= 100) return false;
            spotX = int(sumX / n), spotY = int(sumY / n);
            return true;
        }, 20000);
        if (!seen) return why = "Rover was not seen coming\n" + game.client.Stderr(), false;
        return true;
    }
    // Rover's shirt at its place on the screen, or not.
    bool RoverAtTheSpot(bool there, int timeoutMs = 10000) {
        return kit::Eventually([&] {
            kit::WindowShot shot;
            return shot.Read(game.client.x, game.client.window) && (ShirtPixels(shot, spotX, spotY) > 100) == there;
        }, timeoutMs);
    }
};

TEST(FiguresInViewRoadClient, ATagStandsOnlyOverAFigureThatIsDrawn) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    RoverInView world;
    std::string why;
    ASSERT_TRUE(world.Start(why)) << why;
    kit::ShownClient& client = world.game.client;
    // Rover goes far along the town, beyond where figures are drawn (two moves: the first one's end is
    // so far from where the client shows him that he is put there at once).
    ASSERT_TRUE(world.rover.MoveTo(1500, 10000) && world.rover.MoveTo(1500, 10020));
    ASSERT_TRUE(world.RoverAtTheSpot(false)) << client.Stderr();
    ASSERT_TRUE(WaitSeconds(client, 2)) << client.Stderr();
    kit::WindowShot shot;
    ASSERT_TRUE(shot.Read(client.x, client.window));
    shot.SaveIfAsked("figures-far-tag");
    const int horizon = Horizon(shot);
    ASSERT_GT(horizon, 0);
    // Every tag over the horizon has its figure below it (the local player's own tag its body).
    const std::vector<std::pair<int, int>> floating = TagsOverNothing(shot, horizon, 80);
    EXPECT_TRUE(floating.empty()) << floating.size() << " tags over bare ground, the first from x "
                                  << (floating.empty() ? 0 : floating.front().first) << " to "
                                  << (floating.empty() ? 0 : floating.front().second) << ", the horizon at y " << horizon;
}

TEST(FiguresInViewRoadClient, APlayerBackByTheTownScrollIsShownWhereHeArrivesAtOnce) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    RoverInView world;
    std::string why;
    ASSERT_TRUE(world.Start(why)) << why;
    kit::ShownClient& client = world.game.client;
    kit::GameLink& link = *world.rover.link;
    // Rover buys the Hillside scroll from the travel merchant and goes there: gone from the town.
    std::vector<uint8_t> b;
    ASSERT_TRUE(link.Ask(0x1513, kit::Body(kit::LeBytes(20).At(0).U32(kTravelMerchant).U32(kTravelMerchantId)
                                               .U32(kHillsideScroll).At(16).U8(1)), b) && b.at(0) == 0);
    const uint32_t scroll = kit::LeView(b).U32(5);
    const uint8_t slot = b.at(1 + 51);
    ASSERT_TRUE(link.Ask(0x1414, kit::ScrollUseBody(kHillsideScroll, scroll, 1, slot, 0x30180, uint32_t(world.rover.id)), b) &&
                b.at(0) == 0);
    ASSERT_TRUE(link.Ask(0x8002, kit::WarpRequestBody(300010.0f, 3906.0f, 239990.0f, 0, 2), b) && b.at(0) == 0);
    ASSERT_TRUE(world.RoverAtTheSpot(false)) << client.Stderr();
    // His own town scroll brings him home, to the start point: Demo sees him stand there again.
    const kit::WorldPlayer::Carried* town = world.rover.Carrying(kTownScroll);
    ASSERT_NE(town, nullptr);
    ASSERT_TRUE(link.Ask(0x1414, kit::ScrollUseBody(kTownScroll, town->id, town->inventory, town->slot, 0x30180,
                                                    uint32_t(world.rover.id)), b) && b.at(0) == 0);
    ASSERT_TRUE(link.Ask(0x8002, kit::WarpRequestBody(300000.0f, 3906.0f, 300000.0f, 0, 0), b) && b.at(0) == 0);
    const bool back = world.RoverAtTheSpot(true);
    world.game.SaveShot("figures-back-home");
    EXPECT_TRUE(back) << "Rover not shown where he came home\n" << world.demo.process.Stderr();
}

// Two people on the demo, each with a real client (the second on an X server of its own: a covered
// window cannot be read): the first sees the second come with his name over his head, go to the
// Hillside by his scroll, and stand where he arrived, with his tag, as soon as his town scroll brings
// him home (he used to be shown walking off towards the Hillside until he walked again).
TEST(FiguresInViewRoadClient, TwoClientsSeeEachOtherWithTheirTagsAndAPlayerHomeByTheTownScroll) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    const std::vector<uint16_t> gates = kit::GatePorts(demo);
    ASSERT_GE(gates.size(), 2u);
    // Guest, the account's second character, carries a Hillside scroll beside his town scroll; Demo
    // stands where Rover was seen coming, Guest at the start point.
    {
        kit::WorldPlayer guest;
        ASSERT_TRUE(guest.Enter(gates[0], "Guest", why, false)) << why;
        std::vector<uint8_t> b;
        ASSERT_TRUE(guest.link->Ask(0x1513, kit::Body(kit::LeBytes(20).At(0).U32(kTravelMerchant).U32(kTravelMerchantId)
                                                          .U32(kHillsideScroll).At(16).U8(1)), b) && b.at(0) == 0);
    }
    ASSERT_TRUE(kit::BuyAndStandBefore(demo, {}, -250, -800, why)) << why;
    kit::DemoGameClient first;
    ASSERT_TRUE(first.Enter(demo, why, "setvariable DeveloperFrameRateTrace 1\n")) << why;
    ASSERT_TRUE(first.OnTheGameScreen()) << first.client.Stderr();
    ASSERT_TRUE(WaitSeconds(first.client, 1)) << first.client.Stderr();
    kit::WindowShot alone;
    ASSERT_TRUE(alone.Read(first.client.x, first.client.window));

    kit::XServer own;
    ASSERT_TRUE(own.Start());
    kit::DemoGameClient second(own.Name());
    ASSERT_TRUE(second.EnterAt(demo, gates[1], why, "setvariable CharacterIndex 2\nsetvariable DeveloperFrameRateTrace 1\n"))
        << why;
    ASSERT_TRUE(second.OnTheGameScreen()) << second.client.Stderr();

    // Guest's dress shows right of the middle of Demo's screen, where nothing of it was; his name,
    // white letters, stands over his head.
    Spot guest;
    ASSERT_TRUE(kit::Eventually([&] { return FindNew(first, alone, kGuestDress, guest); }, 20000))
        << "Guest was not seen coming\n" << first.client.Stderr();
    const auto guestShown = [&](bool there) {
        return kit::Eventually([&] {
            kit::WindowShot shot;
            return shot.Read(first.client.x, first.client.window) &&
                   (shot.CountIn(kGuestDress, 24, guest.x - 30, guest.y - 40, 60, 80) > 100) == there;
        }, 10000);
    };
    const auto tagOverGuest = [&] {
        kit::WindowShot shot;
        return shot.Read(first.client.x, first.client.window) && TagLetters(shot, alone, guest.x, guest.top) > 40;
    };
    const bool tagged = kit::Eventually(tagOverGuest, 10000);
    first.SaveShot("two-clients-first");
    ASSERT_TRUE(tagged) << "no name over Guest at " << guest.x << ", " << guest.top;

    // Guest, by hand: the bags (I), a double click on the Hillside scroll (the third item: the
    // potions, the town scroll, the scroll bought). Demo sees him go.
    ASSERT_TRUE(WaitSeconds(second.client, 1)) << second.client.Stderr();
    ASSERT_TRUE(kit::PressKeyAndWaitTaken(second.client, "i", "raw key DIK 0x17 down"));
    std::vector<std::pair<int, int>> icons;
    const int w = second.client.window.width, h = second.client.window.height;
    ASSERT_TRUE(kit::Eventually([&] { return (icons = second.Icons(w - 301, 0, 301, h)).size() >= 3; }, 5000)) << icons.size();
    second.SaveShot("two-clients-second-bags");
    ASSERT_TRUE(second.client.x.DoubleClick(second.client.window.window, icons[2].first, icons[2].second));
    ASSERT_TRUE(second.client.process.WaitForStderr("teleport: placed at 300000, 240000 (portal 2)", 10000))
        << second.client.Stderr();
    const auto hillsideUsed = std::chrono::steady_clock::now();
    EXPECT_TRUE(guestShown(false)) << "Guest still shown in town";
    // His town scroll, once the scrolls' shared cool-down (2 s from the use) has run out as a person
    // waits for it: Demo sees him stand at the start point again at once, his name over him.
    std::this_thread::sleep_until(hillsideUsed + std::chrono::milliseconds(2100));
    const size_t placed = second.client.process.CountInStderr("teleport: placed at ");
    ASSERT_TRUE(second.client.x.DoubleClick(second.client.window.window, icons[1].first, icons[1].second));
    ASSERT_TRUE(second.client.process.WaitForMoreInStderr("teleport: placed at ", placed, 10000)) << second.client.Stderr();
    const bool home = guestShown(true);
    first.SaveShot("two-clients-first-home");
    EXPECT_TRUE(home) << "Guest not shown where he came home\n" << demo.process.Stderr();
    EXPECT_TRUE(kit::Eventually(tagOverGuest, 5000)) << "no name over Guest at home";
}

}  // namespace figures_in_view_road
