/*
 * Ranks two-card hands against an ordered list of tests and uses the rank for the hand's text, its
 * voice and the seat's record. Card events pass through the base rule first, then re-rank the own
 * hand and refresh the window. The sutda window is a second view of the attached play window and
 * may be null, so calls to it are guarded. firstDeal and cardsReceived start over with each game;
 * they drive the layout reset and the automatic bet.
 */
#include "Interface3/MiniGame/SutdaRule.h"
#include "utility/CheckedMath.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Interface3/MiniGame/UICardGamePlay.h"
#include "Network/WorldMessageKit.h"

#include <cstdio>

namespace {

// The rank tests, tried in this order; the first that holds gives the rank.
enum class SutdaTest { Codes, TwoOf, Pair, Months, SumIs, SumIn };
// What x and y hold depends on the test: two card codes, two months, one digit or a digit range.
// TwoOf and Pair ignore them, and Pair works out its own rank.
struct SutdaRankTest {
    SutdaTest test;
    int x, y, rank;
};
// The order decides between overlapping tests. 404 with 409 must be met before months 4 and 9, or
// it would get 23 instead of 24, and both must precede SumIn because their digit is 3. Likewise
// months 3 and 7 come before SumIs 0.
constexpr SutdaRankTest kSutdaRankTests[] = {
    {SutdaTest::Codes, 403, 408, 1},  {SutdaTest::TwoOf, 0, 0, 2},  {SutdaTest::Pair, 0, 0, 0},     {SutdaTest::Months, 1, 2, 13},
    {SutdaTest::Months, 1, 4, 14},    {SutdaTest::Months, 1, 9, 15}, {SutdaTest::Months, 1, 10, 16}, {SutdaTest::Months, 4, 10, 17},
    {SutdaTest::Months, 4, 6, 18},    {SutdaTest::SumIs, 9, 0, 19},  {SutdaTest::Codes, 404, 409, 24}, {SutdaTest::Months, 4, 9, 23},
    {SutdaTest::SumIn, 1, 8, 20},     {SutdaTest::Months, 3, 7, 22}, {SutdaTest::SumIs, 0, 0, 21},
};

bool SutdaEither(int a, int b, int x, int y) { return (a == x && b == y) || (a == y && b == x); }
bool SutdaBright(int c) { return c == 201 || c == 203 || c == 208; }

// Indexed by rank. Rank 20 has no entry because VoiceOf builds its name from the hand text.
const char* const kSutdaVoices[25] = {
    nullptr,         "card_s_g-38.wav", "card_s_gd.wav", "card_s_j.wav",  "card_s_9.wav",  "card_s_8.wav",
    "card_s_7.wav",  "card_s_6.wav",    "card_s_5.wav",  "card_s_4.wav",  "card_s_3.wav",  "card_s_2.wav",
    "card_s_1.wav",  "card_s_a.wav",    "card_s_d.wav",  "card_s_gb.wav", "card_s_jb.wav", "card_s_js.wav",
    "card_s_s.wav",  "card_s_k.wav",    nullptr,         "card_s_mt.wav", "card_s_dd.wav", "card_s_gs.wav",
    "card_s_m.wav",
};

}  // namespace

int CSutdaRule::RankOf(int a, int b) {
    if (a < 1 || a > 413 || b < 1 || b > 413) return 0;
    // The hundreds drop out of both values: 105 and 207 give months 5 and 7, and their sum 312
    // gives the digit 2, the same as 5 + 7.
    const int ma = a % 100, mb = b % 100, sum = (a + b) % 10;
    for (const SutdaRankTest& t : kSutdaRankTests) {
        switch (t.test) {
            case SutdaTest::Codes:
                if (SutdaEither(a, b, t.x, t.y)) return t.rank;
                break;
            case SutdaTest::TwoOf:
                if (a != b && SutdaBright(a) && SutdaBright(b)) return t.rank;
                break;
            case SutdaTest::Pair:
                // Equal months end the search even when they give no rank. Months of 10 give 3 and
                // months of 1 give 12; 11..13 give 0.
                if (ma == mb) return ma >= 1 && ma <= 10 ? 13 - ma : 0;
                break;
            case SutdaTest::Months:
                if (SutdaEither(ma, mb, t.x, t.y)) return t.rank;
                break;
            case SutdaTest::SumIs:
                if (sum == t.x) return t.rank;
                break;
            case SutdaTest::SumIn:
                if (sum >= t.x && sum <= t.y) return t.rank;
                break;
        }
    }
    return 0;
}

std::string CSutdaRule::VoiceOf(int rank, const std::string& text) {
    if (rank < 1 || rank > 24) return {};
    const std::string folder = "MiniCardGame\\card_s\\";
    return rank == 20 ? folder + "card_s_kk_0" + text + ".wav" : folder + kSutdaVoices[rank];
}

void CSutdaRule::AttachPlayWindow(CUICardGamePlay* window) {
    m_window = window;
    // Null when the window is of another kind; the sutda-only calls are then skipped.
    m_sutdaWindow = dynamic_cast<CUISutdaPlay*>(window);
    firstDeal = 1;
}

