/*
 * Runs the launcher's dialogs, each on the thread that called DoModal, or on its parent's. RunLoop
 * turns queued calls, platform events and timers into WindowProc calls; mouse and key events find
 * their control through capture, position or focus, and a clicked button answers with WM_COMMAND.
 * Changes only mark the dialog dirty, and PaintIfDirty then composes background and controls into
 * one canvas and presents it. Other threads enter through SendMessage, PostMessage and
 * RunOnWindowThread. UiLock guards controls and timers, m_queueMutex the queue; UiLock must not be
 * held while waiting on the window's thread, which needs it to paint.
 */
#include "Launcher/Skin/SkinDialog.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/WebView.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/TextureFile.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kFaceColour = 0xFFF0F0F0u;
// The longest sleep of the loop, and so roughly how late a timer can fire when nothing wakes it.
constexpr uint32_t kLoopSliceMs = 10;

uint64_t NowMs() { return plat::CurrentClock().NowNanoseconds() / 1000000u; }

// The dialogs' font: the shell font at 8 points, found by fontconfig; null when none exists.
gfx::Font* DialogFont() {
    // Made at the first call and kept. A failure is kept too: the font is not tried again and Text
    // draws nothing.
    static gfx::Font* font = [] {
        gfx::FontDesc desc;
        desc.height = 13;
        desc.weight = 400;
        desc.charset = 129;  // the launcher's texts are mostly Korean
        gfx::Font* f = nullptr;
        if (gfx::Failed(gfx::CreateFont(desc, &f))) return static_cast<gfx::Font*>(nullptr);
        return f;
    }();
    return font;
}

// Texts are UTF-8; text that is not is taken in the system's code page.
std::u16string ToUtf16(const std::string& text) {
    std::u16string wide = plat::Utf8ToUtf16(text);
    // An empty result for a text that is not empty is taken as the sign of invalid UTF-8.
    if (wide.empty() && !text.empty()) wide = plat::CodePageToUtf16(plat::AnsiCodePage(), text);
    return wide;
}

// The thread's running modal dialogs, innermost last.
thread_local std::vector<CSkinDialog*> t_modalStack;
// The outermost running dialog: its thread takes the display's events.
std::atomic<CSkinDialog*> g_eventWindow{nullptr};

}  // namespace

// ---- CSkinBitmap ----

bool CSkinBitmap::LoadFromFile(const std::string& path) {
    // Cleared first, so a failed load leaves an empty bitmap and never the previous picture.
    Reset();
    std::vector<uint8_t> bytes;
    if (path.empty() || !plat::ReadWholeFile(path, bytes, int64_t(64) << 20)) return false;
    gfx::ImageData image;
    if (!gfx::ReadCommonImage(bytes.data(), bytes.size(), image) || image.levels.empty()) return false;
    const auto& level = image.levels[0];
    const size_t count = size_t(image.width) * size_t(image.height);
    // The pixel data must really hold four bytes for each pixel before the loop below indexes it.
    if (image.width == 0 || image.height == 0 || level.size() < count * 4) return false;
    m_pixels.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // The bytes come in the order blue, green, red: 10 20 30 (hex) becomes 0xFF302010. The
        // fourth byte is ignored.
        const uint8_t* p = &level[i * 4];
        // A bitmap has no alpha: every pixel is drawn.
        m_pixels[i] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[0]);
    }
    m_width = int(image.width);
    m_height = int(image.height);
    return true;
}

void CSkinBitmap::Reset() {
    m_width = m_height = 0;
    m_pixels.clear();
}

// ---- CSkinCanvas ----

void CSkinCanvas::Resize(int width, int height, uint32_t argb) {
    // A negative size gives an empty canvas instead of a huge allocation.
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    m_pixels.assign(size_t(m_width) * size_t(m_height), argb);
}

void CSkinCanvas::Fill(const SkinRect& r, uint32_t argb) {
    const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    const int x1 = std::min(m_width, r.x + r.w), y1 = std::min(m_height, r.y + r.h);
    for (int y = y0; y < y1; ++y)
        std::fill(m_pixels.begin() + (size_t(y) * size_t(m_width) + size_t(x0)),
                  m_pixels.begin() + (size_t(y) * size_t(m_width) + size_t(x1)), argb);
}

void CSkinCanvas::Frame(const SkinRect& r, uint32_t argb) {
    Fill({r.x, r.y, r.w, 1}, argb);
    Fill({r.x, r.y + r.h - 1, r.w, 1}, argb);
    Fill({r.x, r.y, 1, r.h}, argb);
    Fill({r.x + r.w - 1, r.y, 1, r.h}, argb);
}

namespace {
// Lays the picture at the rectangle's top left without scaling: a smaller rectangle crops it and a
// larger one stays partly uncovered. Pixels that fall outside the destination are skipped singly,
// so with r.x = -3 the first column drawn is source column 3.
template <typename Op>
void Blend(std::vector<uint32_t>& dst, int dstW, int dstH, const CSkinBitmap& src, const SkinRect& r, Op op) {
    const int w = std::min(r.w, src.Width()), h = std::min(r.h, src.Height());
    for (int sy = 0; sy < h; ++sy) {
        const int dy = r.y + sy;
        if (dy < 0 || dy >= dstH) continue;
        for (int sx = 0; sx < w; ++sx) {
            const int dx = r.x + sx;
            if (dx < 0 || dx >= dstW) continue;
            uint32_t& d = dst[size_t(dy) * size_t(dstW) + size_t(dx)];
            d = op(d, src.Pixels()[size_t(sy) * size_t(src.Width()) + size_t(sx)]);
        }
    }
}
}  // namespace

