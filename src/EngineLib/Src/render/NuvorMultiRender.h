#pragma once
// The engine's 2D draw batcher: sprites (parts of textures) queued during the frame by layer (1, 2,
// 3) and drawn at the end of the frame, each layer's sprites before its texts.
#include "app/base/Singleton.h"
#include "platform/gfx/RenderDevice.h"

#include <cstdint>
#include <vector>

class NuvorTexture2;

struct NuvorSpriteRecord {
    gfx::Texture* texture = nullptr;  // a reference is held while queued
    gfx::Rect source;                 // left, top, right, bottom in texels
    float x = 0, y = 0;
    uint32_t colour = 0xFFFFFFFFu;
    int extraValue = 0;
    float extraFactor = 1.0f;  // scale of the sprite
};

class NuvorMultiRender : public Singleton<NuvorMultiRender> {
public:
    static constexpr int kLayers = 3;
    // Sprites a layer holds at most: frames that are not drawn (a lost device) queue no further.
    static constexpr size_t kMaxQueued = 16384;

    NuvorMultiRender() = default;
    virtual ~NuvorMultiRender();

    // Takes the surface format of the engine's device: textures made for the 2D layer take its code.
    bool Setup();
    int GetBytesPerPixel() const { return m_bytesPerPixel; }
    // Engine pixel-format code of the 2D surfaces (0 before the set-up).
    int GetPixelFormatCode() const { return m_pixelFormat; }
    // Device texture creation for the 2D layer's image textures.
    bool CreateTexture(gfx::Texture** out, uint32_t width, uint32_t height, uint32_t d3dFormat, uint32_t mipLevels);

    // The whole texture at (x, y) in white.
    void DrawTexture(gfx::Texture* texture, float x, float y, int layer);
    // An engine texture, whole (its own width and height) or a part of it; nothing while it is unloaded.
    void DrawTexture(NuvorTexture2* texture, float x, float y, int layer);
    void DrawTextureRect(NuvorTexture2* texture, const gfx::Rect& source, float x, float y, int layer);
    // The part of the texture inside the source rectangle at (x, y) in white.
    void DrawTextureRect(gfx::Texture* texture, const gfx::Rect& source, float x, float y, int layer);
    // The same with the batcher's two extra values (0 and 1.0 elsewhere).
    void DrawTextureRectEx(gfx::Texture* texture, const gfx::Rect& source, float x, float y, int layer,
                           int extraValue, float extraFactor);
    // The same in a colour (ARGB; the alpha fades the sprite).
    void DrawTextureRectColor(gfx::Texture* texture, const gfx::Rect& source, float x, float y, int layer,
                              uint32_t colour, int extraValue, float extraFactor);

    const std::vector<NuvorSpriteRecord>& Queued(int layer) const { return m_queues[Index(layer)]; }
    size_t QueuedCount() const;
    // Draws every layer (its sprites, then the text renderer's texts of that layer) and empties the
    // queues; without a device they are dropped.
    void FlushFrame(gfx::RenderDevice* device);
    void Clear();

private:
    static int Index(int layer) { return layer >= 1 && layer <= kLayers ? layer - 1 : 0; }
    void Queue(gfx::Texture* texture, const gfx::Rect& source, float x, float y, int layer, int extraValue,
               float extraFactor, uint32_t colour = 0xFFFFFFFFu);
    void DrawLayer(gfx::RenderDevice& device, int layer);

    std::vector<NuvorSpriteRecord> m_queues[kLayers];
    int m_bytesPerPixel = 0;
    int m_pixelFormat = 0;
    gfx::RenderDevice* m_device = nullptr;
};
