#pragma once
// Whether the local player stands in the honor battlefield, and the team of the players seen there.
#include <cstdint>
#include <map>

class PvPBattlefieldState {
public:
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

private:
    static inline bool s_inBattlefield = false;
    static inline std::map<uint32_t, bool> s_enemies;
    static inline int s_phase = kFighting;
};
