/*
 * Holds one texture, filled from image maps, raw pixels or texture files, and gives access to its
 * texels while its top level is locked. The builders that paint follow one path: create the
 * texture, Lock, SetPixel for each texel, Unlock, then FilterLevels to derive the smaller levels.
 * A non-null m_bits means the texture is locked, and m_pixelKind tells the texel methods how to
 * read and write the bytes. The qtx methods store the texture as DDS data under a different
 * three-byte mark.
 */
#include "EngineLib/Src/render/NuvorImageTexture.h"

#include "EngineLib/Src/render/EmpImage.h"
#include "EngineLib/Src/render/NuvorDevice.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EngineLib/Src/render/PixelFormatTable.h"
#include "app/base/BugReport.h"
#include "app/base/StringFormat.h"
#include "app/base/TamFileSystem.h"
#include "platform/FileSystem.h"
#include "platform/MappedFile.h"
#include "platform/MessageBox.h"
#include "platform/gfx/TextureFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// The path's drive, folder and name with the given extension in place of its own.
std::string WithExtension(const char* path, const char* extension) {
    std::string name = path ? path : "";
    // A dot counts as an extension only after the last slash, so "maps.v2\hill" becomes
    // "maps.v2\hill.dds" and keeps its folder name whole.
    const size_t slash = name.find_last_of("\\/");
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
    return name + extension;
}

}  // namespace

NuvorImageTexture::NuvorImageTexture(Nuvor3D* root, NuvorMultiRender* batcher) : m_root(root), m_batcher(batcher) {}

NuvorImageTexture::~NuvorImageTexture() {
    if (m_texture) {
        // A lock still open is ended before the reference is given up.
        if (m_bits) m_texture->UnlockRect(0);
        m_texture->Release();
    }
}

bool NuvorImageTexture::LoadDds(const char* path) {
    gfx::RenderDevice* device = Device();
    gfx::Texture* texture = nullptr;
    if (!device || !path) return false;
    const std::string name = WithExtension(path, ".dds");
    if (gfx::Failed(gfx::CreateTextureFromFile(*device, name.c_str(), &texture)) || !texture) return false;
    // The old texture goes only once the new one has loaded, so a failed load leaves the object as
    // it was.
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
    // The global device serves only when the root is missing or has no device of its own.
    if (m_root && m_root->GetDevice()) return m_root->GetDevice()->GetD3DDevice();
    return g_pNuvorDevice ? g_pNuvorDevice->GetD3DDevice() : nullptr;
}

bool NuvorImageTexture::Create(int32_t width, int32_t height, int32_t flag) {
    gfx::RenderDevice* device = Device();
    // Only flag 1 is accepted. Sizes are checked as signed values first, because a negative one
    // would turn huge in the unsigned cast below.
    if (!device || flag != 1 || width <= 0 || height <= 0 || width > int32_t(gfx::kMaxTextureSide) ||
        height > int32_t(gfx::kMaxTextureSide))
        return false;
    gfx::Texture* texture = nullptr;
    if (gfx::Failed(device->CreateTexture(uint32_t(width), uint32_t(height), 0, 0, gfx::fmt::A8R8G8B8,
                                          gfx::pool::Managed, &texture)) ||
        !texture)
        return false;
    Adopt(texture, width, height);
    m_pixelKind = pixcode::A8R8G8B8;
    return true;
}

bool NuvorImageTexture::Lock() {
    // A second Lock fails instead of nesting. The pointer and pitch taken here hold until Unlock.
    if (!m_texture || m_bits) return false;
    gfx::LockedRect rect;
    if (gfx::Failed(m_texture->LockRect(0, rect, 0))) return false;
    m_pitch = rect.pitch;
    m_bits = static_cast<uint8_t*>(rect.bits);
    return true;
}

bool NuvorImageTexture::Unlock() {
    if (!m_texture || !m_bits) return false;
    // Cleared before the unlock call, so even when that fails, Address gives null and no stale
    // pointer is written through.
    m_bits = nullptr;
    return gfx::Succeeded(m_texture->UnlockRect(0));
}

