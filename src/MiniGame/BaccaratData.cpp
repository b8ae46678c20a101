/*
 * Keeps the client's picture of the baccarat hall and passes changes on to the hall window, sounds
 * and chat. Each request goes through BeginRequest and Send, which mark it as pending, and the
 * matching answer handler clears the mark; table notices leave it alone. A round is driven by
 * OnRoundStateNotice: code 1 resets it, 2 starts the music, 4 stops it and 5 books the result.
 * OnCardsDealt has to arrive before code 5, because it supplies the winner that ProcessRoundResult
 * turns into history.
 */
#include "MiniGame/BaccaratData.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "platform/Clock.h"
#include "utility/ScreenPort.h"

#include <algorithm>

CUIBaccaratData* g_pBaccaratData = nullptr;

// The object alone is not enough: at least one of contents 30, 31 and 32 must be enabled too.
// Otherwise BaccaratData gives null even though the object stands, so callers have to check.
bool BaccaratModelExists() {
    const CContentsManager* contents = CContentsManager::GetInstance();
    return g_pBaccaratData && contents &&
           (contents->IsContentEnabled(30) || contents->IsContentEnabled(31) || contents->IsContentEnabled(32));
}

bool BaccaratGameInProgress() { return BaccaratModelExists() && g_pBaccaratData->IsPlaying(); }

CUIBaccaratData* BaccaratData() { return BaccaratModelExists() ? g_pBaccaratData : nullptr; }

namespace {

constexpr const char* kHallMusic1 = "MiniCardGame\\b_bg_01.mp3";
constexpr const char* kHallMusic2 = "MiniCardGame\\b_bg_02.mp3";

void PlayHallSound(const char* name) { worldmsg::PlaySound(name); }

void PlayHallMusic(const char* name) {
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    std::string path = name;
    if (sound) sound->PlayStream(path, false, 0.0f);
}

void StopHallMusic(const char* name) {
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    std::string path = name;
    if (sound && sound->IsStreamPlaying(path)) sound->StopStream(path, 0.0f);
}

std::string HallAmount(int64_t value) {
    std::string digits;
    FontClass::FormatNumber(digits, value);
    return digits;
}

void PostHallText(int text, short type) { worldmsg::Post(worldmsg::Text(text), type); }

// The hall (240) is told a step of its table or channel page; nothing when it was not made.
void TellHall(int change, int value = 0) { screens::Deliver(CUIBaccaratData::kHallWindow, change, value); }
bool HallStands() { return screens::WindowExists(CUIBaccaratData::kHallWindow); }

// The answers of 770 to 772 also set the local player's money.
}  // namespace

CUIBaccaratData::CUIBaccaratData() { g_pBaccaratData = this; }

CUIBaccaratData::~CUIBaccaratData() {
    // The pointer goes first, so code that looks the model up while ResetAll sends its messages to
    // the hall finds none. A pointer that already names another instance is left alone.
    if (g_pBaccaratData == this) g_pBaccaratData = nullptr;
    ResetAll();
}

// ---- requests ----

bool CUIBaccaratData::IsRequestPending() {
    // No timer runs for this; asking is what expires an unanswered request. After
    // kRequestTimeoutMs the mark is dropped and the next request may go out.
    if (requestPending && plat::TickCount() - m_requestSentAt >= kRequestTimeoutMs) requestPending = 0;
    return requestPending != 0;
}

bool CUIBaccaratData::BeginRequest() {
    // Nothing is marked here. Only Send does that, so a request turned down by a later check
    // leaves the way free for the next one.
    if (!IsRequestPending()) return true;
    // Refused while another waits: said once in the chat, nothing sent.
    PostHallText(13031, kRefusal);
    return false;
}

bool CUIBaccaratData::Send(uint32_t opcode, const std::vector<uint8_t>& body) {
    worldmsg::Request request;
    request.Bytes(body.data(), body.size());
    // A failed send returns before the mark is set, so the player can try again at once instead of
    // waiting out the timeout.
    if (request.Send(opcode) != 0) return false;
    requestPending = 1;
    m_requestSentAt = plat::TickCount();
    return true;
}

namespace {
std::vector<uint8_t> HallAmountBody(int64_t amount) {
    return worldmsg::Request().U64(uint64_t(amount)).Data();
}
}  // namespace

