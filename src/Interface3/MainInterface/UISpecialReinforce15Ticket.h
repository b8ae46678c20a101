#pragma once
// Window 579, laid out by "safereinforce_new_15.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUISpecialReinforce15Ticket : public CUIBase {
public:
    static constexpr int kWindowId = 579;
    explicit CUISpecialReinforce15Ticket(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("safereinforce_new_15.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // 0 while no apply request is outstanding.
    int GetApplyState() const { return m_applyState; }
    void SetApplyState(int state) { m_applyState = state; }

private:
    CUIMgr* m_manager;
    int m_applyState = 0;
};
