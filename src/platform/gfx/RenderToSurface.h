#pragma once
// Drawing into a texture's surface in place of the device library's render-to-surface object:
// it owns an optional depth surface of its size and swaps the device's targets for one scene.
#include "platform/gfx/RenderDevice.h"

namespace gfx {

class RenderToSurface : public Resource {
public:
    RenderToSurface(RenderDevice* device, uint32_t width, uint32_t height, uint32_t format, Surface* depth)
        : m_device(device), m_width(width), m_height(height), m_format(format), m_depth(depth) {}
    ~RenderToSurface() override;
    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    uint32_t Format() const { return m_format; }
    Surface* DepthSurface() const { return m_depth; }
    // Begins a scene with the surface (and the own depth surface) as the device's targets; a scene
    // the device refuses (one already runs) leaves the targets unchanged.
    Result BeginScene(Surface* target);
    // Puts the previous targets back.
    Result EndScene();

private:
    RenderDevice* m_device;
    uint32_t m_width, m_height, m_format;
    Surface* m_depth;
    Surface* m_savedTarget = nullptr;
    Surface* m_savedDepth = nullptr;
    bool m_inScene = false;
};

// depthFormat 0: no depth surface (Unknown). Fails when the depth surface cannot be made.
Result CreateRenderToSurface(RenderDevice* device, uint32_t width, uint32_t height, uint32_t format,
                             bool depth, uint32_t depthFormat, RenderToSurface** out);

}  // namespace gfx
