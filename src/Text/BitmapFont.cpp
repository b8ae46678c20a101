/*
 * Draws the short-lived strike numbers and marks that rise over entities, using glyphs cut out of
 * bitmap textures. The glyph sets exist in two variants, one for the local player's entity and one
 * for all others, and LoadSets must have filled them before anything shows. Adding a text takes an
 * item from a fixed pool and fixes its place on the screen. Update then counts down delays,
 * animates by age, returns finished items to the pool and builds the list that Render draws and
 * empties. So Update has to run before Render in every frame.
 */
#include "Text/BitmapFont.h"

#include "Actor/CollisionBase.h"
#include "Actor/CollisionGeometry.h"
#include "Actor/NuvorActor.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/PlayerEntity.h"
#include "utility/ImageRegistry.h"
#include "app/base/BugReport.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/gfx/RenderDevice.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kSurfaceError = "BitmapFont Texture Surface Error";
constexpr const char* kSurfaceErrorText =
    "Please visit our homepage and contact us via email if you have any questions.";
// The surface error ends the program; a non-zero code tells the loader it did not end normally.
constexpr int kSurfaceErrorExitCode = 1;
// In seconds, like the delays it is compared with.
constexpr float kMergeWindow = 0.12f;
constexpr int kSpaceAdvance = 13;

struct SetImages {
    int others, own, glyphHeight;
};
// Indexed by set number, so the rows must keep the order of the set constants. Where both ids are
// equal, own and other texts look the same.
constexpr SetImages kSetImages[BitmapFont::kSetCount] = {
    {61697, 61698, 32}, {61707, 61708, 64}, {61703, 61703, 32},
    {61704, 61704, 32}, {61701, 61701, 32}, {61702, 61702, 32},
};

// An ownOnly code has an icon set only over the local player; TypeSetOf skips it for everyone
// else.
struct TypeEntry {
    int code, set;
    bool ownOnly;
};
constexpr TypeEntry kTypeCodes[] = {
    {1025, BitmapFont::kTypeC, false},  {8222, BitmapFont::kTypeA, false},  {19073, BitmapFont::kTypeA, false},
    {19074, BitmapFont::kTypeB, false}, {19075, BitmapFont::kTypeC, false}, {19076, BitmapFont::kTypeD, false},
    {32769, BitmapFont::kTypeA, true},  {32773, BitmapFont::kTypeC, true},  {32774, BitmapFont::kTypeD, true},
    {32776, BitmapFont::kTypeB, true},  {32779, BitmapFont::kTypeC, true},
};

// Cuts toward zero, so -21.6 becomes -21; rising and falling offsets are therefore rounded in
// opposite directions.
int Trunc(double v) { return int(v); }

bool IsOwn(const EntityKey& key) { return g_pPlayerEntity && g_pPlayerEntity->key == key; }

NuvorCamera* EngineCamera() { return g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr; }

}  // namespace

// ---- BitmapFont2D ----

BitmapFont2D::BitmapFont2D(gfx::Texture* texture, int glyphHeight, int secondSize, int spacing)
    : m_texture(texture), m_glyphHeight(glyphHeight) {
    (void)secondSize;
    (void)spacing;
    BuildGlyphs();
}

void BitmapFont2D::BuildGlyphs() {
    m_glyphs.clear();
    if (!m_texture) return;
    m_width = int(m_texture->Width());
    m_height = int(m_texture->Height());
    // The row is read as 32-bit pixels, so a texture in another format gets no glyphs, and then
    // nothing is drawn from it.
    if (m_texture->Format() != gfx::fmt::A8R8G8B8 && m_texture->Format() != gfx::fmt::X8R8G8B8) return;
    gfx::LockedRect locked;
    if (m_texture->LockRect(0, locked, 0) != gfx::result::Ok || !locked.bits) return;
    BuildGlyphsFromRow(static_cast<const uint32_t*>(locked.bits), m_width);
    m_texture->UnlockRect(0);
}

