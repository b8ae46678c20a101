#pragma once
// Window 496, laid out by "KillingList_merce_list.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUIHonorSoldierListDlg : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 496;
    explicit CUIHonorSoldierListDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("KillingList_merce_list.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
