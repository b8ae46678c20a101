#include "Launcher/DownloadDlg.h"

#include "Launcher/Common/Standard/MCString.h"
#include "Launcher/LauncherSettings.h"
#include "Launcher/Patch/MCHTTPHelper.h"
#include "Launcher/Patch/MCINILoader.h"
#include "Launcher/Patch/PatchFormats.h"
#include "Launcher/Patch/LauncherTamFileSystem.h"

#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/SkinWindow.h"
#include "platform/Random.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// The word appended to the selected login server's address.
const char* const kAuthPathWord = "KavelAuth";
// The dialog template's client size (187 x 86 dialog units of the 8-point shell font).
constexpr int kTemplateWidth = 187 * 3 / 2;
constexpr int kTemplateHeight = 86 * 13 / 8;
// Longest command line the launch arguments are read from.
constexpr size_t kCommandLineLimit = 1023;

std::atomic<CDownloadDlg*> g_downloadDlg{nullptr};

// The process's arguments after the program's own path.
std::vector<std::string> ProcessArguments() {
    std::vector<std::string> args;
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile("/proc/self/cmdline", bytes, 1 << 20)) return args;
    std::string current;
    bool first = true;
    for (uint8_t b : bytes) {
        if (b != 0) {
            current.push_back(char(b));
            continue;
        }
        if (!first) args.push_back(current);
        first = false;
        current.clear();
    }
    return args;
}

// A nation word becomes part of a file name: letters, digits, '_' and '-' only.
bool IsNationWord(const std::string& word) {
    if (word.empty() || word.size() > 32) return false;
    for (unsigned char c : word)
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    return true;
}

}  // namespace

CDownloadDlg* GetDownloadDlg() { return g_downloadDlg.load(); }

// ---- CWorkerThread, CAutoResetEvent ----

std::shared_ptr<CWorkerThread> CWorkerThread::Start(Routine routine, void* argument) {
    std::shared_ptr<CWorkerThread> worker(new CWorkerThread);
    try {
        worker->m_thread = std::thread([worker, routine, argument] {
            const unsigned code = routine(argument);
            std::lock_guard<std::mutex> lock(worker->m_mutex);
            worker->m_exitCode = code;
            worker->m_done = true;
            worker->m_cv.notify_all();
        });
    } catch (...) {
        return nullptr;
    }
    return worker;
}

CWorkerThread::~CWorkerThread() {
    // The last owner may be the thread itself.
    if (m_thread.joinable()) m_thread.detach();
}

bool CWorkerThread::Wait(uint32_t milliseconds, CSkinDialog* pumping) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Short slices: a worker blocked in a message to the window is served in between.
            m_cv.wait_for(lock, std::chrono::milliseconds(5), [this] { return m_done.load(); });
            if (m_done.load()) break;
        }
        if (pumping && pumping->OnWindowThread()) pumping->ProcessSentMessages();
        if (std::chrono::steady_clock::now() >= deadline) return false;
    }
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
    return true;
}

void CWorkerThread::Abandon() {
    if (m_thread.joinable()) m_thread.detach();
}

void CAutoResetEvent::Set() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_signalled = true;
    m_cv.notify_one();
}

bool CAutoResetEvent::Wait(uint32_t milliseconds) {
    std::unique_lock<std::mutex> lock(m_mutex);
    auto ready = [this] { return m_signalled; };
    if (milliseconds == kInfinite) m_cv.wait(lock, ready);
    else if (!m_cv.wait_for(lock, std::chrono::milliseconds(milliseconds), ready)) return false;
    m_signalled = false;
    return true;
}

// ---- construction ----

