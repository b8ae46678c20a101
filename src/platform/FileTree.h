#pragma once
// Folder listings and writes to a path exactly as given, for the data tools (packing folders into
// archives). The client itself writes only through ResolveWritePath.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Every regular file below a real folder, as paths relative to it with '/' separators, sorted by
// byte order; linked files and folders under their names there (a link back up the way and one that
// leads nowhere left out). False when the folder cannot be read.
bool ListFilesRecursive(const std::string& realFolder, std::vector<std::string>& relativePaths);

// Writes bytes to a real path (parent folders created), replacing the file through a temporary
// file so that a reader never sees half of it. False on any failure.
bool WriteFileExactly(const std::string& realPath, const std::vector<uint8_t>& bytes);

}  // namespace plat

namespace plat {

struct FolderEntry {
    std::string name;
    bool directory = false;
};
// The entries of one real folder (no "." or ".."), sorted by name; links to folders are listed as
// files so that a walk never loops. False when the folder cannot be read.
bool ListFolder(const std::string& realFolder, std::vector<FolderEntry>& entries);

}  // namespace plat
