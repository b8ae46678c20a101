// The battlefield's selection (528), entrance (529), status (530) and result (531) windows.
#include "EntityObject/PvPBattlefieldState.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/PvpDungeon/UIPVPBattlefieldForHonorEntrance.h"
#include "Interface3/PvpDungeon/UIPVPBattlefieldForHonorResult.h"
#include "Interface3/PvpDungeon/UIPVPBattlefieldForHonorStatus.h"
#include "Interface3/PvpDungeon/UIPVPSelection.h"
#include "Network/WorldStateMessages.h"
#include "Network/WorldStateRequests.h"
#include "Text/FontClass.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/PvPArenaData.h"

#include <cstring>

namespace {

constexpr int kMallWindow = 532;

CUIControlTextBox* TextBox(const CUIBase& window, int index) {
    return dynamic_cast<CUIControlTextBox*>(window.GetControl(index));
}

// A control that is absent or not a text box is skipped silently, so the windows can set texts
// without checking their layout first.
void SetBox(const CUIBase& window, int index, const std::string& text) {
    if (CUIControlTextBox* box = TextBox(window, index)) box->SetText(text);
}

// Prefers the manager given at construction and falls back to the global one. The result can still
// be null, so callers test it before use.
CUIMgr* Manager(CUIMgr* own) { return own ? own : CUIMgr::GetInstance(); }

// Puts the window's middle on the screen's middle, in whole pixels: a window 300 wide on a screen
// 1024 wide gets x = 512 - 150 = 362. The children are placed afterwards because the window's own
// position has just changed.
void Centre(CUIBase& window) {
    window.SetPosition(CUIBase::GetScreenWidth() / 2 - window.GetWidth() / 2,
                       CUIBase::GetScreenHeight() / 2 - window.GetHeight() / 2);
    window.UpdateChildPositions();
}

// Builds a little-endian 32-bit value byte by byte, so it works at unaligned offsets such as 1, 5
// or 9 and on any host byte order. The bytes 2C 01 00 00 give 300. The caller must make sure that
// four bytes exist from at on.
int32_t ValueAt(const uint8_t* bytes, int at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(bytes[at + i]) << (8 * i);
    return int32_t(v);
}

}  // namespace

// ---------------------------------------------------------------- 528 selection

CUIPVPSelection::CUIPVPSelection(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("SelectPvP.ui");
}

void CUIPVPSelection::Activate() {
    CUIBase::Activate();
    ResetPosition();
}

void CUIPVPSelection::ResetPosition() { Centre(*this); }

// The scan ends at the first of the two buttons that reports a click, so controls after it do not
// hear this release. Other controls that report one are passed over.
bool CUIPVPSelection::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i != kEntranceButton && i != kMallButton) continue;
        hud::PlayUiSound("click.wav");
        CUIMgr* ui = Manager(m_manager);
        if (!ui) return true;
        const int next = i == kEntranceButton ? CUIPVPBattlefieldForHonorEntrance::kWindowId : kMallWindow;
        ui->CloseWindow(kWindowId);
        // ToggleWindow would close a window that is already open, hence the check before it.
        if (!ui->IsWindowOpen(next)) ui->ToggleWindow(next);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- 529 entrance

CUIPVPBattlefieldForHonorEntrance::CUIPVPBattlefieldForHonorEntrance(CUIMgr* manager)
    : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("BattlePVP_position.ui");
    // Both boxes are looked up once the layout is loaded and kept for ShowPage, which does nothing
    // if either is null.
    m_pageBox = TextBox(*this, kPageText);
    m_pageNumberBox = TextBox(*this, kPageNumber);
    ResetToLayout();
    UpdateChildPositions();
    // The marks start hidden and disabled; SetAvailability turns them on when the entry states
    // arrive.
    for (int i = kFirstMark; i < kFirstMark + 6; ++i)
        if (CUIControlBase* mark = GetControl(i)) {
            mark->SetEnabled(false);
            mark->SetVisible(false);
        }
}

