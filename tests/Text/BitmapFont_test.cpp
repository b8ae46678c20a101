// Floating combat texts: the glyph sets cut from marker rows, the pool, merging of delays, motion
// and drawing.
#include "Text/BitmapFont.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/PlayerEntity.h"
#include "support/BugReportRecorder.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kMarker = 0xFF000000u;

// A 32-bit texture whose top row is written pixel by pixel.
std::unique_ptr<gfx::Texture> MarkedTexture(int width, int height, const std::vector<int>& markers) {
    auto texture = std::make_unique<gfx::Texture>(uint32_t(width), uint32_t(height), 1, 0, gfx::fmt::A8R8G8B8);
    gfx::LockedRect locked;
    EXPECT_EQ(texture->LockRect(0, locked, 0), gfx::result::Ok);
    auto* row = static_cast<uint32_t*>(locked.bits);
    for (int x = 0; x < width; ++x) row[x] = 0xFFFFFFFFu;
    // Both near misses lie inside the first glyph of the marked image, whose first marker is at 5.
    // If either counted as a marker, a glyph would close at 1 or 2 and the count of four would
    // fail.
    row[1] = 0xFE000000u;  // nearly opaque black is no marker
    row[2] = 0xFF000001u;  // nor is a blue-tinted black
    for (int x : markers) row[x] = kMarker;
    texture->UnlockRect(0);
    return texture;
}

TEST(BitmapFont2D, MarkersOfTheTopRowCloseTheGlyphs) {
    auto texture = MarkedTexture(40, 32, {5, 9, 16, 39});
    BitmapFont2D set(texture.get(), 32, 32, 10);
    ASSERT_EQ(set.GetGlyphs().size(), 4u);
    // A glyph starts at the previous marker's column, or at 0 for the first, and ends at its own
    // marker: the third runs from 9 to 16 and is 7 wide. The top is 1 because row 0 holds the
    // markers.
    const gfx::Rect expected[] = {{0, 1, 5, 31}, {5, 1, 9, 31}, {9, 1, 16, 31}, {16, 1, 39, 31}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(set.GetGlyphs()[i].left, expected[i].left) << i;
        EXPECT_EQ(set.GetGlyphs()[i].top, expected[i].top) << i;
        EXPECT_EQ(set.GetGlyphs()[i].right, expected[i].right) << i;
        EXPECT_EQ(set.GetGlyphs()[i].bottom, expected[i].bottom) << i;
    }
    int w = 0, h = 0;
    EXPECT_TRUE(set.MeasureText("0123", w, h));
    // Each digit picks the glyph of its own value, so the width is the sum of the four rectangles,
    // 39. The height is 32, not the 30 rows of a rectangle.
    EXPECT_EQ(w, 5 + 4 + 7 + 23);
    EXPECT_EQ(h, 32);
    EXPECT_FALSE(set.MeasureText("1 2", w, h));
    EXPECT_FALSE(set.MeasureText("1a", w, h));
}

TEST(BitmapFont2D, AnImageWithoutMarkersDrawsNothing) {
    auto texture = MarkedTexture(16, 32, {});
    BitmapFont2D set(texture.get(), 32, 32, 10);
    EXPECT_TRUE(set.GetGlyphs().empty());
    NuvorMultiRender render;
    set.DrawText(texture.get(), "123", 10, 10, 1, 1.0f, 255);
    set.DrawIcon(texture.get(), 10, 10, 1, 1.0f, 255);
    EXPECT_EQ(render.QueuedCount(), 0u);
}

// Puts a local player at the point the camera looks at and gives each test its own font, and so a
// full pool. Members are destroyed in reverse order, so the font goes before the world whose
// entities its texts follow.
class CombatTexts : public ::testing::Test {
protected:
    CombatTexts() {
        engine.Start();
        world = std::make_unique<kit::EntityWorld>();
        local = Character(3, 1, gfx::Vector3(0, 0, 1000));
        g_pPlayerEntity = static_cast<CPlayer*>(local);
        engine.Camera().SetLookAt(0, 200, -500, 0, 0, 1000);
    }
    // The global would otherwise still point at this test's player once the fixture is gone.
    ~CombatTexts() override { g_pPlayerEntity = nullptr; }
    EntityObjectClass* Character(int kind, uint32_t id, const gfx::Vector3& at) {
        EntityObjectClass* e = kit::EntityBuilder(kind, kind == 3 ? 0x101 : 1, id)
                                   .At(at.x, at.y, at.z)
                                   .Insert(world->Scene());
        // AddStrikeInfo turns away a target without an actor or with one still loading, so
        // characters get a loaded one.
        e->actor = std::make_unique<kit::LoadedActor>(e);
        return e;
    }

    kit::ScriptedClock clock;
    kit::BugReportRecorder reports;
    kit::RecordingEngine engine;
    std::unique_ptr<kit::EntityWorld> world;
    NuvorMultiRender render;
    BitmapFont font;
    EntityObjectClass* local = nullptr;
};

TEST_F(CombatTexts, PoolOfAHundredAndTheDroppedOne) {
    EntityObjectClass* wolf = Character(4, 7, gfx::Vector3(100, 0, 1000));
    // The texts run from "0" to "100". The 101st finds no free item and is dropped instead of
    // replacing an older one, so "99" stays the newest.
    for (int i = 0; i < 101; ++i) font.AddStrikeInfo(wolf->key, std::to_string(i), 4, 0.0f, 0);
    EXPECT_EQ(font.GetActive().size(), 100u);
    EXPECT_EQ(font.GetActive().back()->text, "99");
    EXPECT_EQ(font.GetFreeCount(), 0u);
}