void CSkinCanvas::Copy(const CSkinBitmap& bitmap, const SkinRect& r) {
    Blend(m_pixels, m_width, m_height, bitmap, r, [](uint32_t, uint32_t s) { return s; });
}

// Black source pixels leave an opaque destination as it is and white ones turn it white, so a
// picture on a black ground can be laid over another.
void CSkinCanvas::Or(const CSkinBitmap& bitmap, const SkinRect& r) {
    Blend(m_pixels, m_width, m_height, bitmap, r, [](uint32_t d, uint32_t s) { return d | s; });
}

void CSkinCanvas::Text(const std::string& utf8, const SkinRect& r, uint32_t argb, bool centred) {
    gfx::Font* font = DialogFont();
    if (!font || utf8.empty() || r.w <= 0 || r.h <= 0) return;
    const int lineHeight = std::max(1, font->LineHeight());
    // The glyphs go into a coverage buffer of the rectangle's size first, which clips the text to
    // it; the colour is mixed in afterwards.
    std::vector<uint32_t> coverage(size_t(r.w) * size_t(r.h), 0);
    size_t start = 0;
    int y = 0;
    // The start may equal the size, so an empty last line still counts. For "a\nb" the lines begin
    // at 0 and 2; then start is 4, beyond the size of 3, and the loop ends.
    while (start <= utf8.size() && y < r.h) {
        size_t end = utf8.find('\n', start);
        if (end == std::string::npos) end = utf8.size();
        std::string line = utf8.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::u16string wide = ToUtf16(line);
        int x = 0;
        // A line wider than the rectangle starts at its left edge, so its beginning stays
        // readable.
        if (centred) x = std::max(0, (r.w - font->Extent(wide).cx) / 2);
        font->Paint(coverage, r.w, r.h, x, y, wide);
        y += lineHeight;
        start = end + 1;
    }
    const uint32_t cr = argb >> 16 & 0xFF, cg = argb >> 8 & 0xFF, cb = argb & 0xFF;
    for (int yy = 0; yy < r.h; ++yy) {
        const int dy = r.y + yy;
        if (dy < 0 || dy >= m_height) continue;
        for (int xx = 0; xx < r.w; ++xx) {
            const int dx = r.x + xx;
            if (dx < 0 || dx >= m_width) continue;
            const uint32_t a = coverage[size_t(yy) * size_t(r.w) + size_t(xx)] & 0xFF;
            if (!a) continue;
            uint32_t& d = m_pixels[size_t(dy) * size_t(m_width) + size_t(dx)];
            const uint32_t dr = d >> 16 & 0xFF, dg = d >> 8 & 0xFF, db = d & 0xFF;
            // Each channel is mixed by coverage out of 255. Black text at coverage 128 over a
            // channel of 240 gives 240 * 127 / 255 = 119. The result is always opaque.
            d = 0xFF000000u | ((cr * a + dr * (255 - a)) / 255) << 16 | ((cg * a + dg * (255 - a)) / 255) << 8 |
                ((cb * a + db * (255 - a)) / 255);
        }
    }
}

// ---- CSkinControl ----

CSkinControl::~CSkinControl() { DestroyWindow(); }

// A control belongs to one dialog at a time; a second Create fails until DestroyWindow has
// released it.
bool CSkinControl::Create(CSkinDialog* parent, int id, const SkinRect& rect, const std::string& text, bool visible) {
    if (!parent || m_parent) return false;
    std::lock_guard<std::recursive_mutex> lock(CSkinDialog::UiLock());
    m_id = id;
    m_rect = rect;
    m_text = text;
    m_visible = visible;
    m_enabled = true;
    m_buttonDown = false;
    // The dialog keeps only the pointer. The order of these calls is also the drawing order, so a
    // control created later lies on top.
    parent->AddControl(this);
    // The parent must be set before Invalidate, which does nothing without one.
    m_parent = parent;
    Invalidate();
    return true;
}

// The destructor comes through here, so the dialog forgets the control before its memory goes. A
// second call finds no parent and does nothing.
void CSkinControl::DestroyWindow() {
    std::lock_guard<std::recursive_mutex> lock(CSkinDialog::UiLock());
    if (!m_parent) return;
    m_parent->RemoveControl(this);
    m_parent->Invalidate();
    m_parent = nullptr;
}

SkinRect CSkinControl::GetRect() const {
    std::lock_guard<std::recursive_mutex> lock(CSkinDialog::UiLock());
    return m_rect;
}

void CSkinControl::MoveWindow(int x, int y, int width, int height) {
    std::lock_guard<std::recursive_mutex> lock(CSkinDialog::UiLock());
    m_rect = {x, y, std::max(0, width), std::max(0, height)};
    Invalidate();
}

void CSkinControl::MoveTo(int x, int y) {
    std::lock_guard<std::recursive_mutex> lock(CSkinDialog::UiLock());
    // Reading the size and moving happen under one hold of the lock; MoveWindow takes it again,
    // which works because it is recursive.
    MoveWindow(x, y, m_rect.w, m_rect.h);
}

void CSkinControl::SetSize(int width, int height) {
    std::lock_guard<std::recursive_mutex> lock(CSkinDialog::UiLock());
    MoveWindow(m_rect.x, m_rect.y, width, height);
}

void CSkinControl::EnableWindow(bool enable) {
    std::lock_guard<std::recursive_mutex> lock(CSkinDialog::UiLock());
    if (m_enabled == enable) return;
    m_enabled = enable;
    // A press in progress is dropped, so the release that follows does not count as a click.
    if (!enable) m_buttonDown = false;
    Invalidate();
}

