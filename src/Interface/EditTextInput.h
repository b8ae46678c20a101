#pragma once
// The game's text inputs. Each input is a hidden edit window (a child of the main window that the
// game draws itself, see EditControlClass): it mirrors the text, remembers the Enter and Tab keys
// typed into it and knows its logical rectangle for mouse hit tests. The pool lists every live
// input, keeps the focused input and the main chat input, and answers the shared window
// procedure's questions by window handle.
#include "app/base/Singleton.h"
#include "platform/Window.h"

#include <cstdint>
#include <list>

class CUIBase;

class EditTextInputClass {
public:
    static constexpr int kTextSize = 1024;
    // Inputs sit this far below their logical place inside the main window.
    static constexpr int kHiddenOffsetY = 3000;

    // Creates the edit window and joins the pool. A window that cannot be made is fatal: a box,
    // a bug report, and the process ends.
    EditTextInputClass(int x, int y, int width, int height, int maxLength, int fontIndex, uint32_t style);
    virtual ~EditTextInputClass();
    EditTextInputClass(const EditTextInputClass&) = delete;
    EditTextInputClass& operator=(const EditTextInputClass&) = delete;

    virtual void Reserved() {}
    // Key numbers: 9 sets the Tab flag; 13 sets the Enter flag and gives the keyboard back to the
    // main window (the input stays active).
    virtual void OnKey(int key);

    // Nothing for a disabled input; else active, flags cleared, keyboard focus, focused input of
    // the pool, no selection.
    bool BeginInput();
    void EndInput();
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }
    bool IsActive() const { return m_active; }
    // Active and holding the keyboard focus.
    bool HasFocus() const;

    // At most kTextSize bytes with the terminator into the buffer; the length.
    int GetText(char* buffer) const;
    // Keeps at most kTextSize - 1 bytes (cut on a character boundary); selects the whole text.
    void SetText(const char* text);
    void ClearText();
    void MoveCaretToEnd();
    int GetLineCount() const;
    void SetRect(int x, int y, int width, int height);
    void SetPosition(int x, int y) {
        m_x = x;
        m_y = y;
    }

    // Drawing marks the input shown; the pool reads and clears the mark once a drawn frame.
    void MarkShown() { m_shown = true; }

    // Click to focus: a press marks the input, a release in the same input begins input.
    bool PressInside();
    bool ReleaseInside();
    bool ClickToFocus();

    plat::WindowHandle GetHwnd() const { return m_hwnd; }
    plat::WindowProcedure GetPrevWndProc() const { return m_prevWndProc; }
    int GetChildId() const { return m_childId; }
    uint32_t GetStyle() const { return m_style; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetMaxLength() const { return m_maxLength; }
    const char* GetMirrorText() const { return m_mirror; }

    // The window whose chat shortcuts the pool calls; chat windows set it.
    CUIBase* GetOwner() const { return m_owner; }
    void SetOwner(CUIBase* owner) { m_owner = owner; }

    // Flags the owning windows read and write directly.
    bool m_enterPressed = false;
    bool m_tabPressed = false;
    bool m_numericOnly = false;
    bool m_multiLine = false;
    bool m_pressed = false;
    bool m_composing = false;

protected:
    bool IsCursorInside() const;
    // Wipes the mirror when the input holds a password.
    void WipeMirror();

    int m_x, m_y;
    int m_windowWidth, m_windowHeight;
    int m_width, m_height;
    int m_maxLength;
    char m_mirror[kTextSize] = {};
    plat::WindowHandle m_hwnd = nullptr;
    plat::WindowProcedure m_prevWndProc = nullptr;
    int m_childId = 0;
    uint32_t m_style;
    bool m_active = false;
    bool m_enabled = true;
    CUIBase* m_owner = nullptr;

private:
    friend class EditTextInputPoolClass;
    bool m_shown = false;

    void CreateEditWindow(int fontIndex);
};

class EditTextInputPoolClass : public Singleton<EditTextInputPoolClass> {
public:
    EditTextInputPoolClass() = default;
    // Deletes every input still listed.
    virtual ~EditTextInputPoolClass();

    bool Add(EditTextInputClass* input);
    bool Remove(EditTextInputClass* input);
    const std::list<EditTextInputClass*>& Inputs() const { return m_inputs; }

    // The chat line of the game screen (the chat windows set it when they create or switch it).
    EditTextInputClass* GetCurrentInput() const { return m_mainChatInput; }
    void SetCurrentInput(EditTextInputClass* input) { m_mainChatInput = input; }
    EditTextInputClass* GetFocused() const { return m_focused; }
    // Ends input on another focused input; the listed input becomes the focused one.
    void SetFocused(EditTextInputClass* input);
    // Every input ended, none focused, the keyboard back to the main window.
    void EndAllInputs();
    // The input ends and, when it holds the keyboard, gives it back to the main window. A text box
    // nobody sees never keeps the keys: the releases below use it.
    void ReleaseFocus(EditTextInputClass* input);
    // A window closing: the input holding the keyboard gives it back when it is one of the
    // window's edit boxes, or the window (or one of its pages) owns it.
    void ReleaseFocusOf(CUIBase& window);
    // Once a drawn game frame: the input holding the keyboard gives it back when it held it at
    // the previous call too and was not drawn since (its window closed or hidden some other way).
    void ReleaseUnshownFocus();
    bool PressInputsUnderCursor();

    // Lookups by window handle: the first listed input with that window.
    EditTextInputClass* FindByHwnd(plat::WindowHandle hwnd) const;
    void ForwardKey(plat::WindowHandle hwnd, int key);
    plat::WindowProcedure FindPrevWndProc(plat::WindowHandle hwnd) const;
    bool IsNumericInput(plat::WindowHandle hwnd) const;
    bool IsMultiLineInput(plat::WindowHandle hwnd) const;
    // Multi-line and more than 6 lines.
    bool IsMultiLineFull(plat::WindowHandle hwnd) const;
    void SetComposing(plat::WindowHandle hwnd, bool composing);
    // The chat shortcuts of the input's owner: room chat windows (241, 337) and chat tabs (277
    // under window 2); true when the owner acted.
    bool OnChatBackslash(plat::WindowHandle hwnd);
    bool OnChatSpace(plat::WindowHandle hwnd);
    // The main chat input's owner gets the key when it takes chat shortcuts.
    bool HandKeyToOwner(int key);

private:
    static bool HandToChatOwner(EditTextInputClass* input, int key);

    std::list<EditTextInputClass*> m_inputs;
    EditTextInputClass* m_mainChatInput = nullptr;
    EditTextInputClass* m_focused = nullptr;
    // The input that held the keyboard at the last ReleaseUnshownFocus.
    EditTextInputClass* m_typingAtCheck = nullptr;
};

// The procedure every edit window is subclassed with.
intptr_t EditInputWndProc(plat::WindowHandle hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
