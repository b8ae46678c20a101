// The demo server as a program: it prints the config lines that point a client at it, answers the
// web login only for its account, lists its one server, logs one line per request with its time,
// turns away a second game client, and on SIGTERM ends and removes its temporary folder.
#include "app/base/BugReport.h"
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

namespace {

const std::string kServer = std::string(KAVEL_BINARY_DIR) + "/tools/kavel-demoserver";

// The server started with its standard output in a file (the shell execs it: same process).
struct DemoServer {
    kit::TempDataRoot root;
    kit::ClientProcess process;
    std::map<std::string, std::string> settings;  // setvariable NAME VALUE lines

    bool Start(const std::vector<std::string>& args, std::string& why) {
        std::vector<std::string> shellArgs = {"-c", "exec \"$0\" \"$@\" >\"$OUT\"", kServer};
        shellArgs.insert(shellArgs.end(), args.begin(), args.end());
        if (!process.Start("/bin/sh", shellArgs, root.Path(), {{"OUT", root.Path() + "/lines"}})) {
            why = "not started";
            return false;
        }
        const bool ready = kit::Eventually([&] { return root.ReadFile("lines").find("ready\n") != std::string::npos; }, 10000);
        if (!ready) {
            why = "never ready\n" + process.Stderr();
            return false;
        }
        std::istringstream lines(root.ReadFile("lines"));
        for (std::string word, name, value; lines >> word;)
            if (word == "setvariable" && lines >> name >> value) settings[name] = value;
        return true;
    }
    // The web login's base address (the login address without its further fields).
    std::string Base() const { return settings.at("LoginAddress").substr(0, settings.at("LoginAddress").find('&')); }
    std::string Post(const std::string& path, const std::string& form) {
        char answer[1024] = {};
        const int result = HttpPostRequest((Base() + path).c_str(), answer, sizeof answer, form.c_str(),
                                           settings.at("LoginCaFile").c_str());
        return result == 0 ? std::string(answer) : "transport " + std::to_string(result);
    }
};

int Connect(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True when the peer closes the connection within the time.
bool ClosedByPeer(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    char byte;
    return ::recv(fd, &byte, 1, 0) == 0;
}

TEST(DemoServer, LogsInItsAccountListsItsServerRefusesASecondClientAndCleansUpOnSigterm) {
    DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--id", "alice", "--password", "secret"}, why)) << why;
    EXPECT_EQ(demo.settings["LoginAllowedHosts"], "127.0.0.1");
    EXPECT_TRUE(std::regex_match(demo.settings["LoginAddress"], std::regex(R"(https://127\.0\.0\.1:\d+/demo&0&JP&1)")))
        << demo.settings["LoginAddress"];
    const std::string ca = demo.settings["LoginCaFile"];
    ASSERT_TRUE(std::filesystem::exists(ca));
    EXPECT_EQ(ca.find(demo.root.Path()), std::string::npos) << "the certificate lies in a folder of its own";

    // The login over HTTPS, checked against the printed certificate: only the demo account.
    EXPECT_EQ(demo.Post("/KavelAuth/sendcode3.asp", "id=alice&passwd=secret"), "-202");
    EXPECT_EQ(demo.Post("/KavelAuth/Login3.asp?nation=JP", "id=alice&passwd=wrong&ver=1&test=0&code=0&pcode=0"), "-3");
    EXPECT_EQ(demo.Post("/KavelAuth/Login3.asp?nation=JP", "id=bob&passwd=secret&ver=1&test=0&code=0&pcode=0"), "-3");
    const std::string login = demo.Post("/KavelAuth/Login3.asp?nation=JP", "id=alice&passwd=secret&ver=1&test=0&code=0&pcode=0");
    EXPECT_TRUE(std::regex_match(login, std::regex(R"([^|]{32,}\|1\|KV_8\.0\.0\.0)"))) << login;
    EXPECT_EQ(demo.Post("/elsewhere.asp", ""), "transport -3");
    // One server, its gate on 127.0.0.1.
    const std::string list = demo.Post("/KavelAuth/ServerListall5.asp?id=alice", "");
    std::smatch gate;
    ASSERT_TRUE(std::regex_match(list, gate, std::regex(R"(Demo\|127\.0\.0\.1\|(\d+)\|1\|1\|1\|20\|0\|1\|demo world)"))) << list;

    // The first game client is served (it gets no answer before it speaks); a second is closed at once.
    const int first = Connect(uint16_t(std::stoi(gate[1])));
    ASSERT_GE(first, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int second = Connect(uint16_t(std::stoi(gate[1])));
    ASSERT_GE(second, 0);
    EXPECT_TRUE(ClosedByPeer(second, 3000));
    EXPECT_FALSE(ClosedByPeer(first, 200));
    ::close(second);
    ::close(first);

    // One line per web request, each with its time, all under 50 ms.
    const std::string log = demo.process.Stderr();
    const std::regex line(R"(demoserver: http POST (\S+) -> (\d+) \((\d+\.\d) ms\))");
    int lines = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
        ++lines;
        EXPECT_LT(std::stod((*it)[3]), 50.0) << (*it)[0];
    }
    EXPECT_EQ(lines, 6) << log;
    EXPECT_EQ(log.find("secret"), std::string::npos) << "the password is not logged";

    // SIGTERM: the server ends with 0 and its folder is gone.
    ASSERT_EQ(::kill(demo.process.Pid(), SIGTERM), 0);
    int code = -1;
    ASSERT_TRUE(demo.process.WaitForExit(5000, code));
    EXPECT_EQ(code, 0) << demo.process.Stderr();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(ca).parent_path()));
}

TEST(DemoServer, RefusesAnAccountItCouldNotCheck) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--id", "a b"}, {"--password", ""}, {"--id", std::string(33, 'x')}, {"--port", "1"},
          {"--id"}}) {
        kit::ClientProcess process;
        std::vector<std::string> full = args;
        ASSERT_TRUE(process.Start(kServer, full, ""));
        int code = -1;
        ASSERT_TRUE(process.WaitForExit(5000, code));
        EXPECT_EQ(code, 2) << args[0];
        EXPECT_NE(process.Stderr().find("usage: kavel-demoserver"), std::string::npos);
    }
}

}  // namespace
