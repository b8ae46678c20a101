#pragma once
// The crafting lookup tables: option conversion, decomposition, item recipes, craft actions and
// collect grades. Each keeps a copy of every filed record under its key; a later record of a key
// already filed is dropped.
#include "tables/RuleTableSchemas.h"

#include <cstdint>
#include <map>

class CKeyedRecordTable {
public:
    virtual ~CKeyedRecordTable();
    int GetCount() const { return int(m_records.size()); }

protected:
    const TableRecord* FindKey(int64_t key) const;
    // Files record index of table under key unless the key is already there.
    void File(int64_t key, const CSchemaTable& table, int index);

    std::map<int64_t, TableRecord> m_records;
};

// ConverstionOptionInfo.bin by "ItemId".
class CConversionOptionTable : public CKeyedRecordTable {
public:
    // 0 for no path or a file that could not be read (what was read is filed); otherwise 1.
    int Load(const char* path);
    const TableRecord* Find(int itemId) const { return FindKey(itemId); }
};

// DecompositionInfo.bin by "ItemId", enabled rows only.
class CDecompositionInfoTable : public CKeyedRecordTable {
public:
    // 0 for no path or a file that cannot be read or ends inside a record.
    int Load(const char* path);
    const TableRecord* Find(int itemId) const { return FindKey(itemId); }
};

// itemrecipeinfo.bin by "RecipeItem".
class CItemRecipeInfoTable : public CKeyedRecordTable {
public:
    // 0 for no path or a file that could not be read (what was read is filed); otherwise 1.
    int Load(const char* path);
    const TableRecord* Find(int recipeItem) const { return FindKey(recipeItem); }
};

// CraftAction.bin by "CraftActionType" + 256 x "CraftSkillType".
class CCraftActionTable : public CKeyedRecordTable {
public:
    static int64_t KeyOf(int craftSkillType, int craftActionType) {
        return int64_t(craftActionType) + int64_t(craftSkillType) * 256;
    }
    // 0 for no path or a file that could not be read (what was read is filed); otherwise 1.
    int Load(const char* path);
    const TableRecord* Find(int craftSkillType, int craftActionType) const {
        return FindKey(KeyOf(craftSkillType, craftActionType));
    }
};

// RecipeList.bin by "ProductType", for the recipe sort list.
class CRecipeListTable : public CKeyedRecordTable {
public:
    // 0 for no path or a file that could not be read; otherwise 1.
    int Load(const char* path);
    const TableRecord* Find(int productType) const { return FindKey(productType); }
};

// CollectGrade.bin: grade number ("GradeName") -> the proficiency that ends it.
class CCollectGradeTable {
public:
    virtual ~CCollectGradeTable();
    // 0 for no path or a file that could not be read; otherwise 1.
    int Load(const char* path);
    // -1 for a grade not in the table.
    int GetProficiencyMax(int grade) const;
    // The gathering grade of a proficiency: n - 1 for the first grade n of 2..6 whose maximum is
    // above it, 0 when none is.
    int GradeOf(int proficiency) const;
    int GetCount() const { return int(m_grades.size()); }

private:
    std::map<int, int> m_grades;
};
