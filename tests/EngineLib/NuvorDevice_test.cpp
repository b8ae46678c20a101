/*
 * Drives NuvorDevice against a recording device whose capabilities, formats and results a script
 * sets before start-up, then reads back what reached the device. The script has to run inside
 * Start, because adapter classes, limits and formats are worked out while the device is being
 * created. After that the tests change settings through the engine's device object and compare
 * render states, lights, presentation parameters, presents and draws on the recorder. The fade
 * tests add a scripted clock, so that each presented frame has a known age. Start failures that
 * end the process are caught as exceptions by an exit trap.
 */
#include "support/EngineTestKit.h"
#include "support/TestKit.h"
#include "EngineLib/Src/render/NuvorSky.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
// A namespace of the file's own, so that its using-directive stays out of the other tests of its batch.
namespace nuvor_device_tests {

using namespace gfx;

// One adapter and the classification expected for it. The rows below fill it by position, so the
// order of the members matters: a swap among the flags would still compile. Shader levels are
// written as major times ten plus minor, so 2.0 is 20 and 1.1 is 11, and 0 means no usable
// shaders.
struct CapsCase {
    const char* description;
    uint32_t devCaps, vs, ps;
    bool sm2, sm1, vsOnly, none, nvidia, n5200, quadro;
    int vsLevel, psLevel;
};

class DeviceCaps : public testing::TestWithParam<CapsCase> {};

TEST_P(DeviceCaps, ClassifiesShaderLevelsAndAdapterQuirks) {
    // The lambda captures nothing, so it can reach the case only through a variable with static
    // storage. The value is assigned on a separate line because a static initialiser runs once and
    // would keep the first case for all later ones.
    static CapsCase c;
    c = GetParam();
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start([](RecordingDevice& d) {
        d.adapter.description = c.description;
        d.caps.devCaps = c.devCaps;
        d.caps.vertexShaderVersion = c.vs;
        d.caps.pixelShaderVersion = c.ps;
    }));
    NuvorDevice& dev = engine.Device();
    EXPECT_EQ(dev.SupportsShaderModel2(), c.sm2);
    EXPECT_EQ(dev.SupportsShaderModel1(), c.sm1);
    EXPECT_EQ(dev.HasVertexShadersOnly(), c.vsOnly);
    EXPECT_EQ(dev.HasNoShaders(), c.none);
    EXPECT_EQ(dev.IsNvidia(), c.nvidia);
    EXPECT_EQ(dev.IsNvidia5200(), c.n5200);
    EXPECT_EQ(dev.IsQuadro(), c.quadro);
    int vs = -1, ps = -1;
    dev.GetShaderLevels(vs, ps);
    EXPECT_EQ(vs, c.vsLevel);
    EXPECT_EQ(ps, c.psLevel);
}

constexpr uint32_t kHw = caps::DevHwTransformAndLight | caps::DevPureDevice;
// The rows pair each rule with a near miss. The two NVIDIA cards differ in name only, so just one
// of the 5200 and Quadro flags is set for each. The last row has vertex shader 1.1 but pixel
// shader 1.0, which is too low to count: the pixel level is 0 and the adapter falls in the class
// with vertex shaders only.
INSTANTIATE_TEST_SUITE_P(
    Adapters, DeviceCaps,
    testing::Values(
        CapsCase{"NVIDIA GeForce FX 5200", kHw, caps::VertexShaderVersion(2, 0), caps::PixelShaderVersion(2, 0), true,
                 true, false, false, true, true, false, 20, 20},
        CapsCase{"NVIDIA Quadro FX 1000", kHw, caps::VertexShaderVersion(2, 0), caps::PixelShaderVersion(2, 0), true,
                 true, false, false, true, false, true, 20, 20},
        // "Quadro" and "5200" only count on an NVIDIA adapter.
        CapsCase{"Quadro 5200 clone", kHw, caps::VertexShaderVersion(2, 0), caps::PixelShaderVersion(2, 0), true, true,
                 false, false, false, false, false, 20, 20},
        // Software vertex processing: no shader support whatever the caps say.
        CapsCase{"NVIDIA TNT", 0, caps::VertexShaderVersion(2, 0), caps::PixelShaderVersion(2, 0), false, false, false,
                 true, true, false, false, 0, 0},
        // Vertex shader 2.0 missing takes pixel shader 2.0 with it.
        CapsCase{"ATI", kHw, caps::VertexShaderVersion(1, 1), caps::PixelShaderVersion(2, 0), false, true, false,
                 false, false, false, false, 11, 11},
        CapsCase{"S3", kHw, caps::VertexShaderVersion(1, 1), caps::PixelShaderVersion(1, 0), false, false, true, false,
                 false, false, false, 11, 0}));