// The top pixel row is a ruler: each opaque black pixel ends a glyph. Markers at x 10 and 25 give
// glyphs from 0 to 10 and from 10 to 25. Pixels after the last marker belong to no glyph, and the
// rectangles start at y 1 to leave the ruler out.
void BitmapFont2D::BuildGlyphsFromRow(const uint32_t* row, int width) {
    m_glyphs.clear();
    int left = 0;
    for (int x = 0; x < width; ++x) {
        if (row[x] != 0xFF000000u) continue;
        m_glyphs.push_back(gfx::Rect{left, 1, x, m_glyphHeight - 1});
        left = x;
    }
}

int BitmapFont2D::GlyphWidth(int glyph) const {
    if (glyph < 0 || size_t(glyph) >= m_glyphs.size()) return 0;
    return m_glyphs[size_t(glyph)].right - m_glyphs[size_t(glyph)].left;
}

// Gives the unscaled width. On a character it does not know it returns false with only part of the
// width summed, so callers must not use that value.
bool BitmapFont2D::MeasureText(const std::string& text, int& width, int& height) const {
    width = 0;
    height = m_glyphHeight;
    for (char c : text) {
        if (c >= '0' && c <= '9') width += GlyphWidth(c - '0');
        else if (c == '-') width += GlyphWidth(10);
        else if (c == '+') width += GlyphWidth(kIconGlyph);
        else return false;
    }
    return true;
}

void BitmapFont2D::Queue(gfx::Texture* texture, int glyph, float x, float y, int layer, float scale,
                         int alpha) const {
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (!render || !texture || glyph < 0 || size_t(glyph) >= m_glyphs.size()) return;
    // White with the alpha in the top byte: the texture keeps its colours and only fades. Alpha
    // 128 gives 0x80FFFFFF.
    const uint32_t colour = (uint32_t(alpha & 0xFF) << 24) | 0x00FFFFFFu;
    render->DrawTextureRectColor(texture, m_glyphs[size_t(glyph)], x, y, layer, colour, 0.0f, scale);
}

void BitmapFont2D::DrawText(gfx::Texture* texture, const std::string& text, int x, int y, int layer, float scale,
                            int alpha) {
    m_lastTextWidth = 0;
    int width = 0, height = m_glyphHeight;
    // A text with a space cannot be measured: it is drawn from its anchor uncentred.
    if (!MeasureText(text, width, height)) width = 0;
    // Half of the growth goes to each side, so the text scales around its centre: 60 pixels at
    // scale 1.5 start 15 further left.
    float px = float(x) - (scale - 1.0f) * float(width) / 2.0f;
    const float py = float(y) - (scale - 1.0f) * float(height) / 2.0f;
    for (char c : text) {
        if (c == ' ') {
            px += float(Trunc(scale * kSpaceAdvance));
        } else if (c == '-') {
            Queue(texture, kMinusGlyph, px, py, layer, scale, alpha);
            px += float(Trunc(scale * float(GlyphWidth(10))));
            // The width is summed unscaled and without spaces; DrawItem places the icon by it.
            m_lastTextWidth = int16_t(m_lastTextWidth + GlyphWidth(10));
        } else if (c >= '0' && c <= '9') {
            Queue(texture, c - '0', px, py, layer, scale, alpha);
            px += float(Trunc(scale * float(GlyphWidth(c - '0'))));
            m_lastTextWidth = int16_t(m_lastTextWidth + GlyphWidth(c - '0'));
        } else {
            // The first character without a drawing form ends the text.
            break;
        }
    }
}

