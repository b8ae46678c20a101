#pragma once
// Window 349, laid out by "08_Made_4.ui": a reinforcement booster used from the bag opens it; the
// player adds the equipment item and, when wanted, a protecting side item, and presses reinforce.
// The answer runs a three-second gauge and the progress animation of window 239, then applies.
#include "Interface3/Composition/UIProcessAnswer.h"
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/CraftMessages.h"

#include <array>
#include <memory>

class CUIMgr;
class CUIGauge;
class CUIEffect_SF;
class NuvorItem;

class CUIEquipMentReinforce : public CUIBase, public UIRequestState, public UIProcessAnswer, public screens::ModelListener,
                              public screens::ItemTaker {
public:
    static constexpr int kWindowId = screens::kEquipReinforceWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr size_t kAnswerSize = kEquipReinforceAnswerSize;  // the answer to 0x230F
    static constexpr size_t kRequestSize = 31;
    static constexpr int kControls = 10;
    static constexpr int kWarningBox = 86;
    static constexpr int kInteractionState = 13;
    static constexpr int kProgressWindow = 239;
    enum Control { kTitle = 0, kClose = 1, kTargetSlot = 2, kBoosterSlot = 3, kSideSlot = 4, kReinforce = 5, kClose2 = 6 };

    explicit CUIEquipMentReinforce(CUIMgr* manager);
    ~CUIEquipMentReinforce() override;
    CUIMgr* GetManager() const { return uiMgr; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override { frameTime = seconds; }
    void Show() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

    // The booster the bag's use puts in place (busy while there); false when it is busy already.
    bool SetBooster(NuvorItem* booster);
    // A booster used from the bags: the window takes it and comes up (false when refused).
    bool TakeItem(int, NuvorItem* booster) override {
        if (!SetBooster(booster)) return false;
        Activate();
        return true;
    }
    // A drop on a slot control: true when the carried item was placed.
    bool DropOn(int control);
    void ShowLevelWarning();
    void SendReinforce();
    // The answer to 0x230F: the gauge and window 239 start; the result applies when both ended.
    void OnReinforceResult(const uint8_t* bytes, size_t size);
    void TakeReinforceAnswer(const uint8_t* bytes, size_t size) { OnReinforceResult(bytes, size); }
    void ApplyReinforceResult();
    // The warning box was declined: the equipment item goes back.
    void ReleaseTarget();
    void ClearSlots();
    // The level the request asks for: the equipment's option 79 plus the booster's attribute 126.
    static uint8_t RequestedLevel(const NuvorItem& target, const NuvorItem& booster);
    // The booster class (attribute 120) an equipment kind needs; 0 for a kind that cannot be reinforced.
    static int NeededBoosterClass(int kind);
    bool GaugeRunning() const { return gauge != nullptr; }

    CUIMgr* uiMgr;
    int dragOffset[2] = {0, 0};
    NuvorItem* targetItem = nullptr;
    NuvorItem* boosterItem = nullptr;
    NuvorItem* sideItem = nullptr;
    NuvorItem* hoveredItem = nullptr;
    float gaugeDuration = 3.0f;
    std::array<uint8_t, kAnswerSize> reinforceResult{};
    std::unique_ptr<CUIGauge> gauge;
    float frameTime = 0.0f;

private:
    CUIEffect_SF* ProgressWindow() const;
    bool Blocked() const;
    void Place(NuvorItem*& slot, NuvorItem* item);
    static void Release(NuvorItem*& slot);
};