TEST(NuvorDevice, CapabilityLimitsAndFormats) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start([](RecordingDevice& d) {
        // Limits that make no sense are replaced by defaults: -1 vertex shader constants reads
        // back as 1000 and 0 active lights as 8. The texture memory sits exactly on the limit, to
        // show that the comparison is strict.
        d.caps.maxVertexShaderConst = -1;
        d.caps.maxActiveLights = 0;
        d.textureFormats.erase(fmt::DXT2);
        d.renderTargetFormats.clear();
        d.adapter.availableTextureMemory = 25000000;
    }));
    NuvorDevice& dev = engine.Device();
    EXPECT_EQ(dev.GetMaxVertexShaderConstants(), 1000);
    EXPECT_EQ(dev.GetMaxActiveLights(), 8);
    EXPECT_TRUE(dev.SupportsDXT1());
    EXPECT_FALSE(dev.SupportsDXT2());
    EXPECT_FALSE(dev.CanRenderToTexture());
    EXPECT_FALSE(dev.HasLargeTextureMemory());  // must exceed 25,000,000
    const DeviceSettings& s = engine.device->GetDeviceSettings();
    EXPECT_TRUE(s.behaviorFlags & create::HardwareVertexProcessing);
    EXPECT_TRUE(s.behaviorFlags & create::PureDevice);
    EXPECT_TRUE(s.behaviorFlags & create::Multithreaded);
    EXPECT_TRUE(s.pp.windowed);
    EXPECT_EQ(s.pp.backBufferWidth, 1024u);
    EXPECT_EQ(dev.GetSurfaceFormat(), fmt::A8R8G8B8);
    EXPECT_EQ(dev.GetAdapterBitDepth(), 32);
    // This matrix turns clip coordinates into texture coordinates: x is halved, and y is halved
    // and flipped because v runs downwards. With _33 at 0 the incoming depth drops out, and _43
    // supplies a constant 1.
    const Matrix4& tp = dev.GetTextureProjection();
    EXPECT_EQ(tp._11, 0.5f);
    EXPECT_EQ(tp._22, -0.5f);
    EXPECT_EQ(tp._43, 1.0f);
    EXPECT_EQ(tp._33, 0.0f);
}

TEST(NuvorDevice, NoAcceptableBackBufferFormatShowsTheBoxAndExits) {
    kit::MessageBoxRecorder boxes;
    // Fatal start-up errors leave through a process exit, which the trap turns into an exception
    // the test can expect. It is declared before the engine, so it is still active while the
    // engine is destroyed.
    kit::ExitTrap trap;
    kit::RecordingEngine engine;
    EXPECT_THROW(engine.Start([](RecordingDevice& d) { d.blendableFormats.clear(); }), kit::ExitTrap::Exited);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "create device failed -- 8876086a");
    EXPECT_EQ(boxes.Boxes()[0].caption, "error");
}

