#pragma once
// Window 569, laid out by "revivestone.ui".
#include "Interface/UIBase.h"
#include "item/NuvorItem.h"
#include "Interface/UIWindowStates.h"

class CUIMgr;

class CUITranscendenceStoneDlg : public CUIBase, public UIHeldItem {
public:
    static constexpr int kWindowId = 569;
    explicit CUITranscendenceStoneDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("revivestone.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The held item is no longer in use and the window holds none.
    void ReleaseHeldItem() {
        if (GetItem()) GetItem()->inUse = false;
        SetItem(nullptr);
    }

private:
    CUIMgr* m_manager;
};
