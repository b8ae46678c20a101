#pragma once
// Window 329, laid out by "07_Screen_Dlg_3.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUITutorialScreenDlg3 : public CUIBase {
public:
    static constexpr int kWindowId = 329;
    explicit CUITutorialScreenDlg3(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_Screen_Dlg_3.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
