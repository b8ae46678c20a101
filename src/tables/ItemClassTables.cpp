/*
 * Answers which classes may use an item kind, from a map filled in code, and what weapon and
 * defence values a class has, from a file read in the constructor. Character types are first
 * reduced to class words by ClassWordOf, and the fixed lists are stored in the same form, so a
 * permission check is a plain set lookup. The damage table is keyed by the file's class number
 * instead and does not use class words.
 */
#include "tables/ItemClassTables.h"

#include "tables/TradeTableSchemas.h"

#include <initializer_list>
#include <utility>

namespace {

// Both ClassWordOf and Add set these bits; stored and looked-up words would not compare equal if
// just one did.
constexpr uint32_t kClassWordHigh = 0x17u << 16;
constexpr int kShieldKind = 18;

// Every class of the game, as the low halves of their class words.
constexpr std::initializer_list<uint32_t> kEveryClass = {0x0180, 0x0100, 0x0480, 0x0400, 0x0280, 0x0200, 0x0880,
                                                         0x0800, 0x1080, 0x1000, 0x2080, 0x2000, 0x8080, 0x8000};

// Shield sits among the weapons as kind 18, which lets GetShieldValue go through GetWeaponValue.
const std::pair<int, const char*> kWeaponColumns[] = {
    {1, "Dagger"},        {2, "OneHandSword"},   {3, "OneHandClub"}, {4, "OneHandAxe"}, {5, "TwoHandSword"},
    {6, "TwoHandKatar"},  {7, "TwoHandPollarm"}, {8, "TwoHandZen"},  {9, "OneHandWand"}, {10, "TwoHandStaff"},
    {11, "Bow"},          {12, "CrossBow"},      {18, "Shield"}};

}  // namespace

const CItemUsableClassTable& CItemUsableClassTable::Instance() {
    static const CItemUsableClassTable table;
    return table;
}

uint32_t CItemUsableClassTable::ClassWordOf(uint32_t characterType) {
    // Drops the low seven bits; for types with 0x4000 set, the lowest two then move to bits 5 and
    // 6. So 0x4002 becomes 0x4040 and, with the high half, 0x174040, while 0x0181 becomes
    // 0x170180.
    uint32_t word = characterType & ~0x7Fu;
    if (word & 0x4000u) word |= (characterType & 3u) << 5;
    return word | kClassWordHigh;
}

CItemUsableClassTable::CItemUsableClassTable() {
    // Calls for the same kind add up: kind 3 is named in three of them and ends with six classes.
    Add({1, 2, 53}, kEveryClass);
    Add({53}, {0x4020, 0x4040, 0x4060});
    Add({13, 14, 15, 16, 17, 253}, kEveryClass);
    Add({253}, {0x4040, 0x4060});
    Add({3, 4, 18}, {0x0180, 0x0100});
    Add({11, 12}, {0x0480, 0x0400});
    Add({3, 9, 10, 18}, {0x0280, 0x0200});
    Add({6}, {0x0880, 0x0800});
    Add({3, 4, 5, 7}, {0x1080, 0x1000});
    Add({9, 10}, {0x2080, 0x2000});
    Add({8}, {0x8080, 0x8000});
    Add({228, 229, 230, 231, 232}, {0x4040, 0x4060});
    Add({235}, {0x4040});
    Add({234}, {0x4060});
}

void CItemUsableClassTable::Add(std::initializer_list<int> kinds, std::initializer_list<uint32_t> lowWords) {
    for (int kind : kinds)
        for (uint32_t low : lowWords) m_classes[kind].insert(low | kClassWordHigh);
}

const std::set<uint32_t>* CItemUsableClassTable::ClassesOf(int kind) const {
    auto at = m_classes.find(kind);
    return at == m_classes.end() ? nullptr : &at->second;
}

bool CItemUsableClassTable::IsUsableBy(int kind, uint32_t characterType) const {
    const std::set<uint32_t>* classes = ClassesOf(kind);
    return classes && classes->count(ClassWordOf(characterType)) != 0;
}

bool CItemUsableClassTable::IsWearableBy(int kind, uint32_t characterType, bool trinityArmour) const {
    // A kind without an entry is wearable by anyone, though IsUsableBy refuses it.
    if (HasKind(kind) != 1 || IsUsableBy(kind, characterType)) return true;
    const uint32_t word = ClassWordOf(characterType);
    // Matters for kinds 13 to 17, whose lists lack both words; a 0x4020 word is still refused.
    // Kinds 228 to 232 list both already.
    return trinityArmour && IsArmourKind(kind) && (word == (0x4040u | kClassWordHigh) || word == (0x4060u | kClassWordHigh));
}

bool CItemUsableClassTable::IsUsableByEveryClass(int kind) const {
    const std::set<uint32_t>* classes = ClassesOf(kind);
    // Kind 253 passes with 14 + 2 classes; kinds 13 to 17 hold 14 and do not.
    return classes && classes->size() == 16;
}

CPlayerClassDamageTable::CPlayerClassDamageTable(const std::string& folder) {
    CPlayerClassDamageRecordTable table;
    table.Load((folder + "\\PlayerClassDamage.bin").c_str(), -1);
    const TableLayout& layout = table.Layout();
    // Values are kept as signed 16-bit and the getters read them back as unsigned: 40000 is stored
    // as -25536 and returned as 40000.
    auto column = [&](int i, const char* name) { return int16_t(table.GetInt(i, layout.FieldIndex(name))); };
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        ClassDamageEntry entry;
        for (const auto& [kind, name] : kWeaponColumns) entry.weaponValues[kind] = column(i, name);
        entry.physicsDefenceRate = column(i, "PhysicsDefenceRate");
        entry.magicDefenceRate = column(i, "MagicDefenceRate");
        m_entries[int32_t(table.GetInt(i, layout.FieldIndex("PlayerClass")))] = std::move(entry);
    }
}

const ClassDamageEntry* CPlayerClassDamageTable::Find(int playerClass) const {
    auto at = m_entries.find(playerClass);
    return at == m_entries.end() ? nullptr : &at->second;
}

int CPlayerClassDamageTable::GetPhysicsDefenceRate(int playerClass) const {
    const ClassDamageEntry* entry = Find(playerClass);
    return entry ? uint16_t(entry->physicsDefenceRate) : 0;
}

int CPlayerClassDamageTable::GetMagicDefenceRate(int playerClass) const {
    const ClassDamageEntry* entry = Find(playerClass);
    return entry ? uint16_t(entry->magicDefenceRate) : 0;
}

int CPlayerClassDamageTable::GetWeaponValue(int playerClass, int weaponKind) const {
    const ClassDamageEntry* entry = Find(playerClass);
    if (!entry) return 0;
    auto at = entry->weaponValues.find(weaponKind);
    return at == entry->weaponValues.end() ? 0 : uint16_t(at->second);
}

int CPlayerClassDamageTable::GetShieldValue(int playerClass) const { return GetWeaponValue(playerClass, kShieldKind); }
