/*
 * Turns one sun angle into the colours and lights of the scene. SetSunAngle drives it all: it
 * derives the sun's direction and colour, has the daylight model work out the fog colour, then
 * sets the device's ambient scale, sun and secondary light and recolours the environment's lights.
 * The model depends on turbidity and the sun's zenith angle, and its stored coefficients must be
 * in place before a colour is asked for. Without a root or device the values are still computed
 * and kept.
 */
#include "EngineLib/Src/render/NuvorSky.h"

#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorEnvironment.h"
#include "platform/DebugOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kPi = 3.1415925f;
constexpr float kTwoPi = 6.283185f;
// A view 84.25 degrees from the zenith: just above the horizon.
constexpr float kFogViewZenith = 1.4704398f;

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace

// The series is cut off after x^8, so it is close to exp only for arguments near zero: 1 gives
// 2.718279 against 2.718282.
double FastExp(float x) {
    // Horner form of the series up to x^8 / 8!.
    const float c8 = 0.000024801588f, c7 = 0.0001984127f, c6 = 0.0013888889f, c5 = 0.008333334f,
                c4 = 0.041666668f, c3 = 0.16666667f, c2 = 0.5f;
    return 1.0 + x * (1.0 + x * (c2 + x * (c3 + x * (c4 + x * (c5 + x * (c6 + x * (c7 + x * double(c8))))))));
}

// ---------------------------------------------------------------- daylight model

const double PreethamSkyModel::kZenithX[3][4] = {
    {0.00166, -0.00375, 0.00209, 0.0},
    {-0.02903, 0.06377, -0.03203, 0.00394},
    {0.11693, -0.21196, 0.06052, 0.25886},
};
// Laid out like kZenithX, as ZenithChromaticity reads it: rows for turbidity squared, turbidity
// and 1, columns from the sun angle cubed down to the constant.
const double PreethamSkyModel::kZenithY[3][4] = {
    {0.00275, -0.00610, 0.00317, 0.0},
    {-0.04214, 0.08970, -0.04153, 0.00516},
    {0.15346, -0.26756, 0.06670, 0.26688},
};

// The order matters: SetSun computes a sky colour at once, which needs the exposure, the matrix
// and the coefficients from SetTurbidity. It also sets the device's fog if there is a device.
PreethamSkyModel::PreethamSkyModel(Nuvor3D* root) : m_root(root) {
    m_exposure = 0.1f;
    gfx::Matrix4& m = m_colourConversion;
    m = gfx::Matrix4();
    m._11 = 3.240479f, m._12 = -1.537150f, m._13 = -0.498535f, m._14 = 0.0f;
    m._21 = -0.969256f, m._22 = 1.875992f, m._23 = 0.041556f, m._24 = 0.0f;
    m._31 = 0.055648f, m._32 = -0.204043f, m._33 = 1.057311f, m._34 = 0.0f;
    m._41 = 0.0f, m._42 = 0.0f, m._43 = 0.0f, m._44 = 0.0f;
    SetTurbidity(2.0);
    SetSun(0.0, 0.0);
}

void PreethamSkyModel::SetTurbidity(double t) {
    m_turbidity = float(t);
    static const double kA[3][5] = {{-0.0193, -0.0665, -0.0004, -0.0641, -0.0033},
                                    {-0.0167, -0.0950, -0.0079, -0.0441, -0.0109},
                                    {0.1787, -0.3554, -0.0227, 0.1206, -0.0670}};
    static const double kB[3][5] = {{-0.2592, 0.0008, 0.2125, -0.8989, 0.0452},
                                    {-0.2608, 0.0092, 0.2102, -1.6537, 0.0529},
                                    {-1.4630, 0.4275, 5.3251, -2.5771, 0.3703}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 5; ++j) m_perez[i][j] = kA[i][j] * t + kB[i][j];
}

