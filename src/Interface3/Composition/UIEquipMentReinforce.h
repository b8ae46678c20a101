#pragma once
// Window 349, laid out by "08_Made_4.ui".
#include "Interface/UIBase.h"
#include "item/NuvorItem.h"
#include "Interface/UIWindowStates.h"

class CUIMgr;

class CUIEquipMentReinforce : public CUIBase, public UIHeldItem, public UIRequestState {
public:
    static constexpr int kWindowId = 349;
    explicit CUIEquipMentReinforce(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_Made_4.ui");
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