bool CUIBaccaratData::RequestOpenHall() {
    if (!BeginRequest()) return false;
    return Send(kOpenHall, {0});
}

bool CUIBaccaratData::RequestGameMoneyToMoney(int64_t amount) {
    if (!BeginRequest()) return false;
    // Amounts travel as unsigned 64-bit values, so zero and negative ones are turned away before
    // the conversion in HallAmountBody; -1 would otherwise go out as a huge number.
    if (amount <= 0) {
        PostHallText(13029, kInfo);
        return false;
    }
    return Send(kGameMoneyToMoney, HallAmountBody(amount));
}

bool CUIBaccaratData::RequestMoneyToGameMoney(int64_t amount) {
    if (!BeginRequest()) return false;
    if (amount <= 0) {
        PostHallText(13027, kInfo);
        return false;
    }
    return Send(kMoneyToGameMoney, HallAmountBody(amount));
}

bool CUIBaccaratData::RequestEnterChannel() {
    if (!BeginRequest()) return false;
    // This also guards the array index below: selectedChannel is -1 after ResetAll and after
    // leaving a table.
    if (selectedChannel < 0 || selectedChannel > 2) {
        PostHallText(13026, kRefusal);
        return false;
    }
    // The factor is the single-precision 0.1 (a little more than a tenth): exactly a tenth is refused.
    const double needed = double(channels[selectedChannel].stakeBase) * double(0.1f);
    // With a stakeBase of 1000 the need is slightly over 100, so 100 is refused and 101 passes.
    // The stakeBase values are filled in by OnOpenHallAnswer.
    if (double(gameMoney) < needed) {
        PostHallText(13064, kRefusal);
        return false;
    }
    return Send(kEnterChannel, {uint8_t(selectedChannel)});
}

bool CUIBaccaratData::RequestLeaveTable() {
    if (!BeginRequest()) return false;
    if (leaving) {
        PostHallText(13007, kHallChat);
        return false;
    }
    if (!Send(kLeaveTable, {uint8_t(selectedChannel)})) return false;
    // Set only once the message is out, so a failed send does not lock the player out. Until
    // OnLeaveTableAnswer clears it, further bets and leave requests are refused.
    leaving = 1;
    return true;
}

bool CUIBaccaratData::RequestPlaceBet() {
    if (!BeginRequest()) return false;
    if (leaving) {
        PostHallText(13007, kHallChat);
        return false;
    }
    // The area goes first as one byte, then the stake as eight. pendingBet must survive until the
    // answer, since OnPlaceBetAnswer books the stake from it.
    return Send(kPlaceBet, worldmsg::Request().U8(betArea).U64(uint64_t(pendingBet)).Data());
}

// ---- answers and notices ----

void CUIBaccaratData::OnOpenHallAnswer(uint8_t result, const int32_t userCounts[3], int64_t newGameMoney) {
    // Cleared before the result is looked at, here and in the other answers, so that a refusal
    // also frees the next request.
    requestPending = 0;
    if (result != 0) return ShowErrorCode(result);
    static constexpr int kNames[3] = {13012, 13013, 13014}, kNotes[3] = {13019, 13020, 13022};
    for (int i = 0; i < 3; ++i) {
        channels[i].userCount = userCounts[i];
        channels[i].name = worldmsg::Text(kNames[i]);
        channels[i].description = worldmsg::Text(kNotes[i]);
        channels[i].stakeBase = kStakeBases[i];
    }
    gameMoney = newGameMoney;
    // The channel data above is kept even when the hall window is absent; only the messages to it
    // are left out.
    if (!HallStands()) return;
    TellHall(kHallChannelsListed);
    TellHall(kHallToggled);
}

void CUIBaccaratData::OnPlayerResult(uint8_t kind, int64_t amount, int64_t newGameMoney) {
    requestPending = 0;
    // Kinds other than 31 update the figures silently, and only while content 153 is off. With it
    // on, both figures stay as they were.
    if (kind != 31) {
        if (!worldmsg::ContentOn(153)) lastResult = amount, gameMoney = newGameMoney;
        return;
    }
    lastResult = amount;
    gameMoney = newGameMoney;
    // A zero result is stored but brings no sound, chat line or banner.
    if (amount == 0) return;
    if (amount > 0) {
        PlayHallSound("MiniCardGame\\b_youwin.wav");
        worldmsg::Post(HallAmount(amount) + " " + worldmsg::Text(13046), kHallChat);
    } else {
        PlayHallSound("MiniCardGame\\b_youlose.wav");
        // The sign goes from the line only; the stored loss stays negative.
        const uint64_t magnitude = uint64_t(0) - uint64_t(amount);
        std::string digits;
        FontClass::FormatNumber(digits, magnitude > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(magnitude));
        worldmsg::Post(digits + " " + worldmsg::Text(13047), kHallChat);
    }
    TellHall(kHallCardPhase, 0);
    TellHall(kHallBanner, amount > 0 ? 4 : 5);
}

