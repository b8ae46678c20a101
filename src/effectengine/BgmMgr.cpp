/*
 * Chooses the music and ambience around the listener. Update gathers frame time and, once more
 * than a second has passed, refreshes the region, room and sound-region ids, turns changes into
 * Schedule calls and hands due slots to RunSlot. CurrentBgmName and CurrentAmbienceName are the
 * shared memory: the starters write them, while MusicPlaying, the stop calls and the same-track
 * checks read them, so a stream started without setting its name goes unnoticed here.
 * SetListenerPosition has to be called before Update for the ids to match the player's place.
 */
#include "effectengine/BgmMgr.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "effectengine/SoundEntities.h"
#include "quest/QuestSystemManager.h"
#include "tables/RegionMgr.h"
#include "tables/RegionTable.h"
#include "tables/ReservedDef.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// A track that ends by itself keeps its name here, which is how the pickers avoid playing it twice
// in a row.
std::string CurrentBgmName;
std::string CurrentAmbienceName;

namespace {

bool BgmContentOn(int number) {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(number);
}

NuvorSoundSystem* BgmSound() { return NuvorSoundSystem::GetInstance(); }

constexpr float kRoomFadeOut = 1.8f, kRoomFadeIn = 2.2f;

}  // namespace

CBgmMgr::CBgmMgr() {
    // One manager lives from start-up to shutdown: it starts with no music and no ambience.
    CurrentBgmName.clear();
    CurrentAmbienceName.clear();
    // Gives zone01.mp3 to zone22.mp3, 10 characters plus the terminator in a 16-byte buffer.
    // StartZoneMusic divides by the size of this list, so it must not become empty.
    for (int i = 1; i <= 22; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "zone%02d.mp3", i);
        m_zone.push_back(name);
    }
    m_combat = {"battle_requiem.mp3", "BloodRain.mp3",     "heaven_help_me.mp3", "prologueofkavel.mp3",
                "song16master.mp3",   "song18master.mp3",  "song23master.mp3",   "fundamentum.mp3",
                "guildwar_bgm1.mp3",  "guildwar_bgm2.mp3", "guildwar_bgm3.mp3"};
    m_peace = {"song17master.mp3", "song19master.mp3", "song20master.mp3",
               "song21master.mp3", "song22master.mp3", "song26master.mp3"};
    DrawListIndexes();
}

CBgmMgr::~CBgmMgr() = default;

void CBgmMgr::DrawListIndexes() {
    // The draw sets a starting point, not the first track: the pickers increment the index before
    // use and take it modulo the list size. With six peace tracks a draw of 5 becomes 6, and 6 % 6
    // picks the first entry.
    m_combatIndex = m_combat.size() > 1 ? unsigned(std::rand()) % m_combat.size() : 0;
    m_peaceIndex = m_peace.size() > 1 ? unsigned(std::rand()) % m_peace.size() : 0;
}

void CBgmMgr::SetListenerPosition(float x, float y, float z) {
    m_listener[0] = x;
    m_listener[1] = y;
    m_listener[2] = z;
}

bool CBgmMgr::MusicPlaying() const {
    NuvorSoundSystem* sound = BgmSound();
    std::string name = CurrentBgmName;
    return !name.empty() && sound && sound->IsStreamPlaying(name);
}

// Stops nothing itself, so callers make sure beforehand that no music plays. The track is not
// looped; when it ends, m_silence grows again from the zero set here.
void CBgmMgr::StartMusic(const std::string& name) {
    if (NuvorSoundSystem* sound = BgmSound()) {
        std::string stream = name;
        sound->PlayStream(stream, false, 0.0f);
    }
    CurrentBgmName = name;
    m_silence = 0.0f;
}

void CBgmMgr::PlayBgm(const std::string& name, bool loop) {
    NuvorSoundSystem* sound = BgmSound();
    // The old stream is stopped by its name, so this has to happen before CurrentBgmName is
    // overwritten.
    if (sound && MusicPlaying()) {
        std::string current = CurrentBgmName;
        sound->StopStream(current, 0.0f);
    }
    if (sound) {
        std::string stream = name;
        sound->PlayStream(stream, loop, 0.0f);
    }
    CurrentBgmName = name;
}

