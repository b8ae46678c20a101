/*
 * Keeps named map markers and shows each one on two maps: as an arrow button on the world map, and
 * on the mini map as a dot or, when out of its range, a direction arrow. AddMarker builds both
 * buttons, works out the region and points the target guide at the spot. Update has to run before
 * the world map is drawn, because it picks the projection mode Project uses; it also drops markers
 * the player has reached. Drawing positions the buttons, and the hover tests rely on those
 * positions.
 */
#include "Interface3/MainInterface/MapMarkerMgr.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Interface/UIControlButton.h"
#include "app/state/DeveloperTrace.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIPositionMarkList.h"
#include "Interface3/MiniMap/KavelMapManager.h"
#include "Interface3/MiniMap/UIMiniMap.h"
#include "Interface3/MiniMap/UIWorldMapPartMain.h"
#include "Interface3/MiniMap/WorldMapManager.h"
#include "tables/RegionMgr.h"
#include "Interface/UIHelper.h"

#include <cmath>
#include <cstdio>
#include <vector>

// m_mode is handed to ProjectOnWorldMap as a plain int, so the two enums must keep equal values;
// changing one alone stops the build here.
static_assert(int(CMapMarkerMgr::kMainWorldMap) == int(CUIPositionMarkList::kWholeWorld) &&
              int(CMapMarkerMgr::kOtherWorldMapPart) == int(CUIPositionMarkList::kRegionTile) &&
              int(CMapMarkerMgr::kSpecialMap) == int(CUIPositionMarkList::kTown) &&
              int(CMapMarkerMgr::kNoWorldMap) == int(CUIPositionMarkList::kNone));

// The marker owns both buttons, so erasing it from the map is enough to free them.
MapMarker::~MapMarker() {
    delete worldButton;
    delete miniMapButton;
}

// All of this is derived from position, so it must run again if position changes. A regionIndex of
// -1 keeps the marker off the world map.
void MapMarker::UpdateRegion() {
    CRegionMgr::WorldToTile(position.x, position.z, tileX, tileZ);
    int tile = 0;
    CRegionMgr::WorldToMapCell(position.x, position.z, &tile, &localX, &localZ);
    regionIndex = CUIPositionMarkList::GetMapIndexOfPosition(position);
}

CMapMarkerMgr::~CMapMarkerMgr() { ClearMarkers(); }

// A name already in use is refused before any button is built, and the old marker stays as it was.
bool CMapMarkerMgr::AddMarker(const Vector3& position, const std::string& name) {
    if (m_markers.count(name)) return false;
    MapMarker* marker = CreateMarker(position, name);
    if (!marker) {
        DeveloperTrace("map markers: a marker could not be made");
        return false;
    }
    marker->UpdateRegion();
    char line[96];
    std::snprintf(line, sizeof line, "map markers: marker added in tile %d-%d, region %d", marker->tileX, marker->tileZ,
                  marker->regionIndex);
    DeveloperTrace(line);
    m_markers.emplace(name, std::unique_ptr<MapMarker>(marker));
    SetTargetGuide(position, kDestinationRadius);
    StartTargetGuideEffect();
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->OpenWindow(CWorldMapManager::kWindowId, 0);
    return true;
}

// Returns null when the world map, the mini map or the template button is missing. On success the
// caller owns the marker and must store or delete it.
MapMarker* CMapMarkerMgr::CreateMarker(const Vector3& position, const std::string& name) {
    CWorldMapManager* worldMap = FindWorldMapManager();
    CUIWorldMapPartMain* main = worldMap ? worldMap->GetWholeWorldMap() : nullptr;
    CUIMiniMap* miniMap = FindMiniMap();
    auto* dotTemplate = miniMap ? dynamic_cast<CUIControlButton*>(miniMap->GetControl(CUIMiniMap::kFlagOffButton)) : nullptr;
    if (!main || !dotTemplate) return nullptr;
    CUIControlButton* arrow = main->CreateArrowButton();
    if (!arrow) return nullptr;
    auto marker = std::make_unique<MapMarker>();
    marker->worldButton = arrow;
    arrow->SetTooltip(name);
    arrow->SetTooltipOn(true);
    arrow->SetVisible(true);
    marker->miniMapButton = CUIControlButton::Clone(*dotTemplate);
    CUIControlButton* dot = marker->miniMapButton;
    dot->SetTooltip(name);
    // The dot's own tooltip stays off because ShowMiniMapTooltip writes the name into the mini
    // map's hover label.
    dot->SetTooltipOn(false);
    dot->SetVisible(true);
    if (!KavelUIHelper::SetButtonImages(dot, kDotSize, kDotSize, kDotFolder, kDotImage, kDotImage, kDotImage))
        return nullptr;
    // The template is the music flag button: its letter would cover the dot.
    if (CUIControlTextBox* caption = dot->GetCaption()) caption->SetText("");
    std::string path = std::string(g_pNuvor3D ? g_pNuvor3D->GetRootPath() : "") + kArrowTexture;
    marker->arrowTexture = CUITextureMgr::LoadTexture(path, CUITextureMgr::kTextureLoadKind);
    marker->position = position;
    return marker.release();
}

bool CMapMarkerMgr::RemoveMarker(const std::string& name) { return m_markers.erase(name) != 0; }

void CMapMarkerMgr::ClearMarkers() { m_markers.clear(); }

// The pointer is good until the marker is removed, which Update also does when the player arrives.
const MapMarker* CMapMarkerMgr::FindMarker(const std::string& name) const {
    auto found = m_markers.find(name);
    return found == m_markers.end() ? nullptr : found->second.get();
}

