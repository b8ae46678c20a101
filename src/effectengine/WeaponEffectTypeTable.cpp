/*
 * Answers which effect subtype an item type shows, from two text files that are read when a
 * question finds their tables empty. Each reader walks numbered groups from 0 and stops at the
 * first missing one, so the numbering must run without holes. Subtype names are turned into codes
 * while reading, and the lookups then use only the maps in memory.
 */
#include "effectengine/WeaponEffectTypeTable.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "app/state/DeveloperTrace.h"
#include "app/state/ScriptText.h"
#include "effectengine/EffectSynthesizer.h"
#include "effectengine/GameEffectTable.h"

#include <cstdio>
#include <string>

namespace {

// "prefix<n>" and "<n>_<i>", indexes in decimal.
std::string Name(const char* prefix, int n) { return prefix + std::to_string(n); }
std::string Name(int n, int i) {
    std::string text = std::to_string(n);
    return AppendNumberSuffix(text, i);
}

}  // namespace

WeaponEffectTypeTable& GetWeaponEffectTypeTable() {
    static WeaponEffectTypeTable table;
    return table;
}

std::string WeaponEffectTypeTable::PathOf(const char* fileName) {
    const std::string root = g_pNuvor3D ? g_pNuvor3D->GetRootPath() : "";
    return root + "\\data\\" + fileName;
}

void WeaponEffectTypeTable::LoadWeaponEffects(const char* fileName) {
    ScriptValueTable file;
    if (!file.LoadFile(PathOf(fileName).c_str())) return;
    for (int group = 0;; ++group) {
        std::string subTypeName;
        // Group 2 takes its subtype name from eftype_2 and its weapon types from 2_0, 2_1 and so
        // on. A missing name ends the reading, while a name without a code skips only its own
        // group.
        if (!file.GetString(Name("eftype_", group), subTypeName) || subTypeName.empty()) break;
        const int code = CGameEffectTable::GetSubTypeCode(subTypeName);
        if (code == -1) continue;
        for (int i = 0;; ++i) {
            int32_t type = 0;
            if (!file.GetInt(Name(group, i), type) || type <= 0) break;
            m_weapons.emplace(type, code);  // a type listed twice keeps its first group
        }
    }
    char line[96];
    std::snprintf(line, sizeof line, "weapon effects: %zu weapon types", m_weapons.size());
    DeveloperTrace(line);
}

void WeaponEffectTypeTable::LoadGuardEffects(const char* fileName) {
    ScriptValueTable file;
    if (!file.LoadFile(PathOf(fileName).c_str())) return;
    int32_t slots = 0;
    // Leaving before the clear below keeps the levels of an earlier read when this one fails.
    if (!file.GetInt("lv", slots) || slots < 1) return;
    // A file that keeps being read again (no guard group in it) would otherwise grow the level
    // list on every question; the answers are the same either way.
    m_levels.clear();
    m_levels.reserve(30);
    for (int i = 0;; ++i) {
        int32_t slot = 0;
        if (!file.GetInt(Name("e_", i), slot)) break;
        m_levels.push_back(slot);
    }
    for (int group = 0;; ++group) {
        int32_t type = 0;
        // A type already known ends the reading instead of being skipped, so a second read never
        // appends to a list filled by the first.
        if (!file.GetInt(Name("t_", group), type) || type <= 0 || m_guards.count(type)) break;
        // The entry is made even if none of its names match; the type then has an empty list and
        // the lookup answers -1.
        std::vector<int>& list = m_guards[type];
        list.reserve(size_t(slots));
        for (int j = 0; j < slots; ++j) {
            std::string subTypeName;
            if (!file.GetString(Name(group, j), subTypeName) || subTypeName.empty()) continue;
            const int code = CGameEffectTable::GetSubTypeCode(subTypeName);
            if (code != -1) list.push_back(code);  // an unmatched name moves the later ones up
        }
    }
    char line[96];
    std::snprintf(line, sizeof line, "guard effects: %zu guard types, %zu levels", m_guards.size(), m_levels.size());
    DeveloperTrace(line);
}

int WeaponEffectTypeTable::GetWeaponEffectSubType(int itemType) {
    if (m_weapons.empty()) LoadWeaponEffects(kWeaponFile);
    const auto it = m_weapons.find(itemType);
    return it == m_weapons.end() ? -1 : it->second;
}

int WeaponEffectTypeTable::GetGuardEffectSubType(int itemType, unsigned level) {
    if (m_levels.empty() || m_guards.empty()) LoadGuardEffects(kGuardFile);
    const auto it = m_guards.find(itemType);
    // The level test also protects back() below, which needs at least one entry.
    if (it == m_guards.end() || m_levels.empty()) return -1;
    // With ten levels, level 12 takes m_levels[9]. The value is a place in the guard type's list,
    // not a subtype, and that list can be shorter than the file's slot count.
    const int slot = level < m_levels.size() ? m_levels[level] : m_levels.back();
    if (slot < 0 || size_t(slot) >= it->second.size()) return -1;
    return it->second[size_t(slot)];
}
