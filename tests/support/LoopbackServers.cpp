#include "support/LoopbackServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace kit {
namespace {
constexpr int kSilenceMs = 3000;

template <typename Pred>
bool WaitUntil(Pred pred, int timeoutMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pred();
}
}  // namespace

LoopbackServer::LoopbackServer() { m_listen = Listen(m_port); }

LoopbackServer::~LoopbackServer() {
    Stop();
    if (m_listen >= 0) ::close(m_listen);
}

std::string LoopbackServer::HostPort() const { return "127.0.0.1:" + std::to_string(m_port); }

void LoopbackServer::Start() {
    m_thread = std::thread([this] { Loop(); });
}

void LoopbackServer::Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
}

int LoopbackServer::Listen(uint16_t& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0 ||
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
    while (!m_stop) {
        int fd = AcceptOne(m_listen, 20);
        if (fd < 0) continue;
        Serve(fd);
        ::close(fd);
    }
}

bool LoopbackServer::SendAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool LoopbackServer::ReadMore(int fd, std::string& pending) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kSilenceMs) <= 0) return false;
    char buf[4096];
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    pending.append(buf, static_cast<size_t>(n));
    return true;
}

bool LoopbackServer::ReadLine(int fd, std::string& pending, std::string& line) {
    for (;;) {
        size_t eol = pending.find("\r\n");
        if (eol != std::string::npos) {
            line = pending.substr(0, eol);
            pending.erase(0, eol + 2);
            return true;
        }
        if (!ReadMore(fd, pending)) return false;
    }
}

// ---- HTTP ----

std::string HttpTestServer::Request::Header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
    return {};
}

HttpTestServer::HttpTestServer() { Start(); }
HttpTestServer::~HttpTestServer() { Stop(); }

void HttpTestServer::SetResponse(int status, const std::string& body, std::vector<std::string> extraHeaders,
                                 bool sendContentLength) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_status = status;
    m_body = body;
    m_extra = std::move(extraHeaders);
    m_sendLength = sendContentLength;
}

std::string HttpTestServer::Url(const std::string& path) const { return "http://" + HostPort() + path; }

std::vector<HttpTestServer::Request> HttpTestServer::Requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

bool HttpTestServer::WaitForRequests(size_t count, int timeoutMs) const {
    return WaitUntil([&] { return Requests().size() >= count; }, timeoutMs);
}

void HttpTestServer::Serve(int fd) {
    std::string pending, line;
    Request req;
    if (!ReadLine(fd, pending, line)) return;
    {
        char method[16] = {}, target[2048] = {}, version[16] = {};
        std::sscanf(line.c_str(), "%15s %2047s %15s", method, target, version);
        req.method = method;
        req.target = target;
        req.version = version;
    }
    size_t length = 0;
    while (ReadLine(fd, pending, line) && !line.empty()) {
        size_t colon = line.find(':');
        std::string name = line.substr(0, colon);
        std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
        while (!value.empty() && value[0] == ' ') value.erase(0, 1);
        if (strcasecmp(name.c_str(), "Content-Length") == 0) length = std::strtoul(value.c_str(), nullptr, 10);
        req.headers.emplace_back(name, value);
    }
    while (pending.size() < length && ReadMore(fd, pending)) {
    }
    req.body = pending.substr(0, length);

    std::string response;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(req);
        response = "HTTP/1.0 " + std::to_string(m_status) + " Scripted\r\n";
        for (const std::string& h : m_extra) response += h + "\r\n";
        if (m_sendLength) response += "Content-Length: " + std::to_string(m_body.size()) + "\r\n";
        response += "\r\n" + m_body;
    }
    SendAll(fd, response);
}

// ---- FTP ----

FtpTestServer::FtpTestServer(std::string user, std::string password)
    : m_user(std::move(user)), m_password(std::move(password)) {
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

void FtpTestServer::Serve(int fd) {
    std::string pending, line, user;
    bool loggedIn = false;
    int dataListen = -1;
    SendAll(fd, "220 test ftp\r\n");
    while (ReadLine(fd, pending, line)) {
        std::string cmd = line.substr(0, line.find(' '));
        std::string arg = line.size() > cmd.size() + 1 ? line.substr(cmd.size() + 1) : "";
        for (char& c : cmd) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        bool refuse;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_commands.push_back(cmd + (arg.empty() ? "" : " " + arg));
            refuse = m_refuse;
        }
        if (cmd == "USER") {
            user = arg;
            SendAll(fd, "331 password please\r\n");
        } else if (cmd == "PASS") {
            loggedIn = user == m_user && arg == m_password;
            SendAll(fd, loggedIn ? "230 logged in\r\n" : "530 login incorrect\r\n");
        } else if (cmd == "QUIT") {
            SendAll(fd, "221 bye\r\n");
            break;
        } else if (!loggedIn) {
            SendAll(fd, "530 not logged in\r\n");
        } else if (cmd == "PWD") {
            SendAll(fd, "257 \"/\"\r\n");
        } else if (cmd == "CWD") {
            SendAll(fd, "250 ok\r\n");
        } else if (cmd == "TYPE") {
            SendAll(fd, "200 type set\r\n");
        } else if (cmd == "PASV") {
            if (dataListen >= 0) ::close(dataListen);
            uint16_t port = 0;
            dataListen = Listen(port);
            char reply[80];
            std::snprintf(reply, sizeof reply, "227 Entering Passive Mode (127,0,0,1,%d,%d)\r\n", port >> 8, port & 0xFF);
            SendAll(fd, reply);
        } else if (cmd == "STOR") {
            if (dataListen < 0) {
                SendAll(fd, "425 no data connection\r\n");
                continue;
            }
            int data = AcceptOne(dataListen, kSilenceMs);
            ::close(dataListen);
            dataListen = -1;
            if (data < 0) {
                SendAll(fd, "425 no data connection\r\n");
                continue;
            }
            if (refuse) {
                ::close(data);
                SendAll(fd, "553 not allowed\r\n");
                continue;
            }
            SendAll(fd, "150 go ahead\r\n");
            std::string bytes;
            while (ReadMore(data, bytes)) {
            }
            ::close(data);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_files[arg] = bytes;
            }
            SendAll(fd, "226 stored\r\n");
        } else {
            SendAll(fd, "502 command unknown\r\n");
        }
    }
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
            std::lock_guard<std::mutex> lock(m_mutex);
            return m_quit;
        },
        timeoutMs);
}

void SmtpTestServer::Serve(int fd) {
    std::string pending, line;
    SendAll(fd, "220 test smtp\r\n");
    while (ReadLine(fd, pending, line)) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_commands.push_back(line);
        }
        std::string cmd = line.substr(0, 4);
        for (char& c : cmd) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        if (cmd == "DATA") {
            SendAll(fd, "354 end with <CRLF>.<CRLF>\r\n");
            size_t end;
            while ((end = pending.find("\r\n.\r\n")) == std::string::npos && ReadMore(fd, pending)) {
            }
            if (end == std::string::npos) return;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_messages.push_back(pending.substr(0, end));
            }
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