CDownloadDlg::CDownloadDlg() : CSkinDialog(IDD_DOWNLOAD_DIALOG, nullptr, kTemplateWidth, kTemplateHeight, true) {
    g_downloadDlg = this;
    // 1. Program folder: where the host program and the launcher's files are.
    m_constructFailed = 1;
    m_connected = 0;
    m_programFolder = plat::GameFolder();
    if (m_programFolder.empty() || m_programFolder.back() != '/') m_programFolder += '/';

    // 2. The documents.
    CreateLauncherDocuments();
    m_nextCommandId = 51000;
    m_interfaceFile = kLauncherInterfaceFile;

    // 3. The developer file is optional.
    g_launcherDevDoc->LoadSettingsDocument(m_programFolder + kLauncherDevFile, kLauncherDevRoot);

    // 4, 5. Launch arguments: the process's own, or the developer's.
    ReadCommandLineArguments();
    std::string argCmd;
    if (IsDevPresent() && GetDevArgCmd(argCmd) && !argCmd.empty()) ParseLaunchArguments(argCmd);

    // 6. The developer's start page.
    std::string fakePage, fakeAddress;
    if (IsDevPresent() && GetCurrentFakePage(fakePage) && FindFakePage(fakePage, fakeAddress) &&
        !plat::OpenWebPage(fakeAddress)) {
        LauncherMessageBox("해당웹페이지를 띄울수가 없습니다.\n(" + fakeAddress +
                           ")\n주소 확인해주세요\n제일처음문자에 공백문자등등 들어가있는지");
    }

    // 7. Settings.
    const std::string settingPath = m_programFolder + kLauncherSettingFile;
    if (!g_launcherSettingDoc->LoadSettingsDocument(settingPath, kLauncherSettingRoot)) {
        LauncherMessageBox("Failed Load!! " + settingPath + " ");
        return;
    }
    // 8. A web launcher runs only from the web.
    if (GetLoaderRunType() == 0 && (m_launchFlags & kLaunchFlagWeb) == 0) {
        LauncherMessageBox("Don't Excute Loader.exe WebLauncher Only!!");
        return;
    }
    // 9. The interface table.
    const std::string interfacePath = m_programFolder + m_interfaceFile;
    if (!g_launcherInterfaceDoc->LoadSettingsDocument(interfacePath, kLauncherInterfaceRoot)) {
        LauncherMessageBox("Failed Load!! " + interfacePath + " ");
        return;
    }
    // 10, 11. The selected login server.
    if (!GetLoginSrvName(m_loginName)) {
        LauncherMessageBox(Text("IDS_INVALID_SELECT_LOGIN_SRV_NAME") + " ");
        return;
    }
    if (!FindLoginServer(m_loginName, m_loginAddress)) {
        m_loginAddress.clear();
        if (GetAutoPatchDown()) {
            LauncherMessageBox(Text("IDS_CANT_FIND_SELECT_LOGIN_SRV") + " LoginSrvName=" + m_loginName);
            return;
        }
    }
    // 12.
    m_authUrl = m_loginAddress + kAuthPathWord;
    // 13. The local version and the patch server.
    MCINILoader* versions = GetVersionStore();
    if (versions) versions->SetProgramFolder(m_programFolder);
    const bool patchServerKnown = versions && versions->Init([](std::string& address, std::string& remotePath, int& port) {
        std::string name;
        return GetPatchSrvName(name) && FindPatchServer(name, address, remotePath, port);
    });
    if (!patchServerKnown) {
        LauncherMessageBox(Text("IDS_INVALID_PATCH_URL"));
        return;
    }
    // 14.
    std::string icon;
    CSkinBitmap iconImage;
    if (GetWindowIcon(icon) && iconImage.LoadFromFile(m_programFolder + icon)) {
        m_hIcon = iconImage.Pixels();
        m_iconWidth = iconImage.Width();
        m_iconHeight = iconImage.Height();
    }
    m_packageMode = 0;
    m_compactProgress.reset();
    m_constructFailed = 0;
}

CDownloadDlg::~CDownloadDlg() {
    StopWorker();
    m_compactProgress.reset();
    DestroyLinkButtons();
    DeleteLauncherDocuments();
    CDownloadDlg* self = this;
    g_downloadDlg.compare_exchange_strong(self, nullptr);
}

