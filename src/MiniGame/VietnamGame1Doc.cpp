/*
 * Mirrors one card room on the client: who sits where, the money, cards, stake and turn, and which
 * step the room is in. Server answers and broadcasts overwrite these fields with the values they
 * carry, and no winner or amount is worked out here. A seat with id 0 is free, and the broadcasts
 * that list ids match them to the seats by position. When the room's step changes, SetState comes
 * first and RefreshRoomWindow then shows the page belonging to it.
 */
#include "MiniGame/VietnamGame1Doc.h"

#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "Network/WorldMessageKit.h"
#include "utility/ScreenPort.h"

#include <cstdlib>

CVietnamGame1Doc* g_pVietnamGame1Doc = nullptr;

namespace {

CPlayer* Local() { return g_pPlayerEntity; }

// 0 without a local player, the same value a free seat holds, so callers must not match seats
// against it.
int32_t LocalId() { return Local() ? int32_t(Local()->GetCharacterId()) : 0; }

void LeaveRoomFields(CPlayer& player) {
    player.roomLeaderId = 0;
    player.roomTitle.clear();
    player.roomStake = 0;
}

}  // namespace

// A pair of zeros marks an empty slot, so cards fill from the front. With all slots taken it
// returns false and changes nothing.
bool CVietnamGame1Player::PutCard(uint8_t first, uint8_t second) {
    for (auto& slot : cards)
        if (slot[0] == 0 && slot[1] == 0) {
            slot = {first, second};
            return true;
        }
    return false;
}

CVietnamGame1Doc::CVietnamGame1Doc() { g_pVietnamGame1Doc = this; }

CVietnamGame1Doc::~CVietnamGame1Doc() {
    // The test keeps a model created later, which has taken over the pointer, from being cleared
    // by the older one's end.
    if (g_pVietnamGame1Doc == this) g_pVietnamGame1Doc = nullptr;
}

CVietnamGame1Doc* CVietnamGame1Doc::GetInstance() { return g_pVietnamGame1Doc; }

// Sets the fields only; open windows stay until RefreshRoomWindow is called.
void CVietnamGame1Doc::Reset() {
    for (auto& seat : seats) seat.Reset();
    leaderId = turnPlayerId = 0;
    state = state2 = 0;
    waiting = 0;
    stake = 0;
    m_viewOrder = {0, 1, 2, 3, 4};
}

CVietnamGame1Player* CVietnamGame1Doc::GetSeat(int index) {
    return index >= 0 && index < kSeats ? &seats[size_t(index)] : nullptr;
}

CVietnamGame1Player* CVietnamGame1Doc::FindSeat(int32_t playerId) {
    // Free seats hold 0, so a search for 0 would otherwise return the first of them.
    if (playerId == 0) return nullptr;
    for (auto& seat : seats)
        if (seat.id == playerId) return &seat;
    return nullptr;
}

// state2 belongs to the step within a state and starts again at 0 with each new one.
void CVietnamGame1Doc::SetState(int32_t value) {
    state = value;
    state2 = 0;
}

// 0 means that the state has no page, and RefreshRoomWindow then opens none.
int CVietnamGame1Doc::PageOfState(int32_t value) {
    switch (value) {
        case 1: return kCreatePage;
        case 2: return kEnterPage;
        case 3: case 4: return kJoinPage;
        case 5: case 6: return kWaitPage;
        default: return value >= 7 && value <= 12 ? kTablePage : 0;
    }
}

// Does nothing unless the room window exists. With kNone it closes that window and leaves the
// pages alone; otherwise it closes the other pages before opening the right one.
void CVietnamGame1Doc::RefreshRoomWindow() {
    if (!screens::WindowExists(kRoomWindow)) return;
    if (state == kNone) {
        screens::CloseWindow(kRoomWindow);
        return;
    }
    const int page = PageOfState(state);
    // Walks the window numbers themselves, so the pages must stay consecutive from kCreatePage to
    // kTablePage.
    for (int other = kCreatePage; other <= kTablePage; ++other)
        if (other != page && screens::IsWindowOpen(other)) screens::CloseWindow(other);
    if (page != 0 && screens::WindowExists(page)) screens::OpenWindow(page, 0);
}

