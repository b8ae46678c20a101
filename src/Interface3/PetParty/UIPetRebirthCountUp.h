#pragma once
// Window 376, laid out by "Pet_Resurrection.ui": a count-up item changes a pet's rebirth count (an
// ordinary one by its value, a reset one, value 100, to the limit). The item's use opens the window
// with the item; the pet is dropped on the slot and the confirm button asks the server.
// Controls: 0 title, 1 and 4 close, 2 as laid out, 3 confirm, 5 pet slot, 6 description list.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>

class CUIMgr;
class NuvorItem;

class CUIPetRebirthCountUp : public CUIBase, public screens::ItemTaker, public screens::ModelListener {
public:
    // What the pet answers tell it (itempet::Change).
    void OnModelChanged(int change) override;
    static constexpr int kWindowId = screens::kPetRebirthCountUpWindow;
    static constexpr size_t kControls = 7;
    static constexpr int kRequestSize = 20;
    static constexpr int kResetValue = 100;
    static constexpr int kCountUpKind = 184;
    enum Control { kTitle = 0, kClose = 1, kConfirm = 3, kClose2 = 4, kPetSlot = 5, kDescription = 6 };

    explicit CUIPetRebirthCountUp(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // The count-up item (marked in use when given); null forgets it without touching it.
    void SetRebirthItem(NuvorItem* item);
    // The rebirth item used from the bags: its count, and whether that count resets.
    bool TakeItem(int purpose, NuvorItem* item) override;
    // A drop of the carried item on the window; the checks in their order.
    bool TakeDrop();
    // The 20-byte request: the pet's reference, then the count-up item's.
    void BuildRequest(uint8_t out[kRequestSize]) const;

    bool OnLButtonDown() override { return PressAndStartDrag(dragX, dragY); }
    bool OnLButtonUp() override;
    bool OnMouseMove() override { return DragByTitleButton(dragX, dragY); }
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }
    void OnResolutionChanged() override { RescaleAndMove(); }
    void ResetPosition() override { ResetToLayout(); }

    int dragX = 0, dragY = 0;
    int32_t countValue = 0;
    NuvorItem* petItem = nullptr;
    NuvorItem* countUpItem = nullptr;
    bool resetMode = false;

private:
    void ShowCountText();
    void Confirm();
    CUIMgr* m_manager;
};
