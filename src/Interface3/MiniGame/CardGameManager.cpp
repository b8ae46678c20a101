/*
 * Stands between the card game window, the requests to the server and the rule of the game being
 * played. Many requests pass a lock that lets one wait at a time, and Tick ends a wait that lasts
 * too long. The On handlers take the server's answers: they keep hall data in the window, switch
 * pages and hand table events to the current rule. That rule is chosen when a channel is entered
 * and null after it is left. A session runs from the channel page to a lobby, then a room and its
 * rounds.
 */
#include "Interface3/MiniGame/CardGameManager.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/MiniGame/BadugiPokerRule.h"
#include "Interface3/MiniGame/SutdaRule.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "Interface3/MiniGame/UICardGameChats.h"
#include "Interface3/MiniGame/UICardGamePages.h"
#include "Interface3/MiniGame/UICardGamePlay.h"
#include "Network/CardGameRequests.h"
#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"

#include <algorithm>
#include <cstdio>

namespace {

// Pairs a server result code with the number of the text shown for it. A code without a row brings
// up no box.
struct CardResultTextRow {
    int code, text;
};
constexpr CardResultTextRow kCardResultTexts[] = {
    {4, 19059},  {11, 19089}, {12, 19060}, {13, 19074}, {14, 19062}, {15, 19063}, {19, 19064},
    {29, 70404}, {30, 19068}, {34, 19066}, {35, 19065}, {37, 19067}, {38, 19061}, {41, 19071},
    {46, 19070}, {48, 19069}, {50, 19072}, {57, 19073}, {63, 19086}, {66, 19407},
};

// Channel type -> lobby page and game kind.
struct CardChannelRow {
    int type, page, kind;
};
// Channel 6, for example, opens lobby page 5 and plays game kind 2.
constexpr CardChannelRow kCardChannels[] = {{1, 2, 1}, {3, 3, 1}, {4, 4, 2}, {6, 5, 2}, {7, 6, 3}, {9, 7, 3}};

const CardChannelRow* CardChannelOf(int type) {
    for (const CardChannelRow& row : kCardChannels)
        if (row.type == type) return &row;
    return nullptr;
}

// A text cut to size bytes and padded with zeros.
}  // namespace

// The rules live as long as the manager, and m_rule merely points at one of them, so changing
// channels creates and deletes nothing. The window is not owned.
CCardGameManager::CCardGameManager(CUICardGame* window)
    : m_window(window),
      m_sutda(new CSutdaRule(this)),
      m_badugi(new CBadugiPokerRule(this)),
      m_badugi20(new C20BadugiPokerRule(this)) {}

CCardGameManager::~CCardGameManager() {
    delete m_sutda;
    delete m_badugi;
    delete m_badugi20;
}

// A kind outside 1 to 3 gives the current rule, which is null outside a channel.
CCardGameRule* CCardGameManager::GetRule(int kind) const {
    switch (kind) {
        case 1: return m_sutda;
        case 2: return m_badugi;
        case 3: return m_badugi20;
        default: return m_rule;
    }
}

// The gate for requests: false means another one is still waiting, and the caller then drops its
// own instead of queueing it.
bool CCardGameManager::TakeLock() {
    if (m_lock) return false;
    SetLock();
    return true;
}

void CCardGameManager::SetLock() {
    // Also restarts the age when the lock is already held.
    m_lock = 1;
    m_lockAge = 0.0f;
}

void CCardGameManager::Tick(float seconds) {
    if (m_lock) {
        m_lockAge += seconds;
        // A lost answer would otherwise hold back later requests for good.
        if (m_lockAge >= kLockSeconds) ClearBusy();
    }
    if (m_rule) m_rule->TickTurnTimer(seconds);
}

// ---- requests ----

int CCardGameManager::RequestExit() {
    // Leaving the card game works from the channel page only; elsewhere nothing is sent and the
    // call returns 1.
    if (m_page != 1 || !m_window) return 1;
    if (TakeLock()) SendCardGameExit();
    return m_window->Close();
}

void CCardGameManager::RequestMoneyExchange(int64_t amount) {
    if (!TakeLock()) return;
    SendCardMoneyExchange(amount);
}

void CCardGameManager::RequestEnterChannel(int type) {
    if (type < 1) return;
    // Sets the lock without testing it, so entering a channel goes through even while another
    // request waits.
    SetLock();
    // Kept before the answer arrives, because OnChannelEntered gets no channel and reads it from
    // here.
    m_channelType = type;
    SendCardEnterChannel(uint8_t(type));
}

void CCardGameManager::RequestWebRecharge(int64_t amount) {
    if (!TakeLock()) return;
    SendCardWebRecharge(amount);
}

