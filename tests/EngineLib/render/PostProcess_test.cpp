// The glow chain: its helpers' numbers, the passes it runs on the recording device, its refusals,
// and on OpenGL the effect programs, colour fill and the finished picture in the back buffer.
#include "EngineLib/Src/render/NuvorPostProcess.h"

#include "EngineLib/Src/render/ShaderSystem.h"
#include "support/EngineTestKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// A namespace of the file's own, so that its using-directive stays out of the other tests of its batch.
namespace postprocess_tests {

using namespace gfx;

// Pure arithmetic on the helpers, with no engine started. The expected values pin down index
// order, sign and scale, on which the chain's passes rely.
TEST(PostProcessHelpers, OffsetsWeightsAndCoordinates) {
    float offsets[16][2];
    // The sixteen taps sit at -1.5, -0.5, 0.5 and 1.5 texels from the centre on each axis, stored
    // at row * 4 + column. For 800 by 600 the first is -1.5 / 800 = -0.001875 across and -1.5 /
    // 600 = -0.0025 down; index 15 is its mirror image.
    postprocess::GetSampleOffsetsDownScale4x4(800, 600, offsets);
    EXPECT_FLOAT_EQ(offsets[0][0], -0.001875f);
    EXPECT_FLOAT_EQ(offsets[0][1], -0.0025f);
    EXPECT_FLOAT_EQ(offsets[15][0], 0.001875f);
    EXPECT_FLOAT_EQ(offsets[15][1], 0.0025f);
    EXPECT_FLOAT_EQ(offsets[1][0], -0.000625f);  // rows run over x first
    EXPECT_FLOAT_EQ(offsets[1][1], -0.0025f);

    float taps[16], weights[16][4];
    // A texture size of 200 makes one texel 0.005. The arguments 3 and 2 are the deviation and the
    // multiplier of a Gaussian, so the centre weight is 2 / sqrt(2 * pi * 9) = 0.26596.
    postprocess::GetSampleOffsetsBloom(200, taps, weights, 3.0f, 2.0f);
    EXPECT_NEAR(weights[0][0], 0.26596, 1e-5);
    EXPECT_FLOAT_EQ(weights[0][3], 1.0f);
    EXPECT_FLOAT_EQ(taps[0], 0.0f);
    EXPECT_FLOAT_EQ(taps[1], 0.005f);
    EXPECT_FLOAT_EQ(taps[7], 0.035f);
    // Index 0 is the centre, 1 to 7 run in the positive direction and 8 to 14 mirror them, so
    // index i + 7 has the negated offset and the same weight as index i.
    EXPECT_FLOAT_EQ(taps[8], -0.005f);
    EXPECT_FLOAT_EQ(taps[14], -0.035f);
    EXPECT_FLOAT_EQ(weights[8][1], weights[1][1]);
    EXPECT_NEAR(weights[1][2], 2.0 / std::sqrt(18.0 * M_PI) * std::exp(-1.0 / 18.0), 1e-6);
    EXPECT_EQ(taps[15], 0.0f);  // the sixteenth tap is empty
    for (float w : weights[15]) EXPECT_EQ(w, 0.0f);

    Texture source(400, 300, 1, usage::RenderTarget, fmt::A8R8G8B8);
    Texture dest(100, 75, 1, usage::RenderTarget, fmt::A8R8G8B8);
    float coords[4];
    const Rect middle{2, 1, 398, 299};
    // With no destination rectangle the result is the source rectangle divided by the source size,
    // in the order left, top, right, bottom.
    ASSERT_EQ(postprocess::GetTextureCoords(&source, &middle, &dest, nullptr, coords), result::Ok);
    EXPECT_FLOAT_EQ(coords[0], 2.0f / 400.0f);
    EXPECT_FLOAT_EQ(coords[1], 1.0f / 300.0f);
    EXPECT_FLOAT_EQ(coords[2], 1.0f - 2.0f / 400.0f);
    EXPECT_FLOAT_EQ(coords[3], 1.0f - 1.0f / 300.0f);
    const Rect inner{1, 1, 99, 74};
    // A destination rectangle inset by one pixel pushes the coordinates outwards in proportion:
    // one of 100 columns gives -0.01 on the left, one of 75 rows gives 1 + 1 / 75 at the bottom.
    // Values outside 0 to 1 are therefore legal results.
    ASSERT_EQ(postprocess::GetTextureCoords(&source, nullptr, &dest, &inner, coords), result::Ok);
    EXPECT_FLOAT_EQ(coords[0], -0.01f);
    EXPECT_FLOAT_EQ(coords[3], 1.0f + 1.0f / 75.0f);
    EXPECT_EQ(postprocess::GetTextureCoords(nullptr, nullptr, &dest, nullptr, coords), result::InvalidCall);
    EXPECT_EQ(postprocess::GetTextureCoords(&source, nullptr, nullptr, nullptr, coords), result::InvalidCall);
    // The rectangle has no starting values here; a successful call has to fill it. Right and
    // bottom equal the width and height, so both edges are exclusive.
    Rect rect;
    ASSERT_EQ(postprocess::GetTextureRect(&dest, &rect), result::Ok);
    EXPECT_EQ(rect.right, 100);
    EXPECT_EQ(rect.bottom, 75);
    EXPECT_EQ(postprocess::GetTextureRect(nullptr, &rect), result::InvalidCall);
}

// A recording engine with a back buffer of an odd size.
struct ChainFixture : ::testing::Test {
    kit::RecordingEngine engine;
    NuvorPostProcess* chain = nullptr;
    // The optional script adjusts the recording device, for example its caps, and goes in with the
    // engine's start. The chain pointer is fetched only after the device has been recreated at the
    // new size, because the main render replaces its chain on a device reset.
    void Start(void (*script)(RecordingDevice&) = nullptr) {
        ASSERT_TRUE(engine.Start(script));
        DeviceSettings settings = engine.device->GetDeviceSettings();
        // Neither side divides by four: 1022 leaves 2 over and 767 leaves 3, so cropping and its
        // margins show up in the numbers the tests check.
        settings.pp.backBufferWidth = 1022;
        settings.pp.backBufferHeight = 767;
        ASSERT_EQ(engine.device->CreateDeviceFromSettings(settings, true), result::Ok);
        chain = engine.root->GetMainRender()->GetPostProcess();
        ASSERT_NE(chain, nullptr);
    }
    // The shader system is one shared instance that outlives the fixture. GoogleTest calls this
    // before the fixture's members are destroyed, so the engine still exists while the reset runs.
    void TearDown() override { ShaderSystem::Instance().OnResetDevice(); }
};

TEST_F(ChainFixture, OnItMakesQuarterTexturesAndRunsThePassesInOrder) {
    Start();
    EXPECT_FALSE(chain->IsEnabled());
    EXPECT_FLOAT_EQ(chain->bloomScale, 0.09f);
    EXPECT_FLOAT_EQ(chain->originScale, 1.04f);
    chain->SetEnabled(true);
    ASSERT_TRUE(chain->IsEnabled());
    // The scene is cropped down to multiples of four: 1022 - 2 = 1020 and 767 - 3 = 764. A quarter
    // of that is 255 by 191, while the scene texture itself keeps the full 1022.
    EXPECT_EQ(chain->GetCroppedWidth(), 1020u);
    EXPECT_EQ(chain->GetCroppedHeight(), 764u);
    EXPECT_EQ(chain->GetSceneTexture()->Width(), 1022u);
    for (Texture* t : {chain->GetScaledTexture(), chain->GetBrightTexture(), chain->GetBloomTexture(0),
                       chain->GetBloomTexture(1)}) {
        EXPECT_EQ(t->Width(), 255u);
        EXPECT_EQ(t->Height(), 191u);
    }
    // Both glow textures start black through the device's colour fill.
    ASSERT_EQ(engine.device->fills.size(), 2u);
    EXPECT_EQ(engine.device->fills[0].color, 0u);
    EXPECT_TRUE(engine.device->fills[0].whole);

    RecordingDevice& d = *engine.device;
    const size_t clears = d.clears.size();
    // The back buffer's clear, held by the device's frame start, is dropped: the final pass clears it.
    d.HoldClear(clear::Target | clear::ZBuffer, 0xFF0A141Eu, 1.0f, 0);
    ASSERT_TRUE(chain->BeginFrame(10, 20, 30));
    HeldClear held;
    // Taking the held clear fails when none is waiting, which shows that the chain has consumed it
    // and no later draw can trigger it.
    EXPECT_FALSE(d.TakeHeldClear(held));
    // Getting a surface level hands out a counted reference, so it is released once the comparison
    // is done.
    Surface* scene = nullptr;
    chain->GetSceneTexture()->GetSurfaceLevel(0, &scene);
    EXPECT_EQ(d.GetRenderTarget(), scene);
    scene->Release();
    // The scene starts from the frame's colour (the game's sky), not black.
    ASSERT_EQ(d.clears.size(), clears + 1);
    // The three arguments become the red, green and blue bytes under a full alpha: 10, 20, 30 is
    // 0A, 14, 1E in hex.
    EXPECT_EQ(d.clears.back().color, 0xFF0A141Eu);
    EXPECT_EQ(d.clears.back().flags, clear::Target | clear::ZBuffer);

    // Emptying both logs makes the indexes below count from the first pass of the frame's end.
    d.calls.clear();
    d.draws.clear();
    chain->EndFrame();
    std::vector<std::string> techniques;
    // The prefix is 15 characters long, so cutting there leaves just the technique's name.
    for (const std::string& call : d.calls)
        if (call.rfind("post technique ", 0) == 0) techniques.push_back(call.substr(15));
    EXPECT_EQ(techniques, (std::vector<std::string>{"DownScale4x4", "BrightPassFilter", "Bloom", "Bloom", "Bloom",
                                                    "FinalScenePass"}));
    ASSERT_EQ(d.draws.size(), 6u);
    // The reference is dropped before returning, so the pointer serves only as an identity to
    // compare with and must not be dereferenced.
    const auto targetOf = [](Texture* t) {
        Surface* s = nullptr;
        t->GetSurfaceLevel(0, &s);
        s->Release();
        return s;
    };
    EXPECT_EQ(d.draws[0].target, targetOf(chain->GetScaledTexture()));
    EXPECT_EQ(d.draws[0].texture0, chain->GetSceneTexture());
    EXPECT_EQ(d.draws[0].minFilter0, samp::FilterPoint);
    EXPECT_EQ(d.draws[0].addressU0, samp::AddressClamp);
    EXPECT_EQ(d.draws[1].target, targetOf(chain->GetBrightTexture()));
    EXPECT_EQ(d.draws[2].target, targetOf(chain->GetBloomTexture(0)));
    EXPECT_EQ(d.draws[2].texture0, chain->GetBrightTexture());
    // The three bloom passes write glow textures 0, 1 and 0 in turn, since a pass cannot read the
    // texture it is drawing to. The finished glow thus ends in texture 0, the one the final pass
    // samples.
    EXPECT_EQ(d.draws[3].target, targetOf(chain->GetBloomTexture(1)));
    EXPECT_EQ(d.draws[4].target, targetOf(chain->GetBloomTexture(0)));
    EXPECT_EQ(d.draws[4].texture0, chain->GetBloomTexture(1));
    // The final pass: scene and glow into the back buffer, cleared opaque black first.
    EXPECT_EQ(d.draws[5].target, nullptr);
    EXPECT_EQ(d.draws[5].texture0, chain->GetSceneTexture());
    EXPECT_EQ(d.draws[5].texture1, chain->GetBloomTexture(0));
    EXPECT_EQ(d.clears.back().color, 0xFF000000u);
    for (const auto& draw : d.draws) {
        EXPECT_EQ(draw.type, prim::TriangleStrip);
        EXPECT_EQ(draw.primitiveCount, 2u);
        // Six floats a vertex: a four-float transformed position and then one pair of texture
        // coordinates.
        EXPECT_EQ(draw.stride, 24u);
        EXPECT_EQ(draw.rs[rs::ZEnable], 0u);
        EXPECT_EQ(draw.rs[rs::FogEnable], 0u);
    }
    // The quad of the first pass covers the quarter target and reads the cropped middle.
    const float* v = reinterpret_cast<const float*>(d.draws[0].vertices.data());
    // Index 6 is the second vertex's x, and 4 and 5 are the first vertex's texture coordinates.
    // The crop is centred with whole pixels: (1022 - 1020) / 2 = 1 on the left, and (767 - 764) /
    // 2 = 1.5 drops to 1 at the top.
    EXPECT_FLOAT_EQ(v[0], 0.0f);
    EXPECT_FLOAT_EQ(v[6], 255.0f);
    EXPECT_FLOAT_EQ(v[4], 1.0f / 1022.0f);
    EXPECT_FLOAT_EQ(v[5], 1.0f / 767.0f);
    // The glow's parameters reach the effect: vertical taps in the last bloom pass, the scales.
    ShaderEffect& effect = ShaderSystem::Instance().GetEffect(NuvorPostProcess::kEffect);
    // The effect keeps only the last value set, so after the frame this holds the final bloom
    // pass. Sixteen taps of four floats make 64, and the second tap starts at index 4: no step
    // across, one row of 191 down.
    const std::vector<float>* taps = effect.GetValue(87);
    ASSERT_NE(taps, nullptr);
    ASSERT_EQ(taps->size(), 64u);
    EXPECT_FLOAT_EQ((*taps)[4 + 0], 0.0f);
    EXPECT_FLOAT_EQ((*taps)[4 + 1], 1.0f / 191.0f);
    ASSERT_NE(effect.GetValue(75), nullptr);
    EXPECT_FLOAT_EQ((*effect.GetValue(75))[0], 0.09f);
    EXPECT_FLOAT_EQ((*effect.GetValue(76))[0], 1.04f);
    // The frame's depth surface is back, and the present gives up the kept surfaces.
    EXPECT_EQ(d.GetDepthStencilSurface(), chain->GetSavedDepth());
    // The saved depth surface is still held after the frame's end and is released only by the
    // present, so the comparison above has to come first.
    engine.Device().Present();
    EXPECT_EQ(chain->GetSavedDepth(), nullptr);
}

TEST_F(ChainFixture, RefusedWithoutShaderModel2AndIdleWhileTheDeviceIsLost) {
    // Pixel shader 1.1 is below the needed level. Enabling then reports nothing: the caller learns
    // of the refusal from IsEnabled, and no scene texture is made.
    Start([](RecordingDevice& d) { d.caps.pixelShaderVersion = caps::PixelShaderVersion(1, 1); });
    chain->SetEnabled(true);
    EXPECT_FALSE(chain->IsEnabled());
    EXPECT_EQ(chain->GetSceneTexture(), nullptr);
}

TEST_F(ChainFixture, AFailedTextureTurnsTheChainOffForGood) {
    Start();
    // The results are used up in order, one for each texture created. Two succeed before the third
    // runs out of memory, so the chain has to give up what it had already made.
    engine.device->textureResults = {result::Ok, result::Ok, result::OutOfVideoMemory};
    chain->SetEnabled(true);
    EXPECT_FALSE(chain->IsEnabled());
    EXPECT_TRUE(chain->HasFailed());
    EXPECT_EQ(chain->GetSceneTexture(), nullptr);
    chain->SetEnabled(true);  // never again for this object
    EXPECT_FALSE(chain->IsEnabled());
    // A chain that is off refuses the frame, and the caller draws straight to the back buffer.
    EXPECT_FALSE(chain->BeginFrame(0, 0, 0));
}

TEST_F(ChainFixture, ALostDeviceLeavesEverySurfaceAlone) {
    Start();
    chain->SetEnabled(true);
    ASSERT_TRUE(chain->IsEnabled());
    // The loss is noticed through the present's result, so one failed present is needed before the
    // device reports itself lost.
    engine.device->presentResults = {result::DeviceLost};
    engine.Device().Present();
    ASSERT_TRUE(engine.Device().IsDeviceLost());
    engine.device->calls.clear();
    EXPECT_FALSE(chain->BeginFrame(0, 0, 0));
    // Ending a frame whose beginning was refused must do nothing. With the call log emptied
    // beforehand, a single device call from either method would show.
    chain->EndFrame();
    EXPECT_TRUE(engine.device->calls.empty());
    EXPECT_EQ(engine.device->GetRenderTarget(), nullptr);
}

TEST_F(ChainFixture, ADeviceResetMakesANewChainThatWaitsToBeSwitchedOn) {
    Start();
    chain->SetEnabled(true);
    // The main render lets go of its chain here, so the fixture's pointer is stale from now on and
    // the new chain must be asked for again.
    engine.root->GetMainRender()->InvalidateDeviceObjects();
    EXPECT_EQ(engine.root->GetMainRender()->GetPostProcess(), nullptr);
    engine.root->GetMainRender()->RestoreDeviceObjects();
    NuvorPostProcess* fresh = engine.root->GetMainRender()->GetPostProcess();
    ASSERT_NE(fresh, nullptr);
    // The switch is not carried over a reset; whoever wants the glow has to enable it again.
    EXPECT_FALSE(fresh->IsEnabled());
    EXPECT_EQ(fresh->GetSceneTexture(), nullptr);
}

TEST(EffectPrograms, APassCarriesItsPixelProgramAndParametersReachIt) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    const std::string text =
        "technique Glow\n"
        "  pass\n"
        "    state ZEnable 0\n"
        "    pixel\n"
        "uniform vec4 g_fBloomScale;  # a hash inside the program stays\n"
        "void main() { fragColor = vec4(g_fBloomScale.x); }\n"
        "    end\n"
        "  pass\n"
        "parameter g_fBloomScale\n";
    ShaderEffect effect(16);
    effect.SetDevice(engine.device);
    std::string error;
    ASSERT_TRUE(effect.Parse(text, error)) << error;
    ASSERT_TRUE(effect.CompilePrograms(engine.device, error)) << error;
    const float before[4] = {0.5f, 0, 0, 0}, after[4] = {0.25f, 0, 0, 0};
    // A value set before the technique begins is stored in the effect and handed to the program
    // when its pass is applied.
    effect.SetValue(75, before, 1);
    // Returns the number of passes and has already applied pass 0, which is why a program is bound
    // without a call to Pass.
    EXPECT_EQ(effect.BeginTechnique("Glow"), 2);
    EXPECT_NE(engine.device->GetPixelProgram(), 0u);
    ASSERT_NE(engine.device->GetProgramConstant("g_fBloomScale"), nullptr);
    EXPECT_FLOAT_EQ((*engine.device->GetProgramConstant("g_fBloomScale"))[0], 0.5f);
    // Set after pass 0, seen by the next draw.
    effect.SetValue(75, after, 1);
    EXPECT_FLOAT_EQ((*engine.device->GetProgramConstant("g_fBloomScale"))[0], 0.25f);
    effect.Pass(1);  // a pass without a program draws on the fixed pipeline
    EXPECT_EQ(engine.device->GetPixelProgram(), 0u);
    // Going back to pass 0 binds its program again, so that the check after EndTechnique really
    // sees it being unbound.
    effect.Pass(0);
    EXPECT_NE(engine.device->GetPixelProgram(), 0u);
    effect.EndTechnique();
    EXPECT_EQ(engine.device->GetPixelProgram(), 0u);

