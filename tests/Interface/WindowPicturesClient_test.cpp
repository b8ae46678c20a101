// The real client in the game frame, its still windows drawn from pictures of themselves: a window
// that opens shows, letters typed into the chat box show as they are typed, and once the window
// closes nothing of it stays. A stale picture would keep the old chat box, or the closed inventory.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The pixels of the rectangle that differ at all between two shots.
int ChangedPixels(const kit::WindowShot& a, const kit::WindowShot& b, int x, int y, int w, int h) {
    int differ = 0;
    for (int py = std::max(0, y); py < std::min(a.height, y + h); ++py)
        for (int px = std::max(0, x); px < std::min(a.width, x + w); ++px) differ += a.At(px, py) != b.At(px, py);
    return differ;
}

// The runs drawn from pictures a frame in the last "window pictures:" line after offset from of the
// client's stderr; -1 before one.
double PicturesDrawn(kit::ShownClient& client, size_t from) {
    const std::string err = client.Stderr();
    const std::string key = "window pictures: ";
    const size_t at = err.rfind(key);
    if (at == std::string::npos || at < from) return -1;
    return std::atof(err.c_str() + at + key.size());
}

TEST(WindowPicturesClient, AWindowShowsAsItOpensChangesAndClosesWhileTheStillOnesComeFromPictures) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why, "setvariable DeveloperFrameRateTrace 2\n")) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;
    // The chat window and the bars stand still: they come from their pictures.
    ASSERT_TRUE(kit::Eventually([&] { return PicturesDrawn(client, 0) >= 1.0; }, 15000)) << client.Stderr();
    kit::WindowShot before, open, typed, closed;
    ASSERT_TRUE(kit::WaitForStillScreen(client, before));
    before.SaveIfAsked("pictures-before");

    // I opens the inventory at the right edge; it shows, and standing still it comes from its
    // picture too (one run more a frame), the same pixels.
    const double still = PicturesDrawn(client, 0);
    const size_t opens = client.process.CountInStderr("window 1 open");
    kit::PressKey(client, "i");
    ASSERT_TRUE(client.process.WaitForMoreInStderr("window 1 open", opens, 10000)) << client.Stderr();
    ASSERT_TRUE(kit::WaitForStillScreen(client, open));
    open.SaveIfAsked("pictures-open");
    // The inventory's body: 300 wide at the right edge, clear of the player's figure, whose idle pose
    // may change, and from below the mini map's clock line (rows 168-176), whose minute turns with the
    // server's clock: a starved run that spanned a minute's turn found its last digit changed.
    const int invX = W - 290, invY = 180, invW = 290, invH = 420;
    EXPECT_GT(ChangedPixels(before, open, invX, invY, invW, invH), invW * invH / 10) << "no inventory drawn";
    const size_t mark = client.Stderr().size();
    ASSERT_TRUE(kit::Eventually([&] { return PicturesDrawn(client, mark) > still; }, 10000))
        << "the still inventory is not drawn from its picture\n" << client.Stderr();
    kit::WindowShot again;
    ASSERT_TRUE(kit::WaitForStillScreen(client, again));
    EXPECT_EQ(ChangedPixels(open, again, invX, invY, invW, invH), 0);

    // Enter opens the chat box at the chat window's foot; what is typed shows at once.
    const int chatX = 0, chatY = H / 2, chatW = W / 2, chatH = H / 2;
    kit::PressKey(client, "Return");
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    kit::WindowShot opened;
    ASSERT_TRUE(kit::ReadDrawnShot(client, opened));
    kit::TypeKeys(client, {"w", "o", "w", "w", "o", "w"});
    ASSERT_TRUE(kit::WithinTicks(client, [&] {
        return typed.Read(client.x, client.window) && ChangedPixels(opened, typed, chatX, chatY, chatW, chatH) > 20;
    })) << "the typed letters do not show";
    typed.SaveIfAsked("pictures-typed");
    // Closed (Escape leaves the chat box and may close the top window; else its "X", 15 px in and
    // 131 down), the inventory's place shows again what it showed before it opened.
    const size_t closes = client.process.CountInStderr("window 1 closed");
    kit::PressKey(client, "Escape");
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    if (client.process.CountInStderr("window 1 closed") == closes)
        ASSERT_TRUE(client.x.Click(client.window.window, W - 15, 131, 1));
    ASSERT_TRUE(client.process.WaitForMoreInStderr("window 1 closed", closes, 10000)) << client.Stderr();
    // The pointer away from the closed window's place, where nothing shows of it.
    ASSERT_TRUE(client.x.MovePointer(client.window.window, 5, H / 3));
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::ReadDrawnShot(client, closed));
    closed.SaveIfAsked("pictures-closed");
    EXPECT_EQ(ChangedPixels(before, closed, invX, invY, invW, invH), 0) << "something of the closed inventory stays";
    client.process.Kill();
}

}  // namespace
