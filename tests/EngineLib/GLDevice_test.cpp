#include "platform/gfx/GLDevice.h"
#include "support/EngineTestKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
        ASSERT_TRUE(root.Init("/game/client", window, true, 320, 240, 60u << 20, 80u << 20, 60u << 20, 25u << 20,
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

}  // namespace