    // Each text breaks one rule of the block structure; the last opens a second pixel block within
    // one pass.
    const char* const bad[] = {
        "technique A\n pass\n pixel\nvoid main() { fragColor = vec4(1.0); }\n",  // no end
        "technique A\n pass\n pixel\n end\n",                                    // empty
        "technique A\n pixel\n",                                                 // outside a pass
        "technique A\n pass\n pixel\nvoid main() { fragColor = vec4(1.0); }\n end\n pixel\nx\n end\n",
    };
    for (const char* source : bad) {
        ShaderEffect broken(16);
        EXPECT_FALSE(broken.Parse(source, error)) << source;
    }
    // A program that does not write its output fails to compile, as a malformed file does.
    ShaderEffect silent(16);
    // Parsing looks at the structure only and accepts the empty main; the program's own text is
    // judged when it is compiled.
    ASSERT_TRUE(silent.Parse("technique A\n pass\n pixel\nvoid main() { }\n end\n", error));
    EXPECT_FALSE(silent.CompilePrograms(engine.device, error));
}

// ---- OpenGL ----

// Coloured rectangle in pre-transformed pixels.
void FillRect(RenderDevice& d, float x0, float y0, float x1, float y1, uint32_t argb) {
    // The member order has to match the vertex format set below: transformed position first, then
    // the packed colour.
    struct V {
        float x, y, z, rhw;
        uint32_t colour;
    };
    const V quad[4] = {{x0, y0, 0.5f, 1, argb}, {x1, y0, 0.5f, 1, argb}, {x0, y1, 0.5f, 1, argb}, {x1, y1, 0.5f, 1, argb}};
    d.SetTexture(0, nullptr);
    // Colour and alpha both come from the vertex alone, so whatever texture was bound earlier has
    // no influence. These states stay set after the call.
    d.SetTextureStageState(0, tss::ColorOp, tss::OpSelectArg1);
    d.SetTextureStageState(0, tss::ColorArg1, tss::ArgDiffuse);
    d.SetTextureStageState(0, tss::AlphaOp, tss::OpSelectArg1);
    d.SetTextureStageState(0, tss::AlphaArg1, tss::ArgDiffuse);
    d.SetRenderState(rs::ZEnable, 0);
    d.SetRenderState(rs::AlphaBlendEnable, 0);
    d.SetFVF(fvf::XYZRHW | fvf::Diffuse);
    d.DrawPrimitiveUP(prim::TriangleStrip, 2, quad, sizeof(V));
}

