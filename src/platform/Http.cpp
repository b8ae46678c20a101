#include "platform/Http.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace plat {
namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct BodySink {
    std::string* out;
    uint32_t max;
    bool full = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    size_t n = size * count;
    size_t room = sink->max > sink->out->size() ? sink->max - sink->out->size() : 0;
    if (n > room) {
        // Enough for the caller's buffer: end the transfer here.
        sink->out->append(data, room);
        sink->full = true;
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

bool SplitAddress(const std::string& address, std::string& scheme, std::string& host) {
    scheme.clear();
    host.clear();
    CURLU* url = curl_url();
    if (!url) return false;
    bool ok = curl_url_set(url, CURLUPART_URL, address.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    char* part = nullptr;
    if (ok && curl_url_get(url, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part) scheme = part;
    curl_free(part);
    part = nullptr;
    if (ok && curl_url_get(url, CURLUPART_HOST, &part, 0) == CURLUE_OK && part) host = part;
    curl_free(part);
    curl_url_cleanup(url);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ok && !scheme.empty() && !host.empty();
}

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

HttpResult HttpPost(const HttpPostRequest& request, HttpResponse& response) {
    response = HttpResponse{};
    GlobalInit();

    CURLU* url = curl_url();
    if (!url) return HttpResult::NoSession;
    // Spaces become %20 (the library would write '+' in a query).
    std::string address;
    for (char c : request.url) {
        if (c == ' ') address += "%20";
        else address += c;
    }
    if (curl_url_set(url, CURLUPART_URL, address.c_str(), CURLU_URLENCODE | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        curl_url_cleanup(url);
        return HttpResult::BadAddress;
    }
    char* host = nullptr;
    bool hasHost = curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && host[0];
    curl_free(host);
    if (!hasHost) {
        curl_url_cleanup(url);
        return HttpResult::EmptyHost;
    }

    CURL* curl = curl_easy_init();
    if (!curl) {
        curl_url_cleanup(url);
        return HttpResult::NoSession;
    }
    curl_slist* headers = nullptr;
    // No accepted types are offered.
    headers = curl_slist_append(headers, "Accept:");
    for (const std::string& h : request.headers) headers = curl_slist_append(headers, h.c_str());

    BodySink sink{&response.body, request.maxBodyBytes};
    curl_easy_setopt(curl, CURLOPT_CURLU, url);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, request.userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    if (request.http10) curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    if (!request.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());

    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    curl_url_cleanup(url);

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
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) return FtpResult::NoSession;
    char* escaped = curl_easy_escape(curl, remoteName.c_str(), static_cast<int>(remoteName.size()));
    std::string url = "ftp://" + host + "/" + (escaped ? escaped : "");
    curl_free(escaped);

    // A file that cannot be read still logs in (and stops there), so a missing server is told
    // apart from a missing file.
    UploadSource src{std::fopen(localRealPath.c_str(), "rb")};
    if (!src.file) curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    // The password and the crash file go only over TLS, to a server whose certificate checks out.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFileRealPath.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFileRealPath.c_str());
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "FTP");
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 0L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, OnUploadRead);
    curl_easy_setopt(curl, CURLOPT_READDATA, &src);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    CURLcode rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (!src.file) return rc == CURLE_OK ? FtpResult::PutFailed : MapConnectError(rc);
    std::fclose(src.file);
    if (rc == CURLE_OK) return FtpResult::Ok;
    return MapConnectError(rc);
}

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
            return FtpResult::NoTls;
        default:
            return FtpResult::PutFailed;
    }
}

}  // namespace plat
