#pragma once
// Window 443, laid out by "ChildDlg.ui": the parts of the described item's set, beside the item box.
#include "Interface3/MainInterface/UIInfoBox.h"

class CUIInfoBoxSetItem : public CUIInfoBoxBase {
public:
    static constexpr int kWindowId = 443;
    CUIInfoBoxSetItem(CUIMgr* manager, int x, int y, int width, int height)
        : CUIInfoBoxBase(kWindowId, manager, x, y, width, height, 1033) {}
    // Also keeps the item box to its left.
    void SetPosition(int x, int y) override;

protected:
    void Place() override;
};
