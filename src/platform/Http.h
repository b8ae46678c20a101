#pragma once
// HTTP posts and FTP uploads of the client (bug reports, dump uploads, the login flow's web
// requests). Game code sees only these plain types; the transfer library stays behind them.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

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
