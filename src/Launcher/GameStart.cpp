#include "Launcher/GameStart.h"

#include "Launcher/DownloadDlg.h"
#include "Launcher/LauncherSettings.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The client keeps the first field only when it is shorter than 128 characters.
constexpr size_t kClientAddressLimit = 127;

bool IsUsableField(const std::string& field) {
    for (unsigned char c : field)
        if (c == '&' || c < 0x20 || c == 0x7F) return false;
    return true;
}

// RunProgram names a file of the program folder itself.
bool IsPlainFileName(const std::string& name) {
    return plat::IsContainedRelativePath(name) && name.find_first_of("/\\") == std::string::npos && name != ".";
}

std::string ProgramFolder() {
    CDownloadDlg* window = GetDownloadDlg();
    std::string folder = window && !window->ProgramFolder().empty() ? window->ProgramFolder() : plat::GameFolder();
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
}

enum class ClientFile { Free, InUse, Missing };

// Whether the client's file is held by a running client. A running program's file cannot be
// opened for writing; where we may not write at all, the process list answers instead.
ClientFile TestClientFile(const std::string& path, const std::string& runProgram) {
    const std::string real = plat::ResolvePath(path);
    int fd = ::open(real.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
        return ClientFile::Free;
    }
    if (errno == ETXTBSY) return ClientFile::InUse;
    if (errno == ENOENT || errno == ENOTDIR) return ClientFile::Missing;
    return CountRunningProcesses(runProgram.c_str()) > 0 ? ClientFile::InUse : ClientFile::Free;
}

}  // namespace

std::string BuildClientCommandLine(const std::string& loginAddress, int movieSwitch, const std::string& nationCode,
                                   bool webLaunch) {
    std::string line = loginAddress + "&" + std::to_string(movieSwitch) + "&" + nationCode;
    if (webLaunch) line += "&w";
    return line;
}

bool IsUsableLoginAddress(const std::string& address) {
    return !address.empty() && address.size() <= kClientAddressLimit && IsUsableField(address);
}

int CountRunningProcesses(const char* exeName) {
    if (!exeName || !*exeName) return 0;
    return plat::CountProcessesNamed(exeName);
}

bool LaunchGameClient(const std::string& loginAddress, uint16_t launchFlags) {
    std::string runProgram, nation;
    if (!GetRunProgram(runProgram) || !IsPlainFileName(runProgram)) return false;
    if (!GetNationCode(nation) || nation.empty() || !IsUsableField(nation)) return false;
    if (!IsUsableLoginAddress(loginAddress)) return false;
    const std::string folder = ProgramFolder();
    const std::string line =
        BuildClientCommandLine(loginAddress, GetShowMovie() ? 1 : 0, nation, (launchFlags & kLaunchFlagWeb) != 0);
    // The command line is the program's one argument; no shell sees it.
    return plat::StartProgram(folder + runProgram, line, folder);
}

int StartGameClient() {
    CDownloadDlg* window = GetDownloadDlg();
    const std::string address = window ? window->GetLoginAddress() : std::string();
    // An address that would shift the client's fields counts as none selected.
    if (!IsUsableLoginAddress(address)) {
        LauncherMessageBox(GetTextOrEmpty("IDS_FAILED_SELECT_LONGIN_SRV"));
        return 0;
    }
    return LaunchGameClient(address, window->LaunchFlags()) ? 1 : 0;
}

bool CDownloadDlg::StartClientWhenInUse() {
    std::string runProgram;
    if (!GetRunProgram(runProgram) || !IsPlainFileName(runProgram)) return false;
    if (TestClientFile(m_programFolder + runProgram, runProgram) == ClientFile::Free) return false;

    const std::string address = GetLoginAddress();
    if (!IsUsableLoginAddress(address)) {
        LauncherMessageBox(GetTextOrEmpty("IDS_FAILED_SELECT_LONGIN_SRV"));
    } else if (CountRunningProcesses(runProgram.c_str()) < 3) {
        if (LauncherMessageBox(GetTextOrEmpty("IDS_KAVELEXECUTE_DUPEXE"), plat::MB_YESNO) != plat::IDNO &&
            !LaunchGameClient(address, m_launchFlags))
            LauncherMessageBox(GetTextOrEmpty("IDS_FAILEDRUN"));
    } else {
        LauncherMessageBox(GetTextOrEmpty("IDS_KAVELEXECUTE_DUPEXE_LIMIT"));
    }
    // No patching while a client runs.
    return true;
}
