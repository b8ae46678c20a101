#include "Launcher/Patch/MCHTTPHelper.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <thread>

#include "Launcher/Common/Standard/MCException.h"
#include "Launcher/Common/Standard/MCFile.h"
#include "Launcher/Common/Standard/MCString.h"
#include "Launcher/LauncherSettings.h"
#include "Launcher/Patch/MCINILoader.h"
#include "Launcher/Patch/MCTransferLog.h"
#include "Launcher/Patch/LauncherTamFileSystem.h"
#include "Launcher/Patch/PatchFormats.h"
#include "platform/MessageBox.h"

namespace {

MCHTTPHelper* g_engine = nullptr;

constexpr uint32_t kRequestFlags = MC_FLAG_NO_CACHE_WRITE | MC_FLAG_NO_AUTO_REDIRECT;
// The largest list file taken from the server (the record arrays they unpack to are far smaller
// than the format's own limit would allow).
constexpr uint32_t kListFileLimit = 64u << 20;
// .mrp downloads move this much per read.
constexpr uint32_t kPackagePiece = 1024;

// Reads of the open request, as a byte source for the package reader.
class RequestSource : public MCByteSource {
public:
    explicit RequestSource(MCTransfer& agent) : m_agent(agent) {}
    bool ReadExact(void* buffer, uint32_t count) override { return m_agent.ReadToBuffer(buffer, count); }

private:
    MCTransfer& m_agent;
};

// Passes reads through and reports each unpacked block: when the file being written has grown
// since the last look, the bytes consumed so far and the growth go to report.
class ProgressSource : public MCByteSource {
public:
    using Report = std::function<void(uint64_t consumed, uint32_t chunk)>;
    explicit ProgressSource(MCByteSource& inner) : m_inner(inner) {}

    // Starts counting for one file's payload; consumed begins at base.
    void Begin(MCFile* out, uint64_t base, Report report) {
        m_out = out;
        m_consumed = base;
        m_written = 0;
        m_report = std::move(report);
    }
    // Reports the last block and stops counting.
    void End() {
        Look();
        m_out = nullptr;
        m_report = nullptr;
    }
    bool ReadExact(void* buffer, uint32_t count) override {
        Look();
        if (!m_inner.ReadExact(buffer, count)) return false;
        m_consumed += count;
        return true;
    }
    bool Skip(uint64_t count) override {
        Look();
        if (!m_inner.Skip(count)) return false;
        m_consumed += count;
        return true;
    }

private:
    void Look() {
        uint64_t size = 0;
        if (!m_out || !m_report || !m_out->GetSize64(size) || size <= m_written) return;
        uint32_t chunk = static_cast<uint32_t>(size - m_written);
        m_written = size;
        m_report(m_consumed, chunk);
    }

    MCByteSource& m_inner;
    MCFile* m_out = nullptr;
    uint64_t m_consumed = 0;
    uint64_t m_written = 0;
    Report m_report;
};

uint32_t Clamp32(uint64_t v) { return v > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(v); }

// FILETIME cut to whole seconds, as the installed files carry it.
uint64_t WholeSeconds(uint64_t fileTime) { return fileTime - fileTime % 10000000u; }

std::string WithBackslashes(std::string text) {
    for (char& c : text)
        if (c == '/') c = '\\';
    return text;
}

bool IsLauncherLibrary(const std::string& name) { return MCString(name).CompareNoCase("Launcher.dll") == 0; }

}  // namespace

MCHTTPHelper* GetPatchEngine() {
    if (!g_engine) g_engine = new (std::nothrow) MCHTTPHelper();
    return g_engine;
}

void DeletePatchEngine() {
    delete g_engine;
    g_engine = nullptr;
}

MCHTTPHelper::MCHTTPHelper() = default;

MCHTTPHelper::~MCHTTPHelper() {
    // The work routine must be over before the lists and the pack set go.
    Close();
}

void MCHTTPHelper::SetPaths(const std::string& remotePath, const std::string& localFolder) {
    m_remotePath = remotePath;
    MCString local(localFolder);
    while (!local.empty() && mcstr::EndsWithSeparator(local)) local.TrimSeparator();
    m_localFolder = local;
    // Built anew, so a run sees tam.cfg as it is now.
    m_packs = MakePackSet(m_localFolder + "\\");
}

void MCHTTPHelper::SetText(const std::string& text) {
    // Longer texts are cut to the buffer.
    size_t n = std::min(text.size(), sizeof m_text - 1);
    std::memcpy(m_text, text.data(), n);
    m_text[n] = '\0';
}