void CDownloadDlg::ReadCommandLineArguments() {
    // The arguments as one line; what stands before the first "/" is not an argument.
    std::string line;
    for (const std::string& a : ProcessArguments()) {
        if (!line.empty()) line += ' ';
        line += a;
    }
    if (line.size() > kCommandLineLimit) line.resize(kCommandLineLimit);
    const size_t slash = line.find('/');
    std::string joined;
    if (slash != std::string::npos)
        for (const std::string& piece : mcstr::SplitSkippingEmpty(line.substr(slash), '/')) joined += "/" + piece;
    ParseLaunchArguments(joined);
}

void CDownloadDlg::ParseLaunchArguments(const std::string& text) {
    m_launchFlags = 0;
    if (text.empty()) return;
    const std::vector<std::string> pieces = mcstr::SplitSkippingEmpty(text, '/');
    if (pieces.empty() || pieces[0] != "w") return;
    m_launchFlags |= kLaunchFlagWeb;
    // Without a usable nation word the common interface table stays.
    if (pieces.size() >= 2) {
        std::string nation = pieces[1];
        while (!nation.empty() && (nation.back() == ' ' || nation.back() == '\t')) nation.pop_back();
        if (IsNationWord(nation)) m_interfaceFile = "LauncherInterfaceTable_" + nation + ".xml";
    }
}

std::string CDownloadDlg::Text(const char* key) { return GetTextOrEmpty(key); }

std::string CDownloadDlg::SkinPath(const std::string& image) const {
    std::string folder;
    if (!GetBaseSkinFolder(folder)) folder.clear();
    return m_programFolder + folder + image;
}

// ---- for the other parts ----

std::string CDownloadDlg::GetLoginAddress() const { return m_loginAddress; }

bool CDownloadDlg::IsPatching() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_patching == 1;
}

void CDownloadDlg::SetPatching(int patching) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_patching = patching;
}

void CDownloadDlg::SetStatusText(const std::string& text) {
    std::lock_guard<std::recursive_mutex> lock(UiLock());
    // Hidden and shown again, so the transparent text is painted afresh over the skin.
    m_status.ShowWindow(false);
    m_status.SetWindowText(text);
    m_status.ShowWindow(true);
}

intptr_t CDownloadDlg::SendTransferMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return SendMessage(message, wParam, lParam);
}

// ---- window ----

int CDownloadDlg::OnCreate() {
    if (m_constructFailed == 1) return -1;
    // A client already running is started once more directly; the launcher does not open then.
    if (StartClientWhenInUse()) return -1;
    return 0;
}

bool CDownloadDlg::OnInitDialog() {
    if (m_constructFailed) return true;
    // The template's controls; the skin places them.
    m_btnExit.Create(this, IDC_BTN_EXIT, {10, 10, 60, 20}, "종료");
    m_btnFullCheck.Create(this, IDC_BTN_FULLCHECK, {80, 10, 60, 20}, "풀체크");
    m_btnGameStart.Create(this, IDC_BTN_GAMESTART, {150, 10, 60, 20}, "게임실행");
    m_progressFile.Create(this, IDC_PROGRESS_FILE, {10, 40, 200, 10});
    m_progressMain.Create(this, IDC_PROGRESS_MAIN, {10, 55, 200, 10});
    // The page control (a web view where one can be made; elsewhere the skin shows through).
    m_browser.Create(this, IDC_WEB_BROWSER, {10, 70, 200, 50});
    m_status.Create(this, IDC_STATUS_TEXT, {10, 125, 200, 12});
    m_scroll.Create(this, IDC_SCROLL, {270, 0, 10, 130}, "", false);
    m_scroll.EnableWindow(false);

    // 1.
    SetIcon(m_hIcon, m_iconWidth, m_iconHeight);
    // 2.
    CreateWebLinkButtons();
    CreateLoginSelectButtons();
    RefreshLoginSelectButtons();
    // 3.
    std::string title;
    if (GetWindowTitle(title)) SetWindowText(title);
    // 4.
    InitSkin();
    // 5.
    std::string address;
    if (GetMainWebAddress(address)) m_browser.Navigate(address);
    // 6.
    SetStatusText(Text("IDS_WAIT"));
    // 7. The worker, once the window is on the screen: its first boxes (the patch server cannot be
    // reached, patching is not possible now) come over the window, not under it, where nobody saw
    // them and the window stood still.
    PostMessage(WM_START_PATCHING, 0, 0);
    return true;
}

