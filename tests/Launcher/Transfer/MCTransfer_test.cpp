// The HTTP transfer agent against the test kit's loopback server.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "Launcher/Common/Transfer/MCTransferHTTP.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

namespace {

// Drives the HTTP transfer classes against a server on the loopback interface and checks both what
// the caller gets back and what the server was asked. The tests with an Agent first connect it to
// the server, then queue an answer, open a request and read it. Buffer downloads take their size
// argument both ways: capacity in, body length out. The later tests run the agent's own thread,
// where Start begins it, Signal asks for a run of Work and Close ends it. That thread shares
// atomics with the test, and polling with a deadline is used where the moment of a change is not
// fixed.
constexpr uint32_t kFlags = MC_FLAG_NO_CACHE_WRITE | MC_FLAG_NO_AUTO_REDIRECT;

std::string TransferPattern(size_t n) {
    std::string s(n, '\0');
    // Within 26 characters the step of 7 visits each letter once, and i / 26 shifts the next run
    // by one: index 0 gives 'a', 1 gives 'h', 26 gives 'b'. The text repeats only after 676
    // characters, so a block that is lost, doubled or swapped shows up in a comparison.
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return s;
}

bool TransferWaitFor(const std::function<bool()>& pred, int ms = 3000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One last look after the deadline, so a condition that came true during the final sleep still
    // counts.
    return pred();
}

struct Agent : MCTransferHTTP {
    bool ConnectTo(kit::HttpTestServer& server) {
        return MCTransferHTTP::Connect("127.0.0.1", nullptr, nullptr, server.Port());
    }
};

TEST(MCTransferHTTP, OpenChecksStatusAndReadsPiecesInOrder) {
    kit::HttpTestServer server;
    Agent agent;
    ASSERT_TRUE(agent.ConnectTo(server));

    server.SetResponse(404, "missing");
    EXPECT_FALSE(agent.Open("/env/none.lst", kFlags));
    // A refused Open must leave no request behind, so the next Open can follow without a
    // CloseRequest.
    EXPECT_FALSE(agent.HasRequest());
    // A redirect is not followed: its status is not 200.
    server.SetResponse(302, "", {"Location: /other"});
    EXPECT_FALSE(agent.Open("/env/moved.lst", kFlags));
    // One request for the 404 and one for the 302. A third would mean that /other had been
    // fetched.
    EXPECT_EQ(server.Requests().size(), 2u);

    const std::string body = TransferPattern(10000);
    server.ServeFile("/patch/data/big.bin", body);
    // 10000 bytes in pieces of 777 make 13 pieces. The first read of 4000 ends inside the sixth,
    // so a read has to gather several pieces and the next one has to go on in the middle of a
    // piece.
    server.SetPieceSize(777);
    // Backslashes of game paths travel as slashes.
    ASSERT_TRUE(agent.Open("patch\\data/big.bin", kFlags));
    uint32_t size = 0;
    ASSERT_TRUE(agent.GetSize(size));
    EXPECT_EQ(size, body.size());
    std::string got(size, '\0');
    ASSERT_TRUE(agent.ReadToBuffer(got.data(), 4000));
    // Continues where the first read stopped; the agent keeps the position in the body between
    // calls.
    ASSERT_TRUE(agent.ReadToBuffer(got.data() + 4000, size - 4000));
    EXPECT_EQ(got, body);
    // Nothing more: a further read cannot complete.
    char extra;
    EXPECT_FALSE(agent.ReadToBuffer(&extra, 1));
    EXPECT_NE(agent.LastError().find("Not Completed Read"), std::string::npos) << agent.LastError();
    agent.CloseRequest();
    EXPECT_EQ(server.Requests().back().target, "/patch/data/big.bin");
    EXPECT_EQ(server.Requests().back().method, "GET");
}

TEST(MCTransferHTTP, RangeRequestAnsweredWith206IsAccepted) {
    kit::HttpTestServer server;
    Agent agent;
    ASSERT_TRUE(agent.ConnectTo(server));
    const std::string body = TransferPattern(300);
    server.ServeFile("/manual_patch/a.mrp", body);
    ASSERT_TRUE(agent.OpenWithHeader("/manual_patch/a.mrp", "Range:bytes=120-", kFlags));
    EXPECT_EQ(agent.GetStatus(), 206);
    uint32_t rest = 0;
    ASSERT_TRUE(agent.GetSize(rest));
    // The size is that of the part sent, not of the file: 300 - 120 = 180.
    EXPECT_EQ(rest, 180u);
    std::string got(rest, '\0');
    ASSERT_TRUE(agent.ReadToBuffer(got.data(), rest));
    EXPECT_EQ(got, body.substr(120));
    agent.CloseRequest();
    // The header was handed over as one text, name and value joined by a colon, and must arrive as
    // a real header of the request.
    EXPECT_EQ(server.Requests().back().Header("Range"), "bytes=120-");
    // Any answer is taken; the caller looks at it.
    ASSERT_TRUE(agent.OpenWithHeader("/manual_patch/a.mrp", "Range:bytes=999-", kFlags));
    // Offset 999 lies past the 300 bytes of the file. OpenWithHeader still returns true, so a
    // caller has to check GetStatus before it uses the body.
    EXPECT_EQ(agent.GetStatus(), 416);
    agent.CloseRequest();
}

TEST(MCTransferHTTP, CutTransferFailsTheReadAfterDeliveringWhatArrived) {
    kit::HttpTestServer server;
    Agent agent;
    ASSERT_TRUE(agent.ConnectTo(server));
    const std::string body = TransferPattern(5000);
    server.ServeFile("/f.bin", body);
    server.CutFile("/f.bin", 1500);
    ASSERT_TRUE(agent.Open("/f.bin", kFlags));
    uint32_t size = 0;
    ASSERT_TRUE(agent.GetSize(size));
    // The size is the announced one, even though only 1500 bytes will come. A caller learns of the
    // cut from a failing read, not from GetSize.
    EXPECT_EQ(size, 5000u);
    std::string got(1500, '\0');
    ASSERT_TRUE(agent.ReadToBuffer(got.data(), 1500));
    EXPECT_EQ(got, body.substr(0, 1500));
    char more[10];
    EXPECT_FALSE(agent.ReadToBuffer(more, sizeof more));
    agent.CloseRequest();
}

TEST(MCTransferHTTP, DownloadToBufferChecksTheLength) {
    kit::HttpTestServer server;
    Agent agent;
    ASSERT_TRUE(agent.ConnectTo(server));
    server.ServeFile("/x", "0123456789");
    char buf[16] = {};
    // On the way in, size is the room the caller grants, not the real length of buf: 9 is refused
    // for a body of 10 although the array holds 16.
    uint32_t size = 9;
    EXPECT_FALSE(agent.DownloadToBuffer("/x", buf, size));  // larger than the buffer
    EXPECT_FALSE(agent.HasRequest());
    size = 10;
    ASSERT_TRUE(agent.DownloadToBuffer("/x", buf, size));
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(std::string(buf, 10), "0123456789");
    EXPECT_FALSE(agent.HasRequest());

    server.ServeFile("/empty", "");
    size = sizeof buf;
    // An empty body counts as a failure here, although the status is 200.
    EXPECT_FALSE(agent.DownloadToBuffer("/empty", buf, size));
    // No Content-Length: a sized download cannot go on.
    server.SetResponse(200, "abc", {}, false);
    size = sizeof buf;
    EXPECT_FALSE(agent.DownloadToBuffer("/nolength", buf, size));
}

TEST(MCTransferHTTP, DownloadUrlToBufferWithAndWithoutLength) {
    kit::HttpTestServer server;
    MCTransferHTTP agent;  // no connection needed for full addresses
    char buf[32];
    uint32_t n = sizeof buf;
    server.SetResponse(200, "KAVEL|5|1|ok|DEFAULT");
    ASSERT_TRUE(agent.DownloadUrlToBuffer(server.Url("/KavelAuth/DownFlag2.asp?nation=kr&test=0").c_str(), buf, n));
    EXPECT_EQ(std::string(buf, n), "KAVEL|5|1|ok|DEFAULT");
    EXPECT_EQ(server.Requests().back().target, "/KavelAuth/DownFlag2.asp?nation=kr&test=0");

    server.SetResponse(200, "unsized answer", {}, false);
    // The call before left the body length, 20, in n, so the capacity has to be set again before
    // each download.
    n = sizeof buf;
    ASSERT_TRUE(agent.DownloadUrlToBuffer(server.Url("/a").c_str(), buf, n));
    EXPECT_EQ(std::string(buf, n), "unsized answer");

    // Too large for the buffer, with or without a length: refused, not cut.
    server.SetResponse(200, std::string(40, 'z'), {}, false);
    n = sizeof buf;
    EXPECT_FALSE(agent.DownloadUrlToBuffer(server.Url("/b").c_str(), buf, n));
    server.SetResponse(200, std::string(40, 'z'));
    n = sizeof buf;
    EXPECT_FALSE(agent.DownloadUrlToBuffer(server.Url("/c").c_str(), buf, n));
    server.SetResponse(404, "no");
    n = sizeof buf;
    EXPECT_FALSE(agent.DownloadUrlToBuffer(server.Url("/d").c_str(), buf, n));
    // Neither the successes nor the refusals above leave a request open.
    EXPECT_FALSE(agent.HasRequest());

    // Only http and https addresses are opened.
    size_t before = server.Requests().size();
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "no address"}) {
        n = sizeof buf;
        EXPECT_FALSE(agent.DownloadUrlToBuffer(url, buf, n)) << url;
    }
    EXPECT_EQ(server.Requests().size(), before);
}

