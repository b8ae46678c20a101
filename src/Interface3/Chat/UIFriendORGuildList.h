#pragma once
// Window 488, laid out by "post_list.ui".
#include "Interface/UIBase.h"

class CUIMgr;

namespace KavelUIHelper {

class CUIFriendORGuildList : public CUIBase {
public:
    static constexpr int kWindowId = 488;
    // The layout path is given by the creator (a file name in the interface folder).
    CUIFriendORGuildList(int windowId, const char* layout) : CUIBase(windowId) { LoadLayout(layout); }
};

}  // namespace KavelUIHelper
