/*
 * Runs HTTP and FTP transfers through a libcurl opened at run time, so curl calls go through the
 * table Curl() returns. HttpPost and FtpUpload block: they build an easy handle, run it to its end
 * and free it. HttpClient keeps a multi handle and at most one open request: Connect tests the
 * host and stores a base address, OpenRequest and OpenUrl pass a URL to Start, and Pump drives the
 * transfer, first until the headers are in and later for Read. The callbacks fill the Request that
 * Pump and Read look at, and opening a request closes the one before it.
 */
#include "platform/Http.h"

#include "platform/Process.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <algorithm>
#include <mutex>

namespace plat {
namespace {

// libcurl and the many libraries it pulls in are opened at the first transfer rather than at every
// start: most runs of the client and of the test programs never make one, and loading them was a
// large share of every start-up. Null when the library is not installed.
struct CurlCalls {
    // The types come from curl's own declarations; decltype does not evaluate its operand, so the
    // library is not needed at link time. Curl() must bind each pointer added here, since callers
    // use them without a null check.
    decltype(&::curl_global_init) curl_global_init = nullptr;
    decltype(&::curl_global_cleanup) curl_global_cleanup = nullptr;
    decltype(&::curl_easy_cleanup) curl_easy_cleanup = nullptr;
    decltype(&::curl_easy_escape) curl_easy_escape = nullptr;
    decltype(&::curl_easy_getinfo) curl_easy_getinfo = nullptr;
    decltype(&::curl_easy_init) curl_easy_init = nullptr;
    decltype(&::curl_easy_pause) curl_easy_pause = nullptr;
    decltype(&::curl_easy_perform) curl_easy_perform = nullptr;
    decltype(&::curl_easy_setopt) curl_easy_setopt = nullptr;
    decltype(&::curl_free) curl_free = nullptr;
    decltype(&::curl_multi_add_handle) curl_multi_add_handle = nullptr;
    decltype(&::curl_multi_cleanup) curl_multi_cleanup = nullptr;
    decltype(&::curl_multi_info_read) curl_multi_info_read = nullptr;
    decltype(&::curl_multi_init) curl_multi_init = nullptr;
    decltype(&::curl_multi_perform) curl_multi_perform = nullptr;
    decltype(&::curl_multi_poll) curl_multi_poll = nullptr;
    decltype(&::curl_multi_remove_handle) curl_multi_remove_handle = nullptr;
    decltype(&::curl_multi_wakeup) curl_multi_wakeup = nullptr;
    decltype(&::curl_slist_append) curl_slist_append = nullptr;
    decltype(&::curl_slist_free_all) curl_slist_free_all = nullptr;
    decltype(&::curl_url) curl_url = nullptr;
    decltype(&::curl_url_cleanup) curl_url_cleanup = nullptr;
    decltype(&::curl_url_get) curl_url_get = nullptr;
    decltype(&::curl_url_set) curl_url_set = nullptr;
};

// The lambda runs once, at the first call, as a function-local static is initialised under the
// language's own lock. A failure is kept too: once null, the result stays null for the rest of the
// process.
const CurlCalls* Curl() {
    static const CurlCalls* const calls = []() -> const CurlCalls* {
        static CurlCalls c;
        void* lib = LoadSystemLibrary("libcurl.so.4");
        if (!lib) return nullptr;
        // One name that does not bind skips the rest and makes the whole result null, so a partly
        // filled table is never handed out.
        bool ok = BindSymbol(lib, c.curl_global_init, "curl_global_init") &&
                  BindSymbol(lib, c.curl_global_cleanup, "curl_global_cleanup");
        ok = ok && BindSymbol(lib, c.curl_easy_cleanup, "curl_easy_cleanup");
        ok = ok && BindSymbol(lib, c.curl_easy_escape, "curl_easy_escape");
        ok = ok && BindSymbol(lib, c.curl_easy_getinfo, "curl_easy_getinfo");
        ok = ok && BindSymbol(lib, c.curl_easy_init, "curl_easy_init");
        ok = ok && BindSymbol(lib, c.curl_easy_pause, "curl_easy_pause");
        ok = ok && BindSymbol(lib, c.curl_easy_perform, "curl_easy_perform");
        ok = ok && BindSymbol(lib, c.curl_easy_setopt, "curl_easy_setopt");
        ok = ok && BindSymbol(lib, c.curl_free, "curl_free");
        ok = ok && BindSymbol(lib, c.curl_multi_add_handle, "curl_multi_add_handle");
        ok = ok && BindSymbol(lib, c.curl_multi_cleanup, "curl_multi_cleanup");
        ok = ok && BindSymbol(lib, c.curl_multi_info_read, "curl_multi_info_read");
        ok = ok && BindSymbol(lib, c.curl_multi_init, "curl_multi_init");
        ok = ok && BindSymbol(lib, c.curl_multi_perform, "curl_multi_perform");
        ok = ok && BindSymbol(lib, c.curl_multi_poll, "curl_multi_poll");
        ok = ok && BindSymbol(lib, c.curl_multi_remove_handle, "curl_multi_remove_handle");
        ok = ok && BindSymbol(lib, c.curl_multi_wakeup, "curl_multi_wakeup");
        ok = ok && BindSymbol(lib, c.curl_slist_append, "curl_slist_append");
        ok = ok && BindSymbol(lib, c.curl_slist_free_all, "curl_slist_free_all");
        ok = ok && BindSymbol(lib, c.curl_url, "curl_url");
        ok = ok && BindSymbol(lib, c.curl_url_cleanup, "curl_url_cleanup");
        ok = ok && BindSymbol(lib, c.curl_url_get, "curl_url_get");
        ok = ok && BindSymbol(lib, c.curl_url_set, "curl_url_set");
        if (!ok || c.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
        return &c;
    }();
    return calls;
}

// out points into the caller's response and is not owned. full tells a stop at the limit from a
// real write error, since curl reports both as CURLE_WRITE_ERROR.
struct BodySink {
    std::string* out;
    uint32_t max;
    bool full = false;
};

// With max 10 and 8 bytes held, a block of 5 finds room for 2: two bytes are kept, full is set and
// the transfer stops. A block that fits exactly is taken the normal way, so a body of just max
// bytes does not set full.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    size_t n = size * count;
    // Compared before subtracting because the values are unsigned: a difference below zero would
    // wrap to a huge room.
    size_t room = sink->max > sink->out->size() ? sink->max - sink->out->size() : 0;
    if (n > room) {
        // Enough for the caller's buffer: end the transfer here.
        sink->out->append(data, room);
        sink->full = true;
        // A count other than n makes curl fail the transfer; n is larger than room here, so it is
        // at least 1 and 0 always differs.
        return 0;
    }
    sink->out->append(data, n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* response = static_cast<HttpResponse*>(user);
    size_t n = size * count;
    std::string line(data, n);
    // A new status line (after an interim response) starts the header block again.
    if (line.compare(0, 5, "HTTP/") == 0) response->rawHeaders.clear();
    response->rawHeaders += line;
    return n;
}

}  // namespace

bool StartHttp() { return Curl() != nullptr; }

void StopHttp() {
    if (const CurlCalls* curl = Curl()) curl->curl_global_cleanup();
}

bool SplitAddress(const std::string& address, std::string& scheme, std::string& host) {
    scheme.clear();
    host.clear();
    if (!Curl()) return false;
    CURLU* url = Curl()->curl_url();
    if (!url) return false;
    // The flag also lets schemes parse that this libcurl cannot transfer; which ones are
    // acceptable is left to the caller, as in OpenUrl.
    bool ok = Curl()->curl_url_set(url, CURLUPART_URL, address.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    char* part = nullptr;
    if (ok && Curl()->curl_url_get(url, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part) scheme = part;
    Curl()->curl_free(part);
    part = nullptr;
    if (ok && Curl()->curl_url_get(url, CURLUPART_HOST, &part, 0) == CURLUE_OK && part) host = part;
    Curl()->curl_free(part);
    Curl()->curl_url_cleanup(url);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 0x7F can be.
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ok && !scheme.empty() && !host.empty();
}

// Works byte by byte: letters, digits and "-._~" stay, a space becomes %20 and byte 0xE9 becomes
// %e9. A multi-byte character gives one escape for each of its bytes.
std::string PercentEncode(const std::string& value) {
    static const char kHex[] = "0123456789abcdef";  // lower case, as the whitespace escapes of the form
    std::string out;
    out.reserve(value.size() * 3);
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The address is checked before the easy handle is made, so BadAddress and EmptyHost come back
// without any network traffic. An answer with an HTTP error status still counts as Ok; callers
// must look at response.status.
HttpResult HttpPost(const HttpPostRequest& request, HttpResponse& response) {
    response = HttpResponse{};
    if (!Curl()) return HttpResult::NoSession;

    CURLU* url = Curl()->curl_url();
    if (!url) return HttpResult::NoSession;
    // Spaces become %20 (the library would write '+' in a query).
    std::string address;
    for (char c : request.url) {
        if (c == ' ') address += "%20";
        else address += c;
    }
    if (Curl()->curl_url_set(url, CURLUPART_URL, address.c_str(), CURLU_URLENCODE | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        Curl()->curl_url_cleanup(url);
        return HttpResult::BadAddress;
    }
    char* host = nullptr;
    bool hasHost = Curl()->curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && host[0];
    Curl()->curl_free(host);
    if (!hasHost) {
        Curl()->curl_url_cleanup(url);
        return HttpResult::EmptyHost;
    }

    CURL* curl = Curl()->curl_easy_init();
    if (!curl) {
        Curl()->curl_url_cleanup(url);
        return HttpResult::NoSession;
    }
    // A header line with nothing after its colon makes curl drop the header it would add by
    // itself.
    curl_slist* headers = nullptr;
    // No accepted types are offered.
    headers = Curl()->curl_slist_append(headers, "Accept:");
    for (const std::string& h : request.headers) headers = Curl()->curl_slist_append(headers, h.c_str());

    BodySink sink{&response.body, request.maxBodyBytes};
    // curl uses the URL handle without taking it over, so it has to outlive the transfer and is
    // freed after the easy handle.
    Curl()->curl_easy_setopt(curl, CURLOPT_CURLU, url);
    // Keeps curl from using signals for its timeouts, which matters in a program with threads.
    // Options pass through a variadic function, so an integer must already have the type curl
    // reads: 1L, not 1.
    Curl()->curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    Curl()->curl_easy_setopt(curl, CURLOPT_USERAGENT, request.userAgent.c_str());
    Curl()->curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    Curl()->curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // curl keeps this pointer and makes no copy, so request.body must stay unchanged until the
    // transfer ends. The explicit size on the next line lets the body contain zero bytes.
    Curl()->curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
    Curl()->curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    if (request.http10) Curl()->curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    Curl()->curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    Curl()->curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    Curl()->curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    Curl()->curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
    Curl()->curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
    Curl()->curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeoutMs));
    // The parse above lets any scheme through; this is where everything but http and https is
    // refused.
    Curl()->curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    if (!request.caFile.empty()) Curl()->curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());

    CURLcode rc = Curl()->curl_easy_perform(curl);
    long status = 0;
    // Status and length live in the handle and must be read before curl_easy_cleanup. curl gives a
    // length of -1 when the answer named none, while 0 is a real length.
    Curl()->curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t length = -1;
    Curl()->curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    Curl()->curl_easy_cleanup(curl);
    Curl()->curl_slist_free_all(headers);
    Curl()->curl_url_cleanup(url);

    // A body cut at maxBodyBytes ends as Ok. Other curl errors give SendFailed; body and
    // rawHeaders may then hold what had arrived, but status and length are not filled in.
    bool stoppedByUs = rc == CURLE_WRITE_ERROR && sink.full;
    if (rc != CURLE_OK && !stoppedByUs) return HttpResult::SendFailed;
    response.status = status;
    response.hasContentLength = length >= 0;
    response.contentLength = length;
    return HttpResult::Ok;
}

namespace {

struct UploadSource {
    FILE* file;
};

// A return of 0 tells curl that the file is complete. A read error can also yield 0 bytes, so
// ferror has to tell the two apart, or a cut-off file would pass as a finished upload.
size_t OnUploadRead(char* buffer, size_t size, size_t count, void* user) {
    auto* src = static_cast<UploadSource*>(user);
    if (!src->file) return CURL_READFUNC_ABORT;
    size_t n = std::fread(buffer, 1, size * count, src->file);
    if (n == 0 && std::ferror(src->file)) return CURL_READFUNC_ABORT;
    return n;
}

}  // namespace

static FtpResult MapConnectError(int code);

FtpResult FtpUpload(const std::string& host, const std::string& user, const std::string& password,
                    const std::string& localRealPath, const std::string& remoteName,
                    const std::string& caFileRealPath, uint32_t timeoutMs) {
    if (!Curl()) return FtpResult::NoSession;
    CURL* curl = Curl()->curl_easy_init();
    if (!curl) return FtpResult::NoSession;
    // Escaped so that a space, '?' or '#' in the name stays part of the path instead of ending it.
    char* escaped = Curl()->curl_easy_escape(curl, remoteName.c_str(), static_cast<int>(remoteName.size()));
    std::string url = "ftp://" + host + "/" + (escaped ? escaped : "");
    Curl()->curl_free(escaped);

    // A file that cannot be read still logs in (and stops there), so a missing server is told
    // apart from a missing file.
    UploadSource src{std::fopen(localRealPath.c_str(), "rb")};
    if (!src.file) Curl()->curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
    Curl()->curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    Curl()->curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    Curl()->curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    // The password and the crash file go only over TLS, to a server whose certificate checks out.
    Curl()->curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    Curl()->curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    Curl()->curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes curl match the certificate's name against the host; VERIFYPEER alone
    // checks only who signed it.
    Curl()->curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFileRealPath.empty()) Curl()->curl_easy_setopt(curl, CURLOPT_CAINFO, caFileRealPath.c_str());
    Curl()->curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
    Curl()->curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    Curl()->curl_easy_setopt(curl, CURLOPT_USERAGENT, "FTP");
    Curl()->curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    Curl()->curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    // Without EPSV, curl opens passive data connections with PASV.
    Curl()->curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 0L);
    Curl()->curl_easy_setopt(curl, CURLOPT_READFUNCTION, OnUploadRead);
    Curl()->curl_easy_setopt(curl, CURLOPT_READDATA, &src);
    Curl()->curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
    // This limit runs from the start of the transfer and includes the connect, so the whole upload
    // has to fit in timeoutMs.
    Curl()->curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    CURLcode rc = Curl()->curl_easy_perform(curl);
    Curl()->curl_easy_cleanup(curl);
    // With no local file, a good login gives PutFailed, while an unknown host gives NoConnection
    // through MapConnectError.
    if (!src.file) return rc == CURLE_OK ? FtpResult::PutFailed : MapConnectError(rc);
    std::fclose(src.file);
    if (rc == CURLE_OK) return FtpResult::Ok;
    return MapConnectError(rc);
}

// NoConnection covers failures up to and including the login, NoTls those of the secure channel,
// and PutFailed the rest. A timeout counts as NoConnection even in the middle of an upload,
// because curl has one code for both.
static FtpResult MapConnectError(int code) {
    switch (static_cast<CURLcode>(code)) {
        case CURLE_URL_MALFORMAT:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_LOGIN_DENIED:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_OPERATION_TIMEDOUT:
            return FtpResult::NoConnection;
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        // No certificate to check the server against (no CA bundle on the machine, or an unreadable
        // CA file): nothing went out, as with a certificate that does not check out.
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
            return FtpResult::NoTls;
        default:
            return FtpResult::PutFailed;
    }
}

}  // namespace plat

