#include "effectengine/BgmMgr.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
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

void CBgmMgr::SetPosition(float x, float y, float z) {
    m_position[0] = x;
    m_position[1] = y;
    m_position[2] = z;
    m_hasPosition = true;
}

void CBgmMgr::FollowPositionMusic() {
    // In the game the music follows the local player.
    if (g_pPlayerEntity) SetPosition(g_pPlayerEntity->GetX(), 0.0f, g_pPlayerEntity->GetZ());
    CRegionMgr* regions = CRegionMgr::GetInstance();
    const RegionRecord* region = regions ? regions->GetRegionRecordAt(m_position[0], m_position[2]) : nullptr;
    const std::string music = region ? region->bgm1 : std::string();
    if (music == m_playing) return;
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    if (sound && !m_playing.empty()) sound->StopStream(m_playing, 1.0f);
    m_playing = music;
    if (sound && !m_playing.empty()) {
        std::string name = m_playing;
        sound->PlayStream(name, true, 1.0f);
    }
}

void CBgmMgr::Update(double seconds) {
    if (m_hasPosition) FollowPositionMusic();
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
