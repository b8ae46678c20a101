// The launcher (kavel-launch in a laid-out game folder) on a display without a window manager, as a
// person meets it with no patch server to reach: the worker's box says so over the drawn window and
// its OK closes it, the window shows its buttons and the failure on its status line, each
// login-server button names its server, a click on one selects it, and Exit ends the launcher.
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace launcher_bare_display {

constexpr const char* kTitle = "Kavel Launcher";
// The sample skin's places (data/launcher/LauncherInterfaceTable.xml).
constexpr int kExitX = 392, kExitY = 316, kExitW = 64, kExitH = 28;
constexpr int kStartX = 280, kStartY = 316;
constexpr int kLocalX = 16, kKeywordX = 120, kLoginY = 8, kLoginW = 96, kLoginH = 24;
constexpr int kStatusX = 16, kStatusY = 252, kStatusW = 440, kStatusH = 16;

// The launcher's windows on the screen now, the lowest first.
std::vector<kit::X11WindowInfo> LauncherWindows(kit::X11Session& x, pid_t pid) {
    std::vector<kit::X11WindowInfo> all, mine;
    x.WaitForViewableWindows(pid, 0, 0, all);
    for (const auto& w : all)
        if (w.title == kTitle) mine.push_back(w);
    return mine;
}

bool WaitForWindowCount(kit::X11Session& x, pid_t pid, size_t count, int timeoutMs,
                        std::vector<kit::X11WindowInfo>& windows) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        windows = LauncherWindows(x, pid);
        if (windows.size() == count) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// A rectangle's pixels as the screen shows them.
std::vector<uint32_t> Read(kit::X11Session& x, const kit::X11WindowInfo& w, int left, int top, int width, int height) {
    std::vector<uint32_t> rgb;
    x.ReadPixels(w.window, left, top, width, height, rgb);
    return rgb;
}

int Red(uint32_t p) { return int(p >> 16 & 0xFF); }
int Green(uint32_t p) { return int(p >> 8 & 0xFF); }
int Blue(uint32_t p) { return int(p & 0xFF); }

// Pixels of a button picture whose face is of that hue: red above the others ('r'), the login
// buttons' violet ('v') or grey (a disabled button, 'g').
size_t CountFace(const std::vector<uint32_t>& rgb, char hue) {
    size_t n = 0;
    for (uint32_t p : rgb) {
        const int r = Red(p), g = Green(p), b = Blue(p);
        if (hue == 'r') n += r > g + 25 && r > b + 25;
        else if (hue == 'v') n += b > g + 20 && r > 0x30;
        else n += std::abs(r - g) < 8 && std::abs(g - b) < 8 && r > 0x30 && r < 0x70;
    }
    return n;
}

// Waits until the lower half of a button (its gradient ends in its face; its label lies across
// the middle) is mostly of that hue.
bool WaitForFace(kit::X11Session& x, const kit::X11WindowInfo& w, int left, int top, int width, int height, char hue,
                 int timeoutMs) {
    const int half = height / 2;
    const size_t want = size_t((width - 4) * (half - 2)) / 2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (CountFace(Read(x, w, left + 2, top + half, width - 4, half - 2), hue) >= want) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i];
    return n;
}

