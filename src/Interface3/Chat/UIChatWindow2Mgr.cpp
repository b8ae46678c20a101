/*
 * Runs the chat tabs: filters and colours incoming lines per tab, handles typing in the main
 * window, and lets tabs be docked on a strip, torn off and dragged. The manager owns the windows,
 * and the order of its list is their depth, last in front. Docked tabs beyond strip position 0 get
 * no events, updates or drawing themselves; the main window shows the selected one's list and
 * forwards input to its pages. Typed lines are picked up during Update and become a command or go
 * to the chat sink. Strip order, strip positions and selected index must change together.
 */
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "tables/TextIds.h"

#include "devtools/DevCommandManager.h"
#include "app/state/DeveloperTrace.h"

#include "Camera/HCamera.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/FogTestOverlay.h"
#include "Frame/GameDocFrame.h"
#include "Text/ChattingLinkInfo.h"
#include "Interface/CursorManagerClass.h"
#include "Interface/EditControl.h"
#include "utility/ServiceTagOptions.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Chat/UIChatWindow2Sub.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/RollingBanner.h"
#include "Interface3/MainInterface/UIRespawn.h"
#include "Interface3/MainInterface/TargetWindow.h"
#include "Interface3/MainInterface/UIFlexibleSizeWindow.h"
#include "MiniGame/BaccaratData.h"
#include "Interface3/MiniGame/UIBaccaratMgr.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "Network/SharedPackers.h"
#include "Text/FontClass.h"
#include "platform/CodePage.h"
#include "platform/Window.h"

#include <algorithm>
#include <cstring>

namespace {

// Looks the window up afresh on each call, so no pointer to it is kept; a window that is absent or
// of another class gives null.
CUIBaccaratMgr* BaccaratWindow() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUIBaccaratMgr*>(ui->FindWindowById(CUIBaccaratMgr::kWindowId)) : nullptr;
}

CUICardGame* CardGameWindow() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUICardGame*>(ui->FindWindowById(CUICardGame::kWindowId)) : nullptr;
}

constexpr int kContentRoomButton = 54;
constexpr int kContentKeepAboveBar = 71;
constexpr int kNoticeStyle = 18;
constexpr int kGameMasterLevel = 11;
// Counts the whole line with its "!*" prefix, and the test is a strict one, so the longest local
// command line has 127 bytes.
constexpr size_t kMaxLocalCommand = 128;
constexpr size_t kReadLimit = 1024;

// Message types every tab shows in the sink's own style.
bool ShownEverywhere(int type) { return type == 13 || type == 14 || type == 15 || type == 21; }

// Cuts text to at most limit bytes without splitting a character of the input's code page.
std::string CutWhole(const std::string& text, size_t limit) {
    // With a limit of 5 and three two-byte characters, the cut falls at 4 bytes, so half of the
    // third character is not left behind.
    return text.substr(0, plat::CharBoundaryPrefix(plat::MainWindow::Translator().CodePage(), text, limit));
}

std::string ReadInput(const EditTextInputClass& input) {
    char buffer[EditTextInputClass::kTextSize] = {};
    const int length = input.GetText(buffer);
    // The length is held between 0 and one less than the smaller of the buffer and kReadLimit, so
    // a negative length gives an empty line and no result exceeds 1023 bytes.
    return std::string(buffer, size_t(std::clamp(length, 0, int(std::min(kReadLimit, sizeof buffer)) - 1)));
}

int CursorX() {
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    return x;
}
int CursorY() {
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    return y;
}

}  // namespace

// ---- the tab window ----

int CUIChatWindow2::DefaultFilterMask(int windowIndex) {
    switch (windowIndex) {
    case 0: case 7: case 8: case 9: case 10: case 11: return 63;
    case 1: return 36;
    case 2: return 34;
    case 3: return 48;
    case 4: return 40;
    case 5: return 480;
    default: return -1;
    }
}

// The row serves both as the bit number in a tab's filter mask and as the index into its row
// colours, so the two tables must keep the same numbering. Types without a row give -1 and are
// dropped by AddChatText unless ShownEverywhere names them.
int CUIChatWindow2::RowOfMessageType(int type) {
    switch (type) {
    case 0: case 3: case 24: return 0;
    case 17: return 1;
    case 1: return 2;
    case 4: return 3;
    case 2: case 22: return 4;
    case 5: return 5;
    case 7: case 8: case 9: return 6;
    case 10: return 7;
    case 6: case 11: case 12: return 8;
    default: return -1;
    }
}

CUIChatWindow2::CUIChatWindow2(int windowIndex, int filterMask, CUIMgr* ui, CUIChatWindow2Mgr* manager)
    : CUIChatBaseWindow(kWindowId), m_windowIndex(windowIndex), m_filterMask(uint16_t(filterMask)), m_ui(ui),
      m_manager(manager) {
    SetParent(manager);
    LoadLayout(kLayout);
    m_subWindows = std::make_unique<CUIChatWindow2SubMgr>(this);
    // The code below uses controls by fixed index without testing for null, so a layout with
    // another number of controls stops here. The window is then marked not openable, and CreateTab
    // deletes it.
    if (GetControlCount() != kLayoutControls) {
        m_openable = false;
        return;
    }
    // The distances between the layout's controls and the window's edges are kept so that Relayout
    // can rebuild them at any size. A list at 20 with width 270 in a window 300 wide at 0 gives
    // left 20 and right 10; at a window width of 400 the list becomes 370 wide.
    m_minWidth = m_width;
    const CUIControlBase* list = GetControl(kChatList);
    const CUIControlBase* input = GetControl(kInputBox);
    const CUIControlBase* margins = GetControl(kMarginBox);
    m_listLeft = list->GetX() - m_x;
    m_listTop = list->GetY() - m_y;
    m_listRight = m_x + m_width - (list->GetX() + list->GetWidth());
    m_listBottom = m_y + m_height - (list->GetY() + list->GetHeight());
    m_inputLeft = input->GetX() - m_x;
    m_inputHeight = input->GetHeight();
    m_frameLeft = margins->GetX() - m_x;
    m_frameTop = margins->GetY() - m_y;
    GetControl(kHiddenButton)->SetVisible(false);
    GetControl(kDropMarker)->SetVisible(false);
    // A new window starts with one tab button, which a floating tab uses as its title and drag
    // handle. On the main window the manager's RefreshTabButtons shows more as tabs are docked.
    GetControl(kFirstTabButton)->SetVisible(true);
    for (int c = kFirstTabButton + 1; c <= kLastTabButton; ++c) GetControl(c)->SetVisible(false);
    // A floating tab is for reading only: typing, notices, the menu and the selection marker
    // belong to the main window, so their controls are hidden here.
    if (!IsMain())
        for (int c : {int(kMenuButton), int(kNoticeList), int(kInputBox), int(kRoomButton), int(kSelectedMarker)})
            GetControl(c)->SetVisible(false);
    m_chatList = dynamic_cast<CUIControlListBox*>(GetControl(kChatList));
    if (m_chatList) m_chatListBox = std::make_unique<CUIChatListBox>(m_chatList);

    // The frame's pictures are those of the nine piece controls: without them a floating tab's lines
    // would hang over the scene with nothing around them.
    m_frame = std::make_unique<CUIFlexibleSizeWindow>();
    m_frame->SetPiecesFromControls(*this, kFirstFramePiece, m_x + m_frameLeft, m_y + m_frameTop,
                                   m_width - m_frameLeft, m_height - m_frameTop);
    // The limits are meant for the whole window, while the frame starts m_frameLeft and m_frameTop
    // inside it, so these margins are taken off before the frame gets them.
    m_frame->SetSizeLimits(m_minWidth - m_frameLeft, kMaxWidth - m_frameLeft, kMinHeight - m_frameTop,
                           kMaxHeight - m_frameTop);
    if (IsMain()) BuildInput();
    m_history.clear();
}

