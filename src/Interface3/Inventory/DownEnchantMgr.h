#pragma once
// Window 40: the container of the stat and rank lowering panels. It shows one panel at a time and
// routes input, drawing and the frame's work to it, owns the gauge of a running lowering, keeps the
// key of the NPC that opened it and closes when the player walks away from that NPC (unless a
// lowering runs). The answers of 0x1404-0x1407 and 0x142F-0x1432 reach the panels through it.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/LoweringMessages.h"

#include <memory>

class CUIMgr;
class CUIGauge;
class CMoneyExplain;
class CAbilityDown;
class CRankDown;
class CEnchantDownPanel;

class CDownEnchantMgr : public CUIBase, public NpcServiceWindow, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kDownEnchantWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr float kReach = 1000.0f;

    explicit CDownEnchantMgr(CUIMgr* manager);
    ~CDownEnchantMgr() override;
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    bool HitTest() override;
    void OnResolutionChanged() override { RescaleAndMove(); }
    void ResetPosition() override { ResetToLayout(); }

    // 1 the stat panel, 2 the rank panel; both panels are deactivated first.
    void SelectPanel(int n);
    void StartGauge();
    void DeleteGauge();
    bool UpdateGauge(float seconds);
    bool IsGaugeRunning() const;
    bool IsGaugeDone() const;
    bool HasGauge() const { return m_gauge != nullptr; }
    bool IsNpcInRange() const;
    void ShowCostTip(int64_t cost) const;

    // Result entries of the answer handlers.
    void OnDownEnchantResult(const lowering::DownEnchantAnswer& answer);
    void OnRankDownItemResult(const lowering::DownEnchantShortAnswer& answer);
    void OnStrengthDownItemResult(const lowering::DownEnchantShortAnswer& answer);
    void OnDexterityDownItemResult(const lowering::DownEnchantShortAnswer& answer);
    void OnIntelligenceDownItemResult(const lowering::DownEnchantShortAnswer& answer);
    void OnDownEnchantFailed();

    CEnchantDownPanel* GetCurrent() const { return m_current; }
    CAbilityDown* GetStatPanel() const { return m_statPanel.get(); }
    CRankDown* GetRankPanel() const { return m_rankPanel.get(); }
    CUIGauge* GetGauge() const { return m_gauge.get(); }

    float gaugeDuration = 4.0f;

private:
    bool StatCurrent() const;
    bool RankCurrent() const;

    CUIMgr* m_manager;
    CEnchantDownPanel* m_current = nullptr;
    std::unique_ptr<CRankDown> m_rankPanel;
    std::unique_ptr<CAbilityDown> m_statPanel;
    std::unique_ptr<CUIGauge> m_gauge;
    std::unique_ptr<CMoneyExplain> m_moneyExplain;
};
