#include "platform/gfx/GLDevice.h"
#include "EngineLib/Src/render/NuvorSky.h"
#include "EngineLib/Src/render/ShaderMesh.h"
#include "EngineLib/Src/render/ShaderSystem.h"
#include "EngineLib/Src/render/NuvorTextRender.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/RenderToSurface.h"
#include "platform/gfx/Sprite.h"
#include "platform/gfx/Math.h"
#include "support/EngineTestKit.h"
#include "support/ModelFiles.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {
// A namespace of the file's own, so that its using-directive stays out of the other tests of its batch.
namespace gl_device_tests {

using namespace gfx;

// The engine's root on the GL device in a 320 x 240 test window, with the client's shaders.
bool InitOnGLDevice(Nuvor3D& root, void* window) {
    root.SetRenderBackend(CreateGLDevice());
    return root.Init((kit::ShaderRoot() + "/client").c_str(), window, true, 320, 240, 60u << 20, 80u << 20, 60u << 20,
                     25u << 20, 0.7f, 50.0f, 8000.0f, 0, 1, 1, 0);
}

// A 64 x 64 picture whose alpha and red grow to the right and green downwards, sampled point by
// point on stage 0: each pixel drawn from it tells which texel it took.
void MakeGradientPicture(RenderDevice& gl, Texture*& picture) {
    ASSERT_EQ(gl.CreateTexture(64, 64, 1, 0, fmt::A8R8G8B8, pool::Managed, &picture), result::Ok);
    LockedRect box{};
    ASSERT_EQ(picture->LockRect(0, box, 0), result::Ok);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(box.bits) + y * uint32_t(box.pitch))[x] =
                (x * 4) << 24 | (x * 4) << 16 | (y * 4) << 8 | 0x40;
    picture->UnlockRect(0);
    gl.SetSamplerState(0, samp::MinFilter, samp::FilterPoint);
    gl.SetSamplerState(0, samp::MagFilter, samp::FilterPoint);
    gl.SetSamplerState(0, samp::MipFilter, samp::FilterNone);
}


// A white quad over the whole 64 x 64 target, already transformed, with texture coordinates.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};
constexpr ScreenVertex kScreenQuad[4] = {{0, 0, 0.5f, 1, ~0u, 0, 0}, {64, 0, 0.5f, 1, ~0u, 1, 0}, {0, 64, 0.5f, 1, ~0u, 0, 1},
                                         {64, 64, 0.5f, 1, ~0u, 1, 1}};
// Draws it with depth and culling off; the caller has chosen the textures and the program.
Result DrawScreenQuad(RenderDevice& gl) {
    gl.SetRenderState(rs::ZEnable, 0);
    gl.SetRenderState(rs::CullMode, cull::None);
    gl.SetFVF(0x144);
    return gl.DrawPrimitiveUP(prim::TriangleStrip, 2, kScreenQuad, sizeof(ScreenVertex));
}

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
        ASSERT_TRUE(InitOnGLDevice(root, window));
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
        ASSERT_TRUE(InitOnGLDevice(root, window));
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
        ASSERT_TRUE(InitOnGLDevice(root, window));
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

// The water's reflection cuts its mirrored scene at a plane and switches the plane off after it: the
// view drawn next is whole, the plane still set.
TEST(GLDevice, AClipPlaneSwitchedOffCutsNothing) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    void* window = OpenGLTestWindow(320, 240);
    ASSERT_NE(window, nullptr);
    {
        Nuvor3D root;
        ASSERT_TRUE(InitOnGLDevice(root, window));
        NuvorDevice& dev = *root.GetDevice();
        RenderDevice& gl = *dev.GetD3DDevice();
        // A white triangle over the middle, all of it below the plane y = 10.
        const float triangle[3][3] = {{-0.8f, -0.8f, 0.5f}, {0.8f, -0.8f, 0.5f}, {0.0f, 0.8f, 0.5f}};
        const float plane[4] = {0.0f, 1.0f, 0.0f, -10.0f};
        const auto middle = [&gl] {
            std::vector<uint32_t> pixels;
            return gl.ReadBackBuffer(160, 140, 1, 1, pixels) == result::Ok ? pixels[0] & 0xFFFFFFu : 0x123456u;
        };
        dev.BeginFrame(0, 0, 0);
        for (uint32_t slot : {ts::View, ts::Projection, ts::World}) gl.SetTransform(slot, Matrix4::Identity());
        gl.SetRenderState(rs::Lighting, 0);
        gl.SetRenderState(rs::CullMode, cull::None);
        gl.SetRenderState(rs::ZEnable, 0);
        gl.SetTexture(0, nullptr);
        gl.SetFVF(fvf::XYZ);
        gl.SetClipPlane(0, plane);
        gl.SetRenderState(rs::ClipPlaneEnable, 1);
        ASSERT_EQ(gl.DrawPrimitiveUP(prim::TriangleList, 1, triangle, 12), result::Ok);
        EXPECT_EQ(middle(), 0u);  // cut away
        gl.SetRenderState(rs::ClipPlaneEnable, 0);
        ASSERT_EQ(gl.DrawPrimitiveUP(prim::TriangleList, 1, triangle, 12), result::Ok);
        EXPECT_EQ(middle(), 0xFFFFFFu);
        gl.SetFVF(0);
        root.Shutdown();
    }
    CloseGLTestWindow(window);
}

// An indexed draw from deep inside a pooled buffer shows the vertices its indices and base name,
// for 16- and 32-bit indices: green over the left half, where the rest of the buffer would paint
// red over the right half.
TEST(GLDevice, AnIndexedDrawFromAPooledBufferShowsTheVerticesItNames) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    void* window = OpenGLTestWindow(320, 240);
    ASSERT_NE(window, nullptr);
    {
        Nuvor3D root;
        ASSERT_TRUE(InitOnGLDevice(root, window));
        NuvorDevice& dev = *root.GetDevice();
        RenderDevice& gl = *dev.GetD3DDevice();
        struct Vertex {
            float x, y, z, rhw;
            uint32_t colour;
        };
        constexpr uint32_t kCount = 40, kFirst = 30;
        std::vector<Vertex> records(kCount);
        for (uint32_t i = 0; i < kCount; ++i)
            records[i] = {i % 2 ? 320.0f : 160.0f, i % 4 >= 2 ? 240.0f : 0.0f, 0.5f, 1.0f, 0xFFFF0000u};
        const float left[4][2] = {{0, 0}, {160, 0}, {0, 240}, {160, 240}};
        for (uint32_t i = 0; i < 4; ++i) records[kFirst + i] = {left[i][0], left[i][1], 0.5f, 1.0f, 0xFF00FF00u};
        VertexBuffer* vertices = nullptr;
        ASSERT_EQ(gl.CreateVertexBuffer(uint32_t(kCount * sizeof(Vertex)), 0, 0x044, pool::Managed, &vertices), result::Ok);
        void* bytes = nullptr;
        ASSERT_EQ(vertices->Lock(0, 0, &bytes, 0), result::Ok);
        std::memcpy(bytes, records.data(), kCount * sizeof(Vertex));
        vertices->Unlock();
        // The quad's indices from 10 up with a base of 20.
        const uint32_t quad[6] = {10, 11, 12, 12, 11, 13};
        for (uint32_t size : {2u, 4u}) {
            IndexBuffer* indices = nullptr;
            ASSERT_EQ(gl.CreateIndexBuffer(6 * size, 0, size == 4 ? fmt::Index32 : fmt::Index16, pool::Managed, &indices),
                      result::Ok);
            ASSERT_EQ(indices->Lock(0, 0, &bytes, 0), result::Ok);
            for (uint32_t i = 0; i < 6; ++i) {
                if (size == 4) std::memcpy(static_cast<uint8_t*>(bytes) + 4 * i, &quad[i], 4);
                else {
                    const uint16_t v = uint16_t(quad[i]);
                    std::memcpy(static_cast<uint8_t*>(bytes) + 2 * i, &v, 2);
                }
            }
            indices->Unlock();
            dev.BeginFrame(0, 0, 0);
            gl.SetRenderState(rs::ZEnable, 0);
            gl.SetRenderState(rs::CullMode, cull::None);
            gl.SetRenderState(rs::Lighting, 0);
            gl.SetTexture(0, nullptr);
            gl.SetFVF(0x044);
            gl.SetStreamSource(0, vertices, 0, sizeof(Vertex));
            gl.SetIndices(indices);
            ASSERT_EQ(gl.DrawIndexedPrimitive(prim::TriangleList, int32_t(kFirst - 10), 0, kCount, 0, 2), result::Ok);
            std::vector<uint32_t> pixels;
            ASSERT_EQ(gl.ReadBackBuffer(80, 120, 1, 1, pixels), result::Ok);
            EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0x00FF00u) << size << "-byte indices";
            ASSERT_EQ(gl.ReadBackBuffer(240, 120, 1, 1, pixels), result::Ok);
            EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0u) << size << "-byte indices";
            gl.SetIndices(nullptr);
            indices->Release();
        }
        gl.SetStreamSource(0, nullptr, 0, 0);
        vertices->Release();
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
    gl.SetTexture(3, volume);
    gl.SetPixelProgram(program);
    std::vector<uint32_t> pixels;
    for (uint32_t z = 0; z < 4; ++z) {
        const float slice[4] = {(float(z) + 0.5f) / 4.0f, 0, 0, 0};
        gl.SetProgramConstant("gSlice", slice, 1);
        ASSERT_EQ(DrawScreenQuad(gl), result::Ok);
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
    gl.SetTexture(2, cube);
    gl.SetPixelProgram(program);
    const float directions[6][4] = {{1, 0, 0, 0}, {-1, 0, 0, 0}, {0, 1, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {0, 0, -1, 0}};
    std::vector<uint32_t> pixels;
    for (uint32_t f = 0; f < 6; ++f) {
        gl.SetProgramConstant("gDirection", directions[f], 1);
        ASSERT_EQ(DrawScreenQuad(gl), result::Ok);
        ASSERT_EQ(gl.ReadBackBuffer(32, 32, 1, 1, pixels), result::Ok);
        EXPECT_EQ(pixels[0] & 0xFFFFFFu, faces[f]) << "face " << f;
    }
    gl.SetPixelProgram(0);
    gl.SetTexture(2, nullptr);
    cube->Release();
}

// Effect passes with the same source share one program, linked when a draw first uses it; a source
// that does not compile is refused when the effect loads, as before.
TEST(GLDevice, PassProgramsOfOneSourceAreOneProgramLinkedOnItsFirstDraw) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(64, 64));
    RenderDevice& gl = engine.Device();
    std::string error;
    const char* green = "void main() { fragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";
    const char* blue = "void main() { fragColor = vec4(0.0, 0.0, 1.0, 1.0); }\n";
    const uint32_t first = gl.CreatePixelProgram(green, error);
    ASSERT_NE(first, 0u) << error;
    EXPECT_EQ(gl.CreatePixelProgram(green, error), first);
    const uint32_t other = gl.CreatePixelProgram(blue, error);
    ASSERT_NE(other, 0u) << error;
    EXPECT_NE(other, first);
    EXPECT_EQ(gl.CreatePixelProgram("void main() { fragColor = notDeclared; }\n", error), 0u);
    EXPECT_FALSE(error.empty());

    std::vector<uint32_t> pixels;
    for (const auto& [program, colour] : {std::pair{first, 0x00FF00u}, std::pair{other, 0x0000FFu}, std::pair{first, 0x00FF00u}}) {
        gl.SetPixelProgram(program);
        ASSERT_EQ(DrawScreenQuad(gl), result::Ok);
        ASSERT_EQ(gl.ReadBackBuffer(32, 32, 1, 1, pixels), result::Ok);
        EXPECT_EQ(pixels[0] & 0xFFFFFFu, colour) << "program " << program;
    }
    gl.SetPixelProgram(0);
}

