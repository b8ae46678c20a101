/*
 * Builds message boxes out of wrapped text and up to two buttons, and keeps the open ones in one
 * list. Opening makes a box, adds its text, which sizes it, and appends it to the list, where
 * Activate makes it live. Mouse events walk the list; a released button records the answer and
 * runs OnResult, a later Update turns that into a close request, and the manager's Update then
 * removes the box. Notices share a second, waiting list that feeds the first as each one closes.
 * Critical boxes and notices also set the manager's blocking flag, and closing a box does not
 * clear it.
 */
#include "Interface/UIMsgBoxMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface/UIControlListBox.h"

#include "Network/NpcServiceProtocols.h"
#include "Network/StatusHudProtocols.h"
#include "Network/WindowFeedMessages.h"
#include "Network/AppearanceNoticeMessages.h"
#include "Interface/UIMgr.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface3/Inventory/ItemInventory.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "Interface3/MainInterface/CommWebPageCall.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Frame/DocFrameManager.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIFlexibleSizeWindow.h"
#include "Sheet3/LoginSheetClass3.h"
#include "Text/FontClass.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/DeveloperTrace.h"
#include "app/GameClientManager.h"
#include "platform/DebugOutput.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Gives an empty string when the text manager or the text is absent, so callers can append to the
// result or test it without a null check.
std::string BoxTextOf(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? std::string(text) : std::string();
}

// Without fonts each text measures 0, so nothing counts as too wide and the wrapping loops take
// the text whole.
int TextWidth(const std::string& text) {
    FontClass* fonts = FontClass::GetInstance();
    return fonts ? std::max(0, fonts->GetTextWidth(text.c_str(), CUIMsgBox::kFont)) : 0;
}

// Bytes of the text that fit into the width; all of it without fonts.
int FitLength(const std::string& text, int width) {
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return int(text.size());
    return fonts->GetFitLength(CUIMsgBox::kFont, text.c_str(), width);
}

void PlayClick() {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("click.wav", false, 0.0f);
}

}  // namespace

// ---- CUIMsgBox ----

