#pragma once
// Sound resources. The sample (category 60, "wav" and "ogg" files) loads its file into a device
// sample, 3D and forced mono for entity sounds, 2D for interface sounds; in pack mode from the
// archive's bytes in memory, else from the path. The channel cache plays it.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <cstdint>
#include <string>

namespace plat {
class SoundSample;
}

class NuvorSoundSampleResource : public NuvorBaseResource {
public:
    ~NuvorSoundSampleResource() override;

    // Keeps the path and the 3D flag (the load-kind word), measures the file, registers.
    bool Create(uint32_t word1, uint32_t word2, const ResCreateParams& params) override;
    bool Load(EngineMemoryFile& file, uint32_t flags) override;
    bool Recreate() override;
    bool Unload() override { return false; }
    void UnloadLocked() override;
    void ReleaseLocked() override;
    bool IsEmpty() override;

    bool GetFlag() const { return m_flag; }
    plat::SoundSample* GetSample() const { return m_sample; }
    // The device mode for a source: pack mode (memory) or a path, 3D or 2D.
    static uint32_t ModeFor(bool fromMemory, bool is3D);
    // Asks the device up to three times.
    bool LoadSample(const uint8_t* data, size_t size, const std::string& path, uint32_t mode);

private:
    void FreeSample();

    bool m_flag = false;
    plat::SoundSample* m_sample = nullptr;
    uint32_t m_deviceSerial = 0;
};