void MCHTTPHelper::ReportProgress(const char* name, uint32_t total, uint32_t done, uint32_t chunk, int index) {
    if (!m_owner || !m_progress) return;
    MCTransferProgress record{name ? name : "", total, done, chunk, index};
    m_progress(record, m_owner);
}

bool MCHTTPHelper::FetchList(const std::string& object, std::vector<uint8_t>& data, uint32_t limit) {
    data.clear();
    try {
        MC_VERIFY(Open(object.c_str(), kRequestFlags), object);
        uint32_t size = 0;
        MC_VERIFY(GetSize(size), object);
        MC_VERIFY(size > 0, object);
        MC_VERIFY(size <= limit, object);
        data.resize(size);
        MC_VERIFY(ReadToBuffer(data.data(), size), object);
        CloseRequest();
        return true;
    } catch (const MCException& e) {
        SetLastError(e.GetMessage());
        CloseRequest();
        data.clear();
        return false;
    }
}

bool MCHTTPHelper::CheckDownloadFlag(const std::string& flagFolder) {
    const std::string object = patchfmt::ObjectName(flagFolder, "env", "downloadflag.lst");
    uint8_t first = 0;
    bool ok = false;
    try {
        MC_VERIFY(Open(object.c_str(), kRequestFlags), object);
        uint32_t size = 0;
        MC_VERIFY(GetSize(size), object);
        MC_VERIFY(size > 0, object);
        MC_VERIFY(ReadToBuffer(&first, 1), object);
        ok = patchfmt::DownloadFlagAllows(&first, 1);
    } catch (const MCException& e) {
        SetLastError(e.GetMessage());
        ok = false;
    }
    CloseRequest();
    return ok;
}

bool MCHTTPHelper::ReadVersionList(const char* name, std::vector<uint32_t>& out) {
    if (!out.empty() || !name) return false;
    std::vector<uint8_t> data;
    std::string error;
    if (!FetchList(patchfmt::ObjectName(m_remotePath, "env", name), data, kListFileLimit)) return false;
    return patchfmt::ParseVersionList(data.data(), data.size(), out, error);
}

bool MCHTTPHelper::ReadManualList(const char* name, std::vector<SManualEntry>& out, uint32_t& listVersion) {
    if (!out.empty() || !name) return false;
    std::vector<uint8_t> data;
    std::string error;
    if (!FetchList(patchfmt::ObjectName(m_remotePath, "env", name), data, kListFileLimit)) return false;
    return patchfmt::ParseManualList(data.data(), data.size(), listVersion, out, error);
}

bool MCHTTPHelper::ReadAutoList(const char* name, std::vector<MCXMLFile>& out, uint32_t& listVersion) {
    out.clear();
    const std::string object = patchfmt::ObjectName(m_remotePath, "env", name ? name : "");
    try {
        std::vector<uint8_t> data;
        MC_VERIFY(name && *name, "no list name");
        MC_VERIFY(FetchList(object, data, kListFileLimit), LastError());
        std::string error;
        if (!patchfmt::ParseAutoList(data.data(), data.size(), listVersion, out, error)) MC_FAIL("read the list", error);
        return true;
    } catch (const MCException& e) {
        SetLastError(e.GetMessage());
        out.clear();
        LauncherMessageBox(e.GetMessage(), "", plat::MB_OK);
        return false;
    }
}

void MCHTTPHelper::SetAutoList(const std::vector<MCXMLFile>& records) {
    m_fileList = records;
    m_manualMode = false;
}

void MCHTTPHelper::SetManualList(const std::vector<SManualEntry>& entries) {
    m_manualList = entries;
    m_manualMode = true;
}

bool MCHTTPHelper::InstalledPath(const MCXMLFile& record, std::string& path) const {
    return patchfmt::InstalledPath(m_localFolder, record, path);
}

bool MCHTTPHelper::Work() { return RunAutoPatch(); }

bool MCHTTPHelper::ReconnectForRetry() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    MCINILoader* store = GetVersionStore();
    return store && Reconnect(store->GetHostAddress().c_str(), nullptr, nullptr, store->GetPort());
}

int MCHTTPHelper::TryWithReconnects(int attempts, const std::function<bool()>& step) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (step()) return 1;
        // A stop asked for by the launcher cuts the transfer: no retry, no message.
        if (!IsRunning()) return -1;
        if (!ReconnectForRetry()) {
            Send(kMsgPatchStopped, 0, kPatchStopReconnect);
            return -1;
        }
    }
    return 0;
}

