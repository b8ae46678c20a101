// The baccarat table page (page 2 of window 240), its overlay, its cards and its room chat.
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Interface/EditControl.h"
#include "Interface/EditTextInput.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "MiniGame/BaccaratData.h"
#include "Interface3/MiniGame/UIBaccaratMgr.h"
#include "Interface3/MiniGame/UICardGamePages.h"
#include "Text/FontClass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Returns the global model, which can be null, so callers test it before use. Nothing caches the
// pointer.
CUIBaccaratData* RoomModel() { return g_pBaccaratData; }

// Returns void, which lets the checks below refuse and leave in one statement, `return
// PostRoomLine(id)`.
void PostRoomLine(int text) { hud::ChatLine(hud::GameText(text), CUIBaccaratData::kHallChat); }

}  // namespace

// ---- table page ----

CUIGameRoom::CUIGameRoom(CUIBaccaratMgr* owner) : CUIBase(baccaratui::kPageId), m_owner(owner) {
    LoadLayout("\\Bitmaps\\Interface4\\UI\\Bakara_Game.ui");
    // Handlers and drawing code address controls by fixed index, so a layout with another count is
    // refused before any child exists. The cards, chat and overlay then stay null, which is why
    // the other methods test them.
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    m_cards = std::make_unique<CUIPlayingCard>(this);
    CUIMgr* ui = owner ? owner->GetManager() : nullptr;
    m_chat = std::make_unique<CUIRoomChat>(ui, m_x, m_y, m_width, m_height);
    m_etc = std::make_unique<CUIBaccaratEtc>(this);
    // Runs after the chat is created, because SetPosition also places the chat's rectangle.
    SetPosition(m_x, m_y);
}

CUIGameRoom::~CUIGameRoom() = default;

// Ignores the requested position: the page is centred again each time, and the chat then takes the
// rectangle of control 38, which must already have been moved.
void CUIGameRoom::SetPosition(int, int) {
    baccaratui::CentreOnScreen(*this);
    if (const CUIControlBase* box = GetControl(38); box && m_chat)
        m_chat->SetRect(box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight());
}

void CUIGameRoom::Activate() {
    CUIBase::Activate();
    // Null when the layout was refused; there is then no input to focus.
    if (!m_chat) return;
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) {
        pool->SetCurrentInput(m_chat->GetInput());
        pool->SetFocused(m_chat->GetInput());
    }
    // The prefix names the selected channel, which may have changed since the chat was
    // constructed.
    m_chat->RefreshInputPrefix();
}

void CUIGameRoom::Deactivate() {
    CUIBase::Deactivate();
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->StopAllSounds();
}

// Gives back chips that were laid out but not placed. AddChip took them from gameMoney at the
// click, so the refund must come before pendingBet is zeroed. With nothing pending, no line is
// posted.
void CUIGameRoom::CancelPendingBet() {
    CUIBaccaratData* model = RoomModel();
    if (!model) return;
    if (model->pendingBet != 0) {
        PostRoomLine(13032);
        model->gameMoney += model->pendingBet;
    }
    model->pendingBet = 0;
}

// Drops the pending amount without a refund, unlike CancelPendingBet: what AddChip took from
// gameMoney stays taken.
void CUIGameRoom::ClearPendingBet() {
    if (CUIBaccaratData* model = RoomModel()) model->pendingBet = 0;
}

void CUIGameRoom::ResetCardLayout() {
    // The phase goes back to 0 even when there are no cards to lay out.
    m_phase = 0;
    if (!m_cards) return;
    // The third value is the right edge, x plus width, not the width. A missing control yields an
    // all-zero rectangle.
    auto rect = [this](int control) {
        const CUIControlBase* box = GetControl(control);
        return box ? CUIPlayingCard::Rect{box->GetX(), box->GetY(), box->GetX() + box->GetWidth()}
                   : CUIPlayingCard::Rect{};
    };
    // The 50 pixel shift matches the one in Show, where picture 54 is drawn, so the dealer point
    // handed to the cards coincides with that picture.
    const CUIPlayingCard::Rect dealer = rect(12);
    m_cards->SetLayout(rect(11), dealer.left + 50, dealer.top, rect(13), rect(39), rect(40), rect(42), rect(43));
}

