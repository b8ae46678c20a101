// Feeds arbitrary bytes to the packed file system as a ".tel" directory, as "tam.cfg" or as a data
// file, then opens, reads, seeks and lists what it accepted.
#include "FuzzScratch.h"
#include "FuzzWorld.h"
#include "app/base/TamFileSystem.h"
#include "platform/Clock.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A clock that never waits: each reading moves time on by 1000 ns, so loops that poll for a later
// time still end, and a sleep only adds its length.
class InstantClock : public plat::ClockSource {
public:
    uint64_t NowNanoseconds() override { return m_now += 1000; }
    // The ull suffix makes the product 64-bit; in 32 bits it would wrap from 4295 ms on.
    void Sleep(uint32_t ms) override { m_now += ms * 1000000ull; }

private:
    uint64_t m_now = 0;
};

// Made once, on first use; it ends in a slash because callers append file names directly.
const std::string& TamRoot() {
    static const std::string root = [] {
        return fuzzkit::Scratch("fuzz-tam") + "/";
    }();
    return root;
}

// The buffer must hold at least 4096 bytes, the cap on the first read, whatever size the directory
// claims.
void ReadAround(CTamFileSystem& fs, TamFileHandle* h, std::vector<uint8_t>& buf) {
    const int32_t size = fs.GetSize(h);
    fs.Read(h, buf.data(), std::min<int32_t>(size, 4096));
    // Origin 2 gets offset -3, the others 2.
    for (int origin = 0; origin < 4; ++origin) fs.Seek(h, origin == 2 ? -3 : 2, origin);
    int32_t value = 0;
    fs.ReadInt(h, &value);
    fs.Seek(h, 0, 0);
    char text[8];
    int32_t needed = 0;
    fs.ReadString(h, text, sizeof text, &needed);
    std::string s;
    fs.ReadStdString(h, s);
    fs.Read(h, buf.data(), 64);  // past the end
}

void Exercise(CTamFileSystem& fs) {
    static const char* names[] = {"k\\a.bin", "k\\sub\\b.bin", "k\\gone.bin", "k\\", "other\\c.bin", "k\\\xE9.bin"};
    std::vector<uint8_t> buf(4096);
    for (const char* name : names) {
        const std::string path = TamRoot() + name;
        fs.GetFileSize(path.c_str());
        TamFileHandle* h = fs.Open(path.c_str());
        if (!h) continue;
        ReadAround(fs, h, buf);
        fs.Close(h);
    }
    // Configurations naming many keys open more archives than the limit: eviction and reopening.
    for (int round = 0; round < 2; ++round) {
        // Every seventh key (0, 7, ... 42) is also read; the rest are only opened and closed. The
        // second round asks for the same 48 again.
        for (int i = 0; i < 48; ++i) {
            const std::string path = TamRoot() + "k" + std::to_string(i) + "\\a.bin";
            if (TamFileHandle* h = fs.Open(path.c_str())) {
                if (i % 7 == 0) ReadAround(fs, h, buf);
                fs.Close(h);
            }
        }
    }
    for (const char* key : {"k\\", "K0\\", "none\\"}) {
        if (TamArchiveSlot* slot = fs.AcquireArchive(key)) {
            size_t live = 0;
            // A slot can come without an archive, and must be released all the same.
            if (slot->archive)
                for (const TamDirEntry& e : slot->archive->entries) live += e.size != -1;
            (void)live;
            fs.ReleaseArchive(slot);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static because the registered pointer outlives this call; time therefore runs on from input
    // to input.
    static InstantClock clock;
    plat::SetClockSource(&clock);
    if (size < 1) return 0;
    // One byte drives three choices: 12 gives 12 % 3 = 0, the directory case, with bits 4 and 8
    // both set.
    const uint8_t mode = data[0];
    data++;
    size--;

    std::vector<uint8_t> pak, tel;
    std::string cfg;
    fuzzkit::TamFixture(pak, tel, cfg);
    // All three files are rewritten for each input, so the one an earlier input replaced does not
    // carry over.
    fuzzkit::WriteBytes(TamRoot() + "k.pak", pak.data(), pak.size());
    fuzzkit::WriteBytes(TamRoot() + "k.tel", tel.data(), tel.size());
    fuzzkit::WriteBytes(TamRoot() + "tam.cfg", reinterpret_cast<const uint8_t*>(cfg.data()), cfg.size());

    switch (mode % 3) {
        case 0: {
            // Keep the real header's magic and pairing word half of the time so records get parsed.
            std::vector<uint8_t> bytes(data, data + size);
            if ((mode & 8) && bytes.size() >= 8) std::copy(tel.begin(), tel.begin() + 8, bytes.begin());
            fuzzkit::WriteBytes(TamRoot() + "k.tel", bytes.data(), bytes.size());
            break;
        }
        case 1: fuzzkit::WriteBytes(TamRoot() + "tam.cfg", data, size); break;
        default: fuzzkit::WriteBytes(TamRoot() + "k.pak", data, size); break;
    }
    // Built only after the files are in place, and anew for each input.
    CTamFileSystem fs(true, true, TamRoot().c_str(), (mode & 4) != 0);
    Exercise(fs);
    return 0;
}
