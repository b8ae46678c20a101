// The town maps, the dungeon map, the NPC search window and the tutorial maps over the project's
// own layouts: the towns' zoom constants and cell conversions, their hidden buttons, clicks and
// drags; the dungeon's room picture, arrow and party marks; the search's answers with the target
// guide; the tutorial maps' player point.
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/NpcInfoManager.h"
#include "EntityObject/PlayerEntity.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Frame/GameDocFrame.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MiniMap/KavelMapManager.h"
#include "Interface3/MiniMap/UIWorldMapDungeon.h"
#include "Interface3/MiniMap/UIWorldMapNpcSearch.h"
#include "Interface3/MiniMap/UIWorldMapTown.h"
#include "Interface3/MiniMap/UIWorldMapTutorial.h"
#include "Interface3/MiniMap/WorldMapManager.h"
#include "Skill/PartyMgr.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/base/TamFileSystem.h"
#include "tables/EntityTableSchemas.h"
#include "tables/TableSchemas.h"
#include "utility/Angles.h"
#include "Interface/UIHelper.h"

#include "support/EngineTestKit.h"
#include "support/LeBytes.h"
#include "support/NaviFiles.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

namespace world_map_towns_test {

using KavelUIHelper::CUIWorldMapNpcSearch;

// The towns' constants as the map tables give them.
struct TownRow {
    const char* className;
    // number is the key GetMapWindow takes, and controls is how many controls the town's layout
    // must have before the window counts as valid.
    int number, windowId, controls, back;
    // originX and originY are measured from the map box. left and top are the cell just outside
    // the area: the first column inside is left + 1 and the first row is top + 1.
    int originX, originY, left, top;
    // scaleX is imageWidth / width in each row, for example 610 / 148 = 4.121622. scaleY is
    // imageHeight / height for V, P, Eton, M and M_1, while E, K, Deka and Trinity use their
    // scaleX for both axes, so scaleY cannot be recomputed from the table without knowing which
    // kind a town is.
    float width, height, imageWidth, imageHeight, scaleX, scaleY;
    char variant;  // A origin outside; B origin outside, +13 for c <= 54; C far; D kept, y > 350 lifted; E kept
};
const TownRow kTownRows[] = {
    {"CUIWorldMap_Town_E", 10, 70, 30, 1, 36, 79, 65, 309, 148, 97, 610, 421, 4.121622f, 4.121622f, 'B'},
    {"CUIWorldMap_Town_V", 11, 71, 30, 0, 181, 54, 269, 345, 86, 120, 386, 543, 4.488372f, 4.525f, 'E'},
    {"CUIWorldMap_Town_K", 12, 72, 30, 6, 68, 49, 269, 257, 109, 108, 529, 506, 4.853211f, 4.853211f, 'E'},
    {"CUIWorldMap_Town_P", 13, 73, 29, 9, 76, 59, 372, 343, 98, 92, 485, 473, 4.948979f, 5.141304f, 'D'},
    {"CUIWorldMap_Town_Eton", 17, 74, 30, 16, 93, 45, 20, 20, 149, 149, 512, 512, 3.436242f, 3.436242f, 'B'},
    {"CUIWorldMap_Town_Deka", 18, 75, 29, 4, 92, 129, 0, 193, 143, 109, 571, 535, 3.993007f, 3.993007f, 'A'},
    {"CUIWorldMap_Town_M", 22, 76, 31, 21, 62, 2, 378, 340, 70, 70, 508, 491, 7.257143f, 7.014286f, 'C'},
    {"CUIWorldMap_Town_M_1", 23, 77, 10, 21, 62, 2, 415, 470, 20, 20, 508, 491, 25.4f, 24.55f, 'A'},
    {"CUIWorldMapTownTrinity", 29, 559, 33, 7, 63, 0, 80, 360, 75, 80, 553, 641, 7.373333f, 7.373333f, 'A'},
};

constexpr int kDungeonRoom = 40, kSecondDungeonRoom = 41, kTownRoom = 2;
// The dungeon room covers two neighbouring cells because its picture is 1000 units wide and a cell
// is 512. Without the eastern cell a player at left + 1000 would have left the room.
const kit::RegionGrid::Place kDungeonPlace{1, 1, 200, 200, kDungeonRoom}, kDungeonEast{1, 1, 201, 200, kDungeonRoom},
    kSecondPlace{1, 1, 210, 210, kSecondDungeonRoom}, kTownPlace{1, 1, 100, 100, kTownRoom};

// One 72-byte row of MinimapRegistDetail.bin: i32 room, f32 left, right, top, bottom, 52-byte name.
void PictureRow(kit::LeBytes& bytes, size_t at, int32_t room, float l, float r, float t, float b, const std::string& name) {
    // The row is 4 + 4 * 4 + 52 = 72 bytes, so the name starts at offset 20. The order is left,
    // right, top, bottom, and top is the larger z because north is up on the picture.
    bytes.At(at).I32(room).F32(l).F32(r).F32(t).F32(b);
    bytes.At(at + 20).Text(name, 52);
}

// Each pixel gets the same opaque colour. The tests tell pictures apart by their texture pointer
// and position, not by their content.
uint32_t TownsGreen(uint32_t, uint32_t, uint32_t) { return 0xFF20C040u; }

// Windows run against a recording engine and a sprite queue, so a test can ask which texture was
// drawn, where and with what rotation. World positions are turned into rooms by the region grid,
// and rooms into pictures by the records written in SetUp.
class WorldMapTowns : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        kit::RecordFileBuilder regions(RegionTableLayout());
        regions.Add().Set("ID", 1).Set("KoreanName", "Meadow").Set("WorldMapIndex", 1);
        regions.WriteTo(root, "data/Region.bin");
        kit::RecordFileBuilder rooms(RoomTableLayout());
        rooms.Add().Set("ID", kTownRoom).Set("KoreanName", "Einhorn").Set("MapIndex", 10).Set("Town", 1);
        // A MapIndex of -1 means that the room has no map of its own among the towns and tiles,
        // which sends a player standing there to the dungeon map.
        rooms.Add().Set("ID", kDungeonRoom).Set("KoreanName", "Crypt").Set("MapIndex", -1);
        rooms.Add().Set("ID", kSecondDungeonRoom).Set("KoreanName", "Vault").Set("MapIndex", -1);
        rooms.WriteTo(root, "data/Room.bin");
        grid = std::make_unique<kit::RegionGrid>(root, std::vector<kit::RegionGrid::Place>{kDungeonPlace, kDungeonEast, kSecondPlace, kTownPlace});
        // The dungeon pictures: 64 x 32 over 1000 x 500 world units from the first room's south-west corner,
        // 32 x 32 for the second; the player arrow and a party mark picture.
        root.WriteFile("world/minimap/crypt.qtx", kit::TargaQtxFile({64, 32, 32, false, false, 0, TownsGreen}));
        root.WriteFile("world/minimap/vault.qtx", kit::TargaQtxFile({32, 32, 32, false, false, 0, TownsGreen}));
        root.WriteFile("bitmaps/interface4/minimap/minimap_charpos.qtx",
                       kit::TargaQtxFile({12, 12, 32, false, false, 0, TownsGreen}));
        // An 8 x 6 picture, which explains the offsets of 4 and 3 expected for a party mark
        // centred on its member.
        root.WriteFile("bitmaps/interface4/ui/frame.qtx", kit::TargaQtxFile({8, 6, 32, false, false, 0, TownsGreen}));
        // A place converts to the middle of its cell. Subtracting half a cell, 256, gives the
        // south-west corner, which becomes the left and bottom edge of the dungeon picture.
        const float dx = kit::RegionGrid::X(kDungeonPlace), dz = kit::RegionGrid::Z(kDungeonPlace);
        left = dx - 256;
        bottom = dz - 256;
        kit::LeBytes pictures(72 * 2);
        PictureRow(pictures, 0, kDungeonRoom, left, left + 1000, bottom + 500, bottom, "crypt.qtx");
        // The second record spans 0 to 524288 on both axes, wide enough to contain the second
        // dungeon's cell without working out its corner.
        PictureRow(pictures, 72, kSecondDungeonRoom, 0, 262144 * 2, 262144 * 2, 0, "vault.qtx");
        root.WriteFile("data/MinimapRegistDetail.bin", pictures.Str());
        // The engine and then the picture manager start only now, when the pictures and the record
        // file they need are on disk.
        ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/KavelClient").c_str()));
        pictureManager = new KavelMiniMap::KavelMapManager();
        // The frame picture, and the dungeon's party marks (images 0x815d-0x815f of its layout).
        for (int id : {675, 0x815d, 0x815e, 0x815f})
            textures.RegisterImage(id, CUITextureMgr::GetTextureHandleIfFileExists("frame.qtx", "\\bitmaps\\interface4\\ui\\"));

