// The real client makes a character by hand against the gate double: from the character screen
// through the race choice (every button one a person can see and read), its pop-up and the creation
// scene to the creation request sent by the visible Create, back with the new character, which then
// starts the game.
#include "support/AviWriter.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The generated interface pictures of the creation windows (createchar_*.qtx.solid).
constexpr uint32_t kChoiceColour = 0x1E5A3C;
constexpr uint32_t kPopUpColour = 0x78286E;
constexpr uint32_t kWindowColour = 0x284678;
constexpr int kTolerance = 10;
// The sample skin's button (skin/faces.skin): a bronze top and left edge on a dark face; the scene
// dims the picture a little, so the edge is matched loosely.
constexpr uint32_t kButtonEdge = 0xC8B478;
constexpr int kEdgeTolerance = 24;
constexpr int kWaitMs = 15000;

std::vector<uint8_t> Body(const std::string& bytes) { return std::vector<uint8_t>(bytes.begin(), bytes.end()); }

// The sample model's skin and hair, lit: warm pixels well above their blue, in the screen's middle.
int WarmPixels(const kit::WindowShot& shot, int W, int H) {
    int warm = 0;
    for (int y = H / 2 - 150; y < H / 2 + 150; ++y)
        for (int x = W / 2 - 80; x < W / 2 + 80; ++x) {
            const uint32_t p = shot.At(x, y);
            warm += int(p >> 16 & 0xFF) > int(p & 0xFF) + 30;
        }
    return warm;
}

// A person can see the button at (x, y, w, h): its face's edge drawn and its caption's letters on it.
bool ButtonShown(const kit::WindowShot& shot, int x, int y, int w, int h) {
    const int edge = shot.CountIn(kButtonEdge, kEdgeTolerance, x, y, w, 1) +
                     shot.CountIn(kButtonEdge, kEdgeTolerance, x, y + 1, 1, h - 1);
    int letters = 0;  // light pixels on the dark face
    for (int py = y + 2; py < y + h - 2; ++py)
        for (int px = x + 2; px < x + w - 2; ++px) {
            const uint32_t p = shot.At(px, py);
            letters += std::min({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF}) > 0x80;
        }
    return edge > (w + h) / 2 && letters >= 4;
}

// From the character screen by hand: Create, the first race's button and its pop-up's go control.
void ClickIntoCreationScene(kit::GameRoad& road, kit::WindowShot& shot) {
    kit::ShownClient& client = road.client;
    const unsigned long window = client.window.window;
    const int W = client.window.width, H = client.window.height;
    auto countIn = [&](uint32_t colour, int x, int y, int w, int h) {
        return shot.Read(client.x, client.window) ? shot.CountIn(colour, kTolerance, x, y, w, h) : -1;
    };
    auto click = [&](int x, int y) { return client.x.Click(window, x, y, 1); };

    // The character screen's window (bottom centre): Create.
    int createX = 0, createY = 0;
    road.CharacterWindowPoint(20 + 35, 180 + 14, createX, createY);
    // Create: the race window (560 x 360, centred), once the box that waits for the list is gone.
    const int choiceX = W / 2 - 280, choiceY = H / 2 - 180;
    bool races = false;
    ASSERT_TRUE(road.client.process.WaitForStderr(kit::kWaitBoxClosedTrace, 30000)) << road.client.Stderr();
    ASSERT_TRUE(click(createX, createY));
    races = kit::Eventually([&] { return countIn(kChoiceColour, choiceX, choiceY, 560, 360) > 560 * 360 / 2; }, 15000);
    ASSERT_TRUE(races) << client.Stderr();
    shot.SaveIfAsked("create-races");

    // Every race button shows its face and name; the first one's pop-up (360 x 300, centred) with the information rows drawn over it.
    const int popX = W / 2 - 180, popY = H / 2 - 150;
    // (The pictures may come a frame after the window.)
    auto racesShown = [&] {
        if (!shot.Read(client.x, client.window)) return false;
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 2; ++column)
                if (!ButtonShown(shot, choiceX + 20 + 130 * column, choiceY + 20 + 40 * row, 120, 32)) return false;
        return ButtonShown(shot, choiceX + 20, choiceY + 310, 120, 32);  // Back
    };
    EXPECT_TRUE(kit::Eventually(racesShown, kWaitMs));
    ASSERT_TRUE(click(choiceX + 80, choiceY + 36));
    int popUp = 0, rows = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        popUp = countIn(kPopUpColour, popX, popY, 360, 300);
        rows = 320 * 200 - countIn(kPopUpColour, popX + 20, popY + 40, 320, 200);
        return popUp > 360 * 300 / 2 && rows > 20;
    }, kWaitMs)) << popUp << " " << rows << client.Stderr();
    shot.SaveIfAsked("create-popup");

    // Its go control: on to the creation scene.
    ASSERT_TRUE(click(popX + 80, popY + 266));
}

