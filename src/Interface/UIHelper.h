#pragma once
// Helpers that reach a window's controls by their index in its control list, check their kind and
// act on them: texts of text boxes, buttons and edit boxes, check boxes, showing and hiding, edit
// boxes made with their input; and string helpers. A missing window, a missing control or a
// control of another kind does nothing and gives the answer listed.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <cstdint>
#include <string>

class CUIBase;
class CUIControlBase;
class CUIControlButton;
class CUIListBoxItem;

namespace KavelUIHelper {

class CExtraData;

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

// The image reference of the image control at the index; the null reference without a window, an
// image control or the image registry.
ResHandle GetImageRefAt(CUIBase*& window, int index);

// ---- list boxes (plain list boxes only) ----
bool InitListBox(CUIBase*& window, int index, int fontIndex);
bool ClearListBox(CUIBase*& window, int index);
bool ResetListBoxLayout(CUIBase*& window, int index);
bool SetListBoxScrollPos(CUIBase*& window, int index, int position);
// Nothing written without a list box.
void GetListBoxScrollPos(CUIBase*& window, int index, int& out);
bool ShowListBoxScrollBar(CUIBase*& window, int index, bool visible);
// -1 without a list box.
int GetListBoxCount(CUIBase*& window, int index);
bool GetListBoxSelText(CUIBase*& window, int index, std::string& out);
// A selectable row in colour index = value; the last item (which keeps the value) or null.
CUIListBoxItem* AddListBoxString(CUIBase*& window, int index, int value, const char* text);
CUIListBoxItem* AddListBoxTaggedString(CUIBase*& window, int index, int colour, int value, const char* text,
                                       const char* tag);
// The value a list row keeps under the key; null when it keeps none (or there is no row).
CExtraData* GetRowExtraData(const CUIListBoxItem* row, const std::string& key);
// Removes the first item whose text is exactly the text.
bool RemoveListBoxString(CUIBase*& window, int index, const char* text);

// ---- trees ----
// Deletes every node; the font index becomes the font of every tree report.
bool ClearTree(CUIBase*& window, int index, int fontIndex);
bool DeleteTreeItem(CUIBase*& window, int index, int nodeId);
bool SetTreeScrollPos(CUIBase*& window, int index, int position);
void GetTreeScrollPos(CUIBase*& window, int index, int& out);

// ---- images by file ----
// The texture of data root + folder + file when the packed file system has it with a size above 0;
// else (and for an empty name) the null reference.
ResHandle LoadTextureByName(const std::string& file, const std::string& folder);
// Registers the three files under free image ids for the button's children 0-2 (normal, hover,
// pressed) and gives them and the button the size. False, nothing changed, when a file or the
// registry is missing or a child is not an image control.
bool SetButtonImages(CUIControlButton* button, int width, int height, const std::string& folder,
                     const std::string& first, const std::string& second, const std::string& third);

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
