#include "EngineLib/Src/render/NuvorImageTexture.h"

#include "EngineLib/Src/render/EmpImage.h"
#include "EngineLib/Src/render/NuvorDevice.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EngineLib/Src/render/PixelFormatTable.h"
#include "platform/gfx/TextureFile.h"

NuvorImageTexture::NuvorImageTexture(Nuvor3D* root, NuvorMultiRender* batcher) : m_root(root), m_batcher(batcher) {}

NuvorImageTexture::~NuvorImageTexture() {
    if (m_texture) {
        if (m_bits) m_texture->UnlockRect(0);
        m_texture->Release();
    }
}

bool NuvorImageTexture::LoadDds(const char* path) {
    gfx::RenderDevice* device = Device();
    gfx::Texture* texture = nullptr;
    if (!device || !path || gfx::Failed(gfx::CreateTextureFromFile(*device, path, &texture)) || !texture) return false;
    if (m_texture) {
        if (m_bits) m_texture->UnlockRect(0);
        m_texture->Release();
    }
    m_bits = nullptr;
    m_texture = texture;
    m_width = int32_t(texture->Width());
    m_height = int32_t(texture->Height());
    return true;
}

gfx::RenderDevice* NuvorImageTexture::Device() const {
    if (m_root && m_root->GetDevice()) return m_root->GetDevice()->GetD3DDevice();
    return g_pNuvorDevice ? g_pNuvorDevice->GetD3DDevice() : nullptr;
}

bool NuvorImageTexture::Create(int32_t width, int32_t height, int32_t flag) {
    gfx::RenderDevice* device = Device();
    if (!device || flag != 1 || width <= 0 || height <= 0 || width > int32_t(gfx::kMaxTextureSide) ||
        height > int32_t(gfx::kMaxTextureSide))
        return false;
    gfx::Texture* texture = nullptr;
    if (gfx::Failed(device->CreateTexture(uint32_t(width), uint32_t(height), 0, 0, gfx::fmt::A8R8G8B8,
                                          gfx::pool::Managed, &texture)) ||
        !texture)
        return false;
    if (m_texture) {
        if (m_bits) m_texture->UnlockRect(0);
        m_texture->Release();
    }
    m_bits = nullptr;
    m_texture = texture;
    m_width = width;
    m_height = height;
    m_pixelKind = pixcode::A8R8G8B8;
    return true;
}

bool NuvorImageTexture::Lock() {
    if (!m_texture || m_bits) return false;
    gfx::LockedRect rect;
    if (gfx::Failed(m_texture->LockRect(0, rect, 0))) return false;
    m_pitch = rect.pitch;
    m_bits = static_cast<uint8_t*>(rect.bits);
    return true;
}

bool NuvorImageTexture::Unlock() {
    if (!m_texture || !m_bits) return false;
    m_bits = nullptr;
    return gfx::Succeeded(m_texture->UnlockRect(0));
}

uint8_t* NuvorImageTexture::Address(int32_t x, int32_t y) const {
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height) return nullptr;
    const int32_t bytes = PixelFormatTable::Get(m_pixelKind).bytesPerPixel;
    // Kinds of one or three bytes have no addressed texel: their writes land on the first one.
    if (bytes != 2 && bytes != 4) return m_bits;
    return m_bits + ptrdiff_t(y) * m_pitch + ptrdiff_t(x) * bytes;
}

void NuvorImageTexture::SetPixel(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    if (uint8_t* pixel = Address(x, y)) WritePixel(m_pixelKind, pixel, red, green, blue, alpha);
}

bool NuvorImageTexture::ReadPixel(int32_t x, int32_t y, uint8_t& red, uint8_t& green, uint8_t& blue,
                                  uint8_t& alpha) const {
    const uint8_t* pixel = Address(x, y);
    if (!pixel || PixelFormatTable::Get(m_pixelKind).bytesPerPixel != 4) return false;
    blue = pixel[0];
    green = pixel[1];
    red = pixel[2];
    alpha = m_pixelKind == pixcode::A8R8G8B8 ? pixel[3] : 255;
    return true;
}

bool NuvorImageTexture::FilterLevels() {
    if (!m_texture || m_bits) return false;
    return gfx::Succeeded(gfx::FilterTexture(*m_texture, 0));
}

bool NuvorImageTexture::BuildFromImageMaps(const char* image, const char* alphaImage, const char* folder) {
    if (!m_root || !m_root->GetDevice() || !image) return false;
    const int32_t maxWidth = int32_t(m_root->GetDevice()->GetDeviceCaps().maxTextureWidth);
    EmpImage colour(m_root->GetBitmapPath(), maxWidth);
    std::string name = image;
    if (!colour.LoadFromFolder(folder, name)) return false;
    EmpImage alpha(m_root->GetBitmapPath(), maxWidth);
    std::string alphaName = alphaImage ? alphaImage : "";
    const bool hasAlpha = alphaImage && alpha.LoadFromFolder(folder, alphaName) && alpha.m_Width == colour.m_Width &&
                          alpha.m_Height == colour.m_Height;
    if (!Create(colour.m_Width, colour.m_Height, 1) || !Lock()) return false;
    for (int32_t y = 0; y < colour.m_Height; ++y) {
        const size_t row = size_t(y) * size_t(colour.m_Width) * 3;
        for (int32_t x = 0; x < colour.m_Width; ++x) {
            const uint8_t* bgr = colour.m_Data.data() + row + size_t(x) * 3;
            const int32_t a = hasAlpha ? alpha.m_Data[row + size_t(x) * 3 + 2] : 255;
            SetPixel(x, y, bgr[2], bgr[1], bgr[0], a);
        }
    }
    Unlock();
    FilterLevels();
    return true;
}