TEST(NuvorDevice, FailedApiAndWindowSendReportsAndExit) {
    // The recorder sits outside the two blocks and collects both reports in order, while each
    // block gets a fresh trap and engine, so the first failure cannot affect the second.
    kit::EngineReportRecorder reports;
    {
        kit::ExitTrap trap;
        kit::RecordingEngine engine;
        EXPECT_THROW(engine.Start([](RecordingDevice& d) { d.initResult = result::NoDirect3D; }), kit::ExitTrap::Exited);
    }
    {
        kit::ExitTrap trap;
        kit::RecordingEngine engine;
        EXPECT_THROW(engine.Start([](RecordingDevice& d) { d.setWindowResult = result::Fail; }), kit::ExitTrap::Exited);
    }
    ASSERT_EQ(reports.Reports().size(), 2u);
    EXPECT_EQ(reports.Reports()[0].subject, "failed to create d3d");
    EXPECT_EQ(reports.Reports()[0].body, "CREATION");
    EXPECT_EQ(reports.Reports()[1].subject, "failed to set window");
    EXPECT_EQ(reports.Reports()[1].body, "d3d creation");
}

// Starting is left to each test instead of SetUp, because the script must be known before the
// device is created. The script is a plain function pointer, so lambdas passed here cannot
// capture. Both dev and rec point into the engine and are null until Start has succeeded.
class DeviceFixture : public testing::Test {
protected:
    void Start(void (*script)(RecordingDevice&) = nullptr) {
        ASSERT_TRUE(engine.Start(script));
        dev = &engine.Device();
        rec = engine.device;
    }
    kit::RecordingEngine engine;
    NuvorDevice* dev = nullptr;
    RecordingDevice* rec = nullptr;
};

TEST_F(DeviceFixture, LinearFogUsesTheCameraRange) {
    Start();
    // The fog distances are fractions of the range between the near and far planes. With 1 and
    // 11000, the start is 1 + 0.2 * 10999 = 2200.8 and the end is 1 + 0.8 * 10999 = 8800.2.
    engine.Camera().SetProjection(0.7f, 1024, 768, 1.0f, 11000.0f);
    EXPECT_EQ(dev->SetFog(1, 3, 10, 20, 30, 0.2f, 0.8f, 0.5f), 1);
    EXPECT_EQ(rec->GetRenderState(rs::FogEnable), 1u);
    EXPECT_EQ(rec->GetRenderState(rs::FogColor), 0x000A141Eu);
    EXPECT_EQ(rec->GetRenderState(rs::FogTableMode), fog::None);
    EXPECT_EQ(rec->GetRenderState(rs::FogVertexMode), fog::Linear);
    // Float render states are stored as their bit pattern in a 32-bit integer, so they have to be
    // converted back before comparing.
    EXPECT_NEAR(BitsFloat(rec->GetRenderState(rs::FogStart)), 2200.8f, 0.01f);
    EXPECT_NEAR(BitsFloat(rec->GetRenderState(rs::FogEnd)), 8800.2f, 0.01f);
    EXPECT_EQ(rec->GetRenderState(rs::RangeFogEnable), 1u);

    // Mode 1 goes to the table fog state, unlike linear fog, which uses the vertex state. The mode
    // and density are written even though fog is being switched off.
    dev->SetFog(0, 1, 0, 0, 0, 0, 0, 0.25f);
    EXPECT_EQ(rec->GetRenderState(rs::FogEnable), 0u);
    EXPECT_EQ(rec->GetRenderState(rs::FogTableMode), fog::Exp);
    EXPECT_EQ(BitsFloat(rec->GetRenderState(rs::FogDensity)), 0.25f);

    // A restore brings fog back enabled and linear with the stored colour and fractions.
    dev->RestoreDeviceState();
    EXPECT_EQ(dev->GetFogEnable(), 1);
    EXPECT_EQ(dev->GetFogMode(), 3);
    EXPECT_EQ(rec->GetRenderState(rs::FogVertexMode), fog::Linear);
}

