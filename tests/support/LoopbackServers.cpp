#include "support/LoopbackServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace kit {
namespace {
// How long a read waits for the peer's next bytes where no other limit is given.
constexpr int kSilenceMs = 3000;
// What one request may be: its lines waiting for their end, and its body.
constexpr size_t kMaxPending = 64 * 1024;
constexpr size_t kMaxBody = 1024 * 1024;
using SteadyClock = std::chrono::steady_clock;

// The time left before the deadline, at most the silence limit (0 once it passed).
int TimeLeft(SteadyClock::time_point deadline, int silenceMs) {
    // 500 ms left with a silence limit of 3000 gives 500. A deadline of time_point::max() leaves
    // more milliseconds than an int holds, so the value is cut to silenceMs before the cast.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return int(std::max<long long>(0, std::min<long long>(left, silenceMs)));
}

template <typename Pred>
bool WaitUntil(Pred pred, int timeoutMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Asked once more after the time ran out, so a change during the last sleep still counts and a
    // timeout of 0 still asks once.
    return pred();
}

bool PlainSendAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        // send may take only part of the text, hence the loop; MSG_NOSIGNAL turns a vanished peer
        // into an error instead of SIGPIPE.
        ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Appends what one recv gives. Silence, a closed peer, an error and a passed deadline all come
// back as false, and callers do not tell them apart.
bool PlainReadMore(int fd, std::string& pending, int silenceMs = kSilenceMs,
                   SteadyClock::time_point deadline = SteadyClock::time_point::max()) {
    // Tested before reading, so pending can end up to 4096 bytes above the limit.
    if (pending.size() > kMaxBody) return false;
    pollfd p{fd, POLLIN, 0};
    const int wait = TimeLeft(deadline, silenceMs);
    if (wait <= 0 || ::poll(&p, 1, wait) <= 0) return false;
    char buf[4096];
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    pending.append(buf, static_cast<size_t>(n));
    return true;
}

template <typename More>
bool ReadLineWith(More readMore, std::string& pending, std::string& line) {
    for (;;) {
        size_t eol = pending.find("\r\n");
        if (eol != std::string::npos) {
            line = pending.substr(0, eol);
            // What follows the line stays for the next call: "A\r\nB" gives the line "A" and
            // leaves "B".
            pending.erase(0, eol + 2);
            return true;
        }
        // A line without an end is not waited for without bound.
        if (pending.size() > kMaxPending || !readMore()) return false;
    }
}
}  // namespace

