/*
 * Sends packets through the disposer over real UDP on the loopback address and checks the
 * datagrams byte by byte as a local receiver gets them. Test packets are packed by one filler
 * function, queued on a link by hand or passed to SendProtocol, and sent out by FlushSend, except
 * for peer packets, which leave at once. The start of a datagram tells the batches apart: a marker
 * of four bytes for plain and peer batches, a header of 16 bytes for a sequenced link. The last
 * test needs no socket and covers address parsing alone.
 */
#include "Network/Disposer.h"
#include "Network/IpLayer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

// A UDP receiver on 127.0.0.1 standing in for the datagram peer.
struct UdpSink {
    int fd = -1;
    uint16_t port = 0;
    UdpSink() {
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
        // The port was left at 0 for bind, so the system picked a free one; getsockname reads back
        // which, and the fixture builds its addresses from it.
        socklen_t len = sizeof(sa);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
        port = ntohs(sa.sin_port);
    }
    ~UdpSink() { ::close(fd); }
    // Waits for one datagram and returns its bytes. Empty means that nothing came in time, so a
    // check that nothing was sent costs the full timeout; those calls pass a short one.
    std::vector<uint8_t> Receive(int timeoutMs = 300) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return {};
        uint8_t buffer[2048];
        ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        return n > 0 ? std::vector<uint8_t>(buffer, buffer + n) : std::vector<uint8_t>{};
    }
};

// Reads four bytes without a bounds check, so callers assert the datagram's size first. The top
// byte is widened to unsigned before the shift, since a value such as 0xFF would otherwise run
// into the sign bit of an int.
uint32_t LE32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// The argument is a pointer to an int, the number of filler bytes to write, so a test sets the
// exact body size.
int Flat_N(CProtocolData* packet, const void* args) {
    const auto* n = static_cast<const int*>(args);
    std::vector<uint8_t> bytes(static_cast<size_t>(*n), 0x5A);
    return packet->WriteBytes(*n, bytes.data());
}

class Datagram : public ::testing::Test {
protected:
    void SetUp() override {
        pool = std::make_unique<CProtocolDataPool>(300, 50);
        core = std::make_unique<CDisposer>(0, 20000);
        std::string text = "127.0.0.1:" + std::to_string(sink.port);
        // Every link gets the receiver's address, so a test may pick any link and still find its
        // datagram in the sink.
        for (int i = 0; i < CDisposer::kLinkCount; ++i) core->GetLink(i)->address.SetAddress(text.c_str());
    }
    CProtocol* Kind(uint32_t opcode, uint8_t reliable, uint8_t priority, uint32_t flags = 0) {
        ProtocolRecord r;
        r.opcode = opcode;
        r.reliable = reliable;
        r.priority = priority;
        r.flags = flags;
        r.pack = Flat_N;
        core->RegisterProtocol(r);
        return core->FindProtocol(opcode);
    }
    // The packed data is the two-byte opcode followed by n filler bytes, so its length is n + 2.
    CProtocolData* Packet(CProtocol* kind, int n) {
        CProtocolData* p = nullptr;
        EXPECT_EQ(kind->PackWithOpcode(&n, &p), 0);
        return p;
    }
    UdpSink sink;
    std::unique_ptr<CProtocolDataPool> pool;
    std::unique_ptr<CDisposer> core;
};

}  // namespace

TEST_F(Datagram, NothingQueuedSendsNothingAndOpensNoSocket) {
    EXPECT_FALSE(core->IsOpen());
    core->FlushSend();
    EXPECT_TRUE(sink.Receive(50).empty());
    EXPECT_FALSE(core->IsOpen());
}

TEST_F(Datagram, PlainBatchFitsBelow1024AndRepeatsEveryTenSeconds) {
    CServerPacketManager* link = core->GetLink(1);
    CProtocol* kind = Kind(0x1808, 0, 1);
    for (int body : {1017, 1018}) {  // 2 + body bytes: 1019 fits, 1020 does not
        SCOPED_TRACE(body);
        CProtocolData* p = Packet(kind, body);
        // The link's list is filled by hand here, so the use count is raised by hand too.
        // ReleasePacket gives that use back after the list is cleared.
        ++p->useCount;
        link->plain.push_back(p);
        // Puts the last flush far in the past, so the ten-second interval has run out and the next
        // FlushSend is due. The second flush in the loop follows at once and falls inside the
        // interval.
        link->lastFlush = -100.0f;
        core->FlushSend();
        auto datagram = sink.Receive(body == 1017 ? 300 : 50);
        if (body == 1017) {
            // The first datagram opened the socket, on the loopback address only.
            EXPECT_TRUE(core->IsOpen());
            EXPECT_EQ(core->BoundAddress(), htonl(INADDR_LOOPBACK));
            // The marker and the packet make 4 + 2 + 1017 = 1023 bytes, just below 1024. One more
            // body byte would reach 1024, and that packet isn't sent.
            ASSERT_EQ(datagram.size(), 4u + 1019u);
            EXPECT_EQ(LE32(datagram, 0), 0xFFFFFFFFu);
            EXPECT_EQ(datagram[4], 0x08);  // opcode, little-endian
            EXPECT_EQ(datagram[5], 0x18);
            core->FlushSend();  // within the interval: not again
            EXPECT_TRUE(sink.Receive(50).empty());
        } else {
            EXPECT_TRUE(datagram.empty());
        }
        link->plain.clear();
        ReleasePacket(p);
    }
}

