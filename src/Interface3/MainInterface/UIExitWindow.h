#pragma once
// Window 42.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIExitWindow : public CUIBase {
public:
    static constexpr int kWindowId = 42;
    CUIExitWindow(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
