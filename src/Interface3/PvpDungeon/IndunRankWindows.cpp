// The dungeon rank (431) and the own party's result below it (432): values drawn in digit pictures,
// clear times, members with the leader first, and the comment line of a ranked party's leader.
#include "Interface3/PvpDungeon/IndunRankRecords.h"
#include "Network/IndunMessages.h"
#include "Interface3/PvpDungeon/UIIndunDice.h"
#include "Interface3/PvpDungeon/UIIndunRank.h"
#include "Interface3/PvpDungeon/UIIndunRankSub.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIMgr.h"
#include "Network/WorldMessageKit.h"
#include "Skill/PartyMgr.h"
#include "Text/FontClass.h"
#include "platform/CodePage.h"
#include "rules/IndunSystem.h"
#include "Network/IndunRequests.h"

#include <string>

namespace {

// Fills and draws two linked dungeon windows, the rank list and the own party's result under it.
// Records arrive through OnModelChanged, are read into rows, and end up as digit pictures in an
// overlay and as texts in the controls. When the own result names the player as leader, the row of
// that rank in the rank window opens for a comment, and FillRanks opens it again after it has
// rebuilt the boxes. The two windows are placed as a pair, and closing the rank window closes the
// result window as well.
CUIMgr* RankUi() { return CUIMgr::GetInstance(); }

bool RankWindowOpen(int id) {
    CUIMgr* ui = RankUi();
    return ui && ui->IsWindowOpen(id);
}

// Visibility and enabling change together, so a hidden control does not stay enabled. A control
// the window does not have is skipped.
void ShowAndEnableControl(CUIBase& window, int control, bool on) {
    if (CUIControlBase* c = window.GetControl(control)) {
        c->SetVisible(on);
        c->SetEnabled(on);
    }
}

// The value centred on the anchor control in digit pictures, most significant first; the digit image
// controls from firstDigit give the sizes.
void DrawDigits(const CUIBase& window, const IndunDigitTextures& textures, IndunImageOverlay& floats, int firstDigit,
                int anchorControl, int value) {
    const CUIControlBase* anchor = window.GetControl(anchorControl);
    const CUIControlBase* zero = window.GetControl(firstDigit);
    const int count = IndunDigitCount(value);
    // A count of 0 means the value has no picture form, so nothing is drawn. A count of at most 3
    // also keeps the digits array within its bounds.
    if (!anchor || !zero || count == 0) return;
    int digits[3] = {};
    // Filled from the last place backwards: 207 with a count of 3 sets digits[2] to 7, digits[1]
    // to 0 and digits[0] to 2.
    for (int i = count - 1, v = value; i >= 0; --i, v /= 10) digits[i] = v % 10;
    // Positions are relative to the anchor, and every digit counts as wide as the zero picture
    // here. An anchor 60 wide with three digits of 10 starts at 30 - 15 = 15.
    float x = float(anchor->GetWidth()) / 2 - float(count * zero->GetWidth()) / 2;
    const float y = float(anchor->GetHeight()) / 2 - float(zero->GetHeight()) / 2;
    for (int i = 0; i < count; ++i) {
        floats.AddStill(textures.digit[digits[i]], x, y, anchor);
        // The next digit starts after the real width of the one just placed, read from that
        // digit's own image control.
        if (const CUIControlBase* digit = window.GetControl(firstDigit + digits[i])) x += float(digit->GetWidth());
    }
}

// Both numbers are written without leading zeros, so 65000 ms shows as 1 and 5.
void SetClearTime(CUIBase& window, int minutesText, int secondsText, uint32_t ms) {
    int minutes = 0, seconds = 0;
    IndunClearTime(ms, minutes, seconds);
    SetIndunText(window, minutesText, std::to_string(minutes));
    SetIndunText(window, secondsText, std::to_string(seconds));
}

// The names go to consecutive controls from leaderText on. Controls after the last name are not
// touched and keep their text.
void SetNames(CUIBase& window, int leaderText, const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i) SetIndunText(window, leaderText + int(i), names[i]);
}

// Gives null both for a missing control and for one that is not an edit box, so callers need a
// single test.
CUIControlEditBox* CommentBox(const CUIBase& window, int box) {
    return dynamic_cast<CUIControlEditBox*>(window.GetControl(box));
}