// The map key is tested before the map's type, so a listed key gives kSpecialMap whatever map is
// current. With another key and no current map the result is kOtherWorldMapPart.
int CMapMarkerMgr::ComputeProjectionMode() {
    CWorldMapManager* worldMap = FindWorldMapManager();
    if (!worldMap) return kNoWorldMap;
    switch (worldMap->GetCurrentKey()) {
    case 10: case 11: case 12: case 13: case 17: case 22: case 26: case 18: case 23: case 29:
        return kSpecialMap;
    default:
        break;
    }
    CWorldMapParent* current = worldMap->GetCurrentMap();
    return current && dynamic_cast<CUIWorldMapPartMain*>(current) ? kMainWorldMap : kOtherWorldMapPart;
}

void CMapMarkerMgr::Update() {
    m_mode = ComputeProjectionMode();
    if (!g_pPlayerEntity || m_markers.empty()) return;
    const Vector3 p = g_pPlayerEntity->position;
    // Names are collected first because erasing inside the loop would invalidate its iterator.
    // Height counts in the distance: offsets of 3, 12 and 4 make 13, while 3 and 4 on the ground
    // alone would make 5.
    std::vector<std::string> reached;
    for (const auto& [name, marker] : m_markers) {
        const double dx = double(marker->position.x) - p.x, dy = double(marker->position.y) - p.y,
                     dz = double(marker->position.z) - p.z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) < kReachedDistance) reached.push_back(name);
    }
    for (const std::string& name : reached) RemoveMarker(name);
}

bool CMapMarkerMgr::Project(const MapMarker& marker, int* x, int* y) const {
    // The modes number the map kinds of the world map's own position marks, whose conversion this is.
    if (m_mode == kNoWorldMap) return false;
    return CUIPositionMarkList::ProjectOnWorldMap(m_mode, marker.position, marker.regionIndex, x, y);
}

void CMapMarkerMgr::DrawOnWorldMap() {
    for (const auto& [name, marker] : m_markers) {
        CUIControlButton* button = marker->worldButton;
        int x = 0, y = 0;
        if (!button || marker->regionIndex == -1 || !Project(*marker, &x, &y)) continue;
        // The button's bottom centre marks the spot: a 20 by 30 button for the point 100, 200 is
        // placed at 90, 170.
        button->SetPosition(x - button->GetWidth() / 2, y - button->GetHeight());
        button->Show();
    }
}

bool CMapMarkerMgr::IsWorldMapMarkerHovered() {
    if (!FindWorldMapManager()) return false;
    bool hovered = false;
    // Every button hears the move, so one left behind drops its hover state.
    for (const auto& [name, marker] : m_markers)
        if (marker->worldButton && marker->worldButton->OnMouseMove()) hovered = true;
    return hovered;
}

void CMapMarkerMgr::DrawOnMiniMap(CUIMiniMap* miniMap) {
    CUIControlBase* area = miniMap ? miniMap->GetControl(CUIMiniMap::kRenderBox) : nullptr;
    auto* edge = miniMap ? dynamic_cast<CUIControlImage*>(miniMap->GetControl(CUIMiniMap::kGuildArrow)) : nullptr;
    if (!area || !edge) return;
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    for (const auto& [name, marker] : m_markers) {
        CUIControlButton* dot = marker->miniMapButton;
        if (!dot || marker->arrowTexture.IsNull()) continue;
        int px = 0, py = 0;
        // The offset is relative to the render box and the dot is centred on it: a box at 800, 20,
        // an offset of 50, 60 and an 8 by 8 dot give 846, 76.
        if (KavelMiniMap::KavelMapManager::WorldToMiniMap(marker->position, &px, &py)) {
            dot->SetPosition(area->GetX() + px - dot->GetWidth() / 2, area->GetY() + py - dot->GetHeight() / 2);
            dot->Show();
            continue;
        }
        // The direction arrow borrows the picture and place of the kGuildArrow control; markers
        // differ only in the angle.
        gfx::Texture* picture = textures ? CUITextureMgr::TextureOfHandle(textures->GetImageRef(edge->GetImageId())) : nullptr;
        if (!picture || !batcher || !g_pPlayerEntity) continue;
        Vector3 dir;
        float angle = 0.0f;
        CUIMiniMap::DirectionTowards(g_pPlayerEntity->position, marker->position, dir, angle);
        batcher->DrawTextureRectColor(picture, gfx::Rect{0, 0, int(picture->Width()), int(picture->Height())},
                                      float(edge->GetX()), float(edge->GetY()), 2, 0xFFFFFFFFu, angle, 1.0f);
    }
}

// The first hovered dot in map order wins and later ones are not asked. When none is hovered the
// label is left untouched, so hiding it is up to the caller.
bool CMapMarkerMgr::ShowMiniMapTooltip(CUIMiniMap* miniMap) {
    auto* label = miniMap ? dynamic_cast<CUIControlTextBox*>(miniMap->GetControl(CUIMiniMap::kHoverLabel)) : nullptr;
    if (!label) return false;
    for (const auto& [name, marker] : m_markers) {
        CUIControlButton* dot = marker->miniMapButton;
        if (!dot || !dot->OnMouseMove()) continue;
        label->SetPosition(dot->GetX() + dot->GetWidth() / 2 - label->GetWidth() / 2,
                           dot->GetY() - label->GetHeight() / 2 - 5);
        label->SetText(name);
        label->SetVisible(true);
        return true;
    }
    return false;
}
