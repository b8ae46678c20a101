#include "platform/gfx/GLDevice.h"
#include "EngineLib/Src/render/NuvorTextRender.h"
#include "platform/gfx/Font.h"
#include "support/EngineTestKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace gfx;

namespace {

void ExpectFaded(uint32_t px, uint32_t base, int alpha) {
    for (int shift : {16, 8, 0}) {
        int b = int((base >> shift) & 0xFF);
        int want = (0x0B * alpha + b * (255 - alpha) + 127) / 255;
        EXPECT_NEAR(int((px >> shift) & 0xFF), want, 2) << "channel shift " << shift;
    }
}

// The real OpenGL backend on the X display: clear to a colour, fade, read the pixels back.
TEST(GLDevice, ClearsFadesAndReadsBack) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    void* window = OpenGLTestWindow(320, 240);
    ASSERT_NE(window, nullptr);
    {
        kit::ScriptedClock clock;
        Nuvor3D root;
        root.SetRenderBackend(CreateGLDevice());
        ASSERT_TRUE(root.Init((kit::ShaderRoot() + "/client").c_str(), window, true, 320, 240, 60u << 20, 80u << 20, 60u << 20, 25u << 20,
                              0.7f, 50.0f, 8000.0f, 0, 1, 1, 0));
        NuvorDevice& dev = *root.GetDevice();
        RenderDevice& gl = *dev.GetD3DDevice();
        EXPECT_EQ(dev.GetBackBufferWidth(), 320);
        ASSERT_NE(root.GetMainRender()->GetFadeQuad(), nullptr);

        const uint32_t base = 0xC86432;
        std::vector<uint32_t> pixels;
        dev.BeginFrame(200, 100, 50);
        ASSERT_EQ(gl.ReadBackBuffer(0, 0, 320, 240, pixels), result::Ok);
        ASSERT_EQ(pixels.size(), 320u * 240u);
        for (size_t i : {size_t(0), size_t(320 * 120 + 160), pixels.size() - 1})
            EXPECT_EQ(pixels[i] & 0xFFFFFF, base) << i;

        // Half-way into the darkening the quad covers the whole screen at alpha 127.
        dev.StartFade(true);
        clock.AdvanceMs(350);
        dev.DrawFade();
        ASSERT_EQ(gl.ReadBackBuffer(0, 0, 320, 240, pixels), result::Ok);
        for (size_t i : {size_t(0), size_t(320 * 120 + 160), pixels.size() - 1}) ExpectFaded(pixels[i], base, 127);
        dev.Present();
        EXPECT_FALSE(dev.IsDeviceLost());

        // Fully dark frame.
        clock.AdvanceMs(400);
        dev.BeginFrame(200, 100, 50);
        dev.DrawFade();
        ASSERT_EQ(gl.ReadBackBuffer(160, 120, 1, 1, pixels), result::Ok);
        ExpectFaded(pixels[0], base, 255);
        dev.Present();
        root.Shutdown();
    }
    CloseGLTestWindow(window);
}