uint8_t* NuvorImageTexture::Address(int32_t x, int32_t y) const {
    // Null when not locked or outside the texture, which makes SetPixel do nothing there.
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height) return nullptr;
    const int32_t bytes = PixelFormatTable::Get(m_pixelKind).bytesPerPixel;
    // Kinds of one or three bytes have no addressed texel: their writes land on the first one.
    if (bytes != 2 && bytes != 4) return m_bits;
    // Rows are stepped by the pitch, which may exceed the width in bytes: with pitch 1024 and four
    // bytes per texel, (3, 2) lies at 2 * 1024 + 3 * 4 = 2060.
    return m_bits + ptrdiff_t(y) * m_pitch + ptrdiff_t(x) * bytes;
}

void NuvorImageTexture::SetPixel(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    if (uint8_t* pixel = Address(x, y)) WritePixel(m_pixelKind, pixel, red, green, blue, alpha);
}

bool NuvorImageTexture::ReadPixel(int32_t x, int32_t y, uint8_t& red, uint8_t& green, uint8_t& blue,
                                  uint8_t& alpha) const {
    const uint8_t* pixel = Address(x, y);
    // Only four-byte kinds are read. On false the outputs keep the caller's values.
    if (!pixel || PixelFormatTable::Get(m_pixelKind).bytesPerPixel != 4) return false;
    blue = pixel[0];
    green = pixel[1];
    red = pixel[2];
    // Kinds other than A8R8G8B8 have no alpha to report and read as opaque.
    alpha = m_pixelKind == pixcode::A8R8G8B8 ? pixel[3] : 255;
    return true;
}

bool NuvorImageTexture::FilterLevels() {
    // The texture must be unlocked first, so builders call Unlock before this. Level 0 is the
    // source for the levels below it.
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
    // The alpha map is optional: if it is not given, does not load or differs in size, the texture
    // is built opaque. BuildPair, by contrast, fails on unequal sizes.
    const bool hasAlpha = alphaImage && alpha.LoadFromFolder(folder, alphaName) && alpha.m_Width == colour.m_Width &&
                          alpha.m_Height == colour.m_Height;
    if (!Create(colour.m_Width, colour.m_Height, 1) || !Lock()) return false;
    for (int32_t y = 0; y < colour.m_Height; ++y) {
        // Rows are packed, three bytes a pixel in blue, green, red order: in an image 4 wide,
        // pixel (2, 1) starts at 12 + 6 = 18.
        const size_t row = size_t(y) * size_t(colour.m_Width) * 3;
        for (int32_t x = 0; x < colour.m_Width; ++x) {
            const uint8_t* bgr = colour.m_Data.data() + row + size_t(x) * 3;
            // Byte 2, the red of the alpha map, serves as the alpha.
            const int32_t a = hasAlpha ? alpha.m_Data[row + size_t(x) * 3 + 2] : 255;
            SetPixel(x, y, bgr[2], bgr[1], bgr[0], a);
        }
    }
    Unlock();
    FilterLevels();
    return true;
}

// ---------------------------------------------------------------- builders

bool NuvorImageTexture::Adopt(gfx::Texture* texture, int32_t width, int32_t height) {
    // Takes over the caller's reference without adding one. Null is refused and the current
    // texture stays. The pixel kind is not touched here, so a caller that knows the format sets it
    // after this returns.
    if (!texture) return false;
    if (m_texture) {
        if (m_bits) m_texture->UnlockRect(0);
        m_texture->Release();
    }
    m_bits = nullptr;
    m_texture = texture;
    m_width = width;
    m_height = height;
    return true;
}

bool NuvorImageTexture::MakeTexture(int32_t width, int32_t height, uint32_t levels) {
    gfx::RenderDevice* device = Device();
    // Any failure here or in the creation below returns before Adopt, so the current texture
    // survives.
    if (!device || width <= 0 || height <= 0 || width > int32_t(gfx::kMaxTextureSide) ||
        height > int32_t(gfx::kMaxTextureSide))
        return false;
    gfx::Texture* texture = nullptr;
    if (gfx::Failed(gfx::CreateTexture(*device, uint32_t(width), uint32_t(height), levels, 0, gfx::fmt::A8R8G8B8,
                                       gfx::pool::Managed, &texture)))
        return false;
    return Adopt(texture, width, height);
}

