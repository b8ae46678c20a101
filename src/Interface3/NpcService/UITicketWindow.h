#pragma once
// Window 275, laid out by "NpcQuest_Ticket.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUITicketWindow : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 275;
    explicit CUITicketWindow(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("NpcQuest_Ticket.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