bool CSkinControl::IsWindowEnabled() const {
    std::lock_guard<std::recursive_mutex> lock(CSkinDialog::UiLock());
    // A control without a parent counts as disabled, whatever its flag says; IsWindowVisible
    // treats it likewise.
    return m_parent && m_enabled;
}

void CSkinControl::ShowWindow(bool show) {
    std::lock_guard<std::recursive_mutex> lock(CSkinDialog::UiLock());
    if (m_visible == show) return;
    m_visible = show;
    Invalidate();
}

bool CSkinControl::IsWindowVisible() const {
    std::lock_guard<std::recursive_mutex> lock(CSkinDialog::UiLock());
    return m_parent && m_visible;
}

void CSkinControl::SetWindowText(const std::string& text) {
    std::lock_guard<std::recursive_mutex> lock(CSkinDialog::UiLock());
    m_text = text;
    Invalidate();
}

std::string CSkinControl::GetWindowText() const {
    std::lock_guard<std::recursive_mutex> lock(CSkinDialog::UiLock());
    return m_text;
}

// Marks the dialog instead of drawing, so many changes in one round of the loop cost one repaint.
void CSkinControl::Invalidate() {
    if (m_parent) m_parent->Invalidate();
}

void CSkinControl::SetFocus() {
    CSkinDialog* parent = m_parent;
    if (!parent) return;
    // Changing the focus calls into controls, so it runs on the window's thread. A caller on
    // another thread waits for it.
    parent->RunOnWindowThread([this, parent] { parent->SetFocusNow(this); });
}

bool CSkinControl::HasFocus() const { return m_parent && m_parent->m_focus == this; }

// The dialog has a single slot for the leave notice, and the latest asker takes it. The slot is
// emptied before the notice is delivered, so a control has to ask again for its next visit.
bool CSkinControl::TrackMouseLeave() {
    if (!m_parent || !m_parent->IsWindowOpen()) return false;
    m_parent->m_leaveTracked = this;
    return true;
}

bool CSkinControl::CancelMouseLeave() {
    // A control can withdraw only its own request, not one made by another since.
    if (!m_parent || m_parent->m_leaveTracked != this) return false;
    m_parent->m_leaveTracked = nullptr;
    return true;
}

intptr_t CSkinControl::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefWindowProc(message, wParam, lParam);
}

intptr_t CSkinControl::DefWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    (void)wParam;
    CSkinDialog* parent = m_parent;
    // Statics and other classes ignore input; only buttons have default behaviour.
    if (!parent || !IsButton()) return 0;
    // A push button: pressed with the left button, clicked when released over it.
    switch (message) {
    case plat::WM_LBUTTONDOWN:
        m_buttonDown = true;
        // With the capture the release reaches this button even when the mouse has left it;
        // otherwise it would stay pressed.
        parent->SetCapture(this);
        parent->SetFocusNow(this);
        Invalidate();
        return 0;
    case plat::WM_LBUTTONUP: {
        // Remembered before the flag is cleared, since a click needs both the press and the
        // release on this button.
        const bool wasDown = m_buttonDown;
        m_buttonDown = false;
        parent->ReleaseCapture(this);
        Invalidate();
        const SkinRect r = GetRect();
        // The position is relative to the control and may be negative under capture, hence the
        // signed halves. On a button of 80 by 20 a release at (79, 19) clicks and one at (80, 5)
        // does not.
        const int x = plat::LowWordSigned(lParam), y = plat::HighWordSigned(lParam);
        if (wasDown && x >= 0 && y >= 0 && x < r.w && y < r.h && IsWindowEnabled())
            parent->SendMessage(plat::WM_COMMAND, uintptr_t(m_id), 0);
        return 0;
    }
    // Losing the focus abandons the press without a command.
    case plat::WM_KILLFOCUS:
        m_buttonDown = false;
        parent->ReleaseCapture(this);
        Invalidate();
        return 0;
    default: return 0;
    }
}

void CSkinControl::Paint(CSkinCanvas& canvas) {
    if (!IsButton()) return;
    // A plain push button.
    const SkinRect r = m_rect;
    canvas.Fill(r, m_buttonDown ? 0xFFD8D8D8u : 0xFFE1E1E1u);
    canvas.Frame(r, HasFocus() ? 0xFF0078D7u : 0xFFADADADu);
    // The text gets a band of 15 pixels in the middle: a button 22 high puts it (22 - 15) / 2 = 3
    // pixels below its top.
    canvas.Text(m_text, {r.x, r.y + std::max(0, (r.h - 15) / 2), r.w, std::min(r.h, 15)},
                m_enabled ? 0xFF000000u : 0xFF838383u, true);
}

void CSkinStatic::Paint(CSkinCanvas& canvas) {
    CSkinDialog* parent = GetParent();
    if (!parent) return;
    // The dialog chooses the colours. A transparent static skips the fill, so the background
    // painted before it shows through.
    const CtlColor colours = parent->OnCtlColor(*this);
    const SkinRect r = GetRect();
    if (!colours.transparent) canvas.Fill(r, RgbToArgb(colours.backColour));
    canvas.Text(GetWindowText(), r, RgbToArgb(colours.textColour), IsCentred());
}

// ---- CSkinDialog ----

std::recursive_mutex& CSkinDialog::UiLock() {
    // One lock serves all dialogs. Being local, it is made at first use, even by a static object;
    // being recursive, it lets locked methods call each other.
    static std::recursive_mutex lock;
    return lock;
}

CSkinDialog::CSkinDialog(int dialogId, CSkinDialog* parent, int width, int height, bool borderless)
    : m_dialogId(dialogId), m_parent(parent), m_borderless(borderless), m_width(width), m_height(height) {}