bool NuvorImageTexture::CreateEmpty(int32_t width, int32_t height, int32_t mipLevels) {
    // Negative counts become 0, which in Direct3D asks for the full chain of levels.
    if (!MakeTexture(width, height, uint32_t(std::max(0, mipLevels)))) return false;
    // SaveQtx reads m_kind to choose a compression: 1 is written as DXT1, other values as DXT3.
    m_kind = 3;
    m_pixelKind = pixcode::A8R8G8B8;
    return true;
}

bool NuvorImageTexture::CreateEmptySingle(int32_t width, int32_t height, int32_t mipLevels) {
    // At least 1, because 0 would ask for the full chain. A larger count is passed on as it is.
    if (!MakeTexture(width, height, uint32_t(std::max(1, mipLevels)))) return false;
    m_kind = 2;
    m_pixelKind = pixcode::A8R8G8B8;
    return true;
}

bool NuvorImageTexture::IsPowerOfTwoSize(int32_t width, int32_t height) {
    // A power of two has a single bit set, so v & (v - 1) is 0: 256 & 255 gives 0, while 96 & 95
    // gives 64 and is refused. The range is 1 to 1024.
    const auto ok = [](int32_t v) { return v >= 1 && v <= 1024 && (v & (v - 1)) == 0; };
    return ok(width) && ok(height);
}

bool NuvorImageTexture::CreateFromRgb(const uint8_t* pixels, int32_t width, int32_t height) {
    // The source must hold width * height * 3 bytes, packed without row padding and in blue,
    // green, red order despite the method's name.
    if (!pixels || !MakeTexture(width, height, 0)) return false;
    m_kind = 1;
    m_pixelKind = pixcode::A8R8G8B8;
    // By now the previous texture has been released, so a failed lock leaves the new, unpainted
    // one in place.
    if (!Lock()) return false;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = pixels + (size_t(x) + size_t(y) * size_t(width)) * 3;
            SetPixel(x, y, p[2], p[1], p[0], 255);
        }
    Unlock();
    FilterLevels();
    return true;
}

namespace {

std::unique_ptr<EmpImage> NewImage(Nuvor3D* root) {
    // Needs the root's own device for the width limit. The global device that Device() falls back
    // on is not considered, so the image loaders fail without a root.
    if (!root || !root->GetDevice()) return nullptr;
    return std::make_unique<EmpImage>(root->GetBitmapPath(), int32_t(root->GetDevice()->GetDeviceCaps().maxTextureWidth));
}

}  // namespace

bool NuvorImageTexture::CreateFromEmp(const char* name, const char* folder) {
    std::unique_ptr<EmpImage> image = NewImage(m_root);
    std::string file = name ? name : "";
    if (!image || !image->LoadFromFolder(folder, file)) return false;
    return CreateFromRgb(image->m_Data.data(), image->m_Width, image->m_Height);
}

bool NuvorImageTexture::CreateFromEmpPath(const char* path) {
    std::unique_ptr<EmpImage> image = NewImage(m_root);
    if (!image || !path || !image->Load(path)) return false;
    return CreateFromRgb(image->m_Data.data(), image->m_Width, image->m_Height);
}

