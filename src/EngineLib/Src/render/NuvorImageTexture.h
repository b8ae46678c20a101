#pragma once
// A texture the engine fills texel by texel in memory (terrain light maps and alpha maps): created
// empty, locked, written through SetPixel and read through ReadPixel, unlocked, then its smaller
// levels box filtered from level 0.
#include "platform/gfx/RenderDevice.h"

#include <cstdint>

class Nuvor3D;
class NuvorMultiRender;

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

    // A DDS file as the texture (false, keeping what it had, when it cannot be read); MarkLoaded
    // then gives it the batcher's 32-bit pixel kind.
    bool LoadDds(const char* path);
    void MarkLoaded() { m_pixelKind = 17; }

    gfx::Texture* GetTexture() const { return m_texture; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetPixelKind() const { return m_pixelKind; }
    int32_t GetPitch() const { return m_pitch; }

private:
    gfx::RenderDevice* Device() const;
    uint8_t* Address(int32_t x, int32_t y) const;

    Nuvor3D* m_root;
    NuvorMultiRender* m_batcher;
    gfx::Texture* m_texture = nullptr;
    int32_t m_width = 0, m_height = 0;
    int32_t m_pixelKind = 0;
    int32_t m_pitch = 0;
    uint8_t* m_bits = nullptr;
};
