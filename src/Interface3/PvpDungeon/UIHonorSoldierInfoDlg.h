/*
 * Keeps one mercenary's record by value beside the manager it was built with, so the dialog holds
 * its own data between SetRecord and the left-button release it handles.
 */
#pragma once
// Window 495, laid out by "KillingList_merce_popup_data.ui": one mercenary's record; leads to the
// request dialog.
#include "Interface3/PvpDungeon/MercenaryDialog.h"
#include "Network/MercenaryRecords.h"

class CUIMgr;

class CUIHonorSoldierInfoDlg : public CUIMercenaryDialog {
public:
    static constexpr int kWindowId = 495;
    enum Control { kTitle = 0, kRequest = 1, kClose = 2, kName = 3, kGuild = 4, kNumber = 5, kMessage = 6 };

    explicit CUIHonorSoldierInfoDlg(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonUp() override;
    void SetRecord(const MercenaryRecord& record);
    // A reference into the dialog itself, valid only while the dialog lives.
    const MercenaryRecord& GetRecord() const { return m_record; }

private:
    CUIMgr* m_manager;
    MercenaryRecord m_record;
};
