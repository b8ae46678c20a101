#pragma once
// The scratch folder of a fuzz target: made once in the temporary folder, and removed with all it
// holds when the target ends (libFuzzer ends a bounded run with exit(), which runs the static
// destructors), so repeated runs leave nothing behind.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fuzzkit {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name) {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / ("kavel-" + name + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code error;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // Empty when the folder could not be made.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// This target's one scratch folder (its name: "kavel-<name>-XXXXXX"); "/nonexistent-kavel-fuzz" when
// it could not be made, so every write then fails instead of landing elsewhere.
inline const std::string& Scratch(const char* name) {
    static ScratchFolder folder(name);
    static const std::string path = folder.Path().empty() ? std::string("/nonexistent-kavel-fuzz") : folder.Path();
    return path;
}

// Writes the bytes as the whole file at path (made or emptied first).
inline void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzzkit
