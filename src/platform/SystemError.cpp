/*
 * Keeps one last-error code per thread and translates errno values into the platform's codes and
 * codes into short texts. Neither translation touches the stored code: a caller passes the result
 * of ErrorFromErrno to SetLastError itself.
 */
#include "platform/SystemError.h"

#include <cerrno>

namespace plat {
namespace {
// Per thread, so a failure on one thread does not overwrite the code another is about to read.
thread_local uint32_t t_lastError = 0;
}

uint32_t GetLastError() { return t_lastError; }
void SetLastError(uint32_t code) { t_lastError = code; }

// Takes the errno value as an argument, so the caller can save it before another call changes it.
// Several values share one code: EACCES, EPERM and EROFS all become kErrorAccessDenied.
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

const char* ErrorText(uint32_t code) {
    switch (code) {
        case kErrorSuccess: return "no error";
        case kErrorFileNotFound: return "not found";
        case kErrorPathNotFound: return "folder not found";
        case kErrorTooManyOpenFiles: return "too many open files";
        case kErrorAccessDenied: return "access denied";
        case kErrorNotEnoughMemory: return "not enough memory";
        case kErrorBadFormat: return "damaged or not in the expected format";
        case kErrorReadFault: return "read error";
        case kErrorSharingViolation: return "in use";
        case kErrorHandleEof: return "shorter than it claims";
        case kErrorInvalidParameter: return "invalid request";
        case kErrorNotRegularFile: return "not a regular file (a folder, device or pipe)";
        case kErrorFileTooLarge: return "too large";
        // Also covers kErrorCanNotComplete, which has no case here, so the result is never null.
        default: return "cannot be read";
    }
}

}  // namespace plat
