#pragma once
// Text fonts in place of D3DX fonts and GDI text measuring: a face found by fontconfig from a face
// name, a character set, a weight and a height, rasterised by FreeType into a glyph texture and
// drawn as textured quads through the render device. Text is UTF-16.
#include "platform/gfx/RenderDevice.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gfx {

// What a font is created with (the values of the original creation call).
struct FontDesc {
    int height = 0;      // cell height in pixels (ascent + descent)
    int width = 0;       // average character width; 0 = the face's own
    int weight = 0;      // 0 (any), 100..1000; 600 and above draw bold
    int mipLevels = 0;
    bool italic = false;
    int charset = 1;     // character set: 128 Japanese, 129 Korean, 134/136 Chinese, 238, ...
    int quality = 0;     // 3 non-antialiased; else antialiased
    std::string face;
};

struct TextSize {
    int cx = -1, cy = -1;
};

// Text format flags (the DrawText set).
namespace dt {
constexpr uint32_t Center = 0x1, Right = 0x2, VCenter = 0x4, Bottom = 0x8, WordBreak = 0x10, SingleLine = 0x20,
                   NoClip = 0x100, CalcRect = 0x400, EditControl = 0x2000;
}

class Sprite;

class Font : public Resource {
public:
    explicit Font(const FontDesc& desc) : m_desc(desc) {}
    ~Font() override = default;
    const FontDesc& Desc() const { return m_desc; }
    // Height of a line and the extent of one line of text.
    virtual int LineHeight() = 0;
    virtual TextSize Extent(std::u16string_view text) = 0;
    // Draws the text into the rectangle with the format flags (lines, word wrap, alignment, clip);
    // returns the height of the text. With CalcRect nothing is drawn and the rectangle's right and
    // bottom become the text's extent.
    int DrawText(RenderDevice* device, std::u16string_view text, Rect& rect, uint32_t format, uint32_t colour);
    // The same through an open sprite: the glyphs go to the sprite and take its transform.
    int DrawSpriteText(Sprite* sprite, std::u16string_view text, Rect& rect, uint32_t format, uint32_t colour);
    // One copy of a text: its offset from the rectangle and its colour.
    struct TextCopy {
        int dx = 0, dy = 0;
        uint32_t colour = 0;
    };
    // The text laid out once into the rectangle and its glyphs put into the open sprite once for each
    // copy in turn, moved by the copy's offset and in its colour: the same quads in the same order as a
    // DrawSpriteText of each copy's moved rectangle (a name's outline and shadow copies), with one
    // layout and one glyph lookup a character where each copy took its own.
    int DrawSpriteTextCopies(Sprite* sprite, std::u16string_view text, Rect& rect, uint32_t format,
                             const TextCopy* copies, size_t count);
    virtual void OnLostDevice() {}
    virtual void OnResetDevice() {}

    // The advance of one character (layout uses it).
    virtual int Advance(char16_t c) = 0;
    // In place of painting into a memory bitmap: one line of text white on black into a 32-bit
    // top-down bitmap of width x height (each channel holds the coverage), its cell's top-left at
    // (x, y), clipped to the bitmap. A font without glyph pictures paints nothing.
    virtual void Paint(std::vector<uint32_t>& bitmap, int width, int height, int x, int y, std::u16string_view text) {
        (void)bitmap, (void)width, (void)height, (void)x, (void)y, (void)text;
    }

protected:
    // Whether the font's lines reach an open sprite through SinkQuad (else each copy is laid out anew).
    virtual bool SinksQuads() const { return false; }
    // The open sprite the current DrawText goes through, or null.
    Sprite* Sink() const { return m_sink; }
    // A laid-out glyph quad for the open sprite (drawn at once, or kept for each copy).
    void SinkQuad(Texture* texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                  uint32_t colour);
    // The quads kept for the copies go into the sprite now (before the glyphs' atlas starts over).
    void PutKeptCopies();
    // Draws one laid-out line with its pen at (x, baseline top y), clipped to the clip rectangle.
    virtual void DrawLine(RenderDevice& device, std::u16string_view line, int x, int y, const Rect& clip,
                          uint32_t colour) = 0;

private:
    FontDesc m_desc;
    Sprite* m_sink = nullptr;
    struct KeptQuad {
        Texture* texture;
        float x0, y0, x1, y1, u0, v0, u1, v1;
    };
    bool m_keeping = false;
    std::vector<KeptQuad> m_kept;
    const TextCopy* m_copies = nullptr;
    size_t m_copyCount = 0;
};

// Creates a font from the system's fonts. Fails (OutOfMemory, InvalidCall) when no face can be
// found or loaded.
Result CreateFont(const FontDesc& desc, Font** out);

}  // namespace gfx
