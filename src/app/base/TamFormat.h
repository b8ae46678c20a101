#pragma once
// The pack archive formats, shared by the client's reader (TamFileSystem), the archive writer and
// the patcher's own pack set.
// Formats (little-endian):
//   data file: uint32 0x01010101, uint32 pairing word, then the archived files' bytes.
//   ".tel":    24-byte header (uint32 0x10101010, uint32 pairing word, int32 entry count,
//              int32 deleted bytes, 8 unused bytes), then entry count records of 152 bytes:
//              uint32 bucket, uint32 hash, char name[128], uint32 record position,
//              uint32 data offset, int32 size (-1 = deleted), uint32 patcher value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tam {
constexpr uint32_t kDataMagic = 0x01010101u;
constexpr uint32_t kDirMagic = 0x10101010u;
constexpr uint32_t kDataHeaderSize = 8;
constexpr uint32_t kDirHeaderSize = 24;
constexpr uint32_t kDirEntrySize = 152;
constexpr uint32_t kNameSize = 128;
constexpr uint32_t kBucketCount = 128;

// djb2 over the bytes taken as signed chars, modulo 2^32.
uint32_t TamHash(const char* name, size_t length);
inline uint32_t TamHash(const std::string& name) { return TamHash(name.data(), name.size()); }
// ASCII lower case; bytes above 0x7F stay as they are.
std::string LowerCase(std::string text);
// The ".tel" path beside a data file: the extension of the last path component replaced.
std::string DirectoryPathOf(const std::string& dataPath);

// One line of "tam.cfg": KEY = FILE [: FOLDER], all lower-cased. False for comments, blank lines
// and lines without a key, "=" or a file name.
bool ParseConfigLine(const std::string& line, std::string& key, std::string& file, std::string& folder);
// The next "\n"-ended line of a file's bytes from pos (moved past it); false at the end.
bool NextLine(const std::vector<uint8_t>& bytes, size_t& pos, std::string& line);
}  // namespace tam