void CDownloadDlg::InitSkin() {
    // a. Background.
    std::string back;
    if (!GetBackSkin(back) || !SetBackgroundFromFile(SkinPath(back))) LauncherMessageBox("Failed Load BackSkin");
    // b. One colour see-through.
    uint32_t colour = 0;
    if (GetTransMode() && GetTransColor(colour)) EnableColorKey(colour);
    // c.
    SetTransparentStatics(true);
    SetDragByBackground(true);
    // d. The fixed buttons.
    const struct {
        const char* name;
        CBmpButton* button;
    } buttons[] = {{"FullCheck", &m_btnFullCheck}, {"Exit", &m_btnExit}, {"GameStart", &m_btnGameStart}};
    for (const auto& b : buttons) {
        LauncherStaticButton record;
        if (!FindStaticButton(b.name, record)) {
            LauncherMessageBox(std::string("Button Data Failed!! StaticButtonName = ") + b.name + " ");
            continue;
        }
        LoadButtonImages(*b.button, record.normal, record.click, record.hover, record.disable);
        b.button->MoveTo(record.x, record.y);
    }
    // e. The page area.
    LauncherRect web;
    if (GetMainWebRect(web)) m_browser.MoveWindow(web.x, web.y, web.width, web.height);
    // f. The bars.
    const struct {
        const char* name;
        CSkinProgress* bar;
    } bars[] = {{"Main", &m_progressMain}, {"FileDown", &m_progressFile}};
    for (const auto& b : bars) {
        LauncherProgress record;
        if (!FindProgress(b.name, record)) {
            LauncherMessageBox(std::string("ProgessData Data Failed!! ") + b.name);
            continue;
        }
        b.bar->SetBackgroundImage(SkinPath(record.mask));
        b.bar->SetFillImage(SkinPath(record.bar));
        b.bar->MoveTo(record.x, record.y);
        b.bar->SetPos(0);
        b.bar->SetRange(0, 100);
    }
    // g. Status line.
    LauncherRect status;
    if (GetStatusRect(status)) m_status.MoveWindow(status.x, status.y, status.width, status.height);
    // h.
    m_btnGameStart.EnableWindow(false);
    m_btnFullCheck.EnableWindow(false);
    CenterWindow();
}

void CDownloadDlg::LoadButtonImages(CBmpButton& button, const std::string& normal, const std::string& click,
                                    const std::string& hover, const std::string& disable) {
    button.LoadImages(SkinPath(normal), SkinPath(click), SkinPath(hover), SkinPath(disable));
}

void CDownloadDlg::CreateWebLinkButtons() {
    std::map<std::string, LauncherLinkButton> entries;
    CollectWebLinkButtons(entries);
    for (const auto& [name, entry] : entries) {
        if (!entry.shown) continue;
        auto button = std::make_unique<CBmpButton>();
        if (!button->Create(this, m_nextCommandId, {entry.x, entry.y, 0, 0}, entry.name)) {
            LauncherMessageBox("Failed Create WebLinkButton!!");
            continue;
        }
        LoadButtonImages(*button, entry.normal, entry.click, entry.hover, entry.disable);
        button->MoveTo(entry.x, entry.y);
        LinkButtonRecord record;
        record.kind = 0;
        record.name = entry.name;
        record.linkName = entry.link;
        record.button = std::move(button);
        m_linkButtons[m_nextCommandId++] = std::move(record);
    }
}

void CDownloadDlg::CreateLoginSelectButtons() {
    std::map<std::string, LauncherLinkButton> entries;
    CollectLoginSelectButtons(entries);
    for (const auto& [name, entry] : entries) {
        if (!entry.shown) continue;
        auto button = std::make_unique<CBmpButton>();
        if (!button->Create(this, m_nextCommandId, {entry.x, entry.y, 0, 0}, entry.name)) {
            LauncherMessageBox("Failed Create LoginSelectButton!!");
            continue;
        }
        LoadButtonImages(*button, entry.normal, entry.click, entry.hover, entry.disable);
        button->MoveTo(entry.x, entry.y);
        LinkButtonRecord record;
        record.kind = 1;
        record.name = entry.name;
        record.linkName = entry.link;
        record.button = std::move(button);
        m_linkButtons[m_nextCommandId++] = std::move(record);
    }
}

