/*
 * Implements a text box as a model without a window, then a small set of child windows that carry
 * such models and answer window messages. Messages reach a child through its procedure;
 * EditClassProcedure translates them into EditModel calls, and a replaced procedure can pass them
 * on with CallWindowProcedure. The model keeps anchor and caret as byte offsets into code-page
 * text, while its message-facing methods count characters, so the two conversions between them run
 * through everything. Text changes go through SetTextBytes, which wipes password text and marks
 * the line layout for rebuilding on next use. The children, the focus and a fallback clipboard
 * live in one shared state with no lock.
 */
#include "platform/EditWindow.h"

#include "platform/CodePage.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace plat {

// ---- the edit model ----

EditModel::EditModel(uint32_t style, int codePage) : m_style(style), m_codePage(codePage) {
    // A password never moves in memory, so wiping it reaches every copy.
    if (IsPassword()) m_text.reserve(size_t(m_limit) + 1);
}

// Setting an empty text runs the password wipe before the buffer is released.
EditModel::~EditModel() { SetTextBytes({}); }

// Takes its argument by value because a password's copy is wiped here too; callers move their
// string in so that no second copy stays behind. Anchor and caret are left alone, so the caller
// must set them to fit the new text.
void EditModel::SetTextBytes(std::string bytes) {
    if (IsPassword()) {
        // Wipe the old text in place (the whole allocation), then copy into the same buffer.
        const size_t keep = m_text.capacity();
        // Growing to the full capacity does not reallocate, and makes bytes left beyond the
        // present end reachable for the wipe.
        m_text.resize(keep);
        explicit_bzero(m_text.data(), m_text.size());
        if (bytes.size() <= keep) {
            m_text.assign(bytes);
        } else {
            // The old buffer is already zeroed here, so it can be let go for a larger one.
            m_text = std::string();
            m_text.reserve(bytes.size() + 1);
            m_text.assign(bytes);
        }
        explicit_bzero(bytes.data(), bytes.size());
    } else {
        m_text = std::move(bytes);
    }
    m_layoutDirty = true;
}

// Turning the style on moves the text into a buffer sized for the limit and wipes the old one;
// turning it off only clears the style bit.
void EditModel::SetPassword(bool on) {
    if (on == IsPassword()) return;
    if (!on) {
        m_style &= ~uint32_t(ES_PASSWORD);
        return;
    }
    m_style |= ES_PASSWORD;
    std::string text;
    text.reserve(size_t(std::max(m_limit, int(m_text.size()))) + 1);
    text.assign(m_text);
    // The old buffer held the text before it was a password: wipe it too.
    explicit_bzero(m_text.data(), m_text.size());
    m_text.swap(text);
    m_layoutDirty = true;
}

void EditModel::SetLimit(int bytes) {
    // Zero or less selects the default limit. Text already longer than a new limit is not cut; the
    // limit acts on later input.
    m_limit = bytes > 0 ? bytes : kDefaultLimit;
    if (IsPassword() && m_text.capacity() < size_t(m_limit) + 1) {
        std::string grown;
        grown.reserve(size_t(m_limit) + 1);
        grown.assign(m_text);
        SetTextBytes(std::move(grown));
    }
}

// Bytes taken by the character at this offset. A lead byte at the very end counts as one, so a
// step never passes the end, and offsets out of range give 1 so that loops still advance.
int EditModel::CharStep(int byte) const {
    if (byte < 0 || byte >= int(m_text.size())) return 1;
    if (IsLeadByte(m_codePage, uint8_t(m_text[size_t(byte)])) && byte + 1 < int(m_text.size())) return 2;
    return 1;
}

// Walks from the start, because in a double-byte code page a byte seen alone does not tell whether
// it is a trail byte. With a one-byte character followed by a two-byte one, offset 3 gives 1.
int EditModel::PrevCharStart(int byte) const {
    int pos = 0, prev = 0;
    while (pos < byte && pos < int(m_text.size())) {
        prev = pos;
        pos += CharStep(pos);
    }
    return prev;
}

// For one single-byte, one double-byte and one more single-byte character, character 2 is byte 3.
// Counts past the end give the text's length.
int EditModel::ByteFromChar(int chars) const {
    int pos = 0;
    for (int c = 0; c < chars && pos < int(m_text.size()); ++c) pos += CharStep(pos);
    return std::min(pos, int(m_text.size()));
}

