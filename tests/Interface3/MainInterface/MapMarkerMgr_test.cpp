// The map position markers of the player-shop search over the project's own world-map and mini-map
// layouts: the hand-written 0x1217 answer, reaching a marker, the projection modes, the world-map
// arrow, the mini map's edge arrow and dot label.
#include "Interface3/MainInterface/MapMarkerMgr.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Frame/GameDocFrame.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MiniMap/UIMiniMap.h"
#include "Interface3/MiniMap/UIWorldMapPartMain.h"
#include "Interface3/MiniMap/WorldMapManager.h"
#include "Interface3/NpcService/UITradeSearch.h"
#include "Network/Disposer.h"
#include "Network/NetLocker.h"
#include "Network/ProtocolData.h"
#include "Network/WindowFeedMessages.h"
#include "app/state/ContentsManager.h"
#include "utility/Angles.h"

#include "support/ClientProcess.h"
#include "support/EngineTestKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace map_marker_test {

// World units along one tile edge. The marker checks divide a tile into 512 cells, so a cell is
// 512 units wide: a quarter tile is 65536 units, or cell 128.
constexpr float kTile = 262144.0f;

// The 38-byte answer as its byte table gives it: result, 21-byte name, the word that must be 0,
// then x, y, z.
std::vector<uint8_t> SearchAnswer(uint8_t result, const std::string& name, int32_t word, float x, float y, float z) {
    // The fields fill the body exactly: 1 + 21 + 4 + 3 * 4 = 38 bytes. Moving one offset shifts
    // all the fields after it, so the offsets and the size must change together.
    kit::LeBytes b(38);
    b.At(0).U8(result).At(1).Text(name, 21).At(22).I32(word).At(26).F32(x).F32(y).F32(z);
    return kit::BodyOf(b);
}

// Ignores its arguments, so every pixel of the test picture is the same colour.
uint32_t Green(uint32_t, uint32_t, uint32_t) { return 0xFF20C040u; }

// Each test gets a marker manager, a world map and a mini map over a real window manager. Markers
// arrive either through AddMarker or as a 0x1217 body dispatched into `core`; results are read
// back from the markers themselves, from `guide`, or from the sprites left in `queue`. `Update` is
// the per-frame step that drops reached markers and picks the projection mode, so a test must run
// it before checking either.
class MapMarkers : public ::testing::Test {
protected:
    void SetUp() override {
        // Layouts and pictures have to be on disk before the engine starts on this root, and
        // before the windows that use them are built.
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        const std::string picture = kit::TargaQtxFile({16, 16, 32, false, false, 0, Green});
        root.WriteFile("bitmaps/interface4/worldmap/worldmap_arrow.qtx", picture);
        root.WriteFile("bitmaps/interface4/chatting/chatting_color_g02.qtx", picture);
        ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/KavelClient").c_str()));
        // Stands at tile (1.5, 2.25) with y 0. Tests place their markers relative to this point,
        // and the distance to it decides which ones `Update` removes.
        player.key = EntityKey{3u << 16 | 1, 500};
        player.position = Vector3(kTile * 1.5f, 0, kTile * 2.25f);
        player.effectList = std::make_unique<CEntityEffectList>(&player);
        g_pPlayerEntity = &player;
        g_pGuideArrow = &guide;
        worldMap = Add(new CWorldMapManager(&ui, 100, 0, 700, 600));
        miniMap = Add(new CUIMiniMap(&ui));
        RegisterWindowFeedProtocols(core);
    }
    void TearDown() override {
        // Markers go first, while the windows they were made with still exist.
        markers.ClearMarkers();
        for (CUIBase* window : added) {
            ui.RemoveWindow(window);
            delete window;
        }
        // Both globals point at members of this fixture, so they are reset before those members
        // are destroyed.
        g_pGuideArrow = nullptr;
        g_pPlayerEntity = nullptr;
    }
    // Takes ownership of a window made with `new`. It stays in `added` even while a test has it
    // out of `ui`, and TearDown deletes it exactly once.
    template <typename W>
    W* Add(W* window) {
        ui.AddWindow(window);
        added.push_back(window);
        return window;
    }
    void ShowMap(int number) {
        worldMap->ChooseMap(true, number);
        worldMap->ShowMap();
        // The projection mode is read after this call, which makes it match the map just chosen.
        // The same call also removes any marker within 150 units of the player.
        markers.Update();
    }
    // Returns a copy, so a record taken from it survives a later `queue.Clear()`.
    std::vector<NuvorSpriteRecord> Drawn() const { return queue.Sprites().Queued(2); }
    static std::string Name(int i) { return "Stall " + std::to_string(i); }

