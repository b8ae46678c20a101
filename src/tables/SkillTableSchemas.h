#pragma once
// The layouts of the skill, guild-skill and siege tables, described once as data.
#include "tables/TableSchemas.h"

constexpr int kSkillLevelGroups = 7;          // level groups kept per skilllevel.bin record
constexpr int kSkillLevelGroupsWithText = 5;  // groups that have columns
constexpr uint32_t kSkillLevelGroupSize = 424;

const TableLayout& SkillTableLayout();           // "skill.bin", 584 bytes
const TableLayout& SkillLevelTableLayout();      // "skilllevel.bin", 2972 bytes (columns for groups 0-4)
const TableLayout& SkillTreeTableLayout();       // "skilltree.bin", 7 bytes, packed
const TableLayout& SkillInfoGuildTableLayout();  // "skillinfoguild.bin", 64 bytes
const TableLayout& SiegeBuildingTreeTableLayout();  // "siegebuildingtree.bin", 16 bytes
const TableLayout& SiegeCastleTableLayout();        // "siegecastle.bin", 16 bytes

// Every layout of this file, in the order above.
const std::vector<const TableLayout*>& SkillTableLayouts();

KAVEL_SCHEMA_CLASS(CSkillRecordTable, SkillTableLayout)
KAVEL_SCHEMA_CLASS(CSkillLevelRecordTable, SkillLevelTableLayout)
KAVEL_SCHEMA_CLASS(CSkillTreeRecordTable, SkillTreeTableLayout)
KAVEL_SCHEMA_CLASS(CSkillInfoGuildRecordTable, SkillInfoGuildTableLayout)
KAVEL_SCHEMA_CLASS(CSiegeBuildingTreeRecordTable, SiegeBuildingTreeTableLayout)
KAVEL_SCHEMA_CLASS(CSiegeCastleRecordTable, SiegeCastleTableLayout)
