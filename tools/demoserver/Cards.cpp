// The card hall: every request checks that the player is where it belongs (the hall, the channel,
// the seat, its turn), the numbers it names against the hall's one channel and one room, and the bet
// against the choices offered and the player's money. The player's money changes once a round, with
// its result, in one save.
#include "Cards.h"

#include "CardRules.h"
#include "Session.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>

#include "support/CardGameBodies.h"
#include "support/LeBytes.h"

namespace demo {
namespace {

// Seat 0 is the player and seat r + 1 is resident r. The hands, Seats() and the result list all
// keep this order, which is why a resident's chips are found at seat - 1.
constexpr int kSeats = 4;  // the player and the three residents

struct Seat {
    uint32_t id;
    std::string name;
    int64_t money;
};

uint32_t Key(const Session& s) { return uint32_t(s.me.id); }

// Built afresh from the session on each call, so a list kept across a bet holds old money. The
// player's figure is net of what the round has cost so far, because s.me.money itself stays whole
// until Finish.
std::vector<Seat> Seats(Session& s) {
    std::vector<Seat> seats = {{Key(s), s.me.name, s.me.money - s.cards.paid}};
    for (int r = 0; r < kSeats - 1; ++r) {
        // A lookup that gives no positive id becomes 0, so the resident still gets a seat and is
        // shown by name.
        const int32_t id = s.store.IdOf(rules::kTableResidents[r]);
        seats.push_back({uint32_t(id > 0 ? id : 0), rules::kTableResidents[r],
                         s.cards.inRound ? s.cards.residentChips[r] : rules::kResidentChips});
    }
    return seats;
}

kit::LeBytes RoomState(Session& s, uint8_t count) {
    std::vector<kit::CardSeatBytes> bytes;
    for (const Seat& seat : Seats(s)) bytes.push_back({seat.id, seat.id, uint8_t(s.cards.inRound ? 2 : 1), seat.money, seat.name});
    return kit::CardRoomStateBytes(Key(s), Key(s), Key(s), Key(s), rules::kAnte, 0, bytes, count);
}

// The caller has checked the NPC type in the first four bytes; the next four must name the dealer
// itself. A nullptr return sends nothing and changes nothing here.
const char* OpenCards(Session& s, const kit::LeView& in) {
    // Out of reach (or a forged id) the talk is an ordinary one: the menu, without the hall.
    if (!in.Has(0, 8) || in.U32(4) != rules::kDealerId || s.Dead() || !s.NearNpc(rules::kDealerType, rules::kDealerReach))
        return nullptr;
    s.cards = CardState{};
    s.cards.inHall = true;
    s.Send(0x0328, kit::CardOpenAnswer(0, s.me.money, Key(s)));
    return "card dealer: the card hall opened";
}

const char* Channel(Session& s, const kit::LeView& in) {
    // Has comes first so that a short body is refused before any byte of it is read; the other
    // handlers keep the same order.
    const bool ok = in.Has(0, 1) && s.cards.inHall && !s.cards.seated && in.U8(0) == rules::kChannel;
    if (ok) s.cards.inChannel = true;
    s.Send(0x0329, kit::CardResultAnswer(ok ? 0 : rules::kCardsChannelFull));
    return ok ? "card channel entered" : "card channel refused";
}

// The way out mirrors the way in: the seat is given up before the channel, and the channel before
// Close lets go of the hall.
const char* LeaveChannel(Session& s) {
    const bool ok = s.cards.inChannel && !s.cards.seated;
    if (ok) s.cards.inChannel = false;
    s.Send(0x032A, kit::CardResultAnswer(ok ? 0 : rules::kCardsChannelFull));
    return ok ? "card channel left" : "card channel leave refused";
}

const char* RoomList(Session& s) {
    const bool ok = s.cards.inChannel;
    const kit::CardRoomBytes room{rules::kRoom, 0, uint8_t(kSeats - 1), 5, rules::kRoomTitle, 0};
    s.Send(0x032B, kit::CardRoomListAnswer(1, 1, ok ? 1 : 0, ok ? std::vector<kit::CardRoomBytes>{room}
                                                                : std::vector<kit::CardRoomBytes>{},
                                           ok ? 0 : rules::kCardsChannelFull));
    return ok ? "card room list" : "card room list refused: not in a channel";
}

const char* RoomInfo(Session& s, const kit::LeView& in) {
    const bool ok = in.Has(0, 1) && s.cards.inChannel && in.U8(0) == uint8_t(rules::kRoom);
    s.Send(0x032C, kit::CardRoomInfoAnswer(ok ? 0 : rules::kCardsChannelFull, ok ? RoomState(s, 5) : kit::LeBytes(216)));
    return ok ? "card room info" : "card room info refused";
}

const char* EnterRoom(Session& s, const kit::LeView& in) {
    uint8_t code = 0;
    // Nine bytes are needed because the room number is the two bytes at offset 7. A wrong room or
    // state is reported ahead of lack of money; exactly one ante is enough to sit.
    if (!in.Has(0, 9) || !s.cards.inChannel || s.cards.seated || int16_t(in.U16(7)) != rules::kRoom) code = rules::kCardsChannelFull;
    else if (s.me.money < rules::kAnte) code = rules::kCardsNoMoney;
    if (code) {
        s.Send(0x032E, kit::CardEnterRoomAnswer("", kit::LeBytes(216), code));
        return code == rules::kCardsNoMoney ? "card room refused: not enough money" : "card room refused";
    }
    s.cards.seated = true;
    // Sitting only sets the time; CardsTurn deals the round once it has passed.
    s.cards.nextRoundAt = Clock::now() + std::chrono::milliseconds(rules::kFirstRoundMs);
    s.Send(0x032E, kit::CardEnterRoomAnswer(rules::kRoomTitle, RoomState(s, 5)));
    return "card room entered";
}

// 0x1F29's answer: sender id, server number, name, GM flag, text length, text.
std::vector<uint8_t> TableLine(uint32_t id, const std::string& name, const std::string& text) {
    return kit::BytesOf(kit::LeBytes().U32(id).U32(rules::kTableServerNumber).Text(name, 21).U8(0).I16(int16_t(text.size())).Bytes(text));
}

// The round's end: the best hand still in takes the pot; the player's money is saved with it.
void Finish(Session& s, bool playerDied) {
    CardState& c = s.cards;
    int best = -1, bestStrength = -1;
    // A player who died is left out of the comparison, so best can't be 0 and the pot goes to a
    // resident.
    for (int seat = playerDied ? 1 : 0; seat < kSeats; ++seat) {
        const uint8_t* h = c.hands[seat];
        const int strength = rules::HandStrength(h[0], h[1], h[2], h[3]);
        // Strictly greater, so a tie stays with the earlier seat and the player wins a tie against
        // any resident. Strengths start at 0, so the first seat compared always replaces the -1.
        if (strength > bestStrength) best = seat, bestStrength = strength;
    }
    const int64_t before = s.me.money;
    // With 10,000 and a ping, paid is 200 and the pot 800: a win leaves 10,600, a loss 9,800.
    // Dying right after the ante leaves 9,900.
    const int64_t after = before - c.paid + (best == 0 ? c.pot : 0);
    std::vector<kit::CardResultBytes> results;
    const std::vector<Seat> seats = Seats(s);
    for (int seat = 0; seat < kSeats; ++seat) {
        kit::CardResultBytes r;
        r.id = r.number = seats[size_t(seat)].id;
        std::copy(c.hands[seat], c.hands[seat] + 4, r.cards);
        // Residents' chips were reduced as they bet, so only a won pot is added; the player's
        // stake comes off in one go in after.
        r.newMoney = seat == 0 ? after : c.residentChips[seat - 1] + (best == seat ? c.pot : 0);
        r.winner = best == seat;
        results.push_back(r);
    }
    s.Send(0x0341, kit::CardResultBroadcast(results));
    s.ChangeMoney(after - before, 0);
    s.Save();
    Log("%s's card round %d: %s takes the pot of %lld; %s's money %lld", s.me.name.c_str(), c.rounds,
        seats[size_t(best)].name.c_str(), static_cast<long long>(c.pot), s.me.name.c_str(), static_cast<long long>(after));
    c.inRound = c.awaitingBet = false;
    // Cleared only now, since the results and the log line still need the pot. With paid at 0,
    // Seats() shows the player's stored money in full again.
    c.paid = c.pot = 0;
    c.nextRoundAt = Clock::now() + std::chrono::milliseconds(rules::kNextRoundMs);
}

// Dying costs nothing more, so it is always offered. At the opening pot of 400 a player with 250
// has 150 left after the ante: ping (100) is offered, half (200) is not.
uint8_t Choices(const Session& s) {
    const int64_t left = s.me.money - s.cards.paid;
    uint8_t mask = rules::kBetDie;
    if (left >= rules::kAnte) mask |= rules::kBetPing;
    if (left >= s.cards.pot / 2) mask |= rules::kBetHalf;
    return mask;
}

// Opens the one bet CardBet will take. Paid and pot must be up to date first, because Choices
// reads both.
void OfferTurn(Session& s) {
    s.cards.awaitingBet = true;
    s.Send(0x033B, kit::CardBettingBegin(Key(s), Key(s), Choices(s), rules::kAnte));
}

const char* CardBet(Session& s, const kit::LeView& in) {
    CardState& c = s.cards;
    if (!in.Has(0, 1) || !c.awaitingBet) return "card bet refused: not the player's turn";
    const uint8_t bits = in.U8(0);
    // Exactly one bit may be set, so ping and half together (6) are refused. The choices are
    // worked out again here from the same money and pot as when offered.
    if (__builtin_popcount(bits) != 1 || !(bits & Choices(s))) {
        OfferTurn(s);
        return "card bet refused: not one of the choices offered; the turn offered again";
    }
    // The turn is used up before anything is settled, so a repeated bet is refused.
    c.awaitingBet = false;
    if (bits == rules::kBetDie) {
        s.Send(0x033D, kit::CardBetNotice(Key(s), Key(s), bits, c.pot, s.me.money - c.paid, c.paid, 0));
        Finish(s, true);
        return "card bet: die";
    }
    // Fixed before the pot grows: half of 400 is 200, and the residents match that 200 rather than
    // half of the larger pot. The pot then ends at 1,200.
    const int64_t amount = bits == rules::kBetPing ? rules::kAnte : c.pot / 2;
    c.paid += amount;
    c.pot += amount;
    s.Send(0x033D, kit::CardBetNotice(Key(s), Key(s), bits, c.pot, s.me.money - c.paid, c.paid, amount));
    // Used for the ids only; the chips sent below come from residentChips, which changes inside
    // the loop.
    const std::vector<Seat> seats = Seats(s);
    for (int r = 0; r < kSeats - 1; ++r) {
        c.residentChips[r] -= amount;
        c.pot += amount;
        const uint32_t id = seats[size_t(r + 1)].id;
        s.Send(0x033D, kit::CardBetNotice(id, id, 8, c.pot, c.residentChips[r], rules::kAnte + amount, amount));
    }
    Finish(s, false);
    return bits == rules::kBetPing ? "card bet: ping" : "card bet: half";
}

const char* ExitRoom(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 1) || !s.cards.seated) {
        s.Send(0x0331, kit::CardRoomExitAnswer(rules::kCardsChannelFull));
        return "card room exit refused: not seated";
    }
    // Settled while the player still has the seat, so the result goes out before the exit answer.
    if (s.cards.inRound) Finish(s, true);  // leaving mid-round gives the round up
    s.cards.seated = false;
    s.Send(0x0331, kit::CardRoomExitAnswer(0));
    return "card room left";
}

