#pragma once
// The sky object the application attaches to the engine root. The device reads the sun's height.
#include "EngineLib/Src/render/Nuvor3D.h"
#include "platform/gfx/Math.h"

#include <cmath>

class NuvorSky : public NuvorOwnedObject {
public:
    explicit NuvorSky(Nuvor3D* root) : m_root(root) {}
    ~NuvorSky() override = default;
    const gfx::Vector3& GetSunDirection() const { return m_sunDirection; }
    void SetSunDirection(const gfx::Vector3& direction) { m_sunDirection = direction.Normalized(); }
    Nuvor3D* GetRoot() const { return m_root; }
    // The sun's angle on its circle (radians): between pi and 2 pi it stands above the horizon (330
    // degrees is the fixed daylight's mid-morning sun).
    void SetSunAngle(float radians) {
        m_sunAngle = radians;
        SetSunDirection(gfx::Vector3(std::cos(radians), -std::sin(radians), 0.0f));
    }
    float GetSunAngle() const { return m_sunAngle; }
    // The sky's own animation (clouds drifting) moves on by a step.
    void Advance(float step) { m_time += step; }
    float GetTime() const { return m_time; }
    // How far bad weather has come (0..100): the sky darkens with it.
    void SetWeatherPercent(float percent) { m_weatherPercent = percent; }
    float GetWeatherPercent() const { return m_weatherPercent; }
    // The cloud fade of a weather change: clearing away (or gathering) at progress 0..100; at 100
    // the cloud switch takes its new state.
    void FadeClouds(bool clearing, float progress) {
        m_cloudProgress = progress;
        if (progress >= 100.0f) m_cloudsOn = !clearing;
    }
    bool AreCloudsOn() const { return m_cloudsOn; }
    float GetCloudProgress() const { return m_cloudProgress; }

private:
    Nuvor3D* m_root;
    gfx::Vector3 m_sunDirection{0.0f, 1.0f, 0.0f};
    float m_sunAngle = 0.0f;
    float m_time = 0.0f;
    float m_weatherPercent = 0.0f;
    float m_cloudProgress = 0.0f;
    bool m_cloudsOn = false;
};
