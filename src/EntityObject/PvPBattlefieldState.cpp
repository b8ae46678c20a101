#include "EntityObject/PvPBattlefieldState.h"

#include "EntityObject/EntityObject.h"
#include "Network/NetGameFunction.h"
#include "Network/Disposer.h"
#include "tables/PortalMgr.h"

#include <cstdio>
#include <cstring>
#include <algorithm>

std::string PvPBattlefieldState::StartBattle(int team) {
    s_team = team;
    s_playerKills = 0;
    s_monsterKills = 0;
    char name[32];
    std::snprintf(name, sizeof(name), "PORTAL_PVP_Arena_%c%02d", team == 2 ? 'H' : 'A', RandomIntSpan(1, 5));
    CPortalMgr* portals = CPortalMgr::GetInstance();
    if (!portals || !portals->HasPortal(name)) return std::string();
    const int value = GetPortalUniqueValue(name);
    const gfx::Vector3 at = portals->GetPortalPosition(name);
    WarpRequest warp;
    warp.x = at.x;
    warp.y = at.y;
    warp.z = at.z;
    warp.valueA = value;
    if (CDisposer* core = CDisposer::GetInstance()) core->SendProtocol(RCM_MAP_WARP, &warp, g_NullNuvorID2);
    return name;
}

void PvPBattlefieldState::StoreScore(const uint8_t* record, uint8_t flag, double now) {
    std::memcpy(s_score, record, kScoreRecordSize);
    s_scoreFlag = flag;
    // The record's first two words: seconds the battle has run and seconds it lasts in all.
    int32_t elapsed = 0, length = 0;
    for (int i = 0; i < 4; ++i) {
        elapsed |= int32_t(record[i]) << (8 * i);
        length |= int32_t(record[4 + i]) << (8 * i);
    }
    s_battleStart = now - elapsed;
    s_battleEnd = s_battleStart + length;
}

void PvPBattlefieldState::StoreBattleRecord(const uint8_t* record) {
    std::memcpy(s_battle, record, kBattleRecordSize);
    s_battleReceived = true;
}

bool PvPBattlefieldState::LimitAtGate(const float position[3], const float direction[3], float out[3]) {
    if (!s_inBattlefield || s_phase != kGatePhase) return false;
    const bool toward = (s_team == 1 && direction[0] > 0.0f) || (s_team == 2 && direction[0] < 0.0f);
    if (!toward) return false;
    for (int i = 0; i < 3; ++i) out[i] = position[i] + 300.0f * direction[i];
    out[0] = s_team == 1 ? std::min(out[0], 1251300.0f) : std::max(out[0], 1275457.0f);
    return true;
}
