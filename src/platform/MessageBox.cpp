#include "platform/MessageBox.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {
std::atomic<MessageBoxResponder*> g_responder{nullptr};

int ShowRealBox(const std::string& text, const std::string& caption, unsigned type) {
    const bool yesNo = (type & 0xF) == MB_YESNO;
    const bool okCancel = (type & 0xF) == MB_OKCANCEL;
    // Without a video subsystem (no display) there is no box to show: the default answer stands.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return yesNo ? IDNO : IDOK;
    SDL_MessageBoxButtonData buttons[2];
    int count = 1;
    if (yesNo) {
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
        buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
        count = 2;
    } else if (okCancel) {
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
        buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"};
        count = 2;
    } else {
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"};
    }
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = count;
    data.buttons = buttons;
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0) return yesNo ? IDNO : (okCancel ? IDCANCEL : IDOK);
    return pressed;
}
}  // namespace

MessageBoxResponder* SetMessageBoxResponder(MessageBoxResponder* responder) {
    return g_responder.exchange(responder);
}

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type) {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    if (MessageBoxResponder* r = g_responder.load()) return r->Answer(text, caption, type);
    // KAVEL_NO_BOXES=1: unattended runs take the default answer instead of waiting on a box;
    // KAVEL_NO_BOXES=yes answers every question with yes (and OK).
    const char* noBoxes = std::getenv("KAVEL_NO_BOXES");
    if (noBoxes && *noBoxes == '1') return (type & 0xF) == MB_YESNO ? IDNO : IDOK;
    if (noBoxes && std::strcmp(noBoxes, "yes") == 0) return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
    return ShowRealBox(text, caption, type);
}

}  // namespace plat
