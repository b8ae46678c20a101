#include "Interface3/MiniGame/FishManager.h"

#include "EntityObject/EntityObject.h"

#include <cmath>

void CFishManager::StartPlay() {
    if (!m_owner) return;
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
    if (m_state == state) m_state = 0;
}

void CFishManager::Update(float seconds) {
    if (!m_active) return;
    m_time += seconds;
    m_float.y = m_waterLevel + std::sin(m_time * 3.0f) * 4.0f;
}
