/*
 * Switches between two lowering panels and gives them a common gauge, price tip and NPC range
 * check. Input, updates and drawing go to m_current, while a position change reaches both panels
 * so that a switch does not make the window jump. Answers come in through OnModelChanged(), are
 * decoded there and are stored in the panel they belong to if it is the current one; the panel
 * applies them later, from its own Update() or Deactivate().
 */
#include "Interface3/Inventory/DownEnchantMgr.h"
#include "Network/ItemUseMessages.h"

#include "Interface/UIMgr.h"
#include "Interface3/Inventory/AbilityDown.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/Inventory/RankDown.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"

namespace {
constexpr int kEdmCostTipText = 205;
}

CDownEnchantMgr::CDownEnchantMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    m_moneyExplain = std::make_unique<CMoneyExplain>();
    m_rankPanel = std::make_unique<CRankDown>(this);
    // No layout of its own: the window takes the rank panel's place and size.
    CopyLayout(m_rankPanel.get());
    m_statPanel = std::make_unique<CAbilityDown>(this);
    // The stat panel is shown first, although the window's size was copied from the rank panel;
    // SelectPanel() takes over the size of the panel it picks.
    m_current = m_statPanel.get();
    m_rankPanel->SetParent(this);
    m_statPanel->SetParent(this);
    // A panel that cannot show its controls leaves the window closed.
    if (!m_statPanel->IsOpenable()) SetOpenable(false);
}

CDownEnchantMgr::~CDownEnchantMgr() = default;

bool CDownEnchantMgr::StatCurrent() const { return m_current && m_current == m_statPanel.get(); }
bool CDownEnchantMgr::RankCurrent() const { return m_rankPanel && m_current == m_rankPanel.get(); }

bool CDownEnchantMgr::OnLButtonDown() {
    // Clicks are dropped while the gauge is active, so the placed items cannot be changed under a
    // request that has gone out.
    if (IsGaugeRunning() || !m_current) return false;
    return m_current->OnLButtonDown();
}

bool CDownEnchantMgr::OnLButtonUp() {
    if (IsGaugeRunning() || !m_current) return false;
    return m_current->OnLButtonUp();
}

bool CDownEnchantMgr::OnMouseMove() {
    if (m_current) m_current->OnMouseMove();
    return false;
}

void CDownEnchantMgr::Update(float seconds) {
    // Tests that the gauge exists, not that it is active: the window stays open until the panel
    // has applied the result and deleted the gauge.
    if (!IsNpcInRange() && !m_gauge)
        if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
    if (m_current) m_current->Update(seconds);
}

void CDownEnchantMgr::Show() {
    if (m_current) m_current->Show();
}

void CDownEnchantMgr::Activate() {
    m_active = true;
    if (m_current) m_current->Activate();
}

void CDownEnchantMgr::Deactivate() {
    m_active = false;
    // The panel's own Deactivate() applies an answer it still holds and puts the placed items
    // back, so closing the window must pass through here.
    if (m_current) m_current->Deactivate();
}

void CDownEnchantMgr::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    if (m_rankPanel) m_rankPanel->SetPosition(x, y);
    if (m_statPanel) m_statPanel->SetPosition(x, y);
}

bool CDownEnchantMgr::HitTest() { return (m_current && m_current->HitTest()) || (m_gauge && m_gauge->HitTest()); }

void CDownEnchantMgr::SelectPanel(int n) {
    if (!m_current) return;
    // Putting both panels away also applies stored answers and releases placed items. A number
    // other than 1 or 2 keeps the old m_current, and the chosen panel is not activated here.
    m_statPanel->Deactivate();
    if (m_rankPanel) m_rankPanel->Deactivate();
    if (n == 1) m_current = m_statPanel.get();
    else if (n == 2 && m_rankPanel) m_current = m_rankPanel.get();
    // The window is as large as the panel it shows.
    m_width = m_current->GetWidth();
    m_height = m_current->GetHeight();
}

void CDownEnchantMgr::StartGauge() {
    DeleteGauge();
    m_gauge = std::make_unique<CUIGauge>(m_manager);
    // With the default gaugeDuration of 4.0, IsGaugeDone() turns true once elapsed reaches 4.0.
    m_gauge->total = gaugeDuration;
    m_gauge->elapsed = 0.0f;
    m_gauge->Activate();
    hud::PlayUiSound("ing.wav");
}