// Reads m_thetaSun, so SetSun stores that first. With the sun overhead only the last column
// counts: at turbidity 2, x is 2 x 0.00394 + 0.25886 = 0.26674.
double PreethamSkyModel::ZenithChromaticity(const double m[3][4]) const {
    const double t = m_turbidity, t2 = t * t, ts = m_thetaSun;
    return (t2 * m[0][0] + t * m[1][0] + m[2][0]) * ts * ts * ts + (t2 * m[0][1] + t * m[1][1] + m[2][1]) * ts * ts +
           (t2 * m[0][2] + t * m[1][2] + m[2][2]) * ts + (t2 * m[0][3] + t * m[1][3] + m[2][3]);
}

// Sky value in a direction relative to the zenith: with theta 0 and gamma equal to the sun angle
// both halves match and the result is 1. theta must stay off the horizon, where the cosine divided
// by reaches 0.
double PreethamSkyModel::PerezRatio(double a, double b, double c, double d, double e, double theta,
                                    double gamma) const {
    const double cg = std::cos(gamma);
    const double numerator = (1.0 + a * FastExp(float(b / std::cos(theta)))) *
                             (1.0 + c * FastExp(float(d * gamma)) + e * cg * cg);
    const double cs = std::cos(double(m_thetaSun));
    const double denominator =
        (1.0 + a * FastExp(float(b))) * (1.0 + c * FastExp(float(d * m_thetaSun)) + e * cs * cs);
    return numerator / denominator;
}

void PreethamSkyModel::SkyColour(float viewZenith, float gamma, float rgb[3]) const {
    const double* px = m_perez[0];
    const double* py = m_perez[1];
    const double* pY = m_perez[2];
    const double x = m_zenithX * PerezRatio(px[0], px[1], px[2], px[3], px[4], viewZenith, gamma);
    const double y = m_zenithYChroma * PerezRatio(py[0], py[1], py[2], py[3], py[4], viewZenith, gamma);
    const double yr = m_zenithY * PerezRatio(pY[0], pY[1], pY[2], pY[3], pY[4], viewZenith, gamma);
    // Squeezes any positive luminance below 1: at exposure 0.1 a value of 10 becomes 0.632. The
    // next two lines rebuild X and Z from the chromaticities, so y must not be 0.
    const double Y = 1.0 - std::exp(-yr * m_exposure);
    const double X = x / y * Y;
    const double Z = (1.0 - x - y) / y * Y;
    const gfx::Matrix4& m = m_colourConversion;
    // Each row of the matrix makes one channel (red from the first): it converts XYZ to RGB that
    // way. Taken as a row vector times the matrix it would give the transposed, reddened sky.
    rgb[0] = Clamp01(float(X * m._11 + Y * m._12 + Z * m._13));
    rgb[1] = Clamp01(float(X * m._21 + Y * m._22 + Z * m._23));
    rgb[2] = Clamp01(float(X * m._31 + Y * m._32 + Z * m._33));
}