// The reverse of ByteFromChar; an offset in the middle of a two-byte character counts that
// character as passed.
int EditModel::CharFromByte(int bytes) const {
    int pos = 0, c = 0;
    while (pos < bytes && pos < int(m_text.size())) {
        pos += CharStep(pos);
        ++c;
    }
    return c;
}

void EditModel::SetText(std::string_view bytes) {
    std::string text(bytes.substr(0, bytes.find('\0')));
    if (int(text.size()) > m_limit) {
        // Cuts between characters, so that no lone lead byte is left at the end.
        const size_t keep = CharBoundaryPrefix(m_codePage, text, size_t(m_limit));
        // The resize below only shortens the string and would leave the cut tail of a password in
        // memory.
        if (IsPassword()) explicit_bzero(text.data() + keep, text.size() - keep);
        text.resize(keep);
    }
    SetTextBytes(std::move(text));
    m_anchor = m_caret = 0;
    // A lead byte typed before the text was replaced must not pair up with the next character.
    m_pendingLead = -1;
}

void EditModel::Clear() { SetText({}); }

void EditModel::GetSelection(int& start, int& end) const {
    const int a = std::min(m_anchor, m_caret), b = std::max(m_anchor, m_caret);
    start = CharFromByte(a);
    end = CharFromByte(b);
}

// A negative start drops the selection at the caret, and a negative end means the end of the text,
// so (0, -1) selects all. A start beyond end is kept that way round: the caret is then in front of
// the anchor, and readers sort the two.
void EditModel::SetSelection(int start, int end) {
    if (start < 0) {
        m_anchor = m_caret;
        return;
    }
    const int count = CharCount();
    if (end < 0 || end > count) end = count;
    if (start > count) start = count;
    m_anchor = ByteFromChar(start);
    m_caret = ByteFromChar(end);
}

// Password text is measured as one star a character, so the metrics are not given the text itself.
// Without metrics a byte, or a star, counts as one unit.
int EditModel::WidthOf(int from, int to) const {
    if (to <= from) return 0;
    if (IsPassword()) {
        const int stars = CharFromByte(to) - CharFromByte(from);
        const std::string shown(size_t(stars), '*');
        return m_metrics ? m_metrics->Width(shown) : stars;
    }
    const std::string_view part(m_text.data() + from, size_t(to - from));
    return m_metrics ? m_metrics->Width(part) : int(part.size());
}

// Splits the text into lines of byte offsets, with the break characters outside the line's end.
// There is at least one line even for empty text, and text ending in a break gets an empty last
// line; the methods that index m_lines depend on this.
void EditModel::Layout() const {
    if (!m_layoutDirty) return;
    m_lines.clear();
    const int size = int(m_text.size());
    if (!IsMultiLine()) {
        m_lines.push_back({0, size});
        m_layoutDirty = false;
        return;
    }
    const bool wrap = m_metrics && m_width > 0;
    int start = 0, pos = 0, lastSpace = -1;
    while (pos < size) {
        const char c = m_text[size_t(pos)];
        if (c == '\r' || c == '\n') {
            m_lines.push_back({start, pos});
            // A CR LF pair is one break; a lone CR or LF is one as well.
            pos += (c == '\r' && pos + 1 < size && m_text[size_t(pos) + 1] == '\n') ? 2 : 1;
            start = pos;
            lastSpace = -1;
            continue;
        }
        const int step = CharStep(pos);
        // Requiring pos > start puts at least one character on each line. Without it, a character
        // wider than the box would break at its own start for ever.
        if (wrap && pos > start && WidthOf(start, pos + step) > m_width) {
            // Break after the last space of the line, else before this character.
            const int breakAt = lastSpace > start ? lastSpace : pos;
            m_lines.push_back({start, breakAt});
            start = breakAt;
            pos = breakAt;
            lastSpace = -1;
            continue;
        }
        // One past the blank, so the blank stays on the line it ends. At 10 units a character and
        // a width of 50, "abc defg" overflows at "e" and breaks at offset 4, into "abc " and
        // "defg".
        if (c == ' ') lastSpace = pos + 1;
        pos += step;
    }
    m_lines.push_back({start, size});
    m_layoutDirty = false;
}

