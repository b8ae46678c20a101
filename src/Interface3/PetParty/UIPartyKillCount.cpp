/*
 * Shows a kill count and a mode name in two text boxes and reacts to model changes. Show runs
 * UpdateKillText between the images and the controls, so the box has its new text and colour
 * before it is drawn, and the flash advances with drawn frames, not with time. OnModelChanged only
 * stores a new count; the next Show makes it visible.
 */
#include "Interface3/PetParty/UIPartyKillCount.h"
#include "Network/PartyMessages.h"

#include "Interface/UIControlTextBox.h"
#include "Interface3/MainInterface/HudHelpers.h"

#include <cstdio>

CUIPartyKillCount::CUIPartyKillCount(CUIMgr* manager, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
    LoadLayoutKeepingRect("Party_Count_New.ui");
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    SetMode(0);
}

std::string CUIPartyKillCount::KillText(int count) {
    char text[64];
    // Integer division drops the remainder, so the target is above the count: 24 gives 25, but 25
    // gives 50.
    std::snprintf(text, sizeof text, "P.M.KILL x5: %d /%d", count, count / 25 * 25 + 25);
    return text;
}

void CUIPartyKillCount::UpdateKillText() {
    auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(0));
    if (!box) return;
    box->SetText(KillText(killCount));
    if (killCount % 25 == 24) {
        // At 24, 49, 74 and 99 the colour flips on every fifth call. The sound goes with the first
        // flip only, until another count arms it again.
        if (++flashFrames >= 5) {
            flashFrames = 0;
            m_flashGreen = !m_flashGreen;
            m_colour = m_flashGreen ? kGreen : kBlue;
            if (soundArmed) {
                soundArmed = false;
                hud::PlayUiSound("killcount.wav");
            }
        }
    } else {
        flashFrames = 0;
        soundArmed = true;
        m_colour = kGreen;
    }
    box->SetColours(m_colour, m_colour, m_colour);
}

void CUIPartyKillCount::SetMode(int newMode) {
    mode = newMode;
    auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(1));
    if (!box) return;
    const int texts[3] = {7764, 7765, 7766};
    // The range test comes before the lookup, since the mode indexes the array.
    box->SetText(newMode >= 0 && newMode <= 2 ? hud::GameText(texts[newMode]) : "");
}

void CUIPartyKillCount::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    UpdateKillText();
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

void CUIPartyKillCount::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    UpdateChildPositions();
}

bool CUIPartyKillCount::OnMouseMove() {
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

void CUIPartyKillCount::OnModelChanged(int change) {
    if (change == party::kKillCount) SetKillCount(screens::KeptValue(kWindowId, change));
    if (change == screens::kKillCountCleared) {
        killCount = 0;
        SetMode(0);
    }
}
