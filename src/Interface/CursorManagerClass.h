#pragma once
// The game's mouse cursors as hardware cursors: 17 images made from interface textures, each with
// its hot spot, chosen by a cursor kind (normal, attack, pick up, resize, ground target in or out of
// range, force attack), plus a cursor made from any texture (the icon being dragged). It also owns
// the ground decal that shows the target area of ground-targeted skills. Rebuilt after a device
// reset.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "app/base/Singleton.h"
#include "effectengine/KavelTerrainDecalPlane.h"

#include <cstdint>
#include <vector>

namespace gfx { class Texture; }

class CursorManagerClass : public Singleton<CursorManagerClass> {
public:
    static constexpr int kImageCount = 17;
    static constexpr int kNoKind = 18;       // right after construction
    static constexpr int kTextureKind = 19;  // while a texture cursor is shown
    static constexpr int kFirstImageId = 61953;

    // hardwareCursor: the device can show hardware cursors; when it can, the images are loaded and
    // the normal cursor (kind 1) is set.
    explicit CursorManagerClass(bool hardwareCursor = true);
    virtual ~CursorManagerClass() = default;

    // Enabled: the device supports hardware cursors and no cursor call has failed.
    bool UsesHardwareCursor() const { return m_enabled; }
    // Shows the system cursor over the main window.
    void ShowHardwareCursor();
    void LoadCursors();
    // Nothing when the kind is the current one or the manager is disabled.
    void SetCursorKind(int kind);
    int GetCursorKind() const { return m_kind; }
    // The texture's picture as the cursor with hot spot (16, 16); kind 19 on success.
    bool SetCursorTexture(const ResHandle& texture);
    const ResHandle& GetCursorTexture() const { return m_textureCursor; }
    // The texture of image 0-16 while enabled, else null.
    gfx::Texture* GetImage(int index) const;
    const ResHandle& GetImageRef(int index) const { return m_images[index]; }
    bool IsGroundTargetInRange() const { return m_kind == 11 || m_kind == 13; }
    bool IsGroundTargetOutOfRange() const { return m_kind == 12 || m_kind == 14; }
    KavelTerrainDecalPlane& GetGroundDecal() { return m_groundDecal; }
    // Gives back what the cursors hold (before a device reset and at shutdown): the system cursor
    // returns.
    void Release();
    // The image a kind shows: 11 and 13 share image 11, 12 and 14 image 12.
    static int ImageOfKind(int kind);

private:
    struct HotSpot {
        int x, y;
    };
    static const HotSpot kHotSpots[kImageCount];
    // Hands the picture to the window as its cursor; false disables the manager for good.
    bool SetDeviceCursor(const std::vector<uint32_t>& argb, int width, int height, int hotX, int hotY);
    void ReleaseTextureCursor() { m_textureCursor = ResHandle(); }

    int m_kind = kNoKind;
    ResHandle m_images[kImageCount];
    bool m_enabled = false;
    ResHandle m_textureCursor;
    KavelTerrainDecalPlane m_groundDecal;
};
