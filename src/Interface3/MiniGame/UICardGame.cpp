#include "Interface3/MiniGame/UICardGame.h"

#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/MiniGame/UICardGamePlay.h"
#include "Network/WorldMessageKit.h"

CUICardGame::CUICardGame(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    m_cards = std::make_unique<CCardGameManager>(this);
    m_tables[0] = std::make_unique<CUISutdaPlay>(this, m_cards->GetRule(1));
    m_tables[1] = std::make_unique<CUIBadugiPokerPlay>(this, m_cards->GetRule(2));
    m_tables[2] = std::make_unique<CUI20BadugiPokerPlay>(this, m_cards->GetRule(3));
    for (int kind = 1; kind <= 3; ++kind) m_cards->GetRule(kind)->AttachPlayWindow(m_tables[kind - 1].get());
}

// The manager goes first: its rules point at the tables.
CUICardGame::~CUICardGame() { m_cards.reset(); }

void CUICardGame::Update(float seconds) {
    if (m_cards) m_cards->Tick(seconds);
}

void CUICardGame::ShowPage(int page) {
    if (page < 1 || page > 10) return;
    m_shownPage = page;
    m_inGame = true;
    m_inRoom = page >= 8;
}

int CUICardGame::Close() {
    m_inGame = false;
    m_inRoom = false;
    m_shownPage = 0;
    if (m_manager) m_manager->CloseWindow(kWindowId);
    return 1;
}

CUICardGamePlay* CUICardGame::GetPlayWindow(int gameKind) const {
    return gameKind >= 1 && gameKind <= 3 ? m_tables[gameKind - 1].get() : nullptr;
}

void CUICardGame::ShowNotice() {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    // A second notice replaces the first.
    boxes->CloseBoxes(kNoticeDialogId, kNoticeBoxKind, true);
    if (CUIMsgBox* box = boxes->ShowMsgBox(kNoticeDialogId, kNoticeBoxKind, 0, 0, 0, 0, 0, 0, worldmsg::Text(19022), true,
                                           false)) {
        box->SetMessage(worldmsg::Text(19023), 13);
        box->PlaceAboveCentre();
    }
}

void CUICardGame::ResetLobby(int channelType) {
    if (hall.listChannel != channelType) return;
    hall.rooms.clear();
    hall.listPage = hall.listPages = 0;
    hall.infoShown = false;
}
