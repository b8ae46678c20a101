#pragma once
// Window 327, laid out by "07_Screen_Dlg_1.ui": a screen dialog with an upright picture (256 x 337)
// in box control 1; it closes itself 5 seconds after it was opened.
#include "Interface3/Quest/UITutorialScreenDialog.h"

class CUITutorialScreenDlg1 : public CUITutorialScreenDialog {
public:
    static constexpr int kWindowId = 327;
    explicit CUITutorialScreenDlg1(CUIMgr* manager)
        : CUITutorialScreenDialog(manager, {kWindowId, "07_Screen_Dlg_1.ui", 1, 256, 342, true, 5.0f}) {}
};