namespace plat {

// The callbacks hold this object's raw address, so it must stay in place for as long as the easy
// handle exists.
struct HttpClient::Request {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // Points at the client's m_abort, which lets the progress callback see an Abort() made during
    // the transfer.
    const std::atomic<bool>* abort = nullptr;
    std::string headerBlock;  // the final answer's status line and headers
    long status = 0;
    // Set at the blank line after a status of 200 or more.
    bool headersDone = false;
    bool done = false;
    // Set when OnClientBody refuses data; Pump clears it and resumes once the reader has emptied
    // the buffer.
    bool paused = false;
    CURLcode result = CURLE_OK;
    std::string body;  // arrived and not yet read, from offset on
    size_t offset = 0;

    // Read advances offset by at most this amount, so offset never passes body.size() and the
    // subtraction cannot wrap.
    size_t Available() const { return body.size() - offset; }
};

namespace {

// Body bytes held for the reader before the transfer is paused.
constexpr size_t kHoldLimit = size_t(1) << 20;

// The limit is tested before the block is added, so the held amount can pass kHoldLimit by up to
// one block. The pause code consumes nothing: curl delivers the same bytes again after the resume.
size_t OnClientBody(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<HttpClient::Request*>(user);
    size_t n = size * count;
    if (r->Available() >= kHoldLimit) {
        r->paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    // Once all held bytes are read the buffer starts over; otherwise it would grow to the size of
    // the whole body.
    if (r->offset > 0 && r->offset == r->body.size()) {
        r->body.clear();
        r->offset = 0;
    }
    r->body.append(data, n);
    return n;
}

size_t OnClientHeader(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<HttpClient::Request*>(user);
    size_t n = size * count;
    std::string line(data, n);
    if (line.compare(0, 5, "HTTP/") == 0) {
        // A new status line (after an interim answer) starts the block again.
        r->headerBlock.clear();
        r->headersDone = false;
        r->status = 0;
        size_t sp = line.find(' ');
        // For "HTTP/1.1 206 Partial Content" the number after the first space gives 206.
        if (sp != std::string::npos) r->status = std::strtol(line.c_str() + sp + 1, nullptr, 10);
    }
    r->headerBlock += line;
    // An interim answer such as 100 also ends with a blank line; the status test keeps it from
    // passing as the final header block.
    if ((line == "\r\n" || line == "\n") && r->status >= 200) r->headersDone = true;
    return n;
}

// A non-zero return makes curl end the transfer.
int OnClientProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* r = static_cast<HttpClient::Request*>(user);
    return r->abort && r->abort->load() ? 1 : 0;
}

bool IsHttpScheme(const std::string& scheme) { return scheme == "http" || scheme == "https"; }

}  // namespace

HttpClient::HttpClient(std::string agent) : m_agent(std::move(agent)) {
    // Without the library the client stays invalid, and every request refuses.
    if (const CurlCalls* curl = Curl()) m_multi = curl->curl_multi_init();
}

// The request goes first, because CloseRequest still needs the multi handle to take the easy
// handle out of it.
HttpClient::~HttpClient() {
    CloseRequest();
    if (m_multi) Curl()->curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

bool HttpClient::Valid() const { return m_multi != nullptr; }

// Applies from the next Connect or request on; an open request keeps the limits it started with.
void HttpClient::SetLimits(uint32_t connectMs, uint32_t stallMs) {
    m_connectMs = connectMs;
    m_stallMs = stallMs;
}

// The flag is set before the wake-up so that a Pump roused from its poll finds it; in the other
// order Pump could go back to waiting. It stays set, and Start refuses, until ClearAbort.
void HttpClient::Abort() {
    m_abort = true;
    if (m_multi) Curl()->curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

void HttpClient::ClearAbort() { m_abort = false; }

bool HttpClient::Connect(const std::string& host, uint16_t port, const std::string& user,
                         const std::string& password) {
    Disconnect();
    if (!m_multi || host.empty()) return false;
    std::string scheme = "http", name = host;
    long urlPort = 0;
    CURLU* url = Curl()->curl_url();
    if (!url) return false;
    bool ok = true;
    if (host.find("://") != std::string::npos) {
        ok = Curl()->curl_url_set(url, CURLUPART_URL, host.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
        char* part = nullptr;
        if (ok) ok = Curl()->curl_url_get(url, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part;
        if (ok) scheme = part;
        Curl()->curl_free(part);
        part = nullptr;
        if (ok) ok = Curl()->curl_url_get(url, CURLUPART_HOST, &part, 0) == CURLUE_OK && part;
        if (ok) name = part;
        Curl()->curl_free(part);
        part = nullptr;
        // An address without a port makes this call fail, which is no error: ok is left alone and
        // urlPort stays 0.
        if (ok && Curl()->curl_url_get(url, CURLUPART_PORT, &part, 0) == CURLUE_OK && part)
            urlPort = std::strtol(part, nullptr, 10);
        Curl()->curl_free(part);
        for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The base is built on a fresh handle, so only scheme, name and port carry over from the
        // caller's address.
        Curl()->curl_url_cleanup(url);
        url = Curl()->curl_url();
        if (!url) return false;
    }
    // A bare host name: no user part, path, query or white space may ride along.
    for (char c : name)
        if (static_cast<unsigned char>(c) <= ' ' || c == '/' || c == '\\' || c == '@' || c == '?' || c == '#')
            ok = false;
    ok = ok && !name.empty() && IsHttpScheme(scheme);
    long usePort = port ? port : urlPort;
    std::string base;
    if (ok) {
        ok = Curl()->curl_url_set(url, CURLUPART_SCHEME, scheme.c_str(), 0) == CURLUE_OK &&
             Curl()->curl_url_set(url, CURLUPART_HOST, name.c_str(), 0) == CURLUE_OK &&
             (usePort == 0 || Curl()->curl_url_set(url, CURLUPART_PORT, std::to_string(usePort).c_str(), 0) == CURLUE_OK);
        char* full = nullptr;
        if (ok) ok = Curl()->curl_url_get(url, CURLUPART_URL, &full, 0) == CURLUE_OK && full;
        if (ok) base = full;
        Curl()->curl_free(full);
    }
    Curl()->curl_url_cleanup(url);
    if (!ok) return false;
    while (!base.empty() && base.back() == '/') base.pop_back();

    // The host must take a connection now, so a dead server is reported here.
    CURL* probe = Curl()->curl_easy_init();
    if (!probe) return false;
    // curl copies string options such as this one, so the temporary may end with the statement.
    Curl()->curl_easy_setopt(probe, CURLOPT_URL, (base + "/").c_str());
    // Only the connection is made; no HTTP request is sent.
    Curl()->curl_easy_setopt(probe, CURLOPT_CONNECT_ONLY, 1L);
    Curl()->curl_easy_setopt(probe, CURLOPT_NOSIGNAL, 1L);
    Curl()->curl_easy_setopt(probe, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl()->curl_easy_setopt(probe, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_connectMs));
    CURLcode rc = Curl()->curl_easy_perform(probe);
    Curl()->curl_easy_cleanup(probe);
    if (rc != CURLE_OK) return false;

    // Stored only after the probe succeeded, so a failed Connect leaves the client disconnected.
    // The base has no trailing slash because OpenRequest adds a path that starts with one.
    m_base = base;
    m_user = user;
    m_password = password;
    m_connected = true;
    return true;
}

// m_user has to be emptied together with m_base: an empty base matches any URL in Start's
// comparison, which decides whether the login is attached.
void HttpClient::Disconnect() {
    CloseRequest();
    m_connected = false;
    m_base.clear();
    m_user.clear();
    m_password.clear();
}

// Builds the URL from the connected base: "data\map one.txt" becomes "/data/map%20one.txt" after
// it. '%' and '?' pass unchanged, so existing escapes and a query keep their meaning.
bool HttpClient::OpenRequest(const std::string& object, const std::vector<std::string>& headers) {
    CloseRequest();
    if (!m_connected) return false;
    // Backslashes of game paths are folder separators; bytes a URL cannot carry are escaped.
    static const char kHex[] = "0123456789ABCDEF";
    std::string path = object.empty() || (object[0] != '/' && object[0] != '\\') ? "/" : "";
    for (unsigned char c : object) {
        if (c == '\\') path += '/';
        else if (c <= ' ' || c >= 0x7F || c == '#' || c == '"' || c == '<' || c == '>') {
            path += '%';
            path += kHex[c >> 4];
            path += kHex[c & 15];
        } else path += static_cast<char>(c);
    }
    return Start(m_base + path, headers);
}

// Works without Connect, as only Start's own conditions apply. The URL is sent as given, so spaces
// and control bytes are refused here rather than escaped.
bool HttpClient::OpenUrl(const std::string& url, const std::vector<std::string>& headers) {
    CloseRequest();
    std::string scheme, host;
    if (!SplitAddress(url, scheme, host) || !IsHttpScheme(scheme)) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ') return false;
    return Start(url, headers);
}

// Returns once the final headers are in and leaves the body to Read. An HTTP error status still
// gives true; callers check Status(). After a failure no request stays open.
bool HttpClient::Start(const std::string& url, const std::vector<std::string>& headers) {
    if (!m_multi || m_abort) return false;
    auto r = std::make_unique<Request>();
    r->abort = &m_abort;
    r->easy = Curl()->curl_easy_init();
    if (!r->easy) return false;
    // No accepted types are offered; the caller's lines follow.
    r->headers = Curl()->curl_slist_append(r->headers, "Accept:");
    for (const std::string& h : headers)
        if (!h.empty()) r->headers = Curl()->curl_slist_append(r->headers, h.c_str());
    CURL* e = r->easy;
    Curl()->curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    Curl()->curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    Curl()->curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    Curl()->curl_easy_setopt(e, CURLOPT_USERAGENT, m_agent.c_str());
    Curl()->curl_easy_setopt(e, CURLOPT_HTTPHEADER, r->headers);
    Curl()->curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed: a 302 is reported as the status, and its target can be had with
    // HeaderValues("location").
    Curl()->curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    Curl()->curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl()->curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_caFile.empty()) Curl()->curl_easy_setopt(e, CURLOPT_CAINFO, m_caFile.c_str());
    Curl()->curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_connectMs));
    Curl()->curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // curl takes whole seconds, so the limit is rounded up: 1500 ms gives (1500 + 999) / 1000 = 2.
    // Rounding down would turn 500 ms into 0, which switches the check off; only a limit of 0 does
    // that now.
    Curl()->curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>((m_stallMs + 999) / 1000));
    Curl()->curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnClientBody);
    Curl()->curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
    Curl()->curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnClientHeader);
    Curl()->curl_easy_setopt(e, CURLOPT_HEADERDATA, r.get());
    // curl leaves the progress callback off by default; without this 0, OnClientProgress would not
    // be called.
    Curl()->curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    Curl()->curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnClientProgress);
    Curl()->curl_easy_setopt(e, CURLOPT_XFERINFODATA, r.get());
    if (!m_user.empty() && url.compare(0, m_base.size(), m_base) == 0) {
        Curl()->curl_easy_setopt(e, CURLOPT_USERNAME, m_user.c_str());
        Curl()->curl_easy_setopt(e, CURLOPT_PASSWORD, m_password.c_str());
    }
    // On failure the handle and the list are freed here, because CloseRequest only knows what is
    // in m_request.
    if (Curl()->curl_multi_add_handle(static_cast<CURLM*>(m_multi), e) != CURLM_OK) {
        Curl()->curl_slist_free_all(r->headers);
        Curl()->curl_easy_cleanup(e);
        return false;
    }
    // Pump works on m_request, so this must come first. Moving the unique_ptr does not move the
    // Request, and the address given to the callbacks stays valid.
    m_request = std::move(r);
    // Pump also returns true when the transfer ended before any headers, for example on a refused
    // connection, hence the second test.
    if (!Pump(true) || !m_request->headersDone) {
        CloseRequest();
        return false;
    }
    return true;
}