void BitmapFont2D::DrawGlyph(gfx::Texture* texture, int glyph, int x, int y, int layer, float scale, int alpha) {
    if (glyph < 0 || size_t(glyph) >= m_glyphs.size()) return;
    // The absolute value moves the glyph left and up for small scales too: at 0.7 a glyph 40 wide
    // starts about 6 pixels left of x.
    const float gx = float(x) - std::fabs((scale - 1.0f) * float(GlyphWidth(glyph)) / 2.0f);
    const float gy = float(y) - std::fabs((scale - 1.0f) * float(m_glyphHeight) / 2.0f);
    Queue(texture, glyph, gx, gy, layer, scale, alpha);
}

void BitmapFont2D::DrawIcon(gfx::Texture* texture, int x, int y, int layer, float scale, int alpha) {
    // Noted for DrawItem, which places the caption after the icon; it is 0 when the set has no
    // icon glyph.
    m_lastIconWidth = int16_t(GlyphWidth(kIconGlyph));
    DrawGlyph(texture, kIconGlyph, x, y, layer, scale, alpha);
}

// ---- BitmapFont ----

BitmapFont::BitmapFont() {
    // The lists hold pointers into m_pool and reserve its full size here, so handing items back
    // does not reallocate the free list.
    m_free.reserve(kPoolSize);
    for (int i = 0; i < kPoolSize; ++i) {
        m_pool[size_t(i)].poolIndex = i;
        m_free.push_back(&m_pool[size_t(i)]);  // top of the stack: item 99
    }
    m_active.reserve(kPoolSize);
    m_draw.reserve(kPoolSize);
}

BitmapFont::BitmapFont(bool loadSets) : BitmapFont() {
    if (loadSets) LoadSets();
}

BitmapFont::~BitmapFont() = default;

void BitmapFont::LoadSets() {
    CUITextureMgr* images = CUITextureMgr::GetInstance();
    for (int set = 0; set < kSetCount; ++set)
        for (int own = 0; own < 2; ++own) {
            const int id = own ? kSetImages[set].own : kSetImages[set].others;
            gfx::Texture* texture = images ? images->GetImageTexture(id) : nullptr;
            // A missing image, or no image manager at all, ends the program after the message and
            // the report. Code after this can rely on a texture.
            if (!texture) {
                plat::ShowMessageBox(kSurfaceErrorText, kSurfaceError, plat::MB_OK);
                SendBugReport(0, kSurfaceError, kSurfaceError);
                plat::ExitProcess(kSurfaceErrorExitCode);
            }
            const int h = kSetImages[set].glyphHeight;
            m_sets[set][own] = std::make_unique<BitmapFont2D>(texture, h, h, 10);
        }
}

// Gives null for a set number out of range. DrawItem counts on this when a type code has no set
// and TypeSetOf returned -1.
BitmapFont2D* BitmapFont::GetSet(int set, bool own) const {
    if (set < 0 || set >= kSetCount) return nullptr;
    return m_sets[set][own ? 1 : 0].get();
}

// Code 32769, for example, gives kTypeA over the local player and -1 over anyone else.
int BitmapFont::TypeSetOf(int typeCode, bool own) {
    for (const TypeEntry& e : kTypeCodes)
        if (e.code == typeCode && (own || !e.ownOnly)) return e.set;
    return -1;
}

int BitmapFont::ImageIdOf(int set, bool own) {
    if (set < 0 || set >= kSetCount) return -1;
    return own ? kSetImages[set].own : kSetImages[set].others;
}

void BitmapFont::AddStrikeInfo(const EntityKey& target, const std::string& text, int kind, float delay,
                               int typeCode) {
    Add(target, text, std::string(), kind, delay, typeCode);
}

void BitmapFont::AddStrikeInfoWithCaption(const EntityKey& target, const std::string& text, const std::string& caption,
                                          int kind, float delay, int typeCode) {
    Add(target, text, caption, kind, delay, typeCode);
}

