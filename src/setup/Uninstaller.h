#pragma once
// The uninstaller: asks, removes the shortcuts and the menu folder the post-install tool made,
// deletes the installation folder except its own file, removes the Uninstall entry, and leaves a
// hidden script that deletes its own file once it has ended.
#include "setup/SetupShell.h"

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace plat {
class StatusBox;
}

namespace setup {

// The progress bar's fixed range: a larger installation keeps the bar full.
inline constexpr uint32_t kProgressRange = 1245083159u;

class CUninstaller {
public:
    virtual ~CUninstaller() = default;
    // The program: modulePath is the uninstaller's own file (empty when it could not be found).
    // Returns the exit code.
    int Run(const std::string& modulePath);

    // The "InstallLocation" value of the Uninstall entry; false (with a debugger line) when absent.
    bool ReadInstallLocation(std::string& out);
    // Whether a location may be deleted whole: an absolute path without "." or ".." parts to a real
    // folder (not a link), neither "/" nor the home folder nor above it, holding the uninstaller
    // itself or the game's client.
    static bool IsSafeInstallLocation(const std::string& location, const std::string& modulePath);
    bool DeleteInstallLocationValue();
    bool DeleteUninstallKey(const std::string& name);
    // Removes the shortcuts, the menu folder (when empty) and its menu file.
    void DeleteShortcuts(const ShellPlaces& places);
    // Deletes the folder with everything in it except the uninstaller's own file; links are removed,
    // never followed. True when nothing but the own file stopped it.
    bool DeleteFolderTree(const std::string& folder);
    // Writes and starts the script that deletes the own file (and its emptied folder) once this
    // process has ended; false when it could not be written or started.
    virtual bool ScheduleSelfDelete(const std::string& modulePath, const std::string& folder);
    // The script's text.
    static std::string SelfDeleteScript(const std::string& modulePath, const std::string& folder,
                                        const std::string& scriptPath);

    // Deleted bytes, capped at the bar's range.
    void AddProgress(uint64_t bytes);
    uint32_t Progress() const { return m_progress; }

protected:
    // Removes one entry of an open folder (a file, link or emptied folder); true when it is gone.
    // A seam for a file the system will not let go.
    virtual bool RemoveEntry(int folderFd, const std::string& name, bool folder);

private:
    bool DeleteTreeAt(int folderFd);
    bool IsOwnFile(dev_t device, ino_t inode) const;

    plat::StatusBox* m_box = nullptr;
    uint32_t m_progress = 0;
    bool m_haveOwn = false;
    bool m_ownKept = false;  // the own file was met in the folder and left for the script
    dev_t m_ownDevice = 0;
    ino_t m_ownInode = 0;
};

}  // namespace setup