void CUIGameRoom::ReturnToChannelPage() {
    // The refund comes first, while pendingBet still holds the chips; the round is reset only
    // after the page switch.
    CancelPendingBet();
    if (m_owner) m_owner->SwitchPage(CUIBaccaratMgr::kChannel);
    if (CUIBaccaratData* model = RoomModel()) model->ResetRound();
}

// The chat gets the click first, then the controls in index order. A click that none of them takes
// is still reported as handled when it lies inside the page.
bool CUIGameRoom::OnLButtonDown() {
    if (m_chat && m_chat->OnLButtonDown()) return true;
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (GetControl(int(i))->OnLButtonDown()) return true;
    return IsMouseInRect();
}

bool CUIGameRoom::OnMouseMove() {
    // The chat's result is ignored so that the controls see the same mouse move.
    if (m_chat) m_chat->OnMouseMove();
    return cardui::MoveOverControls(*this);
}

bool CUIGameRoom::OnMouseWheel(int delta) { return m_chat && m_chat->OnMouseWheel(delta); }

void CUIGameRoom::Leave() {
    cardui::PlayClick();
    CUIBaccaratData* model = RoomModel();
    if (!model) return;
    // A bet placed this round keeps the player at the table. Chips that are merely pending do not
    // block leaving; ReturnToChannelPage refunds them.
    if (model->placedThisRound > 0) return PostRoomLine(13050);
    model->RequestLeaveTable();
}

// Moves one chip from gameMoney to the pending bet, or posts the reason for refusing and changes
// nothing. The sound plays either way.
void CUIGameRoom::AddChip(int64_t amount) {
    hud::PlayUiSound("MiniCardGame\\b_coin_click.wav");
    CUIBaccaratData* model = RoomModel();
    if (!model) return;
    if (model->leaving) return PostRoomLine(13007);
    if (model->timerMs == 0) return PostRoomLine(13034);
    // Reaching the limit exactly is allowed: with 900000 pending and a limit of 1000000, a 100000
    // chip passes and a 500000 chip is refused.
    if (model->pendingBet + amount > model->betLimit) return PostRoomLine(13009);
    if (model->gameMoney < amount) return PostRoomLine(13033);
    model->gameMoney -= amount;
    model->AddPendingBet(amount);
}

// Requests a bet of the whole pending amount on one area, given as an index into the model's
// areas. The amount must lie between a tenth of betLimit and the area's own limit, both inclusive.
void CUIGameRoom::PlaceBet(int area) {
    hud::PlayUiSound("MiniCardGame\\b_batting_01.wav");
    CUIBaccaratData* model = RoomModel();
    if (!model) return;
    if (model->leaving) return PostRoomLine(13007);
    if (model->timerMs == 0) return PostRoomLine(13034);
    if (model->pendingBet <= 0) return PostRoomLine(13045);
    if (model->pendingBet > model->areas[area].limit) return PostRoomLine(13009);
    // With a betLimit of 1000000, at least 100000 must be pending.
    if (model->pendingBet < model->betLimit / 10) return PostRoomLine(13065);
    // Set before the request, which takes no area argument.
    model->betArea = uint8_t(area);
    model->RequestPlaceBet();
}

bool CUIGameRoom::OnLButtonUp() {
    if (m_chat && m_chat->OnLButtonUp()) return true;
    int control = -1;
    // The loop ends at the first control that takes the release, so one click triggers at most one
    // action.
    for (size_t i = 0; i < GetControlCount() && control < 0; ++i)
        if (GetControl(int(i))->OnLButtonUp()) control = int(i);
    if (control < 0) return false;
    // Buttons map to their arguments by offset: control 5 adds kChips[2], 500000, and control 34
    // bets on area 1. Other controls take the click without further action.
    if (control == 1 || control == 37) Leave();
    else if (control == 2) cardui::PlayClick(), CancelPendingBet();
    else if (control >= 3 && control <= 10) AddChip(kChips[control - 3]);
    else if (control >= 33 && control <= 35) PlaceBet(control - 33);
    return true;
}

