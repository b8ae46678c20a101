/*
 * Runs the one-to-one chats: a manager window owns a list of small chat windows, each with its own
 * partner, text boxes and state. Incoming talk notices enter through OnModelChanged, which hands
 * them to the chat window found by partner id or, for the answer to an own invitation, by name.
 * Typed text leaves through ProcessEditText, which sends a line on a connected chat and otherwise
 * sends an invitation and keeps the line until it is answered. The order of m_open is the stacking
 * order, with the last window on top. A chat window never deletes itself: it queues its closing,
 * and the manager frees it at the end of Update.
 */
#include "Interface3/Chat/UIOneToOneChatMgr.h"
#include "Network/TalkNoticeMessages.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/UIChatListBox.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/MiniMap/UIMiniMapSub.h"
#include "Interface3/MiniMap/UIMiniMapSubMerge.h"
#include "Network/ChatProtocols.h"
#include "Network/Disposer.h"
#include "Text/FontClass.h"
#include "app/GameClientManager.h"

#include <algorithm>
#include <cstdio>

namespace {

// The first switch decides whether the button bar, window 21, counts chats shown as icons. The
// second tells which of two unrelated casts fits that window in ChangeTalkCount.
constexpr int kWhisperHiddenSwitch = 117, kMergedBarSwitch = 231, kTalkBarWindow = 21;

bool WhisperIconsOnBar() { return hud::ContentOn(kWhisperHiddenSwitch); }

}  // namespace

// One blink counter serves all chat windows, so their icons light up and go dark together. Show
// moves it on once for each icon drawn.
int CUIOneToOneChatWindow::s_blinkFrames = 0;

// The layout must be loaded first, since every later step looks controls up by index. The icon
// starts hidden and appears only through ShowIcon.
CUIOneToOneChatWindow::CUIOneToOneChatWindow(CUIOneToOneChatMgr* manager)
    : CUIBase(kInnerWindowId), m_manager(manager) {
    LoadLayout(kLayoutFile);
    UpdateChildPositions();
    HideIcon();
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    m_chatList = std::make_unique<CUIChatListBox>(list);
    m_chatList->SetScrollBarMoved(true);
    // The list keeps a rectangle of its own besides the control's position, so it is set here and
    // again in SetRect whenever the window moves.
    if (list) {
        list->SetFont(m_chatList->GetFontIndex());
        list->SetListRect(list->GetX(), list->GetY(), list->GetWidth(), list->GetHeight());
    }
    // A control that is absent from the layout, or is not an edit box, arrives here as null and
    // simply gets no input. ProcessEditText therefore checks both inputs before using them.
    auto makeInput = [](CUIControlEditBox* box, int maxLength) {
        if (!box) return;
        if (EditControlClass* input =
                box->CreateInput(kEditFont, box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight(), maxLength))
            input->ClearText();
    };
    makeInput(MessageBox(), kMaxLine);
    makeInput(NameBox(), kMaxName);
}

// Defined here, where CUIChatListBox and CUIChildDlg are complete types, because the unique_ptr
// members need that to delete their objects.
CUIOneToOneChatWindow::~CUIOneToOneChatWindow() = default;

CUIControlEditBox* CUIOneToOneChatWindow::NameBox() const {
    return dynamic_cast<CUIControlEditBox*>(GetControl(kNameBox));
}

CUIControlEditBox* CUIOneToOneChatWindow::MessageBox() const {
    return dynamic_cast<CUIControlEditBox*>(GetControl(kMessageBox));
}

// The stored name is also the key by which OnInviteAnswer finds this window, so it must be the
// same text that was given to SendTalkOpen. A null name leaves the old one in place.
void CUIOneToOneChatWindow::SetPartnerName(const char* name) {
    if (!name) return;
    m_partnerName = name;
    if (CUIControlEditBox* box = NameBox()) box->SetText(name);
}

