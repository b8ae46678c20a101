#pragma once
// The eighteen region-tile maps of the world map, one family over a member table: each shows its
// map tile as a 512 x 512 picture (one pixel a cell), is dragged by its title bar, names the region
// and room under the cursor, titles itself with the player's region and room, and carries buttons
// that switch maps, open or clear the NPC search and teleport to a town.
#include "Interface3/MiniMap/WorldMapParent.h"

#include <vector>

class CWorldMapManager;

struct WorldMapTileMember {
    const char* className;
    int windowId;
    const char* layout;
    int row, column;   // the tile: row = tile x, column = tile y
    int mapNumber;     // the number the manager shows it under
    int controlCount;  // the layout must hold exactly these
    int originX, originY;
    int firstControl;  // 0; CUIWorldMap_1_1 has every common control one index higher
    int title, hoverLabel, searchButton, clearButton;
    struct Link {
        int control, value;
    };
    std::vector<Link> mapButtons;       // control: map number pinned
    std::vector<Link> teleportButtons;  // control: portal destination
    int soundOnlyControl = -1;          // CUIWorldMap_3_3's control 6
};

class CUIWorldMapTile : public CWorldMapParent {
public:
    static constexpr int kSearchContent = 53;
    static const std::vector<WorldMapTileMember>& Members();
    static const WorldMapTileMember* MemberOf(const char* className);

    CUIWorldMapTile(CWorldMapManager* manager, const WorldMapTileMember& member, int x, int y, int width, int height);
    const WorldMapTileMember& Member() const { return m_member; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override { return false; }
    bool OnMouseMove() override;
    void Update(float) override {}
    void Show() override;
    void Activate() override {}
    void Deactivate() override {}
    void SetRect(int x, int y, int width, int height) override;
    bool HitTest() override { return IsMouseInRect(); }
    void SetMapOrigin() override;
    // The NPC search button by switch 53.
    void ApplyContentSwitches() override;
    CUIControlTextBox* GetHoverTextBox() override;
    CUIControlBase* GetMapBox() override;

    // The title of the player's place: "[ region ]", " - [ room ]" or both; empty without names.
    static std::string BuildTitle(const std::string& region, const std::string& room);
    // The hover label's text: the region, then " - " and the room when there is one.
    static std::string BuildHoverText(const std::string& region, const std::string& room);

private:
    int DragHandle() const { return m_member.firstControl; }
    int CloseButton() const { return m_member.firstControl + 1; }
    int MapBoxIndex() const { return m_member.firstControl + 2; }
    int OwnMapButton() const { return m_member.firstControl + 3; }
    int WholeWorldButton() const { return m_member.firstControl + 4; }

    CWorldMapManager* m_manager;
    const WorldMapTileMember& m_member;
};

// The eighteen classes by their names.
#define KAVEL_WORLD_MAP_TILE(ROW, COLUMN)                                                           \
    class CUIWorldMap_##ROW##_##COLUMN : public CUIWorldMapTile {                                   \
    public:                                                                                         \
        CUIWorldMap_##ROW##_##COLUMN(CWorldMapManager* manager, int x, int y, int width, int height) \
            : CUIWorldMapTile(manager, *MemberOf("CUIWorldMap_" #ROW "_" #COLUMN), x, y, width, height) {} \
    };
KAVEL_WORLD_MAP_TILE(0, 2)
KAVEL_WORLD_MAP_TILE(0, 3)
KAVEL_WORLD_MAP_TILE(0, 4)
KAVEL_WORLD_MAP_TILE(1, 0)
KAVEL_WORLD_MAP_TILE(1, 1)
KAVEL_WORLD_MAP_TILE(1, 2)
KAVEL_WORLD_MAP_TILE(1, 3)
KAVEL_WORLD_MAP_TILE(1, 4)
KAVEL_WORLD_MAP_TILE(2, 0)
KAVEL_WORLD_MAP_TILE(2, 1)
KAVEL_WORLD_MAP_TILE(2, 2)
KAVEL_WORLD_MAP_TILE(2, 3)
KAVEL_WORLD_MAP_TILE(2, 4)
KAVEL_WORLD_MAP_TILE(3, 0)
KAVEL_WORLD_MAP_TILE(3, 1)
KAVEL_WORLD_MAP_TILE(3, 2)
KAVEL_WORLD_MAP_TILE(3, 3)
KAVEL_WORLD_MAP_TILE(3, 4)
#undef KAVEL_WORLD_MAP_TILE
