#pragma once
// Window 426, laid out by "edungeon_clear_inven.ui": the dungeon inventory's general page, ten slots
// of it; Take all claims the page, an item may be carried out of its slot.
#include "Interface/UIBase.h"
#include "Interface3/PvpDungeon/IndunWindowKit.h"

class CUIMgr;

class CUIIndunVirtualItem : public CUIBase {
public:
    static constexpr int kWindowId = 426;
    static constexpr int kControlCount = 13, kSlots = 10;
    // The picked-object kind of a dungeon inventory item on the cursor.
    static constexpr int kPickKind = 25;
    // Controls: 0 title bar (drag handle), 1 close, 2 Take all, 3..12 the slots.
    enum Control { kTitle = 0, kClose = 1, kTakeAll = 2, kFirstSlot = 3 };
    explicit CUIIndunVirtualItem(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    void Activate() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    // The alert follows what the general page holds.
    void Deactivate() override;

private:
    CUIMgr* m_manager;
    IndunDrag m_drag;
    bool m_bound = false;
};
