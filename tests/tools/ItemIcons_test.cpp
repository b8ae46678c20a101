// The item icons of the generated game folder tell items apart, and the test kit finds an item on
// the screen by its own picture only: painted into a shot of a bag cell's background, each picture
// is found where it lies and no other picture is found there.
#include "support/ClientProcess.h"
#include "support/IconPictures.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace item_icons {

constexpr uint32_t kCellBackground = 0x1A1F2A;  // the skin frame's inside, behind a bag cell

// A shot of 96 x 96 pixels of the cell background with the picture's top left at (x, y).
kit::WindowShot ShotWith(const kit::IconPicture& picture, int x, int y) {
    kit::WindowShot shot;
    shot.width = shot.height = 96;
    shot.rgb.assign(96 * 96, kCellBackground);
    for (int row = 0; row < picture.Height(); ++row)
        for (int col = 0; col < picture.Width(); ++col)
            if (x + col >= 0 && y + row >= 0 && x + col < 96 && y + row < 96)
                shot.rgb[size_t(y + row) * 96 + size_t(x + col)] = picture.Pixel(col, row);
    return shot;
}

bool SamePixels(const kit::IconPicture& a, const kit::IconPicture& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

class ItemIcons : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why)) << why;
        ASSERT_GT(kit::ItemPictures().size(), 40u) << "the game folder holds few item pictures";
    }
    kit::TempDataRoot root;
};

TEST_F(ItemIcons, EachPictureIsADrawingFoundWhereItLiesAndByNoOtherPicture) {
    for (const kit::IconPicture* picture : kit::ItemPictures()) {
        EXPECT_FALSE(picture->OneColour()) << picture->File() << " is a flat square";
        const kit::WindowShot shot = ShotWith(*picture, 32, 32);
        const auto found = picture->Find(shot, 0, 0, 96, 96);
        ASSERT_EQ(found.size(), 1u) << picture->File();
        EXPECT_EQ(found[0], std::make_pair(32 + picture->Width() / 2, 32 + picture->Height() / 2)) << picture->File();
        for (const kit::IconPicture* other : kit::ItemPictures())
            if (other != picture && !SamePixels(*other, *picture))
                EXPECT_FALSE(other->ShowsIn(shot, 0, 0, 96, 96)) << other->File() << " is taken for " << picture->File();
    }
}

TEST_F(ItemIcons, APictureShowsUnderACountButNotCutOffNorDimmedAsItself) {
    const kit::IconPicture potion("icon_potion_red.qtx");
    ASSERT_TRUE(potion.Loaded());
    // A stack's count written in white over the lower right corner.
    kit::WindowShot counted = ShotWith(potion, 32, 32);
    for (int y = 32 + 24; y < 32 + 32; ++y)
        for (int x = 32 + 22; x < 32 + 32; ++x) counted.rgb[size_t(y) * 96 + size_t(x)] = 0xFFFFFF;
    EXPECT_TRUE(potion.ShowsIn(counted, 0, 0, 96, 96));
    // Half of it beyond the shot's edge.
    EXPECT_FALSE(potion.ShowsIn(ShotWith(potion, -16, 32), 0, 0, 96, 96));
    // The rectangle holds the middle of the place looked for.
    EXPECT_FALSE(potion.ShowsIn(counted, 0, 0, 40, 96));
    // Drawn dimmed (half of each channel): only the dimmed picture finds it.
    const kit::IconPicture dimmed = potion.Shaded([](uint32_t rgb) { return rgb >> 1 & 0x7F7F7F; });
    const kit::WindowShot dim = ShotWith(dimmed, 32, 32);
    EXPECT_FALSE(potion.ShowsIn(dim, 0, 0, 96, 96));
    EXPECT_TRUE(dimmed.ShowsIn(dim, 0, 0, 96, 96));
    // Two of them side by side are two places, in reading order.
    kit::WindowShot two = ShotWith(potion, 0, 40);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) two.rgb[size_t(40 + y) * 96 + size_t(40 + x)] = potion.Pixel(x, y);
    EXPECT_EQ(potion.Find(two, 0, 0, 96, 96), (std::vector<std::pair<int, int>>{{16, 56}, {56, 56}}));
}

// The searches keep their last results for a shot whose searched part has not changed: a shot that
// changed there, or other pictures, are searched afresh.
TEST_F(ItemIcons, ASearchAgainSeesWhatChangedSinceTheLastOne) {
    const kit::IconPicture potion("icon_potion_red.qtx");
    ASSERT_TRUE(potion.Loaded());
    using Places = std::vector<std::pair<int, int>>;
    const Places there{{48, 48}};
    kit::WindowShot shot = ShotWith(potion, 32, 32);
    EXPECT_EQ(potion.Find(shot, 0, 0, 96, 96), there);
    EXPECT_EQ(potion.Find(shot, 0, 0, 96, 96), there);
    EXPECT_EQ(kit::FindIcons(shot, kit::ItemPictures(), 0, 0, 96, 96), there);
    // Gone from the shot, then back elsewhere.
    const kit::WindowShot empty = ShotWith(potion, 200, 200);
    EXPECT_TRUE(potion.Find(empty, 0, 0, 96, 96).empty());
    EXPECT_TRUE(kit::FindIcons(empty, kit::ItemPictures(), 0, 0, 96, 96).empty());
    EXPECT_EQ(potion.Find(ShotWith(potion, 8, 40), 0, 0, 96, 96), (Places{{24, 56}}));
    // The same shot with the top quarter of the drawing painted over: it no longer shows.
    for (int x = 0; x < potion.Width(); ++x)
        for (int y = 0; y < potion.Height() / 4 + 1; ++y) shot.rgb[size_t(32 + y) * 96 + size_t(32 + x)] = 0xFFFFFF;
    EXPECT_TRUE(potion.Find(shot, 0, 0, 96, 96).empty());
    // Another picture in the same place of the same shot: the dimmed drawing finds only itself.
    const kit::IconPicture dimmed = potion.Shaded([](uint32_t rgb) { return rgb >> 1 & 0x7F7F7F; });
    const kit::WindowShot dim = ShotWith(dimmed, 32, 32);
    EXPECT_TRUE(potion.Find(dim, 0, 0, 96, 96).empty());
    EXPECT_EQ(dimmed.Find(dim, 0, 0, 96, 96), there);
    EXPECT_TRUE(potion.Find(dim, 0, 0, 96, 96).empty());
}

}  // namespace item_icons
