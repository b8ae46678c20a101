/*
 * Fetches a page on a worker thread into a shared Load, or leaves the work to a web view once one
 * is attached. Create must come first; Navigate then either steers the view or ends the previous
 * worker and starts a new one. The worker publishes its result under the Load's lock, while the
 * owner polls GetReadyState and LoadFailed and takes the document when the state is 4. Join ends
 * the worker wherever a load is replaced, stopped or dropped.
 */
#include "Interface3/Consign/WebBrowser.h"

#include "platform/CodePage.h"
#include "platform/Http.h"

#include <algorithm>
#include <mutex>
#include <vector>

// lock guards state, failed and document. The client is used outside it, so that Join can call
// Abort while the worker is reading.
struct CWebBrowser::Load {
    std::mutex lock;
    int state = 1;
    bool failed = false;
    HtmlDocument document;
    plat::HttpClient client{"Mozilla/4.0 (compatible; Kavel)"};
};

namespace {

// Reads the page into the load's document; the body is cut at limit bytes.
void ReadPage(const std::shared_ptr<CWebBrowser::Load>& load, std::string address, std::string caFile, size_t limit) {
    plat::HttpClient& client = load->client;
    client.SetCaFile(std::move(caFile));
    client.SetLimits(4000, 4000);
    std::string body;
    bool ok = client.Valid() && client.OpenUrl(address) && client.Status() == 200;
    // Reaching the limit ends the loop with ok still true: an overlong page is cut, not failed.
    while (ok && body.size() < limit) {
        char buffer[16384];
        size_t read = 0;
        ok = client.Read(buffer, std::min(sizeof buffer, limit - body.size()), read);
        if (read == 0) break;
        body.append(buffer, read);
    }
    std::string contentType;
    if (ok) {
        const std::vector<std::string> types = client.HeaderValues("content-type");
        if (!types.empty()) contentType = types.back();
    }
    client.CloseRequest();
    std::lock_guard<std::mutex> guard(load->lock);
    if (!ok) {
        // state stays at 1, so only LoadFailed tells a failed load from one still running.
        load->failed = true;
        return;
    }
    int codePage = plat::CodePageForCharset(HtmlCharset(contentType, body));
    if (codePage == 0) codePage = plat::CP_UTF8;
    // Parsed and marked complete under one lock, so whoever sees state 4 sees the whole document.
    load->document = ParseHtml(plat::CodePageToUtf8(codePage, body));
    load->state = CWebBrowser::kReadyComplete;
}

}  // namespace

CWebBrowser::CWebBrowser() = default;

// Destroying a std::thread that is still joinable would end the program.
CWebBrowser::~CWebBrowser() { Join(); }

void CWebBrowser::Join() {
    if (m_load) m_load->client.Abort();
    if (m_worker.joinable()) m_worker.join();
}

int CWebBrowser::Create(int top, int left, int width, int height) {
    Join();
    m_load.reset();
    m_view.reset();
    m_created = true;
    m_left = left;
    m_top = top;
    m_right = left + width;
    m_bottom = top + height;
    return 1;
}

int CWebBrowser::SetBars(int, int, int, int, int) { return 0; }

int CWebBrowser::Navigate(const char* address, int, const char*, const char*, int) {
    if (!m_created || !address) return kFail;
    // An attached browser shows the page (http or https); the reader fetches https pages only.
    if (m_view) {
        if (!m_view->Navigate(address)) return kFail;
        m_lastAddress = address;
        return 0;
    }
    std::string scheme, host;
    if (!plat::SplitAddress(address, scheme, host) || scheme != "https") return kFail;
    // Must come before m_load is replaced, since Join aborts the old worker through the old load's
    // client. An address refused above leaves the earlier load in place.
    Join();
    m_lastAddress = address;
    m_load = std::make_shared<Load>();
    m_worker = std::thread(ReadPage, m_load, m_lastAddress, m_caFile, m_bodyLimit);
    return 0;
}

int CWebBrowser::Refresh() {
    if (!m_created) return kFail;
    if (m_view) return m_view->Reload() ? 0 : kFail;
    if (m_lastAddress.empty()) return 0;
    // A copy, because Navigate assigns to m_lastAddress from the pointer it is given.
    const std::string address = m_lastAddress;
    return Navigate(address.c_str());
}

int CWebBrowser::GoBack() {
    if (!m_created) return kFail;
    if (m_view) m_view->GoBack();
    return 0;
}

int CWebBrowser::GoForward() {
    if (!m_created) return kFail;
    if (m_view) m_view->GoForward();
    return 0;
}

int CWebBrowser::Stop() {
    if (!m_created) return kFail;
    if (m_view) m_view->StopLoading();
    Join();
    return 0;
}

int CWebBrowser::Quit() {
    if (!m_created) return kFail;
    Join();
    m_load.reset();
    m_view.reset();
    m_created = false;
    return 0;
}

int CWebBrowser::SetRect(int top, int left, int width, int height) {
    if (!m_created) return kFail;
    if (m_view && !m_view->Move(left, top, width, height)) return kFail;
    return 0;
}

int CWebBrowser::GetReadyState() const {
    if (m_created && m_view) return m_view->GetReadyState();
    if (!m_created || !m_load) return 0;
    std::lock_guard<std::mutex> guard(m_load->lock);
    return m_load->state;
}

int CWebBrowser::SetVisible(int show) {
    if (m_view) m_view->SetVisible(show == 1);
    return 0;
}

bool CWebBrowser::AttachToWindow(plat::WindowHandle parent) {
    if (!parent || !m_created) return false;
    // The page is shown in a view over the window at the rectangle Create was given, hidden until
    // SetVisible(1).
    auto view = std::make_unique<plat::WebView>();
    // m_view is set only on success, so after a failure the browser goes on as a plain reader.
    if (!view->Create(parent, m_left, m_top, m_right - m_left, m_bottom - m_top)) return false;
    m_view = std::move(view);
    return true;
}

const HtmlDocument* CWebBrowser::GetDocument() const {
    if (!m_load) return nullptr;
    std::lock_guard<std::mutex> guard(m_load->lock);
    // The pointer is used after the lock is released, which works because the worker writes
    // nothing once the state is 4. It holds until the next Navigate, Create or Quit drops the
    // load.
    return m_load->state == kReadyComplete ? &m_load->document : nullptr;
}

bool CWebBrowser::LoadFailed() const {
    if (m_view) return m_view->LoadFailed();
    if (!m_load) return false;
    std::lock_guard<std::mutex> guard(m_load->lock);
    return m_load->failed;
}
