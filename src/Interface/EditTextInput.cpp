/*
 * Ties each text input to a child edit window and routes the windows' messages through one shared
 * procedure. The constructor creates the window, puts EditInputWndProc in front of the edit class
 * and joins the pool; the procedure then finds the input by its window handle, handles the keys
 * the game wants and sends the rest through PassOn. Enter and Tab raise flags for the owning
 * window to read. The pool remembers which input began typing last, while the platform holds the
 * real keyboard focus, so code that ends an input often has to update both.
 */
#include "Interface/EditTextInput.h"

#include "Frame/DocFrameManager.h"
#include "Interface/EditControl.h"
#include "Interface/InputDeviceClass.h"
#include "Interface/InputLanguage.h"
#include "Interface/InputServices.h"
#include "Interface/UIBase.h"
#include "Interface/UIIMEManager.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "app/base/BugReport.h"
#include "platform/CodePage.h"
#include "platform/DebugOutput.h"
#include "platform/EditWindow.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/Window.h"
#include "utility/SecretText.h"

#include <cstdio>
#include <cstring>

namespace {

// Control ids of the edit windows, the first is 1.
int g_nextChildId = 0;

constexpr int kChatWindowManagerId = 2;

// The font every edit window measures with until its control gives its own.
const plat::EditMetrics* DefaultEditMetrics(int fontIndex) { return EditControlClass::MetricsOf(fontIndex); }

CUIChatWindow2* MainChatWindow() {
    CUIMgr* ui = CUIMgr::GetInstance();
    if (!ui) return nullptr;
    // Null when no window has this id or when it is of another type, so callers must test the
    // result before using it.
    auto* chat = dynamic_cast<CUIChatWindow2Mgr*>(ui->FindWindowById(kChatWindowManagerId));
    return chat ? chat->GetMainChatWindow() : nullptr;
}

void ReportCreationFailure() {
    plat::ShowMessageBox("Please visit our homepage and contact us via email if you have any questions.",
                         "EditTextInput Window Creation Failed", plat::MB_OK);
    SendBugReport(0, "EditTextInput Window Creation Failed", "EditTextInput Error");
    plat::ExitProcess(1);
}

// Copies at most size - 1 bytes of the text, cut on a character boundary.
void CopyWhole(char* out, size_t size, const char* text) {
    // Keeps one byte for the terminator and drops a double-byte character that would be split at
    // the limit. size must be at least 1, since size - 1 would wrap.
    const size_t n = plat::CharBoundaryPrefix(plat::MainWindow::Translator().CodePage(), text, size - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
}

}  // namespace

EditTextInputClass::EditTextInputClass(int x, int y, int width, int height, int maxLength, int fontIndex,
                                       uint32_t style)
    : m_x(x), m_y(y), m_windowWidth(width), m_windowHeight(height), m_width(width), m_height(height),
      m_maxLength(maxLength), m_style(style) {
    CreateEditWindow(fontIndex);
    // An input without a window joins as well; FindByHwnd refuses a null handle, so no message is
    // ever matched to it.
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->Add(this);
    m_enterPressed = m_tabPressed = m_numericOnly = m_pressed = m_composing = false;
    m_active = false;
    m_enabled = true;
    ClearText();
    m_multiLine = (style & plat::ES_MULTILINE) != 0;
}

void EditTextInputClass::CreateEditWindow(int fontIndex) {
    m_childId = ++g_nextChildId;
    m_hwnd = plat::CreateEditWindow(m_style | plat::WS_CHILD | plat::WS_VISIBLE, 0, kHiddenOffsetY, m_windowWidth,
                                    m_windowHeight, m_childId);
    if (!m_hwnd) {
        // The close destroys the main window before the frame that saw it has run out: a window laid
        // out in that frame (a set-file answer's chat boxes) finds no parent. The client is ending; the
        // input stays without its window rather than ending the client with an error box and code 1.
        if (!plat::MainWindow::Exists()) return;
        ReportCreationFailure();
        return;
    }
    // WM_SETFONT carries a pointer to the metrics here, not a font handle, so the window measures
    // text with the fonts the game draws with.
    plat::SendWindowMessage(m_hwnd, plat::WM_SETFONT, reinterpret_cast<uintptr_t>(DefaultEditMetrics(fontIndex)), 0);
    plat::SetWindowText(m_hwnd, "");
    // The old procedure must be kept: PassOn calls it for whatever the shared procedure does not
    // handle itself.
    m_prevWndProc = plat::SetWindowProcedure(m_hwnd, &EditInputWndProc);
    // Straight to the edit class: the shared procedure would not find this input in the pool yet
    // and the limit would be lost.
    plat::CallWindowProcedure(m_prevWndProc, m_hwnd, plat::EM_LIMITTEXT, uintptr_t(m_maxLength), 0);
}

// The order matters. The keyboard leaves while the input is still in the pool, so WM_KILLFOCUS can
// complete a composition through its old procedure. Only then is it removed, and the window is
// destroyed last, when its messages find no input and go to the default procedure.
EditTextInputClass::~EditTextInputClass() {
    EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
    if (pool) pool->EndAllInputs();
    // EndAllInputs has already done this; the call counts when there is no pool.
    plat::SetKeyboardFocus(plat::MainWindow::Handle());
    if (pool) pool->Remove(this);
    WipeMirror();
    if (m_hwnd) plat::DestroyChildWindow(m_hwnd);
}

void EditTextInputClass::WipeMirror() {
    // A terminator alone would leave a password's other bytes in memory, so the whole mirror is
    // overwritten.
    if (m_style & plat::ES_PASSWORD) WipeBytes(m_mirror, sizeof m_mirror);
    else m_mirror[0] = '\0';
}

void EditTextInputClass::OnKey(int key) {
    if (key == K_TAB) {
        m_tabPressed = true;
    } else if (key == K_ENTER) {
        m_enterPressed = true;
        // Enter gives the keyboard back at once while m_active stays set, so HasFocus turns false
        // before EndInput is called. Tab leaves the keyboard where it is.
        plat::SetKeyboardFocus(plat::MainWindow::Handle());
    } else {
        return;
    }
    // The owning window answers the flag in its update (the next box takes the focus, the line is
    // read): keys typed after it wait for that frame, so they reach the box they were meant for.
    plat::EndMessagePass();
}

bool EditTextInputClass::BeginInput() {
    // A disabled input changes nothing and answers false.
    if (!m_enabled) return false;
    m_enterPressed = m_tabPressed = false;
    m_active = true;
    plat::SetKeyboardFocus(m_hwnd);
    // Ends the input that was typing before, unless it is this one.
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->SetFocused(this);
    // A start of -1 drops the selection, so the next character does not replace the text.
    plat::SendWindowMessage(m_hwnd, plat::EM_SETSEL, uintptr_t(intptr_t(-1)), 0);
    return true;
}

// Only clears the flags; the keyboard stays where it is, and callers such as ReleaseFocus move it
// themselves.
void EditTextInputClass::EndInput() {
    if (!m_enabled) return;
    m_active = false;
    m_enterPressed = m_tabPressed = false;
}

void EditTextInputClass::SetEnabled(bool enabled) {
    // EndInput does nothing once m_enabled is false, so it has to run before the flag changes.
    if (!enabled) EndInput();
    m_enabled = enabled;
}

// Both tests are needed: m_active stays set after Enter although the keyboard is gone, and a
// missing window must not match a null focus.
bool EditTextInputClass::HasFocus() const { return m_active && m_hwnd && plat::GetKeyboardFocus() == m_hwnd; }

int EditTextInputClass::GetText(char* buffer) const {
    if (!buffer) return 0;
    // The buffer must hold kTextSize bytes, because that size is passed whatever the caller has.
    return plat::GetWindowText(m_hwnd, buffer, kTextSize);
}

void EditTextInputClass::SetText(const char* text) {
    char kept[kTextSize];
    // The text is copied before anything is cleared, so a caller may even pass the mirror itself.
    // Null counts as empty text.
    CopyWhole(kept, sizeof kept, text ? text : "");
    plat::SetWindowText(m_hwnd, kept);
    // Wiped before the copy: a shorter password would otherwise leave the end of a longer one
    // behind its terminator.
    WipeMirror();
    std::memcpy(m_mirror, kept, std::strlen(kept) + 1);
    if (m_style & plat::ES_PASSWORD) WipeBytes(kept, sizeof kept);
    plat::SendWindowMessage(m_hwnd, plat::EM_SETSEL, 0, -1);
    const int chars = plat::GetEditModel(m_hwnd) ? plat::GetEditModel(m_hwnd)->CharCount() : 0;
    // Asks for the place of the last character, index chars - 1, or 0 for an empty text. The caret
    // is left alone if there is no such place (-1) or if its x is negative.
    const intptr_t pos = plat::SendWindowMessage(m_hwnd, plat::EM_POSFROMCHAR, uintptr_t(chars > 0 ? chars - 1 : 0), 0);
    if (pos != -1 && plat::LowWordSigned(pos) >= 0) plat::SendWindowMessage(m_hwnd, plat::WM_USER + 1, 0, pos);
}

void EditTextInputClass::ClearText() {
    plat::SetWindowText(m_hwnd, "");
    WipeMirror();
    // An Enter or Tab not yet read is lost with the text, so owners must read the flags before
    // they clear.
    m_enterPressed = m_tabPressed = false;
}

void EditTextInputClass::MoveCaretToEnd() {
    char text[kTextSize];
    GetText(text);
    const plat::EditModel* model = plat::GetEditModel(m_hwnd);
    // EM_SETSEL counts characters, so the end comes from the model; strlen would give too much for
    // double-byte text.
    const int end = model ? model->CharCount() : 0;
    plat::SendWindowMessage(m_hwnd, plat::EM_SETSEL, uintptr_t(end), end);
    // A password's or a code's length is about the secret: it is not written.
    const bool secret = (m_style & plat::ES_PASSWORD) || (model && model->IsSecret());
    if (!secret) {
        char line[32];
        std::snprintf(line, sizeof line, "length : %d\n", int(std::strlen(text)));
        plat::DebugOutput(line);
    }
    if (secret) WipeBytes(text, sizeof text);
}

int EditTextInputClass::GetLineCount() const {
    return int(plat::SendWindowMessage(m_hwnd, plat::EM_GETLINECOUNT, 0, 0));
}

void EditTextInputClass::SetRect(int x, int y, int width, int height) {
    m_x = x;
    m_y = y;
    m_width = m_windowWidth = width;
    m_height = m_windowHeight = height;
    // m_x and m_y say where the game draws the input. The edit window sits kHiddenOffsetY away
    // from there, so its own coordinates must not be used for hit tests.
    plat::MoveChildWindow(m_hwnd, x, y + kHiddenOffsetY, width, height);
}

bool EditTextInputClass::IsCursorInside() const {
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input) return false;
    // The 64-bit sums keep m_x + m_width from overflowing. The right and bottom edges lie outside,
    // so two inputs side by side never both match.
    const int64_t cx = input->m_MouseX, cy = input->m_MouseY;
    return cx >= m_x && cx < int64_t(m_x) + m_width && cy >= m_y && cy < int64_t(m_y) + m_height;
}

