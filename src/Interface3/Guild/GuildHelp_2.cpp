#include "Interface3/Guild/GuildHelp_2.h"

#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildWindowMgr2.h"
#include "Interface3/MainInterface/HudHelpers.h"

#include <initializer_list>

std::string CGuildHelp_2::RowText(int n) {
    struct Row {
        int n;
        std::initializer_list<int> texts;
    };
    static const Row kJoined[] = {
        {70003, {5000054, 5000055}}, {70006, {5000037, 5000038}}, {70009, {5000034, 5000035}},
        {70010, {5000037}},          {70013, {5000030, 5000031}}, {70014, {5000032, 5000033}},
        {70025, {5000013, 5000014}}, {70026, {5000015, 5000016}}, {70029, {5000017, 5000019}},
        {70032, {5000019, 5000020, 5000021}}, {70033, {5000022, 5000023}}, {70037, {5000024, 5000025}},
    };
    for (const Row& row : kJoined)
        if (row.n == n) {
            std::string text;
            for (int part : row.texts) text += hud::GameText(part);
            return text;
        }
    return hud::GameText(n);
}

CGuildHelp_2::CGuildHelp_2(CGuildWindowMgr2* owner) : CUIBase(kWindowId), m_owner(owner) {
    LoadLayout("Guild_Help_Z.ui");
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    if (!list) return;
    list->SetMaxItems(kListMax);
    for (int n = kFirstRow; n < kFirstRow + kRowCount; ++n) list->AddString(RowText(n).c_str());
    list->SetListRect(list->GetX(), list->GetY(), list->GetWidth(), list->GetHeight());
    list->SetScrollPos(0);
}

bool CGuildHelp_2::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == kClose || i == kFormationTab || i == kMemberListTab || i == kGuildManagerTab) hud::PlayUiSound("click.wav");
        if (i == kClose) {
            if (CUIMgr* ui = m_owner ? m_owner->GetManager() : nullptr) ui->CloseWindow(CGuildWindowMgr2::kWindowId);
        } else if (m_owner && i == kFormationTab) {
            m_owner->ShowPage(CGuildWindowMgr2::kFormationPage);
        } else if (m_owner && i == kMemberListTab) {
            m_owner->ShowPage(CGuildWindowMgr2::kMemberListPage);
        } else if (m_owner && i == kGuildManagerTab) {
            m_owner->ShowPage(CGuildWindowMgr2::kGuildManagerPage);
        }
        return true;
    }
    return false;
}

bool CGuildHelp_2::OnMouseMove() { return DragGroupByTitle(m_dragX, m_dragY, m_owner); }

bool CGuildHelp_2::OnMouseWheel(int delta) {
    CUIControlBase* list = GetControl(kList);
    return list && list->OnMouseWheel(delta);
}

void CGuildHelp_2::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    if (auto* name = dynamic_cast<CUIControlTextBox*>(GetControl(kGuildName)))
        name->SetText(g_pGuildDataMgr ? g_pGuildDataMgr->GetGuildName() : std::string());
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

void CGuildHelp_2::Activate() {
    CUIBase::Activate();
    if (CUIControlBase* tab = GetControl(kGuildManagerTab)) tab->SetEnabled(g_pGuildDataMgr && g_pGuildDataMgr->HasGuild());
}
