#pragma once
// Window 247, the paged 30-slot form, laid out by "07_Moll_Inventory_30.ui".
#include "Interface3/Inventory/WaitingItemWindow.h"

class CUIMallItemInvenExt : public CUIWaitingItemWindow {
public:
    static constexpr int kWindowId = kMallWindowId;
    explicit CUIMallItemInvenExt(CUIMgr* manager)
        : CUIWaitingItemWindow(kWindowId, manager, "07_Moll_Inventory_30.ui", true) {}
};
