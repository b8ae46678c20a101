#pragma once
// A texture the engine fills texel by texel in memory (terrain light maps and alpha maps): created
// empty, locked, written through SetPixel and read through ReadPixel, unlocked, then its smaller
// levels box filtered from level 0.
#include "platform/gfx/RenderDevice.h"

#include <cstdint>

class Nuvor3D;
class NuvorMultiRender;
class EmpImage;
#include <string>

class NuvorImageTexture {
public:
    NuvorImageTexture(Nuvor3D* root, NuvorMultiRender* batcher);
    virtual ~NuvorImageTexture();
    NuvorImageTexture(const NuvorImageTexture&) = delete;
    NuvorImageTexture& operator=(const NuvorImageTexture&) = delete;

    // Flag 1: a 32-bit ARGB texture (pixel kind 17) with its full chain of levels. False without a
    // device, for a size of 0 or another flag.
    bool Create(int32_t width, int32_t height, int32_t flag);
    // Level 0 is open for SetPixel and ReadPixel between Lock and Unlock.
    bool Lock();
    bool Unlock();
    bool IsLocked() const { return m_bits != nullptr; }
    // Writes one texel of the locked level through the pixel kind's writer; outside the image or
    // while unlocked nothing is written.
    void SetPixel(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue, int32_t alpha);
    // Reads one texel of the locked level (32-bit kinds); false outside the image or while unlocked.
    bool ReadPixel(int32_t x, int32_t y, uint8_t& red, uint8_t& green, uint8_t& blue, uint8_t& alpha) const;
    // The smaller levels from level 0 by a box filter; false while locked or without a texture.
    bool FilterLevels();
    // Builds the texture from an image map and an alpha image map (its red channel), both read from
    // the bitmap folder's sub-folder; false when the colour map cannot be read or the sizes differ.
    bool BuildFromImageMaps(const char* image, const char* alphaImage, const char* folder);

    // The DDS file of the path's folder and name (its own extension replaced by ".dds") as the texture
    // (false, keeping what it had, when it cannot be read); MarkLoaded
    // then gives it the batcher's 32-bit pixel kind.
    bool LoadDds(const char* path);
    void MarkLoaded() {
        m_kind = 3;
        m_pixelKind = 17;
    }

    // ---- builders ----
    // Kind 1: a 32-bit texture with its full chain from rows of 3-byte pixels (byte 2 red, byte 1
    // green, byte 0 blue), opaque.
    bool CreateFromRgb(const uint8_t* pixels, int32_t width, int32_t height);
    // The same from an image map of the bitmap folder's sub-folder, or of a path.
    bool CreateFromEmp(const char* name, const char* folder);
    bool CreateFromEmpPath(const char* path);
    // Kind 3 (kind 2 for the single-level form): colour from one image map, alpha from byte 2 of
    // the other. Maps of unequal sizes show their box and build nothing; a side that is no power of
    // two from 1 to 1024 only shows its box.
    bool CreateFromEmpPair(const char* colour, const char* alpha, const char* folder, int32_t mipLevels);
    bool CreateFromEmpPairPath(const char* colourPath, const char* alphaPath, int32_t mipLevels);
    bool CreateFromEmpPairSingle(const char* colourPath, const char* alphaPath);
    // An empty 32-bit texture: kind 3 with mipLevels levels (0: the full chain), or kind 2.
    bool CreateEmpty(int32_t width, int32_t height, int32_t mipLevels);
    bool CreateEmptySingle(int32_t width, int32_t height, int32_t mipLevels);
    static bool IsPowerOfTwoSize(int32_t width, int32_t height);
    // One texel of the locked level by the pixel kind (16-bit kinds widened); the outputs stay as
    // they were for another kind, outside the image or while unlocked.
    void GetPixel(int32_t x, int32_t y, int32_t& red, int32_t& green, int32_t& blue, int32_t& alpha) const;
    int32_t GetKind() const { return m_kind; }

    // ---- qtx files ----
    // Writes the texture as "<path without extension>.qtx": DXT1 for kind 1, DXT3 otherwise, when
    // both sides are multiples of 4 (else as it is), stamped "QIM". False when nothing was written.
    bool SaveQtx(const char* path);
    // Reads "<path without extension>.qtx" through the packed file system; false, with a report,
    // when it is missing or short, and without one when it is no texture.
    bool LoadQtx(const char* path);

    gfx::Texture* GetTexture() const { return m_texture; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetPixelKind() const { return m_pixelKind; }
    int32_t GetPitch() const { return m_pitch; }

private:
    gfx::RenderDevice* Device() const;
    bool Adopt(gfx::Texture* texture, int32_t width, int32_t height);
    bool MakeTexture(int32_t width, int32_t height, uint32_t levels);
    bool BuildPair(EmpImage& colour, EmpImage& alpha, const std::string& colourName, const std::string& alphaName,
                   bool single, int32_t mipLevels);
    uint8_t* Address(int32_t x, int32_t y) const;

    Nuvor3D* m_root;
    [[maybe_unused]] NuvorMultiRender* m_batcher;  // kept as given; the texture draws nothing itself
    gfx::Texture* m_texture = nullptr;
    int32_t m_width = 0, m_height = 0;
    int32_t m_pixelKind = 0;
    int32_t m_kind = 1;
    int32_t m_pitch = 0;
    uint8_t* m_bits = nullptr;
};