        // The id 500 is reused in the party test, where the member with this same key must get no
        // mark.
        player.key = EntityKey{3u << 16 | 1, 500};
        player.position = Vector3(dx, 0, dz);
        player.effectList = std::make_unique<CEntityEffectList>(&player);
        g_pPlayerEntity = &player;
        g_pGuideArrow = &guide;
    }
    // Each window is taken out of the UI manager before it is deleted, so the manager is not left
    // with a dangling pointer. The windows go first because they use the player, the guide and the
    // picture manager, which are released after them.
    void TearDown() override {
        for (CUIBase* window : added) {
            ui.RemoveWindow(window);
            delete window;
        }
        g_pGuideArrow = nullptr;
        g_pPlayerEntity = nullptr;
        delete pictureManager;
        grid.reset();
    }
    // Hands the window to the fixture: TearDown removes and deletes what was added here. A test
    // that deletes a window itself must also take it out of added, or it would be deleted twice.
    template <typename W>
    W* Add(W* window) {
        ui.AddWindow(window);
        added.push_back(window);
        return window;
    }
    // Not part of SetUp, because some tests first have to register content switches or overwrite
    // layout files, which the windows take into account when they are made.
    void Make() { map = Add(new CWorldMapManager(&ui, 100, 0, 700, 600)); }
    CUIWorldMapTown* Town(int number) const { return dynamic_cast<CUIWorldMapTown*>(map->GetMapWindow(number)); }
    CUIWorldMapDungeon* Dungeon() const {
        return dynamic_cast<CUIWorldMapDungeon*>(map->GetMapWindow(CWorldMapManager::kDungeonNumber));
    }
    // Presses and releases two pixels inside the control, calling the window directly and not
    // through the UI manager. A map that is neither shown nor open can be clicked this way, as the
    // tests do with towns 29, 22 and 23.
    bool ClickOn(CUIBase* window, int control) {
        const CUIControlBase* c = window->GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        window->OnLButtonDown();
        return window->OnLButtonUp();
    }
    // Resolving works out which map belongs to the player's region and room; ShowMap then makes it
    // the current one.
    void Follow(int region, int room) {
        map->ResolvePlayerMap(region, room);
        map->ShowMap();
    }
    // The queued sprites of the texture.
    std::vector<NuvorSpriteRecord> DrawnOf(gfx::Texture* texture) {
        // Selects by texture and keeps the drawing order. The queue collects over several Show
        // calls, so a test clears it before counting the sprites of one.
        std::vector<NuvorSpriteRecord> out;
        for (const NuvorSpriteRecord& r : queue.Sprites().Queued(2))
            if (r.texture == texture) out.push_back(r);
        return out;
    }

    kit::TempDataRoot root;
    kit::TextInputRig input;  // the memo editor's and the search window's text inputs
    kit::RecordingEngine engine;
    kit::TextQueue queue;
    kit::CursorState cursor;
    std::unique_ptr<kit::RegionGrid> grid;
    CContentsManager contents;
    CUITextureMgr textures;
    CUIMgr ui{false};
    CPlayer player;
    GuideArrow guide;
    KavelMiniMap::KavelMapManager* pictureManager = nullptr;
    CWorldMapManager* map = nullptr;
    std::vector<CUIBase*> added;
    // World coordinates of the dungeon picture's south-west corner, from which the tests place the
    // player and the party.
    float left = 0, bottom = 0;
};