CSkinDialog::~CSkinDialog() {
    std::lock_guard<std::recursive_mutex> lock(UiLock());
    // Controls that are members of a derived dialog are already gone and removed by now. Those
    // still listed live elsewhere, and clearing their parent keeps their own destructors away from
    // this dialog.
    for (CSkinControl* c : m_controls) c->m_parent = nullptr;
    m_controls.clear();
}

void CSkinDialog::AddControl(CSkinControl* control) { m_controls.push_back(control); }

void CSkinDialog::RemoveControl(CSkinControl* control) {
    // Focus, capture, leave notice and the control under the mouse are cleared along with the list
    // entry, or the next event would reach a destroyed control. Callers hold the UI lock.
    m_controls.erase(std::remove(m_controls.begin(), m_controls.end(), control), m_controls.end());
    if (m_focus == control) m_focus = nullptr;
    if (m_capture == control) m_capture = nullptr;
    if (m_leaveTracked == control) m_leaveTracked = nullptr;
    if (m_under == control) m_under = nullptr;
}

CSkinControl* CSkinDialog::GetDlgItem(int id) const {
    std::lock_guard<std::recursive_mutex> lock(UiLock());
    // With duplicate ids the control created first is found.
    for (CSkinControl* c : m_controls)
        if (c->m_id == id) return c;
    return nullptr;
}

// m_thread means something only while the dialog is open, so that is asked first.
bool CSkinDialog::OnWindowThread() const { return m_open.load() && std::this_thread::get_id() == m_thread; }

intptr_t CSkinDialog::DoModal() {
    if (m_parent && m_parent->IsWindowOpen() && !m_parent->OnWindowThread()) {
        // The window system belongs to the parent's thread.
        intptr_t result = -1;
        // The caller waits until the box has closed. If the parent closes before it runs this, the
        // result stays -1, as for a window that could not be made.
        m_parent->RunOnWindowThread([this, &result] { result = RunModalHere(); });
        return result;
    }
    return RunModalHere();
}

// Returns -1 when the dialog is already open, was refused by its creation handler or got no
// platform window; otherwise what EndDialog was given.
intptr_t CSkinDialog::RunModalHere() {
    if (m_open.load()) return -1;
    // Set before m_open, because OnWindowThread compares thread ids as soon as it sees the dialog
    // open.
    m_thread = std::this_thread::get_id();
    m_ended = false;
    m_result = 0;
    m_shown = false;
    m_dragging = false;
    m_visible = true;
    m_enabled = true;
    {
        std::lock_guard<std::recursive_mutex> lock(UiLock());
        m_focus = m_capture = m_leaveTracked = m_under = nullptr;
    }
    // Open already during creation, so the handlers can set timers and post messages.
    m_open = true;
    // Only the outermost dialog becomes the event window; nested ones run inside its loop.
    if (t_modalStack.empty()) g_eventWindow = this;
    t_modalStack.push_back(this);
    intptr_t result = -1;
    // The creation handler may refuse the window before anything is on the screen.
    if (WindowProc(plat::WM_CREATE, 0, 0) != -1) {
        if (m_window.Create(m_title, m_width, m_height, m_borderless)) {
            if (!m_icon.empty()) m_window.SetIcon(m_icon.data(), m_iconW, m_iconH);
            WindowProc(plat::WM_INITDIALOG, 0, 0);
            // OnInitDialog may already have ended the dialog; then it is never shown, but its
            // result still counts.
            if (!m_ended.load()) {
                if (m_centreWhenShown) m_window.CenterOnScreen();
                // Drawn once it is on the screen: what is drawn into a window not yet shown is lost
                // where no window manager keeps it.
                if (m_visible.load()) {
                    m_window.Show();
                    m_shown = true;
                }
                m_dirty = true;
                PaintIfDirty();
                RunLoop();
            }
            result = m_result;
        }
        // Sent after every accepted WM_CREATE, even when the platform window could not be made.
        WindowProc(plat::WM_DESTROY, 0, 0);
    }
    t_modalStack.pop_back();
    if (t_modalStack.empty()) g_eventWindow = nullptr;
    // Closed first, senders released second. A sender checks m_open under the queue's mutex, so it
    // either sees the dialog closed or is already in the queue that ReleaseSenders empties; the
    // other way round one could slip in between and wait for ever.
    m_open = false;
    m_shown = false;
    ReleaseSenders();
    {
        std::lock_guard<std::recursive_mutex> lock(UiLock());
        m_timers.clear();
        m_focus = m_capture = m_leaveTracked = m_under = nullptr;
    }
    m_window.Destroy();
    return result;
}

void CSkinDialog::ShowWindow(bool show) {
    // Recorded even before the dialog runs, when the work below does nothing; RunModalHere reads
    // it to decide whether to show the window at all.
    m_visible = show;
    RunOnWindowThread([this, show] {
        if (!m_window.IsOpen() || m_shown.load() == show) return;
        if (show) m_window.Show();
        else m_window.Hide();
        m_shown = show;
        m_dirty = true;
    });
}

void CSkinDialog::EnableWindow(bool enable) {
    m_enabled = enable;
    if (enable) return;
    RunOnWindowThread([this] {
        // A drag or a captured press is given up, since a disabled dialog will not see the
        // button's release.
        m_dragging = false;
        std::lock_guard<std::recursive_mutex> lock(UiLock());
        m_capture = nullptr;
    });
}

void CSkinDialog::EndDialog(int result) {
    // The result is stored before the flag, because the loop may leave and read it as soon as the
    // flag is set. The dialog is still open when this returns; it is taken down after RunLoop.
    m_result = result;
    m_ended = true;
    plat::SkinWindow::Wake();
}

