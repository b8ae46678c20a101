#pragma once
// Helpers that reach a window's controls by their index in its control list, check their kind and
// act on them: texts of text boxes, buttons and edit boxes, check boxes, showing and hiding, edit
// boxes made with their input; and string helpers. A missing window, a missing control or a
// control of another kind does nothing and gives the answer listed.
#include <cstdint>
#include <string>

class CUIBase;
class CUIControlBase;

namespace KavelUIHelper {

CUIControlBase* GetControlAt(CUIBase*& window, int index);
bool SetTextBoxTextAt(CUIBase*& window, int index, const char* text);
// The text of the button's child 3 when that child is a text box.
bool SetButtonText(CUIBase*& window, int index, const char* text);
bool SetEditText(CUIBase*& window, int index, const char* text);
// At most 511 bytes; empty when no edit box.
std::string GetEditText(CUIBase*& window, int index);
// Disabled and hidden (or enabled and shown) with its children; always false.
bool HideControl(CUIBase*& window, int index);
bool ShowControl(CUIBase*& window, int index);
bool GetCheck(CUIBase*& window, int index);
bool SetCheck(CUIBase*& window, int index, bool state);
// The active flag of the window with that id; false without a window manager or such a window.
bool IsWindowActive(int windowId);
// Stores "IsEnterClear" on the edit box, then (re)makes its input over the box's rectangle.
bool InitEditBox(CUIBase*& window, int index, int fontIndex, int maxLength, bool clearOnEnter);

// Something that has a control to draw (the second operation gives it).
class UIHelperEntity {
public:
    virtual ~UIHelperEntity() = default;
    virtual CUIControlBase* GetControl() = 0;
};
// Draws the entity's control when there is one and it is visible; whether it was drawn.
bool ShowEntityControl(UIHelperEntity& entity);
bool ShowEntityControl(UIHelperEntity* entity);

// The text with every occurrence of the part removed (searching again where it was removed); an
// empty part gives the text unchanged.
std::string EraseAll(const std::string& text, const std::string& part);
bool StringDiffers(const char* a, const char* b);
// Between the character code page and UTF-8, at most 259 bytes; a null text gives an empty one.
std::string ToUtf8(const char* text);
std::string FromUtf8(const char* text);

// The helpers' own printf formatting (the client's ::StringFormat adds no line feed): into a
// shared 2048-byte buffer (at most 2047 bytes), with a line feed appended when the result is
// shorter than 2047 bytes. A null format gives an empty text. Callers pass outside data as
// arguments, never as the format.
std::string StringFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace KavelUIHelper
