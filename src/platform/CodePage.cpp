/*
 * Converts text between code pages, UTF-8 and UTF-16 with iconv, and finds character boundaries in
 * encoded bytes. Conversions to UTF-8 or UTF-16 run through Convert, which puts a replacement
 * character where input cannot be read; encoding UTF-8 to another code page goes character by
 * character through FromUtf8, which puts '?' there. UTF-16 bound for a code page passes through
 * UTF-8 first, unless the ASCII shortcut applies. Both routes take their descriptors from a
 * per-thread cache, and when a converter cannot be opened the text comes back empty.
 */
#include "platform/CodePage.h"

#include <cctype>

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <utility>

namespace plat {
namespace {

// iconv descriptors are not shareable between threads: each thread keeps its own, per direction.
class Converters {
public:
    ~Converters() {
        for (auto& [key, cd] : m_open)
            if (cd != iconv_t(-1)) iconv_close(cd);
    }
    iconv_t Get(const std::string& to, const std::string& from) {
        auto key = std::make_pair(to, from);
        auto it = m_open.find(key);
        if (it != m_open.end()) {
            // A cached descriptor can still carry state from the previous text; the null call
            // returns it to its initial state.
            if (it->second != iconv_t(-1)) iconv(it->second, nullptr, nullptr, nullptr, nullptr);
            return it->second;
        }
        iconv_t cd = iconv_open(to.c_str(), from.c_str());
        // A failed open is cached too, so each thread tries an unknown pair only once. That is why
        // the lookup and the destructor test for -1.
        m_open.emplace(key, cd);
        return cd;
    }

private:
    std::map<std::pair<std::string, std::string>, iconv_t> m_open;
};

thread_local Converters t_converters;

// Converts the whole input; an input sequence that cannot be read (or written) is replaced by
// `substitute` (already in the target encoding) and skipped by `skipBytes` bytes.
std::string Convert(const std::string& to, const std::string& from, std::string_view input,
                    const std::string& substitute, size_t skipBytes) {
    std::string out;
    if (input.empty()) return out;
    iconv_t cd = t_converters.Get(to, from);
    if (cd == iconv_t(-1)) return out;
    out.reserve(input.size() * 2 + 8);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char buf[1024];
    while (inLeft > 0) {
        char* o = buf;
        size_t oLeft = sizeof buf;
        size_t rc = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buf, size_t(o - buf));
        if (rc != size_t(-1)) continue;
        // iconv has moved in and inLeft past what it consumed, so after a full buffer the loop
        // goes on with the rest.
        if (errno == E2BIG) continue;
        // EILSEQ, or EINVAL for a sequence cut short at the end: replace and go on.
        out += substitute;
        // Callers skip 1 or 2 bytes, so the loop always advances, and the cap keeps inLeft from
        // wrapping below zero. UTF-8 input 61 FF 62 comes out as a, the replacement character, b.
        size_t skip = skipBytes < inLeft ? skipBytes : inLeft;
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // With the input used up, this call writes out what the converter still holds back, such as a
    // letter waiting for a combining mark.
    char* o = buf;
    size_t oLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, &o, &oLeft);
    out.append(buf, size_t(o - buf));
    return out;
}

// The length comes from the lead byte alone: E4 gives 3, 41 gives 1. A stray continuation byte
// also counts as 1, so the caller always moves forward.
size_t Utf8SequenceLength(std::string_view s, size_t at) {
    uint8_t c = uint8_t(s[at]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    return n;
}

// Encodes to a code page one UTF-8 character at a time where the whole text does not convert,
// so that each unrepresentable character becomes exactly one '?'.
std::string FromUtf8(int codePage, std::string_view utf8) {
    const std::string to = CodePageName(codePage);
    std::string out;
    iconv_t cd = t_converters.Get(to, "UTF-8");
    if (cd == iconv_t(-1)) return out;
    size_t i = 0;
    while (i < utf8.size()) {
        size_t n = Utf8SequenceLength(utf8, i);
        // A sequence cut off at the end is shortened to the bytes present; iconv rejects it and it
        // becomes one '?'.
        if (i + n > utf8.size()) n = utf8.size() - i;
        char* in = const_cast<char*>(utf8.data() + i);
        size_t inLeft = n;
        char buf[16];
        char* o = buf;
        size_t oLeft = sizeof buf;
        size_t rc = iconv(cd, &in, &inLeft, &o, &oLeft);
        if (rc == size_t(-1) || inLeft != 0) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            out += '?';
        } else {
            out.append(buf, size_t(o - buf));
        }
        i += n;
    }
    return out;
}

std::u16string FromUtf16Bytes(const std::string& bytes) {
    std::u16string out(bytes.size() / 2, u'\0');
    // Low byte first, whatever the machine's byte order: AC 20 becomes U+20AC.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = char16_t(uint8_t(bytes[2 * i]) | (uint16_t(uint8_t(bytes[2 * i + 1])) << 8));
    return out;
}

std::string ToUtf16Bytes(std::u16string_view text) {
    std::string bytes(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = char(text[i] & 0xFF);
        bytes[2 * i + 1] = char(text[i] >> 8);
    }
    return bytes;
}

const std::string kReplacementUtf8 = "\xEF\xBF\xBD";
const std::string kReplacementUtf16LE = std::string("\xFD\xFF", 2);

}  // namespace

