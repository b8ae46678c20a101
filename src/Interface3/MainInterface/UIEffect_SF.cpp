/*
 * Rolls two symbols past a window until the wanted one rests there. Update changes the speed and
 * moves m_progress, the pixels the arriving symbol has rolled in; Show draws that and, once a full
 * symbol height is reached, swaps the symbols and records the arrival. Update waits for that
 * record, so the reel needs both calls to finish.
 */
#include "Interface3/MainInterface/UIEffect_SF.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Interface/UIControlImage.h"
#include "Interface3/MainInterface/UIEffectMgr.h"

CUIEffect_SF::CUIEffect_SF(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("UIEffect_2.ui");
    if (GetControlCount() != size_t(kLayoutControls)) SetOpenable(false);
}

// m_success is left alone, so IsSuccess still answers after Deactivate.
void CUIEffect_SF::Reset() {
    m_progress = 0.0f;
    m_speed = kStartSpeed;
    m_leaving = false;
    m_state = kSpinning;
    m_lastArrived = kNone;
    m_target = kNone;
}

void CUIEffect_SF::Activate() {
    CUIBase::Activate();
    Reset();
}

void CUIEffect_SF::Deactivate() {
    CUIBase::Deactivate();
    Reset();
}

void CUIEffect_SF::Start(bool success) {
    m_success = success;
    m_state = kRunningOut;
    m_target = success ? kSuccessSymbol : kFailureSymbol;
}

void CUIEffect_SF::Update(float seconds) {
    if (m_state == kRunningOut) {
        // From 30 down to 5 at 10 a second takes about 2.5 seconds.
        if (m_speed > kStopSpeed) {
            m_speed -= kSlowdown * seconds;
        } else if (m_lastArrived != m_target) {
            m_speed = kSeekSpeed;
        } else if (m_progress > 0.0f) {
            // The target arrived earlier and has begun to roll out. The falling speed turns
            // negative and brings it back: from 5 it runs on 4.5 + 4 + ... + 0.5 = 22.5 pixels,
            // then returns.
            m_speed -= kSettle;
        } else {
            m_progress = 0.0f;
            m_speed = 0.0f;
            m_state = kFinished;
        }
    }
    if (m_state == kFinished) return;
    m_progress += m_speed;
    // Stopping at zero gives the settling branch its end.
    if (m_progress < 0.0f) m_progress = 0.0f;
}

void CUIEffect_SF::Show() {
    CUIControlImage* images[kLayoutControls] = {};
    for (int i = 0; i < kLayoutControls; ++i) {
        images[i] = dynamic_cast<CUIControlImage*>(GetControl(i));
        if (images[i]) CentreOnScreen(*images[i]);
    }
    if (images[0]) DrawControl(images[0]);
    CUIControlImage* leaving = m_leaving ? images[2] : images[3];
    CUIControlImage* arriving = m_leaving ? images[3] : images[2];
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    // A layout without its symbols counts as a symbol arriving every frame, so the reel still ends.
    const int x = arriving ? arriving->GetX() : 0, y = arriving ? arriving->GetY() : 0;
    const int w = arriving ? arriving->GetWidth() : 0, h = arriving ? arriving->GetHeight() : 0;
    gfx::Texture* in = arriving ? InterfaceImageTexture(arriving->GetImageId()) : nullptr;
    if (float(h) > m_progress) {
        // With a height of 64 and progress 10, the leaving symbol's top 54 rows are drawn 10
        // pixels lower, and the arriving one starts from its row 54 at the top.
        const int top = int(float(h) - m_progress);
        if (leaving && batcher)
            if (gfx::Texture* out = InterfaceImageTexture(leaving->GetImageId()))
                batcher->DrawTextureRect(out, gfx::Rect{0, 0, w, top}, float(x), float(int(float(y) + m_progress)), 2);
        if (in && batcher) batcher->DrawTextureRect(in, gfx::Rect{0, top, w, top + h}, float(x), float(y), 2);
    } else {
        if (in && batcher) batcher->DrawTextureRect(in, gfx::Rect{0, 0, w, h}, float(x), float(y), 2);
        // Any overshoot is dropped, so each symbol starts from zero.
        m_progress = 0.0f;
        m_leaving = !m_leaving;
        m_lastArrived = m_leaving ? kFailureSymbol : kSuccessSymbol;
        if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("clickclick.wav", false, 0.0f);
    }
    if (images[1]) DrawControl(images[1]);
}
