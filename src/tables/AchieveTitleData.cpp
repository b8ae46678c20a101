/*
 * Fills two maps from the two table files and looks records up in them by id. Both loads share
 * LoadById, each with its own table type and map, and both lookups share FindIn, which gives null
 * for an unknown id.
 */
#include "tables/AchieveTitleData.h"

#include "app/DeveloperTrace.h"
#include "platform/Process.h"
#include "tables/CharacterTableSchemas.h"

#include <cstdio>

namespace {

void LoadById(CSchemaTable& table, const std::string& path, const char* key, std::map<int32_t, TableRecord>& into) {
    if (!table.LoadFile(path.c_str())) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        DeveloperTrace(("cannot read " + path).c_str());
        // The loop below needs a loaded table, so this call must not return.
        plat::ExitProcess(-1);
    }
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        TableRecord record(table.Layout(), table.GetRecord(i));
        // std::move is only a cast here, so the id is still read from an intact record; the move
        // happens inside emplace.
        into.emplace(int32_t(record.Int(key)), std::move(record));  // the first record of an id stays
    }
}

// The pointer leads into the map itself, so it is valid only as long as that map keeps the record.
const TableRecord* FindIn(const std::map<int32_t, TableRecord>& map, int32_t id) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

void CAchieveTitleData::Load(const std::string& dataDirectory) {
    LoadAchievements(dataDirectory);
    LoadSpecialTitles(dataDirectory);
}

void CAchieveTitleData::LoadAchievements(const std::string& dataDirectory) {
    CAchieveRecordTable table;
    LoadById(table, dataDirectory + "\\Achieve.bin", "ID", m_achievements);
}

void CAchieveTitleData::LoadSpecialTitles(const std::string& dataDirectory) {
    CSpecialTitleRecordTable table;
    LoadById(table, dataDirectory + "\\SpecialTitle.bin", "ID", m_specialTitles);
}

const TableRecord* CAchieveTitleData::FindAchievement(int32_t id) const { return FindIn(m_achievements, id); }
const TableRecord* CAchieveTitleData::FindSpecialTitle(int32_t id) const { return FindIn(m_specialTitles, id); }
