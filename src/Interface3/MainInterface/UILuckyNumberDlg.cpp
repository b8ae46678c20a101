/*
 * Lets the player draw a number for one row at a time and animates the draw. Server answers come
 * in through OnModelChanged: one fills the rows and opens the window, the other starts a spin.
 * Update then drives two independent things, the countdown to the next pick and the spin, whose
 * phase goes from 1 (both wheels) to 2 (ones wheel) to 3 (blinking) and back to 0. A zero in picks
 * marks a row not drawn yet, and the end of the countdown offers the first such row. pickBusy is
 * set when a pick is sent and cleared by its answer.
 */
#include "Interface3/MainInterface/UILuckyNumberDlg.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/Disposer.h"
#include "Network/EventRewardMessages.h"
#include "app/state/ServerTime.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "Interface3/MainInterface/EventWindowKit.h"
#include "Interface3/MainInterface/UILuckyRewardDlg.h"
#include "utility/ScreenIds.h"

// The model names these windows and keeps their rows by its own numbers.
static_assert(CUILuckyNumberDlg::kWindowId == screens::kLuckyNumberWindow && CUILuckyRewardDlg::kWindowId == screens::kLuckyRewardWindow);
static_assert(eventreward::kLuckyRows == CUILuckyNumberDlg::kRows && eventreward::kLuckyRows == CUILuckyRewardDlg::kRows);

int g_LuckyNumberEventOn = 1;

namespace {

// All in seconds. The two stop times are the earliest moments a wheel may stop, both counted from
// the start of the spin.
constexpr float kTick = 0.02f, kTensStop = 1.5f, kOnesStop = 3.0f, kBlinkStep = 0.2f;

}  // namespace

CUILuckyNumberDlg::CUILuckyNumberDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("LuckyNumber.ui");
    // The Control indexes hold just for this layout; the last one, kCountdownPanel, is 257 of 258
    // controls. SetData makes the same test before it touches a row.
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    ApplyAnchor(m_anchorKind);
    SetPosition(m_x, m_y);
    UpdateChildPositions();
    if (CUIControlBase* idle = GetControl(kIdleButton)) {
        idle->SetVisible(false);
        idle->SetEnabled(false);
    }
}

CUILuckyNumberDlg::~CUILuckyNumberDlg() { ClearRewards(); }

// The window owns the display items. Setting the pointers to null lets this run again from SetData
// and the destructor without deleting an item twice.
void CUILuckyNumberDlg::ClearRewards() {
    for (NuvorItem*& item : rewards) {
        delete item;
        item = nullptr;
    }
}

void CUILuckyNumberDlg::ResetSpin() {
    phase = 0;
    spinRow = tensCounter = onesCounter = targetTens = targetOnes = -1;
    elapsed = 0.0f;
    nextTick = 0.0f;
    blinkOn = false;
    blinkCount = 0;
}

// The countdown, the busy flag, the spin and the old rewards are reset before the checks, so an
// early return leaves no spin running and no item of the previous event.
void CUILuckyNumberDlg::SetData(int eventId, int tier, const uint8_t numbers[kRows], const uint8_t drawn[kRows],
                                int remaining) {
    SetRemainingTime(remaining);
    pickBusy = 0;
    ResetSpin();
    ClearRewards();
    hoveredReward = -1;
    if (GetControlCount() != size_t(kControlCount)) return;
    CItemScriptManager* scripts = eventui::ItemScripts();
    if (!scripts) return;
    const uint8_t* record = scripts->GetLuckyNumberTable().Find(eventId);
    if (!record || tier < 0 || tier > 2) {
        SetOpenable(false);
        return;
    }
    for (int r = 0; r < kRows; ++r) {
        eventNumbers[r] = numbers[r];
        picks[r] = drawn[r];
        eventui::ShowDigits(*this, kEventTens, kEventOnes, r, eventNumbers[r]);
        // Undrawn rows start with the waiting mark; Update swaps in the pick button once the
        // countdown has ended.
        SetRowState(r, picks[r], 0);
    }
    // The record holds seven reward item types per tier, one tier after the other: tier 1, row 3
    // reads the integer at kLuckyRewardFirstInt + 10.
    for (int r = 0; r < kRows; ++r) rewards[r] = eventui::MakeDisplayItem(eventui::RowInt(record, eventui::kLuckyRewardFirstInt + 7 * tier + r));
}

