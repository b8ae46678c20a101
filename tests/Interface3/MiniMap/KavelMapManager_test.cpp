// The mini map's picture manager on the recording engine: quarter images from the game folder, room
// pictures from a hand-made MinimapRegistDetail.bin, zoom, coordinates, marks and the circle cut.
#include "Interface3/MiniMap/KavelMapManager.h"
#include "tables/FeatureTables.h"
#include "tables/ReservedDef.h"

#include "support/EngineTestKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using KavelMiniMap::KavelMapManager;
using KavelTexHelper::FloatRect;

uint32_t Green(uint32_t, uint32_t, uint32_t) { return 0xFF20C040u; }
uint32_t Grey(uint32_t, uint32_t, uint32_t) { return 0xFF404040u; }

uint32_t Pixel(const KavelTexHelper::CNuvorTextureNew* texture, int x, int y) {
    const gfx::Texture* t = const_cast<KavelTexHelper::CNuvorTextureNew*>(texture)->GetD3DTexture();
    const uint8_t* p = t->LevelData(0).data() + size_t(y) * t->LevelPitch(0) + size_t(x) * 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// One 72-byte row of MinimapRegistDetail.bin: i32 room, f32 left, right, top, bottom, 52-byte name.
void Row(kit::LeBytes& bytes, size_t at, int32_t room, float l, float r, float t, float b, const std::string& name) {
    bytes.At(at).I32(room).F32(l).F32(r).F32(t).F32(b);
    bytes.At(at + 20).Text(name, 52);
}

class MapManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string quarter = kit::TargaQtxFile({128, 128, 32, false, false, 0, Green});
        root.WriteFile("World/MiniMap/MiniMap_0-0-5.qtx", quarter);
        root.WriteFile("World/MiniMap/MiniMap_1-2-0.qtx", quarter);
        root.WriteFile("World/MiniMap/MINIMAP_1-2-15.QTX", quarter);  // names compare without case
        root.WriteFile("World/MiniMap/MinimapNoImage.qtx", kit::TargaQtxFile({128, 128, 32, false, false, 0, Grey}));
        root.WriteFile("World/MiniMap/room7.qtx", kit::TargaQtxFile({64, 64, 32, false, false, 0, Green}));
        kit::LeBytes rooms(72 * 5);
        Row(rooms, 0, 7, 0, 1000, 1000, 0, "room7.qtx");
        Row(rooms, 72, 7, 0, 500, 500, 0, "room7.qtx");         // a second row of room 7: the first stays
        Row(rooms, 144, 8, 0, 1000, 1000, 0, "..\\room7.qtx");  // not a bare name: skipped
        Row(rooms, 216, 9, 0, 0, 1000, 0, "room7.qtx");         // no width: skipped
        Row(rooms, 288, 10, 0, 1000, 1000, 0, "missing.qtx");   // no file: not registered
        root.WriteFile("data/MinimapRegistDetail.bin", rooms.Str());
        ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/KavelClient").c_str()));
    }
    void TearDown() override { delete KavelMapManager::GetInstance(); }
    KavelMapManager& Make() { return *new KavelMapManager(); }

    kit::TempDataRoot root;
    kit::RecordingEngine engine;
};

