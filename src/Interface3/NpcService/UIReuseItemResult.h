#pragma once
// Window 478, laid out by "Recycle_result.ui": the item the recycling gave.
#include "Interface/UIBase.h"
#include "Network/NuvorID.h"

class CUIMgr;
class NuvorItem;

class CUIReuseItemResult : public CUIBase {
public:
    static constexpr int kWindowId = 478;
    enum Control { kTitle = 0, kClose = 1, kClose2 = 2, kSlot = 3, kName = 4 };

    explicit CUIReuseItemResult(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    void SetItem(NuvorItem* item);
    // The item shown, looked up in the player's bags each time: it may have been used up meanwhile
    // (composed, sold, recycled again), and then the window shows none.
    NuvorItem* GetItem() const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

private:
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    NuvorID2 m_item = g_NullNuvorID2;
};
