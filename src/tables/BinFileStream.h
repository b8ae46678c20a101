#pragma once
// Sequential typed reads and writes of small binary files (quest data, settings): fixed widths,
// little-endian, byte for byte, no header of its own. Every call says whether the whole width moved.
#include "EngineLib/Src/actor/BinaryFile.h"

#include <cstdint>
#include <string>

class CBinFileStream : public BinaryFile {
public:
    bool Read(void* target, size_t count) { return ReadBytes(target, count); }
    bool Read8(uint8_t& v) { return ReadValue(v); }
    bool Read8(int8_t& v) { return ReadValue(v); }
    bool Read16(int16_t& v) { return ReadValue(v); }
    bool Read16(uint16_t& v) { return ReadValue(v); }
    bool Read32(int32_t& v) { return ReadValue(v); }
    bool Read32(uint32_t& v) { return ReadValue(v); }
    bool Read32(float& v);
    bool Read64(int64_t& v) { return ReadValue(v); }
    bool Read64(uint64_t& v) { return ReadValue(v); }
    // One counted string of at most 255 characters into a 256-byte buffer. A longer one fails and
    // leaves the stream at its length field; a negative length fails after the length field.
    // On failure the target is left as it was.
    bool ReadString(char (&text)[256]);
    bool ReadStdString(std::string& text);

    bool Write(const void* source, size_t count) { return WriteBytes(source, count); }
    bool Write8(uint32_t v) { return WriteValue(uint8_t(v)); }
    bool Write16(uint32_t v) { return WriteValue(uint16_t(v)); }
    bool Write32(uint32_t v) { return WriteValue(v); }
    bool Write64(uint64_t v) { return WriteValue(v); }
    // A null text writes a length of 0; otherwise the text up to its first zero byte.
    bool WriteString(const char* text);
    bool WriteStdString(const std::string& text) { return WriteString(text.c_str()); }
};