void CUIPVPBattlefieldForHonorEntrance::Activate() {
    CUIBase::Activate();
    ResetPosition();
    LoadPages();
}

void CUIPVPBattlefieldForHonorEntrance::LoadPages() {
    // The texts are read once, and later openings keep them together with the page last shown. If
    // no text was found the list stays empty, so the next opening tries again.
    if (!m_pages.empty()) return;
    CTextMgr* texts = CTextMgr::GetInstance();
    m_pageCount = texts ? texts->CountTextRun(kFirstPageText) : 0;
    if (m_pageCount <= 0) return;
    // The pages run from text 1951002 to the first number without one.
    for (int i = 0; i < m_pageCount; ++i) m_pages.push_back(hud::GameText(kFirstPageText + i));
    // Must be ready before ShowPage, which appends it to the page number: with 12 pages, index 0
    // reads "1 / 12".
    m_pageSuffix = " / " + std::to_string(m_pageCount);
    ShowPage(m_currentPage);
}

void CUIPVPBattlefieldForHonorEntrance::ShowPage(int index) {
    if (!m_pageBox || !m_pageNumberBox || index < 0 || index >= m_pageCount) return;
    m_pageBox->SetText(m_pages[size_t(index)]);
    m_pageNumberBox->SetText(std::to_string(index + 1) + m_pageSuffix);
}

// Takes one byte for each of three entries, so bytes must hold at least three. Each entry has a
// pair of marks, one from each run; 0 hides both, and a value above 2 leaves the pair as it was.
void CUIPVPBattlefieldForHonorEntrance::SetAvailability(const uint8_t* bytes) {
    for (int i = 0; i < 3; ++i) {
        CUIControlBase* first = GetControl(kFirstMark + i);
        CUIControlBase* second = GetControl(kSecondMark + i);
        const auto set = [](CUIControlBase* mark, bool on) {
            if (!mark) return;
            mark->SetVisible(on);
            mark->SetEnabled(on);
        };
        switch (bytes[i]) {
            case 0: set(first, false); set(second, false); break;
            case 1: set(first, true); break;
            case 2: set(second, true); break;
            default: break;
        }
    }
}

// Lets one entry request be out at a time. The flag is set when the send returns 0, so a send that
// fails can be tried again at once; the answer clears it through OnModelChanged.
void CUIPVPBattlefieldForHonorEntrance::RequestEnter() {
    if (m_requestPending) return;
    if (!PvPBattlefieldState::CanRequestEntry()) {
        const std::string text = hud::GameText(1950019);
        if (!text.empty()) hud::ChatLine(text, 6);
        return;
    }
    if (SendBattlefieldEnter() == 0) m_requestPending = true;
}

bool CUIPVPBattlefieldForHonorEntrance::OnLButtonDown() {
    if (!IsMouseInRect()) return false;
    hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY);
    return true;
}

// Moves the window while its title is held, then passes the movement to every control, even when
// the cursor has left the window.
bool CUIPVPBattlefieldForHonorEntrance::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y)) SnapMoveAndPlace(x, y);
    for (int i = 0; i < int(GetControlCount()); ++i) GetControl(i)->OnMouseMove();
    return IsMouseInRect();
}

bool CUIPVPBattlefieldForHonorEntrance::OnLButtonUp() {
    // Every control hears the release; only 0-7 act. Page buttons let the scan go on, the first of
    // controls 0-3 ends it.
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp() || i > kLastPage) continue;
        switch (i) {
            case kTitle: {
                int x = 0, y = 0;
                CUIControlBase::CursorPos(x, y);
                m_dragX = x - m_x;
                m_dragY = y - m_y;
                return true;
            }
            case kClose:
            case kCancel:
                hud::PlayUiSound("click.wav");
                if (CUIMgr* ui = Manager(m_manager)) ui->CloseWindow(kWindowId);
                return true;
            case kEnter: RequestEnter(); return true;
            default: {
                // Without pages the four page buttons do nothing, not even click. This break
                // leaves the switch, so the remaining controls still hear the release.
                if (m_pageCount < 1) break;
                hud::PlayUiSound("click.wav");
                int page = m_currentPage;
                // Paging wraps at both ends: with 5 pages, previous from index 0 goes to 4 and
                // next from index 4 goes to 0.
                if (i == kPreviousPage) page = page - 1 < 0 ? m_pageCount - 1 : page - 1;
                else if (i == kNextPage) page = page + 1 >= m_pageCount ? 0 : page + 1;
                else if (i == kFirstPage) page = 0;
                else page = m_pageCount - 1;
                m_currentPage = page;
                ShowPage(page);
                break;
            }
        }
    }
    return false;
}