// The deadline carries three states for Update: -1 does nothing, 0 opens picking on the next
// frame, and a positive value is an absolute server time, such as 1090 for 90 seconds set at time
// 1000. A count above kMaxRemaining leaves the running deadline as it was.
void CUILuckyNumberDlg::SetRemainingTime(int seconds) {
    if (seconds > kMaxRemaining) return;
    if (seconds == -1 || seconds == 0) {
        deadline = seconds;
        eventui::SetControlVisible(*this, kCountdownText, false);
        eventui::SetControlVisible(*this, kCountdownPanel, false);
        return;
    }
    // A negative count other than -1 has already run out: picking opens on the next frame.
    deadline = seconds > 0 ? g_ServerTime.Now() + seconds : 0;
    eventui::SetControlVisible(*this, kCountdownText, seconds > 0);
    eventui::SetControlVisible(*this, kCountdownPanel, seconds > 0);
}

void CUILuckyNumberDlg::SetRowState(int row, int value, int mode) {
    if (row < 0 || row >= kRows) return;
    if (value != 0) {
        eventui::SetControlVisible(*this, kFirstPick + row, false);
        eventui::SetControlVisible(*this, kFirstWaitMark + row, false);
        eventui::ShowDigits(*this, kPickTens, kPickOnes, row, value);
        return;
    }
    eventui::ShowDigits(*this, kPickTens, kPickOnes, row, 0);
    eventui::SetControlVisible(*this, kFirstPick + row, mode == 1);
    eventui::SetControlVisible(*this, kFirstWaitMark + row, mode == 0);
    // Remembers the one row whose button OnLButtonUp will accept.
    if (mode == 1) selectableRow = row;
}

void CUILuckyNumberDlg::StartSpin(int row, int number) {
    // The answer handler refuses these; a row or number beyond the wheels never starts a spin.
    if (row < 0 || row >= kRows || number < 0 || number > eventui::kMaxShownNumber) {
        // The pick has been answered even though no spin follows, so the busy flag is released and
        // the player can press again.
        pickBusy = 0;
        return;
    }
    spinRow = row;
    // No row can be picked during the spin; a later countdown end selects the next one.
    selectableRow = -1;
    phase = 1;
    tensCounter = onesCounter = 0;
    elapsed = 0.0f;
    nextTick = kTick;
    blinkOn = false;
    blinkCount = 0;
    pickBusy = 0;
    // A drawn 27 gives the tens wheel 2 and the ones wheel 7 to stop on.
    targetTens = number / 10;
    targetOnes = number % 10;
    // The row is drawn now: the next opening picks the following row.
    picks[row] = uint8_t(number);
}

void CUILuckyNumberDlg::Update(float seconds) {
    // This block stands before the phase test so that the countdown also runs while no wheel
    // spins.
    if (deadline != -1) {
        const int64_t now = g_ServerTime.Now();
        if (deadline > 0 && now < deadline) {
            const int64_t left = deadline - now;
            std::string line;
            // Minutes and seconds are passed separately: 125 seconds left gives 2 and 5.
            EVENTUI_FORMAT_TEXT(line, kCountdownTextId, "%d,%d", int(left / 60), int(left % 60));
            eventui::SetControlText(*this, kCountdownText, line);
            eventui::SetControlVisible(*this, kCountdownText, true);
            eventui::SetControlVisible(*this, kCountdownPanel, true);
        } else {
            // Just the first undrawn row gets its button, so rows are drawn from top to bottom:
            // with picks 12, 0, 0 it is row 1.
            for (int r = 0; r < kRows; ++r)
                if (picks[r] == 0) {
                    SetRowState(r, 0, 1);
                    break;
                }
            // Makes the opening happen once; otherwise the row would be set again on each frame.
            deadline = -1;
            eventui::SetControlVisible(*this, kCountdownText, false);
            eventui::SetControlVisible(*this, kCountdownPanel, false);
        }
    }
    if (phase == 0) return;
    elapsed += seconds;
    switch (phase) {
        case 1:
            // A call moves the wheels by one step at most, however long the frame was, so no digit
            // is jumped over and the stop test sees the target.
            if (elapsed > nextTick) {
                tensCounter = (tensCounter + 1) % 6;
                onesCounter = (onesCounter + 1) % 10;
                // The tens wheel runs through 0 to 5. After 1.5 seconds it still turns until it
                // shows the target digit, so it stops on the drawn number without a jump.
                if (elapsed >= kTensStop && tensCounter == targetTens) phase = 2;
                nextTick += kTick;
            }
            // Both wheels can stand at 0 together, which SetRowState takes as no number. Mode -1
            // then keeps the pick button and the waiting mark hidden.
            SetRowState(spinRow, tensCounter * 10 + onesCounter, -1);
            break;
        case 2:
            if (elapsed > nextTick) {
                onesCounter = (onesCounter + 1) % 10;
                // The elapsed time was not reset on leaving phase 1, so the ones wheel stops 3
                // seconds or more after the start, not after the tens wheel.
                if (elapsed >= kOnesStop && onesCounter == targetOnes) {
                    // Phase 3 measures its blink steps from zero.
                    elapsed = 0.0f;
                    phase = 3;
                }
                nextTick += kTick;
            }
            SetRowState(spinRow, targetTens * 10 + onesCounter, -1);
            break;
        case 3:
            if (elapsed >= kBlinkStep) {
                ++blinkCount;
                elapsed = 0.0f;
                blinkOn = !blinkOn;
                eventui::SetDigitPair(*this, kPickTens, kPickOnes, spinRow, targetTens * 10 + targetOnes, blinkOn);
                // blinkOn starts false, so it is true on odd toggles. The ninth is the first to
                // meet both conditions, which ends the blinking after about 9 * 0.2 = 1.8 seconds
                // with the number in its on state.
                if (blinkCount > 8 && blinkOn) phase = 0;
            }
            break;
        default: phase = 0; break;
    }
}

