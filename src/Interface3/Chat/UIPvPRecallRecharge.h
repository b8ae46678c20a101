#pragma once
// Window 119, laid out by "KillingList_RC.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUIPvPRecallRecharge : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 119;
    explicit CUIPvPRecallRecharge(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("KillingList_RC.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
