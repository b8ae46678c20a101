#pragma once
// The baccarat game's model, one for the client: whether the player sits in a baccarat room.
class CUIBaccaratData {
public:
    bool IsInRoom() const { return m_inRoom; }
    void SetInRoom(bool on) { m_inRoom = on; }

private:
    bool m_inRoom = false;
};

extern CUIBaccaratData g_BaccaratData;
