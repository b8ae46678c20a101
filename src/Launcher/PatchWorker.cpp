/*
 * Brings the installation up to date on a worker thread: PatchWorkerThread connects, asks for
 * permission, fetches the single-file list and hands over to RunPatchSteps, which chooses between
 * whole packages, newer files and a full check. Each of these paths fills a list, gives it to the
 * patch engine and signals it; the engine then reports through OnTransferProgress and
 * OnTransferComplete. For changed files the completion sets m_hPatchDone, on which RunPatchSteps
 * waits before it compacts archives and gives the start buttons back. m_packageMode tells both
 * callbacks which counter and which ending apply.
 */
#include "Launcher/PatchWorker.h"

#include "Launcher/Common/Standard/MCString.h"
#include "Launcher/DownloadDlg.h"
#include "Launcher/LauncherSettings.h"
#include "Launcher/Patch/LauncherTamFileSystem.h"
#include "Launcher/Patch/MCFilePatchHelper.h"
#include "Launcher/Patch/MCHTTPHelper.h"
#include "Launcher/Patch/MCINILoader.h"
#include "Launcher/Patch/PatchFormats.h"
#include "Launcher/Skin/DlgMessageBoxEx.h"

#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/SkinWindow.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// The bars take int positions while byte counts have 64 bits. A larger value is pinned at the top
// instead of turning negative: 3,000,000,000 becomes 2,147,483,647.
int ClampToInt(uint64_t value) {
    return value > uint64_t(INT_MAX) ? INT_MAX : int(value);
}

// The program folder without its trailing separator.
std::string LocalFolder(const std::string& programFolder) {
    // The strip loop stops at one character, so a lone "/" stays a valid folder, while
    // "/games/k//" becomes "/games/k". An empty folder comes back empty.
    std::string folder = programFolder;
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

// Sends a pack-step report with its four numbers; the window frees the array. Byte counts that
// would not fit an int are scaled down together, so the bar keeps its proportions.
void SendCompactReport(CDownloadDlg& window, int count, uint64_t total, int done, uint64_t doneBytes) {
    // Each round divides both counts by 1024, which keeps their ratio: a total of 6 GiB
    // (6,442,450,944) fits after one round as 6,291,456.
    while (total > uint64_t(INT_MAX)) {
        total >>= 10;
        doneBytes >>= 10;
    }
    if (!window.IsWindowOpen()) return;  // nobody would free the array
    // The order is archive count, total bytes, archives done, bytes done. The last is capped at
    // the total, so the bar cannot run past its end.
    int* data = new int[4]{count, int(total), done, int(std::min(doneBytes, total))};
    window.SendTransferMessage(kMsgPatchNotify, kNotifyPackStep, reinterpret_cast<intptr_t>(data));
}

// SetFocus waits for the window's thread when another thread calls it, so this must not be called
// from a worker that holds the UI lock.
void EnableStartButtons(CDownloadDlg& window) {
    window.m_btnGameStart.EnableWindow(true);
    window.m_btnFullCheck.EnableWindow(true);
    window.m_btnGameStart.SetFocus();
}

void DisableStartButtons(CDownloadDlg& window) {
    window.m_btnGameStart.EnableWindow(false);
    window.m_btnFullCheck.EnableWindow(false);
}

// The pack step: archives that waste much space are compacted one by one, reporting each.
void RunPackStep(CDownloadDlg& window) {
    MCHTTPHelper* engine = GetPatchEngine();
    auto* packs = engine ? engine->GetPackSet() : nullptr;
    int count = 0;
    uint64_t total = 0;
    std::map<std::string, uint32_t> archives;
    // The listing fills count, total and archives in one call. Without an engine, a pack set or an
    // archive worth compacting, the step ends here without a report.
    if (packs && packs->ListArchivesToCompact(kCompactListThreshold, count, total, archives) && count > 0) {
        // Swapped on the window's thread, whose timer reads the record.
        patchgate::TamCompactProgress* progress =
            window.ReplaceCompactProgress(std::make_unique<patchgate::TamCompactProgress>());
        // Sent before the first archive, so that the window knows the count and the total while
        // that archive is still being worked on.
        SendCompactReport(window, count, total, 0, 0);
        int done = 0;
        uint64_t doneBytes = 0;
        for (const auto& [key, wasted] : archives) {
            // A failure ends the step: archives already done stay compacted, the others are left
            // as they are, and the last report shows fewer done than listed. RunPatchSteps
            // announces the end of the step either way.
            if (!packs->CompactArchiveByName(kCompactArchiveThreshold, key, progress)) break;
            ++done;
            doneBytes += wasted;
            SendCompactReport(window, count, total, done, doneBytes);
        }
    }
}

}  // namespace

