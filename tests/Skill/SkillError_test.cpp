#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Frame/DocFrameManager.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/OptionConfig.h"
#include "Skill/SkillError.h"
#include "app/ContentsManager.h"
#include "app/GameClientManager.h"
#include "app/GameClientManagerVoices.h"
#include "app/NuvorSystem.h"
#include "platform/Sound.h"
#include "support/SoundFiles.h"
#include "support/TestKit.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class SkillErrors : public testing::Test {
protected:
    void SetUp() override {
        ResetVoiceTables();
        ResetPerformanceTimer();
        clock.GetElapsedTime();
        scripted.AdvanceMs(1000);
        contents.RegisterContent(55, 1, TAG_1_0_0_0, -1);
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        plat::UseSilentSound(true);
        sound = std::make_unique<NuvorSoundSystem>(nullptr, nullptr);
        sound->SetRootPath(root.Path() + "/");
        root.WriteFile("sound/SystemVoice/sys_voice11.wav", kit::MakeWav(std::vector<int16_t>(80, 7), 1, 8000));
        for (int n : {9001, 7771, 9021, 9904}) texts.AddTextRecord(n, "text " + std::to_string(n), "", "", 0.0f);
        app = std::make_unique<GameClientManagerClass>(GameClientManagerClass::LoopOnly{});
    }
    void TearDown() override {
        app.reset();
        delete DocFrameManagerClass2::GetInstance();
        sound.reset();
        plat::UseSilentSound(false);
        ResetVoiceTables();
    }
    std::vector<std::string> Played() const {
        std::vector<std::string> names;
        for (const auto& p : dynamic_cast<plat::RecordingSoundDevice*>(sound->Device())->History()) names.push_back(p.name);
        return names;
    }

    kit::ScriptedClock scripted;
    kit::TempDataRoot root;
    NuvorSystemClass clock;
    CContentsManager contents;
    CTextMgr texts{(root.Path() + "/nothing").c_str()};
    COptionConfig options{false, false};
    std::unique_ptr<NuvorSoundSystem> sound;
    std::unique_ptr<GameClientManagerClass> app;
};

TEST_F(SkillErrors, CodesBecomeLinesAndSomeSpeak) {
    {
        CChatWindows chat;
        for (int code : {-100, -94, 6, 10, 26, -82, -1, 1, 34, -101, 0}) EXPECT_EQ(ShowSkillError(code), 0);
        std::vector<std::string> lines;
        for (const auto& m : chat.History()) {
            lines.push_back(m.text);
            EXPECT_EQ(m.type, 10);
        }
        EXPECT_EQ(lines, (std::vector<std::string>{"text 9001", "", "skill err : 6", "text 7771", "text 7771",
                                                   "text 9021", "text 9021", "text 9904", "skill err : 34",
                                                   "skill err : -101", "skill err : 0"}));
        ASSERT_EQ(Played().size(), 1u);
        EXPECT_NE(Played()[0].find("sys_voice11.wav"), std::string::npos);
    }
    // Without chat windows nothing is posted and nothing is played.
    scripted.AdvanceMs(60000);
    EXPECT_EQ(ShowSkillError(-100), -1);
    EXPECT_EQ(Played().size(), 1u);
}

TEST(SkillErrorTables, TextsAndVoicesByCode) {
    EXPECT_EQ(GetSkillErrorText(33), 9001202);
    EXPECT_EQ(GetSkillErrorText(-40), 1400006);
    EXPECT_EQ(GetSkillErrorText(-28), 9028);
    EXPECT_EQ(GetSkillErrorText(-94), 0);
    for (int missing : {0, 6, 8, 9, 12, 27, -2, -3, -10, -12, -16, -17, -20, -23, -29, -31, -38, -49})
        EXPECT_EQ(GetSkillErrorText(missing), -1) << missing;
    EXPECT_STREQ(GetSkillErrorVoice(-90), "SystemVoice\\sys_voice32.wav");
    EXPECT_STREQ(GetSkillErrorVoice(-95), "SystemVoice\\sys_voice08.wav");
    EXPECT_EQ(GetSkillErrorVoice(-91), nullptr);
}

}  // namespace
