/*
 * Builds and draws a round mini map from quarter images or from one room picture. The constructor
 * lists and loads the images; Update then ages the marks and renders into off-screen layers, and
 * DrawMap puts those layers on the screen. Rendering also leaves m_sourceRect, the part of the
 * layer to draw, and m_viewRect, the world area it shows, and the conversions between world and
 * pixel depend on the latter. Zoom and radius live in one static MapSettings shared by all of
 * this. Layers are dropped when the device is lost and made again after its reset, so the drawing
 * code checks them for null.
 */
#include "Interface3/MiniMap/KavelMapManager.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "PathFind/PathFindProtocols.h"
#include "app/state/DeveloperTrace.h"
#include "app/base/TamFileSystem.h"
#include "platform/FileSystem.h"
#include "platform/FileTree.h"
#include "platform/gfx/TruncatedInt.h"
#include "tables/FeatureTables.h"
#include "tables/RegionMgr.h"
#include "tables/RegionTable.h"
#include "tables/ReservedDef.h"
#include "utility/Angles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace KavelMiniMap {

namespace {

const char* const kMiniMapFolder = "\\World\\MiniMap\\";
constexpr float kClickMarkSeconds = 2.0f;

std::string Lower(std::string text) {
    // The cast matters: tolower is undefined for a negative char, which any byte above 127 can be.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string RootPath() { return g_pNuvor3D ? g_pNuvor3D->GetRootPath() : ""; }

// A setting as a number whichever way it was written (a real or an integer); -1 when absent.
double Setting(const CReservedDef& reserved, int subkey) {
    const CReservedDef::Value* value = reserved.FindEntry(KavelMapManager::kSettingsGroup, subkey);
    if (!value) return -1.0;
    if (value->kind == CReservedDef::kInt64) return double(reserved.GetInt64(KavelMapManager::kSettingsGroup, subkey));
    if (value->kind == CReservedDef::kFloat) return double(reserved.GetFloat(KavelMapManager::kSettingsGroup, subkey));
    // Another kind counts as absent too, and a stored -1 cannot be told from a missing entry.
    return -1.0;
}

bool DeviceLost() { return g_pNuvorDevice && g_pNuvorDevice->IsDeviceLost(); }

Vector3 PlayerPosition() {
    return g_pPlayerEntity ? Vector3(g_pPlayerEntity->GetX(), g_pPlayerEntity->GetY(), g_pPlayerEntity->GetZ())
                           : Vector3();
}

}  // namespace

MapSettings& KavelMapManager::Settings() {
    static MapSettings settings;
    return settings;
}

// Starts from the defaults, so an absent entry resets its value instead of keeping the former one.
// zoomSteps must be settled before startStep, which is limited by it.
void KavelMapManager::ApplySettings(MapSettings& s) {
    s = MapSettings();
    if (CReservedDef* reserved = CReservedDef::GetInstance()) {
        const double radius = Setting(*reserved, 89);
        if (radius != -1.0) s.miniMapRadius = radius < 32.0 ? 32.0f : radius >= 192.0 ? 192.0f : float(radius);
        const double maxZoom = Setting(*reserved, 90);
        if (maxZoom != -1.0) s.maxZoom = maxZoom < 2.0 ? 2.0f : maxZoom >= 6.0 ? 6.0f : float(maxZoom);
        const double steps = Setting(*reserved, 91);
        if (steps != -1.0) {
            const int whole = int(steps);
            s.zoomSteps = float(whole < 3 ? 3 : whole >= 10 ? 10 : whole);
        }
        const double start = Setting(*reserved, 92);
        if (start != -1.0) {
            const int most = int(s.zoomSteps), step = int(start);
            s.startStep = step < 0 ? 0 : step >= most ? most : step;
        }
        const double fixed = Setting(*reserved, 93);
        if (fixed != -1.0) s.fixedView = int(fixed) != 0;
    }
    // At minZoom the radius just fills the 64 pixels from the middle to the rim. Up to here
    // maxZoom is a multiple of minZoom: radius 128, multiple 4 and 6 steps give minZoom 0.5,
    // maxZoom 2.0 and a zoomStep of 0.25.
    s.minZoom = 64.0f / s.miniMapRadius;
    s.maxZoom = s.minZoom * s.maxZoom;
    s.zoomStep = (s.maxZoom - s.minZoom) * 1000.0f / (s.zoomSteps * 1000.0f);
    s.zoom = s.startStep >= 1 ? s.zoom + float(s.startStep) * s.zoomStep : s.minZoom;
}

KavelMapManager::KavelMapManager() {
    m_markColors[kMarkClicked] = {0xFFFF0000u, 0xFFFF0000u};
    m_markColors[kMarkBlue] = {0xFF0000FFu, 0xFF0000FFu};
    m_markColors[kMarkGreen] = {0xFF00FF00u, 0xFF00FF00u};
    m_markColors[kMarkCyan] = {0xFF00FFFFu, 0xFF00FFFFu};
    ApplySettings(Settings());
    CreateLayers();
    // Must come before the two loaders below, since LoadMiniMapImage consults this list.
    ListMiniMapFolder();
    BuildQuarterTable();
    LoadRoomPictures();
    std::string dot = RootPath() + "\\bitmaps\\interface4\\MiniMap\\MiniMap_Auto_Dot.qtx";
    m_autoDotTexture = CUITextureMgr::LoadTexture(dot, CUITextureMgr::kTextureLoadKind);
}

KavelMapManager::~KavelMapManager() {
    m_tiles.clear();
    ReleaseLayers();
    // ReleaseLayers stops at the first null layer, so one behind it may still be there; those
    // already released are null, and deleting null does nothing.
    delete m_markLayer;
    delete m_tileLayer;
    delete m_pictureLayer;
    delete m_routeLayer;
}

void KavelMapManager::CreateLayers() {
    if (!g_pNuvor3D) return;
    using KavelTexHelper::CreateTexture;
    // Keeps a layer that still has its texture and replaces one that lost it, so CreateLayers can
    // be called again at no cost.
    auto make = [](KavelTexHelper::CNuvorTextureNew*& layer, int side) {
        if (layer && layer->GetTexture()) return;
        delete layer;
        layer = CreateTexture(side, side, kLayerFormat);
    };
    make(m_markLayer, kQuarterPixels);
    make(m_tileLayer, kLayerPixels);
    make(m_pictureLayer, kLayerPixels);
}

void KavelMapManager::ReleaseLayers() {
    for (KavelTexHelper::CNuvorTextureNew** layer : {&m_markLayer, &m_tileLayer, &m_pictureLayer, &m_routeLayer}) {
        if (!*layer) break;
        delete *layer;
        *layer = nullptr;
    }
}

void KavelMapManager::OnDeviceLost() {
    if (KavelMapManager* manager = GetInstance()) manager->ReleaseLayers();
}

void KavelMapManager::OnDeviceReset() {
    KavelMapManager* manager = GetInstance();
    if (!manager) return;
    manager->CreateLayers();
    DeveloperTrace("mini map: layers made again after a device reset");
}

void KavelMapManager::ListMiniMapFolder() {
    m_folderNames.clear();
    // True only once m_folderNames is complete; until then a name missing from the set proves
    // nothing.
    m_folderListed = false;
    CTamFileSystem* files = CTamFileSystem::GetInstance();
    if (files && files->IsPackMode()) {
        TamArchiveSlot* slot = files->AcquireArchive("world\\minimap\\");
        if (!slot) return;  // not packed under its own key: each name is asked
        if (slot->archive) {
            for (const TamDirEntry& entry : slot->archive->entries)
                if (entry.size != -1) m_folderNames.insert(Lower(entry.name));
            m_folderListed = true;
        }
        // The slot is given back even when it holds no archive, since it was acquired all the
        // same.
        files->ReleaseArchive(slot);
        return;
    }
    std::vector<plat::FolderEntry> entries;
    if (!plat::ListFolder(plat::ResolvePath(RootPath() + kMiniMapFolder), entries)) {
        m_folderListed = true;  // no folder: no pictures
        return;
    }
    for (const plat::FolderEntry& entry : entries)
        if (!entry.directory) m_folderNames.insert(Lower(entry.name));
    m_folderListed = true;
}

bool KavelMapManager::HasMiniMapFile(const std::string& name) const {
    return m_folderNames.count(Lower(name)) != 0;
}

ResHandle KavelMapManager::LoadMiniMapImage(const std::string& name) const {
    // With a complete list a missing name is refused without touching the disk; otherwise the
    // texture manager looks for the file itself.
    if (m_folderListed && !HasMiniMapFile(name)) return ResHandle::Null();
    return CUITextureMgr::GetTextureHandleIfFileExists(name, kMiniMapFolder);
}

void KavelMapManager::BuildQuarterTable() {
    std::string noImage = Lower(RootPath() + kMiniMapFolder + "MinimapNoImage.qtx");
    m_noImageTexture = CUITextureMgr::LoadTexture(noImage, CUITextureMgr::kTextureLoadKind);
    m_tiles.clear();
    for (int qy = kFirstQuarter; qy <= kLastQuarter; ++qy)
        for (int qx = kFirstQuarter; qx <= kLastQuarter; ++qx) {
            // Each quarter starts with the placeholder picture, and LoadTileImages replaces it
            // where an image exists. The top is the greater z.
            QuarterRecord& q = m_tiles[QuarterKey(qx, qy)];
            q.texture = m_noImageTexture;
            q.left = float(qx) * kQuarterSize;
            q.right = float(qx + 1) * kQuarterSize;
            q.top = float(qy + 1) * kQuarterSize;
            q.bottom = float(qy) * kQuarterSize;
        }
    // Each tile is four quarters wide and high, so tiles -1 to 7 reach quarters -4 to 31.
    for (int ty = -1; ty <= 7; ++ty)
        for (int tx = -1; tx <= 7; ++tx) LoadTileImages(tx, ty);
}

bool KavelMapManager::LoadTileImages(int tx, int ty) {
    for (unsigned k = 0; k < 16; ++k) {
        char name[64];
        std::snprintf(name, sizeof name, "MiniMap_%d-%d-%u.qtx", tx, ty, k);
        // The 16 images of a tile run row by row from the greatest z downwards: image 6 of tile 1,
        // 2 is column 2 of the second row, thus quarter 6, 10.
        const int32_t key = QuarterKey(4 * tx + int(k & 3), 4 * ty - int(k / 4) + 3);
        auto at = m_tiles.find(key);
        // Quarters outside the table are passed over, not added, so the table keeps the range set
        // by BuildQuarterTable.
        if (at == m_tiles.end()) continue;
        const ResHandle handle = LoadMiniMapImage(name);
        if (handle.IsNull()) continue;
        at->second.imageName = name;
        at->second.texture = handle;
        at->second.loaded = true;
    }
    return true;
}

void KavelMapManager::LoadRoomPictures() {
    m_selectedRoom = -1;
    const CMinimapRegistTable table(RootPath() + "\\data");
    for (const auto& [room, entry] : table.Entries()) {
        const ResHandle handle = LoadMiniMapImage(entry.texName);
        // A room whose picture does not load gets no record, so SelectRoomPicture falls back to
        // the quarters for it.
        if (handle.IsNull()) continue;
        m_roomPictures.try_emplace(room, RoomPictureRecord{handle, entry.left, entry.right, entry.top, entry.bottom});
    }
}

// -1 stands for no room and makes RenderMiniMapLayers draw the quarters; an unknown id has the
// same effect.
void KavelMapManager::SelectRoomPicture(int roomId) {
    m_selectedRoom = m_roomPictures.count(roomId) ? roomId : -1;
}

const RoomPictureRecord* KavelMapManager::FindRoomPicture(int roomId) const {
    auto at = m_roomPictures.find(roomId);
    return at == m_roomPictures.end() ? nullptr : &at->second;
}

const QuarterRecord* KavelMapManager::FindQuarter(int qx, int qy) const {
    auto at = m_tiles.find(QuarterKey(qx, qy));
    return at == m_tiles.end() ? nullptr : &at->second;
}

// A duration of 0 or less keeps the mark for good, because UpdatePositionMarks ages only marks
// with a positive one. Equal marks are not merged.
void KavelMapManager::AddPositionMark(int markType, const Vector3& position, const std::string& label, float duration) {
    m_marks.push_back(PositionMark{0, markType, position, label, duration, 0.0f});
}

std::string KavelMapManager::GetRegionName() {
    KavelMapManager* manager = GetInstance();
    return manager ? manager->m_regionName : std::string();
}

void KavelMapManager::SetDebugRect(float l, float t, float r, float b) {
    m_debugRect[0] = l, m_debugRect[1] = t, m_debugRect[2] = r, m_debugRect[3] = b;
    m_debugRectSet = true;
}

void KavelMapManager::MoveImageFrame(int left, int top, int right, int bottom) {
    m_debugRect[0] += float(left) * frameStep;
    m_debugRect[1] += float(top) * frameStep;
    m_debugRect[2] += float(right) * frameStep;
    m_debugRect[3] += float(bottom) * frameStep;
}

// With frameStep at 0, MoveImageFrame changes nothing until a new step is set.
void KavelMapManager::ResetCalibration() {
    frameStep = 0.0f;
    for (float& bound : m_debugRect) bound = 0.0f;
}

void KavelMapManager::PrintDebugRect() const {
    if (CChatWindows* chat = CChatWindows::GetInstance())
        chat->AddMessageF(12, "L(%f),T(%f),R(%f),B(%f)", m_debugRect[0], m_debugRect[1], m_debugRect[2], m_debugRect[3]);
}

void KavelMapManager::UpdatePositionMarks(float dt) {
    for (size_t i = 0; i < m_marks.size();) {
        PositionMark& mark = m_marks[i];
        if (mark.duration > 0.0f) {
            mark.elapsed += dt;
            if (mark.duration <= mark.elapsed) {
                // The index stays, since the next mark has moved into this place.
                m_marks.erase(m_marks.begin() + ptrdiff_t(i));
                continue;
            }
        }
        ++i;
    }
}

void KavelMapManager::RenderMiniMapLayers(const Vector3& position) {
    if (!m_tileLayer) return;
    // Runs before the view is worked out below, so marks are placed by the m_viewRect of the
    // previous render.
    DrawPositionMarks();
    // Cleared first, so a place without a region gives an empty name and not the last one.
    m_regionName.clear();
    if (CRegionMgr* regions = CRegionMgr::GetInstance())
        if (const RegionRecord* region = regions->GetRegionRecordAt(position.x, position.z))
            m_regionName = region->koreanName;
    const float r = Settings().miniMapRadius;
    if (m_selectedRoom == -1) RenderQuarters(position, r);
    else RenderRoomPicture(position, m_selectedRoom, r);
}

void KavelMapManager::DrawPositionMarks() {
    if (!m_markLayer) return;
    // No marks: the layer stays as clear as the last frame left it.
    LayerInputs cleared;
    cleared.layer = m_markLayer->GetTexture();
    cleared.layerVersion = cleared.layer ? cleared.layer->Version() : 0;
    // Same texture and same version as after the last clearing mean that nothing has been drawn on
    // it since.
    if (m_marks.empty() && cleared.layer && cleared == m_markInputs) return;
    // Forgotten before drawing, so a failed lock or a frame with marks cannot later pass for a
    // cleared layer.
    m_markInputs = LayerInputs{};
    m_markLayer->Fill(0, 0, 0, 0);
    if (m_marks.empty()) {
        // The version is read again after the Fill, as the next frame must compare with the layer
        // in its present state.
        if (cleared.layer) m_markInputs = cleared, m_markInputs.layerVersion = cleared.layer->Version();
        return;
    }
    gfx::LockedRect locked;
    if (gfx::Failed(m_markLayer->Lock(locked))) return;
    for (const PositionMark& mark : m_marks) {
        auto colour = m_markColors.find(mark.markType);
        if (colour == m_markColors.end()) continue;
        int px = 0, py = 0;
        if (!ViewToMiniMapPixel(m_viewRect, mark.position, &px, &py)) continue;
        // The ring grows from 0 to kPulseRadius once a second: at 2.35 seconds it has 0.35 of the
        // full radius. A mark without a duration never ages, so its ring stays at 0.
        const float ring = float(int(mark.elapsed * 1000.0f) % 1000) * 0.001f * float(kPulseRadius);
        m_markLayer->DrawMarker(locked, float(px), float(py), ring, kMarkDotColour, colour->second.ring);
    }
    m_markLayer->Unlock();
}

void KavelMapManager::RenderQuarters(const Vector3& position, float r) {
    if (DeviceLost() || !m_tileLayer || m_tiles.empty()) return;
    const float x = position.x, z = position.z;
    // The view radius in world units, at 128 pixels a quarter: an r of 64 covers half a quarter.
    const float c = r / 128.0f * kQuarterSize;
    const int qx0 = int(x / kQuarterSize), qy0 = int(z / kQuarterSize);
    // The quarters in the circle, each at its place of the 5 x 5 grid (null where it has none).
    NuvorTexture2* pictures[25] = {};
    // Gathers all that the finished layer depends on, including the version of each picture, so
    // that an unchanged view need not be composed and cut again.
    LayerInputs inputs;
    inputs.layer = m_tileLayer->GetTexture();
    inputs.layerVersion = inputs.layer ? inputs.layer->Version() : 0;
    inputs.x = x, inputs.z = z, inputs.r = r, inputs.zoom = Settings().zoom;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QuarterRecord* q = FindQuarter(qx0 + dx, qy0 + dy);
            NuvorTexture2* picture = nullptr;
            if (q && CircleIntersectsRect(c, x, z, FloatRect{q->left, q->right, q->bottom, q->top}))
                picture = CUITextureMgr::EngineTextureOfHandle(q->texture);
            pictures[(dy + 2) * 5 + dx + 2] = picture;
            const gfx::Texture* texture = picture ? picture->GetTexture() : nullptr;
            inputs.pictures.emplace_back(texture, texture ? texture->Version() : 0);
        }
    const float right = float(qx0 + 1) * kQuarterSize, top = float(qy0 + 1) * kQuarterSize;
    // The player's pixel in the layer, where the middle quarter begins at 192. A quarter of the
    // way in from the left gives u = 0.25 * 128 + 192 = 224; v counts the same way down from the
    // top edge.
    const float u = (kQuarterSize - (right - x)) / kQuarterSize * 128.0f + 192.0f;
    const float v = (1.0f - (kQuarterSize - (top - z)) / kQuarterSize) * 128.0f + 192.0f;
    // Both rects are set before the early return, because RenderRoomPicture writes them too and
    // the layer alone does not restore them.
    m_sourceRect = {u - r, u + r, v - r, v + r};
    // Here top is the greater z, unlike in the rects of the overlap tests, where top is the lower
    // bound. IsInViewRect and both conversions count on this.
    m_viewRect = {x - c, x + c, z + c, z - c};
    if (inputs.layer && inputs == m_tileInputs) return;
    m_tileInputs = LayerInputs{};
    m_tileLayer->Fill(0, 0, 0, 255);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (NuvorTexture2* picture = pictures[(dy + 2) * 5 + dx + 2])
                m_tileLayer->CopyTexture(float(192 + 128 * dx), float(192 - 128 * dy), picture);
    CutToCircle(u, v, m_tileLayer, m_sourceRect);
    // Stored only after the drawing and the cut, with the version those writes left, or the next
    // call would not recognise its own result.
    if (inputs.layer) m_tileInputs = std::move(inputs), m_tileInputs.layerVersion = m_tileInputs.layer->Version();
}

