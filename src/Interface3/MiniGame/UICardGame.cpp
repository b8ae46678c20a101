/*
 * Runs the one window of the card games: the channel page, six lobbies and three tables are built
 * once here and m_page points at the one on show. Input passes down a chain, in which the notice,
 * the help or banish dialog and the one-to-one chats can take an event before the page does.
 * ShowPage switches the page together with the flags, the music and the chats, and Close undoes
 * that state before the manager closes the window. The hall data is shared by the lobbies, so
 * hall.listChannel tells which channel type it belongs to.
 */
#include "Interface3/MiniGame/UICardGame.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "MiniGame/BaccaratData.h"
#include "Interface3/MiniGame/UIBaccaratMgr.h"
#include "Interface3/MiniGame/UICardGameChats.h"
#include "Interface3/MiniGame/UICardGamePages.h"
#include "Interface3/MiniGame/CardTableImages.h"
#include "Interface3/MiniGame/UICardGamePlay.h"
#include "Network/WorldMessageKit.h"
#include "effectengine/BgmMgr.h"

namespace {

// An empty name or a stream that is not playing is left alone, so this can be called on each
// update at no cost to other sounds.
void StopStream(const std::string& name) {
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    std::string music = name;
    if (sound && !music.empty() && sound->IsStreamPlaying(music)) sound->StopStream(music, 0.0f);
}

// The world's area and background music stay silent while the card games are open.
void StopWorldMusic() {
    if (CBgmMgr* bgm = CBgmMgr::GetInstance()) StopStream(bgm->GetPlayingMusic());
}

// The closing notice, while it is up, is all of the card games a left press or the mouse reaches.
bool NoticeUp() {
    const CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return false;
    for (const auto& box : boxes->GetBoxes())
        if (box->GetId() == CUICardGame::kNoticeDialogId && box->GetKind() == CUICardGame::kNoticeBoxKind) return true;
    return false;
}

}  // namespace

CUICardGame::CUICardGame(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    m_cards = std::make_unique<CCardGameManager>(this);
    m_channel = std::make_unique<CUICardGameChannel>(this);
    // The order of the kinds is a contract with GetLobby and with kLobbyIndex in ShowPage: slots 0
    // to 2 hold kinds 1, 4, 7 and slots 3 to 5 hold kinds 3, 6, 9. Change one and the other two
    // must follow.
    static constexpr int kKinds[6] = {1, 4, 7, 3, 6, 9};
    const bool high = hud::ContentOn(186);
    for (int i = 0; i < 6; ++i) {
        // With content 186 on, slots 3 to 5 (kinds 3, 6, 9) get the high ranking lobby; with it
        // off, all six slots get the lower ranking one.
        if (i >= 3 && high) m_lobbies[i] = std::make_unique<CUICardGameLobbyHighRanking>(this, kKinds[i]);
        else m_lobbies[i] = std::make_unique<CUICardGameLobbyLowerRanking>(this, kKinds[i]);
    }
    m_images = std::make_unique<CardTableImages>();
    m_tables[0] = std::make_unique<CUISutdaPlay>(this, m_cards->GetRule(1));
    m_tables[1] = std::make_unique<CUIBadugiPokerPlay>(this, m_cards->GetRule(2));
    m_tables[2] = std::make_unique<CUI20BadugiPokerPlay>(this, m_cards->GetRule(3));
    // Tables and rules point at each other. A table takes its rule when it is built, so the way
    // back can only be set once the tables exist.
    for (int kind = 1; kind <= 3; ++kind) m_cards->GetRule(kind)->AttachPlayWindow(m_tables[kind - 1].get());
    m_help = std::make_unique<CUICardGameHelp>(this);
    m_banish = std::make_unique<CUICardGameBanish>(this);
    // Without content 178 m_chats stays null, which is why its uses in this class test it first.
    if (hud::ContentOn(178)) m_chats = std::make_unique<CCardGameOneToOneChatMgr>(this);
}

// The manager goes first: its rules point at the tables.
CUICardGame::~CUICardGame() {
    m_cards.reset();
    m_channel.reset();
    for (auto& lobby : m_lobbies) lobby.reset();
    for (auto& table : m_tables) table.reset();
    m_help.reset();
    m_banish.reset();
    m_chats.reset();
}

// While the help or the banish dialog is shown its answer is final: even a press it does not take
// returns false here and reaches neither the chats nor the page. Help is asked before banish.
bool CUICardGame::OnLButtonDown() {
    // The boxes were offered the press first.
    if (NoticeUp()) return false;
    if (m_helpShown && m_help) return m_help->OnLButtonDown();
    if (m_banishShown && m_banish) return m_banish->OnLButtonDown();
    if (m_chats && m_chats->HandleLButtonDown()) return true;
    return m_page && m_page->OnLButtonDown();
}

