#pragma once
// Window 305 ("Npc_Exchange.ui"): an item of class 113 exchanged at the NPC that opened the window
// (0x1439). The placed item carries its in-trade mark until it leaves the cell.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>

class CUIMgr;
class NuvorItem;

class CUICronChangeWindow : public CUIBase, public NpcServiceWindow, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kCronChangeWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kControlCount = 5;
    static constexpr int kExchangeItemClass = 113;
    enum Control { kTitle = 0, kClose = 1, kExchange = 2, kCancel = 3, kCell = 4 };

    explicit CUICronChangeWindow(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // The placed item loses its mark and leaves the cell.
    void ReleasePlacedItem();
    // A successful exchange changed the item: the cell no longer holds it.
    void ForgetPlacedItem() { placedItem = nullptr; }
    // The 18-byte request for the placed item; false without one or when the send failed.
    bool SendExchange();

    void Deactivate() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void OnResolutionChanged() override { RescaleAndMove(); }

    NuvorItem* placedItem = nullptr;

private:
    // The carried item onto the cell, when the cell takes it; true when it did.
    bool TakeDrop();

    CUIMgr* m_manager;
};
