#pragma once
// The nine town maps of the world map, one family over a member table: each shows a rectangle of
// one region tile enlarged, tells the manager where a cell lies on that picture (MapCellToPoint),
// titles itself with the player's region and room, and carries the buttons that go back to the
// tile, follow the player, open or clear the NPC search and close the world map.
#include "Interface3/MiniMap/WorldMapParent.h"

#include <string>
#include <vector>

class CWorldMapManager;

struct WorldMapTownMember {
    // How MapCellToPoint treats cells outside the area and which correction applies inside.
    enum Variant {
        kOriginOutside,         // outside: the map origin
        kOriginOutsideShifted,  // outside: the map origin; inside, c <= 54 moves 13 pixels right
        kFarOutside,            // outside: (-10000, -10000)
        kKeepOutsideLifted,     // outside: outputs kept; inside, y > 350 moves 10 pixels up
        kKeepOutside,           // outside: outputs kept
    };
    struct SwitchedControl {
        int control, contentOn, contentOff;  // drawn while contentOn is on and contentOff (-1: none) off
    };
    struct Link {
        int control, map;
    };

    const char* className;
    int windowId;
    const char* layout;
    int controlCount;
    int mapNumber;
    int backMap;  // chosen by control 4
    int searchButton, clearButton, title;
    int originX, originY;  // added to the map box position
    int areaLeft, areaTop;
    float areaWidth, areaHeight, imageWidth, imageHeight;
    float scaleX, scaleY;
    Variant variant;
    bool searchNeedsContent;            // the search button is hidden while switch 53 is off
    std::vector<int> hiddenBySwitch63;  // hidden while switch 63 is off (or on: hiddenWhen63On)
    bool hiddenWhen63On;
    std::vector<int> alwaysHidden;
    std::vector<SwitchedControl> switched;
    std::vector<Link> mapLinks;
    bool movesAlone;       // a drag moves only this window
    bool followsOnMove;    // the title and hover label also follow the mouse
};

class CUIWorldMapTown : public CWorldMapParent {
public:
    static constexpr int kSearchContent = 53;
    static constexpr int kTownButtonContent = 63;
    static constexpr int kFarAway = -10000;
    static const std::vector<WorldMapTownMember>& Members();
    static const WorldMapTownMember* MemberOf(const char* className);

    CUIWorldMapTown(CWorldMapManager* manager, const WorldMapTownMember& member, int x, int y, int width, int height);
    const WorldMapTownMember& Member() const { return m_member; }
    float GetScaleX() const { return m_scaleX; }
    float GetScaleY() const { return m_scaleY; }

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
    // Search button by switch 53, the town buttons by switch 63, the always hidden ones.
    void ApplyContentSwitches() override;
    void MapCellToPoint(int cellColumn, int mapRow, int* x, int* y) override;
    CUIControlTextBox* GetHoverTextBox() override { return TextBoxAt(kHoverLabel); }
    CUIControlBase* GetMapBox() override { return BoxAt(kMapBox); }

    enum Control { kTitleBar = 0, kCloseButton = 1, kMapBox = 2, kFollowButton = 3, kBackButton = 4, kHoverLabel = 5 };

private:
    bool IsSwitchedOff(int control) const;
    void WriteTitle();
    void DrawHoverLabel();

    CWorldMapManager* m_manager;
    const WorldMapTownMember& m_member;
    float m_scaleX = 0, m_scaleY = 0;
};

// The nine classes by their names.
#define KAVEL_WORLD_MAP_TOWN(NAME)                                                                        \
    class NAME : public CUIWorldMapTown {                                                                 \
    public:                                                                                               \
        NAME(CWorldMapManager* manager, int x, int y, int width, int height)                              \
            : CUIWorldMapTown(manager, *MemberOf(#NAME), x, y, width, height) {}                          \
    };
KAVEL_WORLD_MAP_TOWN(CUIWorldMap_Town_E)
KAVEL_WORLD_MAP_TOWN(CUIWorldMap_Town_V)
KAVEL_WORLD_MAP_TOWN(CUIWorldMap_Town_K)
KAVEL_WORLD_MAP_TOWN(CUIWorldMap_Town_P)
KAVEL_WORLD_MAP_TOWN(CUIWorldMap_Town_Eton)
KAVEL_WORLD_MAP_TOWN(CUIWorldMap_Town_Deka)
KAVEL_WORLD_MAP_TOWN(CUIWorldMap_Town_M)
KAVEL_WORLD_MAP_TOWN(CUIWorldMap_Town_M_1)
KAVEL_WORLD_MAP_TOWN(CUIWorldMapTownTrinity)
#undef KAVEL_WORLD_MAP_TOWN