// The text is dropped without an error when the entity is gone, its actor is not loaded yet or all
// pool items are in use; a missing actor is reported.
void BitmapFont::Add(const EntityKey& target, const std::string& text, const std::string& caption, int kind,
                     float delay, int typeCode) {
    EntityObjectClass* entity = g_pSceneGraph ? g_pSceneGraph->FindEntity(target) : nullptr;
    if (!entity) return;
    NuvorActorClass* actor = entity->GetActor();
    if (!actor) {
        SendBugReport(123, "actor null", "ChatBubbleClass::BitmapFont::AddStrikeInfo");
        return;
    }
    if (!actor->IsLoaded()) return;
    // Texts of kinds 0 to 2 on one target are spread out. Only the newest item of that target
    // counts: if it has 0.05 left and the new delay is 0.1, the gap is below 0.12 and the new
    // delay becomes 0.15.
    if (kind <= 2) {
        for (auto it = m_active.rbegin(); it != m_active.rend(); ++it) {
            if ((*it)->target != target) continue;
            if (delay - (*it)->delay < kMergeWindow) delay += (*it)->delay;
            break;
        }
    }
    if (m_free.empty()) return;
    Item* item = m_free.back();
    m_free.pop_back();
    // Filled whole: nothing of the item's previous text survives.
    const int32_t index = item->poolIndex;
    *item = Item();
    item->poolIndex = index;
    item->text = text;
    item->caption = caption;
    item->target = target;
    item->kind = kind;
    item->delay = delay;
    item->typeCode = typeCode;
    // Over the head: the top of the box, else the position itself.
    gfx::Vector3 point = ToGfx(entity->position);
    if (auto* box = dynamic_cast<CBoxCollisionBase*>(entity->collisionBase.get()))
        if (const OrientedBox* shape = box->GetBox()) point.y += std::fabs(shape->Max().y - shape->Min().y);
    // The screen position is taken once, so the text does not follow the entity or a turning
    // camera afterwards.
    if (NuvorCamera* camera = EngineCamera()) {
        int sx = 0, sy = 0;
        camera->ProjectToScreen(point, sx, sy);
        item->anchorX = sx;
        item->anchorY = sy;
    }
    item->x = item->anchorX;
    item->y = item->anchorY;
    m_active.push_back(item);
}

void BitmapFont::Update(float seconds) {
    // Cleared before the early return, so nothing from the last frame is drawn when no player or
    // item is left.
    m_draw.clear();
    if (!g_pPlayerEntity || m_active.empty()) return;
    NuvorCamera* camera = EngineCamera();
    NuvorFrustum* frustum = camera ? camera->GetFrustum() : nullptr;
    for (Item* item : m_active) {
        // A waiting item does not age. Even the update that brings its delay to 0 skips the
        // animation, which starts with the next one.
        if (item->delay > 0.0f) {
            item->delay = item->delay < seconds ? 0.0f : item->delay - seconds;
            continue;
        }
        EntityObjectClass* entity = g_pSceneGraph ? g_pSceneGraph->FindEntity(item->target) : nullptr;
        if (!entity) {
            item->expired = 1;
            continue;
        }
        const float radius = entity->collisionBase ? entity->collisionBase->boundingRadius : 0.0f;
        // Without a frustum everything counts as inside. An item outside keeps its last pose but
        // ages on, so it still runs out in time.
        const bool inside = !frustum || frustum->TestSphere(6, ToGfx(entity->position), radius) == 1;
        item->visible = inside ? 1 : 0;
        if (inside) {
            const double a = item->age;
            item->x = item->anchorX;
            // Rises in one sweep while fading: at age 1 it is 126 pixels over its anchor with
            // alpha 110.
            if (item->kind == 2) {
                item->scale = 1.0f;
                item->y = item->anchorY - Trunc(std::sin(1.122 * a) * 140.0);
                item->alpha = uint8_t(std::clamp(Trunc(std::cos(1.122 * a) * 255.0), 0, 255));
            } else if (a < 0.2) {
                // In the first 0.2 seconds the text shoots up by about 35 pixels and grows, kind 4
                // from 0.7 and the others from 0.3.
                item->y = item->anchorY - Trunc(std::sin(3.9267 * a) * 50.0);
                item->scale = float(std::sin(1.8534 * a) + (item->kind == 4 ? 0.7 : 0.3));
            } else {
                // The slower second phase: at age 0.4 the text is 70 pixels over its anchor at
                // alpha 255, at age 1 it is 126 over it (56 + 70) at alpha 7.
                item->y = item->anchorY - Trunc(std::sin(1.5708 * (a - 0.4)) * 70.0) - 70;
                if (item->kind == 4) {
                    // Kind 4 enters this phase enlarged and shrinks with each update until it is
                    // held at 0.7.
                    item->scale -= float(std::sin(1.8534 * a) * 0.1);
                    if (item->scale <= 0.7f) item->scale = 0.7f;
                } else {
                    item->scale = 0.7f;
                }
                item->alpha = uint8_t(std::clamp(Trunc(std::cos(2.5708 * (a - 0.4)) * 255.0), 0, 255));
            }
        }
        // Aged after posing, so the first pose uses age 0.
        item->age += seconds;
    }
    std::vector<Item*> kept;
    kept.reserve(m_active.size());
    for (Item* item : m_active) {
        // An item goes either back to the free stack or into kept, never both, so m_draw cannot
        // point at an item that Add may hand out again.
        if (item->age > 1.0f || item->expired) {
            m_free.push_back(item);
            continue;
        }
        kept.push_back(item);
        if (item->visible) m_draw.push_back(item);
    }
    m_active.swap(kept);
    // Lower texts come last and cover higher ones; equal heights keep the order in which they were
    // added.
    std::stable_sort(m_draw.begin(), m_draw.end(), [](const Item* a, const Item* b) { return a->y < b->y; });
}