CUIMsgBox::CUIMsgBox(CUIMsgBoxMgr* manager, int windowId, int kind, int ownerValue1, int ownerValue2, int x, int y,
                     int width, int height, bool showOk, bool showCancel, float timeout, bool closeDelay,
                     int extraValue2)
    : CUIBase(windowId, x, y, width, height),
      m_manager(manager),
      m_kind(kind),
      m_ownerValue1(ownerValue1),
      m_ownerValue2(ownerValue2),
      m_extraValue2(extraValue2),
      m_showOk(showOk),
      m_showCancel(showCancel),
      m_timeout(timeout),
      m_closeDelay(closeDelay) {
    LoadLayout("MSGBOX.UI");
    // The later code relies on this layout's order: control 0 is OK and control 1 is Cancel.
    if (GetControlCount() != 3) {
        // Not a box layout: it cannot be opened and has nothing to place.
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    auto frame = std::make_unique<CUIFlexibleSizeWindow>();
    // The frame is kept only when its pieces could be set up, so a null m_frame tells
    // ShowFileProblems that the box has no usable layout.
    if (frame->SetPiecesFromLayout(*this, 0, m_x, m_y, m_width, m_height)) m_frame = std::move(frame);
    ArrangeButtons('r');
    // The layout's anchor moved the box.
    m_x = x;
    // The requested position is put back after the layout has been read, and the second
    // ArrangeButtons carries the frame and buttons over to it.
    m_y = y;
    ArrangeButtons('r');
}

CUIMsgBox::~CUIMsgBox() { ClearData(); }

uint32_t CUIMsgBox::ColourOf(int index) {
    // Codes 13-22 of the chat colour table; white otherwise.
    return index >= 13 && index <= 22 ? ListRowColour(index) : 0xFFFFFFFF;
}

// ResizeTo computes the height from this value and Show steps the rows by it; both must use the
// same one or the text runs out of the frame.
int CUIMsgBox::LineHeight() {
    FontClass* fonts = FontClass::GetInstance();
    return (fonts ? fonts->GetFontHeight(kFont) : 0) + 3;
}

// With a length above 0 the box becomes the owner and frees the block, so it must come from new
// char[]. The previous block is freed first, so the new one must not be the block the box already
// holds.
void CUIMsgBox::SetData(void* data, int length) {
    ClearData();
    m_data = data;
    m_dataLength = length;
}

// The length doubles as the ownership mark: it is reset along with the pointer so that a second
// call, or the destructor after it, frees nothing twice.
void CUIMsgBox::ClearData() {
    if (m_dataLength > 0) delete[] static_cast<char*>(m_data);
    m_data = nullptr;
    m_dataLength = 0;
}

void CUIMsgBox::AddTextLine(const std::string& text, int colour) {
    std::string rest = text;
    // Long texts are cut at the blank before the word that no longer fits.
    while (!rest.empty() && rest.size() < size_t(kMaxTextBytes)) {
        // n is where this line ends and next is where the following one starts. They differ when
        // WordBreak skips characters at the break, which then appear on neither line; for a text
        // that fits, both are the full size and the loop ends.
        size_t n = rest.size(), next = n;
        if (TextWidth(rest) > kMaxLineWidth) {
            const int fit = FitLength(rest, kMaxLineWidth);
            if (fit < 1) return;
            n = FontClass::WordBreak(rest, size_t(fit), next);
        }
        MsgBoxLine line;
        line.colour = colour;
        line.text = rest.substr(0, n);
        m_lines.push_back(std::move(line));
        rest.erase(0, next);
    }
}

// Places coloured pieces side by side on a row instead of one below the other. The piece joins the
// row of the last entry, or the next row with newRow, and whatever does not fit continues on
// further rows.
void CUIMsgBox::AddTextSegment(const std::string& text, int colour, bool newRow) {
    std::string rest = text;
    while (!rest.empty() && rest.size() < size_t(kMaxTextBytes)) {
        const int row = (m_lines.empty() ? 0 : m_lines.back().row) + (newRow ? 1 : 0);
        // The width already used on the row is summed anew on each pass, because the row changes
        // after a break. With 300 of 400 pixels used, a text 250 wide is cut to what fits in the
        // remaining 100 and the rest starts the next row.
        int sum = 0;
        for (const MsgBoxLine& line : m_lines)
            if (line.segment && line.row == row) sum += line.width;
        size_t n = rest.size(), next = n;
        if (sum + TextWidth(rest) > kMaxLineWidth) {
            const int fit = FitLength(rest, kMaxLineWidth - sum);
            if (fit < 1) return;
            n = FontClass::WordBreak(rest, size_t(fit), next);
        }
        MsgBoxLine segment;
        segment.colour = colour;
        segment.text = rest.substr(0, n);
        segment.width = TextWidth(segment.text);
        segment.row = row;
        segment.segment = true;
        m_lines.push_back(std::move(segment));
        rest.erase(0, next);
        // The remainder has to open a new row; on the old one it would find just the space that
        // was too small for it.
        newRow = true;
    }
}

// The text and the shown buttons compete for the width: text 120 wide over a single OK button 60
// wide gives max(120, 75) + 16 = 136. With a font height of 12, two rows take 30 pixels, so a box
// with a 20 pixel OK button is 30 + 20 + 22 = 72 high and one without buttons 49.
void CUIMsgBox::ResizeTo(int textWidth, int rows) {
    textWidth = std::min(textWidth, kMaxLineWidth);
    CUIControlBase* ok = GetControl(0);
    CUIControlBase* cancel = GetControl(1);
    int buttonsWidth = 0;
    if (m_showOk && ok) buttonsWidth += ok->GetWidth() + 15;
    if (m_showCancel && cancel) buttonsWidth += cancel->GetWidth() + 15;
    m_width = std::max(textWidth, buttonsWidth) + 16;
    const int lines = rows * LineHeight();
    m_height = (m_showOk || m_showCancel) ? lines + (ok ? ok->GetHeight() : 0) + 22 : lines + 19;
    SnapToScreenEdges(m_x, m_y, m_width, m_height);
}

void CUIMsgBox::ResizeToLines() {
    int widest = 0;
    for (const MsgBoxLine& line : m_lines) widest = std::max(widest, TextWidth(line.text));
    ResizeTo(widest, int(m_lines.size()));
}

// The segment widths of all rows are added together until they reach kMaxLineWidth, and ResizeTo
// cuts the sum to that limit. A single row thus gets its own width, while text spread over several
// rows gets a wider box, up to the full limit.
void CUIMsgBox::ResizeToSegments() {
    int sum = 0;
    for (const MsgBoxLine& line : m_lines)
        if (line.segment && sum < kMaxLineWidth) sum += line.width;
    // Rows count from 0, so the last entry's row plus one is the number of rows.
    ResizeTo(sum, m_lines.empty() ? 0 : m_lines.back().row + 1);
}

// Lays out frame and buttons from the current position and size, so it has to run after each
// change of either. The frame follows for any code, before the code is looked at.
void CUIMsgBox::ArrangeButtons(char code) {
    if (m_frame) m_frame->SetRect(m_x, m_y, m_width, m_height);
    CUIControlBase* ok = GetControl(0);
    CUIControlBase* cancel = GetControl(1);
    if (!ok || !cancel) return;
    // Both buttons share one top edge, 8 pixels above the bottom by the height of Cancel, even
    // when Cancel is hidden.
    const int by = m_y + m_height - cancel->GetHeight() - 8;
    if (code == 'r') {
        // Works from the right edge inwards. For a box from 100 to 300 with buttons 50 wide,
        // Cancel goes to 235 and OK to 170; without Cancel, OK takes 235 itself.
        int bx = m_x + m_width;
        if (m_showCancel) {
            bx -= cancel->GetWidth() + 15;
            cancel->SetPosition(bx, by);
        }
        if (m_showOk) ok->SetPosition(bx - ok->GetWidth() - 15, by);
    } else if (code == 'c') {
        // With both buttons the middle of the box lies in a 14 pixel gap between them; a single
        // button is centred on it.
        const int bx = m_x + m_width / 2;
        if (m_showOk && m_showCancel) {
            ok->SetPosition(bx - ok->GetWidth() - 7, by);
            cancel->SetPosition(bx + 7, by);
        } else if (m_showOk) {
            ok->SetPosition(bx - ok->GetWidth() / 2, by);
        } else if (m_showCancel) {
            cancel->SetPosition(bx - cancel->GetWidth() / 2, by);
        }
    }
}

// Adds to the text already there and does not replace it. The box may grow with each call, so a
// caller that centres it does so after the last message.
void CUIMsgBox::SetMessage(const std::string& text, int colour) {
    AddTextLine(text, colour);
    ResizeToLines();
    ArrangeButtons('r');
}

// Passes newRow as false, so successive calls continue on the same row, each in its own colour,
// until the row is full.
void CUIMsgBox::SetSegmentMessage(const std::string& text, int colour) {
    AddTextSegment(text, colour, false);
    ResizeToSegments();
    ArrangeButtons('r');
}

void CUIMsgBox::MoveTo(int x, int y, char code) {
    m_x = x;
    m_y = y;
    ArrangeButtons(code);
}

void CUIMsgBox::PlaceAboveCentre() {
    MoveTo(GetScreenWidth() / 2 - m_width / 2, GetScreenHeight() / 2 - m_height / 2 - 100, 'r');
}

void CUIMsgBox::PlaceUpperQuarter() { MoveTo(GetScreenWidth() / 2 - m_width / 2, GetScreenHeight() / 4 - m_height / 2, 'r'); }

// Whole lines are stacked from 8 pixels below the top edge, while segments take their height from
// their own row number. Within a row, s holds the width of the segments drawn so far and starts
// again at 0 when the row changes.
void CUIMsgBox::Show() {
    HideToolTipUnder(*this);
    if (m_frame) m_frame->Draw();
    const int lineHeight = LineHeight();
    if (FontClass* fonts = FontClass::GetInstance()) {
        int top = m_y + 8, row = -1, s = 0;
        for (const MsgBoxLine& line : m_lines) {
            if (!line.segment) {
                fonts->DrawText(kFont, gfx::Rect{m_x, top, m_x + m_width, top + lineHeight}, 3, ColourOf(line.colour), 3,
                                0, line.text.c_str());
                top += lineHeight;
                continue;
            }
            if (line.row != row) {
                row = line.row;
                s = 0;
            }
            const int left = m_x + s + 5, y = m_y + 8 + line.row * lineHeight;
            fonts->DrawText(kFont, gfx::Rect{left, y, left + line.width, y + lineHeight}, 1, ColourOf(line.colour), 3, 0,
                            line.text.c_str());
            s += line.width;
        }
    }
    if (CUIControlBase* ok = OkButton()) DrawControl(ok);
    if (CUIControlBase* cancel = CancelButton()) DrawControl(cancel);
}

bool CUIMsgBox::OnLButtonDown() {
    if (!IsMouseInRect()) return false;
    // The mouse handler is told about a press anywhere on the box, also when no button takes it
    // and the method returns false.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
    if (CUIControlBase* ok = OkButton(); ok && ok->OnLButtonDown()) return true;
    if (CUIControlBase* cancel = CancelButton(); cancel && cancel->OnLButtonDown()) return true;
    return false;
}

int CUIMsgBox::ReleasedButton() {
    if (CUIControlBase* ok = OkButton(); ok && ok->OnLButtonUp()) return 1;
    if (CUIControlBase* cancel = CancelButton(); cancel && cancel->OnLButtonUp()) return 0;
    return -1;
}

bool CUIMsgBox::OnLButtonUp() {
    if (!IsMouseInRect()) return false;
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
    const int answer = ReleasedButton();
    if (answer < 0) return false;
    PlayClick();
    // Set before OnResult because CUICriticalMsgBox::OnResult reads it: an answer given by mouse
    // does not reach the base OnResult from there.
    m_answered = true;
    m_result = answer;
    // OnResult may close boxes, so no member is touched after it. The box itself asks to be closed
    // in a later Update.
    OnResult(answer);
    return true;
}

// Returns false even over a button, so routing goes on and the buttons of the other boxes can
// update their hover state too.
bool CUIMsgBox::OnMouseMove() {
    if (CUIControlBase* ok = OkButton()) ok->OnMouseMove();
    if (CUIControlBase* cancel = CancelButton()) cancel->OnMouseMove();
    return false;
}

// A box is idle from its construction until this call, and forgets an earlier result here.
void CUIMsgBox::Activate() {
    m_result = kUnanswered;
    m_active = true;
    m_idle = false;
}

void CUIMsgBox::Deactivate() {
    m_active = false;
    m_idle = true;
}

void CUIMsgBox::Update(float seconds) {
    // A timeout of 0 means none. When the time runs out the box asks to close without OnResult
    // being run, so no answer is reported.
    if (m_timeout != 0.0f) {
        m_elapsed += seconds;
        if (m_elapsed > m_timeout) m_closeRequest = true;
    }
    if (!m_answered) return;
    if (!m_closeDelay) {
        m_closeRequest = true;
        return;
    }
    // The delay counts Update calls, not seconds: the first one after the answer brings the
    // counter to 1, the second to 2, which requests the close. The manager's repeated passes with
    // 0 seconds count as well.
    if (m_delayCounter <= 1 && m_result != kUnanswered) ++m_delayCounter;
    if (m_delayCounter > 1) {
        m_delayCounter = 0;
        m_answered = false;
        m_closeRequest = true;
    }
}

void CUICriticalMsgBox::OnResult(int answer) {
    (void)answer;
    if (!m_answered) CUIMsgBox::OnResult(-1);
    // The countdown is started just once; one already running is not set back to 1.
    if (m_manager && m_manager->IsBlocking() && g_QuitCountdown <= 0) g_QuitCountdown = 1;
}

// ---- CUIMsgBoxMgr ----

CUIMsgBoxMgr::~CUIMsgBoxMgr() { CloseAllBoxes(); }

bool CUIMsgBoxMgr::IsUniqueKind(int kind) {
    switch (kind) {
        case 26: case 27: case 28: case 29: case 49: case 51: case 56: case 61: case 62: case 65: case 70: case 72:
            return true;
        default:
            return false;
    }
}

// Takes ownership but does not activate the box. The returned pointer stays good while the list
// grows, because the list holds pointers to the boxes, and ends when the box is closed.
CUIMsgBox* CUIMsgBoxMgr::Append(std::unique_ptr<CUIMsgBox> box) {
    m_boxes.push_back(std::move(box));
    return m_boxes.back().get();
}

bool CUIMsgBoxMgr::NoticeShowsNow(int ownerValue1, int ownerValue2, const char* text, bool& refused) {
    refused = false;
    // The owner values alone are not the notice (several codes share one): its line too.
    auto same = [&](const std::unique_ptr<CUIMsgBox>& box) {
        return box->GetKind() == kNoticeKind && box->GetOwnerValue1() == ownerValue1 &&
               box->GetOwnerValue2() == ownerValue2 && !box->GetLines().empty() &&
               box->GetLines()[0].text == (text ? text : "");
    };
    // Repeats are looked for before the waiting list's limit is checked, so with a full list a
    // repeat still counts as merged and not as dropped.
    if (std::any_of(m_boxes.begin(), m_boxes.end(), same) ||
        std::any_of(m_waitingNotices.begin(), m_waitingNotices.end(), same)) {
        ++m_mergedNotices;
        refused = true;
        return false;
    }
    if (!HasBoxOfKind(kNoticeKind)) return true;
    // One notice standing and eight waiting is the most that is kept; a further, different one is
    // refused. Returning false without refused means that the notice is to wait.
    if (m_waitingNotices.size() >= kNoticesWaiting) {
        ++m_droppedNotices;
        refused = true;
    }
    return false;
}

// Takes the notices in the order they came. It does nothing while a notice stands, so it must run
// after the closing one has left m_boxes.
void CUIMsgBoxMgr::ShowNextNotice() {
    if (m_waitingNotices.empty() || HasBoxOfKind(kNoticeKind)) return;
    std::unique_ptr<CUIMsgBox> next = std::move(m_waitingNotices.front());
    m_waitingNotices.erase(m_waitingNotices.begin());
    Append(std::move(next))->Activate();
}

// Has three outcomes for the caller: null when a unique kind is already open or a notice is
// refused, the existing box when the same thing is already said, and otherwise a new box, which
// for a notice may still be waiting. Callers must therefore check for null before placing the box.
CUIMsgBox* CUIMsgBoxMgr::ShowMsgBox(int windowId, int kind, int ownerValue1, int ownerValue2, int x, int y, int width,
                                    int height, const char* text, bool showOk, bool showCancel, float timeout,
                                    bool closeDelay, int extraValue2) {
    if (IsUniqueKind(kind) && HasBoxOfKind(kind)) return nullptr;
    // A server repeating a refusal or an error stacks no box: the one that says it stands already
    // (notices merge on their own terms below).
    if (kind != kNoticeKind)
        if (CUIMsgBox* same = FindSameBox(windowId, kind, ownerValue1, ownerValue2, extraValue2, text)) return same;
    bool standsNow = true;
    if (kind == kNoticeKind) {
        bool refused = false;
        standsNow = NoticeShowsNow(ownerValue1, ownerValue2, text, refused);
        if (refused) return nullptr;
        m_blocking = true;
    }
    auto box = std::make_unique<CUIMsgBox>(this, windowId, kind, ownerValue1, ownerValue2, x, y, width, height, showOk,
                                           showCancel, timeout, closeDelay, extraValue2);
    box->SetMessage(text ? text : "", 13);
    // Keeps the unbroken text, since m_lines holds it cut into lines and could not be compared
    // with a later request.
    box->openedWith = text ? text : "";
    if (!standsNow) {
        // Built and placed by the caller as any box; it stands once the notice before it goes.
        m_waitingNotices.push_back(std::move(box));
        return m_waitingNotices.back().get();
    }
    CUIMsgBox* shown = Append(std::move(box));
    shown->Activate();
    return shown;
}

CUIMsgBox* CUIMsgBoxMgr::FindSameBox(int windowId, int kind, int ownerValue1, int ownerValue2, int extraValue2,
                                     const char* text) const {
    const std::string said = text ? text : "";
    for (const auto& box : m_boxes)
        if (box->GetId() == windowId && box->GetKind() == kind && box->GetOwnerValue1() == ownerValue1 &&
            box->GetOwnerValue2() == ownerValue2 && box->GetExtraValue2() == extraValue2 && box->openedWith == said &&
            box->GetResult() == CUIMsgBox::kUnanswered)
            return box.get();
    return nullptr;
}

// Walks the whole list twice, first for the link's boxes and then for the rest, and ends the walk
// as soon as one call returns true. The mouse routes differ just in the method they call.
template <typename Each>
bool CUIMsgBoxMgr::VisitLinkBoxesFirst(Each each) const {
    // Answering may close boxes or open new ones: walk by index, and stop at the first taker.
    for (const bool linkBoxes : {true, false})
        for (size_t i = 0; i < m_boxes.size(); ++i)
            if (IsLinkBox(*m_boxes[i]) == linkBoxes && each(*m_boxes[i])) return true;
    return false;
}

bool CUIMsgBoxMgr::RouteLButtonDown() {
    return VisitLinkBoxesFirst([](CUIMsgBox& box) { return box.OnLButtonDown(); });
}

bool CUIMsgBoxMgr::RouteLButtonUp() {
    return VisitLinkBoxesFirst([](CUIMsgBox& box) { return box.OnLButtonUp(); });
}

bool CUIMsgBoxMgr::RouteMouseMove() {
    return VisitLinkBoxesFirst([](CUIMsgBox& box) { return box.OnMouseMove(); });
}

// The group order is the reverse of the mouse routing, so the box drawn on top is also the one
// asked first.
void CUIMsgBoxMgr::Render() {
    // The link's boxes last, over whatever a server opened after them.
    for (const bool linkBoxes : {false, true})
        for (const auto& box : m_boxes)
            if (IsLinkBox(*box) == linkBoxes) box->Show();
}

void CUIMsgBoxMgr::Update(float seconds) {
    size_t i = 0;
    while (i < m_boxes.size()) {
        CUIMsgBox* box = m_boxes[i].get();
        box->Update(seconds);
        if (!box->IsCloseRequested()) {
            ++i;
            continue;
        }
        // Closing shifts the list and may append a waiting notice, so the index can no longer be
        // trusted and the pass starts over. The seconds drop to 0 because the boxes before this
        // one have already counted them.
        CloseBox(box);
        // Every remaining box is updated again, without time passing.
        i = 0;
        seconds = 0.0f;
    }
}

CUIMsgBox* CUIMsgBoxMgr::FindBoxByKind(int kind) const {
    for (const auto& box : m_boxes)
        if (box->GetKind() == kind) return box.get();
    return nullptr;
}

// Finds the box by address, so a null pointer or one not in the list does nothing. The box is
// destroyed when this method returns, and the caller's pointer with it.
void CUIMsgBoxMgr::CloseBox(CUIMsgBox* box) {
    auto it = std::find_if(m_boxes.begin(), m_boxes.end(), [box](const auto& p) { return p.get() == box; });
    if (it == m_boxes.end()) return;
    std::unique_ptr<CUIMsgBox> closing = std::move(*it);
    // The box leaves the list before the rest runs; otherwise ShowNextNotice would still find it
    // standing and hold the next notice back.
    m_boxes.erase(it);
    closing->Deactivate();
    // The tip of the box's button (its "OK") goes with the box.
    HideSharedToolTip();
    if (closing->GetKind() == kNoticeKind) ShowNextNotice();
}

void CUIMsgBoxMgr::CloseBoxes(int windowId, int kind, bool all) {
    // Waiting notices of that window and kind go first: none of them stands in their place.
    if (all && kind == kNoticeKind)
        std::erase_if(m_waitingNotices, [&](const auto& box) { return box->GetId() == windowId; });
    for (size_t i = 0; i < m_boxes.size();) {
        CUIMsgBox* box = m_boxes[i].get();
        if (box->GetId() != windowId || box->GetKind() != kind) {
            ++i;
            continue;
        }
        // The index stays where it is, because the next box has moved into this place. A waiting
        // notice brought up by the close lands at the end of the list and is checked as well.
        CloseBox(box);
        if (!all) return;
    }
}

// The waiting notices go first and CloseBox is not used, so no notice comes up in the middle. The
// boxes are moved aside and destroyed at the end, when the manager's list is already empty.
void CUIMsgBoxMgr::CloseAllBoxes() {
    m_waitingNotices.clear();
    std::vector<std::unique_ptr<CUIMsgBox>> closing = std::move(m_boxes);
    m_boxes.clear();
    for (auto& box : closing) box->Deactivate();
    if (!closing.empty()) HideSharedToolTip();
}

bool CUIMsgBoxMgr::ShowFileProblems(bool cannotGoOn) {
    size_t untold = 0;
    const std::vector<std::string> problems = plat::TakeFileProblems(untold);
    if (problems.empty() && untold == 0 && !cannotGoOn) return false;
    // A game already ending, or held by a blocking box, is not told of more (the log has them).
    if (!cannotGoOn && (m_blocking || g_QuitCountdown > 0)) return false;
    std::vector<std::string> lines;
    lines.push_back(cannotGoOn ? "The game cannot go on: a file it needs is missing or damaged."
                               : "Some files of the game are missing or damaged:");
    lines.insert(lines.end(), problems.begin(), problems.end());
    if (untold > 0) lines.push_back("... and " + std::to_string(untold) + " more, named in the log.");
    lines.push_back(cannotGoOn ? "OK ends the game." : "The game goes on without them.");
    CUIMsgBox* box = nullptr;
    // The critical box blocks input and its OK starts the quit; the information box leaves the
    // blocking flag alone. CreateCriticalBox is called directly because ShowCriticalError would
    // refuse while input is already blocked.
    if (cannotGoOn) {
        box = CreateCriticalBox(NuvorID2(0x10000, 0));
    } else {
        box = Append(std::make_unique<CUIMsgBox>(this, screens::kSystemBoxWindow, screens::kInformationBoxKind, 0, 0, 0,
                                                 0, 0, 0, true, false, 0.0f, false, 0));
    }
    // Paths and reasons are broken at blanks and slashes, not inside a word.
    for (const std::string& line : lines) {
        std::string rest = line;
        while (TextWidth(rest) > CUIMsgBox::kMaxLineWidth) {
            // At least one byte is taken per round, even if none fits, so the loop always gets
            // shorter and ends.
            const size_t fits = size_t(std::max(1, FitLength(rest, CUIMsgBox::kMaxLineWidth)));
            const size_t cut = rest.find_last_of(" /", fits - 1);
            // The blank or slash stays at the end of the piece: with 20 bytes fitting and the last
            // slash at index 14, 15 bytes are taken. Without a break, or with one at index 0 only,
            // the text is cut at the fitting length.
            const size_t take = cut == std::string::npos || cut == 0 ? fits : cut + 1;
            box->SetMessage(rest.substr(0, take), 13);
            rest.erase(0, take);
        }
        box->SetMessage(rest, 13);
        DeveloperTrace(("file problem box: " + line).c_str());
    }
    box->Activate();
    // Placed after all lines are in, since each SetMessage changes the size that the centring
    // uses.
    box->PlaceAboveCentre();
    if (box->GetFrame()) return true;
    // The box's own layout is what failed: the platform's box tells the same (the block stays).
    CloseBox(box);
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    plat::ShowMessageBox(text, "Kavel", plat::MB_OK);
    // CloseBox does not run OnResult, so the quit that the critical box's OK would have started is
    // started here.
    if (cannotGoOn && g_QuitCountdown <= 0) g_QuitCountdown = 1;
    return true;
}

// Looks at the open boxes alone; notices in the waiting list do not count.
bool CUIMsgBoxMgr::AreAllBoxesIdle() const {
    return std::all_of(m_boxes.begin(), m_boxes.end(), [](const auto& box) { return box->IsIdle(); });
}

void CUIMsgBoxMgr::WebLoginErrorTexts(int code, int& line1, int& line2) {
    struct Row {
        int code, line1, line2;
    };
    static constexpr Row kRows[] = {
        {-1, 20001, 0},    {-2, 20002, 0},      {-3, 20009, 0},     {-4, 20027, 20028}, {-5, 20035, 20015},
        {-6, 20024, 0},    {-23, 57, 0},        {-24, 1905306, 0},  {-30, 20012, 0},    {-31, 20011, 0},
        {-50, 20021, 0},   {-51, 20019, 0},     {-52, 20020, 0},    {-101, 8000001, 0}, {-203, 20018, 0},
        {-301, 20025, 20026}, {-1000, 20008, 0}, {-1001, 20022, 0}, {-1002, 20023, 0},
    };
    // Both are cleared first, so a code outside the table comes back as 0 and 0. Code -4 gives
    // 20027 and 20028, code -6 gives 20024 and no second line.
    line1 = 0;
    line2 = 0;
    for (const Row& row : kRows) {
        if (row.code != code) continue;
        line1 = row.line1;
        line2 = row.line2;
        return;
    }
}

CUIMsgBox* CUIMsgBoxMgr::ShowWebLoginError(int code) {
    int text1 = 0, text2 = 0;
    WebLoginErrorTexts(code, text1, text2);
    std::string line1;
    if (text1) {
        line1 = BoxTextOf(text1);
    } else {
        char formatted[512];
        // A code outside the table, such as -7, shows text 20005 followed by "(-7)". This line is
        // never empty, so null is returned just when a listed text cannot be found.
        std::snprintf(formatted, sizeof formatted, "%s(%d)", BoxTextOf(20005).c_str(), code);
        line1 = formatted;
    }
    if (line1.empty()) return nullptr;
    CUIMsgBox* box = Append(std::make_unique<CUIMsgBox>(this, CUIBase::kInnerWindowId, 73, 0, 0, 0, 0, 0, 0, true,
                                                        false, 0.0f, false, 0));
    box->SetMessage(line1, 13);
    box->Activate();
    if (text2) box->SetMessage(BoxTextOf(text2), 13);
    box->PlaceUpperQuarter();
    // Sets the box 100 pixels below the upper quarter: on a screen 768 high, a box 68 high goes
    // from 192 - 34 = 158 to 258.
    box->MoveTo(box->GetX(), box->GetY() + 100, 'r');
    return box;
}

int CUIMsgBoxMgr::ConnectionErrorText(int detail) {
    switch (detail) {
        case 1: return 1700017;
        case 2: case 5652: return 1700018;
        case 10: return 1700020;
        case 12: return 1700021;
        case 16: case 21: return 1700022;
        case 17: return 1700023;
        case 19: return 1700024;
        case 26: return 1700026;
        // Details not listed, including the -1 that stands for no detail, share this text.
        default: return 1700019;
    }
}

void CUIMsgBoxMgr::AddConnectionErrorText(int code, int detail, CUIMsgBox* box) {
    if (!box) return;
    if (code == 0xD101 || code == 0xD110) {
        char suffix[64];
        // The codes appear in decimal: 0xD101 with detail 10 adds " [53505 - 10]" to text 1700020.
        std::snprintf(suffix, sizeof suffix, " [%d - %d]", code, detail);
        box->SetMessage(BoxTextOf(ConnectionErrorText(detail)) + suffix, 13);
    }
    box->SetMessage(BoxTextOf(1700025), 13);
}

// Does not check for an existing block or a box of the same identity, and leaves adding the text
// and activating to the caller. The identity is stored as the two owner values, from which
// GetIdentity rebuilds it.
CUICriticalMsgBox* CUIMsgBoxMgr::CreateCriticalBox(const NuvorID2& identity) {
    auto box = std::make_unique<CUICriticalMsgBox>(this, CUIBase::kInnerWindowId, CUICriticalMsgBox::kKind,
                                                   int(identity.type), int(identity.id), 400, 100, 100, 100, true,
                                                   false, 0.0f);
    CUICriticalMsgBox* created = box.get();
    Append(std::move(box));
    m_blocking = true;
    return created;
}

void CUIMsgBoxMgr::ShowCriticalError(const CriticalError& error) {
    // The first blocking box wins: while one has set the flag, be it a critical error or a server
    // notice, further errors are not shown.
    if (m_blocking) return;
    for (const auto& box : m_boxes)
        if (box->GetIdentity() == error.key) return;
    CUICriticalMsgBox* box = CreateCriticalBox(error.key);
    const uint32_t code = error.key.id;
    // A category of 1 or more decides the text by itself and the code is not shown; at 0 or below,
    // the code picks the text.
    if (error.category >= 1) {
        if (error.category <= 2) box->SetMessage(BoxTextOf(1900025), 13);
    } else if (code == 0xD110 || code == 0xD101) {
        AddConnectionErrorText(int(code), error.detail, box);
    } else {
        std::string first;
        if (code >= 3000 && code <= 3999) {
            first = "gate server connect failded";
        } else if (code >= 10000 && code <= 10999) {
            // These two lines stand on their own: first stays empty, so the line added below holds
            // just the number.
            box->SetMessage(BoxTextOf(1700009), 13);
            box->SetMessage(BoxTextOf(1700010), 13);
        } else {
            DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance();
            const bool gate = frames && frames->GetCurrentFrameId() == DOCFRAME_GATE;
            // Text 97 needs both a chosen server of kind 1 and the gate frame as the current one;
            // in all other cases it is text 1.
            first = BoxTextOf(ClientLoginInfo.ChosenServer.kind == 1 && gate ? 97 : 1);
        }
        char number[32];
        std::snprintf(number, sizeof number, "   %d", int(code));
        box->SetMessage(first + number, 13);
    }
    box->Activate();
}
