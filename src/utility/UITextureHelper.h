#pragma once
// Textures the game makes in memory, paints pixel by pixel (fills, copies, markers, circles) and
// draws: the mini map's layers and the movie textures. A CNuvorTextureNew is at once the game's
// texture and an engine texture resource.
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "platform/gfx/GfxTypes.h"

#include <cstdint>

namespace KavelTexHelper {

// Four floats in the order left, right, top, bottom.
struct FloatRect {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// The overlap of a and b: left/right are the inner pair; top/bottom (the third and fourth values)
// take the larger third and smaller fourth value. True only when both spans are positive.
bool IntersectRects(const FloatRect& a, const FloatRect& b, FloatRect& out);

class CINuvorTexture {
public:
    virtual ~CINuvorTexture() = default;
    // Releases the device texture without touching the engine's texture-memory total.
    virtual void ReleaseTexture() = 0;
    // Level 0, no flags; 1 without a device texture.
    virtual gfx::Result Lock(gfx::LockedRect& out) = 0;
    virtual gfx::Result Unlock() = 0;
    virtual uint32_t GetWidth() = 0;
    virtual uint32_t GetHeight() = 0;
    virtual int32_t GetFormat() = 0;
    virtual gfx::Texture* GetD3DTexture() = 0;
    virtual void Nop() = 0;
    virtual NuvorTexture2* GetNuvorTexture() = 0;
    // Queued on the 2D batcher in a colour (0xAARRGGBB); source null: the whole texture.
    virtual bool DrawColored(const gfx::Rect* source, float x, float y, int layer, uint32_t colour, float rotation,
                             float scale) = 0;
    // Drawn at once.
    virtual void DrawTransformed(const gfx::Rect* source, float x, float y, float rotation, float scale) {
        (void)source, (void)x, (void)y, (void)rotation, (void)scale;
    }
};

class CNuvorTextureNew : public CINuvorTexture, public NuvorTexture2 {
public:
    CNuvorTextureNew() = default;
    ~CNuvorTextureNew() override = default;

    void ReleaseTexture() override { NuvorTexture2::ReleaseTexture(); }
    gfx::Result Lock(gfx::LockedRect& out) override;
    gfx::Result Unlock() override;
    uint32_t GetWidth() override { return uint32_t(NuvorTexture2::GetWidth()); }
    uint32_t GetHeight() override { return uint32_t(NuvorTexture2::GetHeight()); }
    int32_t GetFormat() override { return GetPixelFormat(); }
    gfx::Texture* GetD3DTexture() override { return GetTexture(); }
    void Nop() override {}
    NuvorTexture2* GetNuvorTexture() override { return this; }
    bool DrawColored(const gfx::Rect* source, float x, float y, int layer, uint32_t colour, float rotation,
                     float scale) override;
    void DrawTransformed(const gfx::Rect* source, float x, float y, float rotation, float scale) override;

    // 8, 16, 24 or 32 from the engine pixel-format code.
    int GetBitsPerPixel() const;
    static int BitsPerPixelOfCode(int code);
    bool IsLocked() const { return m_locked; }

    // Every pixel's bytes in memory order r, q, p, s (A8R8G8B8: red p, green q, blue r, alpha s).
    bool Fill(int p, int q, int r, int s);
    // The size of rect taken from the source's top-left (shifted by what falls left of or above 0)
    // to (x, y), clipped to this texture.
    bool CopyRect(float x, float y, const FloatRect& rect, NuvorTexture2* source);
    bool CopyTexture(float x, float y, NuvorTexture2* source);
    bool CopyHelperRect(float x, float y, const FloatRect& rect, CINuvorTexture* source);
    // Into a texture the caller holds locked: a 2 x 2 dot and a ring.
    bool DrawMarker(const gfx::LockedRect& locked, float x, float y, float radius, uint32_t dotColour,
                    uint32_t ringColour);
    // The disc (distance <= radius) over area and a ring one pixel out; the last column and row stay.
    bool FillCircle(float x, float y, float radius, const FloatRect& area, uint32_t fillColour, uint32_t ringColour);
    bool FillOutsideCircle(float x, float y, float radius, const FloatRect& area, uint32_t colour);

private:
    bool m_locked = false;
};

// A 32-bit texture of the given device format in memory, cleared to opaque black; none without the
// engine root, reported when the device cannot make it.
CNuvorTextureNew* CreateTexture(int width, int height, int format);
// Writes a pixel of a locked 32-bit texture when (x, y) lies inside width x height.
void SetPixel(const gfx::LockedRect& locked, uint32_t width, uint32_t height, int x, int y, uint32_t colour);
// A circle outline; every point through SetPixel's bounds test.
void DrawCircle(const gfx::LockedRect& locked, uint32_t width, uint32_t height, int cx, int cy, int radius,
                uint32_t colour);

}  // namespace KavelTexHelper