// Works without the manager too: when GetInstance gives null, the same stop, start and remember
// steps run directly on the sound system.
void PlayBgm(const std::string& name, int loop) {
    if (CBgmMgr* music = CBgmMgr::GetInstance()) {
        music->PlayBgm(name, loop != 0);
        return;
    }
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    if (sound && !CurrentBgmName.empty()) {
        std::string current = CurrentBgmName;
        if (sound->IsStreamPlaying(current)) sound->StopStream(current, 0.0f);
    }
    if (sound) {
        std::string stream = name;
        sound->PlayStream(stream, loop != 0, 0.0f);
    }
    CurrentBgmName = name;
}

std::string GetCurrentBgmName() { return CurrentBgmName; }
std::string GetCurrentAmbienceName() { return CurrentAmbienceName; }

// Zeroed ids make the next lookup of a non-zero region or room count as a change, so banner, music
// and reverb are scheduled anew. The music stream itself plays on.
void CBgmMgr::Reset() {
    m_previousRegion = m_previousRoom = m_previousSoundRegion = 0;
    m_region = m_room = m_soundRegion = 0;
    m_tick = 0.0f;
    m_silence = 0.0f;
    m_warSilence = 0.0f;
    m_duckActive = false;
    for (Slot& slot : m_slots) slot = Slot();
    DrawListIndexes();
    if (NuvorSoundSystem* sound = BgmSound(); sound && m_ambienceChannel != -1) sound->StopSound(m_ambienceChannel, 1.0f);
    m_ambienceChannel = -1;
    CurrentAmbienceName.clear();
    m_firstTrack = true;
}

// Uses the room found at the last tick, so the answer can lag the listener by about a second. An
// unknown room gives false.
bool CBgmMgr::IsInTownRoom() const {
    CRegionTable* table = GetRegionTable();
    const RoomRecord* room = table ? table->GetRoom(m_room) : nullptr;
    return room && room->town != 0;
}

// A new duck replaces a running one and starts again from the given volume, limited to 0..1. A
// duration of zero or less leaves it inactive.
void CBgmMgr::StartMusicDuck(float seconds, float volume, bool active) {
    m_duckDuration = seconds;
    m_duckTarget = std::clamp(volume, 0.0f, 1.0f);
    m_duckVolume = m_duckTarget;
    m_duckActive = active && seconds > 0.0f;
    m_duckStart = FrameClockNow();
}

void CBgmMgr::StepDuck() {
    if (!m_duckActive) return;
    // Each tick takes off 0.55, so from 1.0 the volume goes to 0.45, then 0, and holds there until
    // the duration is over. The climb back to 1.0 takes 12 ticks of 0.09, the last one cut from
    // 1.08 to the target.
    if (FrameClockNow() < m_duckStart + double(m_duckDuration)) {
        m_duckVolume = std::max(0.0f, m_duckVolume - 0.55f);
    } else {
        // Back up to the player's own music volume, not past it.
        m_duckVolume = std::min(m_duckTarget, m_duckVolume + 0.09f);
        // The flag drops on the tick that reaches the target, yet the volume below is still sent,
        // so the sound system gets the final level.
        if (m_duckVolume >= m_duckTarget) m_duckActive = false;
    }
    if (NuvorSoundSystem* sound = BgmSound()) sound->SetStreamVolume(m_duckVolume);
}

// A slot holds one entry: a second change before the delay runs out replaces the first and
// restarts the wait, so quick crossings act for the last place alone. The index must lie in
// 0..kSlotCount-1.
void CBgmMgr::Schedule(int slot, float delay, int previous, int current) {
    Slot& s = m_slots[slot];
    s.pending = true;
    s.delay = delay;
    s.first = previous;
    s.second = current;
}

void CBgmMgr::NotifyMovement() {
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) quests->NotifySubQuestEvent(4, -1);
    if (AchieveSystemManager* achievements = AchieveSystemManager::GetInstance()) achievements->NotifySubQuestEvent(4, -1);
}

void CBgmMgr::StepGuildWarMusic(double seconds, bool inWarArea) {
    static const std::string kWarStart = "guildwar_bgm_start.mp3";
    if (!inWarArea) {
        if (CurrentBgmName == kWarStart) {
            if (NuvorSoundSystem* sound = BgmSound()) {
                std::string name = CurrentBgmName;
                sound->StopStream(name, 2.0f);
            }
            CurrentBgmName.clear();
        }
        return;
    }
    if (MusicPlaying()) return;
    // Grows only inside the war area and survives leaving it, until a track starts here or Reset
    // or ResetGuildWarTimer zeroes it.
    m_warSilence += float(seconds);
    if (m_warSilence <= 30.0f) return;
    // The remembered name drives the rotation 1, 2, 3, 1; any other name, the start music
    // included, leads to track 1.
    const char* next = CurrentBgmName == "guildwar_bgm1.mp3"   ? "guildwar_bgm2.mp3"
                       : CurrentBgmName == "guildwar_bgm2.mp3" ? "guildwar_bgm3.mp3"
                                                               : "guildwar_bgm1.mp3";
    if (NuvorSoundSystem* sound = BgmSound()) {
        std::string stream = next;
        sound->PlayStream(stream, false, 0.0f);
    }
    m_warSilence = 0.0f;
    CurrentBgmName = next;
}