// The word filter works on a copy, so it changes only what is displayed here; SendLine receives
// the caller's text as it was typed. The flag picks the colour, and notices from ShowResult use
// the player's own colour as well.
void CUIOneToOneChatWindow::AddLine(const std::string& text, bool own) {
    CUIControlListBox* list = m_chatList ? m_chatList->GetListBox() : nullptr;
    if (!list) return;
    std::string line = text;
    if (FontClass* fonts = FontClass::GetInstance()) fonts->FilterCurseWords(line);
    list->AddString(line.c_str(), own ? kOwnColour : kPartnerColour);
}

// Turns a result code into a line in the chat. Code 9 puts the partner's name before the text, 13
// and 14 show nothing, and an unlisted code is printed with its number, so code 30 ends in "(30)".
void CUIOneToOneChatWindow::ShowResult(int code) {
    int text = 0;
    switch (code) {
        case 6: case 8: text = 61000; break;
        case 7: text = 61004; break;
        case 9: return AddLine(m_partnerName + hud::GameText(61003), true);
        case 10: case 15: text = 61005; break;
        case 11: text = 61006; break;
        case 12: text = 61007; break;
        case 13: case 14: return;
        case 19: text = 61009; break;
        case 21: text = 61015; break;
        case 22: text = 7824; break;
        case 23: text = 1900042; break;
        case 49: text = 7834; break;
        default: {
            char line[256];
            std::snprintf(line, sizeof line, "%s (%d)", hud::GameText(61008), code);
            return AddLine(line, true);
        }
    }
    AddLine(hud::GameText(text), true);
}

// Adds to the number on the button bar, and does nothing when the bar is not open. Calls must come
// in pairs: an invitation or a minimise adds one, and accepting, declining or restoring takes that
// one away again.
void CUIOneToOneChatWindow::ChangeTalkCount(int delta) {
    CUIMgr* ui = CUIMgr::GetInstance();
    CUIBase* bar = ui ? ui->FindWindowById(kTalkBarWindow) : nullptr;
    if (!bar) return;
    // The switch selects the class that window 21 is expected to have. If the cast does not fit,
    // the count stays as it is.
    if (hud::ContentOn(kMergedBarSwitch)) {
        if (auto* merged = dynamic_cast<CUIMiniMapSubMerge*>(bar)) merged->SetTalkCount(merged->GetTalkCount() + delta);
    } else if (auto* plain = dynamic_cast<CUIMiniMapSub*>(bar)) {
        plain->SetTalkCount(plain->GetTalkCount() + delta);
    }
}

void CUIOneToOneChatWindow::HideIcon() {
    if (CUIControlBase* icon = GetControl(kIcon)) {
        icon->SetVisible(false);
        icon->SetEnabled(false);
    }
}

void CUIOneToOneChatWindow::ShowIcon() {
    CUIControlBase* icon = GetControl(kIcon);
    if (!icon) return;
    int x = 0, y = 0;
    // The place depends on how many other windows currently show as icons, so it is worked out at
    // the moment of showing and is not updated when another icon goes away.
    if (m_manager) m_manager->GetIconPosition(x, y);
    icon->SetPosition(x, y);
    icon->SetVisible(true);
    icon->SetEnabled(true);
}

// The icon is hidden on every change, and only kInvited brings it back. kOpen needs no branch of
// its own, because hiding the icon and storing the state is all it takes.
void CUIOneToOneChatWindow::SetState(int state) {
    HideIcon();
    // The state is stored before ShowIcon runs, because GetIconPosition asks each window in m_open
    // whether it shows only its icon.
    m_state = state;
    if (state == kInvited) {
        // With the talk count of the button bar on, the icon is still shown so that the
        // invitation can be reached and accepted.
        if (WhisperIconsOnBar()) ChangeTalkCount(1);
        ShowIcon();
    } else if (state == kAccepting) {
        // Any earlier question is destroyed before the new one is built, so a window has at most
        // one accept dialog.
        m_acceptDialog.reset();
        const std::string text = m_partnerName + hud::GameText(61001);
        if (GameClientManagerClass* app = GameClientManagerClass::GetInstance())
            app->PlaySystemVoice("SystemVoice\\sys_voice15.wav");
        m_acceptDialog = std::make_unique<CUIChildDlg>(kAcceptDialogId, 0, 0, 100, 100, text.c_str(), 0.0f, true, true,
                                                       false, false, uint16_t(0), false, 0);
        m_acceptDialog->CenterAtTop();
        m_acceptDialog->Activate();
    }
}

