#pragma once
// Window 0, laid out by "MainMenuBar.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CMainMenuBar : public CUIBase {
public:
    static constexpr int kWindowId = 0;
    CMainMenuBar(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
        LoadLayoutKeepingRect("MainMenuBar.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
