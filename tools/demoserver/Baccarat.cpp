// Baccarat: every request checks where the player is (the hall, the table, betting open), the table
// and area it names and the amount against the table's limits and the game money left. Bets are
// held until the round's end, when the net result is paid into the stored game money in one
// transaction; a visit that ends mid-round loses nothing.
#include "Baccarat.h"

#include "BaccaratRules.h"
#include "CardRules.h"
#include "Session.h"
#include "StoreStatement.h"

#include <algorithm>
#include <random>

#include "support/BaccaratBodies.h"
#include "support/LeBytes.h"
#include "support/SocialBodies.h"

namespace demo {
namespace {

using Phase = BaccaratState::Phase;

// Gets the player's stored game money, making the table and the player's row when they are
// missing. It runs in the caller's transaction; on false, chips is not to be used.
bool ReadChips(sqlite3* db, int32_t owner, int64_t& chips) {
    if (sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS hall_chips (owner INTEGER PRIMARY KEY REFERENCES characters(id)"
                     " ON DELETE CASCADE, chips INTEGER NOT NULL);",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    Statement q(db, "SELECT chips FROM hall_chips WHERE owner = ?1");
    q.Bind(1, int64_t(owner));
    if (q.Step() == SQLITE_ROW) return chips = q.Int(0), true;
    // The first visit: the house's welcome.
    chips = rules::kWelcomeChips;
    Statement w(db, "INSERT INTO hall_chips (owner, chips) VALUES (?1, ?2)");
    return w.Bind(1, int64_t(owner)).Bind(2, chips).Run();
}

// An UPDATE that matches no row still succeeds in SQLite, so the count of changed rows is tested
// as well. The row must exist already, which ReadChips sees to when the hall is opened.
bool WriteChips(sqlite3* db, int32_t owner, int64_t chips) {
    Statement w(db, "UPDATE hall_chips SET chips = ?2 WHERE owner = ?1");
    return w.Bind(1, int64_t(owner)).Bind(2, chips).Run() && sqlite3_changes(db) == 1;
}

int64_t Placed(const BaccaratState& b) { return b.bets[0] + b.bets[1] + b.bets[2]; }
// Bets are held, not deducted: chips keeps the full amount until Settle. With 10,000 chips and
// bets of 1,000 and 500, 8,500 are left.
int64_t Left(const BaccaratState& b) { return b.chips - Placed(b); }

// The betting time left, rounded up to whole seconds: 4,200 ms gives 5,000 and 1 ms gives 1,000.
// It is 0 only when betting is closed, which Bet relies on.
uint32_t TimerMs(const BaccaratState& b) {
    if (b.phase != Phase::kBetting) return 0;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(b.bettingEndsAt - Clock::now()).count();
    return left > 0 ? uint32_t((left + 999) / 1000 * 1000) : 0;
}

void Areas(const BaccaratState& b, kit::BaccaratArea (&areas)[3]) {
    // The limit covers the three areas together, so each shows the same room left.
    for (int a = 0; a < 3; ++a) areas[a] = {b.bets[a], b.bets[a], rules::kBaccaratLimit - Placed(b)};
}

const char* Open(Session& s, const kit::LeView& in) {
    BaccaratState& b = s.baccarat;
    int64_t chips = 0;
    const bool near = in.Has(0, 1) && !s.Dead() && s.NearNpc(rules::kDealerType, rules::kDealerReach);
    // The store is read only when the player is at the dealer, and near then tells the two
    // refusals apart.
    if (!near || !s.store.InTransaction([&](sqlite3* db) { return ReadChips(db, s.me.id, chips); })) {
        s.Send(0x0301, kit::BaccaratOpenAnswer(rules::kBaccaratRefused, 0, 0, 0, 0));
        return near ? "baccarat hall refused: the world could not be read" : "baccarat hall refused: not at the card dealer";
    }
    // Opening the hall again drops the seat and any held bets. That costs the player nothing, as
    // the bets were not yet taken from the stored game money.
    b = BaccaratState{};
    b.open = true;
    b.chips = chips;
    s.Send(0x0301, kit::BaccaratOpenAnswer(0, 1, 0, 0, chips));
    return "baccarat hall opened";
}

const char* EnterTable(Session& s, const kit::LeView& in) {
    BaccaratState& b = s.baccarat;
    uint8_t code = 0;
    if (!in.Has(0, 1) || !b.open || b.seated) code = rules::kBaccaratRefused;
    else if (in.U8(0) != rules::kBaccaratTable) code = rules::kBaccaratFull;
    else if (b.chips <= rules::kBaccaratMinimumBet) code = rules::kBaccaratNoMoney;
    s.Send(0x0307, {code, 0});
    if (code) return "baccarat table refused";
    b.seated = true;
    // The phase is idle here, so BaccaratTurn starts the first round once this time has come.
    b.nextRoundAt = Clock::now() + std::chrono::milliseconds(rules::kBaccaratFirstRoundMs);
    return "baccarat table entered";
}

const char* LeaveTable(Session& s, const kit::LeView& in) {
    BaccaratState& b = s.baccarat;
    // A player with bets on the table must wait for the round to settle. Without bets it may leave
    // in any phase, and the round is dropped.
    const bool ok = in.Has(0, 1) && b.seated && Placed(b) == 0;
    if (ok) b.seated = false, b.phase = Phase::kIdle;
    s.Send(0x0308, {ok ? uint8_t(0) : (b.seated ? rules::kBaccaratRefused : rules::kBaccaratNotSeated)});
    return ok ? "baccarat table left" : "baccarat table leave refused";
}

const char* Bet(Session& s, const kit::LeView& in) {
    BaccaratState& b = s.baccarat;
    const uint8_t area = in.U8(0);
    const int64_t amount = in.I64(1);
    uint8_t code = 0;
    // The first test that fails picks the code. A timer of 0 refuses a bet after the deadline even
    // if BaccaratTurn has not yet changed the phase. The amount is compared with the room left
    // rather than added to the bets first, so a huge amount cannot overflow the sum.
    if (!in.Has(0, 9) || area > 2) code = rules::kBaccaratRefused;
    else if (!b.seated) code = rules::kBaccaratNotSeated;
    else if (TimerMs(b) == 0) code = rules::kBaccaratClosed;
    else if (amount < rules::kBaccaratMinimumBet) code = rules::kBaccaratRefused;
    else if (amount > rules::kBaccaratLimit - Placed(b)) code = rules::kBaccaratOverLimit;
    else if (amount > Left(b)) code = rules::kBaccaratNoMoney;
    // Adds to an earlier bet on the same area.
    if (!code) b.bets[area] += amount;
    kit::BaccaratArea areas[3];
    Areas(b, areas);
    s.Send(0x0309, kit::BaccaratBetAnswer(code, TimerMs(b), areas, Left(b)));
    if (code) return "baccarat bet refused";
    Log("%s bets %lld on the %s", s.me.name.c_str(), static_cast<long long>(amount),
        area == 0 ? "prince" : area == 1 ? "bishop" : "townsman");
    return "baccarat bet";
}

const char* Values(Session& s, const kit::LeView& in) {
    kit::BaccaratArea areas[3];
    Areas(s.baccarat, areas);
    s.Send(0x030A, kit::BaccaratBetAnswer(in.Has(0, 1) && s.baccarat.seated ? 0 : rules::kBaccaratNotSeated,
                                          TimerMs(s.baccarat), areas, Left(s.baccarat)));
    return "baccarat table values";
}

// 0x0303 game money into the purse, 0x0304 the purse into game money, at par, in one transaction.
const char* Exchange(Session& s, uint16_t opcode, const kit::LeView& in) {
    BaccaratState& b = s.baccarat;
    const int64_t amount = in.I64(0);
    const bool toPurse = opcode == 0x0303;
    // Only game money not held by bets can go to the purse, so Settle can still take every lost
    // bet.
    bool ok = in.Has(0, 8) && b.open && amount > 0 && amount <= (toPurse ? Left(b) : s.me.money);
    if (ok) {
        const int64_t chips = b.chips + (toPurse ? -amount : amount);
        // The purse changes before the transaction because Save writes the character as it stands.
        // If the transaction fails the change is undone below, and b.chips has not been touched.
        s.me.money += toPurse ? amount : -amount;
        ok = s.store.InTransaction([&](sqlite3* db) { return WriteChips(db, s.me.id, chips) && s.store.Save(s.me); });
        if (ok) b.chips = chips;
        else s.me.money -= toPurse ? amount : -amount;
    }
    s.Send(opcode, kit::BaccaratExchangeAnswer(ok ? 0 : rules::kBaccaratNoMoney, ok ? amount : 0, s.me.money, Left(b)));
    return ok ? (toPurse ? "baccarat exchange: game money to the purse" : "baccarat exchange: the purse to game money")
              : "baccarat exchange refused";
}

// Deals a whole round into the state. A hand is three pairs of suit and rank; ranks start at 1, so
// rank 0 marks a card not drawn. Each card is drawn independently, not from a deck, so the same
// one can come twice.
void Deal(BaccaratState& b) {
    static std::mt19937 shuffle{std::random_device{}()};
    std::uniform_int_distribution<int> suit(0, 3), rank(1, 13);
    // Clears the last round's cards. A third card left over would count in the points and lengthen
    // the reveal.
    std::fill(b.prince, b.prince + 6, 0);
    std::fill(b.bishop, b.bishop + 6, 0);
    auto draw = [&](uint8_t* hand, int k) { hand[2 * k] = uint8_t(suit(shuffle)), hand[2 * k + 1] = uint8_t(rank(shuffle)); };
    auto points = [](const uint8_t* hand) {
        int p = 0;
        for (int k = 0; k < 3; ++k) p += rules::BaccaratPoints(hand[2 * k + 1]);
        // Only the last digit counts: 7 and 8 make 15, which is 5.
        return p % 10;
    };
    for (int k = 0; k < 2; ++k) draw(b.prince, k), draw(b.bishop, k);
    // With 8 or 9 points in either hand after two cards, neither side draws a third.
    if (points(b.prince) < 8 && points(b.bishop) < 8) {
        // Stays -1 when the prince stands, which tells BishopDraws that there is no third card.
        int princeThird = -1;
        if (points(b.prince) <= 5) draw(b.prince, 2), princeThird = rules::BaccaratPoints(b.prince[5]);
        if (rules::BishopDraws(points(b.bishop), princeThird)) draw(b.bishop, 2);
    }
    b.princePoints = uint8_t(points(b.prince));
    b.bishopPoints = uint8_t(points(b.bishop));
    // Uses the numbering of the bets: 0 prince, 1 bishop, 2 townsman for a tie.
    b.winner = b.princePoints > b.bishopPoints ? 0 : b.princePoints < b.bishopPoints ? 1 : 2;
}

// Works out the net result, stores it and clears the bets. With 100 on the prince, 50 on the
// bishop and 20 on the townsman, a win for the prince gives 100 - 50 - 20 = 30.
void Settle(Session& s) {
    BaccaratState& b = s.baccarat;
    int64_t net = 0;
    for (int a = 0; a < 3; ++a) {
        if (!b.bets[a]) continue;
        // The stake is still part of chips, so a win adds only the profit.
        if (a == b.winner) net += b.bets[a] * (a == 2 ? rules::kTownsmanPays : 1);
        else if (!(b.winner == 2 && a != 2)) net -= b.bets[a];  // a tie hands the sides' bets back
    }
    // Noted before the bets are cleared. A round without bets writes nothing and sends no result.
    const bool bet = Placed(b) > 0;
    const int64_t chips = b.chips + net;
    if (bet && !s.store.InTransaction([&](sqlite3* db) { return WriteChips(db, s.me.id, chips); })) {
        Log("%s's baccarat round %d: the world could not be saved; the bets are handed back", s.me.name.c_str(), b.rounds);
        // b.chips keeps its old value, so clearing the bets below is what hands them back.
        net = 0;
    } else {
        b.chips = chips;
    }
    std::fill(b.bets, b.bets + 3, 0);
    if (bet) s.Send(0x0302, kit::BaccaratResultNotice(rules::kRoundResultKind, net, b.chips));
    Log("%s's baccarat round %d: the %s wins (%d to %d); %s's result %lld, game money %lld", s.me.name.c_str(), b.rounds,
        b.winner == 0 ? "prince" : b.winner == 1 ? "bishop" : "townsman", b.princePoints, b.bishopPoints,
        s.me.name.c_str(), static_cast<long long>(net), static_cast<long long>(b.chips));
}

}  // namespace

// Takes a chat line only from a seated player and sends it back to that player alone. False leaves
// the line to the caller.
bool BaccaratTableLine(Session& s, const std::string& text) {
    if (!s.baccarat.seated) return false;
    s.Send(0x1F23, kit::ShortChatLineAnswer(uint32_t(s.me.id), s.me.name, 0, text));
    return true;
}

const char* HandleBaccaratRequest(Session& s, uint16_t opcode, const std::vector<uint8_t>& body) {
    const kit::LeView in(body);
    switch (opcode) {
        case 0x0301: return Open(s, in);
        case 0x0303:
        case 0x0304: return Exchange(s, opcode, in);
        case 0x0307: return EnterTable(s, in);
        case 0x0308: return LeaveTable(s, in);
        case 0x0309: return Bet(s, in);
        case 0x030A: return Values(s, in);
        case 0x0354:
            s.Send(0x0354, kit::BaccaratVector(kit::LeBytes().U8(s.baccarat.open ? 0 : rules::kBaccaratRefused).I64(Left(s.baccarat))));
            return "baccarat game money";
        default: return nullptr;
    }
}

namespace {
int g_shortRevealMs = 0;  // 0: as long as the client shows it
}

// Holds for the whole server, from the next reveal on. A value out of range returns false and
// keeps the setting as it was.
bool SetBaccaratReveal(int seconds) {
    if (seconds < rules::kBaccaratShortRevealMin || seconds > rules::kBaccaratShortRevealMax) return false;
    g_shortRevealMs = seconds * 1000;
    return true;
}

// Runs a seated player's rounds: idle, betting, reveal and idle again, one phase change a call at
// most. Each path asks DueAt for the next wake, without which the round would wait for some other
// event.
void BaccaratTurn(Session& s) {
    BaccaratState& b = s.baccarat;
    if (!b.seated) return;
    const Clock::time_point now = Clock::now();
    kit::BaccaratArea areas[3];
    switch (b.phase) {
        case Phase::kIdle:
            if (now < b.nextRoundAt) return s.DueAt(b.nextRoundAt);
            ++b.rounds;
            // The cards are fixed before betting opens but sent only at the reveal.
            Deal(b);
            b.phase = Phase::kBetting;
            b.bettingEndsAt = now + std::chrono::milliseconds(rules::kBaccaratBettingMs);
            b.nextTickAt = now + std::chrono::seconds(1);
            s.DueAt(b.nextTickAt);
            s.Send(0x030B, {rules::kRoundStart});
            s.Send(0x030B, {rules::kBettingOpen});
            Areas(b, areas);
            s.Send(0x0305, kit::BaccaratTick(TimerMs(b), areas));
            Log("%s's baccarat round %d: betting open", s.me.name.c_str(), b.rounds);
            return;
        case Phase::kBetting:
            if (now >= b.bettingEndsAt) {
                b.phase = Phase::kReveal;
                // Each third card lengthens the reveal, so two of them add the extra time twice. A
                // short reveal set by SetBaccaratReveal replaces the whole sum.
                const int revealMs = g_shortRevealMs ? g_shortRevealMs
                                                     : rules::kBaccaratRevealMs + rules::kBaccaratThirdCardRevealMs *
                                                                                      ((b.prince[5] != 0) + (b.bishop[5] != 0));
                b.revealEndsAt = now + std::chrono::milliseconds(revealMs);
                Areas(b, areas);
                s.Send(0x0305, kit::BaccaratTick(0, areas));
                s.Send(0x0306, kit::BaccaratCards(b.winner, b.princePoints, b.bishopPoints, b.prince, b.bishop));
                s.Send(0x030B, {rules::kReveal});
                s.DueAt(b.revealEndsAt);
                return;
            }
            if (now >= b.nextTickAt) {
                // Steps from the planned time and not from now, so late turns do not make the
                // ticks drift.
                b.nextTickAt += std::chrono::seconds(1);
                Areas(b, areas);
                s.Send(0x0305, kit::BaccaratTick(TimerMs(b), areas));
            }
            s.DueAt(std::min(b.bettingEndsAt, b.nextTickAt));
            return;
        case Phase::kReveal:
            if (now < b.revealEndsAt) return s.DueAt(b.revealEndsAt);
            s.Send(0x030B, {rules::kRoundOver});
            // Settles only after the reveal, so the result does not reach the client before the
            // cards have been shown.
            Settle(s);
            b.phase = Phase::kIdle;
            b.nextRoundAt = now + std::chrono::milliseconds(rules::kBaccaratNextRoundMs);
            s.DueAt(b.nextRoundAt);
            return;
    }
}

}  // namespace demo
