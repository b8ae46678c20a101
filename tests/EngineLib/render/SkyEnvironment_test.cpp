// The sky model, the environment's dynamic lights and the cloud layer on the recording device.
#include "EngineLib/Src/render/NuvorCloudLayer.h"
#include "EngineLib/Src/render/NuvorEnvironment.h"
#include "EngineLib/Src/render/NuvorSkyDome.h"
#include "EngineLib/Src/actor/NuvorRenderRecord.h"
#include "EngineLib/Src/render/ShaderSystem.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"
#include "platform/DebugOutput.h"
#include "support/EngineTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>

namespace {


// The Perez exponential series, written out again in doubles.
double Series(double x) {
    // Each pass turns x^(k-1)/(k-1)! into x^k/k!, so the sum stops after x^8/8!. The cut is part
    // of what is compared and std::exp can't stand in for it: for the luminance row, D times gamma
    // is about -3.20, where this sum gives 0.114 and the true exponential 0.041.
    double term = 1.0, sum = 1.0;
    for (int k = 1; k <= 8; ++k) {
        term *= x / k;
        sum += term;
    }
    return sum;
}

// The fog colour the model should give for a sun at zenith angle ts (azimuth 0), in doubles.
void ReferenceFog(double ts, double out[3]) {
    // Turbidity. The rows of a are the chromaticities x and y and the luminance; the columns are
    // the Perez letters A to E, each linear in T. Letter D of x is -0.0641 * 2 - 0.8989 = -1.0271.
    const double T = 2.0;
    const double a[3][5] = {{-0.0193 * T - 0.2592, -0.0665 * T + 0.0008, -0.0004 * T + 0.2125, -0.0641 * T - 0.8989,
                             -0.0033 * T + 0.0452},
                            {-0.0167 * T - 0.2608, -0.0950 * T + 0.0092, -0.0079 * T + 0.2102, -0.0441 * T - 1.6537,
                             -0.0109 * T + 0.0529},
                            {0.1787 * T - 1.4630, -0.3554 * T + 0.4275, -0.0227 * T + 5.3251, 0.1206 * T - 2.5771,
                             -0.0670 * T + 0.3703}};
    // A cubic in the sun's zenith angle whose coefficients are quadratics in T: the rows go with T
    // squared, T and 1, the columns with ts cubed down to 1. With the sun overhead only the last
    // column counts, so x is 2 * 0.00394 + 0.25886 = 0.26674.
    auto zenith = [&](const double m[3][4]) {
        double r = 0;
        for (int c = 0; c < 4; ++c) r += (T * T * m[0][c] + T * m[1][c] + m[2][c]) * std::pow(ts, 3 - c);
        return r;
    };
    const double mx[3][4] = {{0.00166, -0.00375, 0.00209, 0}, {-0.02903, 0.06377, -0.03203, 0.00394},
                             {0.11693, -0.21196, 0.06052, 0.25886}};
    const double my[3][4] = {{0.00275, -0.00610, 0.00317, 0}, {-0.04214, 0.08970, -0.04153, 0.00516},
                             {0.15346, -0.26756, 0.06670, 0.26688}};
    const double cs = std::cos(ts);
    // The dimming steps at both limits: a cosine of 0.6 gives 0.6 but anything above it 1, and
    // below 0.1 it drops to 0.02. At the 0.1 rad used by the fog test the cosine is 0.995, so
    // nothing is dimmed.
    const double dim = cs < 0.1 ? 0.02 : (cs > 0.6 ? 1.0 : cs);
    const double chi = (4.0 / 9.0 - T / 120.0) * (3.1415925 - 2 * ts);
    const double yz = ((4.0453 * T - 4.9710) * std::tan(chi) - 0.2155 * T + 2.4192) * dim;
    // The fog is the sky's colour in one fixed direction, about 0.1 rad above the horizon and in
    // the sun's azimuth. Gamma, the angle between that view and the sun, is then simply tv - ts
    // while the sun is higher: 1.4704 - 0.1 = 1.3704.
    const double tv = 1.4704398;
    const double gamma = std::acos(std::sin(ts) * std::sin(tv) + cs * std::cos(tv));
    auto perez = [&](const double* p) {
        auto f = [&](double t, double g) {
            return (1 + p[0] * Series(p[1] / std::cos(t))) * (1 + p[2] * Series(p[3] * g) + p[4] * std::cos(g) * std::cos(g));
        };
        // Dividing by the value straight up, where the angle to the sun is ts itself, makes the
        // result a factor on the zenith values computed above.
        return f(tv, gamma) / f(0, ts);
    };
    const double x = zenith(mx) * perez(a[0]), y = zenith(my) * perez(a[1]), yr = yz * perez(a[2]);
    // Only the luminance is tone mapped, with exposure 0.1; X and Z are then rebuilt from the
    // chromaticities, so the hue does not depend on the exposure.
    const double Y = 1 - std::exp(-yr * 0.1), X = x / y * Y, Z = (1 - x - y) / y * Y;
    const double rgb[3] = {3.240479 * X - 1.537150 * Y - 0.498535 * Z, -0.969256 * X + 1.875992 * Y + 0.041556 * Z,
                           0.055648 * X - 0.204043 * Y + 1.057311 * Z};
    const double floor[3] = {0.15, 0.15, 0.2};
    // The floor is applied after the clamp, so a dark sky still gives a slightly blue fog of at
    // least (0.15, 0.15, 0.2).
    for (int i = 0; i < 3; ++i) out[i] = std::max(std::clamp(rgb[i], 0.0, 1.0), floor[i]);
}

// Global because the sink is a plain function without a context argument. Capture appends, so a
// message that arrives in pieces can still be searched whole; a test has to clear the text before
// it listens.
std::string g_trace;
void Capture(const char* text) { g_trace += text; }

// A fresh recording engine for each test. A failed start is fatal in SetUp, so the test body does
// not run on a half-built engine.
struct SkyFixture : ::testing::Test {
    kit::RecordingEngine engine;
    void SetUp() override { ASSERT_TRUE(engine.Start()); }
    // The constructor already sets a sun angle of -0.1 and traces it, so anything meant to observe
    // that must be in place before this call. The environment is handed to the root, and the tests
    // do not delete it.
    NuvorEnvironment* Attach() {
        auto* environment = new NuvorEnvironment(engine.root.get());
        engine.root->AttachSky(environment);
        return environment;
    }
};

TEST_F(SkyFixture, SunAngleIsKeptInOneTurn) {
    NuvorEnvironment* sky = Attach();
    // Whole turns are taken off and the sign stays: -7 + 6.283185 = -0.716815. An angle that comes
    // out as zero is stored as 0.001 instead, which is why both 0 and a full turn give that value.
    const struct { float in, stored; } cases[] = {{0.0f, 0.001f}, {6.283185f, 0.001f}, {-7.0f, -0.716815f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        sky->SetSunAngle(c.in);
        EXPECT_NEAR(sky->GetSunAngle(), c.stored, 1e-6f) << c.in;
    }
}

TEST_F(SkyFixture, NadirSunGivesTheNightLight) {
    NuvorEnvironment* sky = Attach();
    sky->SetSunAngle(3.1415926f);
    // The model's own zenith angle is not the angle passed in: pi is stored as 2.2523 there.
    EXPECT_NEAR(sky->GetModel().GetThetaSun(), 2.2523f, 1e-4f);
    EXPECT_FLOAT_EQ(sky->GetSunColour()[3], 0.0f);
    const float* light = sky->GetLightColour();
    EXPECT_NEAR(light[0], 0.1f, 1e-6f);
    EXPECT_NEAR(light[1], 0.1f, 1e-6f);
    EXPECT_NEAR(light[2], 0.15f, 1e-6f);
    EXPECT_FLOAT_EQ(engine.Device().GetEnvironment().ambientScale, 0.85f);
    // Hardware light 0 carries the sun, so it must show the same night colour as the environment's
    // getter.
    const gfx::Light& sun = engine.device->GetLight(0);
    EXPECT_NEAR(sun.diffuse.r, 0.1f, 1e-6f);
    EXPECT_NEAR(sun.diffuse.b, 0.15f, 1e-6f);
}

TEST_F(SkyFixture, SunLightDirectionAndLowSun) {
    NuvorEnvironment* sky = Attach();
    sky->SetSunAngle(0.001f);
    const gfx::Light& sun = engine.device->GetLight(0);
    // The direction is the way the light travels, from the sun to the ground: y is -1 for a sun
    // overhead, and a positive x means that the sun stands on the -x side.
    EXPECT_NEAR(sun.direction.x, 0.001f, 1e-5f);
    EXPECT_NEAR(sun.direction.y, -1.0f, 1e-5f);
    EXPECT_NEAR(sun.direction.z, 0.0f, 1e-6f);
    // Near the horizon the light still comes from 30 degrees up, in the sun's azimuth (-x side).
    sky->SetSunAngle(1.5f);
    const gfx::Light& low = engine.device->GetLight(0);
    // 1.5 rad from the zenith is only about 4 degrees above the horizon. The light is lifted to 30
    // degrees, hence -sin 30 = -0.5 and cos 30 = 0.866.
    EXPECT_NEAR(low.direction.y, -0.5f, 1e-5f);
    EXPECT_NEAR(low.direction.x, 0.8660254f, 1e-5f);
    EXPECT_NEAR(low.direction.z, 0.0f, 1e-5f);
}

TEST_F(SkyFixture, FogColourMatchesTheModelAndIsTraced) {
    // The sink is set before Attach because the trace comes from the constructor, and put back at
    // once so that later output does not reach g_trace.
    const plat::DebugOutputSink previous = plat::SetDebugOutputSink(&Capture);
    g_trace.clear();
    NuvorEnvironment* sky = Attach();  // the constructor's -0.1
    plat::SetDebugOutputSink(previous);
    double expected[3];
    ReferenceFog(0.1, expected);
    const float* fog = sky->GetModel().GetFogColour();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(fog[i], expected[i], 2e-4) << i;
    float r, g, b, start, end, density;
    engine.Device().GetFog(r, g, b, start, end, density);
    // The device holds the fog colour in 0..255. The tolerance of 0.05 there is about 2e-4 on the
    // unit scale, the same as for the model above.
    EXPECT_NEAR(r, 255.0 * expected[0], 0.05);
    EXPECT_NEAR(b, 255.0 * expected[2], 0.05);
    EXPECT_EQ(engine.Device().GetFogEnable(), 1);
    EXPECT_NE(g_trace.find("suntheta 0.100000 pi 0.000000"), std::string::npos) << g_trace;
    EXPECT_NEAR(sky->GetSunAngle(), -0.1f, 1e-7f);
}

TEST(SkyModel, HorizonSunColourIsClamped) {
    float a[4], b[4];
    // 1.5849556 is 0.014 rad past the horizon and has to give exactly the colour of pi/2, the
    // second call. The colour part is normalised to length 1.
    NuvorSky::ComputeSunColour(1.5849556f, 1.0f, a);
    NuvorSky::ComputeSunColour(1.5707963f, 1.0f, b);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a[i], b[i]);
    EXPECT_FLOAT_EQ(a[0] * a[0] + a[1] * a[1] + a[2] * a[2], 1.0f);
    EXPECT_GT(a[0], a[2]);  // the low sun is red
    // The expected value is the series cut after x^8/8!. The true e, 2.7182818, is 3e-6 away and
    // would fail this tolerance.
    EXPECT_NEAR(FastExp(1.0f), 2.7182788, 1e-6);
}

TEST_F(SkyFixture, EighthLightTakesTheLastSlot) {
    NuvorEnvironment* environment = Attach();
    ASSERT_EQ(environment->GetLights().GetSlotCount(), 8);
    const gfx::Vector3 origin(0, 0, 0);
    LightDescription d;
    d.range = 100.0f;
    d.red = 255.0f;
    d.position = &origin;
    NuvorLight* lights[8];
    // Slot 0 is the sun's, so seven added lights fill slots 1 to 7 and lights[i] sits in slot i +
    // 1. The eighth then pushes lights[6] out of slot 7; that light gets slot -1 but can still be
    // removed from the list.
    for (int i = 0; i < 7; ++i) {
        lights[i] = environment->AddLight(d);
        EXPECT_EQ(lights[i]->GetSlot(), i + 1);
    }
    lights[7] = environment->AddLight(d);
    EXPECT_EQ(lights[7]->GetSlot(), 7);
    EXPECT_EQ(lights[6]->GetSlot(), -1);
    EXPECT_EQ(environment->GetLights().SlotAt(7), lights[7]);
    // Removing the light without a slot disables no hardware light.
    const bool before = engine.device->IsLightEnabled(7);
    environment->RemoveLight(lights[6]);
    EXPECT_EQ(engine.device->IsLightEnabled(7), before);
    EXPECT_TRUE(engine.device->IsLightEnabled(7));
    environment->RemoveLight(lights[6]);  // not listed any more: nothing happens
    environment->RemoveLight(lights[2]);
    EXPECT_FALSE(engine.device->IsLightEnabled(3));
}

TEST_F(SkyFixture, TimedLightDimsAndExpires) {
    // Scripted before any light is added, so that lifetimes run on this clock and not on real
    // time.
    kit::ScriptedClock clock;
    NuvorEnvironment* environment = Attach();
    const gfx::Vector3 origin(0, 0, 0);
    LightDescription d;
    d.range = 100.0f;
    d.position = &origin;
    d.attenuation = 0.5f;
    d.lifetime = 0.3f;
    NuvorLight* timed = environment->AddLight(d);
    d.lifetime = -1.0f;
    NuvorLight* permanent = environment->AddLight(d);
    environment->UpdateLights();
    // Each update multiplies the timed light's attenuation by 1.1, whatever time has passed: the
    // clock has not moved, yet 0.5 becomes 0.55 and then 0.605.
    EXPECT_FLOAT_EQ(timed->GetRecord().attenuation1, 0.55f);
    environment->UpdateLights();
    EXPECT_FLOAT_EQ(timed->GetRecord().attenuation1, 0.605f);
    clock.AdvanceMs(250);
    environment->UpdateLights();
    // The lifetime is in seconds: the light is still listed at 250 ms and gone at 350 ms, past its
    // 0.3. The negative lifetime marks the permanent light, which neither expires nor dims.
    EXPECT_TRUE(environment->GetLights().HasLight(timed));
    clock.AdvanceMs(100);
    environment->UpdateLights();
    EXPECT_FALSE(environment->GetLights().HasLight(timed));
    EXPECT_TRUE(environment->GetLights().HasLight(permanent));
    EXPECT_FLOAT_EQ(permanent->GetRecord().attenuation1, 0.5f);
}

TEST_F(SkyFixture, SlotOneDirectionalLightFollowsTheSun) {
    NuvorEnvironment* environment = Attach();
    const gfx::Vector3 origin(0, 0, 0);
    LightDescription d;
    d.kind = NuvorLight::Directional;
    d.position = &origin;
    d.direction = gfx::Vector3(0, 0, 2);
    NuvorLight* first = environment->AddLight(d);
    d.kind = NuvorLight::Point;
    // Chosen to equal the red that the sun-following light ends up with. Green tells the two
    // apart: it stays 0 here, while a light following the sun would have 7.
    d.red = 7.0f;
    NuvorLight* second = environment->AddLight(d);
    ASSERT_EQ(first->GetSlot(), 1);
    environment->SetSunAngle(3.1415926f);  // night light (0.1, 0.1, 0.15)
    int r, g, b;
    first->GetColor(r, g, b);
    EXPECT_EQ(r, 7);  // trunc(76.5 x 0.1)
    // trunc(76.5 x 0.15), from 11.475.
    EXPECT_EQ(b, 11);
    EXPECT_FLOAT_EQ(first->GetDirection().z, 1.0f);
    second->GetColor(r, g, b);
    EXPECT_EQ(r, 7);
    EXPECT_EQ(g, 0);  // a point light in slot 2 keeps its colour
}

TEST_F(SkyFixture, CloudFogDarknessAndBlend) {
    NuvorEnvironment* sky = Attach();
    NuvorCloudLayer* clouds = engine.root->GetMainRender()->GetCloudLayer();
    ASSERT_NE(clouds, nullptr);
    engine.Camera().SetFarPlane(60000.0f);
    clouds->weatherAmount = 100.0f;
    // Passing acos of a round number fixes the cosine of the sun's zenith angle. Each reading
    // follows a new Render, so that it reflects the angle just set. Cosine 0.3 gives darkness 0.5,
    // 0.1 gives 0.6 and nearly 1 gives 0.
    sky->SetSunAngle(std::acos(0.3f));
    clouds->Render();
    EXPECT_FLOAT_EQ(clouds->GetSkyFogStart(), 7000.0f);
    EXPECT_FLOAT_EQ(clouds->GetSkyFogEnd(), 10000.0f);
    EXPECT_NEAR(clouds->GetDarkness(), 0.5f, 1e-5f);
    sky->SetSunAngle(std::acos(0.1f));
    clouds->Render();
    EXPECT_NEAR(clouds->GetDarkness(), 0.6f, 1e-5f);
    sky->SetSunAngle(0.001f);
    clouds->Render();
    EXPECT_NEAR(clouds->GetDarkness(), 0.0f, 1e-6f);
    // At night with the night switch on: 0.6 whatever the sun.
    engine.Device().daylight = true;
    sky->SetSunAngle(3.0f);
    clouds->Render();
    EXPECT_FLOAT_EQ(clouds->GetDarkness(), 0.6f);
    // The camera is back where it was.
    engine.Camera().SetLookAt(10, 20, 30, 40, 20, 30);
    clouds->Render();
    EXPECT_EQ(engine.Camera().GetPosition().x, 10.0f);
    EXPECT_EQ(engine.Camera().GetTarget().x, 40.0f);

    // A blend of 100 percent counts as finished and reads back as 0; 99 is the case just below it
    // and stays a blend of 0.99.
    clouds->SetWeatherBlend(0, 100.0f);
    EXPECT_EQ(clouds->GetBlend(), 0.0f);
    clouds->SetWeatherBlend(1, 99.0f);
    EXPECT_FLOAT_EQ(clouds->GetBlend(), 0.99f);
    EXPECT_EQ(clouds->GetWeatherFlag(), 1);
    // With no replacement picture there is nothing to fade to, so the call returns false and the
    // progress stays at 0.
    EXPECT_FALSE(clouds->AdvanceTextureFade(1.0f));
    EXPECT_EQ(clouds->GetTextureFadeProgress(), 0.0f);
}

TEST_F(SkyFixture, TheDomeAndSunEffectsReceiveTheSkyModel) {
    NuvorEnvironment* environment = Attach();
    environment->SetSunAngle(-0.1f);
    ShaderSystem& shaders = ShaderSystem::Instance();
    // Reads a parameter of the effect selected at the time of the call, so an effect must be
    // selected first. A parameter the effect does not have comes back as an empty vector, which
    // the sun_vec check below relies on.
    const auto value = [&](const char* name) {
        const std::vector<float>* v = shaders.GetCurrent()->GetValue(ShaderEffect::RegistryKey(name));
        return v ? *v : std::vector<float>{};
    };
    const PreethamSkyModel& model = environment->GetModel();
    const float* sun = environment->GetSunVector();

    ASSERT_TRUE(shaders.SelectEffect(NuvorSkyDome::kSkyEffect));
    // Fills the effect selected on the line before; the order matters. Three-component values
    // arrive padded with 0 to four floats.
    shaders.SetSceneParameters();
    EXPECT_EQ(value("gPreetham.a_sunDirection"), (std::vector<float>{sun[0], sun[1], sun[2], 0.0f}));
    const std::vector<float> theta = value("gPreetham.a_thetaSun");
    ASSERT_EQ(theta.size(), 4u);
    EXPECT_FLOAT_EQ(theta[0], model.GetThetaSun());
    EXPECT_NEAR(theta[1], std::cos(model.GetThetaSun()) * std::cos(model.GetThetaSun()), 1e-6);
    EXPECT_EQ(value("gPreetham.a_zenithDirection"), (std::vector<float>{0.0f, 1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(value("gPreetham.a_zenithColor"),
              (std::vector<float>{model.GetZenithX(), model.GetZenithY(), model.GetZenithLuminance(), 0.0f}));
    // Letter D of the three channels, for turbidity 2.
    const std::vector<float> d = value("gPreetham.a_D");
    ASSERT_EQ(d.size(), 4u);
    EXPECT_NEAR(d[0], -0.0641 * 2 - 0.8989, 1e-5);
    EXPECT_NEAR(d[1], -0.0441 * 2 - 1.6537, 1e-5);
    EXPECT_NEAR(d[2], 0.1206 * 2 - 2.5771, 1e-5);
    const std::vector<float> conversion = value("gPreetham.a_colorConvMat");
    ASSERT_EQ(conversion.size(), 16u);
    EXPECT_FLOAT_EQ(conversion[0], 3.240479f);
    EXPECT_FLOAT_EQ(conversion[5], 1.875992f);
    EXPECT_FLOAT_EQ(conversion[15], 0.0f);
    EXPECT_FLOAT_EQ(value("gPreetham.a_exposure")[0], 0.1f);
    EXPECT_TRUE(value("sun_vec").empty());  // not the dome's

    // The shader system is reached through Instance() and shared by the tests, so the effect is
    // ended here and not left selected for the next one.
    shaders.EndEffect();
    shaders.OnResetDevice();
}

uint32_t WhitePixels(uint32_t, uint32_t, uint32_t) { return 0xFFFFFFFFu; }
uint32_t GreyPixels(uint32_t, uint32_t, uint32_t) { return 0xFF808080u; }

TEST(CloudTextures, SlotsLoadAndTheCloudEffectBindsThem) {
    kit::TempDataRoot root;
    kit::DdsDesc clear;
    clear.pixels = WhitePixels;
    kit::DdsDesc cloudy;
    cloudy.pixels = GreyPixels;
    // Only this picture is made 16 wide; the other keeps the default of 8, so the widths below
    // show which file landed in which slot.
    cloudy.width = 16;
    root.WriteFile("model/sky/texture/cloud1 copy2.qtx", kit::QtxFile(clear));
    root.WriteFile("shaderbin/cloudysky.qtx", kit::QtxFile(cloudy));
    kit::RecordingEngine engine;
    // The pictures have to be on disk before the start for the slots to be filled. They lie under
    // the root itself, beside the client path passed here.
    ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
    NuvorCloudLayer* clouds = engine.root->GetMainRender()->GetCloudLayer();
    ASSERT_NE(clouds, nullptr);
    gfx::Texture* first = clouds->GetSlotTexture(0);
    gfx::Texture* second = clouds->GetSlotTexture(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Width(), 8u);
    EXPECT_EQ(second->Width(), 16u);
    engine.Camera().SetFarPlane(30000.0f);
    clouds->Render();

    ShaderSystem& shaders = ShaderSystem::Instance();
    NuvorRenderRecord material;
    // Each call also advances a running texture fade by one step, so the number of calls matters
    // below. It returns void because ASSERT_TRUE can only leave such a function; a failure ends
    // the lambda, not the test.
    const auto bind = [&] {
        ASSERT_TRUE(shaders.SelectEffect(NuvorCloudLayer::kCloudEffect));
        shaders.SetMaterial(material, 0.0f);
    };
    const auto value = [&](int32_t key) {
        const std::vector<float>* v = shaders.GetCurrent()->GetValue(key);
        return v ? *v : std::vector<float>{};
    };
    // Clear weather (flag 1), no blend: slot 0's picture alone, scale (0.05, 0).
    bind();
    EXPECT_EQ(engine.device->GetTexture(0), first);
    EXPECT_EQ(engine.device->GetTexture(1), nullptr);
    EXPECT_EQ(value(effectparam::CloudScale), (std::vector<float>{0.05f, 0.0f, 0.0f, 0.0f}));
    // The fog ends at the far plane of 30000 and starts 7000 before it.
    EXPECT_EQ(value(effectparam::FogStartEnd), (std::vector<float>{23000.0f, 30000.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(value(effectparam::TFactor)[3], clouds->GetDarkness());
    // Blending towards slot 1: slot 1 first, slot 0 faded to by the blend.
    clouds->SetWeatherBlend(1, 40.0f);
    EXPECT_EQ(ShaderSystem::Instance().CurrentContext().cloudBlend, true);
    bind();
    EXPECT_EQ(engine.device->GetTexture(0), second);
    EXPECT_EQ(engine.device->GetTexture(1), first);
    EXPECT_FLOAT_EQ(value(effectparam::CloudScale)[1], 0.4f);
    // A replacement fading in while the weather is still: 0.05 of it per binding.
    clouds->SetWeatherBlend(1, 100.0f);
    gfx::Texture* fresh = nullptr;
    ASSERT_EQ(engine.device->CreateTexture(4, 4, 1, 0, gfx::fmt::A8R8G8B8, gfx::pool::Managed, &fresh), gfx::result::Ok);
    clouds->SetReplacement(0, fresh);
    clouds->StartTextureFade(0.2f);
    EXPECT_TRUE(ShaderSystem::Instance().CurrentContext().cloudBlend);  // a fade due names the blending technique
    bind();
    EXPECT_EQ(engine.device->GetTexture(1), fresh);
    // The fade's length is 0.2 and a binding adds 0.05, so the first shows 0.05 / 0.2 = 0.25.
    // Three more reach 1, and the fifth finds the fade over: the replacement moves into slot 0 and
    // its own place becomes null.
    EXPECT_FLOAT_EQ(value(effectparam::CloudScale)[1], 0.25f);
    for (int i = 0; i < 4; ++i) bind();  // the last one finds the fade done
    EXPECT_FALSE(clouds->IsTextureFading());
    EXPECT_EQ(clouds->GetSlotReplacementTexture(0), nullptr);
    EXPECT_EQ(clouds->GetSlotTexture(0), fresh);
    shaders.EndEffect();
    shaders.OnResetDevice();
}

}  // namespace
