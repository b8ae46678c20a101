#pragma once
// Window 451, laid out by "Developer_Bookmark.ui".
#include "Interface/UIBase.h"

class CUIMgr;

namespace KavelUIHelper {

class CUIBookMark : public CUIBase {
public:
    static constexpr int kWindowId = 451;
    CUIBookMark() : CUIBase(kWindowId) { LoadLayout("Developer_Bookmark.ui"); }
};

}  // namespace KavelUIHelper
