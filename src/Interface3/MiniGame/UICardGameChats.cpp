/*
 * Provides two kinds of card-game chat: the room chat panel and the one-to-one windows with their
 * manager. Lines typed in the room chat go through the shared CChatWindows sink, while one-to-one
 * lines are packed into a byte record and handed to the card-game manager. Incoming records are
 * unpacked by Receive, which finds the partner's window or adds a minimised one. The order of
 * m_windows is the stacking order: the last window is drawn on top and asked first for input.
 * Closed windows wait in m_dropped until the next Update, so a window can close itself from its
 * own handler.
 */
#include "Interface3/MiniGame/UICardGameChats.h"
#include "tables/TextIds.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/EditControl.h"
#include "Interface/EditTextInput.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Chat/UIChatListBox.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIFlexibleSizeWindow.h"
#include "Interface3/MiniGame/CardGameManager.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "Interface3/MiniGame/UICardGamePages.h"
#include "Interface3/MiniGame/UICardGamePlay.h"
#include "Network/CardGameMessages.h"
#include "Text/FontClass.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// A missing input reads as an empty string, the same as nothing typed.
std::string ReadInput(EditTextInputClass* input) {
    if (!input) return {};
    char buffer[1025] = {};
    input->GetText(buffer);
    return buffer;
}

// Null is accepted because GetInput returns null when the layout has no edit box in the expected
// place.
void Refocus(EditTextInputClass* input) {
    if (!input) return;
    input->ClearText();
    input->BeginInput();
    input->MoveCaretToEnd();
}

// A text too long for the buffer is cut at 511 characters and stays terminated.
std::string NoticeLine(int text) {
    char line[512];
    std::snprintf(line, sizeof line, "**** %s ****", hud::GameText(text));
    return line;
}

// 0 stands for no local player, and SendRecord refuses to send with it.
uint32_t LocalEntityId() { return g_pPlayerEntity ? uint32_t(g_pPlayerEntity->GetId()) : 0; }

}  // namespace

// ---- room chat ----

CUICardGameRoomChat::CUICardGameRoomChat(CUIMgr* manager, int windowId, short chatType, int x, int y, int width,
                                         int height)
    : CUIChatBaseWindow(windowId, x, y, width, height), m_manager(manager) {
    SetChatType(chatType);
    LoadLayout("\\bitmaps\\interface4\\UI\\Bakara_Chat.ui");
    // The controls are used by index below, so a layout with another count is rejected. The window
    // then cannot be opened, and the list, frame and input are never created, which is why the
    // other methods test them.
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    const CUIControlBase* list = GetControl(0);
    const CUIControlBase* input = GetControl(1);
    const CUIControlBase* frame = GetControl(2);
    // The layout's margins are measured once so that Relayout can rebuild the parts at any size.
    // With a window 400 wide and a list at offset 10 and 370 wide, the right margin is 20; at a
    // window width of 500 Relayout makes the list 500 - 20 - 10 = 470 wide.
    m_listLeft = list->GetOffsetX();
    m_listTop = list->GetOffsetY();
    m_listRight = m_width - m_listLeft - list->GetWidth();
    m_inputLeft = input->GetOffsetX();
    m_inputWidthDiff = m_width - input->GetWidth();
    m_inputHeight = input->GetHeight();
    m_frameLeft = frame->GetOffsetX();
    m_frameTop = frame->GetOffsetY();
    m_frameRight = m_width - m_frameLeft - frame->GetWidth();
    m_frameBottom = m_height - m_frameTop - frame->GetHeight();
    if (auto* box = dynamic_cast<CUIControlListBox*>(GetControl(0))) box->SetFont(1);
    m_list = std::make_unique<CUIChatListBox>(dynamic_cast<CUIControlListBox*>(GetControl(0)));
    JoinTheSink();
    m_frame = std::make_unique<CUIFlexibleSizeWindow>();
    // These sizes are provisional: SetRect at the end of the constructor runs Relayout, which
    // places the frame again by its own formula.
    m_frame->SetPiecesFromLayout(*this, 3, x + m_frameLeft, y + m_frameTop, width - m_frameLeft - m_frameRight + 10,
                                 height - 2 * m_frameBottom);
    // An input method's composition is taken as in every input; there is no full-shape mode to set.
    m_input = std::make_unique<EditControlClass>(2, input->GetX(), input->GetY(), input->GetWidth(),
                                                 input->GetHeight(), kMaxInput, 0);
    m_input->SetOwner(this);
    m_input->SetTextColor(255, 221, 221, 221);
    RefreshInputPrefix();
    // Must stay last, since Relayout uses the margins measured above and places the list, the
    // frame and the input only if they exist.
    SetRect(x, y, width, height);
}

