#include "platform/MessageBox.h"

#include "platform/CodePage.h"
#include "platform/gfx/Font.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace plat {
namespace {
std::atomic<MessageBoxResponder*> g_responder{nullptr};
std::atomic<void (*)()> g_idle{nullptr};
std::thread::id g_idleThread;  // the idle work belongs to the thread that installed it
std::atomic<uint64_t> g_waitedMs{0};
std::atomic<bool> g_quit{false};

// Real boxes are shown only without a responder and without KAVEL_NO_BOXES.
bool RealBoxesWanted() {
    const char* noBoxes = std::getenv("KAVEL_NO_BOXES");
    return g_responder.load() == nullptr && !(noBoxes && *noBoxes);
}

bool VideoReady() {
    // A box draws into the window's own surface. Left to itself SDL backs that surface with a GL
    // renderer, which destroys the X window at the first draw and makes a new one (a box whose
    // window changes under the person, and a GL context for a few hundred pixels): the plain X
    // framebuffer keeps the window it showed. A user's own setting of the hint still wins.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}
}  // namespace

struct StatusBox::Window {
    SDL_Window* window = nullptr;
    gfx::Font* font = nullptr;
    std::string text;
    bool bar = false;
    bool dirty = true;
    // A window is drawn again at each of its first waits: one drawn before the X server has it on
    // screen loses that picture, and no exposure may come to ask for it again (a black box).
    int freshDraws = 25;
    uint64_t position = 0, range = 0;
    // A modal box's buttons, in a row at the bottom; the one Enter presses is framed.
    std::vector<std::string> buttons;
    int focus = 0;

    static constexpr int kButtonW = 88, kButtonH = 26, kButtonGap = 10, kButtonBottom = 14, kButtonPad = 24, kSide = 16;

    // A button is as wide as its label needs, at least kButtonW.
    int ButtonWidth(int index) const {
        const int label = font ? int(font->Extent(Utf8ToUtf16(buttons[size_t(index)])).cx) : 0;
        return std::max(kButtonW, label + kButtonPad);
    }
    int RowWidth() const {
        int row = 0;
        for (int i = 0; i < int(buttons.size()); ++i) row += ButtonWidth(i) + (i ? kButtonGap : 0);
        return row;
    }
    // Buttons whose labels do not fit side by side in the window stand one under the other, each as
    // wide as the window's text.
    bool Stacked(int w) const { return RowWidth() > w - 2 * kSide; }
    // The height the buttons take at the bottom, their margin below included.
    int ButtonsHeight(int w) const {
        const int count = int(buttons.size());
        if (count == 0) return 0;
        const int rows = Stacked(w) ? count : 1;
        return rows * kButtonH + (rows - 1) * (kButtonGap / 2) + kButtonBottom;
    }

    SDL_Rect ButtonRect(int index, int w, int h) const {
        const int count = int(buttons.size());
        if (Stacked(w)) {
            const int top = h - ButtonsHeight(w) + index * (kButtonH + kButtonGap / 2);
            return SDL_Rect{kSide, top, w - 2 * kSide, kButtonH};
        }
        int x = (w - RowWidth()) / 2;
        for (int i = 0; i < index && i < count; ++i) x += ButtonWidth(i) + kButtonGap;
        return SDL_Rect{x, h - kButtonBottom - kButtonH, ButtonWidth(index), kButtonH};
    }

    // The button under a point of the window, or -1.
    int ButtonAt(int x, int y) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        for (int i = 0; i < int(buttons.size()); ++i) {
            const SDL_Rect r = ButtonRect(i, w, h);
            if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return i;
        }
        return -1;
    }

    // One line in dark text, its top left at (x, y), clipped to the picture.
    void PaintLine(std::vector<uint32_t>& picture, int w, int h, int x, int y, const std::u16string& line) {
        const int lineHeight = std::max(1, font->LineHeight());
        std::vector<uint32_t> coverage(size_t(w) * size_t(lineHeight), 0);
        font->Paint(coverage, w, lineHeight, x, 0, line);
        for (int row = 0; row < lineHeight && y + row < h; ++row)
            for (int col = 0; col < w; ++col) {
                const uint32_t c = coverage[size_t(row) * size_t(w) + size_t(col)] & 0xFF;
                if (!c || y + row < 0) continue;
                uint32_t& p = picture[size_t(y + row) * size_t(w) + size_t(col)];
                const uint32_t back = p & 0xFF;
                const uint32_t v = back - (back * c) / 0xFF;
                p = 0xFF000000u | v << 16 | v << 8 | v;
            }
    }

