/*
 * Lets a caller act on a window's control by index without casts or null checks of its own. A
 * control is fetched through GetControlAt and narrowed by ControlAs, or by ListAt for list boxes;
 * both answer null for a missing window, a missing control or another kind, so one test covers the
 * three cases. The functions that add a list row then mark it through LastItem. Other helpers need
 * no window: they load, check and register button images in the texture registry, and convert, cut
 * and format texts.
 */
#include "Interface/UIHelper.h"

#include "Interface/EditControl.h"
#include "Interface/UIBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIControlTree.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface/UIReportCtrl.h"
#include "Interface/UIMgr.h"
#include "platform/CodePage.h"
#include "platform/Window.h"
#include "utility/ExtraData.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace KavelUIHelper {

namespace {

// Both limits count bytes, not characters, and leave out the closing zero.
constexpr size_t kMaxConverted = 259;
constexpr int kMaxEditText = 511;

// The cast also accepts classes derived from T, so this check is wider than the type test in
// ListAt.
template <typename T>
T* ControlAs(CUIBase*& window, int index) {
    return dynamic_cast<T*>(GetControlAt(window, index));
}

// The bytes of a text cut to at most max bytes, on a character boundary of the code page.
std::string CutTo(std::string text, size_t max, int codePage) {
    // The code page decides where a character ends, so it must be the one the text is in. In
    // UTF-8, 100 characters of three bytes make 300 bytes; a limit of 259 keeps 86 of them, 258
    // bytes, rather than a broken last character.
    text.resize(plat::CharBoundaryPrefix(codePage, text, max));
    return text;
}

int TextCodePage() { return plat::MainWindow::Translator().CodePage(); }

// Plain list boxes only: the item list box is a control of its own kind.
CUIControlListBox* ListAt(CUIBase*& window, int index) {
    // The type must match as well as the class: a control derived from CUIControlListBox that
    // reports another type gives null here, though ControlAs would accept it.
    CUIControlBase* control = GetControlAt(window, index);
    return control && control->GetType() == CUIControlBase::kListBox ? dynamic_cast<CUIControlListBox*>(control)
                                                                     : nullptr;
}

// Call it straight after adding a row: it takes the last row to be the new one and overwrites its
// data. An empty list gives null.
CUIListBoxItem* LastItem(CUIControlListBox* list, int value) {
    CUIListBoxItem* last = list->GetCount() > 0 ? list->GetItem(list->GetCount() - 1) : nullptr;
    if (last) last->data = value;
    return last;
}

}  // namespace

CUIControlBase* GetControlAt(CUIBase*& window, int index) { return window ? window->GetControl(index) : nullptr; }

bool SetTextBoxTextAt(CUIBase*& window, int index, const char* text) {
    auto* box = ControlAs<CUIControlTextBox>(window, index);
    if (!text || !box) return false;
    box->SetText(text);
    return true;
}

bool SetButtonText(CUIBase*& window, int index, const char* text) {
    auto* button = ControlAs<CUIControlButton>(window, index);
    if (!text || !button) return false;
    // A button whose child 3 is no text box still counts as success; false means a null text or no
    // button.
    if (auto* caption = dynamic_cast<CUIControlTextBox*>(button->GetChild(3))) caption->SetText(text);
    return true;
}

bool SetEditText(CUIBase*& window, int index, const char* text) {
    auto* edit = ControlAs<CUIControlEditBox>(window, index);
    if (!text || !edit) return false;
    edit->SetText(text);
    return true;
}

std::string GetEditText(CUIBase*& window, int index) {
    auto* edit = ControlAs<CUIControlEditBox>(window, index);
    if (!edit) return {};
    // GetText is given no length, so the buffer has the full size of an edit input's text. The
    // zeroes make it an empty string if nothing is written.
    char buffer[EditTextInputClass::kTextSize] = {};
    edit->GetText(buffer);
    return CutTo(buffer, kMaxEditText, TextCodePage());
}

bool HideControl(CUIBase*& window, int index) {
    if (CUIControlBase* control = GetControlAt(window, index)) {
        control->SetEnabled(false);
        control->SetVisible(false);
    }
    return false;
}

// Sets both flags whatever they were, so a control that was already disabled before HideControl
// comes back enabled.
bool ShowControl(CUIBase*& window, int index) {
    if (CUIControlBase* control = GetControlAt(window, index)) {
        control->SetEnabled(true);
        control->SetVisible(true);
    }
    return false;
}

bool GetCheck(CUIBase*& window, int index) {
    auto* box = ControlAs<CUIControlCheckBox>(window, index);
    // False stands for an unchecked box as well as for no box, so the result can't tell whether
    // the box exists.
    return box && box->GetCheck();
}

bool SetCheck(CUIBase*& window, int index, bool state) {
    auto* box = ControlAs<CUIControlCheckBox>(window, index);
    if (!box) return false;
    box->SetCheck(state);
    return true;
}

