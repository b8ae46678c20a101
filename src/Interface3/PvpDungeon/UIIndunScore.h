#pragma once
// Window 418, laid out by "edungeon_scoreboard1.ui".
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIMgr;

class CUIIndunScore : public CUIBase {
public:
    static constexpr int kWindowId = 418;
    explicit CUIIndunScore(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_scoreboard1.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The element change's state (1 refused, 2 changed, 4 failed) and the refreshes asked of it.
    int changeState = 0;
    int refreshes = 0;
    void Refresh() { ++refreshes; }

private:
    CUIMgr* m_manager;
};