// Shared by both exchange directions, which differ only in the closing text number.
void CUIBaccaratData::ExchangeAnswer(uint8_t result, int64_t amount, int64_t newMoney, int64_t newGameMoney, int text) {
    requestPending = 0;
    if (result != 0) return ShowErrorCode(result);
    lastResult = amount;
    money = newMoney;
    gameMoney = newGameMoney;
    worldmsg::Post(HallAmount(amount) + worldmsg::Text(13061) + " " + worldmsg::Text(text), kInfo);
}

void CUIBaccaratData::OnGameMoneyToMoneyAnswer(uint8_t result, int64_t amount, int64_t newMoney, int64_t newGameMoney) {
    ExchangeAnswer(result, amount, newMoney, newGameMoney, 13030);
}

void CUIBaccaratData::OnMoneyToGameMoneyAnswer(uint8_t result, int64_t amount, int64_t newMoney, int64_t newGameMoney) {
    ExchangeAnswer(result, amount, newMoney, newGameMoney, 13028);
}

void CUIBaccaratData::StoreTotals(uint32_t timer, const BaccaratAreaTotals totals[3]) {
    timerMs = timer;
    for (int i = 0; i < 3; ++i) areas[i] = totals[i];
}

void CUIBaccaratData::OnTableTick(uint32_t timer, const BaccaratAreaTotals totals[3]) {
    StoreTotals(timer, totals);
    static constexpr const char* kVoices[6] = {
        "MiniCardGame\\b_count_voice0.wav", "MiniCardGame\\b_count_voice1.wav", "MiniCardGame\\b_count_voice2.wav",
        "MiniCardGame\\b_count_voice3.wav", "MiniCardGame\\b_count_voice4.wav", "MiniCardGame\\b_count_voice5.wav"};
    // Only whole seconds are voiced: 5000 plays voice 5 and 0 plays voice 0, 6000 to 9000 share
    // one clip, and 4500 or 10000 stays silent. The 5000 limit also keeps the index within the six
    // names.
    if (timer % 1000 != 0) return;
    if (timer <= 5000) PlayHallSound(kVoices[timer / 1000]);
    else if (timer <= 9000) PlayHallSound("MiniCardGame\\b_count9_6.wav");
}

void CUIBaccaratData::OnCardsDealt(uint8_t winnerArea, uint8_t princePoints, uint8_t bishopPoints,
                                   const uint8_t dealt[12]) {
    PlayHallSound("MiniCardGame\\b_batt_bell.wav");
    winner = winnerArea;
    cards.princePoints = princePoints;
    cards.bishopPoints = bishopPoints;
    // The twelve bytes hold three suit and rank pairs for the prince, then three for the bishop.
    // For i = 1 the prince takes bytes 2 and 3, the bishop 8 and 9.
    for (int i = 0; i < 3; ++i) {
        cards.princeSuits[i] = dealt[2 * i];
        cards.princeRanks[i] = dealt[2 * i + 1];
        cards.bishopSuits[i] = dealt[6 + 2 * i];
        cards.bishopRanks[i] = dealt[6 + 2 * i + 1];
    }
    PlayHallSound("MiniCardGame\\b_bg_card_zero.wav");
}

