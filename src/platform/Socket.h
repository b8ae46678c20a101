#pragma once
// A blocking TCP client connection (crash mail) and the local host's addresses.
#include <cstdint>
#include <string>

namespace plat {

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
