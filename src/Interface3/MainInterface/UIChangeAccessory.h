#pragma once
// Window 589, laid out by "accessory_exchange.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIChangeAccessory : public CUIBase {
public:
    static constexpr int kWindowId = 589;
    explicit CUIChangeAccessory(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("accessory_exchange.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // 0 while no apply request is outstanding.
    int GetApplyState() const { return m_applyState; }
    void SetApplyState(int state) { m_applyState = state; }

private:
    CUIMgr* m_manager;
    int m_applyState = 0;
};