void CUIOneToOneChatWindow::SendLine(const std::string& text) {
    SendTalkLine(partnerId, text);
}

// Sends the line that was typed before the chat was connected. partnerId must already be set, as
// SendLine addresses the partner by it. An empty or overlong line is left alone.
void CUIOneToOneChatWindow::SendPendingLine() {
    if (pendingLine.empty() || pendingLine.size() > size_t(kMaxLine)) return;
    SendLine(pendingLine);
    AddLine(pendingLine, true);
    // Sent once: a second successful answer finds nothing to send.
    pendingLine.clear();
}

// Only queues the window, so the object stays valid for the rest of the calling method. Update and
// OnLButtonUp both rely on this, as they go on using members after closing.
void CUIOneToOneChatWindow::Close() {
    if (m_manager) m_manager->QueueClose(this);
}

void CUIOneToOneChatWindow::Update(float seconds) {
    if (m_acceptDialog) {
        m_acceptDialog->Update(seconds);
        const int result = m_acceptDialog->result;
        // Result 1 accepts and 2 declines; with any other value the dialog stays up. After
        // accepting, the state remains kAccepting without a dialog until OnInviteAccepted opens
        // the chat. Declining closes at once and takes back the count that the invitation added.
        if (result == 1 || result == 2) {
            SendTalkReply(result == 1, partnerId);
            if (result == 2) {
                Close();
                if (WhisperIconsOnBar()) ChangeTalkCount(-1);
            }
            m_acceptDialog->Deactivate();
            m_acceptDialog.reset();
        }
    }
    ProcessEditText();
}

// Polls the Enter flags of both boxes once per update. Each flag is cleared as soon as it is seen,
// so one key press is handled once.
void CUIOneToOneChatWindow::ProcessEditText() {
    CUIControlEditBox* nameBox = NameBox();
    CUIControlEditBox* messageBox = MessageBox();
    EditTextInputClass* nameInput = nameBox ? nameBox->GetInput() : nullptr;
    EditTextInputClass* messageInput = messageBox ? messageBox->GetInput() : nullptr;
    // Enter in the name box sends nothing; it only moves the caret on to the message box.
    if (nameInput && nameInput->m_enterPressed) {
        nameInput->m_enterPressed = false;
        if (messageInput) {
            messageInput->BeginInput();
            messageInput->MoveCaretToEnd();
        }
    }
    if (!messageInput || !messageInput->m_enterPressed) return;
    messageInput->m_enterPressed = false;
    // While an invitation is unanswered, Enter is used up but the text stays in the box, so
    // pendingLine cannot be overwritten by a second line.
    if (pending) return;
    char buffer[EditTextInputClass::kTextSize] = {};
    const int length = messageInput->GetText(buffer);
    if (length < 1 || length > kMaxLine) return;
    const std::string text(buffer, size_t(length));
    if (connected) {
        SendLine(text);
        AddLine(text, true);
    } else if (partnerId == 0) {
        // A partner id of 0 means there is nobody to talk to yet, so the first line doubles as an
        // invitation to the person in the name box. An empty name or the player's own name sends
        // nothing, though the message box is still cleared below.
        char name[EditTextInputClass::kTextSize] = {};
        // GetText may give a negative length, which would become a huge size_t, so it is raised to
        // 0 before the string is built.
        const int nameLength = nameInput ? nameInput->GetText(name) : 0;
        const std::string partner(name, size_t(std::max(0, nameLength)));
        const CPlayer* self = g_pPlayerEntity;
        if (!partner.empty() && !(self && partner == self->GetName())) {
            SetPartnerName(partner.c_str());
            SendTalkOpen(partner);
            pending = true;
            pendingLine = text;
            AddLine(hud::GameText(61013), true);
        }
    }
    messageInput->ClearText();
    messageInput->BeginInput();
    messageInput->MoveCaretToEnd();
}

