// Drives a text input and its chat links with arbitrary event sequences: keys, characters (double-
// byte ones included), pastes, compositions and their results, selections, texts set from outside
// and links added the way item windows add them. After every step the text stays within its limit
// and every link stays inside the text and in slot order. (Its brackets may be taken into a
// double-byte character by a stray lead byte before them, as the edit reads such bytes.)
#include "Interface/EditControl.h"
#include "Interface/InputDeviceClass.h"
#include "Interface/InputServices.h"
#include "platform/EditWindow.h"
#include "platform/Window.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Rig {
    Rig() {
        setenv("KAVEL_HEADLESS", "1", 1);
        plat::MainWindow::UseHeadless(true);
        window = plat::MainWindow::Create("fuzz", 640, 480, &plat::DefWindowProcedure);
    }
    plat::WindowHandle window = nullptr;
    InputDeviceClass input;
    KeyboardManagerClass keyboard;
    EditTextInputPoolClass pool;
};

void Pump() {
    plat::WindowMessage m;
    while (plat::PeekWindowMessage(m, plat::PM_REMOVE)) {
        if (m.message == plat::WM_QUIT) break;
        plat::TranslateWindowMessage(m);
        plat::DispatchWindowMessage(m);
    }
}

void Inject(plat::InputEvent::Kind kind, int scancode, uint32_t mods, const std::string& text) {
    plat::InputEvent e;
    e.kind = kind;
    e.scancode = scancode;
    e.mods = mods;
    e.text = text;
    plat::MainWindow::InjectInput(e);
}

// A key typed the way the keyboard sends it; the chat line's link step runs on its key-down as the
// edit windows' procedure runs it for the chat window's input.
void Key(EditControlClass& edit, int scancode, uint32_t mods, const std::string& text) {
    Inject(plat::InputEvent::KeyDown, scancode, mods, {});
    plat::WindowMessage m;
    // The key-down is taken from the queue so the link step sees the edit before it happens.
    if (plat::PeekWindowMessage(m, plat::PM_REMOVE)) {
        const bool swallowed =
            m.message == plat::WM_KEYDOWN && m.hwnd == edit.GetHwnd() && edit.OnLinkKey(int(m.wParam), false);
        plat::TranslateWindowMessage(m);
        if (!swallowed) plat::DispatchWindowMessage(m);
    }
    if (!text.empty()) Inject(plat::InputEvent::Text, 0, mods, text);
    Inject(plat::InputEvent::KeyUp, scancode, mods, {});
    Pump();
}

std::string g_steps;  // what the input went through, for the failure report

[[noreturn]] void Fail(const char* what, const char* text, int a, int b) {
    std::fprintf(stderr, "edit input fuzz: %s (text \"%s\", %d, %d) after %s\n", what, text, a, b, g_steps.c_str());
    std::abort();
}

