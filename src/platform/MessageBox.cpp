#include "platform/MessageBox.h"

#include "platform/CodePage.h"
#include "platform/gfx/Font.h"

#include <SDL.h>

#include <algorithm>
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

namespace {
// Real boxes are shown only without a responder and without KAVEL_NO_BOXES.
bool RealBoxesWanted() {
    const char* noBoxes = std::getenv("KAVEL_NO_BOXES");
    return g_responder.load() == nullptr && !(noBoxes && *noBoxes);
}

bool VideoReady() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }
}  // namespace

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

int ShowChoiceBox(const std::string& text, const std::string& caption, const std::vector<std::string>& choices,
                  int defaultChoice) {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    if (choices.empty()) return defaultChoice;
    if (defaultChoice < 0 || size_t(defaultChoice) >= choices.size()) defaultChoice = 0;
    int chosen = defaultChoice;
    if (MessageBoxResponder* r = g_responder.load()) chosen = r->Choose(text, caption, choices, defaultChoice);
    else if (RealBoxesWanted() && VideoReady()) {
        std::vector<SDL_MessageBoxButtonData> buttons(choices.size());
        for (size_t i = 0; i < choices.size(); ++i) {
            buttons[i].flags = int(i) == defaultChoice
                                   ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT
                                   : 0;
            buttons[i].buttonid = int(i);
            buttons[i].text = choices[i].c_str();
        }
        SDL_MessageBoxData data{};
        data.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
        data.title = caption.c_str();
        data.message = text.c_str();
        data.numbuttons = int(buttons.size());
        data.buttons = buttons.data();
        int pressed = -1;
        if (SDL_ShowMessageBox(&data, &pressed) == 0 && pressed >= 0) chosen = pressed;
    }
    if (chosen < 0 || size_t(chosen) >= choices.size()) chosen = defaultChoice;
    std::fprintf(stderr, "[%s] -> %s\n", caption.c_str(), choices[size_t(chosen)].c_str());
    std::fflush(stderr);
    return chosen;
}

struct StatusBox::Window {
    SDL_Window* window = nullptr;
    gfx::Font* font = nullptr;
    std::string text;
    bool bar = false;
    bool dirty = true;
    uint64_t position = 0, range = 0;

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
            for (const std::u16string& line : WrappedLines(w - 32)) {
                if (y + lineHeight > h) break;
                std::vector<uint32_t> coverage(size_t(w) * size_t(lineHeight), 0);
                font->Paint(coverage, w, lineHeight, 16, 0, line);
                for (int row = 0; row < lineHeight; ++row)
                    for (int col = 0; col < w; ++col) {
                        const uint32_t c = coverage[size_t(row) * size_t(w) + size_t(col)] & 0xFF;
                        if (!c) continue;
                        const uint32_t v = 0xF0 - (0xF0 * c) / 0xFF;
                        picture[size_t(y + row) * size_t(w) + size_t(col)] = 0xFF000000u | v << 16 | v << 8 | v;
                    }
                y += lineHeight;
            }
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
    Pump();
}

StatusBox::~StatusBox() = default;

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
    bool redraw = m_window->dirty;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_WINDOWEVENT) redraw = true;
    if (!redraw) return;
    m_window->dirty = false;
    m_window->Draw();
}

}  // namespace plat
