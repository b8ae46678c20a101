#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "EngineLib/Src/render/NuvorImageTexture.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorTextRender.h"
#include "support/EngineTestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <cstring>
#include <string>
#include <tuple>

namespace {

struct TextRenderTest : ::testing::Test {
    kit::RecordingEngine engine;
    kit::SpriteRecorder* sprite = nullptr;
    std::unique_ptr<kit::TextQueue> queue;
    gfx::Texture* picture = nullptr;
    kit::FixedMetricFont* font = nullptr;

    void SetUp() override {
        ASSERT_TRUE(engine.Start());
        sprite = kit::InstallSpriteRecorder(engine);
        queue = std::make_unique<kit::TextQueue>();
        picture = HalfSeeThrough(64, 32);
        gfx::FontDesc desc;
        desc.height = 10;
        font = new kit::FixedMetricFont(desc);
    }
    void TearDown() override {
        queue.reset();
        if (picture) picture->Release();
        if (font) font->Release();
    }
    NuvorTextRender& Texts() { return queue->Texts(); }
    // A picture of half alpha throughout: a wholly see-through one would be left out of the draws.
    static gfx::Texture* HalfSeeThrough(uint32_t w, uint32_t h) {
        auto* t = new gfx::Texture(w, h, 1, 0, gfx::fmt::A8R8G8B8);
        gfx::LockedRect locked;
        if (t->LockRect(0, locked, 0) != gfx::result::Ok) return t;
        for (uint32_t y = 0; y < h; ++y)
            std::fill_n(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * uint32_t(locked.pitch)), w,
                        0x80FFFFFFu);
        t->UnlockRect(0);
        return t;
    }
    void Picture(int x, int y, int layer, uint32_t colour = 0xFFFFFFFFu, float scale = 1.0f, uint8_t flags = 0,
                 gfx::Rect source = {0, 0, 10, 10}) {
        Texts().QueueSprite(source, colour, x, y, picture, 0.0f, scale, layer, flags);
    }
};

TEST_F(TextRenderTest, LayersDrawInOrderAndTextsShareTheirBatch) {
    Picture(1, 1, 3, 0xFF000003u);
    Picture(2, 2, 3, 0xFF000004u);
    Picture(3, 3, 1, 0xFF000001u);
    Picture(4, 4, 2, 0xFF000002u);
    Texts().QueueText(font, "between", 0xFFFFFFFFu, {0, 0, 100, 20}, 0, 0, 2);
    Picture(5, 5, 2, 0xFF000005u);
    Texts().DrawFrame();
    const auto draws = sprite->Of('D');
    ASSERT_EQ(draws.size(), 5u);
    const uint32_t order[5] = {0xFF000001u, 0xFF000002u, 0xFF000005u, 0xFF000003u, 0xFF000004u};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(draws[i].colour, order[i]) << i;
    // A batch a layer: the text goes into layer 2's with its pictures.
    EXPECT_EQ(sprite->Sequence(), "BDEBDDEBDDE");
    ASSERT_EQ(font->drawn.size(), 1u);
    EXPECT_EQ(font->drawn[0].text, u"between");
    EXPECT_EQ(sprite->Of('B')[0].flags, gfx::sprite::AlphaBlend);
    EXPECT_EQ(Texts().QueuedCount(), 0u);
    EXPECT_EQ(Texts().FreeRecords(TextRenderRecord::kSprite), NuvorTextRender::kPoolSize);
    // The frame's pictures reach the device, depth testing off while they draw.
    EXPECT_FALSE(engine.device->draws.empty());
    EXPECT_EQ(engine.device->draws.back().rs[gfx::rs::ZEnable], 0u);
}

TEST_F(TextRenderTest, PicturesScaleAboutTheirCentreAndWhollyHiddenOnesAreSkipped) {
    Picture(100, 100, 2, 0xFFFFFFFFu, 2.0f);
    Picture(-10, 0, 2, 0xFF000001u);  // right edge on the viewport's left border
    Picture(-9, 0, 2, 0xFF000002u);
    Picture(1024, 0, 2, 0xFF000003u);
    Picture(0, 0, 2, 0xFF000004u, 1.0f, 0, {5, 5, 5, 9});  // empty source
    Texts().DrawFrame();
    const auto draws = sprite->Of('D');
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FLOAT_EQ(draws[0].transform._11, 2.0f);
    EXPECT_FLOAT_EQ(draws[0].transform._22, 2.0f);
    EXPECT_FLOAT_EQ(draws[0].transform._41, 95.0f);
    EXPECT_FLOAT_EQ(draws[0].transform._42, 95.0f);
    EXPECT_EQ(draws[1].colour, 0xFF000002u);
    // The 20 x 20 quad lands at (95, 95) .. (115, 115) on the device.
    const auto& quad = engine.device->draws.front();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::memcpy(&x0, quad.vertices.data(), 4);
    std::memcpy(&y0, quad.vertices.data() + 4, 4);
    std::memcpy(&x1, quad.vertices.data() + 28 * 4, 4);
    std::memcpy(&y1, quad.vertices.data() + 28 * 4 + 4, 4);
    EXPECT_FLOAT_EQ(x0, 95.0f);
    EXPECT_FLOAT_EQ(y0, 95.0f);
    EXPECT_FLOAT_EQ(x1, 115.0f);
    EXPECT_FLOAT_EQ(y1, 115.0f);
}

