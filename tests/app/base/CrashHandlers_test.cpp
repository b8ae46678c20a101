#include "app/base/BugReport.h"
#include "app/base/ConsoleVariables.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <csignal>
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
    // Runs a child that installs the handlers and faults; returns the signal it died of.
    int CrashChild() {
        pid_t pid = fork();
        if (pid == 0) {
            rlimit none{0, 0};
            setrlimit(RLIMIT_CORE, &none);
            InstallCrashHandlers();
            BugReporter::Instance().SetLastStep("entering world");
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

TEST_F(CrashTest, MailWithoutFileStillCompletes) {
    kit::SmtpTestServer smtp;
    EXPECT_EQ(SendCrashMail(smtp.HostPort().c_str(), "a@b", "c@d", (root.Path() + "/none.dmp").c_str()), 1);
    ASSERT_TRUE(smtp.WaitForQuit(3000));
    EXPECT_EQ(smtp.Messages().at(0), "From: <a@b>\r\nSubject: Exception (127.0.0.1)\r\n\r\n\r\n");

    uint16_t closedPort;
    {
        kit::SmtpTestServer gone;
        closedPort = gone.Port();
    }
    EXPECT_EQ(SendCrashMail(("127.0.0.1:" + std::to_string(closedPort)).c_str(), "a@b", "c@d", "x"), 0);
}

TEST_F(CrashTest, BufferOverrunWritesMailsShowsBoxAndExits) {
    kit::SmtpTestServer smtp;
    MailTo(smtp);
    InstallCrashHandlers();  // resolves the report path in the temporary user folder
    kit::MessageBoxRecorder boxes;
    kit::ExitTrap trap;
    int code = -1;
    try {
        OnBufferOverrun();
    } catch (const kit::ExitTrap::Exited& e) {
        code = e.code;
    }
    EXPECT_EQ(code, 1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Buffer Overrun");
    EXPECT_EQ(boxes.Boxes()[0].text, "Please visit our homepage and contact us via email if you have any questions.");
    ASSERT_TRUE(smtp.WaitForMessages(1, 3000));
    EXPECT_NE(smtp.Messages()[0].find("event: buffer overrun"), std::string::npos);
    EXPECT_NE(smtp.Messages()[0].find("backtrace:"), std::string::npos);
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
    const std::string& form = http.Requests()[0].body;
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
    EXPECT_FALSE(root.Exists("user/data/kamini.dmp"));  // mailed, then removed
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
