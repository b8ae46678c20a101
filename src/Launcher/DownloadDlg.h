#pragma once
// The launcher's one window: a borderless skinned dialog with the web page area, the status line,
// two progress bars, the three fixed buttons and the web-link and login-server buttons of the
// interface table. One global instance lives as long as the library. Closing it with OK means the
// game is to be started.
#include "Launcher/Skin/BmpButton.h"
#include "Launcher/Skin/SkinDialog.h"
#include "Launcher/Skin/SkinProgress.h"
#include "Launcher/Skin/WebBrowser2.h"
#include "Launcher/Common/Transfer/MCTransferOwner.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct MCXMLFile;
struct SManualEntry;
namespace patchgate {
class TamCompactProgress;
}

// Dialog resource and control ids.
enum : int {
    IDD_DOWNLOAD_DIALOG = 8022,
    IDC_BTN_EXIT = 4006,
    IDC_BTN_FULLCHECK = 4012,
    IDC_BTN_GAMESTART = 4019,
    IDC_PROGRESS_FILE = 8006,
    IDC_WEB_BROWSER = 8007,
    IDC_PROGRESS_MAIN = 8008,
    IDC_STATUS_TEXT = 8011,
    IDC_SCROLL = 8013,
};

// Private messages of the window (sent from the worker and the engine's transfer thread): the
// engine's kMsgPatchStopped (WM_USER+1) and kMsgPatchNotify (WM_USER+2) with their codes; and the
// window's own start of the patch worker (WM_USER+3), posted once it is set up; the worker's busy
// cursor (WM_USER+4, wParam 1 on, 0 off), posted so that the worker never waits for it.
enum : uint32_t {
    WM_DOWNLOAD_FAILED = kMsgPatchStopped,
    WM_PATCH_NOTIFY = kMsgPatchNotify,
    WM_START_PATCHING = plat::WM_USER + 3,
    WM_WAIT_CURSOR = plat::WM_USER + 4,
};

// Launch flag of a web launch (arguments beginning with /w).
constexpr uint16_t kLaunchFlagWeb = 0x1000;

// A thread of the window's (the patch worker): its exit code and whether it has ended, so that it
// can be waited for with a time limit.
class CWorkerThread {
public:
    using Routine = unsigned (*)(void* argument);
    // Starts routine(argument); null when the thread cannot be started.
    static std::shared_ptr<CWorkerThread> Start(Routine routine, void* argument);
    ~CWorkerThread();
    bool IsRunning() const { return !m_done.load(); }
    unsigned ExitCode() const { return m_exitCode.load(); }
    // True once the thread has ended, false when the time ran out. While waiting, the calling
    // window keeps handling what other threads send it.
    bool Wait(uint32_t milliseconds, class CSkinDialog* pumping);
    // Lets the thread run on alone: a thread cannot be ended safely from outside.
    void Abandon();

private:
    CWorkerThread() = default;
    std::thread m_thread;
    std::atomic<bool> m_done{false};
    std::atomic<unsigned> m_exitCode{0};
    std::mutex m_mutex;
    std::condition_variable m_cv;
};

// Auto-reset event (set wakes one waiter, which resets it).
class CAutoResetEvent {
public:
    void Set();
    // False when the time ran out; kInfinite waits without a limit.
    static constexpr uint32_t kInfinite = 0xFFFFFFFFu;
    bool Wait(uint32_t milliseconds = kInfinite);

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_signalled = false;
};

// A web-link or login-server button made from the interface table.
struct LinkButtonRecord {
    int kind = 0;  // 0 web link, 1 login server
    std::string name;
    std::string linkName;  // LinkPage or LinkServerName
    std::unique_ptr<CBmpButton> button;
};

class CDownloadDlg : public CSkinDialog, public MCTransferOwner {
public:
    CDownloadDlg();
    ~CDownloadDlg() override;

    // For the worker, the engine callbacks and the game start.
    std::string GetLoginAddress() const;
    bool IsPatching();
    void SetPatching(int patching);
    // Hides the status line, sets its text and shows it again (any thread).
    void SetStatusText(const std::string& text);
    // The busy cursor while the worker's steps run, or the normal one (any thread).
    void SetWaitCursor(bool on);
    bool IsWaitCursorShown() const { return m_waitCursor.load(); }
    // After packages were applied: restart the host program with the same arguments.
    void RestartLauncher();
    // The engine's reports (WM_USER+1 / WM_USER+2) reach the window as sent messages.
    intptr_t SendTransferMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    // Notification entry points (the message handlers; other threads reach them with SendMessage).
    intptr_t OnDownloadFailed(uintptr_t wParam, intptr_t lParam);
    intptr_t OnPatchNotify(uintptr_t code, intptr_t lParam);
    // Exit button, Escape and download failures: stop the worker and the engine, close with Cancel.
    void OnExit();
    void OnGameStart();
    void OnFullCheck();
    void RestartPatch();
    // Waits up to 1000 ms for the worker; a worker still running is left to itself.
    void StopWorker();
    // The pack step's progress record is swapped on the window's thread, whose timer reads it;
    // returns the new record (null clears it).
    patchgate::TamCompactProgress* ReplaceCompactProgress(std::unique_ptr<patchgate::TamCompactProgress> record);

