#include "platform/SkinWindow.h"

#include "platform/WebView.h"
#include "platform/Window.h"
#include "platform/X11Pointer.h"

#include <SDL.h>
#include <SDL_shape.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>

namespace plat {
namespace {

// Events taken from SDL's queue that belong to another of our windows wait here for it.
std::deque<SDL_Event> g_pending;
std::atomic<Uint32> g_wakeEvent{0};

SDL_Window* Win(void* p) { return static_cast<SDL_Window*>(p); }
SDL_Renderer* Ren(void* p) { return static_cast<SDL_Renderer*>(p); }
SDL_Texture* Tex(void* p) { return static_cast<SDL_Texture*>(p); }

Uint32 EventWindowId(const SDL_Event& ev) {
    switch (ev.type) {
    case SDL_WINDOWEVENT: return ev.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return ev.key.windowID;
    case SDL_MOUSEMOTION: return ev.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return ev.button.windowID;
    default: return 0;
    }
}

}  // namespace

SkinWindow::~SkinWindow() {
    Destroy();
    if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SkinWindow::Create(const std::string& title, int width, int height, bool borderless) {
    Destroy();
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Other threads show message boxes while this one pumps events.
    PrepareThreadedDisplay();
    if (!m_videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "video unavailable: %s\n", SDL_GetError());
            return false;
        }
        m_videoStarted = true;
        GuardDisplayErrors();
    }
    if (g_wakeEvent.load() == 0) g_wakeEvent = SDL_RegisterEvents(1);
    // The buttons' places are read from the X events themselves (see Poll).
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    SDL_Window* window = nullptr;
    if (borderless) {
        // A shaped window can later have a colour made see-through; it is created off screen and
        // placed by the caller.
        window = SDL_CreateShapedWindow(title.c_str(), 0, 0, unsigned(width), unsigned(height), SDL_WINDOW_HIDDEN);
        m_shaped = window != nullptr;
        if (!window)
            window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    } else {
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_HIDDEN);
    }
    if (!window) {
        std::fprintf(stderr, "window creation failed: %s\n", SDL_GetError());
        Destroy();
        return false;
    }
    m_window = window;
    // A picture of a few hundred pixels a side needs no graphics context: the software renderer
    // starts at once.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        std::fprintf(stderr, "renderer creation failed: %s\n", SDL_GetError());
        Destroy();
        return false;
    }
    m_renderer = renderer;
    return true;
}

void SkinWindow::Destroy() {
    if (m_texture) SDL_DestroyTexture(Tex(m_texture));
    if (m_renderer) SDL_DestroyRenderer(Ren(m_renderer));
    if (m_window) {
        const Uint32 id = SDL_GetWindowID(Win(m_window));
        CloseWebViewsOn(m_window);
        SDL_DestroyWindow(Win(m_window));
        for (auto it = g_pending.begin(); it != g_pending.end();)
            it = EventWindowId(*it) == id ? g_pending.erase(it) : it + 1;
    }
    m_texture = m_renderer = m_window = nullptr;
    m_textureW = m_textureH = 0;
    m_shaped = false;
    // Video stays started for the next window: starting it again costs a second or more.
}

void SkinWindow::Show() {
    if (m_window) SDL_ShowWindow(Win(m_window));
}

void SkinWindow::Hide() {
    if (m_window) SDL_HideWindow(Win(m_window));
}

void SkinWindow::SetBusyCursor(bool busy) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    static SDL_Cursor* wait = nullptr;
    if (busy && !wait) wait = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    SDL_SetCursor(busy && wait ? wait : SDL_GetDefaultCursor());
}

void SkinWindow::SetTitle(const std::string& title) {
    if (m_window) SDL_SetWindowTitle(Win(m_window), title.c_str());
}

void SkinWindow::SetIcon(const uint32_t* argb, int width, int height) {
    if (!m_window || !argb || width <= 0 || height <= 0) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SetWindowIcon(Win(m_window), s);
    SDL_FreeSurface(s);
}