// The shift picks the channel of an ARGB pixel: 16 for red, 8 for green, 0 for blue.
int Channel(uint32_t px, int shift) { return int((px >> shift) & 0xFF); }

TEST(PostProcessOnOpenGL, TheSceneComesBackUprightWithItsGlow) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine gl;
    // Both sides divide by four, so nothing is cropped and a scene pixel lands on the same pixel
    // of the back buffer.
    ASSERT_TRUE(gl.Start(320, 240, {"HDRLighting"}));
    ASSERT_TRUE(ShaderSystem::Instance().IsLoaded(NuvorPostProcess::kEffect));
    RenderDevice& d = gl.Device();
    NuvorPostProcess* chain = gl.root->GetMainRender()->GetPostProcess();
    chain->SetEnabled(true);
    ASSERT_TRUE(chain->IsEnabled());
    ASSERT_NE(chain->GetSceneTexture(), nullptr);

    // The frame goes into the scene texture: dim red above, full white in a block below.
    gl.root->BeginFrame(0, 0, 0, 1, 1, 1);
    // A bound target shows that the chain has taken over the frame; the back buffer would read as
    // null.
    ASSERT_NE(d.GetRenderTarget(), nullptr);
    FillRect(d, 0, 0, 320, 120, 0xFF600000);
    FillRect(d, 120, 160, 200, 220, 0xFFFFFFFF);
    std::vector<uint32_t> pixels;
    // Read straight from the scene texture: its first row is the picture's top.
    ASSERT_EQ(d.ReadBackBuffer(0, 0, 320, 240, pixels), result::Ok);
    EXPECT_EQ(pixels[size_t(10) * 320 + 10] & 0xFFFFFF, 0x600000u);
    // Column 10 lies left of the white block, so this row still has the frame's black.
    EXPECT_EQ(pixels[size_t(200) * 320 + 10] & 0xFFFFFF, 0u);

    gl.root->FinishFrame();
    EXPECT_EQ(d.GetRenderTarget(), nullptr);
    ASSERT_EQ(d.ReadBackBuffer(0, 0, 320, 240, pixels), result::Ok);
    const auto at = [&](int x, int y) { return pixels[size_t(y) * 320 + size_t(x)]; };
    // Dim red stays where it was, scaled by the origin factor 1.04 and without glow (below the
    // bright threshold).
    EXPECT_NEAR(Channel(at(40, 40), 16), int(0x60 * 1.04f), 3);
    // The dim red has no green of its own, so green measures the glow alone.
    EXPECT_LE(Channel(at(40, 40), 8), 2);
    // The white block is white; just outside it the glow lights the black ground.
    EXPECT_EQ(at(160, 190) & 0xFFFFFF, 0xFFFFFFu);
    // In its own place to the pixel: its corners white, the pixels above and left of it not.
    EXPECT_EQ(at(120, 160) & 0xFFFFFF, 0xFFFFFFu);
    // The block's right and bottom edges, 200 and 220, are exclusive, which makes this its last
    // pixel.
    EXPECT_EQ(at(199, 219) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_LT(Channel(at(119, 170), 8), 0x80);
    EXPECT_LT(Channel(at(130, 159), 8), 0x80);
    // A hundred pixels right of the block the glow has died out, while seven rows below its last
    // row it is present but faint.
    EXPECT_EQ(at(300, 230) & 0xFFFFFF, 0u);
    EXPECT_GT(Channel(at(160, 226), 8), 0);
    EXPECT_LT(Channel(at(160, 226), 8), 0x40);
    // Presenting comes after all the reads, since a buffer swap may leave the back buffer's
    // contents undefined.
    gl.root->PresentFrame();
}