// The pool holds a plain pointer to the current input. If that is this window's input, it is
// cleared before m_input is destroyed; otherwise the pool would keep a dangling pointer.
CUICardGameRoomChat::~CUICardGameRoomChat() {
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance())
        if (pool->GetCurrentInput() == m_input.get()) pool->SetCurrentInput(nullptr);
}

CUIControlListBox* CUICardGameRoomChat::GetList() const { return m_list ? m_list->GetListBox() : nullptr; }

EditTextInputClass* CUICardGameRoomChat::GetInputEditBox() { return m_input.get(); }

// A press on the input takes the focus and goes no further; other presses are offered to the list.
bool CUICardGameRoomChat::OnLButtonDown() {
    if (m_input && m_input->ClickToFocus()) return true;
    return m_list && m_list->OnLButtonDown();
}

bool CUICardGameRoomChat::OnLButtonUp() { return m_list && m_list->OnLButtonUp(); }

bool CUICardGameRoomChat::OnMouseMove() { return m_list && m_list->OnMouseMove(); }

bool CUICardGameRoomChat::OnMouseWheel(int delta) { return m_list && m_list->OnMouseWheel(delta); }

// Enter is not handled when it is pressed: the input raises m_enterPressed and this poll picks it
// up.
void CUICardGameRoomChat::Update(float seconds) {
    (void)seconds;
    ProcessEditText();
}

void CUICardGameRoomChat::Show() {
    if (m_frame) m_frame->Draw();
    if (m_list) m_list->Draw();
    // The input's field, so that its prefix reads as the line being typed, not as a line of the list.
    if (auto* field = dynamic_cast<CUIControlEditBox*>(GetControl(1))) field->DrawFrame();
    if (m_input) m_input->Draw();
}

void CUICardGameRoomChat::Activate() {
    m_windowFlag = true;
    CUIBase::Activate();
}

void CUICardGameRoomChat::Deactivate() {
    m_windowFlag = false;
    CUIBase::Deactivate();
}

// The position is stored after SnapToScreenEdges has worked on it, and Relayout comes last because
// it reads the four members set here.
void CUICardGameRoomChat::SetRect(int x, int y, int width, int height) {
    m_width = width;
    m_height = height;
    SnapToScreenEdges(x, y, width, height);
    m_x = x;
    m_y = y;
    Relayout();
}

void CUICardGameRoomChat::Relayout() {
    // Comes first: it places the controls as the layout says, and the calls below then override
    // the list and the edit box with the stretched sizes.
    UpdateChildPositions();
    if (CUIControlListBox* list = GetList()) {
        list->SetRect(m_x + m_listLeft, m_y + m_listTop, m_width - m_listRight - m_listLeft, m_height - m_listTop);
        // Scrolls to the last lines: 30 lines with 8 rows visible give position 22. With fewer
        // lines than rows the difference is negative and max holds it at 0.
        list->SetScrollPos(std::max(0, list->GetCount() - list->GetVisibleRowCount()));
    }
    // The input hangs directly below the window's rectangle, not inside it: at m_y 100 and
    // m_height 200 it starts at y 300.
    if (m_input) m_input->SetRect(m_x + m_inputLeft, m_y + m_height, m_width - m_inputWidthDiff, m_inputHeight);
    // The layout's edit box keeps the input's place: its frame is the field a person types into.
    if (CUIControlBase* field = GetControl(1)) field->SetRect(m_x + m_inputLeft, m_y + m_height, m_width - m_inputWidthDiff, m_inputHeight);
    if (m_frame)
        m_frame->SetRect(m_x + m_frameLeft, m_y + m_frameTop, m_width - m_frameRight - m_frameLeft + 10,
                         m_height - m_frameBottom - m_frameTop);
}