CUIChatWindow2::~CUIChatWindow2() {
    // The pages were built with a pointer to this window, so they go first, while its members
    // still exist.
    m_subWindows.reset();
    // The input pool holds a plain pointer to the current input; it is cleared before the delete
    // so that the pool does not keep a dead one.
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance())
        if (m_input && pool->GetCurrentInput() == m_input) pool->SetCurrentInput(nullptr);
    delete m_input;
}

// Runs from the constructor for the main window, once the layout is known to be complete, since
// the edit control takes its rectangle from the input box control. The new input also becomes the
// pool's current one.
void CUIChatWindow2::BuildInput() {
    const CUIControlBase* box = GetControl(kInputBox);
    m_input = new EditControlClass(8, box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight(), kInputLimit, 0);
    m_input->SetOwner(this);
    m_input->m_hiddenWhenInactive = true;
    m_input->SetTextColor(255, 221, 221, 221);
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->SetCurrentInput(m_input);
    m_input->ClearText();
    RefreshInputPrefix();
}

EditControlClass& CUIChatWindow2::Input() {
    // Only the main window has an input; a window without its layout makes one on first use.
    if (!m_input) {
        m_input = new EditControlClass(8, m_x, m_y, m_width, 16, kInputLimit, 0);
        m_input->SetOwner(this);
        m_input->m_hiddenWhenInactive = true;
        if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->SetCurrentInput(m_input);
    }
    return *m_input;
}

void CUIChatWindow2::OpenInput() {
    if (!IsMain()) return;
    EditTextInputClass& input = Input();
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->SetCurrentInput(&input);
    input.BeginInput();
}

CUIControlListBox* CUIChatWindow2::GetNoticeList() const {
    return dynamic_cast<CUIControlListBox*>(GetControl(kNoticeList));
}

// The limit counts bytes, not characters, and a title that is too long is shortened at a character
// boundary.
void CUIChatWindow2::SetTitle(const std::string& title) { m_title = CutWhole(title, kMaxTitle); }

void CUIChatWindow2::SetRowColours(const int colours[kRows]) { std::copy(colours, colours + kRows, m_rowColours); }

void CUIChatWindow2::ResetRowColours() { SetRowColours(kDefaultRowColours); }

void CUIChatWindow2::SetChannelTable(const ChatChannelTable& table) {
    // Copying a table onto itself would clear the source before the loop reads it, so that case
    // returns first.
    if (&table == &m_channels) return;
    m_channels.clear();
    for (const auto& [number, entry] : table) {
        ChatChannelEntry copy = entry;
        copy.name = CutWhole(copy.name, ChatChannelEntry::kMaxName);
        m_channels.emplace(number, std::move(copy));
    }
}

// Picks the pages that see events before the window's own controls do. A docked tab gets no events
// itself, so when its pages are opened from the main window they are kept in m_activeSubWindows
// and reached from here. Otherwise the window's own pages are used.
CUIChatWindow2SubMgr* CUIChatWindow2::ForwardTarget() const {
    if (IsMain() && m_activeSubWindows) return m_activeSubWindows;
    return m_subWindows.get();
}

// The main window stands in for the selected docked tab: its list is drawn, scrolled and laid out
// in the main window's place. A strip position above 0 means docked beside the main tab; a
// floating tab has -1 and keeps its list to itself, so the main window then falls back to its own.
CUIControlListBox* CUIChatWindow2::ShownList() const {
    if (IsMain() && m_manager) {
        CUIChatWindow2* selected = m_manager->SelectedWindow();
        if (selected && selected != this && selected->GetStripPosition() > 0) return selected->GetChatList();
    }
    return m_chatList;
}

CUIChatListBox* CUIChatWindow2::ShownChatListBox() const {
    if (IsMain() && m_manager) {
        CUIChatWindow2* selected = m_manager->SelectedWindow();
        if (selected && selected != this && selected->GetStripPosition() > 0) return selected->GetChatListBox();
    }
    return m_chatListBox.get();
}

// Places the parts from the window's current rectangle and the stored margins. SetRect calls it
// after a move or resize, and SelectTab calls it on the main window because the list to be placed
// changes with the selection.
void CUIChatWindow2::Relayout() {
    if (!m_chatList) return;
    const int x = m_x, y = m_y, w = m_width, h = m_height;
    if (CUIControlBase* notice = GetControl(kNoticeList)) {
        notice->SetRect(x, notice->GetY(), w, notice->GetHeight());
        notice->Relayout();
    }
    // A window whose centre lies in the right half of the screen is laid out flipped. On a screen
    // 1024 wide, x 400 and width 300 put the centre at 550, past 512, so it flips; x 300 gives 450
    // and does not.
    m_flipped = GetScreenWidth() / 2 < x + w / 2;
    CUIControlListBox* list = ShownList();
    const int listX = x + m_listLeft, listY = y + m_listTop;
    // Margins larger than the window would give a negative size, so both are held at zero or more.
    const int listW = std::max(0, w - m_listLeft - m_listRight), listH = std::max(0, h - m_listTop - m_listBottom);
    list->SetListRect(listX, listY, listW, listH);
    CUIControlScrollBar* bar = list->GetScrollBar();
    if (bar) {
        if (m_flipped) {
            bar->SetRect(x + m_frameLeft, bar->GetY(), bar->GetWidth(), bar->GetHeight());
            bar->Relayout();
        }
        // The list box must know that the bar was moved, because its text origin leaves room for
        // the bar only while the bar is in its usual place.
        if (CUIChatListBox* box = ShownChatListBox()) box->SetScrollBarMoved(m_flipped);
        if (IsMain()) {
            if (CUIControlBase* room = GetControl(kRoomButton)) room->SetPosition(bar->GetX(), room->GetY());
            if (CUIControlBase* menu = GetControl(kMenuButton))
                menu->SetPosition(bar->GetX(), bar->GetY() + bar->GetHeight());
        }
    }
    // Each layout scrolls to the newest lines: 100 rows with 10 visible start at row 90, and a
    // list shorter than its window starts at 0.
    list->SetScrollPos(std::max(0, list->GetCount() - list->GetVisibleRowCount()));
    if (CUIControlBase* input = GetControl(kInputBox)) {
        // Flipping moves the left edge only, and the width makes up for it. With x 100, width 300
        // and m_inputLeft 20 the input runs from 120 for 280 pixels, or flipped from 100 for 300;
        // both end at 400.
        const int inputX = m_flipped ? x : x + m_inputLeft;
        input->SetRect(inputX, y + h - m_inputHeight, w - (inputX - x), m_inputHeight);
        if (m_input) m_input->SetRect(inputX, y + h - m_inputHeight, w - (inputX - x), m_inputHeight);
    }
    if (m_frame) {
        const int frameX = m_flipped ? x : x + m_frameLeft;
        m_frame->SetRect(frameX, y + m_frameTop, w - (frameX - x), h - m_frameTop);
    }
    // The base version is named on purpose: this class's own SetRect calls Relayout, so calling it
    // here would recurse without end.
    CUIBase::SetRect(x, y, w, h);
}

void CUIChatWindow2::SetRect(int x, int y, int width, int height) {
    // The snap changes the rectangle through its references, so the members are stored only after
    // it and after the limit on y. Relayout reads those members, which is why it comes last.
    SnapToScreenEdges(x, y, width, height);
    // Leaves at least 42 pixels free under the window: on a screen 768 high, a window of height
    // 200 gets a y of at most 526.
    if (ChatContentOn(kContentKeepAboveBar)) y = std::min(y, GetScreenHeight() - (height + 42));
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    UpdateChildPositions();
    Relayout();
}