void KavelMapManager::RenderRoomPicture(const Vector3& position, int roomId, float r) {
    const RoomPictureRecord* room = FindRoomPicture(roomId);
    NuvorTexture2* picture = room ? CUITextureMgr::EngineTextureOfHandle(room->texture) : nullptr;
    if (!picture || !m_tileLayer || !m_pictureLayer) return;
    const float w = room->right - room->left, h = room->top - room->bottom;
    // Both sizes are divisors below.
    if (w == 0.0f || h == 0.0f) return;
    const float x = position.x, z = position.z;
    // The picture counts as 512 pixels a side, and r / 128 * 0.25 is r / 512: an r of 64 reaches
    // an eighth of the room's width to each side.
    const float hx = r / 128.0f * w * 0.25f, hz = r / 128.0f * h * 0.25f;
    // Spans ordered low to high on both axes for the overlap test.
    FloatRect view{x - hx, x + hx, z - hz, z + hz};
    const FloatRect area{room->left, room->right, std::min(room->bottom, room->top), std::max(room->bottom, room->top)};
    FloatRect moved;
    // A view wholly outside the room leaves the layer and both rects as they were.
    if (!ClampRectInto(area, view, moved)) return;
    const bool fixed = Settings().fixedView;
    // The moving view is pushed back inside the room, so near a wall the player leaves the middle.
    // The fixed view keeps the player in the middle and may reach past the picture.
    if (!fixed) view = moved;
    m_viewRect = {view.left, view.right, view.bottom, view.top};
    const float u = ((view.left + view.right) / 2.0f - room->left) / w * 512.0f;
    const float v = (room->top - (view.top + view.bottom) / 2.0f) / h * 512.0f;
    m_tileLayer->CopyTexture(0.0f, 0.0f, picture);
    m_sourceRect = {u - r, u + r, v - r, v + r};
    if (!fixed) {
        CutToCircle(u, v, m_tileLayer, m_sourceRect);
        return;
    }
    m_pictureLayer->Fill(0, 0, 0, 255);
    // A source that starts before the picture is shifted right or down by the missing part, which
    // keeps the player at r, r. With u = 40 and r = 64 the left is -24, so a is 24 and 40 lands on
    // 64.
    const float a = m_sourceRect.left < 0 ? -m_sourceRect.left : 0.0f;
    const float b = m_sourceRect.top < 0 ? -m_sourceRect.top : 0.0f;
    const FloatRect part{m_sourceRect.left, m_sourceRect.right + a + 0.5f, m_sourceRect.top, m_sourceRect.bottom + b + 0.5f};
    m_pictureLayer->CopyHelperRect(a, b, part, m_tileLayer);
    CutToCircle(r, r, m_pictureLayer, FloatRect{0, 2 * r, 0, 2 * r});
}

