/*
 * Runs a window of action buttons as a thin container around two pages that hold the controls.
 * Mouse input, updates and drawing go only to the page chosen by m_tab, while a move goes to both,
 * so the hidden page is already in place when it is selected. A page finds the control that takes
 * the mouse, asks its tab's MayPress or MayClick, and turns the control into an action number with
 * ActionOf. A press hands that number to the shared mouse handler as the picked action; a release
 * runs it through CBasicAction. Content switches hide or disable single buttons.
 */
#include "Interface3/Chat/UIBasicActionTab.h"
#include "tables/TextIds.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/CursorManagerClass.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "action/BasicAction.h"
#include "item/NuvorItemSlotManager.h"

namespace {

// The emote item: inventory 0, slot 14.
bool HasEmoteItem() {
    // Without a player there is no slot manager, and the item counts as missing. What lies in the
    // slot is not checked further: anything there will do.
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    return slots && slots->GetItem(0, 14);
}

void MarkInterfaceTook() {
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
}

}  // namespace

// ---------------------------------------------------------------- what both tabs share

CUIBasicActionPage::CUIBasicActionPage(CUIBasicActionTab* owner, int windowId, const char* layout, size_t controls)
    : CUIBase(windowId), m_owner(owner) {
    SetParent(owner);
    LoadLayout(layout);
    // The control numbers are fixed in code, so a layout with another number of controls would map
    // clicks to wrong actions. Such a page is made unopenable, and the tab constructors test that
    // before they touch its controls.
    if (GetControlCount() != controls) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
}

// The size passed in is ignored: a page keeps the size of its own layout, so only the position
// follows the window.
void CUIBasicActionPage::SetRect(int x, int y, int width, int height) {
    (void)width;
    (void)height;
    m_x = x;
    m_y = y;
    m_width = GetLayoutWidth();
    m_height = GetLayoutHeight();
    UpdateChildPositions();
}

bool CUIBasicActionPage::OnMouseMove() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    const int carried = mouse ? mouse->GetPickedAction() : -1;
    // An action number of 0 or more means an icon is being carried. Its texture is set again on
    // each move, wherever the cursor is, as no rectangle is tested here.
    if (carried >= 0)
        if (CBasicAction* actions = CBasicAction::GetInstance())
            if (CursorManagerClass* cursor = CursorManagerClass::GetInstance())
                cursor->SetCursorTexture(actions->GetActionIcon(carried));
    auto* title = dynamic_cast<CUIControlButton*>(GetControl(0));
    // The window is moved through its owner, which snaps it and then places both pages, this one
    // included. With the page at x 100 and a press at 130, m_grabX is 30; a cursor at 180 then
    // asks for x 150.
    if (title && title->IsPressed() && m_owner) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        m_owner->SetRect(x - m_grabX, y - m_grabY, m_width, m_height);
    }
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return false;
}

bool CUIBasicActionPage::OnLButtonDown() {
    if (!IsMouseInRect()) return false;
    // The click is marked as taken before any control is asked, so a press on a bare part of the
    // page is marked too, although the method then returns false.
    MarkInterfaceTook();
    for (size_t i = 0; i < GetControlCount(); ++i) {
        const int c = int(i);
        // The first control that accepts the press ends the search, so where controls overlap the
        // lower number wins.
        if (!GetControl(c)->OnLButtonDown()) continue;
        if (c == 0) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            m_grabX = x - m_x;
            // ActionOf is asked before MayPress, so a control without an action never causes a
            // refusal message. A refused press still returns true and counts as handled.
            m_grabY = y - m_y;
        } else if (const int action = ActionOf(c); action >= 0 && MayPress(c)) {
            hud::PlayUiSound("pickup.wav");
            if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetPickedAction(action);
        }
        return true;
    }
    return false;
}

