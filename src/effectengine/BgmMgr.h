#pragma once
// The background-music manager. It follows the listener (the local player) through the region grid
// once a second and answers region, room and sound-region changes with delayed actions in 13 slots:
// the region-name banner, the mini-map title, zone, room and guild-war music, dungeon reverb and the
// looping ambience. A duck lowers the music while a long voice line speaks over it.
#include "app/base/Singleton.h"

#include <string>
#include <vector>

// The music stream last started and the ambience last started; empty when none.
extern std::string CurrentBgmName;
extern std::string CurrentAmbienceName;

class CBgmMgr : public Singleton<CBgmMgr> {
public:
    static constexpr int kSlotCount = 13;
    static constexpr float kIdleDelay = 10000000.0f;
    struct Slot {
        bool pending = false;
        float delay = kIdleDelay;
        int first = -1, second = -1;
    };

    CBgmMgr();
    virtual ~CBgmMgr();

    // The place the music follows; the game frame stores the local player's position every frame.
    void SetListenerPosition(float x, float y, float z);
    void SetPosition(float x, float y, float z) { SetListenerPosition(x, y, z); }
    // Adds the frame's seconds; the region work runs once more than a second has gathered.
    void Update(double seconds);
    // Leaving the world: ids, timers and slots start over, the ambience stops and the next region
    // plays a peace track again. The music's name is kept.
    void Reset();
    bool IsInTownRoom() const;
    // The duck lowers the music towards silence for `seconds` (engine clock), then brings it back to
    // `volume`, the player's music volume it started from. active false ends it at once.
    void StartMusicDuck(float seconds, float volume, bool active);
    void DuckMusic(float seconds, float volume, bool on) { StartMusicDuck(seconds, volume, on); }

    // Stops the music now playing at once and starts the named track, remembering its name.
    void PlayBgm(const std::string& name, bool loop);
    const std::string& GetPlayingMusic() const { return CurrentBgmName; }

    // The guild-war part of a tick: outside the war area the war's start music fades out; inside,
    // after 30 s without music the next of the three guild-war tracks starts.
    void StepGuildWarMusic(double seconds, bool inWarArea);
    void ResetGuildWarTimer() { m_warSilence = 0.0f; }
    double GetGuildWarSilence() const { return m_warSilence; }

    // The duck's volume now; the player's volume when no duck runs.
    float GetDuckLevel() const { return m_duckActive ? m_duckVolume : m_duckTarget; }
    bool IsDucking() const { return m_duckActive; }
    float GetDuckSeconds() const { return m_duckDuration; }
    float GetDuckStartLevel() const { return m_duckTarget; }

    // The switch flag of the mini map's two music buttons.
    bool GetSwitchFlag() const { return m_switchFlag; }
    void SetSwitchFlag(bool on) { m_switchFlag = on; }
    // The region under the local player names a first music.
    bool CurrentRegionHasBGM1() const;

    const Slot& GetSlot(int index) const { return m_slots[index]; }
    int GetRegionId() const { return m_region; }
    int GetRoomId() const { return m_room; }
    float GetSilenceTime() const { return m_silence; }
    int GetAmbienceChannel() const { return m_ambienceChannel; }
    const std::vector<std::string>& ZoneList() const { return m_zone; }
    const std::vector<std::string>& CombatList() const { return m_combat; }
    const std::vector<std::string>& PeaceList() const { return m_peace; }

private:
    void Schedule(int slot, float delay, int previous, int current);
    void RunSlot(int slot, int current);
    void StepDuck();
    bool MusicPlaying() const;
    void StartMusic(const std::string& name);
    void PlayFirstRegionTrack();
    void AfterSilence();
    void ShowRegionBanner(int region);
    void ShowMiniMapTitle(int region);
    void StartZoneMusic(int region);
    void StartRoomMusic(int room);
    void ApplyDungeonReverb(int room);
    void StartRoomAmbience(int room);
    void StartSoundRegionAmbience(int soundRegion);
    void NotifyMovement();
    void DrawListIndexes();

    int m_previousRegion = 0, m_previousRoom = 0, m_previousSoundRegion = 0;
    int m_region = 0, m_room = 0, m_soundRegion = 0;
    int m_ambienceChannel = -1;
    float m_tick = 0.0f;
    bool m_firstTrack = true;
    float m_duckVolume = 1.0f, m_duckTarget = 1.0f, m_duckDuration = 0.0f;
    bool m_duckActive = false;
    double m_duckStart = 0.0;
    float m_listener[3] = {};
    unsigned m_combatIndex = 0, m_peaceIndex = 0;
    float m_silence = 0.0f;
    float m_warSilence = 0.0f;
    Slot m_slots[kSlotCount];
    std::vector<std::string> m_zone, m_combat, m_peace;
    bool m_switchFlag = false;
};

// Plays a named track through the music manager's rules (stop the current one, remember the name).
void PlayBgm(const std::string& name, int loop);
std::string GetCurrentBgmName();
std::string GetCurrentAmbienceName();
