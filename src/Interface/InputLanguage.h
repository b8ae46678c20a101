#pragma once
// The keyboard's current input language, so that texts are drawn and converted in the character
// set and code page the player types in, and the IME text state that holds the input method's
// reading string and candidate list for the candidate windows.
#include "platform/Window.h"

#include <cstdint>
#include <string>
#include <vector>

struct InputLanguageState {
    uint32_t layout = 0;
    uint16_t language = 0;   // low word of the layout
    uint16_t codePage = 0;   // 0: the system's ANSI code page
    bool unicodeIme = false;
};

// Called when the main window is created (with the current layout) and on a language change.
void OnInputLangChange(plat::WindowHandle window, uint32_t layout);
const InputLanguageState& GetInputLanguageState();
inline int PrimaryLanguage(uint16_t language) { return language & 0x3FF; }

int CharsetFromLanguage(uint16_t language);
int CodePageFromCharset(int charset);

// Wide text into the code page (0: the system's ANSI code page). Without a buffer: the bytes needed;
// with one: the conversion when it fits in size, else 0.
int ToNarrow(int codePage, const char16_t* text, int count, char* buffer, int size);

// The input method's reading string and candidate list; the candidate list is one block laid out as
// the system's candidate-list record: size, style, count, selection, page start, page size (32-bit
// each), one offset per candidate from the block's start, then the zero-terminated texts (UTF-16
// when the input method is a Unicode one, else narrow).
class IMETextBuffer {
public:
    std::u16string reading;
    std::vector<uint8_t> candidates;

    int GetReadingText(char* buffer, int size) const;
    int GetCandidateCount() const { return Field(2); }
    int GetCandidateSelection() const;
    int GetCandidatePageStart() const { return Field(4); }
    int GetCandidatePageSize() const { return Field(5); }
    // The text's byte count (without terminator); the length only without a buffer; 0 for an empty
    // list, an index past the count or a buffer too small.
    int GetCandidateText(int index, char* buffer, int size) const;

private:
    int Field(int i) const;
};

IMETextBuffer& GetIMECompState();

// Measures wide text: 1 when there is no text or no font; else the rectangle's right and bottom
// become left + width and top + height of the text, and 0.
struct IMERect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
int MeasureWideText(const char16_t* text, IMERect& rect, int count);
