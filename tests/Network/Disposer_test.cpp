#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Network/Disposer.h"
#include "Network/PayloadCipher.h"
#include "Network/qvTCP.h"
#include "app/base/BugReport.h"
#include "support/HarnessKit.h"
#include "platform/Clock.h"
#include "support/GameServerDouble.h"

#include "app/state/ContentsManager.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Received {
    uint32_t opcode;
    std::vector<uint8_t> body;
};
std::vector<Received> g_got;
uint32_t g_currentOpcode = 0;

// Records the whole body.
int Unflat_Record(CProtocolData* body) {
    Received r{g_currentOpcode, std::vector<uint8_t>(static_cast<size_t>(body->length))};
    if (body->ReadBytes(body->length, r.body.data()) != 0) return 1;
    g_got.push_back(std::move(r));
    return 0;
}
// Expects a fixed 12-byte record: a short body fails the read and nothing is applied.
int Unflat_Fixed12(CProtocolData* body) {
    uint8_t record[12];
    if (body->ReadBytes(sizeof(record), record) != 0) return 1;
    g_got.push_back({0xFFFF, std::vector<uint8_t>(record, record + 12)});
    return 0;
}

struct Args {
    std::vector<uint8_t> bytes;
};
int Flat_Args(CProtocolData* packet, const void* a) {
    const auto* args = static_cast<const Args*>(a);
    return packet->WriteBytes(static_cast<int32_t>(args->bytes.size()), args->bytes.data());
}
int Flat_Fail(CProtocolData*, const void*) { return 1; }

class BugSink : public BugReportSink {
public:
    struct Report {
        int32_t key;
        std::string subject, body;
    };
    std::vector<Report> reports;
    void OnBugReport(int32_t key, const char* subject, const char* body, const char*) override {
        reports.push_back({key, subject ? subject : "", body ? body : ""});
    }
};

CPlayerEntity g_player;  // present once the character has entered the game

std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 7);
    return v;
}