void CUIGameRoom::Update(float seconds) {
    if (m_cards) m_cards->Update(seconds);
    if (m_etc) m_etc->Update(seconds);
    if (m_chat) m_chat->Update(seconds);
}

// Draws one column per past round, oldest index leftmost, with the mark in the winner's row:
// prince on top, townsman in the middle, anything else at the bottom.
void CUIGameRoom::DrawHistory() {
    CUIBaccaratData* model = RoomModel();
    const CUIControlBase* box = GetControl(18);
    FontClass* fonts = FontClass::GetInstance();
    if (!model || !box || !m_etc) return;
    // The box is split into 50 columns and 3 rows with integer division: a width of 500 gives
    // cells of 10, so entry 7 starts 70 pixels from the left edge.
    const int cell = box->GetWidth() / 50, row = box->GetHeight() / 3;
    for (size_t i = 0; i < model->history.size(); ++i) {
        const BaccaratHistoryEntry& entry = model->history[i];
        const int line = entry.winner == CUIBaccaratData::kPrince ? 0 : entry.winner == CUIBaccaratData::kTownsman ? 1 : 2;
        const int x = box->GetX() + int(i) * cell, y = box->GetY() + line * row;
        baccaratui::DrawImage(*m_etc, 3 + line, float(x), float(y));
        if (fonts) {
            char points[16];
            std::snprintf(points, sizeof points, "%d", entry.points);
            fonts->DrawText(2, gfx::Rect{x + 2, y + 1, x + 2 + cell, y + 1 + row}, 0, 0xFFFFFFFFu, 2, 2, points);
        }
    }
}

void CUIGameRoom::DrawStacks() {
    CUIBaccaratData* model = RoomModel();
    if (!model || !m_etc) return;
    // One unit is a twentieth of the base, so a stack reaches its largest picture at about the
    // full base. It must be set before the stacks are drawn.
    m_etc->SetChipUnit(model->chipUnitBase / 20);
    // Ordered by box, not by area: controls 14 to 16 run prince, townsman, bishop, hence areas 0,
    // 2, 1. Control 17 shows the pending bet.
    const int64_t amounts[4] = {model->areas[0].total, model->areas[2].total, model->areas[1].total, model->pendingBet};
    for (int i = 0; i < 4; ++i)
        if (const CUIControlBase* box = GetControl(14 + i)) m_etc->DrawChipStack(amounts[i], box->GetX(), box->GetY());
}

void CUIGameRoom::RefreshCountdown() {
    CUIBaccaratData* model = RoomModel();
    const uint32_t timer = model ? model->timerMs : 0;
    // Whole seconds, rounded down: 65500 ms reads "01 : 05". The last 999 ms already read as zero,
    // although betting closes only when timerMs itself is 0.
    const uint32_t minutes = timer / 60000, seconds = timer / 1000 % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02u : %02u", minutes, seconds);
    cardui::SetText(*this, 29, text);
    m_countdownColour = 0xFF00FF00u;
    m_countdownDigit = 0;
    if (minutes == 0 && seconds >= 1 && seconds <= 10) {
        // Two refreshes out of three stay green; the third alternates orange and yellow. The pace
        // therefore follows how often the page is drawn, not the clock.
        if (++m_blink % 3 == 0) {
            m_countdownColour = m_flashOrange ? 0xFFFF8000u : 0xFFFFFF00u;
            m_flashOrange = !m_flashOrange;
        }
        // Second 10 blinks but has no large digit; the digits start at 9.
        if (seconds <= 9) m_countdownDigit = int(seconds);
    } else if (minutes == 0 && seconds == 0) {
        m_countdownColour = 0xFFFFFFFFu;
    }
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(29)))
        box->SetColours(m_countdownColour, m_countdownColour, m_countdownColour);
}

