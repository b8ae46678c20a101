// The card machinery of the three tables and the tables themselves: layouts, click tables, deals,
// choices and exchanges.
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/MiniGame/CardGameManager.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "Interface3/MiniGame/UICardGameChats.h"
#include "Interface3/MiniGame/UICardGamePlay.h"
#include "platform/Clock.h"

#include <cstdio>

namespace {

// Stays silent when no sound system exists, so callers need no check of their own.
void PlayVoice(const char* name) {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name, false, 0.0f);
}

// Walks the single bits up to mask and counts those set in both values: 13 with mask 15 gives 3.
// Bits outside the mask are ignored, which bounds the result.
int BitsOf(int flags, int mask) {
    int n = 0;
    for (int bit = 1; bit <= mask; bit <<= 1)
        if (flags & bit & mask) ++n;
    return n;
}

}  // namespace

// ---- the card machinery ----

CUICardTablePlay::CUICardTablePlay(CUICardGame* owner, CCardGameRule* attached, const CardTableLayout& layout)
    : CUICardGamePlay(owner, attached) {
    // Only the address is kept, so the layout must outlive this window. It is set before the build
    // because the slot lookups read it, and it stays set when the build fails and the hints, card
    // positions and room chat are skipped.
    m_layout = &layout;
    if (!BuildFromLayout(layout)) return;
    for (int n = 0; n < 5; ++n)
        if (CUIControlBase* hint = GetControl(layout.hints[n])) hint->SetVisible(false);
    lastTick = prevTick = plat::TickCount();
    ResetCardPositions();
    CreateRoomChat();
}

CUICardTablePlay::~CUICardTablePlay() { DestroyRoomChat(); }

// Both indexes are checked before the table is read, and a control that is not a box counts as
// missing. Callers may pass the null result straight to Corner.
CUIControlBase* CUICardTablePlay::Slot(int position, int card) const {
    if (!m_layout || position < 0 || position >= kSeats || card < 0 || card >= CardCount()) return nullptr;
    CUIControlBase* c = GetControl(m_layout->slots[position][card]);
    return c && c->GetType() == CUIControlBase::kBox ? c : nullptr;
}

CUIControlBase* CUICardTablePlay::ChoiceButton(int card) const {
    if (!m_layout || card < 0 || card >= CardCount()) return nullptr;
    CUIControlBase* c = GetControl(m_layout->choiceButtons[card]);
    return c && c->GetType() == CUIControlBase::kButton ? c : nullptr;
}

// Leaves x and y untouched for a null control, so the caller's own value stands: the deck falls
// back to 0, 0 and a card keeps its previous target.
void CUICardTablePlay::Corner(const CUIControlBase* control, int& x, int& y) const {
    if (control) x = control->GetX(), y = control->GetY();
}

// Without a player entity the id is 0, which is a special value: AnimateExchange takes it as
// position 0, and this class's ShowExchange takes it as a request to clear the exchange display.
CardPlayerKey CUICardTablePlay::LocalPlayer() const {
    return CardPlayerKey{g_pPlayerEntity ? g_pPlayerEntity->GetId() : 0u, rule ? rule->GetGameNumber() : 0u};
}

// Changes the target alone. AnimateCards draws a landed card at its target, so a card at position
// 0 jumps up or down on the next frame without a flight.
void CUICardTablePlay::CardTarget(int card, bool raised) {
    CardMotion& m = cards[card][0];
    Corner(raised ? ChoiceButton(card) : Slot(0, card), m.targetX, m.targetY);
}

// The base class gets the press first, then the controls in index order until one takes it.
bool CUICardTablePlay::OnLButtonDown() {
    if (CUICardGamePlay::OnLButtonDown()) return true;
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (GetControl(int(i))->OnLButtonDown()) return true;
    return false;
}

bool CUICardTablePlay::OnLButtonUp() {
    if (CUICardGamePlay::OnLButtonUp()) return true;
    const int control = ClickedControl();
    if (control < 0) return false;
    // The result of Click is dropped on purpose of the flow: a released control counts as handled
    // even when no action here belongs to it.
    Click(control);
    return true;
}

