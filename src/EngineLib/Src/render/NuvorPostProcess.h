#pragma once
// The engine's glow chain. While it is on, the frame is drawn into an offscreen scene texture with
// its own depth surface; at the end of the frame the scene is scaled to a quarter, its bright parts
// are extracted and blurred both ways, and the final pass draws scene plus glow into the back
// buffer. The passes are techniques of the "HDRLighting" effect (effect 16). Surfaces that cannot
// be made turn the chain off for good; it then leaves the frame alone.
#include "platform/gfx/RenderDevice.h"

#include <cstdint>

class Nuvor3D;

namespace postprocess {
// Texture coordinates (left, top, right, bottom) that map a source rectangle onto a destination
// rectangle; InvalidCall for a missing texture or output.
gfx::Result GetTextureCoords(gfx::Texture* source, const gfx::Rect* sourceRect, gfx::Texture* dest,
                             const gfx::Rect* destRect, float coords[4]);
gfx::Result GetTextureRect(gfx::Texture* texture, gfx::Rect* rect);
// Sixteen offsets of a 4 x 4 box around each pixel.
void GetSampleOffsetsDownScale4x4(uint32_t width, uint32_t height, float offsets[16][2]);
// Fifteen Gaussian taps (centre, 7 each way) of a size; the sixteenth offset and weight are 0.
void GetSampleOffsetsBloom(uint32_t size, float offsets[16], float weights[16][4], float deviation, float multiplier);
// Two triangles over the whole current target with these texture coordinates.
void DrawFullScreenQuad(gfx::RenderDevice& device, float left, float top, float right, float bottom);
}  // namespace postprocess

class NuvorPostProcess {
public:
    static constexpr int32_t kEffect = 16;

    explicit NuvorPostProcess(Nuvor3D* root) : m_root(root) {}
    virtual ~NuvorPostProcess();
    NuvorPostProcess(const NuvorPostProcess&) = delete;
    NuvorPostProcess& operator=(const NuvorPostProcess&) = delete;

    bool IsEnabled() const { return enabled != 0; }
    // Turns the chain on (making its textures on first use) or off; stays off on a device without
    // shader model 2 or render-target textures, and for good once making the textures failed.
    void SetEnabled(bool on);
    // Every texture of the chain; false at the first that cannot be made.
    bool CreateTextures();
    // Releases every texture and surface.
    void Release();
    // Frame start: draws go into the scene texture, cleared to the frame's colour (the back buffer's
    // held clear is dropped); false when the chain is off or the device is lost.
    bool BeginFrame(int r, int g, int b);
    // Binds the scene target and its depth surface, cleared to colour; false when disabled or the
    // device is lost.
    bool BeginSceneTarget(uint32_t colour = 0);
    // Frame end: the passes into the back buffer.
    void EndFrame();
    // Draws a texture over the current render target.
    void Copy(gfx::Texture* texture);
    // Fills level 0 of the texture with black; the result of getting its surface.
    int32_t ClearTexture(gfx::Texture* texture);
    // Every held surface is released once and forgotten.
    void ReleaseSurfaces();
    // The back buffer's surfaces kept from the frame start, given up after the present.
    void ReleaseSavedSurfaces();

    uint8_t enabled = 0;
    float bloomScale = 0.09f;
    float originScale = 1.04f;
    bool HasFailed() const { return m_failed; }
    uint32_t GetCroppedWidth() const { return m_width; }
    uint32_t GetCroppedHeight() const { return m_height; }
    gfx::Texture* GetSceneTexture() const { return m_scene; }
    gfx::Texture* GetScaledTexture() const { return m_scaled; }
    gfx::Texture* GetBrightTexture() const { return m_bright; }
    gfx::Texture* GetBloomTexture(int index) const { return index == 0 || index == 1 ? m_bloom[index] : nullptr; }
    gfx::Surface* GetSavedTarget() const { return m_savedTarget; }
    gfx::Surface* GetSavedDepth() const { return m_savedDepth; }

private:
    gfx::RenderDevice* Device() const;
    // One pass: target texture, its technique with every pass drawn as a quad over coords.
    void RunPass(gfx::RenderDevice& d, gfx::Texture* target, const char* technique, const float coords[4]);
    void SetBloomTaps(gfx::Texture* target, bool horizontal);

    Nuvor3D* m_root;
    bool m_failed = false;
    uint32_t m_width = 0, m_height = 0;
    gfx::Texture* m_scene = nullptr;
    gfx::Texture* m_scaled = nullptr;
    gfx::Texture* m_bright = nullptr;
    gfx::Texture* m_bloom[2] = {nullptr, nullptr};
    gfx::Surface* m_savedDepth = nullptr;
    gfx::Surface* m_savedTarget = nullptr;
    gfx::Surface* m_sceneDepth = nullptr;
    gfx::Surface* m_sceneTarget = nullptr;
};
