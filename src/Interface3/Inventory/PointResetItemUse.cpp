#include "Interface3/Inventory/PointResetItemUse.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Network/WorldMessageKit.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"

namespace {

constexpr uint32_t kResetStatOpcode = 0x1417, kResetSkillOpcode = 0x1418, kResetStatExOpcode = 0x1433;
constexpr int kResetCancelledCode = 84, kSkillResetWindow = 245;

NuvorItemSlotManager* ResetUseSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

}  // namespace

void CPointResetItemUse::StartUse(const NuvorID2& item, uint32_t opcode, int mode) {
    NuvorItemSlotManager* slots = ResetUseSlots();
    if (!slots || m_busy) return;
    if (!slots->FindItem(item)) {
        slots->UseStatPointResetItemResult(kResetCancelledCode, item.type, item.id, 0, 0, 0, 0);
        return;
    }
    m_item = item;
    m_opcode = opcode;
    m_mode = mode;
    m_elapsed = 0.0f;
    m_busy = true;
    worldmsg::PlaySound("ing.wav");
}

void CPointResetItemUse::SendUse() {
    NuvorItemSlotManager* slots = ResetUseSlots();
    const NuvorItem* item = slots ? slots->FindItem(m_item) : nullptr;
    if (!item || (m_opcode != kResetStatOpcode && m_opcode != kResetSkillOpcode && m_opcode != kResetStatExOpcode)) {
        CancelUse();
        return;
    }
    worldmsg::Request request;
    request.U32(m_item.type).U32(m_item.id).U8(uint8_t(item->GetInven())).U8(uint8_t(item->GetSlot()));
    if (m_opcode == kResetSkillOpcode) request.U8(m_mode ? 1 : 0);
    request.Send(m_opcode);
}

void CPointResetItemUse::CancelUse() {
    m_busy = false;
    m_elapsed = 0.0f;
    if (NuvorItemSlotManager* slots = ResetUseSlots()) {
        slots->UseStatPointResetItemResult(kResetCancelledCode, m_item.type, m_item.id, 0, 0, 0, 0);
        m_item = NuvorID2();
    }
}

void CPointResetItemUse::OnUseResult(int error, bool success) {
    m_busy = false;
    m_elapsed = 0.0f;
    m_item = NuvorID2();
    if (!g_pPlayerEntity || error != 0) return;
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kSkillResetWindow);
    const bool skill = m_opcode == kResetSkillOpcode;
    worldmsg::PlaySound(success ? "suces.wav" : "fail.wav");
    worldmsg::Post(worldmsg::Text(success ? (skill ? 2807 : 2809) : (skill ? 2808 : 2810)), 12);
}

void CPointResetItemUse::Update(float seconds) {
    if (!m_busy) return;
    m_elapsed += seconds;
    if (m_elapsed >= kGaugeSeconds) {
        SendUse();
        m_elapsed = 0.0f;
    }
}

void CPointResetItemUse::Deactivate() {
    CUIBase::Deactivate();
    if (m_busy) CancelUse();
}