bool CUIBasicActionPage::OnLButtonUp() {
    if (!IsMouseInRect()) return false;
    MarkInterfaceTook();
    for (size_t i = 0; i < GetControlCount(); ++i) {
        const int c = int(i);
        if (!GetControl(c)->OnLButtonUp()) continue;
        // The condition comes before every use of the control, closing and switching tabs
        // included. A tab that refuses here must let its close button through, or the window could
        // not be closed by it. The refused click is still consumed.
        if (!MayClick(c)) return true;
        const int action = ActionOf(c);
        // Control 1 is the close button in both tabs' numbering. A release on the title bar,
        // control 0, matches none of these branches and is just consumed.
        if (c == 1) {
            hud::PlayUiSound("click.wav");
            CUIMgr* ui = m_owner && m_owner->GetManager() ? m_owner->GetManager() : CUIMgr::GetInstance();
            if (ui) ui->CloseWindow(CUIBasicActionTab::kWindowId);
        } else if (c == SwitchControl()) {
            hud::PlayUiSound("click.wav");
            if (m_owner) m_owner->SelectTab(SwitchTarget());
        } else if (action >= 0) {
            hud::PlayUiSound("click.wav");
            if (CBasicAction* actions = CBasicAction::GetInstance()) actions->DoAction(action);
        }
        return true;
    }
    return false;
}

void CUIBasicActionPage::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

// ---------------------------------------------------------------- the tabs

CUIBasicActionTab_Action::CUIBasicActionTab_Action(CUIBasicActionTab* owner)
    : CUIBasicActionPage(owner, 0, kLayoutFile, kControls) {
    if (IsOpenable()) ApplyContentSwitches();
}

void CUIBasicActionTab_Action::ApplyContentSwitches() {
    // Control numbers here, not action numbers: control 11 is action 11 - 4 = 7 and control 10 is
    // action 6. The button to the other tab is only disabled by its switch and stays visible.
    for (const auto& [content, control] : {std::pair{78, 11}, std::pair{79, 10}})
        if (CUIControlBase* c = GetControl(control)) {
            c->SetVisible(hud::ContentOn(content));
            c->SetEnabled(hud::ContentOn(content));
        }
    if (CUIControlBase* c = GetControl(kToExpression)) c->SetEnabled(hud::ContentOn(88));
}

bool CUIBasicActionTab_Action::MayClick(int control) const {
    // With no player the click passes. A restricted player cannot change tabs either, but can
    // still pick up an icon, since this tab does not override MayPress.
    if (control == kClose || !g_pPlayerEntity || !g_pPlayerEntity->IsActionRestricted()) return true;
    hud::ChatLine(hud::GameText(texts::kCannotDoThatNow), 12);
    return false;
}

CUIBasicActionTab_Expression::CUIBasicActionTab_Expression(CUIBasicActionTab* owner)
    : CUIBasicActionPage(owner, 1, kLayoutFile, kControls) {
    if (IsOpenable()) ApplyContentSwitches();
}

void CUIBasicActionTab_Expression::ApplyContentSwitches() {
    // Control 19 is emote 19 + 10 = 29.
    if (CUIControlBase* c = GetControl(19)) {
        c->SetVisible(hud::ContentOn(58));
        c->SetEnabled(hud::ContentOn(58));
    }
}

bool CUIBasicActionTab_Expression::MayPress(int control) const {
    if (control != 19) return true;
    // The switch is tested first and refuses without a message; only the missing item is explained
    // in the chat.
    if (!hud::ContentOn(83)) return false;
    if (HasEmoteItem()) return true;
    hud::ChatLine(hud::GameText(1901111), 6);
    return false;
}

bool CUIBasicActionTab_Expression::MayClick(int control) const {
    // A click on control 19 depends on the switch alone; the item is asked for only when its icon
    // is picked up. Controls 24 and 25, emotes 34 and 35, need both switch 58 and the item to run.
    if (control == 19) return hud::ContentOn(83);
    if (control != 24 && control != 25) return true;
    if (!hud::ContentOn(58)) return false;
    if (HasEmoteItem()) return true;
    hud::ChatLine(hud::GameText(1900104), 6);
    return false;
}