void BitmapFont::DrawItem(const Item& item) {
    const bool own = IsOwn(item.target);
    const int alpha = item.alpha;
    switch (item.kind) {
    case 0:
    case 4: {
        BitmapFont2D* main = GetSet(item.kind == 4 ? kLarge : kNormal, own);
        if (!main) return;
        main->DrawText(main->GetTexture(), item.text, item.x, item.y, 1, item.scale, alpha);
        const int typeSet = item.typeCode != 0 ? TypeSetOf(item.typeCode, own) : -1;
        BitmapFont2D* type = GetSet(typeSet, own);
        if (!type) return;
        // Valid only after the DrawText call above, which sets it; in the same way DrawIcon must
        // run before GetLastIconWidth is read below.
        const int w = main->GetLastTextWidth();
        const int o = item.kind == 4 ? 15 : 0;
        type->DrawIcon(type->GetTexture(), item.x + w, item.y + o, 1, item.scale, alpha);
        // The caption overlaps the icon by 7 pixels: with x 100, a text width of 60 and an icon of
        // 32 it starts at 185.
        type->DrawText(type->GetTexture(), item.caption, item.x + w + type->GetLastIconWidth() - 7, item.y + o, 1,
                       item.scale, alpha);
        return;
    }
    case 1:
    case 3:
    case 5:
    case 6: {
        BitmapFont2D* normal = GetSet(kNormal, own);
        const int glyph = item.kind == 1 ? 10 : item.kind == 3 ? 11 : item.kind == 5 ? 12 : 13;
        if (normal) normal->DrawGlyph(normal->GetTexture(), glyph, item.x, item.y, 1, item.scale, alpha);
        return;
    }
    case 7: {
        BitmapFont2D* typeB = GetSet(kTypeB, own);
        if (typeB) typeB->DrawText(typeB->GetTexture(), item.text, item.x, item.y, 1, item.scale, alpha);
        return;
    }
    default:
        return;  // kind 2 and unknown kinds move without a drawing form
    }
}

void BitmapFont::Render() {
    for (const Item* item : m_draw)
        if (item->age != 0.0f) DrawItem(*item);
    // Emptied after drawing, so a second Render without an Update shows nothing.
    m_draw.clear();
}
