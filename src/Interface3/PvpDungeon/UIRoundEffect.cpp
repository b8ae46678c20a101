/*
 * Draws one flame picture in each corner of the screen, all four sharing one pulsing alpha, and
 * asks the manager to close the window once its time is up. Two clocks run side by side: Update
 * counts seconds for the lifetime, while Show moves the pulse one step per drawn frame, so the
 * pulse speeds up with the frame rate. Activate restarts the lifetime only; the pulse goes on from
 * where it stood.
 */
#include "Interface3/PvpDungeon/UIRoundEffect.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"

#include <cstdio>
#include <string>

CUIRoundEffect::CUIRoundEffect(CUIMgr* manager, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
    LoadLayout("battletime.ui");
    UpdateChildPositions();
    int left = x, top = y;
    SnapToScreenEdges(left, top, width, height);
    CUIBase::SetRect(left, top, width, height);
    for (int i = 0; i < 4; ++i) {
        char name[64];
        std::snprintf(name, sizeof(name), "\\Bitmaps\\interface4\\deco\\Battle_Fire_%d.qtx", i + 1);
        std::string path = ClientRoot() + name;
        const ResHandle handle = CUITextureMgr::LoadTexture(path, CUITextureMgr::kTextureLoadKind);
        // A picture that fails to load leaves its handle unset, and Show skips a corner without a
        // texture.
        if (!handle.IsNull()) m_flames[i] = handle;
    }
}

void CUIRoundEffect::Activate() {
    m_elapsed = 0.0f;
    CUIBase::Activate();
}

void CUIRoundEffect::Update(float seconds) {
    // Tested before the time is added: a frame that takes 4.9 to 5.1 seconds closes nothing, the
    // next one does.
    if (m_elapsed >= kLifeSeconds && m_manager) m_manager->CloseWindowLater(kWindowId);
    m_elapsed += seconds;
}

int CUIRoundEffect::StepAlpha() {
    // From 0 with step 20 the alpha runs 20, 40 to 240, then 260 is cut to 255 and the direction
    // turns. Down it runs 235 to 15, then -5 is cut to 0: 26 calls a cycle.
    m_alpha += m_rising ? m_step : -m_step;
    if (m_alpha <= 0) {
        m_alpha = 0;
        m_rising = 1;
    } else if (m_alpha > 254) {
        m_alpha = 255;
        m_rising = 0;
    }
    return m_alpha;
}

void CUIRoundEffect::Show() {
    const int alpha = StepAlpha();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (!render) return;
    const int w = GetScreenWidth(), h = GetScreenHeight();
    const int corners[4][2] = {{0, 0}, {w - kFlameSide, 0}, {0, h - kFlameSide}, {w - kFlameSide, h - kFlameSide}};
    const uint32_t colour = uint32_t(alpha) << 24 | 0x00FFFFFFu;
    for (int i = 0; i < 4; ++i) {
        gfx::Texture* texture = CUITextureMgr::TextureOfHandle(m_flames[i]);
        if (!texture) continue;
        render->DrawTextureRectColor(texture, {0, 0, int32_t(texture->Width()), int32_t(texture->Height())},
                                     float(corners[i][0]), float(corners[i][1]), 2, colour, 0.0f, 1.0f);
    }
    m_lastX = corners[3][0];
}
