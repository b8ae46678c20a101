#pragma once
// Servers on 127.0.0.1 (a free port) for tests of the client's network paths: an HTTP server with
// scripted answers, a minimal FTP server receiving uploads (plain, or explicit TLS with a
// certificate made when it starts) and a minimal SMTP server. Each records what it received,
// serves one connection at a time on its own thread and stops when destroyed.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kit {

// A TLS server context with a certificate for 127.0.0.1 made when it starts.
struct LoopbackTls;

class LoopbackServer {
public:
    LoopbackServer();
    virtual ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    uint16_t Port() const { return m_port; }
    // "127.0.0.1:<port>"
    std::string HostPort() const;
    // The server stops listening when this many more connections have been accepted (the last
    // one is still served), so later connections are refused: a server that goes away.
    void CloseAfter(size_t connections);
    // Serves up to this many connections at once, each on a thread of its own, so one that is slow
    // or silent (each gives up after its silence limit) delays no other; a connection beyond them is
    // closed at once. Call before the first connection; 1 (one after the other) unless set.
    void ServeAtOnce(size_t connections) { m_atOnce = connections; }
    // The silence limit of every read and write (and of the TLS handshake) in ms: 3000 unless set.
    void SetSilenceLimit(int ms) { m_silenceMs = ms; }
    // With ServeAtOnce: at most this many connections of one peer address are served at once (0, the
    // default: no bound); one more of that address takes the place of its oldest, and while every
    // place is taken a new connection takes the place of the oldest of the addresses holding most.
    // Connections that idle or trickle, however many and from however many addresses, then keep no
    // new connection from being served (each older one is cut short first).
    void LimitPerAddress(size_t connections) { m_perAddress = connections; }
    // Connections turned away because ServeAtOnce's were all busy.
    size_t TurnedAway() const { return m_turnedAway; }

protected:
    // Subclasses call Start at the end of their constructor and Stop at the start of their destructor.
    void Start();
    void Stop();
    virtual void Serve(int fd) = 0;

    // Helpers for the connection handlers; they give up after a few seconds of silence.
    static bool SendAll(int fd, const std::string& text);
    // One line without its CR LF; false when the peer closed or went silent.
    bool ReadLine(int fd, std::string& pending, std::string& line) const;
    bool ReadMore(int fd, std::string& pending) const;
    int SilenceMs() const { return m_silenceMs; }
    static int Listen(uint16_t& port);
    static int AcceptOne(int listenFd, int timeoutMs);