void KavelMapManager::CutToCircle(float cx, float cy, KavelTexHelper::CNuvorTextureNew* layer, const FloatRect& rect) {
    if (!layer) return;
    gfx::LockedRect locked;
    if (gfx::Failed(layer->Lock(locked))) return;
    // DrawMap enlarges the layer by the zoom, so the circle is cut smaller by the same factor: at
    // zoom 2 a radius of 32 becomes 64 on the screen. A changed zoom therefore needs a new cut,
    // which is why it is among the cached inputs.
    const float limit = 64.0f / Settings().zoom;
    const uint32_t w = layer->GetWidth(), h = layer->GetHeight();
    const double ox = cx - 1.5, oy = cy - 1.5;
    for (int py = int(rect.top - 1); float(py) < rect.bottom; ++py)
        for (int px = int(rect.left - 1); float(px) < rect.right; ++px)
            if (std::sqrt((px - ox) * (px - ox) + (py - oy) * (py - oy)) > limit)
                KavelTexHelper::SetPixel(locked, w, h, px, py, 0);
    layer->Unlock();
}

void KavelMapManager::Update(const float* playerPosition, float dt) {
    KavelMapManager* manager = GetInstance();
    if (!manager || !playerPosition) return;
    manager->UpdatePositionMarks(dt);
    manager->RenderMiniMapLayers(Vector3(playerPosition[0], playerPosition[1], playerPosition[2]));
}

