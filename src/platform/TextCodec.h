#pragma once
// Code-page conversions of the client's texts.
#include <string>

namespace plat {

// The code page that stands for the system's ANSI code page (936 unless set).
int AnsiCodePage();
void SetAnsiCodePage(int codePage);

// Converts UTF-16 text (with its terminator) into the code page, at most size bytes including the
// terminator. Characters the code page lacks become '?'. Returns the bytes written (terminator
// included), or 0 when the text does not fit or the code page is unknown (out is then empty).
size_t WideToCodePage(const std::u16string& text, int codePage, char* out, size_t size);

}  // namespace plat
