#include "app/WinMain.h"

#include "platform/gfx/RecordingDevice.h"

#include "Frame/DocFrameManager.h"
#include "app/state/ClientLoginInfo.h"
#include "app/DxDiagInfo.h"
#include "app/GameClientManager.h"
#include "app/state/NuvorSystem.h"
#include "app/base/BugReport.h"
#include "app/base/ConsoleVariables.h"
#include "platform/DebugOutput.h"
#include "platform/SystemInfo.h"
#include "platform/Window.h"
#include "support/EngineTestKit.h"
#include "support/ItemKit.h"
#include "support/TestKit.h"
#include "tables/DebugSwitches.h"
#include "tables/ReservedDef.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace {

class FixedSystemInfo : public plat::SystemInfoSource {
public:
    bool ok = true;
    bool Read(plat::SystemInformation& out) override {
        if (!ok) return false;
        out.osLongName = "Test OS 1";
        out.physicalMemoryText = "4096MB RAM";
        out.pageFileText = "0MB used, 1024MB available";
        out.physicalMemoryBytes = 4096ull << 20;
        out.displayMemoryTexts = {"256.0 MB"};
        out.majorVersion = 6;
        return true;
    }
};

// Runs WinMain in this process: headless window, scripted clock, the current folder in a temporary
// game folder, boxes recorded.
class StartUp : public testing::Test {
protected:
    void SetUp() override {
        previousSource = plat::SetSystemInfoSource(&sysinfo);
        plat::MainWindow::UseHeadless(true);
        // The headless window has no surface: the client draws on the recording device.
        GameClientStartOptions start;
        start.modulePath = root.Path() + "/KavelClient";  // its data folder is the root's
        kit::WriteShaderFiles(root.Path());
        GameClientManagerClass::SetStartOptions(start);
        char buf[4096];
        oldCwd = getcwd(buf, sizeof buf) ? buf : ".";
        ASSERT_EQ(chdir(root.Path().c_str()), 0);
        ResetPerformanceTimer();
        plat::ClearWindowMessages();
        ClientLoginInfo = CClientLoginInfo{};
        kit::WriteRequiredItemData(root);
        g_QuitRequested = false;
        g_QuitCountdown = 0;
    }
    void TearDown() override {
        (void)!chdir(oldCwd.c_str());
        plat::SetSystemInfoSource(previousSource);
        plat::MainWindow::UseHeadless(false);
        GameClientManagerClass::SetStartOptions({});
        plat::ClearWindowMessages();
        delete CVariableManagerClass::GetInstance();
        delete NuvorSystemClass::GetInstance();
        g_GameTextDebug = false;
        ClientLoginInfo = CClientLoginInfo{};
        plat::CloseDebugLog();
    }
    int Start(const char* argument) {
        std::vector<char*> argv{const_cast<char*>("KavelClient")};
        if (argument) argv.push_back(const_cast<char*>(argument));
        argv.push_back(nullptr);
        return WinMain(int(argv.size() - 1), argv.data());
    }

    kit::TempDataRoot root;
    kit::ScriptedClock clock;
    kit::MessageBoxRecorder boxes;
    FixedSystemInfo sysinfo;
    plat::SystemInfoSource* previousSource = nullptr;
    std::string oldCwd;
};

TEST_F(StartUp, AnotherNationShowsItsBoxAndReturnsBeforeTheConsoleVariables) {
    EXPECT_EQ(Start("http://127.0.0.1/&0&US"), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Invalid Nation Code!!");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Kavel");
    EXPECT_EQ(boxes.Boxes()[0].type, unsigned(plat::MB_OK));
    EXPECT_FALSE(CVariableManagerClass::HasInstance());
    EXPECT_FALSE(plat::MainWindow::Exists());
    EXPECT_EQ(BugReporter::Instance().LastStep, "GetModuleFileName()");
}

TEST_F(StartUp, SystemInformationFailureShowsDxInitError) {
    sysinfo.ok = false;
    EXPECT_EQ(Start("http://127.0.0.1/&0&JP"), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "DX init Error");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Kavel");
    EXPECT_EQ(g_pDxDiagInfo, nullptr);
    EXPECT_FALSE(plat::MainWindow::Exists());
    EXPECT_EQ(BugReporter::Instance().LastStep, "before dxdiaginfo");
}

// A login address outside http(s) or the allowed hosts ends start-up with a box that names it.
TEST_F(StartUp, RefusesALoginAddressOutsideTheAllowedHosts) {
    EXPECT_EQ(Start("file:///etc/passwd&0&JP"), kExitLoginAddressRefused);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("The login address \"file:///etc/passwd\" is refused: ", 0), 0u)
        << boxes.Boxes()[0].text;
    EXPECT_FALSE(plat::MainWindow::Exists());
    delete CVariableManagerClass::GetInstance();

    // The setting in config.cfg names the host; http needs it written with its scheme.
    root.WriteFile("config.cfg", "setvariable LoginAllowedHosts gate.example.com\n");
    EXPECT_EQ(Start("http://gate.example.com/&0&JP"), kExitLoginAddressRefused);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_NE(boxes.Boxes()[1].text.find("over https only"), std::string::npos) << boxes.Boxes()[1].text;
}

