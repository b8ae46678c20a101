#pragma once
// Window 222, laid out by "07_Town_4.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIObserver_GuildWar_CurState : public CUIBase {
public:
    static constexpr int kWindowId = 222;
    explicit CUIObserver_GuildWar_CurState(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_Town_4.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