// A stage state drawn often gets a program of its own, a flat (pretransformed) one at its first draw
// with a vertex stage of its own: every draw, of screen vertices or of world vertices on the same
// pixels, gives the same pixels as the general program.
TEST(GLDevice, AStageStateDrawnOftenDrawsTheSameWithItsOwnProgram) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(64, 64));
    RenderDevice& gl = engine.Device();
    Texture* picture = nullptr;
    ASSERT_NO_FATAL_FAILURE(MakeGradientPicture(gl, picture));
    gl.SetRenderState(rs::TextureFactor, 0xFF2060A0u);
    struct Case {
        const char* name;
        uint32_t colourOp, colourArg1, colourArg2, alphaOp, alphaArg1, alphaArg2;
        bool texture, alphaTest;
    };
    const Case cases[] = {
        {"texture times colour", tss::OpModulate, tss::ArgTexture, tss::ArgDiffuse, tss::OpModulate, tss::ArgTexture,
         tss::ArgDiffuse, true, false},
        {"texture alone, cut out", tss::OpSelectArg1, tss::ArgTexture, tss::ArgDiffuse, tss::OpSelectArg1,
         tss::ArgTexture, tss::ArgDiffuse, true, true},
        {"texture plus factor", tss::OpAdd, tss::ArgTexture, tss::ArgTFactor, tss::OpSelectArg2, tss::ArgTexture,
         tss::ArgTFactor, true, false},
        {"factor, no texture", tss::OpModulate2x, tss::ArgTFactor, tss::ArgDiffuse, tss::OpSelectArg1,
         tss::ArgTFactor, tss::ArgDiffuse, false, false},
        // The texture is bound but no argument the operations take reads it.
        {"colour over an unread texture", tss::OpSelectArg1, tss::ArgDiffuse, tss::ArgTexture, tss::OpSelectArg2,
         tss::ArgTexture, tss::ArgTFactor, true, false},
    };
    // The screen quad again as world vertices, the projection putting them on the same pixels.
    struct WorldVertex {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };
    WorldVertex world[4];
    for (int i = 0; i < 4; ++i)
        world[i] = {kScreenQuad[i].x, kScreenQuad[i].y, 0.5f, kScreenQuad[i].colour, kScreenQuad[i].u, kScreenQuad[i].v};
    gl.SetTransform(ts::World, Matrix4::Identity());
    gl.SetTransform(ts::View, Matrix4::Identity());
    gl.SetTransform(ts::Projection, OrthoOffCenterLH(0.0f, 64.0f, 64.0f, 0.0f, 0.0f, 1.0f));
    gl.SetRenderState(rs::Lighting, 0);
    gl.SetRenderState(rs::FogEnable, 0);
    std::vector<uint32_t> first, now;
    for (const Case& c : cases) {
        gl.SetTextureStageState(0, tss::ColorOp, c.colourOp);
        gl.SetTextureStageState(0, tss::ColorArg1, c.colourArg1);
        gl.SetTextureStageState(0, tss::ColorArg2, c.colourArg2);
        gl.SetTextureStageState(0, tss::AlphaOp, c.alphaOp);
        gl.SetTextureStageState(0, tss::AlphaArg1, c.alphaArg1);
        gl.SetTextureStageState(0, tss::AlphaArg2, c.alphaArg2);
        gl.SetRenderState(rs::AlphaTestEnable, c.alphaTest ? 1 : 0);
        gl.SetRenderState(rs::AlphaFunc, cmp::Greater);
        gl.SetRenderState(rs::AlphaRef, 0x7F);
        gl.SetTexture(0, c.texture ? picture : nullptr);
        // The first world draw is the general program's; then the flat draws, each with their own
        // program at once, and the world ones, with theirs after 32 draws.
        for (int draw = 0; draw < 160; ++draw) {
            const bool flat = draw > 0 && draw <= 80;
            ASSERT_EQ(gl.Clear(clear::Target, 0xFF102030u, 1.0f, 0), result::Ok);
            if (flat) {
                ASSERT_EQ(DrawScreenQuad(gl), result::Ok);
            } else {
                gl.SetRenderState(rs::ZEnable, 0);
                gl.SetRenderState(rs::CullMode, cull::None);
                gl.SetFVF(fvf::XYZ | fvf::Diffuse | fvf::Tex1);
                ASSERT_EQ(gl.DrawPrimitiveUP(prim::TriangleStrip, 2, world, sizeof(WorldVertex)), result::Ok);
            }
            ASSERT_EQ(gl.ReadBackBuffer(0, 0, 64, 64, draw == 0 ? first : now), result::Ok);
            if (draw > 0) ASSERT_EQ(now, first) << c.name << (flat ? ", flat" : ", world") << ", draw " << draw;
        }
        EXPECT_NE(first[64 * 10 + 50], 0xFF102030u) << c.name;
    }
    gl.SetRenderState(rs::AlphaTestEnable, 0);
    gl.SetTexture(0, nullptr);
    picture->Release();
}

// A stage whose result leaves the channel's range hands the next stage the saturated value, in the
// general program and in the state's own (which leaves out the saturation only where no operation
// can leave the range): red doubles past one and is then halved by the factor, not doubled to 1.13.
TEST(GLDevice, ASaturatingStageHandsTheNextStageItsSaturatedValue) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(64, 64));
    RenderDevice& gl = engine.Device();
    gl.SetTexture(0, nullptr);
    gl.SetRenderState(rs::TextureFactor, 0xFFC06020u);
    const uint32_t stages[2][5] = {{tss::OpAdd, tss::ArgTFactor, tss::ArgTFactor, tss::OpSelectArg1, tss::ArgTFactor},
                                   {tss::OpModulate, tss::ArgCurrent, tss::ArgTFactor, tss::OpSelectArg1, tss::ArgCurrent}};
    for (uint32_t s = 0; s < 2; ++s) {
        const uint32_t states[5] = {tss::ColorOp, tss::ColorArg1, tss::ColorArg2, tss::AlphaOp, tss::AlphaArg1};
        for (int i = 0; i < 5; ++i) gl.SetTextureStageState(s, states[i], stages[s][i]);
    }
    gl.SetTransform(ts::World, Matrix4::Identity());
    gl.SetTransform(ts::View, Matrix4::Identity());
    gl.SetTransform(ts::Projection, OrthoOffCenterLH(0.0f, 64.0f, 64.0f, 0.0f, 0.0f, 1.0f));
    gl.SetRenderState(rs::Lighting, 0);
    gl.SetRenderState(rs::FogEnable, 0);
    gl.SetRenderState(rs::ZEnable, 0);
    gl.SetRenderState(rs::CullMode, cull::None);
    struct WorldVertex {
        float x, y, z;
        uint32_t colour;
    };
    const WorldVertex world[4] = {{0, 0, 0.5f, ~0u}, {64, 0, 0.5f, ~0u}, {0, 64, 0.5f, ~0u}, {64, 64, 0.5f, ~0u}};
    std::vector<uint32_t> pixels;
    // The general program first; the state's own after 32 draws.
    for (int draw = 0; draw < 40; ++draw) {
        ASSERT_EQ(gl.Clear(clear::Target, 0xFF000000u, 1.0f, 0), result::Ok);
        gl.SetFVF(fvf::XYZ | fvf::Diffuse);
        ASSERT_EQ(gl.DrawPrimitiveUP(prim::TriangleStrip, 2, world, sizeof(WorldVertex)), result::Ok);
        ASSERT_EQ(gl.ReadBackBuffer(32, 32, 1, 1, pixels), result::Ok);
        const uint32_t px = pixels[0];
        ASSERT_NEAR(int((px >> 16) & 0xFF), 0xC0, 1) << "draw " << draw;
        ASSERT_NEAR(int((px >> 8) & 0xFF), 0x60 * 2 * 0x60 / 255, 1) << "draw " << draw;
        ASSERT_NEAR(int(px & 0xFF), 0x20 * 2 * 0x20 / 255, 1) << "draw " << draw;
    }
    gl.SetTextureStageState(1, tss::ColorOp, tss::OpDisable);
    gl.SetTextureStageState(1, tss::AlphaOp, tss::OpDisable);
}

// Stage states that differ only in what the pixel stage leaves out (an argument its operation does
// not take, a disabled stage's settings, a texture no argument reads, an alpha test that passes all)
// draw with one program and the same pixels; a difference the stage reads gets a program of its own.
TEST(GLDevice, FlatStatesDifferingOnlyInUnreadSettingsShareOneProgram) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(64, 64));
    RenderDevice& gl = engine.Device();
    Texture* picture = nullptr;
    ASSERT_NO_FATAL_FAILURE(MakeGradientPicture(gl, picture));
    gl.SetRenderState(rs::TextureFactor, 0xFF2060A0u);
    struct Setting {
        uint32_t stage, state, value;
    };
    struct Case {
        const char* name;
        std::vector<Setting> settings;  // over the texture alone on stage 0, stage 1 disabled
        bool texture, alphaTest;
        int sameAs;  // the earlier case it shares a program and the pixels with, -1 for a program of its own
    };
    const Case cases[] = {
        {"texture alone", {}, true, false, -1},
        {"an untaken second argument", {{0, tss::ColorArg2, tss::ArgTFactor}, {0, tss::AlphaArg2, tss::ArgCurrent}}, true,
         false, 0},
        {"a disabled stage's arguments", {{1, tss::ColorArg1, tss::ArgTFactor}, {1, tss::AlphaArg1, tss::ArgDiffuse}},
         true, false, 0},
        {"an alpha test passing all", {}, true, true, 0},
        {"colour alone", {{0, tss::ColorArg1, tss::ArgDiffuse}, {0, tss::AlphaArg1, tss::ArgTFactor}}, true, false, -1},
        {"colour alone, no texture", {{0, tss::ColorArg1, tss::ArgDiffuse}, {0, tss::AlphaArg1, tss::ArgTFactor}}, false,
         false, 4},
        {"texture times a disabled stage's colour",
         {{0, tss::ColorOp, tss::OpModulate}, {0, tss::ColorArg2, tss::ArgTFactor}, {1, tss::ColorArg1, tss::ArgTFactor}},
         true, false, -1},
        {"colour alone, the alpha stage off", {{0, tss::ColorArg1, tss::ArgDiffuse}, {0, tss::AlphaOp, tss::OpDisable}},
         true, false, -1},
        {"... whatever its arguments",
         {{0, tss::ColorArg1, tss::ArgDiffuse}, {0, tss::AlphaOp, tss::OpDisable}, {0, tss::AlphaArg1, tss::ArgTexture}},
         true, false, 7},
    };
    gl.SetCounting(true);
    std::vector<std::vector<uint32_t>> pixels(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        for (uint32_t stage : {0u, 1u}) {
            gl.SetTextureStageState(stage, tss::ColorOp, stage == 0 ? tss::OpSelectArg1 : tss::OpDisable);
            gl.SetTextureStageState(stage, tss::ColorArg1, tss::ArgTexture);
            gl.SetTextureStageState(stage, tss::ColorArg2, tss::ArgDiffuse);
            gl.SetTextureStageState(stage, tss::AlphaOp, stage == 0 ? tss::OpSelectArg1 : tss::OpDisable);
            gl.SetTextureStageState(stage, tss::AlphaArg1, tss::ArgTexture);
            gl.SetTextureStageState(stage, tss::AlphaArg2, tss::ArgDiffuse);
        }
        for (const Setting& s : c.settings) gl.SetTextureStageState(s.stage, s.state, s.value);
        gl.SetRenderState(rs::AlphaTestEnable, c.alphaTest ? 1 : 0);
        gl.SetRenderState(rs::AlphaFunc, cmp::Always);
        gl.SetTexture(0, c.texture ? picture : nullptr);
        gl.TakeCounts();
        ASSERT_EQ(gl.Clear(clear::Target, 0xFF102030u, 1.0f, 0), result::Ok);
        ASSERT_EQ(DrawScreenQuad(gl), result::Ok);
        EXPECT_EQ(gl.TakeCounts().programsLinked, c.sameAs < 0 ? 1u : 0u) << c.name;
        ASSERT_EQ(gl.ReadBackBuffer(0, 0, 64, 64, pixels[i]), result::Ok);
        if (c.sameAs >= 0) EXPECT_EQ(pixels[i], pixels[size_t(c.sameAs)]) << c.name;
    }
    gl.SetCounting(false);
    gl.SetRenderState(rs::AlphaTestEnable, 0);
    gl.SetTexture(0, nullptr);
    picture->Release();
}

