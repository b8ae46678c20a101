#include "Frame/GateInfoFile.h"

#include "app/base/TamFileSystem.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <vector>

namespace {
// Far past the file's size: a larger file is not a gate information file.
constexpr int64_t kDiskReadLimit = 1 << 20;
}  // namespace

bool ReadGateInfoFile(const std::string& path) {
    if (CTamFileSystem* files = CTamFileSystem::GetInstance()) {
        TamFileHandle* file = files->Open(path.c_str());
        if (!file) return false;
        uint8_t scratch[kGateInfoFileSize];
        const bool read = files->Read(file, scratch, int32_t(sizeof scratch));
        files->Close(file);
        return read;
    }
    std::vector<uint8_t> bytes;
    return plat::ReadWholeFile(path, bytes, kDiskReadLimit) && bytes.size() >= kGateInfoFileSize;
}
