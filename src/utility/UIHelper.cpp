/*
 * Reaches a window's controls by index, checks their kind with a dynamic cast and then reads or
 * changes them. The control functions go through GetControlAt, most of them by way of ControlAs,
 * so a missing window, a missing control and a control of another kind all end in the same null
 * test. The text functions below them work on plain strings; the two converters and GetEditText
 * cut their results with CutTo, using the code page of the main window's translator.
 */
#include "utility/UIHelper.h"

#include "Interface/EditControl.h"
#include "Interface/UIBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "platform/CodePage.h"
#include "platform/Window.h"
#include "utility/ExtraData.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace KavelUIHelper {

namespace {

constexpr size_t kMaxConverted = 259;
constexpr int kMaxEditText = 511;

template <typename T>
T* ControlAs(CUIBase*& window, int index) {
    // A dynamic cast of null is null, so callers need one test for both a missing control and a
    // wrong kind.
    return dynamic_cast<T*>(GetControlAt(window, index));
}

// The bytes of a text cut to at most max bytes, on a character boundary of the code page.
std::string CutTo(std::string text, size_t max, int codePage) {
    // A multi-byte character that straddles the limit is dropped whole, so the result can be
    // shorter than max.
    text.resize(plat::CharBoundaryPrefix(codePage, text, max));
    return text;
}

int TextCodePage() { return plat::MainWindow::Translator().CodePage(); }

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
    // A button whose child 3 is not a text box keeps its caption, yet the answer is still true: it
    // tells that the button was found, not that the text changed.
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

bool ShowControl(CUIBase*& window, int index) {
    if (CUIControlBase* control = GetControlAt(window, index)) {
        control->SetEnabled(true);
        control->SetVisible(true);
    }
    return false;
}

bool GetCheck(CUIBase*& window, int index) {
    auto* box = ControlAs<CUIControlCheckBox>(window, index);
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
    // The box owns the flag once SetExtraData accepts it; after a refusal it still belongs to this
    // function, which deletes it.
    auto* flag = new CExtraDataBOOL(clearOnEnter ? 1 : 0);
    // A box made a second time keeps its first setting, as the name is taken.
    if (!edit->SetExtraData("IsEnterClear", flag)) delete flag;
    edit->CreateInput(fontIndex, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), maxLength);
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
    if (part.empty()) return text;
    std::string out = text;
    size_t at = out.find(part);
    while (at != std::string::npos) {
        out.erase(at, part.size());
        // The search goes on from the cut, not from the start, so a part formed by the joined ends
        // stays: "aabb" without "ab" gives "ab".
        at = out.find(part, at);
    }
    return out;
}

// Null counts as the empty text, so null and "" do not differ.
bool StringDiffers(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") != 0; }

std::string ToUtf8(const char* text) {
    if (!text) return {};
    // The limit counts bytes of the converted UTF-8 text, not of the input, so the cut uses the
    // UTF-8 boundaries.
    return CutTo(plat::CodePageToUtf8(TextCodePage(), text), kMaxConverted, plat::CP_UTF8);
}

std::string FromUtf8(const char* text) {
    if (!text) return {};
    return CutTo(plat::Utf8ToCodePage(TextCodePage(), text), kMaxConverted, TextCodePage());
}

std::string StringFormat(const char* format, ...) {
    // The buffer is overwritten by the next call, but the caller receives a string copy, so
    // earlier results stay intact.
    static char buffer[2048];
    buffer[0] = '\0';
    if (!format) return {};
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (written < 0) return {};
    // vsnprintf returns the length the full text needs, even when it was cut. At 2046 the line
    // feed takes byte 2046 and the terminator byte 2047, the last one; from 2047 up there is no
    // room and the text stays without a line feed.
    if (written < 2047) {
        buffer[written] = '\n';
        buffer[written + 1] = '\0';
    }
    return buffer;
}

}  // namespace KavelUIHelper
