#include "app/WinMain.h"

#include "Interface/DebugSwitches.h"
#include "Sheet3/DebugSwitches.h"
#include "EngineLib/Src/render/EngineCallbacks.h"
#include "PathFind/NaviMeshRegistry.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/ContentsManager.h"
#include "app/DxDiagInfo.h"
#include "app/GameClientManager.h"
#include "app/KLogLibrary.h"
#include "app/MainWndProc.h"
#include "app/state/NuvorSystem.h"
#include "app/base/BugReport.h"
#include "app/base/ConsoleVariables.h"
#include "item/DebugSwitches.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/SystemError.h"
#include "tables/DebugSwitches.h"
#include "tables/ReservedDef.h"
#include "tables/TextMgr.h"

#include <cstdio>
#include <cstdlib>
#include <new>

void* g_hInstance = nullptr;
plat::WindowHandle g_hMainWnd = nullptr;

namespace {

// Each step on standard error, and in the log with the time since the program started (where the
// start-up's time goes).
void TraceStartupStep(const char* step) {
    std::fprintf(stderr, "[Kavel] step: %s\n", step);
    char line[256];
    std::snprintf(line, sizeof line, "start-up step at %.0f ms: %s\n", plat::MillisecondsSinceProgramStart(), step);
    plat::DebugOutput(line);
}

// The procedure the main window is registered with.
plat::WindowProcedure MainWindowProcedure() { return &MainWndProc; }

bool CVarIsOne(CVariableManagerClass* vars, const char* name) { return vars->GetValue(name) == 1.0; }

}  // namespace

plat::WindowHandle CreateMainWindow(void* instance, const char* title, int width, int height) {
    // Typed characters reach the game as bytes of the nation's code page.
    plat::MainWindow::SetCharCodePage(plat::CodePageForNation(ClientLoginInfo.NationCode));
    return plat::MainWindow::Create(title, width, height, MainWindowProcedure());
}

void LaunchErrorReporter(const std::string& fullDescription) {
    plat::StartProgram(plat::ExecutableFolder() + "\\Error.exe", fullDescription);
}

void ApplyTranslatorsMode(const std::string& currentFolder) {
    if (GetCVarValue("KAVELTRANS_MODE") < 1.0) return;
    const std::string folder = currentFolder + "\\_DevKavel_\\TransWork\\MergeOut";
    if (!plat::DirectoryExists(folder)) return;
    if (plat::ShowMessageBox("You Are Trying TransMode. Continue? (Y/N)", folder, plat::MB_YESNO) != plat::IDYES) return;
    CContentsManager* contents = CContentsManager::GetInstance();
    contents->SetInt("TRANSMODE", 1);
    contents->SetString("TRANSMODEDIR", folder.c_str());
}

namespace {
// The engine reports its failures through the game's bug reporter.
void EngineBugReport(int32_t key, const char* subject, const char* body, const char* dumpPath) {
    SendBugReport(key, subject, body, dumpPath);
}
}  // namespace

