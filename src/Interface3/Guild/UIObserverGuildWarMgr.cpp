/*
 * Runs the observers' war window as a stack of nested pages. CUIObserverGuildWarMgr passes input,
 * updates and drawing to its current page; for guilds and state that page is a holder, which
 * passes them on to its current area variant. Button presses travel back up: a page's OnButton
 * calls SwitchPage, SwitchVariant, ToggleAreaState or CloseSelf. The area-state pop-up stands
 * beside the pages, comes first for mouse input and is drawn last. Pages are built once and live
 * until the destructor, so switching only changes which one is current.
 */
#include "Interface3/Guild/UIObserverGuildWarMgr.h"

#include "Network/AreaOccupationMessages.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIMgr.h"
#include "Network/AreaWarShared.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/EventWindowKit.h"

#include <cinttypes>
#include <cstdio>

namespace {
constexpr const char* kOpenSound = "openwindow.wav";
constexpr const char* kClickSound = "click.wav";
}  // namespace

// ---------------------------------------------------------------- pages

CUIObserverPage::CUIObserverPage(CUIObserverGuildWarMgr* observer, const char* layout, size_t controls)
    : CUIBase(kInnerWindowId), m_observer(observer) {
    LoadLayout(layout);
    if (GetControlCount() != controls) SetOpenable(false);
}

bool CUIObserverPage::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    // The result of OnButton is dropped on purpose of the flow: a release on any control is used
    // up, even when that control has no action.
    OnButton(index);
    return true;
}

bool CUIObserverPage::OnMouseMove() {
    for (CUIControlBase* control : m_controls)
        if (control->OnMouseMove()) return true;
    return IsMouseInRect();
}

void CUIObserverPage::Show() {
    if (!areawar::DeviceLost()) ShowImagesAndControls();
}

void CUIObserverPage::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    UpdateChildPositions();
}

// State layouts must have exactly 10 controls and guild layouts 14; with another count the base
// constructor makes the page unopenable.
CUIObserverVariant::CUIObserverVariant(CUIObserverGuildWarMgr* observer, CUIObserverHolder* holder, int area,
                                       bool state, const char* layout)
    : CUIObserverPage(observer, layout, state ? 10 : 14), m_holder(holder), m_area(area), m_state(state) {}

void CUIObserverVariant::Deactivate() {
    CUIBase::Deactivate();
    // The pop-up belongs to the state variants here, so it closes when the player leaves the state
    // page and also when he changes from one area to another within it.
    if (m_state) m_observer->ShowAreaState(false);
}

bool CUIObserverVariant::OnButton(int index) {
    // The two other areas in the order ASU, SIM, BRI.
    const int otherA = m_area == kASU ? kSIM : kASU;
    const int otherB = m_area == kBRI ? kSIM : kBRI;
    // Button 9 lies outside the range 1 to 6 checked below, so it has to be handled first. On
    // guild variants it does nothing.
    if (index == 9 && m_state) {
        hud::PlayUiSound(kClickSound);
        m_observer->ToggleAreaState();
        return true;
    }
    if (index < 1 || index > 6) return false;
    hud::PlayUiSound(kClickSound);
    switch (index) {
        case 1: m_observer->CloseSelf(); break;
        // Button 2 leads to the opposite kind of page, and the holder opened there starts with ASU
        // again, whatever area was on view before.
        case 2: m_observer->SwitchPage(m_state ? CUIObserverGuildWarMgr::kGuildPage : CUIObserverGuildWarMgr::kStatePage); break;
        case 3: m_observer->SwitchPage(CUIObserverGuildWarMgr::kResultPage); break;
        case 4: m_observer->SwitchPage(CUIObserverGuildWarMgr::kHelpPage); break;
        case 5: m_holder->SwitchVariant(otherA); break;
        case 6: m_holder->SwitchVariant(otherB); break;
    }
    return true;
}

void CUIObserver_Result::Deactivate() {
    CUIBase::Deactivate();
    m_observer->ShowAreaState(false);
}

bool CUIObserver_Result::OnButton(int index) {
    if (index < 1 || index > 6 || index == 5) return false;
    hud::PlayUiSound(kClickSound);
    switch (index) {
        case 1: m_observer->CloseSelf(); break;
        case 2: m_observer->SwitchPage(CUIObserverGuildWarMgr::kStatePage); break;
        case 3: m_observer->SwitchPage(CUIObserverGuildWarMgr::kGuildPage); break;
        case 4: m_observer->SwitchPage(CUIObserverGuildWarMgr::kHelpPage); break;
        case 6: m_observer->ToggleAreaState(); break;
    }
    return true;
}

