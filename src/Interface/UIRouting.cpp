// The window manager's input routing: the window under the cursor gets mouse and keys, modal windows
// swallow presses elsewhere, transient explain windows close on presses elsewhere, and the close key
// closes the topmost window that may be closed.
#include "Interface/CursorManagerClass.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/Inventory/WaitingItemWindow.h"
#include "Interface/UIWindowRules.h"
#include "Interface3/Character/UIOptionMgr.h"
#include "Interface3/Quest/UINpcQuest.h"
#include "Interface3/MiniGame/UIBaccaratMgr.h"
#include "EntityObject/PlayerEntity.h"
#include "MiniGame/BaccaratData.h"
#include "item/NuvorItemSlotManager.h"
#include "app/state/ContentsManager.h"

#include <algorithm>

namespace {

// While one of these is open, button presses on windows outside this list are held back.
constexpr int kModalWindows[] = {42, 30, 313};
// The order matters: each one found is brought to the top in turn, so the last open one ends up in
// front.
constexpr int kRaisedOnBlockedPress[] = {348, 42, 30};
constexpr int kTransientWindows[] = {180, 44, 45, 46};
constexpr int kSkillStateWindow = 26;
constexpr int kCarriedItemCursor = 19;

// A window's release or double click may have moved an item: the carried weight follows.
void RecountWeight() {
    if (g_pPlayerEntity)
        if (NuvorItemSlotManager* slots = g_pPlayerEntity->GetItemSlotManager()) slots->UpdateWeight(true);
}

}  // namespace

// Tells the mouse handler that the interface used this event. The handlers below set it separately
// from their return value, and the two can differ.
void CUIMgr::MarkTaken() {
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
}

void CUIMgr::DropCarried() {
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->Clear();
}

// The open windows are kept from bottom to top, so walking backwards finds the frontmost window at
// the cursor.
CUIBase* CUIMgr::GetWindowUnderCursor() const {
    if (!m_uiShown) return nullptr;
    for (auto it = m_openWindows.rbegin(); it != m_openWindows.rend(); ++it)
        if ((*it)->HitTest()) return *it;
    return nullptr;
}

// The common first step of the handlers below, apart from mouse moves. It refreshes the window
// under the cursor, which IsBlocked depends on, and takes the focus from the top window when the
// cursor is elsewhere. True guarantees that m_windowUnderCursor is not null.
bool CUIMgr::FocusStep() {
    CUIBase* top = m_openWindows.empty() ? nullptr : m_openWindows.back();
    m_windowUnderCursor = GetWindowUnderCursor();
    if (top && top != m_windowUnderCursor) top->OnKillFocus();
    return m_uiShown && m_windowUnderCursor;
}

// A modal window is never blocked by another one. With 42 open, a press on window 100 is blocked,
// while a press on 30 goes through.
bool CUIMgr::IsBlocked() const {
    if (!m_windowUnderCursor) return false;
    bool modalOpen = false;
    for (int id : kModalWindows) {
        if (m_windowUnderCursor->GetId() == id) return false;
        modalOpen = modalOpen || IsWindowOpen(id);
    }
    return modalOpen;
}

// The clicked window is spared so that the press can still reach it. This runs before the card
// game and modal checks, so a press that is then refused closes the others too.
void CUIMgr::CloseTransientWindows(int clickedId) {
    if (m_openWindows.empty()) return;
    for (int id : kTransientWindows)
        if (id != clickedId && IsWindowOpen(id)) CloseWindowLater(id);
}

void CUIMgr::RaiseModalWindows() {
    for (int id : kRaisedOnBlockedPress) {
        if (m_openWindows.empty()) return;
        if (CUIBase* window = FindOpen(id)) {
            // The last window found becomes the current one in place of the window that was
            // pressed.
            m_windowUnderCursor = window;
            BringToTop(id);
        }
    }
}