bool CUIOneToOneChatWindow::OnLButtonDown() {
    if (m_acceptDialog && m_acceptDialog->OnLButtonDown()) return true;
    if (ShowsIconOnly()) {
        CUIControlBase* icon = GetControl(kIcon);
        return icon && icon->OnLButtonDown();
    }
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        // The list is reached through m_chatList, which handles its scrolling, so the raw control
        // is skipped here and in the other input and drawing loops.
        if (int(i) == kList) {
            if (m_chatList && m_chatList->OnLButtonDown()) return true;
            continue;
        }
        if (!control->OnLButtonDown()) continue;
        if (int(i) == kTitle) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            // Keeps the distance from the window's corner to the cursor for dragging. With the
            // window at x 100 and a press at 110 the grab is 10, and moving the cursor to 150 puts
            // the window at 140.
            m_grabX = x - m_x;
            m_grabY = y - m_y;
        }
        return true;
    }
    return false;
}

bool CUIOneToOneChatWindow::OnMouseMove() {
    if (m_acceptDialog) {
        m_acceptDialog->OnMouseMove();
        return HitTest();
    }
    if (ShowsIconOnly()) {
        if (CUIControlBase* icon = GetControl(kIcon)) icon->OnMouseMove();
        return HitTest();
    }
    auto* title = dynamic_cast<CUIControlButton*>(GetControl(kTitle));
    // The drag lasts as long as the title button reports itself pressed; there is no separate
    // dragging flag to reset.
    if (title && title->IsPressed()) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        SetRect(x - m_grabX, y - m_grabY, m_width, m_height);
    }
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (int(i) != kList) GetControl(int(i))->OnMouseMove();
    if (m_chatList) m_chatList->OnMouseMove();
    return HitTest();
}

// The size never changes, so the width and height passed in are ignored. The snap comes before the
// position is stored, and the children are laid out from the stored position.
void CUIOneToOneChatWindow::SetRect(int x, int y, int width, int height) {
    (void)width;
    (void)height;
    SnapToScreenEdges(x, y, m_width, m_height);
    m_x = x;
    m_y = y;
    // The icon keeps its own place along the mini map.
    CUIControlBase* icon = GetControl(kIcon);
    // UpdateChildPositions would move the icon along with the window, so its place is read
    // beforehand and put back if it is visible.
    const int iconX = icon ? icon->GetX() : 0, iconY = icon ? icon->GetY() : 0;
    UpdateChildPositions();
    if (icon && icon->IsVisible()) icon->SetPosition(iconX, iconY);
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList)))
        list->SetListRect(list->GetX(), list->GetY(), list->GetWidth(), list->GetHeight());
}

