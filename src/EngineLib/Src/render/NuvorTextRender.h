#pragma once
// Everything drawn flat over the frame (the pictures and texts of windows and screens, the name
// tags over the world) is queued here while the frame is built and drawn once at its end: the
// world-space sprites and texts, then layers 1, 2 and 3, each in request order. Requests are copied
// into pooled records; consecutive pictures of a layer share one sprite batch, and every text (or
// bright-blend picture) closes it; a text and its shadow or outline copies share a batch of their own.
#include "EngineLib/Src/actor/PoolTemplate.h"
#include "EngineLib/Src/render/WindowPictures.h"
#include "app/base/Singleton.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace gfx { class Sprite; }

struct TextRenderRecord {
    enum Kind { kSprite = 1, kText = 2, kWorldSprite = 3, kWorldText = 4, kCharsetText = 5 };
    explicit TextRenderRecord(int k) : kind(k) {}
    virtual ~TextRenderRecord() = default;
    int kind;
    int owner = 0;        // the window that queued it (0: none)
    gfx::Rect rect;       // a picture's source texels; a text's screen rectangle
    uint32_t colour = 0;  // ARGB
};

// Text flags of the kinds 2, 4 and 5.
// Above: a world text drawn after every other world text of the frame (a speech bubble over the
// name tags of the figures before it).
namespace textflag { constexpr uint32_t Shadow = 1, Outline = 2, HalfScale = 4, Above = 8; }

struct SpriteRecord : TextRenderRecord {
    SpriteRecord() : TextRenderRecord(kSprite) {}
    gfx::Texture* texture = nullptr;  // a reference is held while queued
    int x = 0, y = 0;
    float rotation = 0, scale = 1.0f;
    uint8_t flags = 0;  // bit 0: bright blend
};

struct TextRecord : TextRenderRecord {
    TextRecord() : TextRenderRecord(kText) {}
    std::string text;
    gfx::Font* font = nullptr;  // a reference is held while queued
    uint32_t format = 0;
    uint32_t flags = 0;
};

struct WorldSpriteRecord : TextRenderRecord {
    WorldSpriteRecord() : TextRenderRecord(kWorldSprite) {}
    gfx::Texture* texture = nullptr;
    int x = 0, y = 0;
    float rotation = 0, scale = 1.0f;
    gfx::Vector3 reference, world;
};

struct WorldTextRecord : TextRenderRecord {
    WorldTextRecord() : TextRenderRecord(kWorldText) {}
    std::string text;
    gfx::Font* font = nullptr;
    uint32_t format = 0;
    int x = 0, y = 0;
    float rotation = 0, scale = 1.0f;
    uint32_t flags = 0;
    gfx::Vector3 reference, world;
    gfx::Texture* background = nullptr;
};

struct CharsetTextRecord : TextRenderRecord {
    CharsetTextRecord() : TextRenderRecord(kCharsetText) {}
    std::string text;
    int charset = 0, codePage = 0;
    uint32_t format = 0, flags = 0;
};

class NuvorTextRender : public Singleton<NuvorTextRender> {
public:
    static constexpr int kLayers = 3;
    static constexpr uint32_t kPoolSize = 200;
    // Records a layer holds at most: frames that are not drawn (a lost device) queue no further.
    static constexpr size_t kMaxQueued = 16384;
    // UTF-16 units a converted text may take, its terminator included.
    static constexpr size_t kTextUnits = 1024;

    NuvorTextRender();
    virtual ~NuvorTextRender();

    // Code page of the queued bytes of kinds 2 and 4 (0: the system's ANSI code page).
    void SetCodePage(int codePage) { m_codePage = codePage; }
    int GetCodePage() const { return m_codePage; }

