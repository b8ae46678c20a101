/*
 * Creates the client's set of fonts for one country kind, then measures text with them and hands
 * text to the engine's renderer, with number formatting and name checks alongside. Construction
 * settles the code page first, since the face, the charset and the UTF-8 face name given to the
 * factory depend on it. Later calls pick a font by index through GetFont, whose null result makes
 * them return early. The byte-text calls convert with the same code page when they measure or draw
 * at once, while queued text goes to NuvorTextRender as bytes. Most of the formatted drawing calls
 * end in DrawText, which applies the drawing switch, the length limit and the shadow setting.
 */
#include "Text/FontClass.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorTextRender.h"
#include "Text/CurseFilter.h"
#include "app/state/ClientLoginInfo.h"
#include "app/GameClientManager.h"
#include "app/base/BugReport.h"
#include "app/base/ConsoleVariables.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "tables/TextMgr.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kModule = "Text/Fontcls";

// What differs from one font to the next; face and charset are shared by the whole set and filled
// in by CreateFonts. With widthFromVariable the width comes from the FontWidth variable, otherwise
// it is 0.
struct FontRow {
    int height;
    bool widthFromVariable;
    int weight;
    int mipLevels;
    int quality;
    const char* reportName;  // null: the generic reports
};

// The position in this table is the font index callers pass, so rows can't be moved or removed
// without changing those callers and GetFontIndexBySize.
const FontRow kFontRows[FontClass::kFontCount] = {
    {50, true, 800, 0, 0, nullptr},                     // 0
    {13, true, 0, 0, 4, nullptr},                       // 1
    {11, false, 400, 0, 4, "Create Small Font"},        // 2
    {11, true, 600, 0, 0, "Create Small bold Font"},    // 3
    {13, true, 600, 0, 0, "Create Middle bold Font"},   // 4
    {0, false, 0, 0, 0, nullptr},                       // 5: no font
    {30, true, 700, 1, 4, "Create 30 bold Font"},       // 6
    {12, false, 400, 0, 3, nullptr},                    // 7
    {12, false, 400, 0, 3, nullptr},                    // 8
    {16, false, 400, 0, 3, nullptr},                    // 9
    {18, false, 400, 0, 3, nullptr},                    // 10
    {20, false, 400, 0, 3, nullptr},                    // 11
    {14, false, 400, 0, 3, nullptr},                    // 12
    {15, false, 400, 0, 3, nullptr},                    // 13
    {20, true, 700, 1, 4, "Create 20 bold Font"},       // 14
};

// Lists every index but 5, so m_fonts[5] stays null. CreateFonts stops at the first failure, so
// this order also decides which fonts exist after one.
constexpr int kCreationOrder[] = {1, 7, 8, 12, 13, 9, 10, 11, 0, 2, 4, 3, 6, 14};

constexpr uint32_t kOutOfMemory = 0x8007000Eu;
constexpr uint32_t kInvalidCall = 0x8876086Cu;
constexpr uint32_t kInvalidData = 0x88760B59u;

// Longer results are cut to 1023 bytes plus the terminator, which is also the longest text
// DrawText accepts.
std::string Format(const char* format, va_list args) {
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return buffer;
}

// Tells a byte of 0x80 or more, which GetFitLength and CheckName take for the first half of a
// two-byte character.
bool HasHighBit(char c) { return (uint8_t(c) & 0x80) != 0; }

}  // namespace

// Zero means no expectation: the constructor then leaves the conversion code page at 0 and
// TextCodePage falls back to the system's.
int ExpectedCodePageOfCountry(const std::string& c) {
    if (c == "KR" || c == "KB") return 949;
    if (c == "JP") return 932;
    if (c == "TW" || c == "HK" || c == "TN") return 950;
    if (c == "PH" || c == "PI" || c == "US" || c == "ID" || c == "IE") return 437;
    if (c == "CN" || c == "CH") return 936;
    if (c == "TH") return 874;
    if (c == "DE" || c == "SP") return 1252;
    if (c == "RU") return 1251;
    return 0;
}

