// The real client on a game folder with a file damaged as a person's copy can be: a box a person reads
// names the file, and the client goes on where it can (a garbage config.cfg, a table cut inside a
// record, a required table emptied: it started without a word) or ends (the login layout cut to a
// husk: a black screen without a word; a required table gone: it ended with the file named on
// standard error only).
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace damaged_files_client {

// The bounds of the box's bronze outline (kFramePictureBorder); count 0 when none is drawn.
struct Outline {
    int left = 0, top = 0, right = -1, bottom = -1, count = 0;
};

Outline BoxOutline(const kit::WindowShot& shot) {
    Outline o{shot.width, shot.height, -1, -1, 0};
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (kit::WindowShot::Near(shot.At(x, y), kit::kFramePictureBorder, 8)) {
                o.left = std::min(o.left, x), o.right = std::max(o.right, x);
                o.top = std::min(o.top, y), o.bottom = std::max(o.bottom, y);
                ++o.count;
            }
    return o;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The file is replaced, not written in place: the laid-out folder's files are links to the test
// build's own copy, which every other test uses.
void ReplaceFile(const std::string& path, const std::string& bytes) {
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The box drawn over the screen, readable (its outline a box's width), within the time.
bool BoxShown(kit::ShownClient& client, Outline& box, kit::WindowShot& shot) {
    return kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        box = BoxOutline(shot);
        return box.count > 600 && box.right - box.left >= 200;
    }, kit::kWindowWaitMs);
}

TEST(DamagedFilesClient, ABoxNamesTheFileAndTheClientGoesOnWhereItCan) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    enum class Ends { No, ByOk, AtStart };
    struct Case {
        const char* what;
        const char* file;  // in the game folder
        // The damage done to the file's bytes; an empty answer with gone set removes the file.
        std::string (*damage)(const std::string& bytes);
        bool gone;
        const char* named;  // what the client says of it
        Ends ends;
    };
    const Case cases[] = {
        {"the login layout cut to a husk", "bitmaps/interface4/ui/login_safe.ui",
         [](const std::string& b) { return b.substr(0, 300); }, false, "login_safe.ui: cut short or damaged", Ends::ByOk},
        {"a settings file with binary junk in it", "config.cfg",
         [](const std::string& b) { return b + std::string("\0\x01\x02\xFF junk\x7F", 10); }, false,
         "config.cfg: not a settings file", Ends::No},
        {"an optional table cut inside a record", "data/Style.bin",
         [](const std::string& b) { return b.substr(0, b.size() - 3); }, false, "Style.bin: cut short or damaged",
         Ends::No},
        {"a required table emptied (read, it holds nothing)", "data/Achieve.bin",
         [](const std::string&) { return std::string(); }, false, "Achieve.bin: empty", Ends::No},
        {"a required table gone", "data/SpecialTitle.bin", [](const std::string&) { return std::string(); }, true,
         "SpecialTitle.bin: missing or unreadable; the game cannot run without it", Ends::AtStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kit::TempDataRoot root;
        std::string why;
        ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why)) << why;
        const std::string path = root.Path() + "/" + c.file;
        const std::string bytes = FileText(path);
        ASSERT_FALSE(bytes.empty()) << path;
        if (c.gone) std::filesystem::remove(path);
        else ReplaceFile(path, c.damage(bytes));
        kit::ShownClient client;
        if (c.ends == Ends::AtStart) {
            // Before the window shows anything: the box (its text on standard error without boxes)
            // names the file, and the client ends with -1.
            ASSERT_TRUE(kit::StartClientInGameFolder(client.process, root));
            int code = 0;
            ASSERT_TRUE(client.process.WaitForExit(kit::kWindowWaitMs, code)) << client.Stderr();
            EXPECT_EQ(code, 255);
            EXPECT_NE(client.Stderr().find("] " + root.Path() + "/" + c.file), std::string::npos) << client.Stderr();
            EXPECT_NE(client.Stderr().find(c.named), std::string::npos) << client.Stderr();
            continue;
        }
        ASSERT_TRUE(client.Show(root, why)) << why;
        // The box in the game's own window, over the login screen.
        ASSERT_TRUE(client.process.WaitForStderr(std::string("file problem box: ") + root.Path() + "/" + c.file,
                                                 kit::kWindowWaitMs))
            << client.Stderr();
        EXPECT_NE(client.Stderr().find(c.named), std::string::npos) << client.Stderr();
        Outline box;
        kit::WindowShot shot;
        ASSERT_TRUE(BoxShown(client, box, shot)) << box.count << " outline pixels\n" << client.Stderr();
        shot.SaveIfAsked(std::string("damaged-") + c.file);
        if (c.ends == Ends::No) {
            // The login window stands beside it: the client goes on.
            EXPECT_TRUE(kit::LoginWindowShown(client, kit::kWindowWaitMs));
            EXPECT_TRUE(client.Close(why)) << why;
            continue;
        }
        // Its OK (the box layout's 60 x 24 button, 15 px from the right edge, 8 from the bottom) ends
        // the client.
        ASSERT_TRUE(client.x.Click(client.window.window, box.right - 15 - 30, box.bottom - 8 - 12, 1));
        int code = -1;
        EXPECT_TRUE(client.process.WaitForExit(kit::kWindowWaitMs, code)) << "OK did not end the client";
        EXPECT_EQ(code, 0);
    }
}

}  // namespace damaged_files_client