TEST_F(WorldMapTowns, EveryTownKeepsItsConstantsAndConvertsCellsByItsVariant) {
    Make();
    // The maps are moved away from the corner so that an origin computed without the window's
    // position would show up as an error of 40 or 30 pixels.
    map->MoveAllMaps(40, 30);
    for (const TownRow& row : kTownRows) {
        SCOPED_TRACE(row.className);
        CUIWorldMapTown* town = Town(row.number);
        ASSERT_NE(town, nullptr);
        EXPECT_EQ(town->GetId(), row.windowId);
        EXPECT_TRUE(town->IsValid());
        EXPECT_EQ(map->EntryOf(row.number).className, std::string(row.className));
        const CUIControlBase* box = town->GetMapBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(town->mapOriginX, box->GetX() + row.originX);
        EXPECT_EQ(town->mapOriginY, box->GetY() + row.originY);
        EXPECT_EQ(town->areaLeft, row.left);
        EXPECT_EQ(town->areaTop, row.top);
        EXPECT_EQ(town->areaWidth, row.width);
        EXPECT_EQ(town->areaHeight, row.height);
        EXPECT_EQ(town->areaImageWidth, row.imageWidth);
        EXPECT_EQ(town->areaImageHeight, row.imageHeight);
        EXPECT_EQ(town->GetScaleX(), row.scaleX);
        EXPECT_EQ(town->GetScaleY(), row.scaleY);

        const int ox = town->mapOriginX, oy = town->mapOriginY;
        auto at = [&](int c, int r) {
            // The value -7 is a marker: variants D and E leave the outputs alone for a cell
            // outside the area, and only an untouched -7 proves that.
            int x = -7, y = -7;
            town->MapCellToPoint(row.left + c, row.top + r, &x, &y);
            return std::pair{x, y};
        };
        // The right and bottom edge are inside.
        const int w = int(row.width), h = int(row.height);
        // The product and the origin are added as floats and cut to an integer once, at the end;
        // cutting earlier could differ by a pixel. For Town_E column 148 gives 148 * 4.121622 =
        // 610, the full image width.
        int ex = int(float(w) * row.scaleX + float(ox)), ey = int(float(h) * row.scaleY + float(oy));
        if (row.variant == 'D' && ey > 350) ey -= 10;
        EXPECT_EQ(at(w, h), std::pair(ex, ey));
        // Column 0, one past the edge, row 0: outside.
        const std::pair<int, int> outside = row.variant == 'A' || row.variant == 'B' ? std::pair{ox, oy}
                                            : row.variant == 'C'                      ? std::pair{-10000, -10000}
                                                                                      : std::pair{-7, -7};
        // Valid columns run from 1 to the width inclusive. A and B answer with the map origin, C
        // with a point far off the screen, and D and E write nothing, so a caller has to know what
        // its outputs held before.
        EXPECT_EQ(at(0, 1), outside);
        EXPECT_EQ(at(w + 1, 1), outside);
        EXPECT_EQ(at(1, 0), outside);
        if (row.variant == 'B') {
            // Column 54 is the last one shifted. For Town_E it gives 54 * 4.121622 = 222 plus 13,
            // that is 235 from the origin, while column 55 gets the plain product, 226.
            EXPECT_EQ(at(54, 1).first, int(54 * row.scaleX + float(ox)) + 13);
            EXPECT_EQ(at(55, 1).first, int(55 * row.scaleX + float(ox)));
        }
    }
    // P: a point below y 350 is lifted by 10, one above it is not.
    CUIWorldMapTown* p = Town(13);
    // The limit of 350 applies to the final window coordinate, so the window is put at the
    // top-left corner first. SetMapOrigin must follow SetRect to bring the origin up to date. Row
    // 60 then lies 308 below an origin that is itself 59 below the box, past the limit, while row
    // 1 stays above it.
    p->SetRect(0, 0, p->GetWidth(), p->GetHeight());
    p->SetMapOrigin();
    int x = 0, y = 0;
    p->MapCellToPoint(372 + 1, 343 + 1, &x, &y);
    EXPECT_EQ(y, int(5.141304f + float(p->mapOriginY)));
    p->MapCellToPoint(372 + 1, 343 + 60, &x, &y);
    EXPECT_EQ(y, int(60 * 5.141304f + float(p->mapOriginY)) - 10);
}

TEST_F(WorldMapTowns, ALayoutOfAnotherCountLeavesTheTownUnusable) {
    for (const TownRow& row : kTownRows) {
        kit::UiLayoutFile file;
        // Produces one control fewer than the town expects, for example 29 instead of 30. The
        // count alone decides, since the file is otherwise well formed.
        for (int i = 0; i + 1 < row.controls; ++i) file.controls.push_back(kit::LayoutControl(1, 0, 0, 4, 4));
        std::string name = CUIWorldMapTown::MemberOf(row.className)->layout;
        // The layout name is lowered because the files under the test root are written with
        // lower-case names.
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        root.WriteFile("bitmaps/interface4/ui/" + name, file.Bytes());
    }
    root.WriteFile("bitmaps/interface4/ui/worldmap_dungeon.ui", kit::UiLayoutFile().Bytes());
    // The windows are made after the layouts were replaced. A town that refuses its layout also
    // leaves its area constants at zero, so IsValid has to be asked before cells are converted.
    Make();
    for (const TownRow& row : kTownRows) {
        EXPECT_FALSE(Town(row.number)->IsValid()) << row.className;
        EXPECT_EQ(Town(row.number)->areaWidth, 0.0f);
    }
    EXPECT_FALSE(Dungeon()->IsValid());
}

