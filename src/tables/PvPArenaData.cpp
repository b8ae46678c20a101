/*
 * Reads six arena tables into maps, answers lookups from them, and steps through a queue of timed
 * bouts. Load fills the maps under m_lookupLock and then picks a current schedule under
 * m_scheduleLock, so code needing both locks must take them in that order. The getters for table
 * rows share Lookup, which locks once per call and hands out pointers into the maps. AdvanceBout
 * works on the bout queue and reaches the schedules only through RemoveSchedule.
 */
#include "tables/PvPArenaData.h"
#include "tables/WorldTableSchemas.h"

namespace {

// The table lives only for this call. The callback receives a function that reads a column of the
// current record by name; it refers to locals here, so values must be copied out before the
// callback returns.
template <typename Table, typename Fn>
bool ForEachRecord(const std::string& path, Fn&& each) {
    Table table;
    if (!table.LoadFile(path.c_str())) return false;
    const TableLayout& layout = table.Layout();
    for (int i = 0; i < table.GetRecordCount(); ++i)
        each([&](const std::string& column) { return int(table.GetInt(i, layout.FieldIndex(column))); });
    return true;
}

}  // namespace

// The constructor stores the new object in s_instance itself, so the next call finds it.
CPvPArenaData* CPvPArenaData::GetInstance() { return s_instance ? s_instance : new CPvPArenaData(); }

CPvPArenaData::CPvPArenaData() {
    // Until Load finds an enabled schedule, GetCurrentSchedule returns one marked disabled.
    m_currentSchedule.Disable = 1;
    s_instance = this;
}

CPvPArenaData::~CPvPArenaData() {
    // An instance that a later one has replaced must not clear the pointer to its successor.
    if (s_instance == this) s_instance = nullptr;
}

bool CPvPArenaData::Load(const std::string& dataRoot, const char* optionFile, const char* rewardFile,
                         const char* zoneFile, const char* skillFile, const char* scheduleFile,
                         const char* monsterFile) {
    // Held for the whole load. The mutex is not recursive, so nothing in here may call Lookup or
    // RemoveSchedule.
    std::lock_guard<std::mutex> guard(m_lookupLock);
    if (!ForEachRecord<CPvPArenaOptionRecordTable>(dataRoot + optionFile, [&](auto col) {
            // The values fill the struct by position, and all are ints, so a column out of step
            // with the member order would still compile.
            PvPArenaOption o{col("ID"),           col("EntranceMax"),      col("PlayerKillPt"),
                             col("EntranceLevelMin"), col("EntranceLevelMax"), col("ShutdownPoint"),
                             col("MonsterPop"),   col("EraseBuff")};
            // With emplace the first row of an ID wins; a later duplicate, or a second Load, does
            // not replace it.
            m_options.emplace(o.ID, o);
        }))
        return false;
    if (!ForEachRecord<CPvPArenaRewardRecordTable>(dataRoot + rewardFile, [&](auto col) {
            PvPArenaReward r{};
            r.ID = col("ID");
            for (int k = 0; k < 3; ++k) {
                r.RewardItem[k] = col("RewardItem" + std::to_string(k + 1));
                r.ItemCnt[k] = col("ItemCnt" + std::to_string(k + 1));
            }
            r.RewardMoney = col("RewardMoney");
            r.RewardExp = col("RewardExp");
            m_rewards.emplace(r.ID, r);
        }))
        return false;
    if (!ForEachRecord<CPvPArenaZoneRecordTable>(dataRoot + zoneFile, [&](auto col) {
            PvPArenaZone z{col("ID"),
                           col("HomeBaseRevivalTime"),
                           col("HomeRevivalTime"),
                           col("DeadZoneRevivalTime"),
                           col("AwayRevivalTime"),
                           col("AwayBaseRevivalTime"),
                           col("DamageZoneEffect"),
                           col("DamageZoneTicTime")};
            m_zones.emplace(z.ID, z);
        }))
        return false;
    if (!ForEachRecord<CPvPArenaSkillRecordTable>(dataRoot + skillFile, [&](auto col) {
            // Unlike the other tables, rows with the same ID merge here: their kill point steps
            // add up and the last revival skill stands.
            PvPArenaSkill& skill = m_skills[col("ID")];
            for (int k = 0; k < 7; ++k) {
                const std::string n = std::to_string(k);
                const int points = col("MonsterKillPoint" + n), kind = col("SkillKind" + n);
                // Unused steps are left out. A row with 10 points, kind 5 and level 2 gives
                // byKillPoint[10] = {5, 2}, while 0 points or kind 0 adds nothing.
                if (points > 0 && kind > 0) skill.byKillPoint[points] = {kind, col("SkillLevel" + n)};
            }
            skill.RevivalSkill = col("RevivalSkill");
            skill.RevivalSkillLevel = col("RevivalSkillLevel");
        }))
        return false;
    if (!ForEachRecord<CPvPArenaSchedulePowerRecordTable>(dataRoot + scheduleFile, [&](auto col) {
            PvPArenaSchedule s{col("Disable"),          col("ID"),
                               col("Day"),              col("ArenaStartTime"),
                               col("EntrancePeriod"),   col("PreparationPeriod"),
                               col("BattlePeriod"),     col("ExitPeriod"),
                               col("Regen_1stTime"),    col("RegenTime"),
                               col("SummonTime"),       col("OptionID"),
                               col("RewardShutdownID"), col("RewardWinID"),
                               col("RewardLoseID"),     col("ZoneID"),
                               col("SkillID"),          col("RewardWinTopID"),
                               col("RewardLoseTopID"),  col("KillTotalPoint"),
                               col("TotalPointRewardID"), col("TotalPointRewardCount")};
            if (s.Disable == 0) m_schedules.emplace(s.ID, s);
        }))
        return false;
    if (!ForEachRecord<CPvPArenaMonsterInfoRecordTable>(dataRoot + monsterFile, [&](auto col) {
            PvPArenaMonster m{col("ID"), col("Monster"), col("Point"), col("BeRegen_1st"), col("BeRegen"),
                              col("BeSummon")};
            // Keyed by the Monster column, not by ID, because GetMonster is asked with the
            // monster's template id.
            m_monsters.emplace(m.Monster, m);
        }))
        return false;
    if (!m_schedules.empty()) {
        std::lock_guard<std::mutex> scheduleGuard(m_scheduleLock);
        // The map is ordered, so this is the enabled schedule with the lowest ID. It is a copy and
        // outlives a RemoveSchedule of that ID.
        m_currentSchedule = m_schedules.begin()->second;
    }
    return true;
}