    mutable std::mutex m_mutex;

private:
    void Loop();
    void ServeAndClose(int fd);
    std::atomic<size_t> m_served{0}, m_closeAfter{0};
    std::atomic<size_t> m_atOnce{1}, m_active{0}, m_turnedAway{0};
    std::atomic<int> m_silenceMs{3000};
    std::mutex m_servingLock;
    std::condition_variable m_servedAll;  // the last connection served on its own thread ended
    // The connections served on threads of their own: their peer's address and when they came.
    struct Serving {
        uint32_t address = 0;
        std::chrono::steady_clock::time_point since;
        bool cut = false;  // cut short for another address's connection
    };
    std::map<int, Serving> m_serving;
    std::atomic<size_t> m_perAddress{0};
    // With LimitPerAddress: whether a new connection of the address may be served, after cutting the
    // connection whose place it takes.
    bool MakeRoomFor(uint32_t address);
    int m_listen = -1;
    int m_stopEvent = -1;  // an eventfd the accepting thread polls beside the listener
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class HttpTestServer : public LoopbackServer {
public:
    struct Request {
        std::string method, target, version;
        std::vector<std::pair<std::string, std::string>> headers;  // in order, as sent
        std::string body;
        std::string Header(const std::string& name) const;  // first match, case-insensitive
    };
    // tls: every connection speaks TLS with a certificate for 127.0.0.1 made at start; a client
    // trusts it through CertificatePem (written to a CA file).
    explicit HttpTestServer(bool tls = false);
    ~HttpTestServer() override;

    // The answer to every following request. Content-Length is added unless omitted.
    void SetResponse(int status, const std::string& body, std::vector<std::string> extraHeaders = {},
                     bool sendContentLength = true);
    // The answer to requests whose path (the target without its query) ends with pathEnd; it takes
    // precedence over SetResponse.
    void SetResponseFor(const std::string& pathEnd, int status, const std::string& body);
    // "http://127.0.0.1:<port><path>", "https://..." for a TLS server.
    std::string Url(const std::string& path) const;
    // A file served at exactly path (the target without its query), before any scripted answer:
    // 200 with the whole body, or for "Range: bytes=N-" 206 with the bytes from N on (416 when N
    // is not inside the body).
    void ServeFile(const std::string& path, const std::string& body);
    void RemoveFile(const std::string& path);
    // The next `times` answers for the file at path send only its first `bytes` body bytes (the
    // headers still promise the whole) and then hang up.
    void CutFile(const std::string& path, size_t bytes, int times = 1);
    // Bodies go out in pieces of this many bytes with a short pause between them (0: at once).
    void SetPieceSize(size_t bytes);
    std::string CertificatePem() const;
    std::vector<Request> Requests() const;
    bool WaitForRequests(size_t count, int timeoutMs) const;
    // A handler that answers requests itself (after the served files, before the scripted answers):
    // it returns the status and fills the body; a status of 0 leaves the request to the scripts.
    using Handler = std::function<int(const Request& request, std::string& body)>;
    void SetHandler(Handler handler);
    // Requests are not kept (a long-running server).
    void KeepNoRequests() { m_keepRequests = false; }

private:
    void Serve(int fd) override;
    Handler m_handler;
    bool m_keepRequests = true;
    std::unique_ptr<LoopbackTls> m_tls;
    std::vector<std::pair<std::string, std::pair<int, std::string>>> m_byPath;
    std::map<std::string, std::string> m_files;
    std::map<std::string, std::pair<size_t, int>> m_cuts;
    size_t m_pieceSize = 0;
    std::vector<Request> m_requests;
    int m_status = 200;
    std::string m_body;
    std::vector<std::string> m_extra;
    bool m_sendLength = true;
};

class FtpTestServer : public LoopbackServer {
public:
    // Plain: AUTH is refused and everything goes in clear. ExplicitTls: only "AUTH TLS" opens the
    // session, USER and PASS before it are refused, and STOR needs "PBSZ 0" and "PROT P" first, its
    // data going over TLS as well, resuming the control connection's session; the certificate is
    // self-signed for 127.0.0.1, made at start.
    enum class Security { Plain, ExplicitTls };
    FtpTestServer(std::string user, std::string password, Security security = Security::Plain);
    ~FtpTestServer() override;

    // While set, STOR answers 553 and stores nothing.
    void RefuseStore(bool refuse);
    // Each command as received (after AUTH TLS: as decrypted); PASS arguments are recorded as given.
    std::vector<std::string> Commands() const;
    std::map<std::string, std::string> Files() const;
    bool WaitForFiles(size_t count, int timeoutMs) const;
    // The server's certificate (PEM), for a client to trust; empty for a plain server.
    std::string CertificatePem() const;

private:
    void Serve(int fd) override;
    std::string m_user, m_password;
    std::unique_ptr<LoopbackTls> m_tls;
    bool m_refuse = false;
    std::vector<std::string> m_commands;
    std::map<std::string, std::string> m_files;
};

class SmtpTestServer : public LoopbackServer {
public:
    SmtpTestServer();
    ~SmtpTestServer() override;

    std::vector<std::string> Commands() const;  // command lines outside DATA, without CR LF
    std::vector<std::string> Messages() const;  // DATA contents up to (not including) "\r\n.\r\n"
    bool WaitForMessages(size_t count, int timeoutMs) const;
    bool WaitForQuit(int timeoutMs) const;

private:
    void Serve(int fd) override;
    std::vector<std::string> m_commands;
    std::vector<std::string> m_messages;
    bool m_quit = false;
};

}  // namespace kit
