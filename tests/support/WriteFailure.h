#pragma once
// A write failure injected into this process: while a FileSizeLimit lives, no file can grow past
// `bytes` (the process's file-size limit, as on a full disk every write past it fails with EFBIG
// instead of ending the process). The old limit and signal action come back when it dies.
#include <cstdint>

#include <signal.h>
#include <sys/resource.h>

namespace kit {

class FileSizeLimit {
public:
    explicit FileSizeLimit(uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    struct sigaction m_previousAction {};
};

}  // namespace kit