void CCardGameManager::RequestMoneyInfo() {
    if (TakeLock()) SendCardMoneyInfo();
}

// Takes no lock, so a waiting request cannot keep the player in the channel.
void CCardGameManager::RequestLeaveChannel() { SendCardLeaveChannel(); }

void CCardGameManager::RequestRoomList(int page, int filter) {
    // The channel is tested first; the other way round, a call outside a channel would take the
    // lock and send nothing.
    if (m_channelType == 0 || !TakeLock()) return;
    // The filter counts only with content 186 on and in channel 3, 6 or 9. Elsewhere 0 is sent,
    // whatever the caller passed.
    const bool filtered = worldmsg::ContentOn(186) && (m_channelType == 3 || m_channelType == 6 || m_channelType == 9);
    SendCardRoomList(uint8_t(page), uint8_t(filtered ? filter : 0));
}

void CCardGameManager::RequestRoomInfo(int room) {
    if (TakeLock()) SendCardRoomInfo(uint8_t(room));
}

void CCardGameManager::RequestMakeRoom(const std::string& title, const std::string& password, int option,
                                       int64_t stake) {
    if (!TakeLock()) return;
    SendCardMakeRoom(title, password, uint8_t(option), stake);
}

void CCardGameManager::RequestEnterRoom(int room, const std::string& password) {
    if (!TakeLock()) return;
    SendCardEnterRoom(uint16_t(room), password);
}

void CCardGameManager::RequestQuickEnter() {
    if (TakeLock()) SendCardQuickEnter();
}

void CCardGameManager::SendReserveLeave(bool on) { SendCardReserveLeave(on); }

void CCardGameManager::SendBanish() {
    // An entity id of 0 means that no player is marked for banishing.
    if (!m_rule || m_rule->banishTarget.entityId == 0) return;
    const CardPlayerKey target = m_rule->banishTarget;
    char line[256];
    std::snprintf(line, sizeof line, "%s %s", cardui::PlayerName(target.gameNumber, m_rule->FindSeatName(target)).c_str(),
                  worldmsg::Text(19029));
    m_rule->AddGameText(line, 15);
    SendCardBanish(target.entityId, target.gameNumber);
}

void CCardGameManager::SendStartGame() {
    if (TakeLock()) SendCardStartGame();
}

// Bets skip the lock, so a bet is not dropped because some other request is waiting.
void CCardGameManager::SendBetBits(uint8_t bits) { SendCardBet(bits); }

void CCardGameManager::SendCardChoice(uint8_t choice) {
    // The leading colons pick the free function. Without them the method would call itself, find
    // the lock taken and send nothing.
    if (TakeLock()) ::SendCardChoice(choice);
}

void CCardGameManager::RequestChannelInfo() {
    if (TakeLock()) SendCardChannelInfo();
}

void CCardGameManager::RequestFreeRecharge() {
    if (TakeLock()) SendCardFreeRecharge();
}

void CCardGameManager::RequestRechargeInfo() {
    if (TakeLock()) SendCardRechargeInfo();
}

// The record: its first word names the partner, its text length (16 bits) sits at 13.
void CCardGameManager::SendOneToOneChat(const std::vector<uint8_t>& record) {
    // 15 bytes is the least that holds the length word at offsets 13 and 14; a shorter record
    // would be read past its end.
    if (record.size() < 15) return;
    const uint32_t first = uint32_t(record[0]) | uint32_t(record[1]) << 8 | uint32_t(record[2]) << 16 |
                           uint32_t(record[3]) << 24;
    // Low byte first: bytes 5 and 1 give a length of 261.
    const uint16_t length = uint16_t(record[13] | record[14] << 8);
    if (first == 0 || length == 0) return;
    SendCardOneToOneChat(record);
}

// ---- answers ----

void CCardGameManager::ShowPage(int page) {
    m_page = page;
    if (m_window) m_window->ShowPage(page);
}

// Returns 0 for a type without a row, which OnLeftRoom takes as having no lobby to go back to.
int CCardGameManager::LobbyPageOf(int channelType) const {
    const CardChannelRow* row = CardChannelOf(channelType);
    return row ? row->page : 0;
}