bool EditTextInputClass::PressInside() {
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    // Only remembers the press. A click needs ReleaseInside as well, and false lets the press go
    // on to others.
    if (input && input->m_LButton && IsCursorInside()) m_pressed = true;
    return false;
}

bool EditTextInputClass::ReleaseInside() {
    if (!m_pressed) return false;
    // Cleared before the position test, so a press that ends outside is forgotten and cannot pair
    // with a later release.
    m_pressed = false;
    if (!IsCursorInside()) return false;
    BeginInput();
    return true;
}

bool EditTextInputClass::ClickToFocus() {
    if (!IsCursorInside()) return false;
    PressInside();
    // BeginInput comes first because it resets the selection; MoveCaretToEnd then sets the caret.
    BeginInput();
    MoveCaretToEnd();
    return true;
}

// ---- the pool ----

EditTextInputPoolClass::~EditTextInputPoolClass() {
    while (!m_inputs.empty()) delete m_inputs.front();
}

// Null and inputs already listed are refused. Remove erases one entry only, so a duplicate would
// leave a pointer to a destroyed input.
bool EditTextInputPoolClass::Add(EditTextInputClass* input) {
    if (!input) return false;
    for (EditTextInputClass* listed : m_inputs)
        if (listed == input) return false;
    m_inputs.push_back(input);
    return true;
}

