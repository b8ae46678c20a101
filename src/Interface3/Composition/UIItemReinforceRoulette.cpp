/*
 * Runs a four-picture reel that slows down and stops on a chosen gain. Update moves the offset and
 * drives the phases from spinning through slowing to stopped, while DrawReel advances to the next
 * picture once the offset has covered a picture's height. Both are therefore needed for a stop:
 * without drawing, the shown picture never changes and Update cannot find its target. After the
 * stop and a delay, the owner is told to process the result.
 */
#include "Interface3/Composition/UIItemReinforceRoulette.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface/UIControlImage.h"
#include "Interface3/Composition/ItemReinforceWindowManager.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIEffectMgr.h"

namespace {

// Reel states 0-3: (outgoing control, incoming control).
constexpr int kReelPairs[4][2] = {{5, 2}, {2, 3}, {3, 4}, {4, 5}};

}  // namespace

CUIItemReinforceRoulette::CUIItemReinforceRoulette(CReinforceWinManagerBase* owner, int ownerKind)
    : CUIBase(kInnerWindowId), m_ownerKind(ownerKind), m_owner(owner) {
    LoadLayout("UIEffect_5.ui");
    // DrawReel casts its controls to images, so a wrong count or any other control type keeps the
    // reel from opening.
    if (GetControlCount() != kControls) SetOpenable(false);
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (!dynamic_cast<CUIControlImage*>(GetControl(int(i)))) SetOpenable(false);
}

void CUIItemReinforceRoulette::Reset() {
    m_offset = 0.0f;
    m_speed = kStartSpeed;
    m_stopTimer = 0.0f;
    m_reelState = 0;
    m_phase = kSpinning;
    m_shown = 0;
    m_target = 0;
}

void CUIItemReinforceRoulette::Activate() {
    CUIBase::Activate();
    Reset();
}

void CUIItemReinforceRoulette::Deactivate() {
    CUIBase::Deactivate();
    Reset();
}

void CUIItemReinforceRoulette::SetTarget(int levelGain) {
    m_phase = kSlowing;
    // Gains 1 to 3 are their own picture; anything else, such as 0 or 5, stops on picture 0.
    m_target = int16_t(levelGain >= 1 && levelGain <= 3 ? levelGain : 0);
}

void CUIItemReinforceRoulette::Update(float seconds) {
    if (!IsActive()) return;
    if (m_phase == kSlowing) {
        if (m_speed > kSlowSpeed) {
            // From 30 to 5 at 10 per second, the slowing takes about 2.5 seconds before the target
            // is looked for.
            m_speed -= seconds * kSlowdown;
        } else if (m_shown != m_target) {
            m_speed = kSeekSpeed;
        } else if (m_offset > 0.0f) {
            m_speed -= kReverse;  // runs back until the target fills the frame
        } else {
            m_offset = 0.0f;
            m_speed = 0.0f;
            m_phase = kStopped;
        }
    }
    if (m_phase != kStopped) {
        // Speed is added once per call, not scaled by seconds, so the reel's pace follows the
        // frame rate.
        m_offset += m_speed;
        // Running back ends exactly at 0, which the next call reads as the target filling the
        // frame.
        if (m_offset < 0.0f) m_offset = 0.0f;
    } else {
        m_stopTimer += seconds;
        if (m_stopTimer >= m_stopDelay) {
            m_stopTimer = 0.0f;
            // The phase stays kStopped, so the call repeats after each further delay while the
            // reel remains active.
            if (m_owner) m_owner->ProcessReinforceResult();
        }
    }
}

void CUIItemReinforceRoulette::DrawReel() {
    auto* outgoing = dynamic_cast<CUIControlImage*>(GetControl(kReelPairs[m_reelState & 3][0]));
    auto* incoming = dynamic_cast<CUIControlImage*>(GetControl(kReelPairs[m_reelState & 3][1]));
    // A picture without its texture is still stepped through, so the reel always comes to its stop.
    gfx::Texture* in = incoming ? InterfaceImageTexture(incoming->GetImageId()) : nullptr;
    NuvorMultiRender* batcher = in ? NuvorMultiRender::GetInstance() : nullptr;
    const int h = incoming ? incoming->GetHeight() : 0, w = incoming ? incoming->GetWidth() : 0;
    const int offset = int(m_offset);
    // With a height of 100 and an offset of 30, the outgoing picture is drawn 30 lower without its
    // last 30 rows, and the incoming one enters from its row 70 at the top.
    if (m_offset < float(h)) {
        if (!batcher) return;
        if (outgoing && offset < outgoing->GetHeight())
            if (gfx::Texture* out = InterfaceImageTexture(outgoing->GetImageId()))
                batcher->DrawTextureRect(out, gfx::Rect{0, 0, outgoing->GetWidth(), outgoing->GetHeight() - offset},
                                         float(outgoing->GetX()), float(outgoing->GetY() + offset), 2);
        batcher->DrawTextureRect(in, gfx::Rect{0, h - offset, w, 2 * h - offset}, float(incoming->GetX()),
                                 float(incoming->GetY()), 2);
        return;
    }
    m_offset = 0.0f;
    // Controls 2 to 5 hold pictures 0 to 3. The picture that just arrived is the outgoing one of
    // the next state, so it stays in place at offset 0.
    m_shown = int16_t(kReelPairs[m_reelState & 3][1] - 2);
    m_reelState = uint16_t((m_reelState + 1) & 3);
    hud::PlayUiSound("clickclick.wav");
    if (batcher) batcher->DrawTextureRect(in, gfx::Rect{0, 0, w, h}, float(incoming->GetX()), float(incoming->GetY()), 2);
}

void CUIItemReinforceRoulette::Show() {
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(int(i))) CentreOnScreen(*control);
    if (CUIControlBase* background = GetControl(0)) DrawControl(background);
    DrawReel();
    // Drawn last so that the frame covers the edges of the moving pictures.
    if (CUIControlBase* frame = GetControl(1)) DrawControl(frame);
}