// The order decides who gets the press: a capturing card game, then a baccarat round, then the
// modal block, and last the window itself. A card game or baccarat table that declines its press
// lets it fall through to the later checks.
bool CUIMgr::OnLButtonDown() {
    if (!FocusStep()) return false;
    CUIBase* window = m_windowUnderCursor;
    CloseTransientWindows(window->GetId());
    if (CUIBase* cardGame = UIWindowRules::CapturingCardGame()) {
        // Presses on other windows are answered as not taken while the card game captures them.
        if (window != cardGame) return false;
        if (cardGame->OnLButtonDown()) {
            MarkTaken();
            return true;
        }
    }
    // A baccarat round keeps the presses to its table; with the table closed the round is over.
    if (BaccaratGameInProgress()) {
        if (window->GetId() == CUIBaccaratMgr::kWindowId) {
            if (window->OnLButtonDown()) {
                MarkTaken();
                return true;
            }
        } else if (IsWindowOpen(CUIBaccaratMgr::kWindowId)) {
            return false;
        } else if (CUIBaccaratData* model = BaccaratData()) {
            // Clears the leftover state, after which the press continues as an ordinary one.
            model->hallOpen = 0;
        }
    }
    if (IsBlocked()) {
        RaiseModalWindows();
        // A blocked press still counts as taken, so it does not pass through the interface.
        MarkTaken();
        return true;
    }
    bool taken = window->OnLButtonDown();
    // A window that does nothing with the press still takes it if the cursor is on it. The test is
    // repeated because the handler may have changed the window.
    if (!taken) taken = window->HitTest();
    OpenWindow(window->GetId(), 0);
    if (!taken) return false;
    MarkTaken();
    return true;
}

// Unlike the left button, this has no card game or baccarat step, and the press counts as taken
// whatever the window answers.
bool CUIMgr::OnRButtonDown() {
    if (!FocusStep()) return false;
    CUIBase* window = m_windowUnderCursor;
    CloseTransientWindows(window->GetId());
    if (IsBlocked()) {
        RaiseModalWindows();
        MarkTaken();
        return true;
    }
    window->OnRButtonDown();
    OpenWindow(window->GetId(), 0);
    MarkTaken();
    return true;
}

namespace {

void LeaveCarriedItemCursor() {
    CursorManagerClass* cursor = CursorManagerClass::GetInstance();
    // Other cursor kinds are left alone.
    if (cursor && cursor->GetCursorKind() == kCarriedItemCursor) cursor->SetCursorKind(1);
}

}  // namespace

bool CUIMgr::OnLButtonUp() {
    // Done before the focus step, so the cursor is also reset when the button is released outside
    // all windows.
    LeaveCarriedItemCursor();
    if (!FocusStep()) return false;
    if (!IsBlocked() && m_windowUnderCursor->OnLButtonUp()) RecountWeight();
    MarkTaken();
    // Comes after the window's handler, which therefore runs before the mouse handler is cleared.
    // A release outside all windows returns earlier and clears nothing.
    DropCarried();
    // Forgotten until the next focus step or mouse move sets it again.
    m_windowUnderCursor = nullptr;
    return true;
}

bool CUIMgr::OnRButtonUp() {
    LeaveCarriedItemCursor();
    if (!FocusStep()) return false;
    MarkTaken();
    if (!IsBlocked()) m_windowUnderCursor->OnRButtonUp();
    DropCarried();
    m_windowUnderCursor = nullptr;
    return true;
}

bool CUIMgr::OnLButtonDblClk() {
    if (!FocusStep()) return false;
    CUIBase* window = m_windowUnderCursor;
    if (CUIBase* cardGame = UIWindowRules::CapturingCardGame()) {
        if (window != cardGame) return false;
        if (cardGame->OnLButtonDblClk()) return true;
    }
    if (BaccaratGameInProgress()) {
        // Stricter than the single press: during a round, double clicks elsewhere are refused even
        // when the table is closed.
        if (window->GetId() != CUIBaccaratMgr::kWindowId) return false;
        if (window->OnLButtonDblClk()) return true;
    }
    // Asked before the window under the cursor and before the modal check, so it can take a double
    // click made on another window.
    if (CUIBase* skillState = FindWindowById(kSkillStateWindow))
        if (skillState->OnLButtonDblClk()) {
            MarkTaken();
            return true;
        }
    // Set before the window is asked, so a declined double click returns false yet is marked as
    // taken.
    MarkTaken();
    if (IsBlocked()) return true;
    if (!window->OnLButtonDblClk()) return false;
    RecountWeight();
    return true;
}