// Positions outside the strip give null, and callers rely on it: a drop position of -1 leads to no
// button and so to no marker.
CUIControlBase* CUIChatWindow2::TabButton(int position) const {
    if (position < 0 || position >= kStripSize) return nullptr;
    return GetControl(kFirstTabButton + position);
}

std::string CUIChatWindow2::TabButtonText(int position) const {
    const CUIControlTextBox* caption = TabCaptionOf(TabButton(position));
    return caption ? caption->GetText() : std::string();
}

void CUIChatWindow2::SetTabButtonText(const char* title) {
    CUIControlTextBox* caption = TabCaptionOf(TabButton(0));
    if (!caption || !title) return;
    caption->SetText(title);
    // The length is counted in bytes: a title of 9 gets alignment 3, one of 10 gets alignment 2.
    caption->SetAlignment(std::strlen(title) < 10 ? 3 : 2);
}

void CUIChatWindow2::ResetToDefaults() {
    const int mask = DefaultFilterMask(m_windowIndex);
    // Returns before anything is touched, so a tab without a default mask keeps its filter,
    // colours and place.
    if (mask < 0) return;
    m_filterMask = uint16_t(mask);
    SetRect(m_x, m_y, m_width, m_height);
    ResetRowColours();
    // The selected tab goes through SelectTab, so that the main window, which may be showing its
    // list, is laid out again too.
    if (m_manager && m_manager->GetSelectedIndex() == m_windowIndex)
        m_manager->SelectTab(m_windowIndex);
    else
        Relayout();
}

// Besides the lines shown, this forgets the typed lines, and the index goes back with them so that
// it does not point past the empty history.
void CUIChatWindow2::ClearChat() {
    m_history.clear();
    m_historyIndex = 0;
    if (m_chatList) m_chatList->ResetContent();
}

// The pages belong to their own tab, so they are only closed and forgotten here, not deleted.
void CUIChatWindow2::ClearActiveSubWindows() {
    if (!m_activeSubWindows) return;
    m_activeSubWindows->Deactivate();
    m_activeSubWindows = nullptr;
}

// ---- chat lines ----

void CUIChatWindow2::AddChatText(short type, const std::string& text, int style, const uint8_t* linkKinds,
                                 CChattingLinkInfo* linkInfo, int linkCount) {
    (void)linkKinds;
    if (!m_chatList) return;
    const int t = uint16_t(type);
    // None of these five types reaches the tab's own list: 18 goes to the notice list, 19 and 23
    // to game rooms, and 16 and 20 are dropped.
    if (t == 18 || t == 19 || t == 23 || t == 16 || t == 20) {
        if (t == 18) {
            if (CUIControlListBox* notice = GetNoticeList()) notice->AddString(text.c_str(), kNoticeStyle);
            // A new notice restarts the age that Update counts, so the notices already listed stay
            // as long as the new one.
            m_noticeAge = 0.0f;
        } else if (t == 19) {
            if (CUIBaccaratMgr* baccarat = BaccaratWindow()) baccarat->AddRoomChat(t, text, style);
        } else if (t == 23 && ChatContentOn(151) && IsMain()) {
            if (CUICardGame* cards = CardGameWindow()) cards->AddRoomChat(text, style);
        }
        return;
    }
    const int row = RowOfMessageType(t);
    if (ShownEverywhere(t)) {
        // The sink's style stays.
    } else if (row < 0 || !(m_filterMask & (1u << row))) {
        return;
    } else if (t == 3) {
        style = 24;
    } else if (t == 24) {
        style = 63;
    } else if (!((t == 0 && (style == 29 || style == 64)) || (t == 5 && style == 64))) {
        style = m_rowColours[row];
    }
    // A whisper inside a mini-game room goes to that room's chat only, and once: every tab gets
    // the line, the main one hands it on.
    if (t == 5 && (g_pBaccaratData && g_pBaccaratData->IsInRoom())) {
        if (IsMain())
            if (CUIBaccaratMgr* baccarat = BaccaratWindow()) baccarat->AddRoomChat(t, text, style);
        return;
    }
    if (t == 5 && InCardGameRoom()) {
        if (IsMain())
            if (CUICardGame* cards = CardGameWindow()) cards->AddRoomChat(text, style);
        return;
    }

    // Each tab registers copies of the line's links: the caller's record stays with the caller.
    if (linkCount > 0 && linkInfo && (m_filterMask & 0x3D)) {
        if (m_filterMask & 0x1) {
            auto* general = new CChattingLinkInfo(*linkInfo);
            general->SetOwnerId(0);
            m_chatList->AddLinkRecord(general, true, text.c_str());
        }
        // HoverLinks and DrawLinks look records up by the selected tab's index, so a tab other
        // than 0 needs a record under its own number. A tab with index 7 and bit 0 set registers
        // two copies, one for owner 0 and one for owner 7.
        if (m_windowIndex != 0) {
            auto* own = new CChattingLinkInfo(*linkInfo);
            own->SetOwnerId(m_windowIndex);
            m_chatList->AddLinkRecord(own, true, text.c_str());
        }
    }
    m_chatList->AddString(text.c_str(), style);
}

void CUIChatWindow2::AddChatTextAlt(short type, std::string text, int style, const uint8_t* linkKinds,
                                    CChattingLinkInfo* linkInfo, int linkCount) {
    AddChatText(type, text, style, linkKinds, linkInfo, linkCount);
}

void CUIChatWindow2::AddText(const std::string& text) {
    // Printed straight into this window: no tab filter hides the client's own texts.
    if (m_chatList) m_chatList->AddString(text.c_str(), CChatWindows::StyleOfMessageType(12));
}

// Must follow a change of chat type, because the text before the input names the type in use.
// Without a sink the last prefix is kept and set again.
void CUIChatWindow2::RefreshInputPrefix() {
    if (!IsMain()) return;
    CChatWindows* sink = CChatWindows::GetInstance();
    if (sink) sink->GetInputPrefix(GetChatType(), m_prefix);
    if (m_input) m_input->SetPrefixText(m_prefix.c_str());
}

EditTextInputClass* CUIChatWindow2::GetInputEditBox() { return IsMain() ? &Input() : nullptr; }

// ---- typing ----

void CUIChatWindow2::ClearAndRestartInput() {
    if (!m_input) return;
    m_input->ClearText();
    m_input->ResetLinks();
    m_input->BeginInput();
}

// Polled from Update: nothing happens until the edit control reports Enter. An empty line sends
// nothing but still closes the input.
void CUIChatWindow2::ProcessEditText() {
    if (!IsMain() || !m_input || !m_input->m_enterPressed) return;
    const std::string line = ReadInput(*m_input);
    DeveloperTrace("chat input: line entered");
    if (!line.empty()) ProcessInputLine(line);
    // Clearing waits until the line has been processed, because SendChatLine is handed the input
    // itself along with the text.
    m_input->ClearText();
    m_input->ResetLinks();
    m_input->EndInput();
    // One past the newest line, so the next HistoryPrev brings back the line just entered: with
    // three lines the index is 3 and the step leads to 2.
    m_historyIndex = int(m_history.size());
}

