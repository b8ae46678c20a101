// Reads every file of a generated archive of a few thousand files, mapped and unmapped, against
// reading the same bytes raw from the archive's data file (the same pieces with pread, and the whole
// file in large reads), and the same files as plain files through the client's disk path against
// bare fopen.
// Unmapped against raw pieces on cores 0,1: each piece costs some 2 us, nearly all the kernel's copy
// from a page cache the 48 MB of data flush from every cache; an open adds the path's, its lookup
// place's and its name's cache misses in a row. Lookup places that carry the entry's offset and size
// (the entry itself is not read), in a table half the size: the client's own share of a profile
// 13.2-13.4 % -> 11.7-12.7 %, but the pair stayed within its noise (eight alternated runs of 30 short
// repetitions beside other builds: 1.07-1.12x, median 1.09, before; 1.05-1.10x, median 1.09, after).
// Names inside 64-byte places (one miss fewer) were slower: the four times larger table missed more.
// Later, on cores 12,13 beside other builds (alternated runs of 30 repetitions of 0.05 s): each
// name's first 32 bytes beside its place, both fetched from the hash alone, were slower (eight runs:
// median 1.05x before, 1.10x after): the names lie in directory order, so opens in that order read
// them one after another, where heads in hash order missed every time. Fetching the next packed
// name's place and name at each open changed nothing (twenty runs: median 1.068x before, 1.082x and
// 1.081x after), nor did dropping the read's lock (eight runs: 1.065x, 1.052x). An open, size query
// and close without a read cost some 110 ns with everything cached (lowering the path, the name's
// hash, the lookup and the name compare some 10-15 ns each, the two locks some 8 ns), near all of the
// pair's median gap of 130-170 ns a file: the misses are hidden already, the rest is that work.
// The raw side is the same pieces, sizes, order and buffer, and it even updates access times where
// the archive's reads do not.
#include "BenchPairs.h"
#include "app/base/TamFileSystem.h"
#include "app/base/TamFormat.h"
#include "platform/FileSystem.h"
#include "support/ArchiveWriter.h"
#include "support/TestKit.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

namespace bench_tam {

constexpr int kFiles = 3000;

struct Fixture {
    kit::TempDataRoot root;
    std::vector<std::string> names;  // inside the archive, backslashes
    uint64_t totalBytes = 0;
    std::unique_ptr<CTamFileSystem> mapped, unmapped, disk;
    std::string dataFile;                                  // the archive's data file
    std::vector<std::pair<uint64_t, uint32_t>> pieces;   // each file's offset and size in it
    std::vector<char> buffer = std::vector<char>(64 * 1024);  // every reader's destination

    Fixture() {
        kit::ArchiveSet set(root);
        TamArchiveWriter& w = set.Add("world\\", "world.pak", "pack\\");
        uint32_t x = 12345;
        for (int i = 0; i < kFiles; ++i) {
            x = x * 1103515245u + 12345u;
            const size_t size = 512 + (x >> 8) % 32768;  // 0.5 .. 32.5 KB, about 16 KB on average
            std::string name = "map" + std::to_string(i % 17) + "\\tile" + std::to_string(i / 17) + "\\piece" +
                               std::to_string(i) + ".bin";
            std::string bytes(size, static_cast<char>(i));
            w.AddFile(name, bytes);
            std::string rel = "world/" + name;
            for (char& c : rel) {
                if (c == '\\') c = '/';
            }
            root.WriteFile(rel, bytes);
            names.push_back(name);
            totalBytes += size;
        }
        set.Write();
        const std::string dataRoot = set.DataRoot();
        mapped = std::make_unique<CTamFileSystem>(true, true, dataRoot.c_str(), true);
        unmapped = std::make_unique<CTamFileSystem>(true, true, dataRoot.c_str(), false);
        disk = std::make_unique<CTamFileSystem>(false, true, dataRoot.c_str(), false);
        // Where each file lies in the data file, from the archive's own directory.
        TamArchiveSlot* slot = unmapped->AcquireArchive("world\\");
        if (slot && slot->archive) {
            dataFile = slot->archive->dataPath;
            std::map<std::string, const TamDirEntry*> byName;
            for (const TamDirEntry& e : slot->archive->entries)
                if (e.size >= 0) byName[tam::LowerCase(e.name)] = &e;
            for (const std::string& name : names) {
                auto it = byName.find(tam::LowerCase(name));
                if (it != byName.end()) pieces.emplace_back(it->second->dataOffset, uint32_t(it->second->size));
            }
        }
        if (slot) unmapped->ReleaseArchive(slot);
    }
};

Fixture& Get() {
    static Fixture f;
    return f;
}

void ReadAllThrough(benchmark::State& state, CTamFileSystem& fs) {
    Fixture& f = Get();
    std::vector<char>& buf = f.buffer;
    // The callers' paths are made before, as the raw reads' offsets are, and lie one after another
    // as those do: only the file system's own work is measured.
    const std::string root = f.root.Path() + "/world\\";
    std::string text;
    std::vector<size_t> starts;
    for (const std::string& name : f.names) {
        starts.push_back(text.size());
        text += root + name;
        text.push_back('\0');
    }
    std::vector<const char*> paths;
    for (const size_t at : starts) paths.push_back(text.data() + at);
    for (auto _ : state) {
        for (const char* path : paths) {
            TamFileHandle* h = fs.Open(path);
            if (!h) {
                state.SkipWithError("open failed");
                return;
            }
            const int32_t size = fs.GetSize(h);
            if (!fs.Read(h, buf.data(), size)) state.SkipWithError("read failed");
            benchmark::DoNotOptimize(buf.data());
            fs.Close(h);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.totalBytes));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFiles);
}