bool CUICardTablePlay::OnMouseMove() {
    if (CUICardGamePlay::OnMouseMove()) return true;
    // Unlike a press, a move goes to every control without an early exit, so one that the cursor
    // has just left hears of it too.
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    return HitTest();
}

// Compares the control index with the layout's tables from top to bottom, and the first match
// wins. The comma expressions run the action and then yield true. The layout is used without a
// null check, relying on the constructor having set it.
bool CUICardTablePlay::Click(int control) {
    const CardTableLayout& l = *m_layout;
    for (int a = 0; a < kBetActions; ++a)
        if (control == l.roles[kBetButton + a]) return OnBetButton(a), true;
    // The four buttons pass 1 to 4, not their index.
    for (int b = 0; b < 4; ++b)
        if (control == l.roles[kBanishButton + b]) return AskBanish(b + 1), true;
    for (int k = 0; k < CardCount(); ++k)
        if (control == l.choiceButtons[k]) return ToggleCardChoice(k), true;
    if (control == l.roles[kAutoBetButton]) return ToggleAutoBet(), true;
    if (control == l.roles[kReserveButton]) return ToggleReserveLeave(), true;
    if (control == l.roles[kConfirmButton]) return ConfirmCardChoice(true), true;
    if (control == l.roles[kPassButton]) return ConfirmCardChoice(false), true;
    if (control == l.roles[kChatNoticeButton] && controls[kChatNoticeButton]) return OpenOneToOneChat(), true;
    return false;
}

void CUICardTablePlay::Update(float seconds) {
    CUICardGamePlay::Update(seconds);
    if (pendingEvent) {
        // Cleared first, so an event stored by TakeSeatEvent is played once.
        pendingEvent = 0;
        AnimateExchange(seatEvent, seatEventKey);
        allAtOnce = 1;
    }
    // OpenCardChoice sets choiceOpen, which keeps this from firing on each update. Code that ends
    // a choice has to clear choiceAllowed as well, or the next update would open the choice again.
    if (choiceAllowed && !choiceOpen) OpenCardChoice(selectedMark);
}

void CUICardTablePlay::Show() {
    CUICardGamePlay::Show();
    // This both moves and draws the cards. It comes before the marks, bets and results so that
    // they are painted over the cards, and the question box comes last to lie on top.
    AdvanceCardAnimation();
    DrawExchangeMarks();
    DrawBetActions();
    DrawThinkingBubble();
    ShowTurnTimer();
    DrawSeatResults();
    // ShowSubMode keeps stageCount within 0 to 3, which selects sprites 58 to 61.
    if (stageLabelOn && m_layout)
        if (const CUIControlBase* box = GetControl(m_layout->stageLabel))
            DrawSprite(box->GetX(), box->GetY(), 58 + stageCount);
    if (question) question->Show();
}

void CUICardTablePlay::Deactivate() {
    CUICardGamePlay::Deactivate();
    // The hints are numbered 1 to 5, so 255 matches none and hides them all.
    ShowExchangeHint(255);
}

void CUICardTablePlay::CenterOnScreen() {
    CUICardGamePlay::CenterOnScreen();
    // The room chat holds its own rectangle and does not follow the window, so it is placed again
    // once the base class has moved the controls.
    if (const CUIControlBase* box = GetControl(2); box && roomChat)
        roomChat->SetRect(box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight());
}

// Leaves roomChat null when the game, its manager or a box at control 2 is missing, which is why
// CenterOnScreen tests the pointer.
void CUICardTablePlay::CreateRoomChat() {
    CUIControlBase* box = GetControl(2);
    if (!game || !game->GetManager() || !box || box->GetType() != CUIControlBase::kBox) return;
    roomChat = std::make_unique<CUICardGameRoomChat>(game->GetManager(), box->GetX(), box->GetY(), box->GetWidth(),
                                                     box->GetHeight());
    roomChat->SetChatType(CUICardGameRoomChat::kCardChat);
}

