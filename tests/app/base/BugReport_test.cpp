/*
 * Checks how a bug report leaves the program: SendBugReport builds a form, posts it to the
 * configured host and, when a crash file is given, may upload that file over FTP with TLS. Local
 * HTTP and FTP servers stand at the other end and record what arrives. The host, account and CA
 * file come from console variables, while counters, the one-report state, server name and last
 * step are kept by BugReporter across calls, so the fixture resets them before each of its tests.
 * The later tests call the escaping, posting and upload functions directly and pin their result
 * codes.
 */
#include "app/base/BugReport.h"
#include "app/base/ConsoleVariables.h"
#include "platform/Http.h"
#include "platform/Process.h"
#include "platform/Socket.h"
#include "support/BugReportRecorder.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <iterator>
#include <map>
#include <regex>
#include <sys/time.h>

namespace {

// 17 May 2008, 14:03:09 UTC.
constexpr time_t kStamp = 1211032989;

class BugReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // BugReporter outlives a single test: without the reset, report counts and the one-report
        // state of an earlier test would decide what this one may send.
        BugReporter::ResetRunState();
        BugReporter::Instance().ServerName.clear();
        BugReporter::Instance().LastStep.clear();
        BugReporter::Instance().SystemInfo.clear();
        UseExecutable("kavel-test");
    }
    // The override points into this test's temporary folder and must not stay in force for later
    // tests.
    void TearDown() override { BugReporter::SetExecutablePathOverride(""); }

    // The name is more than a label: it appears as modname in the form, and under the name
    // KavelClient the one-report limit applies. The modification time becomes the date in the
    // request target and the time in the dump's name.
    void UseExecutable(const std::string& name) {
        std::string path = root.WriteFile("bin/" + name, "exe");
        timeval times[2] = {{kStamp, 0}, {kStamp, 0}};
        // A failure here leaves only this helper, before the override is set; the calling test
        // goes on.
        ASSERT_EQ(::utimes(path.c_str(), times), 0);
        BugReporter::SetExecutablePathOverride(path);
    }
    void ReportTo(const kit::HttpTestServer& server) { vars.SetVariable(bugreport_settings::kReportHost, server.HostPort().c_str()); }
    // With an empty host nothing is posted, but the reports are still counted.
    void NoReportHost() { vars.SetVariable(bugreport_settings::kReportHost, ""); }

    kit::TempDataRoot root;
    // Constructing it is enough for SendBugReport to find the settings; no test passes it on.
    CVariableManagerClass vars;
};

TEST_F(BugReportTest, PostsTheExactForm) {
    kit::HttpTestServer server;
    ReportTo(server);
    BugReporter::Instance().ServerName = "Aurora\tEast";
    BugReporter::Instance().SystemInfo = "cpu x";
    SendBugReport(0x1234, "Bad item", "slot=3&count 2\r\nend", nullptr);
    ASSERT_TRUE(server.WaitForRequests(1, 3000));
    const auto req = server.Requests().at(0);
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.version, "HTTP/1.0");
    // Date and time come from the executable's file time and have no leading zeros: 14:03:09 is
    // written 14:3:9.
    EXPECT_EQ(req.target, "/closebeta/bug_report/kavel_report.asp?date2008/5/17%2014:3:9");
    EXPECT_EQ(req.Header("User-Agent"), "Mozilla/4.0 (Compatible; MSIE 4.0b2; Update; Windows 95)");
    EXPECT_EQ(req.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(req.Header("Accept-Encoding"), "gzip, deflate");
    // The space at the end of the name is part of the header as it is sent, so the lookup needs it
    // too.
    EXPECT_EQ(req.Header("Connection "), "Keep-Alive");
    // Every value percent-encoded: the "=" and "&" of the body stay inside its field.
    std::regex form("modname=kavel-test%5b%40ERR%28-?[0-9]+%29%5d&version=" + plat::PercentEncode(plat::FileVersionText()) +
                    "&keycode=00001234&subject=Bad%20item%281%29&body=slot%3d3%26count%202%0d%0aend"
                    "&Servername=Aurora%09East&dumpfile=&strSysinfo=cpu%20x");
    EXPECT_TRUE(std::regex_match(req.body, form)) << req.body;
}

