#pragma once
// Window 490, laid out by "KillingList_merce_popup_request.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIHonorSoldierRequestDlg : public CUIBase {
public:
    static constexpr int kWindowId = 490;
    explicit CUIHonorSoldierRequestDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("KillingList_merce_popup_request.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
