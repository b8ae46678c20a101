#pragma once
// Window 204.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIAreaOccupyGuildWarNpcMgr : public CUIBase {
public:
    static constexpr int kWindowId = 204;
    explicit CUIAreaOccupyGuildWarNpcMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
