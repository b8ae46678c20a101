// The real client against a device, a named pipe and a folder in place of each file it reads at
// start-up. Every case ends within seconds, without a crash, with a line naming the file: the
// optional files are passed over and start-up goes on, the packed files stop it with their message.
#include "support/ArchiveWriter.h"
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct HostileCase {
    const char* file;     // relative to the game folder
    const char* message;  // what standard error must say about it
    bool stopsStartUp;    // the packed files stop start-up; the others are optional
};

const HostileCase kFiles[] = {
    {"config.cfg", "config.cfg: not a regular file", false},
    {"Option.cfg", "Option.cfg: not a regular file", false},
    {"data/Text.bin", "Text.bin: not a regular file", false},
    {"Tam.cfg", "Tam.cfg: not a regular file", true},
    {"pack.tel", "pack.tel: not a regular file", true},
};
const char* const kKinds[] = {"device", "pipe", "folder"};

void PlantHostile(const std::string& path, const std::string& kind) {
    std::filesystem::remove_all(path);
    const int made = kind == "device" ? ::symlink("/dev/zero", path.c_str())
                     : kind == "pipe" ? ::mkfifo(path.c_str(), 0600)
                                      : ::mkdir(path.c_str(), 0755);
    ASSERT_EQ(made, 0) << kind << " " << path;
}

// An installed game folder: the program, its pack configuration with one archive, its texts.
void LayOutGameFolder(const kit::TempDataRoot& root) {
    std::filesystem::copy_file(kit::ClientProgram(), root.Path() + "/KavelClient");
    kit::ArchiveSet set(root);
    set.Add("sound\\", "pack.pak").AddFile("a.wav", "x");
    set.Write();
    std::filesystem::rename(root.Path() + "/tam.cfg", root.Path() + "/Tam.cfg");
    root.WriteFile("config.cfg", "setvariable WINDOWMODE 1\n");
    root.WriteFile("Option.cfg", "");
    root.WriteFile("data/Text.bin", "");
}

TEST(ClientHostileFiles, EachEndsWithinSecondsNamingTheFile) {
    // One game folder per kind of hostile file; the three kinds of a file run side by side.
    kit::TempDataRoot roots[3];
    for (const kit::TempDataRoot& root : roots) LayOutGameFolder(root);
    // Without a window the client draws on the recording device and ends at the bitmap font this
    // bare folder lacks, past where the optional files matter; the packed files are opened by the
    // engine's start-up, run here on the display.
    const char* display = std::getenv("DISPLAY");
    const bool hasDisplay = display && *display;

    for (const HostileCase& c : kFiles) {
        if (c.stopsStartUp && !hasDisplay) continue;
        const std::string saved = roots[0].ReadFile(c.file);
        kit::ClientProcess clients[3];
        for (int k = 0; k < 3; ++k) {
            const kit::TempDataRoot& root = roots[k];
            PlantHostile(root.Path() + "/" + c.file, kKinds[k]);
            std::vector<std::pair<std::string, std::string>> env{{"KAVEL_NO_BOXES", "1"},
                                                                 {"XDG_DATA_HOME", root.UserDataDir()},
                                                                 {"XDG_CONFIG_HOME", root.UserConfigDir()}};
            if (!c.stopsStartUp) env.emplace_back("KAVEL_HEADLESS", "1");
            ASSERT_TRUE(clients[k].Start(root.Path() + "/KavelClient", {"http://127.0.0.1/&0&JP"}, root.Path(), env));
        }
        for (int k = 0; k < 3; ++k) {
            const char* kind = kKinds[k];
            int code = -1;
            ASSERT_TRUE(clients[k].WaitForExit(15000, code)) << c.file << " " << kind << ": still running\n"
                                                             << clients[k].Stderr();
            const std::string err = clients[k].Stderr();
            EXPECT_EQ(code, c.stopsStartUp ? 0 : 1) << c.file << " " << kind << "\n" << err;
            EXPECT_NE(err.find(c.message), std::string::npos) << c.file << " " << kind << "\n" << err;
            // The packed files' own message, not the graphics-driver box; the optional files let
            // start-up reach the engine.
            const bool packedMessage = err.find("[Kavel Error] ") != std::string::npos &&
                                       err.find("\nFailed to load Tam.cfg - ") != std::string::npos;
            EXPECT_EQ(packedMessage, c.stopsStartUp) << c.file << " " << kind << "\n" << err;
            std::filesystem::remove_all(roots[k].Path() + "/" + c.file);
            roots[k].WriteFile(c.file, saved);
        }
    }
}

// Without its data folder the client stops at once with a box that names the folder, not with an
// error about some file a later step could not read from it.
TEST(ClientHostileFiles, AMissingDataFolderIsNamedAsSuch) {
    kit::TempDataRoot root;
    LayOutGameFolder(root);
    std::filesystem::remove_all(root.Path() + "/data");
    kit::ClientProcess client;
    ASSERT_TRUE(client.Start(root.Path() + "/KavelClient", {"http://127.0.0.1/&0&JP"}, root.Path(),
                             {{"KAVEL_NO_BOXES", "1"}, {"KAVEL_HEADLESS", "1"}, {"XDG_DATA_HOME", root.UserDataDir()},
                              {"XDG_CONFIG_HOME", root.UserConfigDir()}}));
    int code = -1;
    ASSERT_TRUE(client.WaitForExit(15000, code)) << client.Stderr();
    const std::string err = client.Stderr();
    EXPECT_NE(err.find("[Kavel Error] " + root.Path() + "/data: the game's data folder is missing"), std::string::npos)
        << err;
    EXPECT_EQ(err.find("BitmapFont"), std::string::npos) << err;
}

}  // namespace
