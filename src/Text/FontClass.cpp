#include "Text/FontClass.h"

#include <cstdarg>
#include <cstdio>

FontClass::FontClass(int fontSet) : m_fontSet(fontSet) {}

FontClass::~FontClass() = default;

void FontClass::PutString(int font, int x, int y, int style, const char* format, ...) {
    if (!format) return;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    DrawText(font, x, y, style, m_colour, text);
}

void FontClass::DrawText(int font, int x, int y, int style, uint32_t colour, const std::string& text) {
    if (!m_deviceObjects) return;
    m_queued.push_back({font, x, y, style, colour, text});
}

void FontClass::ReleaseDeviceObjects() {
    m_queued.clear();
    m_deviceObjects = false;
}

std::vector<FontDrawCommand> FontClass::TakeQueued() {
    std::vector<FontDrawCommand> out;
    out.swap(m_queued);
    return out;
}
