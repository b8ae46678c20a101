#pragma once
// Window 13.
#include "Interface/UIBase.h"

class CUIMgr;

class CWorldMapManager : public CUIBase {
public:
    static constexpr int kWindowId = 13;
    CWorldMapManager(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
