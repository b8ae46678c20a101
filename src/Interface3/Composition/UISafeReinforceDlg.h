#pragma once
// Window 571 ("safereinforce.ui", 5 controls): a safe reinforcement scroll (kind 244) raises a
// dropped item by one step. Sends 0x1472, runs the gauge and window 239, then writes the level the
// server answered, removes the scroll and closes.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/ItemUseMessages.h"
#include "Network/NuvorID.h"

#include <cstddef>
#include <cstdint>
#include <memory>

#include <cstddef>
#include <cstdint>
#include <vector>

class CUIMgr;
class CUIGauge;
class CUIEffect_SF;
class NuvorItem;

class CUISafeReinforceDlg : public CUIBase, public screens::ModelListener, public screens::ItemTaker {
public:
    static constexpr int kWindowId = screens::kSafeReinforceWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr size_t kControls = 5;
    static constexpr uint32_t kOpcode = RCM_ITEM_SAFE_REINFORCE;
    static constexpr size_t kRequestSize = 21;
    static constexpr size_t kAnswerSize = 23;
    static constexpr float kGaugeSeconds = 3.0f;
    enum Control { kTitle = 0, kClose = 1, kWorkSlot = 2, kReinforce = 3, kCancel = 4 };

    explicit CUISafeReinforceDlg(CUIMgr* manager);
    ~CUISafeReinforceDlg() override;
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override { m_lastFrame = seconds; }
    void Show() override;
    void Deactivate() override;

    void SetScroll(NuvorItem* item);
    bool TakeItem(int, NuvorItem* item) override { return SetScroll(item), true; }
    static bool CanSafeReinforceItem(const NuvorItem* item);
    // The kinds the dialog takes at all; others show item-processing error 33.
    static bool IsSafeReinforceKind(int kind);
    bool DropItem(NuvorItem* item);
    bool SendSafeReinforce();
    void OnSafeReinforceError(int code);
    void OnSafeReinforceAnswer(const uint8_t* record, size_t size);
    void ProcessSafeReinforceResult();

    NuvorItem* Scroll() const;
    NuvorItem* WorkItem() const;
    CUIGauge* GetGauge() const { return m_gauge.get(); }
    CUIEffect_SF* ProgressWindow() const;
    int GetNewLevel() const { return m_newLevel; }
    int GetSuccess() const { return m_success; }

private:
    void ForgetAll();
    bool Pending() const;

    CUIMgr* m_manager;
    int m_drag[2] = {0, 0};
    NuvorID2 m_scroll, m_work;
    bool m_hovered = false;
    std::unique_ptr<CUIGauge> m_gauge;
    float m_gaugeDuration = kGaugeSeconds;
    float m_lastFrame = 0.0f;
    NuvorID2 m_answeredWork, m_answeredScroll;
    int m_newLevel = 0;
    int m_success = 0;
};