// Puts each card on its slot as already landed, with current and target equal and the flight time
// used up. StartDeal is the counterpart that sends the cards out from the deck.
void CUICardTablePlay::ResetCardPositions() {
    if (game) {
        for (int k = 0; k < CardCount(); ++k)
            for (int p = 0; p < kSeats; ++p) {
                const CUIControlBase* slot = Slot(p, k);
                if (!slot) continue;
                CardMotion& m = cards[k][p];
                Corner(slot, m.targetX, m.targetY);
                m.currentX = m.targetX, m.currentY = m.targetY;
                m.arrived = 1;
                m.elapsed = kFlight;
            }
    }
    // Minus one marks a position as unknown until AnimateCards asks the rule again.
    if (rule)
        for (int& p : seatOrderPosition) p = -1;
    lastTick = prevTick = 0;
    stepTime = 0.0f;
}

// Targets are the slots and the current places are the deck; clearing arrived is what makes
// AnimateCards fly a card instead of drawing it in place.
void CUICardTablePlay::StartDeal() {
    if (game) {
        int deckX = 0, deckY = 0;
        Corner(controls[kDeck], deckX, deckY);
        for (int k = 0; k < CardCount(); ++k)
            for (int p = 0; p < kSeats; ++p) {
                CardMotion& m = cards[k][p];
                Corner(Slot(p, k), m.targetX, m.targetY);
                m.currentX = deckX, m.currentY = deckY;
                m.arrived = 0;
                m.elapsed = 0.0f;
            }
    }
    if (rule)
        for (int& p : seatOrderPosition) p = -1;
    lastTick = prevTick = 0;
    stepTime = 0.0f;
}

void CUICardTablePlay::AdvanceCardAnimation() {
    const uint32_t now = plat::TickCount();
    tickDelta = now - prevTick;
    lastTick = prevTick = now;
    // Converts the milliseconds since the last frame into flight units, so the speed depends on
    // elapsed time and not on the frame rate.
    stepTime = float(tickDelta) * kFlightUnitsPerMs;
    AnimateCards();
    tickDelta = 0;
}

// Goes through the seats by seat number and through all cards of one seat before the next. While
// allAtOnce is 0 it returns at the first card still in flight, so later cards are neither drawn
// nor moved until that one lands, which deals them one by one.
void CUICardTablePlay::AnimateCards() {
    if (!rule) return;
    for (int n = 0; n < kSeats; ++n) seatOrderPosition[n] = rule->GetPositionOfSeatNumber(n);
    for (int n = 0; n < kSeats; ++n) {
        const int p = seatOrderPosition[n];
        if (p < 0 || p >= kSeats) continue;
        for (int k = 0; k < CardCount(); ++k) {
            const int code = rule->GetCardCode(p, k);
            // A missing card is skipped before the flight test, so it cannot hold up the cards
            // behind it.
            if (code <= 0) continue;
            CardMotion& m = cards[k][p];
            if (!m.arrived) {
                PlayVoice(kDealVoice);
                // Drawn before the move, so the frame shows the place reached by the previous
                // step.
                DrawCardFace(m.currentX, m.currentY, code);
                MoveCard(m, stepTime, kFlight);
                if (!allAtOnce) return;
            } else {
                DrawCardFace(m.targetX, m.targetY, code);
            }
        }
    }
}

// Touches the per-card flags alone; chosenBits, chosenCard and anyChosen are separate and have to
// be cleared by the caller.
void CUICardTablePlay::SetAllCardsChosen(int value) {
    for (uint8_t& c : chosen) c = uint8_t(value);
}

// Keeps the choice in two forms, a flag per card and one bit per card in chosenBits. Choosing
// cards 0 and 2 gives 1 + 4 = 5, and toggling card 0 again leaves 4. The rule receives the bits
// after each change.
void CUICardTablePlay::ToggleCardChoice(int card) {
    if (!gameInProgress || card < 0 || card >= CardCount()) return;
    chosen[card] = chosen[card] ? 0 : 1;
    anyChosen = 0;
    for (int k = 0; k < CardCount(); ++k) anyChosen |= chosen[k];
    if (chosen[card]) chosenBits = uint8_t(chosenBits | 1 << card);
    else chosenBits = uint8_t(chosenBits & ~(1 << card));
    CardTarget(card, chosen[card] != 0);
    if (rule) rule->choiceMirror = chosenBits;
}

