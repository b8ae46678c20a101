#pragma once
// Window 445, laid out by "hcs.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIAchieveTitleDlg : public CUIBase {
public:
    static constexpr int kWindowId = 445;
    explicit CUIAchieveTitleDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("hcs.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