TEST_F(MapManagerTest, QuarterTableTileImagesAndRoomPictures) {
    KavelMapManager& map = Make();
    EXPECT_EQ(uint32_t(KavelMapManager::QuarterKey(-1, -1)), 0xFFFFFFFFu);
    EXPECT_EQ(map.GetQuarterCount(), 36u * 36u);
    EXPECT_NE(map.FindQuarter(-4, -4), nullptr);
    EXPECT_EQ(map.FindQuarter(-5, 0), nullptr);
    EXPECT_EQ(map.FindQuarter(32, 0), nullptr);
    // Tile (1, 2): image 0 is quarter (4, 11), image 15 quarter (7, 8).
    ASSERT_NE(map.FindQuarter(4, 11), nullptr);
    EXPECT_TRUE(map.FindQuarter(4, 11)->loaded);
    EXPECT_EQ(map.FindQuarter(4, 11)->imageName, "MiniMap_1-2-0.qtx");
    EXPECT_TRUE(map.FindQuarter(7, 8)->loaded);
    EXPECT_FALSE(map.FindQuarter(5, 11)->loaded);
    EXPECT_FALSE(map.FindQuarter(5, 11)->texture.IsNull());  // the no-image picture
    // Image 5 of tile (0, 0): column 1, row 2.
    EXPECT_TRUE(map.FindQuarter(1, 2)->loaded);
    EXPECT_EQ(map.FindQuarter(1, 2)->left, 65536.0f);
    EXPECT_EQ(map.FindQuarter(1, 2)->top, 3 * 65536.0f);
    EXPECT_TRUE(map.LoadTileImages(40, 40));
    // The folder was listed once when the manager was made: a picture laid down later is not asked for.
    root.WriteFile("World/MiniMap/MiniMap_1-2-1.qtx", kit::TargaQtxFile({128, 128, 32, false, false, 0, Green}));
    EXPECT_TRUE(map.LoadTileImages(1, 2));
    EXPECT_FALSE(map.FindQuarter(5, 11)->loaded);
    EXPECT_TRUE(map.HasMiniMapFile("minimap_1-2-0.QTX"));
    EXPECT_FALSE(map.HasMiniMapFile("MiniMap_1-2-1.qtx"));

    // Room 7 keeps its first row; the "..\" name, the empty rectangle and the missing file are out.
    EXPECT_EQ(map.GetRoomPictureCount(), 1u);
    ASSERT_NE(map.FindRoomPicture(7), nullptr);
    EXPECT_EQ(map.FindRoomPicture(7)->right, 1000.0f);
    for (int room : {8, 9, 10}) EXPECT_EQ(map.FindRoomPicture(room), nullptr) << room;
    map.SelectRoomPicture(7);
    EXPECT_EQ(map.GetSelectedRoom(), 7);
    map.SelectRoomPicture(8);
    EXPECT_EQ(map.GetSelectedRoom(), -1);
}

