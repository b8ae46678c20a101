#pragma once
// Values other programs leave for the client under a key path, as the web portal's registry keys
// were: read-only, one file per value in $XDG_CONFIG_HOME/kavel/<key path with "/" for "\">/<name>.
// A missing key folder reads as "the key cannot be opened".
#include <cstddef>
#include <string>

namespace plat {

enum class UserKeyRead {
    kOk,
    kNoKey,       // the key folder does not exist
    kUnreadable,  // the value is missing, not a regular file, unreadable, or does not fit the buffer
    kEmpty,       // the value is there but holds nothing
};

// Reads the value into out (at most bufferSize - 1 bytes, as a zero-terminated buffer holds);
// systemError, when given, gets the errno of an unreadable value (EFBIG for one too long).
UserKeyRead ReadUserKeyValue(const std::string& keyPath, const std::string& name, size_t bufferSize, std::string& out,
                             int* systemError = nullptr);
// The folder a key path maps to; empty for a path that would leave the store ("..", empty parts).
std::string UserKeyFolder(const std::string& keyPath);

}  // namespace plat