// ---- the worker's steps ----

unsigned PatchWorkerThread(void* argument) {
    // The argument is the window that started the thread; it has to outlive the worker, which uses
    // it down to the last line.
    CDownloadDlg& window = *static_cast<CDownloadDlg*>(argument);
    window.SetWaitCursor(true);
    if (!window.ConnectPatchServer()) {
        // The status line says what became of the wait it showed (the window stays, Exit alone usable).
        const std::string failed = GetTextOrEmpty("IDS_FAILED_PATCH_CONNECT");
        window.SetStatusText(failed);
        window.SetWaitCursor(false);
        LauncherMessageBox(failed);
        return 0;
    }
    // OK closes the window and ends the worker, and SendMessage returns once the window's thread
    // has handled the close. After any other answer the busy cursor comes back and the run goes
    // on.
    if (window.CheckDownloadPermission() == 0) {
        window.SetWaitCursor(false);
        if (LauncherMessageBox(GetTextOrEmpty("IDS_DONTDOWNLOAD")) == plat::IDOK) {
            window.SendMessage(plat::WM_CLOSE, 0, 0);
            return 0;
        }
        window.SetWaitCursor(true);
    }
    // Logs of an earlier run.
    const std::string current = plat::CurrentFolder();
    // A log that does not exist makes remove fail, which is of no interest here, so the result is
    // dropped.
    for (const char* log : {"errordown.log", "checkerror.log"}) std::remove((current + "/" + log).c_str());
    // The result is not looked at: RunPatchSteps follows even when the single-file lists could not
    // be loaded or were empty.
    window.ReceivePatchList();
    return unsigned(window.RunPatchSteps());
}

bool CDownloadDlg::ConnectPatchServer() {
    m_step = 14;
    SetStatusText(GetTextOrEmpty("IDS_WAIT_PATCH_CONNECT"));
    MCHTTPHelper* engine = GetPatchEngine();
    MCINILoader* store = GetVersionStore();
    if (!engine || !store) return false;
    // An engine left connected or running by an earlier attempt is closed first, so that Start
    // begins afresh.
    if (engine->IsConnected() || engine->IsRunning()) engine->Close();
    // Paths and progress owner are set before Start, because the engine's thread may call back as
    // soon as it runs.
    engine->SetPaths(store->GetRemotePath(), LocalFolder(m_programFolder));
    engine->SetOwner(this, OnTransferProgress);
    if (!engine->Start(store->GetHostAddress().c_str(), nullptr, nullptr, store->GetPort(), OnTransferComplete, this))
        return false;
    SetStatusText(GetTextOrEmpty("IDS_SUCCEED_CONNECT_PATCH_SRV"));
    m_connected = 1;
    return true;
}

// Returns 1 when patching may go on and 0 otherwise. Type 1 looks for a flag through the patch
// engine, type 0 asks the web service, and any other type is refused with a message.
int CDownloadDlg::CheckDownloadPermission() {
    switch (GetCheckDownFlagType()) {
    case 1: {
        std::string folder;
        GetCheckDownFlagData(folder);
        MCHTTPHelper* engine = GetPatchEngine();
        if (engine && engine->CheckDownloadFlag(folder)) return 1;
        // The path looked for is shown only under IsDevPresent; otherwise the refusal is left to
        // the caller's own message box.
        if (IsDevPresent()) {
            char text[512];
            std::snprintf(text, sizeof text, "폴더확인하셈!: %s/%s/%s", folder.c_str(), "env", "downloadflag.lst");
            LauncherMessageBox(text);
        }
        return 0;
    }
    case 0:
        return RequestDownFlag();
    default:
        LauncherMessageBox(GetTextOrEmpty("IDS_INVALID_CHECK_DOWN_FLAG"));
        return 0;
    }
}