// Earlier chosenBits are kept and copied to the rule. Stages 1 to 3 have a voice, and another
// stage opens the choice silently.
void CUICardTablePlay::OpenCardChoice(int stage) {
    choiceOpen = 1;
    choiceMode = 1;
    exchangeFlags = 0;
    if (rule) rule->choiceMirror = chosenBits;
    if (stage == 1) PlayVoice("MiniCardGame\\card_b\\card_b_nc_2.wav");
    else if (stage == 2) PlayVoice("MiniCardGame\\card_b\\card_b_ac_2.wav");
    else if (stage == 3) PlayVoice("MiniCardGame\\card_b\\card_b_mc_2.wav");
}

// Bit k of flags stands for card k, so 5 sends cards 0 and 2 out from the deck again. With flags 0
// no card moves, yet ShowExchange still runs and reports a pass.
void CUICardTablePlay::AnimateExchange(int flags, const CardPlayerKey& player) {
    exchangeFlags = uint8_t(flags);
    exchangePlayer = player;
    // Id 0 maps to position 0 without asking the rule. A player the rule cannot place gives -1,
    // and then neither the flight nor the display is started.
    const int position = player.entityId == 0 ? 0 : rule ? rule->FindPosition(player) : -1;
    if (position < 0 || position >= kSeats) return;
    if (game) {
        int deckX = 0, deckY = 0;
        Corner(controls[kDeck], deckX, deckY);
        for (int k = 0; k < CardCount(); ++k) {
            if (!(flags & 1 << k)) continue;
            CardMotion& m = cards[k][position];
            // Resets the target to the slot, since CardTarget may have left it at the raised place
            // of a chosen card.
            Corner(Slot(position, k), m.targetX, m.targetY);
            m.currentX = deckX, m.currentY = deckY;
            m.arrived = 0;
            m.elapsed = 0.0f;
        }
    }
    ShowExchange(flags, player);
}

void CUICardTablePlay::ShowExchange(int flags, const CardPlayerKey& player) {
    // An id of 0 clears counts, marks and texts for all positions and returns without a voice or a
    // timer call.
    if (player.entityId == 0) {
        for (int p = 0; p < kSeats; ++p) {
            exchangeCount[p] = 0;
            exchangeMark[p] = -1;
            for (int i = 0; i < 3; ++i)
                if (auto* text = dynamic_cast<CUIControlTextBox*>(GetControl(m_layout ? m_layout->countTexts[p][i] : -1)))
                    text->SetText(hud::GameText(19361 + i));
        }
        return;
    }
    static const char* const kVoices[5] = {"card_all_pass.wav", "card_all_one.wav", "card_all_two.wav",
                                           "card_all_three.wav", "card_all_box.wav"};
    // Mask 15 limits the count to 0 through 4, which keeps the index inside the five voices.
    const int n = BitsOf(flags, 15);
    PlayVoice((std::string("MiniCardGame\\card_all\\") + kVoices[n]).c_str());
    if (rule) {
        const CardSeat* own = rule->SeatAt(0);
        // When the seat at position 0 is in state 1, the voice has been played but marks, counts
        // and timer stay as they are.
        if (own && own->state == 1) return;
    }
    const int position = rule ? rule->FindPosition(player) : -1;
    if (position >= 0 && position < kSeats) {
        int& count = exchangeCount[position];
        // There are three text fields per position, filled from left to right. From the fourth
        // exchange on no text is written, while the mark and the count still change.
        if (count < 3)
            if (auto* text = dynamic_cast<CUIControlTextBox*>(GetControl(m_layout ? m_layout->countTexts[position][count] : -1)))
                text->SetText(std::to_string(n));
        exchangeMark[position] = n;
        ++count;
    }
    if (rule) rule->StartSeatTimer(CardPlayerKey{0xFFFFFFFFu, 0xFFFFFFFFu});
}

// Takes a number from 1 to 5 and shows that hint alone; a value outside the range hides all five.
void CUICardTablePlay::ShowExchangeHint(int n) {
    if (!m_layout) return;
    for (int i = 0; i < 5; ++i)
        if (CUIControlBase* hint = GetControl(m_layout->hints[i])) hint->SetVisible(n == i + 1);
}

