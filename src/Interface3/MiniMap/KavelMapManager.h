#pragma once
// The mini map's picture: the ground images around the local player composed into a 512 x 512
// layer (quarter images of 65536 world units as 128 x 128 pixels, or a room's own picture), cut to
// the round view at the current zoom, the pulsing position marks, the zoom settings and the
// conversions between world positions and mini-map pixels. The layers live on the render device
// and go with every reset. One instance; the mini map window makes it.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"
#include "utility/UITextureHelper.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace KavelMiniMap {

using KavelTexHelper::FloatRect;

enum _PostionMarkType { kMarkClicked = 3, kMarkBlue = 4, kMarkGreen = 5, kMarkCyan = 6 };

struct CPosMarkColor {
    uint32_t ring = 0;
    uint32_t second = 0;
};

struct QuarterRecord {
    std::string imageName;
    ResHandle texture;
    float left = 0, right = 0, top = 0, bottom = 0;
    bool loaded = false;
};

struct RoomPictureRecord {
    ResHandle texture;
    float left = 0, right = 0, top = 0, bottom = 0;
};

struct PositionMark {
    int reserved = 0;
    int markType = 0;
    Vector3 position;
    std::string label;
    float duration = 0;  // 0 or less: never expires
    float elapsed = 0;
};

// Mini-map settings (group 283 of the reserved definitions).
struct MapSettings {
    float miniMapRadius = 64.0f;
    float maxZoom = 2.0f;
    float zoomSteps = 5.0f;
    int startStep = 0;
    bool fixedView = false;
    float minZoom = 1.0f;
    float zoomStep = 0.2f;
    float zoom = 1.0f;
};

class KavelMapManager : public Singleton<KavelMapManager> {
public:
    static constexpr float kQuarterSize = 65536.0f;
    static constexpr int kQuarterPixels = 128;
    static constexpr int kLayerPixels = 512;
    static constexpr int kViewRadius = 64;
    static constexpr int kPulseRadius = 10;
    static constexpr int kLayerFormat = 32;  // A8B8G8R8 as the device makes it
    static constexpr int kFirstQuarter = -4, kLastQuarter = 31;
    static constexpr int kSettingsGroup = 283;
    static constexpr uint32_t kMarkDotColour = 0xFF00FFFFu;

    KavelMapManager();
    virtual ~KavelMapManager();

    void CreateLayers();
    void ReleaseLayers();
    static void OnDeviceLost();
    static void OnDeviceReset();

    void SelectRoomPicture(int roomId);
    const RoomPictureRecord* FindRoomPicture(int roomId) const;
    const QuarterRecord* FindQuarter(int qx, int qy) const;
    static int32_t QuarterKey(int qx, int qy) { return int32_t(uint32_t(qx) << 16 | (uint32_t(qy) & 0xFFFFu)); }
    void AddPositionMark(int markType, const Vector3& position, const std::string& label, float duration);
    const std::vector<PositionMark>& GetPositionMarks() const { return m_marks; }
    static std::string GetRegionName();
    void SetDebugRect(float l, float t, float r, float b);
    void PrintDebugRect() const;
    // The image frame (the debug rectangle) moved by the hot keys of the adjust mode: each number
    // grows by the given -1, 0 or +1 times the step.
    void MoveImageFrame(int left, int top, int right, int bottom);
    float frameStep = 1.0f;
    // The calibration of the developers' words: step and bounds back to 0, or the bounds set.
    void ResetCalibration();
    void SetCalibrationBounds(float l, float t, float r, float b) { SetDebugRect(l, t, r, b); }
    float CalibrationBound(int index) const { return index >= 0 && index < 4 ? m_debugRect[index] : 0.0f; }

    // Loads the images of map tile (tx, ty) into its sixteen quarters; always true.
    bool LoadTileImages(int tx, int ty);
    void UpdatePositionMarks(float dt);
    void RenderMiniMapLayers(const Vector3& position);
    void DrawPositionMarks();
    void RenderQuarters(const Vector3& position, float r);
    void RenderRoomPicture(const Vector3& position, int roomId, float r);
    // Clears the pixels of rect farther than 64 / zoom from (cx - 1.5, cy - 1.5).
    void CutToCircle(float cx, float cy, KavelTexHelper::CNuvorTextureNew* layer, const FloatRect& rect);