LoopbackServer::LoopbackServer() {
    // The socket listens from here on, so the port is known and clients can queue even before
    // Start.
    m_listen = Listen(m_port);
    m_stopEvent = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

LoopbackServer::~LoopbackServer() {
    // Joins the loop before the descriptors it polls are closed. After the derived class's own
    // Stop this one finds no thread left to join.
    Stop();
    if (m_listen >= 0) ::close(m_listen);
    if (m_stopEvent >= 0) ::close(m_stopEvent);
}

std::string LoopbackServer::HostPort() const { return "127.0.0.1:" + std::to_string(m_port); }

void LoopbackServer::Start() {
    m_thread = std::thread([this] { Loop(); });
}

void LoopbackServer::Stop() {
    // Set before the event is written, so that the loop woken by it sees the flag and ends.
    m_stop = true;
    const uint64_t one = 1;
    if (m_stopEvent >= 0) [[maybe_unused]] const ssize_t n = ::write(m_stopEvent, &one, sizeof one);
    if (m_thread.joinable()) m_thread.join();
}

// Also opens the FTP server's data ports. port is written only on success.
int LoopbackServer::Listen(uint16_t& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one, which getsockname reads back below.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    // A burst of clients (a load run, twenty logins at once) waits in the queue, not refused.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 256) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

int LoopbackServer::AcceptOne(int listenFd, int timeoutMs) {
    pollfd p{listenFd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return -1;
    return ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
}

void LoopbackServer::Loop() {
    // A peer that hangs up mid-write gives EPIPE here, not a signal ending the test program
    // (TLS writes go through write(), which has no MSG_NOSIGNAL).
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    while (!m_stop) {
        // Asleep until a connection comes or the stop: no interval of its own.
        pollfd p[2] = {{m_listen, POLLIN, 0}, {m_stopEvent, POLLIN, 0}};
        // Without an event the poll wakes every 20 ms so that m_stop is looked at. A wake by the
        // event alone also ends in continue, and the loop's test then stops it.
        if (::poll(p, m_stopEvent >= 0 ? 2 : 1, m_stopEvent >= 0 ? -1 : 20) <= 0 || !(p[0].revents & POLLIN)) continue;
        sockaddr_in peer{};
        socklen_t peerLength = sizeof peer;
        int fd = ::accept4(m_listen, reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Counts every accepted connection, even one turned away below.
        size_t accepted = ++m_served;
        // 0 means no limit.
        size_t limit = m_closeAfter.load();
        // The last connection is still served, but nobody can connect once its answer is out.
        bool last = limit != 0 && accepted >= limit;
        if (last) {
            ::close(m_listen);
            // Marked as gone, so that the destructor does not close a number that may by then
            // belong to another descriptor.
            m_listen = -1;
        }
        // Served on this thread, the next client waits in the queue until this one is done. The
        // last one is served here too, so the loop ends only after its answer.
        if (m_atOnce <= 1 || last) {
            Serve(fd);
            ::close(fd);
            if (last) break;
            continue;
        }
        // Left in network byte order, since it serves only as a key.
        const uint32_t address = peer.sin_addr.s_addr;
        // With a share per address, MakeRoomFor may cut an older connection to admit this one;
        // without it a full server turns the new one away.
        if (m_perAddress > 0 ? !MakeRoomFor(address) : m_active >= m_atOnce) {
            ::close(fd);
            ++m_turnedAway;
            continue;
        }
        // Counted and entered before the thread starts, so that MakeRoomFor and the closing pass
        // below cannot miss it.
        ++m_active;
        {
            std::lock_guard<std::mutex> hold(m_servingLock);
            m_serving[fd] = Serving{address, std::chrono::steady_clock::now()};
        }
        std::thread([this, fd] { ServeAndClose(fd); }).detach();
    }
    // The connections still served are cut short (their reads and writes fail at once); none
    // outlives the server.
    std::unique_lock<std::mutex> hold(m_servingLock);
    // shutdown and not close: each descriptor belongs to its thread, which closes it. The lock
    // keeps the entries, and so the numbers, valid meanwhile.
    for (const auto& [fd, serving] : m_serving) ::shutdown(fd, SHUT_RDWR);
    // The wait gives the lock back while it sleeps, which ServeAndClose needs to erase its entry
    // and count down. It stands in for joining the detached threads.
    m_servedAll.wait(hold, [this] { return m_active == 0; });
}

bool LoopbackServer::MakeRoomFor(uint32_t address) {
    std::lock_guard<std::mutex> hold(m_servingLock);
    // The places held, by address; a connection cut for another leaves at once and holds none.
    std::map<uint32_t, size_t> held;
    // places is the total held and most the largest number held by one address.
    size_t places = 0, most = 0;
    for (const auto& [fd, serving] : m_serving)
        if (!serving.cut) most = std::max(most, ++held[serving.address]), ++places;
    // The place comes from the address's own oldest connection once it holds its share, else, while
    // every place is taken, from the oldest connection of the addresses holding most: a new login
    // is cut short only after every older connection of those addresses.
    const bool ownShare = held[address] >= m_perAddress;
    // With m_atOnce 4 and m_perAddress 3, an address holding 3 gives up its own oldest even while
    // a place is free. An address holding 1 beside another's 3 takes the oldest of that other.
    if (!ownShare && places < m_atOnce) return true;
    Serving* oldest = nullptr;
    int oldestFd = -1;
    for (auto& [fd, serving] : m_serving) {
        const bool gives = ownShare ? serving.address == address : held[serving.address] == most;
        if (!serving.cut && gives && (!oldest || serving.since < oldest->since)) {
            oldest = &serving;
            oldestFd = fd;
        }
    }
    if (!oldest) return false;
    // Its thread sees the end at once, and its entry goes with it.
    ::shutdown(oldestFd, SHUT_RDWR);
    // The entry stays until its thread ends; the mark keeps it from counting as a place or being
    // chosen a second time.
    oldest->cut = true;
    return true;
}

void LoopbackServer::ServeAndClose(int fd) {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    Serve(fd);
    std::lock_guard<std::mutex> hold(m_servingLock);
    // Erased before the close and under the same lock: once closed, the number can go to a new
    // connection, and a stale entry would make a later cut hit the wrong one.
    m_serving.erase(fd);
    ::close(fd);
    --m_active;
    // Notified under the lock, so the waiting loop cannot go on, and the server end, before this
    // thread is done with the condition variable.
    m_servedAll.notify_all();
}

// Counts from the connections accepted so far: after 3, CloseAfter(2) sets the limit to 5 and the
// fifth is the last.
void LoopbackServer::CloseAfter(size_t connections) { m_closeAfter = m_served.load() + connections; }

bool LoopbackServer::SendAll(int fd, const std::string& text) { return PlainSendAll(fd, text); }

bool LoopbackServer::ReadMore(int fd, std::string& pending) const { return PlainReadMore(fd, pending, m_silenceMs); }

bool LoopbackServer::ReadLine(int fd, std::string& pending, std::string& line) const {
    return ReadLineWith([&] { return PlainReadMore(fd, pending, m_silenceMs); }, pending, line);
}

// ---- HTTP ----

std::string HttpTestServer::Request::Header(const std::string& name) const {
    // Names are compared without regard to case; the first match wins and a missing header gives
    // an empty string.
    for (const auto& [k, v] : headers)
        if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
    return {};
}

// ---- FTP ----

// The server's TLS context: a P-256 key and a self-signed certificate for 127.0.0.1, made anew
// for each server so nothing secret or dated lies in the tree.
struct LoopbackTls {
    SSL_CTX* ctx = nullptr;
    std::string certificatePem;
    ~LoopbackTls() { SSL_CTX_free(ctx); }

    // ok is carried through all steps: after a failure the later ones are skipped, everything is
    // freed and null comes back.
    static std::unique_ptr<LoopbackTls> Make() {
        auto tls = std::make_unique<LoopbackTls>();
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        BIGNUM* serial = BN_new();
        // The version counts from zero, so 2 means version 3, which extensions need. The
        // certificate is valid from an hour ago, which allows for clocks that differ a little,
        // until a day from now.
        bool ok = key && cert && serial && X509_set_version(cert, 2) == 1 &&
                  BN_rand(serial, 63, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1 &&
                  BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(cert)) &&
                  X509_gmtime_adj(X509_getm_notBefore(cert), -3600) && X509_gmtime_adj(X509_getm_notAfter(cert), 86400) &&
                  X509_set_pubkey(cert, key) == 1;
        X509_NAME* name = ok ? X509_get_subject_name(cert) : nullptr;
        ok = ok && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                              reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0) == 1 &&
             X509_set_issuer_name(cert, name) == 1;
        if (ok) {
            X509V3_CTX v3;
            X509V3_set_ctx_nodb(&v3);
            // The certificate is its own issuer. Its key was set above, as the "hash" identifier
            // is computed from it.
            X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
            const std::pair<int, const char*> extensions[] = {
                {NID_basic_constraints, "critical,CA:TRUE"},
                {NID_key_usage, "critical,digitalSignature,keyCertSign"},
                {NID_subject_key_identifier, "hash"},
                {NID_subject_alt_name, "IP:127.0.0.1"},
            };
            for (const auto& [nid, value] : extensions) {
                X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
                ok = ok && ext && X509_add_ext(cert, ext, -1) == 1;
                // X509_add_ext stores a copy, so ext is freed here whether or not it was added.
                X509_EXTENSION_free(ext);
            }
        }
        // Signed after the last change, because the signature covers every field and extension set
        // above.
        ok = ok && X509_sign(cert, key, EVP_sha256()) > 0;
        if (ok) {
            tls->ctx = SSL_CTX_new(TLS_server_method());
            ok = tls->ctx && SSL_CTX_set_min_proto_version(tls->ctx, TLS1_2_VERSION) == 1 &&
                 SSL_CTX_use_certificate(tls->ctx, cert) == 1 && SSL_CTX_use_PrivateKey(tls->ctx, key) == 1;
        }
        if (ok) {
            BIO* pem = BIO_new(BIO_s_mem());
            char* data = nullptr;
            long size = 0;
            // data points into the BIO's own buffer, so the text is copied out before BIO_free.
            ok = pem && PEM_write_bio_X509(pem, cert) == 1 && (size = BIO_get_mem_data(pem, &data)) > 0;
            if (ok) tls->certificatePem.assign(data, static_cast<size_t>(size));
            BIO_free(pem);
        }
        // Freed on success as well: the context holds its own references to the key and the
        // certificate. These functions accept null, so a failure halfway needs no other path.
        BN_free(serial);
        X509_free(cert);
        EVP_PKEY_free(key);
        if (!ok) {
            std::fprintf(stderr, "test server: the TLS certificate could not be made\n");
            return nullptr;
        }
        return tls;
    }
};

namespace {
// One connection of a server: plain until TLS is started on it.
struct ServerLink {
    // Not owned: the destructor ends TLS only, and the code that accepted the socket closes it
    // afterwards.
    int fd;
    SSL* ssl = nullptr;
    int silenceMs = kSilenceMs;
    // The whole connection's end: a peer that trickles its bytes is not served without bound.
    SteadyClock::time_point deadline = SteadyClock::time_point::max();
    explicit ServerLink(int socket) : fd(socket) {}
    ServerLink(int socket, int silence) : fd(socket), silenceMs(silence) {
        // The whole connection gets four times the silence limit: 3000 ms gives 12 seconds. The
        // form with a socket alone sets no such end.
        deadline = SteadyClock::now() + std::chrono::milliseconds(4 * int64_t(silence));
    }
    ~ServerLink() { EndTls(); }
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    // The handshake and every later read and write give up after the silence limit.
    void LimitWaits() const {
        // At least 1 ms, since a zero timeval would mean no limit at all. 2500 ms becomes 2
        // seconds and 500000 microseconds.
        const int wait = std::max(1, TimeLeft(deadline, silenceMs));
        timeval limit{wait / 1000, (wait % 1000) * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    }
    bool StartTls(SSL_CTX* ctx, bool issueTickets) {
        LimitWaits();
        ssl = ctx ? SSL_new(ctx) : nullptr;
        if (!ssl) return false;
        // A data connection resumes the control connection's session; new tickets sent on it would
        // lie unread at the uploading client, whose close would then reset the connection.
        if (!issueTickets) SSL_set_num_tickets(ssl, 0);
        if (SSL_set_fd(ssl, fd) == 1 && SSL_accept(ssl) == 1) return true;
        // Set back to null below, so that EndTls does not send a shutdown on a connection whose
        // handshake failed.
        SSL_free(ssl);
        ssl = nullptr;
        return false;
    }
    void EndTls() {
        if (!ssl) return;
        // Sends the close notice, by which the peer tells a complete end from a cut connection; it
        // has to go out before the socket is closed.
        SSL_shutdown(ssl);
        SSL_free(ssl);
        ssl = nullptr;
    }
    bool Send(const std::string& text) {
        if (!ssl) return PlainSendAll(fd, text);
        size_t written = 0;
        // Partial writes are not switched on, so SSL_write_ex succeeds only with the whole text
        // written and needs no loop.
        return text.empty() || SSL_write_ex(ssl, text.data(), text.size(), &written) == 1;
    }
    bool ReadMore(std::string& pending) {
        if (!ssl) return PlainReadMore(fd, pending, silenceMs, deadline);
        if (pending.size() > kMaxBody || TimeLeft(deadline, silenceMs) <= 0) return false;
        // There is no poll on this path: bytes may already lie deciphered inside OpenSSL while the
        // socket is silent. The socket's own timeouts limit the wait instead.
        LimitWaits();
        char buf[4096];
        size_t n = 0;
        if (SSL_read_ex(ssl, buf, sizeof buf, &n) != 1) return false;
        pending.append(buf, n);
        return true;
    }
    bool ReadLine(std::string& pending, std::string& line) {
        return ReadLineWith([&] { return ReadMore(pending); }, pending, line);
    }
};
}  // namespace

// ---- HTTP ----

HttpTestServer::HttpTestServer(bool tls) {
    // Made before Start, because the serving threads read m_tls without a lock.
    if (tls) m_tls = LoopbackTls::Make();
    Start();
}
// Stopped here and not only in the base, because the serving threads still use members that are
// destroyed right after this body.
HttpTestServer::~HttpTestServer() { Stop(); }

void HttpTestServer::SetResponse(int status, const std::string& body, std::vector<std::string> extraHeaders,
                                 bool sendContentLength) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_status = status;
    m_body = body;
    m_extra = std::move(extraHeaders);
    m_sendLength = sendContentLength;
}

std::string HttpTestServer::Url(const std::string& path) const {
    return (m_tls ? "https://" : "http://") + HostPort() + path;
}

std::string HttpTestServer::CertificatePem() const { return m_tls ? m_tls->certificatePem : std::string(); }

void HttpTestServer::SetResponseFor(const std::string& pathEnd, int status, const std::string& body) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A known ending is replaced in its place and keeps its rank, which matters because Serve
    // takes the first one that fits.
    for (auto& entry : m_byPath)
        if (entry.first == pathEnd) {
            entry.second = {status, body};
            return;
        }
    m_byPath.push_back({pathEnd, {status, body}});
}

std::vector<HttpTestServer::Request> HttpTestServer::Requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

bool HttpTestServer::WaitForRequests(size_t count, int timeoutMs) const {
    // Each try takes the lock inside Requests and gives it back, so connections can add requests
    // between two tries.
    return WaitUntil([&] { return Requests().size() >= count; }, timeoutMs);
}

// One request and one answer for each connection. The caller closes the socket afterwards, which
// marks the end of an answer sent without a length.
void HttpTestServer::Serve(int fd) {
    ServerLink link(fd, SilenceMs());
    if (m_tls && !link.StartTls(m_tls->ctx, true)) return;
    std::string pending, line;
    Request req;
    if (!link.ReadLine(pending, line)) return;
    {
        char method[16] = {}, target[2048] = {}, version[16] = {};
        // Each width is one less than its array, leaving room for the ending NUL; a part missing
        // from the line stays an empty string.
        std::sscanf(line.c_str(), "%15s %2047s %15s", method, target, version);
        req.method = method;
        req.target = target;
        req.version = version;
    }
    size_t length = 0;
    // Ends at the empty line after the headers. Silence or a hang-up ends it too, and the request
    // is then answered with what came.
    while (link.ReadLine(pending, line) && !line.empty()) {
        size_t colon = line.find(':');
        // Without a colon the whole line becomes the name and the value stays empty.
        std::string name = line.substr(0, colon);
        std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
        while (!value.empty() && value[0] == ' ') value.erase(0, 1);
        if (strcasecmp(name.c_str(), "Content-Length") == 0) length = std::strtoul(value.c_str(), nullptr, 10);
        // Tested at each header, so too large a length ends the connection without an answer and
        // before any body is waited for. The count is tested before adding: 101 headers pass, the
        // next one ends the connection.
        if (length > kMaxBody || req.headers.size() > 100) return;
        req.headers.emplace_back(name, value);
    }
    // Part of the body may have come along with the headers, so only the missing bytes are waited
    // for.
    while (pending.size() < length && link.ReadMore(pending)) {
    }
    // A body cut short is kept as far as it came, and bytes beyond the length are left out.
    req.body = pending.substr(0, length);

    // The handler runs outside the lock: connections served at once answer at once.
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A path set by ServeFile goes before the handler, which is then not called. The query is
        // dropped for the lookup: "/a?x=1" looks for "/a".
        if (!m_files.count(req.target.substr(0, req.target.find('?')))) handler = m_handler;
    }
    std::string handled;
    // A status of 0 means that the handler gave no answer, so the scripted ones apply.
    const int handledStatus = handler ? handler(req, handled) : 0;
    std::string response;
    size_t cutAt = std::string::npos, piece = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Recorded before the answer goes out, so a test whose client has its answer finds the
        // request in the list.
        if (m_keepRequests) m_requests.push_back(req);
        piece = m_pieceSize;
        const std::string filePath = req.target.substr(0, req.target.find('?'));
        // Looked up again, because the lock was free while the handler ran and the files may have
        // changed.
        auto file = m_files.find(filePath);
        if (file != m_files.end()) {
            const std::string& whole = file->second;
            std::string range = req.Header("Range");
            size_t from = 0;
            bool partial = false, bad = false;
            if (!range.empty()) {
                // Only the open form "bytes=N-" is served.
                size_t eq = range.find('=');
                std::string unit = range.substr(0, eq);
                while (!unit.empty() && unit.back() == ' ') unit.pop_back();
                std::string spec = eq == std::string::npos ? "" : range.substr(eq + 1);
                while (!spec.empty() && spec.front() == ' ') spec.erase(0, 1);
                char* end = nullptr;
                unsigned long long n = std::strtoull(spec.c_str(), &end, 10);
                // Parsing must stop exactly at a final "-": "10-" is taken, "10-20" and "-5" are
                // not. A start at or past the end is refused, so a file of 10 bytes takes 9 at
                // most.
                bad = strcasecmp(unit.c_str(), "bytes") != 0 || end == spec.c_str() || std::string(end) != "-" ||
                      n >= whole.size();
                from = static_cast<size_t>(n);
                partial = !bad;
            }
            std::string body;
            if (bad) {
                response = "HTTP/1.0 416 Range Not Satisfiable\r\nContent-Length: 0\r\n\r\n";
            } else {
                body = whole.substr(from);
                response = partial ? "HTTP/1.0 206 Partial Content\r\n" : "HTTP/1.0 200 OK\r\n";
                // For a file of 10 bytes "bytes=4-" gives "bytes 4-9/10" and a length of 6.
                if (partial)
                    response += "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(whole.size() - 1) +
                                "/" + std::to_string(whole.size()) + "\r\n";
                // The length stays that of the uncut body even when the answer is cut below, which
                // lets the client notice the missing bytes.
                response += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
                auto cut = m_cuts.find(filePath);
                if (cut != m_cuts.end() && cut->second.second > 0) {
                    // Counted from the end of the headers, so these go out whole. Without the min
                    // a cut longer than the body would make the resize below pad the answer.
                    cutAt = response.size() + std::min(cut->second.first, body.size());
                    // Each answer uses up one cut; after the last the file is served whole again,
                    // so a client that tries again can finish.
                    if (--cut->second.second == 0) m_cuts.erase(cut);
                }
                response += body;
            }
        } else {
            int status = m_status;
            std::string body = m_body;
            bool byPath = false;
            const std::string path = req.target.substr(0, req.target.find('?'));
            // The handler's answer comes first, then the first path ending that fits, then the
            // general response.
            if (handledStatus != 0) {
                status = handledStatus;
                body = handled;
                byPath = true;
            }
            for (const auto& [end, answer] : m_byPath) {
                if (byPath) break;
                // "/demo/a.asp" fits the ending "a.asp". The sizes are compared first, since the
                // subtraction would wrap round for a path shorter than the ending.
                if (path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0) {
                    status = answer.first;
                    body = answer.second;
                    byPath = true;
                    break;
                }
            }
            response = "HTTP/1.0 " + std::to_string(status) + " Scripted\r\n";
            // The extra headers, and the choice to leave out the length, belong to the general
            // response only.
            if (!byPath)
                for (const std::string& h : m_extra) response += h + "\r\n";
            if (m_sendLength || byPath) response += "Content-Length: " + std::to_string(body.size()) + "\r\n";
            response += "\r\n" + body;
        }
    }
    // From here on the lock is free, so slow sending holds up neither other connections nor the
    // test's setters.
    if (cutAt != std::string::npos) response.resize(cutAt);
    if (piece == 0) {
        link.Send(response);
        return;
    }
    // A response of 10 bytes with pieces of 4 goes out as 4, 4 and 2, with a short pause after
    // each, so that the client can meet it in several reads.
    for (size_t at = 0; at < response.size(); at += piece) {
        if (!link.Send(response.substr(at, piece))) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void HttpTestServer::ServeFile(const std::string& path, const std::string& body) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Serve looks for exactly this text, so the path has to be given without a query.
    m_files[path] = body;
}

void HttpTestServer::RemoveFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_files.erase(path);
    // The cut goes too, so a file served later under this path starts out whole.
    m_cuts.erase(path);
}

