#pragma once
// Window 39, laid out by "Enchant.ui": lowers an item's equip level by 1, 2 or 3 for money at an
// NPC. The item dropped on the cell of an amount shows its price; OK asks in a dialog, then sends
// 0x1403 and runs a 4-second gauge with the progress reel (239); the stored answer is applied when
// both have ended. Controls: 0 drag, 1 and 3 close, 2 OK, 4-6 the cells, 7-9 their prices.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "Interface3/Inventory/LoweringWindowSteps.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/LoweringMessages.h"

#include <cstdint>
#include <memory>

class CUIMgr;
class CUIChildDlg;
class CUIGauge;
class CUIEffect_SF;
class CMoneyExplain;
class NuvorItem;

class CUIDownEnchant : public CUIBase, public NpcServiceWindow, public LoweringWindowSteps, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kLevelDownWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr size_t kControls = 10;
    enum Control { kDrag = 0, kClose = 1, kOk = 2, kClose2 = 3, kFirstCell = 4, kFirstPrice = 7 };

    explicit CUIDownEnchant(CUIMgr* manager);
    ~CUIDownEnchant() override;
    using LoweringWindowSteps::GetManager;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool HitTest() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override { SetPosition(x, y); }
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }
    void OnResolutionChanged() override { RescaleAndMove(); }
    void ResetPosition() override { ResetToLayout(); }

    // A carried item let go over control index; false when refused (or not a cell).
    bool TakeDrop(int index, NuvorItem* item, bool& endWalk);
    bool CheckLevel(const NuvorItem* item, int n) const;
    bool CheckMoney();
    void StartGauge();
    bool SendRequest();
    void OnDownEnchantResult(const lowering::LevelDownAnswer& answer);
    void OnConserveResult(const lowering::LevelDownShortAnswer& answer);
    void ApplyAnswer();
    void Reset();
    bool HasGauge() const { return m_gauge != nullptr; }
    bool IsNpcInRange() const { return !NpcGoneOrFar(1000.0f); }
    // The price of lowering the target by amount levels (its script's prices; 0 without script).
    int64_t PriceOf(int levels) const;

    int dragX = 0, dragY = 0;
    NuvorItem* target = nullptr;
    bool showTip = false;
    int amount = 0;
    int64_t cost = 0;
    float gaugeDuration = 4.0f;
    bool pending = false;
    bool answerStored = false;
    lowering::LevelDownAnswer answer{};
    lowering::LevelDownShortAnswer shortAnswer{};
    int hoverCost = 0;

private:
    std::unique_ptr<CMoneyExplain> m_moneyExplain;
};
