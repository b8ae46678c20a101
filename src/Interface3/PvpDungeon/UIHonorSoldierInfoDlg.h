#pragma once
// Window 495, laid out by "KillingList_merce_popup_data.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIHonorSoldierInfoDlg : public CUIBase {
public:
    static constexpr int kWindowId = 495;
    explicit CUIHonorSoldierInfoDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("KillingList_merce_popup_data.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