// In a batch a picture joins an earlier draw of its texture and sampling, unless it overlaps a
// picture drawn since: the device gets fewer draws and every pixel the same pictures in order.
TEST_F(TextRenderTest, PicturesJoinAnEarlierDrawOfTheirTextureUnlessTheyOverlapWhatCameBetween) {
    gfx::Texture* textures[3] = {picture, HalfSeeThrough(16, 16), HalfSeeThrough(16, 16)};
    struct Put {
        int texture, x, y;
        float scale = 1.0f;
    };
    struct Draw {
        int texture;
        uint32_t quads;
    };
    const struct {
        const char* what;
        std::vector<Put> puts;
        std::vector<Draw> draws;
    } cases[] = {
        {"apart", {{0, 0, 0}, {1, 20, 0}, {0, 40, 0}, {1, 60, 0}}, {{0, 2}, {1, 2}}},
        {"over the one between", {{0, 0, 0}, {1, 20, 0}, {0, 25, 5}}, {{0, 1}, {1, 1}, {0, 1}}},
        {"edge to edge", {{0, 0, 0}, {1, 10, 0}, {0, 20, 0}}, {{0, 2}, {1, 1}}},
        {"past an earlier overlap", {{0, 0, 0}, {1, 5, 5}, {2, 40, 0}, {1, 60, 0}}, {{0, 1}, {1, 2}, {2, 1}}},
        {"another sampling", {{0, 0, 0}, {0, 40, 0, 2.0f}}, {{0, 1}, {0, 1}}},
    };
    for (const auto& c : cases) {
        engine.device->draws.clear();
        for (const Put& p : c.puts)
            Texts().QueueSprite({0, 0, 10, 10}, 0xFFFFFFFFu, p.x, p.y, textures[p.texture], 0.0f, p.scale, 2, 0);
        Texts().DrawFrame();
        const auto& draws = engine.device->draws;
        ASSERT_EQ(draws.size(), c.draws.size()) << c.what;
        for (size_t i = 0; i < draws.size(); ++i) {
            EXPECT_EQ(draws[i].texture0, textures[c.draws[i].texture]) << c.what << " " << i;
            EXPECT_EQ(draws[i].primitiveCount, 2 * c.draws[i].quads) << c.what << " " << i;
        }
    }
    textures[1]->Release();
    textures[2]->Release();
}

// A picture under a later opaque one of the same batch (one texel a pixel, in white) leaves out the
// pixels it covers, its other pieces showing the texels they did; a tinted, see-through, earlier or
// bright-blend picture covers nothing.
TEST_F(TextRenderTest, PicturesUnderAnOpaquePictureLeaveOutWhatItCovers) {
    gfx::Texture* opaque = new gfx::Texture(16, 16, 1, 0, gfx::fmt::X8R8G8B8);
    gfx::Texture* holed = new gfx::Texture(16, 16, 1, 0, gfx::fmt::A8R8G8B8);
    gfx::LockedRect box{};
    ASSERT_EQ(holed->LockRect(0, box, 0), gfx::result::Ok);
    std::memset(box.bits, 0xFF, size_t(box.pitch) * 16);
    static_cast<uint8_t*>(box.bits)[box.pitch * 9 + 4 * 7 + 3] = 0xFE;
    holed->UnlockRect(0);
    struct ScreenVertex {
        float x, y, z, rhw;
        uint32_t colour;
        float u, v;
    };
    const struct {
        const char* what;
        gfx::Texture* cover;
        uint32_t colour;
        bool coverFirst;
        uint8_t flags;
        float shownArea;  // of the 20 x 20 picture under the cover at (5, 5)
    } cases[] = {
        {"opaque over it", opaque, 0xFFFFFFFFu, false, 0, 400.0f - 15.0f * 15.0f},
        {"full alpha throughout", holed, 0xFFFFFFFFu, false, 0, 400.0f},
        {"tinted", opaque, 0xFFFF0000u, false, 0, 400.0f},
        {"drawn before it", opaque, 0xFFFFFFFFu, true, 0, 400.0f},
        {"bright blend", opaque, 0xFFFFFFFFu, false, 1, 400.0f},
    };
    for (const auto& c : cases) {
        engine.device->draws.clear();
        if (c.coverFirst) Texts().QueueSprite({0, 0, 16, 16}, c.colour, 5, 5, c.cover, 0.0f, 1.0f, 2, c.flags);
        Picture(0, 0, 2, 0xFFFFFFFFu, 1.0f, 0, {0, 0, 20, 20});
        if (!c.coverFirst) Texts().QueueSprite({0, 0, 16, 16}, c.colour, 5, 5, c.cover, 0.0f, 1.0f, 2, c.flags);
        Texts().DrawFrame();
        float area = 0;
        bool sameTexels = true;
        for (const auto& d : engine.device->draws) {
            if (d.texture0 != picture) continue;
            const auto* v = reinterpret_cast<const ScreenVertex*>(d.vertices.data());
            for (size_t q = 0; q + 6 <= d.vertices.size() / sizeof(ScreenVertex); q += 6) {
                area += (v[q + 1].x - v[q].x) * (v[q + 2].y - v[q].y);
                for (size_t k = q; k < q + 6; ++k)
                    sameTexels = sameTexels && std::fabs(v[k].u * 64.0f - v[k].x) < 1e-3f &&
                                 std::fabs(v[k].v * 32.0f - v[k].y) < 1e-3f;
            }
        }
        EXPECT_FLOAT_EQ(area, c.shownArea) << c.what;
        EXPECT_TRUE(sameTexels) << c.what;
    }
    // The picture's opacity follows its changes.
    ASSERT_EQ(holed->LockRect(0, box, 0), gfx::result::Ok);
    static_cast<uint8_t*>(box.bits)[box.pitch * 9 + 4 * 7 + 3] = 0xFF;
    holed->UnlockRect(0);
    EXPECT_TRUE(holed->IsOpaque());
    opaque->Release();
    holed->Release();
}

// A run of white pictures takes its texels as they are (no vertex colour to modulate by); a run
// with any tinted picture modulates, and the stage's own operations come back after each draw.
TEST_F(TextRenderTest, WhitePicturesSkipTheColourModulation) {
    gfx::Texture* other = HalfSeeThrough(16, 16);
    Picture(1, 1, 2);
    Picture(2, 2, 2);
    Texts().QueueSprite({0, 0, 8, 8}, 0x80FFFFFFu, 3, 3, other, 0.0f, 1.0f, 2, 0);
    Picture(4, 4, 2);
    Picture(5, 5, 2, 0xFFFF0000u);
    Texts().DrawFrame();
    other->Release();
    const auto& draws = engine.device->draws;
    ASSERT_EQ(draws.size(), 3u);
    const uint32_t ops[3] = {gfx::tss::OpSelectArg1, gfx::tss::OpModulate, gfx::tss::OpModulate};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(draws[i].colorOp0, ops[i]) << i;
        EXPECT_EQ(draws[i].alphaOp0, ops[i]) << i;
        EXPECT_EQ(draws[i].colorArg1_0, gfx::tss::ArgTexture) << i;
    }
    EXPECT_EQ(engine.device->GetTextureStageState(0, gfx::tss::ColorOp), gfx::tss::OpModulate);
    EXPECT_EQ(engine.device->GetTextureStageState(0, gfx::tss::AlphaOp), gfx::tss::OpModulate);
}

