#pragma once
// Window 49.
#include "Interface/UIBase.h"

class CUIMgr;

class CPlayerFindMgr : public CUIBase {
public:
    static constexpr int kWindowId = 49;
    explicit CPlayerFindMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