// The result selects the case in ChooseFace. It is a separate mapping from the code pages: "SA"
// has a kind here but no expected code page, and PH and ID share page 437 but not a kind.
int FontKindOfCountry(const std::string& c) {
    if (c == "KR" || c == "KB") return 1;
    if (c == "JP") return 2;
    if (c == "TW") return 4;
    if (c == "TN") return 13;
    if (c == "US" || c == "SA") return 5;
    if (c == "PH" || c == "PI") return 7;
    if (c == "CN" || c == "CH") return 6;
    if (c == "ID" || c == "IE") return 8;
    if (c == "HK") return 9;
    if (c == "TH") return 10;
    if (c == "DE") return 11;
    if (c == "SP") return 12;
    if (c == "RU") return 14;
    return 0;
}

// The steps depend on each other: ChooseFace reads the conversion code page, and CreateFonts reads
// the face and charset that ChooseFace sets. When CreateFonts fails the object still exists, but
// without its small font and with a text colour of 0.
FontClass::FontClass(int kind, FontFactory factory) : m_kind(kind) {
    // 1.
    m_drawing = true;
    // The conversion code page is set only when the country's page differs from the system's. For
    // KR on a system using 949 it stays 0; on one using 1252 it becomes 949, and the text renderer
    // is told the same so that queued and measured text agree.
    const int expected = ExpectedCodePageOfCountry(ClientLoginInfo.NationCode);
    if (expected != plat::AnsiCodePage()) {
        m_conversionCodePage = expected;
        if (NuvorTextRender* texts = NuvorTextRender::GetInstance()) texts->SetCodePage(expected);
    }
    // 2-4.
    LoadCurseFilter();
    ChooseFace();
    if (!CreateFonts(factory ? factory : &gfx::CreateFont)) return;
    // 5.
    gfx::FontDesc small;
    // This font is kept outside m_fonts and can't be reached by index. Its failure is only
    // reported, whereas a failure in CreateFonts also asks the client to quit.
    small.height = 11;
    small.charset = m_charset;
    small.quality = 1;
    small.face = plat::CodePageToUtf8(TextCodePage(), m_face);
    if (gfx::Failed((factory ? factory : &gfx::CreateFont)(small, &m_smallFont)))
        SendBugReport(0, "create font failed", "hsmallfont Failed");
    // Packs to 0x7CE9E9E9. In this class only DrawTextImmediate draws with this colour; the queued
    // calls take theirs as a parameter.
    SetTextColour(124, 233, 233, 233);
}

FontClass::~FontClass() {
    // Slots can be null: index 5 is never created, and a failed CreateFonts leaves the later ones
    // empty.
    for (gfx::Font*& f : m_fonts) {
        if (f) f->Release();
        f = nullptr;
    }
    if (m_smallFont) m_smallFont->Release();
    delete m_filter;
}

int FontClass::TextCodePage() const { return m_conversionCodePage ? m_conversionCodePage : plat::AnsiCodePage(); }

void FontClass::LoadCurseFilter() {
    // Assigned before Load runs, so the filter object exists even when the file can't be read; its
    // list is then empty. The destructor deletes it.
    m_filter = new CCurseFilter();
    // Without the engine object the path is taken relative to the current directory.
    const std::string root = g_pNuvor3D ? g_pNuvor3D->GetRootPath() : ".";
    const std::string path = root + "\\data\\curse.cdf";
    if (!m_filter->Load(path)) NuvorException(10, path, "no function info", kModule, __LINE__);
}