    // ---- requests (none draws) ----
    void QueueSprite(const gfx::Rect& source, uint32_t colour, int x, int y, gfx::Texture* texture, float rotation,
                     float scale, int layer, uint8_t flags);
    void QueueText(gfx::Font* font, const char* text, uint32_t colour, const gfx::Rect& rect, uint32_t format,
                   uint32_t flags, int layer);
    void QueueCharsetText(const char* text, uint32_t colour, const gfx::Rect& rect, uint32_t format, uint32_t flags,
                          int layer, int charset, int codePage);
    // A text in one of the renderer's own fonts, chosen by the size number (its pixel height, 6 to 72).
    void QueueEngineFontText(const char* text, uint32_t colour, const gfx::Rect& rect, uint32_t format, int size,
                             int layer, int extra1, float extra2);
    // False, with nothing queued, without a texture.
    bool QueueWorldSprite(const gfx::Rect& source, uint32_t colour, int x, int y, gfx::Texture* texture,
                          const gfx::Vector3& reference, const gfx::Vector3& world, float rotation, float scale);
    void QueueWorldText(gfx::Font* font, const char* text, uint32_t colour, const gfx::Rect& rect, int x, int y,
                        uint32_t format, const gfx::Vector3& reference, const gfx::Vector3& world, float rotation,
                        float scale, uint32_t flags, gfx::Texture* background);
    // The tag of the records queued from now on: the window drawing them (0: none). A still
    // window's run of records is drawn from its picture (WindowPictures).
    void SetOwner(int owner) { m_owner = owner; }
    int Owner() const { return m_owner; }
    // Off: every window drawn from its records (a developer's comparison).
    void SetWindowPictures(bool on);
    bool WindowPicturesOn() const { return m_windowPicturesOn; }
    const WindowPictures& Pictures() const { return m_pictures; }
    WindowPictures::Counts TakePictureCounts() { return m_pictures.TakeCounts(); }
    // Layer 1..3 appends; any other layer gives the record back undrawn.
    void AddToLayer(TextRenderRecord* record, int layer);
    // The interface queued before the scene: what is queued between Begin and EndEarlyQueue (the
    // windows) goes back after what is queued later (the scene's labels), at PlaceEarlyQueue, so each
    // list keeps the order it had with the interface queued after the scene. EndEarlyQueue plans the
    // covers: the rectangles of the windows this frame draws from their still pictures (WindowPictures::
    // Plan), which cover the scene's pixels there; the scene reserves them (gfx::RenderDevice::
    // ReserveDepth) so that nothing of it is shaded under them.
    void BeginEarlyQueue();
    void EndEarlyQueue();
    void PlaceEarlyQueue();
    const std::vector<gfx::Rect>& Covers() const { return m_covers; }

    // ---- drawing (the display step, main thread) ----
    // The end of the display step: depth off, layers 1 to 3, depth on again.
    void DrawFrame();
    void DrawLayer1();
    void DrawLayer2();
    void DrawLayer3();
    void DrawWorldSprites();
    void DrawWorldTexts();
    void DiscardWorldSprites();
    void DiscardWorldTexts();
    // Gives every queued record back (device loss, shutdown).
    void Clear();

    // ---- what is queued ----
    const std::vector<TextRenderRecord*>& Queued(int layer) const { return m_layers[Index(layer)]; }
    // The kind-2 texts of a layer.
    std::vector<const TextRecord*> QueuedTexts(int layer) const;
    const std::vector<TextRenderRecord*>& QueuedWorldSprites() const { return m_worldSprites; }
    const std::vector<TextRenderRecord*>& QueuedWorldTexts() const { return m_worldTexts; }
    size_t QueuedCount() const;
    uint32_t FreeRecords(int kind) const;

    // The cached font of a character set and face, made on first use (height 15, weight 500,
    // non-antialiased); null when it cannot be made.
    gfx::Font* GetEngineFont(int charset, const std::string& face);

private:
    static int Index(int layer) { return layer >= 1 && layer <= kLayers ? layer - 1 : 0; }
    template <typename T>
    T* Take();
    void ReleaseRecord(TextRenderRecord* record);
    void DrawLayer(int layer);
    void DrawRecord(TextRenderRecord* record);
    // The hash of what a run of a layer's records draws and the states it draws under; false for a
    // run whose pictures may change unseen (it is drawn as it is).
    bool Signature(int layer, const std::vector<TextRenderRecord*>& list, size_t begin, size_t end,
                   uint64_t& out, uint64_t* records = nullptr) const;
    // The layer's runs (a window's consecutive records, or one record of none) with their keys.
    template <typename Visit>
    void ForEachRun(int layer, const std::vector<TextRenderRecord*>& list, Visit visit) const;
    static constexpr size_t kEarlyLists = kLayers + 2;  // the layers, the world sprites, the world texts
    std::vector<TextRenderRecord*>& EarlyList(size_t i);
    void EndSpriteBatch();
    void DrawSpriteRecord(SpriteRecord* record);
    void DrawTextRecord(TextRecord* record);
    void DrawCharsetTextRecord(CharsetTextRecord* record);
    void DrawScreenText(gfx::Font* font, const std::u16string& text, gfx::Rect& rect, uint32_t format,
                        uint32_t colour, uint32_t flags);
    gfx::Sprite* SpriteObject() const;
    gfx::RenderDevice* Device() const;
    void Discard(std::vector<TextRenderRecord*>& queue);

    bool m_batchOpen = false;
    std::vector<TextRenderRecord*> m_worldSprites, m_worldTexts;
    std::vector<TextRenderRecord*> m_layers[kLayers];
    PoolTemplateClass<SpriteRecord> m_spritePool;
    PoolTemplateClass<TextRecord> m_textPool;
    PoolTemplateClass<CharsetTextRecord> m_charsetPool;
    PoolTemplateClass<WorldSpriteRecord> m_worldSpritePool;
    PoolTemplateClass<WorldTextRecord> m_worldTextPool;
    int m_codePage = 0;
    int m_owner = 0;
    bool m_windowPicturesOn = true;
    WindowPictures m_pictures;
    std::vector<gfx::Rect> m_covers;
    size_t m_earlyFrom[kEarlyLists] = {}, m_earlyTo[kEarlyLists] = {};
    bool m_earlyOpen = false, m_earlyPlaced = true;
    std::map<int, gfx::Font*> m_sizeFonts;
};