bool CUIOneToOneChatWindow::OnLButtonUp() {
    if (m_acceptDialog && m_acceptDialog->OnLButtonUp()) return true;
    if (ShowsIconOnly()) {
        CUIControlBase* icon = GetControl(kIcon);
        if (!icon || !icon->OnLButtonUp()) return false;
        // A click on the icon has two meanings: a minimised chat is restored, while an invitation
        // moves on to the accept question. The count for an invitation is not taken back here but
        // when it is answered.
        if (minimised) {
            minimised = false;
            HideIcon();
            if (WhisperIconsOnBar()) ChangeTalkCount(-1);
        } else {
            SetState(kAccepting);
        }
        return true;
    }
    bool clicked = false;
    for (size_t i = 0; i < GetControlCount(); ++i) {
        const int index = int(i);
        if (index == kList) {
            // The call stands on the left of the "or" so that the list gets the release even when
            // another control has already been clicked.
            clicked = (m_chatList && m_chatList->OnLButtonUp()) || clicked;
            continue;
        }
        if (!GetControl(index)->OnLButtonUp()) continue;
        clicked = true;
        if (index == kMinimise && !minimised) {
            if (WhisperIconsOnBar()) ChangeTalkCount(1);
            // Shown before minimised is set, so GetIconPosition counts only the other icons. With
            // none present, the first slot is used.
            ShowIcon();
            minimised = true;
        } else if (index == kClose || index == kClose2) {
            if (connected) {
                SendTalkClose(partnerId);
            }
            // A window with an open invitation stays and shows a notice instead, because
            // OnInviteAnswer still has to find it by name.
            if (pending) ShowResult(21);
            else Close();
        }
    }
    return clicked;
}

bool CUIOneToOneChatWindow::OnMouseWheel(int delta) { return m_chatList && m_chatList->OnMouseWheel(delta); }

void CUIOneToOneChatWindow::Show() {
    // The accept question takes the place of the whole window while it exists, just as it is asked
    // first in the mouse handlers.
    if (m_acceptDialog) return m_acceptDialog->Show();
    if (ShowsIconOnly()) {
        auto* icon = dynamic_cast<CUIControlButton*>(GetControl(kIcon));
        if (!icon) return;
        // The counter runs from 0 to 20 and the icon is lit from 11 upwards, about half the time.
        // The icon's own highlight is put back after drawing, so blinking does not disturb its
        // mouse state.
        if (++s_blinkFrames > 20) s_blinkFrames = 0;
        const bool was = icon->IsHighlight();
        icon->SetHighlight(s_blinkFrames > 10);
        DrawControl(icon);
        icon->SetHighlight(was);
        return;
    }
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (int(i) != kList && int(i) != kIcon) DrawControl(GetControl(int(i)));
    if (m_chatList) m_chatList->Draw();
}

bool CUIOneToOneChatWindow::HitTest() {
    if (ShowsIconOnly()) {
        CUIControlBase* icon = GetControl(kIcon);
        if (!icon || !icon->IsVisible()) return false;
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        return icon->HitTest(x, y);
    }
    // Between accepting and the reply there is no dialog, and the window then takes no hits.
    if (m_state == kAccepting) return m_acceptDialog && m_acceptDialog->HitTest();
    return IsMouseInRect();
}

// ---------------------------------------------------------------- the manager

CUIOneToOneChatMgr::CUIOneToOneChatMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}

// The manager owns the windows in m_open. Those waiting in m_closing are still listed there too,
// so freeing m_open alone deletes each of them once.
CUIOneToOneChatMgr::~CUIOneToOneChatMgr() {
    for (CUIOneToOneChatWindow* window : m_open) delete window;
}

CUIOneToOneChatMgr* CUIOneToOneChatMgr::Find() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUIOneToOneChatMgr*>(ui->FindWindowById(kWindowId)) : nullptr;
}

// Returns null, after a chat line telling the player, when the limit of open windows is reached,
// so the caller must check. The window stays owned by the manager and is valid only until a queued
// close is carried out in Update.
CUIOneToOneChatWindow* CUIOneToOneChatMgr::OpenWhisper(uint32_t partnerId, const char* name) {
    if (m_open.size() >= size_t(kMaxOpened)) {
        hud::ChatLine(hud::GameText(61004), 12);
        return nullptr;
    }
    auto* window = new CUIOneToOneChatWindow(this);
    window->partnerId = partnerId;
    if (name) window->SetPartnerName(name);
    m_open.push_back(window);
    return window;
}