// Text 0 of the text table, when not empty, replaces the built-in face name for the kinds that go
// through textOr; the others have a fixed face. The charset is 1 unless a case sets another, and
// kinds 2, 4, 6, 9 and 13 do so only when a conversion code page is in use.
void FontClass::ChooseFace() {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* t = texts ? texts->GetText(0) : "";
    const std::string text0 = t ? t : "";
    const bool differ = m_conversionCodePage != 0;
    auto textOr = [&](const char* fallback) { return text0.empty() ? std::string(fallback) : text0; };
    m_charset = 1;
    switch (m_kind) {
        case 0: m_face = textOr("Gulim"); break;
        // CreateFonts compares the face with these same four bytes to choose code page 949 for the
        // conversion, so the two literals must stay equal.
        case 1: m_face = textOr("\xB1\xBC\xB8\xB2"); break;
        case 2: m_face = textOr("MS UI Gothic"); m_charset = differ ? 128 : 1; break;
        case 3: m_face = "kavelV3"; break;
        case 4: case 9: case 13: m_face = textOr("PMingLiU"); m_charset = differ ? 136 : 1; break;
        case 5: m_face = "Tahoma"; break;
        case 6: m_face = "DFPPOP1WD-GBK"; m_charset = differ ? 136 : 1; break;
        case 7: case 8: m_face = textOr("Tahoma"); break;
        case 10: m_face = "arial"; break;
        // The charset is set here whether or not the code pages differ, unlike in the cases above.
        case 11: case 12: m_face = "Tahoma"; m_charset = 238; break;
        case 14: m_face = "Tahoma"; break;
        // There is no fallback name here: an empty text 0 gives an empty face.
        default: m_face = text0; break;
    }
}

bool FontClass::CreateFonts(FontFactory factory) {
    const double fontWidth = GetCVarValue("FontWidth");
    // A zero or negative FontWidth gives 0 and a fraction is dropped, so 6.7 becomes 6.
    const int width = fontWidth > 0.0 ? int(fontWidth) : 0;
    // Face names go to the font lookup as UTF-8; a Korean face name is in the Korean code page.
    const std::string face = plat::CodePageToUtf8(m_kind == 1 && m_face == "\xB1\xBC\xB8\xB2" ? 949 : TextCodePage(), m_face);
    for (int index : kCreationOrder) {
        const FontRow& row = kFontRows[index];
        gfx::FontDesc desc;
        desc.height = row.height;
        desc.width = row.widthFromVariable ? width : 0;
        desc.weight = row.weight;
        desc.mipLevels = row.mipLevels;
        desc.charset = m_charset;
        desc.quality = row.quality;
        desc.face = face;
        const gfx::Result r = factory(desc, &m_fonts[index]);
        // A success code without a font counts as a failure too. The slot is then set to null so
        // that neither GetFont nor the destructor can meet a leftover pointer.
        if (gfx::Succeeded(r) && m_fonts[index]) continue;
        m_fonts[index] = nullptr;
        const uint32_t code = uint32_t(r);
        char text[512];
        // Rows with a report name use it whatever the code is; the others get their wording from
        // the error code, the last form being for codes not listed.
        if (row.reportName) {
            std::snprintf(text, sizeof text, "%s error:%u, font:%s, height:%d\n", row.reportName, code, m_face.c_str(),
                          row.height);
        } else if (code == kOutOfMemory) {
            std::snprintf(text, sizeof text, "E_OUTOFMEMORY  Create Middle Font error:%u, font:%s, height:%d\n", code,
                          m_face.c_str(), row.height);
        } else if (code == kInvalidCall) {
            std::snprintf(text, sizeof text, "D3DERR_INVLIDCALL  Create Middle Font error:%u, font:%s, height:%d\n", code,
                          m_face.c_str(), row.height);
        } else if (code == kInvalidData) {
            std::snprintf(text, sizeof text, "D3DXERR_INVALIDDATA Create Middle Font Error:%u, font:%s, height:%d\n",
                          code, m_face.c_str(), row.height);
        } else {
            std::snprintf(text, sizeof text,
                          "D3DXCreateFont Error:%u, font:%s, height:%d width:%d, bold:%d, charset:%d, fontname:%s \n",
                          code, m_face.c_str(), row.height, desc.width, row.weight, m_charset, m_face.c_str());
        }
        SendBugReport(0, "create font failed", text);
        CTextMgr* texts = CTextMgr::GetInstance();
        plat::ShowMessageBox(texts ? texts->GetText(80) : "", "Font Create", plat::MB_OK);
        // One missing font ends start-up: the user sees the message box, the quit flag is raised,
        // and false makes the constructor skip its remaining steps.
        g_QuitRequested = true;
        return false;
    }
    return true;
}

// Out-of-range indexes and font 5 both give null, so callers pass an index on unchecked and test
// only the pointer.
gfx::Font* FontClass::GetFont(int index) const { return index >= 0 && index < kFontCount ? m_fonts[index] : nullptr; }

