/*
 * Keeps one table in two views: the seats by their fixed index, and a turn order that is the same
 * seats rotated so that position 0 is the local player. Messages name players by key; the handlers
 * turn the key into a seat or position, change the state and then update the play window, skipping
 * that when none is attached. The turn order holds copies of keys, so it has to be rebuilt after
 * seats change and before anything walks positions. A round runs from OnReady through OnGameStart,
 * the dealing, and pairs of OnTurn and OnBetBroadcast, to the results.
 */
#include "Interface3/MiniGame/CardGameRule.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface3/MiniGame/CardGameManager.h"
#include "Interface3/MiniGame/UICardGamePages.h"
#include "Interface3/MiniGame/UICardGamePlay.h"
#include "Network/WorldMessageKit.h"
#include "utility/CheckedMath.h"

#include <cstdio>

namespace {

// "Mira (no. 79) sat down.": the seat's player, then the text.
std::string CardSeatLine(const CardSeat& seat, int text, const char* end = "") {
    return cardui::PlayerName(seat.key.gameNumber, seat.name) + " " + worldmsg::Text(text) + end;
}

}  // namespace


// Without a player entity the id is 0, which the find functions treat as nobody, so the local
// player then counts as not seated.
CardPlayerKey CCardGameRule::LocalKey() const {
    return CardPlayerKey{g_pPlayerEntity ? g_pPlayerEntity->GetId() : 0u, m_gameNumber};
}

// Also takes the -1 of FindPosition and gives null for it, so callers can chain the two without a
// check. Occupancy is read from the seat itself, so an order entry whose player has since left
// gives null too.
CardSeat* CCardGameRule::SeatAt(int position) {
    if (position < 0 || position >= turnCount) return nullptr;
    const int seat = turnOrder[position].seat;
    return seat >= 0 && seat < kSeats && seats[seat].key.entityId != 0 ? &seats[seat] : nullptr;
}

const CardSeat* CCardGameRule::SeatAt(int position) const { return const_cast<CCardGameRule*>(this)->SeatAt(position); }

int CCardGameRule::FindSeatIndex(const CardPlayerKey& key) const {
    if (key.entityId == 0) return -1;
    for (int s = 0; s < kSeats; ++s)
        if (seats[s].key == key) return s;
    return -1;
}

// Searches the keys copied by the last BuildTurnOrder, not the seats, so its answer is as old as
// that order.
int CCardGameRule::FindPosition(const CardPlayerKey& key) const {
    if (key.entityId == 0) return -1;
    for (int p = 0; p < turnCount; ++p)
        if (turnOrder[p].key == key) return p;
    return -1;
}

std::string CCardGameRule::FindSeatName(const CardPlayerKey& key) const {
    const int s = FindSeatIndex(key);
    return s < 0 ? std::string() : seats[s].name;
}

CardResult* CCardGameRule::FindResultRecord(const CardPlayerKey& key) {
    for (CardResult& r : results)
        if (key.entityId != 0 && r.key == key) return &r;
    return nullptr;
}

int CCardGameRule::GetPositionOfSeatNumber(int number) const {
    for (int p = 0; p < turnCount; ++p)
        if (const CardSeat* seat = SeatAt(p); seat && seat->seatNumber == number) return p;
    return -1;
}

// Cards count from state 2 up, the state OnReady gives to players taking part; anyone below that
// reads as 0, whatever the slots hold.
int CCardGameRule::GetCardCode(int position, int cardIndex) const {
    const CardSeat* seat = SeatAt(position);
    if (!seat || cardIndex < 0 || cardIndex >= kCardSlots || seat->state < 2) return 0;
    return seat->cards[cardIndex];
}

void CCardGameRule::AddGameText(const std::string& text, int colour) {
    if (m_window) m_window->AddGameText(text, colour);
}

// With the local player on seat 3, positions 0 to 4 are seats 3, 4, 0, 1, 2. Empty seats keep
// their position, so the count is five once an order exists. While the local player is not seated
// the previous order stays untouched.
void CCardGameRule::BuildTurnOrder() {
    const int local = LocalSeatIndex();
    if (local < 0) return;
    for (int k = 0; k < kSeats; ++k) {
        const int s = (local + k) % kSeats;
        turnOrder[k] = seats[s].key.entityId != 0 ? CardTurnEntry{seats[s].key, s} : CardTurnEntry{};
    }
    turnCount = kSeats;
}

