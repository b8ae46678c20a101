#pragma once
// Datagram endpoints: an IPv4 address with a port, and the UDP socket of the network core.
#include <cstdint>
#include <string>

class CIpLayer {
public:
    CIpLayer() = default;
    virtual ~CIpLayer() = default;

    // "host" or "host:port", shorter than 128 characters. A host that begins with a digit is a
    // dotted address, any other is resolved by name; an unresolvable or malformed text changes nothing.
    bool SetAddress(const char* text);
    // "%d.%d.%d.%d" in a buffer shared by all callers.
    const char* GetAddressText() const;
    std::string AddressText() const;

    uint32_t address = 0;  // network order
    uint16_t port = 0;     // network order
};

class CUdpLayer : public CIpLayer {
public:
    CUdpLayer() = default;
    ~CUdpLayer() override;
    CUdpLayer(const CUdpLayer&) = delete;
    CUdpLayer& operator=(const CUdpLayer&) = delete;

    // Makes the datagram path ready: the socket itself is opened by the first datagram sent,
    // bound to that port on the one local address that reaches its destination, as nothing but
    // answers to what the client sends can concern it. 0 on success, 1 when the local endpoint
    // cannot be named.
    int Open(uint16_t port, int bufferSize);
    // Bytes sent, 0 when the socket would block, -1 on any other error (no socket included).
    long SendTo(const uint8_t* bytes, int32_t length, const CIpLayer& endpoint);
    void Close();
    bool IsOpen() const { return m_socket >= 0; }
    uint16_t LocalPort() const;  // host order
    // The local address the socket is bound to, network order; 0 while it is not open.
    uint32_t BoundAddress() const { return m_boundAddress; }

private:
    bool OpenFor(const CIpLayer& endpoint);

    int m_socket = -1;
    bool m_ready = false;
    bool m_openFailed = false;
    uint16_t m_localPort = 0;
    int m_bufferSize = 0;
    uint32_t m_boundAddress = 0;
};