TEST_F(BugReportTest, HundredAndFirstReportWithoutFileIsDropped) {
    // Uses up the hundred reports without a server having to receive them.
    NoReportHost();
    for (int i = 0; i < 100; ++i) SendBugReport(1, "s", "b", nullptr);
    kit::HttpTestServer server;
    ReportTo(server);
    SendBugReport(1, "late", "b", nullptr);
    EXPECT_FALSE(server.WaitForRequests(1, 300));

    std::string file = root.WriteFile("crash.dmp", "data");
    SendBugReport(1, "with file", "b", file.c_str());
    // A report with a file passes the limit. Its number is 102, not 101, because the dropped
    // report was counted as well.
    ASSERT_TRUE(server.WaitForRequests(1, 3000));
    EXPECT_NE(server.Requests()[0].body.find("subject=with%20file%28102%29&"), std::string::npos);
}

TEST_F(BugReportTest, ReleaseNameSendsOneReportUntilTheBypassKey) {
    UseExecutable("KavelClient");
    kit::HttpTestServer server;
    ReportTo(server);
    const struct {
        int32_t key;
        bool sent;
    } steps[] = {{0, true}, {0, false}, {3962, true}, {0, true}, {7, false}, {3962, true}, {3962, true}};
    // The first report uses up the one allowed, so the second is dropped. Key 3962 goes through
    // and lifts the block: the 0 after it is sent and uses up the allowance again, which drops key
    // 7. Two 3962 in a row are both sent.
    size_t expected = 0;
    for (const auto& s : steps) {
        SendBugReport(s.key, "r", "b", nullptr);
        if (s.sent) ++expected;
        ASSERT_TRUE(server.WaitForRequests(expected, 3000));
        EXPECT_EQ(server.Requests().size(), expected) << "key " << s.key;
    }
}

TEST_F(BugReportTest, FirstResetClearsTheOneReportStateOnce) {
    // The limit holds for the name with its extension too, or the third report below would not be
    // dropped.
    UseExecutable("KavelClient.exe");
    kit::HttpTestServer server;
    ReportTo(server);
    BugReporter& r = BugReporter::Instance();
    // The table test above leaves server name and last step empty, and there the second report is
    // dropped; here both are filled and the second report goes out.
    r.ServerName = "Aurora";
    r.LastStep = "login";
    SendBugReport(0, "a", "b", nullptr);  // sent; first reset clears the step and the flag
    EXPECT_TRUE(r.LastStep.empty());
    SendBugReport(0, "b", "b", nullptr);  // sent again thanks to the reset
    r.LastStep = "world";
    SendBugReport(0, "c", "b", nullptr);  // dropped: the reset happens only once
    ASSERT_TRUE(server.WaitForRequests(2, 3000));
    EXPECT_FALSE(server.WaitForRequests(3, 200));
    EXPECT_EQ(r.LastStep, "world");
}

TEST_F(BugReportTest, SinkReceivesReportsAndNothingIsSent) {
    kit::HttpTestServer server;
    ReportTo(server);
    // While this object lives it takes the reports in place of the network, even with a report
    // host set.
    kit::BugReportRecorder recorder;
    SendBugReport(9, "subj", "body", nullptr);
    ASSERT_EQ(recorder.Reports().size(), 1u);
    EXPECT_EQ(recorder.Reports()[0].key, 9);
    EXPECT_EQ(recorder.Reports()[0].subject, "subj");
    EXPECT_FALSE(recorder.Reports()[0].hasDump);
    // Reports taken by the sink do not use up the hundred that may go out without a file.
    EXPECT_EQ(BugReporter::ReportCount(), 0u);
    EXPECT_FALSE(server.WaitForRequests(1, 200));
}