// Takes one line to its end: a countdown notice, a slash command, a local command or a chat line.
// Each of the first three returns, so a line has one outcome. Without a player or before the game
// has started the line is dropped.
void CUIChatWindow2::ProcessInputLine(const std::string& original) {
    if (!IsMain() || original.empty()) return;
    if (!g_pPlayerEntity || !IsGameStarted()) return;
    std::string line = original;
    // The authority byte the server gives the player is its game-master level.
    const int gmLevel = g_pPlayerEntity->authorityLevel;
    // Slash lines of players at level 11 or above skip the word filter, so that command arguments
    // arrive as typed. The filter gets the copy, and the history further down stores that copy.
    if (!(line[0] == '/' && gmLevel >= kGameMasterLevel))
        if (FontClass* fonts = FontClass::GetInstance()) fonts->FilterCurseWords(line);
    CChatWindows* sink = CChatWindows::GetInstance();
    // While the countdown runs, commands are held back as well as chat, and the line does not
    // enter the history. The cast drops the fraction, so 2.9 minutes are shown as 2.
    if (m_ui && !m_ui->IsCountdownOff()) {
        if (sink)
            sink->AddMessage(std::to_string(int(m_ui->GetCountdownMinutesLeft())) + ChatText(texts::kMinutesBeforeMeetingPlace), 6);
        return;
    }
    // Stored before the line is sorted into command or chat, so commands can be recalled with the
    // history keys too.
    AddToHistory(line);
    if (line[0] == '/') {
        // The command table decides what a slash line does (its permissions included); a line it
        // refuses is dropped, nothing starting with "/" is ever sent as chat.
        if (CUIMgr* ui = m_ui ? m_ui : CUIMgr::GetInstance(); ui && ui->GetDevCommands())
            if (ui->GetDevCommands()->Execute(line.c_str() + 1, this)) RefreshInputPrefix();
        return;
    }
    // A line starting with "!*" stays on this client even when it is too long or the player's
    // level is too low; it then simply does nothing.
    if (line.size() >= 2 && line[0] == '!' && line[1] == '*') {
        if (line.size() < kMaxLocalCommand && gmLevel >= kGameMasterLevel) RunLocalCommand(line.substr(2));
        return;
    }
    if (!sink) return;
    const short type = GetChatType();
    // For a whisper the name is that of the receiver, for other types that of the player.
    const std::string name = type == 5 ? sink->GetWhisperTarget() : g_pPlayerEntity->GetName();
    sink->SendChatLine(type, line, name, this, m_input);
    RefreshInputPrefix();
}

// Commands must match letter for letter, with no trimming or change of case. True means the text
// was recognised, even if the window or camera it is meant for does not exist at the moment.
bool CUIChatWindow2::RunLocalCommand(const std::string& command) {
    static constexpr const char* kCameraModes[] = {"camera mode 0", "camera mode 1", "camera mode 2",
                                                   "camera mode 3", "camera mode 4"};
    for (int mode = 0; mode < 5; ++mode)
        if (command == kCameraModes[mode]) {
            if (HCamera* camera = HCamera::GetInstance()) camera->mode = mode;
            return true;
        }
    if (command == "show target info on" || command == "show target info off") {
        CUIMgr* ui = m_ui ? m_ui : CUIMgr::GetInstance();
        for (int id : {CTargetWindow::kWindowId, CTargetWindow::kSecondWindowId})
            if (auto* target = ui ? dynamic_cast<CTargetWindow*>(ui->FindWindowById(id)) : nullptr)
                target->SetShowTargetInfo(command.back() == 'n');
        return true;
    }
    if (command == "respawn bind pos") {
        CUIMgr* ui = m_ui ? m_ui : CUIMgr::GetInstance();
        if (auto* respawn = ui ? dynamic_cast<CUIRespawn*>(ui->FindWindowById(CUIRespawn::kWindowId)) : nullptr)
            respawn->SetRespawnChoice(0);
        return true;
    }
    if (command == "respawn cur pos") {
        if (g_pPlayerEntity) g_pPlayerEntity->respawnValue = 0;
        return true;
    }
    if (command == "test fog on" || command == "test fog off") {
        SetFogTestMode(command.back() == 'n');
        return true;
    }
    if (command == "test camera on" || command == "test camera off") {
        if (HCamera* camera = HCamera::GetInstance()) camera->SetFreeMode(command.back() == 'n');
        return true;
    }
    if (command == "rollingbanner info on" || command == "rollingbanner info off") {
        CUIMgr* ui = m_ui ? m_ui : CUIMgr::GetInstance();
        if (auto* banner = ui ? dynamic_cast<CRollingBanner*>(ui->FindWindowById(CRollingBanner::kWindowId)) : nullptr)
            banner->SetInfoShown(command.back() == 'n');
        return true;
    }
    // Anything else may name a test option of a test service.
    if (ServiceTagOptions* options = GetServiceTagOptions()) return options->ToggleByText(command);
    return false;
}

// Called when the space bar is pressed, with the text typed so far. True means the text chose a
// chat type and was cleared; false leaves the text where it is.
bool CUIChatWindow2::TrySlashCommand() {
    if (!IsMain() || !m_input) return false;
    const std::string line = ReadInput(*m_input);
    if (line.empty()) return false;
    const short before = GetChatType();
    if (!ParseSlashCommand(line.c_str())) return false;
    // A command for the type already in use does not count, and its text stays. Whisper is the
    // exception and is accepted again while already whispering.
    if (GetChatType() == before && GetChatType() != 5) return false;
    RefreshInputPrefix();
    ClearAndRestartInput();
    return true;
}

void CUIChatWindow2::StartWhisperToSender() {
    // Text already being typed blocks the switch, so the restart below cannot throw away a
    // half-written line.
    if (!IsMain() || !m_input || !ReadInput(*m_input).empty()) return;
    SetChatType(5);
    RefreshInputPrefix();
    ClearAndRestartInput();
}

// Unlike StartWhisperToSender, this switches even when something has been typed, and that text is
// cleared.
void CUIChatWindow2::SetChatTypeByKey(short type) {
    if (!IsMain()) return;
    SetChatType(type);
    RefreshInputPrefix();
    ClearAndRestartInput();
}

void CUIChatWindow2::StartWhisperCommand() {
    if (!IsMain()) return;
    // Input() creates the edit control if there is none yet, which is what lets the next lines use
    // m_input without a test. The trailing space and the caret at the end let the player type
    // straight on.
    Input().SetText(("/" + ChatText(100022) + " ").c_str());
    m_input->MoveCaretToEnd();
    m_input->BeginInput();
}

void CUIChatWindow2::HistoryPrev() {
    if (!IsMain() || m_history.empty() || !m_input) return;
    // Walks towards older lines and wraps round: with three lines and the index at 3 after
    // sending, repeated calls show 2, 1, 0 and then 2 again.
    m_historyIndex = m_historyIndex <= 0 ? int(m_history.size()) - 1 : m_historyIndex - 1;
    m_input->ResetLinks();
    m_input->SetText(m_history[size_t(m_historyIndex)].c_str());
    m_input->MoveCaretToEnd();
}

void CUIChatWindow2::HistoryNext() {
    if (!IsMain() || m_history.empty() || !m_input) return;
    // The opposite way round: from the last line, or from one past it after sending, the next step
    // is the oldest line at 0.
    m_historyIndex = m_historyIndex + 1 >= int(m_history.size()) ? 0 : m_historyIndex + 1;
    m_input->SetText(m_history[size_t(m_historyIndex)].c_str());
    m_input->MoveCaretToEnd();
}

void CUIChatWindow2::AddToHistory(const std::string& line) {
    if (!IsMain() || line.empty()) return;
    // A repeated line moves to the end instead of appearing twice: entering A, B, A leaves B, A.
    // Past kMaxHistory the oldest lines go first.
    m_history.erase(std::remove(m_history.begin(), m_history.end(), line), m_history.end());
    m_history.push_back(line);
    while (m_history.size() > kMaxHistory) m_history.erase(m_history.begin());
}

// True means the key was used up here. The backslash starts a whisper in an empty input and is
// otherwise refused, so it can still be part of a text; the space bar is used up only when it
// completes a channel command.
bool CUIChatWindow2::OnEditControlKey(int key) {
    if (key == '\\') {
        if (!m_input || !ReadInput(*m_input).empty()) return false;
        StartWhisperToSender();
        return true;
    }
    if (key == ' ') return TrySlashCommand();
    return false;
}