    // Members are destroyed in reverse order of declaration: `markers` before `ui`, `ui` before
    // `textures` and `engine`, and the data root last.
    kit::TempDataRoot root;
    kit::TextInputRig input;  // the search window's edit box
    kit::RecordingEngine engine;
    mutable kit::TextQueue queue;
    kit::CursorState cursor;
    CContentsManager contents;
    CUITextureMgr textures;
    CUIMgr ui{false};
    CPlayer player;
    GuideArrow guide;
    CMapMarkerMgr markers;
    NetLocker locks;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CWorldMapManager* worldMap = nullptr;
    CUIMiniMap* miniMap = nullptr;
    std::vector<CUIBase*> added;
};

TEST_F(MapMarkers, AFoundPlaceBecomesAMarkerOnlyWithItsZeroWord) {
    // The search window has to be present for its `searchAnswer` to show which answers were kept
    // and which were dropped.
    auto* search = Add(new CUITradeSearch(&ui));
    const Vector3 place(kTile * 1.25f, 12.0f, kTile * 2.5f);
    // A non-zero word at 22 drops the answer; a result other than 0 keeps it but marks nothing.
    ASSERT_EQ(kit::DispatchBody(core, 0x1217, SearchAnswer(0, "Mira", 7, place.x, place.y, place.z)), 0);
    EXPECT_EQ(markers.GetMarkerCount(), 0u);
    EXPECT_TRUE(search->searchAnswer.empty());
    ASSERT_EQ(kit::DispatchBody(core, 0x1217, SearchAnswer(1, "Mira", 0, place.x, place.y, place.z)), 0);
    EXPECT_EQ(search->searchAnswer.size(), 38u);
    EXPECT_EQ(markers.GetMarkerCount(), 0u);

    ASSERT_EQ(kit::DispatchBody(core, 0x1217, SearchAnswer(0, "Mira", 0, place.x, place.y, place.z)), 0);
    const MapMarker* marker = markers.FindMarker("Mira");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->position.x, place.x);
    EXPECT_EQ(marker->position.y, place.y);
    EXPECT_EQ(marker->position.z, place.z);
    // Position 1.25 by 2.5 tiles: the whole parts give tile (1, 2), the fractions give the cells.
    // Half of 512 is 256 from either edge, so this z value alone can't tell north from south.
    EXPECT_EQ(marker->tileX, 1);
    EXPECT_EQ(marker->tileZ, 2);
    EXPECT_EQ(marker->localX, 128);  // a quarter into the tile's 512 cells
    EXPECT_EQ(marker->localZ, 256);  // counted down from the north edge
    EXPECT_EQ(marker->regionIndex, CWorldMapManager::GetMapNumberOfTile(1, 2, false));
    EXPECT_EQ(marker->worldButton->GetTooltip(), "Mira");
    EXPECT_TRUE(marker->worldButton->IsTooltipOn());
    // 32 although the picture written in SetUp is 16 pixels wide, so the button's size does not
    // come from the texture.
    EXPECT_EQ(marker->worldButton->GetWidth(), 32);
    EXPECT_EQ(marker->miniMapButton->GetTooltip(), "Mira");
    // The dot's own tool tip stays off because its name is shown in the mini map's label instead,
    // through ShowMiniMapTooltip.
    EXPECT_FALSE(marker->miniMapButton->IsTooltipOn());
    EXPECT_EQ(marker->miniMapButton->GetWidth(), 10);
    EXPECT_FALSE(marker->arrowTexture.IsNull());
    // The destination arrow points at it and the world map opens.
    EXPECT_TRUE(guide.IsActive());
    EXPECT_EQ(guide.GetDestination().x, place.x);
    EXPECT_EQ(guide.GetArriveRadius(), CMapMarkerMgr::kDestinationRadius);
    EXPECT_TRUE(ui.IsWindowOpen(CWorldMapManager::kWindowId));

    // A second answer of that name keeps the first marker.
    ASSERT_EQ(kit::DispatchBody(core, 0x1217, SearchAnswer(0, "Mira", 0, 5.0f, 0, 5.0f)), 0);
    // The repeat carries x 5, so an unchanged x of 327680 shows that the old marker was neither
    // moved nor replaced.
    EXPECT_EQ(markers.GetMarkerCount(), 1u);
    EXPECT_EQ(markers.FindMarker("Mira")->position.x, place.x);
    // A name that fills its 21 bytes without a terminator stays inside its field.
    ASSERT_EQ(kit::DispatchBody(core, 0x1217, SearchAnswer(0, std::string(21, 'N'), 0, 5.0f, 0, 5.0f)), 0);
    EXPECT_NE(markers.FindMarker(std::string(21, 'N')), nullptr);
}