class NetCore : public ::testing::Test {
protected:
    void SetUp() override {
        g_got.clear();
        g_pPlayerEntity = nullptr;
        CContentsManager::GetInstance()->SetServiceTag("KV_0.0.0.0");
        PayloadCipher::ResetState();
        CDisposer::ResetUnknownCount();
        m_previousSink = SetBugReportSink(&sink);
        pool = std::make_unique<CProtocolDataPool>(300, 50);
        boxes = std::make_unique<CUIMsgBoxMgr>();
        core = std::make_unique<CDisposer>(0, 20000);
        for (uint32_t op : {0x1001u, 0x8004u, 0xE002u, 0xE003u, 0xC003u, 0x2001u, 0x1A00u})
            Register(op, Flat_Args, Unflat_Record);
    }
    void TearDown() override {
        core.reset();
        boxes.reset();
        pool.reset();
        SetBugReportSink(m_previousSink);
        g_pPlayerEntity = nullptr;
    }
    void Register(uint32_t opcode, FlatFunc pack, UnflatFunc unpack, uint32_t flags = kProtoFlagLink0) {
        ProtocolRecord r;
        r.opcode = opcode;
        r.pack = pack;
        r.unpack = unpack;
        r.flags = flags;
        ASSERT_EQ(core->RegisterProtocol(r), 0);
    }
    void Connect() {
        core->ReplaceLink(0);
        ASSERT_TRUE(core->ConnectServer(server.HostPort().c_str(), 1, server.Port()));
        ASSERT_TRUE(server.WaitForClient());
    }
    int Send(uint32_t opcode, const std::vector<uint8_t>& body) {
        Args a{body};
        return core->SendProtocol(opcode, &a, g_NullNuvorID2);
    }
    // Dispatches until 'count' messages were handled (or a time-out), recording opcodes.
    bool Pump(size_t count, int frameKind = kFrameGame, int timeoutMs = 2000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (g_got.size() < count && std::chrono::steady_clock::now() < end) {
            core->ProcessNetwork(frameKind);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return g_got.size() >= count;
    }
    // Runs ProcessNetwork for a short while (for negative checks and close notices).
    void PumpFor(int ms, int frameKind = kFrameGame) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            core->ProcessNetwork(frameKind);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    qvPseudoTCP* Connection() { return core->GetLink(0)->tcpClient->mf__Connection(0); }
    bool WaitState(int state, int timeoutMs = 2000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            {
                std::lock_guard<std::recursive_mutex> g(core->GetLink(0)->tcpClient->mf__Lock());
                if (Connection()->m__state == state) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    std::vector<uint32_t> BoxCodes() {
        std::vector<uint32_t> codes;
        for (const auto& b : boxes->GetBoxes()) codes.push_back(b->GetIdentity().id);
        return codes;
    }

    BugSink sink;
    BugReportSink* m_previousSink = nullptr;
    kit::GameServerDouble server;
    std::unique_ptr<CProtocolDataPool> pool;
    std::unique_ptr<CUIMsgBoxMgr> boxes;
    std::unique_ptr<CDisposer> core;
};

// Handlers see their opcode through this wrapper so tests can check dispatch order.
#define RECORDING(op) \
    [](CProtocolData* b) { g_currentOpcode = op; return Unflat_Record(b); }

}  // namespace

TEST_F(NetCore, RegistryKeepsTheFirstKind) {
    ProtocolRecord r;
    r.opcode = 0x1001;
    r.pack = Flat_Fail;
    EXPECT_EQ(core->RegisterProtocol(r), 1);
    EXPECT_EQ(core->FindProtocol(0x1001)->pack, &Flat_Args);
    EXPECT_EQ(core->FindProtocol(0x1001)->sizeLimit, 1024);
}

TEST_F(NetCore, SendsThatCannotLeaveGiveOneWithoutABox) {
    EXPECT_EQ(Send(0x1A1C, {1}), 1);  // not registered
    EXPECT_EQ(Send(0x1001, {1}), 1);  // not connected yet
    EXPECT_TRUE(boxes->GetBoxes().empty());
    Connect();
    Register(0x1002, Flat_Fail, nullptr);
    EXPECT_EQ(core->SendProtocol(0x1002, nullptr, g_NullNuvorID2), 1);
    Register(0xC004, Flat_Args, nullptr, kProtoFlagLink3);
    EXPECT_EQ(Send(0xC004, {1}), 1);  // link 3 never connects
    EXPECT_EQ(pool->GetFreeCount(), 300);  // every packet went back
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(server.ReceivedCount(), 0u);
}

TEST_F(NetCore, FramesArriveWholeSplitAndBatchedInOrder) {
    core->registry[0x1001]->unpack = RECORDING(0x1001);
    core->registry[0x1A00]->unpack = RECORDING(0x1A00);
    Connect();
    auto a = Bytes(100, 1), b = Bytes(3000, 2), c = Bytes(0, 0);
    ASSERT_TRUE(server.SendFrame(0x1001, a));
    auto split = kit::GameServerDouble::PlainFrame(0x1A00, b);
    ASSERT_TRUE(server.SendSplit(split, {1, 3, 1500}));  // header itself split, then the body
    ASSERT_TRUE(server.SendBatch({kit::GameServerDouble::PlainFrame(0x1001, c),
                                  kit::GameServerDouble::PlainFrame(0x1A00, a),
                                  kit::GameServerDouble::PlainFrame(0x1001, b)}));
    ASSERT_TRUE(Pump(5));
    ASSERT_EQ(g_got.size(), 5u);
    EXPECT_EQ(g_got[0].opcode, 0x1001u);
    EXPECT_EQ(g_got[0].body, a);
    EXPECT_EQ(g_got[1].opcode, 0x1A00u);
    EXPECT_EQ(g_got[1].body, b);
    EXPECT_TRUE(g_got[2].body.empty());
    EXPECT_EQ(g_got[3].body, a);
    EXPECT_EQ(g_got[4].body, b);
}

// The dispatching thread reads the socket itself: a frame that has reached the client is handled by
// the next pass, not a pass after the worker happened to get a core.
TEST_F(NetCore, AFrameThatHasArrivedIsDispatchedByTheNextPass) {
    core->registry[0x1001]->unpack = RECORDING(0x1001);
    Connect();
    qvTCPClient* client = core->GetLink(0)->tcpClient;
    const int socket = Connection()->m__socket;
    auto arrived = [&]() {
        pollfd p{socket, POLLIN, 0};
        if (::poll(&p, 1, 1) > 0) return true;
        std::lock_guard<std::recursive_mutex> g(client->mf__Lock());
        return client->mf__PublicQueue()->m__used > 0;
    };
    for (int i = 0; i < 50; ++i) {
        core->ProcessNetwork(kFrameGame);
        ASSERT_TRUE(server.SendFrame(0x1001, Bytes(4, uint8_t(i))));
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!arrived() && std::chrono::steady_clock::now() < end) {
        }
        core->ProcessNetwork(kFrameGame);
        ASSERT_EQ(g_got.size(), size_t(i + 1)) << i;
        EXPECT_EQ(g_got[i].body, Bytes(4, uint8_t(i)));
    }
}

TEST_F(NetCore, ReceiveRingWrapsOverManyFrames) {
    core->registry[0x1001]->unpack = RECORDING(0x1001);
    Connect();
    // 40 frames of 8192-byte bodies: more than nine times the 32 KiB ring, so frames straddle its end.
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < 40; ++i) frames.push_back(kit::GameServerDouble::PlainFrame(0x1001, Bytes(8192, uint8_t(i))));
    ASSERT_TRUE(server.SendBatch(frames));
    ASSERT_TRUE(Pump(40, kFrameGame, 4000));
    for (int i = 0; i < 40; ++i) ASSERT_EQ(g_got[i].body, Bytes(8192, uint8_t(i))) << i;
}