// Draws the images, then the controls, then the floating pictures. With a null blink state the
// range is ignored and each control is drawn plainly.
void DrawControlsAndFloats(CUIBase& window, const IndunImageOverlay& floats, BlinkState* blink, int firstBlink,
                           int lastBlink) {
    for (size_t i = 0; i < window.GetImageCount(); ++i) window.DrawControl(window.GetImageControl(int(i)));
    for (int i = 0; i < int(window.GetControlCount()); ++i) {
        CUIControlBase* c = window.GetControl(i);
        if (blink && i >= firstBlink && i <= lastBlink) {
            // Inside the blinking range a hidden control is skipped here, before the blink drawing
            // is reached.
            if (c && c->IsVisible()) DrawBlinkingControl(window, i, *blink);
        } else {
            window.DrawControl(c);
        }
    }
    // Drawn last so that the digit pictures lie on top of the controls they are anchored to.
    floats.Draw(&IndunAnchorPlace);
}

}  // namespace

// ---- 431 ----

CUIIndunRank::CUIIndunRank(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("edungeon_roulette_rank.ui");
    // The control numbers used below are positions in this layout, so a layout with a different
    // count is kept from opening. Methods that can run without the window being open repeat the
    // test.
    if (GetControlCount() != kControls) SetOpenable(false);
}

void CUIIndunRank::FillRanks(const std::vector<uint8_t>& record) {
    if (GetControlCount() != kControls) return;
    for (const IndunRankRow& row : ReadIndunRanks(record)) {
        // The rank picks the controls. Rank 2 has its values on controls 3 and 8, its time on 64
        // and 65, and its names from 18 on; the next rank's names start six further at 24.
        const int r = row.rank;
        DrawDigits(*this, m_digits, m_floats, kFirstDigit, r + 1, row.value1);
        DrawDigits(*this, m_digits, m_floats, kFirstDigit, r + 6, row.value2);
        SetClearTime(*this, 2 * r + 60, 2 * r + 61, row.clearMs);
        SetNames(*this, 6 * r + 6, row.names);
        if (CUIControlEditBox* box = CommentBox(*this, r + kCommentBox)) {
            if (EditControlClass* input =
                    box->CreateInput(2, box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight(), int(kCommentMax))) {
                input->SetText(row.comment.c_str());
                // Each comment is read-only at first; only StartEdit enables the one row that the
                // player may write in.
                input->SetEnabled(false);
            }
        }
    }
    // Has to follow the loop, which has just overwritten and disabled the boxes. An editing row of
    // 0 makes this call do nothing.
    StartEdit(m_editingRow);
}

// Rows outside 1..5 are refused, which covers 0, the value for no row being edited. If FillRanks
// has not yet made the input, only the image is shown, and the call at the end of FillRanks does
// the rest.
void CUIIndunRank::StartEdit(int row) {
    if (row < 1 || row > 5 || GetControlCount() != kControls) return;
    ShowAndEnableControl(*this, row + kEditImage, true);
    CUIControlEditBox* box = CommentBox(*this, row + kCommentBox);
    if (EditControlClass* input = box ? box->GetInput() : nullptr) {
        // ProcessEditText clears this text when it begins the input.
        input->SetText(worldmsg::Text(11818));
        input->SetEnabled(true);
    }
}

// Undoes StartEdit and forgets the row, so that a later FillRanks does not open the box again.
void CUIIndunRank::EndEdit() {
    if (m_editingRow >= 1 && m_editingRow <= 5) {
        ShowAndEnableControl(*this, m_editingRow + kEditImage, false);
        CUIControlEditBox* box = CommentBox(*this, m_editingRow + kCommentBox);
        if (EditControlClass* input = box ? box->GetInput() : nullptr) {
            input->EndInput();
            input->SetEnabled(false);
        }
    }
    m_editingRow = 0;
}

// Returns true only when the comment was sent. The box must be given as a control number, not as a
// row.
bool CUIIndunRank::SubmitComment(int box) {
    CIndunSystem* dungeon = IndunOfGameFrame();
    CUIControlEditBox* edit = CommentBox(*this, box);
    EditControlClass* input = edit ? edit->GetInput() : nullptr;
    if (!dungeon || !input) return false;
    char buffer[EditTextInputClass::kTextSize] = {};
    const int length = input->GetText(buffer);
    // A negative length counts as empty; converted straight to size_t it would become a huge size.
    std::string text(buffer, size_t(length > 0 ? length : 0));
    std::string filtered = text;
    FontClass* fonts = FontClass::GetInstance();
    // The filter works on a copy. On a hit the filtered text goes back into the box and nothing is
    // sent, and since the box stays enabled the player can press Enter again.
    if (fonts && fonts->FilterCurseWords(filtered)) {
        input->SetText(filtered.c_str());
        return false;
    }
    // At most 40 bytes, never half a character, and always terminated.
    text.resize(plat::CharBoundaryPrefix(plat::AnsiCodePage(), text, kCommentMax));
    SendIndunRankComment(dungeon->GetDungeonId(), text);
    // Disables the box after sending, which is what makes ProcessEditText ignore a further Enter.
    EndEdit();
    return true;
}

