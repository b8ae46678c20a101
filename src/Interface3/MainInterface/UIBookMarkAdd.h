#pragma once
// Window 452, laid out by "Developer_Bookmark_add.ui".
#include "Interface/UIBase.h"

class CUIMgr;

namespace KavelUIHelper {

class CUIBookMarkAdd : public CUIBase {
public:
    static constexpr int kWindowId = 452;
    CUIBookMarkAdd() : CUIBase(kWindowId) { LoadLayout("Developer_Bookmark_add.ui"); }
    // Moves with its controls (it is placed beside the bookmark list).
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }
};

}  // namespace KavelUIHelper