// A window whose partner has left holds the id 0, so this is meant for real ids only.
CUIOneToOneChatWindow* CUIOneToOneChatMgr::FindByPartnerId(uint32_t partnerId) const {
    for (CUIOneToOneChatWindow* window : m_open)
        if (window->partnerId == partnerId) return window;
    return nullptr;
}

// Finds the window by name because its partner id is unknown until this answer brings it. A
// refusal clears pending as well, so the player can type again and send a new invitation.
void CUIOneToOneChatMgr::OnInviteAnswer(int result, uint32_t partnerId, const std::string& name) {
    CUIOneToOneChatWindow* window = nullptr;
    for (CUIOneToOneChatWindow* each : m_open)
        if (each->GetPartnerName() == name) {
            window = each;
            break;
        }
    if (!window) return;
    window->pending = false;
    if (result != 0) return window->ShowResult(result);
    window->connected = true;
    window->partnerId = partnerId;
    window->AddLine(hud::GameText(61014), true);
    window->AddLine(std::string(hud::GameText(61014)) + hud::GameText(61002), true);
    // Must come after partnerId is set, since the kept line is sent to that id.
    window->SendPendingLine();
}

void CUIOneToOneChatMgr::OnWhisperInvite(uint32_t inviterId, const std::string& name) {
    auto* window = new CUIOneToOneChatWindow(this);
    // Added to m_open before SetState, because the icon's place is counted over that list.
    m_open.push_back(window);
    window->partnerId = inviterId;
    window->SetPartnerName(name.c_str());
    window->SetState(CUIOneToOneChatWindow::kInvited);
    hud::PlayUiSound("mail_bell.wav");
}

// The reply to an accepted invitation. The window opens even on failure, so that the player can
// read the result line in it.
void CUIOneToOneChatMgr::OnInviteAccepted(int result, uint32_t partnerId) {
    CUIOneToOneChatWindow* window = FindByPartnerId(partnerId);
    if (!window) return;
    if (result != 0) window->ShowResult(result);
    else window->connected = true;
    window->SetState(CUIOneToOneChatWindow::kOpen);
    if (hud::ContentOn(kWhisperHiddenSwitch) && m_manager && m_manager->FindWindowById(kTalkBarWindow)) {
        // Balances the one that SetState added for the invitation.
        CUIOneToOneChatWindow::ChangeTalkCount(-1);
        window->minimised = false;
        BringToTop(window);
    }
}

void CUIOneToOneChatMgr::OnWhisperLine(uint32_t partnerId, const std::string& name, const std::string& text) {
    (void)name;
    if (CUIOneToOneChatWindow* window = FindByPartnerId(partnerId)) window->AddLine(text, false);
}

// The chat window stays open with its text. With the id back at 0, the next line typed in it sends
// a fresh invitation to the name in the box.
void CUIOneToOneChatMgr::OnPartnerLeft(uint32_t partnerId) {
    CUIOneToOneChatWindow* window = FindByPartnerId(partnerId);
    if (!window) return;
    window->ShowResult(15);
    window->connected = false;
    window->partnerId = 0;
}

// A window may ask to close more than once before the next Update, and a second entry would delete
// it twice.
void CUIOneToOneChatMgr::QueueClose(CUIOneToOneChatWindow* window) {
    if (std::find(m_closing.begin(), m_closing.end(), window) == m_closing.end()) m_closing.push_back(window);
}

void CUIOneToOneChatMgr::BringToTop(CUIOneToOneChatWindow* window) {
    const auto it = std::find(m_open.begin(), m_open.end(), window);
    if (it == m_open.end()) return;
    m_open.erase(it);
    m_open.push_back(window);
}

// Icons line up leftwards from the right end of the mini map, just below it, 32 apart. With the
// map at x 800 and 200 wide, a count of 0 gives 963 and a count of 1 gives 931. Without a map the
// same steps start from x 0.
void CUIOneToOneChatMgr::GetIconPosition(int& x, int& y) const {
    int n = 0;
    for (const CUIOneToOneChatWindow* window : m_open)
        if (window->ShowsIconOnly()) ++n;
    const CUIBase* map = m_manager ? m_manager->FindWindowById(kMiniMapWindow) : nullptr;
    if (map) {
        x = map->GetX() + map->GetWidth() - 32 - 32 * n - 5;
        y = map->GetY() + map->GetHeight();
    } else {
        x = -32 * n - 5;
        y = 0;
    }
}

