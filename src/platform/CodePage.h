#pragma once
// Conversions between the client's byte strings, which are in the nation's code page (932 for
// "JP", 949 for "KR"), and UTF-8 / UTF-16. Bytes that are no character of the code page become
// U+FFFD; characters the code page cannot hold become '?', as the system conversions answer.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

enum : int { CP_ACP_LATIN = 1252, CP_SHIFT_JIS = 932, CP_KOREAN = 949, CP_GBK = 936, CP_BIG5 = 950,
             CP_UTF8 = 65001 };

// The code page of a nation code ("JP" 932, "KR" 949, "CN" 936, "TW" 950); 1252 for any other.
int CodePageForNation(std::string_view nationCode);

// The code page of a web page's charset name ("utf-8", "euc-kr", "shift_jis", ...; case ignored);
// 0 for a name it does not know.
int CodePageForCharset(std::string_view charset);

// The iconv name of a code page ("CP932", "UTF-8", ...).
std::string CodePageName(int codePage);

std::string CodePageToUtf8(int codePage, std::string_view bytes);
std::string Utf8ToCodePage(int codePage, std::string_view utf8);
std::u16string CodePageToUtf16(int codePage, std::string_view bytes);
// Whether every byte below 0x80 is that ASCII character on its own in the code page.
bool AsciiStandsForItself(int codePage);
std::string Utf16ToCodePage(int codePage, std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view text);

// The code page that stands for the system's ANSI code page (936 unless set).
int AnsiCodePage();
void SetAnsiCodePage(int codePage);

// UTF-16 text (up to its terminator) into the code page, at most size bytes including the
// terminator. Returns the bytes written (terminator included), or 0 when the text does not fit or
// the code page is unknown (out is then empty).
size_t WideToCodePage(std::u16string_view text, int codePage, char* out, size_t size);

// True when the byte starts a two-byte character of the code page.
bool IsLeadByte(int codePage, uint8_t byte);

// The length of the longest start of the bytes that holds at most max bytes and splits no
// character (two-byte characters of the code page; whole sequences for UTF-8).
size_t CharBoundaryPrefix(int codePage, std::string_view bytes, size_t max);

}  // namespace plat
