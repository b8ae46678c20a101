#pragma once
// Values kept under a key path, as registry keys were: one file per value in
// $XDG_CONFIG_HOME/kavel/<key path with "/" for "\">/<name>. The client only reads what other
// programs (the web portal, the setup tools) leave there. A missing key folder reads as "the key
// cannot be opened".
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

// Creates the key (and the keys above it); true when it exists afterwards.
bool CreateUserKey(const std::string& keyPath);
// Sets a value of an existing key to the text (up to its first zero). The file is replaced whole,
// so a reader never sees half a value, and a link in its place is replaced, not followed.
bool WriteUserKeyValue(const std::string& keyPath, const std::string& name, const std::string& text);
// True when the value existed and is gone.
bool DeleteUserKeyValue(const std::string& keyPath, const std::string& name);
// Deletes a key with its values; false when it does not exist or still holds keys of its own.
bool DeleteUserKey(const std::string& keyPath);

}  // namespace plat
