#pragma once
// Window 362, laid out by "08_Made_5.ui".
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"

class CUIMgr;

class CUISlotBooster : public CUIBase, public UIRequestState {
public:
    static constexpr int kWindowId = 362;
    explicit CUISlotBooster(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_Made_5.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
