#pragma once
// Window 444, laid out by "ChildDlg.ui": the bonus stages of the described item's set, beside the set box.
#include "Interface3/MainInterface/UIInfoBox.h"

class CUIInfoBoxSetItemOption : public CUIInfoBoxBase {
public:
    static constexpr int kWindowId = 444;
    CUIInfoBoxSetItemOption(CUIMgr* manager, int x, int y, int width, int height)
        : CUIInfoBoxBase(kWindowId, manager, x, y, width, height, 850) {}

protected:
    void Place() override;
};
