#include "platform/SystemError.h"

#include <cerrno>

namespace plat {
namespace {
thread_local uint32_t t_lastError = 0;
}

uint32_t GetLastError() { return t_lastError; }
void SetLastError(uint32_t code) { t_lastError = code; }

uint32_t ErrorFromErrno(int err) {
    switch (err) {
        case 0: return kErrorSuccess;
        case ENOENT: return kErrorFileNotFound;
        case ENOTDIR: return kErrorPathNotFound;
        case EMFILE:
        case ENFILE: return kErrorTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS: return kErrorAccessDenied;
        case ENOMEM: return kErrorNotEnoughMemory;
        case EIO: return kErrorReadFault;
        case EBUSY:
        case ETXTBSY: return kErrorSharingViolation;
        case EINVAL:
        case EBADF: return kErrorInvalidParameter;
        default: return kErrorCanNotComplete;
    }
}

}  // namespace plat