TEST_F(MapManagerTest, ZoomRunsBetweenItsLimitsAndTheReservedSettingsAreClamped) {
    Make();
    EXPECT_FLOAT_EQ(KavelMapManager::GetZoom(), 1.0f);
    float zoom = 0;
    for (int i = 0; i < 5; ++i) zoom = KavelMapManager::ZoomIn();
    EXPECT_EQ(zoom, 2.0f);
    EXPECT_EQ(KavelMapManager::ZoomIn(), 2.0f);
    for (int i = 0; i < 4; ++i) KavelMapManager::ZoomOut();
    EXPECT_NEAR(KavelMapManager::GetZoom(), 1.2f, 1e-5);
    EXPECT_EQ(KavelMapManager::ZoomOut(), 1.0f);

    struct Case {
        const char* args;
        float minZoom, maxZoom, zoom;
        bool fixed;
    } cases[] = {
        {"SKEY_VIEW_RADIUS = 20", 2.0f, 4.0f, 2.0f, false},
        {"SKEY_VIEW_RADIUS = 500", 64.0f / 192.0f, 2.0f * 64.0f / 192.0f, 64.0f / 192.0f, false},
        {"SKEY_MAXSCALE = 9; SKEY_SCALECOUNT = 2; SKEY_START_SCALECOUNT = 7; SKEY_ALWAYSCENTER = 1", 1.0f, 6.0f,
         1.0f + 3 * (5.0f / 3.0f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        CReservedDef reserved((root.Path() + "\\data").c_str());
        reserved.ParseArgs(c.args, KavelMapManager::kSettingsGroup);
        KavelMiniMap::MapSettings s;
        KavelMapManager::ApplySettings(s);
        EXPECT_FLOAT_EQ(s.minZoom, c.minZoom);
        EXPECT_FLOAT_EQ(s.maxZoom, c.maxZoom);
        EXPECT_NEAR(s.zoom, c.zoom, 1e-5);
        EXPECT_EQ(s.fixedView, c.fixed);
    }
}

TEST_F(MapManagerTest, WorldAndMiniMapPixelsConvertBothWaysAndClicksMarkTheClickedPixel) {
    KavelMapManager& map = Make();
    const Vector3 player(100000, 0, 100000);
    const float position[3] = {player.x, player.y, player.z};
    KavelMapManager::Update(position, 0.0f);
    const FloatRect view = map.GetViewRect();
    EXPECT_FLOAT_EQ(view.left, 100000 - 32768);
    EXPECT_FLOAT_EQ(view.top, 100000 + 32768);
    int px = 0, py = 0;
    ASSERT_TRUE(KavelMapManager::WorldToMiniMap(player, &px, &py));
    EXPECT_EQ(px, 64);
    EXPECT_EQ(py, 64);
    // 512 world units a pixel at zoom 1: exactly 64 pixels out is outside, 63.99 inside.
    EXPECT_FALSE(KavelMapManager::WorldToMiniMap(Vector3(player.x + 64 * 512 - 256, 0, player.z), &px, &py));
    EXPECT_TRUE(KavelMapManager::WorldToMiniMap(Vector3(player.x + 63.99f * 512 - 256, 0, player.z), &px, &py));
    EXPECT_EQ(px, 127);

    // A click beyond 64 pixels makes no mark.
    const FloatRect box{10, 138, 20, 148};
    EXPECT_FALSE(KavelMapManager::MarkClickedPoint(10 + 130, 20 + 64, box));
    EXPECT_TRUE(map.GetPositionMarks().empty());

    // At zoom 2.0 the pixel (0, 64) turns into a point drawn at pixel x 0 again.
    for (int i = 0; i < 5; ++i) KavelMapManager::ZoomIn();
    Vector3 world;
    ASSERT_TRUE(KavelMapManager::MiniMapToWorld(0, 64, world));
    ASSERT_TRUE(KavelMapManager::ViewToMiniMapPixel(view, world, &px, &py));
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 64);
    // A place far outside the view (a server's coordinates are any float) has no pixel: refused,
    // and not a place on the mini map.
    for (const Vector3& far : {Vector3(1e12f, 0, player.z), Vector3(player.x, 0, -1e12f), Vector3(std::nanf(""), 0, 0)}) {
        int fx = 5, fy = 6;
        EXPECT_FALSE(KavelMapManager::ViewToMiniMapPixel(view, far, &fx, &fy)) << far.x << " " << far.z;
        EXPECT_EQ(fx, 5);
        EXPECT_EQ(fy, 6);
        EXPECT_FALSE(KavelMapManager::WorldToMiniMap(far, &fx, &fy));
    }
    ASSERT_TRUE(KavelMapManager::MiniMapToWorld(64, 64, world));
    EXPECT_FLOAT_EQ(world.x, player.x);
    EXPECT_TRUE(KavelMapManager::MiniMapToWorld(64, 128, world));  // exactly 64 is accepted
    EXPECT_FALSE(KavelMapManager::MiniMapToWorld(64, 128.01f, world));
    ASSERT_TRUE(KavelMapManager::MarkClickedPoint(10 + 40, 20 + 64, box));
    ASSERT_EQ(map.GetPositionMarks().size(), 1u);
    EXPECT_EQ(map.GetPositionMarks()[0].markType, KavelMiniMap::kMarkClicked);
    EXPECT_EQ(map.GetPositionMarks()[0].duration, 2.0f);
}

TEST_F(MapManagerTest, MarksPulseAndExpireAndTheCutClearsOnlyBeyondTheCircle) {
    KavelMapManager& map = Make();
    const float position[3] = {65536.0f + 100, 0, 2 * 65536.0f + 100};
    KavelMapManager::Update(position, 0.0f);
    map.AddPositionMark(KavelMiniMap::kMarkGreen, Vector3(position[0], 0, position[2]), "", 2.0f);
    map.AddPositionMark(KavelMiniMap::kMarkBlue, Vector3(position[0], 0, position[2]), "", 0.0f);
    KavelMapManager::Update(position, 0.5f);
    // Half a second in: a ring of 5 pixels around the mark's pixel (64, 64), the dot at its centre.
    const KavelTexHelper::CNuvorTextureNew* marks = map.GetMarkLayer();
    EXPECT_EQ(Pixel(marks, 65, 65), KavelMapManager::kMarkDotColour);
    EXPECT_EQ(Pixel(marks, 64, 64), 0xFF0000FFu);  // the ring of radius 0 of the mark without expiry
    EXPECT_NE(Pixel(marks, 64, 59), 0u);
    EXPECT_EQ(Pixel(marks, 64, 57), 0u);
    KavelMapManager::Update(position, 1.0f);
    EXPECT_EQ(map.GetPositionMarks().size(), 2u);
    KavelMapManager::Update(position, 0.5f);  // elapsed reaches 2.0
    ASSERT_EQ(map.GetPositionMarks().size(), 1u);
    EXPECT_EQ(map.GetPositionMarks()[0].markType, KavelMiniMap::kMarkBlue);

    // The player's quarter (1, 2) has its picture: green at the player's layer pixel, cleared
    // beyond 64 pixels inside the source square, untouched outside it.
    const KavelTexHelper::CNuvorTextureNew* tiles = map.GetTileLayer();
    const FloatRect src = map.GetSourceRect();
    const int u = int(src.left + 64), v = int(src.top + 64);
    EXPECT_EQ(Pixel(tiles, u, v), 0xFF20C040u);
    EXPECT_EQ(Pixel(tiles, int(src.left), int(src.top)), 0u);             // a corner of the square
    EXPECT_EQ(Pixel(tiles, 450, 300), 0xFF000000u);  // beyond the square and the circle's quarters
    EXPECT_EQ(Pixel(tiles, 202, 330), 0xFF404040u);  // the quarter to the south has no image
}

// Standing still, the layers are not written again (each write is an upload of the layer); a move,
// a zoom or a write from elsewhere lays them out again, with the same pixels as before.
TEST_F(MapManagerTest, LayersAreLaidOutAgainOnlyWhenWhatTheyShowChanged) {
    KavelMapManager& map = Make();
    float position[3] = {65536.0f + 100, 0, 2 * 65536.0f + 100};
    KavelMapManager::Update(position, 0.1f);
    KavelTexHelper::CNuvorTextureNew* tiles = map.GetTileLayer();
    const KavelTexHelper::CNuvorTextureNew* marks = map.GetMarkLayer();
    ASSERT_NE(tiles, nullptr);
    ASSERT_NE(marks, nullptr);
    const FloatRect src = map.GetSourceRect();
    const int u = int(src.left + 64), v = int(src.top + 64);
    ASSERT_EQ(Pixel(tiles, u, v), 0xFF20C040u);
    const uint32_t tileVersion = tiles->GetTexture()->Version(), markVersion = marks->GetTexture()->Version();
    KavelMapManager::Update(position, 0.1f);
    EXPECT_EQ(tiles->GetTexture()->Version(), tileVersion);
    EXPECT_EQ(marks->GetTexture()->Version(), markVersion);

    // Written over from elsewhere: laid out again as it was.
    ASSERT_TRUE(tiles->Fill(1, 2, 3, 4));
    KavelMapManager::Update(position, 0.1f);
    EXPECT_EQ(Pixel(tiles, u, v), 0xFF20C040u);
    EXPECT_EQ(Pixel(tiles, int(src.left), int(src.top)), 0u);
    // A step, a zoom, a mark: each written again.
    uint32_t before = tiles->GetTexture()->Version();
    position[0] += 16.0f;
    KavelMapManager::Update(position, 0.1f);
    EXPECT_GT(tiles->GetTexture()->Version(), before);
    EXPECT_NE(map.GetSourceRect().left, src.left);
    before = tiles->GetTexture()->Version();
    KavelMapManager::ZoomIn();
    KavelMapManager::Update(position, 0.1f);
    EXPECT_GT(tiles->GetTexture()->Version(), before);
    map.AddPositionMark(KavelMiniMap::kMarkBlue, Vector3(position[0], 0, position[2]), "", 0.0f);
    KavelMapManager::Update(position, 0.1f);
    EXPECT_GT(marks->GetTexture()->Version(), markVersion);
    EXPECT_NE(Pixel(marks, 64, 64), 0u);
}

TEST_F(MapManagerTest, TheCutClearsOnlyTheSquaresPixelsBeyondTheZoomedRadius) {
    KavelMapManager& map = Make();
    KavelTexHelper::CNuvorTextureNew* layer = map.GetPictureLayer();
    ASSERT_NE(layer, nullptr);
    const FloatRect square{36, 164, 36, 164};
    const struct {
        int zoomIns;
        int kept, cleared;  // columns of row 98, measured from (98.5, 98.5)
    } cases[] = {{0, 162, 163}, {5, 130, 131}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoomIns);
        for (int i = 0; i < c.zoomIns; ++i) KavelMapManager::ZoomIn();
        ASSERT_TRUE(layer->Fill(255, 255, 255, 255));
        map.CutToCircle(100, 100, layer, square);
        EXPECT_EQ(Pixel(layer, c.kept, 98), 0xFFFFFFFFu);
        EXPECT_EQ(Pixel(layer, c.cleared, 98), 0u);
        EXPECT_EQ(Pixel(layer, 98, 98), 0xFFFFFFFFu);
        EXPECT_EQ(Pixel(layer, 164, 98), 0xFFFFFFFFu);  // beyond the square: kept
        EXPECT_EQ(Pixel(layer, 200, 200), 0xFFFFFFFFu);
    }
}

