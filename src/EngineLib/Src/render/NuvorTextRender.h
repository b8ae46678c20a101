#pragma once
// The engine's text renderer: texts queued during the frame, by layer (1, 2, 3), drawn at the end of
// the frame after the sprites of the same layer. A text holds its font, its bytes (converted with
// the renderer's code page when drawn), colour, rectangle, format flags and a shadow flag.
#include "EngineLib/Src/actor/PoolTemplate.h"
#include "app/base/Singleton.h"
#include "platform/gfx/Font.h"

#include <cstdint>
#include <map>
#include <utility>
#include <string>
#include <vector>

struct NuvorTextRecord {
    gfx::Font* font = nullptr;  // a reference is held while queued
    std::string text;
    uint32_t colour = 0;
    gfx::Rect rect;
    uint32_t format = 0;
    uint32_t flags = 0;  // 1: a shadow one pixel right and down
    int layer = 0;
};

// A text hung in the world: its rectangle is placed relative to the screen point of the second
// vector (the first and the extra value travel with it for the world-text owner).
struct NuvorWorldTextRecord {
    gfx::Font* font = nullptr;  // a reference is held while queued
    std::string text;
    uint32_t colour = 0;
    gfx::Rect rect;
    uint32_t format = 0;
    float first[3] = {0, 0, 0};
    float second[3] = {0, 0, 0};
    float scale = 1.0f;
    int kind = 0;
    void* extra = nullptr;
};

class NuvorTextRender : public Singleton<NuvorTextRender> {
public:
    static constexpr int kLayers = 3;
    // Texts a layer holds at most: frames that are not drawn (a lost device) queue no further.
    static constexpr size_t kMaxQueued = 16384;

    NuvorTextRender();
    virtual ~NuvorTextRender();

    // Code page of the queued bytes (0: the system's ANSI code page).
    void SetCodePage(int codePage) { m_codePage = codePage; }
    int GetCodePage() const { return m_codePage; }

    // Queues a text on layer 1, 2 or 3; a text of any other layer is dropped.
    void QueueText(gfx::Font* font, const char* text, uint32_t colour, const gfx::Rect& rect, uint32_t format,
                   uint32_t flags, int layer);
    // A text in one of the renderer's own fonts, chosen by the size number (its pixel height,
    // 6 to 72); extra1 and extra2 are kept with the record.
    void QueueEngineFontText(const char* text, uint32_t colour, const gfx::Rect& rect, uint32_t format, int size,
                             int layer, int extra1, float extra2);
    void QueueWorldText(gfx::Font* font, const char* text, uint32_t colour, const gfx::Rect& rect, uint32_t format,
                        const float first[3], const float second[3], float scale, int kind, void* extra);
    const std::vector<NuvorTextRecord*>& Queued(int layer) const { return m_queues[Index(layer)]; }
    const std::vector<NuvorWorldTextRecord>& QueuedWorldTexts() const { return m_worldTexts; }
    // Draws the world texts at their screen points and empties their list.
    void FlushWorldTexts(gfx::RenderDevice* device);
    size_t QueuedCount() const;

    // Draws the texts of one layer and empties its queue; without a device the queue is dropped.
    void FlushLayer(gfx::RenderDevice* device, int layer);
    // Drops every queued text (device loss).
    void Clear();

    // The engine's own font of a character set and face, made on first use (height 15, weight 500)
    // and kept; null when it cannot be made.
    gfx::Font* GetEngineFont(int charset, const std::string& face);

private:
    static int Index(int layer) { return layer >= 1 && layer <= kLayers ? layer - 1 : 0; }
    void Recycle(NuvorTextRecord* record);

    PoolTemplateClass<NuvorTextRecord> m_pool;
    std::vector<NuvorTextRecord*> m_queues[kLayers];
    int m_codePage = 0;
    std::map<std::pair<int, std::string>, gfx::Font*> m_engineFonts;
    std::map<int, gfx::Font*> m_sizeFonts;
    std::vector<NuvorWorldTextRecord> m_worldTexts;
};
