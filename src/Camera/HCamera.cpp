#include "Camera/HCamera.h"

#include "app/NuvorSystem.h"

#include <cmath>
#include <numbers>

void HCamera::MiddleButtonTurn(float playerFacing) {
    const float side = playerFacing + std::numbers::pi_v<float> / 2.0f;
    if (std::fabs(m_yaw - side) <= 0.2f)
        m_yaw += std::numbers::pi_v<float>;
    else
        m_yaw = side;
}

void HCamera::StartShake(float seconds) {
    m_shakeTimer.Reset(30, 10);
    m_shakeEnd = FrameClockNow() + seconds;
}

void HCamera::StepShake() {
    if (IsShaking()) m_shakeTimer.Step();
}

bool HCamera::IsShaking() const { return FrameClockNow() < m_shakeEnd; }
