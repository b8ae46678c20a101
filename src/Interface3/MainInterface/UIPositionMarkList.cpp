/*
 * Turns world positions into points on whichever world map is open, and uses them both to draw the
 * position marks and to test the cursor against them. Drawing and hit test go through the same
 * WorldToMapPoint, so they agree on where a mark lies. A position that the current kind of map
 * cannot show yields false and is skipped by both.
 */
#include "Interface3/MainInterface/UIPositionMarkList.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface/UIControlBase.h"
#include "Interface3/MiniMap/KavelMapManager.h"
#include "Interface3/MiniMap/UIWorldMapPartMain.h"
#include "Interface3/MiniMap/WorldMapManager.h"
#include "tables/RegionMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"

CUIPositionMarkList& CUIPositionMarkList::Global() {
    static CUIPositionMarkList list;
    return list;
}

// Gives -1 without a map manager, which ProjectOnWorldMap then refuses for a region tile.
int CUIPositionMarkList::GetMapIndexOfPosition(const Vector3& position) {
    CWorldMapManager* map = FindWorldMapManager();
    if (!map) return -1;
    int tx = 0, tz = 0;
    CRegionMgr::WorldToTile(position.x, position.z, tx, tz);
    return CWorldMapManager::GetMapNumberOfTile(tx, tz, map->IsTownAt(int(position.x), int(position.z)));
}

bool CUIPositionMarkList::WorldToMapPoint(const Vector3& position, int* x, int* y) const {
    if (mapKind == kNone) return false;
    return ProjectOnWorldMap(mapKind, position, mapKind == kRegionTile ? GetMapIndexOfPosition(position) : -1, x, y);
}

bool CUIPositionMarkList::ProjectOnWorldMap(int kind, const Vector3& position, int mapIndex, int* x, int* y) {
    if (kind == kNone || !x || !y) return false;
    CWorldMapManager* map = FindWorldMapManager();
    if (!map) return false;
    int tx = 0, tz = 0;
    CRegionMgr::WorldToTile(position.x, position.z, tx, tz);
    // The continent is 4 tiles wide in x and 5 deep in z.
    const bool onContinent = tx >= 0 && tz >= 0 && tx < 4 && tz < 5;
    if (kind == kWholeWorld) {
        CUIWorldMapPartMain* world = map->GetWholeWorldMap();
        if (!onContinent || !world) return false;
        const double size = CRegionMgr::kTileSize;
        // The fraction within the tile, 0 to 1. A tile is 103 pixels wide and 100 high here: tx 2
        // and fx 0.5 give 139 + 257 = 396 from the map's left, tz 1 and fz 0.5 give 597 - 150 =
        // 447 from its top, so a larger z lies higher up.
        const double fx = (double(position.x) - tx * size) / size, fz = (double(position.z) - tz * size) / size;
        *x = world->GetX() + 139 + int(tx * 103 + fx * 103);
        *y = world->GetY() + 597 - int(tz * 100 + fz * 100);
        return true;
    }
    CWorldMapParent* shown = map->GetCurrentMap();
    if (!shown) return false;
    int tile = 0, column = 0, row = 0;
    CRegionMgr::WorldToMapCell(position.x, position.z, &tile, &column, &row);
    if (kind == kRegionTile) {
        if (!onContinent || mapIndex == -1) return false;
        *x = shown->mapOriginX + column;
        *y = shown->mapOriginY + row;
        return true;
    }
    // Tile (5, 4) lies outside the 4 x 5 grid but is let through for the remaining map kinds.
    if (!onContinent && !(tx == 5 && tz == 4)) return false;
    shown->MapCellToPoint(column, row, x, y);
    return true;
}

bool CUIPositionMarkList::IsMouseOverMark() const {
    auto* marks = KavelMiniMap::KavelMapManager::GetInstance();
    if (!marks) return false;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    for (const KavelMiniMap::PositionMark& mark : marks->GetPositionMarks()) {
        int px = 0, py = 0;
        // The square includes its left and top edges but not its right and bottom ones, so it is
        // exactly twice kMarkRadius wide.
        if (WorldToMapPoint(mark.position, &px, &py) && cx >= px - kMarkRadius && cx < px + kMarkRadius &&
            cy >= py - kMarkRadius && cy < py + kMarkRadius)
            return true;
    }
    return false;
}

void CUIPositionMarkList::DrawOnWorldMap() const {
    auto* marks = KavelMiniMap::KavelMapManager::GetInstance();
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    gfx::Texture* dot = marks ? CUITextureMgr::TextureOfHandle(marks->GetAutoDotTexture()) : nullptr;
    if (!dot || !batcher) return;
    for (const KavelMiniMap::PositionMark& mark : marks->GetPositionMarks()) {
        int px = 0, py = 0;
        // Half the texture's size is taken off so the dot is centred on the point; a 15-pixel dot
        // starts 7 to the left.
        if (WorldToMapPoint(mark.position, &px, &py))
            batcher->DrawTexture(dot, float(px - int(dot->Width()) / 2), float(py - int(dot->Height()) / 2), 2);
    }
}
