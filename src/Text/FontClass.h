#pragma once
// The client's fonts: every text is measured and drawn through this object by font index and
// alignment code. Drawing queues the text with the engine's text renderer, which draws the queue
// at the end of the frame; one immediate form serves screens drawn outside the frame. It also owns
// the word filter and the name checks built on it.
#include "app/base/Singleton.h"
#include "platform/gfx/Font.h"

#include <cstdint>
#include <string>
#include <string_view>

class CCurseFilter;

class FontClass : public Singleton<FontClass> {
public:
    static constexpr int kFontCount = 15;  // indexes 0..14; 5 has no font
    using FontFactory = gfx::Result (*)(const gfx::FontDesc& desc, gfx::Font** out);

    // kind: the font kind chosen by the service country (0..14). The factory makes the fonts (the
    // system's fonts unless another source is given).
    explicit FontClass(int kind, FontFactory factory = nullptr);
    virtual ~FontClass();
    FontClass(const FontClass&) = delete;
    FontClass& operator=(const FontClass&) = delete;

    int GetFontKind() const { return m_kind; }
    int GetConversionCodePage() const { return m_conversionCodePage; }
    // The code page texts are converted with: the conversion code page, else the system's.
    int TextCodePage() const;
    gfx::Font* GetFont(int index) const;
    const std::string& GetFaceName() const { return m_face; }
    int GetCharset() const { return m_charset; }
    // The edit windows' small font.
    gfx::Font* GetSmallGdiFont() const { return m_smallFont; }
    bool IsTextDrawingOn() const { return m_drawing; }
    void SetTextDrawingOn(bool on) { m_drawing = on; }

    void OnLostDevice();
    void OnResetDevice();
    bool HasDeviceObjects() const { return m_deviceObjects; }

    // ---- measuring ----
    // (-1, -1) for a null text, one of 2048 bytes or more, or an index without a font.
    gfx::TextSize MeasureText(const char* text, int fontIndex) const;
    int GetTextWidth(const char* text, int fontIndex) const { return MeasureText(text, fontIndex).cx; }
    int GetTextWidthAt(int fontIndex, const char* text) const { return MeasureText(text, fontIndex).cx; }
    int GetWideTextWidth(const char16_t* text, int fontIndex) const;
    int GetFontHeight(int fontIndex) const;
    int GetTallLineHeight(int fontIndex) const;
    // Bytes of the text that fit before the width reaches the limit; never splits a double-byte
    // character.
    int GetFitLength(int fontIndex, const char* text, int limit) const;
    // Where a row of text that fits bytes wide ends so that no word is cut: at the last blank
    // before the cut (the blanks dropped), unless the row is one word. next is where the next row
    // starts (after the blanks there).
    static size_t WordBreak(std::string_view text, size_t fit, size_t& next);
    // The size the text takes laid out as DrawText lays it out with word breaks in width pixels:
    // the widest line (a word wider than width stays whole) and the lines' height; (-1, -1) as
    // MeasureText's.
    gfx::TextSize MeasureWrapped(const char* text, int fontIndex, int width) const;

