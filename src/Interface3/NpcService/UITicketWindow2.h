#pragma once
// Window 366, laid out by "08_FireTempleGarden.ui": the plain ticket window (always 0x1414).
#include "Interface3/NpcService/UITicketWindow.h"

class CUITicketWindow2 : public CUITicketWindowBase {
public:
    static constexpr int kWindowId = screens::kTicketListWindow;
    static constexpr size_t kControlCount = 3;
    enum Control { kReleaseClose = 0, kUse = 1, kSlot = 2 };

    explicit CUITicketWindow2(CUIMgr* manager);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
};