bool NuvorImageTexture::BuildPair(EmpImage& colour, EmpImage& alpha, const std::string& colourName,
                                  const std::string& alphaName, bool single, int32_t mipLevels) {
    // Unequal maps cannot be paired: the box is shown and this build fails (the game goes on).
    if (colour.m_Width != alpha.m_Width) {
        plat::ShowMessageBox(StringFormat(" %s ,%s width dismatch \n", colourName.c_str(), alphaName.c_str()),
                             "textureloading", 0);
        return false;
    }
    if (colour.m_Height != alpha.m_Height) {
        plat::ShowMessageBox(StringFormat(" %s ,%s height dismatch \n", colourName.c_str(), alphaName.c_str()),
                             "textureloading", 0);
        return false;
    }
    const int32_t w = colour.m_Width, h = colour.m_Height;
    // Only a warning: after the box the build goes on with the size as it is.
    if (!IsPowerOfTwoSize(w, h))
        plat::ShowMessageBox(StringFormat("%s %d ,%d width height not good \n", colourName.c_str(), w, h),
                             "textureloading", 0);
    // The single form has one level and ignores mipLevels.
    if (!(single ? CreateEmptySingle(w, h, 1) : CreateEmpty(w, h, mipLevels)) || !Lock()) return false;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const size_t at = (size_t(y) * size_t(w) + size_t(x)) * 3;
            SetPixel(x, y, colour.m_Data[at + 2], colour.m_Data[at + 1], colour.m_Data[at], alpha.m_Data[at + 2]);
        }
    Unlock();
    FilterLevels();
    return true;
}

bool NuvorImageTexture::CreateFromEmpPair(const char* colour, const char* alpha, const char* folder,
                                          int32_t mipLevels) {
    std::unique_ptr<EmpImage> c = NewImage(m_root), a = NewImage(m_root);
    std::string colourName = colour ? colour : "", alphaName = alpha ? alpha : "";
    // Copied before loading, so the message boxes show the names the caller gave, whatever
    // LoadFromFolder does with its string.
    const std::string shownColour = colourName, shownAlpha = alphaName;
    // Testing c alone is enough: NewImage decides from m_root, so both images are null or neither
    // is.
    if (!c || !c->LoadFromFolder(folder, colourName) || !a->LoadFromFolder(folder, alphaName)) return false;
    return BuildPair(*c, *a, shownColour, shownAlpha, false, mipLevels);
}

bool NuvorImageTexture::CreateFromEmpPairPath(const char* colourPath, const char* alphaPath, int32_t mipLevels) {
    std::unique_ptr<EmpImage> c = NewImage(m_root), a = NewImage(m_root);
    if (!c || !colourPath || !alphaPath || !c->Load(colourPath) || !a->Load(alphaPath)) return false;
    return BuildPair(*c, *a, colourPath, alphaPath, false, mipLevels);
}

bool NuvorImageTexture::CreateFromEmpPairSingle(const char* colourPath, const char* alphaPath) {
    std::unique_ptr<EmpImage> c = NewImage(m_root), a = NewImage(m_root);
    if (!c || !colourPath || !alphaPath || !c->Load(colourPath) || !a->Load(alphaPath)) return false;
    return BuildPair(*c, *a, colourPath, alphaPath, true, 1);
}

void NuvorImageTexture::GetPixel(int32_t x, int32_t y, int32_t& red, int32_t& green, int32_t& blue,
                                 int32_t& alpha) const {
    // The outputs are left unchanged when the texture is not locked or the position is outside,
    // and also for pixel kinds the switch does not list. Callers should set them beforehand.
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    const uint8_t* row = m_bits + ptrdiff_t(y) * m_pitch;
    switch (m_pixelKind) {
        case 3: case 5: case 8: {
            const uint8_t* p = row + ptrdiff_t(x) * 2;
            const uint32_t d = uint32_t(p[0]) | uint32_t(p[1]) << 8;
            // Blue is the lowest five bits. Multiplying by 8 moves them to the top of a byte and 4
            // lands in the middle of the step; the green bits that come along are cut by the mask
            // below. A blue of 31 gives 252.
            const uint32_t low = (d & 0xFFu) * 8u + 4u;
            // Kind 5 has six bits of green, the other two have five. For kind 5 the value 0xF800
            // reads as red 252, green 2, blue 4.
            if (m_pixelKind == 5) {
                red = int32_t(((d >> 8) & 0xF8u) | 4u);
                green = int32_t(((d >> 3) & 0xFCu) | 2u);
            } else {
                red = int32_t(((d >> 7) & 0xF8u) | 4u);
                green = int32_t(((d >> 2) & 0xF8u) | 4u);
            }
            blue = int32_t(low & 0xFFu);
            // The single alpha bit of kind 8 reads as 128 when set, not 255.
            alpha = m_pixelKind == 8 ? ((d & 0x8000u) ? 0x80 : 0) : 255;
            break;
        }
        case 13: case 17: {
            const uint8_t* p = row + ptrdiff_t(x) * 4;
            red = p[2];
            green = p[1];
            blue = p[0];
            alpha = m_pixelKind == 17 ? p[3] : 255;
            break;
        }
        default: break;
    }
}