void CUIGameRoom::WriteTexts() {
    CUIBaccaratData* model = RoomModel();
    if (!model) return;
    // Boxes run prince, townsman, bishop; the areas prince, bishop, townsman.
    static constexpr int kAreaOfColumn[3] = {0, 2, 1};
    // Only the area totals need the column mapping; winCounts is read by column directly.
    for (int c = 0; c < 3; ++c) {
        const BaccaratAreaTotals& area = model->areas[kAreaOfColumn[c]];
        cardui::SetText(*this, 19 + c, cardui::Money(area.total));
        cardui::SetText(*this, 22 + c, cardui::Money(area.secondTotal));
        cardui::SetText(*this, 25 + c, cardui::Money(area.limit));
        char percent[32];
        // With no rounds played the percentage is 0, avoiding a division by zero. One win in four
        // rounds gives 25.
        const size_t played = model->history.size();
        std::snprintf(percent, sizeof percent, "%3.0f %%",
                      played ? double(model->winCounts[c]) / double(played) * 100.0 : 0.0);
        cardui::SetText(*this, 30 + c, percent);
    }
    cardui::SetText(*this, 28, cardui::Money(model->pendingBet));
    cardui::SetText(*this, 36, cardui::Money(model->gameMoney));
    cardui::SetText(*this, 41, cardui::Money(model->shownAmount));
    RefreshCountdown();
    if (m_countdownDigit && m_etc) m_etc->DrawCountdownDigit(m_countdownDigit);
}

void CUIGameRoom::Show() {
    if (!IsOpenable()) return;
    // Calls run from background to foreground: layout pictures, controls, chat, history, stacks,
    // cards, and the overlay's banners last.
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (size_t i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(int(i)));
    if (m_chat) m_chat->Show();
    DrawHistory();
    DrawStacks();
    if (m_cards) {
        if (const CUIControlBase* dealer = GetControl(12))
            baccaratui::DrawImage(*m_cards, 54, float(dealer->GetX() + 50), float(dealer->GetY()));
        m_cards->DrawPhase(m_phase);
    }
    WriteTexts();
    if (m_etc) m_etc->Show();
}

// ---- overlay ----

CUIBaccaratEtc::CUIBaccaratEtc(CUIGameRoom* owner) : CUIBase(baccaratui::kPageId), m_owner(owner) {
    LoadLayout("\\Bitmaps\\Interface4\\UI\\Bakara_Etc.ui");
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    // Read only after the count check, which guarantees that control 0 exists. This width is the
    // step between chips of every kind.
    m_chipWidth = float(GetControl(0)->GetWidth());
}

void CUIBaccaratEtc::ShowBanner(int kind) {
    if (kind < 0 || kind > 6) return;
    m_banners[kind] = 1;
    // Showing a banner that is already on restarts its time.
    m_bannerAge[kind] = 0.0f;
}

void CUIBaccaratEtc::ClearBanner(int kind) {
    if (kind < 0 || kind > 6) return;
    m_banners[kind] = 0;
    m_bannerAge[kind] = 0.0f;
}

// Only stores the frame time; Show adds it to the banner ages.
void CUIBaccaratEtc::Update(float seconds) { m_elapsed = seconds; }

// Picks a stack of at most three chips from a table indexed by whole units. With a unit of 50000,
// 250000 gives index 5: a middle chip, then a small one.
std::vector<int> CUIBaccaratEtc::ChipKinds(int64_t amount) const {
    // Without a unit (no channel chosen) there is nothing to count in.
    if (amount < 0 || m_chipUnit <= 0) return {};
    // Capped at 20, the last table index, so larger amounts share the biggest stack.
    const int64_t n = std::min<int64_t>(20, amount / m_chipUnit);
    static const std::vector<int> kStacks[21] = {
        {0},       {0},       {0, 0},    {0, 0, 0}, {1},       {1, 0},    {1, 0, 0}, {1, 1},    {1, 1, 0},
        {1, 1, 1}, {2},       {2, 0},    {2, 0, 0}, {2, 1},    {2, 1, 0}, {2, 1, 1}, {2, 2},    {2, 2, 0},
        {2, 2, 1}, {2, 2, 2}, {2, 2, 2}};
    // Zero draws nothing, but a positive amount below one unit still shows one small chip through
    // index 0.
    if (n <= 1 && amount == 0) return {};
    return kStacks[n];
}

