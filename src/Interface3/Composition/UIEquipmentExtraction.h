#pragma once
// Window 350, laid out by "08_Made_7.ui": an equipment item dropped on the slot is broken up at an
// NPC; the results appear one by one at random moments of a nine-second crystal animation and go
// into the inventory at its end.
#include "Interface3/Composition/UIProcessAnswer.h"
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"
#include "item/QrItem.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/CraftMessages.h"

#include <array>
#include <vector>

class CUIMgr;
class NuvorItem;

class CUIEquipmentExtraction : public CUIBase, public UIRequestState, public NpcServiceWindow, public UIProcessAnswer, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kEquipExtractionWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr size_t kAnswerSize = kExtractionAnswerSize;  // the answer to 0x2309
    static constexpr size_t kRequestSize = 18;
    static constexpr int kRecords = 19;
    static constexpr int kTimedResults = 11;  // the timing table has bounds for eleven results
    static constexpr int kShownResults = 7;   // result slots of the layout
    static constexpr int kControls = 17;
    static constexpr float kAnimationLength = 9.0f;
    static constexpr float kRevealFloor = 0.1f, kRevealCeiling = 8.5f;
    static constexpr int kInteractionState = 12;
    static constexpr int kTextRefused = 6526, kTextDone = 6548;
    enum Control { kTitle = 0, kClose = 1, kFirstResult = 2, kExtract = 9, kClose2 = 10, kProgress = 11,
                   kCrystal0 = 12, kCrystal2 = 14, kItemSlot = 16 };

    explicit CUIEquipmentExtraction(CUIMgr* manager);
    CUIMgr* GetManager() const { return uiMgr; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

    // A drop on the item slot: true when the carried item was placed.
    bool DropOnSlot();
    void SendExtraction();
    // The answer to 0x2309 with result 0: the reveal schedule and the animation start.
    void OnExtractionResult(const uint8_t* bytes, size_t size);
    void CompleteExtraction();
    void Reset();

    // The answer's result count as kept (at most 19 records).
    int ResultCount() const;
    // The item type of result i (the first word of its record); 0 outside the answer.
    uint32_t ResultType(int i) const;
    static float RevealBound(int k) { return 8.5f - 0.5f * float(k); }
    static float CrystalInterval(float elapsed);

    CUIMgr* uiMgr;
    int dragOffset[2] = {0, 0};
    NuvorItem* extractItem = nullptr;
    uint8_t showItemInfo = 0;
    float nextFrameTime = 0.3f;
    int barWidth = 0, barHeight = 0;
    float elapsed = 0.0f;
    CUIControlBase* frameControls[3] = {nullptr, nullptr, nullptr};
    CUIControlBase* progressImage = nullptr;
    uint8_t animating = 0;
    int crystalFrame = 0;
    int crystalFrameCount = 3;
    // The item slots' lock (pending flag and interaction state) was taken by this window.
    bool holdsSlotLock = false;

    // The animation's schedule, process-wide.
    static std::array<float, kRecords> revealTime;
    static std::array<uint8_t, kRecords> revealed;
};
