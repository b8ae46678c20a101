/*
 * Reads the two skill tables into one map ordered by kind and answers lookups from it.
 * LoadSkillTables makes the SkillData entries from the skill records, then fills their levels from
 * the level records, and last builds g_byKind, an array of pointers into the map's nodes.
 * FindSkillData and FindSkillLevelData read that array, while GetSkillCount and ForEachSkillData
 * read the map. The two containers are emptied together, and a change to the map's set of kinds
 * needs the array rebuilt.
 */
#include "Skill/SkillData.h"

#include "tables/SkillTableSchemas.h"

#include <cstring>
#include <map>
#include <vector>

namespace {

std::map<uint16_t, SkillData> g_skills;
// Each kind's record by its number, made once the tables are read: windows ask for the records of
// every shown affect each frame, and the map's walk through its nodes was a quarter of the skill-state
// window's frame.
std::vector<const SkillData*> g_byKind;

// Sizes the array by the highest kind, the map's last key, plus one: with kinds 3 and 10 it gets
// 11 entries, and those without a skill stay null. The pointers hold because a std::map never
// moves its nodes on insertion, but clearing the map ends them.
void IndexKinds() {
    g_byKind.assign(g_skills.empty() ? 0 : size_t(g_skills.rbegin()->first) + 1, nullptr);
    for (const auto& [kind, skill] : g_skills) g_byKind[kind] = &skill;
}

// Copies at most N - 1 bytes and then adds the terminator, so a 40-byte name keeps 39 bytes and
// the rest is dropped.
template <size_t N>
void CopyText(char (&out)[N], std::string_view text) {
    const size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// Field j of level group g: the group-0 column moved by the group's offset, so that groups 5 and 6,
// which have no columns, read the same way.
FieldDesc LevelField(const TableLayout& layout, int g, int j) {
    // Column 0 holds the skill's index, so field j sits at 1 + j: field 2 of group 5 is column 3
    // moved on by five group sizes.
    FieldDesc f = layout.fields[size_t(1 + j)];
    f.offset += uint32_t(g) * kSkillLevelGroupSize;
    return f;
}

void ReadLevel(const TableLayout& layout, const uint8_t* record, int g, SkillLevelData& out) {
    auto integer = [&](int j) { return ReadFieldInt(record, LevelField(layout, g, j)); };
    out.LearnLevel = int32_t(integer(0));
    out.CastingMana = uint16_t(integer(1));
    out.CastingTime = uint16_t(integer(2));
    out.SkillAniTime = uint16_t(integer(3));
    out.ManaPerSec = uint16_t(integer(4));
    out.DurationTime = int32_t(integer(5));
    out.CoolingTime = int32_t(integer(6));
    for (int p = 0; p < 5; ++p) out.Param[p] = int32_t(integer(7 + p));
    CopyText(out.AffectDescription, ReadFieldText(record, LevelField(layout, g, 12)));
    CopyText(out.Description, ReadFieldText(record, LevelField(layout, g, 13)));
    CopyText(out.ExplainFileName, ReadFieldText(record, LevelField(layout, g, 14)));
}

}  // namespace

bool LoadSkillTables(const std::string& skillPath, const std::string& levelPath) {
    g_skills.clear();
    g_byKind.clear();
    CSkillRecordTable skills;
    CSkillLevelRecordTable levels;
    if (!skills.LoadFile(skillPath.c_str()) || !levels.LoadFile(levelPath.c_str())) return false;

    const TableLayout& sl = skills.Layout();
    for (int i = 0; i < skills.GetRecordCount(); ++i) {
        auto integer = [&](const char* column) { return skills.GetInt(i, sl.FieldIndex(column)); };
        auto text = [&](const char* column) { return skills.GetText(i, sl.FieldIndex(column)); };
        SkillData d;
        d.kind = uint16_t(integer("Idx"));
        if (g_skills.count(d.kind)) continue;  // the first record of a kind stays
        CopyText(d.name, text("KorName"));
        CopyText(d.secondName, text("EngName"));
        d.Type = uint8_t(integer("Type"));
        d.SubType = uint8_t(integer("SubType"));
        d.Target = int32_t(integer("Target"));
        d.Range = int32_t(integer("Range"));
        CopyText(d.Description, text("Description"));
        CopyText(d.IconFileName, text("IconFileName"));
        CopyText(d.IconPushFileName, text("IconPushFileName"));
        CopyText(d.IconSmallFileName, text("IconSmallFileName"));
        CopyText(d.IconLargeFileName, text("IconLargeFileName"));
        d.Countinuous_Attack = int32_t(integer("Countinuous_Attack"));
        d.Assistance = int32_t(integer("Assistance"));
        CopyText(d.IconAffectFileName, text("IconAffectFileName"));
        CopyText(d.szAffectDescription, text("szAffectDescription"));
        CopyText(d.IconSmallAffectFile, text("IconSmallAffectFile"));
        d.AddPoint = uint8_t(integer("AddPoint"));
        d.AddPointProbability = int32_t(integer("AddPointProbability"));
        d.AddPointProbability2 = int32_t(integer("AddPointProbability2"));
        d.TimeFlag = uint32_t(integer("TimeFlag"));
        g_skills.emplace(d.kind, d);
    }

    const TableLayout& ll = levels.Layout();
    // A skill without a level record keeps its default levels, whose LearnLevel of 0 means they do
    // not exist. If two records name one skill, the later one overwrites the earlier.
    for (int i = 0; i < levels.GetRecordCount(); ++i) {
        // Kinds are 16-bit: a larger index names no skill.
        const int64_t idx = levels.GetInt(i, 0);
        // Checked before the cast, which would turn 65537 into kind 1.
        if (idx < 0 || idx > 0xFFFF) continue;
        auto it = g_skills.find(uint16_t(idx));
        if (it == g_skills.end()) continue;
        for (int g = 0; g < kSkillLevelCount; ++g) ReadLevel(ll, levels.GetRecord(i), g, it->second.levels[g]);
    }
    IndexKinds();
    return true;
}

void ClearSkillTables() {
    g_skills.clear();
    g_byKind.clear();
}

size_t GetSkillCount() { return g_skills.size(); }

void ForEachSkillData(const std::function<void(const SkillData&)>& visit) {
    for (const auto& [kind, skill] : g_skills) visit(skill);
}

// Null covers two cases: a kind past the highest loaded one, or any kind while the table is empty,
// and a gap between loaded kinds.
const SkillData* FindSkillData(uint16_t kind) { return kind < g_byKind.size() ? g_byKind[kind] : nullptr; }

// A negative level cast to unsigned by a caller arrives as a huge number and is refused. A level
// in range is returned even when its LearnLevel is 0, so callers test that themselves.
const SkillLevelData* FindSkillLevelData(uint16_t kind, unsigned level) {
    if (level >= unsigned(kSkillLevelCount)) return nullptr;
    const SkillData* d = FindSkillData(kind);
    return d ? &d->levels[level] : nullptr;
}

// With both ends included, the ranges are 36865 to 36939 and 41093 to 41155.
bool IsGuildKind(uint16_t kind) { return (kind > 36864 && kind < 36940) || (kind > 41092 && kind <= 41155); }