TEST_F(TextRenderTest, BrightBlendPicturesGetABatchOfTheirOwn) {
    Picture(1, 1, 2);
    Picture(2, 2, 2, 0xFFFFFFFFu, 1.0f, 1);
    Picture(3, 3, 2);
    Texts().DrawFrame();
    EXPECT_EQ(sprite->Sequence(), "BDEBDEBDE");
    ASSERT_GE(engine.device->draws.size(), 3u);
    EXPECT_EQ(engine.device->draws[1].rs[gfx::rs::DestBlend], gfx::blend::SrcAlpha);
    EXPECT_EQ(engine.device->draws[2].rs[gfx::rs::DestBlend], gfx::blend::InvSrcAlpha);
}

TEST_F(TextRenderTest, ShadowOutlineAndHalfScaleCopies) {
    const struct {
        uint32_t flags;
        size_t copies;
        bool halfScale;
    } cases[] = {{0, 1, false}, {1, 3, false}, {2, 5, false}, {3, 3, false}, {7, 7, true}, {4, 1, true}};
    for (const auto& c : cases) {
        font->drawn.clear();
        sprite->events.clear();
        Texts().QueueText(font, "ab", 0xFF00FF00u, {10, 20, 60, 40}, 0, c.flags, 2);
        Texts().DrawFrame();
        ASSERT_EQ(font->drawn.size(), c.copies) << c.flags;
        EXPECT_EQ(font->drawn.back().colour, 0xFF00FF00u);
        // Every copy of a text goes through one sprite batch: the copies share the font's atlas,
        // so the device draws them all at once.
        EXPECT_EQ(sprite->Sequence(), "BE") << c.flags;
        const int base = 0;
        const int left = c.halfScale ? 0 : 10, top = c.halfScale ? 0 : 20;
        if (c.flags & 1) {
            EXPECT_EQ(font->drawn[0].colour, 0x88000000u);
            EXPECT_EQ(font->drawn[0].x, left + 1 + base);
            EXPECT_EQ(font->drawn[1].x, left + 2);
            EXPECT_EQ(font->drawn[1].y, top + 2);
        }
        if (c.flags == 7) {
            EXPECT_EQ(font->drawn[2].colour, 0xFF000000u);
            EXPECT_EQ(font->drawn[2].x, -1);
            EXPECT_EQ(font->drawn[3].x, 1);
            EXPECT_EQ(font->drawn[3].y, -1);
        }
        if (!c.halfScale) EXPECT_EQ(sprite->Of('B')[0].flags, gfx::sprite::AlphaBlend) << c.flags;
        if (c.halfScale) {
            EXPECT_EQ(sprite->Of('B')[0].flags, gfx::sprite::AlphaBlend | gfx::sprite::SortTexture);
            EXPECT_EQ(engine.device->GetSamplerState(0, gfx::samp::MaxMipLevel), 1u);
        }
    }
}

TEST_F(TextRenderTest, RecordsOfOtherLayersAndOverlongTextsGoBackUndrawn) {
    const uint32_t free = Texts().FreeRecords(TextRenderRecord::kText);
    Texts().QueueText(font, "zero", 0, {0, 0, 100, 20}, 0, 0, 0);
    Texts().QueueText(font, "four", 0, {0, 0, 100, 20}, 0, 0, 4);
    Picture(0, 0, 4);
    EXPECT_EQ(Texts().QueuedCount(), 0u);
    EXPECT_EQ(Texts().FreeRecords(TextRenderRecord::kText), free);
    EXPECT_EQ(Texts().FreeRecords(TextRenderRecord::kSprite), NuvorTextRender::kPoolSize);
    Texts().QueueText(font, std::string(1024, 'x').c_str(), 0, {0, 0, 100, 20}, 0, 0, 2);
    Texts().QueueText(font, std::string(1023, 'x').c_str(), 0, {0, 0, 100, 20}, gfx::dt::SingleLine, 0, 2);
    Texts().DrawFrame();
    ASSERT_EQ(font->drawn.size(), 1u);
    EXPECT_EQ(font->drawn[0].text.size(), 1023u);
    // More than a pool holds grows it by its step and keeps the records.
    for (int i = 0; i < 250; ++i) Picture(0, 0, 1);
    Texts().DrawFrame();
    EXPECT_EQ(Texts().FreeRecords(TextRenderRecord::kSprite), 400u);
}

TEST_F(TextRenderTest, WorldSpritesAndTextsShareADepthOnlyOnFourToThree) {
    engine.Camera().SetLookAt(0, 0, -500, 0, 0, 0);
    auto depths = [&](float width, float height) {
        engine.Camera().SetViewportSize(width, height);
        sprite->events.clear();
        const gfx::Vector3 at{30, 10, 200}, zero;
        EXPECT_TRUE(Texts().QueueWorldSprite({0, 0, 8, 8}, 0xFFFFFFFFu, 300, 200, picture, zero, at, 0, 1.0f));
        Texts().QueueWorldText(font, "tag", 0xFFFFFFFFu, {0, 0, 40, 12}, 300, 200, 0, zero, at, 0, 1.0f, 2, picture);
        Texts().DrawFrame();
        const auto draws = sprite->Of('D');
        EXPECT_EQ(draws.size(), 2u);
        return draws.size() == 2 ? std::make_pair(draws[0].transform, draws[1].transform)
                                 : std::make_pair(gfx::Matrix4(), gfx::Matrix4());
    };
    auto [s43, t43] = depths(1024, 768);
    EXPECT_NEAR(s43._43, t43._43, 1e-3f);
    EXPECT_FLOAT_EQ(s43._41, t43._41);
    EXPECT_FLOAT_EQ(s43._22, -1.0f);
    auto [s169, t169] = depths(1280, 720);
    EXPECT_GT(std::fabs(s169._43 - t169._43), 1.0f);
    EXPECT_FLOAT_EQ(s169._42, t169._42);
    // Both stand at their anchor's pixel (300, 200) on either screen, whatever the camera's field of
    // view: the label manager reads a click on a name where it placed it.
    for (const auto& [m, w, h] : {std::tuple{s43, 1024.0f, 768.0f}, std::tuple{t43, 1024.0f, 768.0f},
                                  std::tuple{s169, 1280.0f, 720.0f}, std::tuple{t169, 1280.0f, 720.0f}}) {
        EXPECT_NEAR(m._41, 300.0f - w / 2, 1e-2f);
        EXPECT_NEAR(m._42, h / 2 - 200.0f, 1e-2f);
    }
    const auto begins = sprite->Of('B');
    ASSERT_FALSE(begins.empty());
    EXPECT_EQ(begins[0].flags,
              gfx::sprite::AlphaBlend | gfx::sprite::Billboard | gfx::sprite::SortDepthBackToFront);
    // The outline copies of the world text.
    EXPECT_EQ(font->drawn.size() % 5, 0u);
    EXPECT_EQ(font->drawn[0].colour, 0x88000000u);
}

