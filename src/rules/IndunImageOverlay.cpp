/*
 * Keeps a list of moving, fading pictures: Add appends them, Step moves and fades them and drops
 * the spent ones, and Draw paints the rest without changing them. Textures and anchors are held as
 * plain pointers, so both must outlive their pictures.
 */
#include "rules/IndunImageOverlay.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorTexture2.h"

#include <algorithm>

void IndunImageOverlay::Add(gfx::Texture* texture, float x, float y, float dx, float dy, int fadeStep,
                            const CUIControlBase* anchor) {
    if (!texture) return;
    m_pictures.push_back(Picture{texture, x, y, dx, dy, 255, fadeStep, anchor});
}

void IndunImageOverlay::Step() {
    for (Picture& p : m_pictures) {
        p.x += p.dx;
        p.y += p.dy;
        p.alpha -= p.fadeStep;
    }
    // Alpha 0 is still kept: with a fade step of 5, step 51 reaches 0 and step 52 gives -5 and
    // drops the picture. A step of 0 lasts until Clear.
    m_pictures.erase(std::remove_if(m_pictures.begin(), m_pictures.end(), [](const Picture& p) { return p.alpha < 0; }),
                     m_pictures.end());
}

void IndunImageOverlay::Draw(AnchorPlace placeOf) const {
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (!render) return;
    for (const Picture& p : m_pictures) {
        if (p.anchor && !placeOf) continue;
        const gfx::Rect source{0, 0, int32_t(p.texture->Width()), int32_t(p.texture->Height())};
        const auto [ax, ay] = p.anchor ? placeOf(p.anchor) : std::pair(0.0f, 0.0f);
        // Alpha goes into the top byte over white, so 128 gives 0x80FFFFFF.
        render->DrawTextureRectColor(p.texture, source, p.x + ax, p.y + ay, 2, uint32_t(p.alpha) << 24 | 0x00FFFFFFu, 0.0f, 1.0f);
    }
}
