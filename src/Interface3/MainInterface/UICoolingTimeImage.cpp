/*
 * Draws two kinds of timed progress: a clock sweep over an icon, and a bar that fills. For the
 * sweep, a caller passes total and elapsed milliseconds, FrameOf turns them into a frame number
 * and a sound decision, and Draw plays the sound and paints that frame's texture at the icon's
 * position. The gauge instead keeps its own start time: Activate stamps it, Update derives the
 * elapsed seconds from it, and Show turns them into pixels through BarWidth, so Activate has to
 * come before Update.
 */
#include "Interface3/MainInterface/UICoolingTimeImage.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Skill/SkillSlot.h"
#include "Skill/SkillSlotManager.h"
#include "app/state/NuvorSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Null for a control that is not an image or while the texture registry does not exist, so callers
// test the result before drawing.
gfx::Texture* ImageTexture(const CUIControlBase* control) {
    const auto* image = dynamic_cast<const CUIControlImage*>(control);
    CUITextureMgr* registry = CUITextureMgr::GetInstance();
    return image && registry ? registry->GetImageTexture(image->GetImageId()) : nullptr;
}

}  // namespace

CUICoolingTimeImage::CUICoolingTimeImage(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Time.ui");
    if (GetControlCount() != size_t(kFrames)) SetOpenable(false);
}

CUICoolingTimeImage* CUICoolingTimeImage::Find() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUICoolingTimeImage*>(ui->FindWindowById(kWindowId)) : nullptr;
}

void CUICoolingTimeImage::DrawSlotCooldown(const SkillSlotEntry& slot, int x, int y) {
    if (slot.state != kSkillCooling) return;
    const double total = slot.GetCooldownTime() * CSkillSlotManager::CooldownFactor(slot.cooldownReduction);
    // The clock and the stamp are in seconds while the total is in milliseconds, hence the factor
    // of 1000.
    double elapsed = (FrameClockNow() - slot.stateTime) * 1000.0;
    // The skill is refused until the server ends its rest, which on a slow link or a starved frame
    // comes after the local time: the slot holds its last frame until then (or until the watchdog
    // gives up on it), so that it never shows ready a skill a press would be told is not ready.
    if (total > 0.0 && elapsed >= total && elapsed < total + CSkillSlotManager::kCooldownGraceMs) elapsed = total - 1.0;
    // An elapsed time held at total - 1 leaves 1 ms, which FrameOf maps to frame 36, the end of
    // its closing phase.
    DrawSkillCooldown(float(total), float(elapsed), x, y);
}

// The sweep runs through frames 0-35 until 500 ms remain, then the closing phase counts down from
// 51 to 36. With a total of 5000, elapsed 2250 gives 2250 * 36 / 4500 = frame 18, and elapsed 4750
// leaves 250, giving 8 + 36 = frame 44.
int CUICoolingTimeImage::FrameOf(float total, float elapsed, bool& soundArmed, bool& playSound) const {
    playSound = false;
    // A start stamped a moment after the clock's now (a float time rounded up) has only just begun:
    // a cooldown of nothing (a full reduction) is over at once.
    if (elapsed < 0.0f) elapsed = 0.0f;
    const float remaining = total - elapsed;
    if (!(remaining > 0.0f)) return -1;
    if (remaining < m_lastPhase) {
        // The sweep arms the flag and the first call in the closing phase consumes it, so later
        // calls in that phase stay silent until a sweep arms it again.
        playSound = soundArmed;
        soundArmed = false;
        return std::min(int(remaining * 16.0f / m_lastPhase + float(kCoolingFrames)), kFrames - 1);
    }
    soundArmed = true;
    // A total no longer than the last phase has no cooling span to sweep.
    const float span = total - m_lastPhase;
    if (!(span > 0.0f)) return -1;
    // With exactly 500 ms left the quotient is 36, a closing frame, so the clamp keeps it at 35.
    return std::min(int(elapsed * float(kCoolingFrames) / span), kCoolingFrames - 1);
}

void CUICoolingTimeImage::Draw(float total, float elapsed, int x, int y, bool& soundArmed, const char* sound) {
    bool play = false;
    const int frame = FrameOf(total, elapsed, soundArmed, play);
    if (play)
        if (NuvorSoundSystem* sounds = NuvorSoundSystem::GetInstance()) sounds->PlaySound(sound, false, 0.0f);
    CUIControlBase* control = frame >= 0 ? GetControl(frame) : nullptr;
    if (!control) return;
    // The frame controls are shared by all icons, so the position is set just before each draw and
    // holds only for that draw.
    control->SetPosition(x, y);
    gfx::Texture* texture = ImageTexture(control);
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!texture || !batcher) return;
    batcher->DrawTextureRectColor(texture, {0, 0, control->GetWidth(), control->GetHeight()}, float(control->GetX()),
                                  float(control->GetY()), 2, 0xFFFFFFFFu, 0, 1.0f);
}

CUIGauge::CUIGauge(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Center_Bar_Collate.ui");
    if (GetControlCount() != size_t(kLayoutControls)) SetOpenable(false);
    else UpdateChildPositions();
}

void CUIGauge::Activate() {
    SetRect(m_x, m_y, m_width, m_height);
    m_active = true;
    elapsed = 0.0f;
    m_startedAt = FrameClockNow();
}

void CUIGauge::Update(float) { elapsed = float(FrameClockNow() - m_startedAt); }

void CUIGauge::Deactivate() {
    m_active = false;
    m_ownerData = nullptr;
}

// The passed width and height are ignored: the gauge keeps its own size and only moves, and its
// children have to be repositioned with it.
void CUIGauge::SetRect(int x, int y, int, int) {
    SetRectAndAnchor(x, y, m_width, m_height, true);
    UpdateChildPositions();
}

// Elapsed 1.5 of total 4 on a 200 pixel control gives 75. A total of zero or less gives 0, and an
// elapsed time past the total stays at the full width.
int CUIGauge::BarWidth(int controlWidth) const {
    if (!(total > 0.0f)) return 0;
    const float width = elapsed / total * float(controlWidth);
    if (!(width > 0.0f)) return 0;
    return std::min(int(width), controlWidth);
}

void CUIGauge::Show() {
    if (!IsActive()) return;
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    CUIControlBase* bar = GetControl(imageChoice == 1 ? 1 : 0);
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (bar && dynamic_cast<CUIControlImage*>(bar)) {
        if (CUIMgr* ui = CUIMgr::GetInstance()) ui->OpenWindowLater(26);
        gfx::Texture* texture = ImageTexture(bar);
        if (texture && batcher) {
            const int tile = int(texture->Width());
            int x = bar->GetX(), remaining = BarWidth(bar->GetWidth());
            // The texture is repeated at its own width and the rest is cut from a last tile: 150
            // pixels with a 64 pixel texture give 64, 64 and 22. A zero tile width would never
            // reduce the remainder, so the loop is skipped then.
            if (tile > 0)
                while (remaining > tile) {
                    batcher->DrawTexture(texture, float(x), float(bar->GetY()), 2);
                    x += tile;
                    remaining -= tile;
                }
            if (remaining > 0) batcher->DrawTextureRect(texture, {0, 0, remaining, bar->GetHeight()}, float(x), float(bar->GetY()), 2);
        }
    }
    if (!m_showRemaining) return;
    if (auto* text = dynamic_cast<CUIControlTextBox*>(GetControl(2))) {
        DrawControl(text);
        char line[32];
        std::snprintf(line, sizeof line, "%.2f", double(total - elapsed));
        text->SetText(line);
    }
}