TEST(CharacterCreationClient, ANewCharacterIsMadeByHandAndStartsTheGame) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.characterId = 4242;
    std::string why;
    ASSERT_TRUE(road.EnterCharacterChoice(root, why)) << why;
    kit::ShownClient& client = road.client;
    const unsigned long window = client.window.window;
    const int W = client.window.width, H = client.window.height;
    kit::WindowShot shot;
    auto countIn = [&](uint32_t colour, int x, int y, int w, int h) {
        return shot.Read(client.x, client.window) ? shot.CountIn(colour, kTolerance, x, y, w, h) : -1;
    };
    auto click = [&](int x, int y) { return client.x.Click(window, x, y, 1); };

    // Without the movie switch the creation scene shows at once: the preview model in the middle
    // and the creation window (260 x 440) at the right edge.
    ClickIntoCreationScene(road, shot);
    if (HasFatalFailure()) return;
    const int windowX = W - 10 - 260, windowY = H / 2 - 220;
    EXPECT_TRUE(kit::Eventually([&] { return countIn(kWindowColour, windowX, windowY, 260, 440) > 260 * 440 / 2; }, kWaitMs))
        << client.Stderr();
    int model = 0;
    EXPECT_TRUE(kit::Eventually([&] { return shot.Read(client.x, client.window) && (model = WarmPixels(shot, W, H)) > 200; },
                                kWaitMs))
        << model << client.Stderr();
    shot.SaveIfAsked("create-scene");

    // The variants' arrows, Back and Create show their faces and captions.
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        for (int y : {20, 54})
            if (!ButtonShown(shot, windowX + 20, windowY + y, 40, 24) || !ButtonShown(shot, windowX + 200, windowY + y, 40, 24))
                return false;
        return ButtonShown(shot, windowX + 20, windowY + 400, 100, 28) &&  // Back
               ButtonShown(shot, windowX + 140, windowY + 400, 100, 28);   // Create
    }, kWaitMs));

    // The first variant twice, the second once (a person's clicks, not a double click), the name
    // typed, Create.
    for (int y : {32, 32, 66}) {
        ASSERT_TRUE(click(windowX + 220, windowY + y));
        kit::Eventually([] { return false; }, 700);
    }
    client.x.SendKey(window, "Shift_L", true);
    client.x.SendKey(window, "n", true, 1);
    client.x.SendKey(window, "n", false, 1);
    client.x.SendKey(window, "Shift_L", false, 1);
    for (const char* key : {"e", "w", "b", "i", "e"}) {
        client.x.SendKey(window, key, true);
        client.x.SendKey(window, key, false);
    }
    kit::Eventually([] { return false; }, 300);
    road.server.ClearReceived();
    ASSERT_TRUE(click(windowX + 190, windowY + 414));
    ASSERT_TRUE(road.WaitForRequest(0xA001, kWaitMs)) << client.Stderr();
    // Written from the record's table: char[21] name, u32 type word, u8 first and u8 second
    // variant, i32 start location (the sample's start open to every race, 191).
    const std::vector<uint8_t> golden = {'N', 'e', 'w', 'b', 'i', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                         0,   0,   0,   0,   0,   0x80, 0x01, 0x03, 0x00, 2, 1, 191, 0, 0, 0};
    for (const auto& frame : road.server.Received())
        if (frame.opcode == 0xA001) EXPECT_EQ(frame.body, golden);

    // The answer {0, 7001}: back on the character screen with the new character's model on the
    // second platform.
    ASSERT_TRUE(road.server.SendFrame(0xA001, Body(kit::LeBytes().I32(0).I32(7001).Str())));
    int px = 0, py = 0, pw = 0, ph = 0;
    ASSERT_TRUE(road.PlatformRect(1, px, py, pw, ph)) << client.Stderr();
    int standing = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        if (shot.CountIn(kWindowColour, kTolerance, windowX, windowY, 260, 440) > 1000) return false;
        standing = 0;
        for (int y = std::max(py, 0); y < std::min(py + ph, H); ++y)
            for (int x = std::max(px, 0); x < std::min(px + pw, W); ++x) {
                const uint32_t p = shot.At(x, y);
                standing += int(p >> 16 & 0xFF) > int(p & 0xFF) + 30;
            }
        return standing > 100;
    }, kWaitMs)) << standing << " in " << px << "," << py << " " << pw << "x" << ph << client.Stderr();
    shot.SaveIfAsked("create-back");
    // Clicked, the character is selected: its name fills text box 4 (white text). The first
    // character is clicked before, so that the box changes from its name to the new one.
    int nameX = 0, nameY = 0;
    road.CharacterWindowPoint(20, 40, nameX, nameY);
    auto nameBox = [&] {
        std::vector<bool> white;
        if (!shot.Read(client.x, client.window)) return white;
        for (int y = nameY; y < nameY + 20; ++y)
            for (int x = nameX; x < nameX + 200; ++x) white.push_back(kit::WindowShot::Near(shot.At(x, y), 0xFFFFFF, 40));
        return white;
    };
    auto differing = [](const std::vector<bool>& a, const std::vector<bool>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
        return n;
    };
    int fx = 0, fy = 0, fw = 0, fh = 0;
    ASSERT_TRUE(road.PlatformRect(0, fx, fy, fw, fh)) << client.Stderr();
    std::vector<bool> first;
    ASSERT_TRUE(click(fx + fw / 2, fy + fh / 2));
    // The first choice settles (a slow client may still be drawing it) before the second is made.
    kit::Eventually([] { return false; }, 1000);
    first = nameBox();
    kit::Eventually([&] {
        kit::Eventually([] { return false; }, 300);
        std::vector<bool> again = nameBox();
        const bool still = again == first;
        first = std::move(again);
        return still;
    }, kWaitMs);
    ASSERT_TRUE(click(px + pw / 2, py + ph / 2));
    int changed = 0;
    EXPECT_TRUE(kit::Eventually([&] { return (changed = differing(nameBox(), first)) > 15; }, kWaitMs))
        << changed << client.Stderr();
    shot.SaveIfAsked("create-selected");

    // Start: the map login asks for the new character.
    road.server.ClearReceived();
    int startX = 0, startY = 0;
    road.CharacterWindowPoint(180 + 50, 180 + 14, startX, startY);
    ASSERT_TRUE(click(startX, startY));
    ASSERT_TRUE(road.WaitForRequest(0xD101, kWaitMs)) << client.Stderr();
    for (const auto& frame : road.server.Received())
        if (frame.opcode == 0xD101) EXPECT_EQ(frame.body, (std::vector<uint8_t>{0x59, 0x1B, 0x00, 0x00}));
    client.process.Kill();
}

