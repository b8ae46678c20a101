#pragma once
// The baccarat game's model, one for the client: whether the player sits in a baccarat room and
// whether a round is being played (the window manager clears that flag when the player clicks
// elsewhere with the baccarat window closed).
class CUIBaccaratData {
public:
    bool IsInRoom() const { return m_inRoom; }
    void SetInRoom(bool on) { m_inRoom = on; }
    bool IsPlaying() const { return m_playing; }
    void SetPlaying(bool on) { m_playing = on; }

private:
    bool m_inRoom = false;
    bool m_playing = false;
};

extern CUIBaccaratData g_BaccaratData;

// The model is kept only for the services with baccarat (content 30, 31 or 32).
bool BaccaratModelExists();
// A round is being played: the game screen then leaves mouse and keys to the baccarat window.
bool BaccaratGameInProgress();