void CUIPVPBattlefieldForHonorEntrance::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    std::string line;
    PvPBattlefieldState::GetScheduleText(line);
    // The schedule line is fetched anew at each draw. An empty one leaves the text already in the
    // box.
    if (!line.empty()) SetBox(*this, kScheduleText, line);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

// ---------------------------------------------------------------- 530 status

CUIPVPBattlefieldForHonorStatus::CUIPVPBattlefieldForHonorStatus(CUIMgr* manager)
    : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("BattlePVP_status.ui");
    // Fills the boxes with zeros and an empty name, so the window has defined contents before the
    // first model change.
    SetRemainTime(0);
    SetCounters(0, 0, 0, 0, "", 0);
    ResetPosition();
}

// Pulls the values from the battlefield state when told that they changed; other change numbers
// are ignored.
void CUIPVPBattlefieldForHonorStatus::OnModelChanged(int change) {
    if (change == PvPBattlefieldState::kRemainShown) {
        SetRemainTime(PvPBattlefieldState::ShownRemain());
    } else if (change == PvPBattlefieldState::kScoreShown) {
        const PvPBattlefieldState::Score& score = PvPBattlefieldState::ShownScore();
        SetCounters(score.a, score.b, score.playerKills, score.monsterKills, score.name, score.e);
    }
}

void CUIPVPBattlefieldForHonorStatus::SetRemainTime(int seconds) { SetBox(*this, kRemainText, std::to_string(seconds)); }

void CUIPVPBattlefieldForHonorStatus::SetCounters(int32_t a, int32_t b, int32_t c, int32_t d, const std::string& name,
                                                  int32_t e) {
    // The first four values go to four consecutive controls from kFirstCounter on, so their order
    // here is the order on screen; OnModelChanged passes player kills third and monster kills
    // fourth.
    const int32_t counters[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) SetBox(*this, kFirstCounter + i, std::to_string(counters[i]));
    SetBox(*this, kNameText, name);
    SetBox(*this, kFifthCounter, std::to_string(e));
}

// Takes the layout's size and anchor first, then overrides the position if the mini status window
// exists: right edges aligned, one pixel below it. With that window at x 800 and 200 wide, a
// status window 150 wide lands at 800 + 200 - 150 = 850.
void CUIPVPBattlefieldForHonorStatus::ResetPosition() {
    m_width = GetLayoutWidth();
    m_height = GetLayoutHeight();
    ApplyAnchor(GetAnchorKind());
    CUIMgr* ui = Manager(m_manager);
    if (const CUIBase* mini = ui ? ui->FindWindowById(kMiniStatusWindow) : nullptr) {
        m_x = mini->GetX() + mini->GetWidth() - m_width;
        m_y = mini->GetY() + mini->GetHeight() + 1;
    }
    UpdateChildPositions();
}

bool CUIPVPBattlefieldForHonorStatus::OnLButtonDown() {
    if (!IsMouseInRect()) return false;
    for (int i = 0; i < int(GetControlCount()); ++i) GetControl(i)->OnLButtonDown();
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    // Keeps the distance from the window's corner to the cursor. OnMouseMove subtracts it again,
    // so the grabbed point stays under the cursor: with a distance of 40, a cursor at 500 asks for
    // x = 460.
    m_dragX = x - m_x;
    m_dragY = y - m_y;
    m_dragging = true;
    return true;
}