void CUIBaccaratEtc::DrawChipStack(int64_t amount, int x, int y) {
    float at = float(x);
    for (int kind : ChipKinds(amount)) {
        baccaratui::DrawImage(*this, kind, std::round(at), float(y));
        at += m_chipWidth;
    }
}

void CUIBaccaratEtc::DrawHandPoints() {
    CUIBaccaratData* model = RoomModel();
    if (!model || !m_owner) return;
    int x = 0, y = 0;
    // Both hands are placed from the centre of picture 12, whichever digit is drawn, then shifted
    // 90 pixels to either side and 200 up.
    baccaratui::CentreOf(*m_owner, *this, 12, x, y);
    // Points 1 to 9 use pictures 13 to 21, 0 uses 22 and 10 uses 12; 7 gives picture 19. Any other
    // value gives -1 and draws nothing.
    auto image = [](int points) { return points == 0 ? 22 : points >= 1 && points <= 9 ? 12 + points : points == 10 ? 12 : -1; };
    if (int i = image(model->cards.princePoints); i >= 0) baccaratui::DrawImage(*this, i, float(x - 90), float(y - 200), 255);
    if (int i = image(model->cards.bishopPoints); i >= 0) baccaratui::DrawImage(*this, i, float(x + 90), float(y - 200), 255);
}

void CUIBaccaratEtc::DrawCountdownDigit(int digit) {
    if (!m_owner || digit < 1 || digit > 9) return;
    int x = 0, y = 0;
    // Digits 1 to 9 are pictures 29 to 37.
    baccaratui::CentreOf(*m_owner, *this, 28 + digit, x, y);
    baccaratui::DrawImage(*this, 28 + digit, float(x), float(y));
}

void CUIBaccaratEtc::Show() {
    if (!m_owner || !IsOpenable()) return;
    // Banner kinds: 0 start, 1 prince, 2 bishop, 3 townsman, 4 you win, 5 you lose, 6 waiting.
    static constexpr int kImages[7] = {11, 6, 7, 8, 9, 10, 38};
    for (int kind = 0; kind < 7; ++kind) {
        if (!m_banners[kind]) continue;
        // Kind 6 does not age and stays until ClearBanner is called. The others disappear once
        // their age exceeds kBannerSeconds.
        if (kind < 6) {
            m_bannerAge[kind] += m_elapsed;
            if (m_bannerAge[kind] > kBannerSeconds) {
                ClearBanner(kind);
                continue;
            }
        }
        int x = 0, y = 0;
        baccaratui::CentreOf(*m_owner, *this, kImages[kind], x, y);
        baccaratui::DrawImage(*this, kImages[kind], float(x), float(y));
    }
}

// ---- room chat ----

CUIRoomChat::CUIRoomChat(CUIMgr* manager, int x, int y, int width, int height)
    : CUICardGameRoomChat(manager, kWindowId, kBaccaratChat, x, y, width, height) {
    // Inside the constructor this virtual call resolves to this class's own version.
    RefreshInputPrefix();
}

void CUIRoomChat::AddChatText(short type, const std::string& text, int style, const uint8_t*, CChattingLinkInfo*, int) {
    // Other message types are dropped here, so the table's chat shows only whispers and baccarat
    // lines.
    if (type != kWhisper && type != kBaccaratChat) return;
    // The newest line in view: the round's outcome came below the last row, never seen.
    AddLine(text, style);
}

void CUIRoomChat::RefreshInputPrefix() {
    CUIBaccaratData* model = RoomModel();
    if (!model || !GetInput()) return;
    // A channel named "A" gives the prefix "[A]:".
    GetInput()->SetPrefixText(("[" + model->GetChannel(model->selectedChannel).name + "]:").c_str());
}

// The baccarat chat keeps its one type: no whisper or slash switching in its input.
bool CUIRoomChat::OnEditControlKey(int) { return false; }
