#pragma once
// Child windows of the main window and the edit control behind the game's text boxes.
//
// A child window is a handle with a window procedure; the keyboard focus names the window that
// keyboard, character and composition messages go to (the main window when no child has it).
// The edit class keeps its text in the character code page with a byte limit, a caret and a
// selection counted in characters, lines from breaks and from wrapping at the window's width,
// and answers the edit messages; copy, cut and paste use the clipboard below.
#include "platform/Window.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum : uint32_t {
    WM_SETTEXT = 0x000C,
    WM_GETTEXT = 0x000D,
    WM_GETTEXTLENGTH = 0x000E,
    WM_SETFONT = 0x0030,
    WM_INPUTLANGCHANGE = 0x0051,
    WM_CUT = 0x0300,
    WM_COPY = 0x0301,
    WM_PASTE = 0x0302,
    EM_GETSEL = 0x00B0,
    EM_SETSEL = 0x00B1,
    EM_GETLINECOUNT = 0x00BA,
    EM_LINEINDEX = 0x00BB,
    EM_LIMITTEXT = 0x00C5,
    EM_CANUNDO = 0x00C6,
    EM_UNDO = 0x00C7,
    EM_POSFROMCHAR = 0x00D6,
    EM_CHARFROMPOS = 0x00D7,
};

// Window and edit styles.
enum : uint32_t {
    ES_MULTILINE = 0x0004,
    ES_PASSWORD = 0x0020,
    ES_AUTOHSCROLL = 0x0080,
    ES_NUMBER = 0x2000,
    WS_VISIBLE = 0x10000000,
    WS_CHILD = 0x40000000,
};

// How an edit window measures its text: handed over with WM_SETFONT (wParam), not owned.
class EditMetrics {
public:
    virtual ~EditMetrics() = default;
    // Width in pixels of bytes in the character code page.
    virtual int Width(std::string_view bytes) const = 0;
    virtual int LineHeight() const = 0;
};

// The edit model: everything an edit window does, without the window. Offsets given and answered
// by the Char* operations count characters (a double-byte character is one); byte offsets are
// named so.
class EditModel {
public:
    static constexpr int kDefaultLimit = 30000;
    explicit EditModel(uint32_t style = 0, int codePage = 932);
    ~EditModel();
    EditModel(const EditModel&) = delete;
    EditModel& operator=(const EditModel&) = delete;

    uint32_t Style() const { return m_style; }
    bool IsMultiLine() const { return (m_style & ES_MULTILINE) != 0; }
    bool IsPassword() const { return (m_style & ES_PASSWORD) != 0; }
    // Turning a password on keeps its text in place from now on (and wipes it when it goes).
    void SetPassword(bool on);
    // A password, or a box marked secret (a security code): the keys typed into it are never traced.
    bool IsSecret() const { return m_secret || IsPassword(); }
    void SetSecret(bool on) { m_secret = on; }
    void SetCodePage(int codePage) { m_codePage = codePage; }
    int CodePage() const { return m_codePage; }
    void SetMetrics(const EditMetrics* metrics) { m_metrics = metrics; }
    void SetWidth(int width) { m_width = width; }
    // A limit of 0 or below restores the default; a shorter limit does not cut the text.
    void SetLimit(int bytes);
    int Limit() const { return m_limit; }

    const std::string& Text() const { return m_text; }
    // Replaces the text (cut on a character boundary at the limit); the caret goes to the start.
    void SetText(std::string_view bytes);
    void Clear();

    // Selection as characters: start <= end; the caret is at one of its ends.
    void GetSelection(int& start, int& end) const;
    // Start -1 removes the selection (caret kept); end -1 or past the end means the end.
    void SetSelection(int start, int end);
    int CaretChar() const { return CharFromByte(m_caret); }
    int CaretByte() const { return m_caret; }
    // The selection in bytes (start <= end): a paste may leave the caret inside a character that a
    // lead byte it brought joined with the next byte, where the characters' count cannot say it.
    void GetByteSelection(int& start, int& end) const {
        start = m_anchor < m_caret ? m_anchor : m_caret;
        end = m_anchor < m_caret ? m_caret : m_anchor;
    }
    // The bytes Delete takes at the offset, and where the character Backspace takes before it starts.
    int CharBytesAt(int byte) const { return CharStep(byte); }
    int CharStartBefore(int byte) const { return PrevCharStart(byte); }
    int CharCount() const { return CharFromByte(int(m_text.size())); }
    int ByteFromChar(int chars) const;
    int CharFromByte(int bytes) const;

