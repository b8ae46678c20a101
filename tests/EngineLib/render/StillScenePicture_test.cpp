#include "EngineLib/Src/render/StillScenePicture.h"

#include "platform/gfx/DrawRecord.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/RecordingDevice.h"
#include "support/EngineTestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {
namespace still_picture_tests {

using namespace gfx;
using Outcome = StillScenePicture::Outcome;

// The recording backend with a picture it pretends to keep: the copies are counted.
class PictureDevice : public RecordingDevice {
public:
    int keeps = 0, restores = 0;

protected:
    bool CopyBackBufferPicture(bool keep) override {
        ++(keep ? keeps : restores);
        return true;
    }
};

struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
constexpr uint32_t kVertexFormat = fvf::XYZ | fvf::Diffuse | fvf::Tex1;

// A still part of a few textured triangles under a camera, a fog colour, a light and a constant, as
// the ground's draws have them; each field is what one case changes.
struct StillScene {
    PictureDevice device;
    StillScenePicture picture;
    Texture* texture = nullptr;
    Matrix4 view = Matrix4::Identity();
    uint32_t fog = 0xFF8090A0u, clear = 0xFF102030u;
    float lightColour[4] = {0.86f, 0.84f, 0.78f, 1.0f};
    int models = 2;
    uint32_t program = 0, stageOp = tss::OpModulate;
    Light sun;