// A flood larger than the public queue: the worker stops reading while the queue is full, so every
// frame reaches dispatch in order, plain and enciphered (a lost frame would put the cipher out of step).
TEST_F(NetCore, FloodBeyondThePublicQueueLosesNoFrame) {
    core->registry[0x1001]->unpack = RECORDING(0x1001);
    core->registry[0xE003]->unpack = RECORDING(0xE003);
    Connect();
    const char key[] = "flood-key";
    PayloadCipher::SetKeyFromText(key, sizeof(key));
    server.SetKeyText(key, sizeof(key));
    constexpr uint32_t kFrames = 200000;
    std::vector<std::vector<uint8_t>> frames;
    frames.reserve(kFrames);
    auto body = [](uint32_t i) {
        return std::vector<uint8_t>{uint8_t(i), uint8_t(i >> 8), uint8_t(i >> 16), uint8_t(i >> 24)};
    };
    for (uint32_t i = 0; i < kFrames; ++i) frames.push_back(server.BuildFrame(i % 2 ? 0xE003 : 0x1001, body(i)));
    g_got.reserve(kFrames);
    std::thread sender([&]() { server.SendBatch(frames); });
    // Let the queue fill before the game drains it.
    qvTCPClient* client = core->GetLink(0)->tcpClient;
    const qvQueue* queue = client->mf__PublicQueue();
    for (int i = 0; i < 500 && client->mf__MaxQueued() + 16 < queue->m__size; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(client->mf__MaxQueued() + 16, queue->m__size);
    bool all = Pump(kFrames, kFrameGame, 20000);
    sender.join();
    ASSERT_TRUE(all) << g_got.size();
    for (uint32_t i = 0; i < kFrames; ++i) {
        ASSERT_EQ(g_got[i].opcode, i % 2 ? 0xE003u : 0x1001u) << i;
        ASSERT_EQ(g_got[i].body, body(i)) << i;
    }
    EXPECT_TRUE(BoxCodes().empty());
    EXPECT_EQ(Connection()->m__state, qvPseudoTCP::kStateConnected);
}

// What the first message's handler does while its frame's dispatch runs (more frames arrive).
std::function<void()> g_netCoreDuringFirst;

// One frame's dispatch takes what was queued when it began, and stops once its time budget is gone;
// the rest, and what came meanwhile, wait in order for the next frames.
TEST_F(NetCore, AFrameTakesWhatWasQueuedWhenItBeganWithinItsBudget) {
    core->registry[0x1001]->unpack = [](CProtocolData* b) {
        if (g_netCoreDuringFirst) std::exchange(g_netCoreDuringFirst, nullptr)();
        g_currentOpcode = 0x1001;
        return Unflat_Record(b);
    };
    Connect();
    qvTCPClient* client = core->GetLink(0)->tcpClient;
    const auto frame = [](uint32_t i) { return kit::GameServerDouble::PlainFrame(0x1001, Bytes(4, uint8_t(i))); };
    const auto queued = [&](uint32_t frames) {
        return kit::Eventually([&] { return client->mf__QueuedBytes() == frames * (8u + 4u); }, 2000);
    };
    // The dispatch's clock, moved by the test alone: `step` at every look.
    struct SteppedClock : plat::ClockSource {
        uint64_t now = 0, step = 0;
        uint64_t NowNanoseconds() override { return now += step; }
        void Sleep(uint32_t) override {}
    } clock;
    plat::ClockSource* previous = plat::SetClockSource(&clock);
    ASSERT_TRUE(server.SendBatch({frame(0), frame(1), frame(2), frame(3), frame(4)}));
    ASSERT_TRUE(queued(5));
    // Five more arrive while the first is handled: they are the next frame's.
    bool arrived = false;
    g_netCoreDuringFirst = [&] { arrived = server.SendBatch({frame(5), frame(6), frame(7), frame(8), frame(9)}) && queued(9); };
    core->ProcessNetwork(kFrameGame);
    EXPECT_TRUE(arrived) << client->mf__QueuedBytes();
    EXPECT_EQ(g_got.size(), 5u);
    EXPECT_TRUE(queued(5));

    // 30 ms at every look: the budget of 50 ms is gone after the second message.
    clock.step = 30000000ull;
    core->ProcessNetwork(kFrameGame);
    plat::SetClockSource(previous);
    EXPECT_EQ(g_got.size(), 7u);
    ASSERT_TRUE(Pump(10));
    for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(g_got[i].body, Bytes(4, uint8_t(i))) << i;
}

TEST_F(NetCore, OversizedFrameClosesTheLinkWithOneBox) {
    Connect();
    ASSERT_TRUE(server.SendFrame(0x1001, Bytes(4, 1)));
    ASSERT_TRUE(server.SendRaw(kit::GameServerDouble::RawFrame(0x1001, 8193, Bytes(64, 0))));
    ASSERT_TRUE(WaitState(qvPseudoTCP::kStateRecvClosed));
    PumpFor(30);
    EXPECT_EQ(g_got.size(), 1u);
    EXPECT_EQ(BoxCodes(), std::vector<uint32_t>{5101});
    EXPECT_EQ(Connection()->m__state, qvPseudoTCP::kStateIdle);
    EXPECT_TRUE(server.WaitForClientClosed());
    // Nothing reconnects: a later send gives 1 (box 5001 blocked behind the open critical box).
    EXPECT_EQ(Send(0x1001, {1}), 1);
    EXPECT_EQ(BoxCodes().size(), 1u);
}

TEST_F(NetCore, ServerCannotForgeTheCloseNotice) {
    g_pPlayerEntity = &g_player;
    Connect();
    std::vector<uint8_t> forged{0x01, 0x00, 0x00, 0x80};
    ASSERT_TRUE(server.SendFrame(0x1219, forged));
    ASSERT_TRUE(server.SendFrame(0x1001, Bytes(2, 0)));
    ASSERT_TRUE(Pump(1));
    EXPECT_EQ(Connection()->m__state, qvPseudoTCP::kStateConnected);
    EXPECT_TRUE(boxes->GetBoxes().empty());
    ASSERT_EQ(sink.reports.size(), 1u);  // handled as an unknown opcode
    EXPECT_EQ(sink.reports[0].body, "Invalid Protocol 4633 / count(1)");
    EXPECT_EQ(Send(0x1001, {9}), 0);
}

TEST_F(NetCore, ResetAndOrderlyCloseArriveAsCloseNotice) {
    for (bool reset : {true, false}) {
        SCOPED_TRACE(reset ? "reset" : "close");
        boxes = std::make_unique<CUIMsgBoxMgr>();
        Connect();
        if (reset) {
            server.ResetClient();
        } else {
            server.CloseClient();
        }
        ASSERT_TRUE(WaitState(qvPseudoTCP::kStateRecvClosed));
        PumpFor(20);
        EXPECT_EQ(BoxCodes(), std::vector<uint32_t>{5101});
        EXPECT_EQ(Connection()->m__state, qvPseudoTCP::kStateIdle);
        server.ResetClient();
    }
}

TEST_F(NetCore, CloseNoticeBoxSuppressedAfterProtocolErrorWhenContent162IsOn) {
    CContentsManager::GetInstance()->SetServiceTag("KV_1.0.0.0");  // content 162 on
    core->protocolErrorShown = true;
    Connect();
    server.CloseClient();
    ASSERT_TRUE(WaitState(qvPseudoTCP::kStateRecvClosed));
    PumpFor(20);
    EXPECT_TRUE(boxes->GetBoxes().empty());
}

TEST_F(NetCore, CipherRunsOneStreamInProcessingOrderBothWays) {
    Connect();
    const char key[] = "server-key-text";
    PayloadCipher::SetKeyFromText(key, sizeof(key));
    server.SetKeyText(key, sizeof(key));
    auto s1 = Bytes(50, 3), s2 = Bytes(20, 9), r1 = Bytes(40, 5), s3 = Bytes(8, 1);
    EXPECT_EQ(Send(0x8004, s1), 0);  // bit 15: enciphered when sent
    EXPECT_EQ(Send(0xE003, s2), 0);  // bits 15 and 14
    ASSERT_TRUE(server.WaitForFrames(2));
    auto wire = server.Received();
    EXPECT_EQ(wire[0].body, s1);  // the mirror deciphered them
    EXPECT_EQ(wire[1].body, s2);
    ASSERT_TRUE(server.SendFrame(0xE003, r1));  // the third stretch of the same stream
    ASSERT_TRUE(Pump(1));
    EXPECT_EQ(g_got[0].body, r1);
    // A plain-received opcode with bit 15 only is handed over as it came.
    ASSERT_TRUE(server.SendRaw(kit::GameServerDouble::PlainFrame(0x8004, s3)));
    ASSERT_TRUE(Pump(2));
    EXPECT_EQ(g_got[1].body, s3);
    EXPECT_EQ(Send(0x1001, s3), 0);  // no bit 15: plain
    ASSERT_TRUE(server.WaitForFrames(3));
    EXPECT_EQ(server.Received()[2].body, s3);

    // A peer with a separate stream per direction cannot read the received body.
    kit::PeerCipher sendSide, recvSide;
    sendSide.SetKeyText(key, sizeof(key));
    recvSide.SetKeyText(key, sizeof(key));
    auto wrong = r1;
    recvSide.Apply(wrong.data(), wrong.size());
    EXPECT_NE(wrong, r1);
}

TEST_F(NetCore, NoKeyMeansPlainAndExemptKindsStayPlain) {
    Register(0xE005, nullptr, RECORDING(0xE005), PayloadCipher::kCipherExemptFlags);
    core->registry[0xE003]->unpack = RECORDING(0xE003);
    Connect();
    auto body = Bytes(16, 4);
    EXPECT_EQ(Send(0x8004, body), 0);  // no key yet: unchanged on the wire
    ASSERT_TRUE(server.WaitForFrames(1));
    EXPECT_EQ(server.Received()[0].body, body);

    const char key[] = "k";
    PayloadCipher::SetKeyFromText(key, 1);
    server.SetKeyText(key, 1);
    server.SetCipherExempt(0xE005);
    ASSERT_TRUE(server.SendFrame(0xE005, body));  // plain although bit 14 is set
    ASSERT_TRUE(server.SendFrame(0xE003, body));  // enciphered from the start of the stream
    ASSERT_TRUE(Pump(2));
    EXPECT_EQ(g_got[0].opcode, 0xE005u);
    EXPECT_EQ(g_got[0].body, body);
    EXPECT_EQ(g_got[1].body, body);
}

TEST_F(NetCore, GateFrameDropsMessagesOutsideItsGroups) {
    core->registry[0x8004]->unpack = RECORDING(0x8004);
    core->registry[0xE002]->unpack = RECORDING(0xE002);
    core->registry[0x1001]->unpack = RECORDING(0x1001);
    Connect();
    for (int frame : {kFrameGate, kFrameGame}) {
        g_got.clear();
        ASSERT_TRUE(server.SendBatch({kit::GameServerDouble::PlainFrame(0x8004, {1}),
                                      kit::GameServerDouble::PlainFrame(0xE002, {2}),
                                      kit::GameServerDouble::PlainFrame(0x1001, {3})}));
        size_t expected = frame == kFrameGate ? 2 : 3;
        ASSERT_TRUE(Pump(expected, frame));
        PumpFor(20, frame);
        ASSERT_EQ(g_got.size(), expected);
        EXPECT_EQ(g_got[0].opcode, frame == kFrameGate ? 0xE002u : 0x8004u);
    }
}

// Every unknown message is counted; a kind is reported once, and none after the 19th of the run.
TEST_F(NetCore, UnknownOpcodesReportedOnceAKindAndAtMostNineteenTimes) {
    Connect();
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < 3; ++i) frames.push_back(kit::GameServerDouble::PlainFrame(0x7777, {1}));
    for (uint32_t i = 0; i < 20; ++i) frames.push_back(kit::GameServerDouble::PlainFrame(0x7000 + i, {1}));
    frames.push_back(kit::GameServerDouble::PlainFrame(0x7777, {1}));
    frames.push_back(kit::GameServerDouble::PlainFrame(0x1001, {}));
    ASSERT_TRUE(server.SendBatch(frames));
    g_pPlayerEntity = &g_player;
    ASSERT_TRUE(Pump(1));
    EXPECT_EQ(CDisposer::GetUnknownCount(), 24u);
    // 0x7777 at count 1, then 0x7000..0x700F at counts 4..19.
    ASSERT_EQ(sink.reports.size(), 17u);
    EXPECT_EQ(sink.reports[0].body, "Invalid Protocol 30583 / count(1)");
    EXPECT_EQ(sink.reports[1].body, "Invalid Protocol 28672 / count(4)");
    EXPECT_EQ(sink.reports[16].subject, "Invalid Protocol Check!");
    EXPECT_EQ(sink.reports[16].body, "Invalid Protocol 28687 / count(19)");
}

