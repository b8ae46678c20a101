#pragma once
// What every page of window 204 shares: its title bar drags the manager, button 1 closes it and
// buttons 2-5 lead to the four other pages.
#include "Interface/UIBase.h"
#include "Network/AreaWarShared.h"

#include <array>
#include <cstddef>
#include <cstdint>

class CUIAreaOccupyGuildWarNpcMgr;

class CUIAreaOccupyGuildWarNpcPage : public CUIBase {
public:
    // targets: the pages buttons 2, 3, 4 and 5 lead to.
    CUIAreaOccupyGuildWarNpcPage(int id, CUIAreaOccupyGuildWarNpcMgr* owner, const char* layout, size_t controls,
                                 std::array<int, 4> targets);
    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

protected:
    // Buttons 1-5 (with their click); false for any other index.
    bool HandlePageButton(int index);
    CUIAreaOccupyGuildWarNpcMgr* m_owner;

private:
    std::array<int, 4> m_targets;
};