void PreethamSkyModel::SetSun(double thetaSun, double phiSun) {
    m_thetaSun = float(thetaSun);
    m_phiSun = float(phiSun);
    const double cosSun = std::cos(thetaSun);
    // Stepped on purpose of the thresholds: a cosine of 0.7 gives 1, 0.5 gives 0.5 and 0.05 gives
    // 0.02.
    const double dim = cosSun < 0.1 ? 0.02 : (cosSun > 0.6 ? 1.0 : cosSun);
    const double t = m_turbidity;
    const double chi = (4.0 / 9.0 - t / 120.0) * (double(kPi) - 2.0 * thetaSun);
    const double zenithLuminance = (4.0453 * t - 4.9710) * std::tan(chi) - 0.2155 * t + 2.4192;
    m_zenithX = float(ZenithChromaticity(kZenithX));
    m_zenithYChroma = float(ZenithChromaticity(kZenithY));
    m_zenithY = float(zenithLuminance * dim);

    // The view is taken at the sun's own azimuth, hence cos(0), so phiSun does not affect the fog
    // colour. An overhead sun gives gamma 1.4704, the view angle itself.
    const double cosGamma = std::sin(thetaSun) * std::sin(double(kFogViewZenith)) * std::cos(0.0) +
                            cosSun * std::cos(double(kFogViewZenith));
    float gamma = cosGamma > 1.0 ? 0.0f : (cosGamma < -1.0 ? kPi : float(std::acos(cosGamma)));
    float rgb[3];
    SkyColour(kFogViewZenith, gamma, rgb);
    m_fogGamma = gamma;
    char line[160];
    std::snprintf(line, sizeof line, "suntheta %f pi %f gamma %f color %f ,%f ,%f\n", double(m_thetaSun),
                  double(m_phiSun), double(gamma), double(rgb[0]), double(rgb[1]), double(rgb[2]));
    plat::DebugOutput(line);
    for (float& c : rgb) c = Clamp01(c);
    // Keeps the fog from going black at night and leaves it slightly blue: the floors come to
    // 38.25, 38.25 and 51 on the device's scale.
    rgb[0] = std::max(rgb[0], 0.15f);
    rgb[1] = std::max(rgb[1], 0.15f);
    rgb[2] = std::max(rgb[2], 0.2f);
    for (int i = 0; i < 3; ++i) m_fogColour[i] = rgb[i];

    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    if (!device) return;
    float r, g, b, start, end, density;
    // Read so that start, end and density can be handed back unchanged; the old colour is dropped.
    device->GetFog(r, g, b, start, end, density);
    device->SetFog(1, device->GetFogMode(), 255.0f * rgb[0], 255.0f * rgb[1], 255.0f * rgb[2], start, end, density);
}

// ---------------------------------------------------------------- sky

NuvorSky::NuvorSky(Nuvor3D* root) : m_root(root), m_model(new PreethamSkyModel(root)) {
    // The angle is past a right angle and gets clamped to the horizon. Both end colours and their
    // span must exist before SetSunAngle blends between them.
    ComputeSunColour(1.5849556f, 1.0f, m_horizonColour);
    ComputeSunColour(0.0f, 2.0f, m_zenithColour);
    for (int i = 0; i < 4; ++i) m_colourSpan[i] = m_zenithColour[i] - m_horizonColour[i];
    SetSunAngle(-0.1f);
}

NuvorSky::~NuvorSky() { delete m_model; }

// Light left after crossing the air, for red, green and blue wavelengths. The path is about 1 at
// the zenith and 36.5 at the horizon, where blue loses most. Scaling to unit length keeps the hue
// and drops the brightness; out[3] stays 0.
void NuvorSky::ComputeSunColour(float theta, float turbidity, float out[4]) {
    if (theta >= 3.1415925f) theta = kTwoPi - theta;
    theta = std::clamp(theta, 0.0f, 1.5707963f);
    const double beta = 0.04608366 * turbidity - 0.04586026;
    const double mass = 1.0 / (std::cos(double(theta)) + 0.15 * std::pow(93.885 - theta * 57.295784, -1.253));
    static const double kLambda[3] = {0.65, 0.57, 0.475};
    double c[4] = {0, 0, 0, 0};
    for (int i = 0; i < 3; ++i)
        c[i] = std::exp(-mass * beta * std::pow(kLambda[i], -1.3)) * std::exp(-mass * 0.008735 * std::pow(kLambda[i], -4.08));
    const double length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2] + c[3] * c[3]);
    for (int i = 0; i < 4; ++i) out[i] = length > 0.0 ? float(c[i] / length) : 0.0f;
}