int EditModel::LineCount() const {
    Layout();
    return int(m_lines.size());
}

int EditModel::LineIndex(int line) const {
    Layout();
    if (line < 0 || line >= int(m_lines.size())) return -1;
    return CharFromByte(m_lines[size_t(line)].start);
}

// The last line that starts at or before the position. At a soft wrap that is the lower line; at a
// line break it is the line being ended.
int EditModel::LineFromChar(int chars) const {
    Layout();
    const int byte = ByteFromChar(chars);
    int line = 0;
    for (int i = 0; i < int(m_lines.size()); ++i)
        if (m_lines[size_t(i)].start <= byte) line = i;
    return line;
}

void EditModel::PosFromChar(int chars, int& x, int& y) const {
    Layout();
    const int line = LineFromChar(chars);
    const Line& l = m_lines[size_t(line)];
    // A position between CR and LF lies beyond the line's end and is shown at that end.
    const int byte = std::min(ByteFromChar(chars), l.end);
    x = WidthOf(l.start, byte);
    y = line * (m_metrics ? m_metrics->LineHeight() : 1);
}

int EditModel::CharFromPos(int x, int y, int* lineOut) const {
    Layout();
    // At least 1, since the height divides y below.
    const int height = m_metrics ? std::max(1, m_metrics->LineHeight()) : 1;
    int line = y < 0 ? 0 : y / height;
    // Points above the first line or below the last are taken as on that line.
    line = std::min(line, int(m_lines.size()) - 1);
    if (lineOut) *lineOut = line;
    const Line& l = m_lines[size_t(line)];
    int pos = l.start;
    while (pos < l.end) {
        const int step = CharStep(pos);
        const int left = WidthOf(l.start, pos), right = WidthOf(l.start, pos + step);
        // The nearer edge of the character wins: for one from 0 to 10 the middle comes to 5, so x
        // = 4 lands before it and x = 5 after it.
        if (x < (left + right + 1) / 2) break;
        pos += step;
    }
    return CharFromByte(pos);
}

// Both offsets are bytes and must lie on character boundaries within the text. Anchor and caret
// are set last, where the removed range began.
void EditModel::DeleteRange(int from, int to) {
    if (to <= from) return;
    std::string text = m_text;
    text.erase(size_t(from), size_t(to - from));
    SetTextBytes(std::move(text));
    m_anchor = m_caret = from;
}

// What of the input would really go in: NULs are skipped, a single-line box stops at the first
// line break, and the rest is cut to the room left.
std::string EditModel::Insertable(std::string_view bytes) const {
    std::string insert;
    for (char c : bytes) {
        if (c == '\0') continue;
        if (!IsMultiLine() && (c == '\r' || c == '\n')) break;
        insert.push_back(c);
    }
    const int a = std::min(m_anchor, m_caret), b = std::max(m_anchor, m_caret);
    // The selected bytes will be replaced, so they count as free: with a limit of 10, 9 bytes of
    // text and 3 of them selected, the room is 10 - (9 - 3) = 4.
    const int room = m_limit - (int(m_text.size()) - (b - a));
    insert.resize(room > 0 ? CharBoundaryPrefix(m_codePage, insert, size_t(room)) : 0);
    return insert;
}

bool EditModel::ReplaceSelection(std::string_view bytes) {
    std::string insert = Insertable(bytes);
    const int a = std::min(m_anchor, m_caret), b = std::max(m_anchor, m_caret);
    // An empty insert over a selection goes on and deletes it, which WM_CLEAR relies on; with
    // nothing selected there is nothing to change.
    if (insert.empty() && a == b) return false;
    std::string text = m_text;
    text.replace(size_t(a), size_t(b - a), insert);
    // The wipe zeroes the bytes but keeps the length, which still places the caret below.
    if (IsPassword()) explicit_bzero(insert.data(), insert.size());
    SetTextBytes(std::move(text));
    m_anchor = m_caret = a + int(insert.size());
    return true;
}

