/*
 * Lays out UTF-16 text into lines and draws it as textured quads, with glyphs that FreeType
 * renders from font files fontconfig picks. The layout in DrawText measures through Advance and
 * hands each visible line to DrawLine, which either draws triangles on the device or passes quads
 * through SinkQuad to a sprite. FreeTypeFont renders a glyph on its first use, keeps its coverage
 * in a CPU atlas and copies that atlas to a texture when it has changed. A full atlas is
 * restarted, so quads waiting in a sprite must be drawn before their texture is refilled.
 * CreateFont is the entry point, and FreeType faces are opened, used and closed under one mutex.
 */
#include "platform/gfx/Font.h"

#include "platform/gfx/Sprite.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace gfx {

// ---- layout, shared by every font ----

namespace {

// One laid-out line: begin and length index the cleaned text in DrawText, not the caller's, and
// width is in pixels without the space or newline that ended the line.
struct LineSpan {
    size_t begin, length;
    int width;
};

// Sets alpha blending and multiplies the texture by the vertex colour. The atlas pixels are white
// with coverage in alpha, so the product is the text colour with its alpha scaled by coverage.
// XYZRHW vertices are already in screen pixels and skip the transforms.
void PrepareDevice(RenderDevice& d) {
    d.SetRenderState(rs::AlphaBlendEnable, 1);
    d.SetRenderState(rs::SrcBlend, blend::SrcAlpha);
    d.SetRenderState(rs::DestBlend, blend::InvSrcAlpha);
    d.SetRenderState(rs::ZEnable, 0);
    d.SetRenderState(rs::Lighting, 0);
    d.SetTextureStageState(0, tss::ColorOp, tss::OpModulate);
    d.SetTextureStageState(0, tss::ColorArg1, tss::ArgTexture);
    d.SetTextureStageState(0, tss::ColorArg2, tss::ArgDiffuse);
    d.SetTextureStageState(0, tss::AlphaOp, tss::OpModulate);
    d.SetTextureStageState(0, tss::AlphaArg1, tss::ArgTexture);
    d.SetTextureStageState(0, tss::AlphaArg2, tss::ArgDiffuse);
    d.SetFVF(fvf::XYZRHW | fvf::Diffuse | fvf::Tex1);
}

}  // namespace

// Sends the text's quads to an open sprite by setting m_sink for the length of the DrawText call.
// Without an open sprite the text is drawn straight to the device, and with no sprite at all the
// device is null, so DrawText just measures.
int Font::DrawSpriteText(Sprite* sprite, std::u16string_view text, Rect& rect, uint32_t format, uint32_t colour) {
    if (!sprite || !sprite->IsOpen()) return DrawText(sprite ? sprite->Device() : nullptr, text, rect, format, colour);
    m_sink = sprite;
    const int height = DrawText(sprite->Device(), text, rect, format, colour);
    m_sink = nullptr;
    return height;
}

// Lays the text out once and repeats its quads for each copy, shifted and recoloured. Copies are
// put down in array order, so a later one covers an earlier one: a shadow belongs before the text
// it lies under. The copies array is borrowed and must outlive the call.
int Font::DrawSpriteTextCopies(Sprite* sprite, std::u16string_view text, Rect& rect, uint32_t format,
                               const TextCopy* copies, size_t count) {
    // The slow path lays the text out anew for each copy, for a font that does not hand out its
    // quads or a sprite that is not open. A zero count also ends here and returns 0, which keeps
    // copies[0] below from being read.
    if (!sprite || !sprite->IsOpen() || count == 0 || !SinksQuads()) {
        int height = 0;
        for (size_t i = 0; i < count; ++i) {
            Rect moved{rect.left + copies[i].dx, rect.top + copies[i].dy, rect.right + copies[i].dx, rect.bottom + copies[i].dy};
            height = DrawSpriteText(sprite, text, moved, format, copies[i].colour);
        }
        return height;
    }
    m_sink = sprite;
    m_keeping = true;
    m_copies = copies, m_copyCount = count;
    m_kept.clear();
    // The rectangle is passed unmoved: clipping to it and then shifting the quads gives the same
    // result as shifting both. The colour given here has no effect, since SinkQuad keeps quads
    // without one and PutKeptCopies takes each copy's own.
    const int height = DrawText(sprite->Device(), text, rect, format, copies[0].colour);
    PutKeptCopies();
    m_keeping = false;
    m_copies = nullptr, m_copyCount = 0;
    m_sink = nullptr;
    return height;
}