int CDownloadDlg::RequestDownFlag() {
    uint8_t test = 0;
    GetIsTestClient(test);
    std::string nation;
    if (!GetNationCode(nation) || nation.empty()) {
        LauncherMessageBox(GetTextOrEmpty("IDS_INVALID_NATION_CODE") + " is NULL");
        return 0;
    }
    const std::string url = DownFlagUrl(m_authUrl, nation, test);
    std::vector<char> buffer(kDownFlagBufferSize, 0);
    // One byte of the zero-filled buffer is held back: 1023 of the 1024 may be filled, so a
    // terminator remains.
    uint32_t size = kDownFlagBufferSize - 1;
    MCHTTPHelper* engine = GetPatchEngine();
    if (!engine || !engine->DownloadUrlToBuffer(url.c_str(), buffer.data(), size)) {
        if (IsDevPresent()) {
            LauncherMessageBox("다운플래그 URL을 확인할수없음!! Url=" + url + " \n " + m_interfaceFile +
                               "테이블의 LiginServer 항목을 확인해주세요!!\n 현재선택된 로그인서버이름:" + m_loginName + "\n");
        } else {
            LauncherMessageBox(GetTextOrEmpty("IDS_INVALID_DOWN_FLAG_URL") + " [" + nation + "]");
        }
        return 0;
    }
    std::string address;
    // Without a version store the answer is judged for version 0.
    const uint32_t local = GetVersionStore() ? GetVersionStore()->GetVersion() : 0;
    // Whatever size holds after the download, at most 1023 bytes are taken, so the string cannot
    // reach beyond the buffer.
    if (!ParseDownFlagAnswer(std::string(buffer.data(), std::min(size, kDownFlagBufferSize - 1)), local, address))
        return 0;
    // Later connections go there; the current one stays.
    if (!address.empty() && GetVersionStore()) GetVersionStore()->SetHostAddress(address.c_str());
    return 1;
}

// The cursor is changed on the window's thread. From another thread the change is posted, not
// sent, so the worker does not wait for it; once the window has closed the post is simply dropped.
void CDownloadDlg::SetWaitCursor(bool on) {
    m_waitCursor = on;
    if (OnWindowThread()) plat::SkinWindow::SetBusyCursor(on);
    else PostMessage(WM_WAIT_CURSOR, on ? 1 : 0, 0);
}

bool CDownloadDlg::ReceivePatchList() {
    SetWaitCursor(true);
    SetStatusText(GetTextOrEmpty("IDS_RECV_PATCH_LIST"));
    m_step = 2;
    SetPatching(0);
    MCINILoader* store = GetVersionStore();
    if (!store) return false;
    // The single-file list has a helper and a connection of its own, apart from the engine that
    // ConnectPatchServer started.
    MCFilePatchHelper helper;
    helper.SetPaths(store->GetRemotePath() + "/patch/", LocalFolder(m_programFolder));
    helper.SetOwner(this, OnTransferProgress);
    helper.Connect(store->GetHostAddress().c_str(), store->GetPort());
    // False also stands for "nothing to fetch", so it is not by itself an error.
    if (!helper.LoadLists() || helper.FetchMap().empty()) return false;
    helper.Signal();
    // The helper is a local object that reports to this window; waiting here keeps it alive until
    // its transfers are over.
    helper.WaitIdle();
    return true;
}

// The order matters: packages replace the file-by-file path altogether, so they are tried first;
// then listed files are deleted, and only then are newer files looked for.
int CDownloadDlg::RunPatchSteps() {
    SetWaitCursor(true);
    m_step = 2;
    if (StartManualPatch() == 1) return 1;  // the engine applies the packages; a restart follows
    ProcessDeleteList();
    if (IsAutomaticPatching() && CheckNewVersion() == 0) {
        // The box stands alone: the window leaves the screen and takes no input until the exit.
        SetWaitCursor(false);
        ShowWindow(false);
        EnableWindow(false);
        LauncherMessageBox(GetTextOrEmpty("IDS_FAILEDDOWNLOAD_1"));
        RunOnWindowThread([this] { OnExit(); });
        return 0;
    }
    // With no transfer started, no completion callback will set the event, and the wait below
    // would last until the window closes.
    if (!IsPatching()) m_hPatchDone.Set();
    // No time limit while the window is up; once it has closed (Exit, a failed download) nobody
    // waits for this run any more, and a worker left waiting would outlive the window.
    bool wasOpen = IsWindowOpen();
    while (!m_hPatchDone.Wait(100)) {
        const bool open = IsWindowOpen();
        // Only the change from open to closed ends the wait. A window that has not opened yet is
        // not mistaken for a closed one.
        if (wasOpen && !open) return 0;
        wasOpen = wasOpen || open;
    }

    // The buttons stay off during compaction, so that neither the game nor a full check is started
    // on archives being rewritten.
    DisableStartButtons(*this);
    // The notification without an array announces the step; the reports with numbers come from
    // RunPackStep under the same code.
    SendTransferMessage(kMsgPatchNotify, kNotifyPackStep, 0);
    RunPackStep(*this);
    SendTransferMessage(kMsgPatchNotify, kNotifyPackStepDone, 0);
    EnableStartButtons(*this);
    SetWaitCursor(false);
    return 1;
}