TEST(MCTransferHTTP, DownloadToFileCreatesFoldersAndWritesTheBody) {
    kit::TempDataRoot root;
    kit::HttpTestServer server;
    Agent agent;
    ASSERT_TRUE(agent.ConnectTo(server));
    const std::string body = TransferPattern(200000);
    server.ServeFile("/patch/big.dat", body);
    std::string path = root.Path() + "/sub/dir/big.dat";
    // Neither sub nor dir exists yet, so the download has to create both before it can write the
    // file.
    ASSERT_TRUE(agent.DownloadToFile("/patch/big.dat", path.c_str()));
    EXPECT_EQ(root.ReadFile("sub/dir/big.dat"), body);
    server.SetResponse(404, "");
    EXPECT_FALSE(agent.DownloadToFile("/patch/none.dat", (root.Path() + "/none.dat").c_str()));
    // A refused answer must not leave an empty file that could later be taken for a downloaded
    // one.
    EXPECT_FALSE(root.Exists("none.dat"));
}

TEST(MCTransfer, ConnectNeedsAServiceAndAListeningHost) {
    struct Plain : MCTransfer {
        bool Open(const char*, uint32_t) override { return false; }
        bool GetSize(uint32_t&) override { return false; }
    } plain;
    kit::HttpTestServer server;
    // The server is listening, so the refusal comes from the class itself: Plain supplies no
    // service to connect with.
    EXPECT_FALSE(plain.Connect("127.0.0.1", nullptr, nullptr, server.Port()));

    Agent agent;
    EXPECT_TRUE(agent.ConnectTo(server));
    EXPECT_TRUE(agent.Reconnect("127.0.0.1", nullptr, nullptr, server.Port()));
    // With port 0 the port comes from the address text, which carries both scheme and port.
    EXPECT_TRUE(agent.Reconnect(("http://" + server.HostPort()).c_str(), nullptr, nullptr, 0));
    // The scheme is refused, and the connection held until now is gone as well: the agent ends up
    // unconnected and Open fails instead of using the old one.
    EXPECT_FALSE(agent.Reconnect(("ftp://" + server.HostPort()).c_str(), nullptr, nullptr, 0));
    EXPECT_FALSE(agent.IsConnected());
    EXPECT_FALSE(agent.Open("/x", kFlags));

    // A host that stopped listening: the reconnect fails. (A finished request first, so every
    // earlier connection has been taken by the server.)
    ASSERT_TRUE(agent.Reconnect("127.0.0.1", nullptr, nullptr, server.Port()));
    EXPECT_TRUE(agent.Open("/x", kFlags));
    agent.CloseRequest();
    // The server takes one more request and then stops listening. That request goes over the
    // connection already made, so Open still works while the Reconnect after it fails.
    server.CloseAfter(1);
    EXPECT_TRUE(agent.Open("/y", kFlags));  // the last one served
    agent.CloseRequest();
    EXPECT_FALSE(agent.Reconnect("127.0.0.1", nullptr, nullptr, server.Port()));
}

