#pragma once
// The HUD's list of position marks as the world map sees it: which kind of map is shown (0 the
// whole world, 1 a region tile, 2 a town, 3 none) and the conversion of world positions to points
// of that map. The marks themselves are the mini-map manager's position marks.
#include "Network/NuvorID.h"

class CUIPositionMarkList {
public:
    enum MapKind { kWholeWorld = 0, kRegionTile = 1, kTown = 2, kNone = 3 };
    // The one list of the game screen.
    static CUIPositionMarkList& Global();

    int mapKind = kNone;

    // The world map number of a position; -1 without the world map.
    static int GetMapIndexOfPosition(const Vector3& position);
    // The screen point of a position on the shown map by the map kind; false where it has none.
    bool WorldToMapPoint(const Vector3& position, int* x, int* y) const;
    // The same conversion for a given map kind, with the position's world map number already known
    // (a region tile needs one other than -1).
    static bool ProjectOnWorldMap(int kind, const Vector3& position, int mapIndex, int* x, int* y);
    // One of the marks drawn on the world map lies under the cursor.
    bool IsMouseOverMark() const;
    void DrawOnWorldMap() const;

    // Half the size of a mark's dot on the world map.
    static constexpr int kMarkRadius = 4;
};
