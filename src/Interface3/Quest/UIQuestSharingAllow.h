#pragma once
// Window 459, laid out by "Quest_Popup.ui".
#include "Interface/UIBase.h"

class CUIMgr;

namespace KavelUIHelper {

class CUIQuestSharingAllow : public CUIBase {
public:
    static constexpr int kWindowId = 459;
    CUIQuestSharingAllow() : CUIBase(kWindowId) { LoadLayout("Quest_Popup.ui"); }
};

}  // namespace KavelUIHelper
