// Throughput of the network core's whole road for a mix of message sizes: pack, encipher, frame,
// loopback send, receive, frame cutting, decipher and dispatch. The loopback peer echoes bytes
// unchanged. The baseline moves the same bytes with a plain memcpy and send/recv over the same
// kind of loopback connection; the ratio of the two is the cost of the core. The received bytes are
// read on the dispatching thread (the main thread of the game): no hop through the worker.
#include "Network/Disposer.h"
#include "Network/PayloadCipher.h"
#include "Network/qvTCP.h"

#include <arpa/inet.h>
#include "BenchPairs.h"

#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace bench_network {

constexpr int kBatch = 32;
constexpr int kSizes[] = {8, 64, 300, 1000};
constexpr uint16_t kOpcode = 0xE003;  // enciphered both ways

class EchoServer {
public:
    EchoServer() {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
        ::listen(m_listen, 4);
        socklen_t len = sizeof(sa);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&sa), &len);
        port = ntohs(sa.sin_port);
        m_thread = std::thread([this]() { Run(); });
    }
    ~EchoServer() {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }
    uint16_t port = 0;

private:
    void Run() {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(m_listen, nullptr, nullptr);
            if (c < 0) continue;
            int one = 1;
            ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
            char buffer[65536];
            while (!m_stop) {
                pollfd q{c, POLLIN, 0};
                if (::poll(&q, 1, 20) <= 0) continue;
                ssize_t n = ::recv(c, buffer, sizeof(buffer), 0);
                if (n <= 0) break;
                for (ssize_t off = 0; off < n;) {
                    ssize_t w = ::send(c, buffer + off, static_cast<size_t>(n - off), MSG_NOSIGNAL);
                    if (w <= 0) break;
                    off += w;
                }
            }
            ::close(c);
        }
    }
    int m_listen;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

int g_dispatched = 0;
int Unflat_Bench(CProtocolData* body) {
    uint8_t record[1000];
    if (body->ReadBytes(body->length, record)) return 1;
    ++g_dispatched;
    return 0;
}
struct Block {
    int size;
    uint8_t bytes[1000];
};
int Flat_Bench(CProtocolData* packet, const void* args) {
    const auto* b = static_cast<const Block*>(args);
    return packet->WriteBytes(b->size, b->bytes);
}

void BM_NetworkCore(benchmark::State& state) {
    EchoServer echo;
    CProtocolDataPool pool(300, 50);
    CDisposer core(0, 20000);
    ProtocolRecord r;
    r.opcode = kOpcode;
    r.pack = Flat_Bench;
    r.unpack = Unflat_Bench;
    core.RegisterProtocol(r);
    std::string address = "127.0.0.1:" + std::to_string(echo.port);
    if (!core.ConnectServer(address.c_str(), 1, echo.port)) {
        state.SkipWithError("connect failed");
        return;
    }
    const int socket = core.GetLink(0)->tcpClient->mf__Connection(0)->m__socket;
    const char key[] = "bench-key";
    PayloadCipher::SetKeyFromText(key, sizeof(key));
    Block block{};
    std::memset(block.bytes, 0x3C, sizeof(block.bytes));
    int64_t messages = 0, bytes = 0;
    for (auto _ : state) {
        g_dispatched = 0;
        for (int i = 0; i < kBatch; ++i) {
            block.size = kSizes[i % 4];
            if (core.SendProtocol(kOpcode, &block, g_NullNuvorID2) != 0) {
                state.SkipWithError("send failed");
                return;
            }
            bytes += block.size + 4;
        }
        // Between passes the thread sleeps until the socket has bytes, as the baseline sleeps in
        // recv: a spinning pass would only take the core from the echo peer on a small machine. At
        // most 1 ms (the main loop's own sleep): the worker may have taken the bytes meanwhile.
        for (;;) {
            core.ProcessNetwork(kFrameGame);
            if (g_dispatched >= kBatch) break;
            pollfd p{socket, POLLIN, 0};
            ::poll(&p, 1, 1);
        }
        messages += kBatch;
    }
    state.counters["msgs_per_s"] = benchmark::Counter(static_cast<double>(messages), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(bytes);
    PayloadCipher::ResetState();
}
// The CPU column counts the whole process: the core's worker thread and the echoing peer work too.
BENCHMARK(BM_NetworkCore)->UseRealTime()->MeasureProcessCPUTime()->MinTime(1.0);

void BM_MemcpySendBaseline(benchmark::State& state) {
    EchoServer echo;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(echo.port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) != 0) {
        state.SkipWithError("connect failed");
        return;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    std::vector<uint8_t> source(1000, 0x3C), out(64 * 1024), in(64 * 1024);
    int64_t messages = 0;
    for (auto _ : state) {
        size_t length = 0;
        for (int i = 0; i < kBatch; ++i) {
            size_t n = static_cast<size_t>(kSizes[i % 4]) + 4;
            std::memcpy(out.data() + length, source.data(), n);
            length += n;
            // Sent message by message, as the core does.
            ::send(fd, out.data() + length - n, n, MSG_NOSIGNAL);
        }
        size_t got = 0;
        while (got < length) {
            ssize_t n = ::recv(fd, in.data(), in.size(), 0);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        benchmark::DoNotOptimize(in.data());
        messages += kBatch;
    }
    state.counters["msgs_per_s"] = benchmark::Counter(static_cast<double>(messages), benchmark::Counter::kIsRate);
    ::close(fd);
}
BENCHMARK(BM_MemcpySendBaseline)->UseRealTime()->MeasureProcessCPUTime()->MinTime(1.0);


// The same bytes sent, with the core's framing, RC4 both ways and its queue, each a pass over the bytes
// no dearer than the baseline's copy and send: 0.8-1.3x measured (the loopback's own time swings with
// the machine), at most 2.4x, under three times the lower.
KAVEL_BENCH_PAIR("BM_NetworkCore", "BM_MemcpySendBaseline", 2.4);

}  // namespace bench_network
