#pragma once
// The engine's small bitmap font: the printable ASCII glyphs of one face painted once into an
// alpha texture and drawn as screen quads from a dynamic vertex buffer, cut out by the alpha test.
// The main renderer owns one and re-creates it on every device restore; the engine's frame step
// draws the texts queued on it. The module also keeps the fonts made per character set.
#include "platform/gfx/Font.h"
#include "platform/gfx/RenderDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class NuvorFontTexture {
public:
    // Font flags.
    static constexpr uint32_t kBold = 1, kItalic = 2, kDepthTest = 4;
    // Draw flags of one text.
    static constexpr uint32_t kCentreX = 1, kCentreY = 2, kLinearFilter = 8;
    static constexpr uint32_t kVertexCapacity = 300;  // 50 glyphs of two triangles
    static constexpr uint32_t kVertexStride = 28;
    static constexpr uint32_t kVertexFormat = gfx::fvf::XYZRHW | gfx::fvf::Diffuse | gfx::fvf::Tex1;

    // How the glyph face is made (the system's fonts; a test's fixed-metric ones).
    using FontMaker = gfx::Result (*)(const gfx::FontDesc&, gfx::Font**);
    static FontMaker fontMaker;

    NuvorFontTexture(const char* faceName, int height, uint32_t flags);
    ~NuvorFontTexture();
    NuvorFontTexture(const NuvorFontTexture&) = delete;
    NuvorFontTexture& operator=(const NuvorFontTexture&) = delete;

    // Paints the atlas: the smallest square from 128 up that holds the alphabet, or the device's
    // widest with a smaller text.
    gfx::Result InitDeviceObjects(gfx::RenderDevice* device);
    // The vertex buffer and the saved and drawing states.
    gfx::Result RestoreDeviceObjects();
    gfx::Result InvalidateDeviceObjects();
    gfx::Result DeleteDeviceObjects();

    // Draws one text at once (the drawing states must be in place, as FlushTexts puts them).
    gfx::Result DrawText(float x, float y, uint32_t colour, const std::string& text, uint32_t drawFlags);
    // Queues a text for the frame's FlushTexts.
    void AddText(float x, float y, uint32_t colour, const std::string& text);
    // Draws and forgets every queued text, the device's states kept around it; Fail without a device.
    gfx::Result FlushTexts();

    const char* GetFaceName() const { return m_face; }
    int GetHeight() const { return m_height; }
    uint32_t GetFlags() const { return m_flags; }
    uint32_t GetTextureWidth() const { return m_textureWidth; }
    uint32_t GetTextureHeight() const { return m_textureHeight; }
    float GetTextScale() const { return m_textScale; }
    uint32_t GetSpacing() const { return m_spacing; }
    gfx::Texture* GetTexture() const { return m_texture; }
    size_t GetQueuedCount() const { return m_queue.size(); }
    // Left u, top v, right u, bottom v of a character 32..127.
    const float* GetGlyph(char c) const;
    // The scales the last InitDeviceObjects tried, in order.
    const std::vector<float>& GetTriedScales() const { return m_triedScales; }

private:
    struct Text {
        float x = 0.0f, y = 0.0f;
        uint32_t colour = 0;
        std::string text;
    };
    // The values of the states the text drawing sets.
    struct States {
        uint32_t render[11] = {};
        uint32_t stage0[7] = {}, stage1[2] = {};
        uint32_t sampler[3] = {};
        gfx::Texture* texture = nullptr;
    };
    gfx::Result MakeFont(gfx::Font** out) const;
    // Lays out (and with a bitmap paints) the alphabet into the current texture size: Ok, or
    // kMoreData when it does not fit.
    gfx::Result PaintAlphabet(gfx::Font& font, std::vector<uint32_t>* bitmap);
    void Capture(States& states) const;
    void Apply(const States& states) const;
    void ApplyDrawingStates() const;

    static constexpr gfx::Result kMoreData = static_cast<gfx::Result>(0x887600A3u);

    std::vector<std::unique_ptr<Text>> m_queue;
    char m_face[80] = {};
    int m_height = 0;
    uint32_t m_flags = 0;
    gfx::RenderDevice* m_device = nullptr;
    gfx::Texture* m_texture = nullptr;
    gfx::VertexBuffer* m_vertices = nullptr;
    uint32_t m_textureWidth = 0, m_textureHeight = 0;
    float m_textScale = 1.0f;
    float m_glyphs[96][4] = {};
    uint32_t m_spacing = 0;
    bool m_statesReady = false;
    States m_saved;
    std::vector<float> m_triedScales;
};

// The font of a character set, made on its first request (15 high, weight 500, not antialiased)
// with that request's face; null without a device or when no face can be made.
gfx::Font* GetCharsetFont(gfx::RenderDevice* device, int characterSet, const std::string& faceName);
// Releases every character-set font (they are made again on their next request).
void ReleaseCharsetFonts();