TEST_F(WorldMapTowns, SwitchesHideTheTownButtons) {
    // A hidden button must be both invisible and disabled. If it were only invisible, a click on
    // its place could still reach it.
    auto hidden = [&](int number, int control) {
        const CUIControlBase* c = Town(number)->GetControl(control);
        return !c->IsVisible() && !c->IsEnabled();
    };
    Make();  // switch 63 off, 53 off
    EXPECT_TRUE(hidden(10, 19) && hidden(10, 24));
    // Town 17 works the other way round: its pair is shown while switch 63 is off and hidden once
    // it is on. The four buttons of town 29 stay hidden in both states.
    EXPECT_FALSE(hidden(17, 19) || hidden(17, 24));
    EXPECT_TRUE(hidden(13, 17) && hidden(13, 23));
    for (int control : {10, 17, 21, 22}) EXPECT_TRUE(hidden(29, control)) << control;
    // Controls 16, 14 and 31 are these towns' search buttons and depend on switch 53, not on 63.
    EXPECT_TRUE(hidden(10, 16) && hidden(13, 14) && hidden(29, 31));
    EXPECT_FALSE(hidden(22, 14));  // M keeps its search button

    // The service named at login turns both on: the window made before it follows.
    contents.RegisterContent(63, 1, TAG_0_0_0_0, -1);
    contents.RegisterContent(53, 1, TAG_0_0_0_0, -1);
    // Registering a switch does not touch windows that already exist; this call goes over them
    // again. Without it the towns would keep the state they were made with.
    map->ApplyContentSwitches();
    EXPECT_FALSE(hidden(10, 19) || hidden(10, 24));
    EXPECT_TRUE(hidden(17, 19) && hidden(17, 24));
    for (int control : {10, 17, 21, 22}) EXPECT_TRUE(hidden(29, control)) << control;
    EXPECT_FALSE(hidden(10, 16));
    EXPECT_TRUE(map->GetWholeWorldMap()->GetControl(CUIWorldMapPartMain::kSearchButton)->IsVisible());
}

TEST_F(WorldMapTowns, ClicksChooseMapsSearchAndClose) {
    // Registered before Make, so the search button clicked further down is available from the
    // start.
    contents.RegisterContent(53, 1, TAG_0_0_0_0, -1);
    Make();
    // A bare window under the search window's id is enough, because the test only asks whether
    // that id was opened.
    CUIBase* search = Add(new CUIBase(CWorldMapManager::kNpcSearchWindow, 0, 0, 10, 10));
    (void)search;
    ui.OpenWindow(CWorldMapManager::kWindowId, 0);
    Follow(1, kTownRoom);
    ASSERT_EQ(map->GetCurrentMap(), Town(10));
    // Leaving town 10 leads to tile 1 and marks the map as the user's choice. The follow button
    // then takes that mark back, which lets the shown map go with the player again.
    EXPECT_TRUE(ClickOn(Town(10), CUIWorldMapTown::kBackButton));
    EXPECT_EQ(map->shownMap, 1);
    EXPECT_TRUE(map->userChose);
    EXPECT_TRUE(ClickOn(Town(10), CUIWorldMapTown::kFollowButton));
    EXPECT_FALSE(map->userChose);
    EXPECT_TRUE(ClickOn(Town(29), CUIWorldMapTown::kBackButton));
    EXPECT_EQ(map->shownMap, 7);
    // Control 25 of town 22 leads to map 23, and control 8 of town 23 leads back to 22.
    EXPECT_TRUE(ClickOn(Town(22), 25));
    EXPECT_EQ(map->shownMap, 23);
    EXPECT_TRUE(ClickOn(Town(23), 8));
    EXPECT_EQ(map->shownMap, 22);
    EXPECT_TRUE(ClickOn(Town(10), 16));
    EXPECT_TRUE(ui.IsWindowOpen(CWorldMapManager::kNpcSearchWindow));
    // The guide is started by hand, as a search would do, so that the clear button has something
    // to stop.
    guide.SetDestination(Vector3(1, 2, 3), 600.0f);
    guide.Show();
    EXPECT_TRUE(ClickOn(Town(10), 28));  // clear: the search's guide stops too
    EXPECT_FALSE(guide.IsShown());
    EXPECT_FALSE(map->targetSet);
    EXPECT_TRUE(ClickOn(Town(10), CUIWorldMapTown::kCloseButton));
    EXPECT_FALSE(ui.IsWindowOpen(CWorldMapManager::kWindowId));
}