int CodePageForNation(std::string_view nation) {
    // Setting bit 0x20 folds ASCII letters to lower case, so "JP" matches "jp". The length test
    // comes first and guards the indexing.
    auto eq = [&](const char* code) {
        return nation.size() == 2 && (nation[0] | 0x20) == (code[0] | 0x20) && (nation[1] | 0x20) == (code[1] | 0x20);
    };
    if (eq("jp")) return CP_SHIFT_JIS;
    if (eq("kr")) return CP_KOREAN;
    if (eq("cn")) return CP_GBK;
    if (eq("tw")) return CP_BIG5;
    return CP_ACP_LATIN;
}

int CodePageForCharset(std::string_view charset) {
    std::string name;
    for (char c : charset) name += char(std::tolower(static_cast<unsigned char>(c)));
    static const struct {
        const char* name;
        int codePage;
    } kNames[] = {{"utf-8", CP_UTF8},         {"utf8", CP_UTF8},          {"euc-kr", CP_KOREAN},
                  {"ks_c_5601-1987", CP_KOREAN}, {"cp949", CP_KOREAN},     {"windows-949", CP_KOREAN},
                  {"shift_jis", CP_SHIFT_JIS}, {"shift-jis", CP_SHIFT_JIS}, {"sjis", CP_SHIFT_JIS},
                  {"windows-31j", CP_SHIFT_JIS}, {"gb2312", CP_GBK},       {"gbk", CP_GBK},
                  {"big5", CP_BIG5},           {"windows-1252", CP_ACP_LATIN}, {"iso-8859-1", CP_ACP_LATIN},
                  {"us-ascii", CP_ACP_LATIN}};
    for (const auto& entry : kNames)
        if (name == entry.name) return entry.codePage;
    // Zero marks an unknown name and has to be checked before the result is used as a code page.
    return 0;
}

std::string CodePageName(int codePage) {
    if (codePage == CP_UTF8) return "UTF-8";
    return "CP" + std::to_string(codePage);
}

std::string CodePageToUtf8(int codePage, std::string_view bytes) {
    if (codePage == CP_UTF8) return Convert("UTF-8", "UTF-8", bytes, kReplacementUtf8, 1);
    return Convert("UTF-8", CodePageName(codePage), bytes, kReplacementUtf8, 1);
}

std::string Utf8ToCodePage(int codePage, std::string_view utf8) {
    if (codePage == CP_UTF8) return Convert("UTF-8", "UTF-8", utf8, kReplacementUtf8, 1);
    return FromUtf8(codePage, utf8);
}