TEST_F(NetCore, ShortBodyFailsItsHandlerAndDispatchGoesOn) {
    Register(0x1500, nullptr, Unflat_Fixed12);
    core->registry[0x1001]->unpack = RECORDING(0x1001);
    Connect();
    kit::TempDataRoot root;
    nft::TestManager harness;
    std::vector<nft::TestMessage> events;
    kit::ProbeUnit probe;
    probe.onMessage = [&](const nft::TestMessage& e) { events.push_back(e); };
    ASSERT_NE(kit::StartProbe(harness, probe), nullptr);
    ASSERT_TRUE(server.SendBatch({kit::GameServerDouble::PlainFrame(0x1500, Bytes(11, 0)),
                                  kit::GameServerDouble::PlainFrame(0x1500, Bytes(12, 0)),
                                  kit::GameServerDouble::PlainFrame(0x1001, {})}));
    ASSERT_TRUE(Pump(2));
    ASSERT_EQ(g_got.size(), 2u);
    EXPECT_EQ(g_got[0].opcode, 0xFFFFu);  // only the full 12-byte body was applied
    EXPECT_EQ(g_got[1].opcode, 0x1001u);
    ASSERT_EQ(events.size(), 2u);  // the failed one posts no "unflat" event
    EXPECT_FALSE(events[0].flat);
    EXPECT_EQ(Send(0x1001, {1}), 0);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(events[2].flat);
    EXPECT_EQ(kit::TestLogLines(root).back(), "Net message>   flat protocol 0x1001");
}

