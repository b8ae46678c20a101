#pragma once
// Window 310, laid out by "07_Enchant_S.ui": a lowering item used from the inventory resets the
// enchant levels of an equipment item dropped on the cell. OK asks in a dialog, then sends 0x1441
// and runs a 4-second gauge with the progress reel (239); the stored answer is applied when both
// have run out. The held item (UIHeldItem) is the lowering item. Controls: 0 drag, 1 and 3 close,
// 2 OK, 4 the target cell, 5 the lowering item's effect text.
#include "Interface/UIBase.h"
#include "Interface3/Inventory/LoweringWindowSteps.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Interface/UIWindowStates.h"

#include <array>
#include <cstdint>
#include <memory>

class CUIMgr;
class CUIChildDlg;
class CUIGauge;
class CUIEffect_SF;
class NuvorItem;

class CUIDownEnchantItem : public CUIBase, public UIHeldItem, public LoweringWindowSteps, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kDownEnchantItemWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr size_t kControls = 6;
    static constexpr size_t kAnswerSize = 72;
    enum Control { kDrag = 0, kClose = 1, kOk = 2, kClose2 = 3, kCell = 4, kEffectText = 5 };

    explicit CUIDownEnchantItem(CUIMgr* manager);
    ~CUIDownEnchantItem() override;
    using LoweringWindowSteps::GetManager;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool HitTest() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    // Closed with its items: the lowering item's use and the target's mark end.
    void Deactivate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }
    void OnResolutionChanged() override { RescaleAndMove(); }
    void ResetPosition() override { ResetToLayout(); }

    // The text of the lowering item's effect: "4 Point" or "All point" by its attributes 62, 66,
    // 64 (the last non-zero one wins), empty when all are 0.
    static const char* EffectText(const NuvorItem* lowering);
    // A carried item on the cell: equipment (category 0x28, 0x29 or 0x38) with an equip level,
    // not worn, not in use, and no target placed yet.
    bool TakeDrop(NuvorItem* item);
    // The OK of the dialog: sends the request and starts the gauge and the reel.
    void StartGauge();
    bool SendRequest();
    // The 0x1441 answer of result 0, kept until the gauge and the reel have run out.
    void OnDownEnchantItemResult(const uint8_t* answer, size_t size);
    void ApplyAnswer();
    void Reset();

    NuvorItem* target = nullptr;
    bool showTip = false;
    float gaugeDuration = 4.0f;
    bool pending = false;
    bool answerStored = false;
    std::array<uint8_t, kAnswerSize> answer{};
    int dragX = 0, dragY = 0;

private:
    void ReleaseTarget(bool withSound);
    void CloseByButton();
};
