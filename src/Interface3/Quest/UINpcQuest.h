#pragma once
// Window 139.
#include "Interface/UIBase.h"

class CUIMgr;

class CUINpcQuest : public CUIBase {
public:
    static constexpr int kWindowId = 139;
    CUINpcQuest(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
