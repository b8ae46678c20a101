/*
 * Plays voices through the app on a clock that the tests move forward, and checks which sound
 * names were played and which calls came back with -1. The fixture turns switches on, writes small
 * sound files and text records, then starts the app. Tests then change time, options and switches
 * between calls, so the order of plays and advances within a test matters. Voices are reached by
 * name, by text number, by text, through a pending number taken up by Render, and through chat
 * messages. The last two tests need no app: they read and save options as a binary file of 4-byte
 * fields.
 */
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Frame/DocFrameManager.h"
#include "Interface3/Chat/ChatWindows.h"
#include "utility/OptionConfig.h"
#include "app/state/ContentsManager.h"
#include "app/GameClientManager.h"
#include "app/GameClientManagerVoices.h"
#include "app/state/NuvorSystem.h"
#include "effectengine/BgmMgr.h"
#include "platform/Sound.h"
#include "support/SoundFiles.h"
#include "support/VoiceBench.h"
#include "support/TestKit.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class Voices : public testing::Test, public kit::VoiceBench {
protected:
    void SetUp() override {
        // Tests turn these off one at a time to see a refusal: 55 gates the system voices, 100 the
        // voices asked for by text number, 68 those found by their text.
        for (int n : {55, 68, 100}) Switch(n, true);
        const auto wav = kit::MakeWav(std::vector<int16_t>(80, 7), 1, 8000);
        for (const char* f : {"sys_voice01.wav", "sys_voice02.wav", "sys_voice29.wav", "women/f1.wav", "man/m1.wav",
                              "women/f2.wav", "women/f0.wav", "women/m_voice_70315.wav"})
            root.WriteFile(std::string("sound/interface/SystemVoice/") + f, wav);

        // The last value is the replay interval in seconds. Record 100 has sound files for both
        // voice sets; 101 and 102 have theirs only in the women folder, so a test that chooses set
        // 1 has to use 100.
        texts.AddTextRecord(100, "first text", "f1.wav", "m1.wav", 2.0f);
        texts.AddTextRecord(101, "second text", "f2.wav", "m2.wav", 1.0f);
        texts.AddTextRecord(102, "never again", "f0.wav", "m0.wav", 0.0f);
        texts.AddTextRecord(103, "ducking", "m_voice_70315.wav", "", 1.0f);
        texts.AddTextRecord(104, "silent", "", "", 1.0f);
        // Set 2 plays the third argument of a record from the women folder, set 1 the fourth from
        // the man folder.
        options.voiceSet1 = false;
        options.voiceSet2 = true;
        StartApp();
    }
};

TEST_F(Voices, SystemVoicesWaitForTheirReplayInterval) {
    struct Case {
        const char* name;
        double interval;
    };
    // For 1.4 the second call comes after 1.38 s and is refused, the third after 1.401 s and
    // plays. The refused call does not restart the wait. Each name's first call follows straight
    // after another name's play, so the waits are kept per name.
    for (const Case c : {Case{"SystemVoice\\sys_voice02.wav", 1.4}, Case{"SystemVoice\\sys_voice01.wav", 1.8},
                         Case{"SystemVoice\\sys_voice29.wav", 2.6}}) {
        SCOPED_TRACE(c.name);
        EXPECT_GE(app->PlaySystemVoice(c.name), 0);
        Advance(c.interval - 0.02);
        EXPECT_EQ(app->PlaySystemVoice(c.name), -1);
        Advance(0.021);
        EXPECT_GE(app->PlaySystemVoice(c.name), 0);
    }
    // Two accepted plays for each of three names; the names are recorded in lower case.
    EXPECT_EQ(Played().size(), 6u);
    EXPECT_EQ(Played()[0], "systemvoice\\sys_voice02.wav");
}