// The flag is dropped before the line is sent, so one Enter sends one line. An empty line is not
// sent, but Enter still ends the input, unlike in the one-to-one chat, which takes the focus back.
void CUICardGameRoomChat::ProcessEditText() {
    if (!m_input || !m_input->m_enterPressed) return;
    m_input->m_enterPressed = false;
    const std::string text = ReadInput(m_input.get());
    if (!text.empty()) Send(text);
    m_input->ClearText();
    m_input->EndInput();
}

void CUICardGameRoomChat::OnKillFocus() {
    if (m_frame) m_frame->ResetHandles();
}

// True means that the key was acted on and the input was reset; false means that nothing was
// changed for this key press by the whisper switch or a completed command.
bool CUICardGameRoomChat::OnEditControlKey(int key) {
    if (key == '\\') return OnWhisperKey();
    if (key == ' ') return OnSpaceKey();
    return false;
}

// Of the chat types offered here only whispers and card-game chat are shown; the rest are ignored.
void CUICardGameRoomChat::AddChatText(short type, const std::string& text, int style, const uint8_t*,
                                      CChattingLinkInfo*, int) {
    if (type != kWhisper && type != kCardChat) return;
    AddLine(text, style);
}

void CUICardGameRoomChat::AddLine(const std::string& text, int colour) {
    CUIControlListBox* list = GetList();
    if (!list) return;
    list->AddString(text.c_str(), colour);
    // The newest line stays in view, as the list stands after a layout (the list has no scroll bar
    // that would keep it there: lines past its last row were never seen).
    list->SetScrollPos(std::max(0, list->GetCount() - list->GetVisibleRowCount()));
}

// The prefix is stored in the input and does not follow the chat type by itself, so this has to be
// called after the type or the whisper target changes. Without a sink the whisper prefix is the
// tag alone.
void CUICardGameRoomChat::RefreshInputPrefix() {
    if (!m_input) return;
    if (GetChatType() == kWhisper) {
        CChatWindows* sink = CChatWindows::GetInstance();
        const std::string partner = sink ? sink->GetWhisperTarget() : std::string();
        m_input->SetPrefixText((partner + hud::GameText(texts::kWhisperTag)).c_str());
    } else if (GetChatType() == kCardChat) {
        m_input->SetPrefixText("[Card Game]");
    } else {
        m_input->SetPrefixText("");
    }
}

void CUICardGameRoomChat::JoinTheSink() {
    if (CChatWindows* sink = CChatWindows::GetInstance()) sink->AddWindow(this);
}

// Prepares the panel for a fresh start: it becomes the pool's current input, and both the typed
// text and the visible lines are emptied. Only the list control is cleared; the lines kept by
// CUICardGame stay.
void CUICardGameRoomChat::ResetInput() {
    JoinTheSink();
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->SetCurrentInput(m_input.get());
    if (m_input) {
        m_input->ClearText();
        m_input->BeginInput();
    }
    ClearLines();
    RefreshInputPrefix();
}

// Hands the keyboard back to the main chat window. If there is none, or it has no input, the pool
// gets null, so typing does not keep going to this panel.
void CUICardGameRoomChat::ReleaseInput() {
    EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    auto* chats = ui ? dynamic_cast<CUIChatWindow2Mgr*>(ui->FindWindowById(CUIChatWindow2Mgr::kWindowId)) : nullptr;
    CUIChatWindow2* main = chats ? chats->GetMainChatWindow() : nullptr;
    if (pool) pool->SetCurrentInput(main && main->HasInput() ? &main->Input() : nullptr);
    if (CUIControlListBox* list = GetList()) list->SetScrollPos(0);
}

bool CUICardGameRoomChat::OnWhisperKey() {
    // The key switches to whisper only on an empty line. In the middle of a text it returns false,
    // so a backslash can be part of a message.
    if (!m_input || !ReadInput(m_input.get()).empty()) return false;
    SetChatType(kWhisper);
    RefreshInputPrefix();
    Refocus(m_input.get());
    return true;
}

