#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIEffectControl.h"

void CUIEffectControl::Show() {
    if (!m_visible || m_children.empty()) return;
    if (m_frame >= int(m_children.size())) {
        m_frame = 0;
        SetVisible(false);
        return;
    }
    gfx::Texture* texture = InterfaceImageTexture(GetChildImageId(size_t(m_frame)));
    if (m_frameTime < m_elapsed) {
        m_elapsed = 0.0f;
        ++m_frame;
    }
    // The frame covers the control's own rectangle; the picture below it is not the frame's.
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (texture && batcher) batcher->DrawTextureRect(texture, gfx::Rect{0, 0, m_width, m_height}, float(m_x), float(m_y), 2);
}