TEST(PostProcessOnOpenGL, ColourFillClearsARenderTargetAndAPlainTexture) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine gl;
    ASSERT_TRUE(gl.Start(64, 64));
    RenderDevice& d = gl.Device();
    Texture* target = nullptr;
    ASSERT_EQ(d.CreateTexture(32, 16, 1, usage::RenderTarget, fmt::A8R8G8B8, pool::Default, &target), result::Ok);
    Surface* surface = nullptr;
    target->GetSurfaceLevel(0, &surface);
    ASSERT_EQ(d.ColorFill(surface, nullptr, 0xFF0000FF), result::Ok);
    const Rect corner{0, 0, 8, 4};
    // The corner is filled after the whole surface; in the other order the blue would cover it.
    ASSERT_EQ(d.ColorFill(surface, &corner, 0xFF00FF00), result::Ok);
    // Its right edge of 40 exceeds the width of 32, and such a rectangle is refused, not clipped.
    const Rect outside{0, 0, 40, 4};
    EXPECT_EQ(d.ColorFill(surface, &outside, 0), result::InvalidCall);
    // The read works on the bound render target, so the texture is bound for it and unbound again
    // before its references are released.
    d.SetRenderTarget(0, surface);
    std::vector<uint32_t> pixels;
    ASSERT_EQ(d.ReadBackBuffer(0, 0, 32, 16, pixels), result::Ok);
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x00FF00u);             // top left
    // Column 7 of row 3 is the last pixel inside the exclusive 8 by 4 rectangle, and row 4 is the
    // first outside. This also proves that the rectangle counts from the top.
    EXPECT_EQ(pixels[size_t(3) * 32 + 7] & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(pixels[size_t(4) * 32 + 0] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(pixels[size_t(15) * 32 + 31] & 0xFFFFFF, 0x0000FFu);
    d.SetRenderTarget(0, nullptr);
    surface->Release();
    target->Release();

    Texture* plain = nullptr;
    ASSERT_EQ(d.CreateTexture(4, 4, 1, 0, fmt::R5G6B5, pool::Managed, &plain), result::Ok);
    plain->GetSurfaceLevel(0, &surface);
    ASSERT_EQ(d.ColorFill(surface, nullptr, 0xFFFF0000), result::Ok);
    // The texel is stored low byte first. Full red fills the top five of its 16 bits: 31 << 11 =
    // 0xF800.
    EXPECT_EQ(plain->LevelData(0)[0] | plain->LevelData(0)[1] << 8, 0xF800);
    surface->Release();
    plain->Release();
    Surface* depth = nullptr;
    ASSERT_EQ(d.CreateDepthStencilSurface(8, 8, fmt::D24S8, &depth), result::Ok);
    // A colour fill needs a colour format, so a depth surface is refused.
    EXPECT_EQ(d.ColorFill(depth, nullptr, 0), result::InvalidCall);
    depth->Release();
}

TEST(PostProcessOnOpenGL, AProgramThatDoesNotCompileIsRefusedWithItsReason) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine gl;
    ASSERT_TRUE(gl.Start(64, 64));
    std::string error;
    // Zero means no program, the same value that stands for the fixed pipeline, so a caller has to
    // check it before binding.
    EXPECT_EQ(gl.Device().CreatePixelProgram("void main() { fragColor = undefinedThing; }\n", error), 0u);
    EXPECT_FALSE(error.empty());
    EXPECT_NE(gl.Device().CreatePixelProgram("void main() { fragColor = vec4(1.0); }\n", error), 0u);
}

}  // namespace postprocess_tests
}  // namespace
