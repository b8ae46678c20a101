#pragma once
// Item kinds by character class: which classes may use an item kind (a fixed table) and the
// per-class weapon and defence values of "PlayerClassDamage.bin".
#include <cstdint>
#include <map>
#include <set>
#include <string>

class CItemUsableClassTable {
public:
    // The one table, built on first use and never changed.
    static const CItemUsableClassTable& Instance();

    // The class word a character type is stored under.
    static uint32_t ClassWordOf(uint32_t characterType);

    // 1 when the kind has an entry, else -1.
    int HasKind(int kind) const { return m_classes.count(kind) ? 1 : -1; }
    bool IsUsableBy(int kind, uint32_t characterType) const;
    // Armour a script marks for the trinity classes is worn by them besides the classes listed.
    bool IsWearableBy(int kind, uint32_t characterType, bool trinityArmour) const;
    static bool IsWeaponKind(int kind) { return (kind >= 1 && kind <= 12) || (kind >= 233 && kind <= 235); }
    static bool IsArmourKind(int kind) { return (kind >= 13 && kind <= 17) || (kind >= 228 && kind <= 232); }
    bool IsUsableByEveryClass(int kind) const;
    const std::set<uint32_t>* ClassesOf(int kind) const;

private:
    CItemUsableClassTable();
    void Add(std::initializer_list<int> kinds, std::initializer_list<uint32_t> lowWords);

    std::map<int, std::set<uint32_t>> m_classes;
};

struct ClassDamageEntry {
    std::map<int, int16_t> weaponValues;  // by weapon kind
    int16_t physicsDefenceRate = 0;
    int16_t magicDefenceRate = 0;
};

class CPlayerClassDamageTable {
public:
    // Reads folder + "\PlayerClassDamage.bin"; a later record of a class replaces the earlier one.
    explicit CPlayerClassDamageTable(const std::string& folder);
    // 0 for an absent class (or weapon kind).
    int GetPhysicsDefenceRate(int playerClass) const;
    int GetMagicDefenceRate(int playerClass) const;
    int GetShieldValue(int playerClass) const;
    int GetWeaponValue(int playerClass, int weaponKind) const;
    size_t GetCount() const { return m_entries.size(); }

private:
    const ClassDamageEntry* Find(int playerClass) const;
    std::map<int32_t, ClassDamageEntry> m_entries;
};