void CSkinDialog::RunLoop() {
    std::vector<plat::SkinWindowEvent> events;
    // The flag is asked again after each stage, since any handler may have ended the dialog.
    while (!m_ended.load()) {
        // What other threads sent to this window and to the windows this one runs inside.
        for (CSkinDialog* d : t_modalStack) d->ProcessSentMessages();
        if (m_ended.load()) break;
        events.clear();
        m_window.Poll(events);
        for (const auto& e : events) {
            HandleEvent(e);
            if (m_ended.load()) break;
        }
        if (m_ended.load()) break;
        FireTimers();
        UpdateDrag();
        PaintIfDirty();
        // The pages shown over the window are served between its events.
        plat::PumpWebViews();
        if (m_ended.load()) break;
        uint32_t wait = kLoopSliceMs;
        {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            if (!m_queue.empty()) wait = 0;
        }
        // Sleeps only with an empty queue, so a message that came during this round is not kept
        // waiting. A drag shortens the pause to follow the mouse more closely.
        if (wait) plat::SkinWindow::Wait(m_dragging ? 5 : wait);
    }
}

void CSkinDialog::ProcessSentMessages() {
    for (;;) {
        Sent s;
        {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            if (m_queue.empty()) return;
            // The entry leaves the queue before it is handled and the mutex is free meanwhile. So
            // a handler may post messages or run a nested dialog, whose loop goes on serving this
            // same queue.
            s = m_queue.front();
            m_queue.pop_front();
        }
        intptr_t result = 0;
        if (s.injected) HandleEvent(s.event);
        else if (s.work) (*s.work)();
        else result = WindowProc(s.message, s.wParam, s.lParam);
        // Only SendMessage and RunOnWindowThread wait; posted and injected entries have no flag.
        if (s.done) {
            // Result and flag lie on the waiting thread's stack and are gone once it sees done, so
            // both are written under the mutex it checks them with. All waiters share one
            // condition, hence notify_all.
            std::lock_guard<std::mutex> lock(m_queueMutex);
            if (s.result) *s.result = result;
            *s.done = true;
            m_queueCv.notify_all();
        }
    }
}

// Waiting senders get 0 and waiting work is not run; posted messages are dropped. Without this
// their threads would stay blocked after the dialog has closed.
void CSkinDialog::ReleaseSenders() {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    for (Sent& s : m_queue)
        if (s.done) {
            if (s.result) *s.result = 0;
            *s.done = true;
        }
    m_queue.clear();
    m_queueCv.notify_all();
}

intptr_t CSkinDialog::SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!m_open.load()) return 0;
    // On the window's own thread the call is direct; queued, it would wait for itself.
    if (OnWindowThread()) return WindowProc(message, wParam, lParam);
    bool done = false;
    intptr_t result = 0;
    {
        std::unique_lock<std::mutex> lock(m_queueMutex);
        // Asked again under the mutex, because the dialog may have closed since the first look.
        if (!m_open.load()) return 0;
        Sent s;
        s.message = message;
        s.wParam = wParam;
        s.lParam = lParam;
        s.done = &done;
        s.result = &result;
        m_queue.push_back(s);
        plat::SkinWindow::Wake();
        // The queue entry points at this call's locals, so it must not return before done is set.
        m_queueCv.wait(lock, [&] { return done; });
    }
    return result;
}

// Always queued, even from the window's own thread, so the message is handled after the current
// one. False means the dialog is closed and the message was not taken.
bool CSkinDialog::PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (!m_open.load()) return false;
    Sent s;
    s.message = message;
    s.wParam = wParam;
    s.lParam = lParam;
    s.posted = true;
    m_queue.push_back(s);
    plat::SkinWindow::Wake();
    return true;
}

void CSkinDialog::RunOnWindowThread(const std::function<void()>& work) {
    // Without a running window there is no thread to hand the work to, and it runs right here.
    if (!m_open.load() || OnWindowThread()) {
        work();
        return;
    }
    bool done = false;
    std::unique_lock<std::mutex> lock(m_queueMutex);
    if (!m_open.load()) {
        // Released before the work runs, as the work may itself use the queue.
        lock.unlock();
        work();
        return;
    }
    Sent s;
    s.work = &work;
    s.done = &done;
    m_queue.push_back(s);
    plat::SkinWindow::Wake();
    // Also returns when the dialog closed without running the work, and the caller is not told;
    // RunForTheWindows keeps a flag of its own for that.
    m_queueCv.wait(lock, [&] { return done; });
}

void CSkinDialog::RunForTheWindows(const std::function<void()>& work) {
    bool ran = false;
    const std::function<void()> run = [&] {
        ran = true;
        work();
        // On a window's thread this marks every dialog running there for repainting; on a thread
        // without dialogs the list is empty.
        for (CSkinDialog* d : t_modalStack) d->Invalidate();
    };
    if (CSkinDialog* window = g_eventWindow.load()) window->RunOnWindowThread(run);
    // No window, or it closed before it could run the work.
    if (!ran) run();
}

void CSkinDialog::InjectEvent(const plat::SkinWindowEvent& event) {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (!m_open.load()) return;
    Sent s;
    // Injected events take the same path as real ones through HandleEvent, including its check for
    // a disabled window.
    s.injected = true;
    s.event = event;
    m_queue.push_back(s);
    plat::SkinWindow::Wake();
}

uintptr_t CSkinDialog::SetTimer(uintptr_t id, uint32_t milliseconds) {
    std::lock_guard<std::recursive_mutex> lock(UiLock());
    if (!m_open.load()) return 0;
    // A known id gets the new period and due time in place of the old. Zero milliseconds is due at
    // once and then repeats every millisecond.
    m_timers[id] = Timer{std::max<uint32_t>(1, milliseconds), NowMs() + milliseconds};
    plat::SkinWindow::Wake();
    return id;
}

