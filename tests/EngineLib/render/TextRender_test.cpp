#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorTextRender.h"
#include "support/EngineTestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

uint32_t VertexColour(const gfx::RecordingDevice::DrawRecord& d) {
    uint32_t c = 0;
    std::memcpy(&c, d.vertices.data() + 16, 4);
    return c;
}

TEST(TextRender, TheFrameEndDrawsSpritesThenTextsLayerByLayer) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    kit::TextQueue queue;
    gfx::FontDesc desc;
    desc.height = 16;
    desc.face = "DejaVu Sans";
    gfx::Font* font = nullptr;
    ASSERT_TRUE(gfx::Succeeded(gfx::CreateFont(desc, &font)));
    auto* picture = new gfx::Texture(32, 32, 1, 0, gfx::fmt::A8R8G8B8);

    queue.Texts().QueueText(font, "Shadowed", 0xFF00FF00u, {10, 10, 200, 40}, 0, 1, 2);
    queue.Sprites().DrawTexture(picture, 5, 5, 2);
    queue.Texts().QueueText(font, "First", 0xFFFF0000u, {10, 50, 200, 80}, 0, 0, 1);
    queue.Texts().QueueText(font, "Dropped", 0xFFFF0000u, {10, 50, 200, 80}, 0, 0, 4);
    queue.Sprites().DrawTextureRect(picture, {0, 0, 0, 10}, 5, 5, 2);  // empty source: nothing
    EXPECT_EQ(queue.Texts().QueuedCount(), 2u);
    EXPECT_EQ(queue.Sprites().QueuedCount(), 1u);

    engine.device->draws.clear();
    engine.root->BeginFrame(0, 0, 0, 1, 1, 1);
    engine.root->EndFrame();
    const auto& draws = engine.device->draws;
    ASSERT_EQ(draws.size(), 4u);
    const uint32_t textFormat = gfx::fvf::XYZRHW | gfx::fvf::Diffuse | gfx::fvf::Tex1;
    EXPECT_EQ(draws[0].format, textFormat);
    EXPECT_EQ(VertexColour(draws[0]), 0xFFFF0000u);        // layer 1's text
    EXPECT_EQ(draws[1].texture0, picture);                 // layer 2's sprite
    EXPECT_EQ(VertexColour(draws[2]), 0xFF000000u);        // the shadow, then the text
    EXPECT_EQ(VertexColour(draws[3]), 0xFF00FF00u);
    EXPECT_NE(draws[3].texture0, nullptr);
    EXPECT_EQ(draws[3].rs[gfx::rs::AlphaBlendEnable], 1u);
    EXPECT_EQ(draws[3].primitiveCount, 2u * 8u);  // two triangles a glyph
    EXPECT_EQ(queue.Texts().QueuedCount(), 0u);
    EXPECT_EQ(queue.Sprites().QueuedCount(), 0u);
    // Frames that are never drawn fill a layer only up to its bound.
    for (size_t i = 0; i < NuvorTextRender::kMaxQueued + 5; ++i)
        queue.Texts().QueueText(font, "x", 0, {0, 0, 1, 1}, 0, 0, 3);
    EXPECT_EQ(queue.Texts().QueuedCount(), NuvorTextRender::kMaxQueued);
    queue.Clear();
    picture->Release();
    font->Release();
}

TEST(TextRender, WorldTextsGoAtTheirScreenPointBeforeTheLayers) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    engine.Camera().SetLookAt(0, 0, -100, 0, 0, 0);
    kit::TextQueue queue;
    gfx::FontDesc desc;
    desc.height = 10;
    auto* font = new kit::FixedMetricFont(desc);
    const float zero[3] = {0, 0, 0};
    queue.Texts().QueueWorldText(font, "over", 0xFFFFFFFFu, {-20, -10, 20, 0}, 0, zero, zero, 1.0f, 2, nullptr);
    queue.Texts().QueueEngineFontText("engine font", 0xFFFFFFFFu, {0, 0, 100, 20}, 0, 15, 2, 0, 1.0f);
    EXPECT_EQ(queue.Texts().Queued(2).size(), 1u);
    int x = 0, y = 0;
    engine.Camera().ProjectToScreen({0, 0, 0}, x, y);
    queue.Sprites().FlushFrame(engine.device);
    ASSERT_EQ(font->drawn.size(), 1u);
    EXPECT_EQ(font->drawn[0].text, u"over");
    EXPECT_EQ(font->drawn[0].x, x - 20);
    EXPECT_EQ(font->drawn[0].y, y - 10);
    EXPECT_TRUE(queue.Texts().QueuedWorldTexts().empty());
    EXPECT_EQ(queue.Texts().QueuedCount(), 0u);
    font->Release();
}

TEST(TextRender, LayoutWrapsAlignsAndClips) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    gfx::FontDesc desc;
    desc.height = 10;
    kit::FixedMetricFont font(desc);
    gfx::Rect rect{0, 0, 60, 100};
    EXPECT_EQ(font.DrawText(engine.device, u"aaa bbb ccc", rect, gfx::dt::WordBreak | gfx::dt::Center | gfx::dt::VCenter,
                            0xFFFFFFFFu),
              20);
    ASSERT_EQ(font.drawn.size(), 2u);
    EXPECT_EQ(font.drawn[0].text, u"aaa bbb");
    EXPECT_EQ(font.drawn[0].x, 9);
    EXPECT_EQ(font.drawn[0].y, 40);
    EXPECT_EQ(font.drawn[1].text, u"ccc");
    EXPECT_EQ(font.drawn[1].x, 21);
    font.drawn.clear();
    gfx::Rect calc{5, 5, 6, 6};
    font.DrawText(nullptr, u"ab\ncdef", calc, gfx::dt::CalcRect, 0);
    EXPECT_EQ(calc.right, 5 + 24);
    EXPECT_EQ(calc.bottom, 5 + 20);
    gfx::Rect one{0, 0, 100, 10};
    font.DrawText(engine.device, u"x\ny", one, gfx::dt::SingleLine | gfx::dt::Right, 0);
    ASSERT_EQ(font.drawn.size(), 1u);
    EXPECT_EQ(font.drawn[0].text, u"xy");
    EXPECT_EQ(font.drawn[0].x, 88);
}

}  // namespace