// A speech bubble queued before a nearer figure's name tag is drawn after every tag, in a batch of
// its own without the depth test: the nearer tag hid its words.
TEST_F(TextRenderTest, TextsQueuedAboveAreDrawnAfterTheOthersWithoutDepth) {
    engine.Camera().SetLookAt(0, 0, -500, 0, 0, 0);
    engine.Camera().SetViewportSize(1024, 768);
    const gfx::Vector3 far{30, 10, 400}, near{30, 10, 100}, zero;
    Texts().QueueWorldText(font, "bubble", 0xFFFFFFFFu, {0, 0, 60, 20}, 300, 200, 0, zero, far, 0, 1.0f,
                           textflag::Outline | textflag::Above, picture);
    Texts().QueueWorldText(font, "tag", 0xFFFFFFFFu, {0, 0, 40, 12}, 300, 200, 0, zero, near, 0, 1.0f,
                           textflag::Outline, picture);
    Texts().DrawFrame();
    EXPECT_EQ(sprite->Of('B').size(), 2u) << sprite->Sequence();
    ASSERT_EQ(font->drawn.size(), 10u);
    EXPECT_EQ(font->drawn[4].text, u"tag");
    EXPECT_EQ(font->drawn[9].text, u"bubble");
    const auto& draws = engine.device->draws;
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws.front().rs[gfx::rs::ZEnable], 1u);
    EXPECT_EQ(draws.back().rs[gfx::rs::ZEnable], 0u);
}

// The name tags test and write depth; the screen layers drawn after them neither (nothing depth
// tested follows them), whatever the device held before the frame.
TEST_F(TextRenderTest, TheScreenLayersAfterTheWorldPassesDrawWithoutDepth) {
    engine.Camera().SetLookAt(0, 0, -500, 0, 0, 0);
    engine.Camera().SetViewportSize(1024, 768);
    gfx::RenderDevice& d = *engine.device;
    d.SetRenderState(gfx::rs::ZEnable, 1);
    d.SetRenderState(gfx::rs::ZWriteEnable, 1);
    const gfx::Vector3 at{30, 10, 200}, zero;
    ASSERT_TRUE(Texts().QueueWorldSprite({0, 0, 8, 8}, 0xFFFFFFFFu, 300, 200, picture, zero, at, 0, 1.0f));
    Picture(10, 10, 1);
    Picture(40, 10, 2);
    Texts().DrawFrame();
    const auto& draws = engine.device->draws;
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].rs[gfx::rs::ZEnable], 1u);
    EXPECT_EQ(draws[0].rs[gfx::rs::ZWriteEnable], 1u);
    for (size_t i = 1; i < draws.size(); ++i) {
        EXPECT_EQ(draws[i].rs[gfx::rs::ZEnable], 0u) << i;
        EXPECT_EQ(draws[i].rs[gfx::rs::ZWriteEnable], 0u) << i;
    }
    // The frame after the interface: depth on again for the next one's scene.
    EXPECT_EQ(d.GetRenderState(gfx::rs::ZEnable), 1u);
    EXPECT_EQ(d.GetRenderState(gfx::rs::ZWriteEnable), 1u);
}

TEST_F(TextRenderTest, WorldItemsAtTheEyeOrWithoutASpriteObjectAreDroppedAndReported) {
    engine.Camera().SetLookAt(0, 0, -500, 0, 0, 0);
    const gfx::Vector3 eye{0, 0, -500}, zero;
    EXPECT_FALSE(Texts().QueueWorldSprite({0, 0, 8, 8}, 0, 0, 0, nullptr, zero, zero, 0, 1.0f));
    Texts().QueueWorldSprite({0, 0, 8, 8}, 0, 10, 10, picture, zero, eye, 0, 1.0f);
    Texts().DrawFrame();
    EXPECT_TRUE(sprite->Of('D').empty());
    EXPECT_EQ(Texts().FreeRecords(TextRenderRecord::kWorldSprite), NuvorTextRender::kPoolSize);

    kit::EngineReportRecorder reports;
    sprite->failBegin = gfx::result::InvalidCall;
    Texts().QueueWorldText(font, "a", 0, {0, 0, 10, 10}, 0, 0, 0, zero, zero, 0, 1.0f, 0, nullptr);
    Texts().DrawFrame();
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].key, 5101);
    EXPECT_EQ(reports.Reports()[0].subject, "sprite begin");
    EXPECT_EQ(reports.Reports()[0].body, "Render World Space Text Begin Ret:" + std::to_string(gfx::result::InvalidCall));

    engine.root->GetMainRender()->SetSprite(nullptr);
    sprite = nullptr;
    Texts().QueueWorldSprite({0, 0, 8, 8}, 0, 10, 10, picture, zero, zero, 0, 1.0f);
    Texts().DrawFrame();
    ASSERT_EQ(reports.Reports().size(), 2u);
    EXPECT_EQ(reports.Reports()[1].body, "Render World Space Sprite GetSprite Fail");
    EXPECT_EQ(Texts().QueuedCount(), 0u);
    EXPECT_EQ(Texts().FreeRecords(TextRenderRecord::kWorldSprite), NuvorTextRender::kPoolSize);
}

TEST_F(TextRenderTest, TheBatcherForwardsItsPicturesToTheQueue) {
    queue->Sprites().DrawTextureRectColor(picture, {2, 2, 12, 6}, 7, 8, 3, 0x80FF0000u, 0.5f, 1.5f);
    const auto queued = queue->Sprites().Queued(3);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].texture, picture);
    EXPECT_EQ(queued[0].source.right, 12);
    EXPECT_EQ(queued[0].colour, 0x80FF0000u);
    EXPECT_FLOAT_EQ(queued[0].rotation, 0.5f);
    EXPECT_FLOAT_EQ(queued[0].scale, 1.5f);
    // A frame drawn by the engine root ends with them.
    engine.root->BeginFrame(0, 0, 0, 1, 1, 1);
    engine.root->EndFrame();
    ASSERT_EQ(sprite->Of('D').size(), 1u);
    EXPECT_EQ(queue->Sprites().QueuedCount(), 0u);
}