TEST_F(DeviceFixture, FogEndIsTheFarPlaneWithoutWFog) {
    Start([](RecordingDevice& d) { d.caps.rasterCaps = 0; });
    engine.Camera().SetProjection(0.7f, 1024, 768, 1.0f, 11000.0f);
    dev->SetFog(1, 3, 0, 0, 0, 0.2f, 0.8f, 0);
    EXPECT_NEAR(BitsFloat(rec->GetRenderState(rs::FogStart)), 2200.8f, 0.01f);
    // Without the raster capabilities the end fraction is ignored and the far plane is used, 11000
    // instead of 8800.2. The start still follows its fraction.
    EXPECT_EQ(BitsFloat(rec->GetRenderState(rs::FogEnd)), 11000.0f);
    EXPECT_EQ(rec->GetRenderState(rs::RangeFogEnable), 0u);
}

TEST_F(DeviceFixture, GammaRamp) {
    Start();
    // Drops any ramp recorded during start-up, so that the one counted below comes from SetGamma.
    rec->gammaRamps.clear();
    dev->SetGamma(1.2f);
    ASSERT_EQ(rec->gammaRamps.size(), 1u);
    const GammaRamp& r = rec->gammaRamps[0];
    EXPECT_EQ(rec->gammaFlags[0], gamma::Calibrate);
    EXPECT_EQ(r.red[0], 0);
    // Each entry is the index times the gamma, cut to a whole number, capped at 255 and multiplied
    // by 257 to fill 16 bits (255 * 257 = 65535). Index 212 gives 254.4 and so 254; index 213
    // gives 255.6 and is the first one capped.
    EXPECT_EQ(r.red[100], 120 * 257);
    EXPECT_EQ(r.green[100], 120 * 257);
    EXPECT_EQ(r.blue[212], 254 * 257);
    for (int i = 213; i < 256; ++i) EXPECT_EQ(r.red[i], 255 * 257) << i;
}

TEST_F(DeviceFixture, GammaIsLeftAloneWithoutFullScreenGamma) {
    Start([](RecordingDevice& d) { d.caps.caps2 = 0; });
    EXPECT_EQ(rec->CountCalls("SetGammaRamp"), 0u);
    dev->SetGamma(2.0f);
    EXPECT_EQ(rec->CountCalls("SetGammaRamp"), 0u);
    // The refused value is not stored either, so the getter keeps reporting the gamma from
    // start-up.
    EXPECT_EQ(dev->GetGamma(), 1.2f);
}

TEST_F(DeviceFixture, LightingDefaultsAndSetters) {
    Start();
    const Light& sun = rec->GetLight(0);
    EXPECT_TRUE(rec->IsLightEnabled(0));
    EXPECT_NEAR(sun.direction.y, -0.7071f, 1e-4f);
    EXPECT_NEAR(sun.direction.z, 0.7071f, 1e-4f);
    EXPECT_EQ(sun.range, 1000.0f);
    EXPECT_EQ(rec->GetMaterial().power, 16.0f);
    EXPECT_EQ(rec->GetMaterial().emissive.r, 0.1f);

    // Directions are normalised on the way in: (0, 0, 2) arrives as z = 1, and (3, 0, 0) below as
    // x = 1.
    dev->SetSunLight(0, 0, 2, 0.5f, 0.6f, 0.7f);
    EXPECT_EQ(rec->GetLight(0).direction.z, 1.0f);
    EXPECT_EQ(rec->GetLight(0).diffuse.g, 0.6f);
    dev->SetSecondaryLight(3, 0, 0, 1, 1, 1);
    EXPECT_EQ(dev->GetEnvironment().secondaryLight.direction.x, 1.0f);
    EXPECT_EQ(dev->GetEnvironmentCopy().secondaryLight.direction.x, sun.direction.x);  // the copy stays

    dev->SetAmbientLight(100, 50, 25);
    // The ambient colour is packed with full alpha: 100, 50, 25 is 64, 32, 19 in hex. The scale
    // applies to the stored base colour, not to the last result, so scale 3 after scale 2 gives
    // 300, 150, 75, and the 300 is capped at FF.
    EXPECT_EQ(rec->GetRenderState(rs::Ambient), 0xFF643219u);
    dev->SetAmbientScale(2.0f);
    EXPECT_EQ(rec->GetRenderState(rs::Ambient), 0xFFC86432u);
    dev->SetAmbientScale(3.0f);  // channels saturate instead of spilling into their neighbours
    EXPECT_EQ(rec->GetRenderState(rs::Ambient), 0xFFFF964Bu);

    // Applying the material limits colour channels to the range 0 to 1, so 1.5 becomes 1 and -0.5
    // becomes 0, while values already inside pass unchanged.
    dev->CurrentMaterial().diffuse = {1.5f, -0.5f, 0.5f, 0.3f};
    dev->ApplyMaterial();
    EXPECT_EQ(rec->GetMaterial().diffuse.r, 1.0f);
    EXPECT_EQ(rec->GetMaterial().diffuse.g, 0.0f);
    EXPECT_EQ(rec->GetMaterial().diffuse.a, 0.3f);
    EXPECT_EQ(rec->GetMaterial().emissive.r, 0.0f);
    EXPECT_EQ(rec->GetMaterial().emissive.a, 0.1f);
}