void FontClass::OnLostDevice() {
    for (gfx::Font* f : m_fonts)
        if (f) f->OnLostDevice();
    m_deviceObjects = false;
}

void FontClass::OnResetDevice() {
    for (gfx::Font* f : m_fonts)
        if (f) f->OnResetDevice();
    m_deviceObjects = true;
}

std::u16string FontClass::Widen(const char* text, size_t length) const {
    return plat::CodePageToUtf16(TextCodePage(), std::string_view(text, length));
}

// ---- measuring ----

gfx::TextSize FontClass::MeasureText(const char* text, int fontIndex) const {
    gfx::Font* font = GetFont(fontIndex);
    if (!text || !font) return {};
    const size_t length = std::strlen(text);
    // The limit counts bytes before conversion, not characters.
    if (length >= 2048) return {};
    return font->Extent(Widen(text, length));
}

gfx::TextSize FontClass::MeasureWrapped(const char* text, int fontIndex, int width) const {
    gfx::Font* font = GetFont(fontIndex);
    if (!text || !font) return {};
    const size_t length = std::strlen(text);
    if (length >= 2048) return {};
    // With CalcRect the call draws nothing and needs no device; it resizes the rectangle to the
    // laid-out text, and the size is read back from it. A negative width is treated as 0.
    gfx::Rect rect{0, 0, std::max(width, 0), 0};
    font->DrawText(nullptr, Widen(text, length), rect, AlignmentFlags(3) | gfx::dt::CalcRect, 0);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

int FontClass::GetWideTextWidth(const char16_t* text, int fontIndex) const {
    if (!text) return -1;
    // The text takes a round trip: it is turned into the text code page here, and MeasureText
    // widens it again. A conversion that yields 0 bytes gives -1.
    char buffer[1024];
    if (plat::WideToCodePage(std::u16string_view(text), TextCodePage(), buffer, sizeof buffer) == 0) return -1;
    return GetTextWidth(buffer, fontIndex);
}

// Measures a fixed sample with tall letters and descenders, so the height doesn't vary with the
// text to be drawn. PutString uses it as the height of its line.
int FontClass::GetFontHeight(int fontIndex) const { return MeasureText("qQyY\xBB\xD4", fontIndex).cy; }

int FontClass::GetTallLineHeight(int fontIndex) const { return MeasureText("qQ\xB0\xA1\xBB\xA2\x97\x99", fontIndex).cy; }

// Returns a byte offset that falls on a character boundary. A null text or one of 1024 bytes or
// more gives 0, and a text no wider than the limit gives its full length.
int FontClass::GetFitLength(int fontIndex, const char* text, int limit) const {
    if (!text) return 0;
    const size_t length = std::strlen(text);
    if (length >= 1024) return 0;
    if (GetTextWidth(text, fontIndex) <= limit) return int(length);
    std::string prefix;
    size_t last = 0;
    for (size_t i = 0; i < length;) {
        // A lead byte that is the last byte of the text counts as a single step, so the index
        // never runs past the end.
        const size_t step = HasHighBit(text[i]) && i + 1 < length ? 2 : 1;
        // A double-byte character is measured with its lead byte.
        prefix.assign(text, i + (step == 2 ? 1 : 0));
        // The prefix holds what comes before offset i. With characters 10 pixels wide, "ABCDE" and
        // a limit of 30, the prefixes measure 0, 10, 20 and 30, so the result is 3.
        if (GetTextWidth(prefix.c_str(), fontIndex) >= limit) return int(i);
        last = i;
        i += step;
    }
    // Reached when no tested prefix got to the limit although the whole text is wider: the last
    // character is the one left out.
    return int(last);
}

// For "hello world" and a fit of 8 the cut falls inside "world", so the row ends at 5 and next is
// 6. For "abcdefgh" and a fit of 5 there is no blank, and both are 5.
size_t FontClass::WordBreak(std::string_view text, size_t fit, size_t& next) {
    fit = std::min(fit, text.size());
    size_t end = fit;
    next = fit;
    // A cut at the end of the text or on a blank already leaves whole words, so no search
    // backwards is needed.
    if (fit < text.size() && text[fit] != ' ') {
        const size_t blank = text.rfind(' ', fit);
        // A blank at offset 0 is ignored because breaking there would leave an empty row.
        if (blank != std::string_view::npos && blank > 0) end = blank;
    }
    // The next row skips blanks forwards from the break while this row drops them backwards, so
    // they belong to neither.
    next = end;
    while (next < text.size() && text[next] == ' ') ++next;
    while (end > 0 && text[end - 1] == ' ') --end;
    // A row of nothing but blanks ends where it was cut.
    if (end == 0) end = next = std::max<size_t>(fit, 1);
    // Both end and next are at least 1 here, even for a fit of 0, so a caller that loops on next
    // always advances.
    return end;
}

// ---- drawing ----

uint32_t FontClass::AlignmentFlags(int alignment) {
    // Indexed directly by alignment code; entry 0 is only a filler that keeps code 1 at index 1.
    // Code 3 gives 0x15, and a code outside 1 to 11 gives 0, the same as code 8.
    static const uint32_t kFlags[12] = {0, 0x4, 0x24, 0x15, 0x21, 0x2010, 0x14, 0x6, 0x0, 0x22, 0x10, 0x26};
    return alignment >= 1 && alignment <= 11 ? kFlags[alignment] : 0;
}

void FontClass::DrawText(int fontIndex, const gfx::Rect& rect, int alignment, uint32_t colour, int layer, int shadow,
                         const char* text) {
    if (!m_drawing || !text) return;
    const size_t length = std::strlen(text);
    gfx::Font* font = GetFont(fontIndex);
    // Text of 1024 bytes or more is dropped whole, not cut.
    if (length < 1 || length > 1023 || !font) return;
    // The variable can only switch the shadow on. At exactly 1 it overrides even a caller that
    // passed 0, such as DrawOutlinedText.
    if (GetCVarValue("FontShadow") == 1.0) shadow = 1;
    if (NuvorTextRender* texts = NuvorTextRender::GetInstance())
        texts->QueueText(font, text, colour, rect, AlignmentFlags(alignment), uint32_t(shadow), layer);
}

void FontClass::PutStringToRect(int fontIndex, const gfx::Rect& rect, int alignment, uint32_t colour, int layer,
                                const char* format, ...) {
    if (!m_drawing || !format || !*format) return;
    va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);
    // The length tested is the format's, as the result has already been cut by Format. An
    // over-long format is reported with the first 256 bytes of its result, and nothing is drawn.
    if (std::strlen(format) > 1023) {
        SendBugReport(472, "PutStringToRect Err", text.substr(0, 256).c_str());
        return;
    }
    DrawText(fontIndex, rect, alignment, colour, layer, 1, text.c_str());
}

