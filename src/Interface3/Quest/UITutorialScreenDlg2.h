#pragma once
// Window 328, laid out by "07_Screen_Dlg_2.ui": a screen dialog with a wide picture (342 x 251) in
// box control 1; it closes itself 5 seconds after it was opened.
#include "Interface3/Quest/UITutorialScreenDialog.h"

class CUITutorialScreenDlg2 : public CUITutorialScreenDialog {
public:
    static constexpr int kWindowId = 328;
    explicit CUITutorialScreenDlg2(CUIMgr* manager)
        : CUITutorialScreenDialog(manager, {kWindowId, "07_Screen_Dlg_2.ui", 1, 342, 256, false, 5.0f}) {}
};