bool IsWindowActive(int windowId) {
    CUIMgr* ui = CUIMgr::GetInstance();
    CUIBase* window = ui ? ui->FindWindowById(windowId) : nullptr;
    return window && window->IsActive();
}

bool InitEditBox(CUIBase*& window, int index, int fontIndex, int maxLength, bool clearOnEnter) {
    auto* edit = ControlAs<CUIControlEditBox>(window, index);
    if (!edit) return false;
    // The edit box takes the value over when it stores it. A refused value still belongs to this
    // function, which has to delete it.
    auto* flag = new CExtraDataBOOL(clearOnEnter ? 1 : 0);
    // A box made a second time keeps its first setting, as the name is taken.
    if (!edit->SetExtraData("IsEnterClear", flag)) delete flag;
    // Runs even when the flag was refused, so a second call remakes the input with the new font,
    // length and rectangle while the stored flag stays the old one.
    edit->CreateInput(fontIndex, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), maxLength);
    return true;
}

ResHandle GetImageRefAt(CUIBase*& window, int index) {
    auto* image = ControlAs<CUIControlImage>(window, index);
    const CUITextureMgr* images = CUITextureMgr::GetInstance();
    if (!image || !images) return ResHandle::Null();
    return images->GetImageRef(image->GetImageId());
}

bool InitListBox(CUIBase*& window, int index, int fontIndex) {
    CUIControlListBox* list = ListAt(window, index);
    if (!list) return false;
    list->ResetContent();
    list->SetFont(fontIndex);
    return true;
}

bool ClearListBox(CUIBase*& window, int index) {
    CUIControlListBox* list = ListAt(window, index);
    if (list) list->ResetContent();
    return list != nullptr;
}

bool ResetListBoxLayout(CUIBase*& window, int index) {
    CUIControlListBox* list = ListAt(window, index);
    if (list) list->ResetLayout();
    return list != nullptr;
}

bool SetListBoxScrollPos(CUIBase*& window, int index, int position) {
    CUIControlListBox* list = ListAt(window, index);
    if (list) list->SetScrollPos(position);
    return list != nullptr;
}

void GetListBoxScrollPos(CUIBase*& window, int index, int& out) {
    if (CUIControlListBox* list = ListAt(window, index)) out = list->GetScrollPos();
}

bool ShowListBoxScrollBar(CUIBase*& window, int index, bool visible) {
    CUIControlListBox* list = ListAt(window, index);
    CUIControlScrollBar* bar = list ? list->GetScrollBar() : nullptr;
    // A list box without a scroll bar gives false too, while SetTreeScrollPos counts a tree
    // without one as done.
    if (!bar) return false;
    bar->SetVisible(visible);
    return true;
}

int GetListBoxCount(CUIBase*& window, int index) {
    CUIControlListBox* list = ListAt(window, index);
    return list ? list->GetCount() : -1;
}

bool GetListBoxSelText(CUIBase*& window, int index, std::string& out) {
    CUIControlListBox* list = ListAt(window, index);
    const char* text = list ? list->GetCurSelText() : nullptr;
    if (!text) return false;
    // Written on success only; when no text is selected the caller's string keeps its old content.
    out = text;
    return true;
}

CUIListBoxItem* AddListBoxString(CUIBase*& window, int index, int value, const char* text) {
    CUIControlListBox* list = ListAt(window, index);
    if (!text || !list) return nullptr;
    // The value serves twice, as the colour index here and as the data LastItem stores. A row
    // whose colour differs from its value goes through AddListBoxTaggedString.
    list->AddString(text, value, true, 15, 0, 0, 2);
    return LastItem(list, value);
}

CUIListBoxItem* AddListBoxTaggedString(CUIBase*& window, int index, int colour, int value, const char* text,
                                       const char* tag) {
    CUIControlListBox* list = ListAt(window, index);
    if (!text || !tag || !list) return nullptr;
    list->AddStringWithTag(text, tag, colour, true, 15, 0, 0, 1);
    return LastItem(list, value);
}

bool RemoveListBoxString(CUIBase*& window, int index, const char* text) {
    CUIControlListBox* list = ListAt(window, index);
    if (!text || !list) return false;
    // The loop ends with the removal, because the count and the indexes of later rows change with
    // it and i would no longer fit. Rows without text are passed over.
    for (int i = 0; i < list->GetCount(); ++i)
        if (const char* item = list->GetItemText(i); item && std::strcmp(item, text) == 0) return list->RemoveItem(i);
    return false;
}

CExtraData* GetRowExtraData(const CUIListBoxItem* row, const std::string& key) {
    if (!row) return nullptr;
    // The result is the stored pointer itself, so a change made through it shows on the row.
    auto at = row->extraData.find(key);
    return at == row->extraData.end() ? nullptr : at->second;
}

