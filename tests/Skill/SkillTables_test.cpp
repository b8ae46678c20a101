/*
 * Writes small table files into a temporary folder, loads them and checks the lookups for skill
 * trees, skills with their level groups, and guild skills. Some files are written byte by byte to
 * pin down the packed layout, others through a RecordFileBuilder that sets columns by name.
 * Repeated keys, rows without a partner, and missing or cut files are included, since lookups must
 * then return the first record or null.
 */
#include "Skill/SkillData.h"
#include "Skill/SkillTree.h"
#include "support/TableKit.h"
#include "tables/GuildSkillInfoTable.h"
#include "tables/SkillTableSchemas.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

namespace {

class SkillTables : public testing::Test {
protected:
    // The loaders fill global tables, so they are emptied here to keep one test's rows out of the
    // next.
    void TearDown() override {
        ClearSkillTrees();
        ClearSkillTables();
    }
    std::string Path(const std::string& relative) const { return root.Path() + "/" + relative; }
    kit::TempDataRoot root;
};

TEST_F(SkillTables, TreeRecordsArePackedAndBuildParentsChildrenAndNodes) {
    // 05 0A 00 14 00 01 02: class 5, skill 10, parent 20, point 1, required 2.
    std::string bytes("\x05\x0A\x00\x14\x00\x01\x02", 7);
    // The length 7 has to be given: the bytes contain zeros, and a plain literal would end at the
    // first one. Numbers are little-endian, so 0C 00 is 12.
    bytes += std::string("\x05\x0C\x00\x05\x00\x01\x00", 7);  // skill 12 under 5
    bytes += std::string("\x05\x0C\x00\x07\x00\x03\x00", 7);  // skill 12 again, under 7
    bytes += std::string("\x05\x05\x00\x00\x00\x00\x00", 7);  // skill 5, no parent
    bytes += std::string("\x21\x09\x00\x01\x00\x00\x00", 7);  // class 33: no tree
    root.WriteFile("skilltree.bin", bytes);
    ASSERT_TRUE(LoadSkillTreeTable(Path("skilltree.bin")));

    const SkillTreeRecord* r = FindTreeRecord(5, 10);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ParentSkillIdx, 20);
    EXPECT_EQ(r->Point, 1);
    EXPECT_EQ(r->RequiredPoint, 2);
    ASSERT_NE(GetParents(5, 12), nullptr);
    // Parents add up over repeated records, in file order, even though the point value of the
    // later record is dropped.
    EXPECT_EQ(*GetParents(5, 12), (std::list<uint16_t>{5, 7}));
    EXPECT_EQ(FindTreeRecord(5, 12)->Point, 1);  // the first record stays
    ASSERT_NE(FindTreeRecord(5, 5), nullptr);
    EXPECT_EQ(GetParents(5, 5), nullptr);         // parent 0 adds only the node
    // Skill 20 has no record of its own; being named as a parent is enough to give it a list of
    // children.
    EXPECT_EQ(*GetChildren(5, 20), (std::list<uint16_t>{10}));
    EXPECT_EQ(GetChildren(5, 10), nullptr);       // nobody's parent: null, not empty
    EXPECT_EQ(FindTreeRecord(4, 10), nullptr);
    // Class numbers outside the trees, too large or negative, give null instead of reading past
    // them.
    EXPECT_EQ(FindTreeRecord(33, 9), nullptr);
    EXPECT_EQ(FindTreeRecord(-1, 9), nullptr);
}

TEST_F(SkillTables, MissingTreeFileLeavesEveryTreeEmpty) {
    root.WriteFile("skilltree.bin", std::string("\x01\x02\x00\x00\x00\x00\x00", 7));
    ASSERT_TRUE(LoadSkillTrees(Path("skilltree.bin")));
    // A failed load also drops what was there: skill 2 of class 1, loaded one line earlier, is
    // gone.
    EXPECT_FALSE(LoadSkillTrees(Path("none.bin")));
    EXPECT_EQ(FindTreeRecord(1, 2), nullptr);
}