TEST_F(DeviceFixture, DisplayModeListKeepsMatchingRatesAndClasses) {
    Start([](RecordingDevice& d) {
        // Two of the four modes drop out: the 75 Hz one does not match the desktop rate, and the
        // R5G6B5 one has no matching combination format. Each mode that stays is listed twice, as
        // variants 0 and 1, which makes four entries in pairs. A8R8G8B8 is accepted as a 32-bit
        // mode although only X8R8G8B8 is offered.
        d.adapter.desktop.refreshRate = 60;
        d.adapter.modes = {{800, 600, 60, fmt::X8R8G8B8},
                           {800, 600, 75, fmt::X8R8G8B8},
                           {1024, 768, 60, fmt::R5G6B5},
                           {1280, 1024, 60, fmt::A8R8G8B8}};
        d.adapter.combinationAdapterFormats = {fmt::X8R8G8B8};
    });
    const auto& modes = dev->GetDisplayModes();
    ASSERT_EQ(modes.size(), 4u);
    EXPECT_EQ(modes[0]->variant, 0);
    EXPECT_EQ(modes[1]->variant, 1);
    EXPECT_EQ(modes[0]->width, 800);
    EXPECT_EQ(modes[1]->width, 800);
    EXPECT_EQ(modes[2]->width, 1280);
    EXPECT_EQ(modes[2]->bitsPerPixel, 32);
    EXPECT_EQ(modes[3]->refreshRate, 60);
    // Built once per process: a device change keeps it.
    ASSERT_TRUE(Succeeded(dev->ChangeDevice(true, 800, 600, 32, false)));
    EXPECT_EQ(dev->GetDisplayModes().size(), 4u);
}

TEST_F(DeviceFixture, SixteenBitModesNeedA16BitCombination) {
    Start([](RecordingDevice& d) {
        d.adapter.modes = {{1024, 768, 60, fmt::R5G6B5}, {1024, 768, 60, fmt::X8R8G8B8}};
        // With both formats on offer the 16-bit mode stays as well. Two modes times two variants
        // give four entries, so index 0 is the first 16-bit entry and index 2 the first 32-bit
        // one.
        d.adapter.combinationAdapterFormats = {fmt::R5G6B5, fmt::X8R8G8B8};
    });
    ASSERT_EQ(dev->GetDisplayModes().size(), 4u);
    EXPECT_EQ(dev->GetDisplayModes()[0]->bitsPerPixel, 16);
    EXPECT_EQ(dev->GetDisplayModes()[2]->bitsPerPixel, 32);
}