TEST_F(WorldMapTowns, DraggingMovesTheFamilyButMontsUpperMapAlone) {
    Make();
    map->MoveAllMaps(0, 0);
    auto drag = [&](CUIWorldMapTown* town, int dx, int dy) {
        // The press is five pixels inside the window, and the target is computed before
        // OnMouseMove runs, so dx and dy are exactly how far the window should travel.
        cursor.MoveTo(town->GetX() + 5, town->GetY() + 5);
        ASSERT_TRUE(town->OnLButtonDown());
        cursor.MoveTo(town->GetX() + 5 + dx, town->GetY() + 5 + dy);
        town->OnMouseMove();
        town->OnLButtonUp();
    };
    drag(Town(23), 30, 20);
    EXPECT_EQ(Town(23)->GetX(), 30);
    EXPECT_EQ(Town(23)->mapOriginX, Town(23)->GetMapBox()->GetX() + 62);
    EXPECT_EQ(Town(22)->GetX(), 0);
    // Town 23 stood at x = 30 and is expected at 11, not at 41. Dragging another map gives the
    // whole family one common position instead of adding the distance to each window.
    drag(Town(10), 11, 7);
    for (const TownRow& row : kTownRows) {
        EXPECT_EQ(Town(row.number)->GetX(), 11) << row.className;
        EXPECT_EQ(Town(row.number)->GetY(), 7) << row.className;
    }
    EXPECT_EQ(Dungeon()->GetX(), 11);
}

TEST_F(WorldMapTowns, TheTitleFollowsThePlayerUntilAMapIsChosen) {
    Make();
    Follow(1, kTownRoom);
    CUIWorldMapTown* town = Town(10);
    auto* title = dynamic_cast<CUIControlTextBox*>(town->GetControl(14));
    ASSERT_NE(title, nullptr);
    town->Show();
    EXPECT_EQ(title->GetText(), "[ Meadow ] - [ Einhorn ]");
    // From here on the map counts as chosen by the user, so Show leaves the title as it was
    // although the player's room name has changed. Otherwise a map picked by hand would carry the
    // name of a place it does not show.
    map->ChooseMap(true, 10);
    map->playerRoomName = "Elsewhere";
    town->Show();
    EXPECT_EQ(title->GetText(), "[ Meadow ] - [ Einhorn ]");
}

TEST_F(WorldMapTowns, TheDungeonShowsThePictureOfTheRoomItWasOpenedIn) {
    // The player arrow is drawn only when the mini map window exists in the UI manager. The party
    // test leaves this window out and expects no arrow.
    Add(new CUIBase(CUIMiniMap::kWindowId, 0, 0, 10, 10));
    Make();
    map->MoveAllMaps(0, 0);
    Follow(1, kDungeonRoom);
    CUIWorldMapDungeon* dungeon = Dungeon();
    ASSERT_EQ(map->GetCurrentMap(), dungeon);
    ASSERT_NE(dungeon->GetRecord(), nullptr);
    EXPECT_EQ(dungeon->GetRecord(), pictureManager->FindRoomPicture(kDungeonRoom));
    EXPECT_FALSE(dungeon->GetArrowTexture().IsNull());
    queue.Clear();
    dungeon->Show();
    // The 64 x 32 picture centred in the 640 x 600 box at (0, 20).
    EXPECT_EQ(dungeon->GetPictureX(), 320 - 32);
    EXPECT_EQ(dungeon->GetPictureY(), 300 - 16 + 20);
    gfx::Texture* picture = CUITextureMgr::TextureOfHandle(dungeon->GetRecord()->texture);
    ASSERT_EQ(DrawnOf(picture).size(), 1u);
    EXPECT_EQ(DrawnOf(picture)[0].x, float(320 - 32));

    // The record's left and top edge is the picture's corner; the 12 x 12 arrow is centred there
    // (a player in the middle of the record draws it at the picture's middle).
    float sx = 0, sy = 0;
    // The record's top edge has the larger z, so this is the north-west corner. Picture y grows
    // downwards while world z grows upwards, and mixing the two up would put the point at the
    // lower edge.
    ASSERT_TRUE(dungeon->WorldToPicture(left, bottom + 500, &sx, &sy));
    EXPECT_EQ(int(sx), dungeon->GetPictureX());
    EXPECT_EQ(int(sy), dungeon->GetPictureY());
    gfx::Texture* arrow = CUITextureMgr::TextureOfHandle(map->GetPlayerArrowTexture());
    std::vector<NuvorSpriteRecord> arrows = DrawnOf(arrow);
    ASSERT_EQ(arrows.size(), 1u);
    ASSERT_TRUE(dungeon->WorldToPicture(player.GetX(), player.GetZ(), &sx, &sy));
    // The player stands 256 units from the left edge, and 1000 units over 64 pixels are 15.625
    // units each, so the arrow's point is about 16.4 pixels in. Moving back by 5.5 centres the
    // 12-pixel arrow and leads to about 298.
    EXPECT_EQ(arrows[0].x, float(int(sx - 5.5f)));
    EXPECT_EQ(arrows[0].y, float(int(sy - 5.5f)));
    EXPECT_EQ(arrows[0].colour >> 24, 250u);

    // The arrow turns with the camera, not with the character.
    engine.Camera().SetLookAt(0, 0, 0, 100, 0, 0);
    // The character is turned to an unrelated angle so that a rotation taken from it could not
    // match the camera's.
    player.angles = Vector3(0, 2.0f, 0);
    queue.Clear();
    dungeon->Show();
    // at(0) throws when no arrow was drawn, which ends the test instead of reading an empty list.
    const float east = DrawnOf(arrow).at(0).rotation;
    engine.Camera().SetLookAt(0, 0, 0, 0, 0, 100);
    queue.Clear();
    dungeon->Show();
    const float north = DrawnOf(arrow).at(0).rotation;
    EXPECT_NE(east, north);
    Vector3 z(0, 0, 1);
    EXPECT_FLOAT_EQ(north, GetHeadingAngle(&z));

    // Moving to another room keeps the picture until the window is shown again.
    player.position = Vector3(kit::RegionGrid::X(kSecondPlace), 0, kit::RegionGrid::Z(kSecondPlace));
    // The world map now knows the new room, but the open dungeon window holds on to its record.
    // Deactivate drops the record to null and Activate looks it up again for the player's present
    // room.
    Follow(1, kSecondDungeonRoom);
    EXPECT_EQ(dungeon->GetRecord(), pictureManager->FindRoomPicture(kDungeonRoom));
    dungeon->Deactivate();
    EXPECT_EQ(dungeon->GetRecord(), nullptr);
    dungeon->Activate();
    EXPECT_EQ(dungeon->GetRecord(), pictureManager->FindRoomPicture(kSecondDungeonRoom));
}

