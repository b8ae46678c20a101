#pragma once
// Window 314, laid out by "NpcQuest_Ticket_2.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUIWarterTemple_Enter : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 314;
    explicit CUIWarterTemple_Enter(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("NpcQuest_Ticket_2.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    static constexpr const char* kEntryPortal = "PORTAL_ENT_TEMPLE_01";
    bool entryStarted = false;  // the server let the player in: the entry runs through the portal

private:
    CUIMgr* m_manager;
};
