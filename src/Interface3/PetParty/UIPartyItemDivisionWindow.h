#pragma once
// The party leader's choice of the item distribution mode: a child window of the party window,
// laid out by "Item_DivisionWindow_New.ui" (three mode check boxes, OK and Cancel).
#include "Interface/UIBase.h"

#include <cstdint>

class CUIPartyWindow;

class CUIPartyItemDivisionWindow : public CUIBase {
public:
    static constexpr size_t kControls = 5;
    enum Control { kMode1 = 0, kMode0 = 1, kOk = 2, kCancel = 3, kMode2 = 4 };

    explicit CUIPartyItemDivisionWindow(CUIPartyWindow* owner);
    // The check boxes from the mode; any other mode changes nothing.
    void ShowMode();
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;

    CUIPartyWindow* owner;
    int32_t mode = 0;
    int32_t result = 0;  // 0 none, 1 OK, 2 Cancel
};
