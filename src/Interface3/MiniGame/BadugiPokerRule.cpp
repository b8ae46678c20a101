/*
 * Names hands, follows the table events and settles the round for the four-card game; the
 * three-card variant replaces the hand naming and the hand size. Card codes are turned into values
 * with a suit bit above a rank bit, so clashes and strength come from bit tests and sums. The
 * handlers update the rule state and then the play window, if one is attached. exchangeAllowed and
 * firstDeal carry state from the game start to later deals and turns.
 */
#include "Interface3/MiniGame/BadugiPokerRule.h"

#include "Interface3/MiniGame/UICardGamePlay.h"
#include "Network/WorldMessageKit.h"

#include <algorithm>
#include <cstdio>

namespace {

// The rank bit sits in the low 16 bits; the suit bits start at 0x10000 and drop out here.
int BadugiLow(int value) { return value & 0xFFFF; }

// True when no two of the values share a bit.
bool BadugiDistinct(std::initializer_list<int> values) {
    // Suit and rank bits are tested together, so two cards clash when they share either one. A
    // value of 0 clashes with nothing.
    int seen = 0;
    for (int v : values) {
        if (seen & v) return false;
        seen |= v;
    }
    return true;
}

// ",R" and text 19357 for the card with the smallest rank bit; nothing without a rank bit.
std::string BadugiTopCard(int value) {
    static const char* const kRanks[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    const int bit = BadugiLow(value);
    // The bits run against the ranks: 4096 is rank 1 and 1 is rank 13, so the smallest bit is the
    // highest card.
    for (int rank = 1; rank <= 13; ++rank)
        if (bit == 1 << (13 - rank)) return std::string(",") + kRanks[rank - 1] + worldmsg::Text(19357);
    return {};
}

}  // namespace

int CBadugiPokerRule::BadugiValue(int code) {
    if (code < 100) return 0;
    // Code 305 gives suit 0x20000 and rank bit 1 << 8, which is 0x20100. Codes from 1000 up get
    // suit 0x40000 without a rank bit, so two of them clash with each other.
    const int suit = code >= 400 ? 0x40000 : code >= 300 ? 0x20000 : code >= 200 ? 0x80000 : 0x10000;
    const int rank = code < 1000 ? code % 100 : 0;
    return suit | (rank >= 1 && rank <= 13 ? 1 << (13 - rank) : 0);
}

int CBadugiPokerRule::HandKind(const int codes[4], std::string& text) {
    int v[4];
    for (int i = 0; i < 4; ++i) v[i] = BadugiValue(codes[i]);
    const auto byLow = [](int a, int b) { return BadugiLow(a) < BadugiLow(b); };
    int kind = 1;
    int top = 0;
    if (BadugiDistinct({v[0], v[1], v[2], v[3]})) {
        std::sort(v, v + 4, byLow);
        // No bit occurs twice here, so the sum identifies the ranks: 7680 is 4096 + 2048 + 1024 +
        // 512, ranks 1 to 4; 7424 is 1, 2, 3, 5; 6912 is 1, 2, 4, 5. Another sum above 0 is kind
        // 4.
        const int s = BadugiLow(v[0]) + BadugiLow(v[1]) + BadugiLow(v[2]) + BadugiLow(v[3]);
        // The comma keeps both assignments under the if. After the sort v[0] has the smallest bit,
        // the highest card of the hand.
        if (s != 0) kind = s == 6912 ? 5 : s == 7424 ? 6 : s == 7680 ? 7 : 4, top = v[0];
    }
    if (kind == 1) {
        static constexpr int kTriples[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
        int best = 0, chosen[3] = {};
        for (const auto& t : kTriples) {
            if (!BadugiDistinct({v[t[0]], v[t[1]], v[t[2]]})) continue;
            const int score = BadugiLow(v[t[0]]) + BadugiLow(v[t[1]]) + BadugiLow(v[t[2]]);
            // A larger sum means lower cards. On a tie the earlier triple stays, and a sum of 0 is
            // not taken, so cards without ranks fall through to the pairs.
            if (score > best) best = score, chosen[0] = v[t[0]], chosen[1] = v[t[1]], chosen[2] = v[t[2]];
        }
        if (best != 0) {
            std::sort(chosen, chosen + 3, byLow);
            kind = 3, top = chosen[0];
        }
    }
    if (kind == 1) {
        static constexpr int kPairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
        int best = 0, chosen[2] = {};
        for (const auto& p : kPairs) {
            if (!BadugiDistinct({v[p[0]], v[p[1]]})) continue;
            const int score = BadugiLow(v[p[0]]) + BadugiLow(v[p[1]]);
            if (score > best) best = score, chosen[0] = v[p[0]], chosen[1] = v[p[1]];
        }
        // With no usable pair the kind stays 1, and the text is cleared below.
        if (best != 0) kind = 2, top = std::min(chosen[0], chosen[1], byLow);
    }
    switch (kind) {
        case 7: case 6: case 5:
            // Texts 19354 to 19356.
            text = std::string(worldmsg::Text(19353)) + "," + worldmsg::Text(19349 + kind);
            break;
        case 4: text = worldmsg::Text(19353) + BadugiTopCard(top); break;
        case 3: text = worldmsg::Text(19352) + BadugiTopCard(top); break;
        case 2: text = worldmsg::Text(19351) + BadugiTopCard(top); break;
        default: text.clear(); break;
    }
    return kind;
}

void CBadugiPokerRule::AttachPlayWindow(CUICardGamePlay* window) {
    m_window = window;
    // Null when the window is of another type, which is why later uses test it.
    m_badugiWindow = dynamic_cast<CUIBadugiPokerPlay*>(window);
    firstDeal = 1;
}

int CBadugiPokerRule::MakeHandText(int position, std::string& text, bool playVoice) {
    (void)playVoice;
    CardSeat* seat = SeatAt(position);
    if (!seat) return 0;
    seat->handRank = HandKind(seat->cards, text);
    return seat->handRank;
}

void CBadugiPokerRule::OnTurn(const CardPlayerKey& key, int options, int64_t amount) {
    CCardGameRule::OnTurn(key, options, amount);
    // Works once per exchange stage: the first own turn opens the choice and uses up the flag,
    // which SetSubMode, OnGameStart and ApplyResult set again.
    if (FindPosition(key) == 0 && exchangeAllowed) {
        if (m_badugiWindow) m_badugiWindow->choiceAllowed = 1;
        exchangeAllowed = 0;
    }
}

void CBadugiPokerRule::OnSeatEvent(int value, const CardPlayerKey& key) {
    if (m_badugiWindow) m_badugiWindow->TakeSeatEvent(value, key.entityId, key.gameNumber);
}

void CBadugiPokerRule::OnGameStart() {
    carryOver = 0;  // the stake is always charged
    CCardGameRule::OnGameStart();
    firstDeal = 1;
    exchangeAllowed = 1;
    if (!m_badugiWindow) return;
    m_badugiWindow->ClearChoiceAndExchange();
    m_badugiWindow->selectedMark = 255;
}

void CBadugiPokerRule::OnGiveCards(const int cards[4]) {
    CCardGameRule::OnGiveCards(cards);
    if (CardSeat* own = SeatAt(0)) own->handRank = 1;
    // The layout is reset for the first deal of a game only; cards given after an exchange keep
    // it.
    if (firstDeal) {
        if (m_badugiWindow) m_badugiWindow->ResetDealLayout(), m_badugiWindow->pendingEvent = 0;
        firstDeal = 0;
    }
    if (m_window) m_window->ShowOwnHand();
}

void CBadugiPokerRule::OnBetBroadcast(const CardBet& bet) {
    CCardGameRule::OnBetBroadcast(bet);
    if (FindPosition(bet.key) == 0 && m_badugiWindow) m_badugiWindow->choiceAllowed = 0;
}

void CBadugiPokerRule::SetSubMode(int value) {
    // Stages 1, 2, 3 are stored as 3, 2, 1. Another value leaves subMode as it was, though the
    // mark below still takes it.
    if (value >= 1 && value <= 3) subMode = uint8_t(4 - value);
    exchangeAllowed = 1;
    if (!m_badugiWindow) return;
    m_badugiWindow->ShowSubMode(subMode);
    m_badugiWindow->selectedMark = value;
    ++m_badugiWindow->exchangeCounter;
}

void CBadugiPokerRule::ApplyResult(const CardResult message[5]) {
    ResetTable();
    if (m_badugiWindow) m_badugiWindow->ClearChoiceAndExchange();
    StopCountdown(0);
    exchangeAllowed = 1;
    carryOver = 0;
    for (int i = 0; i < kSeats; ++i) results[i] = message[i];
    const int local = LocalSeatIndex();
    // The local player's win comes first; otherwise the lowest winning seat index is used, or -1
    // when nobody won.
    int w = local >= 0 && message[local].winner ? local : -1;
    for (int i = 0; i < kSeats && w < 0; ++i)
        if (message[i].winner) w = i;
    const int cardCount = HandCards();
    for (int i = 0; i < kSeats; ++i) {
        const int s = FindSeatIndex(message[i].key);
        if (s < 0 || FindPosition(message[i].key) < 0) continue;
        CardSeat& seat = seats[s];
        CardResult& record = results[i];
        for (int j = 0; j < cardCount; ++j) {
            // The winner's cards go into the record of every seated player. A card the server left
            // out comes from the own hand if the local player won, else it is 1000, face down.
            const int shown = w >= 0 ? message[w].cards[j] : 0;
            record.cards[j] = shown > 0 ? shown : w >= 0 && w == local ? seats[local].cards[j] : 1000;
        }
        // The server's amounts may be anything: the winner's gain is taken in unsigned arithmetic.
        record.gain = i == w ? decltype(record.gain)(uint64_t(record.newMoney) - uint64_t(seat.bet) - uint64_t(seat.money))
                             : seat.bet;
        record.name = seat.name;
        // Must follow the gain, which needs the old money: with 900 held, a bet of 100 and a new
        // total of 1250, the winner gains 250.
        seat.money = record.newMoney;
    }
    ShowResultHands(message, 4);
    if (!m_window) return;
    m_window->ShowGameResult();
    m_window->ClearPot();
    m_window->DisableBetButtons();
    m_window->ShowBetAction(-1, 0);
}

int C20BadugiPokerRule::Points(const int codes[4]) {
    int total = 0;
    for (int i = 0; i < 3; ++i) {
        const int code = codes[i];
        // One hidden or missing card makes the whole hand uncounted, because a partial total would
        // mislead.
        if (code == 1000 || code == 0) return -1;
        if (code < 100) continue;
        const int rank = code % 100;
        // Codes 101, 207 and 312 count 1 + 7 + 10 = 18.
        total += rank > 10 ? 10 : rank;
    }
    return total;
}

int C20BadugiPokerRule::MakeHandText(int position, std::string& text, bool playVoice) {
    (void)playVoice;
    CardSeat* seat = SeatAt(position);
    if (!seat) return 0;
    const int points = Points(seat->cards);
    if (points < 0) {
        // An uncounted hand gets rank 0 and no text, so the -1 never reaches the seat.
        seat->handRank = 0;
        text.clear();
        return 0;
    }
    seat->handRank = points;
    text = std::to_string(points);
    return points;
}