bool EditTextInputPoolClass::Remove(EditTextInputClass* input) {
    // These pointers are cleared before the list is searched, so none of them outlives the input
    // even if it was never listed.
    if (m_mainChatInput == input) m_mainChatInput = nullptr;
    if (m_focused == input) m_focused = nullptr;
    if (m_typingAtCheck == input) m_typingAtCheck = nullptr;
    for (auto it = m_inputs.begin(); it != m_inputs.end(); ++it) {
        if (*it == input) {
            m_inputs.erase(it);
            return true;
        }
    }
    return false;
}

void EditTextInputPoolClass::SetFocused(EditTextInputClass* input) {
    bool listed = false;
    for (EditTextInputClass* i : m_inputs) listed |= i == input;
    if (!listed) return;
    // Only the old input's flags change here; BeginInput has already moved the keyboard.
    if (m_focused && m_focused != input) m_focused->EndInput();
    m_focused = input;
}

void EditTextInputPoolClass::EndAllInputs() {
    for (EditTextInputClass* input : m_inputs) input->EndInput();
    m_focused = nullptr;
    plat::SetKeyboardFocus(plat::MainWindow::Handle());
}

void EditTextInputPoolClass::ReleaseFocus(EditTextInputClass* input) {
    if (!input) return;
    input->EndInput();
    if (m_focused == input) m_focused = nullptr;
    // Moves the keyboard only if this input still has it, so another input that has taken it keeps
    // it.
    if (input->GetHwnd() && plat::GetKeyboardFocus() == input->GetHwnd())
        plat::SetKeyboardFocus(plat::MainWindow::Handle());
}

