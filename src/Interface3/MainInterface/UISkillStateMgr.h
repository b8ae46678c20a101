#pragma once
// Window 26, laid out by "Mode.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUISkillStateMgr : public CUIBase {
public:
    static constexpr int kWindowId = 26;
    CUISkillStateMgr(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
        LoadLayoutKeepingRect("Mode.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