TEST_F(WorldMapTowns, TheDungeonMarksThePartyButNotThePlayerAndNoArrowWithoutTheMiniMap) {
    Make();
    map->MoveAllMaps(0, 0);
    Follow(1, kDungeonRoom);
    CUIWorldMapDungeon* dungeon = Dungeon();
    queue.Clear();
    dungeon->Show();
    EXPECT_TRUE(DrawnOf(CUITextureMgr::TextureOfHandle(map->GetPlayerArrowTexture())).empty());
    EXPECT_EQ(DrawnOf(CUITextureMgr::TextureOfHandle(dungeon->GetRecord()->texture)).size(), 1u);

    CPartyMgr* party = player.GetParty();
    party->partyId = NuvorID2{1, 9};
    // The player's own id, 500, is placed second on purpose. Skipping it must not leave a gap:
    // marks 0 to 4 belong to 601 to 605 in order.
    for (uint32_t id : {601u, 500u, 602u, 603u, 604u, 605u}) {
        PartyMemberRecord record;
        record.key = NuvorID2{3u << 16 | 1, id};
        CPartyMember* member = party->AppendMember(record);
        member->position[0] = left + float(id - 600) * 100;  // 6.4 pixels a hundred units
        member->position[2] = bottom;
    }
    dungeon->Update(0.0f);
    for (int i = 0; i < 5; ++i) {
        const CUIControlBase* mark = dungeon->GetControl(CUIWorldMapDungeon::kFirstMark + i);
        ASSERT_TRUE(mark->IsVisible()) << i;
        const int id = 601 + i;
        // Member 603 is 300 units from the left edge, 300 / 15.625 = 19.2 pixels. With the picture
        // at 288 and half the mark's width taken off, 288 + 19.2 - 4 is cut to 303.
        EXPECT_EQ(mark->GetX(), int(float(id - 600) * 100 / (1000.0f / 64) + float(dungeon->GetPictureX()) - 4.0f)) << i;
        // The members stand on the bottom edge, a full 32 pixels below the picture's top; 3 is
        // half the mark's height.
        EXPECT_EQ(mark->GetY(), int(32.0f + float(dungeon->GetPictureY()) - 3.0f)) << i;
    }
    // Leaving the party leaves the marks where they were; a new party places them anew.
    party->ClearParty();
    // With no party the update does not touch the marks, so they remain visible at their last
    // positions.
    dungeon->Update(0.0f);
    EXPECT_TRUE(dungeon->GetControl(CUIWorldMapDungeon::kFirstMark)->IsVisible());
}

// Adds what a search needs to the map fixture: a font for the text controls, the NPC table, and
// placement files that say where each NPC stands.
class NpcSearchWindow : public WorldMapTowns {
protected:
    void SetUp() override {
        // The base fixture has to run first, since it writes the layouts and starts the engine
        // that the rest builds on.
        WorldMapTowns::SetUp();
        kit::FixedFontFactory::Reset();
        fonts = std::make_unique<FontClass>(0, &kit::FixedFontFactory::Make);
        kit::RecordFileBuilder npcs(NpcTableLayout());
        npcs.Add().Set("Type", 0x50002).Set("KoreanName", "Ferryman").Set("JobName", "Boatman").Set("MapView", 1);
        // Hermit has no JobName and is placed in 3-3, which has no region row, so one NPC reaches
        // both fallback texts, Unknown and Uncharted.
        npcs.Add().Set("Type", 0x50003).Set("KoreanName", "Hermit").Set("MapView", 1);
        npcs.WriteTo(root, "data/NPC.bin");
        scripts = std::make_unique<EntityScriptManager>(root.Path() + "\\data");
        scripts->LoadBinFilesAfter(root.Path() + "\\data");
        root.WriteFile("world/1-1/1-1.npc", kit::NpcFileBytes({{0x50002, 1, 100.0f, 0, 200.0f}}, 1.0f));
        root.WriteFile("world/3-3/3-3.npc", kit::NpcFileBytes({{0x50003, 2, 10.0f, 0, 10.0f}}, 1.0f));
        // Loaded last, after the NPC table and both placement files are in place.
        placements.LoadAll(true, root.Path(), 0);
    }
    // The search takes its region names from the world map, so Make has to be called first unless
    // the test wants a search without a map.
    CUIWorldMapNpcSearch* MakeSearch() { return Add(new CUIWorldMapNpcSearch()); }
    std::string Text(CUIBase* window, int index) {
        auto* box = dynamic_cast<CUIControlTextBox*>(window->GetControl(index));
        // The marker text separates a control that is not a text box from a text box that is
        // merely empty.
        return box ? box->GetText() : "<none>";
    }
    std::unique_ptr<FontClass> fonts;
    std::unique_ptr<EntityScriptManager> scripts;
    CNpcInfoManager placements;
};

