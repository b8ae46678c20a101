#include "Launcher/Patch/MCFilePatchHelper.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "Launcher/Common/Standard/MCException.h"
#include "Launcher/Common/Standard/MCFile.h"
#include "Launcher/Common/Standard/MCString.h"

namespace {

constexpr uint32_t kFlags = MC_FLAG_NO_CACHE_WRITE | MC_FLAG_NO_AUTO_REDIRECT;
constexpr uint32_t kPiece = 2048;
// The largest list taken from the server.
constexpr uint32_t kListLimit = 16u << 20;
const char kListName[] = "filepatchlist.xml";

std::string Backslashes(std::string text) {
    for (char& c : text)
        if (c == '/') c = '\\';
    return text;
}

std::string ListPath(const std::string& localBase) {
    MCString path(localBase);
    path.AppendSeparator(false);
    return path + kListName;
}

}  // namespace

MCFilePatchHelper::MCFilePatchHelper() = default;

MCFilePatchHelper::~MCFilePatchHelper() {
    Close();
    m_fetch.clear();
    m_local.clear();
    m_remote.clear();
}

bool MCFilePatchHelper::Connect(const char* server, int port) {
    m_server = server ? server : "";
    m_port = port;
    return Start(m_server.c_str(), nullptr, nullptr, port, nullptr, nullptr);
}

void MCFilePatchHelper::SetPaths(const std::string& remoteBase, const std::string& localBase) {
    m_remoteBase = remoteBase;
    MCString local(localBase);
    while (!local.empty() && mcstr::EndsWithSeparator(local)) local.TrimSeparator();
    m_localBase = local;
}

MCFilePatchHelper::ListMap MCFilePatchHelper::MapOf(const std::vector<patchfmt::FilePatchEntry>& entries) {
    ListMap map;
    for (const auto& e : entries) map.emplace(e.path, std::make_pair(e.version, e.path));
    return map;
}

void MCFilePatchHelper::Compare(const ListMap& remote, const ListMap& local, const std::string& localBase,
                                ListMap& fetch) {
    for (const auto& [path, entry] : remote) {
        const int version = entry.first;
        auto it = local.find(path);
        if (it == local.end()) {
            fetch[path] = entry;
        } else if (it->second.first >= version && version != 0) {
            // Up to date by the lists: fetched only when the file itself is gone.
            uint32_t size = 0;
            if (!MCPath::GetFileSizeByPath(localBase + "\\" + Backslashes(path), size)) fetch[path] = entry;
        } else {
            fetch[path] = entry;
        }
    }
}

bool MCFilePatchHelper::LoadLists() {
    m_fetch.clear();
    std::string error;
    m_localList.clear();
    if (!patchfmt::LoadFilePatchList(ListPath(m_localBase), m_localList, error)) m_localList.clear();
    m_local = MapOf(m_localList);
    MCString object(m_remoteBase + kListName);
    object.ToLower();
    try {
        MC_VERIFY(Open(object.c_str(), kFlags), object);
        uint32_t size = 0;
        MC_VERIFY(GetSize(size), object);
        MC_VERIFY(size > 0, object);
        MC_VERIFY(size <= kListLimit, object);
        std::string text(size, '\0');
        MC_VERIFY(ReadToBuffer(text.data(), size), LastError());
        m_remoteList.clear();
        if (!patchfmt::ParseFilePatchList(text, m_remoteList, error)) MC_FAIL("remote file read", error);
        m_remote = MapOf(m_remoteList);
        CloseRequest();
    } catch (const MCException& e) {
        SetLastError(e.GetMessage());
        CloseRequest();
        m_remoteList.clear();
        m_remote.clear();
        return false;
    }
    Compare(m_remote, m_local, m_localBase, m_fetch);
    return true;
}

void MCFilePatchHelper::Signal() {
    // Busy from the wake-up on, so a waiter never sees the gap before the routine starts.
    if (!IsRunning()) return;
    m_busy.exchange(1);
    MCTransfer::Signal();
}

bool MCFilePatchHelper::Work() { return PatchFiles(); }

void MCFilePatchHelper::WaitIdle() {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    while (m_busy.load() == 1 && IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool MCFilePatchHelper::PatchFiles() {
    m_busy.exchange(1);
    Send(kMsgPatchNotify, kNotifyFileRunStart, 0);
    int index = 1;
    for (const auto& [path, entry] : m_fetch) {
        if (!IsRunning()) {
            m_busy.exchange(0);
            return false;
        }
        if (entry.first == 0) {
            DeleteListedFile(index, entry.second);
        } else if (!DownloadListedFile(index, entry.second)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!IsRunning() || !Reconnect(m_server.c_str(), nullptr, nullptr, m_port)) {
                m_busy.exchange(0);
                return false;
            }
        }
        ++index;
    }
    patchfmt::SaveFilePatchList(ListPath(m_localBase), m_remoteList);
    m_busy.exchange(0);
    return true;
}

bool MCFilePatchHelper::DownloadListedFile(int index, const std::string& path) {
    Send(kMsgPatchNotify, kNotifyFileStart, reinterpret_cast<intptr_t>(path.c_str()));
    MCFile out;
    try {
        // Names from the server's list stay below the local base.
        MC_VERIFY(MCPath::IsSafeRelativeName(path), path);
        const std::string target = m_localBase + "\\" + Backslashes(path);
        const std::string tempPath = target + ".new";
        MCString object(mcstr::JoinSlash(m_remoteBase, path));
        object.ToLower();
        if (MCPath::FileExists(tempPath)) MCPath::DeleteFileForced(tempPath);
        MC_VERIFY(out.OpenWritable(tempPath, false), tempPath);
        MC_VERIFY(Open(object.c_str(), kFlags), object);
        uint32_t total = 0;
        MC_VERIFY(GetSize(total), object);
        uint8_t piece[kPiece];
        uint32_t done = 0;
        while (done < total) {
            uint32_t n = std::min(total - done, kPiece);
            MC_VERIFY(ReadToBuffer(piece, n), LastError());
            MC_VERIFY(out.Write(piece, n, 1), tempPath);
            done += n;
            if (m_owner && m_progress) m_progress(MCTransferProgress{path.c_str(), total, n, n, index}, m_owner);
        }
        CloseRequest();
        out.Close();
        // The launcher's own library stays as its ".new" file for the restart to pick up.
        if (MCString(path).CompareNoCase("Launcher.dll") != 0) {
            Send(kMsgPatchNotify, kNotifyFilePlacing, 0);
            MC_VERIFY(MCPath::MoveReplace(tempPath, target), target);
            Send(kMsgPatchNotify, kNotifyFilePlaced, 0);
        }
        return true;
    } catch (const MCException& e) {
        SetLastError(e.GetMessage());
        CloseRequest();
        out.Close();
        return false;
    }
}

bool MCFilePatchHelper::DeleteListedFile(int /*index*/, const std::string& path) {
    if (!MCPath::IsSafeRelativeName(path)) return true;
    const std::string target = m_localBase + "\\" + Backslashes(path);
    if (MCPath::FileExists(target)) MCPath::DeleteFileForced(target);
    return true;
}