// Treats what was typed before the space as a possible slash command, which may change the chat
// type.
bool CUICardGameRoomChat::OnSpaceKey() {
    const std::string text = ReadInput(m_input.get());
    if (text.empty()) return false;
    const short before = GetChatType();
    if (!ParseSlashCommand(text.c_str())) return false;
    // An unchanged type normally means there is nothing to refresh. Whisper is the exception: its
    // prefix shows the target, which may differ although the type is the same.
    if (GetChatType() == before && GetChatType() != kWhisper) return false;
    RefreshInputPrefix();
    Refocus(m_input.get());
    return true;
}

void CUICardGameRoomChat::Send(const std::string& typed) {
    if (!g_pPlayerEntity) return;
    std::string text = typed;
    // The filter works on the copy and its result is not looked at, so the line goes on in the
    // form the filter leaves. The one-to-one chat refuses such a line instead. The checks for
    // empty and "/" come after this and see the filtered text.
    if (FontClass* fonts = FontClass::GetInstance()) fonts->FilterCurseWords(text);
    CChatWindows* sink = CChatWindows::GetInstance();
    // Typed lines travel as text, never as a format; "/" lines are not sent.
    if (!sink || text.empty() || text[0] == '/') return;
    // The chat core refuses the line while chat is blocked and posts the minutes left with text 36 in
    // the card-game chat.
    if (GetChatType() == kWhisper) sink->SendChatLine(kWhisper, text, sink->GetWhisperTarget(), this, m_input.get());
    else sink->SendChatLine(GetChatType(), text, g_pPlayerEntity->GetName(), this, m_input.get());
}

void CUICardGameRoomChat::ClearLines() {
    if (CUIControlListBox* list = GetList()) list->ResetContent();
}

// ---- one-to-one chat ----

CUICardGameOneToOneChat::CUICardGameOneToOneChat(CCardGameOneToOneChatMgr* manager, uint32_t entityId,
                                                 uint32_t gameNumber, const std::string& name)
    : CUIBase(kInnerWindowId), m_manager(manager), m_partnerId(entityId), m_partnerNumber(gameNumber) {
    // Built once from the number and the name. It serves as the window title and, in Receive, as
    // the speaker's name before the partner's lines.
    m_title = cardui::PlayerName(gameNumber, name);
    LoadLayout("\\Bitmaps\\Interface4\\UI\\talk.ui");
    // As in the room chat, a layout with another count makes the window unopenable and leaves it
    // without list and input.
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    cardui::CenterOnScreen(*this);
    if (auto* box = dynamic_cast<CUIControlListBox*>(GetControl(5))) {
        m_list = std::make_unique<CUIChatListBox>(box);
        // The shared whisper layout keeps the bar at the list's right edge: the lines start at its left.
        m_list->SetScrollBarMoved(true);
        box->SetFont(m_list->GetFontIndex());
        box->SetRect(box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight());
    }
    if (CUIControlBase* hidden = GetControl(8)) hidden->SetVisible(false);
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(6))) {
        edit->CreateInput(2, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), kMaxInput);
        Refocus(edit->GetInput());
    }
    if (auto* titleBox = dynamic_cast<CUIControlEditBox*>(GetControl(4))) {
        titleBox->CreateInput(2, titleBox->GetX(), titleBox->GetY(), titleBox->GetWidth(), titleBox->GetHeight(), 20);
        titleBox->SetText(m_title.c_str());
    }
}

CUICardGameOneToOneChat::~CUICardGameOneToOneChat() = default;

CUIControlListBox* CUICardGameOneToOneChat::GetList() const { return m_list ? m_list->GetListBox() : nullptr; }

// Looked up on each call and null when control 6 is missing or is not an edit box, so callers must
// allow for null.
EditControlClass* CUICardGameOneToOneChat::GetInput() const {
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(6));
    return edit ? edit->GetInput() : nullptr;
}

void CUICardGameOneToOneChat::RefocusInput() { Refocus(GetInput()); }

