#pragma once
// Window 336.
#include "Interface/UIBase.h"

class CUIMgr;

class CAutoBattleGuideMgr : public CUIBase {
public:
    static constexpr int kWindowId = 336;
    explicit CAutoBattleGuideMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
