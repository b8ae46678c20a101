/*
 * Runs the two observer windows of the guild war, 221 with its sub-panel and 222, each built from
 * a layout file. A layout with an unexpected control count makes its window unopenable, since the
 * handlers address controls by fixed index. Mouse events in window 221 go to the active sub-panel
 * first and reach the window's own controls only if the panel declines them. A press hands the
 * drag offsets to PressAndStartDrag, and later moves use them to place the window. Drawing stops
 * while the device is lost.
 */
#include "Interface3/Guild/UIObserverGuildWarState.h"

#include "Interface/UIControlButton.h"
#include "Interface/UIMgr.h"
#include "Network/AreaWarShared.h"
#include "Interface3/Guild/UIObserver_GuildWar_CurState.h"
#include "Interface3/MainInterface/HudHelpers.h"

namespace {

// While the title bar (control 0) is held the window follows the cursor.
void FollowTitleBar(CUIBase& window, int dragX, int dragY) {
    // A missing control 0, or one that is not a button, leaves the window where it is.
    auto* title = dynamic_cast<CUIControlButton*>(window.GetControl(0));
    if (!title || !title->IsPressed()) return;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    // The offsets keep the grabbed point under the cursor: with the cursor at (500, 300) and
    // offsets (20, 10) the window goes to (480, 290), its size unchanged.
    window.SetRect(x - dragX, y - dragY, window.GetWidth(), window.GetHeight());
}

// Stops at the first control that takes the move, so controls after it do not hear of it.
bool FirstControlTakesMove(CUIBase& window) {
    for (size_t i = 0; i < window.GetControlCount(); ++i)
        if (window.GetControl(int(i))->OnMouseMove()) return true;
    return false;
}

}  // namespace

CUIObserverGuildWarStateGetMoney::CUIObserverGuildWarStateGetMoney(CUIBase* owner)
    : CUIBase(kInnerWindowId), m_owner(owner) {
    LoadLayout("07_Town_5_S.ui");
    if (GetControlCount() != 3) SetOpenable(false);
}

bool CUIObserverGuildWarStateGetMoney::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    // A negative index means no control was released; returning false lets the owning window try
    // its own controls.
    if (index < 0) return false;
    if (index == 0) Deactivate();
    return true;
}

bool CUIObserverGuildWarStateGetMoney::OnMouseMove() { return FirstControlTakesMove(*this) || IsMouseInRect(); }

void CUIObserverGuildWarStateGetMoney::Show() {
    if (!areawar::DeviceLost()) ShowImagesAndControls();
}

void CUIObserverGuildWarStateGetMoney::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    UpdateChildPositions();
}

CUIObserverGuildWarState::CUIObserverGuildWarState(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("07_Town_5.ui");
    if (GetControlCount() != kControlCount) {
        SetOpenable(false);
        return;
    }
    // Created only once the control count has matched. After the early return above m_panel stays
    // null, which is why the other methods test it before use.
    m_panel = new CUIObserverGuildWarStateGetMoney(this);
}

CUIObserverGuildWarState::~CUIObserverGuildWarState() { delete m_panel; }

void CUIObserverGuildWarState::HidePanel() {
    if (m_panel && m_panel->IsActive()) m_panel->Deactivate();
}

bool CUIObserverGuildWarState::OnLButtonDown() {
    if (m_panel && m_panel->IsActive() && m_panel->OnLButtonDown()) return true;
    return hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY);
}

bool CUIObserverGuildWarState::OnMouseMove() {
    if (m_panel && m_panel->IsActive() && m_panel->OnMouseMove()) return true;
    FollowTitleBar(*this, m_dragX, m_dragY);
    return FirstControlTakesMove(*this) || IsMouseInRect();
}

bool CUIObserverGuildWarState::OnLButtonUp() {
    if (m_panel && m_panel->IsActive() && m_panel->OnLButtonUp()) return true;
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    if (index == kClose) {
        // The manager given at construction goes first; the global one is only the fallback for a
        // null pointer.
        if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
    } else if (index == kShowPanel && m_panel) {
        m_panel->Activate();
    }
    return true;
}

bool CUIObserverGuildWarState::HitTest() { return (m_panel && m_panel->HitTest()) || IsMouseInRect(); }

void CUIObserverGuildWarState::Update(float) {
    if (areawar::DeviceLost()) return;
    if (m_panel && m_panel->IsActive()) m_panel->Update(0.0f);
}

void CUIObserverGuildWarState::Show() {
    if (areawar::DeviceLost()) return;
    ShowImagesAndControls();
    if (m_panel && m_panel->IsActive()) m_panel->Show();
}

// Opening and closing both hide the panel, so the window comes up without it until control 12 is
// released.
void CUIObserverGuildWarState::Activate() {
    m_active = true;
    HidePanel();
}

void CUIObserverGuildWarState::Deactivate() {
    m_active = false;
    HidePanel();
}

void CUIObserverGuildWarState::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    UpdateChildPositions();
    // The panel shares the window's rectangle, and since FollowTitleBar moves the window through
    // SetRect, a drag carries the panel along.
    if (m_panel) m_panel->SetRect(x, y, width, height);
}

CUIObserver_GuildWar_CurState::CUIObserver_GuildWar_CurState(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("07_Town_4.ui");
    if (GetControlCount() != kControlCount) SetOpenable(false);
}

bool CUIObserver_GuildWar_CurState::OnLButtonDown() { return hud::PressAndStartDrag(*this, 0, m_dragX, m_dragY); }

bool CUIObserver_GuildWar_CurState::OnMouseMove() {
    FollowTitleBar(*this, m_dragX, m_dragY);
    // Unlike FirstControlTakesMove, this tells each control of the move and drops their answers;
    // the window's rectangle alone decides the result.
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return IsMouseInRect();
}

bool CUIObserver_GuildWar_CurState::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    if (index == 1)
        if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
    return true;
}

void CUIObserver_GuildWar_CurState::Show() {
    if (!areawar::DeviceLost()) ShowImagesAndControls();
}
