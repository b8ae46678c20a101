#pragma once
// The arena battle tables: options, rewards, zones, skills, the weekly schedule and the arena
// monsters, keyed by their identifiers. The battle-result window asks for rewards, the arena
// status window for zones.
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>

struct PvPArenaOption {
    int ID, EntranceMax, PlayerKillPt, EntranceLevelMin, EntranceLevelMax, ShutdownPoint, MonsterPop, EraseBuff;
};
struct PvPArenaReward {
    int ID;
    int RewardItem[3];  // items 1 to 3
    int ItemCnt[3];
    int RewardMoney, RewardExp;
};
struct PvPArenaZone {
    int ID, HomeBaseRevivalTime, HomeRevivalTime, DeadZoneRevivalTime, AwayRevivalTime, AwayBaseRevivalTime,
        DamageZoneEffect, DamageZoneTicTime;
};
struct PvPArenaSkill {
    std::map<int32_t, std::pair<int, int>> byKillPoint;  // kill points -> (skill kind, skill level)
    int RevivalSkill = 0;
    int RevivalSkillLevel = 0;
};
struct PvPArenaSchedule {
    int Disable, ID, Day, ArenaStartTime, EntrancePeriod, PreparationPeriod, BattlePeriod, ExitPeriod, Regen_1stTime,
        RegenTime, SummonTime, OptionID, RewardShutdownID, RewardWinID, RewardLoseID, ZoneID, SkillID, RewardWinTopID,
        RewardLoseTopID, KillTotalPoint, TotalPointRewardID, TotalPointRewardCount;
};
struct PvPArenaMonster {
    int ID, Monster, Point, BeRegen_1st, BeRegen, BeSummon;
};
// Ten words: 0-1 a signed 64-bit time in seconds (low word first), 6 a zone id, 8 a schedule id.
struct PvPArenaBout {
    int32_t words[10] = {};
    int64_t Time() const { return int64_t(uint64_t(uint32_t(words[0])) | uint64_t(uint32_t(words[1])) << 32); }
    void SetTime(int64_t t) {
        words[0] = int32_t(uint32_t(uint64_t(t)));
        words[1] = int32_t(uint32_t(uint64_t(t) >> 32));
    }
};

class CPvPArenaData {
public:
    static constexpr int64_t kWeekSeconds = 604800;
    // The one instance, made on the first call.
    static CPvPArenaData* GetInstance();
    static bool HasInstance() { return s_instance != nullptr; }

    CPvPArenaData();
    virtual ~CPvPArenaData();
    CPvPArenaData(const CPvPArenaData&) = delete;
    CPvPArenaData& operator=(const CPvPArenaData&) = delete;

    virtual bool AdvanceBout(int64_t now);

    // Each path is dataRoot + name. False at the first file that does not load; what was read
    // before it stays.
    bool Load(const std::string& dataRoot, const char* optionFile, const char* rewardFile, const char* zoneFile,
              const char* skillFile, const char* scheduleFile, const char* monsterFile);

    const PvPArenaReward* GetReward(int rewardId) const;
    // 0 stands for the zone of the current bout.
    const PvPArenaZone* GetZone(int zoneId) const;
    void RemoveSchedule(int scheduleId);

    const PvPArenaOption* GetOption(int id) const;
    const PvPArenaSkill* GetSkill(int id) const;
    const PvPArenaSchedule* GetSchedule(int id) const;
    const PvPArenaMonster* GetMonster(int monsterTemplateId) const;
    PvPArenaSchedule GetCurrentSchedule() const;
    const PvPArenaBout& GetCurrentBout() const { return m_currentBout; }
    void QueueBout(const PvPArenaBout& bout) { m_bouts.push_back(bout); }
    size_t QueuedBouts() const { return m_bouts.size(); }

private:
    template <typename T>
    const T* Lookup(const std::map<int, T>& map, int id) const;

    static inline CPvPArenaData* s_instance = nullptr;

    std::map<int, PvPArenaOption> m_options;
    std::map<int, PvPArenaReward> m_rewards;
    std::map<int, PvPArenaZone> m_zones;
    std::map<int, PvPArenaSkill> m_skills;
    std::map<int, PvPArenaSchedule> m_schedules;
    std::map<int, PvPArenaMonster> m_monsters;
    std::deque<PvPArenaBout> m_bouts;
    mutable std::mutex m_scheduleLock;
    PvPArenaSchedule m_currentSchedule{};
    mutable std::mutex m_lookupLock;
    PvPArenaBout m_currentBout;
};