    // Lines from breaks and wrapping (multi-line only).
    int LineCount() const;
    // The first character of the line; -1 past the last line.
    int LineIndex(int line) const;
    int LineFromChar(int chars) const;
    // Client position of a character (x from the line's start, y from the line number).
    void PosFromChar(int chars, int& x, int& y) const;
    // The character nearest to a client position, and its line.
    int CharFromPos(int x, int y, int* line = nullptr) const;
    void CaretPos(int& x, int& y) const { PosFromChar(CaretChar(), x, y); }

    // Typing. A lead byte waits for its trail byte. False when nothing changed.
    bool OnChar(uint8_t ch);
    // Caret keys (arrows, Home, End, Delete; shift extends the selection) and the clipboard keys.
    // False for other keys.
    bool OnKeyDown(uint32_t vk, bool shift, bool ctrl = false);
    // Replaces the selection by the bytes (line breaks dropped from a single-line edit), as much as
    // the limit allows on a character boundary.
    bool ReplaceSelection(std::string_view bytes);
    // What ReplaceSelection would insert of the bytes now.
    std::string Insertable(std::string_view bytes) const;
    // The selected bytes; empty for a password edit.
    std::string CopySelection() const;
    // Copy and cut through the clipboard: refused by a password edit.
    bool Copy() const;
    bool Cut();
    bool Paste();

private:
    struct Line {
        int start;  // bytes
        int end;    // bytes, line break excluded
    };
    void Layout() const;
    int CharStep(int byte) const;  // bytes of the character at the byte offset
    int PrevCharStart(int byte) const;
    void DeleteRange(int from, int to);
    void SetTextBytes(std::string bytes);
    int WidthOf(int from, int to) const;

    uint32_t m_style;
    int m_codePage;
    const EditMetrics* m_metrics = nullptr;
    int m_width = 0;
    int m_limit = kDefaultLimit;
    std::string m_text;
    int m_anchor = 0;  // bytes
    int m_caret = 0;   // bytes
    int m_pendingLead = -1;
    bool m_secret = false;
    mutable std::vector<Line> m_lines;
    mutable bool m_layoutDirty = true;
};

// ---- child windows ----
// Creates a child window of the main window with a class procedure (WM_CREATE is sent); null
// when there is no main window.
WindowHandle CreateChildWindow(WindowProcedure classProcedure, uint32_t style, int x, int y, int width, int height,
                               int childId);
// The edit class procedure and a child window of that class (the style's ES_ flags apply).
intptr_t EditClassProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
WindowHandle CreateEditWindow(uint32_t style, int x, int y, int width, int height, int childId);
// The model of an edit window; null for any other window.
EditModel* GetEditModel(WindowHandle window);
// Sends WM_DESTROY and forgets the window; false for no such child.
bool DestroyChildWindow(WindowHandle window);
bool IsChildWindow(WindowHandle window);
// The message to a child's procedure (the queue's dispatch calls it); 0 for no such child.
intptr_t DispatchChildMessage(const WindowMessage& msg);
// Replaces the procedure of a child window; answers the previous one (null for no such child).
WindowProcedure SetWindowProcedure(WindowHandle window, WindowProcedure procedure);
intptr_t CallWindowProcedure(WindowProcedure procedure, WindowHandle window, uint32_t message, uintptr_t wParam,
                             intptr_t lParam);
void MoveChildWindow(WindowHandle window, int x, int y, int width, int height);
// Text of a window (a child's WM_GETTEXT), at most size bytes with the terminator; the length.
int GetWindowText(WindowHandle window, char* buffer, int size);
bool SetWindowText(WindowHandle window, const char* text);

// The window keyboard messages go to: a live child or the main window. Setting it sends
// WM_KILLFOCUS to the child losing it and WM_SETFOCUS to the child taking it; the previous one is
// answered. A null or dead handle gives the focus to the main window.
WindowHandle SetKeyboardFocus(WindowHandle window);
WindowHandle GetKeyboardFocus();

// The caret of the window with the keyboard focus, in that window's client coordinates.
bool GetCaretPos(int& x, int& y);
void SetCaretPos(int x, int y);

// The clipboard: the text in the character code page. The SDL clipboard when a real window is
// open, else one kept in the process (tests).
bool SetClipboardText(std::string_view bytes);
std::string GetClipboardText();

// Every child window gone and the focus back on the main window (tests).
void ResetChildWindows();

}  // namespace plat
