/*
 * Turns "host:port" text into an IPv4 endpoint and sends UDP datagrams from a socket opened on
 * demand. CUdpLayer::Open only records the settings and a local endpoint; the first SendTo finds
 * the local address for its target and opens the socket with it. Open must therefore come before
 * SendTo, and after Close it is needed again.
 */
#include "Network/IpLayer.h"

#include "platform/Socket.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool CIpLayer::SetAddress(const char* text) {
    if (!text) return false;
    // The bound leaves room for the terminator: 127 characters fit, 128 are refused.
    size_t length = strnlen(text, 128);
    if (length >= 128 || length == 0) return false;
    char host[128];
    std::memcpy(host, text, length + 1);
    uint16_t newPort = 0;
    if (char* colon = std::strchr(host, ':')) {
        *colon = '\0';
        const char* digits = colon + 1;
        char* end = nullptr;
        unsigned long value = std::strtoul(digits, &end, 10);
        if (end == digits || *end != '\0' || value > 0xFFFF) return false;
        newPort = static_cast<uint16_t>(value);
    }
    uint32_t newAddress = 0;
    if (std::isdigit(static_cast<unsigned char>(host[0]))) {
        if (!plat::ParseIPv4(host, &newAddress)) return false;
    } else if (!plat::ResolveHostIPv4(host, &newAddress)) {
        return false;
    }
    // Both fields change only after the checks have passed, so a refused text leaves the earlier
    // endpoint intact. Text without a port stores port 0.
    address = newAddress;
    port = plat::HostToNet16(newPort);
    return true;
}

std::string CIpLayer::AddressText() const {
    char text[32];
    const auto* b = reinterpret_cast<const uint8_t*>(&address);
    std::snprintf(text, sizeof(text), "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    return text;
}

const char* CIpLayer::GetAddressText() const {
    // One buffer per thread: the next call on the same thread, even for another object, overwrites
    // the text.
    static thread_local char shared[32];
    std::snprintf(shared, sizeof(shared), "%s", AddressText().c_str());
    return shared;
}

CUdpLayer::~CUdpLayer() { Close(); }

int CUdpLayer::Open(uint16_t localPort, int bufferSize) {
    // Close has to come first, because it clears the m_ready that is set next.
    Close();
    m_ready = true;
    m_openFailed = false;
    m_localPort = localPort;
    m_bufferSize = bufferSize;
    // The local endpoint: this machine's name with the port, falling back to the loopback address.
    char text[300];
    std::snprintf(text, sizeof(text), "%s:%d", plat::LocalHostName().c_str(), localPort);
    if (!SetAddress(text)) {
        std::snprintf(text, sizeof(text), "127.0.0.1:%d", localPort);
        SetAddress(text);
    }
    return 0;
}

bool CUdpLayer::OpenFor(const CIpLayer& endpoint) {
    // An open socket is reused whatever the endpoint, so the local address chosen for the first
    // one stays until Close.
    if (m_socket >= 0) return true;
    if (!m_ready || m_openFailed) return false;
    uint32_t local = 0;
    int error = 0;
    const int fd = plat::UdpLocalAddressFor(endpoint.address, endpoint.port, local)
                       ? plat::UdpOpen(m_localPort, m_bufferSize, local, &error)
                       : -1;
    if (fd < 0) {
        // One try: a port in use stays in use, and the TCP link does not depend on this path.
        m_openFailed = true;
        return false;
    }
    m_socket = fd;
    m_boundAddress = local;
    return true;
}

long CUdpLayer::SendTo(const uint8_t* bytes, int32_t length, const CIpLayer& endpoint) {
    if (length < 0 || !OpenFor(endpoint)) return -1;
    int error = 0;
    long sent = plat::UdpSendTo(m_socket, bytes, static_cast<size_t>(length), endpoint.address, endpoint.port, &error);
    // A send that would block counts as 0 bytes sent; other errors give -1.
    if (sent < 0) return plat::IsWouldBlock(error) ? 0 : -1;
    return sent;
}

void CUdpLayer::Close() {
    if (m_socket >= 0) plat::SocketClose(m_socket);
    m_socket = -1;
    m_ready = false;
    m_boundAddress = 0;
}

uint16_t CUdpLayer::LocalPort() const { return plat::NetToHost16(port); }
