#pragma once
// Skill fixtures: skill.bin rows through the record-table writer, skilllevel.bin rows with their
// seven 424-byte level blocks and skilltree.bin records written from the formats' byte tables, and
// 36-byte affect records as the server sends them.
#include "Skill/SkillSlot.h"
#include "support/SkillBodies.h"
#include "support/TestKit.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kit {

struct SkillLevelSpec {
    int32_t learnLevel = 1;
    uint16_t castingMana = 0;
    uint16_t castingTime = 0;
    uint16_t aniTime = 0;
    uint16_t manaPerSec = 0;
    int32_t duration = 0;
    int32_t cooling = 0;
    std::array<int32_t, 5> param{};
};

class SkillTableWriter {
public:
    // A skill row (its levels all zero until Level sets them).
    SkillTableWriter& Skill(uint16_t kind, uint8_t type, const std::string& name = "", uint8_t addPoint = 0);
    // Level block 0-6 of the kind's skilllevel.bin row.
    SkillTableWriter& Level(uint16_t kind, int level, const SkillLevelSpec& spec);
    // A text column of the kind's skill.bin row ("IconFileName", "IconSmallFileName"...).
    SkillTableWriter& Text(uint16_t kind, const std::string& column, const std::string& text);
    // A number column of the kind's skill.bin row ("Target", "Range"...).
    SkillTableWriter& Number(uint16_t kind, const std::string& column, int64_t value);
    // Param n of a level, the other fields as they are (learn level 1 when new).
    SkillTableWriter& Param(uint16_t kind, int level, int n, int32_t value);
    SkillTableWriter& TreeRecord(uint8_t skillClass, uint16_t skill, uint16_t parent, uint8_t point = 1,
                                 uint8_t required = 0);

    std::string SkillBytes() const;
    std::string LevelBytes() const;
    std::string TreeBytes() const;
    // "data/skill.bin", "data/skilllevel.bin" and "skilltree.bin" under the root.
    void WriteTo(const TempDataRoot& root) const;
    // Writes, then loads the global skill tables and trees; false when a load fails.
    bool Load(const TempDataRoot& root) const;

private:
    struct Row {
        uint8_t type = 0;
        std::string name;
        uint8_t addPoint = 0;
        std::map<std::string, std::string> texts{};
        std::map<std::string, int64_t> numbers{};
    };
    std::map<uint16_t, Row> m_skills;
    std::map<uint16_t, std::array<SkillLevelSpec, 7>> m_levels;
    std::map<uint16_t, std::array<bool, 7>> m_levelSet;
    std::vector<std::string> m_tree;
};

AffectSkillRecord MakeAffect(uint16_t kind, uint8_t level = 0, uint32_t elapsedMs = 0, uint32_t durationMs = 60000,
                             uint32_t caster = 0, uint8_t type = 0);

}  // namespace kit
