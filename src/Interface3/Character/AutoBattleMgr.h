#pragma once
// Window 335.
#include "Interface/UIBase.h"

class CUIMgr;

class CAutoBattleMgr : public CUIBase {
public:
    static constexpr int kWindowId = 335;
    explicit CAutoBattleMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