void CDownloadDlg::RefreshLoginSelectButtons() {
    for (auto& [id, record] : m_linkButtons) {
        if (record.kind != 1 || !record.button) continue;
        if (record.linkName == m_loginName) {
            record.button->EnableWindow(false);
        } else {
            record.button->EnableWindow(true);
            record.button->ResetHover();
        }
    }
}

void CDownloadDlg::DestroyLinkButtons() {
    for (auto& [id, record] : m_linkButtons)
        if (record.button) record.button->DestroyWindow();
    m_linkButtons.clear();
}

void CDownloadDlg::OnLinkCommand(int id) {
    auto it = m_linkButtons.find(id);
    if (it == m_linkButtons.end()) return;
    const LinkButtonRecord& record = it->second;
    LauncherLinkButton entry;
    if (record.kind == 0) {
        std::string address;
        // Failures are silent: the page simply does not open.
        if (FindWebLinkButton(record.name, entry) && FindLinkPage(entry.link, address)) plat::OpenWebPage(address);
        return;
    }
    std::string address;
    if (!FindLoginSelectButton(record.name, entry) || !FindLoginServer(entry.link, address)) return;
    m_loginAddress = address;
    m_loginName = entry.link;
    SelectLoginServer(entry.link);
    RefreshLoginSelectButtons();
}

bool CDownloadDlg::OnCommand(uint32_t id) {
    if (int(id) >= 51000 && int(id) <= m_nextCommandId) {
        OnLinkCommand(int(id));
        return CSkinDialog::OnCommand(id);
    }
    switch (id) {
    case IDC_BTN_EXIT: OnExit(); return true;
    case IDC_BTN_FULLCHECK: OnFullCheck(); return true;
    case IDC_BTN_GAMESTART: OnGameStart(); return true;
    default: return CSkinDialog::OnCommand(id);
    }
}

bool CDownloadDlg::PreTranslateMessage(plat::WindowMessage& msg) {
    switch (msg.message) {
    case plat::WM_KEYDOWN:
        if (msg.wParam == plat::VK_RETURN) {
            if (m_btnGameStart.IsWindowEnabled()) OnGameStart();
            return true;
        }
        if (msg.wParam == plat::VK_ESCAPE) {
            OnExit();
            return true;
        }
        return false;
    // No context menu and no double clicks.
    case plat::WM_RBUTTONDOWN:
    case plat::WM_RBUTTONDBLCLK:
    case plat::WM_LBUTTONDBLCLK:
    case plat::WM_MBUTTONDBLCLK: return true;
    default: return false;
    }
}

intptr_t CDownloadDlg::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case WM_DOWNLOAD_FAILED: return OnDownloadFailed(wParam, lParam);
    case WM_PATCH_NOTIFY: return OnPatchNotify(wParam, lParam);
    case WM_START_PATCHING:
        if (!m_hWorker) m_hWorker = CWorkerThread::Start(&PatchWorkerThread, this);
        return 0;
    case WM_WAIT_CURSOR:
        plat::SkinWindow::SetBusyCursor(wParam != 0);
        return 0;
    default: return CSkinDialog::WindowProc(message, wParam, lParam);
    }
}

// ---- buttons ----

void CDownloadDlg::StopWorker() {
    std::shared_ptr<CWorkerThread> worker = std::move(m_hWorker);
    m_hWorker.reset();
    if (!worker) return;
    // A thread cannot be ended safely from outside: one that has not ended within the second is
    // left to finish alone (what it sends the window from now on finds no window).
    if (!worker->Wait(1000, this)) worker->Abandon();
}

patchgate::TamCompactProgress* CDownloadDlg::ReplaceCompactProgress(
    std::unique_ptr<patchgate::TamCompactProgress> record) {
    patchgate::TamCompactProgress* result = record.get();
    RunOnWindowThread([this, &record] { m_compactProgress = std::move(record); });
    return result;
}

