/*
 * Loads two tables of per-level values and serves them by key, the first by attribute type and the
 * second by item type. Both Load methods work alike: they empty the map, resolve the columns by
 * name once, then copy the enabled rows. Clearing comes before the file is opened, so a failed
 * load keeps nothing of the earlier content. Find returns a pointer into the map, which a later
 * Load makes invalid.
 */
#include "tables/ReinforceMgr.h"

#include "tables/RuleTableSchemas.h"

ProductReinforceMgr::ProductReinforceMgr() = default;
ProductReinforceMgr::~ProductReinforceMgr() = default;

bool ProductReinforceMgr::Load(const char* path) {
    m_rows.clear();
    CProductReinforceRecordTable table;
    if (!path || table.LoadFileByRecord(path) == 0) return false;
    const TableLayout& layout = table.Layout();
    const int disable = layout.FieldIndex("Disable"), attributeType = layout.FieldIndex("AttributeType"),
              firstValue = layout.FieldIndex("ReinforceValue0");
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        // Disabled rows are dropped before the insert, so they do not block a later enabled row of
        // the same type.
        if (table.GetInt(i, disable) != 0) continue;
        ProductReinforceRecord row;
        row.attributeType = int32_t(table.GetInt(i, attributeType));
        // Only the first value column is looked up by name; the other 29 must follow it directly
        // in the layout.
        for (int v = 0; v < kReinforceLevels; ++v) row.reinforceValue[v] = int32_t(table.GetInt(i, firstValue + v));
        m_rows.emplace(row.attributeType, row);  // the first row of a type stays
    }
    return true;
}

const ProductReinforceRecord* ProductReinforceMgr::Find(int attributeType) const {
    auto it = m_rows.find(attributeType);
    return it == m_rows.end() ? nullptr : &it->second;
}

int ProductReinforceMgr::GetReinforceValue(int attributeType, int level) const {
    if (level < 1 || level > kReinforceLevels) return 0;
    const ProductReinforceRecord* row = Find(attributeType);
    // Levels count from 1 and the array from 0: level 1 reads element 0 and level 30 reads element
    // 29.
    return row ? row->reinforceValue[level - 1] : 0;
}

CItemReinforceMgr::CItemReinforceMgr() = default;
CItemReinforceMgr::~CItemReinforceMgr() = default;

bool CItemReinforceMgr::Load(const char* path) {
    m_rows.clear();
    CItemReinforceRecordTable table;
    if (!path || table.LoadServiceFile(path) == 0) return false;
    const TableLayout& layout = table.Layout();
    const int disable = layout.FieldIndex("Disable"), id = layout.FieldIndex("Id"),
              itemType = layout.FieldIndex("ItemType"), grade = layout.FieldIndex("ProductGrade"),
              resourceType = layout.FieldIndex("ResourceType"), resourceValue = layout.FieldIndex("ResourceValue"),
              attributeType = layout.FieldIndex("Reinforce Attribute Type"),
              firstValue = layout.FieldIndex("AttributeValue0");
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        ItemReinforceRecord row;
        row.disable = int32_t(table.GetInt(i, disable));
        if (row.disable != 0) continue;  // the whole word counts
        row.id = int32_t(table.GetInt(i, id));
        row.itemType = int32_t(table.GetInt(i, itemType));
        row.productGrade = int32_t(table.GetInt(i, grade));
        row.resourceType = int32_t(table.GetInt(i, resourceType));
        row.resourceValue = int32_t(table.GetInt(i, resourceValue));
        row.reinforceAttributeType = int32_t(table.GetInt(i, attributeType));
        for (int v = 0; v < kReinforceLevels; ++v) row.attributeValue[v] = int32_t(table.GetInt(i, firstValue + v));
        // The key is the item type, not the id, so of several enabled rows for one item type the
        // first stays.
        m_rows.emplace(row.itemType, row);
    }
    return true;
}

const ItemReinforceRecord* CItemReinforceMgr::Find(int itemType) const {
    auto it = m_rows.find(itemType);
    return it == m_rows.end() ? nullptr : &it->second;
}