bool CSkinDialog::KillTimer(uintptr_t id) {
    std::lock_guard<std::recursive_mutex> lock(UiLock());
    return m_timers.erase(id) != 0;
}

// The due ids are collected under the lock and the handlers run without it, so they may set and
// kill timers.
void CSkinDialog::FireTimers() {
    std::vector<uintptr_t> due;
    {
        std::lock_guard<std::recursive_mutex> lock(UiLock());
        const uint64_t now = NowMs();
        for (auto& [id, t] : m_timers)
            if (now >= t.due) {
                due.push_back(id);
                // Counted from now, so missed ticks are not made up: a timer of 100 ms due at 1000
                // and served at 1350 fires once and is next due at 1450.
                t.due = now + t.period;
            }
    }
    for (uintptr_t id : due) {
        bool live = false;
        {
            std::lock_guard<std::recursive_mutex> lock(UiLock());
            // A handler earlier in this round may have killed the timer; its id is then passed
            // over.
            live = m_timers.count(id) != 0;
        }
        if (live) WindowProc(plat::WM_TIMER, id, 0);
        if (m_ended.load()) return;
    }
}

void CSkinDialog::SetWindowText(const std::string& utf8) {
    RunOnWindowThread([this, utf8] {
        // Kept as well as set, so a title given before the dialog runs is used when its window is
        // made.
        m_title = utf8;
        m_window.SetTitle(utf8);
    });
}

std::string CSkinDialog::GetWindowText() const { return m_title; }

void CSkinDialog::SetIcon(const std::vector<uint32_t>& argb, int width, int height) {
    // Too few pixels for the stated size: the old icon stays.
    if (argb.size() < size_t(std::max(0, width)) * size_t(std::max(0, height))) return;
    m_icon = argb;
    m_iconW = width;
    m_iconH = height;
    if (OnWindowThread()) m_window.SetIcon(m_icon.data(), width, height);
}

void CSkinDialog::SetClientSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    {
        std::lock_guard<std::recursive_mutex> lock(UiLock());
        m_width = width;
        m_height = height;
    }
    // Waits for the window's thread, so it stands outside the lock above.
    RunOnWindowThread([this, width, height] { m_window.SetSize(width, height); });
    Invalidate();
}

int CSkinDialog::ClientWidth() const {
    std::lock_guard<std::recursive_mutex> lock(UiLock());
    return m_width;
}

int CSkinDialog::ClientHeight() const {
    std::lock_guard<std::recursive_mutex> lock(UiLock());
    return m_height;
}

void CSkinDialog::CenterWindow() {
    RunOnWindowThread([this] {
        // Remembered, so that RunModalHere centres once more when it shows the window, by then at
        // its final size.
        m_centreWhenShown = true;
        m_window.CenterOnScreen();
    });
}

void CSkinDialog::GetWindowPosition(int& x, int& y) {
    // Both stay 0 if the window closes before the work has run.
    x = y = 0;
    RunOnWindowThread([&] { m_window.GetPosition(x, y); });
}

void CSkinDialog::Invalidate() {
    m_dirty = true;
    // The window's own thread reaches PaintIfDirty in its loop anyway; other threads must wake it.
    if (m_open.load() && !OnWindowThread()) plat::SkinWindow::Wake();
}

void CSkinDialog::PaintIfDirty() {
    // The mark is cleared before drawing, so a change made during the drawing sets it again and is
    // painted next round.
    if (!m_dirty.exchange(false) || !m_window.IsOpen()) return;
    CSkinCanvas canvas;
    Compose(canvas);
    m_window.Present(canvas.Pixels().data(), canvas.Width(), canvas.Height());
}

void CSkinDialog::Compose(CSkinCanvas& canvas) {
    // Held for the whole picture, so no control moves or goes halfway through. The background
    // comes first and the controls follow in the order of creation.
    std::lock_guard<std::recursive_mutex> lock(UiLock());
    canvas.Resize(m_width, m_height, kFaceColour);
    OnEraseBkgnd(canvas);
    for (CSkinControl* c : m_controls)
        if (c->m_visible) c->Paint(canvas);
}

bool CSkinDialog::ReadScreen(std::vector<uint32_t>& argb, int& width, int& height) {
    bool ok = false;
    RunOnWindowThread([&] {
        // Pending changes are drawn first, so what is read back is up to date.
        PaintIfDirty();
        ok = m_window.ReadBack(argb, width, height);
    });
    return ok;
}

bool CSkinDialog::OnEraseBkgnd(CSkinCanvas& canvas) {
    // Without a background picture the canvas keeps the face colour it was filled with.
    if (!m_hasBackground || !m_pBackground) return false;
    canvas.Copy(*m_pBackground, {0, 0, m_width, m_height});
    return true;
}

bool CSkinDialog::SetBackgroundFromFile(const std::string& path) {
    int width = 0, height = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(UiLock());
        // The old background goes first, whether or not the new one loads.
        if (m_pBackground && m_ownsBackground) m_pBackground->Reset();
        m_pBackground = nullptr;
        m_ownsBackground = 0;
        m_hasBackground = 0;
        if (m_ownedBackground.LoadFromFile(path)) {
            m_pBackground = &m_ownedBackground;
            m_ownsBackground = 1;
            m_hasBackground = 1;
            width = m_ownedBackground.Width();
            height = m_ownedBackground.Height();
        }
    }
    if (!m_hasBackground) {
        Invalidate();
        return false;
    }
    // Outside the lock: the window's thread may be waiting for it to paint.
    SetClientSize(width, height);
    return true;
}

