#pragma once
// Window 196.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIGuildWarNpcMgr : public CUIBase {
public:
    static constexpr int kWindowId = 196;
    explicit CUIGuildWarNpcMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
