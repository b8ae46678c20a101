#include "app/base/BugReport.h"
#include "app/base/ConsoleVariables.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class CrashTest : public ::testing::Test {
protected:
    void SetUp() override { BugReporter::ResetRunState(); }
    void MailTo(const kit::SmtpTestServer& smtp) {
        vars.SetVariable(bugreport_settings::kMailServer, smtp.HostPort().c_str());
        vars.SetVariable(bugreport_settings::kMailSender, "client@kavel.test");
        vars.SetVariable(bugreport_settings::kMailRecipients, " ops@kavel.test, dev@kavel.test ,");
    }
    // Runs a child that installs the handlers and faults (or aborts, as a failed fortify or stack
    // protector check does); returns the signal it died of.
    // tmp names the child's temporary folder and err the file its standard error goes to, when given.
    int CrashChild(bool abortInstead = false, const std::string& tmp = {}, const std::string& err = {}) {
        pid_t pid = fork();
        if (pid == 0) {
            rlimit none{0, 0};
            setrlimit(RLIMIT_CORE, &none);
            if (!tmp.empty()) setenv("TMPDIR", tmp.c_str(), 1);
            if (!err.empty()) {
                const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (fd >= 0) dup2(fd, 2);
            }
            InstallCrashHandlers();
            BugReporter::Instance().SetLastStep("entering world");
            if (abortInstead) std::abort();
            volatile int* volatile nowhere = nullptr;
            *nowhere = 1;
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

    kit::TempDataRoot root;
    CVariableManagerClass vars;
};

TEST_F(CrashTest, MailDialogueAndMessage) {
    kit::SmtpTestServer smtp;
    std::string file = root.WriteFile("mail.dmp", "line1\r\nline2");
    ASSERT_EQ(SendCrashMail(smtp.HostPort().c_str(), "client@kavel.test", " ops@kavel.test, dev@kavel.test ,",
                            file.c_str()),
              1);
    ASSERT_TRUE(smtp.WaitForQuit(3000));
    const std::vector<std::string> expected = {"HELO localhost", "MAIL From: <client@kavel.test>",
                                               "RCPT To: <ops@kavel.test>", "RCPT To: <dev@kavel.test >", "DATA",
                                               "QUIT"};
    EXPECT_EQ(smtp.Commands(), expected);
    ASSERT_EQ(smtp.Messages().size(), 1u);
    EXPECT_EQ(smtp.Messages()[0], "From: <client@kavel.test>\r\nSubject: Exception (127.0.0.1)\r\n\r\n\r\nline1\r\nline2");
    EXPECT_FALSE(root.Exists("mail.dmp"));  // sent files are removed
}

// A mail without its report tells nobody anything: none goes out for a missing or empty file.
TEST_F(CrashTest, NoMailWithoutItsReport) {
    kit::SmtpTestServer smtp;
    EXPECT_EQ(SendCrashMail(smtp.HostPort().c_str(), "a@b", "c@d", (root.Path() + "/none.dmp").c_str()), 0);
    const std::string empty = root.WriteFile("empty.dmp", "");
    EXPECT_EQ(SendCrashMail(smtp.HostPort().c_str(), "a@b", "c@d", empty.c_str()), 0);
    EXPECT_FALSE(smtp.WaitForQuit(200));
    EXPECT_TRUE(smtp.Commands().empty());

    uint16_t closedPort;
    {
        kit::SmtpTestServer gone;
        closedPort = gone.Port();
    }
    EXPECT_EQ(SendCrashMail(("127.0.0.1:" + std::to_string(closedPort)).c_str(), "a@b", "c@d", "x"), 0);
}

// No upload password is configured: the report is posted and mailed, and the crash file goes to
// no FTP server.
TEST_F(CrashTest, FaultWritesReportSendsAndMails) {
    kit::HttpTestServer http;
    kit::FtpTestServer ftp("crash", "secret");
    kit::SmtpTestServer smtp;
    vars.SetVariable(bugreport_settings::kReportHost, http.HostPort().c_str());
    vars.SetVariable(bugreport_settings::kUploadHost, ftp.HostPort().c_str());
    vars.SetVariable(bugreport_settings::kUploadUser, "crash");
    MailTo(smtp);

    if (kit::SanitizerOwnsFaultSignals()) GTEST_SKIP() << "the address sanitizer handles faults itself";
    EXPECT_EQ(CrashChild(), SIGSEGV);
    ASSERT_TRUE(http.WaitForRequests(1, 5000));
    ASSERT_EQ(http.Requests().size(), 1u);
    const std::string form = http.Requests()[0].body;
    EXPECT_NE(form.find("&subject=crash%20"), std::string::npos) << form;
    EXPECT_NE(form.find("&body=crash&"), std::string::npos);

    ASSERT_TRUE(smtp.WaitForMessages(1, 5000));
    const std::string report = smtp.Messages()[0];
    EXPECT_NE(report.find("Kavel crash report"), std::string::npos);
    EXPECT_NE(report.find("signal: 11 SIGSEGV"), std::string::npos);
    EXPECT_NE(report.find("fault address: 0x00000000"), std::string::npos);
    EXPECT_NE(report.find("last step: entering world"), std::string::npos);
    EXPECT_NE(report.find("backtrace:\n"), std::string::npos);
    EXPECT_TRUE(ftp.Commands().empty());
    EXPECT_TRUE(ftp.Files().empty());
    // The forked copy named the functions and source lines: the handler, the faulting test body.
    const size_t named = report.find("backtrace with source lines:\n");
    ASSERT_NE(named, std::string::npos) << report;
    EXPECT_NE(report.find("OnFatalSignal", named), std::string::npos) << report;
    EXPECT_NE(report.find("CrashTest::CrashChild", named), std::string::npos) << report;
    EXPECT_NE(report.find("CrashHandlers_test.cpp:", named), std::string::npos) << report;
    EXPECT_EQ(report.find("pelvoranquist"), std::string::npos);
    EXPECT_FALSE(root.Exists("user/data/kamini.dmp"));  // mailed, then removed
}

// The user's data folder cannot take the report: it goes to the temporary folder, named on standard
// error, and the mail carries it. When no folder takes it, the report says so and no mail goes out.
TEST_F(CrashTest, AnUnusableDataFolderStillYieldsAReportAndNoEmptyMail) {
    if (kit::SanitizerOwnsFaultSignals()) GTEST_SKIP() << "the address sanitizer handles faults itself";
    kit::HttpTestServer http;
    kit::SmtpTestServer smtp;
    vars.SetVariable(bugreport_settings::kReportHost, http.HostPort().c_str());
    MailTo(smtp);
    std::filesystem::remove_all(root.UserDataDir());
    root.WriteFile("user/data", "a file where the folder should be");
    const std::string tmp = root.Path() + "/tmp", err = root.Path() + "/stderr.txt";
    std::filesystem::create_directories(tmp);

    EXPECT_EQ(CrashChild(false, tmp, err), SIGSEGV);
    ASSERT_TRUE(smtp.WaitForMessages(1, 5000));
    EXPECT_NE(smtp.Messages()[0].find("signal: 11 SIGSEGV"), std::string::npos) << smtp.Messages()[0];
    const std::string said = ReadAll(err);
    const size_t named = said.find("cannot be written; the report is in " + tmp + "/kavel-crash-");
    EXPECT_NE(named, std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::is_empty(tmp));  // mailed, then removed

    // Neither folder (the temporary one lies below the file too): the report host hears of the
    // crash, the mail stays home.
    const std::string noTmp = root.UserDataDir() + "/tmp";
    BugReporter::ResetRunState();
    EXPECT_EQ(CrashChild(false, noTmp, err), SIGSEGV);
    ASSERT_TRUE(http.WaitForRequests(2, 5000));
    EXPECT_NE(http.Requests()[1].body.find("no%20report%20file%20could%20be%20written"), std::string::npos)
        << http.Requests()[1].body;
    EXPECT_FALSE(smtp.WaitForMessages(2, 300));
    EXPECT_NE(ReadAll(err).find(" cannot be written, nor " + noTmp + "/kavel-crash-"), std::string::npos) << ReadAll(err);
}

TEST_F(CrashTest, AnAbortedCheckReachesTheCrashHandler) {
    if (kit::SanitizerOwnsFaultSignals()) GTEST_SKIP() << "the address sanitizer handles faults itself";
    EXPECT_EQ(CrashChild(true), SIGABRT);
    const std::string report = ReadAll(root.UserDataDir() + "/kamini.dmp");
    EXPECT_NE(report.find("signal: 6 SIGABRT"), std::string::npos) << report;
    EXPECT_NE(report.find("last step: entering world"), std::string::npos);
}

TEST_F(CrashTest, FaultWithoutMailLeavesTheReportFile) {
    if (kit::SanitizerOwnsFaultSignals()) GTEST_SKIP() << "the address sanitizer handles faults itself";
    EXPECT_EQ(CrashChild(), SIGSEGV);
    ASSERT_TRUE(root.Exists("user/data/kamini.dmp"));
    const std::string report = ReadAll(root.UserDataDir() + "/kamini.dmp");
    EXPECT_NE(report.find("signal: 11 SIGSEGV"), std::string::npos);
    // Exactly one report per run: the handler is not entered twice.
    EXPECT_EQ(report.find("Kavel crash report", 1), std::string::npos);
}

}  // namespace
