/*
 * Creates textures in memory, paints them through a lock on level 0 and hands them to the 2D
 * batcher for drawing. CreateTexture makes the object and blackens it; after that Fill, CopyRect
 * and the two circle fills lock and unlock the texture themselves, while DrawMarker expects a lock
 * the caller already holds. The circle and marker painters put their pixels down through SetPixel,
 * whose bounds test lets them run over the edges without clipping first. CopyTexture and
 * CopyHelperRect only prepare arguments for CopyRect.
 */
#include "utility/UITextureHelper.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace KavelTexHelper {

namespace {

const char* const kModule = "utility/UITextureHelper";

// The pitch is in bytes and x in pixels, so the row is found on a byte pointer and x is added only
// after the cast to 32-bit pixels.
uint32_t* PixelAt(const gfx::LockedRect& locked, int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + ptrdiff_t(y) * locked.pitch) + x;
}

gfx::Rect SourceOf(const gfx::Rect* source, const NuvorTexture2& texture) {
    // The whole texture is named by its last column and row: 256 x 256 gives 0, 0, 255, 255.
    return source ? *source : gfx::Rect{0, 0, texture.GetWidth() - 1, texture.GetHeight() - 1};
}

}  // namespace

bool IntersectRects(const FloatRect& a, const FloatRect& b, FloatRect& out) {
    out.left = std::max(a.left, b.left);
    out.right = std::min(a.right, b.right);
    // Without a horizontal overlap the top and bottom of out are left as they were, so out is
    // meaningful only when the answer is true.
    if (out.right > out.left) {
        out.top = std::max(a.top, b.top);
        out.bottom = std::min(a.bottom, b.bottom);
    }
    return out.right - out.left > 0 && out.bottom - out.top > 0;
}

gfx::Result CNuvorTextureNew::Lock(gfx::LockedRect& out) {
    gfx::Texture* texture = GetTexture();
    if (!texture) return 1;
    const gfx::Result hr = texture->LockRect(0, out, 0);
    // Only a successful lock sets the flag, which DrawMarker later takes as proof that it may
    // write.
    if (gfx::Succeeded(hr)) m_locked = true;
    return hr;
}

gfx::Result CNuvorTextureNew::Unlock() {
    // The flag falls before the texture is looked at, so it is cleared even when there is none to
    // unlock.
    m_locked = false;
    gfx::Texture* texture = GetTexture();
    if (!texture) return 1;
    return texture->UnlockRect(0);
}

bool CNuvorTextureNew::DrawColored(const gfx::Rect* source, float x, float y, int layer, uint32_t colour,
                                   float rotation, float scale) {
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!g_pNuvor3D || !batcher || !GetTexture()) return false;
    // The position is truncated to whole pixels, toward zero: 10.7 draws at 10 and -0.5 at 0.
    batcher->DrawTextureRectColor(GetTexture(), SourceOf(source, *this), float(int(x)), float(int(y)), layer, colour,
                                  rotation, scale);
    return true;
}

void CNuvorTextureNew::DrawTransformed(const gfx::Rect* source, float x, float y, float rotation, float scale) {
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!g_pNuvor3D || !batcher) return;
    const gfx::Rect r = SourceOf(source, *this);
    batcher->DrawTextureRectNow(this, &r, int(x), int(y), rotation, scale);
}

// Codes outside 3 to 19 fall through to 8, so Fill, which demands 32, refuses them.
int CNuvorTextureNew::BitsPerPixelOfCode(int code) {
    if (code >= 3 && code <= 8) return 16;
    if (code >= 9 && code <= 11) return 24;
    if (code >= 12 && code <= 19) return 32;
    return 8;
}

int CNuvorTextureNew::GetBitsPerPixel() const { return BitsPerPixelOfCode(GetPixelFormat()); }

bool CNuvorTextureNew::Fill(int p, int q, int r, int s) {
    if (GetBitsPerPixel() != 32) return false;
    gfx::LockedRect locked;
    if (gfx::Failed(Lock(locked))) return false;
    // Fill(255, 0, 0, 255) stores the bytes 0, 0, 255, 255, which is 0xFFFF0000 as a little-endian
    // A8R8G8B8 pixel: opaque red.
    const uint8_t bytes[4] = {uint8_t(r), uint8_t(q), uint8_t(p), uint8_t(s)};
    const int w = NuvorTexture2::GetWidth(), h = NuvorTexture2::GetHeight();
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by the pitch, since a locked row can be longer than 4 * w bytes.
        uint8_t* row = static_cast<uint8_t*>(locked.bits) + ptrdiff_t(y) * locked.pitch;
        for (int x = 0; x < w; ++x) std::memcpy(row + 4 * x, bytes, 4);
    }
    Unlock();
    return true;
}