int WinMain(int argc, char** argv) {
    // Outside logging library, when installed.
    LoadKLogLibrary(g_hMainWnd);

    const std::string currentFolder = plat::CurrentFolder();
    ClientLoginInfo.TestClient = 0;
    ClientLoginInfo.NationCode = "JP";

    ClientLoginInfo.ClientVersion = plat::FileVersionText();

    const std::string exeFolder = plat::ExecutableFolder();
    // The user folders are known from here on: crash reports can be written.
    InstallCrashHandlers();
    nuvor::EngineCallbacks callbacks = nuvor::GetEngineCallbacks();
    callbacks.bugReport = &EngineBugReport;
    nuvor::SetEngineCallbacks(callbacks);
    // Map pieces load their navigation meshes through the path finder.
    InstallNavMeshCallbacks();
    // The log: the user's data folder, as everything the client writes. Debug prints and developer
    // traces go there, not to the terminal.
    const std::string logPath = plat::UserDataDir() + "/" + plat::kClientLogName;
    const char* toStderr = std::getenv(plat::kDebugToStderrVariable);
    if (!plat::MakeDirectories(plat::UserDataDir()) ||
        !plat::OpenDebugLog(logPath, toStderr && std::string(toStderr) == "1"))
        std::fprintf(stderr, "%s: cannot be written; debug output goes to standard error\n", logPath.c_str());
    BugReporter::SetLogFileName(logPath.c_str());
    BugReporter::Instance().SetLastStep("end setlogfinename");

    BugReporter::Instance().SetLastStep("GetModuleFileName()");
    CTextMgr textMgr((exeFolder + "\\data").c_str());
    ClientLoginInfo.ServerListMode = 0;
    ClientLoginInfo.ShowMovie = 0;

    const char* argument = argc > 1 ? argv[1] : nullptr;
    if (ParseClientCommandLine(argument, ClientLoginInfo, LoginAddressSettings::FromEnvironment()) ==
        CommandLineResult::InvalidNation) {
        plat::ShowMessageBox("Invalid Nation Code!!", "Kavel", plat::MB_OK);
        return 0;
    }
    BugReporter::Instance().SetLastStep("end parse command");

    CVariableManagerClass* vars = new CVariableManagerClass();
    BugReporter::Instance().SetLastStep("CVariableManagerClass create");
    CConfigLoader configLoader;
    const std::string configPath = currentFolder + "\\config.cfg";
    if (!configLoader.LoadConfigFile(configPath.c_str()) && plat::GetLastError() != plat::kErrorFileNotFound)
        plat::ReportFileProblem(plat::ResolvePath(configPath) + ": " + plat::ErrorText(plat::GetLastError()) +
                                "; the default settings are used");
    else if (!configLoader.Problem().empty())
        plat::ReportFileProblem(plat::ResolvePath(configPath) + ": " + configLoader.Problem() +
                                "; the default settings are used");
    // Without an argument the settings may hold one; it is read as the command line would be.
    const char* settingArgument = GetCVarString(kLoginAddressVariable);
    if (!argument && settingArgument && *settingArgument &&
        ParseClientCommandLine(settingArgument, ClientLoginInfo, LoginAddressSettings::FromEnvironment()) ==
            CommandLineResult::InvalidNation) {
        plat::ShowMessageBox("Invalid Nation Code!!", "Kavel", plat::MB_OK);
        return 0;
    }
    // The login address of the command line is checked once the settings are read.
    if (!ClientLoginInfo.LoginAddress.empty()) {
        const std::string why = CheckLoginAddress(ClientLoginInfo.LoginAddress,
                                                  LoginAllowedHosts(LoginAddressSettings::FromEnvironment()));
        if (!why.empty()) {
            plat::ShowMessageBox(("The login address \"" + ClientLoginInfo.LoginAddress + "\" is refused: " + why).c_str(),
                                 "Kavel", plat::MB_OK);
            // Not an orderly end: a script that started the client learns the address was refused.
            return kExitLoginAddressRefused;
        }
    }
    // Any login address but the plain default one (the keyword's too) is a service run, the same
    // rule as the secure login's: developer overlays stay hidden there.
    g_LiveService = ClientLoginInfo.UseSecureLogin;
    g_GameTextDebug = CVarIsOne(vars, "GAME_TEXT_DEBUG");
    if (g_GameTextDebug) textMgr.EnableShowTextIds();
    g_UIFileDebug = CVarIsOne(vars, "UI_FILE_DEBUG");
    g_ItemInfoDebug = CVarIsOne(vars, "ITEM_INFO_DEBUG");
    g_LoginInfoDebug = CVarIsOne(vars, "LOGIN_INFO_DEBUG");
    // Developers follow the start-up and shutdown steps on standard error.
    if (CVarIsOne(vars, "StartupTrace")) BugReporter::SetStepObserver(&TraceStartupStep);

    BugReporter::Instance().SetLastStep("before dxdiaginfo");
    g_pDxDiagInfo = new CDxDiagInfo();
    if (g_pDxDiagInfo->Init() < 0 || g_pDxDiagInfo->GetSystemInfo() < 0) {
        delete g_pDxDiagInfo;
        g_pDxDiagInfo = nullptr;
        plat::ShowMessageBox("DX init Error", "Kavel", plat::MB_OK);
        return 0;
    }
    {
        char info[1024];
        std::snprintf(info, sizeof info, "%s, PhysicalMemory:%s, PageFile:%s, ", g_pDxDiagInfo->OSEnglishLongName.c_str(),
                      g_pDxDiagInfo->PhysicalMemoryText.c_str(), g_pDxDiagInfo->PageFileText.c_str());
        BugReporter::Instance().SetSystemInfo(info);
    }

    g_hMainWnd = CreateMainWindow(g_hInstance, "Kavel", g_ScreenWidth, g_ScreenHeight);

    new NuvorSystemClass();
    BugReporter::Instance().SetLastStep("new nuvorsystem");
    if (CVarIsOne(vars, "TESTCLIENT")) ClientLoginInfo.TestClient = 1;

    ApplyTranslatorsMode(currentFolder);

    if (!CReservedDef::HasInstance()) new CReservedDef((exeFolder + "\\data").c_str());

    GetPerformanceTime();
    GameClientManagerClass* app = nullptr;
    try {
        app = new (std::nothrow) GameClientManagerClass();
        if (!app) {
            if (plat::ShowMessageBox("Reboot your system! (Allocation Fails!-GameClientManagerClass)",
                                     "Kavel Notification!!!", plat::MB_OK) == plat::IDOK)
                plat::ExitProcess(-1);
        } else if (app->IsReady()) {
            app->Run();
        }
    } catch (const NuvorException& error) {
        LaunchErrorReporter(error.GetFullDescription());
    }

    delete app;
    delete g_pDxDiagInfo;
    g_pDxDiagInfo = nullptr;
    delete CReservedDef::GetInstance();
    plat::MainWindow::Destroy();
    g_hMainWnd = nullptr;
    return 0;
}
