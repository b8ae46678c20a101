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
    bool busy = false;             // a recall-mark request waits for its answer
    bool refreshRequested = false; // the kill list changed: the window shows it anew

private:
    CUIMgr* m_manager;
};