    ~Window() {
        if (font) font->Release();
        if (window) SDL_DestroyWindow(window);
    }

    // The text's lines, each broken at blanks to fit the width.
    std::vector<std::u16string> WrappedLines(int width) {
        std::vector<std::u16string> lines;
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            const std::u16string paragraph = Utf8ToUtf16(text.substr(start, end - start));
            std::u16string line;
            size_t word = 0;
            while (word <= paragraph.size()) {
                size_t next = paragraph.find(u' ', word);
                if (next == std::u16string::npos) next = paragraph.size();
                const std::u16string piece = paragraph.substr(word, next - word);
                const std::u16string longer = line.empty() ? piece : line + u' ' + piece;
                if (!line.empty() && font->Extent(longer).cx > width) {
                    lines.push_back(line);
                    line = piece;
                } else {
                    line = longer;
                }
                word = next + 1;
            }
            lines.push_back(line);
            start = end + 1;
        }
        return lines;
    }

    void Draw() {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) return;
        const int w = surface->w, h = surface->h;
        // Drawn into our own 32-bit picture first, then converted to the window's format.
        std::vector<uint32_t> picture(size_t(w) * size_t(h), 0xFFF0F0F0u);
        if (font) {
            const int lineHeight = std::max(1, font->LineHeight());
            int y = 14;
            const int textBottom = buttons.empty() ? h : h - ButtonsHeight(w) - 8;
            for (const std::u16string& line : WrappedLines(w - 32)) {
                if (y + lineHeight > textBottom) break;
                PaintLine(picture, w, h, 16, y, line);
                y += lineHeight;
            }
        }
        for (int i = 0; i < int(buttons.size()); ++i) {
            const SDL_Rect r = ButtonRect(i, w, h);
            const int edgeWidth = i == focus ? 2 : 1;
            for (int y = std::max(0, r.y); y < std::min(h, r.y + r.h); ++y)
                for (int x = std::max(0, r.x); x < std::min(w, r.x + r.w); ++x) {
                    const bool edge = y < r.y + edgeWidth || y >= r.y + r.h - edgeWidth || x < r.x + edgeWidth ||
                                      x >= r.x + r.w - edgeWidth;
                    picture[size_t(y) * size_t(w) + size_t(x)] =
                        edge ? (i == focus ? 0xFF3070D0u : 0xFF808080u) : 0xFFE1E1E1u;
                }
            if (!font) continue;
            const std::u16string label = Utf8ToUtf16(buttons[size_t(i)]);
            const int lx = r.x + (r.w - int(font->Extent(label).cx)) / 2;
            const int ly = r.y + (r.h - std::max(1, font->LineHeight())) / 2;
            PaintLine(picture, w, h, lx, ly, label);
        }
        if (bar) {
            const int left = 16, right = w - 16, top = h - 30, bottom = h - 14;
            const int filled = range == 0 ? 0 : int(int64_t(right - left - 2) * int64_t(std::min(position, range)) /
                                                     int64_t(range));
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x) {
                    const bool edge = y == top || y == bottom - 1 || x == left || x == right - 1;
                    uint32_t colour = 0xFFFFFFFFu;
                    if (edge) colour = 0xFF808080u;
                    else if (x - left - 1 < filled) colour = 0xFF3070D0u;
                    picture[size_t(y) * size_t(w) + size_t(x)] = colour;
                }
        }
        if (SDL_LockSurface(surface) != 0) return;
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
            for (int x = 0; x < w; ++x) {
                const uint32_t p = picture[size_t(y) * size_t(w) + size_t(x)];
                const uint32_t mapped = SDL_MapRGB(surface->format, uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p));
                std::memcpy(row + size_t(x) * surface->format->BytesPerPixel, &mapped,
                            std::min<size_t>(surface->format->BytesPerPixel, sizeof mapped));
            }
        }
        SDL_UnlockSurface(surface);
        SDL_UpdateWindowSurface(window);
    }
};

