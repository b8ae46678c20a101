#pragma once
// The engine's 2D draw batcher: every picture request (texture, source rectangle, position, colour,
// layer, rotation, scale) goes to the text renderer's sprite queue, drawn layer by layer at the end
// of the frame. Beside it: 3D debug drawing of lines, boxes and triangles.
#include "app/base/Singleton.h"
#include "platform/gfx/RenderDevice.h"

#include <cstdint>
#include <vector>

class NuvorTexture2;
class NuvorImageTexture;
struct ResHandle;

// A queued picture as the batcher handed it over.
struct NuvorSpriteRecord {
    gfx::Texture* texture = nullptr;
    gfx::Rect source;  // left, top, right, bottom in texels
    float x = 0, y = 0;
    uint32_t colour = 0xFFFFFFFFu;
    float rotation = 0;
    float scale = 1.0f;
};

class NuvorMultiRender : public Singleton<NuvorMultiRender> {
public:
    static constexpr int kLayers = 3;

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
    // The whole engine texture in a colour (components 0..255); nothing while it is unloaded.
    void DrawTextureColor(NuvorTexture2* texture, float x, float y, int alpha, int red, int green, int blue, int layer);
    // The part of the texture inside the source rectangle at (x, y) in white.
    void DrawTextureRect(gfx::Texture* texture, const gfx::Rect& source, float x, float y, int layer);
    // The same turned by rotation radians about the texture's centre and scaled about the rectangle's.
    void DrawTextureRectEx(gfx::Texture* texture, const gfx::Rect& source, float x, float y, int layer,
                           float rotation, float scale);
    // The same in a colour (ARGB; the alpha fades the sprite).
    void DrawTextureRectColor(gfx::Texture* texture, const gfx::Rect& source, float x, float y, int layer,
                              uint32_t colour, float rotation, float scale);
    // A picture at a screen anchor that belongs to a world position (name tags, marks over entities).
    bool DrawTextureWorld(gfx::Texture* texture, const gfx::Rect& source, uint32_t colour, int x, int y,
                          const gfx::Vector3& reference, const gfx::Vector3& world, float rotation, float scale);

    // Drawn at once through the main renderer's sprite, clipped to the viewport (the source rectangle
    // shrinks with the part outside). False only when the texture holds no device texture.
    bool DrawTextureNow(NuvorTexture2* texture, int x, int y);
    bool DrawTextureRectNow(NuvorTexture2* texture, const gfx::Rect* source, int x, int y, float rotation, float scale);
    // An image texture, depth testing and writes off for the draw; colour components clamp to 0..255.
    bool DrawImageNow(NuvorImageTexture* image, const gfx::Rect* source, int x, int y, int alpha, int red, int green,
                      int blue, float rotation, float scale);
    bool DrawImage(NuvorImageTexture* image, int x, int y);

    // Binds the texture of a resource to stage 0..2 (the null handle unbinds); an unknown handle
    // reports an engine error and leaves the stage as it was.
    void SetStageTexture(int stage, const ResHandle& handle);
    gfx::Texture* GetStageTexture(int stage) const { return stage >= 0 && stage < 3 ? m_stageTextures[stage] : nullptr; }

    // The fixed-function presets: sets the mode's render, stage and sampler states and records the
    // mode; an unknown mode records it alone. Value is mode 34's texture factor.
    void SetRenderMode(int mode, uint32_t value);
    int GetRenderMode() const { return m_renderMode; }

    // Debug drawing of collision shapes in the world, drawn at once with the device's current view:
    // colour bytes are alpha, red, green, blue. Counted for the frame (without a device too).
    void DrawDebugTriangle(const gfx::Vector3& p0, const gfx::Vector3& p1, const gfx::Vector3& p2,
                           const uint8_t colour[4], bool wire);
    void DrawDebugBox(const gfx::Vector3& minimum, const gfx::Vector3& maximum, const uint8_t colour[4],
                      const gfx::Matrix4& world);
    // The same in a packed ARGB colour.
    void DrawDebugBox(const gfx::Vector3& minimum, const gfx::Vector3& maximum, uint32_t argb, const gfx::Matrix4& world);
    size_t DebugDrawCount() const { return m_debugDraws; }
    // A line in the world (a fishing line), drawn at once with the device's current view.
    void DrawLine3D(const gfx::Vector3& from, const gfx::Vector3& to, uint32_t colour);
    size_t LineDrawCount() const { return m_lineDraws; }

    // The pictures queued on a layer so far, in request order.
    std::vector<NuvorSpriteRecord> Queued(int layer) const;
    size_t QueuedCount() const;
    void Clear();

private:
    void Queue(gfx::Texture* texture, const gfx::Rect& source, float x, float y, int layer, float rotation,
               float scale, uint32_t colour = 0xFFFFFFFFu);

    bool DrawNow(gfx::Texture* texture, gfx::Rect r, int x, int y, uint32_t colour, float rotation, float scale,
                 bool image);

    gfx::Texture* m_stageTextures[3] = {};
    int m_bytesPerPixel = 0;
    int m_pixelFormat = 0;
    gfx::RenderDevice* m_device = nullptr;
    size_t m_debugDraws = 0;
    size_t m_lineDraws = 0;
    int m_renderMode = 0;
};
