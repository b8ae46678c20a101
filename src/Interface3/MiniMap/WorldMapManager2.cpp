/*
 * Draws a scrollable picture of the world from 128-pixel quarter images, then puts the player
 * arrow and the visible NPCs on top. Input changes only the scroll position, through Scroll,
 * CenterOnPlayer or ApplyKeys. Update then gathers the NPCs inside the view, and Show turns world
 * positions into screen positions with the same scroll. World positions divided by 512 give viewer
 * pixels, and vertical scroll counts upwards from the bottom of the map, so each screen y is taken
 * from the view's bottom edge.
 */
#include "Interface3/MiniMap/WorldMapManager2.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MiniMap/KavelMapManager.h"
#include "platform/DirectInput.h"
#include "tables/RegionMgr.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

bool CWorldMapManager2::s_imagesPending = true;
// Pixels that one held key scrolls in one Update. The subtract key stops at 1 and the space key
// sets it back to 1.
int CWorldMapManager2::s_scrollSpeed = 1;

namespace {

// Rounds up, so a partly covered quarter counts as a whole one: 768 pixels give 6 and 800 give 7.
int CeilQuarters(int pixels) { return (pixels + CWorldMapManager2::kQuarterPixels - 1) / CWorldMapManager2::kQuarterPixels; }

// Takes the path by value because it is lowercased in place. The lambda's unsigned char matters:
// tolower is undefined for a negative char.
ResHandle LoadViewerTexture(std::string path) {
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return CUITextureMgr::LoadTexture(path, CUITextureMgr::kTextureLoadKind);
}

std::string ViewerRoot() { return g_pNuvor3D ? g_pNuvor3D->GetRootPath() : std::string(); }

}  // namespace