void HttpTestServer::CutFile(const std::string& path, size_t bytes, int times) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replaces an earlier cut of the same path; with times at 0 or below nothing is cut.
    m_cuts[path] = {bytes, times};
}

void HttpTestServer::SetHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handler = std::move(handler);
}

void HttpTestServer::SetPieceSize(size_t bytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pieceSize = bytes;
}

FtpTestServer::FtpTestServer(std::string user, std::string password, Security security)
    : m_user(std::move(user)), m_password(std::move(password)) {
    if (security == Security::ExplicitTls) m_tls = LoopbackTls::Make();
    Start();
}
FtpTestServer::~FtpTestServer() { Stop(); }

void FtpTestServer::RefuseStore(bool refuse) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_refuse = refuse;
}

std::vector<std::string> FtpTestServer::Commands() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

std::map<std::string, std::string> FtpTestServer::Files() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_files;
}

bool FtpTestServer::WaitForFiles(size_t count, int timeoutMs) const {
    return WaitUntil([&] { return Files().size() >= count; }, timeoutMs);
}

std::string FtpTestServer::CertificatePem() const { return m_tls ? m_tls->certificatePem : std::string(); }

void FtpTestServer::Serve(int fd) {
    // This form has the silence limit but no overall end, so a session lasts as long as commands
    // keep coming.
    ServerLink control(fd);
    std::string pending, line, user;
    bool loggedIn = false;
    bool protectData = false;
    int dataListen = -1;
    control.Send("220 test ftp\r\n");
    while (control.ReadLine(pending, line)) {
        std::string cmd = line.substr(0, line.find(' '));
        // Everything after the first space is the argument, further spaces included: "STOR a
        // b.txt" stores "a b.txt".
        std::string arg = line.size() > cmd.size() + 1 ? line.substr(cmd.size() + 1) : "";
        for (char& c : cmd) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        bool refuse;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Recorded before any check, so refused commands are listed too, with the verb in
            // capitals: "stor a.txt" becomes "STOR a.txt".
            m_commands.push_back(cmd + (arg.empty() ? "" : " " + arg));
            refuse = m_refuse;
        }
        if (m_tls && cmd == "AUTH") {
            if (control.ssl || strcasecmp(arg.c_str(), "TLS") != 0) {
                control.Send("504 only AUTH TLS, once\r\n");
                continue;
            }
            // Goes out in the clear, because the client starts its handshake only after reading
            // it.
            control.Send("234 AUTH TLS ok\r\n");
            // Nothing sent in clear before the handshake may count as sent under TLS.
            if (!pending.empty() || !control.StartTls(m_tls->ctx, true)) break;
            continue;
        }
        // AUTH was dealt with above, so only it and QUIT work before TLS, and no password is
        // looked at in the clear.
        if (m_tls && !control.ssl && cmd != "QUIT") {
            control.Send("530 TLS required: AUTH TLS first\r\n");
            continue;
        }
        if (cmd == "PBSZ" && m_tls) {
            control.Send(arg == "0" ? "200 PBSZ=0\r\n" : "501 PBSZ 0 only\r\n");
        } else if (cmd == "PROT" && m_tls) {
            if (arg == "P" || arg == "C") {
                protectData = arg == "P";
                control.Send("200 protection set\r\n");
            } else {
                control.Send("504 PROT P or C only\r\n");
            }
        } else if (cmd == "USER") {
            user = arg;
            control.Send("331 password please\r\n");
        } else if (cmd == "PASS") {
            // Set anew by each PASS, so a wrong password also ends an earlier login.
            loggedIn = user == m_user && arg == m_password;
            control.Send(loggedIn ? "230 logged in\r\n" : "530 login incorrect\r\n");
        } else if (cmd == "QUIT") {
            control.Send("221 bye\r\n");
            break;
        } else if (!loggedIn) {
            // This branch stands before the file commands, so each of them needs a login.
            control.Send("530 not logged in\r\n");
        } else if (cmd == "PWD") {
            control.Send("257 \"/\"\r\n");
        } else if (cmd == "CWD") {
            control.Send("250 ok\r\n");
        } else if (cmd == "TYPE") {
            control.Send("200 type set\r\n");
        } else if (cmd == "PASV") {
            // Only one data listener stands at a time: a second PASV drops the first port.
            if (dataListen >= 0) ::close(dataListen);
            uint16_t port = 0;
            dataListen = Listen(port);
            char reply[80];
            // The port goes out as its high and low byte: 50000 becomes 195,80, since 195 * 256 +
            // 80 = 50000.
            std::snprintf(reply, sizeof reply, "227 Entering Passive Mode (127,0,0,1,%d,%d)\r\n", port >> 8, port & 0xFF);
            control.Send(reply);
        } else if (cmd == "STOR") {
            // Takes the connection to the port that PASV announced. The listener is closed
            // straight after, so each STOR needs a PASV of its own.
            int data = dataListen < 0 ? -1 : AcceptOne(dataListen, kSilenceMs);
            if (dataListen >= 0) ::close(dataListen);
            dataListen = -1;
            if (data < 0) {
                control.Send("425 no data connection\r\n");
                continue;
            }
            // Refused only after the data connection was taken, so the client's connect succeeds
            // and the reason reaches it as the reply to STOR.
            if (refuse || (m_tls && !protectData)) {
                ::close(data);
                control.Send(refuse ? "553 not allowed\r\n" : "521 data connections must be protected (PROT P)\r\n");
                continue;
            }
            // Sent before the data connection's handshake, because a client may wait for this
            // reply before starting it.
            control.Send("150 go ahead\r\n");
            std::string bytes;
            bool received;
            {
                // The inner block makes the link end its TLS before the socket is closed below.
                ServerLink link(data);
                // As strict servers do, the data connection must resume the control connection's
                // session, so no other party can slip in the data.
                received = !m_tls || (link.StartTls(m_tls->ctx, false) && SSL_session_reused(link.ssl) == 1);
                // FTP announces no length here, so the file ends when the client closes the data
                // connection.
                while (received && link.ReadMore(bytes)) {
                }
            }
            ::close(data);
            if (!received) {
                control.Send("425 TLS on the data connection failed or started a new session\r\n");
                continue;
            }
            {
                // Stored before the 226 goes out, so a client that has the reply finds its file in
                // Files.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_files[arg] = bytes;
            }
            control.Send("226 stored\r\n");
        } else {
            control.Send("502 command unknown\r\n");
        }
    }
    // Still open when a PASV was not followed by a STOR.
    if (dataListen >= 0) ::close(dataListen);
}