bool CUIMgr::OnRButtonDblClk() {
    if (!FocusStep()) return false;
    MarkTaken();
    return m_windowUnderCursor->OnRButtonDblClk();
}

// Open windows are all told of the move, front to back, not just the one under the cursor. The
// answer is always false; use of the move shows only in the mouse handler's mark. No focus step
// runs, so moving the cursor takes the focus from no window.
bool CUIMgr::OnMouseMove() {
    if (!m_uiShown) return false;
    m_windowUnderCursor = GetWindowUnderCursor();
    // A copy, because a handler that opens or closes a window would change the list during the
    // walk.
    const std::vector<CUIBase*> open = m_openWindows;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->OnMouseMove()) MarkTaken();
    if (m_windowUnderCursor) MarkTaken();
    return false;
}

bool CUIMgr::OnMouseWheel(int delta) {
    if (!FocusStep()) return false;
    MarkTaken();
    return m_windowUnderCursor->OnMouseWheel(delta);
}

// Keys follow the cursor, not the topmost window, and an open modal window does not hold them
// back.
bool CUIMgr::OnKeyDown(int vk, int flags) {
    if (!FocusStep()) return false;
    return m_windowUnderCursor->OnKeyDown(vk, flags);
}

bool CUIMgr::OnChar(int ch, int flags) {
    if (!FocusStep()) return false;
    return m_windowUnderCursor->OnChar(ch, flags);
}

void CUIMgr::OnEditEnter(const void* editWindow) {
    const std::vector<CUIBase*> open = m_openWindows;
    for (CUIBase* window : open) {
        const int id = window->FindEditBoxId(editWindow);
        // Ids start at 0; a negative one means the edit box is not in this window.
        if (id >= 0) {
            window->OnEditEnter(id);
            return;
        }
    }
}

// Walks from the front and acts on the first window whose rule allows it, then stops, so one key
// press never works through several layers.
void CUIMgr::CloseTopWindow() {
    for (auto it = m_openWindows.rbegin(); it != m_openWindows.rend(); ++it) {
        CUIBase& window = **it;
        const auto rule = UIWindowRules::RuleOf(window);
        // Skipped before the revert below, so a busy option window keeps its changes.
        if (rule == UIWindowRules::kNeverClosed || rule == UIWindowRules::kBusy) continue;
        // The option window closed this way drops its pages' unkept changes.
        if (auto* options = dynamic_cast<CUIOptionMgr*>(&window)) options->RevertOptions();
        switch (rule) {
            case UIWindowRules::kNeverClosed:
            case UIWindowRules::kBusy:
                continue;
            case UIWindowRules::kCloseNow:
                // Closing can change the open list, so the walk has to end here.
                CloseWindow(window.GetId());
                return;
            case UIWindowRules::kClosePair: {
                // Closed only while the pair's paging lock lets its close button work.
                const auto* waiting = dynamic_cast<const CUIWaitingItemWindow*>(&window);
                const CUIControlBase* gate = window.GetControl(1);
                // A missing control 1 counts as locked. When locked, the key is still used up and
                // the windows behind stay open.
                if (waiting ? waiting->IsCloseEnabled() : gate && gate->IsEnabled()) {
                    m_pendingClose.push_back(&window);
                    // Windows 246 and 247 are partners: closing either one queues the other as
                    // well.
                    if (CUIBase* other = FindWindowById(window.GetId() == 246 ? 247 : 246)) m_pendingClose.push_back(other);
                }
                return;
            }
            case UIWindowRules::kClose:
                m_pendingClose.push_back(&window);
                return;
            case UIWindowRules::kAnswerClose:
                // Nothing is closed here; the conversation window deals with the key itself.
                if (auto* conversation = dynamic_cast<CUINpcQuest*>(&window)) conversation->AnswerCloseKey();
                return;
        }
    }
}
