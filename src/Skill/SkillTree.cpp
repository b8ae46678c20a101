/*
 * Loads the skill tree table into one fixed array of trees, indexed by class number, and answers
 * parent, child and record lookups from it. A load clears the array, then fills three maps per
 * tree in a single pass. The lookups return pointers into those maps, so a pointer must not be
 * kept across a later load or clear.
 */
#include "Skill/SkillTree.h"

#include "tables/SkillTableSchemas.h"

#include <array>

namespace {

std::array<SkillTree, kSkillTreeCount> g_skillTrees;

const SkillTree* TreeOf(int skillClass) {
    // The range test comes before the cast, as -1 would otherwise become a huge index.
    return skillClass >= 0 && skillClass < kSkillTreeCount ? &g_skillTrees[size_t(skillClass)] : nullptr;
}

template <typename Map, typename Key>
auto FindIn(const Map& map, Key key) -> const typename Map::mapped_type* {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

void ClearSkillTrees() {
    for (SkillTree& tree : g_skillTrees) tree = SkillTree{};
}

bool LoadSkillTrees(const std::string& path) {
    ClearSkillTrees();
    CSkillTreeRecordTable table;
    if (!table.LoadFile(path.c_str())) return false;
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        SkillTreeRecord r;
        r.Class = uint8_t(table.GetInt(i, 0));
        r.SkillIdx = uint16_t(table.GetInt(i, 1));
        r.ParentSkillIdx = uint16_t(table.GetInt(i, 2));
        r.Point = uint8_t(table.GetInt(i, 3));
        r.RequiredPoint = uint8_t(table.GetInt(i, 4));
        if (r.Class >= kSkillTreeCount) continue;  // belongs to no tree
        SkillTree& tree = g_skillTrees[r.Class];
        // emplace keeps a skill's first record, while the lists below gain a link from each row
        // with a parent: rows (5, parent 2) and (5, parent 3) give one node and the parents 2, 3.
        tree.nodes.emplace(r.SkillIdx, r);
        if (r.ParentSkillIdx == 0) continue;
        tree.childrenByParent[r.ParentSkillIdx].push_back(r.SkillIdx);
        tree.parentsBySkill[r.SkillIdx].push_back(r.ParentSkillIdx);
    }
    return true;
}

size_t GetSkillTreeNodeCount() {
    size_t n = 0;
    for (const SkillTree& tree : g_skillTrees) n += tree.nodes.size();
    return n;
}

const std::list<uint16_t>* GetParents(int skillClass, uint16_t skill) {
    const SkillTree* tree = TreeOf(skillClass);
    return tree ? FindIn(tree->parentsBySkill, skill) : nullptr;
}

const std::list<uint16_t>* GetChildren(int skillClass, uint16_t parentSkill) {
    const SkillTree* tree = TreeOf(skillClass);
    return tree ? FindIn(tree->childrenByParent, parentSkill) : nullptr;
}

const SkillTreeRecord* FindTreeRecord(int skillClass, uint16_t skill) {
    const SkillTree* tree = TreeOf(skillClass);
    return tree ? FindIn(tree->nodes, skill) : nullptr;
}
