#include "platform/FileTree.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace plat {

bool ListFilesRecursive(const std::string& realFolder, std::vector<std::string>& relativePaths) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root(realFolder);
    if (!fs::is_directory(root, ec)) return false;
    fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end;
    if (ec) return false;
    std::vector<std::string> found;
    for (; it != end; it.increment(ec)) {
        if (ec) return false;
        if (!it->is_regular_file(ec)) continue;
        found.push_back(fs::relative(it->path(), root, ec).generic_string());
        if (ec) return false;
    }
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
