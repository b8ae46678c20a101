// Experience, conqueror-level, achievement and special-title tables read from golden rows written
// at the format's own offsets.
#include "support/LeBytes.h"
#include "support/TestKit.h"
#include "tables/CharacterTableSchemas.h"
#include "tables/ConquerorLevelTable.h"
#include "tables/ExpTable.h"
#include "tables/ItemDataTables.h"

#include <gtest/gtest.h>

namespace {

// Builds one 88-byte experience row by offset. Attribute types and values alternate from 48 on,
// and the columns hold different numbers, so a read from the wrong place gives a wrong value.
std::string ExpRow(int16_t level, int64_t playerExp, int32_t maxExp) {
    kit::LeBytes r(88);
    r.At(0).I16(level).At(8).I64(playerExp).At(16).I32(7).At(20).I32(maxExp).At(44).I32(4);
    r.At(48).I32(21).I32(22).I32(23).I32(24);  // type 0, value 0, type 1, value 1
    r.At(64).I32(31).I32(32).At(80).I32(9).At(84).I32(60);
    return r.Str();
}

TEST(LevelTables, ExpGoldenRowsTheSecondOfALevelAndTheLevelOneFallback) {
    kit::TempDataRoot root;
    // The cast comes before the shift because 1 << 40 does not fit a 32-bit int. Three rows give a
    // count of 2: the second row of level 50 replaces the first, so maxExp is 200.
    root.WriteFile("data/Exp.bin", ExpRow(1, int64_t(1) << 40, 10) + ExpRow(50, 5, 100) + ExpRow(50, 6, 200));
    CExpTable table((root.Path() + "/data").c_str());
    ASSERT_EQ(table.GetCount(), 2);
    // Level 999 has no row, so the level 1 row is returned; the level field tells a real hit from
    // the fallback.
    const CExpLevelInfo* one = table.GetLevelInfo(999);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->level, 1);
    EXPECT_EQ(one->playerExp, int64_t(1) << 40);
    EXPECT_EQ(one->monsterExp, 7);
    EXPECT_EQ(one->giveStatusPoint, 4);
    EXPECT_EQ(one->attributeType[1], 23);
    EXPECT_EQ(one->attributeValue[0], 22);
    EXPECT_EQ(one->optionValue[0], 32);
    EXPECT_EQ(one->skillResist, 9);
    EXPECT_EQ(one->equipLevel, 60);
    EXPECT_EQ(table.GetLevelInfo(50)->maxExp, 200);
    // With nothing loaded there is no level 1 row to fall back on, so the result is null.
    CExpTable empty((root.Path() + "/none").c_str());
    EXPECT_EQ(empty.GetLevelInfo(1), nullptr);
}

TEST(LevelTables, ConquerorGoldenRowsKeepTheFirstOfALevel) {
    kit::TempDataRoot root;
    kit::LeBytes rows;
    for (int32_t experience : {500, 900}) {
        const size_t at = rows.Size();
        // A row is nine 32-bit columns, 36 bytes, with the three types together before the three
        // values, unlike the alternating pairs of the experience row.
        rows.At(at).I32(3).I32(experience).I32(11).I32(12).I32(13).I32(21).I32(22).I32(23).I32(40);
    }
    const std::string path = root.WriteFile("data/ConquerorLevel.bin", rows.Str());
    {
        // The constructor publishes the table in the global pointer, which is null again once the
        // table is destroyed at the end of this inner block.
        CConquerorLevelTable table;
        EXPECT_EQ(g_pConquerorLevelTable, &table);
        ASSERT_TRUE(table.Load(path.c_str()));
        const TableRecord* r = table.Find(3);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Int("Experience"), 500);
        EXPECT_EQ(r->Int("AttributeType0"), 11);
        EXPECT_EQ(r->Int("AttributeType2"), 13);
        EXPECT_EQ(r->Int("AttributeValue0"), 21);
        EXPECT_EQ(r->Int("AttributeValue2"), 23);
        EXPECT_EQ(r->Int("SkillResist"), 40);
        EXPECT_EQ(table.Find(4), nullptr);
        // A failed load also drops the records read before, so the table ends up empty and not as
        // it was.
        EXPECT_FALSE(table.Load((root.Path() + "/data/none.bin").c_str()));
        EXPECT_EQ(table.GetCount(), 0);
    }
    EXPECT_EQ(g_pConquerorLevelTable, nullptr);
    // The result of new is not kept because the constructor stores the table in the global,
    // through which the destroy call reaches it.
    new CConquerorLevelTable();
    DestroyConquerorLevelTable();
    EXPECT_EQ(g_pConquerorLevelTable, nullptr);
    DestroyConquerorLevelTable();  // nothing to delete
}

