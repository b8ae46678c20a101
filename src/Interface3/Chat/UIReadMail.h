#pragma once
// Window 484, laid out by "post_read.ui".
#include "Interface/UIBase.h"

class CUIMgr;

namespace KavelUIHelper {

class CUIReadMail : public CUIBase {
public:
    static constexpr int kWindowId = 484;
    // The layout path is given by the creator (a file name in the interface folder).
    CUIReadMail(int windowId, const char* layout) : CUIBase(windowId) { LoadLayout(layout); }
};

}  // namespace KavelUIHelper