// The first control that takes the press ends the search. Control 0 is the title bar: for it the
// cursor's offset inside the window is kept for dragging.
bool CUICardGameOneToOneChat::OnLButtonDown() {
    for (size_t i = 0; i < GetControlCount(); ++i) {
        if (!GetControl(int(i))->OnLButtonDown()) continue;
        if (i == 0) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            m_dragX = x - m_x;
            m_dragY = y - m_y;
        }
        return true;
    }
    return false;
}

bool CUICardGameOneToOneChat::OnMouseMove() {
    // The window follows the cursor while the title bar is held, keeping the offset from the
    // press. Pressed at x 320 on a window at 300, the offset is 20; with the cursor at 350 the
    // window moves to 330.
    if (auto* title = dynamic_cast<CUIControlButton*>(GetControl(0)); title && title->IsPressed()) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        SetPosition(x - m_dragX, y - m_dragY);
    }
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    // Returns whether the cursor is over the window, not whether a control reacted, so a move over
    // the window is not passed on to the page below.
    return HitTest();
}

// Control 1 minimises the window; controls 2 and 3 close it and send the partner a record of kind
// 2 with text 19090.
bool CUICardGameOneToOneChat::OnLButtonUp() {
    int index = -1;
    for (size_t i = 0; i < GetControlCount() && index < 0; ++i)
        if (GetControl(int(i))->OnLButtonUp()) index = int(i);
    if (index == 1) {
        cardui::PlayClick();
        m_minimised = true;
    } else if (index == 2 || index == 3) {
        RefocusInput();
        cardui::PlayClick();
        // The partner and the manager are copied to locals, so nothing after Remove reads this
        // window's members. Remove itself only parks the window in m_dropped, which keeps the
        // object alive until this handler has returned.
        const uint32_t id = m_partnerId, number = m_partnerNumber;
        CCardGameOneToOneChatMgr* manager = m_manager;
        if (manager) {
            manager->Remove(this);
            manager->SendRecord(id, number, 2, hud::GameText(19090));
        }
    }
    return index >= 0;
}

bool CUICardGameOneToOneChat::OnMouseWheel(int delta) { return m_list && m_list->OnMouseWheel(delta); }

void CUICardGameOneToOneChat::Update(float seconds) {
    (void)seconds;
    SendTypedLine();
    // Control 4 is an edit box used as a label; writing the title again on each update undoes any
    // change to its text.
    if (auto* titleBox = dynamic_cast<CUIControlEditBox*>(GetControl(4))) titleBox->SetText(m_title.c_str());
}

// A minimised window draws nothing. Control 5 is left out of the loop because m_list draws the
// list, on top of the rest.
void CUICardGameOneToOneChat::Show() {
    if (m_minimised) return;
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (i != 5) DrawControl(GetControl(int(i)));
    if (m_list) m_list->Draw();
}

