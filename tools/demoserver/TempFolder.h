#pragma once
// The server's temporary folder (the login certificate the client checks against). It goes with the
// server however it ends: at its normal end, on a signal that ends it (its files are unlinked from the
// handler, then the signal does what it would have done) and, for a server killed outright (SIGKILL,
// a power cut), at the next server's start: the folder's name holds its server's process id, and a
// folder whose server no longer runs is removed then.
#include <filesystem>
#include <string>

namespace demo {

class TempFolder {
public:
    TempFolder() = default;
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Removes the folders of servers that no longer run, then makes this one's; false with why.
    bool Make(std::string& why);
    const std::filesystem::path& Path() const { return m_path; }
    // The path of a file of the folder (at most four, short names): a fatal signal unlinks it too.
    std::string File(const std::string& name);
    // Removes the folder and what it holds (the destructor does it as well).
    void Remove();

private:
    std::filesystem::path m_path;
};

// The folders left by servers that no longer run, under the temporary folder base (the system's
// unless given): removed; how many.
size_t RemoveStaleTempFolders(const std::filesystem::path& base);

}  // namespace demo
