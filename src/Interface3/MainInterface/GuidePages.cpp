/*
 * Reads the guide's index line by line and loads the page files it names into a fixed number of
 * slots. A folder line stays in force until the next one, so the order of index lines decides both
 * the path and the slot of each page.
 */
#include "Interface3/MainInterface/GuidePages.h"

#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "platform/FileSystem.h"

#include <cstdint>

namespace guide {
namespace {

// A file that opens without data counts as read and leaves out empty.
bool ReadFile(const std::string& path, std::string& out) {
    EngineMemoryFile file;
    if (!file.Open(path.c_str(), true)) return false;
    const uint8_t* data = file.Data();
    out.assign(data ? reinterpret_cast<const char*>(data) : "", data ? size_t(file.m_BufSize) : 0);
    return true;
}

}  // namespace

std::vector<std::string> ReadPages(const std::string& root) {
    std::vector<std::string> pages(kMaxPages);
    std::string index;
    if (!ReadFile(root + kIndexFile, index)) return pages;
    size_t slot = 0;
    std::string folder;
    size_t at = 0;
    while (at < index.size() && slot < kMaxPages) {
        size_t end = index.find_first_of("\r\n", at);
        if (end == std::string::npos) end = index.size();
        const std::string line = index.substr(at, end - at);
        // Steps over one line-end character; the second one of a "\r\n" pair yields an empty line,
        // which the length test drops.
        at = end + 1;
        if (line.size() <= 1 || line[0] == '#' || line[0] == '@') continue;
        if (line[0] == '$') {
            folder = line.substr(1);
            continue;
        }
        if (line.size() < 5) continue;
        // Index lines name files below the data root; one that would leave it is not read.
        const std::string relative = folder + "\\" + line;
        std::string forward = relative;
        for (char& c : forward)
            if (c == '\\') c = '/';
        if (!plat::IsContainedRelativePath(forward)) continue;
        std::string text;
        if (!ReadFile(root + "\\" + relative, text)) continue;
        // A listed file that fails to open uses no slot, so later pages move up. One of 2048 bytes
        // does use its slot, but stays empty.
        pages[slot++] = text.size() >= 1 && text.size() <= kMaxPageBytes ? text : std::string();
    }
    return pages;
}

}  // namespace guide