bool CUIPVPBattlefieldForHonorStatus::OnLButtonUp() {
    if (!IsMouseInRect()) return false;
    for (int i = 0; i < int(GetControlCount()); ++i) GetControl(i)->OnLButtonUp();
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    m_dragX = x - m_x;
    m_dragY = y - m_y;
    m_dragging = false;
    return false;
}

bool CUIPVPBattlefieldForHonorStatus::OnMouseMove() {
    if (m_dragging) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        SnapMoveAndPlace(x - m_dragX, y - m_dragY);
    }
    for (int i = 0; i < int(GetControlCount()); ++i) GetControl(i)->OnMouseMove();
    return IsMouseInRect();
}

// Hides the mark of the team that the player is not in. For a team other than 1 or 2 both marks
// stay hidden; every other control is drawn.
bool CUIPVPBattlefieldForHonorStatus::DrawsControl(int index) const {
    const int team = PvPBattlefieldState::s_team;
    return !((index == kTeam1Mark && team != 1) || (index == kTeam2Mark && team != 2));
}

void CUIPVPBattlefieldForHonorStatus::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (int i = 0; i < int(GetControlCount()); ++i)
        if (DrawsControl(i)) DrawControl(GetControl(i));
}

// ---------------------------------------------------------------- 531 result

CUIPVPBattlefieldForHonorResult::CUIPVPBattlefieldForHonorResult(CUIMgr* manager)
    : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("battlepvp_result.ui");
}

CUIPVPBattlefieldForHonorResult::~CUIPVPBattlefieldForHonorResult() { ClearRewardItems(); }

void CUIPVPBattlefieldForHonorResult::Activate() {
    CUIBase::Activate();
    ResetPosition();
}

void CUIPVPBattlefieldForHonorResult::ResetPosition() { Centre(*this); }

// Closing the window frees the reward items and drops the pending claim, so a reopened window
// shows no rewards until the next result.
void CUIPVPBattlefieldForHonorResult::Deactivate() {
    CUIBase::Deactivate();
    ClearRewardItems();
}

// The window owns the reward items, so each is deleted here. The loop takes the pointers by
// reference to null the array itself; otherwise a second call, for example from the destructor
// after Deactivate, would delete them twice.
void CUIPVPBattlefieldForHonorResult::ClearRewardItems() {
    for (NuvorItem*& item : m_rewards) {
        delete item;
        item = nullptr;
    }
    m_rewardCount = 0;
    m_rewardPending = false;
}

void CUIPVPBattlefieldForHonorResult::OnModelChanged(int change) {
    if (change == PvPBattlefieldState::kResultShown) SetResult(PvPBattlefieldState::ShownResult());
}

// Reads the winner from byte 0 and four-byte values at 1, 5, 9, 17 and 21, so the record must be
// at least 25 bytes long.
void CUIPVPBattlefieldForHonorResult::SetResult(const uint8_t* record) {
    // A winner byte outside 0-2 reads as neither team.
    const uint8_t winner = record[0];
    SetBox(*this, kWinnerText, hud::GameText(winner == 1 ? 1950010 : winner == 2 ? 1950011 : 1950012));
    // Each pair is a control index and a byte offset: {10, 17} shows the value from bytes 17 to 20
    // in control 10.
    const int shown[4][2] = {{2, 1}, {3, 5}, {10, 17}, {11, 21}};
    for (const auto& s : shown) SetBox(*this, s[0], std::to_string(ValueAt(record, s[1])));
    // Frees the items of an earlier result and sets the count back to 0, from where the loop below
    // fills the array.
    ClearRewardItems();
    // Set before the early return below, so a result without a reward entry can still be
    // acknowledged with the claim button.
    m_rewardPending = true;
    const CPvPArenaData* arena = CPvPArenaData::HasInstance() ? CPvPArenaData::GetInstance() : nullptr;
    const PvPArenaReward* reward = arena ? arena->GetReward(ValueAt(record, 9)) : nullptr;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (!reward || !items) return;
    // Empty places and items that cannot be created are skipped and the rest move up: rewards {0,
    // 501, 502} end in places 0 and 1 with a count of 2. Show and the bag check rely on there
    // being no gaps.
    for (int k = 0; k < kMaxRewards; ++k) {
        if (reward->RewardItem[k] <= 0) continue;
        NuvorItem* item = items->CreateItemFromID2(NuvorID2(uint32_t(reward->RewardItem[k]), 0));
        if (!item) continue;
        // Attribute 9 carries the item's count, which Show reads back for the number on the icon.
        item->SetAttribute(9, reward->ItemCnt[k]);
        m_rewards[m_rewardCount++] = item;
    }
}

