#pragma once
// Window 84, laid out by "Party_Count_New.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIPartyKillCount : public CUIBase {
public:
    static constexpr int kWindowId = 84;
    CUIPartyKillCount(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
        LoadLayoutKeepingRect("Party_Count_New.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
