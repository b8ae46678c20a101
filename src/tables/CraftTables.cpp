/*
 * Turns table files into in-memory maps for lookup by key. Each Load reads the file into a
 * temporary schema table, finds its columns by name, and copies the wanted rows into the object's
 * own map, so the temporary can go when Load returns. Loading does not clear the map first: a
 * second Load on the same object adds new keys and keeps the old rows.
 */
#include "tables/CraftTables.h"

#include "tables/CraftingTableSchemas.h"

CKeyedRecordTable::~CKeyedRecordTable() = default;

// The pointer refers to a std::map node, so later insertions leave it valid; it dies with the
// table.
const TableRecord* CKeyedRecordTable::FindKey(int64_t key) const {
    auto it = m_records.find(key);
    return it == m_records.end() ? nullptr : &it->second;
}

// An index for which GetRecord gives null files nothing. try_emplace builds the copy only when the
// key is new.
void CKeyedRecordTable::File(int64_t key, const CSchemaTable& table, int index) {
    if (const uint8_t* record = table.GetRecord(index)) m_records.try_emplace(key, table.Layout(), record);
}

int CConversionOptionTable::Load(const char* path) {
    if (!path) return 0;
    CConversionOptionRecordTable table;
    const int read = table.LoadServiceFile(path);
    const int itemId = table.Layout().FieldIndex("ItemId");
    for (int i = 0; i < table.GetRecordCount(); ++i) File(table.GetInt(i, itemId), table, i);
    return read ? 1 : 0;
}

int CDecompositionInfoTable::Load(const char* path) {
    if (!path) return 0;
    CDecompositionInfoRecordTable table;
    // Returning here files nothing from a failed read, whereas the other loaders file the rows
    // they got before returning 0.
    if (table.LoadServiceFile(path) == 0) return 0;
    const int disable = table.Layout().FieldIndex("Disable"), itemId = table.Layout().FieldIndex("ItemId");
    for (int i = 0; i < table.GetRecordCount(); ++i)
        if (table.GetInt(i, disable) == 0) File(table.GetInt(i, itemId), table, i);
    return 1;
}

int CItemRecipeInfoTable::Load(const char* path) {
    if (!path) return 0;
    CItemRecipeInfoRecordTable table;
    const int read = table.LoadFile(path);
    const int recipeItem = table.Layout().FieldIndex("RecipeItem");
    for (int i = 0; i < table.GetRecordCount(); ++i) File(table.GetInt(i, recipeItem), table, i);
    return read ? 1 : 0;
}

int CCraftActionTable::Load(const char* path) {
    if (!path) return 0;
    CCraftActionRecordTable table;
    const int read = table.LoadFile(path);
    const int skillType = table.Layout().FieldIndex("CraftSkillType"),
              actionType = table.Layout().FieldIndex("CraftActionType");
    // Skill type 2 with action type 3 gives key 2 * 256 + 3 = 515. Keys stay distinct while action
    // types lie in 0..255.
    for (int i = 0; i < table.GetRecordCount(); ++i)
        File(KeyOf(int(table.GetInt(i, skillType)), int(table.GetInt(i, actionType))), table, i);
    return read ? 1 : 0;
}

int CRecipeListTable::Load(const char* path) {
    if (!path) return 0;
    CSchemaTable table(RecipeListTableLayout());
    const int read = table.LoadServiceFile(path);
    const int productType = table.Layout().FieldIndex("ProductType");
    for (int i = 0; i < table.GetRecordCount(); ++i) File(table.GetInt(i, productType), table, i);
    return read ? 1 : 0;
}

CCollectGradeTable::~CCollectGradeTable() = default;

int CCollectGradeTable::Load(const char* path) {
    if (!path) return 0;
    CCollectGradeRecordTable table;
    const int read = table.LoadFile(path);
    const int proficiencyMax = table.Layout().FieldIndex("ProficiencyMax"),
              gradeName = table.Layout().FieldIndex("GradeName");
    for (int i = 0; i < table.GetRecordCount(); ++i)
        m_grades.try_emplace(int(table.GetInt(i, gradeName)), int(table.GetInt(i, proficiencyMax)));
    return read ? 1 : 0;
}

int CCollectGradeTable::GetProficiencyMax(int grade) const {
    auto it = m_grades.find(grade);
    return it == m_grades.end() ? -1 : it->second;
}

// With maxima of 100 for grade 2 and 200 for grade 3, proficiency 99 gives 1 and 100 gives 2,
// because the comparison is strict. A missing grade reads as -1, which no proficiency of zero or
// more is below, so it is passed over.
int CCollectGradeTable::GradeOf(int proficiency) const {
    for (int grade = 2; grade <= 6; ++grade)
        if (proficiency < GetProficiencyMax(grade)) return grade - 1;
    return 0;
}