    // ---- the module's operations on the one instance (nothing without it) ----
    static void Update(const float* playerPosition, float dt);
    static void DrawMap(int x, int y);
    static float ZoomIn();
    static float ZoomOut();
    static float GetZoom();
    static float GetMinZoom();
    static float GetMaxZoom();
    static bool IsInViewRect(const FloatRect& rect, const Vector3& position);
    // The mini-map pixel of a point; false (nothing written) when it lies too far out for an int.
    static bool ViewToMiniMapPixel(const FloatRect& rect, const Vector3& position, int* px, int* py);
    static bool WorldToMiniMap(const Vector3& position, int* px, int* py);
    static bool MiniMapToWorld(float px, float py, Vector3& out);
    static void DrawPlayerArrow(int x, int y, const ResHandle& handle);
    // The heading angle of the camera's direction on the ground plane (the player arrows turn by it).
    static float CameraHeading();
    static bool MarkClickedPoint(int mouseX, int mouseY, const FloatRect& box);
    static bool MoveToClickedPoint(int mouseX, int mouseY, const FloatRect& box);

    static bool ClampRectInto(const FloatRect& outer, const FloatRect& inner, FloatRect& out);
    // circle: radius, x, z; rect: x0, x1, z0, z1.
    static bool CircleIntersectsRect(float radius, float x, float z, const FloatRect& rect);

    // The module's settings (shared with the window); reset for a new instance.
    static MapSettings& Settings();
    // Reads group 283 into the settings, then derives the zoom range and the starting zoom.
    static void ApplySettings(MapSettings& settings);

    const FloatRect& GetViewRect() const { return m_viewRect; }
    const FloatRect& GetSourceRect() const { return m_sourceRect; }
    int GetSelectedRoom() const { return m_selectedRoom; }
    size_t GetQuarterCount() const { return m_tiles.size(); }
    size_t GetRoomPictureCount() const { return m_roomPictures.size(); }
    KavelTexHelper::CNuvorTextureNew* GetMarkLayer() const { return m_markLayer; }
    KavelTexHelper::CNuvorTextureNew* GetTileLayer() const { return m_tileLayer; }
    KavelTexHelper::CNuvorTextureNew* GetPictureLayer() const { return m_pictureLayer; }
    const ResHandle& GetAutoDotTexture() const { return m_autoDotTexture; }
    const std::map<int, CPosMarkColor>& GetMarkColors() const { return m_markColors; }

    // Whether "\World\MiniMap\" holds the file (names compare without regard to case).
    bool HasMiniMapFile(const std::string& name) const;

private:
    void BuildQuarterTable();
    void LoadRoomPictures();
    // Lists the mini-map folder once: the quarter and room pictures are then looked up in memory
    // rather than asked of the file system name by name.
    void ListMiniMapFolder();
    ResHandle LoadMiniMapImage(const std::string& name) const;

    std::map<int, CPosMarkColor> m_markColors;
    int m_selectedRoom = -1;
    std::vector<PositionMark> m_marks;
    KavelTexHelper::CNuvorTextureNew* m_markLayer = nullptr;
    KavelTexHelper::CNuvorTextureNew* m_tileLayer = nullptr;
    KavelTexHelper::CNuvorTextureNew* m_pictureLayer = nullptr;
    KavelTexHelper::CNuvorTextureNew* m_routeLayer = nullptr;  // never made; only released
    // What a layer was last written from, with the layer's version after it: the same inputs give
    // the same pixels, so a player standing still costs no layout and no upload every frame.
    struct LayerInputs {
        const gfx::Texture* layer = nullptr;
        uint32_t layerVersion = 0;
        float x = 0.0f, z = 0.0f, r = 0.0f, zoom = 0.0f;
        std::vector<std::pair<const gfx::Texture*, uint32_t>> pictures;  // each quarter's, with its version
        bool operator==(const LayerInputs&) const = default;
    };
    LayerInputs m_tileInputs, m_markInputs;
    std::map<int32_t, QuarterRecord> m_tiles;
    std::map<int, RoomPictureRecord> m_roomPictures;
    std::set<std::string> m_folderNames;  // lower-case
    bool m_folderListed = false;          // false: ask the file system for each name
    std::string m_regionName;
    ResHandle m_noImageTexture;
    ResHandle m_autoDotTexture;
    FloatRect m_viewRect;
    FloatRect m_sourceRect;
    float m_debugRect[4] = {};
    bool m_debugRectSet = false;
};

}  // namespace KavelMiniMap