void CUIOneToOneChatMgr::Update(float seconds) {
    // Walks a copy, so a change to m_open during a window's update cannot invalidate the loop.
    // Closing windows are removed and deleted only after all updates have returned.
    const std::vector<CUIOneToOneChatWindow*> windows = m_open;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) (*it)->Update(seconds);
    for (CUIOneToOneChatWindow* window : m_closing) {
        m_open.erase(std::remove(m_open.begin(), m_open.end(), window), m_open.end());
        delete window;
    }
    m_closing.clear();
}

void CUIOneToOneChatMgr::Show() {
    for (CUIOneToOneChatWindow* window : m_open) window->Show();
}

// Asks the windows from the top down, and the first one to take the press comes to the front.
// BringToTop changes m_open and so invalidates the iterator, which is why the loop must end right
// after it.
bool CUIOneToOneChatMgr::OnLButtonDown() {
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
        CUIOneToOneChatWindow* window = *it;
        if (!window->OnLButtonDown()) continue;
        if (window != m_open.back()) BringToTop(window);
        break;
    }
    return true;
}

bool CUIOneToOneChatMgr::OnLButtonUp() {
    const std::vector<CUIOneToOneChatWindow*> windows = m_open;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->OnLButtonUp()) return true;
    return false;
}

bool CUIOneToOneChatMgr::OnMouseMove() {
    // Every window gets the move, not just the one under the cursor, so a window being dragged
    // keeps following a fast mouse.
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) (*it)->OnMouseMove();
    return HitTest();
}

bool CUIOneToOneChatMgr::OnMouseWheel(int delta) {
    // The topmost window under the cursor gets the wheel, and its answer is final: nothing is
    // passed on to a window beneath it.
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it)
        if ((*it)->HitTest()) return (*it)->OnMouseWheel(delta);
    return false;
}

bool CUIOneToOneChatMgr::HitTest() {
    for (CUIOneToOneChatWindow* window : m_open)
        if (window->HitTest()) return true;
    return false;
}

// The manager has no area of its own, so the arguments are unused. Each window is set to its
// present place again, which repeats the edge snap and the layout of its controls.
void CUIOneToOneChatMgr::SetRect(int x, int y, int width, int height) {
    (void)x, (void)y, (void)width, (void)height;
    for (CUIOneToOneChatWindow* window : m_open)
        window->SetRect(window->GetX(), window->GetY(), window->GetWidth(), window->GetHeight());
}

void CUIOneToOneChatMgr::OnResolutionChanged() {
    for (CUIOneToOneChatWindow* window : m_open) window->OnResolutionChanged();
}

void CUIOneToOneChatMgr::ResetPosition() {
    for (CUIOneToOneChatWindow* window : m_open) window->ResetPosition();
}

void CUIOneToOneChatMgr::OnModelChanged(int change) {
    // The notice holds the data of the latest message, and the change code tells which of its
    // fields matter. Codes that do not concern talk are ignored.
    const TalkNotice& notice = LastTalkNotice();
    switch (change) {
        case talk::kInviteAnswer: OnInviteAnswer(notice.result, notice.partnerId, notice.name); break;
        case talk::kInvitation: OnWhisperInvite(notice.partnerId, notice.name); break;
        case talk::kInviteAccepted: OnInviteAccepted(notice.result, notice.partnerId); break;
        case talk::kLine: OnWhisperLine(notice.partnerId, notice.name, notice.text); break;
        case talk::kPartnerLeft: OnPartnerLeft(notice.partnerId); break;
        default: break;
    }
}
