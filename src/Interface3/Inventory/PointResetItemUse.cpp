/*
 * Delays the use of a reset item behind a gauge, sends the request when the time is up, then waits
 * for the answer. StartUse sets the state, Update drives it, and it ends in OnUseResult or
 * CancelUse, which both drop the gauge and clear the busy flag. One elapsed counter serves both
 * waits, with m_sent telling which one is running.
 */
#include "Interface3/Inventory/PointResetItemUse.h"
#include "Network/ItemUseMessages.h"
#include "Network/ItemUseRequests.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Network/WorldMessageKit.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"

namespace {

constexpr int kSkillResetWindow = 245;

NuvorItemSlotManager* ResetUseSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

}  // namespace

CPointResetItemUse::CPointResetItemUse(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}

CPointResetItemUse::~CPointResetItemUse() { DropGauge(); }

void CPointResetItemUse::DropGauge() {
    if (m_gauge) m_gauge->Deactivate();
    m_gauge.reset();
}

// A call during a running use is ignored. An item that cannot be found is reported as cancelled at
// once, and no gauge starts.
void CPointResetItemUse::StartUse(const NuvorID2& item, uint32_t opcode, int mode) {
    NuvorItemSlotManager* slots = ResetUseSlots();
    if (!slots || m_busy) return;
    if (!slots->FindItem(item)) {
        slots->UseStatPointResetItemResult(kCancelledCode, item.type, item.id, 0, 0, 0, 0);
        return;
    }
    m_item = item;
    m_opcode = opcode;
    m_mode = mode != 0;
    m_sent = false;
    StartGauge();
    m_busy = true;
}

void CPointResetItemUse::StartGauge() {
    DropGauge();
    m_gauge = std::make_unique<CUIGauge>(m_manager);
    m_gauge->total = m_duration;
    m_gauge->elapsed = 0.0f;
    m_gauge->Activate();
    m_elapsed = 0.0f;
    worldmsg::PlaySound("ing.wav");
}

void CPointResetItemUse::SendUse() {
    NuvorItemSlotManager* slots = ResetUseSlots();
    const NuvorItem* item = slots ? slots->FindItem(m_item) : nullptr;
    // The item is looked up again because it may have moved or gone while the gauge ran; its
    // present bag and slot are what is sent. An opcode other than these three cancels.
    if (!item || (m_opcode != RCM_ITEM_USE_STAT_RESET && m_opcode != RCM_ITEM_USE_SKILL_RESET &&
                  m_opcode != RCM_ITEM_USE_STAT_RESET_EX)) {
        CancelUse();
        return;
    }
    SendPointResetUse(m_opcode, m_item, uint8_t(item->GetInven()), uint8_t(item->GetSlot()), m_mode);
    // One confirmation, one request: a refused send is caught by the answer wait below.
    m_sent = true;
}

void CPointResetItemUse::CancelUse() {
    DropGauge();
    m_busy = false;
    m_sent = false;
    m_elapsed = 0.0f;
    if (NuvorItemSlotManager* slots = ResetUseSlots()) {
        // The result call needs the kept id, so m_item is emptied only afterwards.
        slots->UseStatPointResetItemResult(kCancelledCode, m_item.type, m_item.id, 0, 0, 0, 0);
        m_item = NuvorID2();
    }
}

// The state is released for errors too, but a non-zero error ends there without sound, effect or
// text. m_opcode is kept, as it still chooses between the skill and stat texts: a successful skill
// reset posts 2807, a failed one 2808.
void CPointResetItemUse::OnUseResult(int error, bool success) {
    DropGauge();
    m_busy = false;
    m_sent = false;
    m_elapsed = 0.0f;
    m_item = NuvorID2();
    if (!g_pPlayerEntity || error != 0) return;
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kSkillResetWindow);
    const bool skill = m_opcode == RCM_ITEM_USE_SKILL_RESET;
    worldmsg::PlaySound(success ? "suces.wav" : "fail.wav");
    if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
        effects->AddEffect(success ? CUIEffectMgr::kSuccess : CUIEffectMgr::kFailure);
        effects->SetEffectTime(2.0f);
    }
    worldmsg::Post(worldmsg::Text(success ? (skill ? 2807 : 2809) : (skill ? 2808 : 2810)), 12);
}

void CPointResetItemUse::Update(float seconds) {
    if (!m_gauge || !m_busy) return;
    m_gauge->Update(seconds);
    m_elapsed += seconds;
    if (!m_sent) {
        if (m_elapsed < m_duration) return;
        SendUse();
        // Restarting the counter makes the answer wait begin at the send, not at the start of the
        // gauge.
        m_elapsed = 0.0f;
    } else if (m_elapsed >= kAnswerSeconds) {
        // No answer: the item and the pending request are let go rather than asked for again.
        CancelUse();
    }
}

void CPointResetItemUse::Show() {
    if (m_gauge) m_gauge->Show();
}

// Closing in mid-use counts as a cancel, so the slot manager is told and the next StartUse is not
// blocked by m_busy.
void CPointResetItemUse::Deactivate() {
    CUIBase::Deactivate();
    if (m_busy) CancelUse();
}

void CPointResetItemUse::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    if (m_gauge) m_gauge->SetRect(m_gauge->GetX(), m_gauge->GetY(), 0, 0);
}

void CPointResetItemUse::OnModelChanged(int change) {
    if (change != itemuse::kPointResetUseEnded) return;
    const std::span<const uint8_t> kept = screens::KeptAnswer(kWindowId, change);
    // The kept answer is two bytes, error then success: 0, 1 is a success and 0, 0 a failed reset.
    // Any other length is ignored, leaving the wait in Update to end the use.
    if (kept.size() == 2) OnUseResult(kept[0], kept[1] != 0);
}