TEST_F(TextRenderTest, ImmediateDrawsShowOnlyTheirVisiblePart) {
    NuvorImageTexture image(engine.root.get(), &queue->Sprites());
    ASSERT_TRUE(image.Create(50, 20, 1));
    const struct {
        int x, y;
        gfx::Rect shown;
        float atX, atY;
    } cases[] = {{-10, 0, {10, 0, 50, 20}, 0, 0},
                 {1000, 760, {0, 0, 24, 8}, 1000, 760},
                 {5, -25, {0, 0, 0, 0}, 0, 0},  // wholly above: nothing
                 {-50, 0, {0, 0, 0, 0}, 0, 0}};
    for (const auto& c : cases) {
        sprite->events.clear();
        EXPECT_TRUE(queue->Sprites().DrawImageNow(&image, nullptr, c.x, c.y, 300, -5, 128, 255, 0.0f, 1.0f));
        const auto draws = sprite->Of('D');
        if (c.shown.right == 0) {
            EXPECT_TRUE(draws.empty()) << c.x;
            continue;
        }
        ASSERT_EQ(draws.size(), 1u) << c.x;
        EXPECT_EQ(draws[0].source.left, c.shown.left);
        EXPECT_EQ(draws[0].source.right, c.shown.right);
        EXPECT_EQ(draws[0].source.bottom, c.shown.bottom);
        EXPECT_FLOAT_EQ(draws[0].transform._41, c.atX);
        EXPECT_FLOAT_EQ(draws[0].transform._42, c.atY);
        EXPECT_EQ(draws[0].colour, 0xFF0080FFu);  // components clamped to 0..255
    }
    NuvorImageTexture empty(engine.root.get(), &queue->Sprites());
    EXPECT_FALSE(queue->Sprites().DrawImage(&empty, 0, 0));
}

// The fixed-function presets: a few modes read state by state, what each leaves on the device.
TEST_F(TextRenderTest, RenderModesSetTheirPresetsAndAnUnknownModeOnlyRecordsIt) {
    NuvorMultiRender& modes = queue->Sprites();
    modes.Setup();
    gfx::RecordingDevice& d = *engine.device;
    namespace t = gfx::tss;
    struct Case {
        int mode;
        uint32_t blend, dest, colourOp0, colourArg2_0, alphaOp0, colourOp1;
        bool stage1Emptied;
    };
    const Case cases[] = {
        {35, 1, gfx::blend::One, t::OpModulate, t::ArgDiffuse, t::OpModulate, t::OpDisable, true},
        {2, 0, gfx::blend::One, t::OpSelectArg1, t::ArgDiffuse, t::OpDisable, t::OpDisable, true},
        {1, 1, gfx::blend::InvSrcAlpha, t::OpModulate, t::ArgDiffuse, t::OpModulate, t::OpDisable, true},
        {3, 0, gfx::blend::InvSrcAlpha, t::OpModulate, t::ArgDiffuse, t::OpDisable, t::OpModulate2x, false},
        {7, 1, gfx::blend::One, t::OpSelectArg1, t::ArgDiffuse, t::OpSelectArg1, t::OpDisable, false},
        // Without camera-space coordinates on the device the cube reflection is the plain texture.
        {16, 0, gfx::blend::One, t::OpModulate, t::ArgDiffuse, t::OpModulate, t::OpDisable, true},
        {17, 1, gfx::blend::InvSrcAlpha, t::OpModulate, t::ArgDiffuse, t::OpModulate, t::OpAdd, false},
    };
    for (const Case& c : cases) {
        d.SetTexture(1, picture);
        modes.SetRenderMode(c.mode, 0);
        EXPECT_EQ(modes.GetRenderMode(), c.mode);
        EXPECT_EQ(d.GetRenderState(gfx::rs::AlphaBlendEnable), c.blend) << c.mode;
        EXPECT_EQ(d.GetRenderState(gfx::rs::DestBlend), c.dest) << c.mode;
        EXPECT_EQ(d.GetTextureStageState(0, t::ColorOp), c.colourOp0) << c.mode;
        EXPECT_EQ(d.GetTextureStageState(0, t::ColorArg2), c.colourArg2_0) << c.mode;
        EXPECT_EQ(d.GetTextureStageState(0, t::AlphaOp), c.alphaOp0) << c.mode;
        EXPECT_EQ(d.GetTextureStageState(1, t::ColorOp), c.colourOp1) << c.mode;
        EXPECT_EQ(d.GetTexture(1) == nullptr, c.stage1Emptied) << c.mode;
    }
    // Mode 34 takes its texture factor from the call and tests alpha above 20.
    modes.SetRenderMode(34, 0x40302010u);
    EXPECT_EQ(d.GetRenderState(gfx::rs::TextureFactor), 0x40302010u);
    EXPECT_EQ(d.GetRenderState(gfx::rs::AlphaTestEnable), 1u);
    EXPECT_EQ(d.GetRenderState(gfx::rs::AlphaRef), 20u);
    EXPECT_EQ(d.GetTextureStageState(0, t::ColorOp), t::OpAdd);
    // Mode 0 resets the factor and the addressing and turns both stages off.
    d.SetSamplerState(1, gfx::samp::AddressU, gfx::samp::AddressClamp);
    modes.SetRenderMode(0, 0);
    EXPECT_EQ(d.GetRenderState(gfx::rs::TextureFactor), 0xFFFFFFFFu);
    EXPECT_EQ(d.GetSamplerState(1, gfx::samp::AddressU), gfx::samp::AddressWrap);
    EXPECT_EQ(d.GetTextureStageState(1, t::TexCoordIndex), 1u);
    EXPECT_EQ(d.GetTextureStageState(0, t::ColorOp), t::OpDisable);
    // An unlisted mode changes nothing.
    d.SetRenderState(gfx::rs::AlphaBlendEnable, 1);
    modes.SetRenderMode(4, 0);
    EXPECT_EQ(modes.GetRenderMode(), 4);
    EXPECT_EQ(d.GetRenderState(gfx::rs::AlphaBlendEnable), 1u);
    EXPECT_EQ(d.GetTextureStageState(0, t::ColorOp), t::OpDisable);
}

TEST_F(TextRenderTest, AStageTextureOfAnUnknownHandleIsReported) {
    kit::EngineReportRecorder reports;
    queue->Sprites().Setup();
    queue->Sprites().SetStageTexture(1, ResHandle(5, 77));
    EXPECT_TRUE(reports.Any("pointer null"));
    EXPECT_EQ(queue->Sprites().GetStageTexture(1), nullptr);
    queue->Sprites().SetStageTexture(1, ResHandle());
    EXPECT_EQ(engine.device->GetTexture(1), nullptr);
}

