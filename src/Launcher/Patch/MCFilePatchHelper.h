#pragma once
// The single-file patch list: brings the loose files of "filepatchlist.xml" on the server up to
// date (download what rose or is missing, delete what has version 0) and keeps the server's list
// as the local copy.
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "Launcher/Common/Transfer/MCTransferHTTP.h"
#include "Launcher/Common/Transfer/MCTransferOwner.h"

#include <vector>

#include "Launcher/Patch/PatchFormats.h"

class MCFilePatchHelper : public MCTransferHTTP {
public:
    // path -> {version, path}
    using ListMap = std::map<std::string, std::pair<int, std::string>>;

    MCFilePatchHelper();
    ~MCFilePatchHelper() override;

    // Stores both and starts the agent (no user, password or completion callback).
    bool Connect(const char* server, int port);
    // remoteBase: RemotePath + "/patch/"; localBase: the program folder.
    void SetPaths(const std::string& remoteBase, const std::string& localBase);
    // Fetches the server's list and compares it with the local copy; true when that worked
    // (the fetch map may still be empty).
    bool LoadLists();
    // The work routine: PatchFiles.
    bool Work() override;
    bool PatchFiles();
    // Wakes the work thread; the helper counts as busy from here until the work routine ends.
    void Signal();
    // Sleeps 500 ms, then 10 ms at a time while the work routine is due or runs.
    void WaitIdle();
    bool DownloadListedFile(int index, const std::string& path);
    bool DeleteListedFile(int index, const std::string& path);

    const ListMap& FetchMap() const { return m_fetch; }
    bool IsBusy() const { return m_busy.load() == 1; }

    // The entries of a list as a map (the first entry of a path wins).
    static ListMap MapOf(const std::vector<patchfmt::FilePatchEntry>& entries);
    // Entries of remote to act on, compared with local (files checked below localBase).
    static void Compare(const ListMap& remote, const ListMap& local, const std::string& localBase, ListMap& fetch);

private:
    using MCTransfer::Connect;

    std::string m_server;
    int m_port = 0;
    std::string m_remoteBase;
    std::string m_localBase;
    std::vector<patchfmt::FilePatchEntry> m_localList;
    ListMap m_local;
    std::vector<patchfmt::FilePatchEntry> m_remoteList;
    ListMap m_remote;
    ListMap m_fetch;
    std::atomic<int> m_busy{0};
};