TEST_F(Voices, SystemVoicesNeedTheirKeyTheFlagAndTheSwitch) {
    // The name must match its key exactly: folder part, zero padding and letter case all count.
    for (const char* name : {"SystemVoice\\sys_voice36.wav", "SystemVoice\\sys_voice1.wav", "sys_voice01.wav",
                             "SystemVoice\\SYS_VOICE01.WAV", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(app->PlaySystemVoice(name), -1);
    }
    EXPECT_EQ(app->PlaySystemVoice(nullptr), -1);
    app->SetVoicesOn(false);
    EXPECT_EQ(app->PlaySystemVoice("SystemVoice\\sys_voice01.wav"), -1);
    // Back on before switch 55 goes off, so that the next refusal can come from the switch alone.
    app->SetVoicesOn(true);
    Switch(55, false);
    EXPECT_EQ(app->PlaySystemVoice("SystemVoice\\sys_voice01.wav"), -1);
    EXPECT_TRUE(Played().empty());
    // Refused calls did not count as plays.
    Switch(55, true);
    // No time has passed since the refusals, so a refused call that had started the 1.8 s wait
    // would make this one fail.
    EXPECT_GE(app->PlaySystemVoice("SystemVoice\\sys_voice01.wav"), 0);
}

TEST_F(Voices, TextVoicesComeFromTheChosenVoiceFolder) {
    EXPECT_GE(app->PlayTextVoice(100), 0);
    options.voiceSet2 = false;
    options.voiceSet1 = true;
    // Plays at once although text 100 was heard a moment ago: its 2 s wait does not carry over
    // from one voice set to the other.
    app->PlayTextVoice(100);  // m1.wav
    EXPECT_EQ(Played(), (std::vector<std::string>{"systemvoice\\women\\f1.wav", "systemvoice\\man\\m1.wav"}));

    // Refused: no voice for the number, voices switched off in the options, no set chosen, switch 100 off.
    options.voiceSet1 = false;
    options.voiceSet2 = true;
    // Longer than the 2 s interval of text 100, so the refusals below cannot come from its replay
    // wait.
    Advance(5.0);
    EXPECT_EQ(app->PlayTextVoice(104), -1);
    EXPECT_EQ(app->PlayTextVoice(999), -1);
    options.systemVoice = false;
    EXPECT_EQ(app->PlayTextVoice(100), -1);
    options.systemVoice = true;
    options.voiceSet2 = false;
    EXPECT_EQ(app->PlayTextVoice(100), -1);
    options.voiceSet2 = true;
    Switch(100, false);
    EXPECT_EQ(app->PlayTextVoice(100), -1);
    EXPECT_EQ(Played().size(), 2u);
}

TEST_F(Voices, OneTextVoiceAtATimeUnderSwitch110) {
    EXPECT_GE(app->PlayTextVoice(100), 0);  // interval 2 s
    EXPECT_GE(app->PlayTextVoice(101), 0);  // without 110 only its own entry counts
    // Both waits are over before 110 goes on. Voice 100 then plays at 2.1 s and holds the others
    // back until 4.1 s: text 101 is refused at 3.6 s, though its own 1 s has long passed, and
    // plays at 4.2 s.
    Advance(2.1);
    Switch(110, true);
    EXPECT_GE(app->PlayTextVoice(100), 0);
    Advance(1.5);
    EXPECT_EQ(app->PlayTextVoice(101), -1);  // f1 still within its 2 s
    Advance(0.6);
    EXPECT_GE(app->PlayTextVoice(101), 0);
    EXPECT_EQ(Played().size(), 4u);
}

TEST_F(Voices, AVoiceWithoutIntervalPlaysOnceByNumberButAlwaysByText) {
    EXPECT_GE(app->PlayTextVoice(102), 0);
    // An interval of 0 means no replay by number at all, however long the wait, rather than replay
    // at any time.
    Advance(100.0);
    EXPECT_EQ(app->PlayTextVoice(102), -1);
    EXPECT_GE(PlayVoiceForText("never again"), 0);
    EXPECT_GE(PlayVoiceForText("never again"), 0);
    EXPECT_EQ(PlayVoiceForText("not a text"), -1);
    // Under switch 110 that voice now blocks every other text voice for good.
    Switch(110, true);
    // Text 100 has not played in this test, so its own interval cannot be what refuses it.
    EXPECT_EQ(app->PlayTextVoice(100), -1);
    // Texts of the chat windows speak only with switch 68.
    Switch(68, false);
    EXPECT_EQ(PlayVoiceForText("never again"), -1);
    // One play by number and two by text.
    EXPECT_EQ(Played().size(), 3u);
}

TEST_F(Voices, TheDuckingVoiceLowersTheMusic) {
    EXPECT_GE(app->PlayTextVoice(103), 0);  // no music manager: nothing to duck
    // The object is handed to nobody: constructing it is enough for the app to find it.
    CBgmMgr music;
    // Text 103 has an interval of 1 s; without this wait the second play would be refused and
    // start no duck.
    Advance(2.0);
    options.musicVolume = 36;
    app->PlayTextVoice(103);
    EXPECT_TRUE(music.IsDucking());
    EXPECT_EQ(music.GetDuckSeconds(), 11.0f);
    EXPECT_NEAR(music.GetDuckStartLevel(), 0.36f, 1e-6);
    // With switch 98 the duck silences the music within two ticks, then brings it back to the player's
    // own volume (0.36), not to full volume.
    Switch(98, true);
    music.Update(1.1);
    EXPECT_NEAR(music.GetDuckLevel(), 0.0f, 1e-6);
    // Lets the 11 seconds of the duck run out on the clock. After that each update gives back a
    // quarter of the starting level, 0.36 / 4 = 0.09, and the fourth one reaches 0.36 and ends the
    // duck.
    Advance(11.0);
    for (float expected : {0.09f, 0.18f, 0.27f}) {
        music.Update(1.1);
        EXPECT_TRUE(music.IsDucking());
        EXPECT_NEAR(music.GetDuckLevel(), expected, 1e-5);
    }
    music.Update(1.1);
    EXPECT_FALSE(music.IsDucking());
    EXPECT_NEAR(music.GetDuckLevel(), 0.36f, 1e-5);
}

TEST_F(Voices, RenderPlaysThePendingVoiceOnceUnderSwitch100) {
    texts.PendingVoiceNumber = 100;
    app->Render(0.05);
    // Render takes the number and leaves -1, which stands for nothing pending, so the next frame
    // has nothing to play.
    EXPECT_EQ(texts.PendingVoiceNumber, -1);
    app->Render(0.05);
    EXPECT_EQ(Played(), (std::vector<std::string>{"systemvoice\\women\\f1.wav"}));

    Switch(100, false);
    texts.PendingVoiceNumber = 101;
    app->Render(0.05);
    // With switch 100 off the number is dropped, not kept: turning the switch on again does not
    // bring the voice back.
    EXPECT_EQ(texts.PendingVoiceNumber, -1);
    Switch(100, true);
    app->Render(0.05);
    EXPECT_EQ(Played().size(), 1u);

    // A text looked up while voiced sets the pending voice.
    texts.SetVoiceSelector(0);
    texts.GetText(101);
    app->Render(0.05);
    EXPECT_EQ(Played().back(), "systemvoice\\women\\f2.wav");
}

TEST_F(Voices, ChatMessagesSpeakTheirTexts) {
    CChatWindows chat;
    // The message equals the text of record 101, which is how its voice is found; the second
    // message matches no record and stays silent.
    chat.AddMessage("second text", 1);
    chat.AddMessage("no voice here", 1);
    EXPECT_EQ(Played(), (std::vector<std::string>{"systemvoice\\women\\f2.wav"}));
}

TEST(OptionConfig, ReadsTheVoiceSwitchesFromOptionCfg) {
    kit::TempDataRoot root;
    CContentsManager contents;
    // Appends one value as four bytes, lowest byte first.
    auto field = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto file = [&](float version, size_t fields, uint32_t systemVoice, uint32_t set1, uint32_t set2, uint32_t music) {
        std::vector<uint8_t> out;
        uint32_t v;
        // The version is stored as the bit pattern of the float, not converted to a whole number.
        std::memcpy(&v, &version, 4);
        field(out, v);
        // Fields are counted from 1 and the version is the first, so the loop starts at 2.
        for (size_t i = 2; i <= fields; ++i) {
            uint32_t value = 1;
            if (i == 27) value = 100;  // music volume maximum
            if (i == 28) value = music;
            if (i == 46) value = systemVoice;
            if (i == 47) value = set1;
            if (i == 48) value = set2;
            field(out, value);
        }
        return out;
    };
    {
        COptionConfig defaults(false, false);
        EXPECT_TRUE(defaults.systemVoice);
        EXPECT_TRUE(defaults.voiceSet2);
        EXPECT_FALSE(defaults.voiceSet1);
        EXPECT_EQ(defaults.musicVolume, 36);
        EXPECT_FALSE(defaults.Load(root.Path() + "/none.cfg"));
        EXPECT_TRUE(defaults.fileMissing);
    }
    COptionConfig o(false, false);
    // The three voice values are the opposite of the defaults, so a field that was not read would
    // show.
    ASSERT_TRUE(o.Load(root.WriteFile("a.cfg", file(1.97f, 53, 0, 1, 0, 55))));
    EXPECT_TRUE(o.loadedFromFile);
    EXPECT_FALSE(o.systemVoice);
    EXPECT_TRUE(o.voiceSet1);
    EXPECT_FALSE(o.voiceSet2);
    EXPECT_EQ(o.musicVolume, 55);
    // Version 1.93 has the voice switch but not the sets.
    COptionConfig older(false, false);
    // The file ends at field 46, so the set values passed here are never written and set 2 keeps
    // its default.
    ASSERT_TRUE(older.Load(root.WriteFile("b.cfg", file(1.93f, 46, 0, 1, 0, 20))));
    EXPECT_FALSE(older.systemVoice);
    EXPECT_TRUE(older.voiceSet2);
    // Below 1.7 and cut-short files keep the defaults they do not hold.
    COptionConfig ancient(false, false);
    EXPECT_FALSE(ancient.Load(root.WriteFile("c.cfg", file(1.6f, 53, 0, 1, 0, 20))));
    EXPECT_TRUE(ancient.systemVoice);
    COptionConfig cut(false, false);
    auto bytes = file(1.97f, 53, 0, 1, 0, 20);
    // Leaves 182 bytes: 45 whole fields and half of field 46. Field 28, the music volume, is still
    // read, and Load succeeds.
    bytes.resize(45 * 4 + 2);
    ASSERT_TRUE(cut.Load(root.WriteFile("d.cfg", bytes)));
    EXPECT_EQ(cut.musicVolume, 20);
    EXPECT_TRUE(cut.systemVoice);
}

}  // namespace

