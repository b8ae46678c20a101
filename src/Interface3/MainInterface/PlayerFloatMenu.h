#pragma once
// Window 193, laid out by "PlayerMenu.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CPlayerFloatMenu : public CUIBase {
public:
    static constexpr int kWindowId = 193;
    explicit CPlayerFloatMenu(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("PlayerMenu.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