// Replays the kept quads into the sprite, one whole copy after another, then empties the list.
// Place may call it halfway through the text when the atlas fills; the quads kept after that go
// out in the final call, so none is drawn twice.
void Font::PutKeptCopies() {
    if (!m_keeping || !m_sink) return;
    for (size_t i = 0; i < m_copyCount; ++i) {
        const float dx = float(m_copies[i].dx), dy = float(m_copies[i].dy);
        for (const KeptQuad& q : m_kept)
            m_sink->DrawQuad(q.texture, q.x0 + dx, q.y0 + dy, q.x1 + dx, q.y1 + dy, q.u0, q.v0, q.u1, q.v1,
                             m_copies[i].colour);
    }
    m_kept.clear();
}

// While copies are being made the quad is only stored, without its colour; otherwise it goes
// straight to the sprite. With neither a sprite nor keeping on, it is dropped.
void Font::SinkQuad(Texture* texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                    uint32_t colour) {
    if (m_keeping) {
        m_kept.push_back({texture, x0, y0, x1, y1, u0, v0, u1, v1});
        return;
    }
    if (m_sink) m_sink->DrawQuad(texture, x0, y0, x1, y1, u0, v0, u1, v1, colour);
}

// Breaks the text into lines, then measures or draws them, returning the total height in pixels.
// Empty text still counts as one line, and a trailing newline adds an empty one: "A\n" is two
// lines high.
int Font::DrawText(RenderDevice* device, std::u16string_view text, Rect& rect, uint32_t format, uint32_t colour) {
    const int lineHeight = LineHeight();
    const int maxWidth = rect.right - rect.left;
    const bool single = (format & dt::SingleLine) != 0;
    const bool wrap = !single && (format & (dt::WordBreak | dt::EditControl)) != 0;
    // Only the edit-control form breaks a word wider than the rectangle; plain word wrap keeps it whole.
    const bool breakWords = (format & dt::EditControl) != 0;
    // Carriage returns are dropped so that "\r\n" breaks once. In single-line form newlines go
    // too, which joins the text on both sides without a space.
    std::u16string clean;
    clean.reserve(text.size());
    for (char16_t c : text) {
        if (c == u'\r') continue;
        if (single && c == u'\n') continue;
        clean.push_back(c);
    }
    std::vector<LineSpan> lines;
    size_t start = 0;
    while (start <= clean.size()) {
        size_t end = clean.find(u'\n', start);
        if (end == std::u16string::npos) end = clean.size();
        // One paragraph, wrapped at spaces (inside a word only in the edit-control form).
        size_t lineBegin = start;
        int width = 0, widthAtSpace = 0;
        size_t lastSpace = std::u16string::npos;
        for (size_t i = start; i < end; ++i) {
            const int a = Advance(clean[i]);
            // Requiring i > lineBegin leaves at least one character on a line, so a character
            // wider than the rectangle does not produce empty lines.
            if (wrap && width + a > maxWidth && i > lineBegin) {
                // Breaks at the last space, which belongs to neither line. With 10-pixel
                // characters and a width of 40, "AB CD" overflows at D: the line "AB" is stored
                // with width 20, the new line begins at C, and width is counted again as 10 before
                // D is added.
                if (lastSpace != std::u16string::npos && lastSpace > lineBegin) {
                    lines.push_back({lineBegin, lastSpace - lineBegin, widthAtSpace});
                    lineBegin = lastSpace + 1;
                    width = 0;
                    for (size_t k = lineBegin; k < i; ++k) width += Advance(clean[k]);
                    lastSpace = std::u16string::npos;
                } else if (breakWords) {
                    // With no space to break at, the word is cut before the character that
                    // overflows: "ABCDE" at 10 pixels each in a width of 30 becomes "ABC" and
                    // "DE".
                    lines.push_back({lineBegin, i - lineBegin, width});
                    lineBegin = i;
                    width = 0;
                    lastSpace = std::u16string::npos;
                }
            }
            if (clean[i] == u' ') {
                lastSpace = i;
                widthAtSpace = width;
            }
            width += a;
        }
        lines.push_back({lineBegin, end - lineBegin, width});
        if (end == clean.size()) break;
        start = end + 1;
    }
    const int total = int(lines.size()) * lineHeight;
    // Measuring writes the right and bottom edges back into the caller's rectangle and draws
    // nothing. It comes before the device test, so it works with a null device.
    if (format & dt::CalcRect) {
        int widest = 0;
        for (const LineSpan& l : lines) widest = std::max(widest, l.width);
        rect.right = rect.left + widest;
        rect.bottom = rect.top + total;
        return total;
    }
    if (!device) return total;
    int y = rect.top;
    // Text taller than the rectangle gets a negative offset and overhangs equally at both ends: a
    // height of 100 and a total of 140 start 20 pixels above the top.
    if (format & dt::VCenter) y = rect.top + (rect.bottom - rect.top - total) / 2;
    else if (format & dt::Bottom) y = rect.bottom - total;
    Rect clip = rect;
    if (format & dt::NoClip) clip = {-32768, -32768, 32767, 32767};
    // The device states are set here just for direct drawing; with a sink, the quads go to the
    // sprite instead of to the device.
    if (!m_sink) PrepareDevice(*device);
    for (const LineSpan& l : lines) {
        int x = rect.left;
        if (format & dt::Center) x = rect.left + (maxWidth - l.width) / 2;
        else if (format & dt::Right) x = rect.right - l.width;
        // Lines wholly above or below the clip rectangle are skipped, though y still advances. A
        // line partly inside is passed on, and DrawLine trims its glyphs.
        if (y + lineHeight > clip.top && y < clip.bottom && l.length)
            DrawLine(*device, std::u16string_view(clean).substr(l.begin, l.length), x, y, clip, colour);
        y += lineHeight;
    }
    return total;
}

