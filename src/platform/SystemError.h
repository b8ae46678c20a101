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
    kErrorNotRegularFile = 222,  // a device, pipe or folder where a file was expected
    kErrorFileTooLarge = 223,
    kErrorCanNotComplete = 1003,
};

uint32_t GetLastError();
void SetLastError(uint32_t code);
// The code that stands for a C library errno value.
uint32_t ErrorFromErrno(int err);
// A short English text for a code, for messages that name a file and what is wrong with it.
const char* ErrorText(uint32_t code);

}  // namespace plat
