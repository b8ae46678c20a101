#pragma once
// Named position markers of the player-shop search: an arrow button on the world map and a dot on
// the mini map (an arrow at the mini map's edge turns towards a place outside it). A marker goes
// away by itself once the player comes within 150 units of its place.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"

#include <map>
#include <memory>
#include <string>

class CUIControlButton;
class CUIMiniMap;

struct MapMarker {
    MapMarker() = default;
    ~MapMarker();
    MapMarker(const MapMarker&) = delete;
    MapMarker& operator=(const MapMarker&) = delete;

    // Tile, offsets inside it and the world map's region index of the position (-1 without the
    // world map or outside its maps).
    void UpdateRegion();

    CUIControlButton* worldButton = nullptr;    // owned
    CUIControlButton* miniMapButton = nullptr;  // owned
    ResHandle arrowTexture;
    Vector3 position;
    int tileX = 0, tileZ = 0, localX = 0, localZ = 0;
    int regionIndex = -1;
};

class CMapMarkerMgr : public Singleton<CMapMarkerMgr> {
public:
    enum ProjectionMode { kMainWorldMap = 0, kOtherWorldMapPart = 1, kSpecialMap = 2, kNoWorldMap = 3 };
    static constexpr float kReachedDistance = 150.0f;
    static constexpr float kDestinationRadius = 100.0f;
    static constexpr const char* kArrowTexture = "\\bitmaps\\interface4\\WorldMap\\WorldMap_Arrow.qtx";
    static constexpr const char* kDotFolder = "\\Bitmaps\\interface4\\chatting\\";
    static constexpr const char* kDotImage = "chatting_color_g02.qtx";
    static constexpr int kDotSize = 10;

    CMapMarkerMgr() = default;
    virtual ~CMapMarkerMgr();

    // False when the name is taken or the marker cannot be made; else the marker is placed, the
    // destination arrow points at it and the world map opens.
    bool AddMarker(const Vector3& position, const std::string& name);
    // Null without the world map's main part, the mini map or its dot template, or their pictures.
    MapMarker* CreateMarker(const Vector3& position, const std::string& name);
    bool RemoveMarker(const std::string& name);
    void ClearMarkers();
    // Each frame: the projection mode again, and every marker the player has reached goes.
    void Update();

    // Called by the world map and the mini map from their own drawing and hover handling.
    void DrawOnWorldMap();
    bool IsWorldMapMarkerHovered();
    void DrawOnMiniMap(CUIMiniMap* miniMap);
    bool ShowMiniMapTooltip(CUIMiniMap* miniMap);

    // The mode by the world map window: 3 none, 2 a town or special map, 0 the main part, 1 another.
    static int ComputeProjectionMode();
    // The marker's point on the world map in the current mode; false where it is not shown.
    bool Project(const MapMarker& marker, int* x, int* y) const;

    int GetProjectionMode() const { return m_mode; }
    void SetProjectionMode(int mode) { m_mode = mode; }
    const MapMarker* FindMarker(const std::string& name) const;
    size_t GetMarkerCount() const { return m_markers.size(); }

private:
    std::map<std::string, std::unique_ptr<MapMarker>> m_markers;
    int m_mode = kNoWorldMap;
};
