#pragma once
// Items and skills found on screen by their icons' pictures, as the generated game folder holds them
// (the interface images kavel-maketex writes: three stamp bytes, then a 32-bit Targa, bottom row first).
// An icon is a drawing on a ground colour, and many icons share that ground: a place matches on the
// drawing's own pixels (every pixel not of the ground, the commonest colour of its edge) as well as on
// the whole picture, so a sword is not taken for a dagger, nor a red potion for a blue one, nor dark
// lumps of coal for any dark corner of the screen. A one-colour picture is all drawing.
#include "support/ClientProcess.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kit {

class IconPicture {
public:
    // file: below the laid-out game folder's bitmaps/item ("icon_sword.qtx"), or a path below the
    // game folder when it holds a slash ("bitmaps/interface4/SkillIcon/skill_100.qtx"). Read when first
    // used (a test lays the folder out first), from the build's laid-out game folder.
    explicit IconPicture(std::string file) : m_file(std::move(file)) {}

    // Read from that file; false when it is missing or not such a picture.
    bool Loaded() const {
        if (!m_tried) Load();
        return !m_drawing.empty();
    }
    const std::string& File() const { return m_file; }
    int Width() const;
    int Height() const;
    // The picture's pixel (0xRRGGBB), top row first; 0 outside it.
    uint32_t Pixel(int x, int y) const;
    // Every pixel of one colour: a flat square, no drawing.
    bool OneColour() const;

    // The share (0..1) of the picture's pixels, and of its drawing's, that match the shot with the
    // picture's top left at (left, top): the lesser of both.
    double MatchAt(const WindowShot& shot, int left, int top) const { return MatchAt(shot, left, top, 0.0); }
    // The same where only a share of at least atLeast matters: a place that cannot reach it gives 0.
    double MatchAt(const WindowShot& shot, int left, int top, double atLeast) const;
    // The middles of the places where the picture shows (at least shown of its drawing) with its
    // middle inside the rectangle, the best of each neighbourhood, in reading order.
    std::vector<std::pair<int, int>> Find(const WindowShot& shot, int x, int y, int w, int h, double shown = kShown) const;
    // It shows once at least, with its middle inside the rectangle.
    bool ShowsIn(const WindowShot& shot, int x, int y, int w, int h, double shown = kShown) const {
        return !Find(shot, x, y, w, h, shown).empty();
    }

    // A copy whose every pixel went through shade (a dimmed or tinted drawing of the same icon).
    IconPicture Shaded(uint32_t (*shade)(uint32_t rgb)) const;
    // Told afresh to each read or shaded picture: a copy of it has the same pixels and the same serial.
    uint64_t Serial() const { return Loaded(), m_serial; }

    // What a drawing must match to count as shown: a count number or a frame may lie over a corner.
    static constexpr double kShown = 0.85;
    // Each channel's tolerance: the engine's blending may move a colour a little.
    static constexpr int kTolerance = 24;

private:
    void Load() const;

    std::string m_file;
    mutable bool m_tried = false;
    mutable uint64_t m_serial = 0;
    mutable int m_width = 0, m_height = 0;
    mutable std::vector<uint32_t> m_rgb;            // top row first
    mutable std::vector<int> m_drawing;             // indexes of the pixels not of the ground colour
    mutable std::vector<int> m_anchors;             // a few drawing pixels spread over it, tried first
    mutable std::vector<uint8_t> m_inDrawing;       // for each pixel: 1 when it is one of the drawing's
    mutable std::vector<std::pair<int, int>> m_anchorPlaces;  // the anchors' columns and rows
    mutable std::vector<uint32_t> m_anchorColours;
    mutable std::vector<size_t> m_anchorOffsets;    // their places in a shot m_anchorOffsetsWidth wide
    mutable int m_anchorOffsetsWidth = -1;
};

// The middles of the places in the rectangle where any of pictures shows, the best picture of each
// neighbourhood, in reading order.
std::vector<std::pair<int, int>> FindIcons(const WindowShot& shot, const std::vector<const IconPicture*>& pictures, int x,
                                           int y, int w, int h);

// Every item picture of the laid-out game folder (bitmaps/item/*.qtx): what any item of the bags
// shows.
const std::vector<const IconPicture*>& ItemPictures();

}  // namespace kit