void CUIBaccaratData::OnEnterChannelAnswer(uint8_t result, uint8_t state) {
    requestPending = 0;
    if (result != 0) return ShowErrorCode(result);
    // GetChannel is used rather than the array because it gives an empty channel when
    // selectedChannel is out of range.
    const BaccaratChannel channel = GetChannel(selectedChannel);
    worldmsg::Post(channel.name + " " + worldmsg::Text(13037), kHallChat);
    tableState = state;
    betLimit = selectedChannel >= 0 && selectedChannel <= 2 ? kStakeBases[selectedChannel] : 0;
    // A player may join in mid-round, so the hall is brought to the current state first. State 4
    // takes this branch and also gets its own banner and text below; states not named here only
    // get the table page.
    if (state == 1 || state == 2 || state == 4) {
        TellHall(kHallCardsReset);
        TellHall(kHallCardPhase, 2);
    } else if (state == 5) {
        TellHall(kHallCardsReset);
        TellHall(kHallCardPhase, 5);
    }
    if (state == 4) TellHall(kHallBanner, 6);
    if (state == 4) PostHallText(13063, kHallChat);
    TellHall(kHallTablePage);
}

void CUIBaccaratData::OnLeaveTableAnswer(uint8_t result) {
    requestPending = 0;
    // Answered either way: a refused leave keeps the player at the table, free to bet or leave again.
    leaving = 0;
    if (result != 0) return ShowErrorCode(result);
    selectedChannel = -1;
    betLimit = 0;
    std::fill(std::begin(winCounts), std::end(winCounts), uint16_t(0));
    history.clear();
    TellHall(kHallChannelPage);
    // Both tunes are stopped without asking m_music which one is on; StopHallMusic passes over one
    // that is not playing.
    StopHallMusic(kHallMusic1);
    StopHallMusic(kHallMusic2);
    m_music = nullptr;
}

void CUIBaccaratData::OnPlaceBetAnswer(uint8_t result, uint32_t timer, const BaccaratAreaTotals totals[3],
                                       int64_t newGameMoney) {
    requestPending = 0;
    if (result != 0) {
        if (HallStands()) {
            TellHall(kHallBetCancelled);
            PostHallText(13036, kHallChat);
        }
        return ShowErrorCode(result);
    }
    // The answer carries no stake, so the accepted amount is taken from pendingBet. It has to be
    // added and printed before it is zeroed below.
    placedThisRound += pendingBet;
    worldmsg::Post(std::string(AreaName(betArea)) + " " + HallAmount(pendingBet) + worldmsg::Text(13061) + " " +
                       worldmsg::Text(13035),
                   kHallChat);
    pendingBet = 0;
    StoreTotals(timer, totals);
    gameMoney = newGameMoney;
}

void CUIBaccaratData::OnTableUpdate(uint8_t result, uint32_t timer, const BaccaratAreaTotals totals[3],
                                    int64_t newGameMoney) {
    // A failed update is dropped without a message. This is not the answer to a request, so the
    // pending mark is not touched.
    if (result != 0) return;
    StoreTotals(timer, totals);
    gameMoney = newGameMoney;
}

const char* CUIBaccaratData::NextBettingMusic() {
    // The two tunes take turns from one betting phase to the next. The returned pointer is to a
    // constant, so m_music can hold it without owning anything.
    const char* next = m_secondTuneNext ? kHallMusic2 : kHallMusic1;
    m_secondTuneNext = !m_secondTuneNext;
    return next;
}

void CUIBaccaratData::StopBettingMusic() {
    if (m_music) StopHallMusic(m_music);
    m_music = nullptr;
}

void CUIBaccaratData::OnRoundStateNotice(uint8_t code) {
    // Stored before the switch, so a code without a case, such as 3, is still recorded.
    tableState = code;
    switch (code) {
        case 1:
            PlayHallSound("MiniCardGame\\b_start.wav");
            PostHallText(13038, kHallChat);
            // Runs before the phase and banner messages because it sends the hall a card reset of
            // its own, which would otherwise follow them.
            ResetRound();
            TellHall(kHallCardPhase, 1);
            TellHall(kHallBanner, 0);
            break;
        case 2:
            PlayHallSound("MiniCardGame\\b_batt_bell.wav");
            TellHall(kHallCardPhase, 2);
            PostHallText(13039, kHallChat);
            // The old tune must be stopped before m_music is overwritten, or nothing would
            // remember which one to stop.
            StopBettingMusic();
            m_music = NextBettingMusic();
            PlayHallMusic(m_music);
            break;
        case 4:
            StopBettingMusic();
            TellHall(kHallBetCancelled);
            PostHallText(13040, kHallChat);
            TellHall(kHallCardPhase, 3);
            break;
        case 5:
            StopBettingMusic();
            TellHall(kHallCardPhase, 0);
            TellHall(kHallBannerCleared, 6);
            ProcessRoundResult();
            PlayHallSound("MiniCardGame\\b_card_shuffle.wav");
            PostHallText(13041, kHallChat);
            break;
        default:
            break;
    }
}

