#pragma once
// Floating combat texts: damage numbers, word images and a second number after a small icon, rising
// over entities for a second. They are drawn with bitmap glyphs cut from interface images whose top
// pixel row marks where each glyph ends (BitmapFont2D), from a fixed pool of 100 items.
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"
#include "platform/gfx/GfxTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gfx {
class Texture;
}

// One glyph set: the glyph rectangles read from the top row of a texture.
class BitmapFont2D {
public:
    // Glyph indexes: 0-9 the digits, 10-13 word images (12 also a type set's icon), 35 the minus sign.
    static constexpr int kMinusGlyph = 35;
    static constexpr int kIconGlyph = 12;

    BitmapFont2D(gfx::Texture* texture, int glyphHeight, int secondSize, int spacing);
    virtual ~BitmapFont2D() = default;

    // Reads the markers of a texture's top row (0xFF000000 closes a glyph); no glyph when the texture
    // cannot be locked or is not 32-bit.
    void BuildGlyphs();
    // The same from pixels (0xAARRGGBB) of the top row.
    void BuildGlyphsFromRow(const uint32_t* row, int width);

    // Sum of the glyph widths (digit: its own, '-': glyph 10, '+': glyph 12) and the glyph height;
    // false for a text with any other character, a space included.
    bool MeasureText(const std::string& text, int& width, int& height) const;
    // Queues the text's glyphs; stops at a character other than a digit, '-' or a space.
    void DrawText(gfx::Texture* texture, const std::string& text, int x, int y, int layer, float scale, int alpha);
    // One glyph (10-13) placed about its centre for the scale.
    void DrawGlyph(gfx::Texture* texture, int glyph, int x, int y, int layer, float scale, int alpha);
    // Glyph 12, recording its width.
    void DrawIcon(gfx::Texture* texture, int x, int y, int layer, float scale, int alpha);

    const std::vector<gfx::Rect>& GetGlyphs() const { return m_glyphs; }
    int GlyphWidth(int glyph) const;
    int GetGlyphHeight() const { return m_glyphHeight; }
    int16_t GetLastTextWidth() const { return m_lastTextWidth; }
    int16_t GetLastIconWidth() const { return m_lastIconWidth; }
    gfx::Texture* GetTexture() const { return m_texture; }

private:
    void Queue(gfx::Texture* texture, int glyph, float x, float y, int layer, float scale, int alpha) const;

    gfx::Texture* m_texture;
    int m_width = 0, m_height = 0;
    int m_glyphHeight;
    std::vector<gfx::Rect> m_glyphs;
    int16_t m_lastIconWidth = 0;
    int16_t m_lastTextWidth = 0;
};

class BitmapFont : public Singleton<BitmapFont> {
public:
    static constexpr int kPoolSize = 100;
    enum Set { kNormal, kLarge, kTypeA, kTypeB, kTypeC, kTypeD, kSetCount };

    struct Item {
        int32_t poolIndex = 0;
        std::string text;
        std::string caption;
        EntityKey target;
        int32_t anchorX = 0, anchorY = 0;
        int32_t x = 0, y = 0;
        int32_t kind = 0;
        float age = 0.0f;
        uint8_t expired = 0;
        uint8_t visible = 0;
        float scale = 1.0f;
        float delay = 0.0f;
        uint8_t alpha = 255;
        int32_t typeCode = 0;
    };

    // Without images: the pool only (texts are kept and moved, nothing drawn).
    BitmapFont();
    // Loads the twelve glyph sets from the interface image registry: a set without a device texture
    // shows the surface error box, reports it and ends the program.
    explicit BitmapFont(bool loadSets);
    virtual ~BitmapFont();

    void AddStrikeInfo(const EntityKey& target, const std::string& text, int kind, float delay, int typeCode);
    void AddStrikeInfoWithCaption(const EntityKey& target, const std::string& text, const std::string& caption,
                                  int kind, float delay, int typeCode);
    void Update(float seconds);
    void Render();

    // The type set of a type code over the local player (own) or another entity; -1 for none.
    static int TypeSetOf(int typeCode, bool own);
    // Image ids of a set for others and for the local player.
    static int ImageIdOf(int set, bool own);

    const std::vector<Item*>& GetActive() const { return m_active; }
    const std::vector<Item*>& GetDrawList() const { return m_draw; }
    size_t GetFreeCount() const { return m_free.size(); }
    BitmapFont2D* GetSet(int set, bool own) const;

private:
    void LoadSets();
    void Add(const EntityKey& target, const std::string& text, const std::string& caption, int kind, float delay,
             int typeCode);
    void DrawItem(const Item& item);

    std::array<Item, kPoolSize> m_pool;
    std::vector<Item*> m_free;
    std::vector<Item*> m_active;
    std::vector<Item*> m_draw;
    // [set][0 others, 1 own]
    std::unique_ptr<BitmapFont2D> m_sets[kSetCount][2];
};
