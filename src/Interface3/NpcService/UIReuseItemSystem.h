#pragma once
// Window 477, laid out by "Recycle_Item.ui": two to ten pieces of one equipment item type are handed
// in for one new item (0x1467). It hosts the combination panel (window 521) as its first view.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <vector>

class CUIMgr;
class CUIItemCombinationForReuse;
class NuvorItem;

class CUIReuseItemSystem : public CUIBase, public screens::ModelListener, public screens::WindowQuestions {
public:
    static constexpr int kWindowId = screens::kReuseItemWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kRequestSize = 101;
    static constexpr int kAnswerSize = 62;  // result, QR_ITEM
    static constexpr int kMaxSlots = 10, kMinCount = 2;
    static constexpr uint32_t kMessageMs = 5000;
    enum Text { kDefaultText = 2006101, kOtherTypeText = 2006100, kRefusedText = 2006102,
                kFullText = 2006103, kCountText = 2006104, kCountFormat = 2006105 };
    enum Control { kTitle = 0, kClose = 1, kSwitch = 2, kAutoFill = 3, kRecycle = 4, kClose2 = 5,
                   kFirstSlot = 6, kLastSlot = 15, kCountBox = 16, kCountUp = 17, kCountDown = 18, kMessage = 19 };

    struct Slot {
        CUIControlBase* button = nullptr;
        NuvorItem* item = nullptr;
    };

    explicit CUIReuseItemSystem(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // Idle unless the combination panel is busy with its own request or animation.
    bool IsIdle() const;
    int AnswerModel(int question) const override { return question == screens::kAskWindowBusy && !IsIdle(); }
    void SetCount(int n);
    void ShowMessage(int textId);
    void UpdateButtons();
    void ShowCombinationPanel();
    void HideCombinationPanel();
    // The panel's switch control: the panel is emptied and the recycle view comes up.
    void ResetPanel();
    // 0x1467's answer: result code and the new item's 61-byte record.
    void OnRecycleAnswer(const uint8_t* answer, int size);
    // 0x146C's 67-byte answer, handed to the panel.
    void OnCombinationAnswer(const uint8_t* data, int size);

    // The carried item onto the slots, as a release over an empty slot does.
    void PlaceCarriedItem();
    void AutoFill();
    // Double-click removal of slot index (1..9).
    void RemoveSlot(int index);
    bool ChangeCount(int delta);
    // 0x1467 with the filled slots; false (nothing sent) with fewer than two.
    bool SendRecycle();
    void ReleaseSlots();

    int FilledCount() const;
    int GetCount() const { return m_count; }
    const std::vector<Slot>& GetSlots() const { return m_slots; }
    bool IsRequestPending() const { return m_requestPending; }
    bool IsPanelShown() const { return m_panelShown; }
    CUIItemCombinationForReuse* GetPanel() const { return m_panel; }
    uint32_t GetMessageTime() const { return m_messageTime; }
    int GetMessageId() const { return m_messageId; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    void ResetPosition() override;

private:
    CUIMgr* Windows() const;
    bool TitleHeld() const;

    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    CUIControlBase* m_messageBox = nullptr;
    CUIControlBase* m_countBox = nullptr;
    uint32_t m_messageTime = 0;
    int m_messageId = 0;
    int m_count = 10;
    std::vector<Slot> m_slots;
    CUIItemCombinationForReuse* m_panel = nullptr;
    bool m_panelShown = false;
    bool m_requestPending = false;
};