void CBgmMgr::Update(double seconds) {
    // Frames of 0.4 s give a tick at 1.2, and t carries the whole 1.2, so the timers and slot
    // delays lose no time.
    m_tick += float(seconds);
    if (m_tick <= 1.0f) return;
    const float t = m_tick;
    m_tick = 0.0f;
    const float x = m_listener[0], z = m_listener[2];

    m_previousRegion = m_region;
    m_previousRoom = m_room;
    m_previousSoundRegion = m_soundRegion;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (regions) {
        m_region = regions->GetRegionId(x, z);
        m_room = regions->GetRoomId(x, z);
        uint32_t sound = 0;
        regions->GetSoundRegionId(x, z, sound);
        m_soundRegion = int(sound);
    }
    if (FarDistanceAmbientSoundGenerator* ambience = FarDistanceAmbientSoundGenerator::GetInstance()) {
        int tx = -1, tz = -1;
        CRegionMgr::WorldToTile(x, z, tx, tz);
        ambience->SetInArea(CRegionMgr::IsSpecialTile(tx, tz));
    }
    if (BgmContentOn(98)) StepDuck();
    if (!MusicPlaying()) m_silence += t;

    // Inside the war area the guild-war rotation replaces the room 146 fade and the silence
    // pickers. The slots scheduled further down still run.
    const bool inWarArea = regions && regions->IsInOccupationWarArea(x, z);
    StepGuildWarMusic(t, inWarArea);
    if (!inWarArea) {
        if (regions && regions->IsInRoom146(x, z) && MusicPlaying()) {
            if (NuvorSoundSystem* sound = BgmSound()) {
                std::string name = CurrentBgmName;
                sound->StopStream(name, 8.0f);
            }
            // With the name gone MusicPlaying is false on the next tick, so the fade is requested
            // once and not restarted.
            CurrentBgmName.clear();
        } else if (m_silence > 160.0f) {
            AfterSilence();
        }
    }

    // Switch 65 picks one of two ambience sources: sound regions through slot 12 when on, rooms
    // through slot 6 when off.
    if (m_soundRegion != m_previousSoundRegion && BgmContentOn(65)) Schedule(12, 0.0f, m_previousSoundRegion, m_soundRegion);
    if (m_region != m_previousRegion) {
        // Delays count down by t per tick, beginning in this same tick. With t = 1.1 the banner's
        // 3.0 becomes 1.9, 0.8 and -0.3, and it shows on the fourth pass. A delay of 0 runs before
        // this Update returns.
        Schedule(0, 3.0f, m_previousRegion, m_region);
        Schedule(7, 0.0f, m_previousRegion, m_region);
        Schedule(3, 0.0f, m_previousRegion, m_region);
        Schedule(9, 2.0f, m_previousRegion, m_region);
        NotifyMovement();
        if (m_firstTrack) {
            PlayFirstRegionTrack();
            m_firstTrack = false;
        }
    }
    if (m_room != m_previousRoom) {
        Schedule(2, 5.0f, m_previousRoom, m_room);
        Schedule(10, 5.0f, m_previousRoom, m_room);
        Schedule(11, 0.0f, m_previousRoom, m_room);
        if (!BgmContentOn(65)) Schedule(6, 0.0f, m_previousRoom, m_room);
        NotifyMovement();
    } else {
        screens::ShowRoomPicture(m_room);
    }

    // Index order matters within a pass: room music (2) comes before zone music (3), so a room
    // track already playing keeps the zone pick from starting.
    for (int i = 0; i < kSlotCount; ++i) {
        Slot& slot = m_slots[i];
        if (!slot.pending) continue;
        if (slot.delay <= 0.0f) {
            // The slot is copied and cleared before its action, so one Schedule call fires once.
            const int current = slot.second;
            slot = Slot();
            RunSlot(i, current);
        } else {
            slot.delay -= t;
        }
    }
}

