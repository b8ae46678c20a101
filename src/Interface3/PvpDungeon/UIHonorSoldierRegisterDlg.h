#pragma once
// Window 491, laid out by "KillingList_merce_popup_register.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUIHonorSoldierRegisterDlg : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 491;
    explicit CUIHonorSoldierRegisterDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("KillingList_merce_popup_register.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