// ---- FreeType and fontconfig ----

namespace {

// Guards g_library and the faces made from it, which all fonts share: FreeType needs opening and
// closing faces on one library to be serialised. It is not recursive, so helpers called with it
// held must not lock it again.
std::mutex g_ftMutex;
FT_Library g_library = nullptr;

// Starts FreeType and fontconfig on first use. The caller must hold g_ftMutex, as the test and the
// creation of g_library are separate steps.
bool Library() {
    if (g_library) return true;
    if (FT_Init_FreeType(&g_library) != 0) {
        g_library = nullptr;
        return false;
    }
    return FcInit() == FcTrue;
}

// A charset outside the list gives nullptr, and MatchFace then adds no language to its search.
const char* LanguageOfCharset(int charset) {
    switch (charset) {
        case 128: return "ja";
        case 129: return "ko";
        case 134: return "zh-cn";
        case 136: return "zh-tw";
        case 222: return "th";
        case 204: return "ru";
        case 238: return "pl";
        case 161: return "el";
        case 177: return "he";
        case 178: return "ar";
        case 162: return "tr";
        case 186: return "lt";
        default: return nullptr;
    }
}

// The file and index fontconfig picks for a description, optionally holding one character.
bool MatchFace(const FontDesc& desc, char16_t needed, std::string& file, int& index) {
    // Family, language, weight and slant are preferences, not demands: fontconfig returns the
    // closest font it has, which may lack the needed character. FaceFor therefore checks the face
    // again. On failure file and index are left as they were.
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    if (!desc.face.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(desc.face.c_str()));
    if (const char* lang = LanguageOfCharset(desc.charset))
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    // A weight of zero or less counts as 400 and one above 1000 as 1000, before conversion to
    // fontconfig's own scale.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(desc.weight > 0 ? std::min(desc.weight, 1000) : 400));
    FcPatternAddInteger(pattern, FC_SLANT, desc.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (needed) {
        FcCharSet* set = FcCharSetCreate();
        FcCharSetAddChar(set, needed);
        FcPatternAddCharSet(pattern, FC_CHARSET, set);
        FcCharSetDestroy(set);
    }
    // Both substitutions must come before FcFontMatch: they apply the user's configuration and
    // fill in the properties the pattern leaves out.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* path = nullptr;
    int i = 0;
    const bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
    if (ok) {
        // The path belongs to the match pattern, so it is copied before that pattern is destroyed.
        file = reinterpret_cast<const char*>(path);
        index = FcPatternGetInteger(match, FC_INDEX, 0, &i) == FcResultMatch ? i : 0;
    }
    FcPatternDestroy(match);
    return ok;
}

// The side of the square atlas in pixels. As a power of two it lets a pixel position be stored as
// a texture coordinate and recovered exactly, which Paint and UploadAtlas depend on.
constexpr int kAtlasSize = 512;

// A font whose glyphs are rendered on demand and cached in m_glyphs. Measuring already renders and
// places a glyph, so by the time DrawText reaches DrawLine its characters have been through the
// cache.
class FreeTypeFont final : public Font {
public:
    explicit FreeTypeFont(const FontDesc& desc) : Font(desc) {}
    ~FreeTypeFont() override {
        std::lock_guard<std::mutex> lock(g_ftMutex);
        // m_faces owns the faces. m_primary and the m_fallback entries point at the same ones and
        // must not be closed separately.
        for (auto& [path, face] : m_faces) FT_Done_Face(face);
        if (m_texture) m_texture->Release();
    }

    // Must succeed before anything is measured or drawn, since the glyph lookups use m_primary
    // without testing it.
    Result Open() {
        std::lock_guard<std::mutex> lock(g_ftMutex);
        if (!Library()) return result::Fail;
        std::string file;
        int index = 0;
        if (!MatchFace(Desc(), 0, file, index)) return result::InvalidCall;
        m_primary = OpenFace(file, index);
        if (!m_primary) return result::InvalidCall;
        // FreeType gives these in 64ths of a pixel, and adding 63 rounds up: 833 becomes 14
        // pixels. The descender is negative below the baseline, so subtracting it adds its depth:
        // 832 and -192 make a line of 16 pixels.
        m_ascent = int((m_primary->size->metrics.ascender + 63) >> 6);
        m_lineHeight = std::max(1, int((m_primary->size->metrics.ascender - m_primary->size->metrics.descender + 63) >> 6));
        return result::Ok;
    }

    int LineHeight() override { return m_lineHeight; }

    // Adds up the advances as a single line; newlines are not treated as breaks here.
    TextSize Extent(std::u16string_view text) override {
        TextSize s{0, m_lineHeight};
        for (char16_t c : text) s.cx += Advance(c);
        return s;
    }

    int Advance(char16_t c) override { return GlyphOf(c).advance; }
    bool SinksQuads() const override { return true; }

    // Writes the text into a CPU bitmap as opaque grey, with y as the top of the line, and needs
    // no device. Pixels without coverage keep what they held; others are overwritten rather than
    // blended, so a coverage of 0x80 gives 0xFF808080.
    void Paint(std::vector<uint32_t>& bitmap, int width, int height, int x, int y,
               std::u16string_view text) override {
        if (width <= 0 || height <= 0 || bitmap.size() < size_t(width) * size_t(height)) return;
        int pen = x;
        for (char16_t c : text) {
            const Glyph& g = GlyphOf(c);
            // The glyph's coverage waits in the atlas's alpha.
            const int atlasX = int(g.u0 * kAtlasSize + 0.5f), atlasY = int(g.v0 * kAtlasSize + 0.5f);
            for (int row = 0; row < g.height; ++row) {
                const int ty = y + m_ascent - g.top + row;
                if (ty < 0 || ty >= height) continue;
                for (int col = 0; col < g.width; ++col) {
                    const int tx = pen + g.left + col;
                    if (tx < 0 || tx >= width) continue;
                    const uint32_t a = m_atlas[size_t(atlasY + row) * kAtlasSize + size_t(atlasX + col)];
                    if (a) bitmap[size_t(ty) * size_t(width) + size_t(tx)] = 0xFF000000u | a << 16 | a << 8 | a;
                }
            }
            pen += g.advance;
        }
    }

    // Only the texture goes; the coverage in m_atlas stays. The next UploadAtlas creates a texture
    // and refills it without rendering the glyphs again.
    void OnLostDevice() override {
        if (m_texture) m_texture->Release();
        m_texture = nullptr;
        m_device = nullptr;
    }

protected:
    // Builds six vertices for each visible glyph, y being the top of the line and m_ascent the
    // distance down to the baseline. Glyphs without pixels, such as a space, just move the pen.
    void DrawLine(RenderDevice& device, std::u16string_view line, int x, int y, const Rect& clip,
                  uint32_t colour) override {
        struct Vertex {
            float x, y, z, rhw;
            uint32_t colour;
            float u, v;
        };
        std::vector<Vertex> vertices;
        vertices.reserve(line.size() * 6);
        int pen = x;
        for (char16_t c : line) {
            const Glyph& g = GlyphOf(c);
            if (g.width > 0 && g.height > 0) {
                float x0 = float(pen + g.left), y0 = float(y + m_ascent - g.top);
                float x1 = x0 + float(g.width), y1 = y0 + float(g.height);
                float u0 = g.u0, v0 = g.v0, u1 = g.u1, v1 = g.v1;
                // Clip the quad and its texture coordinates to the rectangle.
                const float cl = float(clip.left), ct = float(clip.top), cr = float(clip.right), cb = float(clip.bottom);
                if (x1 > cl && x0 < cr && y1 > ct && y0 < cb) {
                    // du and dv are the texture change per pixel, so an edge trimmed by some
                    // pixels moves its coordinate in step and the glyph is cut, not squeezed. A
                    // glyph from x 10 to 20 clipped at 14 starts 4 pixels, or 40 percent, into its
                    // part of the texture.
                    const float du = (u1 - u0) / (x1 - x0), dv = (v1 - v0) / (y1 - y0);
                    if (x0 < cl) { u0 += (cl - x0) * du; x0 = cl; }
                    if (x1 > cr) { u1 -= (x1 - cr) * du; x1 = cr; }
                    if (y0 < ct) { v0 += (ct - y0) * dv; y0 = ct; }
                    if (y1 > cb) { v1 -= (y1 - cb) * dv; y1 = cb; }
                    const Vertex quad[6] = {{x0, y0, 0, 1, colour, u0, v0}, {x1, y0, 0, 1, colour, u1, v0},
                                            {x0, y1, 0, 1, colour, u0, v1}, {x1, y0, 0, 1, colour, u1, v0},
                                            {x1, y1, 0, 1, colour, u1, v1}, {x0, y1, 0, 1, colour, u0, v1}};
                    vertices.insert(vertices.end(), quad, quad + 6);
                }
            }
            pen += g.advance;
        }
        // The upload comes before any quad is handed on, because m_texture may be null or lack the
        // new glyphs until then.
        if (vertices.empty() || !UploadAtlas(device)) return;
        if (Sink()) {
            for (size_t i = 0; i + 5 < vertices.size(); i += 6) {
                // Vertices 0 and 4 of the six are the top-left and bottom-right corners, which is
                // all that SinkQuad needs. Changing the order of the quad array above breaks this.
                const Vertex& a = vertices[i];
                const Vertex& b = vertices[i + 4];
                SinkQuad(m_texture, a.x, a.y, b.x, b.y, a.u, a.v, b.u, b.v, colour);
            }
            return;
        }
        device.SetTexture(0, m_texture);
        device.DrawPrimitiveUP(prim::TriangleList, uint32_t(vertices.size() / 3), vertices.data(), sizeof(Vertex));
        device.SetTexture(0, nullptr);
    }

private:
    // Metrics in whole pixels, with left and top measured from the pen and the baseline, and the
    // glyph's place in the atlas. A zero width or height means there is nothing to draw, though
    // the advance may still count.
    struct Glyph {
        int advance = 0, left = 0, top = 0, width = 0, height = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };

    // Opens a face at the font's size, or returns the one already open for that file. Runs with
    // g_ftMutex held. A face that cannot take the size is closed at once, so m_faces holds just
    // usable ones.
    FT_Face OpenFace(const std::string& file, int index) {
        auto it = m_faces.find(file);
        if (it != m_faces.end()) return it->second;
        FT_Face face = nullptr;
        if (FT_New_Face(g_library, file.c_str(), index, &face) != 0) return nullptr;
        FT_Size_RequestRec request{};
        // A cell request fits ascender plus descender into the height, not the letter body alone.
        // Sizes are in 64ths of a pixel: a width of 8 becomes 8 * 2 * 64 = 1024. A width of 0
        // makes FreeType scale it from the height.
        request.type = FT_SIZE_REQUEST_TYPE_CELL;
        request.height = FT_Long(std::max(1, Desc().height)) << 6;
        request.width = Desc().width > 0 ? FT_Long(Desc().width) * 2 << 6 : 0;
        if (FT_Request_Size(face, &request) != 0) {
            FT_Done_Face(face);
            return nullptr;
        }
        m_faces.emplace(file, face);
        return face;
    }

    // The face that has the character: the primary, else the one fontconfig finds for it.
    FT_Face FaceFor(char16_t c) {
        if (FT_Get_Char_Index(m_primary, c)) return m_primary;
        auto known = m_fallback.find(c);
        if (known != m_fallback.end()) return known->second;
        std::string file;
        int index = 0;
        FT_Face face = m_primary;
        if (MatchFace(Desc(), c, file, index)) {
            FT_Face other = OpenFace(file, index);
            if (other && FT_Get_Char_Index(other, c)) face = other;
        }
        // A failed search is remembered too, with the primary face, so fontconfig is asked at most
        // once for a character. The primary then shows its missing-glyph shape.
        m_fallback.emplace(c, face);
        return face;
    }

    // Returns the cached glyph or renders it under g_ftMutex. The reference lasts until the atlas
    // restarts, which a later call may cause, so use it before asking for another glyph. A glyph
    // that fails to load is cached as all zeros: it takes no width and is not tried again.
    const Glyph& GlyphOf(char16_t c) {
        auto it = m_glyphs.find(c);
        if (it != m_glyphs.end()) return it->second;
        std::lock_guard<std::mutex> lock(g_ftMutex);
        Glyph g;
        FT_Face face = FaceFor(c);
        const bool mono = Desc().quality == 3;
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL)) == 0) {
            // Bold and slant are synthesised when the chosen face lacks them. This must happen
            // between loading and rendering, while the glyph is still an outline, and before the
            // advance is read, since emboldening can widen it.
            if (Desc().weight >= 600 && !(face->style_flags & FT_STYLE_FLAG_BOLD)) FT_GlyphSlot_Embolden(face->glyph);
            if (Desc().italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC)) FT_GlyphSlot_Oblique(face->glyph);
            if (FT_Render_Glyph(face->glyph, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0) {
                const FT_Bitmap& b = face->glyph->bitmap;
                // Rounds to the nearest pixel: an advance of 7.5 pixels is 480, and (480 + 32) >>
                // 6 gives 8.
                g.advance = int((face->glyph->advance.x + 32) >> 6);
                g.left = face->glyph->bitmap_left;
                g.top = face->glyph->bitmap_top;
                Place(b, g);
            }
        }
        // Stored after Place, because Place may clear m_glyphs; stored earlier, the new glyph
        // would be lost with the old ones.
        return m_glyphs.emplace(c, g).first->second;
    }

    // Copies a glyph's coverage into the atlas (a byte a pixel: the texture's white with alpha is
    // made at upload); a full atlas starts over.
    void Place(const FT_Bitmap& b, Glyph& g) {
        const int w = int(b.width), h = int(b.rows);
        // An empty or oversized glyph keeps its advance but gets no place in the atlas, and its
        // zero size makes the drawing code skip it.
        if (w <= 0 || h <= 0 || w > kAtlasSize || h > kAtlasSize) return;
        if (m_atlas.empty()) m_atlas.assign(size_t(kAtlasSize) * kAtlasSize, 0);
        // Glyphs fill rows from left to right, with a free pixel after each so that filtering does
        // not pick up a neighbour. At pen 500 a glyph 20 wide needs 521, over 512, so it opens a
        // new row below the tallest glyph of the current one.
        if (m_penX + w + 1 > kAtlasSize) {
            m_penX = 0;
            m_penY += m_rowHeight + 1;
            m_rowHeight = 0;
        }
        if (m_penY + h + 1 > kAtlasSize) {
            // Start over: the glyphs placed so far are laid out again on use. Quads of the old
            // layout waiting in a sprite batch are drawn first, while the texture still holds it.
            if (Sprite* sprite = Sink()) {
                // The kept quads use the old layout too, so they join the batch first and the
                // flush then draws them with the rest.
                PutKeptCopies();
                sprite->Flush();
            }
            std::fill(m_atlas.begin(), m_atlas.end(), uint8_t(0));
            m_glyphs.clear();
            m_penX = m_penY = m_rowHeight = 0;
        }
        for (int row = 0; row < h; ++row) {
            const uint8_t* src = b.buffer + ptrdiff_t(row) * b.pitch;
            uint8_t* dst = &m_atlas[size_t(m_penY + row) * kAtlasSize + size_t(m_penX)];
            // A mono bitmap packs eight pixels to a byte, leftmost in the top bit: column 10 is
            // bit 5 of byte 1. Set bits become 255, so both modes store coverage from 0 to 255.
            for (int col = 0; col < w; ++col)
                dst[col] = b.pixel_mode == FT_PIXEL_MODE_MONO ? uint8_t(((src[col >> 3] >> (7 - (col & 7))) & 1) * 255) : src[col];
        }
        g.width = w;
        g.height = h;
        g.u0 = float(m_penX) / kAtlasSize;
        g.v0 = float(m_penY) / kAtlasSize;
        g.u1 = float(m_penX + w) / kAtlasSize;
        g.v1 = float(m_penY + h) / kAtlasSize;
        m_penX += w + 1;
        m_rowHeight = std::max(m_rowHeight, h);
        m_dirty = true;
    }

    // Makes the texture match m_atlas, creating it when there is none or the device has changed.
    // Glyphs added since the last upload do not move the older ones, so quads already waiting stay
    // correct. If the lock fails, m_dirty stays set and the next call tries again.
    bool UploadAtlas(RenderDevice& device) {
        if (m_device != &device && m_texture) {
            m_texture->Release();
            m_texture = nullptr;
        }
        m_device = &device;
        if (!m_texture) {
            if (Failed(device.CreateTexture(kAtlasSize, kAtlasSize, 1, 0, fmt::A8R8G8B8, pool::Managed, &m_texture)))
                return false;
            m_dirty = true;
        }
        if (!m_dirty) return true;
        LockedRect locked;
        if (Failed(m_texture->LockRect(0, locked, 0))) return false;
        // Outside the glyphs the texture is clear black; a glyph's pixels are white with its coverage.
        for (int row = 0; row < kAtlasSize; ++row)
            std::memset(static_cast<uint8_t*>(locked.bits) + ptrdiff_t(row) * locked.pitch, 0, size_t(kAtlasSize) * 4);
        // Only cached glyphs are copied. Coverage becomes alpha over white: 0x80 is written as
        // 0x80FFFFFF.
        for (const auto& [c, g] : m_glyphs) {
            if (g.width <= 0 || g.height <= 0) continue;
            const int atlasX = int(g.u0 * kAtlasSize + 0.5f), atlasY = int(g.v0 * kAtlasSize + 0.5f);
            for (int row = 0; row < g.height; ++row) {
                const uint8_t* src = &m_atlas[size_t(atlasY + row) * kAtlasSize + size_t(atlasX)];
                auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) +
                                                        ptrdiff_t(atlasY + row) * locked.pitch) + atlasX;
                for (int col = 0; col < g.width; ++col) dst[col] = uint32_t(src[col]) << 24 | 0x00FFFFFFu;
            }
        }
        m_texture->UnlockRect(0);
        m_dirty = false;
        return true;
    }

    std::map<std::string, FT_Face> m_faces;
    FT_Face m_primary = nullptr;
    // Characters the primary face lacks, each with the face to use instead; the pointers are
    // borrowed from m_faces.
    std::unordered_map<char16_t, FT_Face> m_fallback;
    std::unordered_map<char16_t, Glyph> m_glyphs;
    int m_ascent = 0, m_lineHeight = 1;
    std::vector<uint8_t> m_atlas;  // coverage, kAtlasSize x kAtlasSize
    // The next free position in the atlas and the height of the tallest glyph in the current row.
    int m_penX = 0, m_penY = 0, m_rowHeight = 0;
    // Set when m_atlas holds something the texture does not, or when the texture is new.
    bool m_dirty = false;
    Texture* m_texture = nullptr;
    // The device m_texture was made on, kept just to notice a change; it is not released here.
    RenderDevice* m_device = nullptr;
};

}  // namespace

// Hands out a font only once it has opened, and the caller then owns it. On failure *out is null
// and the half-made font is released here.
Result CreateFont(const FontDesc& desc, Font** out) {
    if (!out) return result::InvalidCall;
    *out = nullptr;
    auto* font = new (std::nothrow) FreeTypeFont(desc);
    if (!font) return result::OutOfMemory;
    const Result r = font->Open();
    if (Failed(r)) {
        font->Release();
        return r;
    }
    *out = font;
    return result::Ok;
}

}  // namespace gfx
