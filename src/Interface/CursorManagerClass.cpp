/*
 * Turns interface textures into window cursors and remembers which kind is showing. LoadCursors
 * fills the image handles; SetCursorKind and SetCursorTexture then read a texture's pixels, pass
 * them through SetDeviceCursor and record the new kind only once the window has accepted the
 * picture. m_enabled governs all of this: after one refusal by the window it stays false, and
 * later calls return without doing anything. The ground decal is switched along with the kind.
 */
#include "Interface/CursorManagerClass.h"

#include "Interface3/MainInterface/InterfaceServices.h"
#include "platform/Window.h"
#include "platform/gfx/RenderDevice.h"

#include <vector>

namespace {

// Interface image id of each cursor image (13 and 14 repeat 11 and 12; 16 is 15's picture).
constexpr int kImageIds[CursorManagerClass::kImageCount] = {61953, 61954, 61955, 61956, 61957, 61958,
                                                           61959, 61960, 61961, 61962, 61963, 61964,
                                                           61965, 61964, 61965, 61966, 61966};

// The texture's level 0 as ARGB words; false for a missing texture or one not of 32-bit pixels.
bool TexturePixels(const gfx::Texture* texture, std::vector<uint32_t>& argb, int& width, int& height) {
    if (!texture || texture->Levels() == 0 ||
        (texture->Format() != gfx::fmt::A8R8G8B8 && texture->Format() != gfx::fmt::X8R8G8B8))
        return false;
    width = int(texture->Width());
    height = int(texture->Height());
    const std::vector<uint8_t>& bytes = texture->LevelData(0);
    const size_t pitch = texture->LevelPitch(0);
    // The data must cover every row before it is read. Rows are pitch bytes apart, which may be
    // more than width * 4.
    if (width <= 0 || height <= 0 || pitch < size_t(width) * 4 || bytes.size() < pitch * size_t(height)) return false;
    // X8R8G8B8 has no meaningful alpha byte, so its pixels are made fully opaque.
    const uint32_t opaque = texture->Format() == gfx::fmt::X8R8G8B8 ? 0xFF000000u : 0;
    argb.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = bytes.data() + size_t(y) * pitch + size_t(x) * 4;
            argb[size_t(y) * size_t(width) + size_t(x)] =
                (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24) | opaque;
        }
    return true;
}

}  // namespace

// Indexed by image, not by kind: kinds 13 and 14 use the entries of images 11 and 12, both {16,
// 16}.
const CursorManagerClass::HotSpot CursorManagerClass::kHotSpots[kImageCount] = {
    {1, 1}, {0, 0}, {0, 0}, {3, 3}, {0, 0}, {0, 0}, {12, 12}, {16, 8}, {8, 16},
    {1, 1}, {12, 12}, {16, 16}, {16, 16}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
};

CursorManagerClass::CursorManagerClass(bool hardwareCursor) : m_enabled(hardwareCursor) {
    if (!m_enabled) return;
    // The images must be loaded before the first kind is set, because SetCursorKind reads their
    // handles.
    LoadCursors();
    SetCursorKind(1);
}

void CursorManagerClass::ShowHardwareCursor() { plat::MainWindow::ShowCursor(true); }

int CursorManagerClass::ImageOfKind(int kind) {
    if (kind == 13) return 11;
    if (kind == 14) return 12;
    return kind;
}

void CursorManagerClass::LoadCursors() {
    if (!m_enabled) return;
    CUITextureMgr* registry = CUITextureMgr::GetInstance();
    // Without a texture manager each handle is reset to an empty one.
    for (int i = 0; i < kImageCount; ++i) m_images[i] = registry ? registry->GetImageRef(kImageIds[i]) : ResHandle();
}

gfx::Texture* CursorManagerClass::GetImage(int index) const {
    if (!m_enabled || index < 0 || index >= kImageCount) return nullptr;
    return CUITextureMgr::TextureOfHandle(m_images[index]);
}

bool CursorManagerClass::SetDeviceCursor(const std::vector<uint32_t>& argb, int width, int height, int hotX, int hotY) {
    // Without a picture (no interface images loaded) the system arrow stands for the kind.
    if (argb.empty()) {
        plat::MainWindow::SetCursorImage({}, 0, 0, 0, 0);
        return true;
    }
    if (plat::MainWindow::SetCursorImage(argb, width, height, hotX, hotY)) return true;
    // A refused picture switches the manager off, so callers must not record the new kind after a
    // false result.
    m_enabled = false;
    return false;
}

void CursorManagerClass::SetCursorKind(int kind) {
    if (kind == m_kind || !m_enabled) return;
    const int image = ImageOfKind(kind);
    if (image < 0 || image >= kImageCount) return;
    ReleaseTextureCursor();
    const gfx::Texture* texture = CUITextureMgr::TextureOfHandle(m_images[image]);
    std::vector<uint32_t> argb;
    // Only a texture with unreadable pixels stops here. A missing one leaves argb empty, which
    // SetDeviceCursor answers with the system arrow, and the kind still changes.
    int width = 0, height = 0;
    // A picture that gives no pixels leaves the kind as it was.
    if (texture && !TexturePixels(texture, argb, width, height)) return;
    if (!SetDeviceCursor(argb, width, height, kHotSpots[image].x, kHotSpots[image].y)) return;
    ShowHardwareCursor();
    m_kind = kind;
    // Kinds 11 to 14 are the ground target ones; every other kind turns the decal off.
    m_groundDecal.SetEnabled(kind >= 11 && kind <= 14);
}

bool CursorManagerClass::SetCursorTexture(const ResHandle& texture) {
    if (!m_enabled || texture.IsNull()) return false;
    ReleaseTextureCursor();
    const gfx::Texture* picture = CUITextureMgr::TextureOfHandle(texture);
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    // Unlike in SetCursorKind, a missing texture fails here, so there is no fallback to the arrow.
    if (!TexturePixels(picture, argb, width, height) || !SetDeviceCursor(argb, width, height, 16, 16)) return false;
    m_textureCursor = texture;
    ShowHardwareCursor();
    // Kind 19 differs from every image kind, so the next SetCursorKind is not mistaken for a
    // repeat and replaces the picture.
    m_kind = kTextureKind;
    m_groundDecal.SetEnabled(false);
    return true;
}

void CursorManagerClass::Release() {
    if (!m_enabled) return;
    ReleaseTextureCursor();
    // The system cursor takes over before the image handles are dropped.
    plat::MainWindow::SetCursorImage({}, 0, 0, 0, 0);
    ShowHardwareCursor();
    for (ResHandle& image : m_images) image = ResHandle();
}
