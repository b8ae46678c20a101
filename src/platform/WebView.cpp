// Compiled on its own (cmake/unity-exclude.txt): the X headers define macros such as None, Status
// and Bool that would reach the other sources of a unity batch.
#include "platform/WebView.h"

#include "platform/Process.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace plat {

namespace {

// The engine and the toolkit it draws with are opened at the first view: with what they pull in they
// are a hundred libraries, and nearly no run shows a page. The calls are bound by name; their
// objects are opaque here.
struct EngineCalls {
    // GLib and GObject
    int (*g_main_context_iteration)(void*, int) = nullptr;
    unsigned long (*g_signal_connect_data)(void*, const char*, void (*)(), void*, void*, int) = nullptr;
    void (*g_object_unref)(void*) = nullptr;
    void* (*g_object_ref)(void*) = nullptr;
    // GTK and GDK
    void (*gdk_set_allowed_backends)(const char*) = nullptr;
    void (*gtk_disable_setlocale)() = nullptr;
    int (*gtk_init_check)(int*, char***) = nullptr;
    void* (*gtk_plug_new_for_display)(void*, unsigned long) = nullptr;
    const char* (*gdk_display_get_name)(void*) = nullptr;
    void (*gtk_container_add)(void*, void*) = nullptr;
    void (*gtk_widget_show_all)(void*) = nullptr;
    void (*gtk_widget_destroy)(void*) = nullptr;
    void (*gtk_window_resize)(void*, int, int) = nullptr;
    void* (*gtk_widget_get_window)(void*) = nullptr;
    unsigned long (*gdk_x11_window_get_xid)(void*) = nullptr;
    void* (*gdk_display_get_default)() = nullptr;
    void* (*gdk_x11_display_get_xdisplay)(void*) = nullptr;
    void (*gdk_x11_display_error_trap_push)(void*) = nullptr;
    void (*gdk_x11_display_error_trap_pop_ignored)(void*) = nullptr;
    // Xlib (the toolkit's own connection)
    unsigned long (*XCreateSimpleWindow)(void*, unsigned long, int, int, unsigned, unsigned, unsigned, unsigned long,
                                         unsigned long) = nullptr;
    int (*XMapWindow)(void*, unsigned long) = nullptr;
    int (*XUnmapWindow)(void*, unsigned long) = nullptr;
    int (*XMoveResizeWindow)(void*, unsigned long, int, int, unsigned, unsigned) = nullptr;
    int (*XDestroyWindow)(void*, unsigned long) = nullptr;
    int (*XFlush)(void*) = nullptr;
    char* (*XDisplayString)(void*) = nullptr;
    // WebKit
    void* (*webkit_web_context_new_ephemeral)() = nullptr;
    void* (*webkit_web_view_new_with_context)(void*) = nullptr;
    void (*webkit_web_context_set_sandbox_enabled)(void*, int) = nullptr;
    void* (*webkit_web_view_get_settings)(void*) = nullptr;
    void (*webkit_settings_set_hardware_acceleration_policy)(void*, int) = nullptr;
    void (*webkit_web_view_load_uri)(void*, const char*) = nullptr;
    void (*webkit_web_view_go_back)(void*) = nullptr;
    void (*webkit_web_view_go_forward)(void*) = nullptr;
    void (*webkit_web_view_reload)(void*) = nullptr;
    void (*webkit_web_view_stop_loading)(void*) = nullptr;
    void (*webkit_web_view_evaluate_javascript)(void*, const char*, long, const char*, const char*, void*, void*,
                                                void*) = nullptr;
    void* (*webkit_navigation_policy_decision_get_navigation_action)(void*) = nullptr;
    void* (*webkit_navigation_action_get_request)(void*) = nullptr;
    const char* (*webkit_uri_request_get_uri)(void*) = nullptr;
    int (*webkit_response_policy_decision_is_mime_type_supported)(void*) = nullptr;
    void (*webkit_policy_decision_ignore)(void*) = nullptr;
    void (*webkit_policy_decision_use)(void*) = nullptr;
};

// The toolkit's connection to one X display: the parent window's (normally the default one).
struct ViewDisplay {
    void* gdk = nullptr;
    void* x = nullptr;
};

// Our X calls on windows the program's other side may already have ended (the parent window closed
// before the view): their errors are ignored, not the toolkit's fatal ones.
struct XErrorsIgnored {
    const EngineCalls& e;
    ViewDisplay d;
    XErrorsIgnored(const EngineCalls& calls, ViewDisplay display) : e(calls), d(display) {
        e.gdk_x11_display_error_trap_push(d.gdk);
    }
    ~XErrorsIgnored() {
        e.XFlush(d.x);
        e.gdk_x11_display_error_trap_pop_ignored(d.gdk);
    }
};

// WebKit's enumerations, as its headers number them.
constexpr int kLoadStarted = 0, kLoadFinished = 3;
constexpr int kDecisionNavigation = 0, kDecisionNewWindow = 1, kDecisionResponse = 2;
constexpr int kAccelerationNever = 2;

bool BindEngine(void* lib, EngineCalls& c) {
    bool ok = BindSymbol(lib, c.g_main_context_iteration, "g_main_context_iteration");
    ok = ok && BindSymbol(lib, c.g_signal_connect_data, "g_signal_connect_data");
    ok = ok && BindSymbol(lib, c.g_object_unref, "g_object_unref");
    ok = ok && BindSymbol(lib, c.g_object_ref, "g_object_ref");
    ok = ok && BindSymbol(lib, c.gdk_set_allowed_backends, "gdk_set_allowed_backends");
    ok = ok && BindSymbol(lib, c.gtk_disable_setlocale, "gtk_disable_setlocale");
    ok = ok && BindSymbol(lib, c.gtk_init_check, "gtk_init_check");
    ok = ok && BindSymbol(lib, c.gtk_plug_new_for_display, "gtk_plug_new_for_display");
    ok = ok && BindSymbol(lib, c.gdk_display_get_name, "gdk_display_get_name");
    ok = ok && BindSymbol(lib, c.gtk_container_add, "gtk_container_add");
    ok = ok && BindSymbol(lib, c.gtk_widget_show_all, "gtk_widget_show_all");
    ok = ok && BindSymbol(lib, c.gtk_widget_destroy, "gtk_widget_destroy");
    ok = ok && BindSymbol(lib, c.gtk_window_resize, "gtk_window_resize");
    ok = ok && BindSymbol(lib, c.gtk_widget_get_window, "gtk_widget_get_window");
    ok = ok && BindSymbol(lib, c.gdk_x11_window_get_xid, "gdk_x11_window_get_xid");
    ok = ok && BindSymbol(lib, c.gdk_display_get_default, "gdk_display_get_default");
    ok = ok && BindSymbol(lib, c.gdk_x11_display_get_xdisplay, "gdk_x11_display_get_xdisplay");
    ok = ok && BindSymbol(lib, c.gdk_x11_display_error_trap_push, "gdk_x11_display_error_trap_push");
    ok = ok && BindSymbol(lib, c.gdk_x11_display_error_trap_pop_ignored, "gdk_x11_display_error_trap_pop_ignored");
    ok = ok && BindSymbol(lib, c.XCreateSimpleWindow, "XCreateSimpleWindow");
    ok = ok && BindSymbol(lib, c.XMapWindow, "XMapWindow");
    ok = ok && BindSymbol(lib, c.XUnmapWindow, "XUnmapWindow");
    ok = ok && BindSymbol(lib, c.XMoveResizeWindow, "XMoveResizeWindow");
    ok = ok && BindSymbol(lib, c.XDestroyWindow, "XDestroyWindow");
    ok = ok && BindSymbol(lib, c.XFlush, "XFlush");
    ok = ok && BindSymbol(lib, c.XDisplayString, "XDisplayString");
    ok = ok && BindSymbol(lib, c.webkit_web_context_new_ephemeral, "webkit_web_context_new_ephemeral");
    ok = ok && BindSymbol(lib, c.webkit_web_view_new_with_context, "webkit_web_view_new_with_context");
    ok = ok && BindSymbol(lib, c.webkit_web_context_set_sandbox_enabled, "webkit_web_context_set_sandbox_enabled");
    ok = ok && BindSymbol(lib, c.webkit_web_view_get_settings, "webkit_web_view_get_settings");
    ok = ok && BindSymbol(lib, c.webkit_settings_set_hardware_acceleration_policy,
                          "webkit_settings_set_hardware_acceleration_policy");
    ok = ok && BindSymbol(lib, c.webkit_web_view_load_uri, "webkit_web_view_load_uri");
    ok = ok && BindSymbol(lib, c.webkit_web_view_go_back, "webkit_web_view_go_back");
    ok = ok && BindSymbol(lib, c.webkit_web_view_go_forward, "webkit_web_view_go_forward");
    ok = ok && BindSymbol(lib, c.webkit_web_view_reload, "webkit_web_view_reload");
    ok = ok && BindSymbol(lib, c.webkit_web_view_stop_loading, "webkit_web_view_stop_loading");
    ok = ok && BindSymbol(lib, c.webkit_web_view_evaluate_javascript, "webkit_web_view_evaluate_javascript");
    ok = ok && BindSymbol(lib, c.webkit_navigation_policy_decision_get_navigation_action,
                          "webkit_navigation_policy_decision_get_navigation_action");
    ok = ok && BindSymbol(lib, c.webkit_navigation_action_get_request, "webkit_navigation_action_get_request");
    ok = ok && BindSymbol(lib, c.webkit_uri_request_get_uri, "webkit_uri_request_get_uri");
    ok = ok && BindSymbol(lib, c.webkit_response_policy_decision_is_mime_type_supported,
                          "webkit_response_policy_decision_is_mime_type_supported");
    ok = ok && BindSymbol(lib, c.webkit_policy_decision_ignore, "webkit_policy_decision_ignore");
    ok = ok && BindSymbol(lib, c.webkit_policy_decision_use, "webkit_policy_decision_use");
    return ok;
}

// Where the engine's processes are confined: the engine starts each of them through bubblewrap at this
// path (as Debian builds it), and ends the whole program through GLib's fatal error when bubblewrap
// cannot set the confinement up.
constexpr const char* kSandboxProgram = "/usr/bin/bwrap";
constexpr int kSandboxProbeMs = 10000;  // a hang guard: the probe takes a few milliseconds

// Why the engine's sandbox cannot start here, empty when it can: bubblewrap is run once with the
// namespaces and mounts the engine asks of it. In a chroot (the root is no mount point: "Failed to make
// / slave") or a container that allows no namespaces it fails, and a view there would end the program;
// without the sandbox the page would run with all of the player's rights, so no view is made at all.
std::string SandboxProblem() {
    // The engine's own switch: set by the user, it starts its processes unconfined and asks nothing of
    // bubblewrap.
    if (const char* off = std::getenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS"); off && std::strcmp(off, "0") != 0)
        return {};
    if (::access(kSandboxProgram, X_OK) != 0) return std::string(kSandboxProgram) + " is missing";
    std::string said;
    const int code = RunProgramWithin(kSandboxProgram,
                                      {"--die-with-parent", "--unshare-pid", "--unshare-uts", "--unshare-ipc",
                                       "--unshare-cgroup-try", "--ro-bind", "/", "/", "--proc", "/proc", "--dev",
                                       "/dev", "--", "/bin/true"},
                                      kSandboxProbeMs, said);
    if (code == 0) return {};
    // Its first line ("bwrap: Failed to make / slave: Invalid argument").
    if (const size_t line = said.find('\n'); line != std::string::npos) said.resize(line);
    return said.empty() ? std::string(kSandboxProgram) + " failed" : said;
}

std::string& UnavailableReason() {
    static std::string reason;
    return reason;
}

// Opened once; null when there is no engine, no X display to show it on or no sandbox for its pages
// (UnavailableReason says which). A program built with the address sanitizer never opens it: the engine
// and its toolkit are not built for the sanitizer, and their own allocations held to the end would be
// reported as the program's leaks.
const EngineCalls* Engine() {
    static const EngineCalls* const calls = []() -> const EngineCalls* {
        static EngineCalls c;
        std::string& reason = UnavailableReason();
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
        reason = "a program built with the address sanitizer opens no web engine";
        return nullptr;
#endif
#endif
        if (!std::getenv("DISPLAY")) {
            reason = "no X display";
            return nullptr;
        }
        void* lib = LoadSystemLibrary("libwebkit2gtk-4.1.so.0");
        if (!lib || !BindEngine(lib, c)) {
            reason = "no web engine (libwebkit2gtk-4.1-0)";
            return nullptr;
        }
        if (const std::string problem = SandboxProblem(); !problem.empty()) {
            reason = "the web engine's sandbox cannot start here (" + problem + ")";
            std::fprintf(stderr, "web view: %s; pages open in the web browser\n", reason.c_str());
            return nullptr;
        }
        // The toolkit must not set the program's locale (numbers are read and written in "C"), and it
        // draws into X windows only.
        c.gtk_disable_setlocale();
        c.gdk_set_allowed_backends("x11");
        if (!c.gtk_init_check(nullptr, nullptr)) {
            reason = "the web engine's toolkit cannot open the display";
            return nullptr;
        }
        return &c;
    }();
    return calls;
}

bool g_engineOpened = false;

// The toolkit's connection when the named display is the one it was opened on; the view's page is
// drawn on the toolkit's own screen, so a window of another display gets none.
ViewDisplay DisplayNamed(const EngineCalls& e, const std::string& name) {
    ViewDisplay d;
    void* def = e.gdk_display_get_default();
    const char* own = def ? e.gdk_display_get_name(def) : nullptr;
    if (!own || name != own) return d;
    d.gdk = def;
    d.x = e.gdk_x11_display_get_xdisplay(def);
    return d;
}

}  // namespace

struct WebView::Impl {
    WebView* owner = nullptr;
    void* parent = nullptr;  // the SDL window the view is shown in
    const EngineCalls* e = nullptr;
    ViewDisplay display;
    unsigned long area = 0;  // our child X window over the parent's rectangle
    void* plug = nullptr;    // the toolkit's window inside it
    void* view = nullptr;
    void* context = nullptr;
    int state = kNone;
    bool failed = false;
    bool visible = false;
    bool loadedPending = false;
    std::function<void()> onLoaded;
};

namespace {

std::vector<WebView::Impl*>& OpenViews() {
    static std::vector<WebView::Impl*> views;
    return views;
}

void OnLoadChanged(void*, int event, void* data) {
    auto* impl = static_cast<WebView::Impl*>(data);
    if (event == kLoadStarted) {
        impl->state = WebView::kLoading;
        impl->failed = false;
    } else if (event == kLoadFinished && !impl->failed) {
        impl->state = WebView::kComplete;
        impl->loadedPending = true;
    }
}

int OnLoadFailed(void*, int, const char*, void*, void* data) {
    static_cast<WebView::Impl*>(data)->failed = true;
    return 0;  // the engine shows its own error page
}

int OnLoadFailedTls(void*, const char*, void*, int, void* data) {
    static_cast<WebView::Impl*>(data)->failed = true;
    return 0;  // refused, with the engine's error page
}

void OnProcessEnded(void*, int, void* data) {
    auto* impl = static_cast<WebView::Impl*>(data);
    impl->failed = true;
    impl->state = WebView::kLoading;
}

// Only http and https are followed; no page opens a window of its own or downloads a file.
int OnDecidePolicy(void*, void* decision, int type, void* data) {
    const EngineCalls& e = *static_cast<WebView::Impl*>(data)->e;
    if (type == kDecisionNewWindow) {
        e.webkit_policy_decision_ignore(decision);
        return 1;
    }
    if (type == kDecisionNavigation) {
        void* action = e.webkit_navigation_policy_decision_get_navigation_action(decision);
        void* request = action ? e.webkit_navigation_action_get_request(action) : nullptr;
        const char* uri = request ? e.webkit_uri_request_get_uri(request) : nullptr;
        // The engine's own "about:blank" of a fresh view is no navigation of the page's.
        const bool allowed = uri && (IsWebViewAddress(uri) || std::strcmp(uri, "about:blank") == 0);
        allowed ? e.webkit_policy_decision_use(decision) : e.webkit_policy_decision_ignore(decision);
        return 1;
    }
    if (type == kDecisionResponse && !e.webkit_response_policy_decision_is_mime_type_supported(decision)) {
        e.webkit_policy_decision_ignore(decision);
        return 1;
    }
    return 0;
}

template <typename Fn>
void Connect(const EngineCalls& e, void* object, const char* signal, Fn* handler, void* data) {
    e.g_signal_connect_data(object, signal, reinterpret_cast<void (*)()>(handler), data, nullptr, 0);
}

}  // namespace

namespace {

// The X11 window of an SDL window and the name of its display.
unsigned long X11WindowOf(void* sdlWindow, std::string* displayName) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // Only a window of SDL's running video (a caller's handle is never taken on trust otherwise).
    if (!sdlWindow || !SDL_WasInit(SDL_INIT_VIDEO)) return 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    if (displayName) {
        const EngineCalls* e = Engine();
        const char* name = e && info.info.x11.display ? e->XDisplayString(info.info.x11.display) : nullptr;
        if (!name) return 0;
        *displayName = name;
    }
    return static_cast<unsigned long>(info.info.x11.window);
#else
    (void)sdlWindow;
    (void)displayName;
    return 0;
#endif
}

}  // namespace

