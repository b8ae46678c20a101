#pragma once
// Window 240.
#include "Interface/UIBase.h"
#include "Interface3/MiniGame/RoomChatLines.h"

class CUIMgr;

class CUIBaccaratMgr : public CUIBase {
public:
    static constexpr int kWindowId = 240;
    explicit CUIBaccaratMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // The baccarat room's chat list.
    RoomChatLines& GetChat() { return m_chat; }


private:
    CUIMgr* m_manager;
    RoomChatLines m_chat;
};
