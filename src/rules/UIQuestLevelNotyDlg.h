#pragma once
// Window 464, laid out by "LevelUp.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIQuestLevelNotyDlg : public CUIBase {
public:
    static constexpr int kWindowId = 464;
    explicit CUIQuestLevelNotyDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("LevelUp.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    int level = 0;  // the level the notice shows

private:
    CUIMgr* m_manager;
};