// ---------------------------------------------------------------- qtx files

bool NuvorImageTexture::SaveQtx(const char* path) {
    if (!m_texture || !path) return false;
    const std::string name = WithExtension(path, ".qtx");
    const uint32_t format = m_texture->Format();
    std::vector<uint8_t> file;
    constexpr uint32_t kDxt4 = 0x34545844u;  // "DXT4"
    // The DXT formats work in blocks of 4 by 4 texels, so both sides must be multiples of 4: 64 by
    // 64 is compressed, 30 by 64 keeps its own format. DXT2 and DXT4 textures are also written as
    // they are.
    if (format != gfx::fmt::DXT2 && format != kDxt4 && m_width % 4 == 0 && m_height % 4 == 0)
        file = gfx::WriteTextureDds(*m_texture, m_kind == 1 ? gfx::fmt::DXT1 : gfx::fmt::DXT3);
    // Also the second try when the compressed form could not be made.
    if (file.empty()) file = gfx::WriteTextureDds(*m_texture, format);
    if (file.empty()) return false;
    // What the client writes lands in the user's folders.
    const std::string written = plat::ResolveWritePath(name);
    {
        std::ofstream out(written, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        // Leaving this block closes the stream, so the data is out before the file is mapped
        // below.
        if (!out) return false;
    }
    // The stamp goes in through a writable mapping of the written file.
    plat::WritableFileMapping stamp;
    // A file that cannot be stamped still counts as saved: it keeps its DDS mark, and LoadQtx
    // reads it just the same.
    if (!stamp.Open(written)) {
        plat::ShowMessageBox(StringFormat("%s openmapfile failed \n", path), "texturecompress", 0);
        return true;
    }
    if (!stamp.Map() || stamp.Length() < 3) {
        plat::ShowMessageBox(StringFormat("%s filemapping failed \n", path), "texturecompress", 0);
        return true;
    }
    // Overwrites the first three bytes of the DDS mark; the fourth, a space, stays.
    std::memcpy(stamp.Data(), "QIM", 3);
    return true;
}

bool NuvorImageTexture::LoadQtx(const char* path) {
    const std::string name = WithExtension(path, ".qtx");
    CTamFileSystem* files = CTamFileSystem::GetInstance();
    TamFileHandle* handle = files ? files->Open(name.c_str()) : nullptr;
    if (!handle) {
        SendBugReport(0, "texture load", StringFormat("%s File Creation failed \n", name.c_str()).c_str());
        return false;
    }
    const int32_t size = files->GetSize(handle);
    std::vector<uint8_t> bytes(size_t(std::max(0, size)));
    // Fewer than 3 bytes could not hold the mark that is written back below. The handle is closed
    // on this path as well as on the good one.
    if (size < 3 || !files->Read(handle, bytes.data(), size)) {
        files->Close(handle);
        SendBugReport(0, "texture load", StringFormat("%s File Read failed \n", name.c_str()).c_str());
        return false;
    }
    files->Close(handle);
    // Puts back the mark the DDS reader expects. The old bytes are not compared, so a plain DDS
    // file under the qtx name loads too.
    std::memcpy(bytes.data(), "DDS", 3);
    gfx::RenderDevice* device = Device();
    gfx::Texture* texture = nullptr;
    if (!device || gfx::Failed(gfx::CreateTextureFromFileInMemoryEx(*device, bytes.data(), uint32_t(bytes.size()), 0, 0,
                                                                    0, 0, gfx::fmt::Unknown, gfx::pool::Managed,
                                                                    &texture)))
        return false;
    // The size comes from the texture made, since the file gives none to this method directly.
    // Until here the earlier texture is still held, so a failed load keeps it.
    return Adopt(texture, int32_t(texture->Width()), int32_t(texture->Height()));
}
