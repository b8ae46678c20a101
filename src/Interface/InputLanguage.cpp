/*
 * Keeps the player's input language in one shared state and does the text work that depends on it.
 * A layout change refills the state in a chain: the layout's low word gives the language, the
 * language a character set, the character set a code page. Conversion of the reading string,
 * decoding of the candidate block and text measuring then read that state, so their results change
 * with the layout. Before the first layout call everything is zero, which stands for the system's
 * ANSI code page.
 */
#include "Interface/InputLanguage.h"

#include "EngineLib/Src/render/NuvorTextRender.h"
#include "platform/CodePage.h"
#include "platform/KeyboardLayout.h"

#include <algorithm>
#include <cstring>

namespace {
InputLanguageState g_language;
IMETextBuffer g_imeState;
}  // namespace

void OnInputLangChange(plat::WindowHandle, uint32_t layout) {
    g_language.layout = layout;
    g_language.language = uint16_t(layout & 0xFFFF);
    // Layout 0x04110411 has language 0x0411, whose primary part is 17; that gives character set
    // 128 and code page 932.
    g_language.codePage = uint16_t(CodePageFromCharset(CharsetFromLanguage(g_language.language)));
    g_language.unicodeIme = plat::InputMethodIsUnicode();
}

const InputLanguageState& GetInputLanguageState() { return g_language; }

int CharsetFromLanguage(uint16_t language) {
    const int primary = PrimaryLanguage(language);
    // The sublanguage sits above the ten primary bits and matters for language 4 only: 0x0404 has
    // sub 1 and gives 136, 0x0804 has sub 2 and gives 134.
    const int sub = language >> 10;
    switch (primary) {
        case 1: return 178;
        case 2: case 25: case 34: case 35: return 204;
        case 4: return sub == 1 ? 136 : sub == 2 ? 134 : 0;
        case 5: case 10: case 14: case 21: case 24: case 26: case 27: case 36: case 47: return 238;
        case 8: return 161;
        case 13: return 177;
        case 17: return 128;
        case 18: return 129;
        case 30: return 222;
        case 31: return 162;
        case 37: case 38: case 39: return 186;
        default: return 0;
    }
}

int CodePageFromCharset(int charset) {
    switch (charset) {
        case 128: return 932;
        case 129: return 949;
        case 134: return 936;
        case 136: return 950;
        case 161: return 1253;
        case 162: return 1254;
        case 177: return 1255;
        case 178: return 1256;
        case 186: return 1257;
        case 204: return 1251;
        case 222: return 874;
        // Zero is no code page of its own: ToNarrow replaces it with the system's.
        case 0: case 238: return 0;
        default: return 1252;
    }
}

int ToNarrow(int codePage, const char16_t* text, int count, char* buffer, int size) {
    if (!text || count < 0) return 0;
    const std::string bytes =
        plat::Utf16ToCodePage(codePage ? codePage : plat::AnsiCodePage(), std::u16string_view(text, size_t(count)));
    const int needed = int(bytes.size());
    if (!buffer) return needed;
    // A result that does not fit is refused whole, so no multibyte character is cut in half. No
    // terminator is written; callers go by the returned count.
    if (needed > size) return 0;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return needed;
}

IMETextBuffer& GetIMECompState() { return g_imeState; }

int IMETextBuffer::Field(int i) const {
    const size_t at = size_t(i) * 4;
    // A block too short for the field reads as 0, so an empty block has no candidates. Field 2
    // needs at least 12 bytes.
    if (candidates.size() < at + 4) return 0;
    return int(uint32_t(candidates[at]) | uint32_t(candidates[at + 1]) << 8 | uint32_t(candidates[at + 2]) << 16 |
               uint32_t(candidates[at + 3]) << 24);
}

int IMETextBuffer::GetCandidateSelection() const {
    // For primary language 18 the selection is the count itself, one past the last index, so no
    // candidate matches it.
    if (PrimaryLanguage(g_language.language) == 18) return GetCandidateCount();
    return Field(3);
}

int IMETextBuffer::GetReadingText(char* buffer, int size) const {
    return ToNarrow(g_language.codePage, reading.data(), int(reading.size()), buffer, size);
}

int IMETextBuffer::GetCandidateText(int index, char* buffer, int size) const {
    const int count = GetCandidateCount();
    if (count <= 0 || index < 0 || index >= count) return 0;
    // Offsets follow the six header fields; each must point inside the block.
    const int offset = Field(6 + index);
    // The header and the whole offset table must fit too: three candidates need (6 + 3) * 4 = 36
    // bytes.
    if (offset < 0 || size_t(offset) >= candidates.size() || candidates.size() < size_t(6 + count) * 4) return 0;
    if (g_language.unicodeIme) {
        std::u16string text;
        // A text without a terminator ends with the block, and a lone last byte is dropped.
        for (size_t at = size_t(offset); at + 1 < candidates.size(); at += 2) {
            const char16_t c = char16_t(candidates[at] | candidates[at + 1] << 8);
            if (c == 0) break;
            text.push_back(c);
        }
        return ToNarrow(g_language.codePage, text.data(), int(text.size()), buffer, size);
    }
    // Narrow text is copied without conversion; if no zero follows, the length runs to the block's
    // end.
    const size_t end = std::find(candidates.begin() + offset, candidates.end(), uint8_t(0)) - candidates.begin();
    const int length = int(end - size_t(offset));
    if (!buffer) return length;
    if (length > size) return 0;
    std::memcpy(buffer, candidates.data() + offset, size_t(length));
    return length;
}

int MeasureWideText(const char16_t* text, IMERect& rect, int count) {
    NuvorTextRender* texts = NuvorTextRender::GetInstance();
    gfx::Font* font = texts ? texts->GetEngineFont(CharsetFromLanguage(g_language.language), "Arial Unicode MS") : nullptr;
    if (!text || !font) return 1;
    std::u16string_view whole(text);
    const gfx::TextSize size = font->Extent(whole);
    gfx::Rect r{rect.left, rect.top, rect.right, rect.bottom};
    const size_t n = count < 0 ? whole.size() : std::min(whole.size(), size_t(count));
    font->DrawText(nullptr, whole.substr(0, n), r, gfx::dt::CalcRect, 0);
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    return 0;
}
