/*
 * Shows the local player's demerit record in a window of three pages held by one manager. The
 * manager sends input, updates and drawing to the current page, and a page acts back through its
 * owner: its clicks close the window or switch page, and its title drag calls the owner's SetRect,
 * which moves all three pages. SetPage copies the new page's rectangle into the manager, so that
 * both agree on where the window is.
 */
#include "Interface3/Character/UIMyDemeritManager.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "app/state/NuvorSystem.h"
#include "tables/TextIds.h"

#include <cmath>
#include <cstdio>

namespace demerit {

int PenaltySecondsLeft() {
    if (!g_pPlayerEntity) return 0;
    const double left = g_pPlayerEntity->autoCheck.deadline - GetPerformanceTime();
    // Written as a negation so that a NaN is caught too. Fractions are cut off below, so 0.9
    // seconds left gives 0, and the upper bound keeps the conversion to int in range.
    if (!(left > 0.0)) return 0;
    return left >= 2147483647.0 ? 2147483647 : int(left);
}

// For 93784 seconds the numbers are 1, 2, 3 and 4: 86400 make one day, 7384 remain for 2 hours,
// and the last 184 make 3 minutes and 4 seconds. A line beyond 511 characters is cut.
std::string RemainingLine(int s) {
    char line[512];
    std::snprintf(line, sizeof line, "%d %s : %d %s : %d %s : %d %s", s / 86400, hud::GameText(texts::kDays),
                  (s % 86400) / 3600, hud::GameText(texts::kHours), (s % 3600) / 60, hud::GameText(texts::kMinutes), (s % 3600) % 60,
                  hud::GameText(texts::kSeconds));
    return line;
}

}  // namespace demerit

// ---------------------------------------------------------------- the pages

CUIMyDemeritPage::CUIMyDemeritPage(CUIMyDemeritManager* owner, int x, int y, int width, int height,
                                   const char* layout, size_t controls)
    : CUIBase(kInnerWindowId, x, y, width, height), m_owner(owner) {
    SetParent(owner);
    LoadLayout(layout);
    // The count must match exactly, because the pages address their controls by fixed index. On a
    // mismatch m_ready stays false, which tells the derived constructors to leave the controls
    // alone.
    if (GetControlCount() != controls) {
        SetOpenable(false);
        return;
    }
    m_ready = true;
    UpdateChildPositions();
    SnapMoveAndPlace(x, y);
}

bool CUIMyDemeritPage::OnLButtonDown() { return hud::PressAndStartDrag(*this, 0, m_dragX, m_dragY); }

bool CUIMyDemeritPage::OnMouseMove() {
    int x = 0, y = 0;
    // The owner is moved, not the page, so the pages out of view come along and a later switch
    // happens in place.
    if (m_owner && hud::HeldDragPosition(*this, 0, m_dragX, m_dragY, x, y)) m_owner->SetRect(x, y, m_width, m_height);
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return IsMouseInRect();
}

bool CUIMyDemeritPage::OnLButtonUp() {
    // Goes backwards so that the later of two overlapping controls wins. The first taker ends the
    // search, and the controls before it do not hear this release.
    for (int i = int(m_controls.size()) - 1; i >= 0; --i) {
        if (!m_controls[size_t(i)]->OnLButtonUp()) continue;
        OnClicked(i);
        return true;
    }
    return false;
}

CUIMyDemerit::CUIMyDemerit(CUIMyDemeritManager* owner, int x, int y, int width, int height)
    : CUIMyDemeritPage(owner, x, y, width, height, "Auto_3.ui", 7) {
    if (!m_ready) return;
    if (auto* left = dynamic_cast<CUIControlTextBox*>(GetControl(kTimeLeft))) {
        left->SetColours(0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u);
        left->SetFontSize(11);
    }
}

void CUIMyDemerit::RefreshLines() {
    const CPlayer* player = g_pPlayerEntity;
    if (auto* points = dynamic_cast<CUIControlTextBox*>(GetControl(kPoints))) {
        std::snprintf(m_line, sizeof m_line, "%d", player ? int(player->autoCheck.value) : 0);
        points->SetText(m_line);
    }
    if (auto* penalty = dynamic_cast<CUIControlTextBox*>(GetControl(kPenalty))) {
        int text = 3029;
        // Without a player or a positive limit the text stays 3029. This line goes by limitSeconds
        // and the time line below by the deadline, so the two are decided separately.
        if (player && player->autoCheck.limitSeconds > 0) text = player->autoCheck.kind != 0 ? 1900029 : 1900064;
        penalty->SetText(hud::GameText(text));
    }
    if (auto* left = dynamic_cast<CUIControlTextBox*>(GetControl(kTimeLeft))) {
        const int s = demerit::PenaltySecondsLeft();
        left->SetText(s <= 0 ? std::string("0") : demerit::RemainingLine(s));
    }
}

void CUIMyDemerit::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    // Refreshed on each draw and before the controls are drawn, so the frame shows the current
    // time left.
    RefreshLines();
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

void CUIMyDemerit::OnClicked(int index) {
    if (!GetOwner()) return;
    if (index == kClose) GetOwner()->Close();
    else if (index == kRules) GetOwner()->SetPage(2);
}