void FontClass::PutWhiteStringToRect(int fontIndex, const gfx::Rect& rect, int alignment, int layer, const char* format,
                                     ...) {
    if (!m_drawing || !format || !*format) return;
    va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);
    if (std::strlen(format) >= 1024) {
        SendBugReport(472, "PutStringToRect Err", text.substr(0, 256).c_str());
        return;
    }
    // Same path as PutStringToRect, with opaque white as the colour.
    DrawText(fontIndex, rect, alignment, 0xFFFFFFFFu, layer, 1, text.c_str());
}

void FontClass::DrawShadowedText(int fontIndex, const gfx::Rect& rect, int alignment, uint32_t colour, int layer,
                                 const char* text) {
    if (!m_drawing || !text || !*text) return;
    DrawText(fontIndex, rect, alignment, colour, layer, 1, text);
}

// Queues nine copies of the text on one layer: four at the corners, four at the sides, and the
// text itself last.
void FontClass::DrawOutlinedText(int fontIndex, const gfx::Rect& rect, int alignment, uint32_t colour,
                                 uint32_t outline1, uint32_t outline2, int layer, const char* text) {
    if (!m_drawing || !text || !*text) return;
    static constexpr int kSides[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    static constexpr int kCorners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    // Both edges move together, so the rectangle keeps its size and the alignment gives the same
    // offset: {10, 10, 50, 30} moved by {-1, 0} becomes {9, 10, 49, 30}.
    auto moved = [&](const int d[2]) {
        return gfx::Rect{rect.left + d[0], rect.top + d[1], rect.right + d[0], rect.bottom + d[1]};
    };
    for (const auto& d : kCorners) DrawText(fontIndex, moved(d), alignment, outline2, layer, 0, text);
    for (const auto& d : kSides) DrawText(fontIndex, moved(d), alignment, outline1, layer, 0, text);
    DrawText(fontIndex, rect, alignment, colour, layer, 0, text);
}

void FontClass::PutString(int fontIndex, int x, int y, int layer, const char* format, ...) {
    if (!m_drawing || !format) return;
    va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);
    // The screen size stands in when there is no engine or camera yet.
    int width = g_ScreenWidth, height = g_ScreenHeight;
    if (NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr) {
        width = int(camera->GetViewportWidth());
        height = int(camera->GetViewportHeight());
    }
    const int lineHeight = GetFontHeight(fontIndex);
    // Drops lines wholly outside the view before any rectangle is built.
    if (width + 1 <= 0 || y + lineHeight + 1 <= 0 || x >= width || y >= height) return;
    gfx::Rect rect{x, y, width - 2, y + lineHeight};
    // In a view 600 high with a line height of 16, y = 590 would end at 606, so the bottom is
    // pulled up to 598.
    if (y + lineHeight + 1 >= height - 1) rect.bottom = height - 2;
    if (rect.left < 0) rect.left = 0;
    if (rect.top < 0) rect.top = 0;
    // Clipping can leave nothing: in a view 800 wide, x = 799 passes the earlier test, but the
    // right edge is 798, so no text is queued.
    if (rect.left < rect.right && rect.bottom > rect.top) DrawText(fontIndex, rect, 1, 0xFFFFFFFFu, layer, 1, text.c_str());
}

