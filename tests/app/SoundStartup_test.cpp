// The real client starts its sound system on the OpenAL backend and files the sample sounds, music and
// monster-sound table that the project's tools generate into its game folder.
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

TEST(SoundStartup, ClientFilesTheGeneratedSoundsAndMonsterSoundTable) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    const std::string command = std::string("bash '") + KAVEL_SOURCE_DIR + "/scripts/make-game-folder.sh' '" +
                                KAVEL_BINARY_DIR + "' '" + root.Path() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(root.Exists("data/MonsterSound.bin"));
    ASSERT_TRUE(root.Exists("sound/interface/SystemVoice/sys_voice01.wav"));
    ASSERT_TRUE(root.Exists("music/background/bg_field.mp3"));
    {
        std::ofstream config(root.Path() + "/config.cfg", std::ios::app);
        config << "\nsetvariable DeveloperTraceLevel 1\n";
    }
    root.WriteFile("Tam.cfg", "");

    kit::ClientProcess client;
    // OpenAL Soft's null output stands in for a sound card.
    ASSERT_TRUE(client.Start(root.Path() + "/KavelClient", {"http://127.0.0.1/&0&JP"}, root.Path(),
                             {{"KAVEL_NO_BOXES", "1"},
                              {"ALSOFT_DRIVERS", "null"},
                              {"XDG_DATA_HOME", root.UserDataDir()},
                              {"XDG_CONFIG_HOME", root.UserConfigDir()}}));
    kit::X11Session x;
    ASSERT_TRUE(x.IsOpen());
    kit::X11WindowInfo window;
    ASSERT_TRUE(x.WaitForViewableWindow(client.Pid(), 10000, window)) << client.Stderr();
    // data/sound/sounds.txt: six interface sounds, three entity sounds (two in Monster\Orc), two mp3
    // streams; data/tables/MonsterSound.tsv: two monsters.
    EXPECT_NE(client.Stderr().find("sound: OpenAL output, 6 interface samples, 3 entity samples in 1 folders, "
                                   "2 music streams, 2 monster sounds"),
              std::string::npos)
        << client.Stderr();
    EXPECT_EQ(client.Stderr().find("No sound device"), std::string::npos);
    ASSERT_TRUE(x.SendDeleteWindow(window.window));
    int code = -1;
    ASSERT_TRUE(client.WaitForExit(10000, code)) << "client did not end after its window was closed";
    EXPECT_EQ(code, 0) << client.Stderr();
}

}  // namespace
