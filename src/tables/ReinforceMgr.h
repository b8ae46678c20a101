#pragma once
// The two reinforcement tables: what each reinforcement level adds to an attribute
// (ProductReinforce.bin), and how an item type is reinforced (ItemReinforce.bin).
#include "app/base/Singleton.h"

#include <cstdint>
#include <map>

constexpr int kReinforceLevels = 30;

struct ProductReinforceRecord {
    int32_t attributeType = 0;
    int32_t reinforceValue[kReinforceLevels] = {};  // levels 1 to 30
};

struct ItemReinforceRecord {
    int32_t disable = 0;
    int32_t id = 0;
    int32_t itemType = 0;
    int32_t productGrade = 0;
    int32_t resourceType = 0;   // item type of the material consumed
    int32_t resourceValue = 0;  // number of material items consumed
    int32_t reinforceAttributeType = 0;
    int32_t attributeValue[kReinforceLevels] = {};  // levels 1 to 30

    // The value of reinforcement level 1..30; 0 outside (the item is then not reinforced).
    int GetAttributeValue(int level) const {
        return level >= 1 && level <= kReinforceLevels ? attributeValue[level - 1] : 0;
    }
};

class ProductReinforceMgr : public Singleton<ProductReinforceMgr> {
public:
    ProductReinforceMgr();
    virtual ~ProductReinforceMgr();

    // Reads the file record by record (no variant, no redirect). False when it cannot be read or
    // ends inside a record; the table is then empty.
    bool Load(const char* path);
    // 0 for a level outside 1..30 or an absent attribute type.
    int GetReinforceValue(int attributeType, int level) const;
    const ProductReinforceRecord* Find(int attributeType) const;
    int GetCount() const { return int(m_rows.size()); }

private:
    std::map<int, ProductReinforceRecord> m_rows;
};

class CItemReinforceMgr : public Singleton<CItemReinforceMgr> {
public:
    CItemReinforceMgr();
    virtual ~CItemReinforceMgr();

    // Reads the service's variant of the file (with the translators' redirect). False when it
    // cannot be read or ends inside a record; the table is then empty.
    bool Load(const char* path);
    // The row of an item type, null when none.
    const ItemReinforceRecord* Find(int itemType) const;
    int GetCount() const { return int(m_rows.size()); }

private:
    std::map<int, ItemReinforceRecord> m_rows;
};
