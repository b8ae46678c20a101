#pragma once
// Window 477, laid out by "Recycle_Item.ui".
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"

class CUIMgr;

class CUIReuseItemSystem : public CUIBase, public UIRequestState {
public:
    static constexpr int kWindowId = 477;
    explicit CUIReuseItemSystem(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Recycle_Item.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    bool IsIdle() const { return !IsRequestPending(); }

private:
    CUIMgr* m_manager;
};
