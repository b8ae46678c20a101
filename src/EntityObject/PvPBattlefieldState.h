#pragma once
// The honor battlefield: a scheduled two-team battle on one area of tile (4,5). The server sends the
// weekly schedule, the team, the score and the result; the phase of the battle is derived each frame
// from the schedule and the server clock, and announced with texts, sounds and music. Queries never
// change the state.
#include <cstdint>
#include <map>
#include <string>

#include "tables/PvPArenaData.h"

struct QR_ITEM;

// The battlefield score the status window shows: its four counters, a name and a fifth counter.
struct BattlefieldScore {
    int32_t a = 0, b = 0, playerKills = 0, monsterKills = 0;
    std::string name;
    int32_t e = 0;
};

class PvPBattlefieldState {
public:
    static constexpr int kScheduleSize = 60, kResultSize = 25;
    // Phases: no schedule, idle, call-up (last 300 s before the start), preparation (entry open),
    // battle, result.
    enum Phase { kNoSchedule = 0, kIdle = 1, kCallUp = 2, kPreparation = 3, kFighting = 4, kResultPhase = 5 };
    static constexpr int kGatePhase = kPreparation;
    static constexpr int kCallUpSeconds = 300, kIdleReportSeconds = 300;
    static constexpr int kStatusWindow = 530, kResultWindow = 531, kBaseEffectWindow = 504;
    // What the status window (530) and the result window (531) are told; they read the values below.
    enum Change : int { kRemainShown, kScoreShown, kResultShown };
    using Score = BattlefieldScore;
    static int ShownRemain() { return s_shownRemain; }
    static const Score& ShownScore() { return s_shownScore; }
    static const uint8_t* ShownResult() { return s_result; }

    static bool IsInBattlefield() { return s_inBattlefield; }
    static void SetInBattlefield(bool on) {
        s_inBattlefield = on;
        if (!on) s_teams.clear();
    }
    // False outside the battlefield or without an own team; a player of unknown team counts as given.
    static bool IsEnemyPlayer(uint32_t characterId, bool unknownIsEnemy) {
        if (!s_inBattlefield || s_team == 0) return false;
        auto it = s_teams.find(characterId);
        return it == s_teams.end() ? unknownIsEnemy : it->second != s_team;
    }
    // Lists the player on the other team (enemy) or the own one; team 1 is taken when none is set.
    static void SetPlayerTeam(uint32_t characterId, bool enemy) {
        if (s_team == 0) s_team = 1;
        s_teams[characterId] = uint8_t(enemy ? 3 - s_team : s_team);
    }
    static void SetPhase(int phase) { s_phase = phase; }
    static int GetPhase() { return s_phase; }
    static int GetZone() { return s_zone; }
    // 0 no battlefield, no own team or not listed (ordinary rules), 1 may be attacked, 2 may not
    // (own team, or any player outside the battle phase).
    static int GetPlayerRelation(uint32_t characterId) {
        if (!s_inBattlefield || s_team == 0) return 0;
        if (s_phase != kFighting) return 2;
        const auto it = s_teams.find(characterId);
        if (it == s_teams.end()) return 0;
        return it->second == s_team ? 2 : 1;
    }
    static bool HasPlayerTeam(uint32_t characterId) { return s_teams.count(characterId) != 0; }
    static bool IsBattlePhase() { return s_inBattlefield && s_phase == kFighting; }
    static bool IsNonBattlePhase() { return s_inBattlefield && s_phase != kFighting; }
    // Entry can be asked for from outside the battle area while the gates are open.
    static bool CanRequestEntry();
    static bool IsInBattleArea(float x, float z) { return GetZone(x, z) != 0; }
    // The entrance window's schedule line; out untouched when there is nothing to say.
    static void GetScheduleText(std::string& out);

