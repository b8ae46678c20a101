#pragma once
// Window 203: one page of the guild warehouse (202), the 30 slots of one warehouse inventory, the
// warehouse money, the money-out button and twelve page tabs. It asks for its inventory each time
// it is shown and turns drops into warehouse requests; for three seconds after that request every
// release is refused, so a drop never acts on contents the answer is about to replace.
#include "Interface/UIBase.h"

#include <cstdint>
#include <vector>

class CUINpcGuildWareHouseMgr;
class CUIControlBase;

class CUINpcGuildWareHousePage : public CUIBase {
public:
    static constexpr int kWindowId = 203;
    static constexpr int kTitle = 0, kClose = 1, kFirstSlot = 2, kMoneyText = 33, kMoneyOut = 34, kFirstTab = 35,
                         kLastTab = 46;
    // Slot controls 2-34 need guild grade 4 with content switch 97.
    static constexpr int kGradeForSlots = 4;

    CUINpcGuildWareHousePage(int pageIndex, CUINpcGuildWareHouseMgr* owner);

    int GetPageIndex() const { return pageIndex; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnRButtonDown() override { return false; }
    bool OnRButtonUp() override { return false; }
    bool OnMouseMove() override;
    void Update(float seconds) override { requestTimer += seconds; }
    void Show() override;
    void Activate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

    // The drop of what the cursor carries on (page, slot) of the warehouse; answers as the release does.
    bool DropOn(int page, int slot, bool shiftHeld);

    int pageIndex;
    float requestTimer = 0.0f;
    float requestCooldown = 3.0f;

private:
    // Whether a press on the control is allowed by the player's guild grade.
    static bool PressAllowed(int control);

    CUINpcGuildWareHouseMgr* m_owner;
    std::vector<CUIControlBase*> m_slotButtons, m_tabButtons;
};