// The crash file names the dump in the form; it is uploaded only with a configured password and
// only over TLS: a server without it receives neither the password nor the file.
TEST_F(BugReportTest, ReportWithFileIsUploadedOnlyWithAPasswordAndOverTls) {
    kit::HttpTestServer http;
    // Without a third argument this server offers no TLS.
    kit::FtpTestServer ftp("reports", "secret");
    ReportTo(http);
    vars.SetVariable(bugreport_settings::kUploadHost, ftp.HostPort().c_str());
    vars.SetVariable(bugreport_settings::kUploadUser, "reports");
    // The length is given because the text holds a zero byte, at which a plain string literal
    // would be cut off.
    std::string file = root.WriteFile("crash.dmp", std::string("bin\0ary\r\n", 9));
    SendBugReport(0, "crash", "b", file.c_str());
    ASSERT_TRUE(http.WaitForRequests(1, 3000));
    std::string ip = plat::LocalHostLastIPv4();
    if (ip.empty()) ip = "0.0.0.0";
    const std::string name = ip + "_14_3_9.dmp";
    EXPECT_NE(http.Requests()[0].body.find("&dumpfile=" + name + "&"), std::string::npos);
    EXPECT_TRUE(ftp.Commands().empty());  // no password: not even a connection

    vars.SetVariable(bugreport_settings::kUploadPassword, "secret");
    SendBugReport(0, "crash", "b", file.c_str());
    // The form arrives even though the upload is given up.
    ASSERT_TRUE(http.WaitForRequests(2, 3000));
    const auto commands = ftp.Commands();
    // The client did connect and ask for TLS; the loop below shows that it stopped there.
    EXPECT_NE(std::find_if(commands.begin(), commands.end(), [](const std::string& c) { return c.rfind("AUTH", 0) == 0; }),
              commands.end());
    for (const std::string& c : commands) {
        EXPECT_NE(c.rfind("PASS", 0), 0u) << "the password went out in clear";
        EXPECT_NE(c.rfind("STOR", 0), 0u);
    }
    EXPECT_TRUE(ftp.Files().empty());
}

// With the server's certificate trusted through the CA-file setting, the crash file goes over TLS
// byte for byte, the configured account logging in only after AUTH TLS and the data protected.
TEST_F(BugReportTest, ReportWithFileIsUploadedIntactOverTls) {
    kit::HttpTestServer http;
    kit::FtpTestServer ftp("reports", "s3cret", kit::FtpTestServer::Security::ExplicitTls);
    ASSERT_FALSE(ftp.CertificatePem().empty());
    ReportTo(http);
    vars.SetVariable(bugreport_settings::kUploadHost, ftp.HostPort().c_str());
    vars.SetVariable(bugreport_settings::kUploadUser, "reports");
    vars.SetVariable(bugreport_settings::kUploadPassword, "s3cret");
    // The server's own certificate serves as the CA file, so the check against it can succeed.
    vars.SetVariable(bugreport_settings::kUploadCaFile, root.WriteFile("upload-ca.pem", ftp.CertificatePem()).c_str());
    std::string content(70000, '\0');  // several TLS records, every byte value, CR LF among them
    // As 131 is odd, each run of 256 bytes holds every byte value once; i / 256 shifts the next
    // run by one, so byte 0 is 0 and byte 256 is 1. A lost or repeated block would therefore
    // change the content.
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>((i * 131 + i / 256) & 0xFF);
    std::string file = root.WriteFile("crash.dmp", content);

    SendBugReport(0, "crash", "b", file.c_str());
    ASSERT_TRUE(http.WaitForRequests(1, 3000));
    ASSERT_TRUE(ftp.WaitForFiles(1, 3000));
    std::string ip = plat::LocalHostLastIPv4();
    if (ip.empty()) ip = "0.0.0.0";
    const auto files = ftp.Files();
    ASSERT_EQ(files.count(ip + "_14_3_9.dmp"), 1u);
    const std::string& stored = files.at(ip + "_14_3_9.dmp");
    EXPECT_EQ(stored.size(), content.size());
    // Compared as a plain condition so that a failure does not print 70000 bytes.
    EXPECT_TRUE(stored == content) << "the uploaded bytes differ";

    const auto commands = ftp.Commands();
    // Gives the position of a command, or the number of commands if it was not sent; the loop
    // below turns that second case into a failure.
    auto at = [&](const std::string& c) { return std::find(commands.begin(), commands.end(), c) - commands.begin(); };
    // Has to stop the test here, since front() on an empty list is undefined.
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front(), "AUTH TLS");
    // PROT P, which encrypts the data connection, must come before STOR, or the file itself would
    // travel in clear.
    const std::ptrdiff_t order[] = {at("USER reports"), at("PASS s3cret"), at("PBSZ 0"), at("PROT P"),
                                    at("STOR " + ip + "_14_3_9.dmp")};
    for (size_t i = 0; i < std::size(order); ++i) {
        EXPECT_LT(order[i], static_cast<std::ptrdiff_t>(commands.size())) << i;
        if (i) {
            EXPECT_LT(order[i - 1], order[i]) << i;
        }
    }
}

