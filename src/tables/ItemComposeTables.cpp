#include "tables/ItemComposeTables.h"

#include "item/ItemAttributes.h"
#include "tables/CraftingTableSchemas.h"
#include "tables/ItemAttributeNames.h"

#include <algorithm>

namespace {

int32_t ComposeColumn(const CSchemaTable& table, int index, const std::string& column) {
    return int32_t(table.GetInt(index, table.Layout().FieldIndex(column)));
}

void AppendOnce(std::vector<int32_t>& list, int32_t value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

bool Contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

template <typename Map>
const typename Map::mapped_type* Found(const Map& map, int key) {
    auto at = map.find(key);
    return at == map.end() ? nullptr : &at->second;
}

bool IsSetCategory(int category) { return category == 3 || category == 4 || category == 11; }

}  // namespace

CItemComData& CItemComData::GetInstance() {
    static CItemComData data;
    return data;
}

const char* CItemComData::ItemComFileName(int serviceIndex) {
    return serviceIndex == 10 || serviceIndex == 11 || serviceIndex == 13 ? "\\data\\ItemCom_h.bin" : "\\data\\ItemCom.bin";
}

void CItemComData::Clear() {
    m_combinations.clear();
    m_gradeUps.clear();
    m_plusRates.clear();
    m_materials.clear();
    m_addItems.clear();
}

bool CItemComData::Load(const std::string& dataRoot, const char* itemComFile, const char* gradeUpFile,
                        const char* plusRateFile) {
    Clear();
    CSchemaTable combinations(ItemComTableLayout());
    if (!itemComFile || !combinations.LoadFile((dataRoot + itemComFile).c_str())) return false;
    m_materials.reserve(size_t(combinations.GetRecordCount()) * 2);
    m_addItems.reserve(size_t(combinations.GetRecordCount()));
    for (int i = 0; i < combinations.GetRecordCount(); ++i) {
        if (ComposeColumn(combinations, i, "Disable") != 0) continue;
        const int32_t id = ComposeColumn(combinations, i, "Id");
        if (m_combinations.count(id)) return false;
        m_combinations.try_emplace(id, combinations.Layout(), combinations.GetRecord(i));
        const int32_t material1 = ComposeColumn(combinations, i, "Material1"), material2 = ComposeColumn(combinations, i, "Material2");
        AppendOnce(m_materials, material1);
        if (material2 != material1) AppendOnce(m_materials, material2);
        AppendOnce(m_addItems, ComposeColumn(combinations, i, "AddItem"));
    }
    CSchemaTable gradeUps(ItemComGradeUpTableLayout());
    if (!gradeUpFile || !gradeUps.LoadFile((dataRoot + gradeUpFile).c_str())) return false;
    for (int i = 0; i < gradeUps.GetRecordCount(); ++i)
        if (!m_gradeUps.try_emplace(ComposeColumn(gradeUps, i, "BasicItem"), ComposeColumn(gradeUps, i, "GradeUpItem")).second)
            return false;
    CSchemaTable plusRates(ItemComPlusRateTableLayout());
    if (!plusRateFile || !plusRates.LoadFile((dataRoot + plusRateFile).c_str())) return false;
    for (int i = 0; i < plusRates.GetRecordCount(); ++i) {
        const ItemComPlusRate rate{ComposeColumn(plusRates, i, "TotalSellPrice"), ComposeColumn(plusRates, i, "ChoiceRate"),
                                   ComposeColumn(plusRates, i, "GradeUpRate")};
        if (!m_plusRates.try_emplace(rate.totalSellPrice, rate).second) return false;
    }
    return true;
}

bool CItemComData::IsMaterial(int itemType) const { return Contains(m_materials, itemType); }
bool CItemComData::IsAddItem(int itemType) const { return Contains(m_addItems, itemType); }

bool CItemComData::Matches(const TableRecord& record, int itemA, int itemB) {
    const int64_t material1 = record.Int("Material1"), material2 = record.Int("Material2");
    return (material1 == itemA && material2 == itemB) || (material1 == itemB && material2 == itemA);
}

bool CItemComData::FindCombination(int itemA, int itemB, bool* plusFlag) const {
    if (plusFlag) *plusFlag = false;
    bool found = false;
    for (const auto& [id, record] : m_combinations) {
        if (!Matches(record, itemA, itemB)) continue;
        found = true;
        if (record.Int("AddItem") < 1) {
            if (plusFlag) *plusFlag = record.Int("PlusRate") == 1;
            return true;
        }
    }
    return found;
}

bool CItemComData::MatchesAddItem(int material, int addItem) const {
    for (const auto& [id, record] : m_combinations)
        if (record.Int("AddItem") == addItem && (record.Int("Material1") == material || record.Int("Material2") == material))
            return true;
    return false;
}

int CItemComData::FindCombinationWithAddItem(int itemA, int itemB, int addItem, bool* plusFlag) const {
    if (plusFlag) *plusFlag = false;
    for (const auto& [id, record] : m_combinations) {
        if (record.Int("AddItem") != addItem || !Matches(record, itemA, itemB)) continue;
        if (plusFlag) *plusFlag = record.Int("PlusRate") == 1;
        return id;
    }
    return -1;
}

void CItemComData::GetPlusRate(int totalSellPrice, ItemComPlusRate* out) const {
    if (!out) return;
    *out = ItemComPlusRate{};
    auto above = m_plusRates.upper_bound(totalSellPrice);
    if (above == m_plusRates.begin()) return;
    *out = std::prev(above)->second;
}

const TableRecord* CItemComData::FindCombinationRecord(int id) const { return Found(m_combinations, id); }

int CItemComData::GetGradeUpItem(int basicItem) const {
    const int32_t* item = Found(m_gradeUps, basicItem);
    return item ? *item : 0;
}

CSetItemAdvanceScriptManager::CSetItemAdvanceScriptManager(const std::string& dataDirectory) {
    CSchemaTable table(ItemSetAdvanceTableLayout());
    table.LoadFile((dataDirectory + "\\ItemSetAdvance.bin").c_str());
    const TableLayout& layout = table.Layout();
    auto text = [&](int i, const char* column) { return std::string(table.GetText(i, layout.FieldIndex(column))); };
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        if (ComposeColumn(table, i, "Disable") != 0) continue;
        auto entry = std::make_unique<CSetItemAdvanceEntry>();
        entry->id = ComposeColumn(table, i, "Id");
        entry->name = text(i, "Name");
        entry->koreanName = text(i, "KoreanName");
        entry->isOptionUse = ComposeColumn(table, i, "IsOptionUse");
        entry->description = ComposeColumn(table, i, "Description");
        entry->up = ComposeColumn(table, i, "Up");
        entry->down = ComposeColumn(table, i, "Down");
        entry->helmet = ComposeColumn(table, i, "Helmet");
        entry->gloves = ComposeColumn(table, i, "Gloves");
        entry->boots = ComposeColumn(table, i, "Boots");
        entry->weapon = ComposeColumn(table, i, "WEAPONE");
        entry->shield = ComposeColumn(table, i, "SHIELD");
        for (int a = 0; a < 4; ++a) entry->acc[a] = ComposeColumn(table, i, "ACC" + std::to_string(a + 1));
        entry->iconFileName = text(i, "IconFileName");
        entry->setType = ComposeColumn(table, i, "SET_TYPE");
        entry->setItemNum = ComposeColumn(table, i, "SET_ITEM_NUM");
        for (int step = 0; step < CSetItemAdvanceEntry::kSteps; ++step)
            for (int bonus = 0; bonus < CSetItemAdvanceEntry::kBonuses; ++bonus) {
                const std::string suffix = std::to_string(step) + "_" + std::to_string(bonus);
                const size_t at = size_t(step * CSetItemAdvanceEntry::kBonuses + bonus);
                entry->attributeNames[at] = CSetItemAdvanceScriptManager::AttributeNameFromType(ComposeColumn(table, i, "ITEMSETTYPE" + suffix));
                entry->attributeValues[at] = ComposeColumn(table, i, "ITEMSETVALUE" + suffix);
            }
        m_sets[entry->id] = entry.get();
        if (IsSetCategory(entry->description)) m_lists[entry->description].push_back(entry.get());
        m_owned.push_back(std::move(entry));
    }
    for (auto& [category, list] : m_lists)
        std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->id < b->id; });
}