CUIMyDemeritAccuseInfo::CUIMyDemeritAccuseInfo(CUIMyDemeritManager* owner, int x, int y, int width, int height)
    : CUIMyDemeritPage(owner, x, y, width, height, "Auto_4.ui", 6) {}

void CUIMyDemeritAccuseInfo::OnClicked(int index) {
    if (!GetOwner()) return;
    if (index == 1) GetOwner()->Close();
    else if (index == 2) GetOwner()->SetPage(0);
    else if (index == 5) GetOwner()->SetPage(2);
}

CUIMyDemeritHelp::CUIMyDemeritHelp(CUIMyDemeritManager* owner, int x, int y, int width, int height)
    : CUIMyDemeritPage(owner, x, y, width, height, "Auto_5.ui", 5) {
    // The rules are chosen once, at construction; a later change of the switches shows only after
    // another FillList.
    if (m_ready) FillList();
}

void CUIMyDemeritHelp::FillList() {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    if (!list) return;
    // Emptying the list first lets FillList run again without doubling the lines.
    list->ResetContent();
    list->SetLineSpacing(10);
    auto add = [list](const std::string& text) { list->AddString(text.c_str(), 13); };
    auto text = [](int number) { return std::string(hud::GameText(number)); };
    auto joined = [&text](int first, int second) { return text(first) + text(second); };
    const bool s87 = hud::ContentOn(87), s108 = hud::ContentOn(108);
    if (hud::ContentOn(82)) {
        add(text(1900032));
        add(text(1900033));
        // Switch 87 wins over 108 here: with both on, the line is 5000060 and 5000061 joined. The
        // next line asks only about 108, and the branch without switch 82 ignores both.
        add(s87 ? joined(5000060, 5000061) : s108 ? joined(5000014, 5000015) : text(1900034));
        add(s108 ? joined(5000016, 5000017) : text(1900035));
        add(text(1900036));
        add(s87 ? joined(5000062, 5000063) : text(1900037));
        add(s87 ? joined(5000064, 5000065) : text(1900038));
        add(text(1900039));
        add(text(1900054));
    } else {
        for (int number : {1900032, 1900033, 1900049, 1900050, 1900051, 1900052, 1900053, 1900036, 1900037, 1900038,
                           1900039, 1900054})
            add(text(number));
    }
    list->SetScrollPos(0);
}

bool CUIMyDemeritHelp::OnMouseWheel(int delta) {
    CUIControlBase* list = GetControl(kList);
    return list && list->OnMouseWheel(delta);
}

void CUIMyDemeritHelp::OnClicked(int index) {
    if (!GetOwner()) return;
    if (index == 1) GetOwner()->Close();
    else if (index == 2) GetOwner()->SetPage(0);
}

// ---------------------------------------------------------------- the manager

CUIMyDemeritManager::CUIMyDemeritManager(CUIMgr* manager, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
    m_record = std::make_unique<CUIMyDemerit>(this, x, y, width, height);
    m_accuse = std::make_unique<CUIMyDemeritAccuseInfo>(this, x, y, width, height);
    m_help = std::make_unique<CUIMyDemeritHelp>(this, x, y, width, height);
    // Comes last because it picks from the pages made above and takes over the first one's
    // rectangle.
    SetPage(0);
}

CUIMyDemeritManager::~CUIMyDemeritManager() {
    // The pages hold a plain pointer to this manager, so they are destroyed while it is still
    // whole.
    m_record.reset();
    m_accuse.reset();
    m_help.reset();
}

void CUIMyDemeritManager::SetPage(int page) {
    // Must run while m_current still points to the old page; during construction there is none
    // yet.
    if (m_current) m_current->Deactivate();
    m_pageNumber = page;
    if (page == 0) m_current = m_record.get();
    else if (page == 1) m_current = m_accuse.get();
    else if (page == 2) m_current = m_help.get();
    // The holder stands where its page does, at the page's size: the page is what a person sees.
    if (m_current && m_current->GetWidth() > 0 && m_current->GetHeight() > 0) {
        m_x = m_current->GetX();
        m_y = m_current->GetY();
        m_width = m_current->GetWidth();
        m_height = m_current->GetHeight();
    }
}

void CUIMyDemeritManager::Close() {
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
}

void CUIMyDemeritManager::Activate() {
    m_active = true;
    if (m_current) m_current->Activate();
}

void CUIMyDemeritManager::Deactivate() {
    m_active = false;
    DeactivatePageWindow(m_current);
}

void CUIMyDemeritManager::SetRect(int x, int y, int width, int height) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    // Each page moves with it and keeps its own size.
    for (CUIBase* page : {static_cast<CUIBase*>(m_record.get()), static_cast<CUIBase*>(m_accuse.get()),
                          static_cast<CUIBase*>(m_help.get())})
        if (page) page->SetRect(x, y, page->GetWidth(), page->GetHeight());
    // With a current page its size replaces the one passed in, so the holder still matches what is
    // drawn.
    if (m_current) {
        m_width = m_current->GetWidth();
        m_height = m_current->GetHeight();
    }
}
