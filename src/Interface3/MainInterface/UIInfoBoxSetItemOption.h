#pragma once
// Window 444, laid out by "ChildDlg.ui": the bonus stages of the described item's set, beside the set box.
#include "Interface3/MainInterface/UIInfoBox.h"

class NuvorItem;

class CUIInfoBoxSetItemOption : public CUIInfoBoxBase {
public:
    static constexpr int kWindowId = 444;
    static constexpr int kTitleText = 2003000;  // the box's title
    static constexpr int kStageText = 2003001;  // the word after a stage's part count
    CUIInfoBoxSetItemOption(CUIMgr* manager, int x, int y, int width, int height)
        : CUIInfoBoxBase(kWindowId, manager, x, y, width, height, 850) {}

    // The set's bonus stages from two worn parts up, each marked when the set box counted enough
    // worn parts.
    void FillSetOptions(const NuvorItem* item, int setId);

protected:
    void Place() override;
};
