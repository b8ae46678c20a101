#include "tables/ExpTable.h"

#include "tables/RuleTableSchemas.h"

#include <string>

CExpTable* g_pExpTable = nullptr;

CExpTable::CExpTable(const char* dataDirectory) {
    const std::string path = std::string(dataDirectory ? dataDirectory : "") + "\\Exp.bin";
    CExpRecordTable table;
    // Records read before a damaged tail are still used.
    table.LoadServiceFile(path.c_str());
    const TableLayout& layout = table.Layout();
    const int level = layout.FieldIndex("Level"), playerExp = layout.FieldIndex("PlayerExp"),
              monsterExp = layout.FieldIndex("MonsterExp"), attributes = layout.FieldIndex("AttributeType0"),
              options = layout.FieldIndex("OptionType0"), skillResist = layout.FieldIndex("SkillResist"),
              equipLevel = layout.FieldIndex("EquipLevel");
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        auto info = std::make_unique<CExpLevelInfo>();
        info->level = int16_t(table.GetInt(i, level));
        info->playerExp = table.GetInt(i, playerExp);
        int32_t* const values[] = {&info->monsterExp,  &info->maxExp,        &info->maxExpDan,
                                   &info->productExp,  &info->craftPoint,    &info->boosterRate,
                                   &info->reinforceRate, &info->giveStatusPoint};
        for (int v = 0; v < 8; ++v) *values[v] = int32_t(table.GetInt(i, monsterExp + v));
        for (int k = 0; k < 2; ++k) {
            info->attributeType[k] = int32_t(table.GetInt(i, attributes + 2 * k));
            info->attributeValue[k] = int32_t(table.GetInt(i, attributes + 2 * k + 1));
            info->optionType[k] = int32_t(table.GetInt(i, options + 2 * k));
            info->optionValue[k] = int32_t(table.GetInt(i, options + 2 * k + 1));
        }
        info->skillResist = int32_t(table.GetInt(i, skillResist));
        info->equipLevel = int32_t(table.GetInt(i, equipLevel));
        const int16_t key = info->level;
        m_levels[key] = std::move(info);  // a later record of a level replaces the earlier one
    }
}

CExpTable::~CExpTable() = default;

const CExpLevelInfo* CExpTable::FindLevel(int level) const {
    if (level < INT16_MIN || level > INT16_MAX) return nullptr;
    auto it = m_levels.find(int16_t(level));
    return it == m_levels.end() ? nullptr : it->second.get();
}

const CExpLevelInfo* CExpTable::GetLevelInfo(int level) const {
    if (const CExpLevelInfo* own = FindLevel(level)) return own;
    auto first = m_levels.find(1);
    return first == m_levels.end() ? nullptr : first->second.get();
}