TEST_F(TextRenderTest, DebugShapesBlendTheirColourAndPutTheDeviceStatesBack) {
    NuvorMultiRender& shapes = queue->Sprites();
    shapes.Setup();
    gfx::RecordingDevice& d = *engine.device;
    d.SetRenderState(gfx::rs::AlphaBlendEnable, 0);
    d.SetRenderState(gfx::rs::TextureFactor, 0x12345678u);
    d.SetTextureStageState(0, gfx::tss::ColorOp, gfx::tss::OpModulate);
    d.SetTextureStageState(0, gfx::tss::ColorArg1, gfx::tss::ArgTexture);
    d.SetTexture(0, picture);
    d.draws.clear();
    const uint8_t boxColour[4] = {123, 255, 0, 0};  // alpha, red, green, blue
    shapes.DrawDebugBox({0, 0, 0}, {10, 10, 10}, boxColour, gfx::Matrix4::Identity());
    shapes.DrawDebugTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, boxColour, true);
    shapes.DrawLine3D({0, 0, 0}, {5, 5, 5}, 0x80FFFFFFu);
    ASSERT_EQ(d.draws.size(), 3u);
    const uint32_t expected[3] = {0x7BFF0000u, 0x7BFF0000u, 0x80FFFFFFu};
    for (size_t i = 0; i < 3; ++i) {
        const auto& draw = d.draws[i];
        EXPECT_EQ(draw.rs[gfx::rs::AlphaBlendEnable], 1u) << i;
        EXPECT_EQ(draw.rs[gfx::rs::SrcBlend], gfx::blend::SrcAlpha) << i;
        EXPECT_EQ(draw.rs[gfx::rs::DestBlend], gfx::blend::InvSrcAlpha) << i;
        EXPECT_EQ(draw.rs[gfx::rs::TextureFactor], expected[i]) << i;
        EXPECT_EQ(draw.colorOp0, gfx::tss::OpSelectArg1) << i;
        EXPECT_EQ(draw.colorArg1_0, gfx::tss::ArgTFactor) << i;
        EXPECT_EQ(draw.alphaArg1_0, gfx::tss::ArgTFactor) << i;
        EXPECT_EQ(draw.texture0, nullptr) << i;
    }
    EXPECT_EQ(d.draws[0].primitiveCount, 12u);
    EXPECT_EQ(d.GetRenderState(gfx::rs::AlphaBlendEnable), 0u);
    EXPECT_EQ(d.GetRenderState(gfx::rs::TextureFactor), 0x12345678u);
    EXPECT_EQ(d.GetTextureStageState(0, gfx::tss::ColorOp), gfx::tss::OpModulate);
    EXPECT_EQ(d.GetTextureStageState(0, gfx::tss::ColorArg1), gfx::tss::ArgTexture);
    EXPECT_EQ(d.GetTexture(0), picture);
    // A packed colour (the target window's developer boxes) keeps its channels.
    shapes.DrawDebugBox({0, 0, 0}, {30, 30, 30}, 0xFF0000FFu, gfx::Matrix4::Identity());
    ASSERT_EQ(d.draws.size(), 4u);
    EXPECT_EQ(d.draws[3].rs[gfx::rs::TextureFactor], 0xFF0000FFu);
    // A filled triangle is drawn through its three corners.
    shapes.DrawDebugTriangle({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, boxColour, false);
    ASSERT_EQ(d.draws.size(), 5u);
    ASSERT_EQ(d.draws[4].type, gfx::prim::TriangleList);
    ASSERT_EQ(d.draws[4].vertices.size(), 3 * d.draws[4].stride);
    for (int corner = 0; corner < 3; ++corner) {
        float x = 0;
        std::memcpy(&x, d.draws[4].vertices.data() + corner * d.draws[4].stride, sizeof x);
        EXPECT_FLOAT_EQ(x, 1.0f + 3.0f * float(corner)) << corner;
    }
}

TEST(FontLayout, WrapsAlignsAndClips) {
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

// Plain word wrap keeps a word wider than the rectangle whole on its own line; the edit-control form
// breaks it where it overflows. Both break a line at its last space.
TEST(FontLayout, OnlyTheEditControlFormBreaksAWord) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    gfx::FontDesc desc;
    desc.height = 10;
    kit::FixedMetricFont font(desc);
    auto lines = [&](uint32_t format) {
        font.drawn.clear();
        gfx::Rect rect{0, 0, 30, 100};
        font.DrawText(engine.device, u"abcdefgh ij the", rect, format, 0xFFFFFFFFu);
        std::vector<std::u16string> out;
        for (const auto& d : font.drawn) out.push_back(d.text);
        return out;
    };
    EXPECT_EQ(lines(gfx::dt::WordBreak), (std::vector<std::u16string>{u"abcdefgh", u"ij", u"the"}));
    EXPECT_EQ(lines(gfx::dt::WordBreak | gfx::dt::EditControl),
              (std::vector<std::u16string>{u"abcde", u"fgh", u"ij", u"the"}));
}

TEST(FontLayout, RealGlyphsGoThroughAnOpenSprite) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    gfx::FontDesc desc;
    desc.height = 16;
    desc.face = "DejaVu Sans";
    gfx::Font* font = nullptr;
    ASSERT_TRUE(gfx::Succeeded(gfx::CreateFont(desc, &font)));
    kit::SpriteRecorder sprite(engine.device);
    ASSERT_TRUE(gfx::Succeeded(sprite.Begin(gfx::sprite::AlphaBlend)));
    gfx::Rect rect{0, 0, 200, 40};
    font->DrawSpriteText(&sprite, u"Shadow", rect, 0, 0xFF00FF00u);
    EXPECT_EQ(sprite.Of('Q').size(), 6u);
    engine.device->draws.clear();
    sprite.End();
    // One draw for the six glyphs of one atlas.
    ASSERT_EQ(engine.device->draws.size(), 1u);
    EXPECT_EQ(engine.device->draws[0].primitiveCount, 12u);
    font->Release();
}

}  // namespace

