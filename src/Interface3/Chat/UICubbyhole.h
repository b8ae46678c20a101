#pragma once
// Window 482, laid out by "post_storage.ui".
#include "Interface/UIBase.h"

class CUIMgr;

namespace KavelUIHelper {

class CUICubbyhole : public CUIBase {
public:
    static constexpr int kWindowId = 482;
    // The layout path is given by the creator (a file name in the interface folder).
    CUICubbyhole(int windowId, const char* layout) : CUIBase(windowId) { LoadLayout(layout); }
};

}  // namespace KavelUIHelper
