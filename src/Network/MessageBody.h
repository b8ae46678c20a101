#pragma once
// A received body copied out of its packet and read at fixed offsets, little-endian. Readers check
// the size they need first (Has, or the TooShort report), so no read passes the end.
#include "Network/ProtocolData.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

class MessageBody {
public:
    explicit MessageBody(CProtocolData* packet) {
        int32_t remaining = packet->length - packet->readPos;
        if (remaining > 0) {
            m_bytes.resize(static_cast<size_t>(remaining));
            if (packet->ReadBytes(remaining, m_bytes.data()) != 0) m_bytes.clear();
        }
    }
    // An answer the model kept whole for a window, read as it came.
    explicit MessageBody(std::span<const uint8_t> bytes) : m_bytes(bytes.begin(), bytes.end()) {}
    int32_t Size() const { return static_cast<int32_t>(m_bytes.size()); }
    bool Has(int32_t at, int32_t count) const { return at >= 0 && count >= 0 && int64_t(at) + count <= Size(); }
    uint8_t U8(int32_t at) const { return m_bytes[static_cast<size_t>(at)]; }
    uint16_t U16(int32_t at) const { return static_cast<uint16_t>(U8(at) | U8(at + 1) << 8); }
    uint32_t U32(int32_t at) const {
        return uint32_t(U8(at)) | uint32_t(U8(at + 1)) << 8 | uint32_t(U8(at + 2)) << 16 | uint32_t(U8(at + 3)) << 24;
    }
    int32_t I32(int32_t at) const { return static_cast<int32_t>(U32(at)); }
    uint64_t U64(int32_t at) const { return uint64_t(U32(at)) | uint64_t(U32(at + 4)) << 32; }
    float F32(int32_t at) const {
        uint32_t bits = U32(at);
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    // The text of a field of 'size' bytes: up to its first NUL, at most size - 1 characters.
    std::string Text(int32_t at, int32_t size) const {
        const char* field = reinterpret_cast<const char*>(m_bytes.data() + at);
        return std::string(field, strnlen(field, static_cast<size_t>(size - 1)));
    }
    const char* Raw(int32_t at) const { return reinterpret_cast<const char*>(m_bytes.data() + at); }
    const uint8_t* Bytes(int32_t at) const { return m_bytes.data() + at; }

private:
    std::vector<uint8_t> m_bytes;
};

// A body too short for what it must hold: reported under the subject with bug report 601 (the first
// time of the run for the opcode); true when the message has to fail.
bool MessageBodyTooShort(const MessageBody& body, uint32_t opcode, int32_t needed, const char* subject);
// True the first time of the run it is asked for an opcode: a server that keeps sending a bad or
// unknown kind raises one report for it, not one for each message.
bool FirstProtocolReport(uint32_t opcode);
// A new run as far as those reports go (the network core's reset of its unknown count).
void ResetProtocolReports();
