#include "Interface3/Quest/UIQuestAlarmMaximize.h"

#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/Quest/UIQuestInfos.h"
#include "quest/QuestInfo.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"
#include "utility/ExtraData.h"

namespace KavelUIHelper {

namespace {

// Page buttons 2..5: released and enabled, the current one pressed and disabled.
void SummaryPageButtons(CUIBase& window, int current) {
    for (int i = 2; i <= 5; ++i)
        if (auto* button = dynamic_cast<CUIControlButton*>(window.GetControl(i))) {
            button->SetHighlight(i == current);
            button->SetEnabled(i != current);
        }
}

CUIQuestInfos* SummaryInfos(CUIMgr* ui) {
    return ui ? dynamic_cast<CUIQuestInfos*>(ui->FindWindowById(CUIQuestInfos::kWindowId)) : nullptr;
}

}  // namespace

CUIQuestAlarmMaximize::CUIQuestAlarmMaximize(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("quest_time_max.ui");
    SetRect(GetScreenWidth() / 2 - m_width / 2, GetScreenHeight() / 2 - m_height / 2, m_width, m_height);
    UpdateChildPositions();
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList))) {
        list->ResetContent();
        list->SetFont(1);
    }
}

void CUIQuestAlarmMaximize::GetPageQuests(int page, std::vector<QuestSystem*>& out) {
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    if (!quests || page < 2 || page > 5) return;
    std::vector<QuestSystem*> followed;
    for (QuestSystem* quest : quests->GetAcceptedQuests())
        if (quest->IsTracked() && followed.size() < size_t(4 * kPerPage)) followed.push_back(quest);
    const size_t first = size_t(page - 2) * kPerPage;
    if (first >= followed.size()) return;
    for (size_t i = first; i < followed.size() && i < first + kPerPage; ++i) out.push_back(followed[i]);
}

void CUIQuestAlarmMaximize::Refresh() {
    SummaryPageButtons(*this, m_page);
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    if (!list || !quests) return;
    const int scroll = list->GetScrollPos();
    list->ResetContent();
    std::vector<QuestSystem*> page;
    GetPageQuests(m_page, page);
    for (QuestSystem* quest : page) {
        const CQuestInfo* record = quest->GetRecord();
        std::string name, time;
        quests->GetQuestName(record, name);
        quest->GetTimeText(time);
        list->AddString(name.c_str(), 13);
        list->AddString(time.c_str(), 13);
        std::vector<QuestObjectiveRow> rows;
        quest->GetObjectiveRows(rows);
        for (const QuestObjectiveRow& row : rows) {
            const int at = list->AddString(row.text.c_str(), row.complete ? 17 : 13);
            CUIListBoxItem* item = list->GetItem(at);
            if (!item || row.iconKind == -1) continue;
            item->extraData["EntityID"] = new CExtraDataINT(row.id);
            item->extraData["EntityType"] = new CExtraDataINT(row.iconKind);
            item->extraData["EntityName"] = new CExtraDataString(row.name);
            item->extraData["QuestTemplate"] = new CExtraDataPointer(const_cast<CQuestInfo*>(record));
        }
        list->AddString(" ", 13);
        list->AddString(" ", 13);
    }
    list->SetScrollPos(scroll);
}

void CUIQuestAlarmMaximize::Minimize() {
    if (CUIQuestInfos* infos = SummaryInfos(m_manager)) infos->trackerSummaryLarge = false;
    if (!m_manager) return;
    m_manager->CloseWindow(kWindowId);
    if (auto* small = dynamic_cast<CUIQuestAlarmMinimize*>(m_manager->FindWindowById(CUIQuestAlarmMinimize::kWindowId))) {
        small->SetPage(m_page);
        m_manager->OpenWindow(CUIQuestAlarmMinimize::kWindowId, 0);
    }
}

bool CUIQuestAlarmMaximize::OnLButtonDown() { return hud::PressAndStartDrag(*this, 0, m_dragX, m_dragY) || IsMouseInRect(); }

bool CUIQuestAlarmMaximize::OnLButtonUp() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        const int index = int(i);
        if (index >= kFirstPage && index < kFirstPage + 4) {
            m_page = index;
            Refresh();
        } else if (index == kCloseButton && m_manager) {
            m_manager->CloseWindow(kWindowId);
        } else if (index == kMinimizeButton) {
            Minimize();
        }
        return true;
    }
    return IsMouseInRect();
}

bool CUIQuestAlarmMaximize::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, 0, m_dragX, m_dragY, x, y)) {
        SetRect(x, y, m_width, m_height);
        UpdateChildPositions();
    }
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList))) list->SetScrollPos(list->GetScrollPos());
    return HitTest();
}

void CUIQuestAlarmMaximize::Show() {
    if (GetControlCount() != kControls) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

void CUIQuestAlarmMaximize::Activate() {
    m_active = true;
    Refresh();
}

void CUIQuestAlarmMaximize::Deactivate() {
    m_active = false;
    if (CUIBase* small = m_manager ? m_manager->FindWindowById(CUIQuestAlarmMinimize::kWindowId) : nullptr) {
        small->SetRect(m_x, m_y, small->GetWidth(), small->GetHeight());
        small->UpdateChildPositions();
    }
}

CUIQuestAlarmMinimize::CUIQuestAlarmMinimize(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("quest_time_min.ui");
    UpdateChildPositions();
}

void CUIQuestAlarmMinimize::Maximize() {
    if (CUIQuestInfos* infos = SummaryInfos(m_manager)) infos->trackerSummaryLarge = true;
    if (!m_manager) return;
    m_manager->CloseWindow(kWindowId);
    if (auto* large = dynamic_cast<CUIQuestAlarmMaximize*>(m_manager->FindWindowById(CUIQuestAlarmMaximize::kWindowId))) {
        large->SetPage(m_page);
        m_manager->OpenWindow(CUIQuestAlarmMaximize::kWindowId, 0);
    }
}

bool CUIQuestAlarmMinimize::OnLButtonDown() { return hud::PressAndStartDrag(*this, 0, m_dragX, m_dragY) || IsMouseInRect(); }

bool CUIQuestAlarmMinimize::OnLButtonUp() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        if (int(i) == kMaximizeButton) Maximize();
        else if (int(i) == kCloseButton && m_manager) m_manager->CloseWindow(kWindowId);
        return true;
    }
    return IsMouseInRect();
}

bool CUIQuestAlarmMinimize::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, 0, m_dragX, m_dragY, x, y)) {
        SetRect(x, y, m_width, m_height);
        UpdateChildPositions();
    }
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

void CUIQuestAlarmMinimize::Show() {
    if (GetControlCount() != kControls) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

void CUIQuestAlarmMinimize::Activate() {
    m_active = true;
    SummaryPageButtons(*this, m_page);
}

void CUIQuestAlarmMinimize::Deactivate() {
    m_active = false;
    if (CUIBase* large = m_manager ? m_manager->FindWindowById(CUIQuestAlarmMaximize::kWindowId) : nullptr) {
        large->SetRect(m_x, m_y, large->GetWidth(), large->GetHeight());
        large->UpdateChildPositions();
    }
}

}  // namespace KavelUIHelper
