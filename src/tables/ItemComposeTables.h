#pragma once
// The crafting side's item data: composition ("ItemCom.bin" with its grade-up and plus-rate
// tables), combination and upgrade recipes, option combinations, item sets and set advances.
#include "item/ItemScript.h"
#include "tables/RuleTableSchemas.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>


struct ItemComPlusRate {
    int32_t totalSellPrice = 0, choiceRate = 0, gradeUpRate = 0;
};

class CItemComData {
public:
    static CItemComData& GetInstance();
    virtual ~CItemComData() = default;

    // Empties the data and reads dataRoot + each name; false at the first file that cannot be read or
    // the first repeated key (what was filed before stays).
    bool Load(const std::string& dataRoot, const char* itemComFile, const char* gradeUpFile, const char* plusRateFile);
    // The composition table's name under the data root for a service index.
    static const char* ItemComFileName(int serviceIndex);
    void Clear();

    bool IsMaterial(int itemType) const;
    bool IsAddItem(int itemType) const;
    // Whether the two items form a combination; plusFlag: "PlusRate" is 1 on the first matching
    // record without an added item.
    bool FindCombination(int itemA, int itemB, bool* plusFlag) const;
    bool MatchesAddItem(int material, int addItem) const;
    // The "Id" of the first combination of the two items with that added item; -1 when none.
    int FindCombinationWithAddItem(int itemA, int itemB, int addItem, bool* plusFlag) const;
    // The record of the largest price not above totalSellPrice; zeros when none.
    void GetPlusRate(int totalSellPrice, ItemComPlusRate* out) const;
    const TableRecord* FindCombinationRecord(int id) const;
    // The grade-up item of a basic item; 0 when none.
    int GetGradeUpItem(int basicItem) const;

private:
    CItemComData() = default;
    static bool Matches(const TableRecord& record, int itemA, int itemB);

    std::map<int32_t, TableRecord> m_combinations;
    std::map<int32_t, int32_t> m_gradeUps;
    std::map<int32_t, ItemComPlusRate> m_plusRates;
    std::vector<int32_t> m_materials;
    std::vector<int32_t> m_addItems;
};

class CSetItemAdvanceEntry {
public:
    static constexpr int kSteps = 10;
    static constexpr int kBonuses = 5;
    virtual ~CSetItemAdvanceEntry() = default;
    int32_t id = 0;
    std::string name, koreanName;
    int32_t isOptionUse = 0;
    int32_t description = 0, up = 0, down = 0, helmet = 0, gloves = 0, boots = 0;
    int32_t weapon = 0, shield = 0, acc[4] = {};
    std::string iconFileName;
    int32_t setType = 0, setItemNum = 0;
    std::array<std::string, kSteps * kBonuses> attributeNames;  // "IAT_" names, step by step
    std::array<int32_t, kSteps * kBonuses> attributeValues{};
};

class CSetItemAdvanceScriptManager {
public:
    // Reads dataDirectory + "\ItemSetAdvance.bin"; a file that cannot be read leaves it empty.
    explicit CSetItemAdvanceScriptManager(const std::string& dataDirectory);
    virtual ~CSetItemAdvanceScriptManager() = default;
    const CSetItemAdvanceEntry* FindSet(int id) const;
    // The sets of category 3, 4 or 11 by ascending id; null for another category.
    const std::vector<const CSetItemAdvanceEntry*>* GetSetsOfCategory(int category) const;
    // The "IAT_" name conversions the set bonuses are stored with (no state of the table).
    static int32_t AttributeTypeFromName(const char* name);
    static std::string AttributeNameFromType(int32_t number);

private:
    std::vector<std::unique_ptr<CSetItemAdvanceEntry>> m_owned;  // replaced entries are freed with the table
    std::map<int32_t, const CSetItemAdvanceEntry*> m_sets;
    std::map<int, std::vector<const CSetItemAdvanceEntry*>> m_lists;
};