// A work routine that counts its runs and can be held inside one.
struct Counting : MCTransferHTTP {
    // Work is virtual and uses the atomics below. If only the base destructor stopped the thread,
    // a run could still touch members that are already destroyed.
    ~Counting() override { Close(); }  // the thread stops before this object's part goes
    std::atomic<int> runs{0};
    // hold keeps a run from ending, and inside tells the test that a run has begun. Together they
    // let the test send signals at a moment known to be in the middle of a run.
    std::atomic<bool> hold{false}, inside{false};
    std::atomic<int> finishAfter{1000};
    bool Work() override {
        inside = true;
        ++runs;
        while (hold) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        inside = false;
        // With finishAfter at 4, runs 1 to 3 return true and run 4 returns false, which ends the
        // thread.
        return runs < finishAfter;
    }
};

// The callback gets the pointer given to Start unchanged; here it is the test's counter.
void OnComplete(void* value) { ++*static_cast<std::atomic<int>*>(value); }

TEST(MCTransfer, WorkThreadRunsOncePerSignal) {
    kit::HttpTestServer server;
    Counting agent;
    std::atomic<int> completions{0};
    agent.Signal();  // before Start: nothing
    ASSERT_TRUE(agent.Start("127.0.0.1", nullptr, nullptr, server.Port(), OnComplete, &completions));
    EXPECT_TRUE(agent.IsRunning());
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(agent.runs, 0);

    agent.Signal();
    ASSERT_TRUE(TransferWaitFor([&] { return completions == 1; }));
    EXPECT_EQ(agent.runs, 1);

    // Signals while a run is busy leave the event set: exactly one more run follows.
    agent.hold = true;
    agent.Signal();
    // The first signal must be used up before the next two are sent, or all three could merge into
    // a single run.
    ASSERT_TRUE(TransferWaitFor([&] { return agent.inside.load(); }));
    agent.Signal();
    agent.Signal();
    agent.hold = false;
    // The held run is the second and the merged signals make the third. The pause after this gives
    // a wrong fourth run time to show itself.
    ASSERT_TRUE(TransferWaitFor([&] { return completions == 3; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(agent.runs, 3);

    // A run that returns false ends the thread without the callback.
    agent.finishAfter = 4;
    agent.Signal();
    // The thread ends by itself after run 4, so completions stays at 3 while runs reaches 4.
    ASSERT_TRUE(TransferWaitFor([&] { return !agent.IsRunning(); }));
    EXPECT_EQ(completions, 3);
    agent.Signal();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(agent.runs, 4);

    // Started again, the thread waits for a new Signal: the stop's wake-up is not a run.
    agent.Close();
    agent.finishAfter = 1000;
    ASSERT_TRUE(agent.Start("127.0.0.1", nullptr, nullptr, server.Port(), OnComplete, &completions));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(agent.runs, 4);
    agent.Signal();
    ASSERT_TRUE(TransferWaitFor([&] { return completions == 4; }));
    agent.Close();
}

TEST(MCTransfer, CloseCutsOffAStalledTransfer) {
    kit::HttpTestServer server;
    const std::string body = TransferPattern(4000);
    server.ServeFile("/slow.bin", body);
    server.SetPieceSize(10);  // about 400 pieces, 2 ms apart
    struct Reader : MCTransferHTTP {
        // Stops the thread before result is destroyed, since Work writes to it.
        ~Reader() override { Close(); }
        std::atomic<int> result{-1};
        bool Work() override {
            char buf[4000];
            // Becomes 1 only if both the open and the full read succeed. The value -1 stands until
            // a run has ended, so 0 means a run that failed and not one that never happened.
            result = Open("/slow.bin", 0) && ReadToBuffer(buf, sizeof buf) ? 1 : 0;
            return true;
        }
    } agent;
    ASSERT_TRUE(agent.Start("127.0.0.1", nullptr, nullptr, server.Port(), nullptr, nullptr));
    agent.Signal();
    // Close has to meet a transfer under way. Without this wait it could come before the request
    // was sent, and nothing would be cut off.
    ASSERT_TRUE(server.WaitForRequests(1, 3000));
    auto start = std::chrono::steady_clock::now();
    agent.Close();
    auto took = std::chrono::steady_clock::now() - start;
    // Waiting for the whole body would take about 400 * 2 = 800 ms, so staying under 500 ms shows
    // that Close broke the read off.
    EXPECT_LT(took, std::chrono::milliseconds(500));
    EXPECT_EQ(agent.result, 0);
    EXPECT_FALSE(agent.IsRunning());
    EXPECT_FALSE(agent.IsConnected());
    // The agent can be started again afterwards.
    server.SetPieceSize(0);
    ASSERT_TRUE(agent.Start("127.0.0.1", nullptr, nullptr, server.Port(), nullptr, nullptr));
    agent.Signal();
    // result still holds the 0 of the cut run, so a 1 can only come from the new one.
    EXPECT_TRUE(TransferWaitFor([&] { return agent.result == 1; }));
}

}  // namespace