unsigned long X11WindowOf(void* sdlWindow) { return X11WindowOf(sdlWindow, nullptr); }

WebView::~WebView() { Close(); }

bool IsWebViewAddress(const std::string& address) {
    size_t hostStart = 0;
    if (address.rfind("http://", 0) == 0) {
        hostStart = 7;
    } else if (address.rfind("https://", 0) == 0) {
        hostStart = 8;
    } else {
        return false;
    }
    if (address.size() <= hostStart || address[hostStart] == '/' || address.size() > 8192) return false;
    return std::none_of(address.begin(), address.end(),
                        [](char ch) { return static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7F; });
}

bool WebViewsAvailable() { return Engine() != nullptr; }

std::string WebViewsUnavailableReason() { return Engine() ? std::string() : UnavailableReason(); }

bool WebView::Create(void* sdlWindow, int x, int y, int width, int height) {
    Close();
    std::string displayName;
    const unsigned long parent = X11WindowOf(sdlWindow, &displayName);
    if (!parent) return false;
    const EngineCalls* e = Engine();
    if (!e) return false;
    const ViewDisplay display = DisplayNamed(*e, displayName);
    if (!display.x) return false;
    g_engineOpened = true;
    auto* impl = new Impl;
    impl->e = e;
    impl->display = display;
    XErrorsIgnored ignored(*e, display);
    impl->area = e->XCreateSimpleWindow(display.x, parent, x, y, unsigned(std::max(1, width)),
                                        unsigned(std::max(1, height)), 0, 0, 0xFFFFFF);
    if (!impl->area) {
        delete impl;
        return false;
    }
    impl->context = e->webkit_web_context_new_ephemeral();
    // The page's processes see only what the engine's sandbox lets them (no home, no game folder).
    if (impl->context) e->webkit_web_context_set_sandbox_enabled(impl->context, 1);
    impl->view = impl->context ? e->webkit_web_view_new_with_context(impl->context) : nullptr;
    if (!impl->view) {
        if (impl->context) e->g_object_unref(impl->context);
        e->XDestroyWindow(display.x, impl->area);
        delete impl;
        return false;
    }
    // Pages are drawn by the processor: the game holds the graphics device, and a software
    // rasteriser gains nothing from a second GL context.
    e->webkit_settings_set_hardware_acceleration_policy(e->webkit_web_view_get_settings(impl->view),
                                                        kAccelerationNever);
    Connect(*e, impl->view, "load-changed", &OnLoadChanged, impl);
    Connect(*e, impl->view, "load-failed", &OnLoadFailed, impl);
    Connect(*e, impl->view, "load-failed-with-tls-errors", &OnLoadFailedTls, impl);
    Connect(*e, impl->view, "web-process-terminated", &OnProcessEnded, impl);
    Connect(*e, impl->view, "decide-policy", &OnDecidePolicy, impl);
    impl->plug = e->gtk_plug_new_for_display(display.gdk, impl->area);
    e->gtk_container_add(impl->plug, impl->view);
    // Held until Close: when the parent window goes first, the toolkit ends the plug and its view on
    // its own, and the objects must outlive that.
    e->g_object_ref(impl->plug);
    e->g_object_ref(impl->view);
    e->gtk_window_resize(impl->plug, std::max(1, width), std::max(1, height));
    e->gtk_widget_show_all(impl->plug);
    // The embedding side maps the toolkit's window; ours stays unmapped (hidden) until SetVisible.
    if (void* gdkWindow = e->gtk_widget_get_window(impl->plug))
        e->XMapWindow(display.x, e->gdk_x11_window_get_xid(gdkWindow));
    impl->owner = this;
    impl->parent = sdlWindow;
    m_impl = impl;
    OpenViews().push_back(impl);
    return true;
}

