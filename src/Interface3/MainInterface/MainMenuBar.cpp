/*
 * Builds the bar from its layout, ties each control index to a window id and turns mouse input
 * into window toggles, explanations and dragged icons. The enum, the name table, the window ids
 * and the layout's controls share one order, and the mouse handlers touch no control until the
 * constructor has accepted the layout and set m_ready. A slide is started by a click, timed by
 * Update, which flips the expanded state at its end, and drawn by Show from the same clock.
 */
#include "Interface3/MainInterface/MainMenuBar.h"

#include "Interface3/Character/WebMallCall.h"
#include "Interface3/Inventory/SmallExplain.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/CursorManagerClass.h"
#include "Interface/IconMgr.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/Quest/UIQuestAlarmList.h"
#include "app/state/ContentsManager.h"
#include "app/state/DeveloperTrace.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kQuestTracker = 455, kMenuExplain = 46;
constexpr uint32_t kWindowTypeWord = 0x200000;

using contents::ContentOn;

void PrintText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(texts ? texts->GetText(number) : "", 12);
}

ResHandle ImageRef(int imageId) {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    return textures && imageId ? textures->GetImageRef(imageId) : ResHandle(0x0FFFFFFFu, 0xFFFFFFFFu);
}

}  // namespace

// A name's position is its control index, so the order must follow the Control enum;
// RegisterControlNames stores it as the lookup result.
const char* const CMainMenuBar::kControlNames[kControlCount] = {
    "CO_MOVINGIMAGE", "CO_STARTMENU", "CO_CLOSE", "CO_CHARINFO", "CO_INVENTORY", "CO_SKILL", "CO_QUEST",
    "CO_QUICKSLOT", "CO_PARTY", "CO_GUILD", "CO_CLIENTSTORESEARCH", "CO_ACTION", "CO_FINDFRIEND", "CO_GMREQUEST",
    "CO_CHATWINDOW", "CO_OPTION", "CO_RESTART", "CO_EXIT", "CO_OPEN",
};

CMainMenuBar::CMainMenuBar(CUIMgr* manager, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
    // The value -1 means no window. The moving image and the start, close and open controls keep
    // it, and ClickWindowButton and OnRButtonUp test for it.
    for (int& id : m_windowIds) id = -1;
    m_windowIds[CO_CHARINFO] = 339;
    m_windowIds[CO_INVENTORY] = 1;
    m_windowIds[CO_SKILL] = 14;
    m_windowIds[CO_QUEST] = kQuestTracker;
    m_windowIds[CO_QUICKSLOT] = 11;
    m_windowIds[CO_PARTY] = 15;
    // The guild screens keep the manager start-up made (see CUIMgr::CreateSwitchedWindows).
    m_windowIds[CO_GUILD] = ContentOn(97) ? 287 : 18;
    m_windowIds[CO_CLIENTSTORESEARCH] = 48;
    m_windowIds[CO_ACTION] = 17;
    m_windowIds[CO_FINDFRIEND] = 49;
    // m_ready is still false here, so this call only fills in the two ids; the call at the end
    // also sets the item mall button, which needs the loaded layout.
    ChooseSwitchedWindows();
    m_windowIds[CO_OPTION] = 16;
    m_windowIds[CO_RESTART] = 30;
    m_windowIds[CO_EXIT] = 42;
    // The layout's header replaces the creation rectangle: the bar spans all its buttons.
    LoadLayout("MainMenuBar.ui");
    // The handlers use controls by enum value without a null check, so a layout with another count
    // leaves m_ready false and they return before touching one.
    if (GetControlCount() != kControlCount) {
        char line[96];
        std::snprintf(line, sizeof line, "main menu bar: MainMenuBar.ui has %zu controls, not %d", GetControlCount(),
                      int(kControlCount));
        DeveloperTrace(line);
        SetOpenable(false);
        return;
    }
    m_ready = true;
    RegisterControlNames();
    UpdateChildPositions();
    GetControl(CO_OPEN)->SetEnabled(false);
    GetControl(CO_OPEN)->SetVisible(false);
    ChooseSwitchedWindows();
}