// ---------------------------------------------------------------- the window

CUIBasicActionTab::CUIBasicActionTab(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout(kLayoutFile);
    // The window's own layout must hold no controls, since input goes straight to the pages. Both
    // pages are made before this is tested, so the page pointers are set even in a window that
    // cannot open.
    const bool empty = GetControlCount() == 0;
    m_action = std::make_unique<CUIBasicActionTab_Action>(this);
    m_expression = std::make_unique<CUIBasicActionTab_Expression>(this);
    if (!empty) {
        SetOpenable(false);
        return;
    }
    // The layout is copied before PlaceTabs, which hands this window's position to both pages.
    CopyLayout(m_action.get());
    PlaceTabs();
}

CUIBasicActionTab::~CUIBasicActionTab() = default;

void CUIBasicActionTab::ApplyContentSwitches() {
    // A page whose layout did not fit is skipped, because its control numbers cannot be relied on.
    if (m_action && m_action->IsOpenable()) m_action->ApplyContentSwitches();
    if (m_expression && m_expression->IsOpenable()) m_expression->ApplyContentSwitches();
}

CUIBasicActionPage* CUIBasicActionTab::GetCurrentTab() const {
    // Any value but 1 gives the action page. The casts are needed because the two branches have
    // different pointer types.
    return m_tab == 1 ? static_cast<CUIBasicActionPage*>(m_expression.get())
                      : static_cast<CUIBasicActionPage*>(m_action.get());
}

void CUIBasicActionTab::SelectTab(int n) {
    // Other numbers leave the tab as it is, including the -1 a page may give when it has no switch
    // target.
    if (n == 0 || n == 1) m_tab = n;
}

bool CUIBasicActionTab::OnLButtonDown() { return GetCurrentTab() && GetCurrentTab()->OnLButtonDown(); }
bool CUIBasicActionTab::OnLButtonUp() { return GetCurrentTab() && GetCurrentTab()->OnLButtonUp(); }
bool CUIBasicActionTab::OnMouseMove() { return GetCurrentTab() && GetCurrentTab()->OnMouseMove(); }
bool CUIBasicActionTab::HitTest() { return GetCurrentTab() && GetCurrentTab()->HitTest(); }

void CUIBasicActionTab::Update(float seconds) {
    if (GetCurrentTab()) GetCurrentTab()->Update(seconds);
}

void CUIBasicActionTab::Show() {
    if (GetCurrentTab()) GetCurrentTab()->Show();
}

void CUIBasicActionTab::Activate() {
    m_active = true;
    if (GetCurrentTab()) GetCurrentTab()->Activate();
}

void CUIBasicActionTab::Deactivate() {
    m_active = false;
    if (GetCurrentTab()) GetCurrentTab()->Deactivate();
}

void CUIBasicActionTab::PlaceTabs() {
    for (CUIBasicActionPage* tab : {static_cast<CUIBasicActionPage*>(m_action.get()),
                                    static_cast<CUIBasicActionPage*>(m_expression.get())})
        if (tab) tab->SetRect(m_x, m_y, m_width, m_height);
}

void CUIBasicActionTab::SetRect(int x, int y, int width, int height) {
    // Snapping runs before the position is stored, so the window and its pages are placed from the
    // same values.
    SnapToScreenEdges(x, y, width, height);
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    UpdateChildPositions();
    PlaceTabs();
}

void CUIBasicActionTab::SetPosition(int x, int y) { SetRect(x, y, m_width, m_height); }

void CUIBasicActionTab::OnResolutionChanged() {
    // The base class changes only this window, so the pages have to be placed again afterwards;
    // ResetPosition does the same.
    RescaleToScreen();
    PlaceTabs();
}

void CUIBasicActionTab::ResetPosition() {
    ApplyAnchor(GetAnchorKind());
    PlaceTabs();
}
