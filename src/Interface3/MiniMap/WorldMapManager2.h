#pragma once
// Window 300: a full-screen viewer of the quarter-tile pictures of map tiles 1-3 x 0-3 with the
// player arrow and the non-player characters, scrolled by a right-button drag or by keys. Made only
// with content switch 105, which no service turns on.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "EntityManager/NpcInfoManager.h"
#include "Interface/UIBase.h"

#include <vector>

class CUIMgr;

class CWorldMapManager2 : public CUIBase {
public:
    static constexpr int kWindowId = 300;
    static constexpr int kImageCount = 1024;
    static constexpr int kPixelUnits = 512;  // world units a viewer pixel
    static constexpr int kQuarterPixels = 128;
    static constexpr int kWorldPixels = 2048;

    CWorldMapManager2(CUIMgr* manager, int x, int y, int width, int height);
    CUIMgr* GetManager() const { return m_manager; }

    void Scroll(int dx, int dy);
    void CenterOnPlayer();
    // The picture of quarter column qx and row qy; null outside 4..15 x 0..19 or when not loaded.
    const ResHandle* GetQuarterImage(int qx, int qy) const;
    void LoadQuarterImages();
    void CollectNpcPoints();
    // The key rules of one frame; down(vk) tells whether a key is held or was pressed.
    template <class KeyDown> void ApplyKeys(KeyDown down);

    int GetScrollX() const { return m_scrollX; }
    int GetScrollY() const { return m_scrollY; }
    static int GetScrollSpeed() { return s_scrollSpeed; }
    static void SetScrollSpeed(int speed) { s_scrollSpeed = speed; }
    const std::vector<NpcInfo>& GetNpcPoints() const { return m_npcPoints; }
    void SetViewArea(int left, int top, int right, int bottom);

    bool OnLButtonDown() override { return false; }
    bool OnLButtonUp() override { return false; }
    bool OnLButtonDblClk() override { return false; }
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void SetRect(int x, int y, int width, int height) override;

    float fade = 0.0f;

private:
    int ViewWidth() const { return m_viewRight - m_viewLeft; }
    int ViewHeight() const { return m_viewBottom - m_viewTop; }

    CUIMgr* m_manager;
    int m_viewLeft = 0, m_viewTop = 0, m_viewRight = 0, m_viewBottom = 0;
    std::vector<ResHandle> m_quarterImages;
    ResHandle m_playerArrowTexture, m_npcPointTexture;
    bool m_dragging = false;
    int m_dragStartX = 0, m_dragStartY = 0;
    int m_scrollX = 512, m_scrollY = 0;
    std::vector<NpcInfo> m_npcPoints;
    static bool s_imagesPending;
    static int s_scrollSpeed;
};

template <class KeyDown> void CWorldMapManager2::ApplyKeys(KeyDown down) {
    constexpr uint32_t kAdd = 0x6B, kSubtract = 0x6D, kHome = 0x24, kEnd = 0x23, kDelete = 0x2E, kPageDown = 0x22,
                       kSpace = 0x20;
    if (down(kAdd)) ++s_scrollSpeed;
    if (down(kSubtract) && s_scrollSpeed > 1) --s_scrollSpeed;
    if (down(kHome)) Scroll(0, s_scrollSpeed);
    if (down(kEnd)) Scroll(0, -s_scrollSpeed);
    if (down(kDelete)) Scroll(-s_scrollSpeed, 0);
    if (down(kPageDown)) Scroll(s_scrollSpeed, 0);
    if (down(kSpace)) {
        m_scrollX = 512;
        m_scrollY = 0;
        s_scrollSpeed = 1;
    }
}