void CloseWebViewsOn(void* sdlWindow) {
    std::vector<WebView*> owners;
    for (const WebView::Impl* impl : OpenViews())
        if (impl->parent == sdlWindow) owners.push_back(impl->owner);
    for (WebView* owner : owners) owner->Close();
}

void WebView::Close() {
    if (!m_impl) return;
    Impl* impl = m_impl;
    m_impl = nullptr;
    auto& views = OpenViews();
    views.erase(std::remove(views.begin(), views.end(), impl), views.end());
    const EngineCalls& e = *impl->e;
    {
        XErrorsIgnored ignored(e, impl->display);
        e.gtk_widget_destroy(impl->plug);  // the view goes with its window
        e.XDestroyWindow(impl->display.x, impl->area);
    }
    e.g_object_unref(impl->view);
    e.g_object_unref(impl->plug);
    e.g_object_unref(impl->context);  // and its processes with the last view of the context
    delete impl;
}

bool WebView::Navigate(const std::string& address) {
    if (!m_impl || !IsWebViewAddress(address)) return false;
    m_impl->state = kLoading;
    m_impl->failed = false;
    m_impl->e->webkit_web_view_load_uri(m_impl->view, address.c_str());
    return true;
}

bool WebView::Move(int x, int y, int width, int height) {
    if (!m_impl) return false;
    const EngineCalls& e = *m_impl->e;
    XErrorsIgnored ignored(e, m_impl->display);
    e.XMoveResizeWindow(m_impl->display.x, m_impl->area, x, y, unsigned(std::max(1, width)), unsigned(std::max(1, height)));
    e.gtk_window_resize(m_impl->plug, std::max(1, width), std::max(1, height));
    return true;
}