void CDownEnchantMgr::DeleteGauge() {
    if (!m_gauge) return;
    m_gauge->Deactivate();
    m_gauge.reset();
}

bool CDownEnchantMgr::UpdateGauge(float seconds) {
    // False tells the panel's Update() that no lowering is in progress, and it stops there.
    if (!m_gauge) return false;
    m_gauge->Update(seconds);
    return true;
}

bool CDownEnchantMgr::IsGaugeRunning() const { return m_gauge && m_gauge->IsActive(); }

bool CDownEnchantMgr::IsGaugeDone() const { return m_gauge && m_gauge->elapsed >= m_gauge->total; }

bool CDownEnchantMgr::IsNpcInRange() const { return !NpcGoneOrFar(kReach); }

void CDownEnchantMgr::ShowCostTip(int64_t cost) const {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    // The tip needs this window to be the one under the cursor, so it does not appear when another
    // window covers the price.
    if (!ui || ui->GetWindowUnderCursor() != this || !m_moneyExplain) return;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    m_moneyExplain->ShowAmountTip(x, y, uint64_t(cost), hud::GameText(kEdmCostTipText));
}

void CDownEnchantMgr::OnDownEnchantResult(const lowering::DownEnchantAnswer& answer) {
    // An answer of the other panel's opcode is dropped.
    if (answer.opcode == lowering::kRankDownOpcode) {
        if (RankCurrent()) m_rankPanel->StoreAnswer(answer);
    } else if (answer.opcode >= lowering::kStrengthDownOpcode && answer.opcode <= lowering::kIntelligenceDownOpcode) {
        if (StatCurrent()) m_statPanel->StoreAnswer(answer);
    }
}

void CDownEnchantMgr::OnRankDownItemResult(const lowering::DownEnchantShortAnswer& answer) {
    if (RankCurrent()) m_rankPanel->StoreItemAnswer(answer);
}

void CDownEnchantMgr::OnStrengthDownItemResult(const lowering::DownEnchantShortAnswer& answer) {
    if (StatCurrent()) m_statPanel->StoreStrengthItemAnswer(answer);
}

void CDownEnchantMgr::OnDexterityDownItemResult(const lowering::DownEnchantShortAnswer& answer) {
    if (StatCurrent()) m_statPanel->StoreDexterityItemAnswer(answer);
}

void CDownEnchantMgr::OnIntelligenceDownItemResult(const lowering::DownEnchantShortAnswer& answer) {
    if (StatCurrent()) m_statPanel->StoreIntelligenceItemAnswer(answer);
}

void CDownEnchantMgr::OnDownEnchantFailed() {
    // Reset() deletes the gauge, releases the items and clears the panel's request flag, which
    // lets the player start again.
    if (StatCurrent()) m_statPanel->Reset();
    else if (RankCurrent()) m_rankPanel->Reset();
}

void CDownEnchantMgr::OnModelChanged(int change) {
    // Taken first because a failure needs none of the kept bytes.
    if (change == itemuse::kLoweringFailed) {
        OnDownEnchantFailed();
        return;
    }
    const std::span<const uint8_t> kept = screens::KeptAnswer(kWindowId, change);
    if (change == itemuse::kLoweringAnswer) {
        lowering::DownEnchantAnswer answer;
        answer.Read(kept.data(), kept.size());
        OnDownEnchantResult(answer);
        return;
    }
    // The four item answers have the same layout, so the switch only picks the handler and the
    // bytes are decoded once below. Any other change number returns before decoding.
    void (CDownEnchantMgr::*entry)(const lowering::DownEnchantShortAnswer&) = nullptr;
    switch (change) {
        case itemuse::kRankDownItem: entry = &CDownEnchantMgr::OnRankDownItemResult; break;
        case itemuse::kStrengthDownItem: entry = &CDownEnchantMgr::OnStrengthDownItemResult; break;
        case itemuse::kDexterityDownItem: entry = &CDownEnchantMgr::OnDexterityDownItemResult; break;
        case itemuse::kIntelligenceDownItem: entry = &CDownEnchantMgr::OnIntelligenceDownItemResult; break;
        default: return;
    }
    lowering::DownEnchantShortAnswer answer;
    answer.Read(kept.data(), kept.size());
    (this->*entry)(answer);
}