TEST_F(DeviceFixture, ChangeDeviceSwitchesDepthAndReappliesTheProjection) {
    Start();
    // The arguments are windowed, width, height, bits per pixel and borderless. The colour depth
    // picks the depth buffer too: 16 bits goes with D16, 32 bits with D24X8.
    ASSERT_TRUE(Succeeded(dev->ChangeDevice(true, 800, 600, 16, true)));
    const DeviceSettings& s = rec->builds.back();
    EXPECT_EQ(s.adapterFormat, fmt::R5G6B5);
    EXPECT_EQ(s.pp.backBufferFormat, fmt::R5G6B5);
    EXPECT_EQ(s.pp.autoDepthStencilFormat, fmt::D16);
    EXPECT_EQ(s.pp.backBufferWidth, 800u);
    EXPECT_TRUE(rec->IsBorderlessWindow());
    EXPECT_TRUE(dev->IsBorderlessAtOrigin());
    EXPECT_EQ(engine.Camera().GetViewportWidth(), 800.0f);
    EXPECT_EQ(engine.Camera().GetViewportHeight(), 600.0f);

    ASSERT_TRUE(Succeeded(dev->ChangeDevice(true, 1024, 768, 32, false)));
    EXPECT_EQ(rec->builds.back().adapterFormat, fmt::X8R8G8B8);
    EXPECT_EQ(rec->builds.back().pp.autoDepthStencilFormat, fmt::D24X8);

    // Another window state goes through a full creation.
    ASSERT_TRUE(Succeeded(dev->ChangeDevice(false, 1280, 1024, 32, false)));
    EXPECT_FALSE(rec->builds.back().pp.windowed);
    EXPECT_EQ(rec->builds.back().pp.fullScreenRefreshRate, 60u);

    // A failed change hands the device's result back and leaves the camera alone, so the viewport
    // width is still 1280 from the last change that worked.
    rec->createResult = result::OutOfVideoMemory;
    EXPECT_EQ(dev->ChangeDevice(true, 640, 480, 32, false), result::OutOfVideoMemory);
    EXPECT_EQ(engine.Camera().GetViewportWidth(), 1280.0f);
}

TEST_F(DeviceFixture, LostMarkAndReset) {
    Start();
    // The lost mark is set by Present when the device reports the loss. A reset that fails keeps
    // the mark, and one that succeeds clears it, so a caller can go on retrying until IsDeviceLost
    // is false.
    rec->presentResults = {result::DeviceLost};
    dev->BeginFrame(1, 2, 3);
    dev->Present();
    EXPECT_TRUE(dev->IsDeviceLost());
    rec->cooperativeResults = {result::DeviceNotReset};
    EXPECT_EQ(dev->TestCooperativeLevel(), result::DeviceNotReset);
    rec->resetResult = result::DeviceLost;
    EXPECT_EQ(dev->ResetDevice(), result::DeviceLost);
    EXPECT_TRUE(dev->IsDeviceLost());
    rec->resetResult = result::Ok;
    EXPECT_EQ(dev->ResetDevice(), result::Ok);
    EXPECT_FALSE(dev->IsDeviceLost());
    EXPECT_EQ(rec->resets.back().backBufferWidth, 1024u);
}

TEST_F(DeviceFixture, BeginFrameClearsAndPresentPresentsWhole) {
    Start();
    dev->BeginFrame(0x12, 0x34, 0x56);
    ASSERT_FALSE(rec->clears.empty());
    EXPECT_EQ(rec->clears.back().color, 0xFF123456u);
    EXPECT_EQ(rec->clears.back().flags, clear::Target | clear::ZBuffer | clear::Stencil);
    EXPECT_EQ(rec->clears.back().z, 1.0f);
    EXPECT_EQ(rec->sceneDepth, 1);
    Surface* frame = nullptr;
    Texture* tex = nullptr;
    ASSERT_EQ(rec->CreateTexture(4, 4, 1, usage::RenderTarget, fmt::A8R8G8B8, pool::Default, &tex), result::Ok);
    tex->GetSurfaceLevel(0, &frame);
    // The surface reference is handed over to the renderer's slot, and the test keeps no claim on
    // it. Present has to empty the slot, and only the texture is released here.
    engine.root->GetMainRender()->frameSurfaces[0] = frame;
    dev->Present();
    EXPECT_EQ(rec->sceneDepth, 0);
    EXPECT_EQ(engine.root->GetMainRender()->frameSurfaces[0], nullptr);
    ASSERT_EQ(rec->presents.size(), 1u);
    EXPECT_FALSE(rec->presents[0].hasRects);
    tex->Release();
}

