/*
 * Checks the heading angle of a direction and the texture helpers down to single pixels. The
 * texture tests run on an engine started by the fixture: they create a 32-bit texture, draw into
 * it through a lock or a copy, and read single pixels of level 0 back. A new texture is opaque
 * black, so a pixel that still reads 0xFF000000 counts as untouched. The last test runs without
 * the fixture, which is how it shows that no texture is made without an engine.
 */
#include "utility/Angles.h"
#include "utility/UITextureHelper.h"

#include "support/EngineTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using KavelTexHelper::CNuvorTextureNew;
using KavelTexHelper::FloatRect;

// Reads the stored level directly, without a lock, and puts the first byte lowest: the bytes 33 22
// 11 44 read as 0x44112233, that is alpha, red, green, blue. Rows are LevelPitch bytes apart. x
// and y are not checked, so they must lie inside the texture.
uint32_t Pixel(CNuvorTextureNew& texture, int x, int y) {
    const gfx::Texture* t = texture.GetD3DTexture();
    const uint8_t* p = t->LevelData(0).data() + size_t(y) * t->LevelPitch(0) + size_t(x) * 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A failed ASSERT_EQ leaves only Paint, not the test that called it. The colour is a plain
// function pointer, so only lambdas without captures fit.
void Paint(CNuvorTextureNew& texture, uint32_t (*colour)(int x, int y)) {
    gfx::LockedRect locked;
    ASSERT_EQ(texture.Lock(locked), gfx::result::Ok);
    for (int y = 0; y < int(texture.GetHeight()); ++y)
        for (int x = 0; x < int(texture.GetWidth()); ++x)
            KavelTexHelper::SetPixel(locked, texture.GetWidth(), texture.GetHeight(), x, y, colour(x, y));
    texture.Unlock();
}

// Finds out by trying: a level that is already locked refuses a second lock. A probe that succeeds
// must be undone at once, or the probe itself would leave the level locked.
bool LevelLocked(CNuvorTextureNew& texture) {
    gfx::LockedRect probe;
    if (texture.GetD3DTexture()->LockRect(0, probe, 0) != gfx::result::Ok) return true;
    texture.GetD3DTexture()->UnlockRect(0);
    return false;
}

// The angle runs from +z towards +x and ignores the height: (0, 5, 1) and (0, -3, 1) both give 0.
// Length does not matter either, so (3, 0, 4) and (0.3, 0, 0.4) share acos(4 / 5). A direction
// with no part on the ground gives pi / 2.
TEST(HeadingAngle, FacesTheDirectionOnTheGround) {
    constexpr double pi = std::numbers::pi;
    const struct {
        Vector3 direction;
        double angle;
    } cases[] = {
        {{0, 5, 1}, 0.0},           {{0, -3, 1}, 0.0},          {{1, 0, 0}, pi / 2},       {{-1, 0, 0}, -pi / 2},
        {{0, 0, -1}, pi},           {{-1, 0, -1}, -3 * pi / 4}, {{0, 0, 0}, pi / 2},       {{0, 7, 0}, pi / 2},
        {{3, 0, 4}, std::acos(0.8)}, {{0.3f, 0, 0.4f}, std::acos(0.8)}, {{-0.0f, 0, -1}, pi},
    };
    for (const auto& c : cases) {
        const Vector3 before = c.direction;
        EXPECT_NEAR(GetHeadingAngle(&c.direction), c.angle, 1e-6) << c.direction.x << "," << c.direction.z;
        EXPECT_EQ(c.direction.x, before.x);
    }
    // Straight back with x as negative zero must still give plus pi; an angle taken with atan2
    // would turn to minus pi here.
    const Vector3 negativeZero(-0.0f, 0, -1);
    EXPECT_GT(GetHeadingAngle(&negativeZero), 0.0f);
}

class TextureHelperTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works on an engine
    // that did not start.
    void SetUp() override { ASSERT_TRUE(engine.Start()); }
    // CreateTexture hands over a raw pointer, and the unique_ptr takes charge of it. The tests
    // hold the textures as locals, so they are gone before the fixture's engine is destroyed.
    std::unique_ptr<CNuvorTextureNew> Make(int w, int h) {
        return std::unique_ptr<CNuvorTextureNew>(KavelTexHelper::CreateTexture(w, h, 32));
    }
    kit::RecordingEngine engine;
};