bool ClearTree(CUIBase*& window, int index, int fontIndex) {
    auto* tree = ControlAs<CUIControlTree>(window, index);
    if (!tree) return false;
    tree->DeleteAllItems();
    // Reached only when the tree exists, so a wrong index leaves the shared font setting alone.
    UIReportTreeCtrl::SetFontIndex(fontIndex);
    return true;
}

bool DeleteTreeItem(CUIBase*& window, int index, int nodeId) {
    auto* tree = ControlAs<CUIControlTree>(window, index);
    if (tree) tree->DeleteItem(nodeId);
    // True says that the tree exists, not that a node with the id was found.
    return tree != nullptr;
}

bool SetTreeScrollPos(CUIBase*& window, int index, int position) {
    auto* tree = ControlAs<CUIControlTree>(window, index);
    if (!tree) return false;
    if (CUIControlScrollBar* bar = tree->GetScrollBar()) bar->SetPos(position);
    return true;
}

void GetTreeScrollPos(CUIBase*& window, int index, int& out) {
    auto* tree = ControlAs<CUIControlTree>(window, index);
    if (!tree) return;
    const CUIControlScrollBar* bar = tree->GetScrollBar();
    // A tree without a scroll bar reads as position 0, while a missing tree leaves out untouched.
    out = bar ? bar->GetPos() : 0;
}

ResHandle LoadTextureByName(const std::string& file, const std::string& folder) {
    if (file.empty()) return ResHandle::Null();
    return CUITextureMgr::GetTextureHandleIfFileExists(file, folder);
}

bool SetButtonImages(CUIControlButton* button, int width, int height, const std::string& folder,
                     const std::string& first, const std::string& second, const std::string& third) {
    CUITextureMgr* images = CUITextureMgr::GetInstance();
    if (!button || !images) return false;
    const std::string* files[3] = {&first, &second, &third};
    ResHandle handles[3];
    CUIControlImage* children[3] = {};
    // The first pass only loads and checks. A missing file or an unfit child ends the call here,
    // before an image id is taken or a child changed.
    for (int i = 0; i < 3; ++i) {
        handles[i] = LoadTextureByName(*files[i], folder);
        // An empty file name ends here as well, since LoadTextureByName gives the null reference
        // for it, so all three names are needed.
        if (handles[i] == ResHandle::Null()) return false;
        CUIControlBase* child = button->GetChild(size_t(i));
        children[i] = child && child->GetType() == CUIControlBase::kImage ? dynamic_cast<CUIControlImage*>(child)
                                                                         : nullptr;
        if (!children[i]) return false;
    }
    // Each id is registered before the next one is asked for; the child then refers to its image
    // by that id alone.
    for (int i = 0; i < 3; ++i) {
        const int id = images->GetFreeImageId();
        if (id < 0) return false;
        images->RegisterImage(id, handles[i]);
        children[i]->SetImageId(id);
        children[i]->SetSize(width, height);
    }
    button->SetSize(width, height);
    return true;
}

bool ShowEntityControl(UIHelperEntity& entity) {
    CUIControlBase* control = entity.GetControl();
    if (!control || !control->IsVisible()) return false;
    control->Show();
    return true;
}

bool ShowEntityControl(UIHelperEntity* entity) { return entity && ShowEntityControl(*entity); }

std::string EraseAll(const std::string& text, const std::string& part) {
    // An empty part would be found at the same place again and again with nothing erased, and the
    // loop would not end.
    if (part.empty()) return text;
    std::string out = text;
    size_t at = out.find(part);
    while (at != std::string::npos) {
        out.erase(at, part.size());
        // The search goes on from the gap, not from the start. Taking "ab" from "abab" leaves
        // nothing, but from "aabb" it leaves "ab", as the new match begins before the gap.
        at = out.find(part, at);
    }
    return out;
}

// Null counts as an empty text, since strcmp must not be given null. Bytes are compared, so case
// matters.
bool StringDiffers(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") != 0; }

std::string ToUtf8(const char* text) {
    if (!text) return {};
    // The limit applies to the converted text, so the cut goes by UTF-8 and not by the code page
    // of the input.
    return CutTo(plat::CodePageToUtf8(TextCodePage(), text), kMaxConverted, plat::CP_UTF8);
}

std::string FromUtf8(const char* text) {
    if (!text) return {};
    return CutTo(plat::Utf8ToCodePage(TextCodePage(), text), kMaxConverted, TextCodePage());
}

std::string StringFormat(const char* format, ...) {
    static char buffer[2048];
    buffer[0] = '\0';
    if (!format) return {};
    va_list args;
    va_start(args, format);
    // The count is the length the whole text would have, so a text that did not fit gives 2048 or
    // more; a negative count is a formatting error.
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (written < 0) return {};
    // Two bytes must be free behind the text. With 2046 bytes the line feed goes to position 2046
    // and the zero to 2047, the last in the buffer.
    if (written < 2047) {
        buffer[written] = '\n';
        buffer[written + 1] = '\0';
    }
    return buffer;
}

}  // namespace KavelUIHelper
