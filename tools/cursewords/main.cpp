// kavel-cursewords SRC_DIR GAME_DIR [--narrow]: writes the word filter's list GAME_DIR/data/curse.cdf
// from SRC_DIR/curse/curse.txt (UTF-8, one word per line, '#' starts a comment line). The wide form
// is written unless --narrow asks for the system's code page.
#include "Text/CurseFilter.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// Reads the whole word file into memory, cuts it into trimmed lines, converts each word to the
// chosen form and has CCurseFilter encode the list before the target is opened, so an unreadable
// source leaves an existing list untouched. Bad usage exits with 2, a failed read or write with 1.
int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--narrow") != 0)) {
        std::fprintf(stderr, "usage: kavel-cursewords SRC_DIR GAME_DIR [--narrow]\n");
        return 2;
    }
    const std::string source = std::string(argv[1]) + "/curse/curse.txt";
    const std::string target = std::string(argv[2]) + "/data/curse.cdf";
    const bool narrow = argc == 4;
    std::vector<uint8_t> text;
    if (!plat::ReadWholeFile(source, text)) {
        std::fprintf(stderr, "kavel-cursewords: cannot read %s\n", source.c_str());
        return 1;
    }
    std::vector<std::u16string> wide;
    std::vector<std::string> bytes;
    std::string all(text.begin(), text.end()), line;
    size_t pos = 0;
    // The <= lets the last line through without a newline: for "a\nb" (size 3) pos goes 0, 2, 4
    // and the loop ends.
    while (pos <= all.size()) {
        size_t end = all.find('\n', pos);
        if (end == std::string::npos) end = all.size();
        line = all.substr(pos, end - pos);
        pos = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        // Tested after the trim, so lines of blanks drop out too; leading blanks stay part of the
        // word.
        if (line.empty() || line[0] == '#') continue;
        if (narrow) bytes.push_back(plat::Utf8ToCodePage(plat::AnsiCodePage(), line));
        else wide.push_back(plat::Utf8ToUtf16(line));
    }
    const std::string out = narrow ? CCurseFilter::EncodeNarrow(bytes) : CCurseFilter::EncodeWide(wide);
    std::error_code ec;
    // With ec it does not throw on a filesystem error; a missing directory shows up at fopen.
    std::filesystem::create_directories(std::filesystem::path(plat::ResolvePath(target)).parent_path(), ec);
    // Binary mode keeps Windows from expanding 0x0A bytes in the encoded list.
    FILE* f = std::fopen(plat::ResolvePath(target).c_str(), "wb");
    if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size()) {
        if (f) std::fclose(f);
        std::fprintf(stderr, "kavel-cursewords: cannot write %s\n", target.c_str());
        return 1;
    }
    // Buffered bytes may reach the disk only here, so a failed close counts as a failed write.
    if (std::fclose(f) != 0) return 1;
    std::printf("kavel-cursewords: %s (%zu words)\n", target.c_str(), narrow ? bytes.size() : wide.size());
    return 0;
}