// ---- window slots ----

void CUIChatWindow2::Activate() {
    CUIBase::Activate();
    if (IsMain() && m_input)
        if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->SetCurrentInput(m_input);
}

void CUIChatWindow2::Deactivate() {
    CUIBase::Deactivate();
    if (CursorManagerClass* cursor = CursorManagerClass::GetInstance()) cursor->SetCursorKind(1);
}

// Hidden buttons are passed over, so positions without a docked tab do not count as hits.
int CUIChatWindow2::StripButtonUnderCursor() const {
    const int x = CursorX(), y = CursorY();
    for (int p = 0; p < kStripSize; ++p) {
        const CUIControlBase* button = TabButton(p);
        if (button && button->IsVisible() && button->HitTest(x, y)) return p;
    }
    return -1;
}

// Turns a docked tab into a floating one in the middle of a mouse drag. Position 0 is the main
// window's own button and cannot be torn off, nor can a locked tab.
void CUIChatWindow2::StartTearOff(int position) {
    if (!m_manager || position <= 0) return;
    CUIChatWindow2* tab = m_manager->FindTabWindow(m_manager->TabAtPosition(position));
    if (!tab || tab->IsLocked()) return;
    const CUIControlBase* button = TabButton(position);
    const int grabX = button ? CursorX() - button->GetX() : 0, grabY = button ? CursorY() - button->GetY() : 0;
    // Leaving the strip sets the tab's position to -1, so the manager starts passing it events,
    // and being in front it is asked first. The following mouse moves therefore reach the tab
    // itself.
    m_manager->RemoveFromTabOrder(tab->GetWindowIndex());
    m_manager->BringToFront(tab);
    tab->Activate();
    // The window appears with its button roughly under the pointer. With the cursor at 300, 500
    // and the button at 280, 490 the grab is 20, 10, and the window is asked to go to 270, 485.
    tab->SetRect(CursorX() - grabX - 10, CursorY() - grabY - 5, tab->GetWidth(), tab->GetHeight());
    tab->m_dragging = true;
    // Measured again after SetRect, because snapping to a screen edge may have put the window
    // elsewhere than asked; the drag then goes on from its real place.
    tab->m_grabX = CursorX() - tab->GetX();
    tab->m_grabY = CursorY() - tab->GetY();
}

// Offers the press to the open pages, then the controls, then the list and last the resize frame;
// the first to take it ends the search. The chat list and frame pieces are left out of the control
// loop because they have their own steps after it.
bool CUIChatWindow2::OnLButtonDown() {
    if (CUIChatWindow2SubMgr* sub = ForwardTarget(); sub && sub->OnLButtonDown()) return true;
    if (!m_chatList) return false;
    if (IsMain() && m_input)
        if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->SetCurrentInput(m_input);
    m_pressedTab = -1;
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        if (int(i) == kChatList || (int(i) >= kFirstFramePiece && int(i) <= kLastFramePiece)) continue;
        if (!control->IsVisible() || !control->OnLButtonDown()) continue;
        if (int(i) >= kFirstTabButton && int(i) <= kLastTabButton) {
            // Remembered for later: on the main window the release selects this tab, and leaving
            // the button with the mouse held tears it off. A floating tab that is not locked
            // starts to move at once.
            m_pressedTab = int(i) - kFirstTabButton;
            if (!IsMain() && !m_locked) {
                m_dragging = true;
                m_grabX = CursorX() - m_x;
                m_grabY = CursorY() - m_y;
            }
        }
        return true;
    }
    if (ShownChatListBox()->OnLButtonDown()) return true;
    if (!m_locked && m_frame && m_frame->OnLButtonDown()) return true;
    return false;
}

bool CUIChatWindow2::OnMouseMove() {
    if (CUIChatWindow2SubMgr* sub = ForwardTarget(); sub && sub->OnMouseMove()) return true;
    if (!m_chatList) return false;
    if (m_dragging) {
        SetRect(CursorX() - m_grabX, CursorY() - m_grabY, m_width, m_height);
        // Over the main window's strip: the drop marker shows where the tab would dock.
        m_dropPosition = -1;
        CUIChatWindow2* main = m_manager ? m_manager->GetMainChatWindow() : nullptr;
        if (main && main != this) {
            const int position = main->StripButtonUnderCursor();
            // InsertTabOrder refuses positions past the end of the strip, so the hit is capped at
            // the append position.
            if (position >= 0) m_dropPosition = std::min(position, m_manager->StripLength());
        }
        return true;
    }
    if (IsMain() && m_pressedTab > 0 && m_manager) {
        const CUIControlBase* button = TabButton(m_pressedTab);
        if (button && !button->HitTest(CursorX(), CursorY())) {
            const int position = m_pressedTab;
            // Cleared before the tear-off, so that it happens once and the later release does not
            // select a tab.
            m_pressedTab = -1;
            StartTearOff(position);
            return true;
        }
    }
    if (!m_locked && m_frame && m_frame->GetResizeMode() != 0) {
        m_frame->OnMouseMove();
        const int w = std::max(m_frame->GetWidth() + (m_frame->GetX() - m_x), m_minWidth);
        SetRect(m_frame->GetX() - (m_flipped ? 0 : m_frameLeft), m_frame->GetY() - m_frameTop,
                std::min(w, kMaxWidth), std::clamp(m_frame->GetHeight() + m_frameTop, kMinHeight, kMaxHeight));
        return true;
    }
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    if (!m_locked && m_frame) m_frame->OnMouseMove();
    return HitTest();
}

// Ends a drag. Without a strip button under the pointer, or if the tab is already on the strip, it
// just stays where it is.
void CUIChatWindow2::EndTabDrag() {
    m_dragging = false;
    const int position = m_dropPosition;
    m_dropPosition = -1;
    if (position < 0 || !m_manager || m_stripPosition >= 0) return;
    m_manager->InsertTabOrder(m_windowIndex, position);
    // InsertTabOrder selects the tab before its strip position is set, when the main window does
    // not yet treat it as docked. Selecting again now makes the main window lay out the docked
    // tab's list.
    m_manager->SelectTab(m_windowIndex);
    if (CUIChatWindow2* main = m_manager->GetMainChatWindow()) m_manager->BringToFront(main);
}

// A drag in progress is finished before anything else is looked at, then a resize. Only after that
// can the release count as a click on a control.
bool CUIChatWindow2::OnLButtonUp() {
    if (CUIChatWindow2SubMgr* sub = ForwardTarget(); sub && sub->OnLButtonUp()) return true;
    if (!m_chatList) return false;
    if (m_dragging) {
        EndTabDrag();
        return true;
    }
    if (m_frame && m_frame->OnLButtonUp()) return true;
    // The press is copied and then cleared, so a tab is selected only when the button released is
    // the one that was pressed, and no old press is left for later.
    const int pressed = m_pressedTab;
    m_pressedTab = -1;
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        if (int(i) == kChatList || (int(i) >= kFirstFramePiece && int(i) <= kLastFramePiece)) continue;
        if (!control->IsVisible() || !control->OnLButtonUp()) continue;
        if (int(i) == kMenuButton && IsMain() && m_manager) {
            if (CUIChatWindow2* tab = m_manager->SelectedWindow()) {
                CUIChatWindow2SubMgr* sub = tab->GetSubWindows();
                sub->OpenSub(CUIChatWindow2SubMgr::kOption);
                sub->SetRect(m_x, m_y, m_width, m_height);
                // When the pages belong to another tab, the main window must remember them,
                // because that tab gets no events while docked and its pages would not react.
                if (tab != this) m_activeSubWindows = sub;
            }
        } else if (int(i) >= kFirstTabButton && int(i) <= kLastTabButton && IsMain() && m_manager &&
                   pressed == int(i) - kFirstTabButton) {
            const int index = m_manager->TabAtPosition(pressed);
            if (index >= 0) m_manager->SelectTab(index);
        }
        return true;
    }
    return ShownChatListBox()->OnLButtonUp();
}