    // ---- drawing (queued) ----
    static uint32_t AlignmentFlags(int alignment);
    void DrawText(int fontIndex, const gfx::Rect& rect, int alignment, uint32_t colour, int layer, int shadow,
                  const char* text);
    void PutStringToRect(int fontIndex, const gfx::Rect& rect, int alignment, uint32_t colour, int layer,
                         const char* format, ...) __attribute__((format(printf, 7, 8)));
    void PutWhiteStringToRect(int fontIndex, const gfx::Rect& rect, int alignment, int layer, const char* format, ...)
        __attribute__((format(printf, 6, 7)));
    void DrawShadowedText(int fontIndex, const gfx::Rect& rect, int alignment, uint32_t colour, int layer,
                          const char* text);
    // The text ringed by two outline colours: the first at the four sides, the second at the corners.
    void DrawOutlinedText(int fontIndex, const gfx::Rect& rect, int alignment, uint32_t colour, uint32_t outline1,
                          uint32_t outline2, int layer, const char* text);
    // One white, shadowed, left-aligned line at (x, y), clipped to the camera's viewport.
    void PutString(int fontIndex, int x, int y, int layer, const char* format, ...)
        __attribute__((format(printf, 6, 7)));
    void PutStringLine(int fontIndex, int x, int y, int layer, uint32_t colour, const char* text);
    // Formats, then draws the result as text on layer 3 (never read as a format again).
    void PrintAt(int fontIndex, int x, int y, const char* format, ...) __attribute__((format(printf, 5, 6)));
    void PrintText(int fontIndex, int x, int y, const char* text) { PrintText(fontIndex, x, y, 3, text); }
    void PrintText(int fontIndex, int x, int y, int layer, const char* text);
    void DrawTextARGB(int fontIndex, const char* text, const gfx::Rect& rect, uint8_t a, uint8_t r, uint8_t g, uint8_t b,
                      int alignment, int layer, uint32_t flags);
    // A text hung over a world position (second vector); the first vector goes with it and extra,
    // when given, is the gfx::Texture drawn behind the text. Drawn whatever the text-drawing switch
    // says.
    // above: drawn after the frame's other world texts.
    void DrawWorldText(int fontIndex, const gfx::Rect& rect, int alignment, uint32_t colour, const float first[3],
                       const float second[3], const char* text, void* extra, bool above = false);
    // A text in one of the engine renderer's own fonts, chosen by the size number.
    void DrawTextInEngineFont(const char* text, const gfx::Rect& rect, uint32_t colour, int alignment, int size,
                              int layer, int extra1, float extra2);
    // Immediate: drawn on the device at once (the loading screen).
    void DrawTextImmediate(int fontIndex, const gfx::Rect& rect, int alignment, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    void SetTextColour(uint8_t a, uint8_t r, uint8_t g, uint8_t b) { m_colour = uint32_t(a) << 24 | r << 16 | g << 8 | b; }
    uint32_t GetTextColour() const { return m_colour; }
    void SaveTextColour() { m_savedColour = m_colour; }
    void RestoreTextColour() { m_colour = m_savedColour; }

    // ---- formatting and checks ----
    // "1,000,000" and 2 for one million; "0" and 0 for zero; an empty text and 0 below zero.
    static int FormatNumber(std::string& out, int64_t value);
    // Doubles every '%' in place (texts under 2048 bytes); size is the buffer's.
    static void EscapePercent(char* text, size_t size);
    bool FilterCurseWords(std::string& text);
    // 7 null, 1 short, 2 long, 5 bad character, 3 listed word, 6 only digits, 0 good.
    int CheckName(const char* text);
    int CheckTitle(const char* text);
    // Guild and member names: 7 null, 1 under 4 bytes, 2 over 20, 3 listed word, 4 a space or control
    // character, 6 only digits, 0 good.
    int CheckGuildName(const char* text);
    static bool HasSpace(const char* text);
    static bool IsAllDigits(const char* text);
    static bool ContainsNoCase(const char* text, const char* part);
    static int GetFontIndexBySize(int size, bool bold);

    CCurseFilter* GetCurseFilter() const { return m_filter; }

private:
    void LoadCurseFilter();
    void ChooseFace();
    bool CreateFonts(FontFactory factory);
    // Text in the conversion code page as UTF-16.
    std::u16string Widen(const char* text, size_t length) const;

    bool m_drawing = true;
    int m_kind;
    int m_conversionCodePage = 0;
    CCurseFilter* m_filter = nullptr;
    gfx::Font* m_fonts[kFontCount] = {};
    std::string m_face;
    int m_charset = 1;
    gfx::Font* m_smallFont = nullptr;
    uint32_t m_colour = 0;
    uint32_t m_savedColour = 0;
    bool m_deviceObjects = true;
};

// Expected code page of a service country ("KR" 949, "JP" 932, ...); 0 for any other.
int ExpectedCodePageOfCountry(const std::string& country);
// Font kind of a service country, as start-up chooses it.
int FontKindOfCountry(const std::string& country);
