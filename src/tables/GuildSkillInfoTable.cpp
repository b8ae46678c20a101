/*
 * Copies the guild skill records into a map the manager owns, so the record table can go out of
 * scope when loading ends and lookups never touch the file.
 */
#include "tables/GuildSkillInfoTable.h"

#include "tables/SkillTableSchemas.h"

#include <string>

int CGuildSkillInfoTable::Load(const char* dataDirectory) {
    // A null directory returns before the clear, so earlier records stay; a failed read comes
    // after it and leaves the map empty.
    if (!dataDirectory) return 0;
    m_infos.clear();
    CSkillInfoGuildRecordTable table;
    if (!table.LoadFile((std::string(dataDirectory) + "\\SkillInfoGuild.bin").c_str())) return 0;
    const TableLayout& layout = table.Layout();
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        auto integer = [&](const std::string& column) { return table.GetInt(i, layout.FieldIndex(column)); };
        auto info = std::make_unique<CGuildSkillInfo>();
        info->SkillKind = int32_t(integer("Skill Kind"));
        info->Point = int32_t(integer("Point"));
        info->Rank = int32_t(integer("Rank"));
        info->Scroll = int32_t(integer("Scroll"));
        info->CastingCost = integer("Casting Cost");
        info->BuyingPrice = int32_t(integer("Buying Price"));
        // The columns count ranks from 2 and the array from 0: index 0 holds CCostDiscntRank2,
        // index 8 CCostDiscntRank10.
        for (int r = 0; r < 9; ++r) info->CCostDiscntRank[r] = int32_t(integer("CCostDiscntRank" + std::to_string(r + 2)));
        m_infos.emplace(info->SkillKind, std::move(info));
    }
    return 1;
}

const CGuildSkillInfo* CGuildSkillInfoTable::Find(int32_t skillKind) const {
    auto it = m_infos.find(skillKind);
    return it == m_infos.end() ? nullptr : it->second.get();
}