    bool ConstructFailed() const { return m_constructFailed != 0; }
    uint16_t LaunchFlags() const { return m_launchFlags; }
    const std::string& InterfaceFile() const { return m_interfaceFile; }
    const std::string& ProgramFolder() const { return m_programFolder; }
    const std::string& LoginName() const { return m_loginName; }
    const std::string& AuthUrl() const { return m_authUrl; }
    // Launch arguments ("/w/kr"): the web flag and the interface file of the nation.
    void ParseLaunchArguments(const std::string& text);

    // Patch worker steps (defined with the patch worker, run on its thread).
    bool ConnectPatchServer();
    int CheckDownloadPermission();
    int RequestDownFlag();
    bool ReceivePatchList();
    int RunPatchSteps();
    int StartManualPatch();
    int ProcessDeleteList();
    int CheckNewVersion();
    int RunFullCheck();
    // The in-use test of the client and the direct start of a second one (defined with the game
    // start); true when a client runs, which refuses the window's creation.
    bool StartClientWhenInUse();

    // The controls, in the resource's order.
    CBmpButton m_btnExit, m_btnFullCheck, m_btnGameStart;
    CSkinProgress m_progressMain, m_progressFile;
    CSkinStatic m_status;
    CWebBrowser2 m_browser;
    CSkinControl m_scroll;

    std::vector<uint32_t> m_hIcon;  // icon picture (ARGB), empty when none
    int m_iconWidth = 0, m_iconHeight = 0;

    std::atomic<bool> m_waitCursor{false};
    std::mutex m_lock;  // guards m_patching
    int m_patching = 0;
    int m_step = 0;
    std::vector<MCXMLFile> m_fileList;
    std::vector<MCXMLFile> m_downloadList;
    uint32_t m_serverVersion = 0;
    int m_packageMode = 0;
    std::vector<uint32_t> m_versionList;
    std::vector<SManualEntry> m_manualList;
    std::vector<SManualEntry> m_manualSelection;
    uint32_t m_manualMaxVersion = 0;
    uint64_t m_manualTotal = 0, m_manualDone = 0;
    uint64_t m_downloadTotal = 0, m_downloadDone = 0;
    uintptr_t m_timerId = 0;
    int m_fakeProgress = 0;
    std::shared_ptr<CWorkerThread> m_hWorker;
    uint16_t m_launchFlags = 0;
    std::unique_ptr<patchgate::TamCompactProgress> m_compactProgress;
    CAutoResetEvent m_hPatchDone;
    std::string m_programFolder;  // host executable's folder with a trailing "\"
    std::map<int, LinkButtonRecord> m_linkButtons;
    int m_nextCommandId = 51000;
    std::string m_interfaceFile;
    std::string m_authUrl;
    std::string m_loginAddress;
    std::string m_loginName;
    uint8_t m_constructFailed = 1;
    uint8_t m_connected = 0;

protected:
    int OnCreate() override;
    bool OnInitDialog() override;
    void OnTimer(uintptr_t id) override;
    void OnDestroy() override;
    bool OnCommand(uint32_t id) override;
    bool PreTranslateMessage(plat::WindowMessage& msg) override;
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

private:
    void ReadCommandLineArguments();
    void InitSkin();
    void CreateWebLinkButtons();
    void CreateLoginSelectButtons();
    void RefreshLoginSelectButtons();
    void OnLinkCommand(int id);
    void DestroyLinkButtons();
    void LoadButtonImages(CBmpButton& button, const std::string& normal, const std::string& click,
                          const std::string& hover, const std::string& disable);
    std::string SkinPath(const std::string& image) const;
    // "%s" of a key's text (empty when the key is absent).
    static std::string Text(const char* key);
    void WriteRestartBatch(const std::string& arguments);
    void StartAnimationTimer();
};

// The one launcher window of the library: the object constructed last and not yet destroyed (the
// library holds it as a static object; tests make their own). Null when there is none.
CDownloadDlg* GetDownloadDlg();

// The patch worker thread's routine (argument: the window; defined with the patch worker).
unsigned PatchWorkerThread(void* window);