bool CUICardGame::OnLButtonUp() {
    // Any release counts as taken while the notice is up.
    if (NoticeUp()) return true;
    if (m_helpShown && m_help) return m_help->OnLButtonUp();
    if (m_banishShown && m_banish) return m_banish->OnLButtonUp();
    if (m_chats && m_chats->HandleLButtonUp()) return true;
    return m_page && m_page->OnLButtonUp();
}

bool CUICardGame::OnMouseMove() {
    if (NoticeUp()) return false;
    if (m_chats && m_chats->HandleMouseMove()) return true;
    return m_page && m_page->OnMouseMove();
}

bool CUICardGame::OnRButtonDown() { return m_page && m_page->OnRButtonDown(); }

bool CUICardGame::OnRButtonUp() { return m_page && m_page->OnRButtonUp(); }

bool CUICardGame::OnMouseWheel(int delta) {
    if (m_helpShown && m_help) return m_help->OnMouseWheel(delta);
    if (m_chats && m_chats->HandleMouseWheel(delta)) return true;
    return m_page && m_page->OnMouseWheel(delta);
}

// The world music is stopped again on each update, because other code may start a new track while
// this window is open.
void CUICardGame::Update(float seconds) {
    StopWorldMusic();
    if (m_page) m_page->Update(seconds);
    if (m_cards) m_cards->Tick(seconds);
    if (m_chats) m_chats->Update(seconds);
}

// Drawn from back to front: page, chats, banish, help. That matches the button handlers, which ask
// help first, then banish, then the chats, then the page.
void CUICardGame::Show() {
    if (m_page) m_page->Show();
    if (m_chats) m_chats->Show();
    if (m_banishShown && m_banish) m_banish->Show();
    if (m_helpShown && m_help) m_help->Show();
}

void CUICardGame::Activate() { SetPosition(m_x, m_y); }

// Leaves m_page null, so that input, drawing and updates no longer reach a page. m_shownPage,
// m_inGame and m_inRoom are not touched here; Close resets them.
void CUICardGame::Deactivate() {
    if (m_help) {
        m_helpShown = false;
        m_help->Deactivate();
    }
    if (m_banish) {
        m_banishShown = false;
        m_banish->Deactivate();
    }
    if (m_page) m_page->Deactivate();
    m_page = nullptr;
    m_active = false;
}

// The tables ignore x and y and are centred instead; the channel and the lobbies follow the
// position.
void CUICardGame::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    if (m_channel) m_channel->SetPosition(x, y);
    for (auto& lobby : m_lobbies)
        if (lobby) lobby->SetPosition(x, y);
    for (auto& table : m_tables)
        if (table) table->CenterOnScreen();
    if (m_chats) m_chats->SetPositions();
}

bool CUICardGame::HitTest() {
    if (m_chats && m_chats->HitTest()) return true;
    return m_page && m_page->HitTest();
}

// m_inGame goes up even for a page outside 1 to 10. Such a page ends with no current page, and the
// function returns before the music is touched.
void CUICardGame::ShowPage(int page) {
    m_inGame = true;
    if (m_page) m_page->Deactivate();
    m_page = nullptr;
    // The tip of the button that switched the page (the channel's Sutda, the lobby's Join) belongs to
    // the page that went: it stood over the next one after the pointer had moved on.
    HideSharedToolTip();
    // One-to-one chats do not outlive a page change. CloseAll deactivates the windows and Clear
    // then takes them off the list.
    if (m_chats) {
        m_chats->CloseAll();
        m_chats->Clear();
    }
    m_shownPage = page;
    m_inRoom = page >= 8 && page <= 10;
    if (page < 1 || page > 10) return;
    // Indexed by page, giving the slot in m_lobbies; entries 0 and 1 are fillers. Page 5, for
    // example, gives slot 4, which is kind 6, and page 4 gives slot 1, which is kind 4.
    static constexpr int kLobbyIndex[8] = {0, 0, 0, 3, 1, 4, 2, 5};
    if (page == 1) m_page = m_channel.get();
    else if (page <= 7) m_page = m_lobbies[kLobbyIndex[page]].get();
    else m_page = m_tables[page - 8].get();
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    std::string music = kChannelMusic;
    // The tables play without the channel music. m_music remembers that the track is running, so
    // moving between pages 1 to 7 does not start it over, while coming back from a table does.
    if (page >= 8) {
        if (sound) sound->StopStream(music, 0.0f);
        m_music = false;
    } else if (!m_music) {
        if (sound) sound->Set3DEnabled(false);
        StopWorldMusic();
        if (sound) sound->PlayStream(music, true, 0.0f);
        m_music = true;
    }
    if (m_page) {
        if (m_page->GetWidth() == 0) cardui::CenterOnScreen(*m_page);
        m_page->Activate();
        // The tables stay centred on the screen.
        if (page <= 7) m_page->SetPosition(m_x, m_y);
    }
}