TEST_F(NpcSearchWindow, SearchAnswersAndShowsTheFirstMatch) {
    CUIWorldMapNpcSearch* lonely = MakeSearch();
    EXPECT_EQ(lonely->Search("Ferryman"), CUIWorldMapNpcSearch::kNoWorldMap);
    EXPECT_TRUE(lonely->GetRegionNames().empty());
    ui.RemoveWindow(lonely);
    // The lonely window was the last one added, so pop_back removes its entry and TearDown does
    // not delete it a second time.
    added.pop_back();
    delete lonely;

    Make();
    CUIWorldMapNpcSearch* search = MakeSearch();
    // The region names are the whole-world map's button captions.
    ASSERT_EQ(search->GetRegionNames().size(), 18u);
    EXPECT_EQ(search->FindRegionName(1, 1), "Meadow");
    EXPECT_EQ(search->FindRegionName(9, 9), "");
    EXPECT_EQ(search->Search(""), CUIWorldMapNpcSearch::kEmptyName);
    EXPECT_FALSE(search->SearchByName(""));
    // A match writes the name into the edit box and fills the title and region fields, which makes
    // the fields a record of the last successful search. The miss below leaves them as they are.
    EXPECT_EQ(search->Search("Ferryman"), CUIWorldMapNpcSearch::kFound);
    CUIBase* window = search;
    EXPECT_EQ(KavelUIHelper::GetEditText(window, CUIWorldMapNpcSearch::kNameEdit), "Ferryman");
    EXPECT_EQ(Text(search, CUIWorldMapNpcSearch::kTitleText), "Boatman");
    EXPECT_EQ(Text(search, CUIWorldMapNpcSearch::kRegionText), "Meadow");
    // Exact case; a miss keeps the fields.
    EXPECT_EQ(search->Search("ferryman"), CUIWorldMapNpcSearch::kNotFound);
    EXPECT_EQ(Text(search, CUIWorldMapNpcSearch::kTitleText), "Boatman");
    EXPECT_TRUE(search->SearchByName("Hermit"));
    EXPECT_EQ(Text(search, CUIWorldMapNpcSearch::kTitleText), "Unknown");
    EXPECT_EQ(Text(search, CUIWorldMapNpcSearch::kRegionText), "Uncharted");
    // Look-up fills the fields only: no marks, no world map, no guide.
    KavelUIHelper::SetEditText(window, CUIWorldMapNpcSearch::kNameEdit, "Ferryman");
    // Look-up and search share the matching, but only the search goes on to mark the map, open it
    // and set the guide.
    EXPECT_TRUE(ClickOn(search, CUIWorldMapNpcSearch::kLookupButton));
    EXPECT_EQ(Text(search, CUIWorldMapNpcSearch::kTitleText), "Boatman");
    EXPECT_EQ(map->GetWholeWorldMap()->GetSearchResultCount(), 0);
    EXPECT_FALSE(ui.IsWindowOpen(CWorldMapManager::kWindowId));
    EXPECT_FALSE(guide.IsActive());
}

TEST_F(NpcSearchWindow, SearchOpensTheWorldMapAndGuidesWhileTheBoxIsChecked) {
    Make();
    CUIWorldMapNpcSearch* search = MakeSearch();
    ui.OpenWindow(CUIWorldMapNpcSearch::kWindowId, 0);
    CUIBase* window = search;
    // A name without a match changes nothing.
    KavelUIHelper::SetEditText(window, CUIWorldMapNpcSearch::kNameEdit, "Nobody");
    EXPECT_TRUE(ClickOn(search, CUIWorldMapNpcSearch::kSearchButton));
    EXPECT_FALSE(ui.IsWindowOpen(CWorldMapManager::kWindowId));
    EXPECT_FALSE(guide.IsActive());

    KavelUIHelper::SetEditText(window, CUIWorldMapNpcSearch::kNameEdit, "Ferryman");
    // The guide box is checked from the start, so the first search also shows the effect.
    EXPECT_TRUE(KavelUIHelper::GetCheck(window, CUIWorldMapNpcSearch::kGuideCheck));
    EXPECT_TRUE(ClickOn(search, CUIWorldMapNpcSearch::kSearchButton));
    EXPECT_TRUE(ui.IsWindowOpen(CWorldMapManager::kWindowId));
    EXPECT_EQ(map->shownMap, CWorldMapManager::kWholeWorldKey);
    EXPECT_EQ(map->GetWholeWorldMap()->GetSearchResultCount(), 1);
    EXPECT_TRUE(guide.IsActive());
    EXPECT_TRUE(guide.IsShown());
    EXPECT_EQ(guide.GetArriveRadius(), 600.0f);
    // The placement file holds coordinates within its region. Region 1 begins at 262144 on each
    // axis, so the local point (100, 200) becomes 262144 + 100 and 262144 + 200.
    EXPECT_EQ(guide.GetDestination().x, 262144.0f + 100.0f);
    EXPECT_EQ(guide.GetDestination().z, 262144.0f + 200.0f);

    // Unchecking stops the guide, checking starts it again.
    EXPECT_TRUE(ClickOn(search, CUIWorldMapNpcSearch::kGuideCheck));
    EXPECT_FALSE(KavelUIHelper::GetCheck(window, CUIWorldMapNpcSearch::kGuideCheck));
    EXPECT_FALSE(guide.IsShown());
    EXPECT_TRUE(ClickOn(search, CUIWorldMapNpcSearch::kGuideCheck));
    EXPECT_TRUE(guide.IsShown());
    EXPECT_TRUE(ClickOn(search, CUIWorldMapNpcSearch::kGuideCheck));

    // Unchecked, a search sets the target without the effect.
    GuideArrow fresh;
    // A new guide is used because the old one already has an active target, so IsActive would be
    // true even if this search set nothing. The pointer is put back below, before the test ends
    // and fresh is destroyed.
    g_pGuideArrow = &fresh;
    EXPECT_TRUE(ClickOn(search, CUIWorldMapNpcSearch::kSearchButton));
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(fresh.IsShown());
    g_pGuideArrow = &guide;

    // Enter in the name box searches; both close buttons close the window.
    search->OnNameEntered([] {
        KavelUIHelper::UIEventRecord record;
        record.text = "Hermit";
        return record;
    }());
    EXPECT_EQ(search->GetResult().npc.name, "Hermit");
    EXPECT_TRUE(ClickOn(search, CUIWorldMapNpcSearch::kCloseLowerButton));
    EXPECT_FALSE(ui.IsWindowOpen(CUIWorldMapNpcSearch::kWindowId));
}

