#include "effectengine/BgmMgr.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface3/MiniMap/KavelMapManager.h"
#include "tables/RegionMgr.h"
#include "tables/RegionTable.h"

#include <algorithm>

void CBgmMgr::DuckMusic(float seconds, float startLevel, bool on) {
    m_ducking = on && seconds > 0.0f;
    m_duckSeconds = seconds;
    m_startLevel = std::clamp(startLevel, 0.0f, 1.0f);
    m_elapsed = 0.0;
}

void CBgmMgr::Update(double seconds) {
    FollowPlayerRoom();
    if (!m_ducking) return;
    m_elapsed += seconds;
    if (m_elapsed >= m_duckSeconds) m_ducking = false;
}

float CBgmMgr::GetDuckLevel() const {
    if (!m_ducking) return 1.0f;
    const float share = float(m_elapsed / m_duckSeconds);
    return m_startLevel * (1.0f - share);
}

bool CBgmMgr::CurrentRegionHasBGM1() const {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (!regions || !g_pPlayerEntity) return false;
    const RegionRecord* region = regions->GetRegionRecordAt(g_pPlayerEntity->GetX(), g_pPlayerEntity->GetZ());
    return region && !region->bgm1.empty();
}

void CBgmMgr::FollowPlayerRoom() {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (!regions || !g_pPlayerEntity) return;
    const int room = regions->GetRoomId(g_pPlayerEntity->GetX(), g_pPlayerEntity->GetZ());
    if (room == m_lastRoom)
        if (auto* map = KavelMiniMap::KavelMapManager::GetInstance()) map->SelectRoomPicture(room);
    m_lastRoom = room;
}