void SkinWindow::SetSize(int width, int height) {
    if (m_window && width > 0 && height > 0) SDL_SetWindowSize(Win(m_window), width, height);
}

void SkinWindow::SetPosition(int x, int y) {
    if (m_window) SDL_SetWindowPosition(Win(m_window), x, y);
}

void SkinWindow::GetPosition(int& x, int& y) const {
    x = y = 0;
    if (m_window) SDL_GetWindowPosition(Win(m_window), &x, &y);
}

void SkinWindow::CenterOnScreen() {
    if (!m_window) return;
    int display = SDL_GetWindowDisplayIndex(Win(m_window));
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(Win(m_window), &w, &h);
    SDL_SetWindowPosition(Win(m_window), bounds.x + (bounds.w - w) / 2, bounds.y + (bounds.h - h) / 2);
}

bool SkinWindow::SetColorKey(const uint32_t* argb, int width, int height, uint32_t rgb) {
    if (!m_window || !m_shaped || !argb || width <= 0 || height <= 0) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(Win(m_window), &w, &h);
    if (w != width || h != height) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    SDL_WindowShapeMode mode;
    mode.mode = ShapeModeColorKey;
    mode.parameters.colorKey = SDL_Color{Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb), 0xFF};
    // The first shape moves the window to where it was created; it stays where it is.
    int x = 0, y = 0;
    SDL_GetWindowPosition(Win(m_window), &x, &y);
    const bool ok = SDL_SetWindowShape(Win(m_window), s, &mode) == 0;
    SDL_FreeSurface(s);
    SDL_SetWindowPosition(Win(m_window), x, y);
    return ok;
}

void SkinWindow::Present(const uint32_t* argb, int width, int height) {
    if (!m_renderer || !argb || width <= 0 || height <= 0) return;
    if (!m_texture || m_textureW != width || m_textureH != height) {
        if (m_texture) SDL_DestroyTexture(Tex(m_texture));
        m_texture = SDL_CreateTexture(Ren(m_renderer), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width,
                                      height);
        m_textureW = m_texture ? width : 0;
        m_textureH = m_texture ? height : 0;
        if (!m_texture) return;
    }
    SDL_UpdateTexture(Tex(m_texture), nullptr, argb, width * 4);
    SDL_Rect dst{0, 0, width, height};
    SDL_SetRenderDrawColor(Ren(m_renderer), 0, 0, 0, 255);
    SDL_RenderClear(Ren(m_renderer));
    SDL_RenderCopy(Ren(m_renderer), Tex(m_texture), nullptr, &dst);
    SDL_RenderPresent(Ren(m_renderer));
}

bool SkinWindow::ReadBack(std::vector<uint32_t>& argb, int& width, int& height) {
    if (!m_renderer || !m_texture) return false;
    SDL_GetRendererOutputSize(Ren(m_renderer), &width, &height);
    if (width <= 0 || height <= 0) return false;
    // The back buffer's content after a present is undefined: draw the picture again and read it.
    SDL_Rect dst{0, 0, m_textureW, m_textureH};
    SDL_SetRenderDrawColor(Ren(m_renderer), 0, 0, 0, 255);
    SDL_RenderClear(Ren(m_renderer));
    SDL_RenderCopy(Ren(m_renderer), Tex(m_texture), nullptr, &dst);
    argb.assign(size_t(width) * size_t(height), 0);
    const bool ok = SDL_RenderReadPixels(Ren(m_renderer), nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4) == 0;
    SDL_RenderPresent(Ren(m_renderer));
    return ok;
}