TEST_F(NetCore, FullSendRingGivesBox5002AndKeepsTheCipherInStep) {
    Connect();
    const char key[] = "ring";
    PayloadCipher::SetKeyFromText(key, sizeof(key));
    server.SetKeyText(key, sizeof(key));
    server.PauseReading(true);
    // Keep sending until the socket buffers and then the 16 KiB ring are full.
    auto big = Bytes(1000, 1);
    int result = 0, sent = 0;
    for (int i = 0; i < 100000 && result == 0; ++i) {
        result = Send(0x8004, big);
        if (result == 0) ++sent;
    }
    ASSERT_EQ(result, 1);
    EXPECT_EQ(BoxCodes(), std::vector<uint32_t>{5002});
    server.PauseReading(false);
    // The refused frame did not consume key stream: the next one still deciphers at the server.
    auto marker = Bytes(10, 42);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (Send(0x8004, marker) != 0 && std::chrono::steady_clock::now() < end) {
        core->ProcessNetwork(kFrameGame);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(server.WaitForFrames(static_cast<size_t>(sent) + 1, 4000));
    auto wire = server.Received();
    EXPECT_EQ(wire.back().body, marker);
    EXPECT_EQ(wire.front().body, big);
}

TEST_F(NetCore, SlowFlushIsReported) {
    Connect();
    struct JumpingClock : plat::ClockSource {
        uint64_t now = 0;
        uint64_t NowNanoseconds() override { return now += 6000000000ull; }
        void Sleep(uint32_t) override {}
    } clock;
    plat::ClockSource* previous = plat::SetClockSource(&clock);
    core->ProcessNetwork(kFrameGame);
    plat::SetClockSource(previous);
    ASSERT_FALSE(sink.reports.empty());
    EXPECT_EQ(sink.reports.back().subject, "tcpflushlong");
    EXPECT_EQ(sink.reports.back().body, "w");
}

TEST_F(NetCore, ProtocolErrorBoxCarriesOpcodeAndCode) {
    core->ShowProtocolError(7, 0x1111);
    ASSERT_EQ(boxes->GetBoxes().size(), 1u);
    const auto& box = *boxes->GetBoxes()[0];
    EXPECT_TRUE(box.IsActive());
    EXPECT_TRUE(boxes->IsBlocking());
    ASSERT_FALSE(box.GetLines().empty());
    EXPECT_EQ(box.GetLines()[0].text, "[4369 - 7]");
    EXPECT_EQ(box.GetLines()[0].colour, 13);
}

TEST_F(NetCore, ConnectFailureLeavesTheLinkWithoutClient) {
    core->ReplaceLink(0);
    EXPECT_FALSE(core->ConnectServer("127.0.0.1:1", 1, 1));
    EXPECT_EQ(core->GetLink(0)->tcpClient, nullptr);
    EXPECT_TRUE(core->ConnectServer("127.0.0.1:1", 0, 1));  // kind 0 connects nothing
}

TEST_F(NetCore, HandlerMayReplaceTheLinkWhileDispatching) {
    core->registry[0x1001]->unpack = [](CProtocolData*) {
        CDisposer::GetInstance()->ReplaceLink(0);
        g_got.push_back({0x1001, {}});
        return 0;
    };
    Connect();
    ASSERT_TRUE(server.SendBatch({kit::GameServerDouble::PlainFrame(0x1001, {}),
                                  kit::GameServerDouble::PlainFrame(0x1001, {})}));
    ASSERT_TRUE(Pump(1));
    PumpFor(20);
    EXPECT_EQ(g_got.size(), 1u);  // the old link's second message went with it
    EXPECT_EQ(core->GetLink(0)->tcpClient, nullptr);
}