TEST_F(SkillTables, SkillRowsAndTheirSevenLevelGroupsAreLookedUpByKind) {
    kit::RecordFileBuilder skills(SkillTableLayout());
    // Two values are made too big on purpose: the 45-letter name is cut to 39, and of type 0x105
    // only the low byte 5 is kept.
    skills.Add().Set("Idx", 36865).Set("KorName", std::string(45, 'k')).Set("EngName", "Guard").Set("Type", 0x105)
        .Set("Range", 1500).Set("IconFileName", "guard.dds").Set("TimeFlag", 7);
    skills.Add().Set("Idx", 36865).Set("KorName", "second");  // the first record of a kind stays
    skills.WriteTo(root, "data/skill.bin");
    std::string levelBytes;
    {
        kit::RecordFileBuilder levels(SkillLevelTableLayout());
        levels.Add().Set("Skill Idx", 36865).Set("LearnLevel 0", 10).Set("CastingTime4", 1200)
            .Set("Param4[3]", -9).Set("Description4", "level four");
        // Level data is attached to a skill that already exists, so a row for an unknown kind
        // creates nothing.
        levels.Add().Set("Skill Idx", 77).Set("LearnLevel 0", 99);  // no skill row: skipped
        levelBytes = levels.Bytes();
    }
    // Group 6 has no column: write its LearnLevel and CastingMana at their offsets directly.
    const size_t group6 = 4 + 6 * kSkillLevelGroupSize;
    levelBytes[group6] = 60;
    // Low byte first: 0x34 then 0x12 reads back as 0x1234, at offset 4 of the group.
    levelBytes[group6 + 4] = 0x34;
    levelBytes[group6 + 5] = 0x12;
    root.WriteFile("data/skilllevel.bin", levelBytes);

    ASSERT_TRUE(LoadSkillTables(Path("data/skill.bin"), Path("data/skilllevel.bin")));
    EXPECT_EQ(GetSkillCount(), 1u);
    const SkillData* d = FindSkillData(36865);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(std::string(d->name), std::string(39, 'k'));
    EXPECT_STREQ(d->secondName, "Guard");
    EXPECT_EQ(d->Type, 5);  // low byte
    EXPECT_EQ(d->Range, 1500);
    EXPECT_STREQ(d->IconFileName, "guard.dds");
    EXPECT_EQ(d->TimeFlag, 7u);
    EXPECT_EQ(FindSkillLevelData(36865, 0)->LearnLevel, 10);
    EXPECT_EQ(FindSkillLevelData(36865, 4)->CastingTime, 1200);
    EXPECT_EQ(FindSkillLevelData(36865, 4)->Param[3], -9);
    EXPECT_STREQ(FindSkillLevelData(36865, 4)->Description, "level four");
    EXPECT_EQ(FindSkillLevelData(36865, 6)->LearnLevel, 60);
    EXPECT_EQ(FindSkillLevelData(36865, 6)->CastingMana, 0x1234);
    // Valid levels are 0 to 6; the next one gives null.
    EXPECT_EQ(FindSkillLevelData(36865, 7), nullptr);
    EXPECT_EQ(FindSkillData(77), nullptr);
    EXPECT_EQ(FindSkillLevelData(77, 0), nullptr);
}

TEST_F(SkillTables, EitherFileMissingOrDamagedAddsNothing) {
    kit::RecordFileBuilder skills(SkillTableLayout());
    skills.Add().Set("Idx", 3);
    skills.WriteTo(root, "data/skill.bin");
    // The skill file is fine by itself, but its row must not stay behind when the level file
    // fails: the two load together or not at all.
    EXPECT_FALSE(LoadSkillTables(Path("data/skill.bin"), Path("data/none.bin")));
    EXPECT_EQ(FindSkillData(3), nullptr);
    root.WriteFile("data/skilllevel.bin", std::string(100, '\x01'));  // ends inside its first record
    EXPECT_FALSE(LoadSkillTables(Path("data/skill.bin"), Path("data/skilllevel.bin")));
    EXPECT_EQ(GetSkillCount(), 0u);
}

TEST(SkillKinds, GuildKindRanges) {
    // These are the ends of two separate ranges, 36865 to 36939 and 41093 to 41155; the next loop
    // takes the neighbours just outside them.
    for (uint16_t kind : {36865, 36939, 41093, 41155}) EXPECT_TRUE(IsGuildKind(kind)) << kind;
    for (uint16_t kind : {36864, 36940, 41092, 41156, 1}) EXPECT_FALSE(IsGuildKind(kind)) << kind;
}

TEST(GuildSkillInfo, RecordsByKindAndMissingFile) {
    kit::TempDataRoot root;
    kit::RecordFileBuilder table(SkillInfoGuildTableLayout());
    // The cost is above 4294967295, so it comes back whole only if both the column and the field
    // are 64 bits wide. The rank 10 column lands at index 8 of the array.
    table.Add().Set("Skill Kind", 36870).Set("Casting Cost", int64_t(5000000000)).Set("CCostDiscntRank10", 77);
    // The second record of a kind is dropped: Load reports 1, and Point stays 0 instead of 9.
    table.Add().Set("Skill Kind", 36870).Set("Point", 9);
    table.WriteTo(root, "data/SkillInfoGuild.bin");
    CGuildSkillInfoTable infos;
    // A null folder, like a folder without the file below, loads nothing and returns 0.
    EXPECT_EQ(infos.Load(nullptr), 0);
    ASSERT_EQ(infos.Load((root.Path() + "/data").c_str()), 1);
    ASSERT_NE(infos.Find(36870), nullptr);
    EXPECT_EQ(infos.Find(36870)->CastingCost, 5000000000);
    EXPECT_EQ(infos.Find(36870)->CCostDiscntRank[8], 77);
    EXPECT_EQ(infos.Find(36870)->Point, 0);
    EXPECT_EQ(infos.Find(1), nullptr);
    CGuildSkillInfoTable empty;
    EXPECT_EQ(empty.Load((root.Path() + "/none").c_str()), 0);
    EXPECT_EQ(empty.Size(), 0u);
}

}  // namespace