bool CUIPVPBattlefieldForHonorResult::OnLButtonUp() {
    bool claimed = false;
    // All controls hear the release before the claim is handled; the loop does not stop at the
    // button.
    for (int i = 0; i < int(GetControlCount()); ++i)
        if (GetControl(i)->OnLButtonUp() && i == kClaim) claimed = true;
    if (!claimed) return false;
    hud::PlayUiSound("click.wav");
    if (!m_rewardPending) return true;
    NuvorItemSlotManager* slots = craft::LocalSlots();
    // Every reward item needs an empty bag slot of its own. With 3 rewards and 2 empty slots the
    // player gets a message, nothing is sent and the window stays open for another try. Without a
    // slot manager the space counts as 0, which still lets a result without rewards through.
    if (m_rewardCount > (slots ? slots->CountEmptyBagSlots() : 0)) {
        hud::ChatLine(hud::GameText(1600021), 6);
        return true;
    }
    SendBattlefieldResultAck();
    CUIMgr* ui = Manager(m_manager);
    if (ui && ui->IsWindowOpen(kWindowId)) ui->CloseWindowLater(kWindowId);
    std::string stream = "power_pvp01.mp3";
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->StopStream(stream, 0.0f);
    return true;
}

void CUIPVPBattlefieldForHonorResult::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    // Reward k is drawn at control 5, 7 or 9. The icons come after the images and before the
    // controls, so the controls lie on top of them.
    static const int kPlaces[kMaxRewards] = {5, 7, 9};
    FontClass* font = FontClass::GetInstance();
    for (int k = 0; k < m_rewardCount; ++k) {
        const CUIControlBase* place = GetControl(kPlaces[k]);
        if (!place) continue;
        craft::DrawIconAt(craft::IconOfType(m_rewards[k]->GetId().type), place);
        const int count = m_rewards[k]->GetAttribute(9);
        const int x = place->GetX(), y = place->GetY();
        // A single item shows no number; from 2 on the count is drawn in a strip at the lower part
        // of the icon.
        if (count > 1 && font) font->PutStringToRect(2, gfx::Rect{x + 2, y + 20, x + 32, y + 30}, 7, 0xFFFFFFFFu, 2, "%d", count);
    }
    for (CUIControlBase* control : m_controls) DrawControl(control);
    CUIMgr* ui = Manager(m_manager);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // The item info appears only if this window is the one under the cursor, so a window lying
    // over it does not let the info through. It is asked for last, after the controls are drawn.
    if (!ui || ui->GetWindowUnderCursor() != this || m_rewardCount == 0 || !items) return;
    for (int k = 0; k < m_rewardCount; ++k) {
        const CUIControlBase* place = GetControl(kPlaces[k]);
        if (place && place->IsMouseOver()) {
            items->ShowItemInfo(m_rewards[k], false, false, false, false, 0, 0);
            break;
        }
    }
}

// An entry answer releases the lock that RequestEnter set. New entry states are read from the
// answer kept for this window, which must hold the three bytes that SetAvailability reads.
void CUIPVPBattlefieldForHonorEntrance::OnModelChanged(int change) {
    if (change == worldstate::kEntryAnswered) ClearRequestPending();
    if (change == worldstate::kEntryStates) SetAvailability(screens::KeptAnswer(kWindowId, change).data());
}
