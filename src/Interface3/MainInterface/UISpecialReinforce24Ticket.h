#pragma once
// Window 586, laid out by "safereinforce_new_24.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUISpecialReinforce24Ticket : public CUIBase {
public:
    static constexpr int kWindowId = 586;
    explicit CUISpecialReinforce24Ticket(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("safereinforce_new_24.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // 0 while no apply request is outstanding.
    int GetApplyState() const { return m_applyState; }
    void SetApplyState(int state) { m_applyState = state; }

private:
    CUIMgr* m_manager;
    int m_applyState = 0;
};