bool CUIObserver_Helper::OnButton(int index) {
    if (index < 1 || index > 4) return false;
    hud::PlayUiSound(kClickSound);
    switch (index) {
        case 1: m_observer->CloseSelf(); break;
        case 2: m_observer->SwitchPage(CUIObserverGuildWarMgr::kStatePage); break;
        case 3: m_observer->SwitchPage(CUIObserverGuildWarMgr::kGuildPage); break;
        case 4: m_observer->SwitchPage(CUIObserverGuildWarMgr::kResultPage); break;
    }
    return true;
}

bool CUIObserver_GuildWar_AreaState::OnLButtonDown() {
    return hud::PressAndStartDrag(*this, 0, m_dragX, m_dragY);
}

bool CUIObserver_GuildWar_AreaState::OnMouseMove() {
    auto* title = dynamic_cast<CUIControlButton*>(GetControl(0));
    if (title && title->IsPressed()) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        SetRect(x - m_dragX, y - m_dragY, GetWidth(), GetHeight());
    }
    // The base handling runs after the move, so the controls test the cursor against their new
    // places.
    return CUIObserverPage::OnMouseMove();
}

bool CUIObserver_GuildWar_AreaState::OnButton(int index) {
    if (index != 1 && index != 5) return false;
    Deactivate();
    return true;
}

void CUIObserver_GuildWar_AreaState::ShowValues() {
    for (int k = 0; k < 3; ++k) {
        char text[32];
        // The longest 64-bit value has 20 digits, so 32 characters always leave room for it and
        // the closing zero.
        std::snprintf(text, sizeof(text), "%" PRIu64, values[k]);
        eventui::SetControlText(*this, 2 + k, text);
    }
}

// ---------------------------------------------------------------- holders

CUIObserverHolder::CUIObserverHolder(CUIObserverGuildWarMgr* observer, bool state)
    : CUIBase(kInnerWindowId), m_observer(observer), m_state(state) {
    // The array position must equal the Area value, because GetVariant uses the area directly as
    // the index.
    if (state) {
        m_variants[0] = new CUIObserver_State_ASU(observer, this);
        m_variants[1] = new CUIObserver_State_SIM(observer, this);
        m_variants[2] = new CUIObserver_State_BRI(observer, this);
    } else {
        m_variants[0] = new CUIObserver_Guild_ASU(observer, this);
        m_variants[1] = new CUIObserver_Guild_SIM(observer, this);
        m_variants[2] = new CUIObserver_Guild_BRI(observer, this);
    }
    m_current = m_variants[0];
}

CUIObserverHolder::~CUIObserverHolder() {
    for (CUIObserverVariant*& variant : m_variants) {
        delete variant;
        variant = nullptr;
    }
}

void CUIObserverHolder::Activate() {
    m_active = true;
    m_current = m_variants[0];
    hud::PlayUiSound(kOpenSound);
    m_current->Activate();
}

void CUIObserverHolder::Deactivate() {
    m_active = false;
    if (!m_current) return;
    hud::PlayUiSound(kOpenSound);
    m_current->Deactivate();
    // With no current variant the forwarding methods answer false and draw nothing until Activate
    // picks ASU again. It also makes a second Deactivate stop at the check above, without another
    // sound.
    m_current = nullptr;
    if (m_state) m_observer->ShowAreaState(false);
}

void CUIObserverHolder::SetRect(int x, int y, int width, int height) {
    SnapToScreenEdges(x, y, width, height);
    CUIBase::SetRect(x, y, width, height);
    // Hidden variants are moved as well, so a later switch shows the next one in the same place.
    for (CUIObserverVariant* variant : m_variants)
        if (variant) variant->SetPosition(x, y);
}

void CUIObserverHolder::SwitchVariant(int area) {
    CUIObserverVariant* next = GetVariant(area);
    if (!next || next == m_current) return;
    // The old variant is closed before the new one opens. Asking for the current area or one
    // outside 0 to 2 has returned already, so neither closes anything.
    if (m_current) m_current->Deactivate();
    m_current = next;
    m_current->Activate();
}

// ---------------------------------------------------------------- the observer window

CUIObserverGuildWarMgr::CUIObserverGuildWarMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    // The window owns these five objects and deletes them in its destructor; m_current only points
    // at one of the four pages and is not deleted itself.
    m_guild = new CUIObserver_Guild(this);
    m_state = new CUIObserver_State(this);
    m_result = new CUIObserver_Result(this);
    m_help = new CUIObserver_Helper(this);
    m_areaState = new CUIObserver_GuildWar_AreaState(this);
    m_current = m_guild;
}