const char* Close(Session& s) {
    const bool ok = s.cards.inHall && !s.cards.inChannel && !s.cards.seated;
    if (ok) s.cards.inHall = false;
    s.Send(0x034D, kit::CardResultAnswer(ok ? 0 : rules::kCardsChannelFull));
    return ok ? "card hall closed" : "card hall close refused";
}

}  // namespace

bool CardTableLine(Session& s, const std::string& text) {
    if (!s.cards.seated) return false;
    s.Send(0x1F29, TableLine(Key(s), s.me.name, text));
    // The residents answer in turn, as they sit.
    const int r = s.cards.lines++ % (kSeats - 1);
    const int32_t id = s.store.IdOf(rules::kTableResidents[r]);
    char reply[160];
    // snprintf cuts a reply that would not fit the buffer and still ends it with a null.
    std::snprintf(reply, sizeof reply, rules::kTableReplies[r], s.me.name.c_str());
    s.Send(0x1F29, TableLine(uint32_t(id > 0 ? id : 0), rules::kTableResidents[r], reply));
    return true;
}

// The returned text tells what the request was; nullptr means it was not handled here.
const char* HandleCardRequest(Session& s, uint16_t opcode, const std::vector<uint8_t>& body) {
    const kit::LeView in(body);
    switch (opcode) {
        // This opcode also carries talks to other NPCs, so any type but the dealer's is passed
        // over.
        case 0x1A1F: return in.Has(0, 4) && in.U32(0) == rules::kDealerType ? OpenCards(s, in) : nullptr;
        case 0x0329: return Channel(s, in);
        case 0x032A: return LeaveChannel(s);
        case 0x032B: return RoomList(s);
        case 0x032C: return RoomInfo(s, in);
        case 0x032E: return EnterRoom(s, in);
        case 0x032F: return "card lobby";  // no answer of its own
        case 0x0331: return ExitRoom(s, in);
        case 0x033C: return CardBet(s, in);
        case 0x034B:
            // During a round the amount is net of the ante and bets, matching the seat list;
            // outside one, paid is 0.
            s.Send(0x034B, kit::CardMoneyAnswer(s.cards.inHall ? 0 : rules::kCardsChannelFull, s.me.money - s.cards.paid));
            return "card money";
        case 0x034D: return Close(s);
        default: return nullptr;
    }
}

