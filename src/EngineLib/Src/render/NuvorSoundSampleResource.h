#pragma once
// The sound-sample resource (category 60, "wav" and "ogg" files): the file's bytes, kept in memory
// for the sound system to decode and play.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <cstdint>
#include <vector>

class NuvorSoundSampleResource : public NuvorBaseResource {
public:
    // Keeps the path and the load-kind flag, measures the file, registers uncounted.
    bool Create(uint32_t word1, uint32_t word2, const ResCreateParams& params) override;
    bool Recreate() override;
    bool Unload() override;
    void UnloadLocked() override;
    void ReleaseLocked() override;
    bool IsEmpty() override;

    bool GetFlag() const { return m_flag; }
    // The file's bytes while loaded (copy taken under the resource lock).
    std::vector<uint8_t> GetBytes();

protected:
    // Reads the whole file: through the packed file system, or from the disk when measured there.
    virtual bool ReadFile(std::vector<uint8_t>& out);
    virtual int64_t MeasureFile();

private:
    bool m_flag = false;
    std::vector<uint8_t> m_bytes;
};
