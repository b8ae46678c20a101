// The engine's bitmap font: the alphabet's atlas, its growth and shrink, the glyph quads and their
// batches, the queue the frame step draws, and the fonts kept per character set. The glyph face is
// the test kit's fixed-metric font (every character 6 wide, its cell filled).
#include "EngineLib/Src/render/NuvorFontTexture.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "platform/gfx/RecordingDevice.h"
#include "support/EngineTestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using gfx::RecordingDevice;

struct GlyphVertex {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};

// A fixed-metric face whose characters widen with its height (half the height plus 8).
class WideningFont : public kit::FixedMetricFont {
public:
    using kit::FixedMetricFont::FixedMetricFont;
    int Advance(char16_t) override { return Desc().height / 2 + 8; }
    static gfx::Result Make(const gfx::FontDesc& desc, gfx::Font** out) {
        *out = new WideningFont(desc);
        return gfx::result::Ok;
    }
};

struct FontTextureFixture : ::testing::Test {
    kit::RecordingEngine engine;
    gfx::RecordingDevice* device = nullptr;
    void SetUp() override {
        NuvorFontTexture::fontMaker = &kit::FixedFontFactory::Make;
        kit::FixedFontFactory::Reset();
        ASSERT_TRUE(engine.Start());
        device = engine.device;
    }
    void TearDown() override {
        ReleaseCharsetFonts();
        NuvorFontTexture::fontMaker = &gfx::CreateFont;
    }
    std::vector<GlyphVertex> Vertices(const RecordingDevice::DrawRecord& draw) {
        std::vector<GlyphVertex> out(draw.vertices.size() / sizeof(GlyphVertex));
        if (!out.empty()) std::memcpy(out.data(), draw.vertices.data(), out.size() * sizeof(GlyphVertex));
        return out;
    }
};

TEST_F(FontTextureFixture, TheAlphabetGrowsItsAtlasAndIsPaintedAsAlphaCells) {
    NuvorFontTexture font("Arial", 8, 0);
    ASSERT_EQ(font.InitDeviceObjects(engine.Device().GetD3DDevice()), gfx::result::Ok);
    // 8 points are 11 pixels: 90 glyphs fit 128 x 128, the 95 need 256.
    EXPECT_EQ(font.GetTextureWidth(), 256u);
    EXPECT_EQ(font.GetTextureHeight(), 256u);
    EXPECT_EQ(font.GetSpacing(), 4u);  // ceil(0.3 x 11)
    EXPECT_EQ(font.GetTextScale(), 1.0f);
    // 18 glyphs a row: 'A' (the 34th) is the 16th of the second row, at x 214, y 12.
    const float* a = font.GetGlyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a[0], 210.0f / 256.0f);
    EXPECT_FLOAT_EQ(a[1], 12.0f / 256.0f);
    EXPECT_FLOAT_EQ(a[2], 224.0f / 256.0f);
    EXPECT_FLOAT_EQ(a[3], 23.0f / 256.0f);
    EXPECT_EQ(font.GetGlyph(char(0x80)), nullptr);
    gfx::LockedRect texels{};
    ASSERT_EQ(font.GetTexture()->LockRect(0, texels, 0), gfx::result::Ok);
    const auto texel = [&](int x, int y) {
        return reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(texels.bits) + y * texels.pitch)[x];
    };
    EXPECT_EQ(texel(214, 12), 0xFFFF);  // covered: white, alpha 15
    EXPECT_EQ(texel(219, 22), 0xFFFF);
    EXPECT_EQ(texel(213, 12), 0);       // the spacing beside it
    EXPECT_EQ(texel(214, 23), 0);       // the row gap below
    font.GetTexture()->UnlockRect(0);
    EXPECT_EQ(font.FlushTexts(), gfx::result::Ok);
    font.DeleteDeviceObjects();
    EXPECT_EQ(font.FlushTexts(), gfx::result::Fail);  // no device
}

TEST(FontTexture, AnAtlasWiderThanTheDeviceShrinksTheTextUntilItFits) {
    NuvorFontTexture::fontMaker = &WideningFont::Make;
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start([](gfx::RecordingDevice& d) { d.caps.maxTextureWidth = d.caps.maxTextureHeight = 1024; }));
    NuvorFontTexture font("Arial", 139, 0);
    ASSERT_EQ(font.InitDeviceObjects(engine.Device().GetD3DDevice()), gfx::result::Ok);
    // The alphabet needs 2048 at full size: half size first, then nine tenths of that.
    EXPECT_EQ(font.GetTextureWidth(), 1024u);
    ASSERT_EQ(font.GetTriedScales().size(), 3u);
    EXPECT_FLOAT_EQ(font.GetTriedScales()[0], 1.0f);
    EXPECT_FLOAT_EQ(font.GetTriedScales()[1], 0.5f);
    EXPECT_FLOAT_EQ(font.GetTriedScales()[2], 0.45f);
    EXPECT_FLOAT_EQ(font.GetTextScale(), 0.45f);
    NuvorFontTexture::fontMaker = &gfx::CreateFont;
}

