#pragma once
// Our RIFF WAVE header reader: finds the "fmt " chunk (PCM, or another format with its extra bytes)
// and the "data" chunk of a wave file. Files are untrusted: every chunk must lie inside its parent
// and inside the file, or the read fails. Results are HRESULT-style codes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wave {
constexpr int32_t kOk = 0;
constexpr int32_t kFail = int32_t(0x80004005u);          // E_FAIL
constexpr int32_t kInvalidArg = int32_t(0x80070057u);    // E_INVALIDARG
constexpr int32_t kOutOfMemory = int32_t(0x8007000Eu);   // E_OUTOFMEMORY
constexpr int32_t kNotInitialized = int32_t(0x800401F0u);  // CO_E_NOTINITIALIZED
constexpr uint32_t kReadMode = 1;
// Wave files larger than this are not read.
constexpr size_t kMaxFileBytes = size_t(256) << 20;
}  // namespace wave

// WAVEFORMATEX with its extra bytes: 18 + extra.size() bytes.
struct WaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
    std::vector<uint8_t> extra;
    size_t Size() const { return 18 + extra.size(); }
};

class WaveFileReader {
public:
    WaveFileReader() = default;
    ~WaveFileReader() { Close(); }
    WaveFileReader(const WaveFileReader&) = delete;
    WaveFileReader& operator=(const WaveFileReader&) = delete;

    // Opens a wave file for reading (mode 1): format, then the data chunk. A name that is no
    // readable file gives E_INVALIDARG; a file that is no RIFF WAVE, E_FAIL.
    int32_t Open(const char* name, const WaveFormat* format, uint32_t mode);
    // The same over bytes held in memory.
    int32_t OpenMemory(const uint8_t* data, size_t size);
    int32_t ReadFormat();
    int32_t FindData();
    int32_t Close();

    const WaveFormat* GetFormat() const { return m_hasFormat ? &m_format : nullptr; }
    uint32_t GetDataSize() const { return m_dataSize; }
    uint32_t GetDataOffset() const { return m_dataOffset; }
    bool IsOpen() const { return m_open; }

private:
    struct Chunk {
        uint32_t id = 0;
        uint32_t offset = 0;  // of the chunk's data
        uint32_t size = 0;
    };
    int32_t OpenBytes();
    // The chunk id inside [begin, end), walking chunk headers; false when absent or malformed.
    bool FindChunk(uint32_t id, uint32_t begin, uint32_t end, Chunk& out) const;
    uint16_t U16(uint32_t at) const;
    uint32_t U32(uint32_t at) const;

    WaveFormat m_format;
    bool m_hasFormat = false;
    bool m_open = false;
    std::vector<uint8_t> m_bytes;
    Chunk m_riff;
    Chunk m_data;
    uint32_t m_dataSize = 0;
    uint32_t m_dataOffset = 0;
};

// Sends the "Sound Error Report": "Err Code : %x  |  " message "  file : " file " line : %d".
void ReportSoundError(const std::string& message, int32_t code, const char* file, int line);
