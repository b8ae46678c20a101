#pragma once
// The wave resource (category 70, the factory's "mp3" files): reads a RIFF WAVE header with the wave
// reader and keeps the reader and a description of the sound buffer it would fill. Failures go out
// as "Sound Error Report".
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "EngineLib/Src/render/WaveFileReader.h"

#include <cstdint>
#include <memory>

class NuvorMusicFileResource : public NuvorBaseResource {
public:
    // The 36-byte buffer description.
    struct BufferDescription {
        uint32_t size = 36;
        uint32_t flags = 0;  // 0x10 for 3D
        uint32_t bufferBytes = 0;
        uint32_t reserved = 0;
        const WaveFormat* format = nullptr;
        uint8_t guid[16] = {};
    };

    bool Create(uint32_t word1, uint32_t word2, const ResCreateParams& params) override;
    bool Load(EngineMemoryFile& file, uint32_t flags) override;
    bool Recreate() override;
    bool Unload() override { return false; }
    void UnloadLocked() override;
    void ReleaseLocked() override;
    bool IsEmpty() override;

    // 0 or the failure's code (reported).
    int32_t LoadWave();
    bool GetFlag() const { return m_flag; }
    const BufferDescription& GetDescription() const { return m_description; }
    const WaveFileReader* GetReader() const { return m_reader.get(); }

private:
    BufferDescription m_description;
    std::unique_ptr<WaveFileReader> m_reader;
    bool m_flag = false;
};
