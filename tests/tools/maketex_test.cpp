// The texture samples of the game folder: made by kavel-maketex from the plain-text pictures in
// data/textures, and loaded by the engine's start-up.
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "platform/gfx/TargaComment.h"
#include "platform/gfx/TextureFile.h"
#include "support/EngineTestKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

TEST(MakeTex, TheShaderFolderSamplesAreMadeAndTheEngineStartUpLoadsThem) {
    kit::TempDataRoot root;
    const std::string command =
        kit::BinaryDir() + "/tools/kavel-maketex " + kit::SourceDir() + "/data " + root.Path() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* name : {"shaderbin/star1.dds", "shaderbin/star2.dds", "shaderbin/coast.dds"}) {
        const std::string bytes = root.ReadFile(name);
        gfx::ImageData image;
        ASSERT_TRUE(gfx::ReadDds(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image)) << name;
        EXPECT_EQ(image.width, 16u);
        EXPECT_EQ(image.height, 16u);
        EXPECT_EQ(image.levels.size(), 5u);
        EXPECT_EQ(image.format, gfx::fmt::X8R8G8B8);
    }

    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
    NuvorMainRender& render = *engine.root->GetMainRender();
    ASSERT_NE(render.GetStarTexture(0), nullptr);
    ASSERT_NE(render.GetStarTexture(1), nullptr);
    ASSERT_NE(render.GetCoastTexture(), nullptr);
    EXPECT_EQ(render.GetCoastTexture()->Levels(), 5u);
    EXPECT_EQ(render.GetStarTexture(2), nullptr);
}

TEST(MakeTex, WithoutTheSamplesTheEngineStartsWithoutThoseTextures) {
    kit::TempDataRoot root;
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
    EXPECT_EQ(engine.root->GetMainRender()->GetStarTexture(0), nullptr);
    EXPECT_EQ(engine.root->GetMainRender()->GetCoastTexture(), nullptr);
}

}  // namespace