// Ends the choice on this side without sending anything. Clearing choiceAllowed stops Update from
// opening it again, and flags of 0 show the local player as passing.
void CUICardTablePlay::LeaveChoice() {
    choiceOpen = 0;
    choiceMode = 0;
    choiceAllowed = 0;
    ShowExchangeHint(255);
    ShowExchange(0, LocalPlayer());
}

// Stores the event for the next Update instead of playing it here. There is room for one, so a
// second call before that update replaces the first.
void CUICardTablePlay::TakeSeatEvent(int value, uint32_t entityId, uint32_t gameNumber) {
    seatEvent = value;
    seatEventKey = CardPlayerKey{entityId, gameNumber};
    pendingEvent = 1;
}

void CUICardTablePlay::ResetDealLayout() {
    StartDeal();
    // Set back to 0 because an exchange leaves it at 1, and the new deal would then fly all cards
    // together.
    allAtOnce = 0;
}

// Clears the flags and the bits together, since ToggleCardChoice builds on both, and resets the
// exchange counter from which ShowSubMode derives the stage.
void CUICardTablePlay::ClearChoiceAndExchange() {
    SetAllCardsChosen(0);
    chosenBits = 0;
    anyChosen = 0;
    choiceAllowed = 0;
    choiceOpen = 0;
    choiceMode = 0;
    exchangeCounter = 0;
    stageLabelOn = 0;
    ShowExchangeHint(255);
}

void CUICardTablePlay::ActivateTable(int gameKind) {
    CUICardGamePlay::Activate();
    // The name cards is the manager here and hides the member array of card motions. Without a
    // manager the rule given earlier stays in use.
    if (CCardGameManager* cards = game ? game->GetCardGameManager() : nullptr) rule = cards->GetRule(gameKind);
    // Comes after the lookup so that the window is attached to the rule of this game kind.
    if (rule) rule->AttachPlayWindow(this);
    ResetCardPositions();
    for (int p = 0; p < kSeats; ++p) SetSeatStatusText(p, ""), ShowSeatBet(p, -1);
    SetAllCardsChosen(0);
    ClearExchangeMarks();
    ClearSeatResults();
}

// ---- the four-card and three-card tables ----

CUIBadugiPokerPlay::CUIBadugiPokerPlay(CUICardGame* owner, CCardGameRule* attached)
    : CUIBadugiPokerPlay(owner, attached, BadugiTableLayout(), 2) {}

// The game kind is kept for Activate, which fetches the rule by it: 2 for the plain table and 3
// for the derived one.
CUIBadugiPokerPlay::CUIBadugiPokerPlay(CUICardGame* owner, CCardGameRule* attached, const CardTableLayout& layout,
                                       int gameKind)
    : CUICardTablePlay(owner, attached, layout), m_gameKind(gameKind) {}

CUI20BadugiPokerPlay::CUI20BadugiPokerPlay(CUICardGame* owner, CCardGameRule* attached)
    : CUIBadugiPokerPlay(owner, attached, TwentyBadugiTableLayout(), 3) {}

void CUIBadugiPokerPlay::Activate() {
    ActivateTable(m_gameKind);
    ShowExchangeHint(255);
    // The empty key has id 0, so this clears the exchange display instead of showing a pass.
    ShowExchange(0, CardPlayerKey{});
}

void CUIBadugiPokerPlay::ShowOwnHand() {
    if (!rule) return;
    std::string text;
    // A negative result leaves the previous status text standing.
    if (rule->MakeHandText(0, text, false) >= 0) SetSeatStatusText(0, text);
}

// Handles both buttons: confirm sends the chosen bits, pass sends 0. The exchange is shown at
// once, without waiting for a reply, and a call outside an open choice does nothing.
void CUIBadugiPokerPlay::ConfirmCardChoice(bool confirm) {
    if (!choiceMode) return;
    CCardGameManager* cards = game ? game->GetCardGameManager() : nullptr;
    if (confirm) {
        // Confirming with no card chosen keeps the choice open; giving up the exchange goes
        // through the pass button.
        if (chosenBits == 0) return;
        const uint8_t bits = chosenBits;
        AnimateExchange(bits, LocalPlayer());
        // Lets the exchanged cards fly together; otherwise AnimateCards would stop at the first
        // one.
        allAtOnce = 1;
        if (cards) cards->SendCardChoice(bits);
        choiceOpen = 0;
        chosenBits = 0;
        SetAllCardsChosen(0);
    } else {
        AnimateExchange(0, LocalPlayer());
        allAtOnce = 1;
        if (cards) cards->SendCardChoice(0);
        choiceOpen = 0;
    }
    // Must be cleared along with choiceOpen, because Update opens a choice whenever it is allowed
    // and not open.
    choiceAllowed = 0;
    choiceMode = 0;
    ShowExchangeHint(255);
}

