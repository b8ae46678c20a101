#pragma once
// Window 24: the use of a point reset item. A confirmed use runs a three-second gauge, then sends one
// request for the item where it lies now; an answer or a cancel ends the use, and an answer that does
// not come within ten seconds of the request cancels it.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/ItemUseMessages.h"
#include "Network/NuvorID.h"

#include <cstdint>
#include <memory>

class CUIMgr;
class CUIGauge;

class CPointResetItemUse : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kPointResetItemUseWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr float kGaugeSeconds = 3.0f;
    static constexpr float kAnswerSeconds = 10.0f;
    static constexpr int kCancelledCode = 84;
    explicit CPointResetItemUse(CUIMgr* manager);
    ~CPointResetItemUse() override;
    CUIMgr* GetManager() const { return m_manager; }

    // Starts the use of the item (0x1417, 0x1418 or 0x1433); an item not carried ends it with 84.
    void StartUse(const NuvorID2& item, uint32_t opcode, int mode);
    void StartGauge();
    // Sends the request for the item; an item gone (or an unknown opcode) cancels the use.
    void SendUse();
    void CancelUse();
    // The answer's entry: the use ends; its line, sound and effect follow the success flag.
    void OnUseResult(int error, bool success);
    bool IsBusy() const { return m_busy; }
    bool IsSent() const { return m_sent; }
    const NuvorID2& GetItemId() const { return m_item; }
    CUIGauge* GetGauge() const { return m_gauge.get(); }

    bool OnLButtonDown() override { return false; }
    bool OnLButtonUp() override { return false; }
    bool OnLButtonDblClk() override { return false; }
    bool OnMouseMove() override { return false; }
    bool OnRButtonDown() override { return false; }
    bool OnRButtonUp() override { return false; }
    void Update(float seconds) override;
    void Show() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    bool HitTest() override { return false; }

private:
    void DropGauge();

    CUIMgr* m_manager;
    float m_duration = kGaugeSeconds;
    float m_elapsed = 0.0f;
    bool m_busy = false;
    bool m_sent = false;
    NuvorID2 m_item;
    uint32_t m_opcode = RCM_ITEM_USE_STAT_RESET;
    bool m_mode = true;
    std::unique_ptr<CUIGauge> m_gauge;
};