bool CSkinDialog::EnableColorKey(uint32_t colorref) {
    bool ok = false;
    RunOnWindowThread([&] {
        CSkinCanvas canvas;
        // The shape is taken from the dialog as it looks now. The colour changes from 0x00BBGGRR
        // to 0xRRGGBB on the way: 0x00FF8040 becomes 0x4080FF.
        Compose(canvas);
        ok = m_window.SetColorKey(canvas.Pixels().data(), canvas.Width(), canvas.Height(),
                                  (colorref & 0xFF) << 16 | (colorref & 0xFF00) | (colorref >> 16 & 0xFF));
    });
    m_layeredAvailable = ok;
    return ok;
}

CtlColor CSkinDialog::OnCtlColor(CSkinControl& control) {
    CtlColor colours;  // the default: the dialog's face and black text
    // A trackbar counts as a static but keeps its opaque ground.
    if (m_transparentStatics == 1 && control.IsStatic() && control.WindowClass() != "msctls_trackbar32") {
        colours.transparent = true;
        colours.textColour = MakeRgb(143, 143, 143);
    }
    return colours;
}

void CSkinDialog::SetFocusNow(CSkinControl* control) {
    if (m_focus == control) return;
    CSkinControl* old = m_focus;
    // Changed before the messages go out, so both handlers already see the new state in HasFocus.
    // A null control takes the focus from all.
    m_focus = control;
    if (old) old->WindowProc(plat::WM_KILLFOCUS, 0, 0);
    if (control) control->WindowProc(plat::WM_SETFOCUS, 0, 0);
    Invalidate();
}

CSkinControl* CSkinDialog::ControlAt(int x, int y) const {
    std::lock_guard<std::recursive_mutex> lock(UiLock());
    // Searched from the last created to the first, the reverse of the drawing order, so the
    // topmost control wins. Disabled ones are found too; HandleMouse deals with them.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        CSkinControl* c = *it;
        if (c->m_visible && c->TakesMouse() && c->m_rect.Contains(x, y)) return c;
    }
    return nullptr;
}

void CSkinDialog::HandleEvent(const plat::SkinWindowEvent& e) {
    // A disabled dialog drops input and the close button, but leave, focus loss and exposure still
    // pass, so hover marks clear and the picture is renewed.
    if (!m_enabled.load()) {
        switch (e.kind) {
        case plat::SkinWindowEvent::KeyDown:
        case plat::SkinWindowEvent::KeyUp:
        case plat::SkinWindowEvent::MouseMove:
        case plat::SkinWindowEvent::ButtonDown:
        case plat::SkinWindowEvent::ButtonUp:
        case plat::SkinWindowEvent::CloseRequested: return;
        default: break;
        }
    }
    switch (e.kind) {
    case plat::SkinWindowEvent::KeyDown:
    case plat::SkinWindowEvent::KeyUp: HandleKey(e); break;
    case plat::SkinWindowEvent::MouseMove:
    case plat::SkinWindowEvent::ButtonDown:
    case plat::SkinWindowEvent::ButtonUp: HandleMouse(e); break;
    case plat::SkinWindowEvent::MouseLeft:
        if (CSkinControl* c = m_leaveTracked) {
            // Emptied before the call, so the handler may ask for a new notice.
            m_leaveTracked = nullptr;
            c->WindowProc(plat::WM_MOUSELEAVE, 0, 0);
        }
        m_under = nullptr;
        break;
    case plat::SkinWindowEvent::FocusLost:
        // The control drops its press, but m_focus stays, so keys reach it again when the window
        // gets the focus back.
        if (m_focus) m_focus->WindowProc(plat::WM_KILLFOCUS, 0, 0);
        break;
    case plat::SkinWindowEvent::CloseRequested: WindowProc(plat::WM_CLOSE, 0, 0); break;
    case plat::SkinWindowEvent::Exposed: m_dirty = true; break;
    }
}

void CSkinDialog::Dispatch(plat::WindowMessage& msg) {
    // The hook sees the message before its target and can swallow it.
    if (PreTranslateMessage(msg)) return;
    if (msg.hwnd && msg.hwnd != this) {
        CSkinControl* target = static_cast<CSkinControl*>(msg.hwnd);
        // The control may have gone while the message was on its way.
        {
            std::lock_guard<std::recursive_mutex> lock(UiLock());
            if (std::find(m_controls.begin(), m_controls.end(), target) == m_controls.end()) return;
        }
        target->WindowProc(msg.message, msg.wParam, msg.lParam);
        return;
    }
    WindowProc(msg.message, msg.wParam, msg.lParam);
}

void CSkinDialog::HandleKey(const plat::SkinWindowEvent& e) {
    plat::WindowMessage msg;
    msg.hwnd = m_focus ? static_cast<void*>(m_focus) : static_cast<void*>(this);
    msg.message = e.kind == plat::SkinWindowEvent::KeyDown ? plat::WM_KEYDOWN : plat::WM_KEYUP;
    msg.wParam = e.vk;
    msg.time = plat::TickCount();
    if (PreTranslateMessage(msg)) return;
    // The dialog's keyboard interface: Enter is OK, Escape is Cancel.
    if (msg.message == plat::WM_KEYDOWN && e.vk == plat::VK_RETURN) {
        // Goes to the dialog whichever control has the focus; the key's release is passed on to
        // that control as usual.
        WindowProc(plat::WM_COMMAND, IDOK_RESULT, 0);
        return;
    }
    if (msg.message == plat::WM_KEYDOWN && e.vk == plat::VK_ESCAPE) {
        WindowProc(plat::WM_COMMAND, IDCANCEL_RESULT, 0);
        return;
    }
    if (m_focus) m_focus->WindowProc(msg.message, msg.wParam, msg.lParam);
}