// The pointer outlasts the lock: map nodes stay in place while others are added or erased. It ends
// with its own entry, so a schedule pointer must not be used after RemoveSchedule of that id.
template <typename T>
const T* CPvPArenaData::Lookup(const std::map<int, T>& map, int id) const {
    std::lock_guard<std::mutex> guard(m_lookupLock);
    auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

const PvPArenaReward* CPvPArenaData::GetReward(int rewardId) const { return Lookup(m_rewards, rewardId); }

const PvPArenaZone* CPvPArenaData::GetZone(int zoneId) const {
    return Lookup(m_zones, zoneId == 0 ? m_currentBout.words[6] : zoneId);
}

const PvPArenaOption* CPvPArenaData::GetOption(int id) const { return Lookup(m_options, id); }
const PvPArenaSkill* CPvPArenaData::GetSkill(int id) const { return Lookup(m_skills, id); }
const PvPArenaSchedule* CPvPArenaData::GetSchedule(int id) const { return Lookup(m_schedules, id); }
const PvPArenaMonster* CPvPArenaData::GetMonster(int monsterTemplateId) const {
    return Lookup(m_monsters, monsterTemplateId);
}

PvPArenaSchedule CPvPArenaData::GetCurrentSchedule() const {
    std::lock_guard<std::mutex> guard(m_scheduleLock);
    return m_currentSchedule;
}

void CPvPArenaData::RemoveSchedule(int scheduleId) {
    std::lock_guard<std::mutex> guard(m_lookupLock);
    m_schedules.erase(scheduleId);
}

// Makes the next queued bout current and decides what becomes of the old one: dropped, queued
// again for next week, or put back in front.
bool CPvPArenaData::AdvanceBout(int64_t now) {
    if (m_bouts.empty()) {
        // With nothing queued the current bout stays and moves one week on, whatever now is.
        m_currentBout.SetTime(m_currentBout.Time() + kWeekSeconds);
        return true;
    }
    PvPArenaBout next;
    // Skips bouts already due, but takes the last one even if it is past. With now = 1000 and
    // times 400, 900 and 1500, the first two are dropped and 1500 is next.
    do {
        next = m_bouts.front();
        m_bouts.pop_front();
    } while (next.Time() <= now && !m_bouts.empty());
    // A schedule id of 10000 or more does not repeat: its schedule is erased and the bout is not
    // queued again. Id 9999 still goes on to the time tests.
    if (m_currentBout.words[8] >= 10000) {
        RemoveSchedule(m_currentBout.words[8]);
    } else if (m_currentBout.Time() <= now) {
        m_currentBout.SetTime(m_currentBout.Time() + kWeekSeconds);
        m_bouts.push_back(m_currentBout);
    } else {
        // The current bout has not come due yet, so it goes back to the front and is the first
        // candidate at the next call.
        m_bouts.push_front(m_currentBout);
    }
    m_currentBout = next;
    return true;
}