// Vietnamese (1258) is not one: its converter holds a letter back for a combining mark that may follow.
bool AsciiStandsForItself(int codePage) {
    switch (codePage) {
        case CP_UTF8:
        case CP_SHIFT_JIS:
        case CP_GBK:
        case CP_KOREAN:
        case CP_BIG5:
        case 437:
        case 874: return true;
        default: return codePage >= 1250 && codePage <= 1257;
    }
}

std::u16string CodePageToUtf16(int codePage, std::string_view bytes) {
    // Chat, names and most interface texts are plain ASCII: widened as they stand, without a
    // converter.
    if (AsciiStandsForItself(codePage) &&
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return uint8_t(c) < 0x80; }))
        return std::u16string(bytes.begin(), bytes.end());
    return FromUtf16Bytes(Convert("UTF-16LE", CodePageName(codePage), bytes, kReplacementUtf16LE, 1));
}

std::string Utf16ToCodePage(int codePage, std::u16string_view text) {
    // The same shortcut back: ASCII units narrowed as they stand.
    if (AsciiStandsForItself(codePage) && std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; }))
        return std::string(text.begin(), text.end());
    return Utf8ToCodePage(codePage, Utf16ToUtf8(text));
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    return FromUtf16Bytes(Convert("UTF-16LE", "UTF-8", utf8, kReplacementUtf16LE, 1));
}

std::string Utf16ToUtf8(std::u16string_view text) {
    // A lone surrogate is one bad 2-byte unit, so skipping 2 keeps the units after it aligned.
    return Convert("UTF-8", "UTF-16LE", ToUtf16Bytes(text), kReplacementUtf8, 2);
}

namespace {
std::atomic<int> g_ansiCodePage{CP_GBK};
}

int AnsiCodePage() { return g_ansiCodePage.load(); }
void SetAnsiCodePage(int codePage) { g_ansiCodePage.store(codePage); }

// Writes a terminated string and returns its size with the terminator: "ab" gives 3 and needs a
// size of at least 3. Too small a buffer gives 0 and an empty string, never a cut text. The text
// ends at its first null character.
size_t WideToCodePage(std::u16string_view text, int codePage, char* out, size_t size) {
    if (!out || size == 0) return 0;
    out[0] = '\0';
    const size_t end = text.find(u'\0');
    if (end != std::u16string_view::npos) text = text.substr(0, end);
    const std::string bytes = Utf16ToCodePage(codePage, text);
    // No bytes from a text that is not empty counts as a failed conversion; an empty text succeeds
    // and returns 1.
    if ((bytes.empty() && !text.empty()) || bytes.size() + 1 > size) return 0;
    std::memcpy(out, bytes.data(), bytes.size());
    out[bytes.size()] = '\0';
    return bytes.size() + 1;
}

// Tells the first byte of a two-byte character. In Shift-JIS the gap from A0 to DF holds the
// half-width katakana, which are single bytes.
bool IsLeadByte(int codePage, uint8_t b) {
    switch (codePage) {
    case CP_SHIFT_JIS: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case CP_KOREAN:
    case CP_GBK:
    case CP_BIG5: return b >= 0x81 && b <= 0xFE;
    default: return false;
    }
}

// Walks whole characters while they fit in max. In GBK, 41 B0 A1 with max 2 gives 1: the letter
// fits, but the pair would end at 3. The walk has to start at the beginning, because a trail byte
// can look like a lead byte.
size_t CharBoundaryPrefix(int codePage, std::string_view bytes, size_t max) {
    size_t n = 0;
    while (n < bytes.size()) {
        const uint8_t c = uint8_t(bytes[n]);
        size_t step = 1;
        if (codePage == CP_UTF8) step = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        else if (IsLeadByte(codePage, c) && n + 1 < bytes.size()) step = 2;
        if (n + step > max) break;
        n += step;
    }
    return n;
}

}  // namespace plat