TEST_F(Datagram, HeapOrderAndSequencedHeader) {
    CProtocol* reliable0 = Kind(0x0A01, 1, 0);
    CProtocol* loose9 = Kind(0x0A02, 0, 9);
    CProtocol* loose1 = Kind(0x0A03, 0, 1);
    CServerPacketManager* link = core->GetLink(2);
    link->SetSequencedMode(NuvorID2(0x30001, 77));
    // Queued through the link heap: order is reliable first, then priority.
    for (CProtocol* k : {loose1, loose9, reliable0}) {
        CProtocolData* p = Packet(k, 1);
        ++p->useCount;
        link->heap.push_back(p);
        // The packets go in lowest first, and push_heap after each one keeps the order by which
        // the flush takes them. Without it the list would not be a valid heap.
        std::push_heap(link->heap.begin(), link->heap.end(), PacketHeapLess());
    }
    core->FlushSend();
    auto d = sink.Receive();
    // Each packet is a two-byte opcode and one body byte, so behind the 16-byte header the opcodes
    // start at 16, 19 and 22. The reliable packet leads with priority 0, ahead of the loose one
    // with 9.
    ASSERT_EQ(d.size(), 16u + 3 * 3);
    EXPECT_EQ(LE32(d, 0), 0x30001u);
    EXPECT_EQ(LE32(d, 4), 77u);
    EXPECT_EQ(LE32(d, 8), 0x80000001u);  // sequence 1 with a reliable packet
    EXPECT_EQ(LE32(d, 12), 0u);
    EXPECT_EQ(d[16], 0x01);  // 0x0A01 reliable
    EXPECT_EQ(d[19], 0x02);  // 0x0A02 priority 9
    EXPECT_EQ(d[22], 0x03);  // 0x0A03 priority 1
    EXPECT_EQ(link->reliableState, 1);
    // Only the reliable packet of the three waits for an acknowledgement. The sequence has moved
    // on to the number for the next datagram.
    EXPECT_EQ(link->pendingAck.size(), 1u);
    EXPECT_EQ(link->sequence, 2u);
}

TEST_F(Datagram, PeerAndBroadcastBatches) {
    CIpLayer endpoint;
    endpoint.SetAddress(("127.0.0.1:" + std::to_string(sink.port)).c_str());
    core->AddPeer(endpoint, NuvorID2(5, 6));
    CProtocol* peerKind = Kind(0x0B01, 0, 0, kProtoFlagPeer);
    CProtocol* heapKind = Kind(0x0B02, 0, 0, kProtoFlagCoreHeap);
    int n = 3;
    EXPECT_EQ(core->SendProtocol(peerKind->opcode, &n, NuvorID2(5, 6)), 0);
    auto d = sink.Receive();
    ASSERT_EQ(d.size(), 4u + 5u);
    EXPECT_EQ(LE32(d, 0), 0xFFFFFFFEu);
    // The id differs from the known peer in its second half only, so both halves must match.
    EXPECT_EQ(core->SendProtocol(peerKind->opcode, &n, NuvorID2(5, 7)), 1);  // no such peer
    EXPECT_EQ(core->SendProtocol(heapKind->opcode, &n, g_NullNuvorID2), 0);
    core->FlushSend();
    d = sink.Receive();
    ASSERT_EQ(d.size(), 4u + 5u);
    EXPECT_EQ(d[4], 0x02);
    // All 300 packets are back in the pool, the one for the unknown peer included, so neither path
    // keeps a packet.
    EXPECT_EQ(pool->GetFreeCount(), 300);
}

TEST(IpLayer, SetAddressParsesHostAndPort) {
    CIpLayer ip;
    EXPECT_TRUE(ip.SetAddress("10.0.0.5:4000"));
    EXPECT_EQ(ip.AddressText(), "10.0.0.5");
    EXPECT_EQ(ntohs(ip.port), 4000);
    EXPECT_TRUE(ip.SetAddress("10.0.0.6"));
    // An address without a port sets the port to 0 and doesn't keep the 4000 from before.
    EXPECT_EQ(ip.port, 0);
    EXPECT_FALSE(ip.SetAddress("no-such-host.invalid:5"));
    EXPECT_FALSE(ip.SetAddress("10.0.0.7:99999"));
    EXPECT_FALSE(ip.SetAddress(std::string(130, '1').c_str()));
    // The three refused inputs, an unknown host, a port above 65535 and a text of 130 characters,
    // leave the last accepted address in place.
    EXPECT_EQ(ip.AddressText(), "10.0.0.6");
    EXPECT_STREQ(ip.GetAddressText(), "10.0.0.6");
}