// ---- state ----

BaccaratChannel CUIBaccaratData::GetChannel(int index) const {
    return index >= 0 && index <= 2 ? channels[index] : BaccaratChannel{};
}

BaccaratAreaTotals CUIBaccaratData::GetAreaTotals(int area) const {
    return area >= 0 && area <= 2 ? areas[area] : BaccaratAreaTotals{};
}

void CUIBaccaratData::ResetRound() {
    // Without the windows the round's values stay untouched, not just the messages unsent.
    if (!screens::WindowsStand()) return;
    betArea = 0;
    winner = -1;
    lastResult = 0;
    placedThisRound = 0;
    timerMs = 0;
    cards = BaccaratCards{};
    for (BaccaratAreaTotals& area : areas) area = BaccaratAreaTotals{};
    TellHall(kHallBetCancelled);
    TellHall(kHallCardsReset);
}

void CUIBaccaratData::ResetAll() {
    ResetRound();
    hallOpen = 0;
    std::fill(std::begin(winCounts), std::end(winCounts), uint16_t(0));
    history.clear();
    betLimit = 0;
    pendingBet = 0;
    // Cleared here as well as in ResetRound, which may have returned early; the same goes for
    // timerMs.
    placedThisRound = 0;
    timerMs = 0;
    chipUnitBase = 0;
    tableState = 0;
    selectedChannel = -1;
}

std::string CUIBaccaratData::ErrorText(int code) {
    static constexpr int kTexts[16] = {0, 0, 13001, 0, 13002, 13003, 0, 0, 13004, 13005, 13006, 13007, 13008, 13062,
                                       13009, 13024};
    if (code < 0 || code > 15) return "Error Code : " + std::to_string(code);
    // A zero entry means a known code without a text: 1 gives an empty string, 2 gives text 13001,
    // and 16 has already left above as "Error Code : 16".
    return kTexts[code] ? worldmsg::Text(kTexts[code]) : "";
}

void CUIBaccaratData::ShowErrorCode(int code) {
    const std::string text = ErrorText(code);
    worldmsg::Post(text, kHallChat);
    worldmsg::Post(text, kRefusal);
}

const char* CUIBaccaratData::AreaName(int area) {
    return worldmsg::Text(area == kPrince ? 13058 : area == kBishop ? 13060 : 13059);
}

void CUIBaccaratData::ProcessRoundResult() {
    // The winner indexes the sound table and offsets the text and banner numbers, so anything
    // outside 0 to 2 is dropped. It is -1 when no cards were dealt since the last reset or result.
    if (winner < 0 || winner > 2) {
        winner = -1;
        return;
    }
    PlayHallSound("MiniCardGame\\b_firstwin.wav");
    // The oldest entry makes room first, so the list stays within kHistoryMax.
    if (history.size() >= kHistoryMax) history.erase(history.begin());
    BaccaratHistoryEntry entry;
    entry.winner = winner;
    if (HallStands()) {
        static constexpr const char* kSounds[3] = {"MiniCardGame\\b_prince_win.wav", "MiniCardGame\\b_bishop_win.wav",
                                                   "MiniCardGame\\b_townsman_win.wav"};
        PlayHallSound(kSounds[winner]);
        PostHallText(13042 + winner, kHallChat);
        TellHall(kHallBanner, 1 + winner);
        // Points are recorded only while the hall stands; otherwise the entry keeps its default. A
        // townsman result takes the prince's points.
        entry.points = winner == kBishop ? cards.bishopPoints : cards.princePoints;
    }
    history.push_back(entry);
    // The counters are rebuilt from the history instead of being raised by one, so a round that
    // dropped off the front no longer counts.
    std::fill(std::begin(winCounts), std::end(winCounts), uint16_t(0));
    // Counters run prince, townsman, bishop.
    for (const BaccaratHistoryEntry& e : history) ++winCounts[e.winner == kPrince ? 0 : e.winner == kTownsman ? 1 : 2];
    // The result is used up here, so a repeated code 5 without new cards adds no second entry.
    winner = -1;
}