void CBgmMgr::RunSlot(int slot, int current) {
    switch (slot) {
        case 0: ShowRegionBanner(current); break;
        case 7: ShowMiniMapTitle(current == 21 || current == 22 ? current : 0); break;
        case 3: StartZoneMusic(current); break;
        case 2: StartRoomMusic(current); break;
        case 11: ApplyDungeonReverb(current); break;
        case 6: StartRoomAmbience(current); break;
        case 12: StartSoundRegionAmbience(current); break;
        default: break;  // slots 9 and 10 have no action
    }
}

void CBgmMgr::ShowRegionBanner(int region) {
    CRegionTable* table = GetRegionTable();
    const RegionRecord* record = table ? table->GetRegion(region) : nullptr;
    if (record && !record->koreanName.empty()) screens::ShowRegionName(record->koreanName);
}

void CBgmMgr::ShowMiniMapTitle(int region) {
    screens::Deliver(screens::kMiniMapWindow, screens::kMusicRegionTitleChanged, region);
}

// The region's record decides whether zone music starts, not which track. A random pick equal to
// the remembered track is dropped without a second draw.
void CBgmMgr::StartZoneMusic(int region) {
    CRegionTable* table = GetRegionTable();
    const RegionRecord* record = table ? table->GetRegion(region) : nullptr;
    // The zone-change text only switches the zone music on.
    if (!record || record->zoneChangeMusic.empty() || MusicPlaying()) return;
    const std::string& pick = m_zone[unsigned(std::rand()) % m_zone.size()];
    if (pick == CurrentBgmName || PvPBattlefieldState::IsInBattlefield()) return;
    if (NuvorSoundSystem* sound = BgmSound()) {
        std::string stream = pick;
        sound->PlayStream(stream, false, 0.0f);
    }
    CurrentBgmName = pick;
}

void CBgmMgr::StartRoomMusic(int roomId) {
    CRegionTable* table = GetRegionTable();
    const RoomRecord* room = table ? table->GetRoom(roomId) : nullptr;
    // The name is compared even when that track has ended, so returning to the room does not
    // repeat it until another track has taken its place.
    if (!room || room->bgm.empty() || room->bgm == CurrentBgmName) return;
    NuvorSoundSystem* sound = BgmSound();
    if (MusicPlaying()) {
        // Only these rooms take over from the music already playing.
        const bool takesOver = roomId == 1 || roomId == 2 || roomId == 3 || roomId == 4 || roomId == 69 || roomId == 148;
        if (!takesOver) return;
        std::string current = CurrentBgmName;
        if (sound) sound->StopStream(current, kRoomFadeOut);
    }
    if (sound) {
        std::string stream = room->bgm;
        sound->PlayStream(stream, false, kRoomFadeIn);
    }
    CurrentBgmName = room->bgm;
}

void CBgmMgr::ApplyDungeonReverb(int roomId) {
    if (!BgmContentOn(22)) return;
    NuvorSoundSystem* sound = BgmSound();
    if (!sound) return;
    CRegionTable* table = GetRegionTable();
    CRegionMgr* regions = CRegionMgr::GetInstance();
    const RoomRecord* room = table ? table->GetRoom(roomId) : nullptr;
    const float x = m_listener[0], z = m_listener[2];
    // These places go without dungeon reverb even if their room record says dungeon. Without a
    // region manager the place cannot be judged, so it is excluded as well.
    const bool excluded = !regions || regions->IsInOccupationWarArea(x, z) || regions->GetRoom191To194Group(x, z) != 0 ||
                          regions->IsInRoom179(x, z) || regions->GetRoom195To198(x, z) == 195;
    if (room && room->dungeon && !excluded) {
        CReservedDef* reserved = CReservedDef::GetInstance();
        const int level = reserved ? reserved->GetInt(311, 131) : -1;
        if (level != -1) sound->SetReverbLevel(level);
        sound->SetReverbPreset(7);
    } else {
        sound->ResetReverb();
    }
}

void CBgmMgr::StartRoomAmbience(int roomId) {
    CRegionTable* table = GetRegionTable();
    const RoomRecord* room = table ? table->GetRoom(roomId) : nullptr;
    if (!room) return;
    NuvorSoundSystem* sound = BgmSound();
    std::string name = room->ambientBgm;
    if (name.empty()) {
        // The table needs no null test here, because room came out of it.
        const RegionRecord* region = table->FindRegionByKeyText(room->region);
        if (region) name = region->ambientBgm;
    }
    if (name.empty()) {
        if (!CurrentAmbienceName.empty() && sound) {
            std::string current = CurrentAmbienceName;
            sound->StopStream(current, 0.0f);
        }
        CurrentAmbienceName.clear();
        return;
    }
    // Moving between rooms with the same ambience leaves the loop running instead of starting it
    // afresh.
    if (CurrentAmbienceName == name) return;
    if (!CurrentAmbienceName.empty() && sound) {
        std::string current = CurrentAmbienceName;
        sound->StopStream(current, 0.0f);
    }
    if (sound) {
        std::string stream = name;
        sound->PlayStream(stream, true, 0.0f);
    }
    CurrentAmbienceName = name;
}