// A person tries races in turn: each one's pop-up and scene, back to the choice from the scene, and
// at last the human man, named and made. No box comes on the way (the client's loading box for a
// figure without a template fails the run), and the made one is the human man with the start open
// to every race, whatever was tried before.
TEST(CharacterCreationClient, RacesTriedInTurnLeaveTheLastOneToBeMadeWithoutABox) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterCharacterChoice(root, why)) << why;
    kit::ShownClient& client = road.client;
    const unsigned long window = client.window.window;
    const int W = client.window.width, H = client.window.height;
    const int choiceX = W / 2 - 280, choiceY = H / 2 - 180, popX = W / 2 - 180, popY = H / 2 - 150;
    const int windowX = W - 10 - 260, windowY = H / 2 - 220;
    kit::WindowShot shot;
    auto covers = [&](uint32_t colour, int x, int y, int w, int h) {
        return kit::Eventually([&] {
            return shot.Read(client.x, client.window) && shot.CountIn(colour, kTolerance, x, y, w, h) > w * h / 2;
        }, kWaitMs);
    };
    auto click = [&](int x, int y) { return client.x.Click(window, x, y, 1); };
    int createX = 0, createY = 0;
    road.CharacterWindowPoint(20 + 35, 180 + 14, createX, createY);
    ASSERT_TRUE(client.process.WaitForStderr(kit::kWaitBoxClosedTrace, 30000)) << client.Stderr();
    ASSERT_TRUE(click(createX, createY));
    ASSERT_TRUE(covers(kChoiceColour, choiceX, choiceY, 560, 360)) << client.Stderr();
    // The race buttons stand in two columns (man, woman) of rows 40 apart.
    struct Race {
        int row, column;
    };
    for (const Race race : {Race{1, 0}, Race{3, 1}, Race{0, 1}, Race{2, 0}, Race{1, 1}}) {
        ASSERT_TRUE(click(choiceX + 80 + 130 * race.column, choiceY + 36 + 40 * race.row));
        ASSERT_TRUE(covers(kPopUpColour, popX, popY, 360, 300)) << race.row << ", " << race.column << client.Stderr();
        ASSERT_TRUE(click(popX + 80, popY + 266));
        ASSERT_TRUE(covers(kWindowColour, windowX, windowY, 260, 440)) << race.row << ", " << race.column << client.Stderr();
        ASSERT_TRUE(click(windowX + 70, windowY + 414));  // Back
        ASSERT_TRUE(covers(kChoiceColour, choiceX, choiceY, 560, 360)) << race.row << ", " << race.column << client.Stderr();
    }
    ASSERT_TRUE(click(choiceX + 80, choiceY + 36));
    ASSERT_TRUE(covers(kPopUpColour, popX, popY, 360, 300)) << client.Stderr();
    ASSERT_TRUE(click(popX + 80, popY + 266));
    ASSERT_TRUE(covers(kWindowColour, windowX, windowY, 260, 440)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client));
    for (const std::string& key : kit::KeysOfText("tryer")) {
        client.x.SendKey(window, key.c_str(), true);
        client.x.SendKey(window, key.c_str(), false);
    }
    ASSERT_TRUE(kit::LetATickPass(client));
    road.server.ClearReceived();
    ASSERT_TRUE(click(windowX + 190, windowY + 414));  // Create
    ASSERT_TRUE(road.WaitForRequest(0xA001, kWaitMs)) << "no creation request: a box in its place?\n" << client.Stderr();
    shot.SaveIfAsked("create-races-tried");
    for (const auto& frame : road.server.Received())
        if (frame.opcode == 0xA001) {
            ASSERT_EQ(frame.body.size(), 31u);
            // The type word (the human man's, 0x30180) and the start location (191).
            EXPECT_EQ(std::vector<uint8_t>(frame.body.begin() + 21, frame.body.begin() + 25),
                      (std::vector<uint8_t>{0x80, 0x01, 0x03, 0x00}));
            EXPECT_EQ(std::vector<uint8_t>(frame.body.begin() + 27, frame.body.end()), (std::vector<uint8_t>{191, 0, 0, 0}));
        }
    client.process.Kill();
}

