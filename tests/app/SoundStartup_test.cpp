// The real client starts its sound system on the OpenAL backend and files the sample sounds, music and
// monster-sound table that the project's tools generate into its game folder.
#include "support/ClientProcess.h"
#include "support/SoundFiles.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(SoundStartup, ClientFilesTheGeneratedSoundsAndMonsterSoundTable) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::string trace;
    bool ran = false;
    {
        kit::NullAudioOutput output;  // the client inherits the null output's setting
        ran = kit::RunClientOnGeneratedGameFolder(root, trace);
    }
    ASSERT_TRUE(ran) << trace;
    ASSERT_TRUE(root.Exists("data/MonsterSound.bin"));
    ASSERT_TRUE(root.Exists("sound/interface/SystemVoice/sys_voice01.wav"));
    // data/sound/sounds.txt: sixty-four interface sounds, twenty-eight entity sounds (in Monster\Orc, ambi,
    // weapon and spell, one in none), four mp3 streams; data/tables/MonsterSound.tsv: two monsters.
    EXPECT_NE(trace.find("sound: OpenAL output, 64 interface samples, 28 entity samples in 4 folders, "
                         "4 music streams, 2 monster sounds"),
              std::string::npos)
        << trace;
    EXPECT_EQ(trace.find("No sound device"), std::string::npos);
}

}  // namespace