TEST_F(TextureHelperTest, CreatedTexturesAreOpaqueBlack32BitAndTheLayoutsMapToTheDevicesFormats) {
    auto texture = Make(16, 8);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 16u);
    EXPECT_EQ(texture->GetHeight(), 8u);
    EXPECT_EQ(texture->GetD3DTexture()->Format(), gfx::fmt::A8R8G8B8);
    EXPECT_EQ(texture->GetBitsPerPixel(), 32);
    EXPECT_EQ(Pixel(*texture, 15, 7), 0xFF000000u);
    EXPECT_FALSE(texture->IsLocked());
    // 33 is a selector here, not a bit count: it gives a 32-bit layout without alpha.
    auto opaque = std::unique_ptr<CNuvorTextureNew>(KavelTexHelper::CreateTexture(4, 4, 33));
    ASSERT_NE(opaque, nullptr);
    EXPECT_EQ(opaque->GetD3DTexture()->Format(), gfx::fmt::X8R8G8B8);
    // Fill writes r, q, p, s in memory order: red p, green q, blue r, alpha s.
    ASSERT_TRUE(texture->Fill(0x11, 0x22, 0x33, 0x44));
    EXPECT_EQ(Pixel(*texture, 3, 3), 0x44112233u);
    for (int code : {20, 2, 0}) EXPECT_EQ(CNuvorTextureNew::BitsPerPixelOfCode(code), 8);
    EXPECT_EQ(CNuvorTextureNew::BitsPerPixelOfCode(5), 16);
    EXPECT_EQ(CNuvorTextureNew::BitsPerPixelOfCode(10), 24);
    EXPECT_EQ(CNuvorTextureNew::BitsPerPixelOfCode(13), 32);
    // Without a device texture nothing locks.
    CNuvorTextureNew empty;
    gfx::LockedRect locked;
    EXPECT_EQ(empty.Lock(locked), 1);
    EXPECT_FALSE(empty.Fill(0, 0, 0, 0));
}

TEST_F(TextureHelperTest, CopiesClipAtTheEdgesAndShiftTheSource) {
    auto source = Make(100, 4);
    auto target = Make(256, 8);
    // Each source pixel carries its column in green and its row in blue, so a copied pixel tells
    // where it came from.
    Paint(*source, [](int x, int y) { return 0xFF000000u | uint32_t(x) << 8 | uint32_t(y); });
    // FloatRect lists left, right, top, bottom. Starting at column -10, the first ten source
    // columns fall off the left edge and the other 90 land on columns 0 to 89.
    ASSERT_TRUE(target->CopyRect(-10, 0, FloatRect{0, 100, 0, 4}, source.get()));
    EXPECT_EQ(Pixel(*target, 0, 0), 0xFF000A00u);   // source column 10
    EXPECT_EQ(Pixel(*target, 89, 3), 0xFF006303u);  // source column 99, row 3
    EXPECT_EQ(Pixel(*target, 90, 0), 0xFF000000u);  // untouched
    EXPECT_EQ(Pixel(*target, 0, 4), 0xFF000000u);
    // Wholly outside: false, and neither texture is left locked.
    EXPECT_FALSE(target->CopyRect(300, 0, FloatRect{0, 100, 0, 4}, source.get()));
    // Four rows starting at -4 end at row 0, so they touch the target without overlapping it.
    EXPECT_FALSE(target->CopyRect(0, -4, FloatRect{0, 100, 0, 4}, source.get()));
    EXPECT_FALSE(LevelLocked(*source));
    EXPECT_FALSE(LevelLocked(*target));
    EXPECT_FALSE(target->CopyTexture(0, 0, nullptr));
    // From (200, 6) only 56 columns and two rows fit into 256 by 8, so the last pixel shows source
    // column 55, which is 0x37, of row 1.
    ASSERT_TRUE(target->CopyHelperRect(200, 6, FloatRect{0, 100, 0, 4}, source.get()));
    EXPECT_EQ(Pixel(*target, 255, 7), 0xFF003701u);  // column 55 of the source's row 1
}