// Each value of the form is percent-encoded: a folder named "a&b=c" stays one field.
TEST_F(BugReportTest, FormValuesCannotAddFields) {
    kit::HttpTestServer http;
    ReportTo(http);
    BugReporter::Instance().ServerName = "x&subject=forged";
    SendBugReport(0, "sub ject", "C:\\games\\a&b=c\\data", nullptr);
    ASSERT_TRUE(http.WaitForRequests(1, 3000));
    const std::string body = http.Requests()[0].body;
    EXPECT_NE(body.find("&body=C%3a%5cgames%5ca%26b%3dc%5cdata&"), std::string::npos) << body;
    EXPECT_NE(body.find("&Servername=x%26subject%3dforged&"), std::string::npos) << body;
    EXPECT_NE(body.find("&subject=sub%20ject%28"), std::string::npos) << body;
    size_t fields = 0;
    // An encoded value holds no "=", so counting that character counts the fields: modname,
    // version, keycode, subject, body, Servername, dumpfile and strSysinfo.
    for (char c : body) fields += c == '=';
    EXPECT_EQ(fields, 8u) << body;
    BugReporter::Instance().ServerName.clear();
}

TEST(EscapeFormChars, ReplacesWhitespaceWithinTheCapacity) {
    // Only characters from the given list are replaced, so "&=%" stays as it is. A replacement
    // adds two characters and is made only if the result stays below the capacity, leaving room
    // for the terminator: in a capacity of 9, three spaces grow from 3 to 5 to 7 characters, and
    // the third would make 9.
    const struct {
        const char* source;
        uint32_t capacity;
        const char* expected;
    } cases[] = {
        {"a b", 9, "a%20b"},
        {"x\r\ny\tz", 18, "x%0d%0ay%09z"},
        {"&=%", 9, "&=%"},
        {"   ", 9, "%20%20 "},      // the last space would reach the capacity
        {"a b c", 6, "a b c"},      // capacity too small for any replacement
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        char out[64];
        // Goes in as the capacity of the buffer and comes back as the length of the result without
        // its terminator.
        uint32_t len = c.capacity;
        EXPECT_EQ(EscapeFormChars(c.source, out, &len, " \r\n\t"), 1);
        EXPECT_STREQ(out, c.expected) << c.source;
        EXPECT_EQ(len, std::strlen(c.expected));
    }
}

TEST(HttpPostRequest, ResultCodesAndAnswer) {
    kit::HttpTestServer server;
    char answer[512];

    server.SetResponse(200, "OK|token");
    // Only whitespace is escaped here; the "=" between name and value has to survive, so callers
    // pass a finished form.
    EXPECT_EQ(HttpPostRequest(server.Url("/login").c_str(), answer, sizeof answer, "id=a b"), 0);
    EXPECT_STREQ(answer, "OK|token");
    EXPECT_EQ(server.Requests().back().body, "id=a%20b");

    EXPECT_EQ(HttpPostRequest(server.Url("/x").c_str(), answer, sizeof answer, nullptr), 0);
    EXPECT_EQ(server.Requests().back().body, "");

    // A status other than success gives -3 and empties the answer, so neither the error page nor
    // the previous answer is left in the buffer.
    for (int status : {404, 500, 401}) {
        server.SetResponse(status, "err");
        EXPECT_EQ(HttpPostRequest(server.Url("/x").c_str(), answer, sizeof answer, "a"), -3) << status;
        EXPECT_STREQ(answer, "");
    }

    // Without a length the answer fills the buffer less its terminator.
    server.SetResponse(200, std::string(2000, 'z'), {}, false);
    EXPECT_EQ(HttpPostRequest(server.Url("/x").c_str(), answer, sizeof answer, "a"), 0);
    EXPECT_EQ(std::string(answer), std::string(511, 'z'));

    // With a stated length the answer is not cut: 512 characters and a terminator do not fit into
    // 512 bytes, so the call fails.
    server.SetResponse(200, std::string(512, 'z'));
    EXPECT_EQ(HttpPostRequest(server.Url("/x").c_str(), answer, sizeof answer, "a"), -3);
    server.SetResponse(200, "short", {"X-Filler: " + std::string(600, 'f')});
    EXPECT_EQ(HttpPostRequest(server.Url("/x").c_str(), answer, sizeof answer, "a"), -3);

    // The codes tell the stages apart: -1 for an address that is null or cannot be parsed, -2 for
    // a scheme that is not served, -3 for a request that was tried and failed.
    EXPECT_EQ(HttpPostRequest("http://[bad", answer, sizeof answer, "a"), -1);
    EXPECT_EQ(HttpPostRequest(nullptr, answer, sizeof answer, "a"), -1);
    EXPECT_EQ(HttpPostRequest("file:///etc/passwd", answer, sizeof answer, "a"), -2);

    uint16_t closedPort;
    {
        // The server is gone at the end of this block, which leaves a port number on which nobody
        // listens.
        kit::HttpTestServer gone;
        closedPort = gone.Port();
    }
    std::string closed = "http://127.0.0.1:" + std::to_string(closedPort) + "/x";
    EXPECT_EQ(HttpPostRequest(closed.c_str(), answer, sizeof answer, "a"), -3);
}