void FontClass::PutStringLine(int fontIndex, int x, int y, int layer, uint32_t colour, const char* text) {
    if (!m_drawing) return;
    // Works from the screen size, not the camera's viewport, and with a fixed line of 20 pixels
    // whatever the font. Nothing is clipped here, so a line partly outside is queued as it is.
    if (y + 21 <= 0 || x >= g_ScreenWidth || y >= g_ScreenHeight) return;
    DrawText(fontIndex, {x, y, g_ScreenWidth, y + 20}, 1, colour, layer, 1, text);
}

void FontClass::PrintAt(int fontIndex, int x, int y, const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);
    // The drawing switch is tested further down, in PutString, so the format is evaluated even
    // while drawing is off.
    PrintText(fontIndex, x, y, 3, text.c_str());
}

void FontClass::PrintText(int fontIndex, int x, int y, int layer, const char* text) {
    // The built text is drawn as it stands: a '%' in it is no directive.
    if (text) PutString(fontIndex, x, y, layer, "%s", text);
}

// Goes to the renderer without DrawText: the drawing switch, the 1023-byte limit and the
// FontShadow variable have no effect here, and the caller's flags are passed on unchanged.
void FontClass::DrawTextARGB(int fontIndex, const char* text, const gfx::Rect& rect, uint8_t a, uint8_t r, uint8_t g,
                             uint8_t b, int alignment, int layer, uint32_t flags) {
    gfx::Font* font = GetFont(fontIndex);
    if (!font || !text) return;
    // Alpha sits in the top byte: a 255, r 255, g 0, b 0 gives 0xFFFF0000.
    const uint32_t colour = uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    if (NuvorTextRender* texts = NuvorTextRender::GetInstance())
        texts->QueueText(font, text, colour, rect, AlignmentFlags(alignment), flags, layer);
}

// Both vectors must point to three floats, and a non-null extra must really be a gfx::Texture, as
// the cast from void* checks nothing.
void FontClass::DrawWorldText(int fontIndex, const gfx::Rect& rect, int alignment, uint32_t colour, const float first[3],
                              const float second[3], const char* text, void* extra, bool above) {
    gfx::Font* font = GetFont(fontIndex);
    if (!font || !text) return;
    if (NuvorTextRender* texts = NuvorTextRender::GetInstance())
        texts->QueueWorldText(font, text, colour, rect, rect.left, rect.top, AlignmentFlags(alignment),
                              {first[0], first[1], first[2]}, {second[0], second[1], second[2]}, 0.0f, 1.0f,
                              above ? textflag::Outline | textflag::Above : textflag::Outline, static_cast<gfx::Texture*>(extra));
}