// With the command line's movie switch at 1 the first race's clip ("avi/Hm.avi" of the sample
// folder: 322 x 200, its first frame 0xC83C28 with a 0x28C8B4 bottom quarter) plays over the
// hidden scene, scaled to the viewport's width and centred; a click stops it and the scene shows.
TEST(RaceClipClient, TheRaceClipPlaysCentredUntilAClickStopsIt) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.showMovie = 1;
    std::string why;
    ASSERT_TRUE(road.EnterCharacterChoice(root, why)) << why;
    ASSERT_TRUE(root.Exists("avi/Hm.avi"));
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;
    kit::WindowShot shot;
    ClickIntoCreationScene(road, shot);
    if (HasFatalFailure()) return;

    // Scale W / 322 about the clip's centre: W wide, 200 x scale high, centred.
    const double scale = double(W) / 322.0;
    const int drawnH = int(200 * scale), top = H / 2 - drawnH / 2;
    const int firstRows = drawnH * 3 / 4 - 4, bandTop = top + drawnH * 3 / 4 + 4, bandRows = drawnH / 4 - 8;
    int first = 0, band = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        first = shot.CountIn(0xC83C28, kTolerance, 2, top + 4, W - 4, firstRows - 4);
        band = shot.CountIn(0x28C8B4, kTolerance, 2, bandTop, W - 4, bandRows);
        return first > (W - 4) * (firstRows - 4) * 9 / 10 && band > (W - 4) * bandRows * 9 / 10;
    }, kWaitMs)) << first << " " << band << " top " << top << " height " << drawnH << client.Stderr();
    shot.SaveIfAsked("create-video");
    // Above and below the drawn clip it is not there; the creation window is hidden meanwhile.
    if (top > 8) EXPECT_LT(shot.CountIn(0xC83C28, kTolerance, 0, 0, W, top - 4), W);
    EXPECT_LT(shot.CountIn(kWindowColour, kTolerance, W - 270, H / 2 - 220, 260, 440), 260 * 440 / 10);

    // A click in the middle stops it: the scene, the model and the creation window show.
    ASSERT_TRUE(client.x.Click(client.window.window, W / 2, H / 2, 1));
    int left = 0, model = 0, panel = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        left = shot.CountIn(0xC83C28, kTolerance, 0, 0, W, H);
        model = WarmPixels(shot, W, H);
        panel = shot.CountIn(kWindowColour, kTolerance, W - 270, H / 2 - 220, 260, 440);
        return left < 200 && model > 200 && panel > 260 * 440 / 2;
    }, kWaitMs)) << left << " " << model << " " << panel << client.Stderr();
    shot.SaveIfAsked("create-after-video");
    client.process.Kill();
}