void CDownloadDlg::OnExit() {
    StopWorker();
    if (MCHTTPHelper* engine = GetPatchEngine()) engine->Close();
    EndDialog(IDCANCEL_RESULT);
}

void CDownloadDlg::OnFullCheck() {
    if (IsPatching()) {
        // The step's own text does not exist; the player is told that patching runs.
        LauncherMessageBox(Text("IDS_FAILEDRUN_DOING_PATICH"));
        return;
    }
    m_step = 3;
    RunFullCheck();
}

void CDownloadDlg::OnGameStart() {
    if (IsPatching()) {
        LauncherMessageBox(Text("IDS_FAILEDRUN_DOING_PATICH"));
        return;
    }
    if ((IsDevPresent() && !GetDevPatchDownFlag()) || GetAutoPatchDown()) {
        SaveSettingsIfDirty(m_programFolder + kLauncherSettingFile);
        EndDialog(IDOK_RESULT);
        return;
    }
    // Patching only on request: patch now, then the button starts the game.
    std::string address;
    if (!FindLoginServer(m_loginName, address)) {
        LauncherMessageBox(Text("IDS_CANT_FIND_SELECT_LOGIN_SRV") + " LoginSrvName=" + m_loginName);
        return;
    }
    m_loginAddress = address;
    m_authUrl = address + kAuthPathWord;
    RestartPatch();
}

void CDownloadDlg::RestartPatch() {
    m_btnGameStart.EnableWindow(false);
    m_btnFullCheck.EnableWindow(false);
    m_progressMain.SetPos(0);
    m_progressFile.SetPos(0);
    StopWorker();
    SetAutoPatchDown(1);
    m_hWorker = CWorkerThread::Start(&PatchWorkerThread, this);
}

// ---- messages ----

intptr_t CDownloadDlg::OnDownloadFailed(uintptr_t wParam, intptr_t lParam) {
    (void)lParam;
    if (wParam != 0) return 0;
    LauncherMessageBox(Text("IDS_FAILEDDOWNLOAD_3") + "\n");
    // The engine's thread sent this and waits for the answer: the exit, which ends that thread, comes
    // once the answer is out (ended from here, the window waited for the thread and the thread for the
    // window, and the launcher stood still after the box's OK).
    PostMessage(plat::WM_COMMAND, IDC_BTN_EXIT, 0);
    return 0;
}

void CDownloadDlg::StartAnimationTimer() {
    m_timerId = SetTimer(1, 50);
    m_fakeProgress = 0;
}