// Starts rounds and nothing else: while one runs it returns at once, and Finish, reached from
// CardBet or ExitRoom, ends it. A player short of the ante stays seated without being dealt in.
void CardsTurn(Session& s) {
    CardState& c = s.cards;
    if (!c.seated || c.inRound || s.me.money < rules::kAnte) return;
    if (Clock::now() < c.nextRoundAt) return s.DueAt(c.nextRoundAt);
    // Static, so it is seeded once and shared by the deals of all sessions.
    static std::mt19937 shuffle{std::random_device{}()};
    // Positions in the constant deck are shuffled, not the cards. Seat 2 takes order[4] and
    // order[5], so no card is dealt twice in a round.
    int order[20];
    for (int i = 0; i < 20; ++i) order[i] = i;
    std::shuffle(order, order + 20, shuffle);
    for (int seat = 0; seat < kSeats; ++seat)
        for (int k = 0; k < 2; ++k) {
            // Each hand is stored as suit, month, suit, month, the order Finish passes to
            // HandStrength.
            c.hands[seat][2 * k] = rules::kDeck[order[2 * seat + k]][0];
            c.hands[seat][2 * k + 1] = rules::kDeck[order[2 * seat + k]][1];
        }
    c.inRound = true;
    ++c.rounds;
    // The ante is only noted here, not taken from the stored money. The pot opens at 400 and each
    // resident holds 99,900.
    c.paid = rules::kAnte;
    c.pot = kSeats * rules::kAnte;
    for (int64_t& chips : c.residentChips) chips = rules::kResidentChips - rules::kAnte;
    std::vector<std::pair<uint32_t, uint32_t>> keys;
    for (const Seat& seat : Seats(s)) keys.emplace_back(seat.id, seat.id);
    s.Send(0x0334, kit::CardReadyBroadcast(keys));
    s.Send(0x0336, kit::CardStartNotice(Key(s), Key(s)));
    // Only the player's own two cards are sent now; the residents' hands first go out with the
    // result.
    for (uint8_t k = 0; k < 2; ++k) s.Send(0x0337, kit::CardGiveCard(k, c.hands[0][2 * k], c.hands[0][2 * k + 1]));
    OfferTurn(s);
    Log("%s's card round %d begins: %d-%d and %d-%d in hand", s.me.name.c_str(), c.rounds, c.hands[0][0], c.hands[0][1],
        c.hands[0][2], c.hands[0][3]);
}

}  // namespace demo
