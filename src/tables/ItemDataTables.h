#pragma once
// The item data tables the item script manager owns beside the item scripts: achievements and
// special titles, honour-battlefield drops, spirit-weapon growth, transition and evolution,
// attendance and lucky-number rewards, transcendence recipes and the status exchange. Each holds
// copies of whole records under their keys (the first record of a key stays); the records are read
// field by field through their layouts.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct TableLayout;
using RecordBytes = std::vector<uint8_t>;

// A record copy's field by column name (layout of its table); 0 for a null record or unknown column.
int64_t RecordField(const TableLayout& layout, const uint8_t* record, const char* column);

// Both files are required: one that cannot be read is named on standard error and the process
// ends with -1.
class CAchieveTitleData {
public:
    void Load(const std::string& folder);  // the achievements, then the special titles
    void LoadAchievements(const std::string& folder);   // folder + "\Achieve.bin", keyed by its "ID"
    void LoadSpecialTitles(const std::string& folder);  // folder + "\SpecialTitle.bin"
    const uint8_t* FindAchievement(int id) const;
    const uint8_t* FindSpecialTitle(int id) const;
    // Every achievement record in id order (the titles among them have ids of kind 81).
    const std::map<int, RecordBytes>& GetAchievements() const { return m_achievements; }

private:
    std::map<int, RecordBytes> m_achievements;
    std::map<int, RecordBytes> m_titles;
};

// A table the client cannot run without that was not read: a box names the file, then the client
// ends with -1. Nothing when loaded.
void RequireTable(bool loaded, const std::string& folder, const char* fileName);

class CMonsterWorldHonorDropMgr {
public:
    // folder + "\MonsterWorldHonorDrop.bin"; 1 when read, else 0.
    int Load(const char* folder);
    // False for a null record, an ID of 0 or an ID already present.
    bool Add(const uint8_t* record);
    // 1 when a record lists itemType among its fifteen drop types.
    int IsHonorDropType(int itemType) const;
    void Clear() { m_entries.clear(); }

private:
    std::map<int, RecordBytes> m_entries;
};

class CSpiritWeaponGrowthTable {
public:
    static constexpr const char* kFileName = "ItemSpiritWeaponGrowth.bin";
    bool Load(const std::string& folder);
    const uint8_t* Find(int itemDescription, int levelGap) const;

private:
    std::map<int, std::map<int, RecordBytes>> m_rows;
};

class CWeaponTransitionTable {
public:
    static constexpr const char* kFileName = "ItemWeaponTransition.bin";
    bool Load(const std::string& folder);
    const uint8_t* Find(int materialWeapon) const;

private:
    std::map<int, RecordBytes> m_rows;
};

class CWeaponEvolutionTable {
public:
    static constexpr const char* kFileName = "ItemWeaponEvolution.bin";
    bool Load(const std::string& folder);
    const uint8_t* Find(int spiritWeapon, uint32_t materialWeapon) const;
    bool Has(int spiritWeapon) const { return m_rows.count(spiritWeapon) != 0; }

private:
    std::map<int, std::map<uint32_t, RecordBytes>> m_rows;
};

class CAttendanceTable {
public:
    static constexpr const char* kFileName = "Attendance.bin";
    bool Load(const std::string& folder);
    const uint8_t* Find(int id) const;

private:
    std::map<int, RecordBytes> m_rows;
};

class CLuckyNumberTable {
public:
    static constexpr const char* kFileName = "LuckyNumber.bin";
    bool Load(const std::string& folder);
    const uint8_t* Find(int id) const;

private:
    std::map<int, RecordBytes> m_rows;
};

class CTranscendenceRecipeTable {
public:
    static constexpr const char* kFileName = "transcendenceracipe.bin";
    bool Load(const std::string& folder);
    // The enabled recipe of the lowest "ID" whose "MaterialItem" is materialItem; null when none.
    const uint8_t* FindByMaterial(int materialItem) const;

private:
    std::map<int, RecordBytes> m_rows;
};

class CStatusExchangeTable {
public:
    bool Load(const std::string& folder);
    // The record with that "Status" in group "Group1" or "Group2" (exact); null otherwise.
    const uint8_t* Find(const char* groupName, int status) const;
    size_t GetRecordCount() const { return m_all.size(); }

private:
    std::map<int, std::vector<RecordBytes>> m_groups;
    std::vector<RecordBytes> m_all;
};
