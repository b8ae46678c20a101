#include "Launcher/Launcher.h"

#include "Launcher/DownloadDlg.h"
#include "Launcher/GameStart.h"
#include "Launcher/Patch/MCHTTPHelper.h"
#include "Launcher/Patch/MCINILoader.h"

CLauncher::~CLauncher() {
    // The next use of either builds a fresh one; the window is the library's and stays.
    DeleteVersionStore();
    DeletePatchEngine();
}

int CLauncher::RunDialog() {
    CDownloadDlg* window = GetDownloadDlg();
    if (!window || window->ConstructFailed()) return 0;
    return window->DoModal() == IDOK_RESULT ? 1 : 0;
}

int CLauncher::StartGame() {
    return StartGameClient();
}