void SkinWindow::Poll(std::vector<SkinWindowEvent>& out) {
    if (!m_window) return;
    SDL_Event ev;
    const Uint32 mine = SDL_GetWindowID(Win(m_window));
    while (SDL_PollEvent(&ev)) {
        // SDL gives a button the place of the last motion it passed on, and it passes on none for the
        // first place after the pointer came out of a child window (a web page): a click made there
        // would land where the pointer was on the page. The X server's report of the button, which
        // SDL hands on just before its own event, has the place it was pressed at.
        if (ev.type == SDL_SYSWMEVENT) {
            XButtonReport report;
            if (ReadXButtonEvent(ev.syswm.msg, m_window, report) && (report.button < 4 || report.button > 7)) {
                m_reported = true;
                m_reportX = report.x;
                m_reportY = report.y;
            }
            continue;
        }
        if ((ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP) && m_reported &&
            (ev.button.windowID == mine || ev.button.windowID == 0)) {
            ev.button.windowID = mine;  // SDL names the window the pointer was last seen in, or none
            ev.button.x = m_reportX;
            ev.button.y = m_reportY;
            m_reported = false;
        }
        g_pending.push_back(ev);
    }
    for (auto it = g_pending.begin(); it != g_pending.end();) {
        const SDL_Event& e = *it;
        if (e.type == g_wakeEvent.load()) {
            it = g_pending.erase(it);
            continue;
        }
        const Uint32 id = EventWindowId(e);
        if (e.type != SDL_QUIT && id != mine) {
            // Kept for a window of ours that still lives; anything else is dropped.
            it = (id != 0 && SDL_GetWindowFromID(id)) ? it + 1 : g_pending.erase(it);
            continue;
        }
        SkinWindowEvent k;
        bool keep = true;
        switch (e.type) {
        case SDL_QUIT: k.kind = SkinWindowEvent::CloseRequested; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: k.kind = SkinWindowEvent::CloseRequested; break;
            case SDL_WINDOWEVENT_LEAVE: k.kind = SkinWindowEvent::MouseLeft; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: k.kind = SkinWindowEvent::FocusLost; break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED: k.kind = SkinWindowEvent::Exposed; break;
            default: keep = false;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            k.kind = e.type == SDL_KEYDOWN ? SkinWindowEvent::KeyDown : SkinWindowEvent::KeyUp;
            k.vk = KeyFromScancode(int(e.key.keysym.scancode)).vk;
            break;
        case SDL_MOUSEMOTION:
            k.kind = SkinWindowEvent::MouseMove;
            k.x = m_motionX = e.motion.x;
            k.y = m_motionY = e.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            k.kind = e.type == SDL_MOUSEBUTTONDOWN ? SkinWindowEvent::ButtonDown : SkinWindowEvent::ButtonUp;
            k.x = e.button.x;
            k.y = e.button.y;
            // A button pressed where no motion was passed on (see the reports above) is first moved to.
            if (k.x != m_motionX || k.y != m_motionY) {
                SkinWindowEvent move;
                move.kind = SkinWindowEvent::MouseMove;
                move.x = m_motionX = k.x;
                move.y = m_motionY = k.y;
                out.push_back(move);
            }
            k.button = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2
                       : e.button.button == SDL_BUTTON_RIGHT                                          ? 3
                                                                                                       : 0;
            k.clicks = e.button.clicks;
            break;
        default: keep = false;
        }
        if (keep) out.push_back(k);
        it = g_pending.erase(it);
    }
}

void SkinWindow::Wait(uint32_t milliseconds) {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        SDL_Delay(milliseconds);
        return;
    }
    SDL_WaitEventTimeout(nullptr, int(milliseconds));
}

void SkinWindow::Wake() {
    if (g_wakeEvent.load() == 0 || SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_Event ev;
    std::memset(&ev, 0, sizeof ev);
    ev.type = g_wakeEvent.load();
    SDL_PushEvent(&ev);
}

bool SkinWindow::GlobalMouse(int& x, int& y, bool& leftDown) {
    x = y = 0;
    leftDown = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const Uint32 buttons = SDL_GetGlobalMouseState(&x, &y);
    leftDown = (buttons & SDL_BUTTON_LMASK) != 0;
    return true;
}

}  // namespace plat