TEST_F(DeviceFixture, DialogModePresentsFourStripsAroundTheRegion) {
    Start();
    // The region is given as left, top, right and bottom, not as a size: the strips below end at x
    // = 300 and y = 200. Dialog mode rebuilds the device with a lockable back buffer and a format
    // without alpha, and turning it off removes the lock flag again.
    ASSERT_EQ(dev->SetDialogMode(true, 100, 50, 300, 200), result::Ok);
    EXPECT_TRUE(rec->dialogBoxMode);
    const PresentParams& pp = rec->builds.back().pp;
    EXPECT_TRUE(pp.flags & present::FlagLockableBackBuffer);
    EXPECT_EQ(pp.backBufferFormat, fmt::X8R8G8B8);
    dev->SetRegionPresent(true);
    dev->BeginFrame(0, 0, 0);
    dev->Present();
    ASSERT_EQ(rec->presents.size(), 4u);
    // The strips leave out the region, so a dialog shown there is not painted over. Top and bottom
    // span the full 1024 pixels; left and right cover just the rows from 50 to 200, so no pixel is
    // presented twice.
    const Rect expected[4] = {{0, 0, 1024, 50}, {0, 200, 1024, 768}, {0, 50, 100, 200}, {300, 50, 1024, 200}};
    for (int i = 0; i < 4; ++i) {
        const auto& p = rec->presents[size_t(i)];
        EXPECT_TRUE(p.hasRects);
        EXPECT_EQ(p.source.left, expected[i].left) << i;
        EXPECT_EQ(p.source.top, expected[i].top) << i;
        EXPECT_EQ(p.source.right, expected[i].right) << i;
        EXPECT_EQ(p.source.bottom, expected[i].bottom) << i;
        EXPECT_EQ(p.dest.bottom, expected[i].bottom) << i;
        EXPECT_NE(p.window, nullptr);
    }
    ASSERT_EQ(dev->SetDialogMode(false, 0, 0, 0, 0), result::Ok);
    EXPECT_FALSE(rec->dialogBoxMode);
    EXPECT_FALSE(rec->builds.back().pp.flags & present::FlagLockableBackBuffer);
}

class FadeFixture : public DeviceFixture {
protected:
    // Runs one frame and returns the alpha of the fade quad it drew, or -1 if the frame added no
    // draw. It also checks the states captured with that draw: blending on, depth test and fog
    // off, colour taken from the vertices.
    int PresentAndReadAlpha() {
        size_t before = rec->draws.size();
        dev->BeginFrame(0, 0, 0);
        dev->Present();
        if (rec->draws.size() == before) return -1;
        const auto& d = rec->draws.back();
        EXPECT_EQ(d.format, fvf::XYZRHW | fvf::Diffuse);
        EXPECT_EQ(d.type, prim::TriangleStrip);
        EXPECT_EQ(d.rs[rs::AlphaBlendEnable], 1u);
        EXPECT_EQ(d.rs[rs::SrcBlend], blend::SrcAlpha);
        EXPECT_EQ(d.rs[rs::DestBlend], blend::InvSrcAlpha);
        EXPECT_EQ(d.rs[rs::ZEnable], 0u);
        EXPECT_EQ(d.rs[rs::FogEnable], 0u);
        EXPECT_EQ(d.colorArg1_0, tss::ArgDiffuse);
        uint32_t c0, c3;
        // A vertex is 20 bytes: four floats of transformed position, then the colour at offset 16.
        // Comparing the first and the fourth vertex shows that the quad has one even colour.
        std::memcpy(&c0, d.vertices.data() + 16, 4);
        std::memcpy(&c3, d.vertices.data() + 3 * 20 + 16, 4);
        EXPECT_EQ(c0, c3);
        EXPECT_EQ(c0 & 0xFFFFFFu, 0x0B0B0Bu);
        return int(c0 >> 24);
    }
    kit::ScriptedClock clock;
};

