#pragma once
// Window 483, laid out by "post_send.ui".
#include "Interface/UIBase.h"

class CUIMgr;

namespace KavelUIHelper {

class CUISendMail : public CUIBase {
public:
    static constexpr int kWindowId = 483;
    // The layout path is given by the creator (a file name in the interface folder).
    CUISendMail(int windowId, const char* layout) : CUIBase(windowId) { LoadLayout(layout); }
};

}  // namespace KavelUIHelper