    void SetUp() {
        static int window;
        ASSERT_EQ(device.Init(), result::Ok);
        ASSERT_EQ(device.SetWindow(&window, &window, &window), result::Ok);
        ASSERT_EQ(device.CreateDevice(0, true, 320, 240, nullptr, nullptr, nullptr), result::Ok);
        ASSERT_EQ(device.CreateTexture(4, 4, 1, 0, fmt::A8R8G8B8, pool::Managed, &texture), result::Ok);
        sun.diffuse = {1, 1, 1, 1};
        sun.direction = {0, -1, 0};
    }
    int stillDrawsRun = 0;  // times the still part's draws ran, signing or drawing
    std::vector<Rect> covers;  // the windows' covers reserved first, as the scene reserves them
    void DrawStill() {
        ++stillDrawsRun;
        device.ReserveDepth(covers);
        device.SetTransform(ts::View, view);
        device.SetRenderState(rs::FogColor, fog);
        device.SetLight(0, sun);
        device.LightEnable(0, true);
        device.SetProgramConstant("gLightColour", lightColour, 1);
        device.SetTexture(0, texture);
        device.SetTextureStageState(0, tss::ColorOp, stageOp);
        device.SetPixelProgram(program);
        device.SetFVF(kVertexFormat);
        for (int m = 0; m < models; ++m) {
            const float x = float(m) * 10.0f;
            const Vertex triangle[3] = {{x, 0, 5, ~0u, 0, 0}, {x + 5, 0, 5, ~0u, 1, 0}, {x, 5, 5, ~0u, 0, 1}};
            device.DrawPrimitiveUP(prim::TriangleList, 1, triangle, sizeof(Vertex));
        }
    }
    // One frame: its clear held, then the still part before the opaque models.
    Outcome Frame(uint64_t camera = 0) {
        device.HoldClear(clear::Target | clear::ZBuffer, clear, 1.0f, 0);
        return picture.DrawEarly(device, [this] { DrawStill(); }, camera);
    }
};

class StillPicture : public ::testing::Test {
protected:
    void SetUp() override { scene.SetUp(); }
    StillScene scene;
};

// The second frame the same keeps the picture, the third starts from it: neither the clear nor a
// draw reaches the target.
TEST_F(StillPicture, AStillSceneIsDrawnOnceKeptAndThenRestoredWithoutItsClearOrDraws) {
    EXPECT_EQ(scene.Frame(), Outcome::kDrawLate);
    EXPECT_EQ(scene.device.clears.size(), 1u);
    EXPECT_EQ(scene.device.draws.size(), 0u) << "a frame that keeps nothing leaves the draws to the caller";
    EXPECT_EQ(scene.Frame(), Outcome::kDrawnAndKept);
    EXPECT_EQ(scene.device.keeps, 1);
    EXPECT_EQ(scene.device.draws.size(), 2u);
    const size_t clears = scene.device.clears.size();
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(scene.Frame(), Outcome::kRestored);
    EXPECT_EQ(scene.device.restores, 3);
    EXPECT_EQ(scene.device.clears.size(), clears);
    EXPECT_EQ(scene.device.draws.size(), 2u);
}

// While the camera turns the still part is neither signed nor kept: each frame's clear runs and the
// caller draws everything; once the camera stands, the picture is kept and restored as ever.
TEST_F(StillPicture, AFrameWhoseCameraMovedSignsNothing) {
    for (uint64_t camera = 1; camera <= 4; ++camera) {
        EXPECT_EQ(scene.Frame(camera), Outcome::kDrawLate);
        EXPECT_EQ(scene.stillDrawsRun, 0) << "frame " << camera;
    }
    EXPECT_EQ(scene.device.clears.size(), 4u);
    EXPECT_EQ(scene.Frame(4), Outcome::kDrawLate);
    EXPECT_EQ(scene.Frame(4), Outcome::kDrawnAndKept);
    EXPECT_EQ(scene.Frame(4), Outcome::kRestored);
    // Turning again: the kept picture is not used, and nothing is signed for it.
    const int runs = scene.stillDrawsRun;
    EXPECT_EQ(scene.Frame(5), Outcome::kDrawLate);
    EXPECT_EQ(scene.stillDrawsRun, runs);
    EXPECT_EQ(scene.device.restores, 1);
}

// Each change to what the still part draws with is a new picture: drawn as before on the frame of
// the change, kept on the next, restored after.
TEST_F(StillPicture, AnyChangeToWhatTheDrawsReadRefreshesThePicture) {
    std::string error;
    const uint32_t pass = scene.device.CreatePixelProgram("void main() { fragColor = vColor; }", error);
    ASSERT_NE(pass, 0u) << error;
    // Constants are read by pass programs only; the stages' operations by the fixed pipeline only.
    const struct {
        const char* name;
        std::function<void(StillScene&)> change;
        bool throughAPass = false;
    } cases[] = {
        {"the camera turns", [](StillScene& s) { s.view = RotationY(0.001f) * s.view; }},
        {"the camera steps", [](StillScene& s) { s.view = s.view * Translation(0.0f, 0.0f, 1.0f); }},
        {"a model appears", [](StillScene& s) { ++s.models; }},
        {"a model goes", [](StillScene& s) { --s.models; }},
        {"the ground's light changes", [](StillScene& s) { s.lightColour[0] = 0.5f; }, true},
        {"the fog colour changes", [](StillScene& s) { s.fog = 0xFF000000u; }},
        {"the clear colour changes", [](StillScene& s) { s.clear = 0xFF000001u; }},
        {"the sun turns", [](StillScene& s) { s.sun.direction = {0.1f, -1, 0}; }},
        {"a fixed stage's operation changes", [](StillScene& s) { s.stageOp = tss::OpAdd; }},
        {"a window's cover comes", [](StillScene& s) { s.covers.push_back({0, 0, 40, 30}); }},
        {"a window's cover moves", [](StillScene& s) { s.covers.back().left = 1; }},
        {"a texture's picture changes", [](StillScene& s) {
             LockedRect box{};
             ASSERT_EQ(s.texture->LockRect(0, box, 0), result::Ok);
             static_cast<uint32_t*>(box.bits)[0] ^= 0xFFu;
             s.texture->UnlockRect(0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene.program = c.throughAPass ? pass : 0;
        scene.Frame();
        scene.Frame();
        ASSERT_EQ(scene.Frame(), Outcome::kRestored);
        const int restores = scene.device.restores;
        c.change(scene);
        EXPECT_EQ(scene.Frame(), Outcome::kDrawLate);
        EXPECT_EQ(scene.device.restores, restores);
        EXPECT_EQ(scene.Frame(), Outcome::kDrawnAndKept);
        EXPECT_EQ(scene.Frame(), Outcome::kRestored);
    }
}

// A still figure is drawn skinned through the palette's first matrices; the matrices after those its
// vertices' blend indices reach are whatever the moving figures drawn after it left a frame ago, and
// are no input of its draws. A matrix it reaches is.
TEST_F(StillPicture, ASkinnedDrawSignsThePaletteMatricesItsVerticesReach) {
    struct SkinnedVertex {
        float x, y, z;
        uint8_t indices[4];
        float weights[4];
    };
    const VertexElement layout[] = {{0, decltype_::Float3, declusage::Position, 0},
                                    {12, decltype_::Color, declusage::BlendIndices, 0},
                                    {16, decltype_::Float4, declusage::BlendWeight, 0}};
    // Bones 0 and 2; each vertex names four indices, the unweighted ones 0.
    const SkinnedVertex figure[3] = {{0, 0, 5, {0, 0, 0, 0}, {1, 0, 0, 0}},
                                     {5, 0, 5, {2, 0, 0, 0}, {1, 0, 0, 0}},
                                     {0, 5, 5, {0, 2, 0, 0}, {0.5f, 0.5f, 0, 0}}};
    RecordingDevice& device = scene.device;
    float leftBehind = 1.0f, reached = 0.0f;
    const auto frame = [&] {
        device.HoldClear(clear::Target | clear::ZBuffer, 0, 1.0f, 0);
        return scene.picture.DrawEarly(device, [&] {
            device.SetTransform(ts::WorldMatrix(2), Translation(reached, 0, 0));
            device.SetRenderState(rs::IndexedVertexBlendEnable, 1);
            ASSERT_EQ(device.SetVertexDeclaration(layout, 3), result::Ok);
            ASSERT_EQ(device.DrawPrimitiveUP(prim::TriangleList, 1, figure, sizeof(SkinnedVertex)), result::Ok);
            device.SetVertexDeclaration(nullptr, 0);
            device.SetRenderState(rs::IndexedVertexBlendEnable, 0);
            // A moving figure drawn after it sets later bones.
            device.SetTransform(ts::WorldMatrix(3), Translation(leftBehind, 0, 0));
            device.SetTransform(ts::WorldMatrix(40), Translation(0, leftBehind, 0));
        });
    };
    frame();
    frame();
    for (int i = 0; i < 3; ++i) {
        leftBehind += 1.0f;
        EXPECT_EQ(frame(), Outcome::kRestored) << "frame " << i;
    }
    reached = 0.5f;
    EXPECT_EQ(frame(), Outcome::kDrawLate);
    EXPECT_EQ(frame(), Outcome::kDrawnAndKept);
    EXPECT_EQ(frame(), Outcome::kRestored);
}

// A pass program does the stages' work itself: the operations the interface's last draw left on
// them, different every other frame in town, are no input of its draws.
TEST_F(StillPicture, APassProgramsDrawsIgnoreTheStagesOperations) {
    std::string error;
    scene.program = scene.device.CreatePixelProgram("void main() { fragColor = vColor; }", error);
    ASSERT_NE(scene.program, 0u) << error;
    scene.Frame();
    scene.Frame();
    for (uint32_t op : {tss::OpAdd, tss::OpModulate, tss::OpSelectArg1}) {
        scene.stageOp = op;
        EXPECT_EQ(scene.Frame(), Outcome::kRestored);
    }
}

// What the signature cannot vouch for is never kept: a render target's texture (its pixels carry no
// version), a clear that already ran because something drew first, a frame whose draws are recorded and
// a switched-off picture.
TEST_F(StillPicture, NothingIsKeptOverAnUnversionedPictureAnEarlierDrawARecordedFrameOrWhenSwitchedOff) {
    Texture* target = nullptr;
    ASSERT_EQ(scene.device.CreateTexture(8, 8, 1, usage::RenderTarget, fmt::A8R8G8B8, pool::Default, &target),
              result::Ok);
    Texture* plain = scene.texture;
    scene.texture = target;
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(scene.Frame(), Outcome::kDrawLate);
    scene.texture = plain;

    const auto drawnFirst = [&] {
        scene.device.HoldClear(clear::Target, scene.clear, 1.0f, 0);
        const Vertex triangle[3] = {{0, 0, 5, ~0u, 0, 0}, {5, 0, 5, ~0u, 1, 0}, {0, 5, 5, ~0u, 0, 1}};
        scene.device.DrawPrimitiveUP(prim::TriangleList, 1, triangle, sizeof(Vertex));
        return scene.picture.DrawEarly(scene.device, [&] { scene.DrawStill(); });
    };
    const size_t clears = scene.device.clears.size();
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(drawnFirst(), Outcome::kDrawLate);
    EXPECT_EQ(scene.device.clears.size(), clears + 3) << "the held clear ran before the earlier draw";

    // A frame whose draws are recorded for a measurement is drawn whole, as the scene shows it.
    FrameDrawRecord record;
    scene.device.SetDrawRecord(&record);
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(scene.Frame(), Outcome::kDrawLate);
    scene.device.SetDrawRecord(nullptr);
    EXPECT_EQ(scene.device.keeps, 0);

    scene.picture.SetEnabled(false);
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(scene.Frame(), Outcome::kDrawLate);
    EXPECT_EQ(scene.device.keeps, 0);
    target->Release();
}

// Depth tested and written, no culling, lighting or texture: quads of one colour on the screen.
void PlainDepthStates(RenderDevice& gl) {
    gl.SetRenderState(rs::ZEnable, 1);
    gl.SetRenderState(rs::ZWriteEnable, 1);
    gl.SetRenderState(rs::ZFunc, cmp::LessEqual);
    gl.SetRenderState(rs::CullMode, cull::None);
    gl.SetRenderState(rs::Lighting, 0);
    gl.SetTexture(0, nullptr);
}
void ScreenQuad(RenderDevice& gl, float left, float top, float right, float bottom, float z, uint32_t colour) {
    struct ScreenVertex {
        float x, y, z, rhw;
        uint32_t colour;
    };
    const ScreenVertex v[4] = {{left, top, z, 1, colour}, {right, top, z, 1, colour}, {left, bottom, z, 1, colour},
                               {right, bottom, z, 1, colour}};
    gl.SetFVF(fvf::XYZRHW | fvf::Diffuse);
    ASSERT_EQ(gl.DrawPrimitiveUP(prim::TriangleStrip, 2, v, sizeof(ScreenVertex)), result::Ok);
}

// The real backend: the kept colour and depth come back over a cleared target, so what is drawn
// after is tested against the kept depth.
TEST(StillPictureOnGL, TheKeptColourAndDepthComeBackOverAClearedTarget) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(64, 64));
    RenderDevice& gl = engine.Device();
    PlainDepthStates(gl);
    const auto quad = [&gl](float z, uint32_t colour) { ScreenQuad(gl, 0, 0, 64, 64, z, colour); };
    const auto pixel = [&gl] {
        std::vector<uint32_t> out;
        EXPECT_EQ(gl.ReadBackBuffer(32, 32, 1, 1, out), result::Ok);
        return out.empty() ? 0u : out[0] & 0xFFFFFFu;
    };
    gl.Clear(clear::Target | clear::ZBuffer | clear::Stencil, 0xFF000000u, 1.0f, 0);
    quad(0.5f, 0xFFFF0000u);
    ASSERT_TRUE(gl.KeepBackBufferPicture());
    gl.Clear(clear::Target | clear::ZBuffer | clear::Stencil, 0xFF0000FFu, 1.0f, 0);
    ASSERT_EQ(pixel(), 0x0000FFu);
    ASSERT_TRUE(gl.RestoreBackBufferPicture());
    EXPECT_EQ(pixel(), 0xFF0000u);
    quad(0.7f, 0xFF00FF00u);
    EXPECT_EQ(pixel(), 0xFF0000u) << "behind the kept depth";
    quad(0.3f, 0xFF00FF00u);
    EXPECT_EQ(pixel(), 0x00FF00u);
}

// A frame after the picture came back: a figure drawn skinned (its palette places it, its own vertices
// lie in the middle of the screen), then the present. What the figure drew over comes back at the next
// restore and nothing else is copied; a clear, or a present that may lose the back buffer, takes the
// whole copy.
struct MovingFigure {
    kit::OpenGLEngine engine;
    static constexpr int kWidth = 256, kHeight = 128;

    struct SkinnedVertex {
        float x, y, z;
        uint8_t indices[4];
        float weights[4];
        uint32_t colour;
    };

    RenderDevice& Gl() { return engine.Device(); }
    void Quad(float left, float top, float right, float bottom, float z, uint32_t colour) {
        ScreenQuad(Gl(), left, top, right, bottom, z, colour);
    }
    // A green 32-pixel square at depth 0.3 whose left edge the palette's second matrix puts at x.
    void Figure(float x) {
        RenderDevice& gl = Gl();
        const float half = 16.0f / (kWidth / 2.0f), tall = 16.0f / (kHeight / 2.0f);
        constexpr uint32_t kGreen = 0xFF00FF00u;
        const SkinnedVertex v[4] = {{-half, tall, 0.3f, {1, 0, 0, 0}, {1, 0, 0, 0}, kGreen},
                                    {half, tall, 0.3f, {1, 0, 0, 0}, {1, 0, 0, 0}, kGreen},
                                    {-half, -tall, 0.3f, {1, 0, 0, 0}, {1, 0, 0, 0}, kGreen},
                                    {half, -tall, 0.3f, {1, 0, 0, 0}, {1, 0, 0, 0}, kGreen}};
        const VertexElement layout[] = {{0, decltype_::Float3, declusage::Position, 0},
                                        {12, decltype_::Color, declusage::BlendIndices, 0},
                                        {16, decltype_::Float4, declusage::BlendWeight, 0},
                                        {32, decltype_::Color, declusage::Color, 0}};
        gl.SetTransform(ts::View, Matrix4::Identity());
        gl.SetTransform(ts::Projection, Matrix4::Identity());
        gl.SetTransform(ts::World, Matrix4::Identity());
        // From the middle of the screen to x, 40 pixels from the top.
        gl.SetTransform(ts::WorldMatrix(1), Translation((x + 16.0f) / (kWidth / 2.0f) - 1.0f, 1.0f - 56.0f / (kHeight / 2.0f), 0));
        gl.SetRenderState(rs::IndexedVertexBlendEnable, 1);
        ASSERT_EQ(gl.SetVertexDeclaration(layout, 4), result::Ok);
        ASSERT_EQ(gl.DrawPrimitiveUP(prim::TriangleStrip, 2, v, sizeof(SkinnedVertex)), result::Ok);
        gl.SetVertexDeclaration(nullptr, 0);
        gl.SetRenderState(rs::IndexedVertexBlendEnable, 0);
    }
    uint32_t Pixel(int x, int y) {
        std::vector<uint32_t> out;
        EXPECT_EQ(Gl().ReadBackBuffer(x, y, 1, 1, out), result::Ok);
        return out.empty() ? 0u : out[0] & 0xFFFFFFu;
    }
    // The ground (red at depth 0.5 over blue) kept as the picture.
    bool Start() {
        if (!engine.Start(kWidth, kHeight)) return false;
        RenderDevice& gl = Gl();
        PlainDepthStates(gl);
        gl.Clear(clear::Target | clear::ZBuffer | clear::Stencil, 0xFF0000FFu, 1.0f, 0);
        Quad(0, 0, kWidth, kHeight, 0.5f, 0xFFFF0000u);
        gl.SetCounting(true);
        return gl.KeepBackBufferPicture();
    }
    // Restores, then returns how many pixels came back.
    uint64_t Restore() {
        Gl().TakeCounts();
        EXPECT_TRUE(Gl().RestoreBackBufferPicture());
        return Gl().TakeCounts().picturePixelsRestored;
    }
    void Present() { EXPECT_EQ(Gl().Present(nullptr, nullptr, nullptr), result::Ok); }
};

TEST(StillPictureOnGL, WhatAMovedFigureDrewOverComesBackAndNothingElseIsCopied) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    MovingFigure scene;
    ASSERT_TRUE(scene.Start());
    constexpr uint64_t kWhole = uint64_t(MovingFigure::kWidth) * MovingFigure::kHeight;
    EXPECT_EQ(scene.Restore(), 0u) << "nothing was drawn since the picture was kept";
    scene.Figure(16);
    ASSERT_EQ(scene.Pixel(24, 50), 0x00FF00u);
    scene.Present();

    const uint64_t copied = scene.Restore();
    EXPECT_GT(copied, 0u);
    EXPECT_LE(copied, kWhole / 4) << "only the tiles under the figure";
    EXPECT_EQ(scene.Pixel(24, 50), 0xFF0000u) << "the ground where the figure stood";
    EXPECT_EQ(scene.Pixel(46, 70), 0xFF0000u) << "its far corner";
    // The depth came back too: a quad behind where the figure stood and before the ground shows.
    scene.Quad(16, 40, 48, 72, 0.4f, 0xFFFFFF00u);
    EXPECT_EQ(scene.Pixel(24, 50), 0xFFFF00u);
    scene.Figure(160);
    EXPECT_EQ(scene.Pixel(170, 50), 0x00FF00u);
    scene.Present();

    EXPECT_LE(scene.Restore(), kWhole / 2);
    EXPECT_EQ(scene.Pixel(24, 50), 0xFF0000u);
    EXPECT_EQ(scene.Pixel(170, 50), 0xFF0000u) << "the figure's second place";
    // A clear reaches every pixel of its viewport: the next restore copies it all.
    scene.Gl().Clear(clear::Target | clear::ZBuffer, 0xFF00FFFFu, 1.0f, 0);
    scene.Present();
    EXPECT_EQ(scene.Restore(), kWhole);
    EXPECT_EQ(scene.Pixel(200, 100), 0xFF0000u);
    scene.Quad(100, 0, 120, 20, 0.6f, 0xFFFFFFFFu);
    EXPECT_EQ(scene.Pixel(110, 10), 0xFF0000u) << "behind the ground's depth, which came back with it";
}

// Presented by the swap (as on a graphics card), with no age of the back buffer to read here: each
// restore is the whole copy.
TEST(StillPictureOnGL, APresentThatMayLoseTheBackBufferTakesTheWholeCopy) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    setenv("KAVEL_GL_SWAP_PRESENT", "1", 1);
    MovingFigure scene;
    const bool started = scene.Start();
    unsetenv("KAVEL_GL_SWAP_PRESENT");
    ASSERT_TRUE(started);
    constexpr uint64_t kWhole = uint64_t(MovingFigure::kWidth) * MovingFigure::kHeight;
    scene.Restore();
    scene.Figure(16);
    scene.Present();
    EXPECT_EQ(scene.Restore(), kWhole);
    EXPECT_EQ(scene.Pixel(24, 50), 0xFF0000u);
    // Without a present in between the back buffer is the device's own: only the figure comes back.
    scene.Figure(160);
    EXPECT_LE(scene.Restore(), kWhole / 4);
    EXPECT_EQ(scene.Pixel(170, 50), 0xFF0000u);
}