void KavelMapManager::DrawMap(int x, int y) {
    KavelMapManager* manager = GetInstance();
    if (!manager) return;
    const MapSettings& s = Settings();
    if (manager->m_tileLayer && manager->m_pictureLayer) {
        const FloatRect& src = manager->m_sourceRect;
        const float w = src.right - src.left, h = src.bottom - src.top;
        // Puts the middle of the unscaled source on the middle of the 128-pixel map: a source 128
        // wide starts at x + 0.5.
        const float at[2] = {float(x) + 64.5f - w / 2.0f, float(y) + 64.5f - h / 2.0f};
        // Only the fixed room view is composed in m_pictureLayer, starting at its corner; the
        // other views are cut out of m_tileLayer at m_sourceRect.
        if (s.fixedView && manager->m_selectedRoom != -1) {
            const gfx::Rect r{0, 0, int(w + 0.5f), int(h + 0.5f)};
            manager->m_pictureLayer->DrawColored(&r, at[0], at[1], 2, 0xFFFFFFFFu, 0.0f, s.zoom);
        } else {
            const gfx::Rect r{int(src.left + 0.5f), int(src.top + 0.5f), int(src.right - 1), int(src.bottom - 1)};
            manager->m_tileLayer->DrawColored(&r, at[0], at[1], 2, 0xFFFFFFFFu, 0.0f, s.zoom);
        }
    }
    // Drawn last and at scale 1, since ViewToMiniMapPixel has already put the zoom into the mark
    // positions.
    if (manager->m_markLayer) manager->m_markLayer->DrawColored(nullptr, float(x), float(y), 2, 0xFFFFFFFFu, 0.0f, 1.0f);
}

