#pragma once
// Window 393, laid out by "Pet_Fusion_Call.ui": two pets and a fusion item make a new pet. The
// fusion item's use hands the item over (SetFusionItem); the pets are dropped on the two pet slots.
// Controls: 0 title, 1 fuse, 2 and 6 close, 3 fusion item slot, 4 and 5 the pet slots.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>

class CUIMgr;
class NuvorItem;

class CUIPetCombinationItem : public CUIBase, public screens::ItemTaker, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kPetCombinationItemWindow;
    static constexpr size_t kControls = 7;
    static constexpr int kRequestSize = 34;
    enum Control { kTitle = 0, kFuse = 1, kClose = 2, kFusionSlot = 3, kPetSlot1 = 4, kPetSlot2 = 5, kClose2 = 6 };

    explicit CUIPetCombinationItem(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // The fusion item the window works with: its attribute 137 names a pet type whose script
    // exists and is of a fusion pet kind; false (nothing stored) otherwise.
    bool SetFusionItem(NuvorItem* item);
    bool TakeItem(int, NuvorItem* item) override { return SetFusionItem(item); }
    // The fusion answer (itempet::GetPetBoard().combination), while open with its three items: the
    // result window takes it with the effects on (content 224), else the bags take the result.
    void OnModelChanged(int change) override;
    // A drop of the carried item on control index (5: the second pet slot, else the first).
    bool TakeDrop(int index);
    // The 34-byte fusion request: target type, then the fusion item's and both pets' references.
    void BuildRequest(uint8_t out[kRequestSize]) const;
    // Lets go of the three items (in-use marks cleared); the fusion result consumes them next.
    void ReleaseItems();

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
    uint32_t targetPetType = 0;
    NuvorItem* fusionItem = nullptr;
    NuvorItem* pets[2] = {nullptr, nullptr};

private:
    void Fuse();
    CUIMgr* m_manager;
};

// The item kinds of pets (attribute 0) that the fusion and count-up windows accept.
bool IsPetServiceKind(int kind);
// Centres a window on the screen (halves rounded towards zero).
void CentrePetServiceWindow(CUIBase& window);