void CUIBadugiPokerPlay::ShowSubMode(int subMode) {
    shownSubMode = subMode;
    // Limits the counter to 0 through 3. A counter of 5 gives stage 3, hint 4 and sprite 61.
    stageCount = exchangeCounter < 0 ? 0 : exchangeCounter > 3 ? 3 : exchangeCounter;
    stageLabelOn = 1;
    ShowExchangeHint(stageCount + 1);
}

// ---- the two-card table ----

CUISutdaPlay::CUISutdaPlay(CUICardGame* owner, CCardGameRule* attached)
    : CUICardTablePlay(owner, attached, SutdaTableLayout()) {
    for (int i = 0; i < kHandButtons; ++i) {
        CUIControlBase* c = GetControl(kFirstHandButton + i);
        // A control of another type is stored as null, so Update and ShowHandButton test the
        // pointer before using it.
        handButtons[i] = c && c->GetType() == CUIControlBase::kButton ? c : nullptr;
    }
    ClearHandButtons();
}

// Calls the shared base directly and repeats the control loop, because the loop in
// CUICardTablePlay would also offer the press to the hand buttons, which here only display the
// hand.
bool CUISutdaPlay::OnLButtonDown() {
    if (CUICardGamePlay::OnLButtonDown()) return true;
    for (size_t i = 0; i < GetControlCount(); ++i) {
        if (int(i) >= kFirstHandButton && int(i) < kFirstHandButton + kHandButtons) continue;
        if (GetControl(int(i))->OnLButtonDown()) return true;
    }
    return false;
}

bool CUISutdaPlay::OnLButtonUp() {
    if (CUICardGamePlay::OnLButtonUp()) return true;
    for (size_t i = 0; i < GetControlCount(); ++i) {
        if (int(i) >= kFirstHandButton && int(i) < kFirstHandButton + kHandButtons) continue;
        // The release goes to each control in turn, and the first to accept it supplies the index
        // for Click.
        if (GetControl(int(i))->OnLButtonUp()) {
            Click(int(i));
            return true;
        }
    }
    return false;
}

bool CUISutdaPlay::OnMouseMove() {
    if (CUICardGamePlay::OnMouseMove()) return true;
    for (size_t i = 0; i < GetControlCount(); ++i) {
        if (int(i) >= kFirstHandButton && int(i) < kFirstHandButton + kHandButtons) continue;
        GetControl(int(i))->OnMouseMove();
    }
    return HitTest();
}

bool CUISutdaPlay::Click(int control) { return CUICardTablePlay::Click(control); }

void CUISutdaPlay::Update(float seconds) {
    CUICardTablePlay::Update(seconds);
    // ShowHandButton merely records the index; the button is lit here and again on each update,
    // until ClearHandButtons sets the index to -1.
    if (handHighlight >= 0 && handButtons[handHighlight]) SetControlState(handButtons[handHighlight], true, 0);
}

void CUISutdaPlay::Activate() {
    ActivateTable(1);
    ShowAutoBetButton(false);
    ClearHandButtons();
}

void CUISutdaPlay::ShowAutoBetButton(bool on) { SetControlState(controls[kAutoBetButton], on, 1); }

void CUISutdaPlay::ClearHandButtons() {
    for (CUIControlBase* b : handButtons) SetControlState(b, false, 0);
    handHighlight = -1;
}

// Maps hand codes 1 to 24 onto buttons 0 to 21, with two pairs sharing a button: 1 and 2 give 0,
// 20 and 21 give 18. Between them 3 gives 1 and 19 gives 17, and after them 22 gives 19 and 24
// gives 21.
int CUISutdaPlay::HandButtonOf(int code) {
    if (code < 1 || code > 24) return -1;
    if (code <= 2) return 0;
    if (code <= 19) return code - 2;
    if (code <= 21) return 18;
    return code - 3;
}