float KavelMapManager::ZoomIn() {
    MapSettings& s = Settings();
    s.zoom += s.zoomStep;
    // The margin absorbs the rounding of repeated float steps, so the last step lands exactly on
    // the limit: 1.9995 becomes 2.
    if (s.zoom + 0.001f >= s.maxZoom) s.zoom = s.maxZoom;
    return s.zoom;
}

float KavelMapManager::ZoomOut() {
    MapSettings& s = Settings();
    s.zoom -= s.zoomStep;
    if (s.zoom - 0.001f <= s.minZoom) s.zoom = s.minZoom;
    return s.zoom;
}

float KavelMapManager::GetZoom() { return Settings().zoom; }
float KavelMapManager::GetMinZoom() { return Settings().minZoom; }
float KavelMapManager::GetMaxZoom() { return Settings().maxZoom; }

bool KavelMapManager::IsInViewRect(const FloatRect& rect, const Vector3& p) {
    // The left and bottom edges belong to the view, the right and top edges do not.
    return p.x >= rect.left && p.x < rect.right && p.z >= rect.bottom && p.z < rect.top;
}

bool KavelMapManager::ViewToMiniMapPixel(const FloatRect& rect, const Vector3& p, int* px, int* py) {
    const MapSettings& s = Settings();
    const float l = 2.0f * s.miniMapRadius;
    // Half the zoomed view; taking it off keeps the middle of the view on pixel 64 at every zoom.
    // With radius 128 and zoom 0.5 the left edge gives 0 and the right edge 128.
    const float m = l * s.zoom * 0.5f;
    const float width = rect.right - rect.left, height = rect.top - rect.bottom;
    // An axis on which the view has no extent keeps the middle pixel, which avoids a division by
    // zero.
    int x = 64, y = 64;
    // A mark far outside the view (a server's place is any float) has no pixel an int can hold.
    if (width != 0.0f && !gfx::TruncatedInt((p.x - rect.left) / width * l * s.zoom + 64.0f - m + 0.5f, x)) return false;
    if (height != 0.0f && !gfx::TruncatedInt(l * (rect.top - p.z) / height * s.zoom + 64.0f - m + 0.5f, y)) return false;
    if (px) *px = x;
    if (py) *py = y;
    return true;
}