TEST_F(FontTextureFixture, QueuedTextsDrawInBatchesOfFiftyGlyphsAndSkipWhatHasNoGlyph) {
    NuvorFontTexture font("Arial", 8, 0);
    gfx::RenderDevice& d = *engine.Device().GetD3DDevice();
    ASSERT_EQ(font.InitDeviceObjects(&d), gfx::result::Ok);
    ASSERT_EQ(font.RestoreDeviceObjects(), gfx::result::Ok);
    d.SetRenderState(gfx::rs::AlphaBlendEnable, 1);
    d.SetRenderState(gfx::rs::AlphaTestEnable, 0);
    font.AddText(100, 50, 0xFF00FF00u, "A\x01\x80 B");
    font.AddText(0, 0, 0xFFFFFFFFu, std::string(60, 'x'));
    EXPECT_EQ(font.GetQueuedCount(), 2u);
    const size_t before = device->draws.size();
    ASSERT_EQ(font.FlushTexts(), gfx::result::Ok);
    EXPECT_EQ(font.GetQueuedCount(), 0u);
    ASSERT_EQ(device->draws.size(), before + 3);
    // Two glyphs: the control character and the byte above 127 neither draw nor advance, the
    // blank advances; each glyph steps its width less twice the spacing (14 - 8).
    const RecordingDevice::DrawRecord& first = device->draws[before];
    EXPECT_EQ(first.primitiveCount, 4u);
    EXPECT_EQ(first.rs[gfx::rs::AlphaTestEnable], 1u);  // cut out by the alpha test
    EXPECT_EQ(first.rs[gfx::rs::AlphaBlendEnable], 0u);
    EXPECT_EQ(first.rs[gfx::rs::AlphaRef], 8u);
    EXPECT_EQ(first.texture0, font.GetTexture());
    const std::vector<GlyphVertex> v = Vertices(first);
    ASSERT_GE(v.size(), 12u);
    EXPECT_FLOAT_EQ(v[0].x, 95.5f);  // bottom-left of 'A': x - spacing - 0.5
    EXPECT_FLOAT_EQ(v[0].y, 60.5f);
    EXPECT_FLOAT_EQ(v[1].y, 49.5f);
    EXPECT_FLOAT_EQ(v[2].x, 109.5f);
    EXPECT_FLOAT_EQ(v[0].z, 0.9f);
    EXPECT_EQ(v[0].colour, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(v[6].x, 107.5f);  // 'B' after A's 6 and the blank's 6
    // Sixty glyphs: fifty, then ten.
    EXPECT_EQ(device->draws[before + 1].primitiveCount, 100u);
    EXPECT_EQ(device->draws[before + 2].primitiveCount, 20u);
    // The device's own states come back.
    EXPECT_EQ(d.GetRenderState(gfx::rs::AlphaBlendEnable), 1u);
    EXPECT_EQ(d.GetRenderState(gfx::rs::AlphaTestEnable), 0u);
}

TEST_F(FontTextureFixture, TheEngineFontIsRemadeOnRestoreAndItsTextsDrawInTheFrameStep) {
    NuvorMainRender& main = *engine.root->GetMainRender();
    NuvorFontTexture* font = main.GetEngineFont();
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font->GetTexture(), nullptr);
    font->AddText(10, 10, 0xFFFFFFFFu, "fps");
    const size_t before = device->draws.size();
    engine.root->FlushFrame(true);
    EXPECT_EQ(font->GetQueuedCount(), 0u);
    size_t glyphDraws = 0;
    for (size_t i = before; i < device->draws.size(); ++i) glyphDraws += device->draws[i].texture0 == font->GetTexture();
    EXPECT_EQ(glyphDraws, 1u);

    // One font a character set, whatever face a later request names; a device loss empties the set.
    gfx::Font* korean = GetCharsetFont(engine.Device().GetD3DDevice(), 129, "Gulim");
    ASSERT_NE(korean, nullptr);
    EXPECT_EQ(GetCharsetFont(nullptr, 129, "Batang"), korean);
    EXPECT_EQ(korean->Desc().height, 15);
    EXPECT_EQ(korean->Desc().face, "Gulim");
    main.InvalidateDeviceObjects();
    EXPECT_EQ(main.GetEngineFont(), nullptr);
    const int made = kit::FixedFontFactory::calls;
    EXPECT_NE(GetCharsetFont(engine.Device().GetD3DDevice(), 129, "Batang"), nullptr);
    EXPECT_EQ(kit::FixedFontFactory::calls, made + 1);
    main.RestoreDeviceObjects();
    EXPECT_NE(main.GetEngineFont(), nullptr);
}

}  // namespace
