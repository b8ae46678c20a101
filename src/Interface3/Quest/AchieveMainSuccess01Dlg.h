#pragma once
// Window 448, laid out by "HCS_POP_03.ui" (6 controls): the success pop-up of an achievement with
// reward items. Showing it claims the achievement (0x1A27), once per SetAchievement.
#include "Interface3/Quest/AchievePopupBase.h"

class CAchieveMainSuccess01Dlg : public CAchieveSuccessPopup {
public:
    static constexpr int kWindowId = 448;
    static constexpr size_t kControls = 6;
    explicit CAchieveMainSuccess01Dlg(CUIMgr* manager);

    bool OnMouseMove() override;
    bool OnRButtonUp() override;
    void Show() override;

private:
    void TakeReward(const CQuestInfo* record) override;
};
