/*
 * Describes the record layouts of the skill and siege tables, each built once on first use and
 * kept until the program ends, and gathers all six in one list. Columns are added in record order,
 * which matters as much as their names: the siege loaders read theirs by position, not by name.
 */
#include "tables/SkillTableSchemas.h"

#include <string>

// Idx takes two bytes and Enable starts at 4, leaving bytes 2 and 3 without a column. The four
// icon names fill 252 to 252 + 4 * 30 = 372. AddPoint is one byte at 568, and the next column
// waits for 572.
const TableLayout& SkillTableLayout() {
    static const TableLayout layout = LayoutBuilder("skill.bin", 584)
                                          .UInt16("Idx", 0)
                                          .Int32("Enable", 4)
                                          .Text("KorName", 8, 50)
                                          .Text("EngName", 58, 50)
                                          .Int32("Type", 108)
                                          .Int32("SubType", 112)
                                          .Int32("Target", 116)
                                          .Int32("Range", 120)
                                          .Text("Description", 124, 128)
                                          .Text("IconFileName", 252, 30)
                                          .Text("IconPushFileName", 282, 30)
                                          .Text("IconSmallFileName", 312, 30)
                                          .Text("IconLargeFileName", 342, 30)
                                          .Int32("Countinuous_Attack", 372)
                                          .Int32("Assistance", 376)
                                          .Text("IconAffectFileName", 380, 30)
                                          .Text("szAffectDescription", 410, 128)
                                          .Text("IconSmallAffectFile", 538, 30)
                                          .UInt8("AddPoint", 568)
                                          .Int32("AddPointProbability", 572)
                                          .Int32("AddPointProbability2", 576)
                                          .Int32("TimeFlag", 580)
                                          .Build();
    return layout;
}

const TableLayout& SkillLevelTableLayout() {
    static const TableLayout layout = [] {
        // The size counts the skill index plus every group, including those without columns, so
        // that one record spans all its bytes in the file.
        LayoutBuilder b("skilllevel.bin", 4 + kSkillLevelGroups * kSkillLevelGroupSize);
        b.Int32("Skill Idx", 0);
        // Groups 5 and 6 are read with the record but have no columns.
        for (int g = 0; g < kSkillLevelGroupsWithText; ++g) {
            // Group 0 starts at 4, right after the skill index, so "LearnLevel 0" is at 4,
            // "Param0[0]" at 24 and "AffectDescription0" at 44.
            const uint32_t base = 4 + uint32_t(g) * kSkillLevelGroupSize;
            const std::string n = std::to_string(g);
            // "LearnLevel " has a space before the group number; the other names have none.
            b.Int32("LearnLevel " + n, base)
                .UInt16("CastingMana" + n, base + 4)
                .UInt16("CastingTime" + n, base + 6)
                .UInt16("SkillAniTime" + n, base + 8)
                .UInt16("ManaPerSec" + n, base + 10)
                .Int32("DurationTime" + n, base + 12)
                .Int32("CoolingTime" + n, base + 16);
            // Five words fill base + 20 to base + 40, where the texts begin. In group 2, p = 3
            // gives "Param2[3]" at base + 32.
            for (int p = 0; p < 5; ++p) b.Int32("Param" + n + "[" + std::to_string(p) + "]", base + 20 + uint32_t(p) * 4);
            // Three 128-byte texts follow one another and end at base + 424.
            b.Text("AffectDescription" + n, base + 40, 128)
                .Text("Description" + n, base + 168, 128)
                .Text("ExplainFileName" + n, base + 296, 128);
        }
        return b.Build();
    }();
    return layout;
}

// The record has no padding: both 16-bit indexes sit at the odd offsets 1 and 3, and it totals 7
// bytes. Under the usual alignment the same fields would start at 2 and 4 and take 8 bytes, so
// every record after the first would be read from the wrong place.
const TableLayout& SkillTreeTableLayout() {
    static const TableLayout layout = LayoutBuilder("skilltree.bin", 7)
                                          .Packed()
                                          .UInt8("Class", 0)
                                          .UInt16("Skill Idx", 1)
                                          .UInt16("Parent Skill Idx", 3)
                                          .UInt8("Point", 5)
                                          .UInt8("Required Point", 6)
                                          .Build();
    return layout;
}

// Casting Cost is 64 bits wide and fills 16 to 24. The nine discount words run from 28 to 28 + 9 *
// 4 = 64, the record size.
const TableLayout& SkillInfoGuildTableLayout() {
    static const TableLayout layout = LayoutBuilder("skillinfoguild.bin", 64)
                                          .Int32("Skill Kind", 0)
                                          .Int32("Point", 4)
                                          .Int32("Rank", 8)
                                          .Int32("Scroll", 12)
                                          .Int64("Casting Cost", 16)
                                          .Int32("Buying Price", 24)
                                          .Array("CCostDiscntRank", FieldType::Int32, 28, 9, 2)
                                          .Build();
    return layout;
}

// LoadSiegeBuildingTree reads columns 0 to 3 by position into the members of
// SiegeBuildingTreeRecord, so this order and that struct have to change together.
const TableLayout& SiegeBuildingTreeTableLayout() {
    static const TableLayout layout = LayoutBuilder("siegebuildingtree.bin", 16)
                                          .Int32("CastleType", 0)
                                          .Int32("SiegeBuilding", 4)
                                          .Int32("ParentBuilding", 8)
                                          .Int32("BuildParentCount", 12)
                                          .Build();
    return layout;
}

// LoadSiegeCastles depends on this column order in the same way: Disable first, then Type, which
// picks the slot.
const TableLayout& SiegeCastleTableLayout() {
    static const TableLayout layout = LayoutBuilder("siegecastle.bin", 16)
                                          .Int32("Disable", 0)
                                          .Int32("Type", 4)
                                          .Int32("GuardNum", 8)
                                          .Int32("StructureNum", 12)
                                          .Build();
    return layout;
}

// The first call builds all six layouts. The pointers refer to the static objects inside the
// functions above and stay valid until exit. A new layout has to be added here by hand to appear
// in the list.
const std::vector<const TableLayout*>& SkillTableLayouts() {
    static const std::vector<const TableLayout*> all = {&SkillTableLayout(),          &SkillLevelTableLayout(),
                                                        &SkillTreeTableLayout(),      &SkillInfoGuildTableLayout(),
                                                        &SiegeBuildingTreeTableLayout(), &SiegeCastleTableLayout()};
    return all;
}