// Takes one byte of a character at a time. A lead byte is held until its trail byte arrives, and
// the two are inserted together, so the text never holds half a typed pair. The result tells
// whether a change was made.
bool EditModel::OnChar(uint8_t ch) {
    // Checked before everything else, because a trail byte can have the value of an ordinary
    // character and must not be handled as one.
    if (m_pendingLead >= 0) {
        const char pair[2] = {char(m_pendingLead), char(ch)};
        m_pendingLead = -1;
        if (ch < 0x40) return false;  // no trail byte: the pair is dropped
        return ReplaceSelection(std::string_view(pair, 2));
    }
    if (ch >= 0x80 && IsLeadByte(m_codePage, ch)) {
        m_pendingLead = ch;
        return false;
    }
    switch (ch) {
    // Backspace removes the selection if there is one, else the whole character before the caret,
    // be it one byte or two.
    case 8: {
        const int a = std::min(m_anchor, m_caret), b = std::max(m_anchor, m_caret);
        if (a != b) {
            DeleteRange(a, b);
            return true;
        }
        if (m_caret == 0) return false;
        DeleteRange(PrevCharStart(m_caret), m_caret);
        return true;
    }
    case 13:
        if (!IsMultiLine()) return false;
        return ReplaceSelection("\r\n");
    default: break;
    }
    // Control codes that were not handled above are not text.
    if (ch < 0x20 || ch == 0x7F) return false;
    if ((m_style & ES_NUMBER) && (ch < '0' || ch > '9')) return false;
    const char one = char(ch);
    return ReplaceSelection(std::string_view(&one, 1));
}

// True means that the key did something here, which makes EditClassProcedure drop a caret position
// set from outside. Movement keys choose a target that is applied at the end; deleting and
// clipboard keys return early, as they place the caret themselves.
bool EditModel::OnKeyDown(uint32_t vk, bool shift, bool ctrl) {
    // The clipboard keys: Ctrl+A, C, X, V and Shift+Insert; Ctrl+Insert and Shift+Delete.
    if (ctrl && !shift) {
        switch (vk) {
        case 'A': SetSelection(0, -1); return true;
        case 'C': case VK_INSERT: return Copy();
        case 'X': return Cut();
        case 'V': return Paste();
        default: break;
        }
    }
    if (shift && !ctrl && vk == VK_INSERT) return Paste();
    if (shift && !ctrl && vk == VK_DELETE) return Cut();
    const int a = std::min(m_anchor, m_caret), b = std::max(m_anchor, m_caret);
    Layout();
    auto lineOfCaret = [&] {
        int line = 0;
        for (int i = 0; i < int(m_lines.size()); ++i)
            if (m_lines[size_t(i)].start <= m_caret) line = i;
        return line;
    };
    int target = m_caret;
    switch (vk) {
    case VK_LEFT:
        // Without Shift, an arrow key on a selection goes to that side's edge and drops the
        // selection instead of stepping on from the caret.
        if (!shift && a != b) target = a;
        else target = PrevCharStart(m_caret);
        break;
    case VK_RIGHT:
        if (!shift && a != b) target = b;
        else if (m_caret < int(m_text.size())) target = m_caret + CharStep(m_caret);
        break;
    case VK_HOME: target = m_lines[size_t(lineOfCaret())].start; break;
    case VK_END: target = m_lines[size_t(lineOfCaret())].end; break;
    case VK_UP:
    case VK_DOWN: {
        if (!IsMultiLine()) return false;
        const int line = lineOfCaret() + (vk == VK_UP ? -1 : 1);
        if (line < 0 || line >= int(m_lines.size())) return false;
        int x = 0, y = 0;
        // Up and Down look for the character nearest the caret's present x on the other line. That
        // x is taken afresh at each key, so passing through a short line moves the column for the
        // lines after it.
        CaretPos(x, y);
        const int height = m_metrics ? std::max(1, m_metrics->LineHeight()) : 1;
        target = ByteFromChar(CharFromPos(x, line * height));
        break;
    }
    case VK_DELETE:
        if (a != b) DeleteRange(a, b);
        else if (m_caret < int(m_text.size())) DeleteRange(m_caret, m_caret + CharStep(m_caret));
        else return false;
        return true;
    default: return false;
    }
    m_caret = target;
    // With Shift the anchor stays put, so the selection grows or shrinks from there.
    if (!shift) m_anchor = m_caret;
    return true;
}

