#pragma once
// A frame's draws as triangles, for a developer's measurement (DeveloperFrameDrawsFile): each draw's
// vertices as the rasteriser gets them (clip space, mapped onto the back buffer's pixels whatever the
// draw's viewport or target) with the target's size, its first texture stage's picture by size and
// format, whether it blended, and the pass of the frame it was drawn in (the number the device held: FramePassClock's). A
// benchmark draws the same triangles plainly, all or a pass's, to weigh what the frame's passes add.
// The file is little-endian, read field by field with every count checked against what is left.
#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

// No frame has this many passes: a larger number in a file is not a pass.
constexpr uint32_t kDrawPasses = 64;

struct RecordedVertex {
    float x = 0, y = 0, z = 0, w = 1;  // clip space over the whole back buffer
    float u = 0, v = 0;                // the first texture coordinates
    uint32_t colour = 0xFFFFFFFFu;     // ARGB
};

struct RecordedTexture {
    uint32_t width = 0, height = 0, format = 0;
};

struct RecordedDraw {
    uint32_t texture = kNoTexture;  // into FrameDrawRecord::textures
    bool blended = false;
    bool intoTexture = false;  // drawn into a render target, not the back buffer
    uint32_t pass = 0;         // RenderDevice::SetDrawPass's number when it was drawn
    // The target's size in pixels (the back buffer's, or the texture's drawn into): the vertices cover
    // the back buffer as they covered it.
    uint32_t targetWidth = 0, targetHeight = 0;
    std::vector<RecordedVertex> vertices;  // a triangle list
    static constexpr uint32_t kNoTexture = ~0u;
};

struct FrameDrawRecord {
    uint32_t width = 0, height = 0;  // the back buffer
    std::vector<RecordedTexture> textures;
    std::vector<RecordedDraw> draws;
    std::vector<const void*> textureKeys;  // while recording: the device's texture of each entry
    size_t Triangles() const;
};

// The record into path (through a temporary file beside it, renamed over it: a reader never sees half
// of one); false when it could not be written.
bool WriteDrawRecord(const std::string& path, const FrameDrawRecord& record);
// False (why says what) for a file that is not a whole record (a draw's pass at or over kDrawPasses too).
bool ReadDrawRecord(const std::string& path, FrameDrawRecord& record, std::string& why);

}  // namespace gfx