namespace {

// A skin picture of the game folder read back: the Targa after the qtx's three stamp bytes, as
// 0xAARRGGBB words, top row first.
std::vector<uint32_t> InterfacePicture(const kit::TempDataRoot& root, const std::string& path, uint32_t& width,
                                       uint32_t& height) {
    const std::string bytes = root.ReadFile(path);
    gfx::ImageData image;
    if (bytes.size() < 3 || !gfx::ReadTarga(reinterpret_cast<const uint8_t*>(bytes.data()) + 3, bytes.size() - 3, image))
        return {};
    width = image.width;
    height = image.height;
    std::vector<uint32_t> pixels(size_t(width) * height);
    const std::vector<uint8_t>& level = image.levels[0];
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(level[i * 4]) | uint32_t(level[i * 4 + 1]) << 8 | uint32_t(level[i * 4 + 2]) << 16 |
                    uint32_t(level[i * 4 + 3]) << 24;
    return pixels;
}

std::vector<uint32_t> SkinPicture(const kit::TempDataRoot& root, const std::string& name, uint32_t& width, uint32_t& height) {
    return InterfacePicture(root, "bitmaps/interface4/skin/" + name, width, height);
}

TEST(MakeTex, TheSkinFileDrawsEachPictureAtItsSizeInItsStyle) {
    kit::TempDataRoot root;
    root.WriteFile("src/textures/bitmaps/interface4/skin/test.skin",
                   "# pictures\n"
                   "button_normal_60x18.qtx button.normal 60 18\n"
                   "button_pressed_60x18.qtx button.pressed 60 18\n"
                   "slot_normal_32x32.qtx slot.normal 32 32\n"
                   "ninepart_0_8x8.qtx ninepart.0 8 8\n"
                   "ninepart_4_16x16.qtx ninepart.4 16 16\n");
    const std::string command =
        kit::BinaryDir() + "/tools/kavel-maketex " + root.Path() + "/src " + root.Path() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    uint32_t w = 0, h = 0;
    // A raised button: light top and left edge, dark bottom and right; pressed, the other way round.
    std::vector<uint32_t> normal = SkinPicture(root, "button_normal_60x18.qtx", w, h);
    ASSERT_EQ(normal.size(), 60u * 18u);
    EXPECT_EQ(w, 60u);
    EXPECT_EQ(h, 18u);
    EXPECT_EQ(normal[5] & 0xFFFFFF, 0xC8B478u);
    EXPECT_EQ(normal[17 * 60 + 5] & 0xFFFFFF, 0x10141Cu);
    std::vector<uint32_t> pressed = SkinPicture(root, "button_pressed_60x18.qtx", w, h);
    ASSERT_EQ(pressed.size(), 60u * 18u);
    EXPECT_EQ(pressed[5] & 0xFFFFFF, 0x10141Cu);
    EXPECT_EQ(pressed[17 * 60 + 5] & 0xFFFFFF, 0xC8B478u);
    // A slot frames what lies under it: its inside is see-through, its edge opaque.
    std::vector<uint32_t> slot = SkinPicture(root, "slot_normal_32x32.qtx", w, h);
    ASSERT_EQ(slot.size(), 32u * 32u);
    EXPECT_EQ(slot[16 * 32 + 16] >> 24, 0u);
    EXPECT_EQ(slot[0] >> 24, 0xFFu);
    // A nine-part frame: the corner has its border on the outer sides, the tiled centre none.
    std::vector<uint32_t> corner = SkinPicture(root, "ninepart_0_8x8.qtx", w, h);
    ASSERT_EQ(corner.size(), 64u);
    EXPECT_NE(corner[0], corner[7 * 8 + 7]);
    std::vector<uint32_t> centre = SkinPicture(root, "ninepart_4_16x16.qtx", w, h);
    ASSERT_EQ(centre.size(), 256u);
    EXPECT_TRUE(std::all_of(centre.begin(), centre.end(), [&](uint32_t p) { return p == centre[0]; }));
}

// A bitmap-font set: its top row marks each glyph's end (black, the rest white); below it every
// digit is drawn in the set's colour, outlined, on a transparent ground, the narrow "1" as tall as
// the "8"; a glyph with nothing to show stays clear.
TEST(MakeTex, ABitmapFontSetDrawsItsDigitsInItsColourOnAClearGround) {
    kit::TempDataRoot root;
    root.WriteFile("src/textures/bitmaps/interface4/ui/font.qtx.glyphs",
                   "# a set\ncolour 255 80 60\n32  18 14 18 18 19 18 18 18 18 18  60 56 24 64 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6  16\n");
    const std::string command =
        kit::BinaryDir() + "/tools/kavel-maketex " + root.Path() + "/src " + root.Path() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    uint32_t w = 0, h = 0;
    const std::vector<uint32_t> font = InterfacePicture(root, "bitmaps/interface4/ui/font.qtx", w, h);
    ASSERT_EQ(h, 32u);
    ASSERT_EQ(w, 18u * 8 + 19 + 14 + 60 + 56 + 24 + 64 + 21 * 6 + 16 + 1);
    std::vector<uint32_t> markers;
    for (uint32_t x = 0; x < w; ++x)
        if (font[x] == 0xFF000000u) markers.push_back(x);
        else EXPECT_EQ(font[x], 0xFFFFFFFFu) << x;
    ASSERT_EQ(markers.size(), 36u);
    // The ink rows of the glyph between two markers, and whether anything but ink, outline and clear
    // ground shows there.
    auto glyph = [&](size_t g, int& top, int& bottom, int& ink, bool& other) {
        const uint32_t left = g ? markers[g - 1] : 0, right = markers[g];
        top = int(h), bottom = -1, ink = 0, other = false;
        for (uint32_t y = 1; y < h; ++y)
            for (uint32_t x = left + 1; x < right; ++x) {
                const uint32_t p = font[y * w + x];
                if (p == 0xFFFF503Cu) ++ink, top = std::min(top, int(y)), bottom = std::max(bottom, int(y));
                else other = other || (p != 0xFF101010u && p >> 24 != 0);
            }
    };
    int top = 0, bottom = 0, ink = 0, eightTop = 0, eightBottom = 0;
    bool other = false;
    for (size_t g = 0; g < 10; ++g) {
        glyph(g, top, bottom, ink, other);
        EXPECT_GT(ink, 20) << "digit " << g;
        EXPECT_FALSE(other) << "digit " << g;
        if (g == 8) eightTop = top, eightBottom = bottom;
    }
    glyph(1, top, bottom, ink, other);
    EXPECT_EQ(top, eightTop);
    EXPECT_EQ(bottom, eightBottom);
    glyph(10, top, bottom, ink, other);
    EXPECT_GT(ink, 40) << "the evade word";
    glyph(14, top, bottom, ink, other);
    EXPECT_EQ(ink, 0) << "a glyph with nothing to show";
    glyph(35, top, bottom, ink, other);
    EXPECT_GT(ink, 0) << "the minus sign";
}

TEST(MakeTex, ABadSkinLineIsRefusedWithItsLineAndTheRestIsDrawn) {
    kit::TempDataRoot root;
    root.WriteFile("src/textures/bitmaps/interface4/skin/test.skin",
                   "ok_10x10.qtx panel 10 10\n"
                   "odd.qtx swirl 10 10\n"
                   "big.qtx panel 5000 10\n"
                   "../out.qtx panel 10 10\n");
    const std::string command = kit::BinaryDir() + "/tools/kavel-maketex " + root.Path() + "/src " + root.Path() +
                                " > " + root.Path() + "/log 2>&1";
    EXPECT_NE(std::system(command.c_str()), 0);
    const std::string log = root.ReadFile("log");
    EXPECT_NE(log.find("test.skin:2: unknown style swirl"), std::string::npos) << log;
    EXPECT_NE(log.find("test.skin:3: expected"), std::string::npos) << log;
    EXPECT_NE(log.find("test.skin:4: expected"), std::string::npos) << log;
    EXPECT_TRUE(root.Exists("bitmaps/interface4/skin/ok_10x10.qtx"));
    EXPECT_FALSE(root.Exists("bitmaps/interface4/out.qtx"));
}

// A map picture: shapes over the fill in their order, and labels in capitals on a dark outline.
TEST(MakeTex, AMapPictureIsDrawnFromItsShapesAndLabels) {
    kit::TempDataRoot root;
    root.WriteFile("src/textures/bitmaps/interface4/WorldMap/test.qtx.map",
                   "# a test map\n"
                   "size 40 30\n"
                   "fill 10 120 20\n"
                   "rect 30 0 10 10 200 0 0\n"
                   "disc 5 25 3 0 0 200\n"
                   "line 0 15 39 15 1 90 90 90\n"
                   "label 20 2 1 255 255 255 Ti\n");
    const std::string command =
        kit::BinaryDir() + "/tools/kavel-maketex " + root.Path() + "/src " + root.Path() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    uint32_t w = 0, h = 0;
    const std::vector<uint32_t> map = InterfacePicture(root, "bitmaps/interface4/WorldMap/test.qtx", w, h);
    ASSERT_EQ(map.size(), 40u * 30u);
    auto at = [&](int x, int y) { return map[size_t(y) * 40 + size_t(x)]; };
    EXPECT_EQ(at(1, 1), 0xFF0A7814u);
    EXPECT_EQ(at(35, 5), 0xFFC80000u);
    EXPECT_EQ(at(5, 25), 0xFF0000C8u);
    EXPECT_EQ(at(20, 15), 0xFF5A5A5Au);
    // "TI" is 11 dots wide, centred on 20: the T's bar is the top row from x 15, its stem at x 17,
    // the dark outline one dot round it.
    EXPECT_EQ(at(15, 2), 0xFFFFFFFFu);
    EXPECT_EQ(at(17, 8), 0xFFFFFFFFu);
    EXPECT_EQ(at(14, 2), 0xFF101010u);
    EXPECT_EQ(at(15, 3), 0xFF101010u);
}

// An icon's shapes: a polygon fills what lies inside its edges, a ring leaves its middle, and the
// outline edges everything drawn on the fill (and nothing of the fill away from it).
TEST(MakeTex, AnIconsPolygonRingAndOutlineAreDrawnWhereTheirNumbersSay) {
    kit::TempDataRoot root;
    root.WriteFile("src/textures/bitmaps/item/shape.qtx.map",
                   "size 32 32\n"
                   "fill 30 34 44\n"
                   "poly 200 0 0 2 2 12 2 2 12\n"       // a triangle in the upper left
                   "ring 22 22 6 2 0 200 0\n"            // radius 6, two wide
                   "outline 10 10 10\n");
    const std::string command = kit::BinaryDir() + "/tools/kavel-maketex " + root.Path() + "/src " + root.Path() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    uint32_t w = 0, h = 0;
    const std::vector<uint32_t> icon = InterfacePicture(root, "bitmaps/item/shape.qtx", w, h);
    ASSERT_EQ(icon.size(), 32u * 32u);
    auto at = [&](int x, int y) { return icon[size_t(y) * 32 + size_t(x)]; };
    const uint32_t ground = 0xFF1E222Cu, red = 0xFFC80000u, green = 0xFF00C800u, edge = 0xFF0A0A0Au;
    const struct {
        int x, y;
        uint32_t colour;
        const char* what;
    } cases[] = {
        {3, 3, red, "inside the triangle"},       {10, 3, red, "inside, near its right corner"},
        {12, 2, edge, "just past its top corner"}, {10, 10, ground, "well beyond its slanted edge"},
        {1, 5, edge, "left of its left edge"},
        {22, 17, green, "on the ring"},           {22, 22, ground, "the ring's middle"},
        {22, 15, edge, "just outside the ring"},  {30, 2, ground, "the fill away from every shape"},
    };
    for (const auto& c : cases) EXPECT_EQ(at(c.x, c.y), c.colour) << c.what << " (" << c.x << ", " << c.y << ")";
}

// The interface faces: each keeps its ground colour over most of the picture (the suites find
// windows and gauges by it) and draws its kind in the edges; a button's three states differ at
// the edge; a bubble's corners are see-through; a picture one colour by design carries its reason.
TEST(MakeTex, InterfaceFacesKeepTheirGroundAndDrawTheirKindAtTheEdges) {
    kit::TempDataRoot root;
    const std::string folder = "src/textures/bitmaps/interface4/ui/";
    const uint32_t ground = 0xFF785424u;  // 120 84 36
    const struct {
        const char* name;
        const char* word;
    } faces[] = {{"frame", "frame"},           {"backdrop", "backdrop"},       {"normal", "button normal"},
                 {"hover", "button hover"},    {"pressed", "button pressed"}, {"disabled", "button disabled"},
                 {"gauge", "gauge"},           {"cell", "cell"},               {"bubble", "bubble"},
                 {"mark", "mark"}};
    for (const auto& f : faces)
        root.WriteFile(folder + f.name + ".qtx.map", std::string("size 120 60\nfill 120 84 36\n") + f.word + "\n");
    root.WriteFile(folder + "rule.qtx.map", "size 40 1\nfill 200 170 90\nplain a rule between rows\n");
    const std::string command = kit::BinaryDir() + "/tools/kavel-maketex " + root.Path() + "/src " + root.Path() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<uint32_t> edges;
    for (const auto& f : faces) {
        uint32_t w = 0, h = 0;
        const std::vector<uint32_t> face = InterfacePicture(root, std::string("bitmaps/interface4/ui/") + f.name + ".qtx", w, h);
        ASSERT_EQ(face.size(), 120u * 60u) << f.name;
        const auto grounds = std::count(face.begin(), face.end(), ground);
        EXPECT_GT(grounds, long(face.size() * 6 / 10)) << f.name;
        EXPECT_LT(grounds, long(face.size())) << f.name << " is one colour";
        EXPECT_EQ(face[30 * 120 + 61], ground) << f.name << "'s middle";
        edges.push_back(face[1 * 120 + 30]);
        if (std::string(f.word) == "bubble") EXPECT_EQ(face[0] >> 24, 0u) << "a bubble's corner";
        if (std::string(f.word) == "gauge") {
            EXPECT_LT(face[30] & 0xFF, ground & 0xFF) << "the gauge's dark side";
            EXPECT_GT(face[2 * 120 + 30] & 0xFF, ground & 0xFF) << "its highlight";
        }
        if (std::string(f.word) == "frame") EXPECT_NE(face[2 * 120 + 2], face[2 * 120 + 60]) << "a frame's corner";
    }
    // normal, hover, pressed and disabled: four edges told apart.
    EXPECT_EQ(std::set<uint32_t>(edges.begin() + 2, edges.begin() + 6).size(), 4u);

    const std::string rule = root.ReadFile("bitmaps/interface4/ui/rule.qtx");
    ASSERT_GT(rule.size(), 3u);
    EXPECT_EQ(gfx::TargaComment(reinterpret_cast<const uint8_t*>(rule.data()) + 3, rule.size() - 3), "a rule between rows");
    uint32_t w = 0, h = 0;
    const std::vector<uint32_t> pixels = InterfacePicture(root, "bitmaps/interface4/ui/rule.qtx", w, h);
    ASSERT_EQ(pixels.size(), 40u);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFFC8AA5Au), 40);
}

