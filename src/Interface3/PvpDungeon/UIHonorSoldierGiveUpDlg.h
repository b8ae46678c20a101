#pragma once
// Window 493, laid out by "KillingList_merce_popup_Quest.ui": confirms giving a contract up; mode 0
// the mercenary gives up, any other the requester. Opened and closed by the honor window.
#include "Interface3/PvpDungeon/MercenaryDialog.h"

class CUIHonorWindow;

class CUIHonorSoldierGiveUpDlg : public CUIMercenaryDialog {
public:
    static constexpr int kWindowId = 493;
    enum Control { kTitle = 0, kConfirm = 1, kCancel = 2, kQuestion = 3, kNote = 6 };

    explicit CUIHonorSoldierGiveUpDlg(CUIHonorWindow* owner);

    void Setup(int mode, int32_t id);
    bool OnLButtonUp() override;
    void Deactivate() override;
    int GetMode() const { return m_mode; }
    int32_t GetContract() const { return m_id; }

private:
    CUIHonorWindow* m_owner;
    int m_mode = 0;
    int32_t m_id = 0;
};