intptr_t CDownloadDlg::OnPatchNotify(uintptr_t code, intptr_t lParam) {
    const auto text = [lParam] { return std::string(lParam ? reinterpret_cast<const char*>(lParam) : ""); };
    switch (code) {
    case kNotifyFileRunStart: m_progressMain.SetRange(0, int(m_downloadTotal)); break;
    case kNotifyFileStart:
    case kNotifyPackageDownload:
        SetStatusText(Text("IDS_FILE_COPYING") + " : " + text());
        m_progressFile.SetPos(0);
        break;
    case kNotifyFilePlacing:
    case 9:
        SetStatusText(Text("IDS_FILE_PACKING"));
        m_progressFile.SetRange(0, 100);
        StartAnimationTimer();
        break;
    case kNotifyFilePlaced:
    case 10:
    case kNotifyPackageApplied:
        KillTimer(m_timerId);
        m_progressFile.SetPos(m_progressFile.GetUpper());
        break;
    case kNotifyFileRunDone:
    case kNotifyManualRunDone:
        SetStatusText(Text("IDS_COPY_SUCCESS"));
        m_progressMain.SetPos(m_progressMain.GetUpper());
        m_btnGameStart.EnableWindow(true);
        m_btnFullCheck.EnableWindow(true);
        m_btnGameStart.SetFocus();
        break;
    case kNotifyPackStep:
        if (lParam == 0) {
            SetStatusText(Text("IDS_FILE_FULLPACKING"));
            m_progressMain.SetRange(0, 100);
            if (m_compactProgress) {
                m_progressFile.SetRange(m_compactProgress->GetStage(), m_compactProgress->GetTotal());
                m_progressFile.SetPos(m_compactProgress->GetCurrent());
            } else {
                m_progressFile.SetRange(0, 100);
                m_progressFile.SetPos(0);
            }
            StartAnimationTimer();
        } else {
            // {archive count, total wasted bytes, archives done, wasted bytes done}, the window's to free.
            const int* counts = reinterpret_cast<const int*>(lParam);
            char line[64];
            std::snprintf(line, sizeof line, " ( %d / %d ) ", counts[2], counts[0]);
            SetStatusText(Text("IDS_FILE_FULLPACKING") + line);
            m_progressMain.SetRange(0, counts[1]);
            m_progressMain.SetPos(counts[3]);
            delete[] counts;
        }
        break;
    case kNotifyPackStepDone:
        KillTimer(m_timerId);
        SetStatusText(Text("IDS_FILE_FULLPACKING_END"));
        m_progressFile.SetPos(m_progressFile.GetUpper());
        m_progressMain.SetPos(m_progressMain.GetUpper());
        break;
    case kNotifyManualRunStart: m_progressMain.SetRange(0, int(m_manualTotal)); break;
    case kNotifyPackageEntry:
        SetStatusText(Text("IDS_FILE_UNPACKING") + " : " + text());
        m_progressFile.SetPos(0);
        break;
    case kNotifyPackageApplyStart:
        SetStatusText(Text("IDS_FILE_UNPACKING"));
        m_progressFile.SetRange(0, 100);
        StartAnimationTimer();
        break;
    case kNotifyPackageDone:
        if (lParam) {
            const uint32_t version = *reinterpret_cast<const uint32_t*>(lParam);
            MCINILoader* versions = GetVersionStore();
            if (versions && version >= versions->GetVersion()) versions->SetVersion(version);
        }
        break;
    default: break;
    }
    return 0;
}

void CDownloadDlg::OnTimer(uintptr_t id) {
    (void)id;
    if (m_compactProgress) {
        m_progressFile.SetRange(m_compactProgress->GetStage(), m_compactProgress->GetTotal());
        m_progressFile.SetPos(m_compactProgress->GetCurrent());
        return;
    }
    if (m_fakeProgress > 100) {
        m_fakeProgress = 0;
        m_progressFile.SetPos(100);
    } else {
        m_fakeProgress += plat::Rand() % 5;
        m_progressFile.SetPos(m_fakeProgress);
    }
}

void CDownloadDlg::OnDestroy() {
    DestroyLinkButtons();
    KillTimer(m_timerId);
    for (CSkinControl* c : std::initializer_list<CSkinControl*>{&m_btnExit, &m_btnFullCheck, &m_btnGameStart,
                                                                 &m_progressMain, &m_progressFile, &m_status,
                                                                 &m_browser, &m_scroll})
        c->DestroyWindow();
}

// ---- restart ----

void CDownloadDlg::RestartLauncher() {
    StopWorker();
    std::string arguments;
    for (const std::string& a : ProcessArguments()) arguments += " " + plat::ShellQuote(a);
    WriteRestartBatch(arguments);
    SendMessage(plat::WM_CLOSE, 0, 0);
}

void CDownloadDlg::WriteRestartBatch(const std::string& arguments) {
    // The script waits until this process has ended, removes itself and starts the host again
    // with the same arguments. Every word is quoted; the script runs under /bin/sh directly.
    const std::string folder = plat::UserDataDir();
    if (!plat::MakeDirectories(folder)) return;
    const std::string script = folder + "/kavel_temp_execute.sh";
    const std::string host = plat::ExecutablePath();
    std::string text = "#!/bin/sh\n";
    text += "while kill -0 " + std::to_string(long(::getpid())) + " 2>/dev/null; do sleep 1; done\n";
    text += "rm -f -- " + plat::ShellQuote(script) + "\n";
    text += "exec " + plat::ShellQuote(host) + arguments + "\n";
    if (plat::WriteScriptFile(script, text)) plat::StartShellScript(script);
}