bool KavelMapManager::WorldToMiniMap(const Vector3& position, int* px, int* py) {
    KavelMapManager* manager = GetInstance();
    if (!manager || !IsInViewRect(manager->m_viewRect, position)) return false;
    int x = 0, y = 0;
    if (!ViewToMiniMapPixel(manager->m_viewRect, position, &x, &y)) return false;
    const double dx = x - 64, dy = y - 64;
    // The view is square and the map round, so a point in the view can still lie in a corner or,
    // zoomed in, beyond the rim.
    if (std::sqrt(dx * dx + dy * dy) >= 64.0) return false;
    if (px) *px = x;
    if (py) *py = y;
    return true;
}

bool KavelMapManager::MiniMapToWorld(float px, float py, Vector3& out) {
    KavelMapManager* manager = GetInstance();
    if (!manager) return false;
    const double dx = px - 64.0, dy = py - 64.0;
    if (std::sqrt(dx * dx + dy * dy) > 64.0) return false;
    // The exact inverse of ViewToMiniMapPixel at every zoom: a click marks the clicked pixel.
    const MapSettings& s = Settings();
    const float l = 2.0f * s.miniMapRadius * s.zoom;
    const float m = l * 0.5f;
    const FloatRect& v = manager->m_viewRect;
    // With radius 128 and zoom 1, l is 256 and m is 128: pixel 64 gives the middle of the view and
    // pixel 128 three quarters of its width.
    out.x = v.left + (v.right - v.left) * (px - 64.0f + m) / l;
    out.y = 0.0f;
    out.z = v.top - (v.top - v.bottom) * (py - 64.0f + m) / l;
    return true;
}