// A pass program drawn often in one state (its textures, alpha test and fog) gets a variant of its
// own for that state: every draw of it, before and after, gives the same pixels as the general program.
TEST(GLDevice, APassProgramDrawnOftenInOneStateDrawsTheSameWithItsOwnVariant) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(64, 64));
    RenderDevice& gl = engine.Device();
    Texture* picture = nullptr;
    ASSERT_NO_FATAL_FAILURE(MakeGradientPicture(gl, picture));
    std::string error;
    const uint32_t program = gl.CreatePixelProgram(
        "void main() {\n"
        "    vec4 c = uHasTex[0] ? texture(uTex[0], vTex0) : vec4(0.2, 0.4, 0.6, 0.8);\n"
        "    if (uHasTex[1]) c.rgb *= 0.5;\n"
        "    if (!AlphaPasses(c.a)) discard;\n"
        "    if (uFog) c.rgb = mix(uFogColor.rgb, c.rgb, vFog);\n"
        "    fragColor = c;\n"
        "}\n",
        error);
    ASSERT_NE(program, 0u) << error;
    struct Case {
        const char* name;
        bool texture, secondTexture;
        uint32_t alphaFunc;  // 0: no alpha test
        bool cutSomewhere;
    };
    const Case cases[] = {
        {"texture, cut out where its alpha is low", true, false, cmp::Greater, true},
        {"texture, no alpha test", true, false, 0, false},
        {"no texture, darkened by the second", false, true, cmp::GreaterEqual, false},
        {"no texture, all cut out", false, false, cmp::Less, true},
    };
    gl.SetPixelProgram(program);
    std::vector<uint32_t> first, now;
    for (const Case& c : cases) {
        gl.SetRenderState(rs::AlphaTestEnable, c.alphaFunc ? 1 : 0);
        gl.SetRenderState(rs::AlphaFunc, c.alphaFunc);
        gl.SetRenderState(rs::AlphaRef, 0x7F);
        gl.SetTexture(0, c.texture ? picture : nullptr);
        gl.SetTexture(1, c.secondTexture ? picture : nullptr);
        for (int draw = 0; draw < 80; ++draw) {
            ASSERT_EQ(gl.Clear(clear::Target, 0xFF102030u, 1.0f, 0), result::Ok);
            ASSERT_EQ(DrawScreenQuad(gl), result::Ok);
            ASSERT_EQ(gl.ReadBackBuffer(0, 0, 64, 64, draw == 0 ? first : now), result::Ok);
            if (draw > 0) ASSERT_EQ(now, first) << c.name << ", draw " << draw;
        }
        EXPECT_EQ(std::count(first.begin(), first.end(), 0xFF102030u) > 0, c.cutSomewhere) << c.name;
        EXPECT_EQ(std::count(first.begin(), first.end(), 0xFF102030u) == 64 * 64, !c.texture && c.cutSomewhere) << c.name;
    }
    gl.SetPixelProgram(0);
    gl.SetRenderState(rs::AlphaTestEnable, 0);
    gl.SetTexture(0, nullptr);
    gl.SetTexture(1, nullptr);
    picture->Release();
}

// A picture uploaded once lives on in GL alone; locking or reading it again gives back the bytes it
// was given, and a change after that is drawn.
TEST(GLDevice, AnUploadedPictureReadsBackAsItWasWrittenAndTakesChanges) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(64, 64));
    RenderDevice& gl = engine.Device();
    for (const uint32_t format : {fmt::A8R8G8B8, fmt::R5G6B5}) {
        const uint32_t texel = format == fmt::A8R8G8B8 ? 4 : 2;
        Texture* picture = nullptr;
        ASSERT_EQ(gl.CreateTexture(128, 128, 2, 0, format, pool::Managed, &picture), result::Ok);
        std::vector<uint8_t> written;
        for (uint32_t level = 0; level < 2; ++level) {
            LockedRect box{};
            ASSERT_EQ(picture->LockRect(level, box, 0), result::Ok);
            const size_t size = size_t(box.pitch) * (128u >> level);
            ASSERT_EQ(size_t(box.pitch), (128u >> level) * texel);
            for (size_t i = 0; i < size; ++i) static_cast<uint8_t*>(box.bits)[i] = uint8_t(i * 7 + level);
            if (level == 0) written.assign(static_cast<uint8_t*>(box.bits), static_cast<uint8_t*>(box.bits) + size);
            picture->UnlockRect(level);
        }
        gl.SetTexture(0, picture);
        ASSERT_EQ(DrawScreenQuad(gl), result::Ok);
        EXPECT_EQ(picture->LevelData(0), written) << "format " << format;
        EXPECT_EQ(picture->LevelData(1)[5], uint8_t(5 * 7 + 1)) << "format " << format;

        // Painted over in one colour after the draw: the next draw shows it.
        LockedRect box{};
        ASSERT_EQ(picture->LockRect(0, box, 0), result::Ok);
        EXPECT_EQ(static_cast<uint8_t*>(box.bits)[3], written[3]);
        std::memset(box.bits, 0xFF, size_t(box.pitch) * 128);
        picture->UnlockRect(0);
        gl.SetSamplerState(0, samp::MinFilter, samp::FilterPoint);
        gl.SetSamplerState(0, samp::MagFilter, samp::FilterPoint);
        gl.SetSamplerState(0, samp::MipFilter, samp::FilterNone);
        ASSERT_EQ(DrawScreenQuad(gl), result::Ok);
        std::vector<uint32_t> pixels;
        ASSERT_EQ(gl.ReadBackBuffer(32, 32, 1, 1, pixels), result::Ok);
        EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0xFFFFFFu) << "format " << format;
        gl.SetTexture(0, nullptr);
        picture->Release();
    }
}

// Sprites: a quad laying its texels one to one on whole pixels shows each texel as it is; a scaled
// one is still filtered; either way the caller's sampler states are kept.
TEST(GLDevice, SpritesShowTheirTexelsOneToOneAndFilterWhenScaled) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(64, 64));
    RenderDevice& gl = engine.Device();
    Texture* picture = nullptr;
    ASSERT_EQ(gl.CreateTexture(16, 16, 1, 0, fmt::A8R8G8B8, pool::Managed, &picture), result::Ok);
    std::vector<uint32_t> texels(16 * 16);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000u | ((i + i / 16) % 2 ? 0xF0E0D0u : 0x102030u);
    LockedRect box{};
    ASSERT_EQ(picture->LockRect(0, box, 0), result::Ok);
    for (int y = 0; y < 16; ++y) std::memcpy(static_cast<uint8_t*>(box.bits) + y * box.pitch, &texels[size_t(y) * 16], 64);
    picture->UnlockRect(0);
    Sprite* sprite = nullptr;
    ASSERT_EQ(CreateSprite(&gl, &sprite), result::Ok);
    struct Case {
        const char* what;
        float scale;
        bool texelsAsTheyAre;
    };
    for (const Case& c : {Case{"one texel a pixel", 1.0f, true}, Case{"twice the size", 2.0f, false}}) {
        for (uint32_t state : {samp::MinFilter, samp::MagFilter}) gl.SetSamplerState(0, state, samp::FilterLinear);
        gl.SetSamplerState(0, samp::MipFilter, samp::FilterLinear);
        ASSERT_EQ(gl.Clear(clear::Target, 0xFF000000u, 1.0f, 0), result::Ok);
        ASSERT_EQ(sprite->Begin(sprite::AlphaBlend), result::Ok);
        const float scaling[2] = {c.scale, c.scale};
        sprite->SetTransform(Transformation2D(c.scale != 1.0f ? scaling : nullptr, nullptr, 0.0f, 5.0f, 7.0f));
        ASSERT_EQ(sprite->Draw(picture, nullptr, 0xFFFFFFFFu), result::Ok);
        ASSERT_EQ(sprite->End(), result::Ok);
        for (uint32_t state : {samp::MinFilter, samp::MagFilter, samp::MipFilter})
            EXPECT_EQ(gl.GetSamplerState(0, state), samp::FilterLinear) << c.what;
        std::vector<uint32_t> pixels;
        ASSERT_EQ(gl.ReadBackBuffer(5, 7, 32, 32, pixels), result::Ok);
        bool asTheyAre = true, blended = false;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                asTheyAre = asTheyAre && (pixels[size_t(y) * 32 + size_t(x)] & 0xFFFFFFu) == (texels[size_t(y) * 16 + size_t(x)] & 0xFFFFFFu);
        for (uint32_t p : pixels) blended = blended || ((p & 0xFFFFFFu) != 0xF0E0D0u && (p & 0xFFFFFFu) != 0x102030u && (p & 0xFFFFFFu) != 0);
        EXPECT_EQ(asTheyAre, c.texelsAsTheyAre) << c.what;
        EXPECT_EQ(blended, !c.texelsAsTheyAre) << c.what;
    }
    sprite->Release();
    picture->Release();
}

