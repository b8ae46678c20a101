/*
 * Removes the installed game in steps that depend on their order: Run reads the install location,
 * tests it with IsSafeInstallLocation, notes the device and inode of its own file, and asks the
 * user before anything is changed. DeleteShortcuts and the recursive DeleteTreeAt then do the
 * work, and the tree walk reports through m_box and m_progress. The walk skips the own file and
 * sets m_ownKept, which lets the folders around it stay without an error. The Uninstall entry goes
 * only after the tree walk succeeded, and a detached script removes the kept file last.
 */
#include "setup/Uninstaller.h"

#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/UserKeyStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace setup {

namespace {

constexpr const char* kTitle = "KavelUninstaller";
// Linux paths may be far longer than the 260 bytes of a Windows path buffer.
constexpr size_t kLocationBuffer = PATH_MAX;

// Gives an empty text when the path cannot be resolved, for instance because it does not exist.
std::string RealPathOf(const std::string& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

bool Inside(const std::string& path, const std::string& folder) {
    // The added slash keeps "/opt/kavel2" from counting as inside "/opt/kavel". The root needs its
    // own case because "/" plus "/" would match no resolved path.
    return !folder.empty() && (path == folder || (folder == "/" ? true : path.rfind(folder + "/", 0) == 0));
}

}  // namespace

bool CUninstaller::ReadInstallLocation(std::string& out) {
    int error = 0;
    const plat::UserKeyRead read =
        plat::ReadUserKeyValue(UninstallKey(), kInstallLocationValue, kLocationBuffer, out, &error);
    if (read == plat::UserKeyRead::kOk) return true;
    std::string text = read == plat::UserKeyRead::kNoKey ? "The Uninstall entry does not exist."
                       : read == plat::UserKeyRead::kEmpty ? "The install location is empty."
                                                             : std::strerror(error ? error : ENOENT);
    if (text.size() > 80) text.resize(80);
    plat::DebugOutput((text + "\n").c_str());
    out.clear();
    return false;
}

bool CUninstaller::IsSafeInstallLocation(const std::string& location, const std::string& modulePath) {
    if (location.empty() || location[0] != '/' || location.find('\0') != std::string::npos) return false;
    size_t start = 1;
    while (start < location.size()) {
        size_t end = location.find('/', start);
        if (end == std::string::npos) end = location.size();
        const std::string part = location.substr(start, end - start);
        // Only whole parts count: "/opt/../x" is refused for its "..", while a folder named "a..b"
        // passes.
        if (part == "." || part == "..") return false;
        start = end + 1;
    }
    struct stat st {};
    // lstat does not follow a link in the last place, so such a location is refused; links further
    // up the path are resolved by the next step.
    if (::lstat(location.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    const std::string real = RealPathOf(location);
    if (real.empty() || real == "/") return false;
    // Never the home folder or a folder above it, whichever way home is named.
    std::vector<std::string> homes;
    if (const char* home = std::getenv("HOME"); home && *home) homes.push_back(RealPathOf(home));
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) homes.push_back(RealPathOf(pw->pw_dir));
    // The question is whether home lies in the location, not the reverse: with home "/home/user",
    // "/home" is refused and "/home/user/kavel" goes on to the next test.
    for (const std::string& home : homes)
        if (Inside(home, real)) return false;
    const std::string ownReal = RealPathOf(modulePath);
    if (!ownReal.empty() && plat::ParentOf(ownReal) == real) return true;
    // Reached when the uninstaller does not lie directly in the folder. Then a regular file named
    // KavelClient must be there; a link of that name does not count.
    return ::lstat((real + "/" + kClientFile).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool CUninstaller::DeleteInstallLocationValue() {
    return plat::DeleteUserKeyValue(UninstallKey(), kInstallLocationValue);
}

bool CUninstaller::DeleteUninstallKey(const std::string& name) {
    return plat::DeleteUserKey(std::string(kUninstallRoot) + "\\" + name);
}

void CUninstaller::DeleteShortcuts(const ShellPlaces& places) {
    // The links go first because rmdir removes only an empty folder. Results are ignored, so a
    // shortcut that was never made does not stop the rest.
    for (const std::string& link : {places.FirstMenuLink(), places.SecondMenuLink(), places.ScreenShotMenuLink()})
        ::unlink(link.c_str());
    ::rmdir(places.menuFolder.c_str());  // only when empty: entries of the user's own stay
    ::unlink(places.menuFile.c_str());
    for (const std::string& link : {places.FirstDesktopLink(), places.SecondDesktopLink()}) ::unlink(link.c_str());
}

void CUninstaller::AddProgress(uint64_t bytes) {
    // Added in 64 bits so that a large file cannot wrap the 32-bit counter: 1245000000 + 100000 is
    // 1245100000, which is cut to 1245083159.
    const uint64_t sum = uint64_t(m_progress) + bytes;
    m_progress = sum > kProgressRange ? kProgressRange : uint32_t(sum);
    if (m_box) m_box->SetProgress(m_progress, kProgressRange);
}

bool CUninstaller::IsOwnFile(dev_t device, ino_t inode) const {
    // Device and inode together identify a file whatever path leads to it. If Run could not stat
    // its own file, nothing matches.
    return m_haveOwn && device == m_ownDevice && inode == m_ownInode;
}

bool CUninstaller::RemoveEntry(int folderFd, const std::string& name, bool folder) {
    return ::unlinkat(folderFd, name.c_str(), folder ? AT_REMOVEDIR : 0) == 0;
}

// Takes over fd and closes it on every way out, directly or through closedir, so callers must not
// close it. The first entry that cannot be deleted ends the walk with false, and what went before
// it stays deleted.
bool CUninstaller::DeleteTreeAt(int fd) {
    // A folder without write permission for us is the read-only attribute here: it is lifted.
    struct stat self {};
    // Mode 0555 becomes 0755: removing entries needs write and search rights on the folder, not on
    // the files in it.
    if (::fstat(fd, &self) == 0 && (self.st_mode & S_IRWXU) != S_IRWXU) ::fchmod(fd, (self.st_mode & 07777) | S_IRWXU);
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    // Listed first and deleted after, so that the listing never sees its own changes.
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error; only errno tells them apart, so it is
    // cleared before each call.
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
        errno = 0;
    }
    if (errno != 0) {
        ::closedir(dir);
        return false;
    }
    // In name order, as the original's folder walk met them on its file system: a file that will not
    // go stops the walk at the same place whatever order this file system lists a folder in.
    std::sort(names.begin(), names.end());
    const int dfd = ::dirfd(dir);
    for (const std::string& name : names) {
        struct stat st {};
        // The entry itself is examined, so a link to a folder is not entered but unlinked below
        // like a file.
        if (::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // Gone since the listing, so there is nothing left to delete.
            if (errno == ENOENT) continue;
            ::closedir(dir);
            return false;
        }
        if (S_ISDIR(st.st_mode)) {
            int sub = ::openat(dfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // A folder that may not be read is given the owner's rights and one more try; any
            // other error ends the walk.
            if (sub < 0 && errno == EACCES && ::fchmodat(dfd, name.c_str(), (st.st_mode & 07777) | S_IRWXU, 0) == 0)
                sub = ::openat(dfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0 || !DeleteTreeAt(sub)) {
                ::closedir(dir);
                return false;
            }
            // A folder still holding the own file stays; that is no failure (and no error).
            if (!RemoveEntry(dfd, name, true) && !(errno == ENOTEMPTY && m_ownKept)) plat::DebugOutput("error removing\n");
            continue;
        }
        const uint64_t size = S_ISREG(st.st_mode) && st.st_size > 0 ? uint64_t(st.st_size) : 0;
        if (IsOwnFile(st.st_dev, st.st_ino)) {
            AddProgress(size);  // kept for the script, counted as gone
            m_ownKept = true;
            continue;
        }
        if (!RemoveEntry(dfd, name, false)) {
            ::closedir(dir);
            return false;
        }
        AddProgress(size);
        if (m_box) m_box->Pump();
    }
    ::closedir(dir);
    return true;
}

bool CUninstaller::DeleteFolderTree(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return true;  // nothing to list, nothing removed
    if (!DeleteTreeAt(fd)) return false;
    // The folder that keeps the own file goes with the script, after the uninstaller has ended.
    if (::rmdir(folder.c_str()) != 0 && !(errno == ENOTEMPTY && m_ownKept)) plat::DebugOutput("error removing\n");
    return true;
}

std::string CUninstaller::SelfDeleteScript(const std::string& modulePath, const std::string& folder,
                                           const std::string& scriptPath) {
    const std::string own = plat::ShellQuote(modulePath);
    // The loop makes up to 50 tries with 0.2 seconds between them, about ten seconds in all, and
    // then the script goes on regardless. Paths are quoted because the shell would split one that
    // holds spaces.
    std::string text = "#!/bin/sh\n"
                       "# Deletes the uninstaller once it has ended (descriptor 3 reads end-of-file then).\n"
                       "while read -r _ <&3; do :; done 2>/dev/null\n"
                       "n=0\n"
                       "while [ -e " + own + " ] || [ -L " + own + " ]; do\n"
                       "  rm -f -- " + own + "\n"
                       "  n=$((n + 1))\n"
                       "  [ \"$n\" -ge 50 ] && break\n"
                       "  [ -e " + own + " ] && sleep 0.2\n"
                       "done\n";
    if (!folder.empty()) text += "rmdir -- " + plat::ShellQuote(folder) + " 2>/dev/null\n";
    text += "rm -f -- " + plat::ShellQuote(scriptPath) + "\n";
    return text;
}

bool CUninstaller::ScheduleSelfDelete(const std::string& modulePath, const std::string& folder) {
    const std::string dataDir = plat::UserDataDir();
    plat::MakeDirectories(dataDir);
    const std::string scriptPath = dataDir + "/kavel_temp_uninstall.sh";
    if (!plat::WriteScriptFile(scriptPath, SelfDeleteScript(modulePath, folder, scriptPath))) return false;
    return plat::StartDetachedScript(scriptPath);
}

int CUninstaller::Run(const std::string& modulePath) {
    if (modulePath.empty() || modulePath[0] != '/') {
        plat::ShowMessageBox("Can't Go On!\nFailed to Get Module Name.", "", plat::MB_OK);
        return 1;
    }
    std::string location;
    if (!ReadInstallLocation(location)) return 0;
    while (location.size() > 1 && location.back() == '/') location.pop_back();
    if (!IsSafeInstallLocation(location, modulePath)) {
        plat::ShowMessageBox("Can't Go On!\nThe install location is not a game folder that can be removed:\n" + location,
                             kTitle, plat::MB_OK);
        return 1;
    }
    struct stat own {};
    m_haveOwn = ::stat(modulePath.c_str(), &own) == 0;
    m_ownKept = false;
    m_ownDevice = own.st_dev;
    m_ownInode = own.st_ino;
    // Nothing has been changed up to here, so Cancel leaves the game as it was.
    if (plat::ShowMessageBox("Uninstall KavelOnline ?", kTitle, plat::MB_OKCANCEL) != plat::IDOK) return 0;
    {
        plat::StatusBox box(kTitle, true);
        m_box = &box;
        box.SetText("Removing Kavel. Please wait ( This can take a few minutes. )");
        m_progress = 0;
        box.SetProgress(0, kProgressRange);
        DeleteShortcuts(CurrentShellPlaces());
        const bool deleted = DeleteFolderTree(location);
        // The box ends with this block, so the pointer to it must be dropped first.
        m_box = nullptr;
        if (!deleted) {
            plat::ShowMessageBox("Failed to remove KavelOnline.\nPlease check if KavelOnline is running.", kTitle,
                                 plat::MB_OK);
            // The Uninstall entry has not been touched yet, so another run can still read the
            // location; the shortcuts were already dealt with.
            return 1;
        }
    }
    DeleteInstallLocationValue();
    DeleteUninstallKey(kUninstallName);
    plat::ShowMessageBox("KavelOnline was removed.", kTitle, plat::MB_OK);
    const std::string ownReal = RealPathOf(modulePath);
    const std::string ownFolder = ownReal.empty() ? std::string() : plat::ParentOf(ownReal);
    // The folder is passed on only when the uninstaller lies directly in the install location;
    // otherwise the script deletes the file and leaves its folder alone.
    ScheduleSelfDelete(ownReal.empty() ? modulePath : ownReal, ownFolder == RealPathOf(location) || ownFolder == location ? ownFolder : std::string());
    return 0;
}

}  // namespace setup