namespace {

TEST(OptionFile, SavedOptionsComeBackAtTheNextStart) {
    kit::TempDataRoot root;  // the game folder and the user's folders
    {
        COptionConfig options(false, false);
        options.windowMode = 1;
        options.screenWidth = 800;
        options.screenHeight = 600;
        options.colorBits = 16;
        options.musicVolume = 12;
        options.systemVoice = false;
        options.brightness = -40;
        options.frameRateLevel = 3;  // not in the file: the next start has the default
        ASSERT_TRUE(options.Save());
    }
    // Written where the client writes, never into the game folder.
    EXPECT_FALSE(root.Exists("Option.cfg"));
    const std::string saved = root.UserDataDir() + "/Option.cfg";
    ASSERT_TRUE(std::filesystem::exists(saved));
    // The version and 52 values, 212 bytes, the same length as the full files built in the test
    // above.
    EXPECT_EQ(std::filesystem::file_size(saved), 53u * 4u);

    // With true as second argument the constructor loads the saved file itself; there is no call
    // to Load.
    COptionConfig next(false, true);
    EXPECT_TRUE(next.loadedFromFile);
    EXPECT_EQ(next.windowMode, 1);
    EXPECT_EQ(next.screenWidth, 800);
    EXPECT_EQ(next.savedHeight, 600);
    EXPECT_EQ(next.colorBits, 16);
    EXPECT_EQ(next.musicVolume, 12);
    EXPECT_FALSE(next.systemVoice);
    EXPECT_EQ(next.brightness, -40);
    EXPECT_EQ(next.frameRateLevel, 2);
}

}  // namespace