// Returns 1 only when packages were handed to the engine. Every 0 sends the caller on to the
// file-by-file path, whatever the reason.
int CDownloadDlg::StartManualPatch() {
    if (!((IsDevPresent() && GetDevPatchDownFlag()) || GetAutoPatchDown())) return 0;
    MCHTTPHelper* engine = GetPatchEngine();
    MCINILoader* store = GetVersionStore();
    if (!engine || !store) return 0;
    m_versionList.clear();
    m_manualList.clear();
    if (!engine->ReadVersionList("versioninfo.lst", m_versionList) || m_versionList.empty()) return 0;
    if (!engine->ReadManualList("manualinfo.lst", m_manualList, m_manualMaxVersion) || m_manualList.empty()) return 0;
    // NextPackageVersion leaves out the last entry, so a list of one version could never yield a
    // next one.
    if (m_versionList.size() == 1) return 0;

    const uint32_t local = store->GetVersion();
    const uint32_t next = NextPackageVersion(m_versionList, local);
    // Packages are passed over when there is no next version, when it lies below the first
    // package, or when the local version has reached the highest. With versions 3, 4, 5, 6 and
    // packages starting at 5, a local 3 gives next 4, which is below 5, and the files are patched
    // singly.
    if (next == 0 || next == 0xFFFFFFFFu || next < m_manualList.front().fromVersion || local >= m_manualMaxVersion)
        return 0;

    m_progressMain.SetPos(0);
    m_progressFile.SetPos(0);
    m_manualDone = 0;
    // SelectPackages also sets m_manualMaxVersion to the highest version among the chosen
    // packages; OnTransferComplete records that one as installed.
    if (!SelectPackages(m_manualList, next, m_manualSelection, m_manualTotal, m_manualMaxVersion)) return 0;
    engine->SetManualList(m_manualSelection);
    // Set before the signal, since the callbacks read it on the engine's thread to choose the
    // counter and the ending.
    m_packageMode = 1;
    SetPatching(1);
    engine->Signal();
    return 1;
}

int CDownloadDlg::ProcessDeleteList() {
    MCHTTPHelper* engine = GetPatchEngine();
    if (!engine) return 0;
    std::vector<MCXMLFile> records;
    if (!engine->ReadAutoList("delete.lst", records, m_serverVersion)) return 0;
    const std::string folder = LocalFolder(m_programFolder);
    for (const MCXMLFile& record : records) {
        std::string path = folder + record.pack.Path();
        if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '\\';
        path += record.local.File();
        std::replace(path.begin(), path.end(), '/', '\\');
        // The engine keeps what it deletes below the program folder.
        engine->DeleteFileInSet(path);
    }
    return 1;
}

// Returns 0 only when the engine, the store or the file list is missing, and RunPatchSteps then
// leaves the launcher. Having nothing to download still counts as 1.
int CDownloadDlg::CheckNewVersion() {
    MCHTTPHelper* engine = GetPatchEngine();
    MCINILoader* store = GetVersionStore();
    if (!engine || !store) return 0;
    if (!engine->ReadAutoList("fileinfo.lst", m_fileList, m_serverVersion)) return 0;
    const uint32_t local = store->GetVersion();
    if (m_serverVersion > local) {
        m_progressMain.SetPos(0);
        m_progressFile.SetPos(0);
        m_downloadTotal = 0;
        m_downloadDone = 0;
        m_downloadList.clear();
        for (const MCXMLFile& record : m_fileList) {
            // With local version 12, records of 11 and 12 are skipped and those of 13 and 14 are
            // queued, if they are patchable.
            if (record.version > local && record.IsPatchable()) {
                m_downloadList.push_back(record);
                m_downloadTotal += record.pack.size;
            }
        }
        if (!m_downloadList.empty()) {
            engine->SetAutoList(m_downloadList);
            SetPatching(1);
            engine->Signal();
        } else {
            // No transfer will move the bars now, so they are filled by hand and the buttons are
            // released here.
            m_progressMain.SetPos(m_progressMain.GetUpper());
            m_progressFile.SetPos(m_progressFile.GetUpper());
            SetStatusText(GetTextOrEmpty("IDS_NEWVERSION"));
            EnableStartButtons(*this);
        }
    } else {
        RunFullCheck();
    }
    return 1;
}