void Check(EditControlClass& edit) {
    char buffer[EditTextInputClass::kTextSize];
    const int length = edit.GetText(buffer);
    if (length > edit.GetMaxLength() || length >= EditTextInputClass::kTextSize) Fail("too long", buffer, length, 0);
    int previousEnd = 0;
    for (int slot = 0; slot < edit.GetLinkCount(); ++slot) {
        int start = 0, end = 0;
        if (!edit.GetLinkRange(slot, start, end)) Fail("no link", buffer, slot, 0);
        if (start < previousEnd || end <= start || end > length) Fail("link out of place", buffer, start, end);
        previousEnd = end;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Rig rig;
    if (!rig.window || size < 2) return 0;
    const uint32_t style = (data[0] & 1) ? plat::ES_MULTILINE : 0;
    const int limit = 20 + data[1] % 160;
    EditControlClass edit(0, 0, 0, 120, 60, limit, style);
    edit.BeginInput();
    size_t i = 2;
    auto next = [&]() -> uint8_t { return i < size ? data[i++] : 0; };
    g_steps.clear();
    while (i < size) {
        const uint8_t op = next();
        g_steps += std::to_string(op % 9) + ":" + std::to_string(i < size ? data[i] : 0) + " ";
        switch (op % 9) {
        case 0: {  // a letter, digit or sign key with its character
            static const char keys[] = "abcxyz019 []";
            static const int usage[] = {4, 5, 6, 27, 28, 29, 39, 30, 38, 44, 47, 48};
            const int k = next() % 12;
            Key(edit, usage[k], 0, std::string(1, keys[k]));
            break;
        }
        case 1: {  // caret and editing keys
            static const int usage[] = {42, 76, 80, 79, 74, 77, 82, 81, 40};
            Key(edit, usage[next() % 9], (next() & 1) ? plat::InputEvent::ModShift : 0, {});
            break;
        }
        case 2: {  // clipboard keys: Ctrl+A, C, X, V
            static const int usage[] = {4, 6, 27, 25};
            Key(edit, usage[next() % 4], plat::InputEvent::ModCtrl, {});
            break;
        }
        case 3: {  // something on the clipboard: arbitrary bytes
            std::string clip;
            for (int n = next() % 12; n > 0; --n) clip.push_back(char(next()));
            plat::SetClipboardText(clip);
            break;
        }
        case 4: {  // a composition of one or two kana, then its result
            const std::string kana = (next() & 1) ? "\xE3\x81\x82" : "\xE3\x81\x82\xE3\x81\x84";
            Inject(plat::InputEvent::TextEditing, 0, 0, kana);
            Pump();
            const bool focused = edit.HasFocus();
            if (focused) edit.OnLinkKey('A', false);
            Inject(plat::InputEvent::Text, 0, 0, kana);
            // The result arrives at the edit after the links moved for it.
            plat::WindowMessage m;
            while (plat::PeekWindowMessage(m, plat::PM_REMOVE)) {
                if (focused && m.message == plat::WM_IME_COMPOSITION && (m.lParam & plat::GCS_RESULTSTR))
                    edit.ReplayPendingLinkKey();
                plat::DispatchWindowMessage(m);
            }
            break;
        }
        case 5: {  // a selection
            const int a = next() % 64, b = next() % 64;
            plat::SendWindowMessage(edit.GetHwnd(), plat::EM_SETSEL, uintptr_t(a), b);
            break;
        }
        case 6: {  // a text from outside: links are reset with it, as the windows do
            std::string text;
            for (int n = next() % 40; n > 0; --n) text.push_back(char(next() | 1));
            edit.SetText(text.c_str());
            edit.ResetLinks();
            edit.BeginInput();
            break;
        }
        case 7: {  // an item or quest link appended as the item windows append it
            char buffer[EditTextInputClass::kTextSize];
            const int length = edit.GetText(buffer);
            std::string name;
            for (int n = 1 + next() % 6; n > 0; --n) name.push_back(char('a' + next() % 26));
            const int end = length + int(name.size()) + 2;
            if (end > 160 || end > edit.GetMaxLength() || edit.GetLinkCount() >= EditControlClass::kMaxLinks) break;
            bool added = (next() & 1) ? edit.AddQuestLink(EditControlClass::kQuestLink, uint16_t(length), uint16_t(end), 5)
                                      : edit.AddItemLink(EditControlClass::kItemLink, uint16_t(length), uint16_t(end), QR_ITEM{});
            if (added) {
                edit.SetText((std::string(buffer) + "[" + name + "]").c_str());
                edit.BeginInput();
            }
            break;
        }
        case 8: {  // the links written after the text
            uint8_t kinds[3];
            uint8_t out[400];
            const size_t capacity = next() % sizeof out;
            char buffer[EditTextInputClass::kTextSize];
            const size_t length = size_t(edit.GetText(buffer));
            const int written = edit.WriteLinks(kinds, out, capacity, length, (next() & 1) != 0);
            if (written < 0 || size_t(written) > capacity) Fail("links overran", buffer, written, int(capacity));
            break;
        }
        }
        Check(edit);
    }
    return 0;
}