void CCardGameManager::OnEnterCardGame(int result, int64_t money, uint32_t gameNumber) {
    if (result != 0) {
        // Refusals are posted as messages here, not shown as boxes; codes without a text of their
        // own appear as a number.
        if (result == 50) return worldmsg::Post(worldmsg::Text(19072), 12);
        if (result == 40) return worldmsg::Post(worldmsg::Text(19083), 12);
        if (result == 49) return worldmsg::Post(worldmsg::Text(19084), 12);
        char line[256];
        std::snprintf(line, sizeof line, "%s %d", worldmsg::Text(19085), result);
        return worldmsg::Post(line, 12);
    }
    if (m_window)
        if (CUIMgr* ui = m_window->GetManager()) ui->OpenWindow(CUICardGame::kWindowId, 0);
    m_page = 1;
    ShowPage(1);
    if (m_window) {
        m_window->hall.money = money;
        if (CUICardGameChannel* channel = m_window->GetChannel()) channel->SetMoney(money);
    }
    // The game is not chosen yet, so all three rules learn the number now, whichever channel
    // follows.
    for (int kind = 1; kind <= 3; ++kind) GetRule(kind)->SetGameNumber(gameNumber);
}

void CCardGameManager::OnChannelEntered() {
    const CardChannelRow* row = CardChannelOf(m_channelType);
    if (!row) return;
    m_gameKind = row->kind;
    m_rule = GetRule(row->kind);
    ShowPage(row->page);
    // RequestRoomList sends nothing while the lock is held, so the lock set by RequestEnterChannel
    // has to be released before this point.
    RequestRoomList(1, 0);
}

void CCardGameManager::OnLeaveChannel() {
    // Needs the channel type, so it runs before the type is cleared below.
    if (m_window) m_window->ResetLobby(m_channelType);
    ShowPage(1);
    m_channelType = 0;
    m_gameKind = 0;
    // The rule object stays alive. With the pointer null, table messages that arrive late are
    // ignored.
    m_rule = nullptr;
}

void CCardGameManager::OnRoomList(int page, int pages, const std::vector<CardRoomEntry>& rooms) {
    m_enteringRoom = 0;
    if (!m_window) return;
    CUICardGame::Hall& hall = m_window->hall;
    hall.listChannel = m_channelType;
    // Keeps at most kMaxRooms entries; further ones are dropped.
    hall.rooms.assign(rooms.begin(), rooms.begin() + std::min<size_t>(rooms.size(), kMaxRooms));
    // An empty page is shown as page 0 of the pages.
    hall.listPage = hall.rooms.empty() ? 0 : page;
    hall.listPages = pages;
    // The room details on show belonged to the old list.
    hall.infoShown = false;
    if (CUICardGameLobby* lobby = m_window->GetLobby(m_channelType)) lobby->SetRoomList(hall.listPage, pages, hall.rooms);
}

void CCardGameManager::OnRoomInfo(const CardRoomState& room) {
    if (!m_window) return;
    CardRoomInfo info;
    info.stake = room.stake;
    // The count comes from the server and indexes the seats, so it is held to 0 to 5.
    const int count = std::clamp(room.seatCount, 0, 5);
    for (int i = 0; i < count; ++i) {
        const CardSeatEntry& seat = room.seats[i];
        // Empty seats are skipped but keep their index: with seats 0 and 3 taken, entries 0 and 3
        // are filled and occupied is 2.
        if (seat.key.entityId == 0) continue;
        info.entries[i].key = seat.key;
        info.entries[i].name = seat.name;
        info.entries[i].money = seat.money;
        ++info.occupied;
    }
    m_window->hall.info = info;
    m_window->hall.infoShown = true;
    if (CUICardGameLobby* lobby = m_window->GetLobby(m_channelType)) lobby->SetRoomInfo(info);
}

void CCardGameManager::OnEnterRoom(const std::string& title, const CardRoomState& room) {
    if (m_gameKind < 1 || m_gameKind > 3 || !m_rule) return;
    m_enteringRoom = 1;
    // Phase 0 is the time between rounds. Ready sets 1, the start 2, dealt cards 3 and betting 4;
    // the result brings it back to 0.
    m_phase = 0;
    // Game kinds 1 to 3 use pages 8 to 10, right after the lobby pages 2 to 7.
    m_page = 7 + m_gameKind;
    // The rule takes over the seats before the table window is entered and its page shown.
    m_rule->EnterRoom(room);
    if (m_window)
        if (CUICardGamePlay* table = m_window->GetPlayWindow(m_gameKind)) table->EnterRoom(title);
    ShowPage(m_page);
}

void CCardGameManager::OnPlayerJoined(int seat, const CardSeatEntry& player) {
    if (m_rule) m_rule->PlayerJoined(seat, player);
}

void CCardGameManager::OnLeftRoom() {
    const int page = LobbyPageOf(m_channelType);
    if (page != 0) {
        ShowPage(page);
        RequestRoomList(1, 0);
    }
    if (!m_rule) return;
    // Reads the seats the rule still holds from the room just left, so they must not be cleared
    // earlier. A player with no money left gets the notice over the lobby.
    const int own = m_rule->FindSeatIndex(m_rule->LocalKey());
    if (own >= 0 && m_rule->seats[own].money <= 0) ShowNotice(1);
}