void CMainMenuBar::ChooseSwitchedWindows() {
    // Switch 119 wins over 32: with both on the id is 312, with only 32 on it is 302, with neither
    // it is 535. In the last case a click toggles nothing, as OnLButtonUp tests the same switches.
    m_windowIds[CO_GMREQUEST] = ContentOn(119) ? 312 : ContentOn(32) ? 302 : 535;
    m_windowIds[CO_CHATWINDOW] = ContentOn(227) ? 415 : -1;
    // The button is the item mall's, there only while the service has the mall (switch 227).
    if (CUIControlBase* mall = m_ready ? GetControl(CO_CHATWINDOW) : nullptr) {
        mall->SetEnabled(m_windowIds[CO_CHATWINDOW] != -1);
        mall->SetVisible(m_windowIds[CO_CHATWINDOW] != -1);
    }
}

void CMainMenuBar::RegisterControlNames() {
    for (size_t i = 0; i < kControlCount; ++i) m_controlNames[kControlNames[i]] = int(i);
}

// An unknown name gives 0, which is also the index of CO_MOVINGIMAGE, so a result of 0 does not
// prove that the name was found.
int CMainMenuBar::GetControlIndexByName(std::string name) {
    const auto it = m_controlNames.find(name);
    return it == m_controlNames.end() ? 0 : it->second;
}

int CMainMenuBar::GetWindowOfControl(int index) const {
    return index >= 0 && size_t(index) < kControlCount ? m_windowIds[index] : -1;
}

void CMainMenuBar::SetExpanded(bool expanded) {
    m_expanded = expanded;
    if (CUIControlBase* open = m_ready ? GetControl(CO_OPEN) : nullptr) {
        open->SetEnabled(!expanded);
        open->SetVisible(!expanded);
    }
}

// Collapsing leaves the strip's buttons in the control list, so the left button handlers must
// filter by this, or hidden buttons could still take clicks.
bool CMainMenuBar::IsEligible(int index) const {
    if (m_expanded) return index != CO_OPEN;
    return index == CO_STARTMENU || index == CO_OPEN;
}

bool CMainMenuBar::OnLButtonDown() {
    if (!m_ready) return false;
    for (size_t i = 0; i < kControlCount; ++i)
        if (IsEligible(int(i)) && GetControl(int(i))->OnLButtonDown()) return true;
    return false;
}

// The result goes back through OnLButtonUp: false for a button refused with a chat message, true
// for a click that is used up, even if no window was toggled.
bool CMainMenuBar::ClickWindowButton(int index) {
    if (!ContentOn(89) && index == CO_CLIENTSTORESEARCH) {
        PrintText(106);
        return false;
    }
    // These five buttons are refused while the player is where IsInRoom124 holds. Without a player
    // or a region manager the test is skipped and the click goes on.
    const bool limited = index == CO_QUEST || index == CO_PARTY || index == CO_GUILD || index == CO_CLIENTSTORESEARCH ||
                         index == CO_FINDFRIEND;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (limited && g_pPlayerEntity && regions && regions->IsInRoom124(g_pPlayerEntity->position)) {
        PrintText(1900091);
        return false;
    }
    if (m_windowIds[index] == -1) return true;
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    auto* tracker = ui ? dynamic_cast<KavelUIHelper::CUIQuestAlarmList*>(ui->FindWindowById(kQuestTracker)) : nullptr;
    if (!tracker) return true;
    // A tracker showing another tab is first switched back to its quest list.
    if (tracker->IsActive() && tracker->GetSelectedTab() != 0) {
        tracker->SetSelectedTab(0);
        tracker->RefreshList();
        return true;
    }
    tracker->SetSelectedTab(0);
    ui->ToggleWindow(m_windowIds[index]);
    return true;
}

// The first eligible control that accepts the release decides the action. While collapsed only the
// start and open buttons qualify, and either one starts the slide back to the full bar.
bool CMainMenuBar::OnLButtonUp() {
    if (!m_ready) return false;
    int index = -1;
    for (size_t i = 0; i < kControlCount && index < 0; ++i)
        if (IsEligible(int(i)) && GetControl(int(i))->OnLButtonUp()) index = int(i);
    if (index < 0) return false;
    if (!m_expanded) {
        StartSlide();
        return true;
    }
    switch (index) {
        case CO_MOVINGIMAGE: return true;
        case CO_STARTMENU:
            StartSlide();
            GetControl(CO_OPEN)->SetEnabled(false);
            GetControl(CO_OPEN)->SetVisible(false);
            return true;
        case CO_CLOSE: StartSlide(); return true;
        case CO_GMREQUEST:
            // The help desk (119), else the board-game exchange (32).
            if (ContentOn(119) || ContentOn(32))
                if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance())
                    ui->ToggleWindow(m_windowIds[CO_GMREQUEST]);
            return true;
        case CO_CHATWINDOW:
            if (ContentOn(227))
                if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance())
                    if (auto* mall = dynamic_cast<CWebMallCall*>(ui->FindWindowById(CWebMallCall::kWindowId)))
                        mall->ShowMallPrompt();
            return true;
        default: return ClickWindowButton(index);
    }
}

