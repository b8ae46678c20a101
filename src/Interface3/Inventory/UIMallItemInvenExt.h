#pragma once
// Window 247, laid out by "07_Moll_Inventory_30.ui".
#include "Interface/UIBase.h"
#include "Interface3/Inventory/WaitingItemPager.h"

class CUIMgr;

class CUIMallItemInvenExt : public CUIBase, public WaitingItemPager {
public:
    static constexpr int kWindowId = 247;
    explicit CUIMallItemInvenExt(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_Moll_Inventory_30.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The window's page state; the mini map's bar reads 10 to explain a disabled mall button.
    int stateValue = 0;

private:
    CUIMgr* m_manager;
};