// Runs until the headers are complete or, without untilHeaders, until an unread body byte is
// there; the end of the transfer also stops it. False means only an abort: for true, the caller
// still has to look at headersDone or result. Needs an open request.
bool HttpClient::Pump(bool untilHeaders) {
    Request& r = *m_request;
    auto* multi = static_cast<CURLM*>(m_multi);
    for (;;) {
        if (m_abort) return false;
        if (untilHeaders ? r.headersDone : r.Available() > 0) return true;
        if (r.done) return true;
        if (r.paused && r.Available() == 0) {
            // Cleared before the resume, because curl_easy_pause can deliver data at once and
            // OnClientBody may then set the flag again.
            r.paused = false;
            Curl()->curl_easy_pause(r.easy, CURLPAUSE_CONT);
            continue;
        }
        int running = 0;
        Curl()->curl_multi_perform(multi, &running);
        int left = 0;
        // The result is copied at once, since the message belongs to curl and does not outlast the
        // handle's removal.
        while (CURLMsg* msg = Curl()->curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == r.easy) {
                r.done = true;
                r.result = msg->data.result;
            }
        }
        if (r.done || (untilHeaders ? r.headersDone : r.Available() > 0)) continue;
        // Waits for network activity, for the wake-up from Abort, or for 100 ms at most.
        Curl()->curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
}