void EditTextInputPoolClass::ReleaseFocusOf(CUIBase& window) {
    // Goes by the real keyboard focus and not by m_focused, which can still name an input after
    // Enter gave the keyboard back.
    EditTextInputClass* typing = FindByHwnd(plat::GetKeyboardFocus());
    if (!typing) return;
    bool owned = window.FindEditBoxId(typing->GetHwnd()) >= 0;
    // Climbs the owners' parents, so releasing a window also frees an input inside one of its
    // inner windows.
    for (const CUIBase* owner = typing->GetOwner(); owner && !owned; owner = owner->GetParent()) owned = owner == &window;
    if (owned) ReleaseFocus(typing);
}

// Works over two calls: the first notes the typing input and clears the m_shown marks, and the
// next takes the keyboard away if the same input is still typing and its mark was not set in
// between.
void EditTextInputPoolClass::ReleaseUnshownFocus() {
    EditTextInputClass* typing = FindByHwnd(plat::GetKeyboardFocus());
    // One whole frame of grace: a box focused as its window opens is drawn after this call.
    if (typing && typing == m_typingAtCheck && !typing->m_shown) {
        ReleaseFocus(typing);
        typing = nullptr;
    }
    m_typingAtCheck = typing;
    for (EditTextInputClass* input : m_inputs) input->m_shown = false;
}

bool EditTextInputPoolClass::PressInputsUnderCursor() {
    for (EditTextInputClass* input : m_inputs) input->PressInside();
    return false;
}

EditTextInputClass* EditTextInputPoolClass::FindByHwnd(plat::WindowHandle hwnd) const {
    // Inputs that failed to get a window hold a null handle and would match otherwise.
    if (!hwnd) return nullptr;
    for (EditTextInputClass* input : m_inputs)
        if (input->GetHwnd() == hwnd) return input;
    return nullptr;
}

void EditTextInputPoolClass::ForwardKey(plat::WindowHandle hwnd, int key) {
    EditTextInputClass* input = FindByHwnd(hwnd);
    if (!input) return;
    // The flags are raised before the chat handles its line. Only the main chat's input is
    // processed right here; others wait for their owner's update.
    input->OnKey(key);
    if (!DocFrameManagerClass2::GetInstance()) return;
    CUIChatWindow2* chat = MainChatWindow();
    if (chat && chat->HasInput() && chat->Input().GetHwnd() == hwnd) chat->ProcessEditText();
}

plat::WindowProcedure EditTextInputPoolClass::FindPrevWndProc(plat::WindowHandle hwnd) const {
    EditTextInputClass* input = FindByHwnd(hwnd);
    // Null for a window not in the pool, which is why PassOn looks the input up first.
    return input ? input->GetPrevWndProc() : nullptr;
}