// A clip that ends by itself stops as a click would: a 3-second clip laid over the sample's after the
// client started (the scene opens its clip only when it is entered) shows, then the scene follows
// without any click.
TEST(RaceClipClient, TheRaceClipsEndShowsTheScene) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.showMovie = 1;
    std::string why;
    ASSERT_TRUE(road.EnterCharacterChoice(root, why)) << why;
    constexpr uint32_t kClipColour = 0x3C78C8;
    kit::AviVideoStream clip{64, 48, 3, 1, {kit::AviFrameRows(64, 48, [](int32_t, int32_t) { return kClipColour; })}};
    root.WriteFile("avi/Hm.avi", kit::AviFileBytes({clip}));
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;
    kit::WindowShot shot;
    ClickIntoCreationScene(road, shot);
    if (HasFatalFailure()) return;
    int shown = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && (shown = shot.CountIn(kClipColour, kTolerance, 0, 0, W, H)) > W * H / 2;
    }, kWaitMs)) << shown << client.Stderr();
    int panel = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) &&
               (panel = shot.CountIn(kWindowColour, kTolerance, W - 270, H / 2 - 220, 260, 440)) > 260 * 440 / 2;
    }, kWaitMs)) << panel << client.Stderr();
    EXPECT_LT(shot.CountIn(kClipColour, kTolerance, 0, 0, W, H), W * H / 10);
    client.process.Kill();
}

}  // namespace