bool CMainMenuBar::OnRButtonDown() {
    if (!m_ready || !IsMouseInRect()) return false;
    for (CUIControlBase* control : m_controls)
        if (control->OnRButtonDown()) return true;
    return false;
}

bool CMainMenuBar::OnRButtonUp() {
    if (!m_ready) return false;
    int index = -1;
    for (size_t i = 0; i < kControlCount && index < 0; ++i)
        if (GetControl(int(i))->OnRButtonUp()) index = int(i);
    if (index < 0) return false;
    // The range leaves out the moving image and the start, close and open controls; the id test
    // leaves out the item mall button while switch 227 is off.
    if (index >= CO_CHARINFO && index <= CO_EXIT && index != CO_GMREQUEST && m_windowIds[index] != -1) {
        CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
        auto* explain = ui ? dynamic_cast<CMenuExplain*>(ui->FindWindowById(kMenuExplain)) : nullptr;
        if (gfx::Texture* texture = explain ? CUITextureMgr::TextureOfHandle(ChildImage(index, 0)) : nullptr) {
            // The window learns what it explains before it opens (it shows nothing without).
            explain->SetMenu(m_windowIds[index], texture);
            if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("openwindow.wav", false, 0.0f);
            ui->OpenWindow(kMenuExplain, 0);
        }
    }
    return true;
}

bool CMainMenuBar::OnMouseMove() {
    if (!m_ready) return HitTest();
    if (m_expanded) {
        CMouseHandler* mouse = CMouseHandler::GetInstance();
        // A button still pressed while the mouse moves is being dragged. The test for a picked
        // icon keeps one drag from making a new icon with every move.
        for (int index = CO_CHARINFO; index <= CO_EXIT; ++index) {
            auto* button = dynamic_cast<CUIControlButton*>(GetControl(index));
            if (!button || !button->IsPressed() || !mouse || mouse->GetPickedIcon()) continue;
            CUIIcon* icon = CreateWindowIcon(index);
            SetCursorToButton(index);
            if (icon) mouse->SetPickedIcon(icon);
        }
    }
    for (size_t i = 0; i < kControlCount; ++i)
        if (IsEligible(int(i)) || m_expanded) GetControl(int(i))->OnMouseMove();
    return HitTest();
}

// m_expanded keeps the state being left until the slide is over, and DrawSlide takes its direction
// from that. With a duration of 0.5 and steps of 0.2 the elapsed time reads 0.2, 0.4, 0.6, and the
// third step flips the state and resets the clock.
void CMainMenuBar::Update(float seconds) {
    if (!m_sliding) return;
    m_slideElapsed += seconds;
    if (m_slideElapsed >= m_slideDuration) {
        SetExpanded(!m_expanded);
        m_sliding = false;
        m_slideElapsed = 0.0f;
    }
}

// Collapsing does not shrink the window rectangle, so only the start button and the visible open
// button count then; otherwise the empty stretch would catch the mouse.
bool CMainMenuBar::HitTest() {
    if (m_expanded || !m_ready) return IsMouseInRect();
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    const CUIControlBase* start = GetControl(CO_STARTMENU);
    const CUIControlBase* open = GetControl(CO_OPEN);
    return (start && start->HitTest(x, y)) || (open && open->IsVisible() && open->HitTest(x, y));
}

// A bar that is not sizable keeps its own width and height whatever is passed. The children are
// placed last because they follow the new rectangle.
void CMainMenuBar::SetRect(int x, int y, int width, int height) {
    if (GetSizable() == 0) {
        width = m_width;
        height = m_height;
    }
    SetRectAndAnchor(x, y, width, height, true);
    UpdateChildPositions();
}

ResHandle CMainMenuBar::ChildImage(int controlIndex, size_t child) const {
    const CUIControlBase* control = GetControl(controlIndex);
    if (!control || control->GetType() != CUIControlBase::kButton) return ResHandle(0x0FFFFFFFu, 0xFFFFFFFFu);
    return ImageRef(control->GetChildImageId(child));
}