bool CUIChatWindow2::OnRButtonDown() {
    if (CUIChatWindow2SubMgr* sub = ForwardTarget(); sub && sub->OnRButtonDown()) return true;
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (GetControl(int(i))->IsVisible() && GetControl(int(i))->OnRButtonDown()) return true;
    return false;
}

// Opens the option page of the tab whose button was clicked, without selecting that tab. The main
// window looks along its strip; a floating tab has only its own button 0 to test.
bool CUIChatWindow2::OnRButtonUp() {
    if (CUIChatWindow2SubMgr* sub = ForwardTarget(); sub && sub->OnRButtonUp()) return true;
    if (!m_chatList) return false;
    const int position = IsMain() ? StripButtonUnderCursor() : (TabButton(0)->HitTest(CursorX(), CursorY()) ? 0 : -1);
    if (position < 0) return false;
    CUIChatWindow2* tab = IsMain() && m_manager ? m_manager->FindTabWindow(m_manager->TabAtPosition(position)) : this;
    if (!tab) return false;
    CUIChatWindow2SubMgr* sub = tab->GetSubWindows();
    sub->OpenSub(CUIChatWindow2SubMgr::kOption);
    const CUIControlBase* button = TabButton(position);
    sub->SetRect(button->GetX() - m_width / 2, m_y, m_width, button->GetY() + button->GetHeight() - m_y);
    if (IsMain() && tab != this) m_activeSubWindows = sub;
    return true;
}

bool CUIChatWindow2::OnMouseWheel(int delta) {
    if (CUIChatWindow2SubMgr* sub = ForwardTarget(); sub && sub->OnMouseWheel(delta)) return true;
    if (!m_chatList || !IsMouseInRect()) return false;
    return ShownChatListBox()->OnMouseWheel(delta);
}

// Tells whether the pointer counts as being over this window. A locked window answers only for its
// list and visible controls, so its empty parts let the mouse through; an unlocked one answers for
// its whole rectangle, less the places of hidden controls.
bool CUIChatWindow2::HitTest() {
    if (CUIChatWindow2SubMgr* sub = ForwardTarget(); sub && sub->HitTest()) return true;
    if (!m_chatList) return false;
    const int x = CursorX(), y = CursorY();
    auto over = [&](int c) { return GetControl(c) && GetControl(c)->HitTest(x, y); };
    if (m_locked) {
        if (ShownList()->HitTest(x, y)) return true;
        for (int c : {int(kRoomButton), int(kInputBox), int(kMenuButton)})
            if (GetControl(c)->IsVisible() && over(c)) return true;
        for (int c = kFirstTabButton; c <= kLastTabButton; ++c)
            if (GetControl(c)->IsVisible() && over(c)) return true;
        return false;
    }
    // Places of a hidden room button, input box or tab button lie inside the rectangle but show
    // nothing, so they count as outside. A hidden menu button is treated the other way and still
    // counts as a hit.
    for (int c : {int(kRoomButton), int(kInputBox)})
        if (!GetControl(c)->IsVisible() && over(c)) return false;
    for (int c = kFirstTabButton; c <= kLastTabButton; ++c)
        if (!GetControl(c)->IsVisible() && over(c)) return false;
    if (!GetControl(kMenuButton)->IsVisible() && over(kMenuButton)) return true;
    return IsMouseInRect();
}

void CUIChatWindow2::OnKillFocus() {
    if (CUIChatWindow2SubMgr* sub = ForwardTarget()) sub->OnKillFocus();
    // Gives the frame a button release, as the real one may go elsewhere once the focus is lost.
    if (m_frame) m_frame->OnLButtonUp();
}

void CUIChatWindow2::Update(float seconds) {
    if (CUIChatWindow2SubMgr* sub = ForwardTarget()) sub->Update(seconds);
    if (!m_chatList) return;
    if (IsMain()) {
        // Notices are cleared all together when the newest has reached kNoticeLifetime, since
        // AddChatText sets the age back to zero with each one.
        m_noticeAge += seconds;
        if (m_noticeAge > kNoticeLifetime)
            if (CUIControlListBox* notice = GetNoticeList(); notice && notice->GetCount() > 0) notice->ResetContent();
        ProcessEditText();
    }
    CUIControlBase* marker = GetControl(kDropMarker);
    CUIChatWindow2* main = m_manager ? m_manager->GetMainChatWindow() : nullptr;
    // The drop marker belongs to the main window, but the floating tab being dragged moves it.
    // Away from the strip the drop position is -1, no button is found and the marker is hidden.
    if (main && main != this) {
        CUIControlBase* mainMarker = main->GetControl(kDropMarker);
        const CUIControlBase* button = main->TabButton(m_dropPosition);
        if (m_dragging && button && mainMarker) {
            mainMarker->SetPosition(button->GetX() - 6, button->GetY());
            mainMarker->SetVisible(true);
        } else if (mainMarker && m_dragging) {
            mainMarker->SetVisible(false);
        }
    } else if (marker && IsMain()) {
        // The main window hides the marker only when no tab at all is being dragged; otherwise it
        // would undo what the dragged tab has just set.
        bool anyDragging = false;
        if (m_manager)
            for (const CUIChatWindow2* tab : m_manager->Windows()) anyDragging = anyDragging || tab->IsDragging();
        if (!anyDragging) marker->SetVisible(false);
    }
}

// Draws from back to front: frame, selection marker, controls with the list, the active input and
// last the open pages, which must cover the rest. Frame pieces and the marker are skipped in the
// loop because they have been dealt with before it.
void CUIChatWindow2::Show() {
    if (!m_chatList) return;
    if (m_frame) m_frame->Draw();
    if (IsMain() && m_manager) {
        const CUIControlBase* selected = TabButton(m_manager->TabOrderPosition(m_manager->GetSelectedIndex()));
        if (CUIControlBase* marker = GetControl(kSelectedMarker); marker && selected) {
            marker->SetPosition(selected->GetX(), selected->GetY());
            marker->Show();
        }
    }
    for (size_t i = 0; i < GetControlCount(); ++i) {
        const int c = int(i);
        if ((c >= kFirstFramePiece && c <= kLastFramePiece) || c == kSelectedMarker) continue;
        CUIControlBase* control = GetControl(c);
        if (!control->IsVisible()) continue;
        if (c == kChatList) {
            // On the main window this draws the selected docked tab's rows in place of its own.
            ShownChatListBox()->Draw();
            continue;
        }
        if (c == kRoomButton && !ChatContentOn(kContentRoomButton)) continue;
        control->Show();
    }
    if (IsMain() && m_input && m_input->IsActive()) m_input->Draw();
    if (CUIChatWindow2SubMgr* sub = ForwardTarget()) sub->Show();
}

// ---- the manager ----

CUIControlTextBox* TabCaptionOf(CUIControlBase* button) {
    return button ? dynamic_cast<CUIControlTextBox*>(button->GetChild(3)) : nullptr;
}

CUIChatWindow2Mgr* FindChatTabManager() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUIChatWindow2Mgr*>(ui->FindWindowById(CUIChatWindow2Mgr::kWindowId)) : nullptr;
}

CUIChatWindow2* FindMainChatWindow() {
    CUIChatWindow2Mgr* manager = FindChatTabManager();
    return manager ? manager->GetMainChatWindow() : nullptr;
}

CUIChatWindow2Mgr::CUIChatWindow2Mgr(CUIMgr* ui) : CUIBase(kWindowId), m_ui(ui) {}

