#include "effectengine/BgmMgr.h"

#include "effectengine/SoundEntities.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface3/MiniMap/KavelMapManager.h"
#include "quest/QuestSystemManager.h"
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
    // The music changes with the region's; a track started by name keeps playing until then.
    if (music == m_regionMusic) return;
    m_regionMusic = music;
    if (music == m_playing) return;
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    if (sound && !m_playing.empty()) sound->StopStream(m_playing, 1.0f);
    m_playing = music;
    if (sound && !m_playing.empty()) {
        std::string name = m_playing;
        sound->PlayStream(name, true, 1.0f);
    }
}

bool CBgmMgr::MusicPlaying() const {
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    std::string name = m_playing;
    return !name.empty() && sound && sound->IsStreamPlaying(name);
}

void CBgmMgr::PlayBgm(const std::string& name, bool loop) {
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    if (sound && MusicPlaying()) {
        std::string current = m_playing;
        sound->StopStream(current, 0.0f);
    }
    m_playing = name;
    if (sound) {
        std::string stream = name;
        sound->PlayStream(stream, loop, 0.0f);
    }
}

void CBgmMgr::Reset() {
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    if (sound && MusicPlaying()) {
        std::string current = m_playing;
        sound->StopStream(current, 0.0f);
    }
    m_playing.clear();
    m_regionMusic.clear();
    m_ducking = false;
    m_duckSeconds = 0.0f;
    m_startLevel = 1.0f;
    m_elapsed = 0.0;
    m_lastRoom = -1;
    m_lastRegion = -1;
    m_hasPosition = false;
    m_warSilence = 0.0;
}

void CBgmMgr::StepGuildWarMusic(double seconds, bool inWarArea) {
    static const std::string kWarStart = "guildwar_bgm_start.mp3";
    if (!inWarArea) {
        if (m_playing == kWarStart) {
            if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) {
                std::string name = m_playing;
                sound->StopStream(name, 2.0f);
            }
            m_playing.clear();
        }
        return;
    }
    if (MusicPlaying()) return;
    m_warSilence += seconds;
    if (m_warSilence <= 30.0) return;
    const char* next = m_playing == "guildwar_bgm1.mp3"   ? "guildwar_bgm2.mp3"
                       : m_playing == "guildwar_bgm2.mp3" ? "guildwar_bgm3.mp3"
                                                          : "guildwar_bgm1.mp3";
    PlayBgm(next, false);
    m_warSilence = 0.0;
}

void CBgmMgr::Update(double seconds) {
    if (m_hasPosition && g_pPlayerEntity) SetPosition(g_pPlayerEntity->GetX(), 0.0f, g_pPlayerEntity->GetZ());
    CRegionMgr* regions = CRegionMgr::GetInstance();
    // The far ambience plays only on the special tiles.
    if (FarDistanceAmbientSoundGenerator* ambience = FarDistanceAmbientSoundGenerator::GetInstance()) {
        int tx = -1, tz = -1;
        if (g_pPlayerEntity)
            CRegionMgr::WorldToTile(g_pPlayerEntity->GetX(), g_pPlayerEntity->GetZ(), tx, tz);
        else if (m_hasPosition)
            CRegionMgr::WorldToTile(m_position[0], m_position[2], tx, tz);
        ambience->SetInArea(CRegionMgr::IsSpecialTile(tx, tz));
    }
    const bool inWarArea = m_hasPosition && regions && regions->IsInOccupationWarArea(m_position[0], m_position[2]);
    if (m_hasPosition && !inWarArea) FollowPositionMusic();
    if (m_hasPosition) StepGuildWarMusic(seconds, inWarArea);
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
    const float x = g_pPlayerEntity->GetX(), z = g_pPlayerEntity->GetZ();
    const int room = regions->GetRoomId(x, z), region = regions->GetRegionId(x, z);
    if (room == m_lastRoom)
        if (auto* map = KavelMiniMap::KavelMapManager::GetInstance()) map->SelectRoomPicture(room);
    // A new region or room may be the place a movement objective asks for.
    if (region != m_lastRegion || room != m_lastRoom) {
        if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) quests->NotifySubQuestEvent(4, -1);
        if (AchieveSystemManager* achievements = AchieveSystemManager::GetInstance())
            achievements->NotifySubQuestEvent(4, -1);
    }
    m_lastRoom = room;
    m_lastRegion = region;
}