namespace {

// A still window on the OpenGL device, over a ground that changes every frame as the world below
// a window does: an opaque backdrop of a picture whose every texel differs, a translucent badge and a
// shadowed text over it.
struct WindowPicturesOnOpenGL : ::testing::Test {
    static constexpr int kW = 160, kH = 120, kOwner = 7;
    kit::OpenGLEngine gl;
    std::unique_ptr<kit::TextQueue> queue;
    gfx::Texture* backdrop = nullptr;
    gfx::Texture* badge = nullptr;
    gfx::Font* font = nullptr;
    int frames = 0;

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        ASSERT_TRUE(gl.Start(kW, kH));
        queue = std::make_unique<kit::TextQueue>();
        backdrop = Picture(64, 48, [](uint32_t x, uint32_t y) { return 0xFF000000u | x * 4 << 16 | y * 5 << 8 | 0x40u; });
        badge = Picture(16, 16, [](uint32_t x, uint32_t y) { return (x + y) % 3 ? 0x80FFE000u : 0x00000000u; });
        gfx::FontDesc desc;
        desc.height = 12;
        desc.face = "DejaVu Sans";
        ASSERT_TRUE(gfx::Succeeded(gfx::CreateFont(desc, &font)));
    }
    void TearDown() override {
        queue.reset();
        for (gfx::Resource* r : std::initializer_list<gfx::Resource*>{backdrop, badge, font})
            if (r) r->Release();
    }
    template <typename F>
    gfx::Texture* Picture(uint32_t w, uint32_t h, F texel) {
        gfx::Texture* t = nullptr;
        EXPECT_EQ(gl.Device().CreateTexture(w, h, 1, 0, gfx::fmt::A8R8G8B8, gfx::pool::Managed, &t), gfx::result::Ok);
        gfx::LockedRect locked;
        EXPECT_EQ(t->LockRect(0, locked, 0), gfx::result::Ok);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * uint32_t(locked.pitch))[x] = texel(x, y);
        t->UnlockRect(0);
        return t;
    }
    NuvorTextRender& Texts() { return queue->Texts(); }
    // The window at (x, y) with its badge moved by gauge pixels and its text.
    void Window(int x, int y, int gauge, const char* text, int owner = kOwner) {
        Texts().SetOwner(owner);
        Texts().QueueSprite({0, 0, 64, 48}, 0xFFFFFFFFu, x, y, backdrop, 0.0f, 1.0f, 2, 0);
        Texts().QueueSprite({0, 0, 16, 16}, 0xFFFFFFFFu, x + 8 + gauge, y + 8, badge, 0.0f, 1.0f, 2, 0);
        Texts().QueueText(font, text, 0xFFF0F0A0u, {x + 4, y + 28, x + 60, y + 44}, 0, textflag::Shadow, 2);
        Texts().SetOwner(0);
    }
    // One frame: the ground cleared to a colour of its own, the queued windows, the frame's pixels.
    template <typename F>
    std::vector<uint32_t> Frame(F queueing, int ground = -1) {
        const int g = ground >= 0 ? ground : frames * 37 % 256;
        ++frames;
        gl.root->BeginFrame(g, 255 - g, 90, 1, 1, 1);
        queueing();
        gl.root->FinishFrame();
        std::vector<uint32_t> pixels;
        EXPECT_EQ(gl.Device().ReadBackBuffer(0, 0, kW, kH, pixels), gfx::result::Ok);
        gl.root->PresentFrame();
        for (uint32_t& p : pixels) p &= 0xFFFFFFu;
        return pixels;
    }
    // The same frame with every window drawn from its records.
    template <typename F>
    std::vector<uint32_t> Direct(F queueing, int ground) {
        Texts().SetWindowPictures(false);
        auto pixels = Frame(queueing, ground);
        Texts().SetWindowPictures(true);
        return pixels;
    }
};

TEST_F(WindowPicturesOnOpenGL, AStillWindowIsDrawnFromItsPictureWithTheSamePixelsAndRedrawnWhenItChanges) {
    const auto still = [&] { Window(20, 30, 0, "Hello"); };
    for (int i = 0; i < 3; ++i) Frame(still);
    // Drawn twice as it was, taken on the third.
    WindowPictures::Counts counts = Texts().TakePictureCounts();
    EXPECT_EQ(counts.taken, 1u);
    EXPECT_EQ(Texts().Pictures().Pictures(), 1u);
    // Now from its picture, over a ground it never saw: the pixels of the window drawn directly.
    const auto cached = Frame(still, 200);
    counts = Texts().TakePictureCounts();
    EXPECT_EQ(counts.pictures, 1u);
    EXPECT_EQ(counts.direct, 0u);
    const auto direct = Direct(still, 200);
    ASSERT_EQ(cached.size(), direct.size());
    EXPECT_TRUE(cached == direct);
    // The window really is there (backdrop, badge and text differ from the ground and each other).
    EXPECT_EQ(cached[size_t(31) * kW + 21], direct[size_t(31) * kW + 21]);
    EXPECT_NE(cached[size_t(31) * kW + 21], cached[size_t(5) * kW + 5]);
    Texts().TakePictureCounts();

    // Each change is drawn at once as it now is: the badge (a gauge), the text, the place.
    struct Change {
        const char* what;
        std::function<void()> queueing;
    };
    const Change changes[] = {
        {"gauge", [&] { Window(20, 30, 5, "Hello"); }},
        {"text", [&] { Window(20, 30, 0, "Hellp"); }},
        {"place", [&] { Window(21, 30, 0, "Hello"); }},
    };
    for (const Change& c : changes) {
        for (int i = 0; i < 4; ++i) Frame(still);
        ASSERT_EQ(Texts().Pictures().Pictures(), 1u) << c.what;
        Texts().TakePictureCounts();
        const auto changed = Frame(c.queueing, 120);
        EXPECT_EQ(Texts().TakePictureCounts().pictures, 0u) << c.what;
        EXPECT_TRUE(changed == Direct(c.queueing, 120)) << c.what;
        EXPECT_FALSE(changed == Direct(still, 120)) << c.what;
    }
    // Still again, its new self is taken; gone, nothing of it stays.
    const auto moved = [&] { Window(21, 30, 0, "Hello"); };
    for (int i = 0; i < 4; ++i) Frame(moved);
    EXPECT_EQ(Texts().Pictures().Pictures(), 1u);
    const auto empty = Frame([] {}, 60);
    EXPECT_EQ(Texts().Pictures().Pictures(), 0u);
    EXPECT_TRUE(empty == Direct([] {}, 60));
    EXPECT_TRUE(std::all_of(empty.begin(), empty.end(), [&](uint32_t p) { return p == empty[0]; }));
}

