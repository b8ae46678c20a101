#pragma once
// Window 570, laid out by "levelup_c.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIQuestLevelNotyDlg2 : public CUIBase {
public:
    static constexpr int kWindowId = 570;
    explicit CUIQuestLevelNotyDlg2(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("levelup_c.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    int level = 0;        // the level the notice shows
    int secondLevel = 0;  // the player's second level with it

private:
    CUIMgr* m_manager;
};
