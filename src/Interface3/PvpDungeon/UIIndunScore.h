#pragma once
// Window 418, laid out by "edungeon_scoreboard1.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIIndunScore : public CUIBase {
public:
    static constexpr int kWindowId = 418;
    explicit CUIIndunScore(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_scoreboard1.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
