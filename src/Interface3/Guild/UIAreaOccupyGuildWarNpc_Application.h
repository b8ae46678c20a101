#pragma once
// Page 205 of window 204 ("GuildWar_1.ui"): the guilds that applied for the war areas, the apply
// button with its area pop-up (window 211, "GuildWar_Select.ui") and the own-application request.
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcPage.h"

#include <cstdint>

class CUIAreaOccupyGuildWarNpcMgr;
class CUIControlItemListBox;

class CUIAreaOccupyGuildWarNpcAreaSelect : public CUIBase {
public:
    static constexpr int kWindowId = 211;
    static constexpr size_t kControlCount = 7;
    static constexpr int kFirstAreaBox = 4;
    CUIAreaOccupyGuildWarNpcAreaSelect();

    void Activate() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

    // The area 1 box shown, enabled and checked by on; areas 2 and 3 hidden, disabled, unchecked.
    void SetAreaBoxes(bool on);
    void ClearAreaChecks();
    // Radio behaviour: only the clicked box (4, 5 or 6) stays checked, when it is enabled.
    void SelectArea(int boxIndex);
    // The checked areas as bits (area n is bit n - 1).
    uint16_t CheckedAreaBits() const;

private:
    int m_dragX = 0, m_dragY = 0;
    int m_areaNumbers[3] = {1, 2, 3};
};

class CUIAreaOccupyGuildWarNpc_Application : public CUIAreaOccupyGuildWarNpcPage {
public:
    static constexpr int kWindowId = 205;
    static constexpr size_t kControlCount = 16;
    static constexpr int kList = 7, kFirstAreaIcon = 8;
    explicit CUIAreaOccupyGuildWarNpc_Application(CUIAreaOccupyGuildWarNpcMgr* owner);
    ~CUIAreaOccupyGuildWarNpc_Application() override;

    void Activate() override;
    void SetPosition(int x, int y) override;
    bool HitTest() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;

    // The list control again from the manager's application list.
    void RefreshList();
    CUIAreaOccupyGuildWarNpcAreaSelect& AreaSelect() { return m_areaSelect; }
    CUIControlItemListBox* List() const;
    // Where the area icons of a row start: x0 + (w - 20 n) / 2 for n areas.
    static int IconStartX(int x0, int width, int areaCount) { return x0 + (width - 20 * areaCount) / 2; }

private:
    void ShowAreaIcons();
    CUIAreaOccupyGuildWarNpcAreaSelect m_areaSelect;
};
