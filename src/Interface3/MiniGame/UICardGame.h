#pragma once
// Window 331.
#include "Interface/UIBase.h"
#include "Interface3/MiniGame/RoomChatLines.h"

class CUIMgr;

class CUICardGame : public CUIBase {
public:
    static constexpr int kWindowId = 331;
    explicit CUICardGame(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // Set while a game is played: clicks then go to this window only.
    bool IsInGame() const { return m_inGame; }
    void SetInGame(bool on) { m_inGame = on; }
    // Set while the player sits in a card-game room: its chat replaces the open channels.
    bool IsInRoom() const { return m_inRoom; }
    void SetInRoom(bool on) { m_inRoom = on; }
    // A line of the card-game room's chat.
    void AddRoomChat(const std::string& text, int style) { m_roomChat.Add(text, style); }
    const RoomChatLines& GetRoomChat() const { return m_roomChat; }

private:
    CUIMgr* m_manager;
    bool m_inGame = false;
    bool m_inRoom = false;
    RoomChatLines m_roomChat;
};
