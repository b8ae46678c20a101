#pragma once
// Window 463.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIQuestGiveUpDlg : public CUIBase {
public:
    static constexpr int kWindowId = 463;
    CUIQuestGiveUpDlg() : CUIBase(kWindowId) {}
};