// A queued picture and a queued text reach the real back buffer at the display step's end.
TEST(GLDevice, QueuedPictureAndTextShowInTheFrame) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    void* window = OpenGLTestWindow(320, 240);
    ASSERT_NE(window, nullptr);
    {
        Nuvor3D root;
        root.SetRenderBackend(CreateGLDevice());
        ASSERT_TRUE(root.Init((kit::ShaderRoot() + "/client").c_str(), window, true, 320, 240, 60u << 20, 80u << 20, 60u << 20, 25u << 20,
                              0.7f, 50.0f, 8000.0f, 0, 1, 1, 0));
        NuvorDevice& dev = *root.GetDevice();
        RenderDevice& gl = *dev.GetD3DDevice();
        NuvorTextRender texts;
        Texture* red = nullptr;
        ASSERT_EQ(gl.CreateTexture(16, 16, 1, 0, fmt::A8R8G8B8, pool::Managed, &red), result::Ok);
        LockedRect locked;
        ASSERT_EQ(red->LockRect(0, locked, 0), result::Ok);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const uint32_t px = 0xFFFF0000u;
                std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4, &px, 4);
            }
        red->UnlockRect(0);
        FontDesc desc;
        desc.height = 24;
        desc.face = "DejaVu Sans";
        Font* font = nullptr;
        ASSERT_TRUE(Succeeded(CreateFont(desc, &font)));

        texts.QueueSprite({0, 0, 16, 16}, 0xFFFFFFFFu, 20, 30, red, 0.0f, 2.0f, 2, 0);
        texts.QueueText(font, "MMMM", 0xFF00FF00u, {120, 100, 300, 140}, 0, 0, 3);
        dev.BeginFrame(0, 0, 0);
        texts.DrawFrame();
        std::vector<uint32_t> pixels;
        // The picture, scaled 2 about its centre, covers (12, 22) .. (44, 54).
        ASSERT_EQ(gl.ReadBackBuffer(28, 38, 1, 1, pixels), result::Ok);
        EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0xFF0000u);
        ASSERT_EQ(gl.ReadBackBuffer(13, 23, 1, 1, pixels), result::Ok);
        EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0xFF0000u);
        ASSERT_EQ(gl.ReadBackBuffer(60, 38, 1, 1, pixels), result::Ok);
        EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0u);
        // The text: green glyph pixels inside its rectangle, nothing outside.
        ASSERT_EQ(gl.ReadBackBuffer(120, 100, 180, 40, pixels), result::Ok);
        int green = 0;
        for (uint32_t p : pixels)
            if ((p & 0xFF00u) > 0x8000u && (p & 0xFF0000u) == 0) ++green;
        EXPECT_GT(green, 50);
        EXPECT_EQ(texts.QueuedCount(), 0u);
        font->Release();
        red->Release();
    }
    CloseGLTestWindow(window);
}

// A skinned record drawn through a vertex declaration follows the blend palette entry its index
// names: the triangle bound wholly to entry 1 shows where that entry moves it.
TEST(GLDevice, IndexedVertexBlendingMovesVerticesByThePalette) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    void* window = OpenGLTestWindow(320, 240);
    ASSERT_NE(window, nullptr);
    {
        Nuvor3D root;
        root.SetRenderBackend(CreateGLDevice());
        ASSERT_TRUE(root.Init((kit::ShaderRoot() + "/client").c_str(), window, true, 320, 240, 60u << 20, 80u << 20, 60u << 20, 25u << 20,
                              0.7f, 50.0f, 8000.0f, 0, 1, 1, 0));
        NuvorDevice& dev = *root.GetDevice();
        RenderDevice& gl = *dev.GetD3DDevice();
        // position, normal, coordinate, blend indices, weights: the 52-byte skinned record.
        const VertexElement layout[] = {{0, decltype_::Float3, declusage::Position, 0},
                                        {12, decltype_::Float3, declusage::Normal, 0},
                                        {24, decltype_::Float2, declusage::TexCoord, 0},
                                        {32, decltype_::Color, declusage::BlendIndices, 0},
                                        {36, decltype_::Float4, declusage::BlendWeight, 0}};
        uint8_t vertices[3 * 52] = {};
        const float corners[3][2] = {{-0.9f, -0.5f}, {-0.1f, -0.5f}, {-0.5f, 0.5f}};
        for (int v = 0; v < 3; ++v) {
            uint8_t* p = vertices + v * 52;
            const float position[3] = {corners[v][0], corners[v][1], 0.5f};
            std::memcpy(p, position, 12);
            p[32] = 1;  // every weight on entry 1
            const float weights[4] = {1.0f, 0.0f, 0.0f, 0.0f};
            std::memcpy(p + 36, weights, 16);
        }
        dev.BeginFrame(0, 0, 0);
        gl.SetTransform(ts::View, Matrix4::Identity());
        gl.SetTransform(ts::Projection, Matrix4::Identity());
        gl.SetTransform(ts::World, Matrix4::Identity());
        gl.SetTransform(ts::WorldMatrix(1), Translation(1.0f, 0.0f, 0.0f));
        gl.SetRenderState(rs::Lighting, 0);
        gl.SetRenderState(rs::CullMode, cull::None);
        gl.SetRenderState(rs::ZEnable, 0);
        gl.SetTexture(0, nullptr);
        gl.SetRenderState(rs::IndexedVertexBlendEnable, 1);
        ASSERT_EQ(gl.SetVertexDeclaration(layout, 5), result::Ok);
        ASSERT_EQ(gl.DrawPrimitiveUP(prim::TriangleList, 1, vertices, 52), result::Ok);
        std::vector<uint32_t> pixels;
        ASSERT_EQ(gl.ReadBackBuffer(240, 130, 1, 1, pixels), result::Ok);
        EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0xFFFFFFu);  // moved into the right half
        ASSERT_EQ(gl.ReadBackBuffer(80, 130, 1, 1, pixels), result::Ok);
        EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0u);  // nothing left where it was made
        // A declaration reaching past the stride is refused.
        EXPECT_EQ(gl.DrawPrimitiveUP(prim::TriangleList, 1, vertices, 40), result::InvalidCall);
        gl.SetRenderState(rs::IndexedVertexBlendEnable, 0);
        gl.SetFVF(0);
        root.Shutdown();
    }
    CloseGLTestWindow(window);
}

