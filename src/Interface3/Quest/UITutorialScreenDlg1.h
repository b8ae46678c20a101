#pragma once
// Window 327, laid out by "07_Screen_Dlg_1.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUITutorialScreenDlg1 : public CUIBase {
public:
    static constexpr int kWindowId = 327;
    explicit CUITutorialScreenDlg1(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_Screen_Dlg_1.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
