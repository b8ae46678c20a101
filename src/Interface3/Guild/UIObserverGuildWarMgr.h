#pragma once
// Window 220.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIObserverGuildWarMgr : public CUIBase {
public:
    static constexpr int kWindowId = 220;
    explicit CUIObserverGuildWarMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