TEST_F(WorldMapTowns, TutorialMapsPlaceThePlayerFromTheRoomPicture) {
    Make();
    auto* first = Add(new CUIWorldMap_Tutorial(&ui));
    auto* second = Add(new CUIWorldMapTrinityTutorial(&ui));
    ASSERT_TRUE(first->IsOpenable());
    ASSERT_TRUE(second->IsOpenable());
    struct Expect {
        CUIWorldMapTutorialBase* map;
        int originX, originY, arrowY;
        float scaleX, scaleY;
    };
    // The scales are pixels per world unit, so small distances nearly vanish: 1000 units are 6
    // pixels on both maps, and 300 units are 1 pixel on the first and 2 on the second after
    // cutting.
    for (const Expect& e : {Expect{first, 122, 0, 38, 0.0061465502f, 0.0061465502f},
                            Expect{second, 87, 6, 26, 0.0062111802f, 0.0067787268f}}) {
        SCOPED_TRACE(e.map->GetId());
        const CUIControlBase* box = e.map->GetMapBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(e.map->mapOriginX, box->GetX() + e.originX);
        EXPECT_EQ(e.map->mapOriginY, box->GetY() + e.originY);
        EXPECT_EQ(e.map->arrowOffsetY, e.arrowY);
        EXPECT_EQ(e.map->scaleX, e.scaleX);
        EXPECT_EQ(e.map->scaleY, e.scaleY);
        EXPECT_FALSE(e.map->GetControl(e.map->Member().searchButton)->IsVisible());  // switch 53 off

        // On the picture's left edge: playerX 0 and no arrow.
        player.position = Vector3(left, 0, bottom + 300);
        // Update computes the player's point and Show only draws it, so each change of position
        // needs an Update before it can be seen.
        e.map->Update(0.0f);
        EXPECT_EQ(e.map->playerX, 0);
        EXPECT_EQ(e.map->playerY, int(e.scaleY * 300));
        gfx::Texture* arrow = CUITextureMgr::TextureOfHandle(e.map->GetMarkTexture(0));
        ASSERT_NE(arrow, nullptr);
        queue.Clear();
        e.map->Show();
        // A playerX of 0 counts as having no point to draw, which is why the same value also
        // serves for a position outside the room pictures.
        EXPECT_TRUE(DrawnOf(arrow).empty());
        player.position = Vector3(left + 1000, 0, bottom + 300);
        e.map->Update(0.0f);
        EXPECT_EQ(e.map->playerX, int(e.scaleX * 1000));
        queue.Clear();
        e.map->Show();
        ASSERT_EQ(DrawnOf(arrow).size(), 1u);
        EXPECT_EQ(DrawnOf(arrow)[0].x, float(e.map->mapOriginX + e.map->playerX - 6));
        // playerY grows northwards from the bottom of the box, so it is subtracted from the box
        // height together with the map's own arrow offset. The 6 is half of the 12-pixel arrow.
        EXPECT_EQ(DrawnOf(arrow)[0].y, float(e.map->mapOriginY + box->GetHeight() - 6 - e.arrowY - e.map->playerY));
        // Outside any room picture the point is 0.
        player.position = Vector3(10, 0, 10);
        e.map->Update(0.0f);
        EXPECT_EQ(e.map->playerX, 0);
        EXPECT_EQ(e.map->playerY, 0);
        player.position = Vector3(kit::RegionGrid::X(kDungeonPlace), 0, kit::RegionGrid::Z(kDungeonPlace));
    }
    // Dragging a tutorial map moves the world map with it; its close button closes it alone.
    ui.OpenWindow(CUIWorldMap_Tutorial::kWindowId, 0);
    cursor.MoveTo(first->GetX() + 5, first->GetY() + 5);
    ASSERT_TRUE(first->OnLButtonDown());
    // The press was at (5, 5), so the drag is 20 to the right and 10 down. The whole-world map and
    // the towns take over the tutorial map's position.
    cursor.MoveTo(first->GetX() + 25, first->GetY() + 15);
    first->OnMouseMove();
    first->OnLButtonUp();
    EXPECT_EQ(map->GetWholeWorldMap()->GetX(), first->GetX());
    EXPECT_EQ(Town(10)->GetY(), first->GetY());
    EXPECT_TRUE(ClickOn(first, CUIWorldMapTutorialBase::kCloseButton));
    EXPECT_FALSE(ui.IsWindowOpen(CUIWorldMap_Tutorial::kWindowId));
}

TEST_F(WorldMapTowns, TheTutorialSearchButtonShowsWithTheSwitchAndDoesNothing) {
    // The switch is registered before the window is made, which decides that the button is
    // visible. No world map manager is created in this test.
    contents.RegisterContent(53, 1, TAG_0_0_0_0, -1);
    auto* first = Add(new CUIWorldMap_Tutorial(&ui));
    ui.OpenWindow(CUIWorldMap_Tutorial::kWindowId, 0);
    const int searchButton = first->Member().searchButton;
    EXPECT_TRUE(first->GetControl(searchButton)->IsVisible());
    // The click is reported as taken, yet no window opens or closes.
    EXPECT_TRUE(ClickOn(first, searchButton));
    EXPECT_TRUE(ui.IsWindowOpen(CUIWorldMap_Tutorial::kWindowId));
    EXPECT_FALSE(ui.IsWindowOpen(CWorldMapManager::kNpcSearchWindow));
}

}  // namespace world_map_towns_test
