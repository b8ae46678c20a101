#pragma once
// Window 246, laid out by "iteminventory_event_30.ui".
#include "Interface/UIBase.h"
#include "Interface3/Inventory/WaitingItemPager.h"

class CUIMgr;

class CUIEventItemInvenExt : public CUIBase, public WaitingItemPager {
public:
    static constexpr int kWindowId = 246;
    explicit CUIEventItemInvenExt(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("iteminventory_event_30.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