void FontClass::DrawTextInEngineFont(const char* text, const gfx::Rect& rect, uint32_t colour, int alignment, int size,
                                     int layer, int extra1, float extra2) {
    // No entry of m_fonts is involved, so this also works for a font set that failed to build. The
    // drawing switch is not consulted.
    if (!text) return;
    if (NuvorTextRender* texts = NuvorTextRender::GetInstance())
        texts->QueueEngineFontText(text, colour, rect, AlignmentFlags(alignment), size, layer, extra1, extra2);
}

void FontClass::DrawTextImmediate(int fontIndex, const gfx::Rect& rect, int alignment, const char* format, ...) {
    if (!m_drawing || !format) return;
    gfx::Font* font = GetFont(fontIndex);
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    gfx::RenderDevice* d = device ? device->GetD3DDevice() : nullptr;
    if (!font || !d) return;
    va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);
    std::u16string wide = Widen(text.data(), text.size());
    if (wide.size() > 1024) wide.resize(1024);
    // Point filtering keeps the glyph texels from being blended, and with depth off the text is
    // neither hidden by the scene nor written into the depth buffer.
    d->SetSamplerState(0, gfx::samp::MinFilter, gfx::samp::FilterPoint);
    d->SetSamplerState(0, gfx::samp::MagFilter, gfx::samp::FilterPoint);
    d->SetRenderState(gfx::rs::ZEnable, 0);
    d->SetRenderState(gfx::rs::ZWriteEnable, 0);
    // The font's DrawText can change the rectangle it is given, as MeasureWrapped relies on, so it
    // gets a copy.
    gfx::Rect r = rect;
    font->DrawText(d, wide, r, AlignmentFlags(alignment), m_colour);
    // These are fixed values, not the ones found on entry: whatever was set before, the device is
    // left with linear filtering and depth on.
    d->SetSamplerState(0, gfx::samp::MinFilter, gfx::samp::FilterLinear);
    d->SetSamplerState(0, gfx::samp::MagFilter, gfx::samp::FilterLinear);
    d->SetRenderState(gfx::rs::ZEnable, 1);
    d->SetRenderState(gfx::rs::ZWriteEnable, 1);
}

// ---- formatting and checks ----

int FontClass::FormatNumber(std::string& out, int64_t value) {
    out.clear();
    if (value == 0) {
        out = "0";
        return 0;
    }
    if (value < 0) return 0;
    int separators = 0;
    char group[16];
    // Splits off three digits at a time from the right. 1234567 gives ",567", then ",234" in front
    // of it, and the remaining 1 is added below: "1,234,567" with 2 separators.
    while (value / 1000 != 0) {
        // The padding keeps inner zeros, so 1005 becomes "1,005" and not "1,5".
        std::snprintf(group, sizeof group, ",%03d", int(value % 1000));
        out.insert(0, group);
        ++separators;
        value /= 1000;
    }
    std::snprintf(group, sizeof group, "%d", int(value));
    out.insert(0, group);
    return separators;
}

void FontClass::EscapePercent(char* text, size_t size) {
    if (!text || size == 0) return;
    // Bounded by the buffer size, so an unterminated buffer is not read past its end; it is then
    // left unchanged, as is a text of 2048 bytes or more.
    const size_t length = strnlen(text, size);
    if (length >= 2048 || length == size) return;
    std::string doubled;
    doubled.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        doubled.push_back(text[i]);
        if (text[i] == '%') doubled.push_back('%');
    }
    // Never past the caller's buffer, and never half a pair of '%'.
    size_t n = doubled.size() < size ? doubled.size() : size - 1;
    // Since every '%' was doubled, an odd run at the cut means its last one lost its partner.
    // "ab%%" in a buffer of 6 doubles to "ab%%%%", is cut to "ab%%%", and drops one more to end as
    // "ab%%".
    if (n < doubled.size() && n > 0 && doubled[n - 1] == '%') {
        size_t run = 0;
        while (run < n && doubled[n - 1 - run] == '%') ++run;
        if (run % 2) --n;
    }
    // n is at most size - 1 on both paths, which leaves room for the terminator.
    std::memcpy(text, doubled.data(), n);
    text[n] = '\0';
}