void CUICardGameOneToOneChat::SetPosition(int x, int y) {
    SnapToScreenEdges(x, y, m_width, m_height);
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

void CUICardGameOneToOneChat::AddLine(const std::string& text, int colour) {
    if (CUIControlListBox* list = GetList()) list->AddString(text.c_str(), colour);
}

// Acts on a pending Enter. An empty line or one with a filtered word gives a local notice and is
// not sent; a line over kMaxText, or one typed without a card-game manager, is dropped without a
// notice. In these cases too the input is then cleared and focused again.
void CUICardGameOneToOneChat::SendTypedLine() {
    EditControlClass* input = GetInput();
    if (!m_manager || !input || !g_pPlayerEntity || m_partnerId == 0 || !input->m_enterPressed) return;
    input->m_enterPressed = false;
    std::string text = ReadInput(input);
    // The filter gets its own copy and serves only as a test here: a line that passes is sent as
    // it was typed.
    std::string filtered = text;
    FontClass* fonts = FontClass::GetInstance();
    CUICardGame* owner = m_manager->GetOwner();
    CCardGameManager* cards = owner ? owner->GetCardGameManager() : nullptr;
    if (text.empty()) {
        AddLine(NoticeLine(1903100), kNoticeColour);
    } else if (fonts && fonts->FilterCurseWords(filtered)) {
        AddLine(NoticeLine(61072), kNoticeColour);
    } else if (text.size() <= CCardGameOneToOneChatMgr::kMaxText && cards) {
        // The record's kind is 1 when sent from a table (pages 8 to 10) and 0 from the channel or
        // a lobby.
        const int page = cards->GetPage();
        m_manager->SendRecord(m_partnerId, m_partnerNumber, page >= 8 && page <= 10 ? 1 : 0, text);
        std::string own = text;
        // The sender's own line is added locally. With a current rule it carries the game number
        // and the name, such as "[7]Name : hello"; without one it is the bare text.
        if (CCardGameRule* rule = cards->GetCurrentRule()) {
            char prefix[128];
            std::snprintf(prefix, sizeof prefix, "[%d]%s : ", int(rule->GetGameNumber()), g_pPlayerEntity->GetName().c_str());
            own = prefix + text;
        }
        AddLine(own, kOwnColour);
    }
    RefocusInput();
}

// ---- one-to-one chat manager ----

CCardGameOneToOneChatMgr::CCardGameOneToOneChatMgr(CUICardGame* owner) : m_owner(owner) {}

CCardGameOneToOneChatMgr::~CCardGameOneToOneChatMgr() = default;

// Both values must match, so the same entity with another game number counts as another partner
// and gets a window of its own.
CUICardGameOneToOneChat* CCardGameOneToOneChatMgr::Find(uint32_t entityId, uint32_t gameNumber) const {
    for (const auto& window : m_windows)
        if (window->GetPartnerId() == entityId && window->GetPartnerNumber() == gameNumber) return window.get();
    return nullptr;
}

// Does nothing if this partner already has a window. A new one goes to the end of the list, which
// is the top, and its minimise button is hidden.
void CCardGameOneToOneChatMgr::OpenChat(uint32_t entityId, uint32_t gameNumber, const std::string& name) {
    if (Find(entityId, gameNumber)) return;
    auto window = std::make_unique<CUICardGameOneToOneChat>(this, entityId, gameNumber, name);
    if (CUIControlBase* minimise = window->GetControl(1)) minimise->SetVisible(false);
    window->Activate();
    m_windows.push_back(std::move(window));
}

// Builds the outgoing record: sender at 0, receiver at 4, game number at 8, kind at 12, length at
// 13 and the text from 15. "hello" gives 20 bytes, with the length bytes 5 and 0.
void CCardGameOneToOneChatMgr::SendRecord(uint32_t entityId, uint32_t gameNumber, uint8_t kind,
                                          const std::string& text) {
    CCardGameManager* cards = m_owner ? m_owner->GetCardGameManager() : nullptr;
    const uint32_t sender = LocalEntityId();
    // Nothing is sent without a manager or a local player, or for a text that is empty or longer
    // than kMaxText. The caller is not told.
    if (!cards || sender == 0 || text.empty() || text.size() > kMaxText) return;
    std::vector<uint8_t> record;
    const auto put32 = [&record](uint32_t v) {
        // Lowest byte first, whatever the machine's own order: 0x01020304 is stored as 04 03 02
        // 01. Receive reads its numbers the same way.
        for (int i = 0; i < 4; ++i) record.push_back(uint8_t(v >> (8 * i)));
    };
    put32(sender);
    put32(entityId);
    put32(gameNumber);
    record.push_back(kind);
    record.push_back(uint8_t(text.size()));
    record.push_back(uint8_t(text.size() >> 8));
    record.insert(record.end(), text.begin(), text.end());
    cards->SendOneToOneChat(record);
}

// False means that the record is malformed. A well-formed record returns true even when no window
// shows it.
bool CCardGameOneToOneChatMgr::Receive(const std::vector<uint8_t>& record) {
    // kind 1, sender 8, name 21, other 8, GM 1, echo 1, two unused bytes, length 2 (at 42).
    constexpr size_t kHead = size_t(kOneToOneIncomingHeader);
    // The fixed fields below are read without further checks, so the whole header has to be
    // present first.
    if (record.size() < kHead) return false;
    const auto get32 = [&record](size_t at) {
        return uint32_t(record[at]) | uint32_t(record[at + 1]) << 8 | uint32_t(record[at + 2]) << 16 |
               uint32_t(record[at + 3]) << 24;
    };
    const int kind = record[0];
    const uint32_t senderId = get32(1), senderNumber = get32(5);
    const char* nameStart = reinterpret_cast<const char*>(&record[9]);
    // The name field need not be terminated: strnlen stops after 21 bytes, so a name that fills
    // the field does not run on into the next one.
    const std::string name(nameStart, strnlen(nameStart, 21));
    const uint32_t otherId = get32(30), otherNumber = get32(34);
    const bool gm = record[38] != 0;
    const uint8_t echo = record[39];
    const size_t length = size_t(record[kHead - 2]) | size_t(record[kHead - 1]) << 8;
    // The stated length must fit both the limit and the bytes that arrived. The subtraction cannot
    // wrap because the header size was checked above. A record with 6 bytes after the header and a
    // stated length of 7 is refused; surplus bytes are ignored.
    if (length > kMaxText || length > record.size() - kHead) return false;
    const std::string text(record.begin() + kHead, record.begin() + long(kHead + length));

    // Works out who the other side is: the sender for kind 0, the second id and number for kinds
    // 3, 9, 44 and 45. Any other kind leaves both at 0, and no window is created for id 0.
    uint32_t partnerId = 0, partnerNumber = 0;
    if (kind == 0) partnerId = senderId, partnerNumber = senderNumber;
    else if (kind == 3 || kind == 9 || kind == 44 || kind == 45) partnerId = otherId, partnerNumber = otherNumber;

    if (CUICardGameOneToOneChat* window = Find(partnerId, partnerNumber)) {
        if (window->IsMinimised()) window->SetUnread(true);
        // Kinds 3, 9, 44 and 45 show a fixed notice text in place of the text in the record.
        int notice = 0;
        if (kind == 3) notice = 19097;
        if (kind == 9) notice = 19096;
        if (kind == 44) notice = 19094;
        if (kind == 45) notice = 19095;
        if (kind == 0) {
            // With echo 2 the text is shown as it came; otherwise the window's title goes before
            // it, and "[GM]" before that for a GM.
            std::string line = echo == 2 ? text : std::string(gm ? "[GM]" : "") + window->GetTitle() + " : " + text;
            window->AddLine(line, gm ? CUICardGameOneToOneChat::kGmColour : CUICardGameOneToOneChat::kPartnerColour);
        } else if (notice) {
            window->AddLine(hud::GameText(notice), CUICardGameOneToOneChat::kNoticeColour);
        }
        BringToFront(window);
        return true;
    }
    // The eleventh partner is dropped.
    if (m_windows.size() >= kMaxWindows || partnerId == 0 || echo != 0) return true;
    // A new partner's window starts minimised and unread, so it does not open over the game.
    // Update turns it into the table's notice and OpenWaitingChat brings it up.
    auto window = std::make_unique<CUICardGameOneToOneChat>(this, partnerId, partnerNumber, name);
    window->SetMinimised(true);
    window->SetUnread(true);
    window->AddLine(std::string(gm ? "[GM]" : "") + window->GetTitle() + " : " + text,
                    gm ? CUICardGameOneToOneChat::kGmColour : CUICardGameOneToOneChat::kPartnerColour);
    m_windows.push_back(std::move(window));
    return true;
}

// Only deactivates the windows; they stay in the list until Clear, which CUICardGame calls right
// after this.
void CCardGameOneToOneChatMgr::CloseAll() {
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) (*it)->Deactivate();
}

