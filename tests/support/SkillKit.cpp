/*
 * Collects skill rows, level blocks and tree records in memory through chained setters, then turns
 * them into the three table files and loads these through the client's own loaders. Rows and
 * levels sit in maps keyed by kind, so their files come out in ascending kind order whatever the
 * call order, while tree records keep theirs. MakeAffect stands apart: it lays out one affect
 * record and parses it.
 */
#include "support/SkillKit.h"

#include "Skill/SkillData.h"
#include "Skill/SkillTree.h"
#include "support/LeBytes.h"
#include "support/TableKit.h"
#include "tables/SkillTableSchemas.h"

namespace kit {

SkillTableWriter& SkillTableWriter::Skill(uint16_t kind, uint8_t type, const std::string& name, uint8_t addPoint) {
    // Replaces the whole row, so texts and numbers given earlier for this kind are lost; call
    // Skill before Text and Number.
    m_skills[kind] = Row{type, name.empty() ? "skill " + std::to_string(kind) : name, addPoint};
    return *this;
}

SkillTableWriter& SkillTableWriter::Level(uint16_t kind, int level, const SkillLevelSpec& spec) {
    // The level indexes a seven-element array unchecked, so it must be 0 to 6.
    m_levels[kind][size_t(level)] = spec;
    m_levelSet[kind][size_t(level)] = true;
    return *this;
}

SkillTableWriter& SkillTableWriter::Param(uint16_t kind, int level, int n, int32_t value) {
    // Here n must be 0 to 4; the other fields of the block stay as they were.
    m_levels[kind][size_t(level)].param[size_t(n)] = value;
    m_levelSet[kind][size_t(level)] = true;
    return *this;
}

SkillTableWriter& SkillTableWriter::TreeRecord(uint8_t skillClass, uint16_t skill, uint16_t parent, uint8_t point,
                                               uint8_t required) {
    // 7 packed bytes: u8 class, u16 skill, u16 parent, u8 point, u8 required point.
    m_tree.push_back(LeBytes().U8(skillClass).U16(skill).U16(parent).U8(point).U8(required).Str());
    return *this;
}

SkillTableWriter& SkillTableWriter::Text(uint16_t kind, const std::string& column, const std::string& text) {
    m_skills[kind].texts[column] = text;
    return *this;
}

SkillTableWriter& SkillTableWriter::Number(uint16_t kind, const std::string& column, int64_t value) {
    m_skills[kind].numbers[column] = value;
    return *this;
}

std::string SkillTableWriter::SkillBytes() const {
    RecordFileBuilder rows(SkillTableLayout());
    for (const auto& [kind, row] : m_skills) {
        RecordFileBuilder& record =
            rows.Add().Set("Idx", kind).Set("KorName", row.name).Set("Type", row.type).Set("AddPoint", row.addPoint);
        for (const auto& [column, text] : row.texts) record.Set(column, text);
        for (const auto& [column, value] : row.numbers) record.Set(column, value);
    }
    return rows.Bytes();
}

std::string SkillTableWriter::LevelBytes() const {
    // A row: i32 skill index, then seven 424-byte blocks: i32 learn level, u16 casting mana, u16
    // casting time, u16 animation time, u16 mana per second, i32 duration, i32 cooling, 5 x i32 Param,
    // three 128-byte texts.
    std::string out;
    // Only kinds given a Level or Param get a row here; Skill alone adds none.
    for (const auto& [kind, levels] : m_levels) {
        LeBytes row;
        row.I32(kind);
        const auto& set = m_levelSet.at(kind);
        for (size_t g = 0; g < 7; ++g) {
            const SkillLevelSpec& s = levels[g];
            // Block 2, for example, starts at 4 + 2 * 424 = 852, and a full row is 2972 bytes.
            row.At(4 + g * 424);
            // An unset block must be zeroed explicitly, since a default SkillLevelSpec would write
            // learn level 1.
            if (!set[g]) {
                row.Zeros(424);
                continue;
            }
            row.I32(s.learnLevel).U16(s.castingMana).U16(s.castingTime).U16(s.aniTime).U16(s.manaPerSec);
            row.I32(s.duration).I32(s.cooling);
            for (int32_t p : s.param) row.I32(p);
            row.Zeros(3 * 128);
        }
        out += row.Str();
    }
    return out;
}

std::string SkillTableWriter::TreeBytes() const {
    std::string out;
    for (const std::string& r : m_tree) out += r;
    return out;
}

void SkillTableWriter::WriteTo(const TempDataRoot& root) const {
    root.WriteFile("data/skill.bin", SkillBytes());
    root.WriteFile("data/skilllevel.bin", LevelBytes());
    root.WriteFile("skilltree.bin", TreeBytes());
}

bool SkillTableWriter::Load(const TempDataRoot& root) const {
    WriteTo(root);
    // The trees are loaded only if the skill tables load first.
    return LoadSkillTables(root.Path() + "/data/skill.bin", root.Path() + "/data/skilllevel.bin") &&
           LoadSkillTrees(root.Path() + "/skilltree.bin");
}

AffectSkillRecord MakeAffect(uint16_t kind, uint8_t level, uint32_t elapsedMs, uint32_t durationMs, uint32_t caster,
                             uint8_t type) {
    // The named string keeps the 36 bytes alive while the constructor reads them.
    const std::string bytes = AffectRecordBytes(kind, level, elapsedMs, durationMs, caster, type);
    return AffectSkillRecord(reinterpret_cast<const uint8_t*>(bytes.data()));
}

}  // namespace kit