// A frame shown at other sizes is drawn whole at each: its "also" pictures carry the rim at their own
// right and bottom edges, where the first size's picture cut at that size has none.
TEST(MakeTex, AMapPicturesOtherSizesAreEachDrawnWholeBesideIt) {
    kit::TempDataRoot root;
    root.WriteFile("src/textures/bitmaps/interface4/ui/box.qtx.map",
                   "size 120 90\nalso 60 40\nfill 40 60 90\nalso 200 30\nframe\n");
    root.WriteFile("src/textures/bitmaps/interface4/ui/badalso.qtx.map", "size 10 10\nalso 5\n");
    const std::string command = kit::BinaryDir() + "/tools/kavel-maketex " + root.Path() + "/src " + root.Path() +
                                " > " + root.Path() + "/log 2>&1";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_NE(root.ReadFile("log").find("badalso.qtx.map: line 2: also WIDTH HEIGHT"), std::string::npos) << root.ReadFile("log");
    uint32_t w = 0, h = 0;
    const std::vector<uint32_t> whole = InterfacePicture(root, "bitmaps/interface4/ui/box.qtx", w, h);
    ASSERT_EQ(whole.size(), 120u * 90u);
    const uint32_t ground = 0xFF283C5Au, rim = whole[45 * 120 + 119];
    EXPECT_NE(rim, ground);
    EXPECT_EQ(whole[45 * 120 + 59], ground) << "the first picture has no rim where the smaller one ends";
    for (const auto& [name, sw, sh] : {std::tuple{"box_60x40.qtx", 60u, 40u}, std::tuple{"box_200x30.qtx", 200u, 30u}}) {
        const std::vector<uint32_t> sized = InterfacePicture(root, std::string("bitmaps/interface4/ui/") + name, w, h);
        ASSERT_EQ(w, sw) << name;
        ASSERT_EQ(h, sh) << name;
        EXPECT_EQ(sized[(sh / 2) * sw + sw - 1], rim) << name << "'s right rim";
        EXPECT_EQ(sized[(sh - 1) * sw + sw / 2], whole[89 * 120 + 60]) << name << "'s bottom rim";
        EXPECT_EQ(sized[(sh / 2) * sw + sw / 2], ground) << name << "'s middle";
    }
}

