#pragma once
// Window 246, the 10-slot form, laid out by "ItemInventory_Event.ui".
#include "Interface3/Inventory/WaitingItemWindow.h"

class CUIEventItemInven : public CUIWaitingItemWindow {
public:
    static constexpr int kWindowId = kEventWindowId;
    explicit CUIEventItemInven(CUIMgr* manager)
        : CUIWaitingItemWindow(kWindowId, manager, "ItemInventory_Event.ui", false) {}
};
