#pragma once
// Window 335.
#include "Interface/UIBase.h"

class CUIMgr;

class CAutoBattleMgr : public CUIBase {
public:
    static constexpr int kWindowId = 335;
    explicit CAutoBattleMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // The hunting assistant's auto-control page runs until stopped; a death stops it.
    bool IsRunning() const { return m_running; }
    void SetRunning(bool running) { m_running = running; }

private:
    CUIMgr* m_manager;
    bool m_running = false;
};