void CUISutdaPlay::ShowHandButton(int code) {
    // Cleared first, so a code without a button leaves no highlight from the previous hand.
    ClearHandButtons();
    const int index = HandButtonOf(code);
    if (index >= 0 && handButtons[index]) handHighlight = index;
}

void CUISutdaPlay::ShowOwnHand() {
    if (!rule) return;
    std::string text;
    const int code = rule->MakeHandText(0, text, true);
    // Limits the status text to 63 bytes.
    if (text.size() > 63) text.resize(63);
    // Unlike the four-card version, a hand without a valid code wipes the old text and the
    // highlight.
    if (code <= 0) {
        SetSeatStatusText(0, "");
        ClearHandButtons();
    } else {
        SetSeatStatusText(0, text);
        ShowHandButton(code);
    }
}

// At most one of the two cards can be chosen, so choosing one drops the other. chosenCard is the
// card number plus one, or 0 for none: with card 0 chosen, toggling card 1 leaves chosenCard at 2.
void CUISutdaPlay::ToggleCardChoice(int card) {
    if (!gameInProgress || card < 0 || card > 1) return;
    if (!chosen[card]) chosen[card] = 1, chosen[1 - card] = 0;
    else chosen[card] = 0;
    anyChosen = chosen[0] | chosen[1];
    chosenCard = 0;
    // Both cards go down before the chosen one is raised, which also lowers a card that has just
    // been replaced.
    CardTarget(0, false);
    CardTarget(1, false);
    if (chosen[card]) {
        chosenCard = uint8_t(card + 1);
        CardTarget(card, true);
    }
    if (rule) rule->choiceMirror = chosenCard;
}

// The stage makes no difference here and no voice is played.
void CUISutdaPlay::OpenCardChoice(int stage) {
    (void)stage;
    choiceOpen = 1;
    choiceMode = 1;
    chosen[0] = chosen[1] = 0;
    exchangeFlags = 0;
    if (rule) rule->choiceMirror = chosenCard;
}

// The value 1 or 2 serves twice: it is sent as the card number plus one, and AnimateExchange reads
// it as a bit mask, where 1 is card 0 and 2 is card 1. A pass sends 0, and confirming without a
// card keeps the choice open.
void CUISutdaPlay::ConfirmCardChoice(bool confirm) {
    if (!choiceOpen) return;
    CCardGameManager* cards = game ? game->GetCardGameManager() : nullptr;
    if (confirm) {
        if (chosenCard == 0) return;
        const uint8_t value = chosenCard;
        if (cards) cards->SendCardChoice(value);
        AnimateExchange(value, LocalPlayer());
        chosen[0] = chosen[1] = 0;
        chosenCard = 0;
    } else {
        if (cards) cards->SendCardChoice(0);
        AnimateExchange(0, LocalPlayer());
    }
    allAtOnce = 1;
    choiceOpen = 0;
    choiceMode = 0;
    choiceAllowed = 0;
}

// Replaces the base version: the count covers two cards, no text fields are written and an id of 0
// gets no clearing path. A count of 0 or 1 has a voice, 2 is silent.
void CUISutdaPlay::ShowExchange(int flags, const CardPlayerKey& player) {
    const int n = BitsOf(flags, 3);
    const int position = rule ? rule->FindPosition(player) : -1;
    if (position >= 0 && position < kSeats) exchangeMark[position] = n;
    if (n == 0) PlayVoice("MiniCardGame\\card_all\\card_all_pass.wav");
    else if (n == 1) PlayVoice("MiniCardGame\\card_all\\card_all_exchange.wav");
    if (rule) rule->StartSeatTimer(CardPlayerKey{0xFFFFFFFFu, 0xFFFFFFFFu});
}

void CUISutdaPlay::ShowSubMode(int value) {
    // Zero opens nothing; another value starts the choice.
    if (value) OpenCardChoice(value);
}

void CUISutdaPlay::ClearChoiceState() {
    SetAllCardsChosen(0);
    chosenCard = 0;
    choiceOpen = 0;
    choiceMode = 0;
    choiceAllowed = 0;
}
