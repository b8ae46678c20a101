// Feeds arbitrary bytes to the patcher's readers: the env lists (file, manual and version lists),
// a ".mrp" package unpacked entry by entry, a per-file package, a transfer log and the single-file
// list, as the first byte chooses; or to the launcher's pack set as an archive's directory or data
// file, then places, checks, removes and compacts files in it. Everything goes to a scratch folder.
#include "FuzzScratch.h"
#include "Launcher/Patch/LauncherTamFileSystem.h"
#include "Launcher/Patch/PatchFormats.h"
#include "app/base/TamArchiveWriter.h"
#include "app/base/TamFormat.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Unlike a path ending in a slash, this root has none, so each caller starts its file name with a
// separator.
const std::string& PatchRoot() {
    static const std::string root = [] {
        return fuzzkit::Scratch("fuzz-patchlists");
    }();
    return root;
}

// The same bytes go to all the list parsers in turn, whatever the earlier ones returned. Records
// are walked only after their parser reports success.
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
            // The log name is built from the cleaned name, and only when cleaning accepted the
            // entry's package name.
            if (patchfmt::CleanPackageName(e.PackageName(), name)) (void)patchfmt::PackageLogName(name);
            (void)e.Digest();
        }
    }
    std::vector<uint32_t> versions;
    patchfmt::ParseVersionList(data, size, versions, error);
    (void)patchfmt::DownloadFlagAllows(data, size);
}

void Mrp(const uint8_t* data, size_t size, bool fromFile) {
    const std::string path = PatchRoot() + "/p.mrp";
    MCMemorySource memory(data, size);
    MCFile file;
    MCFileSource fileSource(file);
    // Both sources deliver the same bytes and share one reader loop below. They are declared
    // before the reader, so whichever one is chosen outlives it.
    MCByteSource* source = &memory;
    if (fromFile) {
        fuzzkit::WriteBytes(path, data, size);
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
        if (!out.OpenWritable(PatchRoot() + "/entry.new", false)) return;
        // Entries alternate between the two ways past a payload: the first is unpacked, the second
        // skipped, the third unpacked. NextEntry relies on the payload having been passed, so a
        // failure of either ends the run.
        if (skip ? !reader.SkipEntry(error) : !reader.UnpackEntry(out, error)) return;
        skip = !skip;
    }
}

void Payload(const uint8_t* data, size_t size, bool mrp) {
    MCMemorySource source(data, size);
    MCFile out;
    if (!out.OpenWritable(PatchRoot() + "/file.new", false)) return;
    std::string error;
    MCXMLFile trailer;
    patchfmt::UnpackPayload(source, static_cast<uint32_t>(size), out, mrp, &trailer, error);
}

void LocalFiles(const uint8_t* data, size_t size) {
    const std::string log = PatchRoot() + "/down.log";
    fuzzkit::WriteBytes(log, data, size);
    std::vector<SXMLFILE> records;
    // The empty check guards back() and front(), which are undefined on an empty vector.
    if (patchfmt::ReadTransferLog(log, records) && !records.empty()) {
        (void)patchfmt::TransferLogHas(records, records.back());
        patchfmt::AppendTransferLog(log, records.front());
    }
    uint32_t version = 0;
    // Reads the same file after the append above, so on that path it sees the input plus one more
    // record.
    patchfmt::ReadVersionFile(log, version);
    std::vector<patchfmt::FilePatchEntry> entries;
    std::string error;
    patchfmt::ParseFilePatchList(std::string(reinterpret_cast<const char*>(data), size), entries, error);
}

// A fixed answer of 2^40 bytes keeps the outcome independent of the real disk's free space.
uint64_t PlentyOfSpace(const std::string&) { return 1ull << 40; }

// An archive "k.pak" under key "k\\" with two live files and a removed one; then the bytes replace
// its directory (the header's magic and pairing word kept when keepHeader) or its data file.
void PackSet(const uint8_t* data, size_t size, bool directory, bool keepHeader) {
    TamArchiveWriter writer;
    writer.AddFile("a.bin", std::string(300, 'a'));
    writer.AddFile("sub\\b.bin", std::string("b"));
    writer.AddDeletedFile("gone.bin", std::vector<uint8_t>(100, 'g'));
    std::vector<uint8_t> pak, tel;
    if (!writer.Build(pak, tel)) return;
    std::vector<uint8_t> bytes(data, data + size);
    // A reference, so the assignment below replaces tel or pak itself while the other half stays
    // as the writer built it.
    std::vector<uint8_t>& original = directory ? tel : pak;
    // Has to come before the assignment, which overwrites the built header. With a 20-byte input,
    // bytes 0 to 7 come from the built file and 8 to 19 from the input; an input under 8 bytes is
    // taken as it is.
    if (keepHeader && bytes.size() >= 8) std::copy(original.begin(), original.begin() + 8, bytes.begin());
    original = bytes;
    fuzzkit::WriteBytes(PatchRoot() + "/k.pak", pak.data(), pak.size());
    fuzzkit::WriteBytes(PatchRoot() + "/k.tel", tel.data(), tel.size());
    const std::string cfg = TamConfigLine("k\\", "k.pak", "") + "\n";
    fuzzkit::WriteBytes(PatchRoot() + "/tam.cfg", reinterpret_cast<const uint8_t*>(cfg.data()), cfg.size());
    const std::string fresh = "fresh";
    fuzzkit::WriteBytes(PatchRoot() + "/x.new", reinterpret_cast<const uint8_t*>(fresh.data()), fresh.size());

    // Set before the pack set is constructed, so the probe is in place for whatever the object
    // does from then on.
    patchgate::CTamFileSystem::SetFreeSpaceProbe(&PlentyOfSpace);
    patchgate::CTamFileSystem packs(true, PatchRoot());
    const std::string base = PatchRoot() + "\\k\\";
    // 300 is the length a.bin was packed with above.
    packs.IsFileCurrent(base + "a.bin", patchgate::TamExpectedFile{300, 0, 0});
    packs.PlaceFile(PatchRoot() + "/x.new", base + "a.bin", nullptr);
    packs.DeleteFile(base + "sub\\b.bin");
    int count = 0;
    uint64_t total = 0;
    std::map<std::string, uint32_t> map;
    packs.ListArchivesToCompact(0, count, total, map);
    patchgate::TamCompactProgress progress;
    // Compaction follows the placing and the removal, so it works on a directory those steps may
    // have changed.
    packs.CompactArchiveByName(0, "k\\", &progress);
    // Asks again with 5, the length of "fresh", which PlaceFile was given for a.bin.
    packs.IsFileCurrent(base + "a.bin", patchgate::TamExpectedFile{5, 0, 0});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    data++;
    size--;
    // The low three bits choose the reader and bit 3 separately chooses keepHeader. Byte 6
    // replaces the whole directory, while byte 14 (8 + 6) keeps its first 8 bytes; 7 and 15 do the
    // same for the data file.
    switch (mode % 8) {
        case 0: Lists(data, size); break;
        case 1: Mrp(data, size, false); break;
        case 2: Mrp(data, size, true); break;
        case 3: Payload(data, size, false); break;
        case 4: Payload(data, size, true); break;
        case 5: LocalFiles(data, size); break;
        case 6: PackSet(data, size, true, (mode & 8) != 0); break;
        default: PackSet(data, size, false, (mode & 8) != 0); break;
    }
    return 0;
}