// Works on m_fileList as CheckNewVersion last read it and asks the engine about each patchable
// file instead of comparing versions. So a file that is not current is fetched again even when the
// version numbers agree.
int CDownloadDlg::RunFullCheck() {
    DisableStartButtons(*this);
    m_progressMain.SetPos(0);
    m_progressFile.SetPos(0);
    m_downloadTotal = 0;
    m_downloadDone = 0;
    m_downloadList.clear();
    SetStatusText(GetTextOrEmpty("IDS_FULLCHECKING"));
    MCHTTPHelper* engine = GetPatchEngine();
    if (engine) {
        for (const MCXMLFile& record : m_fileList) {
            if (record.IsPatchable() && !engine->IsFileCurrent(record)) {
                m_downloadList.push_back(record);
                m_downloadTotal += record.pack.size;
            }
        }
    }
    if (engine && !m_downloadList.empty()) {
        engine->SetAutoList(m_downloadList);
        SetPatching(1);
        engine->Signal();
    } else {
        // The ranges are set anew because a transfer leaves the file bar scaled in bytes; 100 of
        // 100 is full whatever went before.
        m_progressMain.SetRange(0, 100);
        m_progressMain.SetPos(100);
        m_progressFile.SetRange(0, 100);
        m_progressFile.SetPos(100);
        SetStatusText(GetTextOrEmpty("IDS_FULLCHECK_SUCCESS"));
        EnableStartButtons(*this);
    }
    return 1;
}

// ---- the engine's callbacks ----

void OnTransferProgress(const MCTransferProgress& progress, MCTransferOwner* owner) {
    // The owner arrives as its base type. Null, or an owner that is not the launcher window, gives
    // null here and the report is ignored.
    CDownloadDlg* window = dynamic_cast<CDownloadDlg*>(owner);
    if (!window) return;
    // The reference picks the running total of the current mode. The main bar adds up chunks over
    // the whole run, while the file bar shows the engine's own done and total.
    uint64_t& done = window->m_packageMode ? window->m_manualDone : window->m_downloadDone;
    done += progress.chunk;
    window->m_progressMain.SetPos(ClampToInt(done));
    window->m_progressFile.SetRange(0, ClampToInt(progress.total));
    window->m_progressFile.SetPos(ClampToInt(progress.done));
}

void OnTransferComplete(void* value) {
    // The pointer went into Start as a CDownloadDlg and must come back as exactly that type, since
    // a void pointer allows no check.
    CDownloadDlg* window = static_cast<CDownloadDlg*>(value);
    if (!window) return;
    if (window->m_packageMode) window->m_serverVersion = window->m_manualMaxVersion;
    // The new version is recorded before the restart that ends a package run.
    if (MCINILoader* store = GetVersionStore()) store->SetVersion(window->m_serverVersion);
    if (window->m_packageMode) {
        // The box must run on the window's thread; the engine's thread waits here until it is
        // answered or has closed itself after 15 seconds. m_hPatchDone is left alone, because
        // RunPatchSteps returned as soon as the packages were started.
        window->RunOnWindowThread([window] {
            CDlgMessageBoxEx box(window);
            box.SetMessage("%s", GetTextOrEmpty("IDS_FILE_AUTORESTART").c_str());
            box.SetAutoClose(true, 15);
            box.DoModal();
            window->RestartLauncher();
        });
        return;
    }
    window->m_packageMode = 0;
    // The patching state is cleared before the event is set, since the worker wakes on it and goes
    // straight on to the pack step.
    window->SetPatching(0);
    window->m_hPatchDone.Set();
}
