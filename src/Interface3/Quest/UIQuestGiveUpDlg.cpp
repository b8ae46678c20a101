/*
 * Wraps a two-button question in a window that turns its answer into a request to give up a quest.
 * Activate builds the child dialog, mouse events and drawing pass through to it, and a release it
 * accepts leads to TakeAnswer. The quest is looked up when the answer comes, so the one then shown
 * in CUIQuestInfos is meant. Deactivate destroys the child, which is why the handlers test it
 * first.
 */
#include "Interface3/Quest/UIQuestGiveUpDlg.h"
#include "tables/TextIds.h"

#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/Quest/UIQuestInfos.h"
#include "quest/QuestSystemManager.h"

CUIQuestGiveUpDlg::CUIQuestGiveUpDlg() : CUIBase(kWindowId) {}

CUIQuestGiveUpDlg::~CUIQuestGiveUpDlg() = default;

void CUIQuestGiveUpDlg::OpenConfirmDialog() {
    // The old dialog is destroyed before its successor is built; assigning alone would have both
    // alive for a moment.
    m_confirmation.reset();
    m_confirmation = std::make_unique<CUIChildDlg>(134, 0, 0, 0, 0, hud::GameText(texts::kGiveQuestUpAsk), 0.0f, true, true, false,
                                                   false, uint16_t(0), false, 0);
    m_confirmation->CenterOnScreen();
    m_confirmation->Activate();
    // The window takes over the child's centred rectangle, so both cover the same area.
    SetRect(m_confirmation->GetX(), m_confirmation->GetY(), m_confirmation->GetWidth(), m_confirmation->GetHeight());
    m_age = 0.0f;
}

void CUIQuestGiveUpDlg::Activate() {
    m_active = true;
    OpenConfirmDialog();
}

void CUIQuestGiveUpDlg::Deactivate() {
    m_active = false;
    if (m_confirmation) m_confirmation->Deactivate();
    m_confirmation.reset();
    m_age = 0.0f;
}

void CUIQuestGiveUpDlg::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    UpdateChildPositions();
}

bool CUIQuestGiveUpDlg::OnLButtonDown() { return m_confirmation && m_confirmation->OnLButtonDown(); }

bool CUIQuestGiveUpDlg::OnMouseMove() {
    if (m_confirmation) m_confirmation->OnMouseMove();
    return false;
}

bool CUIQuestGiveUpDlg::OnLButtonUp() {
    if (!m_confirmation || !m_confirmation->OnLButtonUp()) return false;
    hud::PlayUiSound("click.wav");
    TakeAnswer();
    return true;
}

void CUIQuestGiveUpDlg::TakeAnswer() {
    if (!m_confirmation) return;
    CUIMgr* ui = CUIMgr::GetInstance();
    // Result 1 asks to give up, result 2 just closes; with another value the question stays open.
    if (m_confirmation->result == 1) {
        auto* infos = ui ? dynamic_cast<KavelUIHelper::CUIQuestInfos*>(ui->FindWindowById(KavelUIHelper::CUIQuestInfos::kWindowId))
                         : nullptr;
        const CQuestInfo* record = infos ? infos->GetQuest() : nullptr;
        QuestSystemManager* quests = QuestSystemManager::GetInstance();
        // A quest the manager no longer holds has nothing to give up.
        if (record && quests)
            if (QuestSystem* quest = quests->FindAcceptedQuest(record->GetQuestId())) quests->RequestGiveUpQuest(quest);
        if (ui) ui->CloseWindowLater(kWindowId);
    } else if (m_confirmation->result == 2) {
        if (ui) ui->CloseWindowLater(kWindowId);
    }
}

void CUIQuestGiveUpDlg::Update(float seconds) {
    if (!m_confirmation) return;
    m_confirmation->Update(seconds);
    m_age += seconds;
    if (m_age > kTimeOutSeconds) {
        // Dropping the child makes the next Update return at once, so the close is requested once
        // per timeout.
        Deactivate();
        if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
    }
}

void CUIQuestGiveUpDlg::Show() {
    if (m_confirmation) m_confirmation->Show();
}