CUIChatWindow2Mgr::~CUIChatWindow2Mgr() {
    CChatWindows* sink = CChatWindows::GetInstance();
    for (CUIChatWindow2* window : m_windows) {
        // The sink is told first, so that it does not go on sending lines to a deleted window.
        if (sink) sink->RemoveWindow(window);
        delete window;
    }
    m_windows.clear();
    m_tabOrder.clear();
}

// Makes the tabs of the default table that do not exist yet; CreateTab gives null for an index in
// use, and that entry is skipped. Indices up to 4 are docked in table order, higher ones float at
// the lower right.
void CUIChatWindow2Mgr::CreateDefaultTabs() {
    for (const DefaultTab& tab : kDefaultTabs) {
        CUIChatWindow2* window = CreateTab(tab.windowIndex, tab.filterMask);
        if (!window) continue;
        // The title has to be set before docking, because InsertTabOrder copies the titles onto
        // the strip buttons.
        window->SetTitle(ChatText(tab.titleText));
        window->SetTabButtonText(window->GetTitle().c_str());
        window->ResetRowColours();
        if (tab.windowIndex <= 4) {
            InsertTabOrder(tab.windowIndex, StripLength());
        } else {
            RemoveFromTabOrder(tab.windowIndex);
            // On a screen of 1024 by 768 a window of 300 by 200 is asked to go to 714, 528.
            window->SetRect(GetScreenWidth() - (window->GetWidth() + 10),
                            GetScreenHeight() - (window->GetHeight() + 40), window->GetWidth(), window->GetHeight());
        }
    }
    // Creating and docking each change the selection, so the first tab is chosen again at the end.
    SelectTab(0);
}

void CUIChatWindow2Mgr::KeepOnlyMainWindow() {
    // Works on a copy, because DeleteTab erases from m_windows while the loop is running.
    const std::vector<CUIChatWindow2*> windows = m_windows;
    for (CUIChatWindow2* window : windows)
        if (!window->IsMain()) DeleteTab(window);
}

void CUIChatWindow2Mgr::ResetLayout() {
    KeepOnlyMainWindow();
    // The main window survives the clearing, and CreateDefaultTabs will skip it since its index is
    // taken, so its title, channels, filter and colours are put back here.
    if (CUIChatWindow2* main = GetMainChatWindow()) {
        main->SetTitle(ChatText(kDefaultTabs[0].titleText));
        main->SetTabButtonText(main->GetTitle().c_str());
        main->SetChannelTable({});
        main->ResetToDefaults();
    }
    CreateDefaultTabs();
    SelectTab(0);
}

// Returns null for an index out of range or in use, or when the layout did not load as expected. A
// window that is returned belongs to the manager and already receives lines from the sink, but is
// not on the strip yet.
CUIChatWindow2* CUIChatWindow2Mgr::CreateTab(int windowIndex, int filterMask) {
    if (windowIndex < 0 || windowIndex > kMaxWindowIndex || HasTab(windowIndex)) return nullptr;
    auto* window = new CUIChatWindow2(windowIndex, filterMask, m_ui, this);
    if (!window->IsOpenable()) {
        delete window;
        return nullptr;
    }
    m_selectedIndex = windowIndex;
    m_windows.push_back(window);
    if (windowIndex == 0) window->Activate();
    if (CChatWindows* sink = CChatWindows::GetInstance()) sink->AddWindow(window);
    return window;
}

// Puts a tab on the strip and selects it. A position equal to the strip length appends: inserting
// 5 at 1 into 0, 1, 2 gives 0, 5, 1, 2. The index must not be on the strip already, which
// EndTabDrag checks before it calls.
void CUIChatWindow2Mgr::InsertTabOrder(int windowIndex, int position) {
    if (position < 0 || position > StripLength()) return;
    m_tabOrder.insert(m_tabOrder.begin() + position, windowIndex);
    m_selectedIndex = windowIndex;
    // SelectTab refuses tabs that are not on the strip, so the insertion has to come first.
    SelectTab(TabAtPosition(position));
    RefreshTabTitles();
    if (CUIChatWindow2* window = FindTabWindow(windowIndex)) window->SetStripPosition(position);
}

// Takes a tab off the strip but keeps the window. Position 0, the main tab, and -1, not docked,
// both fail the first test, so the call does nothing for them.
void CUIChatWindow2Mgr::RemoveFromTabOrder(int windowIndex) {
    const int position = TabOrderPosition(windowIndex);
    if (position < 1 || position >= CUIChatWindow2::kStripSize) return;
    // The left neighbour becomes the selected tab. It exists because the position is at least 1,
    // and its own position is not changed by the erase: taking 5 from 0, 5, 1 selects 0 and leaves
    // 0, 1.
    m_selectedIndex = TabAtPosition(position - 1);
    m_tabOrder.erase(m_tabOrder.begin() + position);
    SelectTab(TabAtPosition(position - 1));
    RefreshTabTitles();
    if (CUIChatWindow2* window = FindTabWindow(windowIndex)) window->SetStripPosition(-1);
    if (CUIChatWindow2* main = GetMainChatWindow()) {
        // The strip button the tab left shows nothing.
        if (CUIControlTextBox* caption = TabCaptionOf(main->TabButton(StripLength()))) caption->SetText("");
    }
}

// Removes a tab for good; the main window is refused. The order matters: RemoveFromTabOrder looks
// the window up in m_windows, so the erase comes after it, and the sink drops its pointer before
// the delete.
void CUIChatWindow2Mgr::DeleteTab(CUIChatWindow2* window) {
    if (!window || window->IsMain()) return;
    auto it = std::find(m_windows.begin(), m_windows.end(), window);
    if (it == m_windows.end()) return;
    window->Deactivate();
    RemoveFromTabOrder(window->GetWindowIndex());
    if (CUIChatWindow2* main = GetMainChatWindow())
        if (window->GetSubWindows() && main != window) {
            // The main window must not keep forwarding to the deleted tab's pages.
            main->SetActiveSubWindows(nullptr);
        }
    m_windows.erase(it);
    if (CChatWindows* sink = CChatWindows::GetInstance()) sink->RemoveWindow(window);
    delete window;
}

void CUIChatWindow2Mgr::SelectTab(int windowIndex) {
    // Only tabs on the strip can be selected; a floating tab shows itself and needs no selection.
    if (TabOrderPosition(windowIndex) < 0) return;
    CUIChatWindow2* window = FindTabWindow(windowIndex);
    CUIChatWindow2* main = GetMainChatWindow();
    if (!window) return;
    m_selectedIndex = windowIndex;
    // The docked tab's list takes over the rectangle of the main window's list, since it will be
    // shown in that place. The Relayout that follows adjusts it to the main window's margins.
    if (main && window->GetChatList() && main->GetChatList() && window != main) {
        const CUIControlListBox* mainList = main->GetChatList();
        window->GetChatList()->SetListRect(mainList->GetX(), mainList->GetY(), mainList->GetWidth(),
                                           mainList->GetHeight());
    }
    if (main) main->Relayout();
}

// Renumbers the docked windows and rewrites their captions, which is needed after an insertion or
// removal because the tabs behind it shift by one.
void CUIChatWindow2Mgr::RefreshTabTitles() {
    for (int position = 0; position < StripLength(); ++position) {
        CUIChatWindow2* window = FindTabWindow(m_tabOrder[size_t(position)]);
        if (!window) continue;
        window->SetStripPosition(position);
        SetTabButtonTitle(position, window->GetTitle().c_str());
    }
}

