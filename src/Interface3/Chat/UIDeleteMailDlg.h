#pragma once
// Window 486, laid out by "Post_pop_Selectdelete.ui".
#include "Interface/UIBase.h"

class CUIMgr;

namespace KavelUIHelper {

class CUIDeleteMailDlg : public CUIBase {
public:
    static constexpr int kWindowId = 486;
    // The layout path is given by the creator (a file name in the interface folder).
    CUIDeleteMailDlg(int windowId, const char* layout) : CUIBase(windowId) { LoadLayout(layout); }
};

}  // namespace KavelUIHelper