// The rectangle gives only a size: its left and top do not choose where reading starts in the
// source. The wanted place is clipped against this texture, the part lost at the left and top
// becomes an offset into the source, and the remaining block is copied row by row. Both textures
// need the same format code, because bytes are moved without conversion.
bool CNuvorTextureNew::CopyRect(float x, float y, const FloatRect& r, NuvorTexture2* source) {
    if (!source || source->GetPixelFormat() != GetPixelFormat() || !source->GetTexture() || !GetTexture()) return false;
    // Both must really hold pixels of the width the code names (a compressed file never copies).
    const int bytes = GetBitsPerPixel() / 8;
    if (gfx::fmt::BytesPerPixel(source->GetTexture()->Format()) != uint32_t(bytes) ||
        gfx::fmt::BytesPerPixel(GetTexture()->Format()) != uint32_t(bytes))
        return false;
    const FloatRect wanted{x, x + r.right - r.left, y, y + r.bottom - r.top};
    const FloatRect bounds{0, float(NuvorTexture2::GetWidth()), 0, float(NuvorTexture2::GetHeight())};
    FloatRect v;
    if (!IntersectRects(wanted, bounds, v)) return false;
    // With x = -10 and a 50 wide rectangle on a 100 wide target, the wanted span -10 to 40 is
    // clipped to 0 to 40 and ox is 10, so source columns 10 to 49 land in columns 0 to 39.
    const int ox = x < 0 ? int(std::fabs(x)) : 0, oy = y < 0 ? int(std::fabs(y)) : 0;
    const int left = int(v.left), top = int(v.top);
    // The block never reads past the source's own pixels.
    const int width = std::min(int(v.right) - left, source->GetWidth() - ox);
    const int height = std::min(int(v.bottom) - top, source->GetHeight() - oy);
    if (width <= 0 || height <= 0) return false;
    gfx::LockedRect from, to;
    if (source->GetTexture()->LockRect(0, from, gfx::lock::ReadOnly) != gfx::result::Ok) return false;
    // The source is already locked at this point, so a failed target lock has to release it before
    // leaving.
    if (gfx::Failed(Lock(to))) {
        source->GetTexture()->UnlockRect(0);
        return false;
    }
    for (int i = 0; i < height; ++i) {
        const uint8_t* src = static_cast<const uint8_t*>(from.bits) + ptrdiff_t(oy + i) * from.pitch + ox * bytes;
        uint8_t* dst = static_cast<uint8_t*>(to.bits) + ptrdiff_t(top + i) * to.pitch + left * bytes;
        std::memcpy(dst, src, size_t(width) * size_t(bytes));
    }
    Unlock();
    source->GetTexture()->UnlockRect(0);
    return true;
}

bool CNuvorTextureNew::CopyTexture(float x, float y, NuvorTexture2* source) {
    if (!source) return false;
    return CopyRect(x, y, FloatRect{0, float(source->GetWidth()), 0, float(source->GetHeight())}, source);
}

bool CNuvorTextureNew::CopyHelperRect(float x, float y, const FloatRect& rect, CINuvorTexture* source) {
    if (!source) return false;
    return CopyRect(x, y, rect, source->GetNuvorTexture());
}

bool CNuvorTextureNew::DrawMarker(const gfx::LockedRect& locked, float x, float y, float radius, uint32_t dotColour,
                                  uint32_t ringColour) {
    // The flag belongs to this texture, so the rectangle passed in has to come from this texture's
    // own Lock.
    if (!m_locked) return false;
    const uint32_t w = uint32_t(NuvorTexture2::GetWidth()), h = uint32_t(NuvorTexture2::GetHeight());
    const int px = int(x), py = int(y);
    // The dot grows right and down from the truncated position, while the ring is centred on its
    // first pixel.
    SetPixel(locked, w, h, px, py, dotColour);
    SetPixel(locked, w, h, px + 1, py + 1, dotColour);
    SetPixel(locked, w, h, px, py + 1, dotColour);
    SetPixel(locked, w, h, px + 1, py, dotColour);
    DrawCircle(locked, w, h, px, py, int(radius), ringColour);
    return true;
}