TEST(LauncherBareDisplayClient, TheBoxIsAnsweredOverTheDrawnWindowAndExitEndsIt) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no display";
    kit::TempDataRoot root;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why)) << why;
    ASSERT_TRUE(std::filesystem::exists(root.Path() + "/kavel-launch")) << "the launcher is not built";
    // The folder's client is linked to the build's, which other suites run at the same time: the
    // launcher would take it for a running game and hand over to it. A client of its own stands in.
    std::filesystem::remove(root.Path() + "/KavelClient");
    {
        std::ofstream client(root.Path() + "/KavelClient");
        client << "#!/bin/sh\nexit 0\n";
    }
    ::chmod((root.Path() + "/KavelClient").c_str(), 0755);

    kit::ClientProcess launcher;
    ASSERT_TRUE(launcher.Start(root.Path() + "/kavel-launch", {}, root.Path(),
                               {{"XDG_DATA_HOME", root.UserDataDir()},
                                {"XDG_CONFIG_HOME", root.UserConfigDir()},
                                {"KAVEL_NO_BOXES", ""}}));  // the suites' runs answer boxes unseen
    kit::X11Session x;
    ASSERT_TRUE(x.IsOpen());

    // Nothing listens on the sample patch server: the window and the worker's box come up, the box on
    // top, drawn: its light face, its text and its framed OK.
    std::vector<kit::X11WindowInfo> windows;
    ASSERT_TRUE(WaitForWindowCount(x, launcher.Pid(), 2, 30000, windows)) << launcher.Stderr();
    ASSERT_TRUE(launcher.WaitForStderr("The patch server cannot be reached.", 10000)) << launcher.Stderr();
    const kit::X11WindowInfo box = windows.back();
    const kit::X11WindowInfo dialog = windows.front();
    ASSERT_EQ(box.width, 420) << "the box is not the window on top";
    ASSERT_EQ(dialog.width, 472);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kit::WindowShot boxShot;
    ASSERT_TRUE(boxShot.Read(x, box));
    boxShot.SaveIfAsked("launcher-box");
    EXPECT_GT(boxShot.CountIn(0xF0F0F0, 4, 0, 0, box.width, box.height), box.width * box.height / 2)
        << "the box is not drawn";
    int dark = 0;
    for (int row = 10; row < 40; ++row)
        for (int col = 16; col < box.width - 16; ++col) dark += Red(boxShot.At(col, row)) < 0x60 ? 1 : 0;
    EXPECT_GT(dark, 60) << "the box shows no text";
    const int okX = box.width / 2, okY = box.height - 14 - 13;
    EXPECT_GT(boxShot.CountIn(0x3070D0, 8, okX - 44, okY - 13, 88, 26), 100) << "the box shows no OK";

    // Its OK closes it; the window under it is whole: its buttons and its status line.
    ASSERT_TRUE(x.Click(box.window, okX, okY));
    ASSERT_TRUE(WaitForWindowCount(x, launcher.Pid(), 1, 5000, windows)) << "the box's OK does nothing";
    ASSERT_TRUE(x.MovePointer(dialog.window, 236, 150));
    EXPECT_TRUE(WaitForFace(x, dialog, kExitX, kExitY, kExitW, kExitH, 'r', 3000))
        << "the window shows no Exit";
    EXPECT_TRUE(WaitForFace(x, dialog, kStartX, kStartY, 100, 28, 'g', 3000))
        << "the window shows no (disabled) Game start";
    kit::WindowShot dialogShot;
    ASSERT_TRUE(dialogShot.Read(x, dialog));
    dialogShot.SaveIfAsked("launcher-window");
    EXPECT_GT(dialogShot.CountIn(0x8F8F8F, 40, kStatusX, kStatusY, kStatusW, kStatusH), 40)
        << "the status line shows no text";
    // It tells the failure, not the wait that ended: "The patch server cannot be reached." runs some
    // 177 pixels, "Connecting to the patch server..." 159.
    int lastTextColumn = 0;
    for (int col = kStatusX; col < kStatusX + kStatusW; ++col)
        if (dialogShot.CountIn(0x8F8F8F, 40, col, kStatusY, 1, kStatusH) > 0) lastTextColumn = col;
    EXPECT_GT(lastTextColumn - kStatusX, 168) << "the status line still tells of the connection";

    // The selected login server's button is the disabled one; each names its own server, so the
    // two read differently when each is in its normal state.
    ASSERT_TRUE(WaitForFace(x, dialog, kLocalX, kLoginY, kLoginW, kLoginH, 'g', 3000));
    ASSERT_TRUE(WaitForFace(x, dialog, kKeywordX, kLoginY, kLoginW, kLoginH, 'v', 3000));
    const std::vector<uint32_t> keyword = Read(x, dialog, kKeywordX, kLoginY, kLoginW, kLoginH);
    ASSERT_TRUE(x.Click(dialog.window, kKeywordX + kLoginW / 2, kLoginY + kLoginH / 2));
    ASSERT_TRUE(x.MovePointer(dialog.window, 236, 150));
    EXPECT_TRUE(WaitForFace(x, dialog, kKeywordX, kLoginY, kLoginW, kLoginH, 'g', 3000))
        << "the click did not select the server";
    {
        kit::WindowShot after;
        if (after.Read(x, dialog)) after.SaveIfAsked("launcher-after-keyword");
    }
    ASSERT_TRUE(WaitForFace(x, dialog, kLocalX, kLoginY, kLoginW, kLoginH, 'v', 3000));
    const std::vector<uint32_t> local = Read(x, dialog, kLocalX, kLoginY, kLoginW, kLoginH);
    EXPECT_GT(Differing(local, keyword), size_t(40)) << "both login-server buttons read the same";

    // Exit ends the launcher at once.
    ASSERT_TRUE(x.Click(dialog.window, kExitX + kExitW / 2, kExitY + kExitH / 2));
    int code = -1;
    const bool ended = launcher.WaitForExit(5000, code);
    EXPECT_TRUE(ended) << "Exit does nothing: " << LauncherWindows(x, launcher.Pid()).size() << " windows\n" << launcher.Stderr();
    EXPECT_EQ(code, 0);
}

}  // namespace launcher_bare_display
