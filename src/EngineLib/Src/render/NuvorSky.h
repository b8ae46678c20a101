#pragma once
// The engine's sky state. One value, the sun angle, drives the sun's direction and colour, the
// daylight model of the sky, the distance fog colour, the ambient scale, the sun light (device
// light 0), the colours of the first two dynamic directional lights and the character light.
#include "EngineLib/Src/render/Nuvor3D.h"
#include "platform/gfx/Math.h"

// The analytic daylight model (Preetham, Shirley and Smits) with the Perez sky distribution.
class PreethamSkyModel {
public:
    explicit PreethamSkyModel(Nuvor3D* root);

    void SetTurbidity(double turbidity);
    // Also sets the device's fog colour to the sky just above the horizon towards the sun.
    void SetSun(double thetaSun, double phiSun);
    // RGB of the sky seen at a view zenith angle and an angle gamma from the sun, each 0..1.
    void SkyColour(float viewZenith, float gamma, float rgb[3]) const;
    double PerezRatio(double a, double b, double c, double d, double e, double theta, double gamma) const;
    // Rows T^2, T, 1; columns ts^3, ts^2, ts, 1.
    double ZenithChromaticity(const double matrix[3][4]) const;

    float GetThetaSun() const { return m_thetaSun; }
    float GetPhiSun() const { return m_phiSun; }
    float GetExposure() const { return m_exposure; }
    float GetZenithLuminance() const { return m_zenithY; }
    float GetTurbidity() const { return m_turbidity; }
    float GetZenithX() const { return m_zenithX; }
    float GetZenithY() const { return m_zenithYChroma; }
    // [0] x, [1] y, [2] Y; each A, B, C, D, E.
    const double (&GetPerez() const)[3][5] { return m_perez; }
    const gfx::Matrix4& GetColourConversion() const { return m_colourConversion; }
    // The fog colour of the last SetSun after clamping, 0..1.
    const float* GetFogColour() const { return m_fogColour; }
    float GetFogGamma() const { return m_fogGamma; }

    static const double kZenithX[3][4];
    static const double kZenithY[3][4];

private:
    Nuvor3D* m_root;
    float m_thetaSun = 0.0f, m_phiSun = 0.0f;
    float m_exposure = 0.1f;
    float m_zenithY = 0.0f;
    float m_turbidity = 2.0f;
    float m_zenithX = 0.0f, m_zenithYChroma = 0.0f;
    double m_perez[3][5] = {};
    gfx::Matrix4 m_colourConversion;
    float m_fogColour[3] = {};
    float m_fogGamma = 0.0f;
};

// The truncated series the Perez terms use in place of exp.
double FastExp(float x);

class NuvorSky : public NuvorOwnedObject {
public:
    explicit NuvorSky(Nuvor3D* root);
    ~NuvorSky() override;
    NuvorSky(const NuvorSky&) = delete;
    NuvorSky& operator=(const NuvorSky&) = delete;

    // Radians around the z axis: 0 zenith, pi/2 the horizon on the -x side, pi the nadir.
    void SetSunAngle(float angle);
    void UpdateSun();
    static void ComputeSunColour(float zenithAngle, float turbidity, float out[4]);

    float GetSunAngle() const { return m_sunAngle; }
    // From the ground to the sun, w = 1.
    const float* GetSunDirection4() const { return m_sunDirection; }
    gfx::Vector3 GetSunDirection() const { return gfx::Vector3(m_sunDirection[0], m_sunDirection[1], m_sunDirection[2]); }
    // Red, green, blue and the brightness.
    const float* GetSunColour() const { return m_sunColour; }
    // The sun direction with its fourth component.
    const float* GetSunVector() const { return m_sunDirection; }
    const PreethamSkyModel& GetModel() const { return *m_model; }
    Nuvor3D* GetRoot() const { return m_root; }
    // The light colour of the last SetSunAngle (the night light when the sun is low).
    const float* GetLightColour() const { return m_lightColour; }

    // The cloud fade of a weather change: clearing away (or gathering) at progress 0..100; at 100
    // the cloud switch takes its new state.
    void FadeClouds(bool clearing, float progress) {
        m_cloudProgress = progress;
        if (progress >= 100.0f) m_cloudsOn = !clearing;
    }
    bool AreCloudsOn() const { return m_cloudsOn; }
    float GetCloudProgress() const { return m_cloudProgress; }

protected:
    Nuvor3D* m_root;

private:
    PreethamSkyModel* m_model;
    float m_sunAngle = 0.5f;
    float m_sunColour[4] = {1.0f, 0.8f, 0.8f, 1.0f};
    float m_sunDirection[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    float m_horizonColour[4] = {};
    float m_zenithColour[4] = {};
    float m_colourSpan[4] = {};
    float m_lightColour[3] = {};
    float m_cloudProgress = 0.0f;
    bool m_cloudsOn = false;
};
