#include "EngineLib/Src/render/WaveFileReader.h"

#include "EngineLib/Src/render/EngineCallbacks.h"
#include "platform/FileSystem.h"

#include <cstdio>

namespace {
constexpr uint32_t Tag(const char (&t)[5]) {
    return uint32_t(uint8_t(t[0])) | uint32_t(uint8_t(t[1])) << 8 | uint32_t(uint8_t(t[2])) << 16 |
           uint32_t(uint8_t(t[3])) << 24;
}
constexpr uint32_t kRiff = Tag("RIFF"), kWave = Tag("WAVE"), kFmt = Tag("fmt "), kData = Tag("data");
}  // namespace

uint16_t WaveFileReader::U16(uint32_t at) const { return uint16_t(m_bytes[at] | m_bytes[at + 1] << 8); }

uint32_t WaveFileReader::U32(uint32_t at) const {
    return uint32_t(m_bytes[at]) | uint32_t(m_bytes[at + 1]) << 8 | uint32_t(m_bytes[at + 2]) << 16 |
           uint32_t(m_bytes[at + 3]) << 24;
}

int32_t WaveFileReader::Open(const char* name, const WaveFormat*, uint32_t mode) {
    if (!name || mode != wave::kReadMode) return wave::kInvalidArg;
    Close();
    // There are no program resources to fall back on: an unreadable name is an invalid argument.
    if (!plat::ReadWholeFile(name, m_bytes, int64_t(wave::kMaxFileBytes))) {
        m_bytes.clear();
        return wave::kInvalidArg;
    }
    return OpenBytes();
}

int32_t WaveFileReader::OpenMemory(const uint8_t* data, size_t size) {
    Close();
    if (!data || size > wave::kMaxFileBytes) return wave::kInvalidArg;
    m_bytes.assign(data, data + size);
    return OpenBytes();
}

int32_t WaveFileReader::OpenBytes() {
    m_open = true;
    const int32_t format = ReadFormat();
    if (format != wave::kOk) {
        Close();
        return format;
    }
    const int32_t data = FindData();
    if (data == wave::kOk) m_dataSize = m_data.size;
    return data;
}

bool WaveFileReader::FindChunk(uint32_t id, uint32_t begin, uint32_t end, Chunk& out) const {
    uint64_t at = begin;
    while (at + 8 <= end) {
        const uint32_t chunkId = U32(uint32_t(at));
        const uint32_t size = U32(uint32_t(at + 4));
        // A chunk running past its parent is damage, not a shorter chunk.
        if (at + 8 + size > end) return false;
        if (chunkId == id) {
            out = Chunk{chunkId, uint32_t(at + 8), size};
            return true;
        }
        at += 8 + uint64_t(size) + (size & 1);  // chunks are word-aligned
    }
    return false;
}

int32_t WaveFileReader::ReadFormat() {
    m_hasFormat = false;
    m_format = WaveFormat{};
    const size_t total = m_bytes.size();
    if (total < 12 || U32(0) != kRiff || U32(8) != kWave) return wave::kFail;
    const uint32_t riffSize = U32(4);
    if (riffSize < 4 || uint64_t(riffSize) + 8 > total) return wave::kFail;
    m_riff = Chunk{kRiff, 8, riffSize};
    Chunk fmt;
    if (!FindChunk(kFmt, 12, 8 + riffSize, fmt) || fmt.size < 16) return wave::kFail;
    const uint32_t at = fmt.offset;
    m_format.formatTag = U16(at);
    m_format.channels = U16(at + 2);
    m_format.samplesPerSec = U32(at + 4);
    m_format.avgBytesPerSec = U32(at + 8);
    m_format.blockAlign = U16(at + 12);
    m_format.bitsPerSample = U16(at + 14);
    if (m_format.formatTag != 1) {
        // The extra size and the extra bytes must all lie inside the chunk.
        if (fmt.size < 18) return wave::kFail;
        m_format.extraSize = U16(at + 16);
        if (uint32_t(18) + m_format.extraSize > fmt.size) return wave::kFail;
        m_format.extra.assign(m_bytes.begin() + at + 18, m_bytes.begin() + at + 18 + m_format.extraSize);
    }
    m_hasFormat = true;
    return wave::kOk;
}

int32_t WaveFileReader::FindData() {
    if (!m_open) return wave::kNotInitialized;
    if (!FindChunk(kData, m_riff.offset + 4, m_riff.offset + m_riff.size, m_data)) return wave::kFail;
    m_dataOffset = m_data.offset;
    return wave::kOk;
}

int32_t WaveFileReader::Close() {
    m_open = false;
    m_hasFormat = false;
    m_format = WaveFormat{};
    std::vector<uint8_t>().swap(m_bytes);
    m_riff = m_data = Chunk{};
    m_dataSize = m_dataOffset = 0;
    return wave::kOk;
}

void ReportSoundError(const std::string& message, int32_t code, const char* file, int line) {
    char head[64], tail[64];
    std::snprintf(head, sizeof head, "Err Code : %x  |  ", uint32_t(code));
    std::snprintf(tail, sizeof tail, " line : %d", line);
    const std::string body = head + message + "  file : " + (file ? file : "") + tail;
    nuvor::ReportToGame(0, "Sound Error Report", body.c_str(), nullptr);
}
