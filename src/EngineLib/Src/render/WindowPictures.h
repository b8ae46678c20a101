#pragma once
// Pictures of still windows. A run of a screen layer's records that one window queued, the same as
// in the frames before, is drawn from a picture of its pixels read back when it was last drawn, one
// opaque quad a rectangle of it, in place of its own pictures and texts (a chat window is some 1,300
// quads a frame). Only a run every pixel of which one of its own opaque pictures covers is taken:
// such pixels depend on the run's records alone, never on the world or the windows below, so the
// picture holds them exactly. A run that changed is drawn as it is and taken again once it has
// stood still; a window not drawn in a frame loses its picture.
#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/Sprite.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

class WindowPictures {
public:
    // Frames a run stands as it was before its picture is taken.
    static constexpr int kStillFrames = 2;
    // Pixels all pictures may hold together (four bytes each), and the rectangles of one.
    static constexpr uint64_t kMostPixels = 2u << 20;
    static constexpr size_t kMostPieces = 256;

    // A window's run: its layer, its owner (the window's id) and which of its runs in the layer.
    struct Key {
        int layer = 0, owner = 0, ordinal = 0;
        bool operator<(const Key& o) const {
            return std::tie(layer, owner, ordinal) < std::tie(o.layer, o.owner, o.ordinal);
        }
    };
    enum class Way { Direct, Take, Picture };
    struct Counts {
        uint64_t pictures = 0, taken = 0, direct = 0;
    };

    WindowPictures() = default;
    ~WindowPictures() { Clear(); }
    WindowPictures(const WindowPictures&) = delete;
    WindowPictures& operator=(const WindowPictures&) = delete;

    // How this frame draws the run whose records hash to signature (records: the part of it that is
    // the records alone, without the device's states): as they are, as they are with the sprite
    // collecting its covers for Take, or from its picture (Draw). A run planned this frame (Plan) is
    // drawn from its picture.
    Way Choose(const Key& key, uint64_t signature, uint64_t records = 0);
    // Before the frame's scene, with its interface already queued: a run queued as it was last frame
    // (its records' hash the same) that was drawn from its picture is drawn from it again this frame,
    // so its pixels cover whatever the scene puts there. Such a run is planned (Choose draws it from its
    // picture) and its rectangles of at least kCoverPixels go into covers (the caller keeps the
    // kMostCovers largest).
    bool Plan(const Key& key, uint64_t records, std::vector<gfx::Rect>& covers);
    static constexpr int kCoverPixels = 1024;
    static constexpr size_t kMostCovers = 32;
    // After a run chosen for Take was drawn (and flushed) with the sprite collecting: reads its
    // pixels back from the target when every pixel it touched lies under one of its opaque covers
    // within the target (width x height); else the run is drawn as it is until it changes.
    void Take(const Key& key, const std::vector<gfx::Sprite::Cover>& covers, gfx::RenderDevice& device, int width,
              int height);
    // Puts the picture's rectangles into the open sprite (its transform becomes the identity).
    void Draw(const Key& key, gfx::Sprite& sprite) const;
    // The frame's end: the runs not met in it lose their pictures.
    void EndFrame();
    void Clear();
    size_t Pictures() const;
    Counts TakeCounts() { return std::exchange(m_counts, Counts{}); }

private:
    struct Entry {
        uint64_t signature = 0, records = 0;
        bool planned = false;
        int still = 0;
        bool refused = false;
        uint64_t frame = 0;
        gfx::Texture* picture = nullptr;
        gfx::Rect box{};  // the picture's place on the target
        std::vector<gfx::Rect> pieces;
    };
    void Drop(Entry& e);

    std::map<Key, Entry> m_entries;
    uint64_t m_frame = 1;
    uint64_t m_pixels = 0;
    Counts m_counts;
};