// A small picture of one colour is read as one texel: under linear filters and mipmaps it still draws
// exactly its colour, and a picture with one texel off is filtered as before.
TEST(GLDevice, APictureOfOneColourDrawsItsColourAndAnyOtherIsFilteredAsBefore) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(64, 64));
    RenderDevice& gl = engine.Device();
    Texture* picture = nullptr;
    ASSERT_EQ(gl.CreateTexture(16, 16, 2, 0, fmt::A8R8G8B8, pool::Managed, &picture), result::Ok);
    const uint32_t colour = 0xFF468C3Cu;
    const auto paint = [&](bool oneTexelOff) {
        for (uint32_t level = 0; level < 2; ++level) {
            LockedRect box{};
            ASSERT_EQ(picture->LockRect(level, box, 0), result::Ok);
            for (uint32_t y = 0; y < (16u >> level); ++y)
                for (uint32_t x = 0; x < (16u >> level); ++x)
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(box.bits) + y * uint32_t(box.pitch))[x] =
                        oneTexelOff && level == 0 && x == 5 && y == 5 ? 0xFFFFFFFFu : colour;
            picture->UnlockRect(level);
        }
    };
    for (uint32_t state : {samp::MinFilter, samp::MagFilter, samp::MipFilter}) gl.SetSamplerState(0, state, samp::FilterLinear);
    gl.SetTexture(0, picture);
    for (bool oneTexelOff : {false, true, false}) {
        paint(oneTexelOff);
        ASSERT_EQ(gl.Clear(clear::Target, 0xFF000000u, 1.0f, 0), result::Ok);
        ASSERT_EQ(DrawScreenQuad(gl), result::Ok);
        std::vector<uint32_t> pixels;
        ASSERT_EQ(gl.ReadBackBuffer(0, 0, 64, 64, pixels), result::Ok);
        size_t coloured = 0, between = 0;
        for (uint32_t p : pixels) {
            if ((p & 0xFFFFFFu) == (colour & 0xFFFFFFu)) ++coloured;
            else if ((p & 0xFFFFFFu) != 0xFFFFFFu) ++between;
        }
        if (oneTexelOff) {
            EXPECT_GT(between, 0u) << "the white texel blends into its neighbours";
        } else {
            EXPECT_EQ(coloured, pixels.size());
        }
    }
    gl.SetTexture(0, nullptr);
    picture->Release();
}

// Pictures under an opaque one drawn later in the batch leave out what it covers: the frame is the
// one each picture drawn in a batch of its own gives, pixel for pixel.
TEST(GLDevice, PicturesUnderAnOpaqueOneShowTheSameFrameWithoutTheCoveredPixels) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(64, 64));
    RenderDevice& gl = engine.Device();
    // A patterned opaque background, a see-through stripe and an opaque box over both.
    auto picture = [&gl](uint32_t w, uint32_t h, uint32_t (*texel)(uint32_t, uint32_t)) {
        Texture* t = nullptr;
        EXPECT_EQ(gl.CreateTexture(w, h, 1, 0, fmt::A8R8G8B8, pool::Managed, &t), result::Ok);
        LockedRect box{};
        EXPECT_EQ(t->LockRect(0, box, 0), result::Ok);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(box.bits) + y * uint32_t(box.pitch))[x] = texel(x, y);
        t->UnlockRect(0);
        return t;
    };
    Texture* back = picture(64, 64, [](uint32_t x, uint32_t y) { return 0xFF000000u | x * 4 << 16 | y * 4 << 8 | 0x30; });
    Texture* stripe = picture(8, 8, [](uint32_t x, uint32_t) { return (x * 32) << 24 | 0xC02010u; });
    Texture* box = picture(16, 16, [](uint32_t x, uint32_t y) { return 0xFF000000u | (x + y) * 8 << 8 | 0x90; });
    ASSERT_TRUE(box->IsOpaque());
    Sprite* sprite = nullptr;
    ASSERT_EQ(CreateSprite(&gl, &sprite), result::Ok);
    struct Put {
        Texture* texture;
        Rect source;
        float x, y;
    };
    const Put puts[] = {{back, {4, 2, 52, 50}, 3, 5}, {stripe, {0, 0, 8, 8}, 20, 14}, {box, {0, 0, 16, 16}, 16, 10},
                        {box, {2, 2, 14, 14}, 40, 40}};
    // As the interface's layers draw: no depth test.
    gl.SetRenderState(rs::ZEnable, 0);
    std::vector<uint32_t> frames[2];
    for (int apart = 0; apart < 2; ++apart) {
        ASSERT_EQ(gl.Clear(clear::Target, 0xFF000000u, 1.0f, 0), result::Ok);
        if (!apart) ASSERT_EQ(sprite->Begin(sprite::AlphaBlend), result::Ok);
        for (const Put& p : puts) {
            if (apart) ASSERT_EQ(sprite->Begin(sprite::AlphaBlend), result::Ok);
            sprite->SetTransform(Transformation2D(nullptr, nullptr, 0.0f, p.x, p.y));
            ASSERT_EQ(sprite->Draw(p.texture, &p.source, 0xFFFFFFFFu), result::Ok);
            if (apart) ASSERT_EQ(sprite->End(), result::Ok);
        }
        if (!apart) ASSERT_EQ(sprite->End(), result::Ok);
        ASSERT_EQ(gl.ReadBackBuffer(0, 0, 64, 64, frames[apart]), result::Ok);
    }
    size_t differing = 0;
    for (size_t i = 0; i < frames[0].size(); ++i) differing += (frames[0][i] & 0xFFFFFFu) != (frames[1][i] & 0xFFFFFFu);
    EXPECT_EQ(differing, 0u);
    // The box shows its own texels where it lies over the background and the stripe.
    EXPECT_EQ(frames[0][size_t(10 + 5) * 64 + 16 + 5] & 0xFFFFFFu, uint32_t(5 + 5) * 8 << 8 | 0x90u);
    sprite->Release();
    for (Texture* t : {back, stripe, box}) t->Release();
}

// A white picture laid one to one from an opaque part of an atlas that has see-through texels elsewhere
// is drawn without blending, the same pixels as blended; a part with one see-through texel still blends.
TEST(GLDevice, OpaquePartsOfAnAtlasDrawUnblendedWithTheSamePixels) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(64, 64));
    RenderDevice& gl = engine.Device();
    Texture* atlas = nullptr;
    ASSERT_EQ(gl.CreateTexture(80, 16, 1, 0, fmt::A8R8G8B8, pool::Managed, &atlas), result::Ok);
    LockedRect box{};
    ASSERT_EQ(atlas->LockRect(0, box, 0), result::Ok);
    // Opaque left of x 40 but for one texel at (70, 3) beyond it; half see-through from x 40 on.
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 80; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(box.bits) + y * uint32_t(box.pitch))[x] =
                (x < 40 || (x == 70 && y == 3) ? 0xFF000000u : 0x80000000u) | x * 3 << 16 | y * 9 << 8 | 0x40;
    atlas->UnlockRect(0);
    EXPECT_FALSE(atlas->IsOpaque());
    // The rectangles asked: opaque, across the edge, outside the picture, empty.
    EXPECT_TRUE(atlas->IsOpaqueIn(0, 0, 40, 16));
    EXPECT_TRUE(atlas->IsOpaqueIn(39, 15, 40, 16));
    EXPECT_FALSE(atlas->IsOpaqueIn(0, 0, 41, 16));
    EXPECT_TRUE(atlas->IsOpaqueIn(70, 3, 71, 4));
    EXPECT_FALSE(atlas->IsOpaqueIn(69, 3, 71, 4));
    EXPECT_FALSE(atlas->IsOpaqueIn(0, 0, 81, 16));
    EXPECT_FALSE(atlas->IsOpaqueIn(5, 5, 5, 9));
    Sprite* sprite = nullptr;
    ASSERT_EQ(CreateSprite(&gl, &sprite), result::Ok);
    gl.SetRenderState(rs::ZEnable, 0);
    struct Case {
        Rect source;
        bool blended;
    };
    for (const Case& c : {Case{{4, 2, 36, 14}, false}, Case{{60, 0, 76, 16}, true}}) {
        ASSERT_EQ(gl.Clear(clear::Target, 0xFF2060A0u, 1.0f, 0), result::Ok);
        gl.SetCounting(true);
        gl.TakeCounts();
        ASSERT_EQ(sprite->Begin(sprite::AlphaBlend), result::Ok);
        sprite->SetTransform(Transformation2D(nullptr, nullptr, 0.0f, 10.0f, 20.0f));
        ASSERT_EQ(sprite->Draw(atlas, &c.source, 0xFFFFFFFFu), result::Ok);
        ASSERT_EQ(sprite->End(), result::Ok);
        const DrawCounts counts = gl.TakeCounts();
        gl.SetCounting(false);
        EXPECT_EQ(counts.draws, 1u);
        EXPECT_EQ(counts.blendedPixels > 0, c.blended);
        std::vector<uint32_t> pixels;
        ASSERT_EQ(gl.ReadBackBuffer(0, 0, 64, 64, pixels), result::Ok);
        const uint32_t w = uint32_t(c.source.right - c.source.left), h = uint32_t(c.source.bottom - c.source.top);
        size_t wrong = 0;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const uint32_t tx = uint32_t(c.source.left) + x, ty = uint32_t(c.source.top) + y;
                const bool opaque = tx < 40 || (tx == 70 && ty == 3);
                const uint32_t texel = tx * 3 << 16 | ty * 9 << 8 | 0x40, below = 0x2060A0u;
                // Half alpha over the clear colour, channel by channel (within one step of rounding).
                uint32_t want = texel;
                if (!opaque) {
                    want = 0;
                    for (int shift : {0, 8, 16}) {
                        const uint32_t a = (texel >> shift) & 0xFF, b = (below >> shift) & 0xFF;
                        want |= ((a * 128 + b * 127 + 127) / 255) << shift;
                    }
                }
                const uint32_t got = pixels[size_t(20 + y) * 64 + 10 + x] & 0xFFFFFFu;
                bool near = true;
                for (int shift : {0, 8, 16})
                    near = near && std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) <= (opaque ? 0 : 1);
                wrong += !near;
            }
        EXPECT_EQ(wrong, 0u) << "source from x " << c.source.left;
    }
    sprite->Release();
    atlas->Release();
}