TEST(MakeTex, ABadMapPictureLineIsRefusedWithItsLine) {
    kit::TempDataRoot root;
    root.WriteFile("src/textures/bitmaps/interface4/WorldMap/bad.qtx.map", "size 10 10\nlabel 5 1 1 255 255 255 A*B\n");
    root.WriteFile("src/textures/bitmaps/interface4/WorldMap/nosize.qtx.map", "fill 1 2 3\n");
    root.WriteFile("src/textures/bitmaps/interface4/WorldMap/huge.qtx.map", "size 9000 10\n");
    root.WriteFile("src/textures/bitmaps/interface4/WorldMap/twopoints.qtx.map", "size 10 10\npoly 1 2 3 0 0 5 5\n");
    const std::string command = kit::BinaryDir() + "/tools/kavel-maketex " + root.Path() + "/src " + root.Path() +
                                " > " + root.Path() + "/log 2>&1";
    EXPECT_NE(std::system(command.c_str()), 0);
    const std::string log = root.ReadFile("log");
    EXPECT_NE(log.find("bad.qtx.map: line 2: a label holds"), std::string::npos) << log;
    EXPECT_NE(log.find("nosize.qtx.map: line 1: \"size\" comes first"), std::string::npos) << log;
    EXPECT_NE(log.find("huge.qtx.map: line 1: \"size WIDTH HEIGHT\""), std::string::npos) << log;
    EXPECT_NE(log.find("twopoints.qtx.map: line 2: poly RED GREEN BLUE X Y X Y X Y... (three points or more)"),
              std::string::npos)
        << log;
    EXPECT_FALSE(root.Exists("bitmaps/interface4/WorldMap/bad.qtx"));
}

}  // namespace