void CSkinDialog::HandleMouse(const plat::SkinWindowEvent& e) {
    // A captured control gets every mouse event until it lets go, wherever the mouse is.
    CSkinControl* target = m_capture ? m_capture : ControlAt(e.x, e.y);
    if (target && !target->IsWindowEnabled() && target != m_capture) target = nullptr;
    // Tells a disabled control apart from bare background, since target is null in both cases.
    const bool overDisabled = !target && m_capture == nullptr && [&] {
        std::lock_guard<std::recursive_mutex> lock(UiLock());
        for (CSkinControl* c : m_controls)
            if (c->m_visible && c->TakesMouse() && !c->m_enabled && c->m_rect.Contains(e.x, e.y)) return true;
        return false;
    }();
    if (e.kind == plat::SkinWindowEvent::MouseMove && target != m_under) {
        // The old control gets its leave before the new one gets its move, because the new one may
        // then claim the same single slot.
        if (m_leaveTracked && m_leaveTracked != target) {
            CSkinControl* left = m_leaveTracked;
            m_leaveTracked = nullptr;
            left->WindowProc(plat::WM_MOUSELEAVE, 0, 0);
        }
        m_under = target;
    }
    plat::WindowMessage msg;
    msg.time = plat::TickCount();
    uint32_t buttons = 0;
    switch (e.kind) {
    case plat::SkinWindowEvent::MouseMove: msg.message = plat::WM_MOUSEMOVE; break;
    case plat::SkinWindowEvent::ButtonDown:
        // Button 1 is the left, 2 the middle and 3 the right one; others are ignored. Only the
        // left press carries a button flag in wParam.
        if (e.button == 1) msg.message = plat::WM_LBUTTONDOWN, buttons = plat::MK_LBUTTON;
        else if (e.button == 3) msg.message = e.clicks >= 2 ? plat::WM_RBUTTONDBLCLK : plat::WM_RBUTTONDOWN;
        else if (e.button == 2) msg.message = plat::WM_MBUTTONDOWN;
        else return;
        break;
    case plat::SkinWindowEvent::ButtonUp:
        if (e.button == 1) msg.message = plat::WM_LBUTTONUP;
        else if (e.button == 3) msg.message = plat::WM_RBUTTONUP;
        else if (e.button == 2) msg.message = plat::WM_MBUTTONUP;
        else return;
        break;
    default: return;
    }
    // A disabled control takes no input and passes none to the dialog below it.
    if (overDisabled && msg.message != plat::WM_MOUSEMOVE) return;
    int x = e.x, y = e.y;
    if (target) {
        // Controls get positions relative to their own corner: the mouse at (110, 60) over a
        // control at (100, 50) becomes (10, 10).
        const SkinRect r = target->GetRect();
        x -= r.x;
        y -= r.y;
        msg.hwnd = target;
    } else {
        msg.hwnd = this;
    }
    msg.wParam = buttons;
    msg.lParam = plat::MakeLParam(x, y);
    Dispatch(msg);
}

void CSkinDialog::UpdateDrag() {
    if (!m_dragging) return;
    int mx = 0, my = 0;
    bool down = false;
    // The button is polled rather than awaited, so the drag ends even when its release happened
    // outside the window.
    if (!plat::SkinWindow::GlobalMouse(mx, my, down) || !down) {
        m_dragging = false;
        return;
    }
    // Reckoned from where the drag began, so no rounding or lost step adds up: a window at 200,
    // grabbed at 500 with the mouse now at 530, goes to 230.
    m_window.SetPosition(m_dragWinX + mx - m_dragMouseX, m_dragWinY + my - m_dragMouseY);
}

bool CSkinDialog::OnCommand(uint32_t id) {
    if (id == IDOK_RESULT) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL_RESULT) {
        OnCancel();
        return true;
    }
    return false;
}

intptr_t CSkinDialog::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case plat::WM_CREATE: return OnCreate();
    case plat::WM_INITDIALOG: return OnInitDialog() ? 1 : 0;
    case plat::WM_TIMER: OnTimer(wParam); return 0;
    case plat::WM_DESTROY: OnDestroy(); return 0;
    case plat::WM_COMMAND:
        // The low word holds the id of the control or key command; what OnCommand does not take
        // falls to the default.
        if (OnCommand(uint32_t(plat::LowWord(wParam)))) return 0;
        return DefWindowProc(message, wParam, lParam);
    case plat::WM_LBUTTONDOWN: {
        // The press is handled first and the drag is only posted, so it starts after this message
        // is done.
        const intptr_t r = DefWindowProc(message, wParam, lParam);
        // Dragging by the background: as if the caption had been grabbed.
        if (m_dragByBackground == 1) PostMessage(plat::WM_NCLBUTTONDOWN, plat::HTCAPTION, lParam);
        return r;
    }
    default: return DefWindowProc(message, wParam, lParam);
    }
}

intptr_t CSkinDialog::DefWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    (void)lParam;
    switch (message) {
    case plat::WM_CLOSE:
        // A dialog closes as Cancel does.
        WindowProc(plat::WM_COMMAND, IDCANCEL_RESULT, 0);
        return 0;
    case plat::WM_NCLBUTTONDOWN:
        if (wParam == plat::HTCAPTION && OnWindowThread()) {
            bool down = false;
            // The message was posted, so the button may be up again by now; then no drag starts.
            // The mouse and window positions read here are the base for UpdateDrag.
            if (plat::SkinWindow::GlobalMouse(m_dragMouseX, m_dragMouseY, down) && down) {
                m_window.GetPosition(m_dragWinX, m_dragWinY);
                m_dragging = true;
            }
        }
        return 0;
    default: return 0;
    }
}