TEST(FtpUploadFile, ResultCodes) {
    kit::TempDataRoot root;
    std::string file = root.WriteFile("up.dmp", "payload");
    kit::FtpTestServer ftp("user", "secret");
    const std::string host = ftp.HostPort();

    // A server without TLS: nothing is sent, not even the user name.
    EXPECT_EQ(FtpUploadFile(host.c_str(), "user", "secret", file.c_str(), "r1.dmp"), kFtpNoTls);
    EXPECT_TRUE(ftp.Files().empty());
    for (const std::string& c : ftp.Commands()) EXPECT_EQ(c.rfind("AUTH", 0), 0u) << c;

    uint16_t closedPort;
    {
        kit::FtpTestServer gone("u", "p");
        closedPort = gone.Port();
    }
    // An unreachable server gives -3, not kFtpNoTls, which is kept for a server that was reached
    // but gave no acceptable TLS.
    EXPECT_EQ(FtpUploadFile(("127.0.0.1:" + std::to_string(closedPort)).c_str(), "user", "secret", file.c_str(), "r5"),
              -3);
}

// Over TLS the server's certificate must check out against the CA-file setting (or the system's
// certificates, which know nothing of a test server) before the account goes out.
TEST(FtpUploadFile, TlsServerResultCodes) {
    kit::TempDataRoot root;
    CVariableManagerClass vars;
    std::string file = root.WriteFile("up.dmp", "payload\r\n");
    kit::FtpTestServer ftp("user", "secret", kit::FtpTestServer::Security::ExplicitTls);
    // Serves only as the source of a certificate that does not belong to the server under test.
    kit::FtpTestServer other("user", "secret", kit::FtpTestServer::Security::ExplicitTls);
    const std::string trusted = root.WriteFile("ca.pem", ftp.CertificatePem());
    const std::string stranger = root.WriteFile("other.pem", other.CertificatePem());
    // What a machine without a CA bundle gives the download library: no certificate to check against.
    const std::string unreadable = root.WriteFile("none.pem", "not a certificate\n");
    const struct {
        std::string caFile;
        const char* password;
        int expected;
    } cases[] = {
        {"", "secret", kFtpNoTls},         // the system's certificates
        {stranger, "secret", kFtpNoTls},   // another server's certificate
        {unreadable, "secret", kFtpNoTls},
        {trusted, "wrong", -3},
        {trusted, "secret", 0},
    };
    for (const auto& c : cases) {
        vars.SetVariable(bugreport_settings::kUploadCaFile, c.caFile.c_str());
        // Password and path length together give each case its own name, so a file found under it
        // can come from that case alone.
        const std::string remote = "r-" + std::string(c.password) + std::to_string(c.caFile.size()) + ".dmp";
        EXPECT_EQ(FtpUploadFile(ftp.HostPort().c_str(), "user", c.password, file.c_str(), remote.c_str()), c.expected)
            << c.caFile << " " << c.password;
        if (c.expected != 0) {
            EXPECT_EQ(ftp.Files().count(remote), 0u);
            // The successful case has to stay last in the table: its own PASS secret would be
            // among the commands checked by a failing case after it.
            for (const std::string& cmd : ftp.Commands()) EXPECT_NE(cmd, "PASS secret") << c.caFile;
        }
    }
    // Exactly one file arrived over all five cases, with its CR LF unchanged.
    EXPECT_EQ(ftp.Files(), (std::map<std::string, std::string>{{"r-secret" + std::to_string(trusted.size()) + ".dmp",
                                                                  "payload\r\n"}}));
}

}  // namespace
