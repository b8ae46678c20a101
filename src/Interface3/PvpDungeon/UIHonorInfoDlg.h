#pragma once
// Window 476, laid out by "KillingList_honor_Info.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIHonorInfoDlg : public CUIBase {
public:
    static constexpr int kWindowId = 476;
    explicit CUIHonorInfoDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("KillingList_honor_Info.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