bool WebView::SetVisible(bool show) {
    if (!m_impl) return false;
    const EngineCalls& e = *m_impl->e;
    XErrorsIgnored ignored(e, m_impl->display);
    show ? e.XMapWindow(m_impl->display.x, m_impl->area) : e.XUnmapWindow(m_impl->display.x, m_impl->area);
    m_impl->visible = show;
    return true;
}

bool WebView::IsVisible() const { return m_impl && m_impl->visible; }

namespace {

// One of the view's own calls (back, forward, reload, stop); false without a view.
bool CallView(WebView::Impl* impl, void (*EngineCalls::*call)(void*)) {
    if (!impl) return false;
    (impl->e->*call)(impl->view);
    return true;
}

}  // namespace

bool WebView::GoBack() { return CallView(m_impl, &EngineCalls::webkit_web_view_go_back); }
bool WebView::GoForward() { return CallView(m_impl, &EngineCalls::webkit_web_view_go_forward); }
bool WebView::Reload() { return CallView(m_impl, &EngineCalls::webkit_web_view_reload); }
bool WebView::StopLoading() { return CallView(m_impl, &EngineCalls::webkit_web_view_stop_loading); }

int WebView::GetReadyState() const { return m_impl ? m_impl->state : kNone; }

bool WebView::LoadFailed() const { return m_impl && m_impl->failed; }