// The windows drawn from their pictures cover the scene: queued before it (the early queue) the still
// window is planned, its opaque backdrop's rectangle reserved in the depth buffer, and the scene drawn
// after the reservation (a depth-tested ground over the whole target) leaves that rectangle as the clear
// left it; the finished frame is the frame drawn whole. A window that changed, or is gone, covers nothing.
TEST_F(WindowPicturesOnOpenGL, WindowsDrawnFromTheirPicturesCoverTheSceneUnderThem) {
    struct Vertex {
        float x, y, z, rhw;
        uint32_t colour;
    };
    gfx::RenderDevice& d = gl.Device();
    std::vector<uint32_t> scene;  // the target after the scene, before the interface
    const auto frame = [&](const std::function<void()>& queueing, int ground, bool covers) {
        gl.root->BeginFrame(0, 0, 0, 1, 1, 1);
        Texts().BeginEarlyQueue();
        queueing();
        Texts().EndEarlyQueue();
        if (covers) EXPECT_EQ(d.ReserveDepth(Texts().Covers()), gfx::result::Ok);
        const uint32_t colour = 0xFF000000u | uint32_t(ground) << 16 | uint32_t(255 - ground) << 8 | 0x5Au;
        const float w = float(kW), h = float(kH);
        const Vertex quad[4] = {{0, 0, 0.5f, 1, colour}, {w, 0, 0.5f, 1, colour}, {0, h, 0.5f, 1, colour}, {w, h, 0.5f, 1, colour}};
        d.SetTexture(0, nullptr);
        d.SetRenderState(gfx::rs::ZEnable, 1);
        d.SetRenderState(gfx::rs::ZWriteEnable, 1);
        d.SetRenderState(gfx::rs::ZFunc, gfx::cmp::LessEqual);
        d.SetRenderState(gfx::rs::AlphaBlendEnable, 0);
        d.SetRenderState(gfx::rs::Lighting, 0);
        d.SetFVF(gfx::fvf::XYZRHW | gfx::fvf::Diffuse);
        EXPECT_EQ(d.DrawPrimitiveUP(gfx::prim::TriangleStrip, 2, quad, sizeof(Vertex)), gfx::result::Ok);
        EXPECT_EQ(d.ReadBackBuffer(0, 0, kW, kH, scene), gfx::result::Ok);
        Texts().PlaceEarlyQueue();
        gl.root->FinishFrame();
        std::vector<uint32_t> pixels;
        EXPECT_EQ(d.ReadBackBuffer(0, 0, kW, kH, pixels), gfx::result::Ok);
        gl.root->PresentFrame();
        for (uint32_t& p : pixels) p &= 0xFFFFFFu;
        for (uint32_t& p : scene) p &= 0xFFFFFFu;
        return pixels;
    };
    const auto whole = [&](const std::function<void()>& queueing, int ground) {
        Texts().SetWindowPictures(false);
        auto pixels = frame(queueing, ground, false);
        Texts().SetWindowPictures(true);
        return pixels;
    };
    const auto still = [&] { Window(20, 30, 0, "Hello"); };
    for (int i = 0; i < 4; ++i) frame(still, 40 * i, true);
    ASSERT_EQ(Texts().Pictures().Pictures(), 1u);
    ASSERT_EQ(Texts().Covers().size(), 1u);
    const gfx::Rect cover = Texts().Covers()[0];
    EXPECT_EQ(std::vector<int32_t>({cover.left, cover.top, cover.right, cover.bottom}), std::vector<int32_t>({20, 30, 84, 78}));
    const auto covered = frame(still, 200, true);
    const uint32_t ground = scene[size_t(5) * kW + 5];
    EXPECT_EQ(scene[size_t(50) * kW + 50], 0u) << "the scene was drawn under the cover";
    EXPECT_EQ(scene[size_t(29) * kW + 50], ground) << "the scene is drawn beside the cover";
    EXPECT_NE(ground, 0u);
    EXPECT_TRUE(covered == whole(still, 200));
    // Changed (the gauge moved) or gone: no cover, the scene drawn everywhere.
    const auto moved = [&] { Window(20, 30, 5, "Hello"); };
    const auto changed = frame(moved, 120, true);
    EXPECT_TRUE(Texts().Covers().empty());
    EXPECT_EQ(scene[size_t(50) * kW + 50], scene[size_t(5) * kW + 5]);
    EXPECT_TRUE(changed == whole(moved, 120));
    for (int i = 0; i < 4; ++i) frame(still, 40 * i, true);
    ASSERT_EQ(Texts().Covers().size(), 1u);
    const auto gone = frame([] {}, 60, true);
    EXPECT_TRUE(Texts().Covers().empty());
    EXPECT_TRUE(gone == whole([] {}, 60));
}

// A window with a see-through part over the ground (the badge hangs over its backdrop's edge), one
// drawn by no window, or one showing a render target is drawn from its records every frame.
TEST_F(WindowPicturesOnOpenGL, PixelsThatShowTheGroundKeepAWindowDrawnAsItIs) {
    const auto overhanging = [&] {
        Window(20, 30, 56, "Hello");
        Window(90, 30, 0, "Hello", 0);
    };
    for (int i = 0; i < 6; ++i) Frame(overhanging);
    WindowPictures::Counts counts = Texts().TakePictureCounts();
    EXPECT_EQ(counts.taken, 0u);
    EXPECT_EQ(counts.pictures, 0u);
    EXPECT_TRUE(Frame(overhanging, 10) == Direct(overhanging, 10));

    // A target's picture changes without a version: a window showing one, however opaque, too.
    gfx::Texture* target = nullptr;
    ASSERT_EQ(gl.Device().CreateTexture(16, 16, 1, gfx::usage::RenderTarget, gfx::fmt::A8R8G8B8, gfx::pool::Default,
                                        &target),
              gfx::result::Ok);
    const auto portrait = [&] {
        Window(20, 30, 0, "Hello");
        Texts().SetOwner(kOwner);
        Texts().QueueSprite({0, 0, 16, 16}, 0xFFFFFFFFu, 40, 40, target, 0.0f, 1.0f, 2, 0);
        Texts().SetOwner(0);
    };
    for (int i = 0; i < 6; ++i) Frame(portrait);
    counts = Texts().TakePictureCounts();
    EXPECT_EQ(counts.taken, 0u);
    EXPECT_EQ(counts.pictures, 0u);
    target->Release();
}

}  // namespace