// A volume texture on stage 3 reaches a pass program as uVolume[3]: each depth slice its colour,
// and the stage counts as holding no 2D texture.
TEST(GLDevice, PassProgramsSampleVolumeTextures) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(64, 64));
    RenderDevice& gl = engine.Device();
    Texture* volume = nullptr;
    ASSERT_EQ(gl.CreateVolumeTexture(2, 2, 4, fmt::X8R8G8B8, &volume), result::Ok);
    ASSERT_TRUE(volume->IsVolume());
    const uint32_t slices[4] = {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFFFFu};
    LockedRect box{};
    ASSERT_EQ(volume->LockRect(0, box, 0), result::Ok);
    EXPECT_EQ(box.pitch, 8);
    for (uint32_t z = 0; z < 4; ++z)
        for (uint32_t i = 0; i < 4; ++i) std::memcpy(static_cast<uint8_t*>(box.bits) + (z * 4 + i) * 4, &slices[z], 4);
    volume->UnlockRect(0);
    Surface* none = nullptr;
    EXPECT_EQ(volume->GetSurfaceLevel(0, &none), result::InvalidCall);
    Texture* refused = nullptr;
    EXPECT_EQ(gl.CreateVolumeTexture(2, 2, 4, fmt::DXT1, &refused), result::InvalidCall);

    std::string error;
    const uint32_t program = gl.CreatePixelProgram(R"(
uniform vec4 gSlice;
void main() {
    fragColor = uHasTex[3] ? vec4(1.0, 0.0, 1.0, 1.0) : texture(uVolume[3], vec3(0.5, 0.5, gSlice.x));
}
)", error);
    ASSERT_NE(program, 0u) << error;
    struct Vertex {
        float x, y, z, rhw;
        uint32_t colour;
        float u, v;
    };
    const Vertex quad[4] = {{0, 0, 0.5f, 1, ~0u, 0, 0}, {64, 0, 0.5f, 1, ~0u, 1, 0}, {0, 64, 0.5f, 1, ~0u, 0, 1},
                            {64, 64, 0.5f, 1, ~0u, 1, 1}};
    gl.SetRenderState(rs::ZEnable, 0);
    gl.SetRenderState(rs::CullMode, cull::None);
    gl.SetTexture(3, volume);
    gl.SetPixelProgram(program);
    gl.SetFVF(0x144);
    std::vector<uint32_t> pixels;
    for (uint32_t z = 0; z < 4; ++z) {
        const float slice[4] = {(float(z) + 0.5f) / 4.0f, 0, 0, 0};
        gl.SetProgramConstant("gSlice", slice, 1);
        ASSERT_EQ(gl.DrawPrimitiveUP(prim::TriangleStrip, 2, quad, sizeof(Vertex)), result::Ok);
        ASSERT_EQ(gl.ReadBackBuffer(32, 32, 1, 1, pixels), result::Ok);
        EXPECT_EQ(pixels[0] & 0xFFFFFFu, slices[z]) << "slice " << z;
    }
    gl.SetPixelProgram(0);
    gl.SetTexture(3, nullptr);
    volume->Release();
}

