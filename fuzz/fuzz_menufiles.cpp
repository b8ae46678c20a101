// Feeds arbitrary bytes to the readers of the guide's pages, the NPC menus' greeting scripts and the
// first-time flags file; byte 0 picks one, byte 1 is its option, the rest is the file.
// 0 the guide: the rest up to its first NUL is "HELP_00.TXT", each later NUL-separated part a page
//   file "guide\p<n>.txt" (at most 8); option bit 0 reads through the packed-file system.
// 1 a greeting script; option bit 0 through the packed-file system, bit 1 from the translators'
//   folder (the same bytes there).
// 2 "FirstChecker_<name>.dat"; option bits 0-1 pick the name (one that cannot be a file name among
//   them), bit 2 leaves the file missing, bits 3-7 the flag set afterwards.
#include "FuzzScratch.h"
#include "FuzzWorld.h"
#include "Interface3/MainInterface/GuidePages.h"
#include "Interface3/NpcService/NpcScriptFile.h"
#include "app/state/ContentsManager.h"
#include "app/base/TamFileSystem.h"
#include "item/FirstChecker.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

enum MenuFileReader : uint8_t { kGuide = 0, kGreeting = 1, kFirstTimeFlags = 2 };
constexpr uint8_t kMenuReaderCount = 3;
constexpr uint8_t kPackedBit = 0x01, kTranslatorsBit = 0x02, kMissingFlagsBit = 0x04;
constexpr size_t kPageFiles = 8;
// The flags reader's own bound on the file it reads.
constexpr size_t kFlagsFileLimit = 4096;

std::string ReadBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The data root in lower case (the packed-file system opens its paths so).
struct MenuFilesFolder {
    std::string root, flags;
    MenuFilesFolder() {
        root = fuzzkit::Scratch("fuzz-menufiles") + "-files";
        for (char& c : root) c = char(std::tolower(static_cast<unsigned char>(c)));
        flags = root + "/flags";
        std::error_code error;
        std::filesystem::create_directories(root + "/bitmaps/interface4/kavelguide", error);
        std::filesystem::create_directories(root + "/bitmaps/interface4/npcscript", error);
        std::filesystem::create_directories(root + "/trans/bitmaps/interface4/npcscript", error);
        std::filesystem::create_directories(root + "/guide", error);
        std::filesystem::create_directories(flags + "/Data", error);
    }
    ~MenuFilesFolder() {
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }
};

void Guide(const MenuFilesFolder& folder, uint8_t option, const uint8_t* data, size_t size) {
    // The pages of the input are written; those an earlier input left beyond them are removed.
    static size_t s_pagesLeft = 0;
    size_t at = 0, part = 0;
    for (; part <= kPageFiles; ++part) {
        size_t end = at;
        while (end < size && data[end] != 0) ++end;
        const std::string path = part == 0 ? folder.root + "/bitmaps/interface4/kavelguide/help_00.txt"
                                           : folder.root + "/guide/p" + std::to_string(part - 1) + ".txt";
        fuzzkit::WriteBytes(path, data + at, end - at);
        if (end >= size) break;
        at = end + 1;
    }
    const size_t written = std::min(part, kPageFiles);
    std::error_code error;
    for (size_t page = written; page < s_pagesLeft; ++page)
        std::filesystem::remove(folder.root + "/guide/p" + std::to_string(page) + ".txt", error);
    s_pagesLeft = written;
    std::unique_ptr<CTamFileSystem> files;
    if (option & kPackedBit) files = std::make_unique<CTamFileSystem>(false, true, folder.root.c_str(), false);
    const std::vector<std::string> pages = guide::ReadPages(folder.root);
    if (pages.size() != guide::kMaxPages) std::abort();
    for (const std::string& page : pages)
        if (page.size() > guide::kMaxPageBytes) std::abort();
}

void Greeting(const MenuFilesFolder& folder, uint8_t option, const uint8_t* data, size_t size) {
    fuzzkit::WriteBytes(folder.root + "/bitmaps/interface4/npcscript/hi.txt", data, size);
    fuzzkit::WriteBytes(folder.root + "/trans/bitmaps/interface4/npcscript/hi.txt", data, size);
    // A key keeps its first value: the settings are cleared for each input.
    static CContentsManager contents;
    contents.ClearValues();
    const bool translators = option & kTranslatorsBit;
    if (translators) {
        contents.SetInt("TRANSMODE", 1);
        contents.SetString("TRANSMODEDIR", (folder.root + "/trans").c_str());
    }
    std::unique_ptr<CTamFileSystem> files;
    if (option & kPackedBit) files = std::make_unique<CTamFileSystem>(false, true, folder.root.c_str(), false);
    std::string text;
    const bool found = LoadNpcScript(folder.root + kNpcScriptFolder + "hi.txt", text);
    const std::string file(reinterpret_cast<const char*>(data), size);
    // The translators' copy is cut to the greeting's size; any other is read whole or not at all.
    const std::string expected = translators ? file.substr(0, kNpcGreetingMax) : size <= kNpcGreetingMax ? file : std::string();
    if (!found || text != expected) std::abort();
}

void FirstTimeFlags(const MenuFilesFolder& folder, uint8_t option, const uint8_t* data, size_t size) {
    static const char* const kNames[] = {"Ann", "..", "a\\b", "Bo"};
    const std::string name = kNames[option & 3];
    const bool valid = name == "Ann" || name == "Bo";
    const std::string path = folder.flags + "/Data/FirstChecker_" + name + ".dat";
    const bool missing = option & kMissingFlagsBit;
    std::error_code error;
    std::filesystem::remove(path, error);
    if (valid && !missing) fuzzkit::WriteBytes(path, data, size);
    CFirstChecker checker(folder.flags, name);
    const bool readable = valid && (missing || size <= kFlagsFileLimit);
    for (int n = -1; n <= CFirstChecker::kFlags; ++n) {
        const bool inRange = n >= 0 && n < CFirstChecker::kFlags;
        const bool clear = missing || size_t(n) >= size || data[n] == 0;
        if (checker.IsFirstTime(n) != (readable && inRange && clear)) std::abort();
    }
    const int flag = (option >> 3) % CFirstChecker::kFlags;
    checker.SetFlag(flag, 7, true);
    if (!readable) return;
    // The flags are written back whole, whatever the file held.
    const std::string written = ReadBack(path);
    if (written.size() != size_t(CFirstChecker::kFlags) || written[size_t(flag)] != 7) std::abort();
    CFirstChecker again(folder.flags, name);
    if (again.IsFirstTime(flag)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzkit::QuietReports quiet;
    static MenuFilesFolder folder;
    static const bool sinkSet = (SetBugReportSink(&quiet), true);
    (void)sinkSet;
    if (size < 2) return 0;
    const uint8_t pick = data[0], option = data[1];
    switch (pick % kMenuReaderCount) {
        case kGuide: Guide(folder, option, data + 2, size - 2); break;
        case kGreeting: Greeting(folder, option, data + 2, size - 2); break;
        default: FirstTimeFlags(folder, option, data + 2, size - 2); break;
    }
    return 0;
}