void CCardGameManager::OnPlayerLeft(const CardPlayerKey& key) {
    if (m_rule) m_rule->PlayerLeft(key);
}

void CCardGameManager::OnRoleChanged(int which, const CardPlayerKey& key) {
    if (!m_rule) return;
    // 0 passes on the room owner and 1 the lead; other values are ignored.
    if (which == 0) m_rule->SetOwner(key);
    else if (which == 1) m_rule->SetLead(key);
}

void CCardGameManager::OnReadyBroadcast(const CardPlayerKey keys[5]) {
    m_phase = 1;
    if (m_rule) m_rule->OnReady(keys);
}

void CCardGameManager::OnGameStart(const CardPlayerKey* lead) {
    m_phase = 2;
    if (!m_rule) return;
    m_rule->OnGameStart();
    // Without a lead the round still starts, but the lead stays as it was and no start sign is
    // shown.
    if (!lead) return;
    m_rule->SetLead(*lead);
    if (m_window)
        if (CUICardGamePlay* table = m_window->GetPlayWindow(m_gameKind)) table->ShowStartSign(true);
}

void CCardGameManager::OnGiveCard(int cardIndex, int card) {
    m_phase = 3;
    if (m_rule) m_rule->OnGiveCard(cardIndex, card);
}

void CCardGameManager::OnSeatEvent(int value, const CardPlayerKey& key) {
    if (m_rule) m_rule->OnSeatEvent(value, key);
}

void CCardGameManager::OnCardsChanged(bool failed, bool hasCards, const uint8_t pairs[8]) {
    // A failed exchange ends the choice only when the answer carries no cards; with cards nothing
    // changes.
    if (failed) {
        if (!hasCards && m_window)
            if (CUICardGamePlay* table = m_window->GetPlayWindow(m_gameKind)) table->LeaveChoice();
        return;
    }
    if (!hasCards || m_gameKind < 1 || m_gameKind > 3 || !m_rule) return;
    int cards[4];
    const CardSeat* own = m_rule->SeatAt(0);
    for (int j = 0; j < 4; ++j) {
        cards[j] = CardCodeOf(pairs[2 * j], pairs[2 * j + 1]);
        // A pair that yields code 0 keeps the card already held in that place, so a message may
        // name just the exchanged cards.
        if (cards[j] == 0) cards[j] = own ? own->cards[j] : 0;
    }
    // Goes straight to the rule and not through OnGiveCards of this class, so the phase stays as
    // it is.
    m_rule->OnGiveCards(cards);
}

void CCardGameManager::OnBettingBegin(const CardPlayerKey& key, int options, int64_t amount) {
    m_phase = 4;
    if (m_rule) m_rule->OnTurn(key, options, amount);
}

void CCardGameManager::OnBetBroadcast(const CardBet& bet) {
    if (m_rule) m_rule->OnBetBroadcast(bet);
}

void CCardGameManager::OnResultBroadcast(const CardResult records[5]) {
    // The music stops even when no rule is set any more.
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) {
        std::string music = CCardGameRule::kMusic;
        if (sound->IsStreamPlaying(music)) sound->StopStream(music, 0.0f);
    }
    m_phase = 0;
    if (!m_rule) return;
    // Each record goes to the seat index of its key; records of unseated keys are dropped.
    CardResult bySeat[5];
    for (int i = 0; i < 5; ++i) {
        const int seat = m_rule->FindSeatIndex(records[i].key);
        // The rules read the results by seat index, while the server's order may differ. A seat
        // without a record keeps a default one.
        if (seat >= 0) bySeat[seat] = records[i];
    }
    m_rule->ApplyResult(bySeat);
}

void CCardGameManager::OnGiveCards(const int cards[4]) {
    m_phase = 3;
    if (m_rule) m_rule->OnGiveCards(cards);
}

void CCardGameManager::OnSubMode(int mode) {
    if (!m_rule) return;
    m_rule->SetSubMode(mode);
    // The stage applies to the local player, so the timer runs on the own seat.
    m_rule->StartSeatTimer(m_rule->LocalKey());
}