// A cube texture on stage 2 reaches a pass program as uCube[2]: each face its colour, looked up by
// direction, and the stage counts as holding no 2D texture.
TEST(GLDevice, PassProgramsSampleCubeTextures) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(64, 64));
    RenderDevice& gl = engine.Device();
    Texture* cube = nullptr;
    ASSERT_EQ(gl.CreateCubeTexture(2, fmt::X8R8G8B8, &cube), result::Ok);
    ASSERT_TRUE(cube->IsCube());
    EXPECT_FALSE(cube->IsVolume());
    const uint32_t faces[6] = {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFF00u, 0x00FFFFu, 0xFF00FFu};
    LockedRect box{};
    ASSERT_EQ(cube->LockRect(0, box, 0), result::Ok);
    for (uint32_t f = 0; f < 6; ++f)
        for (uint32_t i = 0; i < 4; ++i) std::memcpy(static_cast<uint8_t*>(box.bits) + (f * 4 + i) * 4, &faces[f], 4);
    cube->UnlockRect(0);
    Surface* none = nullptr;
    EXPECT_EQ(cube->GetSurfaceLevel(0, &none), result::InvalidCall);
    Texture* refused = nullptr;
    EXPECT_EQ(gl.CreateCubeTexture(2, fmt::DXT1, &refused), result::InvalidCall);

    std::string error;
    const uint32_t program = gl.CreatePixelProgram(R"(
uniform vec4 gDirection;
void main() {
    fragColor = uHasTex[2] ? vec4(0.5, 0.5, 0.5, 1.0) : texture(uCube[2], gDirection.xyz);
}
)", error);
    ASSERT_NE(program, 0u) << error;
    struct Vertex {
        float x, y, z, rhw;
        uint32_t colour;
        float u, v;
    };
    const Vertex quad[4] = {{0, 0, 0.5f, 1, ~0u, 0, 0}, {64, 0, 0.5f, 1, ~0u, 1, 0}, {0, 64, 0.5f, 1, ~0u, 0, 1},
                            {64, 64, 0.5f, 1, ~0u, 1, 1}};
    gl.SetRenderState(rs::ZEnable, 0);
    gl.SetRenderState(rs::CullMode, cull::None);
    gl.SetTexture(2, cube);
    gl.SetPixelProgram(program);
    gl.SetFVF(0x144);
    const float directions[6][4] = {{1, 0, 0, 0}, {-1, 0, 0, 0}, {0, 1, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {0, 0, -1, 0}};
    std::vector<uint32_t> pixels;
    for (uint32_t f = 0; f < 6; ++f) {
        gl.SetProgramConstant("gDirection", directions[f], 1);
        ASSERT_EQ(gl.DrawPrimitiveUP(prim::TriangleStrip, 2, quad, sizeof(Vertex)), result::Ok);
        ASSERT_EQ(gl.ReadBackBuffer(32, 32, 1, 1, pixels), result::Ok);
        EXPECT_EQ(pixels[0] & 0xFFFFFFu, faces[f]) << "face " << f;
    }
    gl.SetPixelProgram(0);
    gl.SetTexture(2, nullptr);
    cube->Release();
}

}  // namespace