bool MCHTTPHelper::RunAutoPatch() {
    if (m_manualMode) return RunManualPatch();
    Send(kMsgPatchNotify, kNotifyFileRunStart, 0);
    MCTransferLog log;
    log.Load(m_localFolder + "\\down.log");
    for (size_t i = 0; i < m_fileList.size(); ++i) {
        if (!IsRunning()) return false;
        const MCXMLFile& record = m_fileList[i];
        const int index = static_cast<int>(i + 1);
        const bool skip = log.Contains(record.local);
        const int tried = TryWithReconnects(kFileAttempts, [&] { return PatchFileDirect(index, record, skip); });
        if (tried < 0) return false;
        if (tried == 0) {
            Send(kMsgPatchStopped, 0, kPatchStopFailed);
            return false;
        }
        if (!skip) log.Append(record.local);
    }
    log.Remove();
    Send(kMsgPatchNotify, kNotifyFileRunDone, 0);
    return true;
}

bool MCHTTPHelper::RunManualPatch() {
    Send(kMsgPatchNotify, kNotifyManualRunStart, 0);
    for (size_t i = 0; i < m_manualList.size(); ++i) {
        if (!IsRunning()) return false;
        const SManualEntry& entry = m_manualList[i];
        const int index = static_cast<int>(i + 1);
        const int tried = TryWithReconnects(kPackageAttempts, [&] { return DownloadPackage(index, entry); });
        if (tried < 0) return false;
        if (tried == 0 || !ApplyPackage(index, entry)) {
            Send(kMsgPatchStopped, 0, kPatchStopFailed);
            return false;
        }
        uint32_t toVersion = entry.toVersion;
        Send(kMsgPatchNotify, kNotifyPackageDone, reinterpret_cast<intptr_t>(&toVersion));
    }
    Send(kMsgPatchNotify, kNotifyManualRunDone, 0);
    return true;
}

namespace {
// The local names of a package: the file, its transfer log and the object on the server.
struct PackageNames {
    std::string name, local, log, object;
};
bool NamesOf(const SManualEntry& entry, const std::string& localFolder, const std::string& remotePath,
             PackageNames& out) {
    if (!patchfmt::CleanPackageName(entry.PackageName(), out.name)) return false;
    out.local = localFolder + "\\" + WithBackslashes(out.name);
    out.log = localFolder + "\\" + patchfmt::PackageLogName(out.name);
    out.object = patchfmt::ObjectName(remotePath, "manual_patch", out.name);
    return true;
}
}  // namespace

bool MCHTTPHelper::VerifyPackage(const SManualEntry& entry, const std::string& path) {
    uint32_t size = 0;
    if (!MCPath::GetFileSizeByPath(path, size) || size != entry.packageSize) return false;
    const std::string digest = entry.Digest();
    if (digest.size() != 32) return true;
    std::string hex;
    return MCPath::ComputeFileMd5(path, hex) && hex == digest;
}

bool MCHTTPHelper::DownloadPackage(int index, const SManualEntry& entry) {
    PackageNames names;
    MCFile file;
    try {
        if (!NamesOf(entry, m_localFolder, m_remotePath, names)) MC_FAIL("name the package", entry.PackageName());
        if (!names.name.empty()) {
            SetText(names.name);
            Send(kMsgPatchNotify, kNotifyPackageDownload, reinterpret_cast<intptr_t>(m_text));
        }
        const char* label = names.name.c_str();
        const uint32_t packageSize = entry.packageSize;
        MC_VERIFY(packageSize >= patchfmt::kMrpHeaderSize, names.name);

        uint32_t existing = 0;
        bool resume = false;
        if (MCPath::GetFileSizeByPath(names.local, existing)) {
            if (existing > patchfmt::kMrpHeaderSize && existing < packageSize) {
                resume = true;
            } else {
                // A complete package on disk is never fetched again.
                if (VerifyPackage(entry, names.local)) {
                    ReportProgress(label, existing, existing, existing, index);
                    return true;
                }
                MCPath::DeleteFileForced(names.local);
            }
        }
        if (!resume && MCPath::FileExists(names.log)) MCPath::DeleteFileForced(names.log);

        uint32_t total = packageSize, done = 0;
        if (resume) {
            char range[48];
            std::snprintf(range, sizeof range, "Range:bytes=%u-", existing);
            uint32_t remaining = 0;
            // Only a partial answer that ends exactly at the package's size continues the file.
            resume = OpenWithHeader(names.object.c_str(), range, kRequestFlags) && GetStatus() == 206 &&
                     GetSize(remaining) && uint64_t(existing) + remaining == packageSize &&
                     file.OpenWritable(names.local, true) && file.Seek(existing, MC_FILE_BEGIN);
            if (resume) {
                done = existing;
                ReportProgress(label, packageSize, existing, existing, index);
            } else {
                CloseRequest();
                file.Close();
            }
        }
        if (!resume) {
            MC_VERIFY(Open(names.object.c_str(), kRequestFlags), names.object);
            MC_VERIFY(GetSize(total), names.object);
            // The list names the exact size: anything else is not this package.
            MC_VERIFY(total == packageSize, names.object);
            MC_VERIFY(file.OpenWritable(names.local, false), names.local);
            uint8_t head[patchfmt::kMrpHeaderSize];
            MC_VERIFY(ReadToBuffer(head, sizeof head), LastError());
            MC_VERIFY(file.Write(head, sizeof head, 1), names.local);
            done = sizeof head;
            ReportProgress(label, total, done, done, index);
        }
        uint8_t piece[kPackagePiece];
        while (done < total) {
            uint32_t n = std::min(total - done, kPackagePiece);
            MC_VERIFY(ReadToBuffer(piece, n), LastError());
            MC_VERIFY(file.Write(piece, n, 1), names.local);
            done += n;
            ReportProgress(label, total, done, n, index);
        }
        CloseRequest();
        file.Close();
        if (!VerifyPackage(entry, names.local)) {
            MCPath::DeleteFileForced(names.local);
            MC_FAIL("VerifyPackage(entry, local)", names.local);
        }
        return true;
    } catch (const MCException& e) {
        // A partial file stays for the next attempt to resume.
        SetLastError(e.GetMessage());
        CloseRequest();
        file.Close();
        return false;
    }
}