// Run at the start of each Update, so the visible buttons follow the strip length without the
// callers that change it having to do this. With three docked tabs, positions 0 to 2 are shown and
// enabled.
void CUIChatWindow2Mgr::RefreshTabButtons() {
    CUIChatWindow2* main = GetMainChatWindow();
    if (!main) return;
    for (int position = 0; position < CUIChatWindow2::kStripSize; ++position) {
        CUIControlBase* button = main->TabButton(position);
        if (!button) continue;
        const bool used = position < StripLength();
        button->SetVisible(used);
        button->SetEnabled(used);
    }
}

void CUIChatWindow2Mgr::SetTabButtonTitle(int position, const char* title) {
    CUIChatWindow2* main = GetMainChatWindow();
    CUIControlTextBox* caption = main ? TabCaptionOf(main->TabButton(position)) : nullptr;
    if (!caption || !title) return;
    caption->SetText(title);
    caption->SetAlignment(3);
}

// Gives the lowest unused index for an added tab, so numbers of deleted tabs are used again. When
// all are taken the result is -1, which CreateTab refuses.
int CUIChatWindow2Mgr::FreeTabIndex() const {
    for (int index = kFirstAddedIndex; index <= kMaxWindowIndex; ++index)
        if (!HasTab(index)) return index;
    return -1;
}

CUIChatWindow2* CUIChatWindow2Mgr::FindTabWindow(int windowIndex) const {
    for (CUIChatWindow2* window : m_windows)
        if (window->GetWindowIndex() == windowIndex) return window;
    return nullptr;
}

int CUIChatWindow2Mgr::TabOrderPosition(int windowIndex) const {
    auto it = std::find(m_tabOrder.begin(), m_tabOrder.end(), windowIndex);
    return it == m_tabOrder.end() ? -1 : int(it - m_tabOrder.begin());
}

// A position off the strip gives -1, and FindTabWindow then gives null because CreateTab accepts
// no negative index, so the two can be chained with one test at the end.
int CUIChatWindow2Mgr::TabAtPosition(int position) const {
    return position >= 0 && position < StripLength() ? m_tabOrder[size_t(position)] : -1;
}

// The end of m_windows is the front: Show draws it last, and the input loops ask it first. A
// window that is not in the list is ignored.
void CUIChatWindow2Mgr::BringToFront(CUIChatWindow2* window) {
    auto it = std::find(m_windows.begin(), m_windows.end(), window);
    if (it == m_windows.end()) return;
    m_windows.erase(it);
    m_windows.push_back(window);
}

void CUIChatWindow2Mgr::SendToBack(CUIChatWindow2* window) {
    auto it = std::find(m_windows.begin(), m_windows.end(), window);
    if (it == m_windows.end()) return;
    m_windows.erase(it);
    m_windows.insert(m_windows.begin(), window);
}

// Goes from the last position to the first, so the main tab ends up at the very back. With 0, 1, 2
// docked and 5 floating the order becomes 0, 1, 2, 5.
void CUIChatWindow2Mgr::SendDockedToBack() {
    for (int position = StripLength() - 1; position >= 0; --position)
        if (CUIChatWindow2* window = FindTabWindow(m_tabOrder[size_t(position)])) SendToBack(window);
}

void CUIChatWindow2Mgr::ClearAllTabs() {
    for (CUIChatWindow2* window : m_windows) window->ClearChat();
}

// Moves all windows, not just those off the screen: index 5 to the lower right, the others to the
// left edge. At 1024 by 768, a window of 300 by 200 is asked to go to 714, 528 or to 0, 528.
void CUIChatWindow2Mgr::KeepOnScreen() {
    const int refWidth = GetScreenWidth(), refHeight = GetScreenHeight();
    for (CUIChatWindow2* window : m_windows) {
        const int x = window->GetWindowIndex() == 5 ? refWidth - (window->GetWidth() + 10) : 0;
        const int y = refHeight - (window->GetHeight() + 40);
        window->SetRect(x, y, window->GetWidth(), window->GetHeight());
    }
}

// Tells which windows the manager passes over when it hands out events, updates and drawing.
// Position 0 is the main window and -1 a floating tab; both take part.
bool CUIChatWindow2Mgr::SkipsInput(const CUIChatWindow2* window) const { return window->GetStripPosition() > 0; }

template <typename Event>
bool CUIChatWindow2Mgr::FirstTaker(Event event) {
    // A handler can change m_windows, as docking or tearing off a tab does through BringToFront,
    // so the walk uses a copy. It goes from front to back and stops at the first window that takes
    // the event.
    const std::vector<CUIChatWindow2*> windows = m_windows;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (SkipsInput(*it)) continue;
        if (event(**it)) return true;
    }
    return false;
}

// Has its own loop instead of FirstTaker because the window that takes the press must also come to
// the front.
bool CUIChatWindow2Mgr::OnLButtonDown() {
    const std::vector<CUIChatWindow2*> windows = m_windows;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (SkipsInput(*it) || !(*it)->OnLButtonDown()) continue;
        BringToFront(*it);
        return true;
    }
    return false;
}

bool CUIChatWindow2Mgr::OnRButtonDown() {
    const std::vector<CUIChatWindow2*> windows = m_windows;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (SkipsInput(*it) || !(*it)->OnRButtonDown()) continue;
        BringToFront(*it);
        return true;
    }
    return false;
}

bool CUIChatWindow2Mgr::OnLButtonUp() { return FirstTaker([](CUIChatWindow2& w) { return w.OnLButtonUp(); }); }
bool CUIChatWindow2Mgr::OnRButtonUp() { return FirstTaker([](CUIChatWindow2& w) { return w.OnRButtonUp(); }); }
bool CUIChatWindow2Mgr::OnMouseWheel(int delta) {
    return FirstTaker([delta](CUIChatWindow2& w) { return w.OnMouseWheel(delta); });
}
bool CUIChatWindow2Mgr::HitTest() { return FirstTaker([](CUIChatWindow2& w) { return w.HitTest(); }); }
bool CUIChatWindow2Mgr::OnMouseMove() {
    if (FirstTaker([](CUIChatWindow2& w) { return w.OnMouseMove(); })) return true;
    // When no window used the move, the answer still tells whether the pointer is over the chat.
    return HitTest();
}

void CUIChatWindow2Mgr::OnKillFocus() {
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
        if (!SkipsInput(*it)) (*it)->OnKillFocus();
}

void CUIChatWindow2Mgr::Activate() {
    CUIBase::Activate();
    for (CUIChatWindow2* window : m_windows)
        if (!SkipsInput(window)) window->Activate();
}

void CUIChatWindow2Mgr::Deactivate() {
    CUIBase::Deactivate();
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
        if (!SkipsInput(*it)) (*it)->Deactivate();
}

void CUIChatWindow2Mgr::Update(float seconds) {
    // Done before the windows update, so they find the strip buttons matching the docked tabs.
    RefreshTabButtons();
    const std::vector<CUIChatWindow2*> windows = m_windows;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (!SkipsInput(*it)) (*it)->Update(seconds);
    // A link of the selected list under the pointer shows what it names, unless another window lies
    // over the chat.
    CUIBase* under = m_ui ? m_ui->GetWindowUnderCursor() : nullptr;
    // The owner number passed is the tab's own index, the one AddChatText registered its link
    // copies under.
    if (CUIChatWindow2* selected = SelectedWindow(); selected && selected->GetChatListBox() && (!under || under == this))
        selected->GetChatListBox()->HoverLinks(selected->GetWindowIndex());
}

void CUIChatWindow2Mgr::Show() {
    // Runs from the start of the list to its end, so windows further forward cover those behind
    // them; the links follow when all the rows have been drawn.
    for (CUIChatWindow2* window : m_windows)
        if (!SkipsInput(window)) window->Show();
    // The links of the selected list in their items' grade colours, over its rows.
    if (CUIChatWindow2* selected = SelectedWindow(); selected && selected->GetChatListBox())
        selected->GetChatListBox()->DrawLinks(selected->GetWindowIndex());
}