int32_t CSetItemAdvanceScriptManager::AttributeTypeFromName(const char* name) { return ::AttributeTypeFromName(name); }

std::string CSetItemAdvanceScriptManager::AttributeNameFromType(int32_t number) {
    return ::AttributeNameFromType(number);
}

const CSetItemAdvanceEntry* CSetItemAdvanceScriptManager::FindSet(int id) const {
    auto at = m_sets.find(id);
    return at == m_sets.end() ? nullptr : at->second;
}

const std::vector<const CSetItemAdvanceEntry*>* CSetItemAdvanceScriptManager::GetSetsOfCategory(int category) const {
    return IsSetCategory(category) ? Found(m_lists, category) : nullptr;
}

CCombinationRecipeTable::CCombinationRecipeTable(const ItemScriptLookup& scripts, int categoryA, int categoryB,
                                                 bool (*acceptsKind)(int kind))
    : m_scripts(scripts), m_categoryA(categoryA), m_categoryB(categoryB), m_acceptsKind(acceptsKind) {}

void CCombinationRecipeTable::Add(const CombinationEntry& entry) {
    m_entries.push_back(std::make_unique<CombinationEntry>(entry));
    const CombinationEntry* filed = m_entries.back().get();
    m_byMakeItem.try_emplace(filed->makeItem, filed);
    if (filed->set > 0) {
        m_bySet[filed->set].push_back(filed);
        return;
    }
    CItemScript* script = m_scripts ? m_scripts(filed->makeItem) : nullptr;
    if (!script) return;
    const int kind = script->GetAttribute(IAT_ITEM_TYPE);
    if (!m_acceptsKind(kind)) return;
    const int category = script->GetAttribute(IAT_DESCRIPTION);
    if (category == m_categoryA)
        m_byKindA[kind].push_back(filed);
    else if (category == m_categoryB)
        m_byKindB[kind].push_back(filed);
}

