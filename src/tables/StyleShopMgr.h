#pragma once
// The style shop table (Style.bin): the looks a player or a pet can buy, filed by item type and
// sorted by ID within a type, with the value each style gives a race and sex or a pet kind.
#include "app/base/Singleton.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class EntityScriptManager;

// One Style.bin row.
struct StyleRecord {
    // The value columns in file order: 17 race-and-sex columns ("Human_Man" .. "Trinit_Noir"),
    // then 9 pet columns ("Pet_Speed" .. "Pet_Stat").
    static constexpr int kValueCount = 26;
    static constexpr int kFirstPetValue = 17;

    uint8_t disable = 0;
    int32_t id = 0;
    std::string name;
    std::string korName;
    int32_t itemType = 0;
    int32_t price = 0;
    int32_t values[kValueCount] = {};
};

class CStyleShopMgr : public Singleton<CStyleShopMgr> {
public:
    // Race and pet values come from the entity scripts (a player script's "Race" is its character-type
    // code); without scripts they answer 0.
    explicit CStyleShopMgr(const EntityScriptManager* scripts);
    virtual ~CStyleShopMgr();

    // Rebuilds everything from the file (no redirect, no variant). False when it cannot be read
    // or ends inside a record: the manager then holds no styles.
    bool Load(const char* path);

    // -1 past the last type; a type within range that no row has is added empty and gives 0.
    int GetStyleCount(int type);
    // out is the row, or an empty row whose ID is -1.
    bool GetStyleRecord(int type, int index, StyleRecord& out) const;
    std::string GetStyleName(int type, int index) const;
    int64_t GetStylePrice(int type, int index) const;
    int GetRaceValue(uint32_t playerTypeWord, int type, int index) const;
    int GetPetValue(int petKind, int type, int index) const;
    int64_t GetPetStylePrice(int petKind, int type, int index) const;
    int GetUntypedRaceValue(uint32_t playerTypeWord, int index) const;
    int64_t GetUntypedStylePrice(int index) const;
    std::string GetUntypedStyleName(int index) const;

    // The appearance part a style type changes (0..3), -1 for any other type.
    static int GetTypeIndex(int type);
    // The pet style slot of a pet kind, 0 for any other kind.
    static int GetPetStyleIndex(int petKind);

    int GetTypedStyleCount() const { return m_typedStyleCount; }
    int GetUntypedStyleCount() const { return m_untypedStyleCount; }
    int GetTypeCount() const { return int(m_typedStyles.size()); }
    // The style types (group codes) in ascending order, with the row count of each.
    std::vector<std::pair<int, int>> GetTypeSizes() const {
        std::vector<std::pair<int, int>> sizes;
        for (const auto& [type, rows] : m_typedStyles) sizes.emplace_back(type, int(rows.size()));
        return sizes;
    }

private:
    const StyleRecord* FindRow(int type, int index) const;
    const StyleRecord* FindUntypedRow(int index) const;
    int RaceValueOf(const StyleRecord& row, uint32_t playerTypeWord) const;

    std::map<int, std::vector<StyleRecord>> m_typedStyles;
    std::vector<StyleRecord> m_untypedStyles;
    const EntityScriptManager* m_scripts;
    int m_typedStyleCount = 0;
    int m_untypedStyleCount = 0;
};
