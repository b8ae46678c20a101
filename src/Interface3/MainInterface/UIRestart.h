#pragma once
// Window 30.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIRestart : public CUIBase {
public:
    static constexpr int kWindowId = 30;
    CUIRestart(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
