#pragma once
// Files of the game, addressed the way the game builds paths: with backslashes and in any case.
// Every file open of the project goes through ResolvePath, which turns such a path into a path
// of the real file system, matching each component case-insensitively when no exact match exists.
// What the client writes goes to the user's folders (see ResolveWritePath).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace plat {

// Backslashes become slashes and repeated separators fold into one. No file system access.
std::string NormalizeSeparators(const std::string& gamePath);

// The real path of an existing file or folder named by gamePath. Components that exist are matched
// exactly first, then without regard to ASCII case; the first component that matches nothing ends
// the search and the rest of the path is kept as written (so a file about to be created keeps its
// name). A relative path is resolved against the current folder.
std::string ResolvePath(const std::string& gamePath);

// Where a write to gamePath lands. A path inside the game folder (the executable's folder) or on a
// drive ("c:\...") is moved below the user's data folder with the same relative layout; any other
// path is resolved as by ResolvePath. Missing parent folders are created.
std::string ResolveWritePath(const std::string& gamePath);
// Where a file the client writes is read back from: the copy it saved last (ResolveWritePath's),
// else gamePath itself.
std::string SavedCopyOrPath(const std::string& gamePath);

// $XDG_DATA_HOME/kavel (~/.local/share/kavel) and $XDG_CONFIG_HOME/kavel (~/.config/kavel).
std::string UserDataDir();
std::string UserConfigDir();
// The user's documents folder in place of the shell's "My Documents": UserDirPath("DOCUMENTS",
// "Documents") below. False (out empty) when the folder does not exist; it is never created here.
bool DocumentsFolder(std::string& out);
// A user folder of user-dirs.dirs ("DESKTOP", "DOCUMENTS", ...), as xdg-user-dir finds it: the
// XDG_<name>_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs, else the variable of that name, else
// ~/<fallback>. Whether it exists is not checked.
std::string UserDirPath(const std::string& name, const std::string& fallback);
// Where the user's menu entries live: $XDG_DATA_HOME/applications (~/.local/share/applications).
std::string ApplicationsFolder();
// Where menu files merged into the applications menu live: $XDG_CONFIG_HOME/menus/applications-merged.
std::string MenuMergeFolder();
// The game folder: the executable's folder unless a test points it elsewhere.
std::string GameFolder();
// Tests point the game folder and the user folders elsewhere; empty restores the defaults.
void SetGameFolderOverride(const std::string& folder);
void SetUserDirsOverride(const std::string& dataDir, const std::string& configDir);

// fopen through the resolver; modes with 'w' or 'a' (or '+' on a missing file) go through
// ResolveWritePath. A read-only mode opens regular files only: a folder, device or named pipe is
// refused at once (errno EISDIR or EINVAL, last error kErrorNotRegularFile), never waited on.
FILE* OpenFile(const std::string& gamePath, const char* mode);
// Opens a real path for reading as a regular file, without blocking on a pipe; the descriptor
// is blocking again on return. -1 with errno and the last error set on failure.
int OpenRegularFileForRead(const std::string& realPath);

bool FileExists(const std::string& gamePath);
bool DirectoryExists(const std::string& gamePath);
// Size in bytes, or -1 when the file cannot be examined.
int64_t FileSize(const std::string& gamePath);
// The largest file ReadWholeFile takes unless told otherwise: every game and user file it serves
// (settings, configurations, tables, scripts) is far smaller.
constexpr int64_t kWholeFileLimit = int64_t(256) << 20;
// The limit for settings and configuration files (config.cfg, tam.cfg, Option.cfg).
constexpr int64_t kSettingsFileLimit = int64_t(16) << 20;
// Whole regular file into out; false when it cannot be read, is not a regular file or holds more
// than maxBytes (the last error says which).
bool ReadWholeFile(const std::string& gamePath, std::vector<uint8_t>& out, int64_t maxBytes = kWholeFileLimit);
// A relative path that stays inside the folder it is joined to: not empty, no ".." component, not
// absolute, no drive letter, no NUL. Paths taken from data or settings are checked with it.
bool IsContainedRelativePath(const std::string& path);
// Creates every missing folder of a real (already resolved) path.
bool MakeDirectories(const std::string& realPath);
// Real folder holding a real path ("." for a bare name).
std::string ParentOf(const std::string& realPath);
// Writes bytes as the whole new content of a real path with the given mode: written beside it and
// renamed over it, so a link planted in its place is replaced, never followed, and a reader never
// sees half a file. False (and nothing left behind) when it could not be written whole.
bool ReplaceFileContents(const std::string& realPath, const std::string& bytes, unsigned mode);
// Writes every byte to an open descriptor, going on after interruptions and short writes.
bool WriteAllBytes(int fd, const void* data, size_t size);

}  // namespace plat
