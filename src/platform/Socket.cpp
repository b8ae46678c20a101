/*
 * Thin wrappers over Linux sockets, in two groups. The free functions work on plain descriptors:
 * TcpConnect and UdpOpen hand out non-blocking ones, Transfer moves bytes for both SocketSend and
 * SocketReceive, and WaitForAny tells when a socket or a WakeEvent is ready. TcpConnection is
 * separate and blocking: Open must come before Connect, and Send and Receive follow, bounded by
 * the time-outs Open set. The calls keep no shared state, and failures come back as return values,
 * with errno copied out where there is an error parameter.
 */
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/uio.h>
#include <unistd.h>

#include <vector>

namespace plat {

// Both names are tested because POSIX lets them be different numbers, though on Linux they are the
// same.
bool IsWouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }
bool IsConnectionReset(int error) { return error == ECONNRESET; }

const char* SocketErrorName(int error) {
    // strerrorname_np is a glibc call that gives null for a number it has no name for.
    const char* name = strerrorname_np(error);
    return name ? name : "Unknown Error Code";
}

bool ParseIPv4(const char* text, uint32_t* addressNetOrder) {
    in_addr addr{};
    if (!text || inet_pton(AF_INET, text, &addr) != 1) return false;
    *addressNetOrder = addr.s_addr;
    return true;
}

// Blocks for as long as the system's resolver takes. The output is left alone when nothing is
// found.
bool ResolveHostIPv4(const char* name, uint32_t* addressNetOrder) {
    if (!name || !*name) return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* list = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &list) != 0 || !list) return false;
    bool found = false;
    for (addrinfo* it = list; it; it = it->ai_next) {
        if (it->ai_family == AF_INET && it->ai_addr) {
            *addressNetOrder = reinterpret_cast<sockaddr_in*>(it->ai_addr)->sin_addr.s_addr;
            found = true;
            break;
        }
    }
    // The list belongs to the resolver, so the address was copied out before this. The loop leaves
    // by break, not return, so that this line is reached on a hit too.
    freeaddrinfo(list);
    return found;
}

std::string LocalHostName() {
    char name[256] = {};
    // One byte less than the buffer is offered: gethostname need not terminate a name it cuts, and
    // the zeroed last byte does it then.
    if (gethostname(name, sizeof(name) - 1) != 0) return std::string();
    return name;
}

uint16_t HostToNet16(uint16_t value) { return htons(value); }
uint16_t NetToHost16(uint16_t value) { return ntohs(value); }

// The connect is made while the socket still blocks, and only a connected socket is switched to
// non-blocking, so a caller never sees a connect in progress.
int TcpConnect(uint32_t addressNetOrder, uint16_t portNetOrder, int* error) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error) *error = errno;
        return kInvalidSocket;
    }
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = addressNetOrder;
    sa.sin_port = portNetOrder;
    int rc;
    do {
        rc = ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved before the close, which may set errno itself.
        if (error) *error = errno;
        ::close(fd);
        return kInvalidSocket;
    }
    // TCP_NODELAY turns off the gathering of small writes, so a short message leaves at once
    // instead of waiting for an acknowledgement.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

// Shared body of SocketSend and SocketReceive. Only the first four slices are used. A transfer may
// stop short, even in the middle of a slice, and the caller goes on from the returned byte count.
static long Transfer(bool send, int socket, const IoSlice* slices, int count, int* error) {
    iovec iov[4];
    if (count > 4) count = 4;
    for (int i = 0; i < count; ++i) {
        iov[i].iov_base = slices[i].data;
        iov[i].iov_len = slices[i].size;
    }
    for (;;) {
        ssize_t n;
        if (send) {
            // sendmsg instead of writev, since only it takes MSG_NOSIGNAL: without that flag a
            // send to a closed peer would raise SIGPIPE and by default end the process.
            msghdr msg{};
            msg.msg_iov = iov;
            msg.msg_iovlen = static_cast<size_t>(count);
            n = ::sendmsg(socket, &msg, MSG_NOSIGNAL);
        } else {
            n = ::readv(socket, iov, count);
        }
        if (n >= 0) return static_cast<long>(n);
        // A signal arrived before any byte moved, so the same call is simply made again.
        if (errno == EINTR) continue;
        if (error) *error = errno;
        return -1;
    }
}

long SocketReceive(int socket, const IoSlice* slices, int count, int* error) {
    return Transfer(false, socket, slices, count, error);
}
long SocketSend(int socket, const IoSlice* slices, int count, int* error) {
    return Transfer(true, socket, slices, count, error);
}

void SocketClose(int socket) {
    // Accepts kInvalidSocket, so the result of a failed open may be passed here.
    if (socket >= 0) ::close(socket);
}