// Plays the ambience as a looping sample on a channel, whereas StartRoomAmbience uses a named
// stream. The channel number is therefore what stops it, and -1 means there is none.
void CBgmMgr::StartSoundRegionAmbience(int soundRegion) {
    CRegionTable* table = GetRegionTable();
    const SoundRegionRecord* record = table ? table->GetSoundRegion(soundRegion) : nullptr;
    NuvorSoundSystem* sound = BgmSound();
    if (record && !record->ambientBgm.empty()) {
        if (record->ambientBgm == CurrentAmbienceName) return;
        if (!CurrentAmbienceName.empty() && sound && m_ambienceChannel != -1) sound->StopSound(m_ambienceChannel, 8.0f);
        // Names from the table are bare file names below the ambience folder.
        if (!NuvorSoundSystem::IsBareName(record->ambientBgm)) return;
        std::string sample = "Ambi\\" + record->ambientBgm;
        m_ambienceChannel = sound ? sound->PlaySound(sample, true, 4.0f) : -1;
        CurrentAmbienceName = record->ambientBgm;
        return;
    }
    if (!CurrentAmbienceName.empty() && sound && m_ambienceChannel != -1) sound->StopSound(m_ambienceChannel, 8.0f);
    m_ambienceChannel = -1;
    CurrentAmbienceName.clear();
}

void CBgmMgr::PlayFirstRegionTrack() {
    NuvorSoundSystem* sound = BgmSound();
    if (MusicPlaying() && sound) {
        std::string current = CurrentBgmName;
        sound->StopStream(current, 0.0f);
    }
    ++m_peaceIndex;
    const std::string& pick = m_peace[m_peaceIndex % m_peace.size()];
    if (pick == CurrentBgmName) return;
    if (!BgmContentOn(30) && !BgmContentOn(31)) {
        StartMusic(pick);
    } else if (screens::BaccaratIdle()) {
        StartMusic(pick);
    } else {
        // Puts the music off: from zero, Update needs more than 160 s of silence before it calls
        // AfterSilence.
        m_silence = 0.0f;
    }
}

void CBgmMgr::AfterSilence() {
    if (MusicPlaying()) return;
    const bool baccaratSwitch = BgmContentOn(30) || BgmContentOn(31);
    const float sinceCombat = g_pPlayerEntity ? float(FrameClockNow() - g_pPlayerEntity->lastActionTime) : 1e9f;
    // More than 60 s since the last action selects the peace list. Otherwise a combat track
    // follows, but only once silence is above 180, although Update calls from 160 on.
    if (sinceCombat > 60.0f) {
        ++m_peaceIndex;
        const std::string& pick = m_peace[m_peaceIndex % m_peace.size()];
        // Gives up for this tick. Silence stays above 160, so the next tick tries again with the
        // index one further.
        if (pick == CurrentBgmName) return;
        if (!baccaratSwitch) {
            if (PvPBattlefieldState::IsInBattlefield()) {
                m_silence = 0.0f;
                return;
            }
            StartMusic(pick);
            return;
        }
        if (!screens::BaccaratIdle()) {
            m_silence = 0.0f;
            return;
        }
        if (PvPBattlefieldState::IsInBattlefield()) return;
        StartMusic(pick);
        return;
    }
    if (m_silence <= 180.0f) return;
    ++m_combatIndex;
    const std::string& pick = m_combat[m_combatIndex % m_combat.size()];
    if (pick == CurrentBgmName) return;
    if (!baccaratSwitch || screens::BaccaratIdle())
        StartMusic(pick);
    else
        m_silence = 0.0f;
}

bool CBgmMgr::CurrentRegionHasBGM1() const {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (!regions || !g_pPlayerEntity) return false;
    // Reads the player's own position instead of the ids from the last tick, so the answer is
    // current between ticks too.
    const RegionRecord* region = regions->GetRegionRecordAt(g_pPlayerEntity->GetX(), g_pPlayerEntity->GetZ());
    return region && !region->bgm1.empty();
}
