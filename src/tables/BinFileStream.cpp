#include "tables/BinFileStream.h"

#include <cstring>

bool CBinFileStream::Read32(float& v) {
    uint32_t bits = 0;
    if (!ReadValue(bits)) return false;
    std::memcpy(&v, &bits, 4);
    return true;
}

bool CBinFileStream::ReadString(char (&text)[256]) {
    char work[256];
    int32_t needed = 0;
    if (!BinaryFile::ReadString(work, int32_t(sizeof work), &needed)) return false;
    std::memcpy(text, work, std::strlen(work) + 1);
    return true;
}

bool CBinFileStream::ReadStdString(std::string& text) {
    char work[256];
    if (!ReadString(work)) return false;
    text = work;
    return true;
}

bool CBinFileStream::WriteString(const char* text) {
    if (!text) return WriteValue(uint32_t(0));
    const uint32_t length = uint32_t(std::strlen(text));
    if (!WriteValue(length)) return false;
    return length == 0 || WriteBytes(text, length);
}
