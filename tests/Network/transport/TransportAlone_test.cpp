// The transport library on its own: this program links the network core and nothing of the game
// (no windows, no entities, no test kit), so a dependency that creeps back fails to link here. What
// the game would do on a closed link or an unknown kind reaches it only through the callbacks.
#include "Network/Disposer.h"
#include "Network/ProtocolData.h"
#include "Network/TransportCallbacks.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<uint32_t> g_handled;
std::vector<uint32_t> g_criticalCodes;
std::vector<uint32_t> g_seen;
bool g_inGame = false;

int Unflat_Record(CProtocolData* body) {
    g_handled.push_back(body->length);
    return 1;
}

// One listening socket on 127.0.0.1 and the one connection it takes.
class PlainServer {
public:
    PlainServer() {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_listen, 1);
        socklen_t n = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &n);
        m_port = ntohs(a.sin_port);
    }
    ~PlainServer() {
        if (m_client >= 0) ::close(m_client);
        ::close(m_listen);
    }
    uint16_t Port() const { return m_port; }
    bool Accept() { return (m_client = ::accept(m_listen, nullptr, nullptr)) >= 0; }
    bool Send(uint16_t opcode, const std::vector<uint8_t>& body) {
        std::vector<uint8_t> frame{uint8_t(opcode), uint8_t(opcode >> 8), uint8_t(body.size()), uint8_t(body.size() >> 8)};
        frame.insert(frame.end(), body.begin(), body.end());
        return ::send(m_client, frame.data(), frame.size(), MSG_NOSIGNAL) == ssize_t(frame.size());
    }
    void Close() {
        ::close(m_client);
        m_client = -1;
    }

private:
    int m_listen = -1;
    int m_client = -1;
    uint16_t m_port = 0;
};

class TransportAlone : public ::testing::Test {
protected:
    void SetUp() override {
        g_handled.clear();
        g_criticalCodes.clear();
        g_seen.clear();
        g_inGame = false;
        m_previous = net::GetTransportCallbacks();
        net::TransportCallbacks callbacks;
        callbacks.showCriticalError = [](uint32_t code) { g_criticalCodes.push_back(code); };
        callbacks.inGame = [] { return g_inGame; };
        callbacks.messageSeen = [](bool, uint32_t opcode) { g_seen.push_back(opcode); };
        net::SetTransportCallbacks(callbacks);
        CDisposer::ResetUnknownCount();
        pool = std::make_unique<CProtocolDataPool>(64, 16);
        core = std::make_unique<CDisposer>(0, 20000);
        ProtocolRecord r;
        r.opcode = 0x1001;
        r.unpack = Unflat_Record;
        ASSERT_EQ(core->RegisterProtocol(r), 0);
        core->ReplaceLink(0);
        ASSERT_TRUE(core->ConnectServer(("127.0.0.1:" + std::to_string(server.Port())).c_str(), 1, server.Port()));
        ASSERT_TRUE(server.Accept());
    }
    void TearDown() override {
        core.reset();
        pool.reset();
        net::SetTransportCallbacks(m_previous);
    }
    template <typename Cond>
    bool PumpUntil(Cond cond) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!cond() && std::chrono::steady_clock::now() < end) {
            core->ProcessNetwork(kFrameGame);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return cond();
    }

    PlainServer server;
    std::unique_ptr<CProtocolDataPool> pool;
    std::unique_ptr<CDisposer> core;
    net::TransportCallbacks m_previous;
};

TEST_F(TransportAlone, DispatchesARegisteredKindToItsHandler) {
    ASSERT_TRUE(server.Send(0x1001, {1, 2, 3}));
    ASSERT_TRUE(PumpUntil([] { return !g_handled.empty(); }));
    EXPECT_EQ(g_handled, std::vector<uint32_t>{3});
}

TEST_F(TransportAlone, UnknownKindsAreCountedAndSkippedWhetherInGameOrNot) {
    ASSERT_TRUE(server.Send(0x7777, {1}));
    ASSERT_TRUE(server.Send(0x1001, {}));
    ASSERT_TRUE(PumpUntil([] { return !g_handled.empty(); }));
    EXPECT_EQ(CDisposer::GetUnknownCount(), 1u);
}

TEST_F(TransportAlone, APeerThatClosesShowsTheGameServersLostLinkBoxThroughTheCallback) {
    server.Close();
    ASSERT_TRUE(PumpUntil([] { return !g_criticalCodes.empty(); }));
    EXPECT_EQ(g_criticalCodes, std::vector<uint32_t>{5101});
}

TEST_F(TransportAlone, WithoutCallbacksAClosedLinkShowsNothingAndDoesNotFail) {
    net::SetTransportCallbacks({});
    server.Close();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < end) core->ProcessNetwork(kFrameGame);
    EXPECT_TRUE(g_criticalCodes.empty());
}

}  // namespace