bool WebView::RunScript(const std::string& script) {
    if (!m_impl || m_impl->state != kComplete) return false;
    m_impl->e->webkit_web_view_evaluate_javascript(m_impl->view, script.c_str(), long(script.size()), nullptr,
                                                   nullptr, nullptr, nullptr, nullptr);
    return true;
}

void WebView::SetOnLoaded(std::function<void()> onLoaded) {
    if (m_impl) m_impl->onLoaded = std::move(onLoaded);
}

void PumpWebViews() {
    if (!g_engineOpened) return;
    const EngineCalls* e = Engine();
    if (!e) return;
    // A bounded share of the frame: a page that keeps the engine busy is served over several frames.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(4);
    for (int i = 0; i < 64 && e->g_main_context_iteration(nullptr, 0); ++i)
        if (std::chrono::steady_clock::now() >= until) break;
    // A loaded call may close its own view or open another: take the list as it stands.
    std::vector<std::function<void()>> calls;
    for (WebView::Impl* impl : OpenViews()) {
        if (!impl->loadedPending) continue;
        impl->loadedPending = false;
        if (impl->onLoaded) calls.push_back(impl->onLoaded);
    }
    for (auto& call : calls) call();
}

int OpenWebViewCount() { return int(OpenViews().size()); }

}  // namespace plat