TEST_F(MapMarkers, NoMarkerWithoutTheMiniMapsDotTemplateOrTheWorldMap) {
    ui.RemoveWindow(miniMap);
    EXPECT_FALSE(markers.AddMarker(player.position, "Mira"));
    // Put back so that the next refusal can come from the missing world map alone.
    ui.AddWindow(miniMap);
    ui.RemoveWindow(worldMap);
    EXPECT_FALSE(markers.AddMarker(player.position, "Mira"));
    ui.AddWindow(worldMap);
    // A refused AddMarker leaves nothing half done: no marker is listed and the destination arrow
    // has no target.
    EXPECT_EQ(markers.GetMarkerCount(), 0u);
    EXPECT_FALSE(guide.IsActive());
}

TEST_F(MapMarkers, AMarkerWithin150UnitsGoesOnTheNextFrame) {
    const Vector3 p = player.position;
    ASSERT_TRUE(markers.AddMarker(Vector3(p.x + 149.9f, p.y, p.z), "near"));
    // The player's y is 0, so this distance is exactly 150. It must survive, which makes the limit
    // exclusive.
    ASSERT_TRUE(markers.AddMarker(Vector3(p.x, p.y + 150.0f, p.z), "edge"));  // three dimensions count
    ASSERT_TRUE(markers.AddMarker(Vector3(p.x + 80.0f, p.y + 80.0f, p.z + 80.0f), "diagonal"));  // 138.6
    // Adding does not test the distance; near markers stay listed until the next `Update`.
    EXPECT_EQ(markers.GetMarkerCount(), 3u);
    markers.Update();
    EXPECT_EQ(markers.FindMarker("near"), nullptr);
    EXPECT_EQ(markers.FindMarker("diagonal"), nullptr);
    EXPECT_NE(markers.FindMarker("edge"), nullptr);
    EXPECT_TRUE(markers.RemoveMarker("edge"));
    EXPECT_FALSE(markers.RemoveMarker("edge"));
}

TEST_F(MapMarkers, ProjectionModesFollowTheShownMap) {
    // A window origin away from 0 makes the projection checks below fail if the map's own position
    // is left out.
    worldMap->MoveAllMaps(50, 40);
    ui.RemoveWindow(worldMap);
    markers.Update();
    EXPECT_EQ(markers.GetProjectionMode(), CMapMarkerMgr::kNoWorldMap);
    ui.AddWindow(worldMap);
    ShowMap(26);  // no window of its own: the main part
    EXPECT_EQ(markers.GetProjectionMode(), CMapMarkerMgr::kMainWorldMap);
    ShowMap(1);
    EXPECT_EQ(markers.GetProjectionMode(), CMapMarkerMgr::kOtherWorldMapPart);
    for (int number : {10, 11, 12, 13, 17, 22, 18, 23, 29}) {
        ShowMap(number);
        EXPECT_EQ(markers.GetProjectionMode(), CMapMarkerMgr::kSpecialMap) << number;
    }

    // Mode 0 by the formula: (1.5, 2.25) tiles at x 50 + 139 + 154, y 40 + 597 - 225.
    ASSERT_TRUE(markers.AddMarker(Vector3(kTile * 1.5f, 0, kTile * 2.25f + 4000.0f), "field"));
    ASSERT_TRUE(markers.AddMarker(Vector3(kTile * 5.5f, 0, kTile * 4.5f), "far"));
    const MapMarker& field = *markers.FindMarker("field");
    const MapMarker& far = *markers.FindMarker("far");
    int x = 0, y = 0;
    ShowMap(26);
    ASSERT_TRUE(markers.Project(field, &x, &y));
    EXPECT_EQ(x, 50 + 139 + 154);
    // 225 + 1.53 is cut to 226, so y is 637 - 226 = 411, and x is 343. Screen y falls as world z
    // grows.
    EXPECT_EQ(y, 40 + 597 - int(2.25 * 100 + 4000.0 / kTile * 100));
    // Tile (5, 4) shows only on a special map.
    EXPECT_FALSE(markers.Project(far, &x, &y));
    ShowMap(1);
    EXPECT_FALSE(markers.Project(far, &x, &y));
    ShowMap(10);
    EXPECT_TRUE(markers.Project(far, &x, &y));
    // Set directly, without `Update`, which would choose the mode again from the shown map.
    markers.SetProjectionMode(CMapMarkerMgr::kNoWorldMap);
    EXPECT_FALSE(markers.Project(field, &x, &y));

    // The main part draws the field's arrow with its bottom centre on the point, not the far one.
    ShowMap(26);
    ASSERT_TRUE(markers.Project(field, &x, &y));
    // Cleared after ShowMap so that the count covers this one draw.
    queue.Clear();
    markers.DrawOnWorldMap();
    // Drawing also moves the button, here to (327, 379), and the hover checks below rely on that
    // position.
    EXPECT_EQ(field.worldButton->GetX(), x - 16);
    EXPECT_EQ(field.worldButton->GetY(), y - 32);
    ASSERT_EQ(Drawn().size(), 1u);
    EXPECT_FLOAT_EQ(Drawn()[0].x, float(x - 16));
    EXPECT_FLOAT_EQ(Drawn()[0].y, float(y - 32));

    // Hovering the arrow is seen, and its tool tip names the stall.
    cursor.MoveTo(x, y - 16);
    EXPECT_TRUE(markers.IsWorldMapMarkerHovered());
    EXPECT_TRUE(worldMap->OnMouseMove());
    cursor.MoveTo(x + 100, y + 100);
    EXPECT_FALSE(markers.IsWorldMapMarkerHovered());
}