TEST_F(TextureHelperTest, DiscsLeaveTheLastColumnAndRowAndCirclesStayInBounds) {
    auto texture = Make(128, 128);
    // The corner (0, 0) is about 180 away from the centre, inside the radius of 200. The disc
    // would cover everything, so column and row 127 stay black because of the drawing bounds, not
    // the radius.
    ASSERT_TRUE(texture->FillCircle(127, 127, 200, FloatRect{0, 128, 0, 128}, 0xFFFF0000u, 0xFF00FF00u));
    for (int i = 0; i < 128; ++i) {
        EXPECT_EQ(Pixel(*texture, 127, i), 0xFF000000u) << i;
        EXPECT_EQ(Pixel(*texture, i, 127), 0xFF000000u) << i;
    }
    EXPECT_EQ(Pixel(*texture, 126, 126), 0xFFFF0000u);
    EXPECT_EQ(Pixel(*texture, 0, 0), 0xFFFF0000u);

    auto outside = Make(32, 32);
    ASSERT_TRUE(outside->FillOutsideCircle(16, 16, 4, FloatRect{0, 32, 0, 32}, 0xFF0000FFu));
    EXPECT_EQ(Pixel(*outside, 16, 16), 0xFF000000u);
    EXPECT_EQ(Pixel(*outside, 0, 0), 0xFF0000FFu);
    // This corner is well outside the circle, yet it stays black because it lies in the last
    // column and row.
    EXPECT_EQ(Pixel(*outside, 31, 31), 0xFF000000u);

    auto dot = Make(8, 8);
    gfx::LockedRect locked;
    ASSERT_EQ(dot->Lock(locked), gfx::result::Ok);
    // With radius 0 all points of the circle fall on the centre, so one pixel is written.
    KavelTexHelper::DrawCircle(locked, 8, 8, 3, 4, 0, 0xFFFFFFFFu);
    KavelTexHelper::SetPixel(locked, 8, 8, 8, 0, 0x12345678u);   // outside: nothing
    KavelTexHelper::SetPixel(locked, 8, 8, -1, 0, 0x12345678u);
    dot->Unlock();
    // Counts the pixels that differ from the starting black, so a stray write anywhere in the
    // texture would raise it above 1.
    int written = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) written += Pixel(*dot, x, y) != 0xFF000000u;
    EXPECT_EQ(written, 1);
    EXPECT_EQ(Pixel(*dot, 3, 4), 0xFFFFFFFFu);

    // A ring of radius 5: its four axis points and nothing at the centre.
    auto ring = Make(16, 16);
    ASSERT_EQ(ring->Lock(locked), gfx::result::Ok);
    EXPECT_TRUE(ring->DrawMarker(locked, 8, 8, 5, 0xFF00FFFFu, 0xFFFF0000u));
    ring->Unlock();
    // The LockedRect is left over from the lock that has ended, so the refusal has to come from
    // the texture's own state.
    EXPECT_FALSE(ring->DrawMarker(locked, 8, 8, 5, 0, 0));  // not locked
    for (auto [x, y] : {std::pair{8, 3}, {8, 13}, {3, 8}, {13, 8}}) EXPECT_EQ(Pixel(*ring, x, y), 0xFFFF0000u);
    // The first colour fills the two-by-two block from (8, 8) to (9, 9) and the second draws the
    // ring; (10, 10) belongs to neither.
    for (auto [x, y] : {std::pair{8, 8}, {9, 9}, {8, 9}, {9, 8}}) EXPECT_EQ(Pixel(*ring, x, y), 0xFF00FFFFu);
    EXPECT_EQ(Pixel(*ring, 10, 10), 0xFF000000u);
}

TEST(TextureHelper, RectanglesOverlapOnlyWithBothSpansPositive) {
    FloatRect out;
    EXPECT_TRUE(KavelTexHelper::IntersectRects({0, 10, 0, 10}, {5, 20, 2, 4}, out));
    EXPECT_EQ(out.left, 5);
    EXPECT_EQ(out.right, 10);
    EXPECT_EQ(out.top, 2);
    EXPECT_EQ(out.bottom, 4);
    // Rectangles that share only the edge at 10 have an overlap of width zero, which counts as
    // none.
    EXPECT_FALSE(KavelTexHelper::IntersectRects({0, 10, 0, 10}, {10, 20, 0, 10}, out));
    EXPECT_FALSE(KavelTexHelper::IntersectRects({0, 10, 0, 10}, {0, 10, 10, 20}, out));
    // Without the engine root nothing is made.
    EXPECT_EQ(KavelTexHelper::CreateTexture(4, 4, 32), nullptr);
}

}  // namespace