// An opaque picture under full vertex alpha draws unblended with the same pixels; a see-through one,
// a faded colour or a scaled picture with lower levels still blend.
TEST(GLDevice, AnOpaquePictureDrawsUnblendedWithThePixelsBlendingGave) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(64, 64));
    RenderDevice& gl = engine.Device();
    auto picture = [&gl](uint32_t levels, uint32_t alpha) {
        Texture* t = nullptr;
        EXPECT_EQ(gl.CreateTexture(16, 16, levels, 0, fmt::A8R8G8B8, pool::Managed, &t), result::Ok);
        for (uint32_t level = 0; level < levels; ++level) {
            LockedRect box{};
            EXPECT_EQ(t->LockRect(level, box, 0), result::Ok);
            const uint32_t side = 16u >> level;
            for (uint32_t y = 0; y < side; ++y)
                for (uint32_t x = 0; x < side; ++x)
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(box.bits) + y * uint32_t(box.pitch))[x] =
                        alpha << 24 | (x * 16) << 16 | (y * 16) << 8 | 0x40u;
            t->UnlockRect(level);
        }
        return t;
    };
    Texture* opaque = picture(1, 0xFF);
    Texture* seeThrough = picture(1, 0x80);
    Texture* levelled = picture(2, 0xFF);
    Sprite* sprite = nullptr;
    ASSERT_EQ(CreateSprite(&gl, &sprite), result::Ok);
    gl.SetRenderState(rs::ZEnable, 0);
    struct Case {
        Texture* texture;
        uint32_t colour;
        float scale;
        bool blended;
    } cases[] = {{opaque, 0xFFFFFFFFu, 1.0f, false}, {opaque, 0xFF808080u, 1.0f, false}, {opaque, 0xFFFFFFFFu, 2.0f, false},
                 {seeThrough, 0xFFFFFFFFu, 1.0f, true}, {opaque, 0xC0FFFFFFu, 1.0f, true}, {levelled, 0xFFFFFFFFu, 2.0f, true}};
    for (const Case& c : cases) {
        ASSERT_EQ(gl.Clear(clear::Target, 0xFF204060u, 1.0f, 0), result::Ok);
        gl.SetCounting(true);
        gl.TakeCounts();
        ASSERT_EQ(sprite->Begin(sprite::AlphaBlend), result::Ok);
        const float scaling[2] = {c.scale, c.scale};
        sprite->SetTransform(Transformation2D(scaling, nullptr, 0.0f, 8.0f, 8.0f));
        const Rect all{0, 0, 16, 16};
        ASSERT_EQ(sprite->Draw(c.texture, &all, c.colour), result::Ok);
        ASSERT_EQ(sprite->End(), result::Ok);
        const DrawCounts counts = gl.TakeCounts();
        gl.SetCounting(false);
        EXPECT_EQ(counts.blendedPixels != 0, c.blended) << c.colour << " " << c.scale;
        if (c.scale != 1.0f) continue;
        std::vector<uint32_t> frame;
        ASSERT_EQ(gl.ReadBackBuffer(0, 0, 64, 64, frame), result::Ok);
        // Texel (5, 3) at pixel (13, 11), under the colour and blended over the clear as blending gives.
        const uint32_t texel = (c.texture == seeThrough ? 0x80u : 0xFFu) << 24 | (5 * 16) << 16 | (3 * 16) << 8 | 0x40u;
        const uint32_t a = ((texel >> 24) * (c.colour >> 24) + 127) / 255;
        auto channel = [&](int shift, uint32_t under) {
            const uint32_t lit = (((texel >> shift) & 0xFF) * ((c.colour >> shift) & 0xFF) + 127) / 255;
            return (lit * a + under * (255 - a) + 127) / 255;
        };
        const uint32_t want = channel(16, 0x20) << 16 | channel(8, 0x40) << 8 | channel(0, 0x60);
        const uint32_t got = frame[size_t(11) * 64 + 13] & 0xFFFFFFu;
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), 1) << std::hex << got << " " << want;
    }
    sprite->Release();
    for (Texture* t : {opaque, seeThrough, levelled}) t->Release();
}

// A font whose atlas fills up in the middle of a sprite batch starts it over: the glyphs already
// waiting in the batch still show as they were laid out.
TEST(GLDevice, GlyphsWaitingInABatchSurviveTheirFontsAtlasStartingOver) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(640, 240));
    RenderDevice& gl = engine.Device();
    FontDesc desc;
    desc.height = 120;  // about 30 capitals fill the atlas
    desc.face = "DejaVu Sans";
    Font* font = nullptr;
    ASSERT_TRUE(Succeeded(CreateFont(desc, &font)));
    Sprite* sprite = nullptr;
    ASSERT_EQ(CreateSprite(&gl, &sprite), result::Ok);
    const auto draw = [&](bool crowd) {
        EXPECT_EQ(gl.Clear(clear::Target, 0xFF000000u, 1.0f, 0), result::Ok);
        EXPECT_EQ(sprite->Begin(sprite::AlphaBlend), result::Ok);
        Rect first{0, 0, 640, 120};
        font->DrawSpriteText(sprite, u"ABCDEFGH", first, 0, 0xFFFFFFFFu);
        if (crowd) {
            Rect second{0, 120, 640, 240};
            font->DrawSpriteText(sprite, u"IJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", second, 0,
                                 0xFFFFFFFFu);
        }
        EXPECT_EQ(sprite->End(), result::Ok);
        std::vector<uint32_t> pixels;
        EXPECT_EQ(gl.ReadBackBuffer(0, 0, 640, 120, pixels), result::Ok);
        return pixels;
    };
    const std::vector<uint32_t> alone = draw(false);
    EXPECT_GT(std::count_if(alone.begin(), alone.end(), [](uint32_t p) { return (p & 0xFFFFFFu) == 0xFFFFFFu; }), 1000);
    EXPECT_EQ(draw(true), alone);
    sprite->Release();
    font->Release();
}

// A text's copies laid out once (a name's outline and the name, a shadow) give the pixels of each
// copy drawn on its own: centred, wrapped over two lines and clipped by its rectangle.
TEST(GLDevice, ATextsCopiesLaidOutOnceShowTheSameAsEachDrawnAlone) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(160, 80));
    RenderDevice& gl = engine.Device();
    FontDesc desc;
    desc.height = 14;
    desc.face = "DejaVu Sans";
    Font* font = nullptr;
    ASSERT_TRUE(Succeeded(CreateFont(desc, &font)));
    Sprite* sprite = nullptr;
    ASSERT_EQ(CreateSprite(&gl, &sprite), result::Ok);
    const Font::TextCopy copies[] = {{-1, -1, 0x88000000u}, {1, -1, 0x88000000u}, {-1, 1, 0x88000000u},
                                     {1, 1, 0x88000000u},   {2, 2, 0xFF204080u},   {0, 0, 0xFFF0E060u}};
    const auto draw = [&](bool once) {
        EXPECT_EQ(gl.Clear(clear::Target, 0xFF406080u, 1.0f, 0), result::Ok);
        EXPECT_EQ(sprite->Begin(sprite::AlphaBlend), result::Ok);
        const uint32_t format = dt::Center | dt::WordBreak;
        Rect rect{10, 8, 110, 60};
        if (once) {
            font->DrawSpriteTextCopies(sprite, u"Wren of the far hills", rect, format, copies, std::size(copies));
        } else {
            for (const Font::TextCopy& c : copies) {
                Rect moved{rect.left + c.dx, rect.top + c.dy, rect.right + c.dx, rect.bottom + c.dy};
                font->DrawSpriteText(sprite, u"Wren of the far hills", moved, format, c.colour);
            }
        }
        EXPECT_EQ(sprite->End(), result::Ok);
        std::vector<uint32_t> pixels;
        EXPECT_EQ(gl.ReadBackBuffer(0, 0, 160, 80, pixels), result::Ok);
        return pixels;
    };
    const std::vector<uint32_t> alone = draw(false);
    EXPECT_GT(std::count_if(alone.begin(), alone.end(), [](uint32_t p) { return (p & 0xFFFFFFu) != 0x406080u; }), 300);
    EXPECT_EQ(draw(true), alone);
    sprite->Release();
    font->Release();
}

// The engine's own effect files, as the data folder gets them.
std::string EffectSource(const std::string& file) {
    std::ifstream in(std::string(KAVEL_SOURCE_DIR) + "/data/shaders/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every effect file of the data folder parses and its pass programs compile on the GL device;
// the mesh, water, sky and shadow passes have programs of their own.
TEST(GLDevice, EveryEffectFileCompilesItsPassPrograms) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(64, 64));
    RenderDevice& gl = engine.Device();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(KAVEL_SOURCE_DIR) + "/data/shaders")) {
        const std::string name = entry.path().filename().string();
        ShaderEffect effect(1);
        std::string error;
        ASSERT_TRUE(effect.Parse(EffectSource(name), error)) << name << ": " << error;
        EXPECT_TRUE(effect.CompilePrograms(&gl, error)) << name << ": " << error;
        ++files;
    }
    EXPECT_GE(files, 25);
    const uint32_t before = gl.GetPixelProgram();
    for (const char* name : {"skinningvertexonly.fx", "skinningdiffusespecularreflectionlights.fx",
                             "skinningalphanolight.fx", "LightMap.fx", "nolightmapwithlight.fx",
                             "skinningprojectshadow.fx", "projectshadowrender.fx", "StaticProjectShadow.fx",
                             "water.fx", "litdome.fx"}) {
        ShaderEffect effect(1);
        effect.SetDevice(&gl);
        std::string error;
        ASSERT_TRUE(effect.Parse(EffectSource(name), error) && effect.CompilePrograms(&gl, error)) << error;
        effect.BeginTechnique("DM1");
        EXPECT_NE(gl.GetPixelProgram(), 0u) << name;
        effect.EndTechnique();
    }
    EXPECT_EQ(gl.GetPixelProgram(), before);
}