TEST_F(MapMarkers, OffTheMiniMapTheEdgeArrowTurnsToTheMarker) {
    auto* edge = dynamic_cast<CUIControlImage*>(miniMap->GetControl(CUIMiniMap::kGuildArrow));
    ASSERT_NE(edge, nullptr);
    // Gives the edge control a loaded picture under its own image id. Which picture it is doesn't
    // matter, as the checks look at place, colour, turn and scale.
    textures.RegisterImage(edge->GetImageId(), CUITextureMgr::GetTextureHandleIfFileExists("worldmap_arrow.qtx", "\\bitmaps\\interface4\\WorldMap\\"));
    const Vector3 p = player.position;
    // Equal offsets in x and z give a direction of (0.707, 0, 0.707) once scaled to length 1, the
    // vector used for the expected angle.
    ASSERT_TRUE(markers.AddMarker(Vector3(p.x + 5000.0f, 0, p.z + 5000.0f), "north-east"));
    queue.Clear();
    markers.DrawOnMiniMap(miniMap);
    ASSERT_EQ(Drawn().size(), 1u);
    const NuvorSpriteRecord arrow = Drawn()[0];
    EXPECT_FLOAT_EQ(arrow.x, float(edge->GetX()));
    EXPECT_FLOAT_EQ(arrow.y, float(edge->GetY()));
    EXPECT_EQ(arrow.colour, 0xFFFFFFFFu);
    const float half = std::sqrt(0.5f);
    Vector3 dir(half, 0, half);
    EXPECT_NEAR(arrow.rotation, GetHeadingAngle(&dir), 1e-4);
    EXPECT_FLOAT_EQ(arrow.scale, 1.0f);

    // A dot under the cursor puts its name in the mini map's label above it.
    CUIControlButton* dot = const_cast<CUIControlButton*>(markers.FindMarker("north-east")->miniMapButton);
    // Placed by hand, since this marker lies off the mini map and the draw above queued the edge
    // arrow alone.
    dot->SetPosition(miniMap->GetX() + 20, miniMap->GetY() + 40);
    queue.Clear();
    dot->Show();
    EXPECT_EQ(Drawn().size(), 1u);
    cursor.MoveTo(dot->GetX() + 5, dot->GetY() + 5);
    ASSERT_TRUE(markers.ShowMiniMapTooltip(miniMap));
    auto* label = dynamic_cast<CUIControlTextBox*>(miniMap->GetControl(CUIMiniMap::kHoverLabel));
    EXPECT_TRUE(label->IsVisible());
    EXPECT_EQ(label->GetText(), "north-east");
    // The label's top sits half its height plus 5 pixels above the dot's top.
    EXPECT_EQ(label->GetY(), dot->GetY() - label->GetHeight() / 2 - 5);
    cursor.MoveTo(0, 0);
    EXPECT_FALSE(markers.ShowMiniMapTooltip(miniMap));
}

}  // namespace map_marker_test
