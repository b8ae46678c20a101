#pragma once
// Experience by character level (Exp.bin): what each level needs and gives.
#include <cstdint>
#include <map>
#include <memory>

class CExpLevelInfo {
public:
    virtual ~CExpLevelInfo() = default;

    int16_t level = 0;
    int64_t playerExp = 0;
    int32_t monsterExp = 0;
    int32_t maxExp = 0;
    int32_t maxExpDan = 0;
    int32_t productExp = 0;
    int32_t craftPoint = 0;
    int32_t boosterRate = 0;
    int32_t reinforceRate = 0;
    int32_t giveStatusPoint = 0;
    int32_t attributeType[2] = {};
    int32_t attributeValue[2] = {};
    int32_t optionType[2] = {};
    int32_t optionValue[2] = {};
    int32_t skillResist = 0;
    int32_t equipLevel = 0;
};

class CExpTable {
public:
    // Loads dataDirectory + "\Exp.bin" (the service's variant of it). A later record of a level
    // replaces an earlier one. A file that cannot be read leaves the table empty.
    explicit CExpTable(const char* dataDirectory);
    ~CExpTable();
    CExpTable(const CExpTable&) = delete;
    CExpTable& operator=(const CExpTable&) = delete;

    // The level's record; the one of level 1 for an absent level; null when that is absent too.
    const CExpLevelInfo* GetLevelInfo(int level) const;
    // The level's own record; null when the table has none for it.
    const CExpLevelInfo* FindLevel(int level) const;
    int GetCount() const { return int(m_levels.size()); }

private:
    std::map<int16_t, std::unique_ptr<CExpLevelInfo>> m_levels;
};

// The application's experience table, made at start-up and deleted at shutdown; null otherwise.
extern CExpTable* g_pExpTable;