// A figure drawn without culling shows the same pixels when its triangles facing the eye come first
// (the depth test then drops its far side before shading it): two boxes through one another, so that
// its own triangles hide one another, lit by the figures' program and turned to many sides.
TEST(GLDevice, AFiguresTrianglesFacingTheEyeFirstShowTheSamePixels) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(96, 96));
    RenderDevice& gl = engine.Device();
    ShaderEffect effect(3);
    effect.SetDevice(&gl);
    std::string error;
    ASSERT_TRUE(effect.Parse(EffectSource("skinningdiffusespecularreflectionlights.fx"), error) &&
                effect.CompilePrograms(&gl, error)) << error;
    kit::SkinnedBox figure = kit::MakeSkinnedBox(Vector3(0, 0, 0), 1.0f, 0);
    const kit::SkinnedBox arm = kit::MakeSkinnedBox(Vector3(0.8f, 0.6f, 0.3f), 0.7f, 1, 24);
    figure.vertices.insert(figure.vertices.end(), arm.vertices.begin(), arm.vertices.end());
    figure.indices.insert(figure.indices.end(), arm.indices.begin(), arm.indices.end());
    const uint32_t vertexCount = 48, indexCount = 72;
    VertexBuffer* vertices = nullptr;
    IndexBuffer* own = nullptr;
    IndexBuffer* reordered = nullptr;
    ASSERT_EQ(gl.CreateVertexBuffer(uint32_t(figure.vertices.size()), usage::WriteOnly, 0, pool::Managed, &vertices), result::Ok);
    ASSERT_EQ(gl.CreateIndexBuffer(indexCount * 2, usage::WriteOnly, fmt::Index16, pool::Managed, &own), result::Ok);
    ASSERT_EQ(gl.CreateIndexBuffer(indexCount * 2, usage::WriteOnly, fmt::Index16, pool::Managed, &reordered), result::Ok);
    const auto fill = [](auto* buffer, const void* data, size_t bytes) {
        void* room = nullptr;
        ASSERT_EQ(buffer->Lock(0, uint32_t(bytes), &room, 0), result::Ok);
        std::memcpy(room, data, bytes);
        buffer->Unlock();
    };
    fill(vertices, figure.vertices.data(), figure.vertices.size());
    fill(own, figure.indices.data(), figure.indices.size() * 2);
    const VertexElement layout[] = {{0, decltype_::Float3, declusage::Position, 0},  {12, decltype_::Color, declusage::Color, 0},
                                    {16, decltype_::Float3, declusage::Normal, 0},   {28, decltype_::Float3, declusage::Tangent, 0},
                                    {40, decltype_::Float2, declusage::TexCoord, 0}, {48, decltype_::Color, declusage::BlendIndices, 0},
                                    {52, decltype_::Float4, declusage::BlendWeight, 0}};
    ASSERT_EQ(gl.SetVertexDeclaration(layout, 7), result::Ok);
    ASSERT_EQ(gl.SetStreamSource(0, vertices, 0, 68), result::Ok);
    const auto value = [&effect](const char* name, float x, float y, float z, float w) {
        const float v[4] = {x, y, z, w};
        effect.SetValue(ShaderEffect::RegistryKey(name), v, 1);
    };
    value("gTFactor", 1, 1, 1, 1);
    value("lights.vDir", 0.3f, -0.8f, 0.5f, 0);
    value("lights.vDiffuse", 1, 1, 1, 1);
    value("material.specular", 1, 1, 1, 1);
    value("material.power", 8, 0, 0, 0);
    gl.SetTexture(0, nullptr);
    gl.SetTexture(1, nullptr);
    gl.SetRenderState(rs::Lighting, 0);
    gl.SetRenderState(rs::FogEnable, 0);
    gl.SetRenderState(rs::AlphaTestEnable, 0);
    gl.SetRenderState(rs::AlphaBlendEnable, 0);
    gl.SetRenderState(rs::CullMode, cull::None);
    gl.SetRenderState(rs::IndexedVertexBlendEnable, 1);
    gl.SetTransform(ts::View, Matrix4::Identity());
    gl.SetTransform(ts::Projection, PerspectiveFovLH(0.9f, 1.0f, 1.0f, 100.0f));
    effect.BeginTechnique("DM1");
    ASSERT_EQ(gl.GetRenderState(rs::ZFunc), cmp::LessEqual);
    const auto draw = [&](IndexBuffer* indices, std::vector<uint32_t>& pixels) {
        ASSERT_EQ(gl.Clear(clear::Target | clear::ZBuffer, 0xFF102030u, 1.0f, 0), result::Ok);
        gl.SetIndices(indices);
        ASSERT_EQ(gl.DrawIndexedPrimitive(prim::TriangleList, 0, 0, vertexCount, 0, indexCount / 3), result::Ok);
        ASSERT_EQ(gl.ReadBackBuffer(0, 0, 96, 96, pixels), result::Ok);
    };
    std::vector<uint32_t> before, after;
    // The program's own variant for this state comes after some draws: both orders draw through it.
    for (int warm = 0; warm < 40; ++warm) ASSERT_NO_FATAL_FAILURE(draw(own, before));
    int changed = 0, outline = 0;
    size_t kept = 0;
    for (int turn = 0; turn < 48; ++turn) {
        const float yaw = 0.37f * float(turn), pitch = 0.53f * float(turn % 7) - 1.5f, roll = 0.21f * float(turn % 5);
        const Matrix4 place = RotationYawPitchRoll(yaw, pitch, roll) * Translation(0.3f, -0.2f, 5.0f);
        // The arm bent a little away from the body, as a pose would.
        const Matrix4 palette[2] = {place, RotationX(0.05f * float(turn % 3)) * place};
        for (uint32_t k = 0; k < 2; ++k) gl.SetTransform(ts::WorldMatrix(k), palette[k]);
        std::vector<uint16_t> order;
        ASSERT_TRUE(ShaderMesh::FacingFirst(figure.vertices.data(), vertexCount, ShaderMesh::SkinnedLayout{68, 16, 48, 52},
                                            figure.indices.data(), indexCount, palette, 2, Vector3(0, 0, 0), order));
        changed += order != figure.indices;
        fill(reordered, order.data(), order.size() * 2);
        ASSERT_NO_FATAL_FAILURE(draw(own, before));
        ASSERT_NO_FATAL_FAILURE(draw(reordered, after));
        ASSERT_GT(std::count_if(before.begin(), before.end(), [](uint32_t p) { return (p & 0xFFFFFFu) != 0x102030u; }), 500)
            << "turn " << turn;
        ASSERT_EQ(before, after) << "turn " << turn;
        // Only the sides whose front the eye sees (each box closed, the arm's reaching into the body):
        // the same pixels from about half the triangles, but for a pixel now and then on the outline,
        // where a far side drawn after the near one had taken it by the depth's last bit.
        std::vector<uint8_t> placed;
        ASSERT_TRUE(ShaderMesh::SkinInto(figure.vertices.data(), vertexCount, ShaderMesh::SkinnedLayout{68, 16, 48, 52},
                                         palette, 2, placed));
        std::vector<uint16_t> front;
        ASSERT_TRUE(ShaderMesh::FrontSides(placed.data(), vertexCount, 68, figure.indices, Vector3(0, 0, 0), front));
        ASSERT_LT(front.size(), figure.indices.size());
        kept += front.size();
        front.resize(indexCount, front.back());  // the draw's count: repeats of the last index draw nothing
        fill(reordered, front.data(), front.size() * 2);
        ASSERT_NO_FATAL_FAILURE(draw(reordered, after));
        int differ = 0;
        for (size_t i = 0; i < before.size(); ++i) differ += before[i] != after[i];
        ASSERT_LE(differ, 2) << "turn " << turn << ", front sides only";
        outline += differ;
    }
    EXPECT_GE(changed, 40);
    EXPECT_LT(kept, size_t(48) * indexCount * 6 / 10);
    EXPECT_LE(outline, 8);
    effect.EndTechnique();
    gl.SetRenderState(rs::IndexedVertexBlendEnable, 0);
    gl.SetIndices(nullptr);
    gl.SetStreamSource(0, nullptr, 0, 0);
    gl.SetVertexDeclaration(nullptr, 0);
    vertices->Release();
    own->Release();
    reordered->Release();
}

// Figures batched into one draw (each skinned on the processor by its own palette, drawn through an
// identity palette) show the pixels their own draws show: three two-bone figures, lit by the figures'
// program, drawn one by one through their palettes and then as one batch, at many poses and places;
// a vertex naming a bone outside its palette leaves the batch as it was.
TEST(GLDevice, FiguresSkinnedOnTheProcessorIntoOneDrawShowTheirOwnPixels) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(96, 96));
    RenderDevice& gl = engine.Device();
    ShaderEffect effect(3);
    effect.SetDevice(&gl);
    std::string error;
    ASSERT_TRUE(effect.Parse(EffectSource("skinningdiffusespecularreflectionlights.fx"), error) &&
                effect.CompilePrograms(&gl, error)) << error;
    // A body on bone 0 and an arm on bone 1, its vertices weighed between the two.
    kit::SkinnedBox figure = kit::MakeSkinnedBox(Vector3(0, 0, 0), 0.6f, 0);
    const kit::SkinnedBox arm = kit::MakeSkinnedBox(Vector3(0.6f, 0.4f, 0.2f), 0.4f, 1, 24);
    figure.vertices.insert(figure.vertices.end(), arm.vertices.begin(), arm.vertices.end());
    figure.indices.insert(figure.indices.end(), arm.indices.begin(), arm.indices.end());
    constexpr uint32_t kStride = 68, kVertices = 48, kIndices = 72, kFigures = 3;
    for (uint32_t v = 24; v < kVertices; v += 2) {
        uint8_t* at = figure.vertices.data() + size_t(v) * kStride;
        const uint8_t bones[4] = {1, 0, 0, 0};
        const float weights[4] = {0.75f, 0.25f, 0.0f, 0.0f};
        std::memcpy(at + 48, bones, sizeof bones);
        std::memcpy(at + 52, weights, sizeof weights);
    }
    const ShaderMesh::SkinnedLayout layout{kStride, 16, 48, 52};
    VertexBuffer* vertices = nullptr;
    IndexBuffer* indices = nullptr;
    ASSERT_EQ(gl.CreateVertexBuffer(kVertices * kStride * kFigures, usage::WriteOnly, 0, pool::Managed, &vertices), result::Ok);
    ASSERT_EQ(gl.CreateIndexBuffer(kIndices * 2 * kFigures, usage::WriteOnly, fmt::Index16, pool::Managed, &indices), result::Ok);
    const auto fill = [](auto* buffer, const void* data, size_t bytes) {
        void* room = nullptr;
        ASSERT_EQ(buffer->Lock(0, uint32_t(bytes), &room, 0), result::Ok);
        std::memcpy(room, data, bytes);
        buffer->Unlock();
    };
    const VertexElement elements[] = {{0, decltype_::Float3, declusage::Position, 0},  {12, decltype_::Color, declusage::Color, 0},
                                      {16, decltype_::Float3, declusage::Normal, 0},   {28, decltype_::Float3, declusage::Tangent, 0},
                                      {40, decltype_::Float2, declusage::TexCoord, 0}, {48, decltype_::Color, declusage::BlendIndices, 0},
                                      {52, decltype_::Float4, declusage::BlendWeight, 0}};
    ASSERT_EQ(gl.SetVertexDeclaration(elements, 7), result::Ok);
    ASSERT_EQ(gl.SetStreamSource(0, vertices, 0, kStride), result::Ok);
    gl.SetIndices(indices);
    const auto value = [&effect](const char* name, float x, float y, float z, float w) {
        const float v[4] = {x, y, z, w};
        effect.SetValue(ShaderEffect::RegistryKey(name), v, 1);
    };
    value("gTFactor", 1, 1, 1, 1);
    value("lights.vDir", 0.3f, -0.8f, 0.5f, 0);
    value("lights.vDiffuse", 1, 1, 1, 1);
    value("material.specular", 1, 1, 1, 1);
    value("material.power", 8, 0, 0, 0);
    gl.SetTexture(0, nullptr);
    gl.SetTexture(1, nullptr);
    gl.SetRenderState(rs::Lighting, 0);
    gl.SetRenderState(rs::FogEnable, 0);
    gl.SetRenderState(rs::AlphaTestEnable, 0);
    gl.SetRenderState(rs::AlphaBlendEnable, 0);
    gl.SetRenderState(rs::CullMode, cull::None);
    gl.SetRenderState(rs::IndexedVertexBlendEnable, 1);
    gl.SetTransform(ts::View, Matrix4::Identity());
    gl.SetTransform(ts::Projection, PerspectiveFovLH(0.9f, 1.0f, 1.0f, 100.0f));
    effect.BeginTechnique("DM1");
    const auto counted = [](const std::vector<uint32_t>& p) {
        return std::count_if(p.begin(), p.end(), [](uint32_t c) { return (c & 0xFFFFFFu) != 0x102030u; });
    };
    std::vector<uint32_t> alone, batched;
    int compared = 0;
    for (int turn = 0; turn < 24; ++turn) {
        Matrix4 palettes[kFigures][2];
        for (uint32_t f = 0; f < kFigures; ++f) {
            const float yaw = 0.41f * float(turn) + 1.3f * float(f), pitch = 0.37f * float((turn + int(f)) % 5) - 0.7f;
            const Matrix4 place = RotationYawPitchRoll(yaw, pitch, 0.2f) *
                                  Translation(1.1f * float(f) - 1.1f, 0.25f * float(f % 2), 5.0f + 0.6f * float(f));
            palettes[f][0] = place;
            palettes[f][1] = RotationZ(0.1f * float(turn % 4)) * Translation(0.0f, 0.05f, 0.0f) * place;
        }
        for (int warm = 0; warm < (turn == 0 ? 40 : 1); ++warm) {
            // Each figure its own draw through its palette.
            ASSERT_EQ(gl.Clear(clear::Target | clear::ZBuffer, 0xFF102030u, 1.0f, 0), result::Ok);
            fill(vertices, figure.vertices.data(), figure.vertices.size());
            fill(indices, figure.indices.data(), figure.indices.size() * 2);
            for (uint32_t f = 0; f < kFigures; ++f) {
                for (uint32_t k = 0; k < 2; ++k) gl.SetTransform(ts::WorldMatrix(k), palettes[f][k]);
                ASSERT_EQ(gl.DrawIndexedPrimitive(prim::TriangleList, 0, 0, kVertices, 0, kIndices / 3), result::Ok);
            }
            ASSERT_EQ(gl.ReadBackBuffer(0, 0, 96, 96, alone), result::Ok);
            // All of them in one draw through the identity.
            std::vector<uint8_t> skinned;
            std::vector<uint16_t> all;
            for (uint32_t f = 0; f < kFigures; ++f) {
                ASSERT_TRUE(ShaderMesh::SkinInto(figure.vertices.data(), kVertices, layout, palettes[f], 2, skinned));
                for (uint16_t i : figure.indices) all.push_back(uint16_t(i + f * kVertices));
            }
            ASSERT_EQ(gl.Clear(clear::Target | clear::ZBuffer, 0xFF102030u, 1.0f, 0), result::Ok);
            fill(vertices, skinned.data(), skinned.size());
            fill(indices, all.data(), all.size() * 2);
            gl.SetTransform(ts::WorldMatrix(0), Matrix4::Identity());
            ASSERT_EQ(gl.DrawIndexedPrimitive(prim::TriangleList, 0, 0, kVertices * kFigures, 0, kIndices * kFigures / 3),
                      result::Ok);
            ASSERT_EQ(gl.ReadBackBuffer(0, 0, 96, 96, batched), result::Ok);
        }
        ASSERT_GT(counted(alone), 900) << "turn " << turn;
        // The same pixels but where the processor's and the vertex stage's rounding put an edge a
        // pixel apart, and never a colour step larger than that rounding.
        int differing = 0;
        for (size_t i = 0; i < alone.size(); ++i) {
            if (alone[i] == batched[i]) continue;
            ++differing;
            int step = 0;
            for (int shift : {16, 8, 0})
                step = std::max(step, std::abs(int((alone[i] >> shift) & 0xFF) - int((batched[i] >> shift) & 0xFF)));
            const bool edge = (alone[i] & 0xFFFFFFu) == 0x102030u || (batched[i] & 0xFFFFFFu) == 0x102030u;
            EXPECT_TRUE(edge || step <= 2) << "turn " << turn << " pixel " << i << std::hex << " " << alone[i] << " " << batched[i];
        }
        EXPECT_LE(differing, counted(alone) / 100) << "turn " << turn;
        ++compared;
    }
    EXPECT_EQ(compared, 24);
    // A bone the palette does not hold: nothing is appended.
    const Matrix4 onlyOne = Matrix4::Identity();
    std::vector<uint8_t> out(3, 7);
    EXPECT_FALSE(ShaderMesh::SkinInto(figure.vertices.data(), kVertices, layout, &onlyOne, 1, out));
    EXPECT_EQ(out, std::vector<uint8_t>(3, 7));
    effect.EndTechnique();
    gl.SetRenderState(rs::IndexedVertexBlendEnable, 0);
    gl.SetIndices(nullptr);
    gl.SetStreamSource(0, nullptr, 0, 0);
    gl.SetVertexDeclaration(nullptr, 0);
    vertices->Release();
    indices->Release();
}