void NuvorSky::UpdateSun() {
    const float a = m_sunAngle;
    const float ca = std::cos(a);
    m_sunDirection[0] = -std::sin(a);
    m_sunDirection[1] = ca;
    m_sunDirection[2] = 0.0f;
    m_sunDirection[3] = 1.0f;
    const float s = Clamp01(ca);
    for (int i = 0; i < 3; ++i) m_sunColour[i] = m_horizonColour[i] + s * m_colourSpan[i];
    // Full strength down to the horizon, then gone by a cosine of -0.2: at -0.1 h is 0.5 and the
    // fourth component 65.
    const float h = ca >= 0.0f ? 1.0f : Clamp01(1.0f + 5.0f * ca);
    m_sunColour[3] = 130.0f * h;
}

void NuvorSky::SetSunAngle(float angle) {
    angle = std::fmod(angle, kTwoPi);
    // Keeps dx away from 0, so that atan2 below has an azimuth to find; tiny negative angles
    // become positive too.
    if (std::fabs(angle) < 0.001f) angle = 0.001f;
    m_sunAngle = angle;
    UpdateSun();

    float light[3] = {m_sunColour[0], m_sunColour[1], m_sunColour[2]};
    const float dx = m_sunDirection[0], dy = m_sunDirection[1], dz = m_sunDirection[2];
    const float yClamped = dy < -0.63f ? -0.63f : dy;
    const float phi = std::atan2(dz, dx);
    m_model->SetSun(std::acos(double(yClamped)), double(phi));

    // Below dy = 0.35 a dim bluish light replaces the sun's colour while the ambient scale holds
    // at 0.85. At dy = 0, h is 0.35 and the light (0.295, 0.295, 0.3125); from -0.65 down it is
    // (0.1, 0.1, 0.15).
    float k = std::min(dy + 0.5f, 1.0f);
    if (k < 0.85f) {
        const float h = std::min(0.85f - k, 1.0f);
        light[0] = 0.4f - 0.3f * h;
        light[1] = 0.4f - 0.3f * h;
        light[2] = 0.4f - 0.25f * h;
        k = 0.85f;
    }
    for (int i = 0; i < 3; ++i) m_lightColour[i] = light[i];
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    if (device) device->SetAmbientScale(k);

    // The light never comes from lower than 30 degrees above the horizon.
    gfx::Vector3 s(dx, dy, dz);
    if (dy < 0.5f) {
        const float sin60 = 0.8660254f;
        s = gfx::Vector3(sin60 * std::cos(phi), 0.5f, sin60 * std::sin(phi)).Normalized();
    }
    // The device takes the direction the light travels in, so the vector to the sun is negated;
    // NuvorShadowMap negates it back.
    if (device) device->SetSunLight(-s.x, -s.y, -s.z, light[0], light[1], light[2]);

    if (NuvorEnvironment* environment = m_root ? m_root->GetEnvironment() : nullptr) {
        // Directional lights in these slots keep their direction and get a scaled colour cut to
        // whole numbers: 0.1 becomes 7 in slot 1 and 2 in slot 2.
        const float scales[2] = {76.5f, 25.5f};
        for (int slot = 1; slot <= 2; ++slot) {
            NuvorLight* held = environment->FindFirstLightInSlot(slot);
            if (!held || held->GetKind() != NuvorLight::Directional) continue;
            const gfx::Vector3& d = held->GetDirection();
            const float sc = scales[slot - 1];
            held->SetDirectional(d.x, d.y, d.z, float(int(sc * light[0])), float(int(sc * light[1])),
                                 float(int(sc * light[2])));
        }
    }

    if (device) {
        // The character light keeps its elevation and turns away from the sun.
        float v = device->GetEnvironment().secondaryLight.direction.y;
        v = std::clamp(v, -1.0f, 1.0f);
        // Horizontal length that goes with height v: 0.6 gives 0.8. The clamp above keeps acos
        // within its domain.
        const float across = std::sin(std::acos(v));
        const gfx::Vector3 dir = gfx::Vector3(-std::cos(phi) * across, v, -std::sin(phi) * across).Normalized();
        device->SetSecondaryLight(dir.x, dir.y, dir.z, light[0], light[1], light[2]);
    }
}