bool EditTextInputPoolClass::IsNumericInput(plat::WindowHandle hwnd) const {
    EditTextInputClass* input = FindByHwnd(hwnd);
    return input && input->m_numericOnly;
}

bool EditTextInputPoolClass::IsMultiLineInput(plat::WindowHandle hwnd) const {
    EditTextInputClass* input = FindByHwnd(hwnd);
    return input && input->m_multiLine;
}

bool EditTextInputPoolClass::IsMultiLineFull(plat::WindowHandle hwnd) const {
    EditTextInputClass* input = FindByHwnd(hwnd);
    // Seven lines count as full: Enter is refused then, while other characters still go in.
    return input && input->m_multiLine && input->GetLineCount() > 6;
}

void EditTextInputPoolClass::SetComposing(plat::WindowHandle hwnd, bool composing) {
    if (EditTextInputClass* input = FindByHwnd(hwnd)) input->m_composing = composing;
}

bool EditTextInputPoolClass::HandToChatOwner(EditTextInputClass* input, int key) {
    if (!input) return false;
    CUIBase* owner = input->GetOwner();
    if (!owner) return false;
    const int id = owner->GetId();
    // An inner window takes the key only if its parent is the chat window manager. False tells the
    // caller that no owner took the key.
    const bool takes = id == 241 || id == 337 ||
                       (id == CUIBase::kInnerWindowId && owner->GetParent() &&
                        owner->GetParent()->GetId() == kChatWindowManagerId);
    if (!takes) return false;
    return owner->OnEditControlKey(key);
}

bool EditTextInputPoolClass::OnChatBackslash(plat::WindowHandle hwnd) { return HandToChatOwner(FindByHwnd(hwnd), '\\'); }

bool EditTextInputPoolClass::OnChatSpace(plat::WindowHandle hwnd) { return HandToChatOwner(FindByHwnd(hwnd), ' '); }

bool EditTextInputPoolClass::HandKeyToOwner(int key) { return HandToChatOwner(m_mainChatInput, key); }

// ---- the shared window procedure ----

namespace {

// Where a message goes once the input's own steps are done.
intptr_t PassOn(EditTextInputPoolClass& pool, plat::WindowHandle hwnd, uint32_t message, uintptr_t wParam,
                intptr_t lParam) {
    // Comes before the routing, so a full multi-line input's edit class never sees the Enter.
    if (wParam == 13 && pool.IsMultiLineFull(hwnd)) return 0;
    if (wParam == 18) return plat::DefWindowProcedure(hwnd, message, wParam, lParam);
    // A window that is not in the pool, such as one still being created or already removed, has no
    // old procedure to call.
    if (!pool.FindByHwnd(hwnd)) return plat::DefWindowProcedure(hwnd, message, wParam, lParam);
    return plat::CallWindowProcedure(pool.FindPrevWndProc(hwnd), hwnd, message, wParam, lParam);
}

EditControlClass* MainChatEditControl() {
    CUIChatWindow2* chat = MainChatWindow();
    // Null also when the chat's input is not an EditControlClass, since only that type keeps
    // links.
    return chat && chat->HasInput() ? dynamic_cast<EditControlClass*>(&chat->Input()) : nullptr;
}

}  // namespace

