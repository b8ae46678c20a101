#include "platform/DebugOutput.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Standard error on a packet socket for the test's length: each write the program makes arrives as
// one packet, so a line written in pieces shows as more than one.
class StderrPackets {
public:
    StderrPackets() {
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, m_pair) != 0) return;
        std::fflush(stderr);
        m_saved = ::dup(2);
        ::dup2(m_pair[0], 2);
    }
    ~StderrPackets() {
        Restore();
        for (int fd : m_pair)
            if (fd >= 0) ::close(fd);
    }
    bool Ok() const { return m_saved >= 0; }
    void Restore() {
        if (m_saved < 0) return;
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }
    std::vector<std::string> Packets() {
        std::vector<std::string> packets;
        char buffer[8192];
        for (;;) {
            const ssize_t got = ::recv(m_pair[1], buffer, sizeof buffer, MSG_DONTWAIT);
            if (got <= 0) break;
            packets.emplace_back(buffer, size_t(got));
        }
        return packets;
    }

private:
    int m_pair[2] = {-1, -1};
    int m_saved = -1;
};

}  // namespace

// The test kit and the run script's readers take the client's traces from standard error, which it
// may share with another program (the demo server under the run script): a line written as its text
// and then its line break let the other's line in between ("...15 damage.demoserver: game 0x1307").
TEST(DebugOutput, ATraceReachesTheLogAndStandardErrorAsOneWholeLine) {
    kit::TempFolder folder("debug-output");
    const std::string log = folder.Path() + "/Kavel.txt";
    StderrPackets packets;
    ASSERT_TRUE(packets.Ok());
    ASSERT_TRUE(plat::OpenDebugLog(log, true));
    plat::DebugOutput("chat line 9: Wolf hits you for 15 damage.");
    plat::DebugOutput("frame 3 current\n");
    plat::CloseDebugLog();
    packets.Restore();
    EXPECT_EQ(packets.Packets(), (std::vector<std::string>{"chat line 9: Wolf hits you for 15 damage.\n", "frame 3 current\n"}));
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "chat line 9: Wolf hits you for 15 damage.\nframe 3 current\n");
}
