/*
 * Follows skill error codes through ShowSkillError into chat rows and voices, then checks the
 * lookup tables by themselves. The bench supplies texts and a sound file, so the rows and the
 * played voice can be compared exactly.
 */
#include "Interface3/Chat/ChatWindows.h"
#include "Skill/SkillError.h"
#include "support/SoundFiles.h"
#include "support/VoiceBench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SkillErrors, CodesBecomeLinesAndSomeSpeak) {
    kit::VoiceBench bench;
    bench.Switch(55, true);
    bench.root.WriteFile("sound/interface/SystemVoice/sys_voice11.wav", kit::MakeWav(std::vector<int16_t>(80, 7), 1, 8000));
    // Just four texts exist, so a code whose text is not among them shows up as a missing row.
    for (int n : {9001, 7771, 9021, 9904}) bench.texts.AddTextRecord(n, "text " + std::to_string(n), "", "", 0.0f);
    bench.StartApp();
    {
        CChatWindows chat;
        // Eleven codes give ten rows: 10 and 26 share text 7771, -82 and -1 share 9021, and -94
        // adds none.
        for (int code : {-100, -94, 6, 10, 26, -82, -1, 1, 34, -101, 0}) EXPECT_EQ(ShowSkillError(code), 0);
        std::vector<std::string> lines;
        for (const auto& m : chat.History()) {
            lines.push_back(m.text);
            EXPECT_EQ(m.type, 10);
        }
        // Code -94's text is not in the table: its empty line leaves no row.
        EXPECT_EQ(lines, (std::vector<std::string>{"text 9001", "skill err : 6", "text 7771", "text 7771",
                                                   "text 9021", "text 9021", "text 9904", "skill err : 34",
                                                   "skill err : -101", "skill err : 0"}));
        EXPECT_EQ(bench.Played(), std::vector<std::string>{"systemvoice\\sys_voice11.wav"});
    }
    // Without chat windows nothing is posted and nothing is played.
    bench.Advance(60);
    // The chat windows were destroyed with the block above, which turns the result from 0 to -1.
    EXPECT_EQ(ShowSkillError(-100), -1);
    EXPECT_EQ(bench.Played().size(), 1u);
}

TEST(SkillErrorTables, TextsAndVoicesByCode) {
    EXPECT_EQ(GetSkillErrorText(33), 9001202);
    EXPECT_EQ(GetSkillErrorText(-40), 1400006);
    EXPECT_EQ(GetSkillErrorText(-28), 9028);
    // 0 differs from the -1 below: 0 gives an empty line, while -1 leads to the "skill err : N"
    // row.
    EXPECT_EQ(GetSkillErrorText(-94), 0);
    for (int missing : {0, 6, 8, 9, 12, 27, -2, -3, -10, -12, -16, -17, -20, -23, -29, -31, -38, -49})
        EXPECT_EQ(GetSkillErrorText(missing), -1) << missing;
    EXPECT_STREQ(GetSkillErrorVoice(-90), "SystemVoice\\sys_voice32.wav");
    EXPECT_STREQ(GetSkillErrorVoice(-95), "SystemVoice\\sys_voice08.wav");
    EXPECT_EQ(GetSkillErrorVoice(-91), nullptr);
}

}  // namespace