const CombinationEntry* CCombinationRecipeTable::FindByMakeItem(int makeItem) const {
    auto at = m_byMakeItem.find(makeItem);
    return at == m_byMakeItem.end() ? nullptr : at->second;
}

const CombinationList* CCombinationRecipeTable::GetBySet(int set) const { return Found(m_bySet, set); }

const CombinationList* CCombinationRecipeTable::GetByKind(int kind, int category) const {
    if (category == m_categoryA) return Found(m_byKindA, kind);
    if (category == m_categoryB) return Found(m_byKindB, kind);
    return nullptr;
}

namespace {

bool CombinationKind(int kind) {
    return (kind >= 1 && kind <= 12) || kind == 18 || (kind >= 24 && kind <= 27) || (kind >= 82 && kind <= 84) ||
           (kind >= 233 && kind <= 235);
}

bool UpgradeKind(int kind) { return (kind >= 1 && kind <= 12) || kind == 18 || (kind >= 233 && kind <= 235); }

}  // namespace

CItemCombinationTable::CItemCombinationTable(const std::string& folder, const ItemScriptLookup& scripts)
    : CCombinationRecipeTable(scripts, 3, 4, CombinationKind) {
    CSchemaTable table(ItemCombinationTableLayout());
    table.LoadServiceFile((folder + "\\ItemCombination.bin").c_str());
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        if (ComposeColumn(table, i, "Disable") != 0) continue;
        Add(CombinationEntry{ComposeColumn(table, i, "MakeItem"), ComposeColumn(table, i, "Material1"), ComposeColumn(table, i, "Material2"),
                             ComposeColumn(table, i, "Set"), ComposeColumn(table, i, "SuccessRate"),
                             table.GetInt(i, table.Layout().FieldIndex("Cost"))});
    }
}

CItemUpgradeTable::CItemUpgradeTable(const std::string& folder, const ItemScriptLookup& scripts)
    : CCombinationRecipeTable(scripts, 11, 21, UpgradeKind) {
    CSchemaTable table(IUpgradeTableLayout());
    table.LoadServiceFile((folder + "\\IUpgrade.bin").c_str());
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        if (ComposeColumn(table, i, "Disable") != 0) continue;
        Add(CombinationEntry{ComposeColumn(table, i, "MakeItem"), ComposeColumn(table, i, "Material"),
                             ComposeColumn(table, i, "MaterialItemType"), ComposeColumn(table, i, "Set"),
                             ComposeColumn(table, i, "Success Rate"), table.GetInt(i, table.Layout().FieldIndex("Cost"))});
    }
}