bool MCHTTPHelper::PlaceTemporary(const std::string& temporary, const MCXMLFile& record) {
    // The launcher's own library stays as its ".new" file for the restart to pick up.
    if (IsLauncherLibrary(record.local.File())) return true;
    std::string target;
    if (!InstalledPath(record, target)) return false;
    const std::string folder = m_localFolder + WithBackslashes(record.pack.Path());
    if (!MCPath::CreateFolderChain(folder, true)) return false;
    return PlaceInPackSet(temporary, target, record.version, record.lastwrite);
}

bool MCHTTPHelper::ApplyPackage(int index, const SManualEntry& entry) {
    PackageNames names;
    MCFile package, out;
    try {
        if (!NamesOf(entry, m_localFolder, m_remotePath, names)) MC_FAIL("name the package", entry.PackageName());
        MCTransferLog log;
        log.Load(names.log);
        MC_VERIFY(package.OpenReadable(names.local), names.local);
        uint64_t size = 0;
        MC_VERIFY(package.GetSize64(size), names.local);
        MCFileSource file(package);
        ProgressSource source(file);
        patchfmt::MrpReader reader;
        std::string error;
        if (!reader.Open(source, size, error)) MC_FAIL("fileMrp.Read(&header)", error);
        Send(kMsgPatchNotify, kNotifyPackageApplyStart, 0);
        for (uint32_t i = 0; i < reader.EntryCount(); ++i) {
            MCXMLFile record;
            uint32_t payload = 0;
            if (!reader.NextEntry(record, payload, error)) MC_FAIL("fileMrp.Read(&xmlFile)", error);
            // Names inside the package are untrusted like those of the lists.
            MC_VERIFY(record.HasSafeNames(), record.local.File());
            const std::string localFile = record.local.File();
            const int position = static_cast<int>(i);
            if (!localFile.empty()) {
                MCString text("rp.");
                text.AppendInt(record.version).append(".");
                text.AppendInt(position);
                SetText(text);
                Send(kMsgPatchNotify, kNotifyPackageEntry, reinterpret_cast<intptr_t>(m_text));
            }
            if (log.Contains(record.local)) {
                if (!reader.SkipEntry(error)) MC_FAIL("fileMrp.Seek(dwConfirmSize)", error);
                ReportProgress(localFile.c_str(), record.pack.size, record.local.size, record.local.size, position);
                continue;
            }
            MCString temporary(localFile);
            temporary.TrimSeparator();
            temporary.ToLower();
            const std::string tempPath = m_localFolder + "\\" + WithBackslashes(temporary) + ".new";
            if (MCPath::FileExists(tempPath)) MCPath::DeleteFileForced(tempPath);
            MC_VERIFY(out.OpenWritable(tempPath, false), tempPath);
            const uint32_t packSize = record.pack.size;
            source.Begin(&out, 0, [&](uint64_t consumed, uint32_t chunk) {
                ReportProgress(localFile.c_str(), packSize, Clamp32(consumed), chunk, position);
            });
            bool unpacked = reader.UnpackEntry(out, error);
            source.End();
            if (!unpacked) MC_FAIL("MCGZip::Uncompress(pCompressBuffer, pUncompressBuffer, info)", error);
            MC_VERIFY(out.SetLastWriteTime(WholeSeconds(record.lastwrite)), tempPath);
            out.Close();
            MC_VERIFY(PlaceTemporary(tempPath, record), tempPath);
            log.Append(record.local);
        }
        package.Close();
        Send(kMsgPatchNotify, kNotifyPackageApplied, 0);
        MCPath::DeleteFileForced(names.local);
        log.Remove();
        return true;
    } catch (const MCException& e) {
        // The verified package and its log stay: the next attempt skips what is already placed.
        SetLastError(e.GetMessage());
        package.Close();
        out.Close();
        return false;
    }
}

