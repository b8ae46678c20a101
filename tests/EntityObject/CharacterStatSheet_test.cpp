// The character window's stat sheet and the class effect table.
#include "EntityObject/CharacterStatSheet.h"

#include <gtest/gtest.h>

namespace {

// Each band boundary is tested from both sides. With the first base value 40 and the others 0, the
// expected numbers fit 3 * 40 plus the level times 2 up to level 50, times 3 from 51 to 70 and
// times 4 from 71: 120 + 100 = 220, 120 + 153 = 273, 120 + 210 = 330, 120 + 284 = 404.
TEST(CharacterStatSheet, AttackValuesFollowTheLevelBands) {
    struct Case {
        int16_t level;
        int id6;
    } cases[] = {{50, 220}, {51, 273}, {70, 330}, {71, 404}};
    for (const Case& c : cases) {
        CharacterStatSheet sheet;
        sheet.SetBaseStats(0x30100, c.level, 40, 0, 0, 0, 0, 0, 600, 2000);
        EXPECT_EQ(sheet.GetStat(6), c.id6) << c.level;
        EXPECT_EQ(sheet.GetStat(21), c.level);
        EXPECT_EQ(sheet.GetStat(18), 600);
        EXPECT_EQ(sheet.GetStat(19), 2000);
    }
}

TEST(CharacterStatSheet, BaseValuesLandUnderTheirIdsAndDerive) {
    CharacterStatSheet sheet;
    // Arguments in the order base0, base3, base1, base2, base4, base5.
    sheet.SetBaseStats(0x30100, 20, 11, 33, 30, 22, 44, -5, 600, 2000);
    EXPECT_EQ(sheet.GetTypeWord(), 0x30100u);
    EXPECT_EQ(sheet.GetStat(0), 11);
    EXPECT_EQ(sheet.GetStat(1), 30);
    EXPECT_EQ(sheet.GetStat(2), 22);
    EXPECT_EQ(sheet.GetStat(3), 33);
    EXPECT_EQ(sheet.GetStat(4), 44);
    EXPECT_EQ(sheet.GetStat(5), -5);  // sign-extended
    EXPECT_EQ(sheet.GetStat(7), 3 * 33 + 2 * 20);
    EXPECT_EQ(sheet.GetStat(9), 11 + 60 + 20);
    // Twice the fifth base value, 2 * 44 = 88, goes in here and is taken off again in id 16.
    EXPECT_EQ(sheet.GetStat(10), 22 + 88 + 20);
    EXPECT_EQ(sheet.GetStat(11), 33 + 10);
    EXPECT_EQ(sheet.GetStat(12), -5 * 120 / 100 + 10);  // truncated toward zero
    EXPECT_EQ(sheet.GetStat(13), 880);
    EXPECT_EQ(sheet.GetStat(14), 57);
    EXPECT_EQ(sheet.GetStat(15), 440 + 5 * 20 + 50);
    // 590 is the result of id 15 just above, so the two move together: 502 / 15 gives 33 in
    // integer division, plus 3.
    EXPECT_EQ(sheet.GetStat(16), (590 - 88) / 15 + 3);
    EXPECT_EQ(sheet.GetStat(17), (44 + 22) / 15);
    EXPECT_EQ(sheet.GetStat(20), 0);
}

TEST(CharacterStatSheet, StepSumsStopAt27AndMixedRacesGetOnlyThem) {
    CharacterStatSheet sheet;
    sheet.SetBaseStats(0x30300, 200, 10, 10, 10, 10, 10, 10, 600, 2000);
    EXPECT_EQ(sheet.GetStat(12), 0);
    // 3510 is 10 * (1 + 2 + ... + 26): step 27 adds nothing, so level 200 gains no more than that.
    // The sum for id 15 uses steps of 5 and comes to half.
    EXPECT_EQ(sheet.GetStat(13), 3510);
    EXPECT_EQ(sheet.GetStat(15), 1755);
    EXPECT_EQ(CharacterStatSheet::LifeStep(26), 260);
    EXPECT_EQ(CharacterStatSheet::LifeStep(27), 0);
    EXPECT_EQ(CharacterStatSheet::ManaStep(4), 20);
}

TEST(CharacterStatSheet, ClassEffectsByFullTypeWord) {
    EXPECT_EQ(GetClassEffectId(0x380BA), 16440);
    EXPECT_EQ(GetClassEffectId(0x30106), 196);
    EXPECT_EQ(GetClassEffectId(0x3028B), 349);
    EXPECT_EQ(GetClassEffectId(0x34037), 8251);
    // One past a listed word gives 0, as does 0x106 without the player kind in its upper half.
    EXPECT_EQ(GetClassEffectId(0x34038), 0);
    EXPECT_EQ(GetClassEffectId(0x106), 0);
}

}  // namespace
