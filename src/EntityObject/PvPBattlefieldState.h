#pragma once
// Whether the local player stands in the honor battlefield, the team of the players seen there, and
// the battle itself: the own team, the kill counters, the score and battle records and their timing.
#include <cstdint>
#include <map>
#include <string>

class PvPBattlefieldState {
public:
    static constexpr int kScoreRecordSize = 24, kBattleRecordSize = 60;

    static bool IsInBattlefield() { return s_inBattlefield; }
    static void SetInBattlefield(bool on) {
        s_inBattlefield = on;
        if (!on) s_enemies.clear();
    }
    // Outside the battlefield nobody is an enemy; inside, a player of unknown team counts as given.
    static bool IsEnemyPlayer(uint32_t characterId, bool unknownIsEnemy) {
        if (!s_inBattlefield) return false;
        auto it = s_enemies.find(characterId);
        return it == s_enemies.end() ? unknownIsEnemy : it->second;
    }
    static void SetPlayerTeam(uint32_t characterId, bool enemy) { s_enemies[characterId] = enemy; }
    // The battlefield's phase; 4 is fighting.
    static void SetPhase(int phase) { s_phase = phase; }
    static int GetPhase() { return s_phase; }
    // 0 no battlefield or not listed, 1 enemy team, 2 own team or not fighting.
    static int GetTeamRelation(uint32_t characterId) {
        if (!s_inBattlefield) return 0;
        const auto it = s_enemies.find(characterId);
        if (it == s_enemies.end()) return 0;
        return it->second && s_phase == kFighting ? 1 : 2;
    }
    static constexpr int kFighting = 4;
    static bool HasPlayerTeam(uint32_t characterId) { return s_enemies.count(characterId) != 0; }

    // The battle starts for the team: both counters from 0, then the player goes through one of
    // the team's five arena portals, chosen at random. The portal's name, or empty when the world
    // has no such portal.
    static std::string StartBattle(int team);
    // A player seen with its team; an enemy when the team differs from the own one.
    static void SetTeamOf(uint32_t characterId, int team) { SetPlayerTeam(characterId, team != s_team); }
    static void StoreScore(const uint8_t* record, uint8_t flag, double now);
    // While the battle waits at its gates (phase 3), a walk toward the other side stops at the
    // team's gate: out = position + 300 x direction, x at most 1251300 for team 1, at least 1275457
    // for team 2. False (out untouched) outside the battlefield, without a team, in another phase
    // or for a direction away from the other side.
    static bool LimitAtGate(const float position[3], const float direction[3], float out[3]);
    static constexpr int kGatePhase = 3;
    // Two gate objects of the battlefield rooms stand only while the battle waits at its gates.
    static bool AllowsObject(uint32_t typeWord) {
        return (typeWord != 0xC01A6 && typeWord != 0xC01A7) || s_phase == kGatePhase;
    }
    static void StoreBattleRecord(const uint8_t* record);

    static inline int s_team = 0;
    static inline int32_t s_playerKills = 0;
    static inline int32_t s_monsterKills = 0;
    static inline uint8_t s_score[kScoreRecordSize] = {};
    static inline uint8_t s_scoreFlag = 0;
    static inline double s_battleStart = 0.0;  // seconds of the game clock
    static inline double s_battleEnd = 0.0;
    static inline uint8_t s_battle[kBattleRecordSize] = {};
    static inline bool s_battleReceived = false;

private:
    static inline bool s_inBattlefield = false;
    static inline std::map<uint32_t, bool> s_enemies;
    static inline int s_phase = kFighting;
};
