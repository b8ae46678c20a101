#pragma once
// The fixed data of the instance dungeons: maps, dungeon info, elemental stage rules, rewards,
// stages and loot dice. Each manager reads its table once, keeps copies keyed for its lookups and
// frees the table. Results point into the manager and stay valid until its next Load.
#include "app/base/Singleton.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr int kIndunTypeCount = 6;  // dungeon types 0 to 5

struct IndunMapEntry {
    int mapId = 0;
    int Release = 0;
    int ContentsType = 0;
    int ElementalType = 0;
    int FieldType = 0;
    char Name[50] = {};
    char LocalName[50] = {};
    char DirectoryName[50] = {};  // base name of the dungeon's resource files
};

class CIndunMapMgr : public Singleton<CIndunMapMgr> {
public:
    static constexpr int kFirstMapId = 64;  // the first row of the file is map 64
    CIndunMapMgr() = default;
    virtual ~CIndunMapMgr() = default;
    // True even when the file does not load (the map then stays empty).
    bool Load(const std::string& path);
    const IndunMapEntry* Find(int mapId) const;
    size_t Size() const { return m_maps.size(); }

private:
    std::map<int, IndunMapEntry> m_maps;
};

struct IndunInfoRecord {
    int IndunType = 0;
    char Name[50] = {};
    char LocalName[50] = {};
    int MonsterSummonLevel = 0;
    int LimitType[8] = {};
    int LimitValue[8] = {};  // value i belongs to type i
    int SpecialRewardRate = 0;
    int ZoneResetTime = 0;
    int ElementalResetCount = 0;
    int FlagResetPeriod = 0;
    int FlagResetTime = 0;
    int EntranceCount = 0;
    bool DeleteAble = false;
};

class CIndunInfoMgr : public Singleton<CIndunInfoMgr> {
public:
    CIndunInfoMgr() = default;
    virtual ~CIndunInfoMgr() = default;
    // False when the file does not load; the first record of a type stays.
    bool Load(const std::string& path);
    const IndunInfoRecord* GetIndunInfo(int type) const;

private:
    std::map<int, IndunInfoRecord> m_infos;
};
void DestroyIndunInfoMgr();

struct IndunElementRow {
    int IndunType, StageElemental, SignType, PartyElemental;
    int FieldAttributeType1, FieldAttributeValue1, FieldAttributeType2, FieldAttributeValue2;
};

class CIndunElementMgr : public Singleton<CIndunElementMgr> {
public:
    CIndunElementMgr() = default;
    virtual ~CIndunElementMgr() = default;
    bool Load(const std::string& path);
    // The first row filed under the three keys; party and stage elementals are 1 to 5.
    const IndunElementRow* Get(int indunType, int partyElemental, int stageElemental) const;

private:
    std::array<std::array<std::array<std::vector<IndunElementRow>, 6>, 6>, kIndunTypeCount> m_rows;
};

struct IndunRewardRow {
    int IndunType, RewardType, Stage, DistributionType, MaxItem, Crone, IndunPoint;
    int64_t EXP;
    int Item[16];
    int Rate[16];  // rate of the item with the same number
};

class CIndunRewardMgr : public Singleton<CIndunRewardMgr> {
public:
    CIndunRewardMgr() = default;
    virtual ~CIndunRewardMgr() = default;
    bool Load(const std::string& path);
    // The first row of [indunType][rewardType] with that stage.
    const IndunRewardRow* Find(int indunType, int rewardType, int stage) const;

private:
    std::array<std::array<std::vector<IndunRewardRow>, 2>, kIndunTypeCount> m_rows;
};

struct IndunStageRow {
    int IndunType, StageNumber, StageType, MissionType;
    int Disposition_Easy, Disposition_Normal, Disposition_Hard;
    int Monster_Easy, Monster_Normal, Monster_Hard;
};

class CIndunStageMgr : public Singleton<CIndunStageMgr> {
public:
    CIndunStageMgr() = default;
    virtual ~CIndunStageMgr() = default;
    bool Load(const std::string& path);
    // The type's largest stage number; 0 for an unknown type.
    int GetStageCount(int indunType) const;
    const IndunStageRow* Find(int indunType, int stageNumber) const;

private:
    std::array<std::vector<IndunStageRow>, kIndunTypeCount> m_rows;
    std::array<int, kIndunTypeCount> m_maxStage{};
};

struct IndunDiceEntry {
    int IndunType = 0;
    int ItemRate = 0;
    int goodsType = 0;
    int item = 0;
    char info[50] = {};
};

class CIndunDiceMgr : public Singleton<CIndunDiceMgr> {
public:
    static constexpr int kGoodsTypeCount = 3;
    CIndunDiceMgr() = default;
    virtual ~CIndunDiceMgr() = default;
    bool Load(const std::string& path);
    int GetMaxItemRate(int indunType, int goodsType) const;
    // Null for a rate of 0: rate 0 means "no roll".
    const IndunDiceEntry* Find(int indunType, int goodsType, int itemRate) const;

private:
    std::array<std::array<std::vector<IndunDiceEntry>, kGoodsTypeCount>, kIndunTypeCount> m_entries;
    std::array<std::array<int, kGoodsTypeCount>, kIndunTypeCount> m_maxRate{};
};

// What the server last sent of the open dungeons: one entry per 11-byte wire entry.
struct IndunListEntry {
    uint8_t first = 0;
    uint8_t state = 0;     // 1 open, 2 running, 3 closed
    int32_t roomId = 0;
    uint8_t dungeonType = 0;
    int32_t endTime = 0;   // server seconds
};

class CIndunListData : public Singleton<CIndunListData> {
public:
    // The most entries an answer carries.
    static constexpr int kMaxEntries = 98;
    CIndunListData() = default;
    virtual ~CIndunListData() = default;
    void Add(const IndunListEntry& entry) { m_entries.push_back(entry); }
    // The caller keeps index below GetCount().
    const IndunListEntry* GetAt(int index) const { return &m_entries[size_t(index)]; }
    int GetCount() const { return int(m_entries.size()); }
    void Clear() { std::vector<IndunListEntry>().swap(m_entries); }

private:
    std::vector<IndunListEntry> m_entries;
};

// The members of one dungeon as the server last sent them.
struct IndunMemberEntry {
    char name[21] = {};  // at most 20 characters, zero-terminated
    uint8_t values[4] = {};
    int32_t kindWord = 0;
    int32_t id = 0;
};

class CIndunMemberListData : public Singleton<CIndunMemberListData> {
public:
    static constexpr int kMembers = 6;
    CIndunMemberListData() = default;
    virtual ~CIndunMemberListData() = default;
    void Add(const IndunMemberEntry& entry) { m_entries.push_back(entry); }
    const IndunMemberEntry* GetAt(int index) const { return &m_entries[size_t(index)]; }
    int GetCount() const { return int(m_entries.size()); }
    void Clear() { std::vector<IndunMemberEntry>().swap(m_entries); }

private:
    std::vector<IndunMemberEntry> m_entries;
};
