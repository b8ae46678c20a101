#pragma once
// Window 246, the paged 30-slot form, laid out by "iteminventory_event_30.ui".
#include "Interface3/Inventory/WaitingItemWindow.h"

class CUIEventItemInvenExt : public CUIWaitingItemWindow {
public:
    static constexpr int kWindowId = kEventWindowId;
    explicit CUIEventItemInvenExt(CUIMgr* manager)
        : CUIWaitingItemWindow(kWindowId, manager, "iteminventory_event_30.ui", true) {}
};
