#pragma once
// Window 500, laid out by "KillingList_merce_popup_memorandum.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIHonorSoldierRevengeDlg : public CUIBase {
public:
    static constexpr int kWindowId = 500;
    explicit CUIHonorSoldierRevengeDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("KillingList_merce_popup_memorandum.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