bool MCHTTPHelper::PatchFileDirect(int index, const MCXMLFile& record, bool skip) {
    const std::string localFile = record.local.File();
    if (skip) {
        ReportProgress(localFile.c_str(), record.local.size, record.local.size, record.local.size, index);
        return true;
    }
    MCFile out;
    try {
        MC_VERIFY(record.HasSafeNames(), localFile);
        const std::string tempPath = m_localFolder + "\\" + WithBackslashes(localFile) + ".new";
        const std::string object = patchfmt::PackageObjectName(m_remotePath, record);
        if (!record.pack.File().empty()) {
            MCString text("rp.");
            text.AppendInt(record.version).append(".");
            text.AppendInt(index);
            SetText(text);
            Send(kMsgPatchNotify, kNotifyFileStart, reinterpret_cast<intptr_t>(m_text));
        }
        if (MCPath::FileExists(tempPath)) MCPath::DeleteFileForced(tempPath);
        MC_VERIFY(out.OpenWritable(tempPath, false), tempPath);
        MC_VERIFY(Open(object.c_str(), kRequestFlags), object);
        uint32_t total = 0;
        MC_VERIFY(GetSize(total), object);
        RequestSource request(*this);
        ProgressSource source(request);
        // consumed counts the header and the trailing record from the start.
        source.Begin(&out, patchfmt::kRecordSize, [&](uint64_t consumed, uint32_t chunk) {
            ReportProgress(localFile.c_str(), total, Clamp32(consumed), chunk, index);
        });
        std::string error;
        bool unpacked = patchfmt::UnpackPayload(source, total, out, false, nullptr, error);
        source.End();
        if (!unpacked) MC_FAIL("MCGZip::Uncompress(pCompressBuffer, pUncompressBuffer, info)", error);
        MC_VERIFY(out.SetLastWriteTime(WholeSeconds(record.lastwrite)), tempPath);
        CloseRequest();
        out.Close();
        MC_VERIFY(PlaceTemporary(tempPath, record), tempPath);
        return true;
    } catch (const MCException& e) {
        SetLastError(e.GetMessage());
        CloseRequest();
        out.Close();
        return false;
    }
}

// ---- The pack set ----

std::unique_ptr<patchgate::CTamFileSystem> MCHTTPHelper::MakePackSet(const std::string& baseFolder) {
    // Packs enabled, archives opened on demand, no file mapping.
    return std::make_unique<patchgate::CTamFileSystem>(true, baseFolder);
}

bool MCHTTPHelper::PlaceInPackSet(const std::string& temporary, const std::string& target, uint32_t version,
                                  uint64_t lastwrite) {
    if (!m_packs) return false;
    patchgate::TamFileInfo info;
    info.version = version;
    info.lastWrite = lastwrite;
    return m_packs->PlaceFile(temporary, target, &info);
}

bool MCHTTPHelper::IsFileCurrent(const MCXMLFile& record) {
    std::string path;
    if (!m_packs || !InstalledPath(record, path)) return false;
    patchgate::TamExpectedFile expected;
    expected.size = record.local.size;
    expected.version = record.version;
    expected.lastWrite = record.lastwrite;
    return m_packs->IsFileCurrent(path, expected);
}

bool MCHTTPHelper::DeleteFileInSet(const std::string& path) {
    if (!m_packs) return false;
    // Only files below the program folder are the engine's to remove.
    const std::string prefix = m_localFolder + "\\";
    std::string normal = WithBackslashes(path);
    if (normal.size() <= prefix.size() || WithBackslashes(prefix) != normal.substr(0, prefix.size())) return false;
    if (!MCPath::IsSafeRelativeName(normal.substr(prefix.size()))) return false;
    return m_packs->DeleteFile(normal);
}
