#pragma once
// HTTP posts and FTP uploads of the client (bug reports, dump uploads, the login flow's web
// requests). Game code sees only these plain types; the transfer library stays behind them.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// Opens and starts the transfer library once (every request below does so itself); false when it
// cannot be. StopHttp gives its global state back, for a library being unloaded.
bool StartHttp();
void StopHttp();

enum class HttpResult {
    Ok,           // a response arrived (any status)
    BadAddress,   // the address cannot be split
    EmptyHost,    // the address names no host
    NoSession,    // the transfer library could not be set up
    SendFailed,   // connecting, sending or receiving failed
};

struct HttpPostRequest {
    std::string url;                   // spaces and other unsafe characters are escaped
    std::string userAgent;
    std::vector<std::string> headers;  // "Name: value" lines, replacing the library's own
    std::string body;
    bool http10 = true;
    // Body bytes kept; the transfer stops (without failing) once this many arrived.
    uint32_t maxBodyBytes = 0;
    uint32_t connectTimeoutMs = 10000;
    uint32_t totalTimeoutMs = 30000;
    // PEM file the server's certificate is checked against; empty: the system's trusted ones.
    std::string caFile;
};

struct HttpResponse {
    long status = 0;
    std::string rawHeaders;   // status line and header lines, each ended by CR LF, then an empty line
    std::string body;         // at most maxBodyBytes
    bool hasContentLength = false;
    int64_t contentLength = -1;
};

HttpResult HttpPost(const HttpPostRequest& request, HttpResponse& response);

// The scheme (lower case) and host of an address, as the transfer library reads it (user
// names and ports stripped). False when the address cannot be split or names no host.
bool SplitAddress(const std::string& address, std::string& scheme, std::string& host);

// Percent-encodes every byte but letters, digits and "-._~", for a form value or a path part.
std::string PercentEncode(const std::string& value);

enum class FtpResult { Ok, NoSession, NoConnection, NoTls, PutFailed };

// Uploads a local (real) file in binary mode as remoteName on host ("name" or "name:port";
// port 21 when none is given), over FTP with TLS required for the login and the data (the
// server's certificate is checked against caFileRealPath, a PEM file, or the system's trusted
// certificates when it is empty); a server that offers no TLS gets nothing (NoTls). The
// credentials never reach a log.
FtpResult FtpUpload(const std::string& host, const std::string& user, const std::string& password,
                    const std::string& localRealPath, const std::string& remoteName,
                    const std::string& caFileRealPath = {}, uint32_t timeoutMs = 30000);

}  // namespace plat

namespace plat {

// A client in the manner of the launcher's transfer layer: one session, one host connection,
// one GET request open at a time whose body is read in pieces. The system's proxy settings (the
// usual *_proxy variables) apply. Only http and https are spoken; redirects are not followed.
// Every call but Abort belongs to one thread at a time.
class HttpClient {
public:
    explicit HttpClient(std::string agent);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // False when the transfer library could not be set up.
    bool Valid() const;

    // The host requests go to: a name or address, or an "http://" or "https://" address (its
    // scheme, host and port taken; any path ignored). port 0: the scheme's own. The host must
    // answer a TCP connection within the connect limit. User and password (when not empty) go
    // with every request as basic authentication.
    bool Connect(const std::string& host, uint16_t port, const std::string& user, const std::string& password);
    void Disconnect();
    bool Connected() const { return m_connected; }

    // Sends a GET for object (a path on the connected host; a leading "/" is added when missing)
    // with extra header lines ("Name: value") and waits for the answer's headers. False when no
    // host is connected or no answer arrived. A request already open is closed first.
    bool OpenRequest(const std::string& object, const std::vector<std::string>& headers = {});
    // The same for a full http or https address (no connection needed). Other schemes: false.
    bool OpenUrl(const std::string& url, const std::vector<std::string>& headers = {});
    bool RequestOpen() const;
    // Status code of the open request's answer (0 when none).
    long Status() const;
    // The values of the answer's header lines of that name (case ignored), blanks trimmed, in order.
    std::vector<std::string> HeaderValues(const std::string& name) const;
    // Content-Length of the answer; false when it has none or it is not a plain decimal number.
    bool ContentLength(uint64_t& length) const;
    // Reads at most n body bytes, waiting until some arrive: read 0 means the body has ended.
    // False when the transfer failed (bytes that arrived before the failure are delivered first).
    bool Read(void* buffer, size_t n, size_t& read);
    void CloseRequest();

    // From any thread: makes the current and every later wait fail at once until ClearAbort.
    void Abort();
    void ClearAbort();

    // Limits (milliseconds) for opening a connection and for a transfer that moves no byte.
    void SetLimits(uint32_t connectMs, uint32_t stallMs);
    // PEM file https servers' certificates are checked against; empty: the system's trusted ones.
    // The certificate and the host name are always checked.
    void SetCaFile(std::string path) { m_caFile = std::move(path); }

    struct Request;  // the open request's state (inside Http.cpp)

private:
    bool Start(const std::string& url, const std::vector<std::string>& headers);
    bool Pump(bool untilHeaders);

    std::string m_agent;
    void* m_multi = nullptr;  // the session (its connection cache serves every request)
    bool m_connected = false;
    std::string m_base;       // "scheme://host:port"
    std::string m_user, m_password;
    std::string m_caFile;
    uint32_t m_connectMs = 30000, m_stallMs = 60000;
    std::unique_ptr<Request> m_request;
    std::atomic<bool> m_abort{false};
};

}  // namespace plat