// Returns 0 and changes nothing when there is no manager to close the window.
int CUICardGame::Close() {
    if (!m_manager) return 0;
    if (m_music) {
        if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) {
            std::string music = kChannelMusic;
            sound->StopStream(music, 0.0f);
            sound->Set3DEnabled(true);
        }
        m_music = false;
    }
    if (m_chats) {
        m_chats->CloseAll();
        m_chats->Clear();
    }
    // The flags and the page number are reset before the manager is called, so whatever closing
    // the window sets off already sees the card games as ended.
    m_inGame = false;
    m_inRoom = false;
    m_shownPage = 0;
    m_manager->CloseWindow(kWindowId);
    // A window the manager did not hold open still forgets its page.
    if (m_page) Deactivate();
    return 1;
}

// The card games close in either case. The hall is requested only when the manager has the
// Baccarat window and the Baccarat data exists.
void CUICardGame::CloseAndOpenBaccarat() {
    Close();
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (ui && dynamic_cast<CUIBaccaratMgr*>(ui->FindWindowById(CUIBaccaratMgr::kWindowId)))
        if (g_pBaccaratData) g_pBaccaratData->RequestOpenHall();
}

CUICardGamePlay* CUICardGame::GetPlayWindow(int gameKind) const {
    return gameKind >= 1 && gameKind <= 3 ? m_tables[gameKind - 1].get() : nullptr;
}

CUICardGameLobby* CUICardGame::GetLobby(int kind) const {
    switch (kind) {
        case 1: return m_lobbies[0].get();
        case 4: return m_lobbies[1].get();
        case 7: return m_lobbies[2].get();
        case 3: return m_lobbies[3].get();
        case 6: return m_lobbies[4].get();
        case 9: return m_lobbies[5].get();
        default: return nullptr;
    }
}

// Fill comes last and gets the page on show, so the help can match its text to that page.
void CUICardGame::ShowHelp() {
    if (!m_help) return;
    m_helpShown = true;
    cardui::CenterOnScreen(*m_help);
    m_help->Activate();
    m_help->Fill(m_shownPage);
}

void CUICardGame::HideHelp() {
    m_helpShown = false;
    if (m_help) m_help->Deactivate();
}

void CUICardGame::ShowBanish() {
    if (!m_banish) return;
    m_banishShown = true;
    cardui::CenterOnScreen(*m_banish);
    m_banish->Activate();
}

void CUICardGame::HideBanish() {
    m_banishShown = false;
    if (m_banish) m_banish->Deactivate();
}

// The line is kept in m_roomChat whatever the page. On page 1, or with no page, that is all that
// happens; on page 9 it also goes to m_tables[1].
void CUICardGame::AddChatLine(const std::string& text, int colour) {
    m_roomChat.Add(text, colour);
    if (m_shownPage >= 2 && m_shownPage <= 7) {
        auto* lobby = dynamic_cast<CUICardGameLobby*>(m_page);
        CUICardGameRoomChat* chat = lobby ? lobby->GetRoomChat() : nullptr;
        if (CUIControlListBox* list = chat ? chat->GetList() : nullptr) list->AddString(text.c_str(), colour);
    } else if (m_shownPage >= 8 && m_shownPage <= 10) {
        if (CUICardGamePlay* table = m_tables[m_shownPage - 8].get()) table->AddGameText(text, colour);
    }
}

void CUICardGame::ShowNotice() {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    // A second notice replaces the first.
    boxes->CloseBoxes(kNoticeDialogId, kNoticeBoxKind, true);
    if (CUIMsgBox* box = boxes->ShowMsgBox(kNoticeDialogId, kNoticeBoxKind, 0, 0, 0, 0, 0, 0, worldmsg::Text(19022), true,
                                           false)) {
        box->SetMessage(worldmsg::Text(19023), 13);
        // Half the screen less half the box: on a screen 1024 wide a box 300 wide gets x = 512 -
        // 150 = 362.
        box->MoveTo(GetScreenWidth() / 2 - box->GetWidth() / 2, GetScreenHeight() / 2 - box->GetHeight() / 2, 'r');
    }
}

// The lobby's own list is emptied in any case. The shared hall data is cleared only if it was
// filled for this channel type; otherwise another lobby's rooms would be lost.
void CUICardGame::ResetLobby(int channelType) {
    if (CUICardGameLobby* lobby = GetLobby(channelType)) lobby->ClearRoomList();
    if (hall.listChannel != channelType) return;
    hall.rooms.clear();
    hall.listPage = hall.listPages = 0;
    hall.infoShown = false;
}