// The constants other effects left (the last figure's bones) are no input of a pass that does not
// declare them; a constant it reads is.
TEST(StillPictureOnGL, ASignatureCountsTheConstantsThePassReadsAndNoOthers) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(64, 64));
    RenderDevice& gl = engine.Device();
    std::string error;
    const uint32_t pass = gl.CreatePixelProgram("uniform vec4 gLightColour;\nvoid main() { fragColor = vColor * gLightColour; }", error);
    ASSERT_NE(pass, 0u) << error;
    const float light[4] = {0.8f, 0.8f, 0.7f, 1.0f}, bones[4] = {1, 0, 0, 0}, otherBones[4] = {0, 1, 0, 0};
    const auto sign = [&gl, pass] {
        const Vertex triangle[3] = {{0, 0, 5, ~0u, 0, 0}, {5, 0, 5, ~0u, 1, 0}, {0, 5, 5, ~0u, 0, 1}};
        gl.BeginSignature();
        gl.SetPixelProgram(pass);
        gl.SetFVF(kVertexFormat);
        gl.DrawPrimitiveUP(prim::TriangleList, 1, triangle, sizeof(Vertex));
        gl.SetPixelProgram(0);
        return gl.EndSignature();
    };
    gl.SetProgramConstant("gLightColour", light, 1);
    gl.SetProgramConstant("gBones", bones, 1);
    const DrawSignature first = sign();
    EXPECT_TRUE(first.sound);
    EXPECT_EQ(first.draws, 1u);
    gl.SetProgramConstant("gBones", otherBones, 1);
    EXPECT_EQ(sign().hash, first.hash);
    const float dimmer[4] = {0.5f, 0.5f, 0.4f, 1.0f};
    gl.SetProgramConstant("gLightColour", dimmer, 1);
    EXPECT_NE(sign().hash, first.hash);
}

}  // namespace still_picture_tests
}  // namespace