// ---- SMTP ----

SmtpTestServer::SmtpTestServer() { Start(); }
SmtpTestServer::~SmtpTestServer() { Stop(); }

std::vector<std::string> SmtpTestServer::Commands() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

std::vector<std::string> SmtpTestServer::Messages() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages;
}

bool SmtpTestServer::WaitForMessages(size_t count, int timeoutMs) const {
    return WaitUntil([&] { return Messages().size() >= count; }, timeoutMs);
}

bool SmtpTestServer::WaitForQuit(int timeoutMs) const {
    return WaitUntil(
        [&] {
            // Locked anew at each try, so that Serve can set the flag in between.
            std::lock_guard<std::mutex> lock(m_mutex);
            return m_quit;
        },
        timeoutMs);
}

// Every command but DATA and QUIT is answered with 250, so no order of commands is enforced.
void SmtpTestServer::Serve(int fd) {
    std::string pending, line;
    SendAll(fd, "220 test smtp\r\n");
    while (ReadLine(fd, pending, line)) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_commands.push_back(line);
        }
        // Four letters are enough to tell the commands apart: "MAIL FROM:<a>" gives "MAIL". A
        // shorter line is taken whole.
        std::string cmd = line.substr(0, 4);
        for (char& c : cmd) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        if (cmd == "DATA") {
            SendAll(fd, "354 end with <CRLF>.<CRLF>\r\n");
            size_t end;
            // Message bytes may already have come along with the DATA line, so pending is searched
            // before each read.
            while ((end = pending.find("\r\n.\r\n")) == std::string::npos && ReadMore(fd, pending)) {
            }
            // The peer left or fell silent before the end mark, so the unfinished message is not
            // recorded.
            if (end == std::string::npos) return;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // Kept as it came, without the line end before the closing dot; dots doubled by
                // the client stay doubled.
                m_messages.push_back(pending.substr(0, end));
            }
            // The end mark is 5 bytes long; commands sent right behind it stay for the next
            // ReadLine.
            pending.erase(0, end + 5);
            SendAll(fd, "250 queued\r\n");
        } else if (cmd == "QUIT") {
            SendAll(fd, "221 bye\r\n");
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
            return;
        } else {
            SendAll(fd, "250 ok\r\n");
        }
    }
}

}  // namespace kit
