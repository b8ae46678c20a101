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

    // Binds the socket on every local address; 0 on success, 1 on any failing step.
    int Open(uint16_t port, int bufferSize);
    // Bytes sent, 0 when the socket would block, -1 on any other error.
    long SendTo(const uint8_t* bytes, int32_t length, const CIpLayer& endpoint);
    void Close();
    bool IsOpen() const { return m_socket >= 0; }
    uint16_t LocalPort() const;  // host order

private:
    int m_socket = -1;
};