// The windows are parked rather than destroyed, so a window whose handler led here still exists
// when the call returns to it. The clear afterwards removes the emptied pointers.
void CCardGameOneToOneChatMgr::Clear() {
    for (auto& window : m_windows) m_dropped.push_back(std::move(window));
    m_windows.clear();
}

void CCardGameOneToOneChatMgr::Remove(CUICardGameOneToOneChat* window) {
    auto it = std::find_if(m_windows.begin(), m_windows.end(), [window](const auto& w) { return w.get() == window; });
    if (it == m_windows.end()) return;
    (*it)->Deactivate();
    // Ownership moves out before the erase. Erasing alone would destroy the window, and the call
    // may come from that window's own OnLButtonUp.
    m_dropped.push_back(std::move(*it));
    m_windows.erase(it);
}

// Moves the window to the end of the list and keeps the order of the others: A, B, C with A raised
// becomes B, C, A. The objects do not move, so pointers to them stay valid.
void CCardGameOneToOneChatMgr::BringToFront(CUICardGameOneToOneChat* window) {
    auto it = std::find_if(m_windows.begin(), m_windows.end(), [window](const auto& w) { return w.get() == window; });
    if (it == m_windows.end()) return;
    std::rotate(it, it + 1, m_windows.end());
}

// Counts minimised windows whether they have been read or not; the table's notice in Update also
// asks for unread.
int CCardGameOneToOneChatMgr::CountWaitingChats() const {
    return int(std::count_if(m_windows.begin(), m_windows.end(), [](const auto& w) { return w->IsMinimised(); }));
}