// The test's game folder holds none of the window layouts: the one box of a run is the one that
// says the game cannot go on without them (in the platform's box, the box layout being missing too;
// the files are named by the first run of the test program, each line once a process).
bool OnlyTheMissingFilesBox(const kit::MessageBoxRecorder& boxes) {
    if (boxes.Boxes().empty()) return true;
    return boxes.Boxes().size() == 1 &&
           boxes.Boxes()[0].text.rfind("The game cannot go on: a file it needs is missing or damaged.", 0) == 0;
}

void CloseAfterTwoHundredSleeps(kit::ScriptedClock&, void* arg) {
    int& sleeps = *static_cast<int*>(arg);
    if (++sleeps == 200) {
        plat::InputEvent close;
        close.kind = plat::InputEvent::CloseRequested;
        plat::MainWindow::InjectInput(close);
    }
}

TEST_F(StartUp, RunsTheLoopAndTearsDownInOrderWhenTheWindowIsClosed) {
    root.WriteFile("config.cfg",
                   "setvariable GAME_TEXT_DEBUG 1\nsetvariable TESTCLIENT 1\nsetvariable LoginAllowedHosts login.example\n");
    int sleeps = 0;
    clock.onSleep = &CloseAfterTwoHundredSleeps;
    clock.onSleepArg = &sleeps;

    EXPECT_EQ(Start("https://login.example/&1&jp&w&2"), 0);

    EXPECT_TRUE(OnlyTheMissingFilesBox(boxes)) << boxes.Boxes()[0].text;
    // The close is pumped by the frame of the next pass, which then ends the loop; shutdown may sleep
    // more while it waits for the loading threads to stop.
    EXPECT_GE(sleeps, 201);
    EXPECT_EQ(ClientLoginInfo.LoginAddress, "https://login.example");
    EXPECT_EQ(ClientLoginInfo.NationCode, "JP");
    EXPECT_EQ(ClientLoginInfo.ShowMovie, 1);
    EXPECT_EQ(ClientLoginInfo.ServerListMode, 2);
    EXPECT_TRUE(ClientLoginInfo.TokenLogin);
    EXPECT_EQ(ClientLoginInfo.TestClient, 1);
    EXPECT_FALSE(ClientLoginInfo.ClientVersion.empty());
    EXPECT_TRUE(g_GameTextDebug);
    // The bug reporter names the client's log, in the user's data folder, readable by the owner only.
    const std::string logName = BugReporter::GetLogFileName();
    EXPECT_EQ(logName, root.UserDataDir() + "/Kavel.txt");
    plat::DebugOutput("a debug line\n");
    std::ifstream logFile(logName);
    const std::string logText((std::istreambuf_iterator<char>(logFile)), {});
    EXPECT_NE(logText.find("a debug line\n"), std::string::npos) << logText;
    struct stat logStat {};
    ASSERT_EQ(::stat(logName.c_str(), &logStat), 0);
    EXPECT_EQ(logStat.st_mode & 0777, 0600u);
    EXPECT_EQ(BugReporter::Instance().SystemInfo,
              "Test OS 1, PhysicalMemory:4096MB RAM, PageFile:0MB used, 1024MB available, vmem256.0 MB");
    // The teardown stores its steps as start-up does; the last one says it finished.
    EXPECT_EQ(BugReporter::Instance().LastStep, "shutdown: done");

    // Teardown: every object of start-up is gone.
    EXPECT_FALSE(plat::MainWindow::Exists());
    EXPECT_FALSE(GameClientManagerClass::HasInstance());
    EXPECT_FALSE(DocFrameManagerClass2::HasInstance());
    EXPECT_FALSE(NuvorSystemClass::HasInstance());
    EXPECT_FALSE(CVariableManagerClass::HasInstance());
    EXPECT_FALSE(CReservedDef::HasInstance());
    EXPECT_EQ(g_pDxDiagInfo, nullptr);
    EXPECT_EQ(g_hMainWnd, nullptr);
}

TEST_F(StartUp, WithoutAnArgumentTheAddressIsEmpty) {
    int sleeps = 0;
    clock.onSleep = &CloseAfterTwoHundredSleeps;
    clock.onSleepArg = &sleeps;
    EXPECT_EQ(Start(nullptr), 0);
    EXPECT_TRUE(OnlyTheMissingFilesBox(boxes)) << boxes.Boxes()[0].text;
    EXPECT_EQ(ClientLoginInfo.LoginAddress, "");
    EXPECT_FALSE(ClientLoginInfo.TokenLogin);
    EXPECT_FALSE(ClientLoginInfo.UseSecureLogin);
}

TEST_F(StartUp, TranslatorsModeAsksOnlyWhenTheWorkFolderExists) {
    new CVariableManagerClass();
    CVariableManagerClass::GetInstance()->SetVariable("KAVELTRANS_MODE", "2");
    ApplyTranslatorsMode(root.Path());
    EXPECT_TRUE(boxes.Boxes().empty());
    root.WriteFile("_DevKavel_/TransWork/MergeOut/keep", "");
    ApplyTranslatorsMode(root.Path());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "You Are Trying TransMode. Continue? (Y/N)");
    EXPECT_EQ(boxes.Boxes()[0].caption, root.Path() + "\\_DevKavel_\\TransWork\\MergeOut");
    EXPECT_EQ(boxes.Boxes()[0].type, unsigned(plat::MB_YESNO));
}

}  // namespace