TEST_F(FadeFixture, DarkensHoldsOneFrameAndClears) {
    Start();
    dev->StartFade(true);
    EXPECT_TRUE(dev->IsFadeActive());
    // Darkening takes 0.7 s, so 350 ms is half way: 255 * 0.5 is about 127.
    clock.AdvanceMs(350);
    EXPECT_NEAR(PresentAndReadAlpha(), 127, 1);
    EXPECT_EQ(dev->GetFadePhase(), 0);
    clock.AdvanceMs(360);  // past 0.7 s
    EXPECT_EQ(PresentAndReadAlpha(), 255);
    // The phase numbers do not follow the order of events: a fade runs through 0 (darkening), 2
    // (dark frame due), 1 (clearing), 3 (clear frame due) and 4 (done).
    EXPECT_EQ(dev->GetFadePhase(), 2);
    EXPECT_EQ(PresentAndReadAlpha(), 255);  // the one dark frame
    EXPECT_EQ(dev->GetFadePhase(), 1);
    // Clearing is timed from the dark frame, not from the start of the fade. Alpha is down to half
    // after 200 ms and reaches 0 by 410 ms.
    clock.AdvanceMs(200);
    EXPECT_NEAR(PresentAndReadAlpha(), 128, 1);
    clock.AdvanceMs(210);
    EXPECT_EQ(PresentAndReadAlpha(), 0);
    EXPECT_EQ(dev->GetFadePhase(), 3);
    // One last quad with alpha 0 is still drawn before the fade ends; the frame after it draws
    // none.
    EXPECT_EQ(PresentAndReadAlpha(), 0);
    EXPECT_FALSE(dev->IsFadeActive());
    EXPECT_EQ(dev->GetFadePhase(), 4);
    EXPECT_EQ(PresentAndReadAlpha(), -1);
    // The camera's view and the default states come back after the quad.
    EXPECT_TRUE(rec->GetRenderState(rs::ZEnable));
    EXPECT_TRUE(rec->GetRenderState(rs::FogEnable));
    EXPECT_FALSE(rec->GetRenderState(rs::AlphaBlendEnable));
}

TEST_F(FadeFixture, EndsWithoutAFadeQuadAndDropsAnUnlockableOne) {
    Start();
    NuvorMainRender* render = engine.root->GetMainRender();
    // A quad that cannot be locked is dropped, and that frame draws nothing. The next frame finds
    // no quad and ends the fade, so a fade cannot stay active with nothing to show it.
    render->GetFadeQuad()->FailNextLock();
    dev->StartFade(true);
    EXPECT_EQ(PresentAndReadAlpha(), -1);
    EXPECT_EQ(render->GetFadeQuad(), nullptr);
    EXPECT_EQ(PresentAndReadAlpha(), -1);
    EXPECT_FALSE(dev->IsFadeActive());
    dev->StartFade(false);
    // A restore re-creates the quad at the back-buffer size.
    render->InvalidateDeviceObjects();
    render->RestoreDeviceObjects();
    ASSERT_NE(render->GetFadeQuad(), nullptr);
    float x2;
    // Skips two vertices of 20 bytes to read the x of vertex 2, which lies on the right edge and
    // so equals the back-buffer width.
    std::memcpy(&x2, render->GetFadeQuad()->Data() + 2 * 20, 4);
    EXPECT_EQ(x2, 1024.0f);
}

TEST_F(DeviceFixture, IsNightFollowsTheSunHeight) {
    Start();
    // Without a sky there is no sun to ask, and the answer is day.
    EXPECT_FALSE(dev->IsNight());
    auto* sky = new NuvorSky(engine.root.get());
    engine.root->AttachSky(sky);
    // A sun just below the horizon still counts as day; at an angle of pi the height is -1 and
    // night is reported.
    sky->SetSunAngle(1.62f);  // y = cos a = -0.049
    EXPECT_FALSE(dev->IsNight());
    sky->SetSunAngle(3.1415926f);
    EXPECT_TRUE(dev->IsNight());
}

}  // namespace nuvor_device_tests
}  // namespace
