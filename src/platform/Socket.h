#pragma once
// Sockets: the network core's TCP and UDP over IPv4 with a wake-up event and a readiness wait,
// and a blocking TCP client connection (crash mail) with the local host's addresses.
// Addresses and ports are kept in network byte order, as the game stores them.
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

constexpr int kInvalidSocket = -1;

// Error codes returned through the 'error' out-parameters are the system's errno values.
bool IsWouldBlock(int error);
bool IsConnectionReset(int error);
// The constant name of an error code ("ECONNRESET"), "Unknown Error Code" for any other.
const char* SocketErrorName(int error);

// One piece of a scattered transfer.
struct IoSlice {
    void* data;
    size_t size;
};

// Dotted IPv4 text to an address in network order; false when the text is not one.
bool ParseIPv4(const char* text, uint32_t* addressNetOrder);
// Resolves a host name to its first IPv4 address (network order); false when it does not resolve.
bool ResolveHostIPv4(const char* name, uint32_t* addressNetOrder);
std::string LocalHostName();
uint16_t HostToNet16(uint16_t value);
uint16_t NetToHost16(uint16_t value);

// TCP. TcpConnect blocks until the peer accepts or refuses; the returned socket is non-blocking.
int TcpConnect(uint32_t addressNetOrder, uint16_t portNetOrder, int* error);
// Scattered receive/send on a non-blocking socket: bytes moved, 0 when the peer closed (receive
// only), -1 with *error set otherwise (would-block included).
long SocketReceive(int socket, const IoSlice* slices, int count, int* error);
long SocketSend(int socket, const IoSlice* slices, int count, int* error);
void SocketClose(int socket);

// UDP: bound on the given local address (network order), non-blocking, with both buffer sizes set.
int UdpOpen(uint16_t port, int bufferSize, uint32_t localAddressNetOrder, int* error);
// The local address this machine sends from to reach a destination (no datagram goes out); false
// when there is no route.
bool UdpLocalAddressFor(uint32_t addressNetOrder, uint16_t portNetOrder, uint32_t& localNetOrder);
// Bytes sent; -1 with *error set otherwise.
long UdpSendTo(int socket, const void* bytes, size_t length, uint32_t addressNetOrder, uint16_t portNetOrder,
               int* error);

// An auto-reset wake-up event usable in a readiness wait.
class WakeEvent {
public:
    WakeEvent();
    ~WakeEvent();
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;
    bool IsValid() const { return m_fd >= 0; }
    void Signal();
    // Clears the signalled state; true when it was signalled.
    bool Reset();
    int Handle() const { return m_fd; }

private:
    int m_fd;
};

// Readiness wait over sockets and events.
struct WaitEntry {
    int handle;
    bool wantRead;
    bool wantWrite;
    bool readable;  // outputs
    bool writable;
    bool failed;  // error or hang-up reported for the handle
};
// Waits until an entry is ready or the time-out passes (-1: none). Returns the number of ready
// entries, 0 on time-out, -1 on failure.
int WaitForAny(WaitEntry* entries, int count, int timeoutMs);

// Blocking client connection.
class TcpConnection {
public:
    TcpConnection() = default;
    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    // Creates the socket, sets the send and receive time-outs and binds it to any local address.
    bool Open(uint32_t timeoutMs);
    // host: a dotted IPv4 address or a name looked up for IPv4.
    bool Connect(const std::string& host, uint16_t port);
    // Bytes sent or received; 0 or less on failure (or, for Receive, a closed peer).
    int Send(const void* data, int length);
    int Receive(void* buffer, int capacity);
    // The four bytes of the connection's local IPv4 address; false when unknown.
    bool LocalIPv4(uint8_t out[4]) const;
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The last IPv4 address the local host's name resolves to, dotted; empty when none.
std::string LocalHostLastIPv4();

}  // namespace plat