bool UdpLocalAddressFor(uint32_t addressNetOrder, uint16_t portNetOrder, uint32_t& localNetOrder) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = addressNetOrder;
    sa.sin_port = portNetOrder;
    // Connecting a datagram socket only picks the route and the source address.
    bool found = ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) == 0;
    // getsockname overwrites sa, which held the destination until now, with the socket's own
    // address.
    socklen_t len = sizeof(sa);
    found = found && ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) == 0;
    ::close(fd);
    if (found) localNetOrder = sa.sin_addr.s_addr;
    return found;
}

// The port is in host order here, unlike in TcpConnect and UdpSendTo; the local address is in
// network order.
int UdpOpen(uint16_t port, int bufferSize, uint32_t localAddressNetOrder, int* error) {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        if (error) *error = errno;
        return kInvalidSocket;
    }
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = localAddressNetOrder;
    sa.sin_port = htons(port);
    // The steps run left to right and stop at the first failure, so errno below belongs to the
    // step that failed.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) != 0 ||
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bufferSize, sizeof(bufferSize)) != 0 ||
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bufferSize, sizeof(bufferSize)) != 0) {
        if (error) *error = errno;
        ::close(fd);
        return kInvalidSocket;
    }
    return fd;
}

long UdpSendTo(int socket, const void* bytes, size_t length, uint32_t addressNetOrder, uint16_t portNetOrder,
               int* error) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = addressNetOrder;
    sa.sin_port = portNetOrder;
    for (;;) {
        ssize_t n = ::sendto(socket, bytes, length, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
        if (n >= 0) return static_cast<long>(n);
        if (errno == EINTR) continue;
        if (error) *error = errno;
        return -1;
    }
}

// An eventfd is a kernel counter that poll reports as readable while it is above zero, which lets
// it stand beside sockets in WaitForAny.
WakeEvent::WakeEvent() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
WakeEvent::~WakeEvent() {
    if (m_fd >= 0) ::close(m_fd);
}
void WakeEvent::Signal() {
    uint64_t one = 1;
    // The result is ignored on purpose: the write can be refused only when the counter is full,
    // and then the event is signalled anyway.
    [[maybe_unused]] ssize_t n = ::write(m_fd, &one, sizeof(one));
}
bool WakeEvent::Reset() {
    uint64_t value = 0;
    // One read returns the whole counter and sets it to zero, so three Signals before a Reset
    // count as one wake-up. At zero the non-blocking read fails and the result is false.
    return ::read(m_fd, &value, sizeof(value)) == sizeof(value) && value > 0;
}

int WaitForAny(WaitEntry* entries, int count, int timeoutMs) {
    // Up to 64 entries are served from the stack; only larger sets cost an allocation.
    pollfd local[64];
    std::vector<pollfd> heap;
    pollfd* fds = local;
    if (count > 64) {
        heap.resize(static_cast<size_t>(count));
        fds = heap.data();
    }
    for (int i = 0; i < count; ++i) {
        fds[i].fd = entries[i].handle;
        fds[i].events = static_cast<short>((entries[i].wantRead ? POLLIN : 0) | (entries[i].wantWrite ? POLLOUT : 0));
        fds[i].revents = 0;
    }
    int rc;
    do {
        rc = ::poll(fds, static_cast<nfds_t>(count), timeoutMs);
    } while (rc < 0 && errno == EINTR);
    // The outputs are written after a time-out too, and are then all false. A hang-up counts as
    // readable so that the reader makes its receive call and learns of the close. An error shows
    // in both directions that were asked for, and failed is set whether or not any was.
    for (int i = 0; i < count; ++i) {
        entries[i].readable = (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) && entries[i].wantRead;
        entries[i].writable = (fds[i].revents & (POLLOUT | POLLERR)) && entries[i].wantWrite;
        entries[i].failed = (fds[i].revents & (POLLERR | POLLNVAL)) != 0;
    }
    return rc;
}

TcpConnection::~TcpConnection() { Close(); }

bool TcpConnection::Open(uint32_t timeoutMs) {
    Close();
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) return false;
    timeval tv{};
    // 2500 ms becomes 2 s and 500000 us. A time-out of 0 means none to the system, so the calls
    // would wait without limit.
    tv.tv_sec = static_cast<time_t>(timeoutMs / 1000);
    tv.tv_usec = static_cast<suseconds_t>((timeoutMs % 1000) * 1000);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    any.sin_port = 0;
    if (::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0 ||
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv) != 0 ||
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) {
        // Leaves IsOpen false, so a half-prepared socket is never used.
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
    // A numeric address is used directly; only other text goes to the resolver, which may block.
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

// Repeats until everything is handed over. If 600 of 1000 bytes went out and the next send times
// out, the result is 600, so only a result equal to length means success.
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

// Makes one successful read at most, so the result may be less than capacity: the caller loops for
// a whole message.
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
    // Marks the object closed, so a second Close or the destructor does not close a descriptor
    // number that has since been given to something else.
    m_fd = -1;
}

std::string LocalHostLastIPv4() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Asking for one socket type keeps the resolver from listing the same address once for each
    // type.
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