float KavelMapManager::CameraHeading() {
    Vector3 direction;
    if (g_pNuvor3D && g_pNuvor3D->GetCamera()) {
        const gfx::Vector3& view = g_pNuvor3D->GetCamera()->GetDirection();
        // The height is dropped, so looking up or down does not turn the arrow.
        direction = Vector3(view.x, 0.0f, view.z);
    }
    const float length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    // A camera looking straight down leaves no length to divide by, and the zero vector is passed
    // on.
    if (length > 0.0f) direction = Vector3(direction.x / length, 0.0f, direction.z / length);
    return GetHeadingAngle(&direction);
}

void KavelMapManager::DrawPlayerArrow(int x, int y, const ResHandle& handle) {
    gfx::Texture* texture = CUITextureMgr::TextureOfHandle(handle);
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    int px = 0, py = 0;
    if (!texture || !batcher || !g_pPlayerEntity || !WorldToMiniMap(PlayerPosition(), &px, &py)) return;
    // The arrow shows where the camera looks, not which way the player faces.
    const float angle = CameraHeading();
    const int w = int(texture->Width()), h = int(texture->Height());
    batcher->DrawTextureRectColor(texture, gfx::Rect{0, 0, w, h}, float(x + px - w / 2), float(y + py - h / 2), 2,
                                  0xFFFFFFFFu, angle, 1.0f);
}