std::string EditModel::CopySelection() const {
    // Empty for a password, which makes Copy fail and therefore Cut as well.
    if (IsPassword()) return {};
    const int a = std::min(m_anchor, m_caret), b = std::max(m_anchor, m_caret);
    return m_text.substr(size_t(a), size_t(b - a));
}

bool EditModel::Copy() const {
    const std::string part = CopySelection();
    return !part.empty() && SetClipboardText(part);
}

bool EditModel::Cut() {
    // Nothing is deleted unless the clipboard took the text, so a failed cut loses nothing.
    if (!Copy()) return false;
    const int a = std::min(m_anchor, m_caret), b = std::max(m_anchor, m_caret);
    DeleteRange(a, b);
    return true;
}

bool EditModel::Paste() {
    const std::string text = GetClipboardText();
    return !text.empty() && ReplaceSelection(text);
}

// ---- child windows ----

namespace {

struct ChildWindow {
    WindowProcedure procedure = nullptr;
    uint32_t style = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int id = 0;
    // Null for children that are not edit boxes, and in an edit box until its WM_CREATE has been
    // answered.
    std::unique_ptr<EditModel> edit;
    // While set, the position given to SetCaretPos stands in for the one computed from the text.
    bool caretSet = false;
    int caretX = 0, caretY = 0;
};

// Owns every child. A null focus means that the main window has the keyboard, and the clipboard
// here is used when there is no native window.
struct ChildState {
    std::map<WindowHandle, std::unique_ptr<ChildWindow>> children;
    WindowHandle focus = nullptr;
    std::string clipboard;
};

ChildState& Children() {
    static ChildState s;
    return s;
}

// Compares the handle with the known ones and does not dereference it, so null or an unknown
// handle simply gives null.
ChildWindow* FindChild(WindowHandle window) {
    auto& c = Children().children;
    auto it = c.find(window);
    return it == c.end() ? nullptr : it->second.get();
}

// The size counts the closing NUL, leaving size - 1 bytes for text. The result is the number of
// text bytes copied, without the NUL.
int CopyOut(const std::string& text, int codePage, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    const size_t n = CharBoundaryPrefix(codePage, text, size_t(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return int(n);
}

}  // namespace

intptr_t EditClassProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    ChildWindow* child = FindChild(window);
    if (!child || !child->edit) return DefWindowProcedure(window, message, wParam, lParam);
    EditModel& m = *child->edit;
    // Refreshed with each message, as the translator's code page decides where characters begin
    // and end.
    m.SetCodePage(MainWindow::Translator().CodePage());
    bool changed = false;
    intptr_t answer = 0;
    switch (message) {
    case WM_SETTEXT:
        m.SetText(lParam ? reinterpret_cast<const char*>(lParam) : "");
        changed = true;
        answer = 1;
        break;
    case WM_GETTEXT: answer = CopyOut(m.Text(), m.CodePage(), reinterpret_cast<char*>(lParam), int(wParam)); break;
    case WM_GETTEXTLENGTH: answer = intptr_t(m.Text().size()); break;
    case WM_SETFONT: m.SetMetrics(reinterpret_cast<const EditMetrics*>(wParam)); break;
    case EM_GETSEL: {
        int s = 0, e = 0;
        m.GetSelection(s, e);
        // Either pointer may be null; the packed answer carries both ends as well.
        if (wParam) *reinterpret_cast<int*>(wParam) = s;
        if (lParam) *reinterpret_cast<int*>(lParam) = e;
        answer = MakeLParam(s, e);
        break;
    }
    case EM_SETSEL:
        m.SetSelection(int(intptr_t(wParam)), int(lParam));
        changed = true;
        break;
    case EM_GETLINECOUNT: answer = m.LineCount(); break;
    case EM_LINEINDEX:
        // A negative line number asks for the line the caret is on.
        answer = m.LineIndex(intptr_t(wParam) < 0 ? m.LineFromChar(m.CaretChar()) : int(wParam));
        break;
    case EM_LIMITTEXT: m.SetLimit(int(wParam)); break;
    case EM_CANUNDO:
    // No undo is kept, so both answer 0.
    case EM_UNDO: answer = 0; break;
    case EM_POSFROMCHAR: {
        const int index = int(intptr_t(wParam));
        if (index < 0 || index > m.CharCount()) return -1;
        int x = 0, y = 0;
        m.PosFromChar(index, x, y);
        answer = MakeLParam(x, y);
        break;
    }
    case EM_CHARFROMPOS: {
        int line = 0;
        const int c = m.CharFromPos(LowWordSigned(lParam), HighWordSigned(lParam), &line);
        answer = MakeLParam(c, line);
        break;
    }
    case WM_CHAR: changed = m.OnChar(uint8_t(wParam)); break;
    case WM_KEYDOWN:
        changed = m.OnKeyDown(uint32_t(wParam), (MainWindow::Translator().KeyMods() & InputEvent::ModShift) != 0,
                              (MainWindow::Translator().KeyMods() & InputEvent::ModCtrl) != 0);
        break;
    case WM_CUT: changed = m.Cut(); break;
    case WM_COPY: m.Copy(); break;
    case WM_PASTE: changed = m.Paste(); break;
    case WM_CLEAR: changed = m.ReplaceSelection({}); break;
    case WM_IME_COMPOSITION:
        // Only a finished composition is inserted; messages without a result string leave the text
        // as it is.
        if (uint32_t(lParam) & GCS_RESULTSTR) changed = m.ReplaceSelection(MainWindow::Translator().ResultText());
        break;
    // Empties the text while the child still exists; the child itself is erased by
    // DestroyChildWindow.
    case WM_DESTROY: child->edit->Clear(); break;
    default: return DefWindowProcedure(window, message, wParam, lParam);
    }
    // The caret follows the text again after any change.
    if (changed) child->caretSet = false;
    return answer;
}

WindowHandle CreateChildWindow(WindowProcedure classProcedure, uint32_t style, int x, int y, int width, int height,
                               int childId) {
    if (!MainWindow::Exists() || !classProcedure) return nullptr;
    auto child = std::make_unique<ChildWindow>();
    child->procedure = classProcedure;
    child->style = style;
    child->x = x;
    child->y = y;
    child->width = width;
    child->height = height;
    child->id = childId;
    // The object's own address is its handle. It is read before the move below, which leaves child
    // empty.
    WindowHandle handle = child.get();
    Children().children.emplace(handle, std::move(child));
    // The child is registered first, so that its procedure can already be found and can look
    // itself up. An answer of -1 refuses the creation and removes the child again.
    if (SendWindowMessage(handle, WM_CREATE, 0, 0) == -1) {
        Children().children.erase(handle);
        return nullptr;
    }
    return handle;
}

WindowHandle CreateEditWindow(uint32_t style, int x, int y, int width, int height, int childId) {
    WindowHandle handle = CreateChildWindow(EditClassProcedure, style, x, y, width, height, childId);
    // The model is added after WM_CREATE, so that message takes the default route in
    // EditClassProcedure. A failed creation gives a null handle, finds no child and is returned as
    // it is.
    if (ChildWindow* child = FindChild(handle)) {
        child->edit = std::make_unique<EditModel>(style, MainWindow::Translator().CodePage());
        child->edit->SetWidth(width);
    }
    return handle;
}

// The model belongs to the child window; the pointer ends with DestroyChildWindow.
EditModel* GetEditModel(WindowHandle window) {
    ChildWindow* child = FindChild(window);
    return child ? child->edit.get() : nullptr;
}

bool DestroyChildWindow(WindowHandle window) {
    if (!FindChild(window)) return false;
    // Sent while the child is still registered, so its procedure can use the handle one last time.
    // The focus then falls back to the main window without a WM_KILLFOCUS.
    SendWindowMessage(window, WM_DESTROY, 0, 0);
    ChildState& s = Children();
    if (s.focus == window) s.focus = nullptr;
    s.children.erase(window);
    return true;
}

bool IsChildWindow(WindowHandle window) { return window && FindChild(window) != nullptr; }

// Returns the procedure replaced, which the new one can hand to CallWindowProcedure for messages
// it does not treat itself.
WindowProcedure SetWindowProcedure(WindowHandle window, WindowProcedure procedure) {
    ChildWindow* child = FindChild(window);
    if (!child) return nullptr;
    WindowProcedure previous = child->procedure;
    child->procedure = procedure;
    return previous;
}

intptr_t CallWindowProcedure(WindowProcedure procedure, WindowHandle window, uint32_t message, uintptr_t wParam,
                             intptr_t lParam) {
    return procedure ? procedure(window, message, wParam, lParam) : DefWindowProcedure(window, message, wParam, lParam);
}

intptr_t DispatchChildMessage(const WindowMessage& msg) {
    ChildWindow* child = FindChild(msg.hwnd);
    if (!child || !child->procedure) return 0;
    return child->procedure(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

void MoveChildWindow(WindowHandle window, int x, int y, int width, int height) {
    ChildWindow* child = FindChild(window);
    if (!child) return;
    child->x = x;
    child->y = y;
    child->width = width;
    child->height = height;
    // The width is where a multi-line box wraps, so the model has to learn of it too.
    if (child->edit) child->edit->SetWidth(width);
}

int GetWindowText(WindowHandle window, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Leaves an empty string when the window is unknown or its procedure writes nothing.
    buffer[0] = '\0';
    if (!FindChild(window)) return 0;
    return int(SendWindowMessage(window, WM_GETTEXT, uintptr_t(size), reinterpret_cast<intptr_t>(buffer)));
}

bool SetWindowText(WindowHandle window, const char* text) {
    if (!FindChild(window)) return false;
    // Goes through the window's procedure, so a replaced one sees the new text too; null is sent
    // as an empty string.
    return SendWindowMessage(window, WM_SETTEXT, 0, reinterpret_cast<intptr_t>(text ? text : "")) != 0;
}

// Any handle that is not a child, null included, gives the keyboard to the main window. The return
// value names the main window when no child had the focus before.
WindowHandle SetKeyboardFocus(WindowHandle window) {
    ChildState& s = Children();
    WindowHandle previous = s.focus ? s.focus : MainWindow::Handle();
    WindowHandle next = IsChildWindow(window) ? window : nullptr;
    if (next == s.focus) return previous;
    WindowHandle losing = s.focus;
    // Set before either message goes out, so a procedure asking for the focus gets the new one.
    s.focus = next;
    if (losing && FindChild(losing)) SendWindowMessage(losing, WM_KILLFOCUS, uintptr_t(next), 0);
    // The losing window's procedure may have moved the focus again; then next no longer has it and
    // must not be told that it does.
    if (next && s.focus == next) SendWindowMessage(next, WM_SETFOCUS, uintptr_t(losing), 0);
    return previous;
}

WindowHandle GetKeyboardFocus() {
    ChildState& s = Children();
    return s.focus ? s.focus : MainWindow::Handle();
}

bool GetCaretPos(int& x, int& y) {
    x = y = 0;
    ChildWindow* child = FindChild(Children().focus);
    if (!child) return false;
    if (child->caretSet) {
        x = child->caretX;
        y = child->caretY;
    } else if (child->edit) {
        child->edit->CaretPos(x, y);
    }
    return true;
}

void SetCaretPos(int x, int y) {
    ChildWindow* child = FindChild(Children().focus);
    if (!child) return;
    child->caretSet = true;
    child->caretX = x;
    child->caretY = y;
}

bool SetClipboardText(std::string_view bytes) {
    if (MainWindow::NativeHandle()) {
        // The system clipboard holds UTF-8 while edit text is in the translator's code page, so
        // text is converted on the way out and back again in GetClipboardText.
        const std::string utf8 = CodePageToUtf8(MainWindow::Translator().CodePage(), bytes);
        return SDL_SetClipboardText(utf8.c_str()) == 0;
    }
    Children().clipboard.assign(bytes);
    return true;
}

std::string GetClipboardText() {
    if (MainWindow::NativeHandle()) {
        char* utf8 = SDL_GetClipboardText();
        if (!utf8) return {};
        std::string bytes = Utf8ToCodePage(MainWindow::Translator().CodePage(), utf8);
        // SDL allocated the string and must free it, once the conversion has made its own copy.
        SDL_free(utf8);
        return bytes;
    }
    return Children().clipboard;
}

// Destroys the first child until none is left rather than iterating, since a procedure answering
// WM_DESTROY may itself change the map.
void ResetChildWindows() {
    ChildState& s = Children();
    s.focus = nullptr;
    while (!s.children.empty()) DestroyChildWindow(s.children.begin()->first);
    s.clipboard.clear();
}

}  // namespace plat