bool CNuvorTextureNew::FillCircle(float x, float y, float radius, const FloatRect& area, uint32_t fillColour,
                                  uint32_t ringColour) {
    gfx::LockedRect locked;
    if (gfx::Failed(Lock(locked))) return false;
    const uint32_t w = uint32_t(NuvorTexture2::GetWidth()) - 1, h = uint32_t(NuvorTexture2::GetHeight()) - 1;
    // The walk starts one pixel before the area and stops before its far edge: an area from 10 to
    // 20 visits 9 to 19. A start of -1 is harmless, as SetPixel drops it.
    for (int py = int(area.top - 1); float(py) < area.bottom; ++py)
        for (int px = int(area.left - 1); float(px) < area.right; ++px)
            if (std::sqrt(double(x - px) * (x - px) + double(y - py) * (y - py)) <= radius)
                SetPixel(locked, w, h, px, py, fillColour);
    // A radius of 5 gets its ring at 6. The ring is bounded by the texture only, so it can leave
    // the area.
    DrawCircle(locked, w, h, int(x), int(y), int(radius + 1), ringColour);
    Unlock();
    return true;
}

bool CNuvorTextureNew::FillOutsideCircle(float x, float y, float radius, const FloatRect& area, uint32_t colour) {
    gfx::LockedRect locked;
    if (gfx::Failed(Lock(locked))) return false;
    const uint32_t w = uint32_t(NuvorTexture2::GetWidth()) - 1, h = uint32_t(NuvorTexture2::GetHeight()) - 1;
    // Same walk as FillCircle with the test turned round: pixels exactly at the radius belong to
    // the disc and keep their colour.
    for (int py = int(area.top - 1); float(py) < area.bottom; ++py)
        for (int px = int(area.left - 1); float(px) < area.right; ++px)
            if (std::sqrt(double(x - px) * (x - px) + double(y - py) * (y - py)) > radius)
                SetPixel(locked, w, h, px, py, colour);
    Unlock();
    return true;
}

CNuvorTextureNew* CreateTexture(int width, int height, int format) {
    if (!g_pNuvor3D) return nullptr;
    auto* texture = new CNuvorTextureNew();
    texture->SetOwner(g_pNuvor3D, NuvorMultiRender::GetInstance());
    // On failure the half-made object is reported and deleted here; on success the caller gets the
    // pointer.
    if (!texture->CreateEmpty(width, height, 1, uint32_t(format))) {
        NuvorException(10, "Can't Create NuvorTexture2 CreateIn!!", "no function info", kModule, 0);
        delete texture;
        return nullptr;
    }
    texture->Fill(0, 0, 0, 255);
    return texture;
}

void SetPixel(const gfx::LockedRect& locked, uint32_t width, uint32_t height, int x, int y, uint32_t colour) {
    // Points outside are dropped silently; DrawCircle relies on this for circles that cross an
    // edge.
    if (x < 0 || y < 0 || uint32_t(x) >= width || uint32_t(y) >= height || !locked.bits) return;
    *PixelAt(locked, x, y) = colour;
}

// Walks one eighth of the circle, from x = 0 until x meets y, and mirrors each point into the
// other eighths. The step of y found for one column is applied in the next. Radius 5 visits (0,5),
// (1,5), (2,4), (3,4) and ends at (4,4); radius 0 colours just the centre.
void DrawCircle(const gfx::LockedRect& locked, uint32_t width, uint32_t height, int cx, int cy, int radius,
                uint32_t colour) {
    // From radius 6 on, the bias lets points lie about a quarter pixel outside before y steps
    // down: radius 10 compares x * x + y * y with 105, not 100.
    const int bias = radius >= 6 ? radius / 2 : 0;
    int x = 0, y = radius, pending = 0;
    do {
        // On the axes the mirrored points coincide, so four writes do instead of eight.
        if (x == 0) {
            SetPixel(locked, width, height, cx, cy + y, colour);
            SetPixel(locked, width, height, cx, cy - y, colour);
            SetPixel(locked, width, height, cx + y, cy, colour);
            SetPixel(locked, width, height, cx - y, cy, colour);
        } else {
            for (int sx : {-1, 1})
                for (int sy : {-1, 1}) {
                    SetPixel(locked, width, height, cx + sx * x, cy + sy * y, colour);
                    SetPixel(locked, width, height, cx + sx * y, cy + sy * x, colour);
                }
        }
        ++x;
        y += pending;
        pending = bias + radius * radius - x * x - y * y < 0 ? -1 : 0;
    } while (x < y);
    // The loop stops before drawing a point with x equal to y, so the four diagonal points are
    // added here. When x has passed y, the mirrored writes have covered the gap already.
    if (x == y)
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) SetPixel(locked, width, height, cx + sx * x, cy + sy * y, colour);
}

}  // namespace KavelTexHelper
