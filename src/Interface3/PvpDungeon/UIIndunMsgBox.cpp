/*
 * Keeps up to four child dialogs in m_dialogs, one slot for each Dialog value, and draws nothing
 * of its own. OnModelChanged opens or closes them, Show rewrites the countdown texts at each draw,
 * and Update acts once the dungeon's remaining seconds reach 0. Mouse input is offered to the
 * dialogs in slot order and stops at the first one that takes it; a result of 1 sends the matching
 * dungeon request and destroys the dialog.
 */
#include "Interface3/PvpDungeon/UIIndunMsgBox.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/PvpDungeon/IndunWindowKit.h"
#include "rules/IndunSystem.h"
#include "tables/TextMgr.h"
#include "utility/ScreenIds.h"

CUIIndunMsgBox::CUIIndunMsgBox(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}

CUIIndunMsgBox::~CUIIndunMsgBox() = default;

CUIChildDlg* CUIIndunMsgBox::GetDialog(int which) const {
    return which >= 0 && which < kDialogCount ? m_dialogs[which].get() : nullptr;
}

// Returns an empty string for an index outside the four dialogs or without a text manager. kDeath
// has to branch off first: kCountdownTexts has only three entries, so index 3 would read past its
// end. Without a dungeon the text shows 0 seconds.
std::string CUIIndunMsgBox::CountdownText(int which) const {
    CTextMgr* texts = CTextMgr::GetInstance();
    if (!texts || which < 0 || which >= kDialogCount) return std::string();
    if (which == kDeath) {
        const char* text = texts->GetText(kDeathText);
        return text ? text : "";
    }
    const CIndunSystem* dungeon = IndunOfGameFrame();
    char buffer[512] = "";
    texts->FormatText(kCountdownTexts[which], buffer, sizeof buffer, "%d", int(dungeon ? dungeon->GetRemainingSeconds() : 0));
    return buffer;
}

// Replaces a dialog already open in that slot. The index is not checked here, so callers must pass
// one of the four Dialog values.
void CUIIndunMsgBox::OpenDialog(int which, const std::string& text) {
    CloseDialog(which);
    m_dialogs[which] = std::make_unique<CUIChildDlg>(kDialogId, 0, 0, 100, 100, text.c_str(), 0.0f, true, false,
                                                     false, false, 32, false, 0);
    m_dialogs[which]->CenterOnScreen();
    m_dialogs[which]->Activate();
}

// An empty slot is left alone, so Update and Deactivate can call this without asking which dialogs
// are open.
void CUIIndunMsgBox::CloseDialog(int which) {
    if (!m_dialogs[which]) return;
    m_dialogs[which]->Deactivate();
    m_dialogs[which].reset();
}

void CUIIndunMsgBox::OpenCountdown(int which) { OpenDialog(which, CountdownText(which)); }

// When a condition fails, nothing is opened and a death dialog already shown stays.
void CUIIndunMsgBox::OpenDeathDialog() {
    const CIndunSystem* indun = IndunOfGameFrame();
    if (!indun || indun->GetKind() != 2 || !g_pPlayerEntity || !g_pPlayerEntity->IsDeadState() ||
        indun->GetStageState() == 2)
        return;
    OpenDialog(kDeath, CountdownText(kDeath));
}

void CUIIndunMsgBox::Activate() {
    CUIBase::Activate();
    m_seconds = 0.0f;
}

void CUIIndunMsgBox::OnModelChanged(int change) {
    switch (change) {
        case screens::kIndunDialogsClosed: Deactivate(); break;
        case screens::kIndunRetryDialog: OpenRetryDialog(); break;
        case screens::kIndunWaitDialog: OpenWaitDialog(); break;
        case screens::kIndunExitDialog: OpenExitDialog(); break;
        case screens::kIndunDeathDialog: OpenDeathDialog(); break;
        default: break;
    }
}

void CUIIndunMsgBox::Deactivate() {
    CUIBase::Deactivate();
    for (int i = 0; i < kDialogCount; ++i) CloseDialog(i);
}

void CUIIndunMsgBox::Update(float dt) {
    m_seconds += dt;
    CIndunSystem* dungeon = IndunOfGameFrame();
    // The countdowns follow the dungeon; without one they stand still.
    if (!dungeon || dungeon->GetRemainingSeconds() != 0) return;
    // Closing the dialog empties its slot, so the mission end is requested once here and not again
    // at the next update while the seconds stay 0. The death dialog has no countdown and stays
    // open.
    if (m_dialogs[kRetry]) {
        dungeon->RequestMissionEnd();
        CloseDialog(kRetry);
    }
    CloseDialog(kWait);
    CloseDialog(kExit);
}

void CUIIndunMsgBox::Show() {
    for (int i = 0; i < kDialogCount; ++i) {
        CUIChildDlg* dialog = m_dialogs[i].get();
        if (!dialog) continue;
        if (i != kDeath) dialog->ReplaceText(CountdownText(i).c_str());
        dialog->Show();
    }
}

bool CUIIndunMsgBox::HitTest() {
    for (auto& dialog : m_dialogs)
        if (dialog && dialog->HitTest()) return true;
    return false;
}

bool CUIIndunMsgBox::OnLButtonDown() {
    for (auto& dialog : m_dialogs)
        if (dialog && dialog->OnLButtonDown()) return true;
    return false;
}

bool CUIIndunMsgBox::OnMouseMove() {
    for (auto& dialog : m_dialogs)
        if (dialog && dialog->OnMouseMove()) return true;
    return false;
}

bool CUIIndunMsgBox::OnLButtonUp() {
    for (int i = 0; i < kDialogCount; ++i) {
        CUIChildDlg* dialog = m_dialogs[i].get();
        if (!dialog || !dialog->OnLButtonUp()) continue;
        // The result is read before CloseDialog, which destroys the object behind this pointer.
        // The wait dialog sends no request and just closes; with any other result the dialog stays
        // open, but the release still counts as taken.
        if (dialog->result == 1) {
            CIndunSystem* dungeon = IndunOfGameFrame();
            if (i == kRetry) {
                PlayIndunSound("click.wav");
                if (dungeon) dungeon->RequestMissionEnd();
            } else if ((i == kExit || i == kDeath) && dungeon) {
                dungeon->RequestExit();
            }
            CloseDialog(i);
        }
        return true;
    }
    return false;
}
