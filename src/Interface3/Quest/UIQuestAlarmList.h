#pragma once
// Window 455, laid out by "quest_1.ui".
#include "Interface/UIBase.h"

class CUIMgr;

namespace KavelUIHelper {

class CUIQuestAlarmList : public CUIBase {
public:
    static constexpr int kWindowId = 455;
    CUIQuestAlarmList() : CUIBase(kWindowId) { LoadLayout("quest_1.ui"); }
};

}  // namespace KavelUIHelper