// The receivers' program lays the shadow picture (bound through the pass's sampler) only where
// their coordinates fall inside it; the sky's program colours the dome as the daylight model does.
TEST(GLDevice, ShadowReceiverAndSkyProgramsDrawWhatTheirModelsSay) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(64, 64));
    RenderDevice& gl = engine.Device();
    gl.SetRenderState(rs::ZEnable, 0);
    gl.SetRenderState(rs::CullMode, cull::None);
    gl.SetRenderState(rs::FogEnable, 0);
    gl.SetFVF(0x144);
    std::vector<uint32_t> pixels;

    Texture* shadow = nullptr;
    ASSERT_EQ(gl.CreateTexture(2, 2, 1, 0, fmt::A8R8G8B8, 1, &shadow), result::Ok);
    LockedRect texels{};
    ASSERT_EQ(shadow->LockRect(0, texels, 0), result::Ok);
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 2; ++k) {
            const uint32_t dark = 0xFF202020u;
            std::memcpy(static_cast<uint8_t*>(texels.bits) + i * texels.pitch + k * 4, &dark, 4);
        }
    shadow->UnlockRect(0);
    {
        ShaderEffect receivers(21);
        receivers.SetDevice(&gl);
        std::string error;
        ASSERT_TRUE(receivers.Parse(EffectSource("projectshadowrender.fx"), error) &&
                    receivers.CompilePrograms(&gl, error)) << error;
        receivers.SetTexture(ShaderEffect::ParameterOf("Tex0"), shadow);
        gl.SetTexture(0, nullptr);
        ASSERT_EQ(gl.Clear(clear::Target | clear::ZBuffer, 0xFFC0C0C0u, 1.0f, 0), result::Ok);
        receivers.BeginTechnique("DM1");
        // u runs from -0.5 at the left edge to 1.5 at the right.
        const ScreenVertex quad[4] = {{0, 0, 0.5f, 1, ~0u, -0.5f, 0}, {64, 0, 0.5f, 1, ~0u, 1.5f, 0},
                                      {0, 64, 0.5f, 1, ~0u, -0.5f, 1}, {64, 64, 0.5f, 1, ~0u, 1.5f, 1}};
        ASSERT_EQ(gl.DrawPrimitiveUP(prim::TriangleStrip, 2, quad, sizeof(ScreenVertex)), result::Ok);
        receivers.EndTechnique();
        ASSERT_EQ(gl.ReadBackBuffer(0, 32, 64, 1, pixels), result::Ok);
        EXPECT_EQ(pixels[4] & 0xFFFFFFu, 0xC0C0C0u);   // left of the picture: no shadow
        EXPECT_EQ(pixels[32] & 0xFFFFFFu, 0x202020u);  // inside it
        EXPECT_EQ(pixels[60] & 0xFFFFFFu, 0xC0C0C0u);  // right of it
    }
    gl.SetTexture(0, nullptr);
    shadow->Release();

    // Pre-transformed vertices look along +z: with the zenith tilted to (0, 1, 1) the view is 45
    // degrees from it; the sun 60 degrees from the zenith, off to the side.
    PreethamSkyModel model(engine.root.get());
    model.SetSun(1.0471976, 0.0);
    ShaderEffect sky(10);
    sky.SetDevice(&gl);
    std::string error;
    ASSERT_TRUE(sky.Parse(EffectSource("litdome.fx"), error) && sky.CompilePrograms(&gl, error)) << error;
    const auto set = [&sky](const char* name, const float* values, int32_t vectors) {
        sky.SetValue(ShaderEffect::RegistryKey(name), values, vectors);
    };
    const float theta = model.GetThetaSun(), c = std::cos(theta);
    const float h = std::sqrt(0.5f);
    const float sun[4] = {std::sin(theta), c * h, c * h, 0.0f}, thetaSun[4] = {theta, c * c, 0, 0};
    const float zenith[4] = {0, h, h, 0};
    const float zenithColour[4] = {model.GetZenithX(), model.GetZenithY(), model.GetZenithLuminance(), 0};
    set("gPreetham.a_sunDirection", sun, 1);
    set("gPreetham.a_thetaSun", thetaSun, 1);
    set("gPreetham.a_zenithDirection", zenith, 1);
    set("gPreetham.a_zenithColor", zenithColour, 1);
    const char* letters[5] = {"gPreetham.a_A", "gPreetham.a_B", "gPreetham.a_C", "gPreetham.a_D", "gPreetham.a_E"};
    for (int letter = 0; letter < 5; ++letter) {
        const float v[4] = {float(model.GetPerez()[0][letter]), float(model.GetPerez()[1][letter]),
                            float(model.GetPerez()[2][letter]), 0};
        set(letters[letter], v, 1);
    }
    set("gPreetham.a_colorConvMat", &model.GetColourConversion().m[0][0], 4);
    const float exposure[4] = {model.GetExposure(), 0, 0, 0};
    set("gPreetham.a_exposure", exposure, 1);
    ASSERT_EQ(gl.Clear(clear::Target | clear::ZBuffer, 0xFFC0C0C0u, 1.0f, 0), result::Ok);
    sky.BeginTechnique("DM1");
    ASSERT_EQ(gl.DrawPrimitiveUP(prim::TriangleStrip, 2, kScreenQuad, sizeof(ScreenVertex)), result::Ok);
    sky.EndTechnique();
    ASSERT_EQ(gl.ReadBackBuffer(32, 32, 1, 1, pixels), result::Ok);
    float rgb[3];
    model.SkyColour(0.7853982f, std::acos(sun[2]), rgb);
    // The model's own exponential is a fast approximation: a few steps of difference are its.
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(int((pixels[0] >> (16 - 8 * channel)) & 0xFF), int(rgb[channel] * 255.0f + 0.5f), 10)
            << "channel " << channel;
    EXPECT_GT(pixels[0] & 0xFF, (pixels[0] >> 16) & 0xFF);  // a blue sky, not a red one
    // The dome lies behind everything drawn after it, whatever its own depth: a green quad deeper
    // than it shows (the mirrored ground of the water's picture, seen through a nearer far plane).
    ScreenVertex deeper[4];
    for (int v = 0; v < 4; ++v) deeper[v] = kScreenQuad[v], deeper[v].z = 0.9f, deeper[v].colour = 0xFF00FF00u;
    gl.SetTexture(0, nullptr);
    gl.SetRenderState(rs::ZEnable, 1);
    gl.SetRenderState(rs::ZFunc, cmp::LessEqual);
    ASSERT_EQ(gl.DrawPrimitiveUP(prim::TriangleStrip, 2, deeper, sizeof(ScreenVertex)), result::Ok);
    ASSERT_EQ(gl.ReadBackBuffer(32, 32, 1, 1, pixels), result::Ok);
    EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0x00FF00u);
}

