#pragma once
// Window 300.
#include "Interface/UIBase.h"

class CUIMgr;

class CWorldMapManager2 : public CUIBase {
public:
    static constexpr int kWindowId = 300;
    CWorldMapManager2(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
