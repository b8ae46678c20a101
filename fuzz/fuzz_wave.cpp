// Feeds arbitrary bytes to the wave reader: RIFF chunk walking, the format chunk (PCM or with extra
// bytes) and the data chunk, each checked against its parent and the file.
#include "EngineLib/Src/render/WaveFileReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WaveFileReader reader;
    if (reader.OpenMemory(data, size) != wave::kOk) return 0;
    const WaveFormat* format = reader.GetFormat();
    if (!format) std::abort();
    // What the reader reports must lie inside the bytes it was given.
    if (uint64_t(reader.GetDataOffset()) + reader.GetDataSize() > size) std::abort();
    if (format->extra.size() != format->extraSize) std::abort();
    if (reader.FindData() != wave::kOk) std::abort();
    return 0;
}