bool FontClass::FilterCurseWords(std::string& text) { return m_filter && m_filter->Query(text); }

// The first failed check decides the result, so a bad character is reported before a listed word.
// Lengths are in bytes: the minimum of 4 is met by two double-byte characters.
int FontClass::CheckName(const char* text) {
    if (!text) return 7;
    const size_t length = std::strlen(text);
    if (length < 4) return 1;
    if (length > 14) return 2;
    // In the world of a server whose two numbers differ, a name may carry its server after an '@':
    // the scan ends there.
    const bool serverSuffix =
        g_InGameWorld && ClientLoginInfo.ChosenServer.serverNo != ClientLoginInfo.ChosenServer.worldNo;
    for (size_t i = 0; i < length; ++i) {
        if (HasHighBit(text[i])) {
            ++i;  // a double-byte character is allowed with its trail byte
            continue;
        }
        // What follows the '@' escapes the character check but still counts towards the length and
        // is still seen by the word filter. Anywhere else an '@' is a bad character and gives 5.
        if (serverSuffix && text[i] == '@') break;
        if (!std::isalnum(uint8_t(text[i]))) return 5;
    }
    // The filter overwrites listed words in the string it is given, so it works on a copy and the
    // caller's name stays as typed.
    std::string copy = text;
    if (FilterCurseWords(copy)) return 3;
    if (IsAllDigits(text)) return 6;
    return 0;
}

// Unlike CheckName it looks at no single characters, so blanks and punctuation pass, and up to 20
// bytes are allowed.
int FontClass::CheckTitle(const char* text) {
    if (!text) return 7;
    const size_t length = std::strlen(text);
    if (length < 4) return 1;
    if (length > 20) return 2;
    std::string copy = text;
    if (FilterCurseWords(copy)) return 3;
    if (IsAllDigits(text)) return 6;
    return 0;
}

int FontClass::CheckGuildName(const char* text) {
    if (!text) return 7;
    const size_t length = std::strlen(text);
    if (length < 4) return 1;
    if (length > 20) return 2;
    std::string copy = text;
    if (FilterCurseWords(copy)) return 3;
    // The cast matters: where char is signed, the bytes of double-byte characters would be
    // negative and count as control characters. This runs after the filter, so a name with both a
    // listed word and a space gives 3.
    for (size_t i = 0; i < length; ++i)
        if (uint8_t(text[i]) <= ' ' || text[i] == 0x7F) return 4;
    if (IsAllDigits(text)) return 6;
    return 0;
}

bool FontClass::HasSpace(const char* text) { return text && std::strchr(text, ' ') != nullptr; }

// An empty text gives true; the name checks never get here with one, as they have already refused
// texts under 4 bytes.
bool FontClass::IsAllDigits(const char* text) {
    if (!text) return false;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

bool FontClass::ContainsNoCase(const char* text, const char* part) {
    if (!text || !part) return false;
    const size_t n = std::strlen(part), length = std::strlen(text);
    // Adding n instead of subtracting it from length avoids an unsigned wrap when part is longer
    // than text. An empty part is found at once, even in an empty text.
    for (size_t at = 0; at + n <= length; ++at)
        if (strncasecmp(text + at, part, n) == 0) return true;
    return false;
}

// Maps a nominal size to an index of kFontRows: 20 gives 14 in bold and 11 otherwise. Sizes 16,
// 18, 30 and 50 have one font each and ignore bold, and an unlisted size such as 17 gets the small
// font 2.
int FontClass::GetFontIndexBySize(int size, bool bold) {
    switch (size) {
        case 0: case 11: case 12: return bold ? 3 : 2;
        case 13: case 14: case 15: return bold ? 7 : 8;
        case 16: return 9;
        case 18: return 10;
        case 20: return bold ? 14 : 11;
        case 30: return 6;
        case 50: return 0;
        default: return 2;
    }
}