// Numbers run from the lead in turn order and skip empty seats without a gap: with the lead at
// position 3 and position 4 empty, positions 3, 0, 1, 2 get 0, 1, 2, 3.
void CCardGameRule::AssignSeatNumbers() {
    int b = -1;
    for (int s = 0; s < kSeats && b < 0; ++s)
        if (seats[s].lead && seats[s].key.entityId != 0) b = FindPosition(seats[s].key);
    // A turn order older than the seats (the lead has moved to another seat since) has no seat at the
    // lead's position: nothing is numbered until the order is built again.
    CardSeat* lead = SeatAt(b);
    if (!lead) return;
    lead->seatNumber = 0;
    int next = 1;
    for (int k = 1; k < kSeats; ++k)
        if (CardSeat* seat = SeatAt((b + k) % kSeats)) seat->seatNumber = next++;
}

void CCardGameRule::StartCountdown() {
    timerRunning = true;
    timerFraction = 0.0f;
    countdown = kTurnSeconds;
    if (m_window) m_window->ShowTurnTimer();
}

void CCardGameRule::StopCountdown(int value) {
    timerRunning = false;
    countdown = value;
    if (m_window) m_window->ShowTurnTimer();
}

// Fills all seats before building the order, because the order starts from the local seat and the
// numbering starts from the lead's position.
void CCardGameRule::EnterRoom(const CardRoomState& room) {
    stake = callAmount = room.stake;
    pot = 0;
    StopCountdown(-1);
    betOptions = 0;
    if (m_window) m_window->SetAllSeatsFolded(false);
    for (int s = 0; s < kSeats; ++s) {
        const CardSeatEntry& entry = room.seats[s];
        seats[s] = CardSeat{};
        if (entry.key.entityId == 0) continue;
        seats[s].key = entry.key;
        seats[s].money = entry.money;
        seats[s].name = entry.name;
        seats[s].state = entry.state;
        seats[s].owner = entry.key == room.owner;
        seats[s].lead = entry.key == room.lead;
        // The local player seated by the room's own answer (no join notice follows for it): its
        // gain counts from here, not from nothing.
        if (entry.key == LocalKey()) {
            moneyAtEntry = entry.money;
            if (m_window) m_window->ShowGameGain(0);
        }
    }
    BuildTurnOrder();
    AssignSeatNumbers();
    // The server's count is kept within the card slots a seat has.
    const int dealt = room.cardsDealt < 0 ? 0 : room.cardsDealt > kCardSlots ? kCardSlots : room.cardsDealt;
    // No card codes are passed here: the local slots become 0 and those of other players taking
    // part 1000. The call is virtual, so a game's own dealing step runs, and it needs the turn
    // order built above.
    for (int i = 0; i < dealt; ++i) OnGiveCard(i, 0);
}

void CCardGameRule::PlayerJoined(int seatIndex, const CardSeatEntry& player) {
    if (seatIndex < 0 || seatIndex >= kSeats) return;
    CardSeat& seat = seats[seatIndex];
    seat = CardSeat{};
    seat.key = player.key;
    seat.name = player.name;
    seat.money = player.money;
    const bool local = player.key == LocalKey();
    if (local) {
        moneyAtEntry = player.money;
        if (m_window) m_window->ShowGameGain(0), m_window->ShowBanishButtons(false);
    }
    BuildTurnOrder();
    if (m_window) m_window->RefreshSeats();
    AddGameText(CardSeatLine(seat, 19003, "."), 15);
    if (local) AddGameText(worldmsg::Text(19093), 15);
}

// The local player's gain and marks are cleared before the seat lookup, so this happens even when
// the key is no longer seated.
void CCardGameRule::PlayerLeft(const CardPlayerKey& key) {
    if (key == LocalKey()) {
        moneyAtEntry = 0;
        if (m_window) m_window->ShowGameGain(0), m_window->ShowBanishButtons(false), m_window->SetAllSeatsFolded(false);
    }
    const int s = FindSeatIndex(key);
    if (s < 0) return;
    // The text needs the name, so it comes before the seat is emptied.
    AddGameText(CardSeatLine(seats[s], 19004, "."), 15);
    seats[s] = CardSeat{};
    BuildTurnOrder();
    if (m_window) m_window->RefreshSeats();
}

// The seats are walked in order: the one with the key takes the mark (the walk ends when it
// already had it), every other seat walked loses it.
void CCardGameRule::MarkSeat(const CardPlayerKey& key, bool ownerMark) {
    for (CardSeat& seat : seats) {
        uint8_t& mark = ownerMark ? seat.owner : seat.lead;
        // An empty key matches no seat, so it takes the mark off all five.
        if (key.entityId == 0 || !(seat.key == key)) {
            mark = 0;
            continue;
        }
        if (mark) return;
        mark = 1;
        AddGameText(CardSeatLine(seat, ownerMark ? 19006 : 19007), 34);
        if (key == LocalKey()) {
            if (ownerMark && m_window) m_window->ShowBanishButtons(true);
            if (!ownerMark) worldmsg::Text(13080);  // the own lead mark's voice text
        }
    }
}

