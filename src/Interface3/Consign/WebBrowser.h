#pragma once
// The web-page host. No browser runs inside the client here: Create sets up a page reader that
// fetches an https page off the main thread (certificate checked, no redirects, a bounded body)
// and reads it into its elements (HtmlPage.h); pages are read, never run or shown. The window
// operations (bars, visibility, placing, history) therefore do nothing, and AttachToWindow fails.
#include "Interface3/Consign/HtmlPage.h"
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
    // Starts reading an https address; 0 when started, kFail without a reader or for another scheme.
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
    bool m_created = false;
    int32_t m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;

private:
    void Join();
    std::string m_caFile;
    size_t m_bodyLimit = size_t(1) << 20;
    std::string m_lastAddress;
    std::shared_ptr<Load> m_load;
    std::thread m_worker;
};

// The help page's browser (window 31): the base with the page's address.
class CGMWebBrowser : public CWebBrowser {
public:
    std::string address;
};
