#pragma once
// The music-file resource (category 70, "mp3" files): as the sample resource, but the file is
// measured and read straight from the disk.
#include "EngineLib/Src/render/NuvorSoundSampleResource.h"

class NuvorMusicFileResource : public NuvorSoundSampleResource {
protected:
    bool ReadFile(std::vector<uint8_t>& out) override;
    int64_t MeasureFile() override;
};
