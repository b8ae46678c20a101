/*
 * Lets the player look up a chart place by tier and position, and shows a second window with help
 * texts. The typed text stays in the two edits: Update reads it to refresh the range line, and
 * Search hands both edits to the member tab, which does the checking and the lookup. The link to
 * that tab is set in the constructor or later through the setter and may be null, so it is tested
 * before use. Both windows share the centring and dragging helpers; a press stores the drag offset
 * that later mouse moves use.
 */
#include "Interface3/Guild/UIGuildMemberSearch.h"

#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Guild/GuildWindowMgr3.h"
#include "Interface3/Guild/UIGuildMemberMgr.h"
#include "Interface3/Guild/UIGuildMemberSearchHelp.h"
#include "Interface3/MainInterface/HudHelpers.h"

#include <cstdio>
#include <cstdlib>

void CentreGuildSearchWindow(CUIBase& window) {
    window.UpdateChildPositions();
    window.SetPosition(CUIBase::GetScreenWidth() / 2 - window.GetWidth() / 2,
                       CUIBase::GetScreenHeight() / 2 - window.GetHeight() / 2);
    // The second child update brings the controls to the window's final place; the search
    // constructor reads their coordinates right afterwards. On a screen 1024 wide, a window 300
    // wide lands at x = 512 - 150 = 362.
    window.UpdateChildPositions();
}

bool DragGuildSearchWindow(CUIBase& window, int dragX, int dragY) {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(window, 0, dragX, dragY, x, y)) window.SetPosition(x, y);
    // The controls hear of the mouse move after the window has moved. The result tells whether the
    // cursor is over the window, not whether it was dragged.
    for (size_t i = 0; i < window.GetControlCount(); ++i) window.GetControl(int(i))->OnMouseMove();
    return window.HitTest();
}

// ---------------------------------------------------------------- search

CUIGuildMemberSearch::CUIGuildMemberSearch(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Guild_Seach.ui");
    CentreGuildSearchWindow(*this);
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kHelpList)))
        list->AddString((std::string(hud::GameText(7733)) + hud::GameText(7734)).c_str());
    // The member tab made before this window links itself here; one made after does it itself.
    if (auto* group = manager ? dynamic_cast<CGuildWindowMgr3*>(manager->FindWindowById(CGuildWindowMgr3::kWindowId)) : nullptr)
        m_memberMgr = group->GetMemberPage();
    for (int index : {kTier, kPosition})
        if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(index))) {
            // The input takes its position from the edit, so the window must already be centred
            // here. Two characters are enough for tier 10, three for position 512.
            edit->CreateInput(2, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), index == kTier ? 2 : 3);
            edit->SetText("");
        }
}

CUIGuildMemberSearch* CUIGuildMemberSearch::Find() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUIGuildMemberSearch*>(ui->FindWindowById(kWindowId)) : nullptr;
}

void CUIGuildMemberSearch::Search() {
    auto* tier = dynamic_cast<CUIControlEditBox*>(GetControl(kTier));
    auto* position = dynamic_cast<CUIControlEditBox*>(GetControl(kPosition));
    if (m_memberMgr && tier && position) m_memberMgr->FindNodePosition(tier, position);
}

void CUIGuildMemberSearch::Update(float) {
    auto* tier = dynamic_cast<CUIControlEditBox*>(GetControl(kTier));
    auto* position = dynamic_cast<CUIControlEditBox*>(GetControl(kPosition));
    auto* range = dynamic_cast<CUIControlTextBox*>(GetControl(kRange));
    if (!m_memberMgr || !tier || !position || !range) return;
    char text[1024] = {};
    tier->GetText(text);
    m_tierText = text;
    position->GetText(text);
    m_positionText = text;
    const int t = std::atoi(m_tierText.c_str());
    // An empty or non-numeric tier reads as 0 through atoi and leaves the range blank. Tier 1
    // shows 1 << 9 = 512 and tier 10 shows 1 << 0 = 1, the number halving with each higher tier.
    m_rangeText.clear();
    if (t >= 1 && t <= 10) {
        char label[32];
        std::snprintf(label, sizeof label, "0 ~ %d", 1 << (10 - t));
        m_rangeText = label;
    }
    range->SetText(m_rangeText);
}

bool CUIGuildMemberSearch::OnLButtonDown() { return hud::PressAndStartDrag(*this, 0, m_dragX, m_dragY); }

bool CUIGuildMemberSearch::OnLButtonUp() {
    // Every control is asked; none stops the scan and the release is never reported as taken.
    for (size_t i = 0; i < GetControlCount(); ++i) {
        if (!GetControl(int(i))->OnLButtonUp()) continue;
        if ((i == kClose || i == kClose2) && m_manager) m_manager->CloseWindow(kWindowId);
        else if (i == kSearch) Search();
        else if (i == kHelp && m_manager) m_manager->OpenWindow(CUIGuildMemberSearchHelp::kWindowId, 0);
    }
    return false;
}

bool CUIGuildMemberSearch::OnMouseMove() { return DragGuildSearchWindow(*this, m_dragX, m_dragY); }

void CUIGuildMemberSearch::Activate() {
    CUIBase::Activate();
    // -1 means no searched node, so a place found by an earlier search does not carry over into a
    // new one.
    if (m_memberMgr) m_memberMgr->SetSearchNode(-1);
}

void CUIGuildMemberSearch::Deactivate() {
    CUIBase::Deactivate();
    if (m_memberMgr) m_memberMgr->SetSearchNode(-1);
}

// ---------------------------------------------------------------- help

CUIGuildMemberSearchHelp::CUIGuildMemberSearchHelp(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Guild_Seach_Help.ui");
    CentreGuildSearchWindow(*this);
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(2)))
        for (int text : {7744, 7745}) list->AddString(hud::GameText(text));
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(3)))
        for (int text = 7746; text <= 7750; ++text) list->AddString(hud::GameText(text));
}

bool CUIGuildMemberSearchHelp::OnLButtonDown() { return hud::PressAndStartDrag(*this, 0, m_dragX, m_dragY); }

bool CUIGuildMemberSearchHelp::OnLButtonUp() {
    // As in the search window, the release is reported as not taken even when it has just closed
    // the window.
    const int index = ReleasedControlIndex();
    if (index == 1 && m_manager) m_manager->CloseWindow(kWindowId);
    return false;
}

bool CUIGuildMemberSearchHelp::OnMouseMove() { return DragGuildSearchWindow(*this, m_dragX, m_dragY); }