bool HttpClient::RequestOpen() const { return m_request != nullptr; }

long HttpClient::Status() const { return m_request ? m_request->status : 0; }

// Gives one value for each matching line, in the order received and without regard to case in the
// name. For "etag", the line "ETag:  abc " gives "abc".
std::vector<std::string> HttpClient::HeaderValues(const std::string& name) const {
    std::vector<std::string> values;
    if (!m_request) return values;
    const std::string& block = m_request->headerBlock;
    size_t pos = 0;
    while (pos < block.size()) {
        size_t eol = block.find('\n', pos);
        if (eol == std::string::npos) eol = block.size();
        std::string line = block.substr(pos, eol - pos);
        pos = eol + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The size test keeps the index in range, and the colon must follow the name directly, so
        // "content" does not match "Content-Length: 5".
        if (line.size() <= name.size() || line[name.size()] != ':' ||
            strncasecmp(line.c_str(), name.c_str(), name.size()) != 0)
            continue;
        std::string text = line.substr(name.size() + 1);
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.erase(0, 1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
        values.push_back(std::move(text));
    }
    return values;
}

// Missing, malformed or contradicting headers give false and a length of 0; a repeated header with
// the same value is accepted.
bool HttpClient::ContentLength(uint64_t& length) const {
    length = 0;
    bool found = false;
    uint64_t value = 0;
    for (const std::string& text : HeaderValues("content-length")) {
        // Nineteen digits reach at most 9999999999999999999, below the 64-bit limit of about
        // 1.8e19, so v cannot overflow.
        if (text.empty() || text.size() > 19) return false;
        uint64_t v = 0;
        for (char c : text) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + static_cast<uint64_t>(c - '0');
        }
        // Two different lengths leave the body's size unknown.
        if (found && v != value) return false;
        found = true;
        value = v;
    }
    if (!found) return false;
    length = value;
    return true;
}

// Waits until at least one byte is there and may return fewer than n. For n above 0, true with
// read at 0 marks the end of the body; false means no request, an abort or a failed transfer.
bool HttpClient::Read(void* buffer, size_t n, size_t& read) {
    read = 0;
    if (!m_request) return false;
    if (n == 0) return true;
    if (!Pump(false)) return false;
    Request& r = *m_request;
    // Held bytes are handed out even if the transfer has failed since; the error shows at the
    // first Read after them.
    if (r.Available() > 0) {
        read = std::min(n, r.Available());
        std::memcpy(buffer, r.body.data() + r.offset, read);
        r.offset += read;
        return true;
    }
    return r.result == CURLE_OK;
}

// May be called with no request open, and cuts off one still running. curl wants the easy handle
// out of the multi handle before it is freed; the header list and the Request go last because the
// handle refers to them.
void HttpClient::CloseRequest() {
    if (!m_request) return;
    Curl()->curl_multi_remove_handle(static_cast<CURLM*>(m_multi), m_request->easy);
    Curl()->curl_easy_cleanup(m_request->easy);
    Curl()->curl_slist_free_all(m_request->headers);
    m_request.reset();
}

}  // namespace plat