void CCardGameManager::OnWebRechargeResult(int64_t credited, int64_t money) {
    if (m_window) {
        m_window->hall.money = money;
        std::string digits;
        FontClass::FormatNumber(digits, credited);
        m_window->hall.webCredited = digits + worldmsg::Text(19036);
        if (CUICardGameChannel* channel = m_window->GetChannel()) {
            channel->SetMoney(money);
            if (CUICardGameWebRechargeMoney* web = channel->GetWebRecharge()) {
                web->ShowMessage(m_window->hall.webCredited, true, false);
                web->SetMode(4);
            }
        }
    }
    // Asks for the balance anew, since the recharge changed it. This happens without a window too,
    // but not while the lock is held.
    RequestRechargeInfo();
}

void CCardGameManager::OnMoneyInfo(int64_t money) {
    if (!m_window) return;
    m_window->hall.money = money;
    if (CUICardGameChannel* channel = m_window->GetChannel()) channel->UpdateMoney(money);
}

void CCardGameManager::OnSeatTimer(const CardPlayerKey& key) {
    if (m_rule) m_rule->StartSeatTimer(key);
}

void CCardGameManager::OnFreeRechargeResult(int32_t a, int32_t b, int64_t money) {
    // A result counts only after OnFreeRechargeInfo has marked the recharge as open; otherwise it
    // is dropped, the money included.
    if (!m_window || !m_window->hall.freeRechargeOpen) return;
    m_window->hall.freeA = a, m_window->hall.freeB = b;
    m_window->hall.money = money;
    // The two words are the recharged amount, low word first.
    if (CUICardGameChannel* channel = m_window->GetChannel())
        channel->ShowFreeRechargeResult(int64_t(uint64_t(uint32_t(a)) | uint64_t(uint32_t(b)) << 32), money);
}

void CCardGameManager::OnNoticeDialog() {
    // The notice belongs to the card game window, so it is skipped while that window is closed.
    if (m_window && m_window->GetManager() && m_window->GetManager()->IsWindowOpen(CUICardGame::kWindowId))
        m_window->ShowNotice();
}

void CCardGameManager::OnWebRechargeInfo(int64_t balance) {
    if (!m_window) return;
    m_window->hall.webBalance = balance;
    if (CUICardGameChannel* channel = m_window->GetChannel()) channel->OpenWebRecharge(balance);
}

void CCardGameManager::OnFreeRechargeInfo(int64_t amount, int remaining) {
    if (!m_window) return;
    // Lets OnFreeRechargeResult accept the result that follows.
    m_window->hall.freeRechargeOpen = true;
    m_window->hall.freeAmount = amount;
    m_window->hall.freeRemaining = remaining;
    if (CUICardGameChannel* channel = m_window->GetChannel()) channel->OpenFreeRecharge(amount, remaining);
}

void CCardGameManager::OnMoneyExchanged(int32_t a, int32_t b, int64_t money) {
    if (!m_window) return;
    m_window->hall.money = money;
    m_window->hall.exchangeA = a, m_window->hall.exchangeB = b;
    if (CUICardGameChannel* channel = m_window->GetChannel()) {
        channel->UpdateMoney(money);
        // Both words pass through uint32_t so that a negative low word does not spill into the
        // high half: a = 5 and b = 1 give 4294967301, a = -1 and b = 0 give 4294967295.
        channel->SetExchangeResult(int64_t(uint64_t(uint32_t(a)) | uint64_t(uint32_t(b)) << 32));
    }
}

void CCardGameManager::OnOneToOneChat(int result, const std::vector<uint8_t>& record) {
    // These codes hand the record to the chat manager, which gets no result code with it. Other
    // codes show a box, if they have a text.
    if (result == 0 || result == 3 || result == 9 || result == 44 || result == 45) {
        if (CCardGameOneToOneChatMgr* chats = m_window ? m_window->GetOneToOneChats() : nullptr) chats->Receive(record);
        return;
    }
    ShowResultText(result);
}

int CCardGameManager::ResultText(int code) {
    for (const CardResultTextRow& row : kCardResultTexts)
        if (row.code == code) return row.text;
    // 0 stands for no text, and ShowResultText then opens nothing.
    return 0;
}

bool CCardGameManager::ShowBox(int text) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    CUIMsgBox* box = boxes ? boxes->ShowMsgBox(CUIBase::kInnerWindowId, 9, 0, 0, 0, 0, 0, 0, worldmsg::Text(text), true,
                                               false)
                           : nullptr;
    if (box) box->PlaceAboveCentre();
    // False tells the caller that no box came up, for instance because there is no box manager.
    return box != nullptr;
}

bool CCardGameManager::ShowResultText(int code) {
    const int text = ResultText(code);
    return text != 0 && ShowBox(text);
}

// Notice 1 is the one known here, used when a player leaves a room without money; another number
// returns false and shows nothing.
bool CCardGameManager::ShowNotice(int which) { return which == 1 && ShowBox(19100); }