// Opens one chat per call, starting from the end of the list, so the minimised window that was
// added or raised last comes first.
void CCardGameOneToOneChatMgr::OpenWaitingChat() {
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
        if ((*it)->IsMinimised()) {
            (*it)->SetMinimised(false);
            (*it)->SetUnread(false);
            (*it)->Activate();
            return;
        }
}

bool CCardGameOneToOneChatMgr::HandleLButtonDown() {
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
        if ((*it)->OnLButtonDown()) {
            // Raising reorders the list being walked, so the loop must be left right after it.
            BringToFront(it->get());
            return true;
        }
    return false;
}

bool CCardGameOneToOneChatMgr::HandleLButtonUp() {
    // A close drops the window from the list: walk a copy of the pointers.
    std::vector<CUICardGameOneToOneChat*> windows;
    // The copied pointers stay usable after a close, because Remove keeps the window in m_dropped.
    for (const auto& w : m_windows) windows.push_back(w.get());
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->OnLButtonUp()) return true;
    return false;
}

bool CCardGameOneToOneChatMgr::HandleMouseMove() {
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
        if ((*it)->OnMouseMove()) return true;
    return HitTest();
}

bool CCardGameOneToOneChatMgr::HandleMouseWheel(int delta) {
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
        if ((*it)->OnMouseWheel(delta)) return true;
    return false;
}

bool CCardGameOneToOneChatMgr::HitTest() const {
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
        if ((*it)->HitTest()) return true;
    return false;
}

void CCardGameOneToOneChatMgr::Update(float seconds) {
    // Windows dropped since the last update are destroyed here, before this update's handlers run.
    // One dropped later in this update therefore lasts until the next.
    m_dropped.clear();
    // A copy of the pointers is walked, so the loop holds even if a window's update changes the
    // list.
    std::vector<CUICardGameOneToOneChat*> windows;
    for (const auto& w : m_windows) windows.push_back(w.get());
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) (*it)->Update(seconds);
    CCardGameManager* cards = m_owner ? m_owner->GetCardGameManager() : nullptr;
    // Without a manager the kind is 0 and no table is touched; otherwise only the table of the
    // current game gets its notice set.
    const int kind = cards ? cards->GetGameKind() : 0;
    if (kind >= 1 && kind <= 3 && m_owner)
        if (CUICardGamePlay* table = m_owner->GetPlayWindow(kind)) {
            bool waiting = false;
            // One minimised and unread window is enough to switch the notice on. OpenWaitingChat
            // clears both marks, so the notice goes out on the next update once no such window is
            // left.
            for (const auto& w : m_windows) waiting = waiting || (w->IsMinimised() && w->IsUnread());
            table->chatNoticeOn = waiting ? 1 : 0;
        }
}

// Front to back of the list, so the last window is drawn over the others, in line with the input
// handlers, which start from the end.
void CCardGameOneToOneChatMgr::Show() {
    for (const auto& w : m_windows) w->Show();
}

// Setting a window to its own position looks idle, but SetPosition runs the snap to the screen
// edges again and moves the child controls along.
void CCardGameOneToOneChatMgr::SetPositions() {
    for (const auto& w : m_windows) w->SetPosition(w->GetX(), w->GetY());
}
