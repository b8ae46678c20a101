/*
 * Shows how the player's picks compare with the event's numbers and lets the reward be claimed.
 * OnModelChanged takes the server's answers from the event board: SetData fills the window, and
 * ClaimResult later names the prize from the event id and tier that SetData kept. Activate arms
 * the blinking and Update carries it out. claimBusy spans the time from the claim being sent to
 * its answer, so a second press sends nothing.
 */
#include "Interface3/MainInterface/UILuckyRewardDlg.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/Disposer.h"
#include "Network/EventRewardMessages.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "Interface3/MainInterface/EventWindowKit.h"

namespace {

constexpr float kRewardBlinkStep = 0.3f;

}  // namespace

CUILuckyRewardDlg::CUILuckyRewardDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("LuckyNumber_Reward.ui");
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    ApplyAnchor(m_anchorKind);
    SetPosition(m_x, m_y);
    UpdateChildPositions();
}

CUILuckyRewardDlg::~CUILuckyRewardDlg() { ClearRewards(); }

// The display items belong to this window; the null pointers make repeated calls harmless.
void CUILuckyRewardDlg::ClearRewards() {
    for (NuvorItem*& item : rewards) {
        delete item;
        item = nullptr;
    }
}

void CUILuckyRewardDlg::SetData(int newEventId, int newTier, int newMatches, const uint8_t numbers[kRows],
                                const uint8_t drawn[kRows], int claimable) {
    ClearRewards();
    // Stored before the checks, because ClaimResult looks up the record again with them.
    eventId = newEventId;
    tier = newTier;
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
        eventui::ShowDigits(*this, kPickTens, kPickOnes, r, picks[r]);
    }
    // Seven item types per tier in a row: tier 2 starts 14 integers after kLuckyRewardFirstInt.
    for (int r = 0; r < kRows; ++r) rewards[r] = eventui::MakeDisplayItem(eventui::RowInt(record, eventui::kLuckyRewardFirstInt + 7 * tier + r));
    matches = newMatches;
    std::string line;
    // One to seven matches are shown as a count, 0 and -1 as the no-reward text; another value
    // leaves the result text empty.
    if (matches >= 1 && matches <= 7) EVENTUI_FORMAT_TEXT(line, kMatchesText, "%d", matches);
    else if (matches == 0 || matches == -1) line = hud::GameText(kNoRewardText);
    eventui::SetControlText(*this, kResultText, line);
    // The claim button and the claimed mark share one condition, so exactly one of them is set
    // visible.
    eventui::SetControlVisible(*this, kClaimButton, claimable != 0);
    eventui::SetControlVisible(*this, kClaimedMark, claimable == 0);
}

// The button gives way to the claimed mark before the number is looked at, so an answer without a
// prize also ends the claiming.
void CUILuckyRewardDlg::ClaimResult(int number) {
    claimBusy = false;
    eventui::SetControlVisible(*this, kClaimButton, false);
    eventui::SetControlVisible(*this, kClaimedMark, true);
    if (number < 1 || number > 7) {
        eventui::PostChat(hud::GameText(kNoRewardText), 12);
        return;
    }
    CItemScriptManager* scripts = eventui::ItemScripts();
    const uint8_t* record = scripts ? scripts->GetLuckyNumberTable().Find(eventId) : nullptr;
    // A missing script manager gives a null record too, so the code below can use scripts without
    // another test.
    if (!record || tier < 0 || tier > 2) {
        SetOpenable(false);
        return;
    }
    // The number counts from 1: number 3 in tier 1 reads the integer at kLuckyRewardFirstInt + 7 +
    // 2.
    const int type = eventui::RowInt(record, eventui::kLuckyRewardFirstInt + 7 * tier + number - 1);
    const CItemScript* script = scripts->Find(type);
    // An item type without a script still gets its chat line, with an empty name.
    const std::string name = script ? script->displayName : std::string();
    std::string line;
    EVENTUI_FORMAT_TEXT(line, kClaimedText, "%d, ,%s", number, name.c_str());
    eventui::PostChat(line, 12);
}

// Each opening starts the blinking over. blinkOn keeps its last value, which decides whether
// Update needs nine or ten toggles.
void CUILuckyRewardDlg::Activate() {
    CUIBase::Activate();
    blinking = true;
    blinkCount = 0;
}

void CUILuckyRewardDlg::Update(float seconds) {
    // A single match does not blink; it takes two or more.
    if (!blinking || matches < 2 || matches > 7) return;
    elapsed += seconds;
    if (elapsed < kRewardBlinkStep) return;
    elapsed = 0.0f;
    ++blinkCount;
    blinkOn = !blinkOn;
    // Every event number is compared with every pick, so the row does not matter: event number 12
    // in row 0 blinks a pick of 12 in row 4.
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kRows; ++j)
            if (eventNumbers[i] == picks[j]) eventui::SetDigitPair(*this, kPickTens, kPickOnes, j, eventNumbers[i], blinkOn);
    // Starting from false, the ninth toggle ends it after about 2.7 seconds; starting from true,
    // the ninth turns the digits off and the tenth ends it. Either way it finishes with blinkOn
    // true.
    if (blinkCount > 8 && blinkOn) blinking = false;
}

void CUILuckyRewardDlg::OnModelChanged(int change) {
    const auto& board = eventreward::GetBoard();
    if (change == eventreward::kLuckyRewardAnswered) {
        const auto& reward = board.reward;
        if (!reward.ok) {
            ClearBusy();
            return;
        }
        SetData(reward.eventId, reward.tier, reward.matches, reward.eventNumbers, reward.picks, reward.claimable);
        // SetData may have found no record for the event; a window already open is then closed.
        if (!IsOpenable())
            if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
    } else if (change == eventreward::kLuckyClaimAnswered) {
        if (board.claim.ok) ClaimResult(board.claim.number);
        else ClearBusy();
    }
}

void CUILuckyRewardDlg::Show() {
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    if (device && device->IsDeviceLost()) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    eventui::ShowRewardRows(*this, kFirstRewardName, kFirstRewardIcon, kRows, rewards, hoveredReward);
}

bool CUILuckyRewardDlg::OnLButtonDown() { return hud::PressAndStartDrag(*this, kTitle, grabX, grabY); }

bool CUILuckyRewardDlg::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, grabX, grabY, x, y)) {
        MoveAndPlace(x, y);
        return true;
    }
    hoveredReward = eventui::PlaceUnderCursor(*this, kFirstRewardIcon, kRows);
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    return HitTest();
}

bool CUILuckyRewardDlg::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == kClose) {
            eventui::PlaySound("click.wav");
            CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
            if (ui) ui->CloseWindow(kWindowId);
        } else if (i == kClaimButton && matches >= 1 && matches <= 7 && !claimBusy) {
            // Set before sending, and cleared by ClaimResult or by a failed answer.
            claimBusy = true;
            SendLuckyRewardClaim();
        }
        return true;
    }
    return false;
}
