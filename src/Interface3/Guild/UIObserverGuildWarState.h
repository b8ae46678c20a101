#pragma once
// Window 221, laid out by "07_Town_5.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUIObserverGuildWarState : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 221;
    explicit CUIObserverGuildWarState(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_Town_5.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
