#pragma once
// The thread's last system error, kept in the numbering the game stores and reports
// (the original's Windows error codes), so reports read the same on every platform.
#include <cstdint>

namespace plat {

enum : uint32_t {
    kErrorSuccess = 0,
    kErrorFileNotFound = 2,
    kErrorPathNotFound = 3,
    kErrorTooManyOpenFiles = 4,
    kErrorAccessDenied = 5,
    kErrorNotEnoughMemory = 8,
    kErrorBadFormat = 11,
    kErrorReadFault = 30,
    kErrorSharingViolation = 32,
    kErrorHandleEof = 38,
    kErrorInvalidParameter = 87,
    kErrorCanNotComplete = 1003,
};

uint32_t GetLastError();
void SetLastError(uint32_t code);
// The code that stands for a C library errno value.
uint32_t ErrorFromErrno(int err);

}  // namespace plat
