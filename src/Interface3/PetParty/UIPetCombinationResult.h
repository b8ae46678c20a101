#pragma once
// Window 396, laid out by "pet_fusion_result.ui": the new pet of a fusion. With content switch 224
// the fusion answer is kept here while the progress reel (window 239) and a gauge of at least 4.0 s
// run; then the result is applied to the bags and the window shows the new pet (success) or closes.
// Controls: 1 and 2 close, 3 the new pet's slot, 4 the result text.
#include "Interface/UIBase.h"
#include "Network/ItemPetMessages.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <memory>

class CUIMgr;
class CUIEffect_SF;
class CUIGauge;
class NuvorItem;

class CUIPetCombinationResult : public CUIBase, public screens::ItemTaker {
public:
    static constexpr int kWindowId = screens::kPetCombinationResultWindow;
    static constexpr size_t kControls = 5;
    static constexpr int kAnswerSize = itempet::kPetCombinationAnswerSize;
    static constexpr float kMinimumWait = 4.0f;
    enum Control { kClose = 1, kClose2 = 2, kPetSlot = 3, kResultText = 4 };

    explicit CUIPetCombinationResult(CUIMgr* manager);
    ~CUIPetCombinationResult() override;
    CUIMgr* GetManager() const { return m_manager; }

    // The progress reel and the gauge start; the result waits for both.
    void StartEffect(bool succeeded);
    // The fusion answer kept until the reel and the gauge have run, and the new pet shown meanwhile
    // (an item made from the answer's identity, owned here).
    void KeepAnswer(const uint8_t body[kAnswerSize]);
    // The new pet item shown (not owned: the bags hold it).
    void ShowItem(NuvorItem* item);
    bool TakeItem(int, NuvorItem* item) override { return ShowItem(item), true; }
    bool HasPendingAnswer() const { return m_answerPending; }

    bool OnLButtonDown() override { return PressAndStartDrag(dragX, dragY); }
    bool OnLButtonUp() override;
    bool OnMouseMove() override { return DragByTitleButton(dragX, dragY); }
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }
    void OnResolutionChanged() override { RescaleAndMove(); }
    void ResetPosition() override { ResetToLayout(); }

    int dragX = 0, dragY = 0;
    NuvorItem* newPetItem = nullptr;
    uint8_t answer[kAnswerSize] = {};
    CUIEffect_SF* progress = nullptr;
    bool success = true;
    CUIGauge* gauge = nullptr;

private:
    void ApplyKeptAnswer();
    void ShowResultText();

    CUIMgr* m_manager;
    std::unique_ptr<NuvorItem> m_shownPet;
    bool m_answerPending = false;
};
