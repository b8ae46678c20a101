#pragma once
// The web-page host. Create sets up a page reader that fetches an https page off the main thread
// (certificate checked, no redirects, a bounded body) and reads it into its elements (HtmlPage.h):
// the consignment search reads pages so, never showing them. A browser attached to a window shows
// its pages instead, in a web view over the window at Create's rectangle (platform/WebView.h): the
// help window's. Without a display or a web engine AttachToWindow fails and the owner goes on
// without a page.
#include "Interface3/Consign/HtmlPage.h"
#include "platform/WebView.h"
#include "platform/Window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

class CWebBrowser {
public:
    static constexpr int32_t kFail = int32_t(0x80004005u);
    static constexpr int kReadyComplete = 4;

    CWebBrowser();
    virtual ~CWebBrowser();
    CWebBrowser(const CWebBrowser&) = delete;
    CWebBrowser& operator=(const CWebBrowser&) = delete;

    // 1 once the page reader is set up, 0 otherwise.
    virtual int Create(int top, int left, int width, int height);
    virtual int SetBars(int resizable, int toolBar, int statusBar, int addressBar, int menuBar);
    // Starts reading an https address (an attached browser: showing an http or https page); 0 when
    // started, kFail without a reader or for another scheme.
    virtual int Navigate(const char* address, int flags = 0, const char* targetFrame = nullptr,
                         const char* headers = nullptr, int postData = 0);
    virtual int Refresh();
    virtual int GoBack();
    virtual int GoForward();
    virtual int Stop();
    virtual int Quit();

    int SetRect(int top, int left, int width, int height);
    // 0 without a reader or before a page was asked for, 1 while loading, 4 once the body is read
    // and parsed. A page that could not be fetched stays at 1.
    int GetReadyState() const;
    int SetVisible(int show);
    bool AttachToWindow(plat::WindowHandle parent);

    // The loaded page; null until the ready state is 4.
    const HtmlDocument* GetDocument() const;
    bool LoadFailed() const;
    // The certificate file https servers are checked against (empty: the system's).
    void SetCaFile(std::string path) { m_caFile = std::move(path); }
    void SetBodyLimit(size_t bytes) { m_bodyLimit = bytes; }
    bool HasReader() const { return m_created; }

    struct Load;  // one navigation's state, shared with its worker thread

protected:
    const plat::WebView* View() const { return m_view.get(); }
    bool m_created = false;
    int32_t m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;

private:
    void Join();
    std::string m_caFile;
    size_t m_bodyLimit = size_t(1) << 20;
    std::string m_lastAddress;
    std::shared_ptr<Load> m_load;
    std::thread m_worker;
    std::unique_ptr<plat::WebView> m_view;  // once attached
};

// The help page's browser (window 31): the base with the page's address.
class CGMWebBrowser : public CWebBrowser {
public:
    // Keeps the address, makes the browser at the rectangle, attaches it to the game's window, hides
    // its bars and navigates; false when any of these fails.
    bool Open(const std::string& address, int x, int y, int width, int height);
    const std::string& GetAddress() const { return m_address; }
    // The view shown, or null (the test harness reads its state).
    const plat::WebView* GetView() const { return View(); }

private:
    std::string m_address;
};