intptr_t EditInputWndProc(plat::WindowHandle hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
    // While any of the three is missing, a message is answered with 0 and does not even reach the
    // edit class.
    if (!pool || !InputDeviceClass::GetInstance() || !KeyboardManagerClass::GetInstance()) return 0;
    switch (message) {
    // A composition in progress is completed into the input that loses the keyboard.
    case plat::WM_KILLFOCUS: plat::MainWindow::CompleteComposition(hwnd); break;
    case plat::WM_INPUTLANGCHANGE: OnInputLangChange(hwnd, uint32_t(lParam)); break;
    // Undo and clear would change the text without passing OnLinkKey, and the link ranges would no
    // longer fit. EM_CANUNDO answers 0, meaning there is nothing to undo.
    case plat::EM_CANUNDO:
    case plat::EM_UNDO:
    case plat::WM_CLEAR:
    case plat::WM_UNDO: return 0;
    case plat::WM_KEYDOWN:
    case plat::WM_SYSKEYDOWN: {
        // Enter is text in a multi-line input: it skips the link and owner steps and goes on to
        // the edit.
        if (wParam == plat::VK_RETURN && pool->IsMultiLineInput(hwnd)) break;
        CUIMgr* ui = CUIMgr::GetInstance();
        if (ui && ui->IsWindowOpen(kChatWindowManagerId)) {
            // Only the chat line's own keys move its links.
            EditControlClass* chat = MainChatEditControl();
            // The links must see the key before the edit does, as they work from the text before
            // the change. True means the text is already rewritten, so the key stops here.
            if (chat && chat->GetHwnd() == hwnd && chat->OnLinkKey(int(wParam), false)) return 0;
        }
        if (wParam == plat::VK_RETURN && ui) ui->OnEditEnter(hwnd);
        if (wParam == plat::VK_RETURN || wParam == plat::VK_ESCAPE || wParam == plat::VK_TAB)
            pool->ForwardKey(hwnd, KeyboardManagerClass::ScanCodeToKey(lParam));
        // Escape is forwarded above and still goes on to the edit class; Enter and Tab end here.
        if (wParam == plat::VK_RETURN || wParam == plat::VK_TAB) return 0;
        break;
    }
    case plat::WM_KEYUP:
    case plat::WM_SYSKEYUP: {
        CUIIMEManager* ime = CUIIMEManager::GetInstance();
        EditTextInputClass* chatInput = pool->GetCurrentInput();
        // While the candidate list is open, Up and Down must not also page through the chat
        // history.
        if (!(ime && ime->IsCandidateOpen()) && chatInput && chatInput->IsActive()) {
            if (CUIChatWindow2* chat = MainChatWindow()) {
                if (wParam == plat::VK_UP) chat->HistoryPrev();
                else if (wParam == plat::VK_DOWN) chat->HistoryNext();
            }
        }
        if (wParam == plat::VK_SPACE && chatInput && chatInput->GetHwnd() == hwnd && chatInput->IsActive()) {
            // The game keyboard reads this release in the frame's update, where a slash command's
            // name ends ("/w tamsin "): the keys typed after it wait for that frame, or the name
            // would take the letters typed after it.
            char line[EditTextInputClass::kTextSize];
            if (chatInput->GetText(line) > 0 && line[0] == '/') plat::EndMessagePass();
        }
        if (wParam == plat::VK_RETURN && pool->IsMultiLineInput(hwnd)) break;
        if (wParam == plat::VK_RETURN || wParam == plat::VK_TAB) return 0;
        break;
    }
    case plat::WM_CHAR:
        if (pool->IsNumericInput(hwnd)) {
            // A numeric input takes only digits and Backspace (8); other characters end here.
            if ((wParam >= '0' && wParam <= '9') || wParam == 8) break;
            return 0;
        }
        // A plain character means the composition is over, so the caret gets its normal colour
        // back.
        pool->SetComposing(hwnd, false);
        if (wParam == 13 && !pool->IsMultiLineInput(hwnd)) return 0;
        if (wParam == 9) return 0;
        break;
    case plat::WM_IME_COMPOSITION:
        if (uint32_t(lParam) & plat::GCS_RESULTSTR) {
            // Runs before PassOn puts the result into the text, because the links move by the
            // selection from before the insertion.
            if (EditControlClass* chat = MainChatEditControl(); chat && chat->GetHwnd() == hwnd) chat->ReplayPendingLinkKey();
        }
        pool->SetComposing(hwnd, true);
        if (uint32_t(lParam) & plat::GCS_RESULTSTR) {
            // The result reaches the edit as its characters would: typing ends the composing state.
            const intptr_t answer = PassOn(*pool, hwnd, message, wParam, lParam);
            pool->SetComposing(hwnd, false);
            return answer;
        }
        break;
    case plat::WM_MOUSEWHEEL:
        // Whole notches only: a delta of -240 gives -2, and less than one notch gives 0. The
        // message also goes on to PassOn.
        if (DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance())
            frames->OnMouseWheel(plat::HighWordSigned(intptr_t(wParam)) / plat::WHEEL_DELTA);
        break;
    // Sent by SetText with x in the low word and y in the high word; both are read as signed, so
    // positions left of or above the window survive.
    case plat::WM_USER + 1: plat::SetCaretPos(plat::LowWordSigned(lParam), plat::HighWordSigned(lParam)); break;
    default: break;
    }
    return PassOn(*pool, hwnd, message, wParam, lParam);
}