    // The team is assigned: both counters from 0, then the player goes through one of the team's
    // five arena portals, chosen at random; the battle begins once the player stands in a base. The
    // portal's name, or empty when the world has no such portal.
    static std::string OnTeamAssigned(int team);
    // A player seen with its team (inserted or overwritten).
    static void OnPlayerTeam(uint32_t characterId, int team) { s_teams[characterId] = uint8_t(team); }
    // The running score (0x2802): the status window's counters and the kill sounds.
    static void OnStatus(int32_t a, int32_t b, int32_t playerKills, int32_t monsterKills, const std::string& name,
                         int32_t e);
    // The server changed the schedule (0x2805): it is asked for again.
    static void OnScheduleChanged(int32_t value);
    // The battle's reward item (0x2808 with result 0) goes into the bag.
    static void OnRewardItem(const QR_ITEM& record);
    // The server took the player out of the battle (0x8002 result 55).
    static void OnLeft() { Reset(); }
    // The local player received battlefield or arena affect 32995 or 32997 (its skill name), 32996
    // or 32998 (name and level): inside the battlefield, texts 1950013 / 1950014 filled in as the
    // notification sentence.
    static void OnAffectGained(const std::string& skillName);
    static void OnAffectLevel(const std::string& skillName, int level);
    // The weekly schedule (the 60-byte answer to 0x2806); applied by the next Update.
    static void OnSchedule(const uint8_t* record);
    // The 25-byte result: the battle phase ends at once.
    static void OnResult(const uint8_t* record);
    // While the battle waits at its gates (phase 3), a walk toward the other side stops at the
    // team's gate: out = position + 300 x direction, x at most 1251300 for team 1, at least 1275457
    // for team 2. False (out untouched) outside the battlefield, without a team, in another phase
    // or for a direction away from the other side.
    static bool ClampMoveTarget(const float position[3], const float direction[3], float out[3]);
    // While the battle waits at its gates, only the own base is open to walks.
    static bool IsMoveTargetBlocked(float x, float z) {
        if (!s_inBattlefield || s_team == 0 || s_zone == 0 || s_phase != kGatePhase) return false;
        return GetZone(x, z) != (s_team == 1 ? 1 : 5);
    }
    static constexpr float kTeam1GateX = 1251300.0f, kTeam2GateX = 1275457.0f;
    // Two gate objects of the battlefield rooms stand only while the battle waits at its gates.
    static bool IsEnvironmentObjectVisible(uint32_t templateId) {
        return (templateId != 786854 && templateId != 786855) || s_phase == kGatePhase;
    }

    // Zone 1-5 of the battle area's rooms 1002-1006, 0 elsewhere.
    static int GetZone(float x, float z);
    // The phase at server time now and the seconds left in it (remaining unchanged in phase 0).
    static int ComputePhase(int64_t now, int& remaining);
    // The per-frame step: the schedule, entering and leaving, the phase announcements, respawn and
    // idle checks, the schedule requests.
    static void Update();
    static void Enter();
    static void Reset();
    static void RestartIdleTimer();
    static void RequestRespawn();
    // The local player died: inside a running battle area the battle takes the death itself (the
    // respawn wait of the zone and team, the death sound) and true is answered; false otherwise.
    static bool OnOwnDeath();

    // Fields of the running battle, after construction.
    static inline int s_team = 0;
    static inline int32_t s_playerKills = 0;
    static inline int32_t s_monsterKills = 0;
    static inline uint8_t s_schedule[kScheduleSize] = {};
    static inline bool s_scheduleChanged = false;
    static inline uint8_t s_result[kResultSize] = {255};
    static inline int s_shownRemain = 0;
    static inline Score s_shownScore;
    static inline int64_t s_startTime = 0;
    static inline int s_entryEnd = 0, s_battleEndOffset = 0, s_resultEnd = 0;
    static inline int s_warning1 = -1, s_warning2 = -1;
    static inline bool s_warning1Shown = false, s_warning2Shown = false;
    static inline bool s_resultMusic = false;
    static inline bool s_teamAssigned = false;
    static inline bool s_resultPending = true;
    static inline bool s_scheduleRequested = false;
    static inline int s_previousZone = 0, s_previousPhase = 0, s_previousRemaining = 0;
    static inline int64_t s_idleSince = 0;   // 0 not timing, -1 switched off
    static inline int64_t s_respawnAt = -1;  // -1 none
    static inline int s_midnightState = 0;
    static inline PvPArenaZone s_option = {};  // revival times of the current battle

    // Back to the state after construction (the tests' fresh start).
    static void Clear();

private:
    static int32_t ScheduleValue(int at);
    static void ApplySchedule(int64_t now);
    static void StartBattle();
    static void EndBattle();
    static void CheckRespawn(int64_t now);
    static void CheckIdle(int64_t now);
    static void MidnightRefresh(int64_t now);

    static inline bool s_inBattlefield = false;
    static inline std::map<uint32_t, uint8_t> s_teams;
    static inline int s_phase = kNoSchedule;
    static inline int s_zone = 0;
};