// Moves the rank window up by half the height of the result window and hangs that one beneath it.
// At y 200 with a result window 100 high, the rank goes to 150. The shift starts from the current
// position, so a second call with no new position in between lifts the window again.
void CUIIndunRank::PlaceWithSub() {
    CUIMgr* ui = RankUi();
    auto* sub = ui ? dynamic_cast<CUIIndunRankSub*>(ui->FindWindowById(CUIIndunRankSub::kWindowId)) : nullptr;
    // Without a manager sub is null as well, so testing sub first also guards the use of ui.
    if (!sub || !ui->IsWindowOpen(CUIIndunRankSub::kWindowId)) return;
    SetPosition(GetX(), GetY() - sub->GetHeight() / 2);
    UpdateChildPositions();
    sub->PlaceBelowRank();
}

void CUIIndunRank::Activate() {
    CUIBase::Activate();
    m_seconds = 0.0f;
    m_digits.Load(*this, kFirstDigit);
    // The layout position must be restored before PlaceWithSub, which shifts the window from where
    // it stands.
    ResetToLayout();
    // Drops the digits of the previous opening; FillRanks only adds pictures.
    m_floats.Clear();
    PlaceWithSub();
    for (int r = 1; r <= 5; ++r) ShowAndEnableControl(*this, r + kEditImage, false);
}

void CUIIndunRank::Deactivate() {
    CUIBase::Deactivate();
    m_seconds = 0.0f;
    // With the row and the input flag cleared, the next opening starts without an edit and can
    // begin a new input. Activate leaves the row alone, so one set before opening survives.
    m_editingRow = 0;
    m_inputStarted = false;
    if (CUIMgr* ui = RankUi(); ui && ui->IsWindowOpen(CUIIndunRankSub::kWindowId))
        ui->CloseWindowLater(CUIIndunRankSub::kWindowId);
}

void CUIIndunRank::Update(float seconds) {
    m_seconds += seconds;
    m_floats.Step();
    ProcessEditText();
}

// Polls the five comment boxes on each update, since Enter reaches the window as a flag on the
// input.
void CUIIndunRank::ProcessEditText() {
    if (GetControlCount() != kControls) return;
    for (int box = kCommentBox + 1; box <= kCommentBox + 5; ++box) {
        CUIControlEditBox* edit = CommentBox(*this, box);
        EditControlClass* input = edit ? edit->GetInput() : nullptr;
        if (!input) continue;
        // Enter counts only in the box being edited: a repeated or late Enter after the comment
        // went must not send it again.
        const bool enter = input->m_enterPressed;
        // The flag is taken down in disabled boxes too, so an old Enter cannot fire once the box
        // is enabled.
        input->m_enterPressed = false;
        if (enter && input->IsEnabled()) SubmitComment(box);
        // Tested again because SubmitComment may just have disabled the input. The flag lets the
        // clearing happen once per opening, so typed text and a filtered comment stay in place.
        if (input->IsEnabled() && !m_inputStarted) {
            input->ClearText();
            input->BeginInput();
            m_inputStarted = true;
        }
    }
}

// The position passed in is ignored; the window keeps its own and takes only the size.
void CUIIndunRank::SetRect(int, int, int width, int height) { SnapRect(GetX(), GetY(), width, height); }

void CUIIndunRank::Show() {
    DrawControlsAndFloats(*this, m_floats, &m_blink, kEditImage + 1, kEditImage + 5);
}

bool CUIIndunRank::OnMouseMove() {
    // Read before Move runs, so the state at the start of this call decides whether the pair is
    // placed again.
    const bool dragging = m_drag.on;
    const bool inside = m_drag.Move(*this, true);
    if (dragging) PlaceWithSub();
    return inside;
}

bool CUIIndunRank::OnLButtonUp() {
    m_drag.Release(*this, [&](int i) {
        if (i != kClose) return;
        PlayIndunSound("click.wav");
        // Closing leads to Deactivate, which also asks for the result window to be closed.
        if (CUIMgr* ui = RankUi()) ui->CloseWindowLater(kWindowId);
    });
    return false;
}

// ---- 432 ----

CUIIndunRankSub::CUIIndunRankSub(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("edungeon_roulette_rank1.ui");
    if (GetControlCount() != kControls) SetOpenable(false);
}

