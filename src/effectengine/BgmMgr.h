#pragma once
// The background-music manager. A duck lowers the music towards silence for a while (while a voice
// line speaks over it), then brings it back to full volume.
#include "app/base/Singleton.h"

#include <string>

class CBgmMgr : public Singleton<CBgmMgr> {
public:
    CBgmMgr() = default;
    virtual ~CBgmMgr() = default;

    // Lowers the music from startLevel towards 0 over the given seconds, then back to 1. on = false
    // ends a running duck at once.
    void DuckMusic(float seconds, float startLevel, bool on);
    // The place the music follows (the character screens set it; in the game the local player); from
    // then on each update plays the first music of the region there, changing with the region.
    void SetPosition(float x, float y, float z);
    // Advances the duck by the frame's seconds and follows the set position's music.
    void Update(double seconds);
    const std::string& GetPlayingMusic() const { return m_playing; }
    // Stops the music now playing at once and starts the named track, remembering its name.
    void PlayBgm(const std::string& name, bool loop);
    // In the occupation-war area, after 30 s without music the next of the three guild-war tracks
    // starts; leaving the area fades out the war's start music.
    void StepGuildWarMusic(double seconds, bool inWarArea);
    void ResetGuildWarTimer() { m_warSilence = 0.0; }
    // Leaving the world: the music stops, no duck runs and no place is followed any more.
    void Reset();
    double GetGuildWarSilence() const { return m_warSilence; }
    // The music's volume factor now (1 when no duck runs).
    float GetDuckLevel() const;
    bool IsDucking() const { return m_ducking; }
    // The switch flag of the mini map's two music buttons.
    bool GetSwitchFlag() const { return m_switchFlag; }
    void SetSwitchFlag(bool on) { m_switchFlag = on; }
    // The region under the local player names a first music.
    bool CurrentRegionHasBGM1() const;
    // Each update while the local player stays in one room, the mini map shows that room's picture;
    // entering another region or room tells the quests and achievements (movement objectives).
    void FollowPlayerRoom();
    float GetDuckSeconds() const { return m_duckSeconds; }
    float GetDuckStartLevel() const { return m_startLevel; }

private:
    bool m_ducking = false;
    float m_duckSeconds = 0.0f;
    float m_startLevel = 1.0f;
    double m_elapsed = 0.0;
    bool m_switchFlag = false;
    int m_lastRoom = -1;
    int m_lastRegion = -1;
    bool m_hasPosition = false;
    float m_position[3] = {};
    std::string m_playing;
    std::string m_regionMusic;
    double m_warSilence = 0.0;

    bool MusicPlaying() const;

    void FollowPositionMusic();
};