namespace {

// The status boxes on screen (main thread only): a modal box's wait takes every event, theirs too,
// and redraws them when they are shown or uncovered.
std::vector<StatusBox::Window*>& LiveStatusWindows() {
    static std::vector<StatusBox::Window*> windows;
    return windows;
}

void RedrawStatusWindow(uint32_t windowId) {
    for (StatusBox::Window* status : LiveStatusWindows())
        if (status->window && SDL_GetWindowID(status->window) == windowId) status->Draw();
}

// Takes one of a window's fresh draws: true while it still has some.
bool FreshDraw(StatusBox::Window& window) {
    if (window.freshDraws <= 0) return false;
    --window.freshDraws;
    return true;
}

// The box's own window on screen until it is answered: Enter presses the framed button, Escape and
// the window's close the escape answer, Tab and the arrows move the frame, a click presses a button.
// While it waits the idle hook runs (the network link goes on), and a termination request ends the
// wait with the escape answer and stays asked for. The index of the button, or -1 when no window
// could be shown.
int RunModalBox(const std::string& text, const std::string& caption, const std::vector<std::string>& labels,
                int enterIndex, int escapeIndex) {
    if (g_quit.load()) return escapeIndex;
    auto box = std::make_unique<StatusBox::Window>();
    box->text = text;
    box->buttons = labels;
    box->focus = enterIndex;
    gfx::FontDesc desc;
    desc.height = 16;
    if (gfx::CreateFont(desc, &box->font) != gfx::result::Ok) box->font = nullptr;
    // As wide as its buttons' row needs, up to 560; past that the buttons stand one under the other.
    const int width = std::clamp(box->RowWidth() + 2 * StatusBox::Window::kSide, 420, 560);
    int lines = 1;
    if (box->font) lines = int(box->WrappedLines(width - 32).size());
    const int lineHeight = box->font ? std::max(1, box->font->LineHeight()) : 16;
    const int height = std::clamp(14 + lines * lineHeight + 8 + box->ButtonsHeight(width) + 6, 110, 600);
    // Made hidden and given its surface before it is shown: where the run's window surfaces are GL
    // textures (SDL chooses so once, at a run's first surface) the first surface destroys the X window
    // and makes another, and a box shown before that was gone under the click that came to answer it.
    box->window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_HIDDEN);
    if (!box->window) return -1;
    SDL_GetWindowSurface(box->window);
    SDL_ShowWindow(box->window);
    SDL_RaiseWindow(box->window);
    const uint32_t mine = SDL_GetWindowID(box->window);
    const auto began = std::chrono::steady_clock::now();
    int answer = -1;
    bool quit = false;
    box->Draw();
    while (answer < 0 && !quit) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 20)) {
            do {
                switch (e.type) {
                case SDL_QUIT: quit = true; break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                        if (e.window.windowID == mine) answer = escapeIndex;
                        else quit = true;  // the game's own window closed: the person wants out
                    } else if (e.window.windowID == mine) {
                        box->dirty = true;
                    } else {
                        RedrawStatusWindow(e.window.windowID);
                    }
                    break;
                case SDL_KEYDOWN:  // from whichever window has the keyboard: the box is modal
                    switch (e.key.keysym.sym) {
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                    case SDLK_SPACE: answer = box->focus; break;
                    case SDLK_ESCAPE: answer = escapeIndex; break;
                    case SDLK_TAB:
                    case SDLK_RIGHT:
                    case SDLK_DOWN:
                        box->focus = (box->focus + 1) % int(labels.size());
                        box->dirty = true;
                        break;
                    case SDLK_LEFT:
                    case SDLK_UP:
                        box->focus = (box->focus + int(labels.size()) - 1) % int(labels.size());
                        box->dirty = true;
                        break;
                    default: break;
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.windowID == mine && e.button.button == SDL_BUTTON_LEFT) {
                        const int hit = box->ButtonAt(e.button.x, e.button.y);
                        if (hit >= 0) answer = hit;
                    }
                    break;
                default: break;  // the game's window takes nothing while its box is up
                }
            } while (answer < 0 && !quit && SDL_PollEvent(&e));
        }
        if (void (*idle)() = g_idle.load(); idle && std::this_thread::get_id() == g_idleThread) idle();
        if (FreshDraw(*box) || box->dirty) {
            box->dirty = false;
            box->Draw();
        }
        for (StatusBox::Window* status : LiveStatusWindows())
            if (FreshDraw(*status)) status->Draw();
    }
    g_waitedMs += uint64_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count());
    box.reset();
    if (quit) {
        g_quit = true;
        // Handed on, so that the game's own loop ends as the request asked.
        SDL_Event again{};
        again.type = SDL_QUIT;
        SDL_PushEvent(&again);
        return escapeIndex;
    }
    return answer;
}

}  // namespace

MessageBoxResponder* SetMessageBoxResponder(MessageBoxResponder* responder) {
    return g_responder.exchange(responder);
}

void SetMessageBoxIdle(void (*idle)()) {
    g_idleThread = std::this_thread::get_id();
    g_idle = idle;
}