TEST_F(CombatTexts, TargetsWithoutActorOrNotLoadedAddNothing) {
    EntityObjectClass* bare = kit::EntityBuilder(4, 1, 8).Insert(world->Scene());
    font.AddStrikeInfo(bare->key, "5", 0, 0.0f, 0);
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].key, 123);
    EXPECT_EQ(reports.Reports()[0].subject, "actor null");
    // The actor now exists, but its switch is still off, so it does not count as loaded.
    auto loading = std::make_unique<kit::SwitchActor>(bare);
    bare->actor = std::move(loading);
    font.AddStrikeInfo(bare->key, "5", 0, 0.0f, 0);
    font.AddStrikeInfo(EntityKey(0x40001, 999), "5", 0, 0.0f, 0);  // nobody
    EXPECT_TRUE(font.GetActive().empty());
}

TEST_F(CombatTexts, ASecondTextCloseToTheFirstsDelayWaitsForIt) {
    EntityObjectClass* wolf = Character(4, 7, gfx::Vector3(100, 0, 1000));
    font.AddStrikeInfo(wolf->key, "1", 0, 0.5f, 0);
    font.AddStrikeInfo(wolf->key, "2", 0, 0.55f, 0);  // 0.05 above the first's remaining delay
    font.AddStrikeInfo(wolf->key, "3", 0, 2.0f, 0);   // far above the newest: its own delay
    font.AddStrikeInfo(wolf->key, "4", 5, 0.0f, 0);   // a word image never merges
    ASSERT_EQ(font.GetActive().size(), 4u);
    // 1.05 is the new text's 0.55 plus the 0.5 the first still has to wait. The third is compared
    // with that 1.05 and lies 0.95 above it, so its 2.0 stays.
    EXPECT_FLOAT_EQ(font.GetActive()[1]->delay, 1.05f);
    EXPECT_FLOAT_EQ(font.GetActive()[2]->delay, 2.0f);
    EXPECT_FLOAT_EQ(font.GetActive()[3]->delay, 0.0f);
}

TEST_F(CombatTexts, MotionDrawingAndRecycling) {
    EntityObjectClass* wolf = Character(4, 7, gfx::Vector3(100, 0, 1000));
    EntityObjectClass* bat = Character(4, 9, gfx::Vector3(-100, 0, 1000));
    font.AddStrikeInfo(wolf->key, "12", 2, 0.0f, 0);  // kind 2: moves, never drawn
    font.AddStrikeInfo(bat->key, "7", 0, 0.0f, 0);
    // Taken before any update, to compare the moved text with. Smaller y is higher on the screen.
    const int anchorY = font.GetActive()[0]->anchorY;
    font.Update(0.1f);
    font.Update(0.3f);  // age 0.1 after the first step: the items have moved
    ASSERT_EQ(font.GetDrawList().size(), 2u);
    const BitmapFont::Item* moving = font.GetActive()[0];
    EXPECT_LT(moving->y, anchorY);
    EXPECT_LT(moving->alpha, 255);
    // Kind 2 has no drawing form; without glyph sets nothing is queued either way.
    font.Render();
    EXPECT_EQ(render.QueuedCount(), 0u);
    EXPECT_TRUE(font.GetDrawList().empty());
    // A removed target's text goes back to the pool at the next update.
    world->Scene().DeleteNetEntity(bat->key);
    // One active text and 99 free items make up the pool's 100: an item is either active or free.
    font.Update(0.1f);
    ASSERT_EQ(font.GetActive().size(), 1u);
    EXPECT_EQ(font.GetFreeCount(), 99u);
    // The recycled item is filled whole for its next text.
    font.AddStrikeInfoWithCaption(wolf->key, "3", "", 0, 0.0f, 0);
    EXPECT_EQ(font.GetActive().back()->caption, "");
    EXPECT_EQ(font.GetActive().back()->age, 0.0f);
    // After a second of life every item is recycled.
    for (int i = 0; i < 12; ++i) font.Update(0.1f);
    EXPECT_TRUE(font.GetActive().empty());
    EXPECT_EQ(font.GetFreeCount(), 100u);
}

TEST(BitmapFontTypes, TypeCodesPickTheirSets) {
    EXPECT_EQ(BitmapFont::TypeSetOf(8222, false), BitmapFont::kTypeA);
    EXPECT_EQ(BitmapFont::TypeSetOf(19076, false), BitmapFont::kTypeD);
    EXPECT_EQ(BitmapFont::TypeSetOf(32776, false), -1);  // only over the local player
    EXPECT_EQ(BitmapFont::TypeSetOf(32776, true), BitmapFont::kTypeB);
    // -1 means no set; code 5 has none even over the local player.
    EXPECT_EQ(BitmapFont::TypeSetOf(5, true), -1);
    EXPECT_EQ(BitmapFont::ImageIdOf(BitmapFont::kLarge, true), 61708);
    EXPECT_EQ(BitmapFont::ImageIdOf(BitmapFont::kNormal, false), 61697);
}

}  // namespace