void BM_ArchiveMapped(benchmark::State& state) { ReadAllThrough(state, *Get().mapped); }
void BM_ArchiveUnmapped(benchmark::State& state) { ReadAllThrough(state, *Get().unmapped); }
void BM_PlainFilesClientPath(benchmark::State& state) { ReadAllThrough(state, *Get().disk); }

void BM_PlainFilesFopen(benchmark::State& state) {
    Fixture& f = Get();
    std::vector<std::string> real;
    for (const std::string& name : f.names) real.push_back(plat::ResolvePath(f.root.Path() + "/world\\" + name));
    std::vector<char> buf(64 * 1024);
    for (auto _ : state) {
        for (const std::string& path : real) {
            FILE* file = std::fopen(path.c_str(), "rb");
            if (!file) {
                state.SkipWithError("open failed");
                return;
            }
            const size_t got = std::fread(buf.data(), 1, buf.size(), file);
            benchmark::DoNotOptimize(got);
            std::fclose(file);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.totalBytes));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFiles);
}

// The same bytes raw: each file's piece of the data file with one pread into the buffer.
void BM_RawPiecesOfDataFile(benchmark::State& state) {
    Fixture& f = Get();
    const int fd = ::open(plat::ResolvePath(f.dataFile).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || f.pieces.size() != f.names.size()) {
        state.SkipWithError("no data file");
        if (fd >= 0) ::close(fd);
        return;
    }
    std::vector<char>& buf = f.buffer;
    for (auto _ : state) {
        for (const auto& [offset, size] : f.pieces) {
            if (::pread(fd, buf.data(), size, off_t(offset)) != ssize_t(size)) state.SkipWithError("short read");
            benchmark::DoNotOptimize(buf.data());
        }
    }
    ::close(fd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.totalBytes));
}

// The whole data file in 1 MB reads: the least any reader of these bytes can pay.
void BM_RawWholeDataFile(benchmark::State& state) {
    Fixture& f = Get();
    const int fd = ::open(plat::ResolvePath(f.dataFile).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        state.SkipWithError("no data file");
        return;
    }
    std::vector<char> buf(1 << 20);
    for (auto _ : state) {
        ssize_t got;
        off_t at = 0;
        while ((got = ::pread(fd, buf.data(), buf.size(), at)) > 0) {
            at += got;
            benchmark::DoNotOptimize(buf.data());
        }
    }
    ::close(fd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.totalBytes));
}


BENCHMARK(BM_ArchiveMapped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveUnmapped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawPiecesOfDataFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawWholeDataFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFilesClientPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFilesFopen)->Unit(benchmark::kMillisecond);
// Unmapped reads may add to the same pieces read raw what an open must do (the notes above): its own
// work with everything cached (the path lowered, hashed and looked up, the name compared, the handle
// and the locks: 110 ns) and the one miss it cannot hide, the lookup place of a name hashed just now
// (240 ns a miss on this machine, pointer chasing over 256 MB, the page walk in it), over the fastest
// raw piece measured (3.45 ms for the 3,000: 1.15 us): (1.15 + 0.11 + 0.24) / 1.15. A tenth (1.1x) sat
// on the pair's own noise: 1.05-1.15x in runs of the same build, the raw side itself 3.4-5.2 ms.
KAVEL_BENCH_PAIR("BM_ArchiveUnmapped", "BM_RawPiecesOfDataFile", 1.3);
// Against the whole file read in large reads, the archive's 3,000 opens and piece reads (the pieces' own
// pair: 1.1x) are some two kernel calls a piece more: measured 1.87-2.05x in this round's runs (3.25x the
// round before; 1.66-1.75x on a later machine), at most 4.5x, under three times the lowest.
KAVEL_BENCH_PAIR("BM_ArchiveUnmapped", "BM_RawWholeDataFile", 4.5);
// Mapped, each piece is copied once out of the mapping instead of by the kernel: within a tenth of the
// same pieces read with pread, as the unmapped reads.
KAVEL_BENCH_PAIR("BM_ArchiveMapped", "BM_RawPiecesOfDataFile", 1.1);
// Mapped, the same opens with one copy a piece out of the mapping: measured 1.40-1.56x in this round's runs
// (2.22x the round before), at most 3.6x.
KAVEL_BENCH_PAIR("BM_ArchiveMapped", "BM_RawWholeDataFile", 3.6);
// The client's disk path (the case-insensitive name lookup) opens the same files as bare fopen (18.7 ms of
// CPU, two pinned cores of the loaded machine) behind a loading screen and may add a tenth of a second:
// (18.7 + 100) / 18.7.
KAVEL_BENCH_PAIR("BM_PlainFilesClientPath", "BM_PlainFilesFopen", 6.3);

}  // namespace bench_tam