bool KavelMapManager::MarkClickedPoint(int mouseX, int mouseY, const FloatRect& box) {
    KavelMapManager* manager = GetInstance();
    Vector3 point;
    // The box is the map's place on the screen; the added half aims at the middle of the clicked
    // pixel.
    if (!manager || !MiniMapToWorld(float(mouseX) - box.left + 0.5f, float(mouseY) - box.top + 0.5f, point))
        return false;
    manager->AddPositionMark(kMarkClicked, Vector3(point.x, 0.0f, point.z), "", kClickMarkSeconds);
    return true;
}

bool KavelMapManager::MoveToClickedPoint(int mouseX, int mouseY, const FloatRect& box) {
    // Only a player with a nonzero authorityLevel may jump; for others the click is reported as
    // not handled.
    if (!GetInstance() || !g_pPlayerEntity || g_pPlayerEntity->authorityLevel == 0) return false;
    Vector3 point;
    if (!MiniMapToWorld(float(mouseX) - box.left + 0.5f, float(mouseY) - box.top + 0.5f, point)) return false;
    return JumpLocalPlayerTo(Vector3(point.x, 0.0f, point.z));
}

// Moves inner without resizing it: with outer 0 to 100, inner -10 to 30 becomes 0 to 40. Both
// rects need top as the lower bound, and out is written only when they overlap.
bool KavelMapManager::ClampRectInto(const FloatRect& outer, const FloatRect& inner, FloatRect& out) {
    FloatRect overlap;
    if (!KavelTexHelper::IntersectRects(outer, inner, overlap)) return false;
    out = inner;
    float shift = 0.0f;
    if (inner.left < outer.left) shift += outer.left - inner.left;
    if (inner.right > outer.right) shift -= inner.right - outer.right;
    out.left += shift, out.right += shift;
    shift = 0.0f;
    if (inner.top < outer.top) shift += outer.top - inner.top;
    if (inner.bottom > outer.bottom) shift -= inner.bottom - outer.bottom;
    out.top += shift, out.bottom += shift;
    return true;
}

bool KavelMapManager::CircleIntersectsRect(float radius, float x, float z, const FloatRect& rect) {
    // Distance from the centre to the nearest edge on each axis, 0 while within the span.
    const float dx = x < rect.left ? rect.left - x : x >= rect.right ? x - rect.right : 0.0f;
    const float dz = z < rect.top ? rect.top - z : z >= rect.bottom ? z - rect.bottom : 0.0f;
    if (dx == 0.0f && dz == 0.0f) return true;
    // Squares spare the root, and a mere touch does not count: distances 3 and 4 need a radius
    // above 5.
    return radius * radius > dx * dx + dz * dz;
}

}  // namespace KavelMiniMap

