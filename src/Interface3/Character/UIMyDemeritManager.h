#pragma once
// Window 272.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIMyDemeritManager : public CUIBase {
public:
    static constexpr int kWindowId = 272;
    CUIMyDemeritManager(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
