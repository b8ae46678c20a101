#pragma once
// Window 328, laid out by "07_Screen_Dlg_2.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUITutorialScreenDlg2 : public CUIBase {
public:
    static constexpr int kWindowId = 328;
    explicit CUITutorialScreenDlg2(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_Screen_Dlg_2.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