CWorldMapManager2::CWorldMapManager2(CUIMgr* manager, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_manager(manager), m_quarterImages(kImageCount) {
    // With a render device the view covers the whole back buffer, and the rectangle passed in
    // reaches only the base class. Without one that rectangle is the view.
    if (g_pNuvorDevice)
        SetViewArea(0, 0, int(g_pNuvorDevice->GetBackBufferWidth()), int(g_pNuvorDevice->GetBackBufferHeight()));
    else
        SetViewArea(x, y, x + width, y + height);
}

// Sets the view edges and the base window's rectangle together. Clipping and scrolling use the
// edges, so changing one set alone would separate the picture from the window.
void CWorldMapManager2::SetViewArea(int left, int top, int right, int bottom) {
    m_viewLeft = left;
    m_viewTop = top;
    m_viewRight = right;
    m_viewBottom = bottom;
    m_x = left;
    m_y = top;
    m_width = right - left;
    m_height = bottom - top;
}

// The upper limit depends on the view size: 1024 pixels are 8 quarters, so maxX is 2048 - 1024 =
// 1024. It is applied last and wins if it falls below the lower limit, a case in which std::clamp
// would be undefined.
void CWorldMapManager2::Scroll(int dx, int dy) {
    const int maxX = kWorldPixels - CeilQuarters(ViewWidth()) * kQuarterPixels;
    const int maxY = kWorldPixels - CeilQuarters(ViewHeight()) * kQuarterPixels;
    m_scrollX = std::min(maxX, std::max(512, m_scrollX + dx));
    m_scrollY = std::min(maxY, std::max(0, m_scrollY + dy));
}

// Puts the player near the middle by stepping back half the view in whole quarters. With a
// 1024-pixel view and a player at x 614400, that is 1200 - 4 * 128 = 688. The bounds are fixed
// here, while Scroll works out its own from the view size.
void CWorldMapManager2::CenterOnPlayer() {
    if (!g_pPlayerEntity) return;
    const int x = int(g_pPlayerEntity->GetX() / float(kPixelUnits)) - (CeilQuarters(ViewWidth()) / 2) * kQuarterPixels;
    const int y = int(g_pPlayerEntity->GetZ() / float(kPixelUnits)) - (CeilQuarters(ViewHeight()) / 2) * kQuarterPixels;
    m_scrollX = std::clamp(x, 512, 1920);
    m_scrollY = std::clamp(y, 0, 1920);
}

const ResHandle* CWorldMapManager2::GetQuarterImage(int qx, int qy) const {
    if (qx < 4 || qx > 15 || qy < 0 || qy > 19) return nullptr;
    // Rows count upwards but pictures within a tile are numbered from the top row down, so the row
    // is flipped. Quarter (6, 5) gives k = 2 + 4 * (3 - 1) = 10 and index 128 + 16 + 10 = 154.
    const int k = qx % 4 + 4 * (3 - qy % 4);
    const size_t index = size_t((qx / 4) * 128 + (qy / 4) * 16 + k);
    if (index >= m_quarterImages.size() || m_quarterImages[index].IsNull()) return nullptr;
    return &m_quarterImages[index];
}

void CWorldMapManager2::LoadQuarterImages() {
    std::fill(m_quarterImages.begin(), m_quarterImages.end(), ResHandle());
    const std::string root = ViewerRoot();
    for (int tx = 1; tx <= 3; ++tx)
        for (int ty = 0; ty <= 3; ++ty)
            for (int k = 0; k < 16; ++k) {
                char name[64];
                std::snprintf(name, sizeof name, "MiniMap_%d-%d-%d.qtx", tx, ty, k);
                // The index must match the formula in GetQuarterImage. Slots outside these tiles
                // stay null, which is why rows 16 to 19 pass its range check and still yield no
                // picture.
                m_quarterImages[size_t(tx * 128 + ty * 16 + k)] = LoadViewerTexture(root + "\\World\\MiniMap\\" + name);
            }
    m_playerArrowTexture = LoadViewerTexture(root + "\\bitmaps\\interface4\\MiniMap\\minimap_charpos.qtx");
    m_npcPointTexture = LoadViewerTexture(root + "\\bitmaps\\interface4\\MiniMap\\minimap_point_npc.qtx");
}

void CWorldMapManager2::CollectNpcPoints() {
    CNpcInfoManager* npcs = CNpcInfoManager::GetInstance();
    // Returning before the clear keeps the points of the previous call when a manager is absent.
    if (!npcs || !CRegionMgr::GetInstance()) return;
    m_npcPoints.clear();
    for (int ty = 0; ty <= 4; ++ty)
        for (int tx = 1; tx <= 3; ++tx)
            for (const NpcInfo& npc : npcs->GetNpcInfoList(tx, ty)) {
                // With the view at 0 to 768 and scroll (512, 0), an NPC at x 409600, z 51200 lands
                // on 800 - 512 = 288 and 768 - 100 = 668.
                const int x = m_viewLeft + int(npc.position.x / float(kPixelUnits)) - m_scrollX;
                const int y = m_viewBottom + m_scrollY - int(npc.position.z / float(kPixelUnits));
                if (x >= m_viewLeft && x <= m_viewRight && y >= m_viewTop && y <= m_viewBottom) m_npcPoints.push_back(npc);
            }
}

bool CWorldMapManager2::OnMouseMove() {
    if (!m_dragging) return false;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    // The vertical difference is reversed because cursor y grows downwards and m_scrollY grows
    // upwards.
    Scroll(cx - m_dragStartX, m_dragStartY - cy);
    return true;
}

bool CWorldMapManager2::OnRButtonDown() {
    m_dragging = true;
    CUIControlBase::CursorPos(m_dragStartX, m_dragStartY);
    return false;
}

bool CWorldMapManager2::OnRButtonUp() {
    const bool was = m_dragging;
    m_dragging = false;
    return was;
}

void CWorldMapManager2::Update(float) {
    // The game keyboard's state, and only while the game window has the focus.
    if (plat::HasInputFocus()) ApplyKeys([](uint32_t vk) { return plat::AsyncKeyDown(vk); });
    // Runs after the keys, so the points are filtered with this frame's scroll.
    CollectNpcPoints();
}

void CWorldMapManager2::Activate() {
    CUIBase::Activate();
    CenterOnPlayer();
}

void CWorldMapManager2::SetRect(int x, int y, int, int) { MoveAndPlace(x, y); }

void CWorldMapManager2::Show() {
    if (s_imagesPending) {
        LoadQuarterImages();
        s_imagesPending = false;
    }
    // Alpha falls as fade rises: 0 gives 255, 0.5 gives 127. The value must stay within 0 to 1 for
    // the conversion to hold.
    const uint32_t colour = uint32_t((1.0f - fade) * 255.0f) << 24 | 0xFFFFFFu;
    const UIClipRect clip{m_viewLeft, m_viewTop, m_viewRight, m_viewBottom};
    // One column more than fits, because a scroll that is not a multiple of 128 uncovers part of
    // another on the right.
    const int columns = CeilQuarters(ViewWidth()) + 1;
    int row = std::max(0, m_scrollY / kQuarterPixels);
    // Rows go from the bottom of the view upwards. A height of 768 starts at n = 5, so row 0 is
    // drawn at y 640 when the scroll is 0. The last pass, n = -1, fills the strip that opens at
    // the top when the scroll is not a multiple of 128.
    for (int n = ViewHeight() / kQuarterPixels - (ViewHeight() % kQuarterPixels == 0 ? 1 : 0); n >= -1; --n, ++row)
        for (int i = 0; i < columns; ++i) {
            const ResHandle* image = GetQuarterImage(std::max(4, m_scrollX / kQuarterPixels) + i, row);
            if (!image) continue;
            // At scroll x 700 the first column is 5 and starts 60 pixels left of the view; the
            // clip rectangle cuts off that part.
            DrawImageClipped(i * kQuarterPixels + m_viewLeft - m_scrollX % kQuarterPixels,
                             m_scrollY % kQuarterPixels + n * kQuarterPixels + m_viewTop, kQuarterPixels, kQuarterPixels,
                             CUITextureMgr::TextureOfHandle(*image), 0, 0, fade, 0, &clip);
        }
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!batcher || !g_pNuvor3D || !g_pNuvor3D->GetCamera()) return;
    if (gfx::Texture* arrow = CUITextureMgr::TextureOfHandle(m_playerArrowTexture); arrow && g_pPlayerEntity) {
        const int x = m_viewLeft + int(g_pPlayerEntity->GetX() / float(kPixelUnits)) - m_scrollX - 8;
        const int y = m_scrollY + m_viewBottom - int(g_pPlayerEntity->GetZ() / float(kPixelUnits)) - 13;
        const int w = int(arrow->Width()), h = int(arrow->Height());
        batcher->DrawTextureRectColor(arrow, gfx::Rect{0, 0, w, h}, float(x), float(y), 2, colour,
                                      KavelMiniMap::KavelMapManager::CameraHeading(), 1.0f);
    }
    if (gfx::Texture* point = CUITextureMgr::TextureOfHandle(m_npcPointTexture)) {
        const int w = int(point->Width()), h = int(point->Height());
        for (const NpcInfo& npc : m_npcPoints) {
            // Worked out again from the world position, so markers stay aligned with the map if
            // the scroll has moved since the points were collected.
            const int x = m_viewLeft + int(npc.position.x / float(kPixelUnits)) - m_scrollX - 3;
            const int y = m_scrollY + m_viewBottom - int(npc.position.z / float(kPixelUnits)) - 3;
            batcher->DrawTextureRectColor(point, gfx::Rect{0, 0, w, h}, float(x), float(y), 2, colour, 0.0f, 1.0f);
        }
    }
}
