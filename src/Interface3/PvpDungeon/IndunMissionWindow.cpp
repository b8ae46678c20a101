// The dungeon mission window (420): the mission of the running stage, its progress and its gauge.
#include "Interface3/PvpDungeon/UIIndunMission.h"

#include "Interface/UIControlBase.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/PvpDungeon/IndunWindowKit.h"
#include "rules/IndunSystem.h"
#include "tables/TextMgr.h"

#include <string>

namespace {

// The kinds in order 1..4: the image, the title and description texts and the title's colour.
const CUIIndunMission::Kind kKinds[4] = {
    {1, 11795, 11746, 0xFF00F0FFu},
    {3, 11796, 11747, 0xFF06FF00u},
    {2, 11797, 11748, 0xFFFF0000u},
    {4, 11786, 11749, 0xFFFBFE01u},
};

// A missing text table or an unknown number gives an empty string, since building std::string from
// null is not allowed.
std::string MissionText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? text : "";
}

// Kinds 3 and 4 are measured by the clock: they get the timer text, and their gauge follows the
// remaining time instead of the progress.
bool Timed(int kind) { return kind == 3 || kind == 4; }

}  // namespace

// Kinds start at 1 and the table at 0, so kind 2 reads the second entry, whose image is control 3.
// Any other kind gives null, which Activate takes as "no mission".
const CUIIndunMission::Kind* CUIIndunMission::FindKind(int kind) {
    return kind >= 1 && kind <= 4 ? &kKinds[kind - 1] : nullptr;
}

CUIIndunMission::CUIIndunMission(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("edungeon_mission1.ui");
    // Controls are used below without null tests, so m_ready has to be checked before any fixed
    // control number is touched.
    m_ready = GetControlCount() == size_t(kControlCount);
}

void CUIIndunMission::PlaceBelowScore() {
    CUIMgr* ui = CUIMgr::GetInstance();
    CUIBase* score = ui ? ui->FindWindowById(kScoreWindow) : nullptr;
    CUIBase* mission = ui ? ui->FindWindowById(kWindowId) : nullptr;
    if (!score || !mission) return;
    // Sits flush under the score window: with that at y 40 and 60 high, this one goes to y 100.
    mission->SetPosition(score->GetX(), score->GetY() + score->GetHeight());
    mission->UpdateChildPositions();
}

void CUIIndunMission::Activate() {
    CUIBase::Activate();
    m_seconds = 0.0f;
    ResetToLayout();
    UpdateChildPositions();
    if (!m_ready) return;
    // The gauge images are hidden first because the window may still show the one of an earlier
    // mission.
    for (int c = kFirstImage; c < kFirstImage + 4; ++c) GetControl(c)->SetVisible(false);
    GetControl(kProgress)->SetVisible(false);
    GetControl(kTimer)->SetVisible(false);
    PlaceBelowScore();
    // Held from here until Deactivate clears it. With no dungeon the kind is 0, and the title and
    // description end up empty.
    m_dungeon = IndunOfGameFrame();
    m_title.clear();
    m_description.clear();
    m_image = 0;
    const int kind = m_dungeon ? m_dungeon->GetMissionKind() : 0;
    uint32_t colour = 0;
    if (const Kind* k = FindKind(kind)) {
        m_title = MissionText(k->titleText);
        m_description = MissionText(k->descriptionText);
        m_image = int16_t(k->image);
        colour = k->colour;
        GetControl(k->image)->SetVisible(true);
    }
    if (auto* title = dynamic_cast<CUIControlTextBox*>(GetControl(kTitle))) {
        title->SetColours(colour, colour, colour);
        title->SetText(m_title);
    }
    SetIndunText(*this, kDescription, m_description);
    GetControl(kProgress)->SetVisible(true);
    if (Timed(kind)) GetControl(kTimer)->SetVisible(true);
}

void CUIIndunMission::Deactivate() {
    CUIBase::Deactivate();
    m_seconds = 0.0f;
    m_dungeon = nullptr;
}

// Redraws the changing values from the dungeon on each call. The images and controls are drawn
// even when there is no dungeon or the layout did not match.
void CUIIndunMission::Show() {
    if (m_ready && m_dungeon) {
        const int kind = m_dungeon->GetMissionKind();
        const int64_t progress = m_dungeon->GetMissionProgress(), target = m_dungeon->GetMissionTarget();
        const bool running = m_dungeon->GetStageState() == 1;
        const uint32_t left = m_dungeon->GetRemainingSeconds();
        if (kind == 1) {
            // The percentage is cut, not rounded: 2 of 3 gives 66%. A target of 0 gives 0% and
            // avoids the division.
            SetIndunText(*this, kProgress,
                         std::to_string(target ? int(double(progress) / double(target) * 100.0) : 0) + "%");
        } else {
            SetIndunText(*this, kProgress, std::to_string(progress) + " / " + std::to_string(target));
            if (Timed(kind)) SetIndunText(*this, kTimer, running ? IndunClockMs(left) : IndunClockMs(0));
        }
        // m_image is the gauge of the current kind, and 0 means that Activate found none.
        if (CUIControlBase* gauge = m_image ? GetControl(m_image) : nullptr) {
            int64_t width = 0;
            if (Timed(kind)) {
                const int64_t span = int64_t(m_dungeon->GetStageEndTime()) - int64_t(m_dungeon->GetStageStartTime());
                // A zero or negative span draws a full gauge rather than dividing by it.
                width = !running || span <= 0 ? kGaugeWidth : int64_t(left) * kGaugeWidth / span;
            } else if (progress && target) {
                width = progress * kGaugeWidth / target;
            }
            gauge->SetSize(int(width), gauge->GetHeight());
        }
    }
    ShowImagesAndControls();
}

bool CUIIndunMission::OnLButtonDown() {
    if (!IsMouseInRect()) return false;
    for (int i = 0; i < int(GetControlCount()); ++i) GetControl(i)->OnLButtonDown();
    return true;
}

bool CUIIndunMission::OnLButtonUp() {
    if (!IsMouseInRect()) return false;
    for (int i = 0; i < int(GetControlCount()); ++i) GetControl(i)->OnLButtonUp();
    return false;
}