void CCardGameRule::SetOwner(const CardPlayerKey& key) { MarkSeat(key, true); }
void CCardGameRule::SetLead(const CardPlayerKey& key) { MarkSeat(key, false); }

// The keys come in playing order: the first becomes the lead, and a key's index becomes its seat
// number. Seated players missing from the keys stay in state 1 and get no cards.
void CCardGameRule::OnReady(const CardPlayerKey keys[5]) {
    if (m_window) m_window->ShowBetAction(-1, 0);
    for (CardSeat& seat : seats) {
        seat.lead = 0, seat.state = 1, seat.handRank = 0, seat.bet = 0, seat.seatNumber = -1;
        for (int& card : seat.cards) card = 0;
    }
    for (int i = 0; i < kSeats; ++i) {
        const int s = keys[i].entityId != 0 ? FindSeatIndex(keys[i]) : -1;
        if (s < 0) continue;
        seats[s].state = 2, seats[s].bet = stake, seats[s].seatNumber = i;
        if (i == 0) seats[s].lead = 1;
    }
    BuildTurnOrder();
    // A carried-over pot stays as it was. Otherwise each occupied seat pays in, so three players
    // at a stake of 500 make 1500. SettleStakes takes the same stakes from the same seats and then
    // clears the flag, so it must run after this.
    if (!carryOver) {
        int occupied = 0;
        for (const CardSeat& seat : seats) occupied += seat.key.entityId != 0;
        pot = SaturatingMul(occupied, stake);
        callAmount = stake;
    }
    StopCountdown(-1);
    betOptions = 0;
    if (!m_window) return;
    m_window->ClearPot();
    m_window->SetPotScatter();
    m_window->AddChipToPot();
    m_window->SetResultAnimation(false);
    m_window->SetResultFrame(0);
    m_window->ClearSeatResults();
    m_window->SetAllSeatsFolded(false);
    m_window->ClearSeatStatusTexts();
    m_window->RefreshSeats();
    for (int p = 0; p < kSeats; ++p) m_window->ShowSeatBet(p, -1);
}

void CCardGameRule::OnGameStart() {
    AddGameText(std::string("----------") + worldmsg::Text(13071) + "---------", 13);
    if (m_window) m_window->ShowStartSign(true), m_window->SetAllSeatsFolded(false);
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) {
        std::string music = CCardGameRule::kMusic;
        if (!sound->IsStreamPlaying(music)) sound->PlayStream(music, true, 0.0f);
    }
    // Cleared so that the first OnTurn of the round tells the window that the game is in progress.
    inGame = 0;
    SettleStakes();
    if (m_window) m_window->RefreshSeats();
}

void CCardGameRule::SettleStakes() {
    if (!carryOver)
        for (CardSeat& seat : seats)
            if (seat.key.entityId != 0) seat.money = SaturatingSub(seat.money, stake);
    carryOver = 0;
}

void CCardGameRule::OnGiveCard(int cardIndex, int card) {
    if (m_window) m_window->ShowStartButton(false);
    if (cardIndex < 0 || cardIndex >= kCardSlots) return;
    for (int p = 0; p < turnCount; ++p) {
        CardSeat* seat = SeatAt(p);
        if (!seat || seat->state < 2) continue;
        // A seat in state 3 is shown folded and gets 1000 even at position 0, so the local
        // player's card is not kept either.
        if (seat->state == 3) {
            seat->cards[cardIndex] = 1000;
            if (m_window) m_window->SetSeatFolded(p, true);
        } else {
            seat->cards[cardIndex] = p == 0 ? card : 1000;
        }
    }
    AddGameText(worldmsg::Text(19027), 34);
}

// Deals a whole hand at once. Seats in state 3 are not treated apart here, unlike in OnGiveCard.
void CCardGameRule::OnGiveCards(const int cards[4]) {
    if (m_window) m_window->ShowStartButton(false);
    for (int p = 0; p < turnCount; ++p) {
        CardSeat* seat = SeatAt(p);
        if (!seat || seat->state < 2) continue;
        for (int j = 0; j < kCardSlots; ++j) seat->cards[j] = p == 0 ? cards[j] : 1000;
    }
    AddGameText(worldmsg::Text(19027), 34);
}

