#include "Network/qvTCP.h"
#include "support/GameServerDouble.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

// The leak checker's entry, there when the program runs on the sanitizers' runtime (CI links the test
// programs' plain objects against the sanitized libraries, so it is looked for when linked, not compiled).
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace {
std::vector<uint8_t> Frame(uint16_t opcode, uint16_t word, size_t n, uint8_t fill) {
    std::vector<uint8_t> f{static_cast<uint8_t>(opcode), static_cast<uint8_t>(opcode >> 8), static_cast<uint8_t>(word),
                           static_cast<uint8_t>(word >> 8)};
    f.insert(f.end(), n, fill);
    return f;
}
}  // namespace

TEST(qvRing, FrameWrappingTheEndIsCutWhole) {
    int r = -1;
    qvTrans ring(6, qvTrans::kOpReceive, &r);  // 64 bytes
    ASSERT_EQ(r, 0);
    ring.m__queue.m__read = ring.m__queue.m__write = 58;
    auto f = Frame(0x1234, 20, 20, 0);
    for (size_t i = 4; i < f.size(); ++i) f[i] = static_cast<uint8_t>(i);
    ring.m__queue.Write(f.data(), static_cast<uint32_t>(f.size()));
    uint8_t body[64];
    qvMessage m;
    m.body = body;
    EXPECT_EQ(ring.mf__GetMessage(&m, 8192), 0);
    EXPECT_EQ(m.opcode, 0x1234);
    ASSERT_EQ(m.length, 20);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(body[i], i + 4);
    EXPECT_EQ(ring.m__queue.m__used, 0u);
    EXPECT_EQ(ring.mf__GetMessage(&m, 8192), -1);
}

TEST(qvRing, IncompleteAndOversizedFramesAreNotConsumed) {
    int r = -1;
    qvTrans ring(15, qvTrans::kOpReceive, &r);
    uint8_t body[9000];
    qvMessage m;
    m.body = body;
    auto f = Frame(1, 10, 5, 1);  // 5 of 10 body bytes
    ring.m__queue.Write(f.data(), static_cast<uint32_t>(f.size()));
    EXPECT_EQ(ring.mf__GetMessage(&m, 8192), -2);
    EXPECT_EQ(ring.m__queue.m__used, 9u);

    int r2 = -1;
    qvTrans big(15, qvTrans::kOpReceive, &r2);
    auto o = Frame(1, 8193, 0, 0);
    big.m__queue.Write(o.data(), 4);
    EXPECT_EQ(big.mf__GetMessage(&m, 8192), -3);
    EXPECT_EQ(big.m__queue.m__used, 4u);
}

TEST(qvRing, SendRingFillsExactlyAndRefusesABodyLongerThanTheLengthMask) {
    int r = -1;
    qvTrans ring(14, qvTrans::kOpSend, &r);
    std::vector<uint8_t> body(4095, 7);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ring.mf__PutMessage(1, 4092, body.data()), 0);
    EXPECT_EQ(ring.m__queue.m__used, 16384u);
    EXPECT_EQ(ring.mf__PutMessage(1, 0, body.data()), -3);

    int r2 = -1;
    qvTrans other(14, qvTrans::kOpSend, &r2);
    // The word 0x1010 would go out with only 16 body bytes: refused, nothing queued.
    EXPECT_EQ(other.mf__PutMessage(0x8004, 0x1010, body.data()), -4);
    EXPECT_EQ(other.m__queue.m__used, 0u);
    EXPECT_EQ(other.mf__PutMessage(0x8004, 0x0FFF, body.data()), 0);
    EXPECT_EQ(other.m__queue.m__used, 4u + 0x0FFFu);
    uint8_t header[4];
    other.m__queue.PeekAt(0, header, 4);
    EXPECT_EQ(header[2], 0xFF);
    EXPECT_EQ(header[3], 0x0F);
}

TEST(qvRing, PublicQueueKeepsAMessageTooBigForTheCaller) {
    int r = -1;
    qvQueue queue(10, &r);
    uint8_t body[100] = {1, 2, 3};
    qvMessage in{7, 0x1001, 100, body};
    EXPECT_EQ(queue.mf__Put(in), 0);
    uint8_t small[10];
    qvMessage out;
    out.body = small;
    out.length = 10;
    EXPECT_EQ(queue.mf__Get(&out), -3);
    EXPECT_EQ(queue.m__used, 108u);
    uint8_t large[200];
    out.body = large;
    out.length = 200;
    uint32_t peek = 0;
    EXPECT_EQ(queue.mf__Get(&out, &peek), 0);
    EXPECT_EQ(peek, 108u);
    EXPECT_EQ(queue.m__used, 108u);
    EXPECT_EQ(queue.mf__Get(&out), 0);
    EXPECT_EQ(out.connection, 7u);
    EXPECT_EQ(out.opcode, 0x1001);
    EXPECT_EQ(out.length, 100);
    EXPECT_EQ(large[2], 3);
    EXPECT_EQ(queue.mf__Get(&out), -1);
    // A record that does not fit is refused whole.
    std::vector<uint8_t> huge(1020);
    qvMessage h{1, 2, 1020, huge.data()};
    EXPECT_EQ(queue.mf__Put(h), -3);
}

TEST(qvClient, RefusesMoreThanThirtyConnectionsAndFailedConnects) {
    qvServerSpec spec;
    spec.host = "127.0.0.1";
    spec.port = 1;  // nothing listens there
    spec.connections = 31;
    int result = 0;
    {
        qvTCPClient client(&spec, 1, 20, 8192, &result, false);
        EXPECT_EQ(result, -1);
    }
    spec.connections = 1;
    qvTCPClient refused(&spec, 1, 20, 8192, &result, false);
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(refused.mf__WorkerRunning());
    EXPECT_EQ(refused.mf__ConnectedCount(), 0u);
}

TEST(qvClient, AWorkerWithoutConnectionsIsJoinedWhenTheClientGoes) {
    qvServerSpec spec;
    spec.host = "127.0.0.1";
    spec.connections = 0;
    int result = -1;
    auto* client = new qvTCPClient(&spec, 1, 20, 8192, &result, false);
    ASSERT_EQ(result, 0);
    EXPECT_TRUE(client->mf__WorkerRunning());
    delete client;  // a thread left joinable ended the process here
}

// A leak check may run at any moment of the worker's life (a fuzzer's after every input): right
// after the start, while it wakes and builds its wait list, and right before the stop.
TEST(qvClient, ALeakCheckAtAnyPointOfTheWorkersLifeFindsNothing) {
    if (!__lsan_do_recoverable_leak_check) GTEST_SKIP() << "needs the address sanitizer's leak checker";
    const char* options = std::getenv("ASAN_OPTIONS");
    if (!options || !std::strstr(options, "detect_leaks=1")) GTEST_SKIP() << "leak checks are off (ASAN_OPTIONS=detect_leaks=1)";
    kit::GameServerDouble server;
    qvServerSpec spec;
    spec.host = "127.0.0.1";
    spec.port = server.Port();
    spec.connections = 1;
    for (int round = 0; round < 3; ++round) {
        int result = -1;
        auto* client = new qvTCPClient(&spec, 1, 20, 8192, &result, false);
        ASSERT_EQ(result, 0);
        EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "after the start";
        for (int wake = 0; wake < 5; ++wake) {
            client->mf__WakeWorker();
            EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "while it wakes";
        }
        client->mf__WakeWorker();
        EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "before the stop";
        delete client;
    }
}
