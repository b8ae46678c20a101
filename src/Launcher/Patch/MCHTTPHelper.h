#pragma once
// The patch engine: knows the patch server, reads the lists it publishes under "env", downloads
// per-file packages and .mrp packages, unpacks them and places the files into the game folder or
// its pack archives. Its work routine runs on the transfer thread and reports to the owner (the
// launcher window) through MCTransferOwner messages and the progress callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Launcher/Common/Transfer/MCTransferHTTP.h"
#include "Launcher/Common/Transfer/MCTransferOwner.h"

struct MCXMLFile;
struct SManualEntry;
struct SXMLFILE;
namespace patchgate {
class CTamFileSystem;
}

class MCHTTPHelper : public MCTransferHTTP {
public:
    // Retries of one item before a run gives up.
    static constexpr int kFileAttempts = 10;
    static constexpr int kPackageAttempts = 3;
    // Size of the text passed with notifications 1, 8 and 11 (terminating zero included).
    static constexpr size_t kTextSize = 196;

    MCHTTPHelper();
    ~MCHTTPHelper() override;

    // remotePath: the patch server's RemotePath; localFolder: the program folder (no trailing
    // separator needed). The pack set is built anew on the local folder (only while no run is active).
    void SetPaths(const std::string& remotePath, const std::string& localFolder);
    const std::string& RemotePath() const { return m_remotePath; }
    const std::string& LocalFolder() const { return m_localFolder; }

    // flagFolder: the CheckDownFlag Data of the settings. True only when the server's
    // env/downloadflag.lst begins with "y".
    bool CheckDownloadFlag(const std::string& flagFolder);
    // The list readers: name is the list's file name under env ("versioninfo.lst", ...).
    // ReadVersionList and ReadManualList do nothing and fail when out already holds entries.
    bool ReadVersionList(const char* name, std::vector<uint32_t>& out);
    bool ReadManualList(const char* name, std::vector<SManualEntry>& out, uint32_t& listVersion);
    // Clears out first; a failure is shown to the player in a message box.
    bool ReadAutoList(const char* name, std::vector<MCXMLFile>& out, uint32_t& listVersion);

    // Work lists for the next Signal.
    void SetAutoList(const std::vector<MCXMLFile>& records);
    void SetManualList(const std::vector<SManualEntry>& entries);
    bool IsManualMode() const { return m_manualMode; }

    // Whether the installed file of a record is up to date (size, version and time).
    bool IsFileCurrent(const MCXMLFile& record);
    // Removes a game file (a path below the local folder) from the pack set or from disk.
    bool DeleteFileInSet(const std::string& path);
    // The pack set of the local folder (null before SetPaths).
    patchgate::CTamFileSystem* GetPackSet() { return m_packs.get(); }

    // The work routine (the transfer thread's Work).
    bool Work() override;
    bool RunAutoPatch();
    bool RunManualPatch();
    bool DownloadPackage(int index, const SManualEntry& entry);
    bool ApplyPackage(int index, const SManualEntry& entry);
    bool PatchFileDirect(int index, const MCXMLFile& record, bool skip);
    bool VerifyPackage(const SManualEntry& entry, const std::string& path);
    void ReportProgress(const char* name, uint32_t total, uint32_t done, uint32_t chunk, int index);

    // The text buffer sent with notifications 1, 8 and 11.
    const char* NotifyText() const { return m_text; }

private:
    void SetText(const std::string& text);
    // Sleeps 1 ms and reconnects to the version store's patch server.
    bool ReconnectForRetry();
    // Runs a step up to attempts times, reconnecting between tries: 1 when it succeeded, 0 when every
    // try failed, -1 when the launcher stopped the run or no reconnection came (that is reported).
    int TryWithReconnects(int attempts, const std::function<bool()>& step);
    // Every list file is fetched whole into memory through this (size checked against limit).
    bool FetchList(const std::string& object, std::vector<uint8_t>& data, uint32_t limit);
    // The place of a record's file below the local folder, checked to stay inside it.
    bool InstalledPath(const MCXMLFile& record, std::string& path) const;
    bool PlaceTemporary(const std::string& temporary, const MCXMLFile& record);
    // The pack set's side: built on the program folder, placing a finished file.
    static std::unique_ptr<patchgate::CTamFileSystem> MakePackSet(const std::string& baseFolder);
    bool PlaceInPackSet(const std::string& temporary, const std::string& target, uint32_t version,
                        uint64_t lastwrite);

    std::vector<MCXMLFile> m_fileList;
    std::string m_remotePath;
    std::string m_localFolder;
    std::unique_ptr<patchgate::CTamFileSystem> m_packs;
    char m_text[kTextSize] = {};
    bool m_manualMode = false;
    std::vector<SManualEntry> m_manualList;
};

// The one engine, created on first use (null when it cannot be made).
MCHTTPHelper* GetPatchEngine();
// Deletes the engine and clears its global (the launcher object's destruction).
void DeletePatchEngine();