CUIObserverGuildWarMgr::~CUIObserverGuildWarMgr() {
    delete m_guild;
    delete m_state;
    delete m_result;
    delete m_help;
    delete m_areaState;
}

CUIBase* CUIObserverGuildWarMgr::PageOf(int page) const {
    switch (page) {
        case kGuildPage: return m_guild;
        case kStatePage: return m_state;
        case kResultPage: return m_result;
        case kHelpPage: return m_help;
        default: return nullptr;
    }
}

bool CUIObserverGuildWarMgr::OnLButtonDown() {
    // The pop-up is asked first because it is drawn over the page. Only what it doesn't take
    // reaches the page beneath, and the release, move and hit tests keep the same order.
    if (m_areaState && m_areaState->IsActive() && m_areaState->OnLButtonDown()) return true;
    return m_current && m_current->OnLButtonDown();
}

bool CUIObserverGuildWarMgr::OnLButtonUp() {
    if (m_areaState && m_areaState->IsActive() && m_areaState->OnLButtonUp()) return true;
    return m_current && m_current->OnLButtonUp();
}

bool CUIObserverGuildWarMgr::OnMouseMove() {
    if (m_areaState && m_areaState->IsActive() && m_areaState->OnMouseMove()) return true;
    return m_current && m_current->OnMouseMove();
}

bool CUIObserverGuildWarMgr::HitTest() {
    if (m_areaState && m_areaState->IsActive() && m_areaState->HitTest()) return true;
    return m_current && m_current->HitTest();
}

void CUIObserverGuildWarMgr::Update(float seconds) {
    if (m_areaState && m_areaState->IsActive()) m_areaState->Update(seconds);
    if (m_current) m_current->Update(seconds);
}

void CUIObserverGuildWarMgr::Show() {
    if (m_current) m_current->Show();
    if (m_areaState && m_areaState->IsActive()) m_areaState->Show();
}

void CUIObserverGuildWarMgr::Activate() {
    m_active = true;
    m_current = m_guild;
    hud::PlayUiSound(kOpenSound);
    m_guild->Activate();
}

void CUIObserverGuildWarMgr::Deactivate() {
    m_active = false;
    if (m_current) {
        hud::PlayUiSound(kOpenSound);
        m_current->Deactivate();
        m_current = nullptr;
    }
    if (m_areaState && m_areaState->IsActive()) m_areaState->Deactivate();
}

void CUIObserverGuildWarMgr::SetRect(int x, int y, int width, int height) {
    SnapToScreenEdges(x, y, width, height);
    CUIBase::SetRect(x, y, width, height);
    // The pop-up is left out of the list, so it stays where it was dragged when the window moves.
    for (CUIBase* page : {static_cast<CUIBase*>(m_guild), static_cast<CUIBase*>(m_state),
                          static_cast<CUIBase*>(m_result), static_cast<CUIBase*>(m_help)})
        if (page) page->SetRect(x, y, width, height);
}

void CUIObserverGuildWarMgr::SwitchPage(int page) {
    CUIBase* next = PageOf(page);
    if (!next || next == m_current) return;
    // Leaving comes first because a page's Deactivate may close the pop-up; m_current can be null
    // here after the window itself was closed.
    if (m_current) m_current->Deactivate();
    m_current = next;
    m_current->Activate();
}

void CUIObserverGuildWarMgr::ShowAreaState(bool show) {
    if (!m_areaState) return;
    if (show)
        m_areaState->Activate();
    else
        m_areaState->Deactivate();
}

void CUIObserverGuildWarMgr::ToggleAreaState() { ShowAreaState(!(m_areaState && m_areaState->IsActive())); }

void CUIObserverGuildWarMgr::SetAreaValue(int area, uint64_t value) {
    if (!m_areaState || area < 1 || area > 3) return;
    // Areas count from 1 here, unlike the Area values that start at 0: area 2 goes to values[1]
    // and is written to control 3. The text is set even while the pop-up is hidden, so it is up to
    // date when opened.
    m_areaState->values[area - 1] = value;
    m_areaState->ShowValues();
}

void CUIObserverGuildWarMgr::CloseSelf() {
    // Closing goes through the window manager, not straight to Deactivate; the shared instance
    // stands in when no manager was given.
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
}

void CUIObserverGuildWarMgr::OnModelChanged(int change) {
    if (change != areawar::kAreaValues) return;
    for (const AreaWarBoard::AreaValue& area : GetAreaWarBoard().areaValues) SetAreaValue(area.area, area.value);
}