// "Achieve.bin" with ids 7, 8, 7 (the first 7 disabled and named "First"), "SpecialTitle.bin" with
// two records of id 12 (counts 3, 4).
void WriteAchievementsAndTitles(const kit::TempDataRoot& root, bool achievements, bool titles) {
    kit::LeBytes achieve;
    for (int32_t id : {7, 8, 7}) {
        const size_t at = achieve.Size();
        // The offset is 0 for the first row alone, which gives it the name "First". Disable is 1
        // in all three rows.
        achieve.At(at).I32(1).I32(id).Text(at ? "Later" : "First", 50).Text("", 50).I32(4).I32(1).I32(62).I32(5);
        achieve.At(at + 156).Text("icon.dds", 52);
    }
    kit::LeBytes title;
    for (int32_t count : {3, 4}) title.At(title.Size()).I32(12).I32(2).I32(count).Text("title", 52);
    if (achievements) root.WriteFile("data/Achieve.bin", achieve.Str());
    if (titles) root.WriteFile("data/SpecialTitle.bin", title.Str());
}

TEST(LevelTables, AchievementsAndTitlesGoldenRowsById) {
    kit::TempDataRoot root;
    WriteAchievementsAndTitles(root, true, true);
    CAchieveTitleData data;
    data.Load(root.Path() + "/data");
    const uint8_t* a = data.FindAchievement(7);
    ASSERT_NE(a, nullptr);  // Disable 1 is still filed, and the first record of an id stays
    const TableRecord record(AchieveTableLayout(), a);
    EXPECT_EQ(record.Text("Name"), "First");
    EXPECT_EQ(record.Int("AchieveType"), 4);
    EXPECT_EQ(record.Int("ItemOptionType_1"), 62);
    EXPECT_EQ(record.Int("ItemOptionValue_1"), 5);
    EXPECT_EQ(record.Text("IconName"), "icon.dds");
    EXPECT_EQ(data.FindAchievement(9), nullptr);
    ASSERT_NE(data.FindSpecialTitle(12), nullptr);
    EXPECT_EQ(RecordField(SpecialTitleTableLayout(), data.FindSpecialTitle(12), "Count"), 3);
}

TEST(LevelTables, AMissingAchievementOrTitleFileIsNamedAndEndsTheClient) {
    for (const char* missing : {"Achieve.bin", "SpecialTitle.bin"}) {
        // Exactly one file is left out per pass. The comparison goes through std::string because
        // comparing two char pointers would compare addresses.
        const bool achievements = std::string(missing) != "Achieve.bin";
        kit::TempDataRoot root;
        WriteAchievementsAndTitles(root, achievements, !achievements);
        CAchieveTitleData data;
        // The trap turns the exit into an exception, so it must exist before Load runs.
        kit::ExitTrap trap;
        testing::internal::CaptureStderr();
        int code = 0;
        try {
            data.Load(root.Path() + "/data");
            ADD_FAILURE() << missing << ": the load went on";
        } catch (const kit::ExitTrap::Exited& exited) {
            code = exited.code;
        }
        // The capture has to be ended on both paths, since GoogleTest permits one stderr capturer
        // at a time.
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, -1) << missing;
        EXPECT_NE(report.find(root.Path() + "/data/" + missing), std::string::npos) << report;
    }
}

}  // namespace
