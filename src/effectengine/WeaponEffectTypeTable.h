#pragma once
// Which item-map subtype a weapon or a guard item shows, read from two typed definition files
// under the data folder: "weaponseffect.txt" (one subtype per weapon type word) and
// "guarderseffect.txt" (per guard type word a list of subtypes, the slot chosen by item level).
// Both are read on the first question and again while they left nothing usable.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class WeaponEffectTypeTable {
public:
    static constexpr const char* kWeaponFile = "weaponseffect.txt";
    static constexpr const char* kGuardFile = "guarderseffect.txt";

    // The weapon type's subtype code, -1 when the type is not listed.
    int GetWeaponEffectSubType(int itemType);
    // The guard type's subtype at an item level (levels past the level list take its last slot);
    // -1 when the type is not listed or the slot lies beyond its list.
    int GetGuardEffectSubType(int itemType, unsigned level);

    // Readers of one file each; the path is the data root + "\data\" + the file name.
    void LoadWeaponEffects(const char* fileName);
    void LoadGuardEffects(const char* fileName);

    const std::map<int, int>& WeaponMap() const { return m_weapons; }
    const std::vector<int>& LevelList() const { return m_levels; }
    const std::map<int, std::vector<int>>& GuardMap() const { return m_guards; }

private:
    static std::string PathOf(const char* fileName);

    std::map<int, int> m_weapons;
    std::vector<int> m_levels;
    std::map<int, std::vector<int>> m_guards;
};

// The one table of the process, made on the first use and freed at exit.
WeaponEffectTypeTable& GetWeaponEffectTypeTable();