// Fills the window from one record; a short record or a wrong layout leaves it as it was.
void CUIIndunRankSub::FillOwnResult(const std::vector<uint8_t>& record) {
    IndunRankRow row;
    int resultKind = 0;
    if (GetControlCount() != kControls || !ReadIndunOwnResult(record, row, resultKind)) return;
    DrawDigits(*this, m_digits, m_floats, kFirstDigit, kValue1, row.value1);
    DrawDigits(*this, m_digits, m_floats, kFirstDigit, kValue2, row.value2);
    SetClearTime(*this, kMinutes, kSeconds, row.clearMs);
    CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
    if (party && party->IsInParty()) {
        SetNames(*this, kLeaderName, row.names);
    } else {
        // Alone: member 0 is the player, whatever the leader id says.
        SetIndunText(*this, kLeaderName, row.firstMember);
    }
    // Only the party's leader gets a comment row.
    if (g_pPlayerEntity && g_pPlayerEntity->key.id == row.leaderId) {
        CUIMgr* ui = RankUi();
        if (auto* rank = ui ? dynamic_cast<CUIIndunRank*>(ui->FindWindowById(CUIIndunRank::kWindowId)) : nullptr) {
            // The row is stored even while the rank window is closed, so that FillRanks can open
            // the edit later. If the window is already open, the edit starts at once.
            rank->SetEditingRow(row.rank);
            if (ui->IsWindowOpen(CUIIndunRank::kWindowId)) rank->StartEdit(row.rank);
        }
    }
    // Exactly one of the two pictures is switched on: kind 2 gives the first, every other kind the
    // second.
    ShowAndEnableControl(*this, kWonImage, resultKind == 2);
    ShowAndEnableControl(*this, kOtherImage, resultKind != 2);
}

// PlaceWithSub calls this after moving the rank window, because the position is taken from where
// that window stands now.
void CUIIndunRankSub::PlaceBelowRank() {
    CUIMgr* ui = RankUi();
    CUIBase* rank = ui ? ui->FindWindowById(CUIIndunRank::kWindowId) : nullptr;
    if (!rank) return;
    SetPosition(rank->GetX(), rank->GetY() + rank->GetHeight());
    UpdateChildPositions();
}

void CUIIndunRankSub::Activate() {
    CUIBase::Activate();
    m_seconds = 0.0f;
    m_digits.Load(*this, kFirstDigit);
    m_floats.Clear();
    CUIMgr* ui = RankUi();
    auto* rank = ui ? dynamic_cast<CUIIndunRank*>(ui->FindWindowById(CUIIndunRank::kWindowId)) : nullptr;
    // An open rank window places both; alone, this window uses its layout position.
    if (rank && ui->IsWindowOpen(CUIIndunRank::kWindowId)) rank->PlaceWithSub();
    else ResetToLayout();
}

void CUIIndunRankSub::Deactivate() {
    CUIBase::Deactivate();
    m_seconds = 0.0f;
}

void CUIIndunRankSub::Update(float seconds) {
    m_seconds += seconds;
    m_floats.Step();
    if (CIndunSystem* dungeon = IndunOfGameFrame())
        SetIndunText(*this, kRemaining, IndunClockMs(dungeon->GetRemainingSeconds()));
}

void CUIIndunRankSub::SetRect(int, int, int width, int height) { SnapRect(GetX(), GetY(), width, height); }

// No blink state and the empty range 0 to -1: each control is drawn plainly.
void CUIIndunRankSub::Show() { DrawControlsAndFloats(*this, m_floats, nullptr, 0, -1); }

// Dragged on its own only while 431 is closed; otherwise it follows 431.
bool CUIIndunRankSub::OnLButtonDown() {
    const bool inside = m_drag.Press(*this);
    if (RankWindowOpen(CUIIndunRank::kWindowId)) m_drag.on = false;
    return inside;
}

bool CUIIndunRankSub::OnMouseMove() { return m_drag.Move(*this, true); }

bool CUIIndunRankSub::OnLButtonUp() {
    m_drag.Release(*this, [&](int i) {
        if (i != kClose) return;
        PlayIndunSound("click.wav");
        // The close button also asks to leave the dungeon. When the rank window takes this one
        // down with it, this request is not made.
        if (CIndunSystem* dungeon = IndunOfGameFrame()) dungeon->RequestLeave();
        if (CUIMgr* ui = RankUi()) ui->CloseWindowLater(kWindowId);
    });
    return false;
}

void CUIIndunRank::OnModelChanged(int change) {
    if (change == indun::kRanks) FillRanks(GetIndunBoard().ranks);
}

void CUIIndunRankSub::OnModelChanged(int change) {
    if (change == indun::kOwnResult) FillOwnResult(GetIndunBoard().ownResult);
}
