#include "Interface/CursorManagerClass.h"

#include "Interface3/MainInterface/InterfaceServices.h"
#include "platform/Window.h"
#include "platform/gfx/RenderDevice.h"

#include <vector>

void CursorManagerClass::ShowHardwareCursor() { plat::MainWindow::ShowCursor(true); }

void CursorManagerClass::SetCursorKind(int kind) {
    m_cursorKind = kind;
    if (kind == 1 && !m_cursorTexture.IsNull()) {
        m_cursorTexture = ResHandle();
        plat::MainWindow::SetCursorImage({}, 0, 0, 0, 0);
    }
}

void CursorManagerClass::SetCursorTexture(const ResHandle& image) {
    if (image == m_cursorTexture) return;
    m_cursorTexture = image;
    const gfx::Texture* texture = CUITextureMgr::TextureOfHandle(image);
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    if (texture && texture->Levels() > 0 &&
        (texture->Format() == gfx::fmt::A8R8G8B8 || texture->Format() == gfx::fmt::X8R8G8B8)) {
        width = int(texture->Width());
        height = int(texture->Height());
        const std::vector<uint8_t>& bytes = texture->LevelData(0);
        const size_t pitch = texture->LevelPitch(0);
        if (pitch >= size_t(width) * 4 && bytes.size() >= pitch * size_t(height)) {
            const uint32_t opaque = texture->Format() == gfx::fmt::X8R8G8B8 ? 0xFF000000u : 0;
            argb.resize(size_t(width) * size_t(height));
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const uint8_t* p = bytes.data() + size_t(y) * pitch + size_t(x) * 4;
                    argb[size_t(y) * size_t(width) + size_t(x)] =
                        (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24) | opaque;
                }
        }
    }
    plat::MainWindow::SetCursorImage(argb, width, height, 0, 0);
}
