#include "Interface3/Guild/UIAreaOccupyGuildWarScore.h"

#include "EntityManager/NpcInfoManager.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "tables/RegionMgr.h"

#include <algorithm>

int CUIAreaOccupyGuildWarScore::FindStatueSlot(uint32_t typeWord, uint32_t) const {
    for (int i = 0; i < kSlotCount; ++i)
        if (m_slots[size_t(i)].used && m_slots[size_t(i)].typeWord == typeWord) return i;
    return kSlotCount;
}

void CUIAreaOccupyGuildWarScore::FillStatueSlots(const std::vector<StatueInfo>& statues) {
    m_slots = {};
    const int n = int(std::min(statues.size(), size_t(kSlotCount)));
    for (int i = 0; i < n; ++i) m_slots[size_t(n - 1 - i)] = {statues[size_t(i)].typeWord, statues[size_t(i)].id, true};
}

void CUIAreaOccupyGuildWarScore::FillStatueSlots() {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    CStatueInfoManager* statues = CStatueInfoManager::GetInstance();
    if (!g_pPlayerEntity || !regions || !statues) return;
    const Vector3 at(g_pPlayerEntity->GetX(), g_pPlayerEntity->GetY(), g_pPlayerEntity->GetZ());
    FillStatueSlots(statues->GetStatueList(regions->GetOccupationWarAreaIndex(at)));
}

void CUIAreaOccupyGuildWarScore::StartBlink(int slot) {
    if (slot >= 0 && slot < kSlotCount) m_blink[size_t(slot)] = kBlinkSeconds;
}

int CUIAreaOccupyGuildWarScore::SlotOfStatue(uint32_t statueId) const {
    for (const Slot& slot : m_slots)
        if (slot.used && slot.id == statueId) return FindStatueSlot(slot.typeWord, slot.id);
    return kSlotCount;
}

void CUIAreaOccupyGuildWarScore::OnStatueAttacked(uint32_t statueId) { StartBlink(SlotOfStatue(statueId)); }

void CUIAreaOccupyGuildWarScore::ShowStatueButton(int slot, bool visible) {
    if (slot < 0 || slot >= kSlotCount) return;
    m_held[size_t(slot)] = visible;
    if (CUIControlBase* button = GetControl(kFirstStatueButton + slot)) button->SetVisible(visible);
}

void CUIAreaOccupyGuildWarScore::CountVisibleStatueButtons() {
    SetOwnCount(int(std::count(m_held.begin(), m_held.end(), true)));
}

void CUIAreaOccupyGuildWarScore::Update(float dt) {
    for (float& blink : m_blink)
        if (blink > 0.0f) blink -= dt;
}

CUIAreaOccupyGuildWarScore* FindWarScoreWindow() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUIAreaOccupyGuildWarScore*>(ui->FindWindowById(CUIAreaOccupyGuildWarScore::kWindowId))
              : nullptr;
}
