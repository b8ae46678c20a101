#pragma once
// Window 366, laid out by "08_FireTempleGarden.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUITicketWindow2 : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 366;
    explicit CUITicketWindow2(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_FireTempleGarden.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
