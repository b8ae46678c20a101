/*
 * Queues sprites and texts as pooled records, either in numbered screen layers or in two
 * world-space lists, and draws and releases them when the frame is drawn. A queued record holds
 * references on its texture or font until ReleaseRecord gives them back, so drawing and discarding
 * both end there. DrawFrame draws the world sprites and world texts first, then layers 1 to 3,
 * whose records share one sprite batch tracked by m_batchOpen. Within a layer, consecutive records
 * of one owner form a run that can be replaced by a stored picture while its signature holds.
 * BeginEarlyQueue, EndEarlyQueue and PlaceEarlyQueue are called in that order, before drawing, to
 * let a block queued early end up after what was queued later.
 */
#include "EngineLib/Src/render/NuvorTextRender.h"
#include "EngineLib/Src/render/NuvorFontTexture.h"

#include "EngineLib/Src/render/EngineCallbacks.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "platform/CodePage.h"
#include "platform/gfx/Sprite.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

using namespace gfx;

namespace {

Rect Moved(const Rect& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Converted text, or false when it does not fit the conversion buffer.
bool Convert(int codePage, const std::string& bytes, std::u16string& out) {
    // Code page 0 stands for the system's ANSI code page.
    out = plat::CodePageToUtf16(codePage ? codePage : plat::AnsiCodePage(), bytes);
    // One unit is kept for a terminator, so a text of exactly kTextUnits units is already too
    // long. Callers then skip the whole text; nothing is cut short.
    return out.size() + 1 <= NuvorTextRender::kTextUnits;
}

}  // namespace

NuvorTextRender::NuvorTextRender()
    : m_spritePool(kPoolSize), m_textPool(kPoolSize), m_charsetPool(kPoolSize), m_worldSpritePool(kPoolSize),
      m_worldTextPool(kPoolSize) {}

NuvorTextRender::~NuvorTextRender() {
    // The records go first, giving back their own font references; the references m_sizeFonts has
    // held since the fonts were created follow.
    Clear();
    for (auto& [key, font] : m_sizeFonts)
        if (font) font->Release();
}

template <typename T>
T* NuvorTextRender::Take() {
    // The pool is chosen at compile time from the record type. The last branch serves
    // WorldTextRecord, so a new record type needs a branch here and a matching case in
    // ReleaseRecord.
    if constexpr (std::is_same_v<T, SpriteRecord>) return m_spritePool.Alloc();
    else if constexpr (std::is_same_v<T, TextRecord>) return m_textPool.Alloc();
    else if constexpr (std::is_same_v<T, CharsetTextRecord>) return m_charsetPool.Alloc();
    else if constexpr (std::is_same_v<T, WorldSpriteRecord>) return m_worldSpritePool.Alloc();
    else return m_worldTextPool.Alloc();
}

namespace {
// Gives back a record's hold on a shared texture or font.
template <typename T>
void Drop(T*& held) {
    // The pointer is cleared as well, so a record waiting in its pool carries no stale texture or
    // font into its next use.
    if (held) held->Release();
    held = nullptr;
}
}  // namespace

// The kind alone decides the cast and the pool, so it must match the type the record was taken as.
// References are dropped before the record returns to its pool, because afterwards the record may
// be handed out again.
void NuvorTextRender::ReleaseRecord(TextRenderRecord* record) {
    if (!record) return;
    switch (record->kind) {
    case TextRenderRecord::kSprite: {
        auto* r = static_cast<SpriteRecord*>(record);
        Drop(r->texture);
        m_spritePool.Free(r);
        break;
    }
    case TextRenderRecord::kText: {
        auto* r = static_cast<TextRecord*>(record);
        Drop(r->font);
        m_textPool.Free(r);
        break;
    }
    // Holds no font reference: the font is looked up by character set when the text is drawn.
    case TextRenderRecord::kCharsetText: m_charsetPool.Free(static_cast<CharsetTextRecord*>(record)); break;
    case TextRenderRecord::kWorldSprite: {
        auto* r = static_cast<WorldSpriteRecord*>(record);
        Drop(r->texture);
        m_worldSpritePool.Free(r);
        break;
    }
    case TextRenderRecord::kWorldText: {
        auto* r = static_cast<WorldTextRecord*>(record);
        Drop(r->font);
        Drop(r->background);
        m_worldTextPool.Free(r);
        break;
    }
    // A kind with no pool here is taken to be a plain heap object.
    default: delete record; break;
    }
}

// ---- requests ----

void NuvorTextRender::AddToLayer(TextRenderRecord* record, int layer) {
    // Ownership passes to this method whatever the outcome. The queue methods take their
    // references before calling it, so a refused record can be released in the same way as a drawn
    // one.
    if (!record) return;
    // A layer of its own number only; anything else is given back undrawn, as is a record over the
    // bound of a layer that is never drawn.
    if (layer < 1 || layer > kLayers || m_layers[layer - 1].size() >= kMaxQueued) {
        ReleaseRecord(record);
        return;
    }
    // Stamped with the owner current at queue time; ForEachRun later groups neighbouring records
    // by this value.
    record->owner = m_owner;
    m_layers[layer - 1].push_back(record);
}

void NuvorTextRender::QueueSprite(const Rect& source, uint32_t colour, int x, int y, Texture* texture, float rotation,
                                  float scale, int layer, uint8_t flags) {
    if (!texture) return;
    SpriteRecord* r = Take<SpriteRecord>();
    // Keeps the texture alive until the record is released, so the caller may let go of its own
    // reference straight after queueing.
    texture->AddRef();
    r->rect = source;
    r->colour = colour;
    r->x = x;
    r->y = y;
    r->texture = texture;
    r->rotation = rotation;
    r->scale = scale;
    r->flags = flags;
    AddToLayer(r, layer);
}

void NuvorTextRender::QueueText(Font* font, const char* text, uint32_t colour, const Rect& rect, uint32_t format,
                                uint32_t flags, int layer) {
    TextRecord* r = Take<TextRecord>();
    // A null font is accepted: the record still takes a place in the layer and counts in
    // QueuedCount, but DrawTextRecord passes over it. Null text is stored as an empty string.
    if (font) font->AddRef();
    r->font = font;
    r->text = text ? text : "";
    r->colour = colour;
    r->rect = rect;
    r->format = format;
    r->flags = flags;
    AddToLayer(r, layer);
}

void NuvorTextRender::QueueCharsetText(const char* text, uint32_t colour, const Rect& rect, uint32_t format,
                                       uint32_t flags, int layer, int charset, int codePage) {
    CharsetTextRecord* r = Take<CharsetTextRecord>();
    r->text = text ? text : "";
    r->colour = colour;
    r->rect = rect;
    r->format = format;
    r->flags = flags;
    // Character set and code page travel with the record, so one layer can mix texts of several
    // encodings, while plain texts are converted with the renderer's m_codePage.
    r->charset = charset;
    r->codePage = codePage;
    AddToLayer(r, layer);
}

void NuvorTextRender::QueueEngineFontText(const char* text, uint32_t colour, const Rect& rect, uint32_t format,
                                          int size, int layer, int, float) {
    // Checked before the font lookup, so a request that would be refused anyway does not create a
    // font.
    if (layer < 1 || layer > kLayers || !text) return;
    // Heights are held to 6 through 72: a size of 4 gives 6, and 100 gives 72. This also bounds
    // the number of fonts kept in m_sizeFonts.
    const int height = size < 6 ? 6 : size > 72 ? 72 : size;
    // A reference into the map, so the font created below is stored for later requests of the same
    // height.
    Font*& font = m_sizeFonts[height];
    if (!font) {
        FontDesc desc;
        desc.height = height;
        desc.weight = 500;
        desc.quality = 3;
        // Reset to null on failure, so the next request for this height tries again and the
        // destructor has nothing to release.
        if (Failed(CreateFont(desc, &font))) font = nullptr;
    }
    // QueueText adds a reference for the record; the map keeps its own until the destructor.
    if (font) QueueText(font, text, colour, rect, format, 0, layer);
}

bool NuvorTextRender::QueueWorldSprite(const Rect& source, uint32_t colour, int x, int y, Texture* texture,
                                       const Vector3& reference, const Vector3& world, float rotation, float scale) {
    // Tested before a record is taken, so a refusal has nothing to give back. The result tells the
    // caller whether the sprite was queued.
    if (!texture || m_worldSprites.size() >= kMaxQueued) return false;
    WorldSpriteRecord* r = Take<WorldSpriteRecord>();
    texture->AddRef();
    r->rect = source;
    r->colour = colour;
    r->x = x;
    r->y = y;
    r->texture = texture;
    r->reference = reference;
    r->world = world;
    r->rotation = rotation;
    r->scale = scale;
    m_worldSprites.push_back(r);
    return true;
}

void NuvorTextRender::QueueWorldText(Font* font, const char* text, uint32_t colour, const Rect& rect, int x, int y,
                                     uint32_t format, const Vector3& reference, const Vector3& world, float rotation,
                                     float scale, uint32_t flags, Texture* background) {
    // A full list drops the text without notice, before a record or reference is taken.
    if (m_worldTexts.size() >= kMaxQueued) return;
    WorldTextRecord* r = Take<WorldTextRecord>();
    if (font) font->AddRef();
    // The background is optional and is held by a reference of its own, apart from the font's.
    if (background) background->AddRef();
    r->font = font;
    r->text = text ? text : "";
    r->colour = colour;
    r->rect = rect;
    r->x = x;
    r->y = y;
    r->format = format;
    r->reference = reference;
    r->world = world;
    r->rotation = rotation;
    r->scale = scale;
    r->flags = flags;
    r->background = background;
    m_worldTexts.push_back(r);
}

// ---- queries ----

std::vector<const TextRecord*> NuvorTextRender::QueuedTexts(int layer) const {
    // The pointers belong to the queue and hold only until the layer is drawn or cleared, when the
    // records return to their pool. Charset texts are not listed, and a layer number out of range
    // gives an empty list.
    std::vector<const TextRecord*> out;
    if (layer < 1 || layer > kLayers) return out;
    for (const TextRenderRecord* r : m_layers[layer - 1])
        if (r->kind == TextRenderRecord::kText) out.push_back(static_cast<const TextRecord*>(r));
    return out;
}

size_t NuvorTextRender::QueuedCount() const {
    size_t n = m_worldSprites.size() + m_worldTexts.size();
    for (const auto& q : m_layers) n += q.size();
    return n;
}

// Counts the unused records of the pool behind a kind; an unknown kind gives 0.
uint32_t NuvorTextRender::FreeRecords(int kind) const {
    switch (kind) {
    case TextRenderRecord::kSprite: return m_spritePool.GetFreeCount();
    case TextRenderRecord::kText: return m_textPool.GetFreeCount();
    case TextRenderRecord::kWorldSprite: return m_worldSpritePool.GetFreeCount();
    case TextRenderRecord::kWorldText: return m_worldTextPool.GetFreeCount();
    case TextRenderRecord::kCharsetText: return m_charsetPool.GetFreeCount();
    default: return 0;
    }
}

Font* NuvorTextRender::GetEngineFont(int charset, const std::string& face) {
    // One font a character set: the face of its first request wins.
    return GetCharsetFont(Device(), charset, face);
}

// ---- drawing ----

Sprite* NuvorTextRender::SpriteObject() const {
    // Null until both the engine and its main render exist. The drawing methods test for this and
    // go without the sprite.
    NuvorMainRender* main = g_pNuvor3D ? g_pNuvor3D->GetMainRender() : nullptr;
    return main ? main->GetSprite() : nullptr;
}

RenderDevice* NuvorTextRender::Device() const {
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    return device ? device->GetD3DDevice() : nullptr;
}

void NuvorTextRender::Discard(std::vector<TextRenderRecord*>& queue) {
    // Releases without drawing. Clearing the vector keeps its capacity, so the next frame's
    // queueing need not grow it again.
    for (TextRenderRecord* r : queue) ReleaseRecord(r);
    queue.clear();
}

void NuvorTextRender::DiscardWorldSprites() { Discard(m_worldSprites); }

void NuvorTextRender::DiscardWorldTexts() { Discard(m_worldTexts); }

void NuvorTextRender::Clear() {
    // The open batch is ended before the records give up their textures and fonts.
    EndSpriteBatch();
    m_pictures.Clear();
    Discard(m_worldSprites);
    Discard(m_worldTexts);
    for (auto& layer : m_layers) Discard(layer);
}

void NuvorTextRender::DrawFrame() {
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    // The screen layers are drawn without depth test or depth writes; the world passes turn both
    // on for themselves and put them back. With no device the layers are still run, which empties
    // the queues.
    if (device) {
        device->EnableZBuffer(false);
        device->GetD3DDevice()->SetRenderState(rs::ZWriteEnable, 0);
    }
    DrawLayer1();
    DrawLayer2();
    DrawLayer3();
    // Comes once, after the last layer has made its choices about pictures.
    m_pictures.EndFrame();
    if (device) {
        // Depth test and writes are turned on outright, not restored to what they were before the
        // call.
        device->EnableZBuffer(true);
        device->GetD3DDevice()->SetRenderState(rs::ZWriteEnable, 1);
    }
}

void NuvorTextRender::DrawLayer1() {
    // World items belong to the first layer's step and come before its records, so the screen
    // layers lie over them.
    DrawWorldSprites();
    DrawWorldTexts();
    DrawLayer(1);
}

void NuvorTextRender::DrawLayer2() { DrawLayer(2); }

void NuvorTextRender::DrawLayer3() { DrawLayer(3); }

void NuvorTextRender::EndSpriteBatch() {
    // Does nothing when no batch is open, so it can be called ahead of each state change without
    // asking first. The flag is cleared even if the sprite object has gone.
    if (!m_batchOpen) return;
    if (Sprite* s = SpriteObject()) s->End();
    m_batchOpen = false;
}

namespace {

// A running hash: each value is mixed into the result of those before it, so the same values in
// another order give another hash.
struct Hash {
    uint64_t h = 0x6A09E667F3BCC908ull;
    void Bytes(const void* p, size_t n) { h = gfx::MixBytes(h, p, n); }
    template <typename T>
    void Add(const T& v) {
        // Takes the raw bytes of the value, so it suits plain numbers and enums only. A struct
        // with padding or pointers needs an overload that adds its fields.
        Bytes(&v, sizeof v);
    }
    void Add(const std::string& s) {
        // The length goes in first to keep neighbouring strings apart: without it, "ab" then "c"
        // would hash like "a" then "bc".
        Add(s.size());
        Bytes(s.data(), s.size());
    }
    void Add(const Rect& r) {
        for (int32_t v : {r.left, r.top, r.right, r.bottom}) Add(v);
    }
};

}  // namespace

bool NuvorTextRender::Signature(int layer, const std::vector<TextRenderRecord*>& list, size_t begin, size_t end,
                                uint64_t& out, uint64_t* records) const {
    // Gives two values from one pass: the records hash covers the layer, code page, viewport size
    // and record contents, and the full signature goes on from there with the device states. When
    // it returns false, neither output has been written.
    Hash hash;
    hash.Add(layer);
    // The same bytes turn into other characters under another code page, so a change of code page
    // must change the signature.
    hash.Add(m_codePage);
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    hash.Add(camera ? camera->GetViewportWidth() : 0.0f);
    hash.Add(camera ? camera->GetViewportHeight() : 0.0f);
    for (size_t i = begin; i < end; ++i) {
        const TextRenderRecord* r = list[i];
        hash.Add(r->kind);
        hash.Add(r->rect);
        hash.Add(r->colour);
        switch (r->kind) {
        case TextRenderRecord::kSprite: {
            const auto* p = static_cast<const SpriteRecord*>(r);
            // A target's picture changes with no version of its own (the mini map's, a figure's
            // portrait): what shows one is drawn as it is.
            if (p->texture && (p->texture->Usage() & usage::RenderTarget)) return false;
            // Serial and version are used instead of the address, since an address may be reused
            // by another texture and does not show a change of content.
            hash.Add(p->texture ? p->texture->Serial() : 0);
            hash.Add(p->texture ? p->texture->Version() : 0);
            hash.Add(p->x), hash.Add(p->y), hash.Add(p->rotation), hash.Add(p->scale), hash.Add(p->flags);
            break;
        }
        case TextRenderRecord::kText: {
            const auto* t = static_cast<const TextRecord*>(r);
            // A font is told apart by its serial, for the same reason as a texture; a missing one
            // counts as 0.
            hash.Add(t->font ? t->font->Serial() : 0);
            hash.Add(t->text), hash.Add(t->format), hash.Add(t->flags);
            break;
        }
        case TextRenderRecord::kCharsetText: {
            const auto* t = static_cast<const CharsetTextRecord*>(r);
            hash.Add(t->text), hash.Add(t->format), hash.Add(t->flags), hash.Add(t->charset), hash.Add(t->codePage);
            break;
        }
        default: break;
        }
    }
    // Copied out before the device states are mixed in, so it can be compared at a moment when
    // those states differ from the ones at drawing.
    if (records) *records = hash.h;
    // The states the run draws under.
    if (const RenderDevice* d = Device()) {
        Viewport vp;
        d->GetViewport(vp);
        hash.Add(vp.x), hash.Add(vp.y), hash.Add(vp.width), hash.Add(vp.height);
        for (uint32_t state : {rs::ZEnable, rs::AlphaTestEnable, rs::StencilEnable, rs::TextureFactor})
            hash.Add(d->GetRenderState(state));
        for (uint32_t state : {samp::MinFilter, samp::MagFilter, samp::MipFilter, samp::AddressU, samp::AddressV,
                               samp::MipMapLodBias, samp::MaxMipLevel})
            hash.Add(d->GetSamplerState(0, state));
        hash.Add(d->GetTextureStageState(1, tss::ColorOp));
        hash.Add(d->GetPixelProgram());
    }
    out = hash.h;
    return true;
}

void NuvorTextRender::SetWindowPictures(bool on) {
    // Switching off drops the stored pictures at once, so switching on again starts with none.
    if (!on) m_pictures.Clear();
    m_windowPicturesOn = on;
}

void NuvorTextRender::DrawRecord(TextRenderRecord* r) {
    switch (r->kind) {
    case TextRenderRecord::kSprite: DrawSpriteRecord(static_cast<SpriteRecord*>(r)); break;
    case TextRenderRecord::kText: DrawTextRecord(static_cast<TextRecord*>(r)); break;
    case TextRenderRecord::kCharsetText: DrawCharsetTextRecord(static_cast<CharsetTextRecord*>(r)); break;
    // World kinds are not drawn from here; they have passes of their own.
    default: break;
    }
}

// A window's run of records (consecutive, of one owner) is drawn from its picture while it stands
// as it was; the picture is taken from a direct draw of the run in sprite batches of its own.
template <typename Visit>
void NuvorTextRender::ForEachRun(int layer, const std::vector<TextRenderRecord*>& list, Visit visit) const {
    // The ordinal tells apart several runs of one owner in a layer. Owners 5, 5, 7, 5 give three
    // runs: owner 5 with ordinal 0 over two records, owner 7 with ordinal 0, and owner 5 with
    // ordinal 1.
    std::vector<std::pair<int, int>> ordinals;  // owner, runs met so far
    for (size_t begin = 0, end = 0; begin < list.size(); begin = end) {
        const int owner = list[begin]->owner;
        // Records without an owner (0 or less) are not joined: each is a run of one, and its key
        // keeps ordinal 0.
        for (end = begin + 1; owner > 0 && end < list.size() && list[end]->owner == owner;) ++end;
        WindowPictures::Key key{layer, owner, 0};
        if (owner > 0) {
            auto seen = std::find_if(ordinals.begin(), ordinals.end(), [owner](const auto& o) { return o.first == owner; });
            if (seen == ordinals.end()) seen = ordinals.insert(ordinals.end(), {owner, 0});
            key.ordinal = seen->second++;
        }
        // The run's bounds are settled before the call and the next run reads only later records,
        // so the visitor may release the records it is given. DrawLayer relies on this.
        visit(key, begin, end);
    }
}

void NuvorTextRender::BeginEarlyQueue() {
    m_covers.clear();
    m_earlyOpen = true;
    // Notes where each list stands now. What is queued from here until EndEarlyQueue forms the
    // early block.
    for (size_t i = 0; i < kEarlyLists; ++i) m_earlyFrom[i] = EarlyList(i).size();
}

void NuvorTextRender::EndEarlyQueue() {
    if (!m_earlyOpen) return;
    m_earlyOpen = false;
    // Arms PlaceEarlyQueue for one move of the block just closed.
    m_earlyPlaced = false;
    for (size_t i = 0; i < kEarlyLists; ++i) m_earlyTo[i] = EarlyList(i).size();
    m_covers.clear();
    // With pictures off, or nothing to draw with, m_covers stays empty.
    if (!m_windowPicturesOn || !SpriteObject() || !Device()) return;
    for (int layer = 1; layer <= kLayers; ++layer) {
        const std::vector<TextRenderRecord*>& list = m_layers[layer - 1];
        ForEachRun(layer, list, [&](const WindowPictures::Key& key, size_t begin, size_t end) {
            uint64_t signature = 0, records = 0;
            // Plan gets the hash of the records alone, not the full signature, which also holds
            // the device states of this moment. Runs without an owner, and runs showing a render
            // target, add no covers.
            if (key.owner > 0 && Signature(layer, list, begin, end, signature, &records))
                m_pictures.Plan(key, records, m_covers);
        });
    }
    // The largest rectangles only: each is a clear of its own.
    std::stable_sort(m_covers.begin(), m_covers.end(), [](const Rect& a, const Rect& b) {
        return (a.right - a.left) * (a.bottom - a.top) > (b.right - b.left) * (b.bottom - b.top);
    });
    // Sorted by area in descending order, so the cut drops the smallest; rectangles of equal area
    // keep the order in which they were added.
    if (m_covers.size() > WindowPictures::kMostCovers) m_covers.resize(WindowPictures::kMostCovers);
}

void NuvorTextRender::PlaceEarlyQueue() {
    // Works once for each closed block: a second call would rotate the lists again and undo the
    // order.
    if (m_earlyOpen || m_earlyPlaced) return;
    m_earlyPlaced = true;
    // What was queued after the early block (the scene's labels and texts) goes before it, as it was
    // queued before the interface when the interface came after the scene.
    for (size_t i = 0; i < kEarlyLists; ++i) {
        std::vector<TextRenderRecord*>& list = EarlyList(i);
        // The marks are held to the present size, since a list may have been emptied after the
        // block was closed.
        const size_t from = std::min(m_earlyFrom[i], list.size()), to = std::min(m_earlyTo[i], list.size());
        // With from 2, to 5 and seven records, a b E1 E2 E3 s1 s2 becomes a b s1 s2 E1 E2 E3. Both
        // groups keep their inner order, and with nothing queued after the block the list stays as
        // it is.
        if (from < to) std::rotate(list.begin() + std::ptrdiff_t(from), list.begin() + std::ptrdiff_t(to), list.end());
    }
}

std::vector<TextRenderRecord*>& NuvorTextRender::EarlyList(size_t i) {
    // Indexes 0 to kLayers - 1 are the screen layers, kLayers is the world sprites and the one
    // after it the world texts, so kEarlyLists has to match this numbering.
    return i < size_t(kLayers) ? m_layers[i] : i == size_t(kLayers) ? m_worldSprites : m_worldTexts;
}

void NuvorTextRender::DrawLayer(int layer) {
    // The layer starts with no batch of its own; the first record that needs one opens it, and
    // later records join it.
    m_batchOpen = false;
    std::vector<TextRenderRecord*>& list = m_layers[layer - 1];
    Sprite* sprite = SpriteObject();
    RenderDevice* device = Device();
    const bool pictures = m_windowPicturesOn && sprite && device;
    ForEachRun(layer, list, [&](const WindowPictures::Key& key, size_t begin, size_t end) {
        // Direct draws the records into the layer's shared batch, Picture draws one stored image
        // in their place, and Take draws them directly while gathering what a new picture needs.
        // Direct stands whenever pictures are off, the run has no owner or it has no signature.
        WindowPictures::Way way = WindowPictures::Way::Direct;
        if (pictures && key.owner > 0) {
            uint64_t signature = 0, records = 0;
            if (Signature(layer, list, begin, end, signature, &records)) way = m_pictures.Choose(key, signature, records);
        }
        if (way == WindowPictures::Way::Picture) {
            // The picture joins the shared batch, opening it if need be, so it keeps its place
            // between the runs before and after it.
            if (!m_batchOpen && Succeeded(sprite->Begin(sprite::AlphaBlend))) m_batchOpen = true;
            if (m_batchOpen) m_pictures.Draw(key, *sprite);
        } else {
            const bool take = way == WindowPictures::Way::Take;
            if (take) {
                // Ends the batch of earlier runs before collecting starts, so that the covers hold
                // this run's rectangles only.
                EndSpriteBatch();
                sprite->CollectCovers(true);
            }
            for (size_t i = begin; i < end; ++i) DrawRecord(list[i]);
            if (take) {
                // The run's batch has to be ended before its picture is taken, so that its drawing
                // has been carried out.
                EndSpriteBatch();
                Viewport vp;
                device->GetViewport(vp);
                // A picture is taken only under a viewport that starts at the origin. Otherwise
                // the run has simply been drawn directly, with nothing stored.
                if (vp.x == 0 && vp.y == 0)
                    m_pictures.Take(key, sprite->Covers(), *device, int(vp.width), int(vp.height));
                sprite->CollectCovers(false);
            }
        }
        // Each record is released whichever way was chosen, even if its drawing failed, so nothing
        // is carried into the next frame.
        for (size_t i = begin; i < end; ++i) ReleaseRecord(list[i]);
    });
    list.clear();
    EndSpriteBatch();
}

void NuvorTextRender::DrawSpriteRecord(SpriteRecord* r) {
    Sprite* s = SpriteObject();
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    if (!s || !r->texture) return;
    // Bit 0 of the flags asks for another destination blend. That state holds for a whole batch,
    // so such a sprite ends the shared batch, is drawn in one of its own and ends that too.
    const bool bright = (r->flags & 1) != 0;
    if (bright) EndSpriteBatch();
    if (!m_batchOpen) {
        if (Failed(s->Begin(sprite::AlphaBlend))) return;
        m_batchOpen = true;
    }
    const int w = r->rect.right - r->rect.left, h = r->rect.bottom - r->rect.top;
    // Without a camera the viewport counts as 0 by 0, and the test below then drops a sprite whose
    // x or y is 0 or more.
    const float W = camera ? camera->GetViewportWidth() : 0.0f, H = camera ? camera->GetViewportHeight() : 0.0f;
    // Wholly outside the viewport, or an empty source: nothing. Partly visible pictures are drawn whole.
    if (r->x + w <= 0 || r->y + h <= 0 || float(r->x) >= W || float(r->y) >= H || r->rect.left >= r->rect.right ||
        r->rect.bottom <= r->rect.top)
        return;
    const float cx = float(r->texture->Width()) * 0.5f, cy = float(r->texture->Height()) * 0.5f;
    const bool scaled = r->scale != 1.0f;
    float x = float(r->x), y = float(r->y);
    // Moves the corner back by half the growth. With a width of 100, scale 1.5 and x 200 the
    // corner goes to 175 and the sprite spans 175 to 325, still centred on 250.
    if (scaled) {
        // Grows about the centre of its rectangle.
        x -= (r->scale - 1.0f) * float(w) * 0.5f;
        y -= (r->scale - 1.0f) * float(h) * 0.5f;
    }
    RenderDevice* d = s->Device();
    // Set once the batch is open, since Begin with alpha blending sets blend states itself.
    if (bright) d->SetRenderState(rs::DestBlend, blend::SrcAlpha);
    const float scaling[2] = {r->scale, r->scale}, centre[2] = {cx, cy};
    s->SetTransform(Transformation2D(scaled ? scaling : nullptr, centre, r->rotation, x, y));
    s->Draw(r->texture, &r->rect, r->colour);
    if (bright) {
        // Ended before the blend is put back, so the sprite is drawn under the changed state and
        // the following batch under the usual one.
        EndSpriteBatch();
        d->SetRenderState(rs::DestBlend, blend::InvSrcAlpha);
    }
}

void NuvorTextRender::DrawScreenText(Font* font, const std::u16string& text, Rect& rect, uint32_t format,
                                     uint32_t colour, uint32_t flags) {
    RenderDevice* d = Device();
    // The rectangle is the caller's own and is rewritten on the half-scale path, so it no longer
    // gives the screen position afterwards. Of the two other paths, one goes through the layer's
    // sprite batch and one straight to the device.
    if (!font || !d) return;
    static constexpr int kOutline[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    if (flags & textflag::HalfScale) {
        // Laid out at twice the size and drawn at half through a sprite batch of its own (its
        // filtering states hold for the whole batch).
        EndSpriteBatch();
        Sprite* s = SpriteObject();
        // On failure the text is left out and its rectangle stays untouched.
        if (!s || Failed(s->Begin(sprite::AlphaBlend | sprite::SortTexture))) return;
        for (uint32_t state : {samp::MagFilter, samp::MinFilter, samp::MipFilter})
            d->SetSamplerState(0, state, samp::FilterLinear);
        d->SetSamplerState(0, samp::MipMapLodBias, 1);
        d->SetSamplerState(0, samp::MaxMipLevel, 1);
        // Doubles width and height about the top left corner: left 10 and right 110 become 10 and
        // 210, and the 200 units of layout cover 100 pixels once halved.
        rect.right = 2 * rect.right - rect.left;
        rect.bottom = 2 * rect.bottom - rect.top;
        const float half[2] = {0.5f, 0.5f};
        // The transform takes the position from left and top, so it must be built before they are
        // set to zero below; from then on the rectangle holds only the size.
        s->SetTransform(Transformation2D(half, nullptr, 0.0f, float(rect.left), float(rect.top)));
        rect.right -= rect.left;
        rect.bottom -= rect.top;
        rect.left = rect.top = 0;
        // Both copies may come at half scale (no exclusion): laid out once for all of them.
        std::vector<Font::TextCopy> copies;
        if (flags & textflag::Shadow)
            for (int k = 1; k <= 2; ++k) copies.push_back({k, k, 0x88000000u});
        if (flags & textflag::Outline)
            for (const auto& o : kOutline) copies.push_back({o[0], o[1], 0xFF000000u});
        // The text itself goes last, so that it lies over its shadow and outline.
        copies.push_back({0, 0, colour});
        font->DrawSpriteTextCopies(s, text, rect, format, copies.data(), copies.size());
        // This batch is opened and ended here without touching m_batchOpen; the next record finds
        // that flag false and opens a new shared batch.
        s->End();
        return;
    }
    // The shadow or outline passes and the text go into the layer's sprite batch with its pictures,
    // in the same order and states: the passes and the layer's other texts share the font's atlas, so
    // they take one draw where each was one of its own (a software rasteriser's cost of a small draw
    // is mostly the draw itself). Without a sprite the font draws straight to the device.
    Sprite* s = SpriteObject();
    // A batch opened here stays open for the layer's following records. If Begin fails, the text
    // falls through to the direct device path.
    if (s && !m_batchOpen && Succeeded(s->Begin(sprite::AlphaBlend))) m_batchOpen = true;
    const bool batched = s && m_batchOpen;
    // Glyphs are placed in screen pixels; a picture's transform is not theirs.
    if (batched) s->SetTransform(Matrix4::Identity());
    // Without half scale a shadow excludes the outline. Through the sprite the copies share one layout.
    Font::TextCopy copies[5];
    // Five places are enough: the outline takes four and the text one, while the shadow takes two
    // and the text one.
    size_t count = 0;
    if (flags & textflag::Shadow) {
        for (int k = 1; k <= 2; ++k) copies[count++] = {k, k, 0x88000000u};
    } else if (flags & textflag::Outline) {
        for (const auto& o : kOutline) copies[count++] = {o[0], o[1], 0xFF000000u};
    }
    copies[count++] = {0, 0, colour};
    if (batched) {
        font->DrawSpriteTextCopies(s, text, rect, format, copies, count);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        Rect r = Moved(rect, copies[i].dx, copies[i].dy);
        // The earlier copies get a shifted rectangle each; the last one, the text itself, is
        // handed the caller's rectangle.
        font->DrawText(d, text, i + 1 == count ? rect : r, format, copies[i].colour);
    }
}

void NuvorTextRender::DrawTextRecord(TextRecord* r) {
    std::u16string wide;
    // The text is kept as bytes until now, so it is read with the code page set at drawing time,
    // not the one set when it was queued.
    if (!r->font || !Convert(m_codePage, r->text, wide)) return;
    DrawScreenText(r->font, wide, r->rect, r->format, r->colour, r->flags);
}

void NuvorTextRender::DrawCharsetTextRecord(CharsetTextRecord* r) {
    // The font comes from the shared store of character sets and is not released here.
    Font* font = GetEngineFont(r->charset, "Arial Unicode MS");
    std::u16string wide;
    if (!font || !Convert(r->codePage, r->text, wide)) return;
    DrawScreenText(font, wide, r->rect, r->format, r->colour, r->flags);
}

// ---- world-space passes ----

namespace {

// A copy of the camera's figures for one pass. Items are drawn through an orthographic projection
// at their own pixel size, and Place gives each the depth it would have in the perspective scene,
// so that the depth test against the scene still works.
struct WorldPass {
    float W = 0, H = 0, zn = 0, zf = 0;
    Vector3 eye;
    Matrix4 projection;  // the camera's
    Matrix4 view;        // the pass view: the identity
    Matrix4 ortho, viewOrtho, inverseViewOrtho;

    explicit WorldPass(const NuvorCamera& camera) {
        W = camera.GetViewportWidth();
        H = camera.GetViewportHeight();
        zn = camera.GetNear();
        zf = camera.GetFar();
        eye = camera.GetPosition();
        projection = camera.GetProjection();
        view = LookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
        ortho = OrthoLH(W, H, zn, zf);
        viewOrtho = Multiply(view, ortho);
        inverseViewOrtho = Inverse(viewOrtho);
    }

    // The transform that puts an item of screen anchor (x, y) at the depth of its distance from the
    // eye; false for an item at the eye itself.
    bool Place(int x, int y, const Vector3& world, bool text, Matrix4& out) const {
        const float dist = (world - eye).Length();
        // Written as a negated comparison so that a distance that is not a number is refused too.
        if (!(dist > 0.0f) || W <= 0 || H <= 0) return false;
        // Undoes the projection to get the view ray through the pixel at depth 1. With W 800, x
        // 400 gives 0 and x 800 gives 1 / _11; y changes sign because screen rows count downwards.
        const float nx = ((2.0f * float(x)) / W - 1.0f) / projection._11;
        const float ny = -(((2.0f * float(y)) * (1.0f / H) - 1.0f) / projection._22);
        const Matrix4 m = Inverse(view);
        Vector3 ray{nx * m._11 + ny * m._21 + m._31, nx * m._12 + ny * m._22 + m._32, nx * m._13 + ny * m._23 + m._33};
        ray.Normalize();
        // The point on that ray at the item's true distance from the eye. Its z, not the distance
        // itself, sets the depth below.
        const Vector3 q = ray * dist;
        const Vector4 a = Transform({q.x, q.y, q.z, 1.0f}, view);
        Vector4 b = Transform({q.x, q.y, q.z, 1.0f}, viewOrtho);
        // The depth divides by this value, so zero has to be refused first.
        if (a.z == 0.0f) return false;
        // Multiplying the orthographic depth by zf / z gives the perspective one: with zn 1, zf
        // 100 and z 10, 9 / 99 times 10 is about 0.909, as a perspective projection yields.
        // Sprites also divide by W / H * 0.75, which is 1 at 4:3, where sprites and texts agree.
        if (!text) b.z = b.z * zf / ((1.0f / H) * W * 0.75f * a.z);
        else b.z = zf / a.z * b.z;
        // At the anchor's own pixel: scaled from the depth as for a camera of 4:3 and one field of
        // view, a name stood off the point the label manager placed it at (and its clicks are read at)
        // by up to a dozen pixels towards the picture's middle.
        b.x = 2.0f * float(x) / W - 1.0f;
        b.y = 1.0f - 2.0f * float(y) / H;
        // Carried back through the inverse of the pass projection, so that drawing with that
        // projection lands on exactly this pixel and depth.
        const Vector4 c = Transform({b.x, b.y, b.z, 1.0f}, inverseViewOrtho);
        // Sprites are laid out with y growing downwards while the pass has y upwards, hence the
        // flip. The translation goes into the fourth row, as for row vectors.
        out = Scaling(1.0f, -1.0f, 1.0f);
        out._41 = c.x;
        out._42 = c.y;
        out._43 = c.z;
        return true;
    }
};


// The start and end of one world pass: the sprite opened in depth-sorted billboard mode over the
// pass projection with depth testing on, or the failure text when it cannot start.
struct WorldPassScope {
    Sprite* sprite = nullptr;
    NuvorDevice* device = nullptr;
    RenderDevice* d = nullptr;
    Matrix4 savedProjection;
    // Filled only once sprite, camera and device are all there, so it may be read only when
    // Started() is true.
    std::optional<WorldPass> pass;
    std::string failure;
    uint32_t savedZ = 0, savedZWrite = 0;
    // Set after the depth states have been saved and changed; it tells the destructor whether
    // there is anything to restore.
    bool depthSet = false;

    explicit WorldPassScope(Sprite* s, const char* what) : sprite(s) {
        NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
        device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
        if (!sprite || !camera || !device) {
            failure = std::string("Render World Space ") + what + " GetSprite Fail";
            return;
        }
        pass.emplace(*camera);
        d = device->GetD3DDevice();
        // The camera's projection is a fallback, overwritten by the device's current one when the
        // next call reads it.
        savedProjection = camera->GetProjection();
        d->GetTransform(ts::Projection, savedProjection);
        d->SetTransform(ts::Projection, pass->ortho);
        const Result hr = sprite->Begin(sprite::AlphaBlend | sprite::Billboard | sprite::SortDepthBackToFront);
        if (hr != result::Ok) {
            char text[512];
            std::snprintf(text, sizeof text, "Render World Space %s Begin Ret:%d", what, int(hr));
            failure = text;
            // The projection has been replaced by now, and the destructor puts it back because d
            // is set; the depth states are still untouched.
            return;
        }
        // Read before EnableZBuffer, which would otherwise change the value to be saved.
        savedZ = d->GetRenderState(rs::ZEnable);
        savedZWrite = d->GetRenderState(rs::ZWriteEnable);
        device->EnableZBuffer(true);
        d->SetRenderState(rs::ZWriteEnable, 1);
        SetFilters(samp::FilterNone);
        depthSet = true;
    }
    // The screen layers after the world passes draw with the depth test as the frame set it (off):
    // nothing depth tested is drawn after them, so their writes changed nothing but cost the
    // software rasteriser a depth read and write a pixel.
    ~WorldPassScope() {
        // The batch is not ended here: the pass must call End itself while the scope lives, so
        // that its items are drawn under the pass projection and depth states.
        if (!d) return;
        d->SetTransform(ts::Projection, savedProjection);
        if (depthSet) {
            d->SetRenderState(rs::ZEnable, savedZ);
            d->SetRenderState(rs::ZWriteEnable, savedZWrite);
        }
    }
    // An empty failure text is the mark of success, so each failing path in the constructor has to
    // set it.
    bool Started() const { return failure.empty(); }
    void SetFilters(uint32_t filter) const {
        for (uint32_t state : {samp::MagFilter, samp::MinFilter, samp::MipFilter}) d->SetSamplerState(0, state, filter);
    }
};

}  // namespace

void NuvorTextRender::DrawWorldSprites() {
    if (m_worldSprites.empty()) return;
    WorldPassScope scope(SpriteObject(), "Sprite");
    if (!scope.Started()) {
        // The list is emptied on failure as well, or the same records would wait for the next
        // frame and fill the queue.
        DiscardWorldSprites();
        nuvor::ReportToGame(5101, "sprite begin", scope.failure.c_str());
        return;
    }
    for (TextRenderRecord* base : m_worldSprites) {
        auto* r = static_cast<WorldSpriteRecord*>(base);
        Matrix4 t;
        // An empty source rectangle, or an item Place refuses, is passed over; its record stays in
        // the list and is released with the others at the end.
        if (r->rect.left >= r->rect.right || r->rect.top >= r->rect.bottom ||
            !scope.pass->Place(r->x, r->y, r->world, false, t))
            continue;
        scope.sprite->SetTransform(t);
        scope.sprite->Draw(r->texture, &r->rect, r->colour);
    }
    // Ended before the filters go back to linear, because the sprites are meant to be drawn
    // unfiltered.
    scope.sprite->End();
    for (uint32_t state : {samp::MinFilter, samp::MagFilter, samp::MipFilter})
        scope.d->SetSamplerState(0, state, samp::FilterLinear);
    DiscardWorldSprites();
}

void NuvorTextRender::DrawWorldTexts() {
    if (m_worldTexts.empty()) return;
    WorldPassScope scope(SpriteObject(), "Text");
    if (!scope.Started()) {
        DiscardWorldTexts();
        nuvor::ReportToGame(5101, "sprite begin", scope.failure.c_str());
        return;
    }
    Sprite* s = scope.sprite;
    const WorldPass& pass = *scope.pass;
    auto setFilters = [&scope](uint32_t filter) { scope.SetFilters(filter); };
    // Remembers which filter is set, so the sampler states change only when a half-scale text
    // follows a plain one or the other way round.
    bool linear = false;
    auto draw = [&](WorldTextRecord* r) {
        std::u16string wide;
        if (!r->font || !Convert(m_codePage, r->text, wide)) return;
        if (r->flags & textflag::HalfScale) {
            r->rect.right = 2 * r->rect.right - r->rect.left;
            r->rect.bottom = 2 * r->rect.bottom - r->rect.top;
            if (!linear) setFilters(samp::FilterLinear);
            linear = true;
        } else if (linear) {
            setFilters(samp::FilterNone);
            linear = false;
        }
        // Measured after the half-scale doubling, so the background and the layout rectangle both
        // get the doubled size.
        const int w = r->rect.right - r->rect.left, h = r->rect.bottom - r->rect.top;
        Matrix4 t;
        if (r->rect.left >= r->rect.right || r->rect.top >= r->rect.bottom || !pass.Place(r->x, r->y, r->world, true, t))
            return;
        s->SetTransform(t);
        // Drawn ahead of the text with the same transform, taking a piece of the background
        // texture as large as the text's rectangle, in white so that its colours stay unchanged.
        if (r->background) {
            const Rect whole{0, 0, w, h};
            s->Draw(r->background, &whole, 0xFFFFFFFFu);
        }
        // The outline's four copies and the name: one layout for the five.
        Font::TextCopy copies[5];
        size_t count = 0;
        if (r->flags & textflag::Outline)
            for (const auto& [dx, dy] : {std::pair{-1, -1}, std::pair{1, -1}, std::pair{-1, 1}, std::pair{1, 1}})
                copies[count++] = {dx, dy, 0x88000000u};
        copies[count++] = {0, 0, r->colour};
        // The position now lies in the transform, so the layout rectangle starts at zero. This
        // overwrites the record, which holds because each one is drawn once, in one of the two
        // rounds below.
        r->rect = {0, 0, w, h};
        r->font->DrawSpriteTextCopies(s, wide, r->rect, r->format, copies, count);
    };
    // The first round draws the ordinary texts and only notes whether there are others, so the
    // second batch is opened only when needed.
    bool above = false;
    for (TextRenderRecord* base : m_worldTexts) {
        auto* r = static_cast<WorldTextRecord*>(base);
        if (r->flags & textflag::Above) above = true;
        else draw(r);
    }
    // The texts drawn above the others: a batch of their own after the others', without the depth
    // test (a nearer figure's name tag hid the speech bubble of one behind it).
    if (above) {
        s->End();
        if (s->Begin(sprite::AlphaBlend | sprite::Billboard | sprite::SortDepthBackToFront) != result::Ok) {
            // The first batch has already ended, so only the records are left to release; the
            // scope restores the device states on return.
            DiscardWorldTexts();
            return;
        }
        // Turned off for this second batch only; the scope's destructor puts back the depth state
        // saved at the start.
        if (scope.device) scope.device->EnableZBuffer(false);
        for (TextRenderRecord* base : m_worldTexts)
            if (auto* r = static_cast<WorldTextRecord*>(base); r->flags & textflag::Above) draw(r);
    }
    // Ends whichever batch is open: the second if there were texts to draw above, otherwise the
    // first.
    s->End();
    DiscardWorldTexts();
}
