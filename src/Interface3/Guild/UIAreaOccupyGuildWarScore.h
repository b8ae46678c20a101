#pragma once
// Window 308, laid out by "Score_new.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIAreaOccupyGuildWarScore : public CUIBase {
public:
    static constexpr int kWindowId = 308;
    CUIAreaOccupyGuildWarScore(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
        LoadLayoutKeepingRect("Score_new.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
