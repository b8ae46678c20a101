#pragma once
// Achievements (Achieve.bin) and special titles (SpecialTitle.bin), each filed by id. Both files
// are required: the client cannot run without them.
#include "tables/RuleTableSchemas.h"

#include <cstdint>
#include <map>
#include <string>

class CAchieveTitleData {
public:
    CAchieveTitleData() = default;

    // LoadAchievements then LoadSpecialTitles from dataDirectory.
    void Load(const std::string& dataDirectory);
    // Each reads dataDirectory + its file name; a file that cannot be read is reported by name and
    // ends the process with code -1. A repeated id keeps its first record.
    void LoadAchievements(const std::string& dataDirectory);
    void LoadSpecialTitles(const std::string& dataDirectory);

    const TableRecord* FindAchievement(int32_t id) const;
    const TableRecord* FindSpecialTitle(int32_t id) const;
    const std::map<int32_t, TableRecord>& GetAchievements() const { return m_achievements; }
    const std::map<int32_t, TableRecord>& GetSpecialTitles() const { return m_specialTitles; }

private:
    std::map<int32_t, TableRecord> m_achievements;
    std::map<int32_t, TableRecord> m_specialTitles;
};