int CSutdaRule::MakeHandText(int position, std::string& text, bool playVoice) {
    CardSeat* seat = SeatAt(position);
    if (!seat) return 0;
    const int a = seat->cards[0], b = seat->cards[1];
    const int rank = RankOf(a, b);
    seat->handRank = rank;
    // Without a rank the caller's text is left untouched and no voice plays.
    if (rank <= 0) return rank;
    if (rank == 20) {
        char line[128];
        std::snprintf(line, sizeof line, "%d%s", (a + b) % 10, worldmsg::Text(19320));
        text = line;
    } else {
        // The hands' names: texts 19303 (rank 3, the ten pair) to 19319 (rank 19).
        text = worldmsg::Text(19300 + rank);
    }
    if (playVoice)
        if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) {
            // Comes after the text is built, since the rank-20 file name contains it.
            std::string voice = VoiceOf(rank, text);
            sound->PlaySound(voice, false, 0.0f);
        }
    return rank;
}

void CSutdaRule::RankOwnHand() {
    if (CardSeat* own = SeatAt(0)) own->handRank = RankOf(own->cards[0], own->cards[1]);
}

void CSutdaRule::OnSeatEvent(int value, const CardPlayerKey& key) {
    if (m_sutdaWindow) m_sutdaWindow->TakeSeatEvent(value, key.entityId, key.gameNumber);
}

void CSutdaRule::OnGameStart() {
    CCardGameRule::OnGameStart();
    firstDeal = 1;
    cardsReceived = 0;
    StopCountdown(0);
}

void CSutdaRule::OnGiveCards(const int cards[4]) {
    CCardGameRule::OnGiveCards(cards);
    RankOwnHand();
    if (m_window) m_window->ShowOwnHand();
}

void CSutdaRule::OnGiveCard(int cardIndex, int card) {
    CCardGameRule::OnGiveCard(cardIndex, card);
    // A zero card reaches the base but isn't counted and doesn't trigger a new ranking.
    if (card == 0) return;
    ++cardsReceived;
    RankOwnHand();
    if (firstDeal) {
        if (m_sutdaWindow) m_sutdaWindow->ResetDealLayout();
        firstDeal = 0;
    }
    if (m_window) m_window->ShowOwnHand();
}

bool CSutdaRule::GetAutoBetAction() {
    // Bets only while exactly one card has come. The action is 2 if betOptions allows it,
    // otherwise 4: options 6 send 2, options 4 send 4.
    if (cardsReceived != 1 || !m_window || !m_window->autoBet) return false;
    SendBetAction(betOptions & 2 ? 2 : 4);
    return true;
}

void CSutdaRule::SetSubMode(int value) {
    if (m_sutdaWindow) m_sutdaWindow->ShowSubMode(value);
}

void CSutdaRule::ApplyResult(const CardResult message[5]) {
    ResetTable();
    if (m_sutdaWindow) m_sutdaWindow->ClearChoiceState();
    StopCountdown(0);
    cardsReceived = 0;
    int c = -1;
    // With several carry-over records the last one is kept in c; -1 means none.
    for (int i = 0; i < kSeats; ++i) {
        results[i] = message[i];
        if (message[i].carryOver) carryOver = 1, c = i;
    }
    const bool carry = c >= 0;
    const int local = LocalSeatIndex();
    const int g = local >= 0 && message[local].winner ? local : -1;
    int w = g;
    for (int i = 0; i < kSeats && w < 0; ++i)
        if (message[i].winner) w = i;
    const int from = carry ? c : w;
    const int ownSeat = carry ? c : local;
    for (int i = 0; i < kSeats; ++i) {
        // Each record is matched to its seat by player key. One without a seat or a position keeps
        // the plain copy made above.
        const int s = FindSeatIndex(message[i].key);
        if (s < 0 || FindPosition(message[i].key) < 0) continue;
        CardSeat& seat = seats[s];
        CardResult& record = results[i];
        for (int j = 0; j < 2; ++j) {
            int code = 1000;
            if (i == g || message[i].cards[j] > 0) {
                const int shown = from >= 0 ? message[from].cards[j] : 0;
                if (shown > 0) code = shown;
                else if (g != -1 && ownSeat >= 0) code = seats[ownSeat].cards[j];
            }
            record.cards[j] = code;
        }
        if (record.winner)
            record.gain = carry && record.newMoney == seat.money ? SaturatingSub(0, seat.bet)
                                                                 : SaturatingSub(SaturatingSub(record.newMoney, seat.bet), seat.money);
        else
            record.gain = seat.bet;
        record.name = seat.name;
        // Replaced last, because a winner's gain is worked out from the old balance: 900 before, a
        // bet of 100 and 1500 after give 500.
        seat.money = record.newMoney;
    }
    ShowResultHands(message, 2);
    if (m_sutdaWindow) m_sutdaWindow->SetResultState();
    // The results and balances above are applied even without a window.
    if (!m_window) return;
    m_window->ShowGameResult();
    m_window->ClearPot();
    m_window->DisableBetButtons();
    m_window->ShowBetAction(-1, 0);
}
