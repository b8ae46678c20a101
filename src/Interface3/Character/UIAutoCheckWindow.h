#pragma once
// Window 256, laid out by "Auto_1.ui": the accusation of a player suspected of automatic play. The
// automatic-use item opens it with the selected target; accuse sends 0x141E, cancel gives the item
// back. Controls: 0 title bar, 1 close, 2 the rules list, 3 accuse, 4 cancel.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>

class CUIMgr;
class NuvorItem;

class CUIAutoCheckWindow : public CUIBase, public screens::ModelListener, public screens::ItemTaker {
public:
    static constexpr int kWindowId = screens::kAutoCheckWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    enum Control { kTitle = 0, kClose = 1, kRules = 2, kAccuse = 3, kCancel = 4 };
    explicit CUIAutoCheckWindow(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    // The accused: the local player's selected target; the rules list is filled anew.
    void SetTarget();
    // The scroll used from the bags, checked against the player's target.
    bool TakeItem(int, NuvorItem* scroll) override {
        checkItem = scroll;
        SetTarget();
        return true;
    }
    // The accuse button: 0x141E with the held item and the target, the request lock taken when sent.
    bool Accuse();
    // Cancel: the item is no longer busy, the window closes (text 10003).
    void Cancel();

    // The automatic-use item the window was given; its check answer (0x141E) clears its mark.
    NuvorItem* checkItem = nullptr;
    uint32_t targetId = 0;
    uint32_t ownId = 0;

private:
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
};