void CUILuckyNumberDlg::OnModelChanged(int change) {
    const auto& board = eventreward::GetBoard();
    if (change == eventreward::kLuckyNumbersAnswered) {
        const auto& numbers = board.numbers;
        SetData(numbers.eventId, numbers.tier, numbers.eventNumbers, numbers.picks, numbers.remaining);
        // SetData withdraws openability for an unknown event or tier, and the window then stays
        // shut.
        if (IsOpenable())
            if (CUIMgr* ui = CUIMgr::GetInstance()) ui->OpenWindow(kWindowId, 0);
    } else if (change == eventreward::kLuckyPickAnswered) {
        if (board.pick.spin) StartSpin(board.pick.row, board.pick.number);
        else ClearBusy();
    }
}

void CUILuckyNumberDlg::Show() {
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    if (device && device->IsDeviceLost()) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    eventui::ShowRewardRows(*this, kFirstRewardName, kFirstRewardIcon, kRows, rewards, hoveredReward);
}

bool CUILuckyNumberDlg::OnLButtonDown() { return hud::PressAndStartDrag(*this, kTitle, grabX, grabY); }

bool CUILuckyNumberDlg::OnMouseMove() {
    int x = 0, y = 0;
    // While the title is dragged, neither the reward hover nor the controls follow the cursor.
    if (hud::HeldDragPosition(*this, kTitle, grabX, grabY, x, y)) {
        MoveAndPlace(x, y);
        return true;
    }
    hoveredReward = eventui::PlaceUnderCursor(*this, kFirstRewardIcon, kRows);
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    return HitTest();
}

bool CUILuckyNumberDlg::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
        if (i == kClose) {
            eventui::PlaySound("click.wav");
            if (ui) ui->CloseWindow(kWindowId);
        } else if (i == kRewardButton) {
            eventui::PlaySound("click.wav");
            if (ui && ui->FindWindowById(CUILuckyRewardDlg::kWindowId)) {
                // An open reward window is toggled; for a closed one its data is requested from
                // the server first.
                if (ui->IsWindowOpen(CUILuckyRewardDlg::kWindowId)) ui->ToggleWindow(CUILuckyRewardDlg::kWindowId);
                else SendLuckyRewardRequest();
            }
        } else if (i == kIdleButton) {
            eventui::PlaySound("click.wav");
        } else if (i >= kFirstPick && i < kFirstPick + kRows) {
            const int row = i - kFirstPick;
            // Buttons of other rows and presses made while an answer is outstanding are swallowed
            // without a message.
            if (row == selectableRow && !pickBusy) {
                // Ends a countdown that may still run, so Update does not change the row buttons
                // while the server draws.
                deadline = -1;
                eventui::PlaySound("LuckyNumber.wav");
                pickBusy = 1;
                SendLuckyNumberPick(uint8_t(row));
            }
        }
        return true;
    }
    return false;
}
