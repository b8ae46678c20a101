#pragma once
// Window 449, laid out by "HCS_POP_04.ui" (5 controls): the success pop-up of an achievement
// without reward items. Showing it claims the achievement (0x1A27), once per SetAchievement.
#include "Interface3/Quest/AchievePopupBase.h"

class CAchieveMainSuccess02Dlg : public CAchieveSuccessPopup {
public:
    static constexpr int kWindowId = 449;
    static constexpr size_t kControls = 5;
    explicit CAchieveMainSuccess02Dlg(CUIMgr* manager);
};
