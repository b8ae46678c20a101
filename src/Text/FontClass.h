#pragma once
// The client's fonts: every text is measured and drawn through it by font index and style.
// Drawn texts are queued as draw commands for the text renderer, which consumes them each frame.
#include "app/base/Singleton.h"

#include <cstdint>
#include <string>
#include <vector>

struct FontDrawCommand {
    int font;
    int x, y;
    int style;
    uint32_t colour;  // ARGB
    std::string text;
};

class FontClass : public Singleton<FontClass> {
public:
    explicit FontClass(int fontSet);
    virtual ~FontClass();

    int GetFontSet() const { return m_fontSet; }
    // Formats (printf) a text and draws it at (x, y) in the font with a style (1, 2 or 3).
    void PutString(int font, int x, int y, int style, const char* format, ...) __attribute__((format(printf, 6, 7)));
    // Draws a text as it stands, in a colour.
    void DrawText(int font, int x, int y, int style, uint32_t colour, const std::string& text);

    void SetColour(uint32_t colour) { m_colour = colour; }
    uint32_t GetColour() const { return m_colour; }

    // Around a device reset: the drawn texts of the lost device are dropped, nothing is drawn until
    // the restore.
    void ReleaseDeviceObjects();
    void RestoreDeviceObjects() { m_deviceObjects = true; }
    bool HasDeviceObjects() const { return m_deviceObjects; }

    const std::vector<FontDrawCommand>& Queued() const { return m_queued; }
    // Hands the queued commands to the renderer and starts an empty queue.
    std::vector<FontDrawCommand> TakeQueued();

private:
    int m_fontSet;
    uint32_t m_colour = 0xFFFFFFFFu;
    std::vector<FontDrawCommand> m_queued;
    bool m_deviceObjects = true;
};
