// The launcher's patcher by hand, as docs/running.md tells a person to run it: scripts/run-launcher.sh
// (what `run-client.sh --launcher` runs) starts the demo's patch server, kavel-patchserver, points
// the game folder's launcher files at it and runs kavel-launch under the test's X server. The
// launcher asks its permission page, reads the delete list and the file list of version 2, receives
// and places both files (the bars fill on screen), writes version 2, and its Full check fetches a
// file that went missing; Game start hands the client the launcher's login server, the run ends, the
// server stops and the sample launcher files are back.
// A damaged package ends in the download's failure box, and a closed server in the "not possible now"
// box, each with nothing placed.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

#ifdef KAVEL_PATCHGATE_PATH
namespace fs = std::filesystem;

// The sample skin's colours (tools/makeskin): the progress bar's empty mask and its lower rows, which
// the bar lays over the mask (ORed).
constexpr uint32_t kBarEmpty = 0x202833, kBarFill = kBarEmpty | 0xC06000;
// The interface table's places in the launcher window: the two bars (440 wide, 10 high) and the
// buttons (their middles).
constexpr int kBarX = 16, kMainBarY = 292, kFileBarY = 274, kBarWidth = 440;
constexpr int kFullCheckX = 66, kGameStartX = 330, kButtonY = 330, kButtonFaceY = 340;
constexpr int kStepMs = 60000;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A game folder with what the launcher needs: its loader and library (linked where the file system
// allows, else copied), the sample launcher files, the sample skin and a stand-in client that
// writes down the command line Game start gives it (the launcher takes a folder without its client
// for one where the client runs).
struct LauncherGame {
    kit::TempDataRoot root;
    std::string folder = root.Path() + "/game";

    bool Make(std::string& why) {
        fs::create_directories(folder);
        const auto place = [&](const std::string& from, const std::string& to) {
            std::error_code error;
            fs::create_hard_link(from, to, error);
            if (error) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        };
        place(kit::BinaryDir() + "/tools/kavel-launch", folder + "/kavel-launch");
        place(KAVEL_PATCHGATE_PATH, folder + "/libPatchgate.so");
        ::chmod((folder + "/kavel-launch").c_str(), 0755);
        std::ofstream(folder + "/KavelClient") << "#!/bin/sh\nprintf '%s' \"$1\" > started.txt\n";
        ::chmod((folder + "/KavelClient").c_str(), 0755);
        for (const auto& entry : fs::directory_iterator(kit::SourceDir() + "/data/launcher"))
            fs::copy_file(entry.path(), folder + "/" + entry.path().filename().string());
        const std::string skin = "'" + kit::BinaryDir() + "/tools/kavel-makeskin' '" + folder + "' >/dev/null 2>&1";
        if (std::system(skin.c_str()) != 0) {
            why = "the skin tool failed";
            return false;
        }
        return true;
    }
};

struct LauncherRun {
    kit::ClientProcess script;
    kit::X11Session x;
    kit::X11WindowInfo window;

    // A run the test left: the script is stopped as a person's Ctrl-C would, and it ends the launcher
    // and the server.
    ~LauncherRun() {
        int code = 0;
        if (script.Pid() > 0 && !script.WaitForExit(0, code)) {
            ::kill(script.Pid(), SIGTERM);
            script.WaitForExit(10000, code);
        }
    }

    bool Start(LauncherGame& game, const std::string& fault) {
        std::vector<std::pair<std::string, std::string>> env = {
            {"XDG_CONFIG_HOME", game.root.UserConfigDir()}, {"XDG_DATA_HOME", game.root.UserDataDir()},
            {"KAVEL_NO_BOXES", ""}, {"KAVEL_PATCH_FAULT", fault}};
        return script.Start("/bin/bash",
                            {kit::SourceDir() + "/scripts/run-launcher.sh", game.folder,
                             kit::BinaryDir() + "/tools/kavel-patchserver"},
                            game.folder, env);
    }
    // The window, and the pointer brought over it as a hand brings it: the first move onto the window
    // of a pointer already inside it (the X server's starts at the screen's middle, where the
    // launcher stands) reaches the launcher's toolkit as the old place.
    bool WaitForWindow() {
        if (!x.IsOpen() || !x.WaitForTitledWindow(script.Pid(), "Kavel Launcher", kStepMs, window)) return false;
        for (int step = 0; step < 3; ++step) {
            x.MovePointer(window.window, 200 + 40 * step, 300);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }
    // The colour of a bar's lower rows at a distance from its left end.
    uint32_t BarAt(int barY, int along) {
        std::vector<uint32_t> rgb;
        if (!x.ReadPixels(window.window, kBarX + along, barY + 6, 1, 1, rgb) || rgb.empty()) return 0xFFFFFFFF;
        return rgb[0] & 0xFFFFFF;
    }
    // Whether a button shows its own face, not the disabled grey (the faces' lower rows: the check
    // button's blue, the start button's green).
    bool Enabled(int x, int y, bool green) {
        std::vector<uint32_t> rgb;
        if (!this->x.ReadPixels(window.window, x, y, 1, 1, rgb) || rgb.empty()) return false;
        const int r = int(rgb[0] >> 16 & 0xFF), g = int(rgb[0] >> 8 & 0xFF), b = int(rgb[0] & 0xFF);
        return (green ? g : b) - r > 0x20;
    }
    bool WaitForEnabled(int x, int y, bool green) {
        return script.WaitUntil([&] { return Enabled(x, y, green); }, kStepMs);
    }
    bool BarsFull() { return BarAt(kMainBarY, kBarWidth - 3) == kBarFill && BarAt(kFileBarY, kBarWidth - 3) == kBarFill; }
    bool WaitForBarsFull(int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!BarsFull()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }
    // The lines the patch server logged for a request of this path (the answer after it).
    size_t Requests(const std::string& what) { return script.CountInStderr("patchserver: GET " + what); }
};

TEST(LauncherPatchRoad, ThePatchServerOfTheRunCommandPatchesTheGameFolderAsAPersonWatches) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no display";
    LauncherGame game;
    std::string why;
    ASSERT_TRUE(game.Make(why)) << why;
    LauncherRun run;
    ASSERT_TRUE(run.Start(game, ""));
    ASSERT_TRUE(run.script.WaitForStderr("Patch server ready on http://127.0.0.1:", kStepMs)) << run.script.Stderr();
    ASSERT_TRUE(run.WaitForWindow()) << run.script.Stderr();
    EXPECT_EQ(run.window.width, 472);

    // The permission page, the lists, both packages; then the bars stand full.
    ASSERT_TRUE(run.script.WaitForStderr("GET /kavelpatch/patch/welcome.bmp.pak -> 200", kStepMs)) << run.script.Stderr();
    ASSERT_TRUE(run.WaitForBarsFull(kStepMs)) << std::hex << run.BarAt(kMainBarY, kBarWidth - 3) << " "
                                              << run.BarAt(kFileBarY, kBarWidth - 3) << "\n"
                                              << run.script.Stderr();
    const std::string log = run.script.Stderr();
    for (const char* line : {"GET /KavelAuth/DownFlag2.asp?nation=JP&test=0 -> 200", "GET /kavelpatch/env/delete.lst -> 200",
                             "GET /kavelpatch/env/fileinfo.lst -> 200", "GET /kavelpatch/patchnotes.txt.pak -> 200"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    // Placed in the game folder, of the list's version.
    const std::string notes = ReadAll(game.folder + "/patchnotes.txt");
    EXPECT_EQ(notes.rfind("Kavel patch 2", 0), 0u) << notes;
    EXPECT_EQ(fs::file_size(game.folder + "/patch/welcome.bmp"), 54u + 640u * 480u * 3u);
    // The version is written once the last package is in place, a moment after the bars fill.
    EXPECT_TRUE(run.script.WaitUntil([&] { return ReadAll(game.folder + "/version.dat") == std::string("\x02\0\0\0", 4); },
                                     kStepMs))
        << ReadAll(game.folder + "/version.dat").size() << " bytes of version";
    // The run's launcher files name the patch server's port.
    EXPECT_NE(ReadAll(game.folder + "/LauncherSettingTable.xml").find("RemotePath=\"/kavelpatch\" Port=\""),
              std::string::npos);

    // A file gone from the game folder: Full check finds it and fetches it again, the other stays.
    fs::remove(game.folder + "/patchnotes.txt");
    const size_t notesBefore = run.Requests("/kavelpatch/patchnotes.txt.pak"),
                 pictureBefore = run.Requests("/kavelpatch/patch/welcome.bmp.pak");
    // The buttons come back once the patch run and the archives' tidying are over.
    ASSERT_TRUE(run.WaitForEnabled(20, kButtonFaceY, false));
    ASSERT_TRUE(run.x.Click(run.window.window, kFullCheckX, kButtonY));
    ASSERT_TRUE(run.script.WaitForMoreInStderr("GET /kavelpatch/patchnotes.txt.pak -> 200", notesBefore, kStepMs))
        << run.script.Stderr();
    ASSERT_TRUE(run.script.WaitUntil([&] { return fs::exists(game.folder + "/patchnotes.txt"); }, kStepMs));
    EXPECT_TRUE(run.WaitForBarsFull(kStepMs));
    EXPECT_EQ(run.Requests("/kavelpatch/patch/welcome.bmp.pak"), pictureBefore);

    // Game start: the window closes and the loader starts the client with the launcher's login server
    // (the patch server's address, which logs nobody in), the movie switch and the nation; the script
    // stops the server and lays the samples back.
    const std::string stderrNow = run.script.Stderr();
    const size_t at = stderrNow.find("Patch server ready on http://127.0.0.1:");
    ASSERT_NE(at, std::string::npos);
    const std::string port = stderrNow.substr(at + 39, stderrNow.find('/', at + 39) - at - 39);
    ASSERT_TRUE(run.WaitForEnabled(284, kButtonFaceY, true));
    ASSERT_TRUE(run.x.Click(run.window.window, kGameStartX, kButtonY));
    int code = -1;
    ASSERT_TRUE(run.script.WaitForExit(kStepMs, code)) << run.script.Stderr();
    EXPECT_EQ(code, 0) << run.script.Stderr();
    ASSERT_TRUE(run.script.WaitUntil([&] { return !ReadAll(game.folder + "/started.txt").empty(); }, kStepMs));
    EXPECT_EQ(ReadAll(game.folder + "/started.txt"), "http://127.0.0.1:" + port + "/&0&JP");
    EXPECT_NE(run.script.Stderr().find("patchserver: stopped"), std::string::npos);
    EXPECT_EQ(ReadAll(game.folder + "/LauncherSettingTable.xml"),
              ReadAll(kit::SourceDir() + "/data/launcher/LauncherSettingTable.xml"));
    EXPECT_EQ(ReadAll(game.folder + "/LauncherInterfaceTable.xml"),
              ReadAll(kit::SourceDir() + "/data/launcher/LauncherInterfaceTable.xml"));
}

// The launcher's box: a window of its title beside the launcher's own (and its web view's, which
// may be on the screen before the box: two windows are not yet the box).
bool WaitForBox(LauncherRun& run, kit::X11WindowInfo& box, std::string& seen) {
    return run.script.WaitUntil([&] {
        std::vector<kit::X11WindowInfo> windows;
        if (!run.x.WaitForViewableWindows(run.script.Pid(), 2, 0, windows)) return false;
        seen.clear();
        for (const auto& w : windows) {
            seen += "'" + w.title + "' " + std::to_string(w.width) + "x" + std::to_string(w.height) + "; ";
            if (w.window != run.window.window && w.title == "Kavel Launcher") box = w;  // not the web view's
        }
        return box.window != 0;
    }, kStepMs);
}

TEST(LauncherPatchRoad, ADamagedPackageAndAClosedServerEndInTheirBoxes) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no display";
    for (const std::string fault : {"damaged", "closed"}) {
        SCOPED_TRACE(fault);
        LauncherGame game;
        std::string why;
        ASSERT_TRUE(game.Make(why)) << why;
        LauncherRun run;
        ASSERT_TRUE(run.Start(game, fault));
        ASSERT_TRUE(run.WaitForWindow()) << run.script.Stderr();
        ASSERT_TRUE(run.script.WaitForStderr("GET /KavelAuth/DownFlag2.asp", kStepMs)) << run.script.Stderr();
        if (fault == "damaged") {
            // Every attempt at the picture unpacks garbage; the first file is in place.
            ASSERT_TRUE(run.script.WaitForStderr("GET /kavelpatch/patch/welcome.bmp.pak -> 200", kStepMs));
        }
        kit::X11WindowInfo box;
        std::string seen;
        ASSERT_TRUE(WaitForBox(run, box, seen)) << seen << "\n" << run.script.Stderr();
        SCOPED_TRACE(seen);
        // Its OK (the one button, in the middle of its lower edge): the launcher closes, nothing of the
        // picture placed, the version unchanged.
        ASSERT_TRUE(run.x.Click(box.window, box.width / 2, box.height - 28));
        int code = -1;
        if (!run.script.WaitForExit(kStepMs, code)) {
            std::string after;
            WaitForBox(run, box, after);
            FAIL() << "the launcher stayed after the box's OK; its windows: " << after << "\n" << run.script.Stderr();
        }
        EXPECT_FALSE(fs::exists(game.folder + "/patch/welcome.bmp"));
        EXPECT_EQ(ReadAll(game.folder + "/version.dat"), std::string("\0\0\0\0", 4));
        if (fault == "damaged") {
            EXPECT_GE(run.Requests("/kavelpatch/patch/welcome.bmp.pak"), 2u) << run.script.Stderr();
        } else {
            EXPECT_EQ(run.Requests("/kavelpatch/env/fileinfo.lst"), 0u) << run.script.Stderr();
        }
    }
}
#endif

}  // namespace