struct CombinationEntry {
    int32_t makeItem = 0, material1 = 0, material2 = 0, set = 0, successRate = 0;
    int64_t cost = 0;
};
using CombinationList = std::vector<const CombinationEntry*>;

// ItemCombination.bin and IUpgrade.bin share their shape; the kinds and categories they file by differ.
class CCombinationRecipeTable {
public:
    virtual ~CCombinationRecipeTable() = default;
    void Add(const CombinationEntry& entry);
    const CombinationEntry* FindByMakeItem(int makeItem) const;
    const CombinationList* GetBySet(int set) const;
    // categoryA or categoryB: the list of that kind; null otherwise.
    const CombinationList* GetByKind(int kind, int category) const;

protected:
    CCombinationRecipeTable(const ItemScriptLookup& scripts, int categoryA, int categoryB,
                            bool (*acceptsKind)(int kind));

    ItemScriptLookup m_scripts;
    int m_categoryA, m_categoryB;
    bool (*m_acceptsKind)(int kind);
    std::vector<std::unique_ptr<CombinationEntry>> m_entries;
    std::map<int32_t, const CombinationEntry*> m_byMakeItem;
    std::map<int32_t, CombinationList> m_bySet;
    std::map<int32_t, CombinationList> m_byKindA, m_byKindB;
};

class CItemCombinationTable : public CCombinationRecipeTable {
public:
    // Reads folder + "\ItemCombination.bin" (service variant first).
    CItemCombinationTable(const std::string& folder, const ItemScriptLookup& scripts);
};

class CItemUpgradeTable : public CCombinationRecipeTable {
public:
    // Reads folder + "\IUpgrade.bin" (service variant first).
    CItemUpgradeTable(const std::string& folder, const ItemScriptLookup& scripts);
};

struct OptionCombinationEntry {
    int32_t makeItem = 0, material = 0, materialCount = 0, grade = 0, successRate = 0, cost = 0;
};

class CItemOptionCombinationTable {
public:
    // Reads folder + "\ItemOptionCombination.bin" (service variant first).
    explicit CItemOptionCombinationTable(const std::string& folder);
    void Add(const OptionCombinationEntry& entry);
    const std::vector<const OptionCombinationEntry*>* GetByGrade(int grade) const;
    const OptionCombinationEntry* FindByMakeItem(int makeItem) const;

private:
    std::vector<std::unique_ptr<OptionCombinationEntry>> m_entries;
    std::map<int32_t, const OptionCombinationEntry*> m_byMakeItem;
    std::map<int32_t, std::vector<const OptionCombinationEntry*>> m_byGrade;
};

class CItemSetInfo {
public:
    virtual ~CItemSetInfo() = default;
    int32_t id = 0;
    std::string name, koreanName;
    int32_t category = 0, up = 0, down = 0, helmet = 0, gloves = 0, boots = 0;
    std::string iconFileName;
    int32_t trinityArmorRecipe = 0;
};
using ItemSetList = std::vector<const CItemSetInfo*>;

class CSetItemScriptManager {
public:
    // Reads folder + "\ItemSet.bin".
    explicit CSetItemScriptManager(const std::string& folder);
    virtual ~CSetItemScriptManager() = default;
    const CItemSetInfo* FindSet(int id) const;
    // Category 3, 4 or 11; null otherwise.
    const ItemSetList* GetSetsOfCategory(int category) const;
    const ItemSetList* GetSetsOfCategoryByRecipe(int category, bool withRecipe) const;

private:
    struct CategoryLists {
        ItemSetList all, without, with;
    };
    const CategoryLists* Lists(int category) const;

    std::vector<std::unique_ptr<CItemSetInfo>> m_owned;  // replaced sets stay in their lists until the table goes
    std::map<int32_t, const CItemSetInfo*> m_byId;
    std::map<int, CategoryLists> m_lists;  // 3, 4, 11
};