void CCardGameRule::OnTurn(const CardPlayerKey& key, int options, int64_t amount) {
    const int position = FindPosition(key);
    // A turn for an unknown player changes nothing, and a countdown already running goes on.
    if (position < 0) return;
    if (!inGame) {
        inGame = 1;
        if (m_window) m_window->SetGameInProgress(true);
    }
    StartCountdown();
    if (m_window) m_window->SetActiveSeat(position);
    betOptions = options;
    callAmount = amount;
    if (m_window) m_window->ShowTurnStake();
    // The automatic bet is asked for on the local turn alone; when it reports true the buttons
    // stay as they are.
    if (position != 0 || GetAutoBetAction() || !m_window) return;
    // Options of 35 are 1 + 32 + 2 and enable actions 0, 1 and 2.
    for (int action = 0; action < 7; ++action)
        if (options & kActionBits[action]) m_window->EnableBetButton(action, true);
}

// Unlike OnTurn, an unknown key here stops the countdown and passes -1 as the thinking seat.
void CCardGameRule::StartSeatTimer(const CardPlayerKey& key) {
    const int position = FindPosition(key);
    if (position >= 0) {
        timerRunning = true, timerFraction = 0.0f, countdown = kTurnSeconds;
    } else {
        timerRunning = false, countdown = -1;
    }
    if (m_window) m_window->SetThinkingSeat(position), m_window->ShowTurnTimer();
}

// Each call takes off at most one second and keeps the remainder: two ticks of 0.6 lower the count
// from 7 to 6 and leave 0.2. After a long frame the later calls catch up.
void CCardGameRule::TickTurnTimer(float seconds) {
    if (!timerRunning) return;
    timerFraction += seconds;
    if (timerFraction >= 1.0f) {
        --countdown;
        timerFraction -= 1.0f;
    }
}

// The action is an index, not a bit: action 1 sends 32, and an action outside 0 to 6 sends 0.
void CCardGameRule::SendBetAction(int action) {
    if (!m_manager) return;
    m_manager->SendBetBits(action >= 0 && action < 7 ? uint8_t(kActionBits[action]) : 0);
}

void CCardGameRule::OnBetBroadcast(const CardBet& bet) {
    // The turn is closed before the seat is looked up, so a bet from an unknown key still ends the
    // countdown and clears the options.
    StopCountdown(-1);
    if (m_window) m_window->SetActiveSeat(-1);
    betOptions = 0;
    const int position = FindPosition(bet.key);
    CardSeat* seat = SeatAt(position);
    if (!seat) return;
    // Pot, bet and money are the server's totals and replace the local values; nothing is added up
    // here.
    pot = bet.pot;
    seat->bet = bet.seatBet;
    seat->money = bet.seatMoney;
    if (!m_window) return;
    m_window->ShowPotTotal();
    m_window->ShowSeatMoney(position, seat->money, seat->bet, seat->key.entityId);
    m_window->ShowSeatBet(position, bet.amount);
    m_window->ShowBetAction(position, bet.bits);
    // Bits 16 and 32, actions 5 and 1, put no chip on the pile.
    if (bet.bits != 16 && bet.bits != 32) m_window->AddChipToPot();
    if (position == 0) m_window->DisableBetButtons();
}

void CCardGameRule::ClearResults() {
    for (CardResult& r : results) r = CardResult{};
}

// Seats, pot and the carry-over flag are left alone, so a pot can last into the next OnReady.
void CCardGameRule::ResetTable() {
    ClearResults();
    if (m_window) m_window->SetGameInProgress(false), m_window->ClearExchangeMarks();
    inGame = 0;
}

// The records must be in seat index order, since each is compared with the seat of the same index.
// The seats' money must be up to date before the call: entering with 10000 and now holding 12500
// shows a gain of 2500. The card count is not limited here, so it must fit the card slots.
void CCardGameRule::ShowResultHands(const CardResult message[5], int cardCount) {
    // The server's amounts may be anything: the gain stops at the ends of its range.
    if (m_window) m_window->ShowGameGain(SaturatingSub(LocalSeatIndex() >= 0 ? seats[LocalSeatIndex()].money : 0, moneyAtEntry));
    if (LocalSeatIndex() >= 0)
        for (int s = 0; s < kSeats; ++s)
            if (seats[s].key.entityId != 0 && message[s].key.entityId == seats[s].key.entityId && message[s].cards[0] > 0)
                for (int j = 0; j < cardCount; ++j) seats[s].cards[j] = message[s].cards[j];
    for (int p = 0; p < kSeats; ++p) {
        std::string text;
        // Reads the cards just copied, so it has to follow them. It is called for empty positions
        // too, which each game's version must accept.
        MakeHandText(p, text, false);
        if (m_window) m_window->SetSeatStatusText(p, text);
    }
}
