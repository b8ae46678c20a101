#pragma once
// Window 247, the 10-slot form, laid out by "07_moll_inventory.ui".
#include "Interface3/Inventory/WaitingItemWindow.h"

class CUIMallItemInven : public CUIWaitingItemWindow {
public:
    static constexpr int kWindowId = kMallWindowId;
    explicit CUIMallItemInven(CUIMgr* manager)
        : CUIWaitingItemWindow(kWindowId, manager, "07_moll_inventory.ui", false) {}
};
