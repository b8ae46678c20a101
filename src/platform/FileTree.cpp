#include "platform/FileTree.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include <sys/stat.h>

namespace plat {

namespace {

// The files below folder, named as they stand there (prefix and the names on the way): a linked
// file or folder counts under its name in the folder, wherever it leads. A folder link back to one
// of the folders on the way (a loop) is left out, and so is a link that leads nowhere.
bool ListBelow(const std::filesystem::path& folder, const std::string& prefix, std::vector<std::pair<dev_t, ino_t>>& above,
               std::vector<std::string>& found) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    if (ec) return false;
    for (; it != end; it.increment(ec)) {
        if (ec) return false;
        const std::string name = prefix + it->path().filename().string();
        struct stat st{};
        if (::stat(it->path().c_str(), &st) != 0) continue;
        if (S_ISREG(st.st_mode)) found.push_back(name);
        if (!S_ISDIR(st.st_mode)) continue;
        const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
        if (std::find(above.begin(), above.end(), id) != above.end()) continue;
        above.push_back(id);
        const bool listed = ListBelow(it->path(), name + "/", above, found);
        above.pop_back();
        if (!listed) return false;
    }
    return true;
}

}  // namespace

bool ListFilesRecursive(const std::string& realFolder, std::vector<std::string>& relativePaths) {
    struct stat st{};
    if (::stat(realFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    std::vector<std::pair<dev_t, ino_t>> above{{st.st_dev, st.st_ino}};
    std::vector<std::string> found;
    if (!ListBelow(realFolder, "", above, found)) return false;
    std::sort(found.begin(), found.end());
    relativePaths.insert(relativePaths.end(), found.begin(), found.end());
    return true;
}

bool WriteFileExactly(const std::string& realPath, const std::vector<uint8_t>& bytes) {
    if (!MakeDirectories(ParentOf(realPath))) return false;
    const std::string temp = realPath + ".part";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    const bool wrote = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool closed = std::fclose(f) == 0;
    if (!wrote || !closed || std::rename(temp.c_str(), realPath.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace plat

namespace plat {

bool ListFolder(const std::string& realFolder, std::vector<FolderEntry>& entries) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(realFolder, ec), end;
    if (ec) return false;
    std::vector<FolderEntry> found;
    for (; it != end; it.increment(ec)) {
        if (ec) return false;
        const fs::file_status status = it->symlink_status(ec);
        found.push_back({it->path().filename().string(), !ec && fs::is_directory(status)});
    }
    std::sort(found.begin(), found.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    entries.insert(entries.end(), found.begin(), found.end());
    return true;
}

}  // namespace plat
