#pragma once
// Window 504, laid out by "battletime.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIRoundEffect : public CUIBase {
public:
    static constexpr int kWindowId = 504;
    CUIRoundEffect(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
        LoadLayoutKeepingRect("battletime.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
