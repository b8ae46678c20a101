#pragma once
// Window 481, laid out by "post_recive.ui".
#include "Interface/UIBase.h"

class CUIMgr;

namespace KavelUIHelper {

class CUIReceiveMail : public CUIBase {
public:
    static constexpr int kWindowId = 481;
    // The layout path is given by the creator (a file name in the interface folder).
    CUIReceiveMail(int windowId, const char* layout) : CUIBase(windowId) { LoadLayout(layout); }
};

}  // namespace KavelUIHelper