// The start screen is drawn by a loading thread while the main thread still draws into texture
// targets. A pass begun during the other thread's frame waits for that frame's end, draws into its
// texture alone and gives the window back, so the main thread's next frame reaches the window.
TEST(GLDevice, ATexturePassDuringAnotherThreadsFrameWaitsAndGivesTheWindowBack) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    void* window = OpenGLTestWindow(320, 240);
    ASSERT_NE(window, nullptr);
    {
        kit::ScriptedClock clock;
        Nuvor3D root;
        ASSERT_TRUE(InitOnGLDevice(root, window));
        NuvorDevice& dev = *root.GetDevice();
        RenderDevice& gl = *dev.GetD3DDevice();
        RenderToSurface* pass = nullptr;
        ASSERT_EQ(CreateRenderToSurface(&gl, 64, 64, fmt::A8R8G8B8, true, fmt::D24S8, &pass), result::Ok);
        Texture* texture = nullptr;
        ASSERT_EQ(gl.CreateTexture(64, 64, 1, usage::RenderTarget, fmt::A8R8G8B8, pool::Default, &texture), result::Ok);
        Surface* surface = nullptr;
        ASSERT_EQ(texture->GetSurfaceLevel(0, &surface), result::Ok);

        std::atomic<bool> inFrame{false};
        std::thread screen([&] {
            dev.BeginFrame(0, 0, 255);
            inFrame = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            gl.Clear(clear::Target, 0xFF0000FFu, 1.0f, 0);
            dev.Present();
        });
        while (!inFrame) std::this_thread::yield();
        EXPECT_EQ(pass->BeginScene(surface), result::Ok);
        EXPECT_EQ(gl.GetRenderTarget(), surface);
        gl.Clear(clear::Target, 0xFF00FF00u, 1.0f, 0);
        EXPECT_EQ(pass->EndScene(), result::Ok);
        screen.join();
        EXPECT_EQ(gl.GetRenderTarget(), nullptr);

        std::vector<uint32_t> pixels;
        dev.BeginFrame(200, 100, 50);
        ASSERT_EQ(gl.ReadBackBuffer(160, 120, 1, 1, pixels), result::Ok);
        EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xC86432u);
        dev.Present();
        // The texture holds the pass's own clear, none of the other frame's.
        ASSERT_EQ(gl.SetRenderTarget(0, surface), result::Ok);
        ASSERT_EQ(gl.ReadBackBuffer(0, 0, 64, 64, pixels), result::Ok);
        EXPECT_EQ(std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return (p & 0xFFFFFF) == 0x00FF00u; }),
                  64 * 64);
        gl.SetRenderTarget(0, nullptr);
        surface->Release();
        texture->Release();
        pass->Release();
        root.Shutdown();
    }
    CloseGLTestWindow(window);
}

// After a crowd the software driver's device renews its context: the pictures, a texture target's
// contents and the programs stay, and the frames after it draw as the frames before it.
TEST(GLDevice, AfterARenewedContextPicturesTargetsAndDrawsAreAsBefore) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(320, 240));
    NuvorDevice& dev = *engine.root->GetDevice();
    RenderDevice& gl = engine.Device();
    {
        Texture* target = nullptr;
        ASSERT_EQ(gl.CreateTexture(64, 64, 1, usage::RenderTarget, fmt::A8R8G8B8, pool::Default, &target), result::Ok);
        Surface* surface = nullptr;
        ASSERT_EQ(target->GetSurfaceLevel(0, &surface), result::Ok);
        Texture* picture = nullptr;
        ASSERT_EQ(gl.CreateTexture(64, 64, 1, 0, fmt::A8R8G8B8, pool::Managed, &picture), result::Ok);
        LockedRect box{};
        ASSERT_EQ(picture->LockRect(0, box, 0), result::Ok);
        for (int i = 0; i < 64 * 64; ++i) static_cast<uint32_t*>(box.bits)[i] = 0xFF3080C0u;
        picture->UnlockRect(0);

        // The frame drawn before and after: the picture over the corner, the target cleared.
        const auto frame = [&](uint32_t targetColour, uint32_t& corner) {
            dev.BeginFrame(200, 100, 50);
            ASSERT_EQ(gl.SetRenderTarget(0, surface), result::Ok);
            gl.Clear(clear::Target, targetColour, 1.0f, 0);
            ASSERT_EQ(gl.SetRenderTarget(0, nullptr), result::Ok);
            gl.SetTexture(0, picture);
            ASSERT_EQ(DrawScreenQuad(gl), result::Ok);
            gl.SetTexture(0, nullptr);
            std::vector<uint32_t> pixels;
            ASSERT_EQ(gl.ReadBackBuffer(32, 32, 1, 1, pixels), result::Ok);
            corner = pixels[0] & 0xFFFFFF;
            dev.Present();
        };
        uint32_t before = 0, after = 0;
        ASSERT_NO_FATAL_FAILURE(frame(0xFF00FF00u, before));
        EXPECT_EQ(before, 0x3080C0u);
        RequestDriverMemoryReturn();
        dev.BeginFrame(200, 100, 50);
        dev.Present();
        EXPECT_FALSE(TakeDriverMemoryRequest()) << "the device did not take the request";
        // What the target held before the renewal is still there.
        std::vector<uint32_t> pixels;
        ASSERT_EQ(gl.SetRenderTarget(0, surface), result::Ok);
        ASSERT_EQ(gl.ReadBackBuffer(0, 0, 64, 64, pixels), result::Ok);
        EXPECT_EQ(std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return (p & 0xFFFFFF) == 0x00FF00u; }), 64 * 64);
        gl.SetRenderTarget(0, nullptr);
        ASSERT_NO_FATAL_FAILURE(frame(0xFFFF0000u, after));
        EXPECT_EQ(after, before);
        ASSERT_EQ(gl.SetRenderTarget(0, surface), result::Ok);
        ASSERT_EQ(gl.ReadBackBuffer(0, 0, 64, 64, pixels), result::Ok);
        EXPECT_EQ(std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return (p & 0xFFFFFF) == 0xFF0000u; }), 64 * 64);
        gl.SetRenderTarget(0, nullptr);
        picture->Release();
        surface->Release();
        target->Release();
    }
}

// The device made again at a larger size (a display change) draws and presents at that size: the
// software rasteriser's buffers stayed at the old size, and the present put the picture out at the
// new one, which the X server refused with an error that ended the program.
TEST(GLDevice, ADeviceMadeLargerDrawsAndPresentsAtItsNewSize) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(320, 240));
    NuvorDevice& dev = *engine.root->GetDevice();
    RenderDevice& gl = engine.Device();
    dev.BeginFrame(200, 100, 50);
    dev.Present();
    ASSERT_TRUE(Succeeded(dev.ChangeDevice(true, 480, 360, 32, false)));
    ASSERT_TRUE(Succeeded(dev.ResetDevice()));
    ASSERT_EQ(dev.GetBackBufferWidth(), 480);
    std::vector<uint32_t> corner;
    for (int frame = 0; frame < 3; ++frame) {
        dev.BeginFrame(0x20, 0x40, 0x60);
        ASSERT_EQ(gl.ReadBackBuffer(470, 350, 10, 10, corner), result::Ok);
        dev.Present();
    }
    ASSERT_EQ(corner.size(), 100u);
    EXPECT_EQ(std::count_if(corner.begin(), corner.end(), [](uint32_t p) { return (p & 0xFFFFFF) == 0x204060u; }), 100);
}

// A quad whose picture is wholly see-through, or whose colour is, changes no pixel under normal blending
// and is left out; once the picture gets a visible texel it is drawn again at once. Under a depth write it
// would leave its depth, so it is drawn there.
TEST(GLDevice, SeeThroughQuadsAreLeftOutUntilTheirPictureShowsSomething) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    kit::OpenGLEngine engine;
    ASSERT_TRUE(engine.Start(64, 64));
    RenderDevice& gl = engine.Device();
    Texture* marks = nullptr;
    ASSERT_EQ(gl.CreateTexture(16, 16, 1, 0, fmt::A8R8G8B8, pool::Managed, &marks), result::Ok);
    auto paint = [&](uint32_t dot) {
        LockedRect box{};
        ASSERT_EQ(marks->LockRect(0, box, 0), result::Ok);
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 16; ++x)
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(box.bits) + y * uint32_t(box.pitch))[x] =
                    x == 5 && y == 6 ? dot : 0u;
        marks->UnlockRect(0);
    };
    Texture* solid = nullptr;
    ASSERT_EQ(gl.CreateTexture(8, 8, 1, 0, fmt::X8R8G8B8, pool::Managed, &solid), result::Ok);
    Sprite* sprite = nullptr;
    ASSERT_EQ(CreateSprite(&gl, &sprite), result::Ok);
    gl.SetRenderState(rs::ZEnable, 0);
    struct Case {
        const char* what;
        uint32_t dot;
        bool depthWrite;
        size_t leftOut;
    };
    const Case cases[] = {
        {"empty marks", 0u, false, 2},
        {"a mark", 0xFF30C050u, false, 1},
        {"empty again", 0u, false, 2},
        {"written depth", 0u, true, 0},
    };
    for (const Case& c : cases) {
        paint(c.dot);
        if (c.depthWrite) {
            gl.SetRenderState(rs::ZEnable, 1);
            gl.SetRenderState(rs::ZWriteEnable, 1);
        }
        ASSERT_EQ(gl.Clear(clear::Target | clear::ZBuffer, 0xFF102030u, 1.0f, 0), result::Ok);
        const size_t draws = sprite->DrawCalls(), leftOut = sprite->QuadsLeftOut();
        ASSERT_EQ(sprite->Begin(sprite::AlphaBlend), result::Ok);
        sprite->SetTransform(Transformation2D(nullptr, nullptr, 0.0f, 10.0f, 10.0f));
        ASSERT_EQ(sprite->Draw(marks, nullptr, 0xFFFFFFFFu), result::Ok);
        // A visible picture under a colour of no alpha.
        sprite->SetTransform(Transformation2D(nullptr, nullptr, 0.0f, 40.0f, 40.0f));
        ASSERT_EQ(sprite->Draw(solid, nullptr, 0x00FFFFFFu), result::Ok);
        ASSERT_EQ(sprite->End(), result::Ok);
        EXPECT_EQ(sprite->QuadsLeftOut() - leftOut, c.leftOut) << c.what;
        EXPECT_EQ(sprite->DrawCalls() - draws, 2 - c.leftOut) << c.what;
        std::vector<uint32_t> pixels;
        ASSERT_EQ(gl.ReadBackBuffer(0, 0, 64, 64, pixels), result::Ok);
        size_t wrong = 0;
        for (size_t i = 0; i < pixels.size(); ++i)
            wrong += (pixels[i] & 0xFFFFFFu) != (i == size_t(16) * 64 + 15 && c.dot ? c.dot & 0xFFFFFFu : 0x102030u);
        EXPECT_EQ(wrong, 0u) << c.what;
        gl.SetRenderState(rs::ZEnable, 0);
        gl.SetRenderState(rs::ZWriteEnable, 0);
    }
    sprite->Release();
    marks->Release();
    solid->Release();
}

}  // namespace gl_device_tests
}  // namespace