// Turns the order so that the local player comes first: with five seats and the player in seat 3
// it becomes 3, 4, 0, 1, 2. A player without a seat leaves the order as it was.
void CVietnamGame1Doc::ArrangeSeats() {
    const int32_t self = LocalId();
    for (int own = 0; own < kSeats; ++own) {
        if (self == 0 || seats[size_t(own)].id != self) continue;
        for (int k = 0; k < kSeats; ++k) m_viewOrder[size_t(k)] = (own + k) % kSeats;
        return;
    }
}

void CVietnamGame1Doc::OnCreateAnswer(uint8_t result) {
    // Cleared before the result is looked at, so a refusal ends the wait too.
    waiting = 0;
    CPlayer* self = Local();
    if (result != 0 || !self) return;
    if (screens::WindowExists(kCreatePage)) {
        self->roomLeaderId = self->GetCharacterId();
        self->roomTitle = typedTitle;
        // Text that is not a number gives 0, and digits followed by letters count up to the first
        // letter.
        self->roomStake = std::strtoll(typedStake.c_str(), nullptr, 10);
    }
    SetState(kInRoom);
    RefreshRoomWindow();
    leaderId = int32_t(self->GetCharacterId());
    // The creator leads the room and takes seat 0; ArrangeSeats needs that id in place.
    CVietnamGame1Player& first = seats[0];
    first.id = leaderId;
    first.money = self->gameMoney;
    first.seatState = kSeated;
    first.seatState2 = 0;
    ArrangeSeats();
}

// The room's title and stake are kept on its leader's player object, so the news is dropped when
// that player is not known here.
void CVietnamGame1Doc::OnCreateBroadcast(int32_t leader, const std::string& title, int64_t roomStake) {
    if (CPlayer* player = worldmsg::FindPlayer(uint32_t(leader))) {
        player->roomLeaderId = uint32_t(leader);
        player->roomTitle = title;
        player->roomStake = roomStake;
    }
}

void CVietnamGame1Doc::OnEnterAnswer(uint8_t result, const int32_t (&ids)[kSeats]) {
    waiting = 0;
    if (result != 0) return;
    SetState(kInRoom);
    RefreshRoomWindow();
    // Free seats are marked kSeated as well, so whether someone sits there must be read from the
    // id, not from seatState.
    for (int k = 0; k < kSeats; ++k) {
        seats[size_t(k)].id = ids[k];
        seats[size_t(k)].seatState = kSeated;
        seats[size_t(k)].seatState2 = 0;
    }
    ArrangeSeats();
}

void CVietnamGame1Doc::OnEnterRoomBroadcast(const int32_t (&ids)[kSeats]) {
    for (int k = 0; k < kSeats; ++k) {
        CVietnamGame1Player& seat = seats[size_t(k)];
        // Taken seats keep their player; only free ones accept the id at their position. The order
        // is arranged again after each, as the new id may be the local player's.
        if (seat.id != 0) continue;
        seat.id = ids[k];
        seat.seatState = kSeated;
        seat.seatState2 = 0;
        ArrangeSeats();
    }
}

void CVietnamGame1Doc::OnEnterBroadcast(int32_t memberId, int32_t leader) {
    CPlayer* member = worldmsg::FindPlayer(uint32_t(memberId));
    if (!member) return;
    member->roomLeaderId = uint32_t(leader);
    worldmsg::RequestState(member, kEnteredRoomState);
}

// An entry frees its seat only when it names the player sitting there: with seats 11, 22 and ids
// 0, 22 only the second is freed. The seat is freed even if the player is not found.
void CVietnamGame1Doc::OnLeaveBroadcast(const int32_t (&ids)[kSeats]) {
    for (int k = 0; k < kSeats; ++k) {
        CVietnamGame1Player& seat = seats[size_t(k)];
        if (seat.id != ids[k]) continue;
        // Kept before the seat is cleared, as the player is looked up by it afterwards.
        const int32_t id = seat.id;
        seat.id = 0;
        CPlayer* player = id != 0 ? worldmsg::FindPlayer(uint32_t(id)) : nullptr;
        if (!player) continue;
        LeaveRoomFields(*player);
        worldmsg::RequestState(player, kLeftRoomState);
        // When the local player is the one who left, the room window closes too.
        if (player == Local()) {
            SetState(kNone);
            RefreshRoomWindow();
        }
    }
}

