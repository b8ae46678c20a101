/*
 * Plays timed flip-books at the screen centre. AddEffect appends an effect that the manager owns,
 * Update ages and retires it, and Show turns its age into one of the shared frame controls.
 */
#include "Interface3/MainInterface/UIEffectMgr.h"

#include "Interface/UIControlImage.h"
#include "Interface3/MainInterface/SetFileManager.h"

#include <algorithm>

void CentreOnScreen(CUIControlBase& control) {
    control.SetPosition(SetFileScreenWidth() / 2 - control.GetWidth() / 2,
                        SetFileScreenHeight() / 2 - control.GetHeight() / 2);
}

CUIEffect1::CUIEffect1() : CUIBase(kInnerWindowId) {
    LoadUI(LayoutPath(kLayoutFile).c_str());
    if (GetControlCount() != size_t(kFrameControls)) SetOpenable(false);
}

CUIEffect& CUIEffectMgr::AddEffect(int kind) {
    auto effect = std::make_unique<Effect>();
    effect->kind = kind;
    m_effects.push_back(std::move(effect));
    return *m_effects.back();
}

void CUIEffectMgr::SetEffectTime(float seconds) {
    for (auto& effect : m_effects) effect->duration = seconds;
}

void CUIEffectMgr::Update(float seconds) {
    for (auto it = m_effects.begin(); it != m_effects.end();) {
        // The test precedes the ageing, so an effect that has just passed its duration is still
        // drawn once more before it goes.
        if ((*it)->elapsed > (*it)->duration) {
            it = m_effects.erase(it);
            continue;
        }
        (*it)->elapsed += seconds;
        ++it;
    }
}

int CUIEffectMgr::FrameIndex(const Effect& effect) {
    // Without a positive duration the last frame shows.
    const float part = effect.duration > 0.0f ? effect.elapsed / effect.duration : 1.0f;
    switch (effect.kind) {
        case kSuccess: return std::min(int(part * CUIEffect1::kSuccessFrames), CUIEffect1::kSuccessFrames - 1);
        // Halfway through, 0.5 * 22 + 14 gives control 25; the cap of 35 holds when elapsed
        // reaches or passes the duration.
        case kFailure:
            return std::min(int(part * CUIEffect1::kFailureFrames + CUIEffect1::kSuccessFrames),
                            CUIEffect1::kFrameControls - 1);
        default: return -1;
    }
}

void CUIEffectMgr::Show() {
    for (const auto& effect : m_effects) {
        auto* frame = dynamic_cast<CUIControlImage*>(m_frames.GetControl(FrameIndex(*effect)));
        if (!frame) continue;
        CentreOnScreen(*frame);
        m_frames.DrawControl(frame);
    }
}