TEST_F(MapManagerTest, LayersGoWithTheDeviceAndComeBack) {
    KavelMapManager& map = Make();
    ASSERT_NE(map.GetTileLayer(), nullptr);
    KavelMapManager::OnDeviceLost();
    EXPECT_EQ(map.GetMarkLayer(), nullptr);
    EXPECT_EQ(map.GetTileLayer(), nullptr);
    EXPECT_EQ(map.GetPictureLayer(), nullptr);
    const float position[3] = {1000, 0, 1000};
    KavelMapManager::Update(position, 0.1f);  // nothing to draw into: no harm
    KavelMapManager::OnDeviceReset();
    EXPECT_NE(map.GetTileLayer(), nullptr);
    EXPECT_EQ(map.GetTileLayer()->GetWidth(), 512u);
    EXPECT_EQ(map.GetMarkLayer()->GetWidth(), 128u);
    // While the device is lost the quarters are not drawn.
    engine.Device().SetDeviceLost(true);
    map.GetTileLayer()->Fill(1, 2, 3, 4);
    KavelMapManager::Update(position, 0.1f);
    EXPECT_EQ(Pixel(map.GetTileLayer(), 0, 0), 0x04010203u);
    engine.Device().SetDeviceLost(false);
}

TEST(MapGeometry, RectangleHelpers) {
    FloatRect out;
    EXPECT_TRUE(KavelMapManager::ClampRectInto({0, 100, 0, 100}, {-10, 20, 90, 120}, out));
    EXPECT_EQ(out.left, 0);
    EXPECT_EQ(out.right, 30);
    EXPECT_EQ(out.top, 70);
    EXPECT_EQ(out.bottom, 100);
    EXPECT_FALSE(KavelMapManager::ClampRectInto({0, 100, 0, 100}, {200, 220, 0, 10}, out));
    EXPECT_TRUE(KavelMapManager::CircleIntersectsRect(1, 50, 50, {0, 100, 0, 100}));
    EXPECT_TRUE(KavelMapManager::CircleIntersectsRect(10, -5, 50, {0, 100, 0, 100}));
    EXPECT_FALSE(KavelMapManager::CircleIntersectsRect(10, -10, 50, {0, 100, 0, 100}));
    EXPECT_FALSE(KavelMapManager::CircleIntersectsRect(10, 108, 108, {0, 100, 0, 100}));
    EXPECT_TRUE(KavelMapManager::IsInViewRect({0, 10, 10, 0}, Vector3(0, 0, 0)));
    EXPECT_FALSE(KavelMapManager::IsInViewRect({0, 10, 10, 0}, Vector3(10, 0, 5)));
    EXPECT_FALSE(KavelMapManager::IsInViewRect({0, 10, 10, 0}, Vector3(5, 0, 10)));
}

}  // namespace
