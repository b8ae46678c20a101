#include "platform/Socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plat {

TcpConnection::~TcpConnection() { Close(); }

bool TcpConnection::Open(uint32_t timeoutMs) {
    Close();
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) return false;
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(timeoutMs / 1000);
    tv.tv_usec = static_cast<suseconds_t>((timeoutMs % 1000) * 1000);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    any.sin_port = 0;
    if (::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0 ||
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv) != 0 ||
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) {
        Close();
        return false;
    }
    return true;
}

bool TcpConnection::Connect(const std::string& host, uint16_t port) {
    if (m_fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    if (::inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
        addr.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
        ::freeaddrinfo(found);
    }
    int rc;
    do {
        rc = ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

int TcpConnection::Send(const void* data, int length) {
    if (m_fd < 0 || length < 0) return -1;
    const char* p = static_cast<const char*>(data);
    int sent = 0;
    while (sent < length) {
        ssize_t n = ::send(m_fd, p + sent, static_cast<size_t>(length - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return sent > 0 ? sent : -1;
        sent += static_cast<int>(n);
    }
    return sent;
}

int TcpConnection::Receive(void* buffer, int capacity) {
    if (m_fd < 0 || capacity <= 0) return -1;
    ssize_t n;
    do {
        n = ::recv(m_fd, buffer, static_cast<size_t>(capacity), 0);
    } while (n < 0 && errno == EINTR);
    return static_cast<int>(n);
}

bool TcpConnection::LocalIPv4(uint8_t out[4]) const {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (m_fd < 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || addr.sin_family != AF_INET)
        return false;
    std::memcpy(out, &addr.sin_addr.s_addr, 4);  // network order: first byte first
    return true;
}

void TcpConnection::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

std::string LocalHostLastIPv4() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0) return {};
    std::string last;
    for (addrinfo* a = found; a; a = a->ai_next) {
        char text[INET_ADDRSTRLEN] = {};
        if (::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr, text, sizeof text)) last = text;
    }
    ::freeaddrinfo(found);
    return last;
}

}  // namespace plat