void CVietnamGame1Doc::OnChangeStateBroadcast(int32_t leader, int32_t count) {
    if (CPlayer* player = worldmsg::FindPlayer(uint32_t(leader))) player->roomMemberCount = count;
}

void CVietnamGame1Doc::OnStartBroadcast(int64_t newStake, int32_t firstPlayer, const StartEntry (&entries)[kSeats]) {
    stake = newStake;
    leaderId = firstPlayer;
    for (int k = 0; k < kSeats; ++k) {
        CVietnamGame1Player& seat = seats[size_t(k)];
        if (seat.id != entries[k].id) continue;
        seat.money = entries[k].money;
        seat.seatState = kInRound;
        seat.seatState2 = 0;
        // The old cards must go before the deal, or PutCard would find no free slots for the new
        // round.
        seat.ClearCards();
    }
    SetState(kStarted);
    RefreshRoomWindow();
}

// Fills two slots; the card that comes with the bet takes the next one.
void CVietnamGame1Doc::OnAssignCards(int32_t playerId, const uint8_t (&card1)[2], const uint8_t (&card2)[2]) {
    CVietnamGame1Player* seat = FindSeat(playerId);
    if (!seat) return;
    seat->PutCard(card1[0], card1[1]);
    seat->PutCard(card2[0], card2[1]);
    seat->seatState = kCardsDealt;
    seat->seatState2 = 0;
}

void CVietnamGame1Doc::OnAutoGiveUp(const int32_t (&ids)[kSeats]) {
    for (int k = 0; k < kSeats; ++k) {
        CVietnamGame1Player& seat = seats[size_t(k)];
        // Without the test for 0, free seats would match empty entries and be marked as done.
        if (seat.id == 0 || seat.id != ids[k]) continue;
        seat.seatState = kDone;
        seat.seatState2 = 0;
    }
}

// The turn is noted even if the player has no seat here.
void CVietnamGame1Doc::OnStartBetting(int32_t playerId) {
    turnPlayerId = playerId;
    if (CVietnamGame1Player* seat = FindSeat(playerId)) {
        seat->seatState = kToBet;
        seat->seatState2 = 0;
    }
}

void CVietnamGame1Doc::OnBetBroadcast(int32_t playerId, const uint8_t (&card)[2], uint8_t code, int64_t newStake,
                                      int64_t money) {
    // The turn ends before the seat is looked up, so it is cleared for an unknown player as well.
    turnPlayerId = 0;
    CVietnamGame1Player* seat = FindSeat(playerId);
    if (!seat) return;
    // A fourth card has no slot; the rest of the bet still counts.
    seat->PutCard(card[0], card[1]);
    seat->lastBetCode = code;
    seat->money = money;
    seat->seatState = kDone;
    seat->seatState2 = 0;
    stake = newStake;
}

void CVietnamGame1Doc::OnGiveUpBroadcast(int32_t playerId) {
    if (CVietnamGame1Player* seat = FindSeat(playerId)) {
        seat->seatState = kDone;
        seat->seatState2 = 0;
    }
}

// Just a mark: the player keeps the seat until OnLeaveBroadcast names it.
void CVietnamGame1Doc::OnReserveLeaveBroadcast(int32_t playerId) {
    if (CVietnamGame1Player* seat = FindSeat(playerId)) seat->reserveLeave = 1;
}

// The state is set first because the page is chosen from it.
void CVietnamGame1Doc::BeginCreateRoom() {
    SetState(kCreating);
    RefreshRoomWindow();
    if (screens::WindowExists(kRoomWindow)) screens::OpenWindow(kRoomWindow, 0);
}

void CVietnamGame1Doc::BeginEnterRoom() {
    SetState(kEntering);
    if (CPlayer* self = Local())
        if (TargetSelectClass* targets = self->GetTargetSelect()) self->roomLeaderId = targets->GetTargetId().id;
    RefreshRoomWindow();
    if (screens::WindowExists(kRoomWindow)) screens::OpenWindow(kRoomWindow, 0);
}
