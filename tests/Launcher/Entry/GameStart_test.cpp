// Starting the game client: its one-argument command line, what keeps a start from happening, and
// the count of running clients.
#include "Launcher/DownloadDlg.h"
#include "Launcher/GameStart.h"
#include "Launcher/LauncherSettings.h"
#include "platform/FileSystem.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

// POSIX leaves this declaration to the program. It is passed to posix_spawn so that the children
// get the environment of the test.
extern char** environ;

namespace {

// The fields are joined with '&' in a fixed order, and the "w" is added at the end only when the
// last parameter is true.
TEST(GameStart, CommandLineFields) {
    EXPECT_EQ(BuildClientCommandLine("ADDR", 1, "KR", false), "ADDR&1&KR");
    EXPECT_EQ(BuildClientCommandLine("ADDR", 1, "KR", true), "ADDR&1&KR&w");
    EXPECT_EQ(BuildClientCommandLine("http://127.0.0.1/", 0, "JP", false), "http://127.0.0.1/&0&JP");
}

// An '&' inside the address would start a new field and move the ones after it. The length limit
// lies between 127, which passes, and 128, which does not.
TEST(GameStart, AddressesThatWouldShiftTheClientsFields) {
    EXPECT_TRUE(IsUsableLoginAddress("http://login.example/"));
    EXPECT_TRUE(IsUsableLoginAddress(std::string(127, 'a')));
    EXPECT_FALSE(IsUsableLoginAddress(std::string(128, 'a')));  // the client would drop it
    EXPECT_FALSE(IsUsableLoginAddress(""));
    EXPECT_FALSE(IsUsableLoginAddress("http://a/?x=1&y=2"));
    EXPECT_FALSE(IsUsableLoginAddress("http://a/\n"));
}

// The client runs on its own, so its file is awaited for up to 500 tries of 10 ms, about five
// seconds. Only text that ends in a newline is taken, and that newline is removed. On a timeout
// the returned words match no expected value, so the comparison fails and shows why.
std::string ReadWhenPresent(const std::string& path) {
    for (int i = 0; i < 500; ++i) {
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!text.empty() && text.back() == '\n') return text.substr(0, text.size() - 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "(nothing written)";
}

class GameStartProcess : public ::testing::Test {
protected:
    // The folder override comes first, because the client is looked for in that folder. The script
    // writes to a temporary name and renames it, so a reader sees either no file or a finished
    // one. "$#:$1" records the number of arguments in front of the first.
    void SetUp() override {
        plat::SetGameFolderOverride(root.Path());
        CreateLauncherDocuments();
        // The client stands in as a script that writes down its arguments and folder.
        const std::string script = root.WriteFile(
            "fakeclient", "#!/bin/sh\nprintf '%s\\n' \"$#:$1\" > args.tmp && mv args.tmp args.txt\n"
                          "pwd > cwd.tmp && mv cwd.tmp cwd.txt\n");
        ::chmod(script.c_str(), 0755);
    }
    void TearDown() override {
        DeleteLauncherDocuments();
        plat::SetGameFolderOverride("");
    }
    // The values go into the XML as they are, so a caller must escape them: "KR&amp;x" reaches the
    // launcher as KR&x. An ASSERT in here leaves only this function, and the test that called it
    // runs on.
    void Load(const std::string& runProgram, const std::string& nation, const char* movie) {
        const std::string settings =
            "<LaunCherSettingTable><Constant RunProgram=\"" + runProgram + "\" NationCode=\"" + nation +
            "\"/><CheckDownFlag Type=\"web\"/><SelectServer PatchSrvName=\"P\" LoginSrvName=\"L\"/></LaunCherSettingTable>";
        ASSERT_TRUE(g_launcherSettingDoc->LoadSettingsDocument(root.WriteFile("LauncherSettingTable.xml", settings),
                                                               kLauncherSettingRoot));
        ASSERT_TRUE(g_launcherInterfaceDoc->LoadSettingsDocument(
            root.WriteFile("LauncherInterfaceTable.xml",
                           std::string("<LauncherInterface><ShowMovie>") + movie + "</ShowMovie></LauncherInterface>"),
            kLauncherInterfaceRoot));
    }
    kit::TempDataRoot root;
};

TEST_F(GameStartProcess, TheClientGetsOneArgumentAndTheProgramFolder) {
    Load("fakeclient", "KR", "1");
    // The second parameter is a set of bits, yet the client receives only 0 or 1: 0x1000 arrives
    // as 1.
    ASSERT_TRUE(LaunchGameClient("http://login.example/", 0x1000));
    EXPECT_EQ(ReadWhenPresent(root.Path() + "/args.txt"), "1:http://login.example/&1&KR&w");
    char real[PATH_MAX];
    // The script's pwd may print the folder with symbolic links resolved, so the expected path is
    // resolved as well.
    ASSERT_NE(::realpath(root.Path().c_str(), real), nullptr);
    EXPECT_EQ(ReadWhenPresent(root.Path() + "/cwd.txt"), real);
}

TEST_F(GameStartProcess, NothingStartsFromUnusableSettings) {
    struct Case {
        const char* runProgram;
        const char* nation;
        const char* address;
    } cases[] = {
        {"missingclient", "KR", "http://a/"},    // no such program
        {"../fakeclient", "KR", "http://a/"},    // outside the program folder
        {"/bin/true", "KR", "http://a/"},
        {"fakeclient", "KR&amp;x", "http://a/"},  // would add a field
        {"fakeclient", "", "http://a/"},
        {"fakeclient", "KR", "http://a/&0&US"},
    };
    for (const Case& c : cases) {
        Load(c.runProgram, c.nation, "0");
        // Without this check the remaining cases would run against settings that were never
        // loaded.
        if (HasFatalFailure()) return;
        EXPECT_FALSE(LaunchGameClient(c.address, 0)) << c.runProgram << " " << c.nation << " " << c.address;
    }
    // A script started by mistake needs a moment to write its file; looking at once could miss it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(root.Exists("args.txt"));
}

TEST_F(GameStartProcess, StartGameWithoutALoginServerShowsItsText) {
    Load("fakeclient", "KR", "0");
    // Load has just put in an interface table without messages. This second one takes its place
    // and supplies the text the box must show.
    ASSERT_TRUE(g_launcherInterfaceDoc->LoadSettingsDocument(
        root.WriteFile("LauncherInterfaceTable.xml", "<LauncherInterface><ProcessMessageTable><message "
                                                     "name=\"IDS_FAILED_SELECT_LONGIN_SRV\" value=\"Pick a server\"/>"
                                                     "</ProcessMessageTable></LauncherInterface>"),
        kLauncherInterfaceRoot));
    kit::MessageBoxRecorder boxes;
    EXPECT_EQ(StartGameClient(), 0);  // no window, so no login server
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Pick a server");
}

TEST(GameStart, CountsRunningClientsByTheirFileName) {
    kit::TempDataRoot root;
    // The process id makes the name unique, so clients from another test run on the same machine
    // are not counted.
    const std::string name = "kvclient" + std::to_string(::getpid());
    const std::string program = root.Path() + "/" + name;
    {
        // The inner block closes the copy before it is started. Linux refuses to execute a file
        // that is still open for writing.
        std::ifstream in("/bin/sleep", std::ios::binary);
        std::ofstream out(program, std::ios::binary);
        out << in.rdbuf();
    }
    ::chmod(program.c_str(), 0755);
    EXPECT_EQ(CountRunningProcesses(name.c_str()), 0);
    std::vector<pid_t> pids;
    for (int i = 0; i < 3; ++i) {
        pid_t pid = 0;
        // The copy of sleep ends by itself after 30 seconds, so children do not stay for long if
        // an assertion leaves the test before they are killed. argv needs writable characters,
        // hence the array.
        char seconds[] = "30";
        char* argv[] = {const_cast<char*>(program.c_str()), seconds, nullptr};
        ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
        pids.push_back(pid);
    }
    EXPECT_EQ(CountRunningProcesses(name.c_str()), 3);
    // A name one character shorter must not match, so comparing only the beginning would be wrong.
    EXPECT_EQ(CountRunningProcesses(name.substr(0, name.size() - 1).c_str()), 0);  // exact names only
    EXPECT_EQ(CountRunningProcesses(""), 0);
    EXPECT_EQ(CountRunningProcesses(nullptr), 0);
    // Each child is waited for after the kill; until then it stays in the process table as a
    // zombie and could still be counted.
    for (pid_t pid : pids) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(CountRunningProcesses(name.c_str()), 0);
}

// The window's creation finds the client running: it asks before starting another, stops at three,
// and never patches while one runs.
class ClientInUse : public ::testing::Test {
protected:
    // Both overrides must be in place before a window is created, since it reads its two tables
    // while it is constructed. The client's name holds the process id, so only processes started
    // by this test count as running.
    void SetUp() override {
        plat::SetGameFolderOverride(root.Path());
        plat::SetUserDirsOverride(root.UserDataDir(), root.UserConfigDir());
        name = "kvinuse" + std::to_string(::getpid());
        root.WriteFile("LauncherSettingTable.xml",
                       "<LaunCherSettingTable><Constant RunProgram=\"" + name + "\" NationCode=\"KR\" "
                       "IsAutoPatchDown=\"0\"/><CheckDownFlag Type=\"web\"/><SelectServer PatchSrvName=\"P\" "
                       "LoginSrvName=\"L\"/><PatchServers><PatchServer Name=\"P\" Address=\"127.0.0.1\" "
                       "RemotePath=\"/p\" Port=\"1\"/></PatchServers></LaunCherSettingTable>");
        root.WriteFile("LauncherInterfaceTable.xml",
                       "<LauncherInterface><LoginServers><LoginServer Name=\"L\" Address=\"http://login.example/\"/>"
                       "</LoginServers><ProcessMessageTable>"
                       "<message name=\"IDS_KAVELEXECUTE_DUPEXE\" value=\"Start another?\"/>"
                       "<message name=\"IDS_KAVELEXECUTE_DUPEXE_LIMIT\" value=\"Three run already\"/>"
                       "<message name=\"IDS_FAILEDRUN\" value=\"Could not start\"/>"
                       "</ProcessMessageTable></LauncherInterface>");
    }
    // The window goes first, while the folders it was set up with still apply. The clients are
    // then killed and reaped, so the next test starts with none running.
    void TearDown() override {
        window.reset();
        for (pid_t pid : pids) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        plat::SetGameFolderOverride("");
        plat::SetUserDirsOverride("", "");
    }
    void InstallClient() {
        const std::string program = root.Path() + "/" + name;
        std::ifstream in("/bin/sleep", std::ios::binary);
        std::ofstream out(program, std::ios::binary);
        out << in.rdbuf();
        // The copy has to be flushed and closed before RunClients starts it.
        out.close();
        ::chmod(program.c_str(), 0755);
    }
    // The ids are added to those of earlier calls, so RunClients(2) followed by RunClients(1)
    // leaves three running, and TearDown ends them all.
    void RunClients(int count) {
        const std::string program = root.Path() + "/" + name;
        for (int i = 0; i < count; ++i) {
            pid_t pid = 0;
            char seconds[] = "30";
            char* argv[] = {const_cast<char*>(program.c_str()), seconds, nullptr};
            ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
            pids.push_back(pid);
        }
    }
    // True means that the matter was settled with the user and the window should not open; false
    // lets it open. The window is kept in the fixture so that a test can ask it again.
    bool Start() {
        window = std::make_unique<CDownloadDlg>();
        EXPECT_FALSE(window->ConstructFailed());
        return window->StartClientWhenInUse();
    }
    kit::TempDataRoot root;
    kit::MessageBoxRecorder boxes;
    std::string name;
    std::vector<pid_t> pids;
    std::unique_ptr<CDownloadDlg> window;
};

TEST_F(ClientInUse, AClientNotRunningLetsTheWindowOpen) {
    InstallClient();
    EXPECT_FALSE(Start());
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ClientInUse, RunningClientsAreCountedBeforeAsking) {
    InstallClient();
    RunClients(2);
    // The box is answered inside Start, so the answer must be queued beforehand.
    boxes.QueueAnswer(plat::IDNO);
    // Answering No starts nothing, but the result is still true: with a client running, the window
    // must not go on to patch.
    EXPECT_TRUE(Start());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Start another?");
    EXPECT_EQ(boxes.Boxes()[0].type, unsigned(plat::MB_YESNO));

    RunClients(1);
    // At three the limit is only announced, with no question, so no answer is queued. The count
    // below confirms that no fourth client was started.
    EXPECT_TRUE(window->StartClientWhenInUse());
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text, "Three run already");
    EXPECT_EQ(CountRunningProcesses(name.c_str()), 3);
}

// InstallClient is not called, so there is neither a program file nor a process. The question is
// asked all the same, and the Yes leads to a start that fails and is reported in a second box.
TEST_F(ClientInUse, AMissingClientEndsInTheStartFailure) {
    boxes.QueueAnswer(plat::IDYES);
    EXPECT_TRUE(Start());
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Start another?");
    EXPECT_EQ(boxes.Boxes()[1].text, "Could not start");
}

}  // namespace
