#pragma once
// A web page shown over a rectangle of one of the program's own windows (the game's, a launcher
// dialog's), on the system's web engine, WebKitGTK 4.1. The engine is opened at the first view, so
// a run that shows no page never loads it. Pages run in the engine's sandboxed processes with storage
// of their own that is gone with the view; only http and https addresses are loaded (a link to any
// other scheme, a pop-up or a download is refused), and the program offers the page nothing to call.
// Main thread only: PumpWebViews, which the message pump calls, runs the engine's pending work a
// bounded step at a time, so a slow page never holds a frame.
#include <functional>
#include <string>

namespace plat {

class WebView {
public:
    // The ready states a caller reads: nothing asked for yet, a page on its way, a page loaded.
    enum ReadyState { kNone = 0, kLoading = 1, kComplete = 4 };

    WebView() = default;
    virtual ~WebView();
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    // A hidden view at that client rectangle of the SDL window (an SDL_Window*). False, nothing made,
    // without a display, an X11 window or the engine. Creating again replaces the view.
    virtual bool Create(void* sdlWindow, int x, int y, int width, int height);
    // Ends the view and its page; the engine's processes for it go with it.
    virtual void Close();
    bool IsOpen() const { return m_impl != nullptr; }

    // Starts loading an http or https address; false (nothing loaded) for another or without a view.
    virtual bool Navigate(const std::string& address);
    virtual bool Move(int x, int y, int width, int height);
    virtual bool SetVisible(bool show);
    bool IsVisible() const;
    virtual bool GoBack();
    virtual bool GoForward();
    virtual bool Reload();
    virtual bool StopLoading();
    virtual int GetReadyState() const;
    // The last load ended in an error (no server, refused, a bad certificate).
    bool LoadFailed() const;
    // A script of the program's own run on the loaded page; its result is not read.
    virtual bool RunScript(const std::string& script);
    // Called from PumpWebViews each time a page has finished loading (not after a failed load).
    void SetOnLoaded(std::function<void()> onLoaded);

    struct Impl;

private:
    Impl* m_impl = nullptr;
};

// Whether an address may be shown in a view: http or https with a host, no control characters.
bool IsWebViewAddress(const std::string& address);
// Whether views can be made here: a display, the engine's library and its sandbox (opens it the first
// time). Where the sandbox cannot start (a chroot, a container without namespaces) no view is made: the
// engine would end the program on its first page.
bool WebViewsAvailable();
// Why views cannot be made here, for the player and the log; empty where they can.
std::string WebViewsUnavailableReason();
// Runs the engine's pending work for at most a few milliseconds; nothing while no view was ever made.
void PumpWebViews();
// The X11 window of a window of SDL's running video (an SDL_Window*); 0 for none.
unsigned long X11WindowOf(void* sdlWindow);
// Closes every view shown in the SDL window, before the window goes: a view left to the window's
// end has its X windows taken from under the toolkit, whose next request on them ends the program.
void CloseWebViewsOn(void* sdlWindow);
// How many views are open (the test harness checks that a closed window left none).
int OpenWebViewCount();

}  // namespace plat
