// Feeds arbitrary bytes to the patcher's readers: the env lists (file, manual and version lists),
// a ".mrp" package unpacked entry by entry, a per-file package, a transfer log and the single-file
// list, as the first byte chooses. Unpacked files go to a scratch folder and are thrown away.
#include "Launcher/Patch/PatchFormats.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const std::string& Root() {
    static const std::string root = [] {
        std::string dir =
            (std::filesystem::temp_directory_path() / ("fuzz_patchlists_" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir);
        return dir;
    }();
    return root;
}

void Put(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void Lists(const uint8_t* data, size_t size) {
    uint32_t version = 0;
    std::string error;
    std::vector<MCXMLFile> records;
    if (patchfmt::ParseAutoList(data, size, version, records, error)) {
        for (const MCXMLFile& r : records) {
            std::string installed;
            patchfmt::InstalledPath("/game", r, installed);
            (void)patchfmt::PackageObjectName("http://h/base/", r);
        }
    }
    std::vector<SManualEntry> manual;
    if (patchfmt::ParseManualList(data, size, version, manual, error)) {
        for (const SManualEntry& e : manual) {
            std::string name;
            if (patchfmt::CleanPackageName(e.PackageName(), name)) (void)patchfmt::PackageLogName(name);
            (void)e.Digest();
        }
    }
    std::vector<uint32_t> versions;
    patchfmt::ParseVersionList(data, size, versions, error);
    (void)patchfmt::DownloadFlagAllows(data, size);
}

void Mrp(const uint8_t* data, size_t size, bool fromFile) {
    const std::string path = Root() + "/p.mrp";
    MCMemorySource memory(data, size);
    MCFile file;
    MCFileSource fileSource(file);
    MCByteSource* source = &memory;
    if (fromFile) {
        Put(path, data, size);
        if (!file.OpenReadable(path)) return;
        source = &fileSource;
    }
    patchfmt::MrpReader reader;
    std::string error;
    if (!reader.Open(*source, size, error)) return;
    MCXMLFile record;
    uint32_t payload = 0;
    bool skip = false;
    while (reader.NextEntry(record, payload, error)) {
        MCFile out;
        if (!out.OpenWritable(Root() + "/entry.new", false)) return;
        if (skip ? !reader.SkipEntry(error) : !reader.UnpackEntry(out, error)) return;
        skip = !skip;
    }
}

void Payload(const uint8_t* data, size_t size, bool mrp) {
    MCMemorySource source(data, size);
    MCFile out;
    if (!out.OpenWritable(Root() + "/file.new", false)) return;
    std::string error;
    MCXMLFile trailer;
    patchfmt::UnpackPayload(source, static_cast<uint32_t>(size), out, mrp, &trailer, error);
}

void LocalFiles(const uint8_t* data, size_t size) {
    const std::string log = Root() + "/down.log";
    Put(log, data, size);
    std::vector<SXMLFILE> records;
    if (patchfmt::ReadTransferLog(log, records) && !records.empty()) {
        (void)patchfmt::TransferLogHas(records, records.back());
        patchfmt::AppendTransferLog(log, records.front());
    }
    uint32_t version = 0;
    patchfmt::ReadVersionFile(log, version);
    std::vector<patchfmt::FilePatchEntry> entries;
    std::string error;
    patchfmt::ParseFilePatchList(std::string(reinterpret_cast<const char*>(data), size), entries, error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    data++;
    size--;
    switch (mode % 6) {
        case 0: Lists(data, size); break;
        case 1: Mrp(data, size, false); break;
        case 2: Mrp(data, size, true); break;
        case 3: Payload(data, size, false); break;
        case 4: Payload(data, size, true); break;
        default: LocalFiles(data, size); break;
    }
    return 0;
}