uint64_t MessageBoxWaitedMs() { return g_waitedMs.load(); }

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type) {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    if (MessageBoxResponder* r = g_responder.load()) return r->Answer(text, caption, type);
    const bool yesNo = (type & 0xF) == MB_YESNO;
    const bool okCancel = (type & 0xF) == MB_OKCANCEL;
    // KAVEL_NO_BOXES=1: unattended runs take the default answer instead of waiting on a box;
    // KAVEL_NO_BOXES=yes answers every question with yes (and OK).
    const char* noBoxes = std::getenv("KAVEL_NO_BOXES");
    if (noBoxes && *noBoxes == '1') return yesNo ? IDNO : IDOK;
    if (noBoxes && std::strcmp(noBoxes, "yes") == 0) return yesNo ? IDYES : IDOK;
    // Without a display there is no box to show: the default answer stands.
    if (!VideoReady()) return yesNo ? IDNO : IDOK;
    if (!yesNo && !okCancel) {
        RunModalBox(text, caption, {"OK"}, 0, 0);
        return IDOK;
    }
    // A question's answer is written after it, as a choice box's is.
    const bool first = RunModalBox(text, caption, yesNo ? std::vector<std::string>{"Yes", "No"}
                                                        : std::vector<std::string>{"OK", "Cancel"},
                                   0, 1) == 0;
    std::fprintf(stderr, "[%s] -> %s\n", caption.c_str(), yesNo ? (first ? "Yes" : "No") : (first ? "OK" : "Cancel"));
    std::fflush(stderr);
    if (yesNo) return first ? IDYES : IDNO;
    return first ? IDOK : IDCANCEL;
}

int ShowChoiceBox(const std::string& text, const std::string& caption, const std::vector<std::string>& choices,
                  int defaultChoice) {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    if (choices.empty()) return defaultChoice;
    if (defaultChoice < 0 || size_t(defaultChoice) >= choices.size()) defaultChoice = 0;
    int chosen = defaultChoice;
    if (MessageBoxResponder* r = g_responder.load()) chosen = r->Choose(text, caption, choices, defaultChoice);
    else if (RealBoxesWanted() && VideoReady()) chosen = RunModalBox(text, caption, choices, defaultChoice, defaultChoice);
    if (chosen < 0 || size_t(chosen) >= choices.size()) chosen = defaultChoice;
    std::fprintf(stderr, "[%s] -> %s\n", caption.c_str(), choices[size_t(chosen)].c_str());
    std::fflush(stderr);
    return chosen;
}

StatusBox::StatusBox(const std::string& caption, bool progressBar) : m_caption(caption) {
    if (!RealBoxesWanted() || !VideoReady()) return;
    auto window = std::make_unique<Window>();
    window->bar = progressBar;
    window->window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 400,
                                      progressBar ? 120 : 84, SDL_WINDOW_SHOWN);
    if (!window->window) return;
    gfx::FontDesc desc;
    desc.height = 16;
    if (gfx::CreateFont(desc, &window->font) != gfx::result::Ok) window->font = nullptr;
    m_window = std::move(window);
    LiveStatusWindows().push_back(m_window.get());
    Pump();
}

StatusBox::~StatusBox() {
    auto& live = LiveStatusWindows();
    live.erase(std::remove(live.begin(), live.end(), m_window.get()), live.end());
}

bool StatusBox::OnScreen() const { return m_window != nullptr; }

void StatusBox::SetText(const std::string& text) {
    std::fprintf(stderr, "[%s] %s\n", m_caption.c_str(), text.c_str());
    std::fflush(stderr);
    if (MessageBoxResponder* r = g_responder.load()) r->Status(text, m_caption);
    if (!m_window) return;
    m_window->text = text;
    m_window->dirty = true;
    Pump();
}

void StatusBox::SetProgress(uint64_t position, uint64_t range) {
    if (!m_window) return;
    // Redrawn only when the bar moves by a pixel's worth or more, so that many small files stay cheap.
    const uint64_t step = m_window->range / 400 + 1;
    if (range == m_window->range && position / step == m_window->position / step) {
        m_window->position = position;
        return;
    }
    m_window->position = position;
    m_window->range = range;
    m_window->dirty = true;
    Pump();
}

void StatusBox::Pump() {
    if (!m_window) return;
    bool redraw = m_window->dirty || FreshDraw(*m_window);
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_WINDOWEVENT) redraw = true;
    if (!redraw) return;
    m_window->dirty = false;
    m_window->Draw();
}

}  // namespace plat
