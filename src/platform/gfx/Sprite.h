#pragma once
// The sprite object in place of the device library's sprite: textured quads placed by a transform,
// collected between Begin and End and drawn in as few draws as their textures allow: on the screen a
// quad joins an earlier draw of its texture when it overlaps nothing drawn after that draw.
// Screen mode places quads in pixels (pre-transformed vertices). Billboard mode places them in view
// space (world and view transforms identity for the draw, the device's projection kept): the
// world-space name tags use it with an orthographic projection and depth testing.
#include "platform/gfx/RenderDevice.h"

#include <vector>

namespace gfx {

namespace sprite {  // Begin flags, with the original values
constexpr uint32_t DoNotSaveState = 0x1, ObjectSpace = 0x4, Billboard = 0x8, AlphaBlend = 0x10,
                   SortTexture = 0x20, SortDepthFrontToBack = 0x40, SortDepthBackToFront = 0x80;
}

class Sprite : public Resource {
public:
    explicit Sprite(RenderDevice* device) : m_device(device) {}
    ~Sprite() override = default;
    RenderDevice* Device() const { return m_device; }
    bool IsOpen() const { return m_open; }
    uint32_t Flags() const { return m_flags; }

    // InvalidCall when already open or without a device.
    virtual Result Begin(uint32_t flags);
    virtual Result SetTransform(const Matrix4& m);
    const Matrix4& GetTransform() const { return m_transform; }
    // The source rectangle of the texture (null: all of it) at the origin of the transform.
    virtual Result Draw(Texture* texture, const Rect* source, uint32_t colour);
    // A quad of the sprite's own space with its texture coordinates (the fonts put their glyphs here).
    virtual void DrawQuad(Texture* texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                          float v1, uint32_t colour);
    // Draws what was collected; the sprite stays open.
    virtual Result Flush();
    virtual Result End();
    virtual void OnLostDevice() {}
    virtual void OnResetDevice() {}

    // Draw calls made by the flushes so far, and the quads left out as changing no pixel (wholly
    // see-through under normal blending, nothing written but colour).
    size_t DrawCalls() const { return m_drawCalls; }
    size_t QuadsLeftOut() const { return m_quadsLeftOut; }
    // While collecting, each flush notes the pixel box of every screen quad it draws and whether the
    // quad leaves its pixels as a function of its own texels whatever lay below (an upright quad
    // on whole pixels, its texels one to one, opaque under a colour of full alpha, drawn with normal
    // blending or none and no test): a picture of such pixels read back after the draw is the
    // same as drawing them again.
    struct Cover {
        int left, top, right, bottom;
        bool opaque;
    };
    void CollectCovers(bool on) {
        m_collecting = on;
        m_covers.clear();
    }
    const std::vector<Cover>& Covers() const { return m_covers; }

private:
    struct Quad {
        Texture* texture;
        Vector3 corner[4];  // top-left, top-right, bottom-left, bottom-right
        float u0, v0, u1, v1;
        uint32_t colour;
        float depth;
        uint32_t run = 0;  // the draw it goes into
        bool exact = false;
    };
    // A draw's quads: one texture and one sampling.
    struct Run {
        Texture* texture;
        bool exact;
        float left, top, right, bottom;  // the screen box of its quads
    };
    void SetStates();
    static bool TexelsOnPixels(const Quad& q);
    static void Bounds(const Quad& q, float& left, float& top, float& right, float& bottom);
    void GroupScreenRuns();
    void GroupConsecutiveRuns();
    void LeaveOutSeeThroughQuads();
    bool DrawsTexelsAsTheyAre() const;
    static bool OpaqueTexels(const Quad& q);
    bool OpaqueRun(size_t begin, size_t end, bool exact) const;
    void CutCoveredParts();

    struct Saved {
        uint32_t rs[5] = {};
        Matrix4 world, view;
        bool haveWorld = false, haveView = false;
    };
    RenderDevice* m_device;
    Saved m_saved;
    bool m_open = false;
    uint32_t m_flags = 0;
    Matrix4 m_transform;
    static constexpr size_t kKeptQuads = 4096;
    std::vector<Quad> m_quads;
    std::vector<Run> m_runs;
    // Runs a quad looks back over for one of its texture: bounds the grouping's work for a crowd of
    // texts of many fonts.
    static constexpr size_t kRunsLookedBack = 16;
    // Opaque quads a batch cuts the pixels of the quads below out of, and the pieces a quad may
    // become: bound the work for a crowd of pictures.
    static constexpr size_t kCoversAtMost = 32, kPiecesAtMost = 16;
    std::vector<Quad> m_cut;
    size_t m_drawCalls = 0;
    size_t m_quadsLeftOut = 0;
    bool m_collecting = false;
    std::vector<Cover> m_covers;
    void NoteCovers();
};

// InvalidCall without a device.
Result CreateSprite(RenderDevice* device, Sprite** out);

}  // namespace gfx
