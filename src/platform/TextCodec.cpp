/*
 * Converts UTF-16 text to a numbered code page through iconv, and holds the process-wide number
 * that stands for the ANSI code page. The conversion takes its code page as an argument and does
 * not consult that setting itself.
 */
#include "platform/TextCodec.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

namespace plat {
namespace {
std::atomic<int> g_ansiCodePage{936};
}

int AnsiCodePage() { return g_ansiCodePage.load(); }
void SetAnsiCodePage(int codePage) { g_ansiCodePage.store(codePage); }

size_t WideToCodePage(const std::u16string& text, int codePage, char* out, size_t size) {
    if (!out || size == 0) return 0;
    out[0] = '\0';
    std::string target = codePage == 65001 ? "UTF-8" : "CP" + std::to_string(codePage);
    iconv_t cd = iconv_open(target.c_str(), "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
    std::vector<char> in;
    in.reserve((text.size() + 1) * 2);
    for (char16_t c : text) {
        in.push_back(static_cast<char>(c & 0xFF));
        in.push_back(static_cast<char>(c >> 8));
    }
    // The terminator is converted along with the text, so it counts towards the size and the
    // result.
    in.push_back(0);
    in.push_back(0);
    char* src = in.data();
    size_t srcLeft = in.size();
    char* dst = out;
    size_t dstLeft = size;
    bool ok = true;
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) continue;
        // An unconvertible unit costs one output byte and two input bytes. Other errors, such as a
        // full buffer, end the loop and discard the partial output.
        if (errno == EILSEQ && srcLeft >= 2 && dstLeft >= 1) {
            *dst++ = '?';
            --dstLeft;
            src += 2;
            srcLeft -= 2;
            continue;
        }
        ok = false;
        break;
    }
    iconv_close(cd);
    if (!ok) {
        out[0] = '\0';
        return 0;
    }
    return size - dstLeft;
}

}  // namespace plat
