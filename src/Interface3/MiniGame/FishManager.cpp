/*
 * Follows the fishing states to run the float: the wait state casts it and activates the game,
 * Update bobs it, and the end of reeling in or Stop puts the game to rest. The result functions
 * are separate from that state and turn a result code into a chat line.
 */
#include "Interface3/MiniGame/FishManager.h"

#include "EntityObject/EntityObject.h"
#include "Interface3/Chat/ChatWindows.h"
#include "item/NuvorItem.h"
#include "tables/TextMgr.h"

#include <cmath>

void CFishManager::StartPlay() {
    if (!m_owner) return;
    // At yaw 0 the float lands 400 units along +z; the owner's own height serves as the water
    // level.
    const float yaw = m_owner->angles.y;
    m_waterLevel = m_owner->position.y;
    m_float = Vector3(m_owner->position.x + std::sin(yaw) * kCastDistance, m_waterLevel,
                      m_owner->position.z + std::cos(yaw) * kCastDistance);
    m_time = 0.0f;
    m_active = true;
}

void CFishManager::OnStateBegin(uint32_t state) {
    m_state = state;
    if (state == kStateWait) StartPlay();
}

void CFishManager::OnStateEnd(uint32_t state) {
    if (state == kStateReelIn) m_active = false;
    // Cleared only if still current, so a late end doesn't wipe a state that has already begun.
    if (m_state == state) m_state = 0;
}

void CFishManager::Update(float seconds) {
    if (!m_active) return;
    m_time += seconds;
    // Computed from the fixed water level, so it can't drift: 4 units up and down, about 2.1
    // seconds a cycle.
    m_float.y = m_waterLevel + std::sin(m_time * 3.0f) * 4.0f;
}

void CFishManager::TakeBait(NuvorItem* item) {
    // Taking the same item again keeps it busy; null just frees the former one.
    if (bait && bait != item) bait->inUse = false;
    bait = item;
    if (bait) bait->inUse = true;
}

void CFishManager::Stop() {
    m_active = false;
    m_state = 0;
}

int FishingResultText(int code) {
    switch (code) {
    case 0: return 0;
    case 1: return 2320;
    case 2: case 20: return 705;
    case 3: return 2308;
    case 4: return 2309;
    case 5: return 2307;
    case 6: return 1900202;
    case 7: return 1900203;
    case 9: return 60093;
    case 10: return 1900210;
    case 11: case 15: return 1900208;
    case 12: return 1900204;
    case 13: return 1900205;
    case 14: return 1900209;
    case 16: return 1900206;
    case 17: return 1900207;
    case 18: return 5014;
    case 19: return 1004;
    case 21: return 2312;
    case 22: case 23: return 1900211;
    case 24: return 1900212;
    case 25: return 1900213;
    case 26: return 1900222;
    default: return -1;
    }
}

void ShowFishingResult(int code) {
    const int number = FishingResultText(code);
    std::string text;
    if (number < 0) {
        text = "Undefined Error Message!!";
    } else if (number > 0) {
        // Without a text manager the line stays empty but still goes to the chat.
        if (CTextMgr* texts = CTextMgr::GetInstance()) text = texts->GetText(number);
    }
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(text, 6);
}