ResHandle CMainMenuBar::ButtonImage(int windowId, size_t child) const {
    // The bound on GetControlCount matters because this lookup does not test m_ready and may run
    // on a layout with too few controls.
    for (size_t i = 0; i < kControlCount && i < GetControlCount(); ++i) {
        const CUIControlBase* control = GetControl(int(i));
        if (m_windowIds[i] == windowId && control && control->GetType() == CUIControlBase::kButton)
            return ImageRef(control->GetChildImageId(child));
    }
    return ResHandle(0x0FFFFFFFu, 0xFFFFFFFFu);
}

ResHandle CMainMenuBar::GetButtonNormalImage(int windowId) const { return ButtonImage(windowId, 0); }
ResHandle CMainMenuBar::GetButtonHoverImage(int windowId) const { return ButtonImage(windowId, 1); }

// Returns a new icon that the caller must take over, or null when the control is not one of the
// strip's buttons or its window is not found.
CUIIcon* CMainMenuBar::CreateWindowIcon(int controlIndex) const {
    if (controlIndex < CO_CHARINFO || controlIndex > CO_EXIT) return nullptr;
    const CUIControlBase* control = GetControl(controlIndex);
    if (!control || control->GetType() != CUIControlBase::kButton) return nullptr;
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    CUIBase* window = ui ? ui->FindWindowById(m_windowIds[controlIndex]) : nullptr;
    if (!window) return nullptr;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    auto* icon = new CUIIcon(nullptr, x, y, 32, 32, kWindowTypeWord, uint32_t(m_windowIds[controlIndex]), window);
    // Child 0 is the normal picture and child 1 the hover picture, as in the getters above, so the
    // hover picture goes in as the third argument, not the second.
    icon->SetImages(ChildImage(controlIndex, 0), ChildImage(controlIndex, 2), ChildImage(controlIndex, 1));
    return icon;
}

void CMainMenuBar::SetCursorToButton(int controlIndex) const {
    const CUIControlBase* control = GetControl(controlIndex);
    if (!control || control->GetType() != CUIControlBase::kButton) return;
    if (CursorManagerClass* cursor = CursorManagerClass::GetInstance()) cursor->SetCursorTexture(ChildImage(controlIndex, 0));
}

// The visible width shrinks from strip plus close button to 0 when closing and grows the other way
// when opening. With a strip of 600, a close button of 20 and half the time gone, 310 of 620
// pixels show: strip columns 310 to 600, then the close button at x + 290.
void CMainMenuBar::DrawSlide() {
    const CUIControlBase* strip = GetControl(CO_MOVINGIMAGE);
    const CUIControlBase* close = GetControl(CO_CLOSE);
    const CUIControlBase* start = GetControl(CO_STARTMENU);
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!strip || !close || !batcher) return;
    const int total = strip->GetWidth() + close->GetWidth();
    const int progress = m_slideDuration == 0.0f ? 0 : int(m_slideElapsed / m_slideDuration * float(total));
    const int visible = m_expanded ? total - progress : progress;
    if (visible <= 0) return;
    const int x = start ? start->GetWidth() : m_x, y = m_y;
    gfx::Texture* closeImage = InterfaceImageTexture(close->GetChildImageId(0));
    const int closeWidth = close->GetWidth(), closeHeight = close->GetHeight();
    // When less than the close button is visible, just its right part is drawn: with 5 of 20
    // pixels showing, columns 15 to 20.
    if (visible < closeWidth) {
        if (closeImage) batcher->DrawTextureRectEx(closeImage, gfx::Rect{closeWidth - visible, 0, closeWidth, closeHeight}, float(x), float(y), 2, 0.0f, 1.0f);
        return;
    }
    const auto* stripImage = dynamic_cast<const CUIControlImage*>(strip);
    if (gfx::Texture* texture = stripImage ? InterfaceImageTexture(stripImage->GetImageId()) : nullptr)
        batcher->DrawTextureRectEx(texture, gfx::Rect{total - visible, 0, strip->GetWidth(), m_height}, float(x), float(y), 2, 0.0f, 1.0f);
    if (closeImage) batcher->DrawTexture(closeImage, float(x + visible - closeWidth), float(y), 2);
}

// The layout's images are drawn first, and even when the control count was refused; the controls
// need m_ready.
void CMainMenuBar::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    if (!m_ready) return;
    if (m_sliding) {
        DrawControl(GetControl(CO_STARTMENU));
        DrawSlide();
        return;
    }
    if (m_expanded) {
        for (CUIControlBase* control : m_controls) DrawControl(control);
        return;
    }
    DrawControl(GetControl(CO_STARTMENU));
    DrawControl(GetControl(CO_OPEN));
}