CItemOptionCombinationTable::CItemOptionCombinationTable(const std::string& folder) {
    CSchemaTable table(ItemOptionCombinationTableLayout());
    table.LoadServiceFile((folder + "\\ItemOptionCombination.bin").c_str());
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        if (ComposeColumn(table, i, "Disable") != 0) continue;
        Add(OptionCombinationEntry{ComposeColumn(table, i, "MakeItem"), ComposeColumn(table, i, "Material"),
                                   ComposeColumn(table, i, "MaterialCount"), ComposeColumn(table, i, "Grade"),
                                   ComposeColumn(table, i, "SuccessRate"), ComposeColumn(table, i, "Cost")});
    }
}

void CItemOptionCombinationTable::Add(const OptionCombinationEntry& entry) {
    m_entries.push_back(std::make_unique<OptionCombinationEntry>(entry));
    const OptionCombinationEntry* filed = m_entries.back().get();
    m_byGrade[filed->grade].push_back(filed);
    m_byMakeItem.try_emplace(filed->makeItem, filed);
}

const std::vector<const OptionCombinationEntry*>* CItemOptionCombinationTable::GetByGrade(int grade) const {
    return Found(m_byGrade, grade);
}

const OptionCombinationEntry* CItemOptionCombinationTable::FindByMakeItem(int makeItem) const {
    auto at = m_byMakeItem.find(makeItem);
    return at == m_byMakeItem.end() ? nullptr : at->second;
}

CSetItemScriptManager::CSetItemScriptManager(const std::string& folder) {
    CSchemaTable table(ItemSetTableLayout());
    table.LoadFile((folder + "\\ItemSet.bin").c_str());
    const TableLayout& layout = table.Layout();
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        if (ComposeColumn(table, i, "Disable") != 0) continue;
        auto set = std::make_unique<CItemSetInfo>();
        set->id = ComposeColumn(table, i, "Id");
        set->name = std::string(table.GetText(i, layout.FieldIndex("Name")));
        set->koreanName = std::string(table.GetText(i, layout.FieldIndex("KoreanName")));
        set->category = ComposeColumn(table, i, "Description");
        set->up = ComposeColumn(table, i, "Up");
        set->down = ComposeColumn(table, i, "Down");
        set->helmet = ComposeColumn(table, i, "Helmet");
        set->gloves = ComposeColumn(table, i, "Gloves");
        set->boots = ComposeColumn(table, i, "Boots");
        set->iconFileName = std::string(table.GetText(i, layout.FieldIndex("IconFileName")));
        set->trinityArmorRecipe = ComposeColumn(table, i, "TrinityArmorRecipe");
        m_byId[set->id] = set.get();
        if (IsSetCategory(set->category)) {
            CategoryLists& lists = m_lists[set->category];
            lists.all.push_back(set.get());
            (set->trinityArmorRecipe != 0 ? lists.with : lists.without).push_back(set.get());
        }
        m_owned.push_back(std::move(set));
    }
    auto byId = [](const CItemSetInfo* a, const CItemSetInfo* b) { return a->id < b->id; };
    for (auto& [category, lists] : m_lists)
        for (ItemSetList* list : {&lists.all, &lists.without, &lists.with}) std::stable_sort(list->begin(), list->end(), byId);
}

const CItemSetInfo* CSetItemScriptManager::FindSet(int id) const {
    auto at = m_byId.find(id);
    return at == m_byId.end() ? nullptr : at->second;
}

const CSetItemScriptManager::CategoryLists* CSetItemScriptManager::Lists(int category) const {
    return IsSetCategory(category) ? Found(m_lists, category) : nullptr;
}

const ItemSetList* CSetItemScriptManager::GetSetsOfCategory(int category) const {
    const CategoryLists* lists = Lists(category);
    return lists ? &lists->all : nullptr;
}

const ItemSetList* CSetItemScriptManager::GetSetsOfCategoryByRecipe(int category, bool withRecipe) const {
    const CategoryLists* lists = Lists(category);
    return lists ? (withRecipe ? &lists->with : &lists->without) : nullptr;
}
