#pragma once
// The class skill trees: which skill requires which, per class number 0 to 32 (32 holds the guild
// skills). Read once from "skilltree.bin"; the trees live for the whole run.
#include <cstdint>
#include <list>
#include <map>
#include <string>

constexpr int kSkillTreeCount = 33;

struct SkillTreeRecord {
    uint8_t Class = 0;
    uint16_t SkillIdx = 0;
    uint16_t ParentSkillIdx = 0;  // 0: no parent
    uint8_t Point = 0;
    uint8_t RequiredPoint = 0;
};

struct SkillTree {
    std::map<uint16_t, std::list<uint16_t>> childrenByParent;  // file order
    std::map<uint16_t, std::list<uint16_t>> parentsBySkill;    // file order
    std::map<uint16_t, SkillTreeRecord> nodes;                 // the first record of a skill
};

// Reads the file into the trees (emptied first); false when the file cannot be read, which leaves
// every tree empty.
bool LoadSkillTrees(const std::string& path);
// The application's name for the same load.
inline bool LoadSkillTreeTable(const std::string& path) { return LoadSkillTrees(path); }
void ClearSkillTrees();
// The skills held by all trees together (one per tree record kept).
size_t GetSkillTreeNodeCount();

// Null for a class outside 0-32 or a skill the tree does not hold; a skill that is nobody's
// parent has no children list.
const std::list<uint16_t>* GetParents(int skillClass, uint16_t skill);
const std::list<uint16_t>* GetChildren(int skillClass, uint16_t parentSkill);
const SkillTreeRecord* FindTreeRecord(int skillClass, uint16_t skill);
