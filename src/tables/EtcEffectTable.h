#pragma once
// The effect and ambient-sound catalogue: the extra effect, sound and texture-shift material of
// model files ("EtcEffect.bin") and the far ambient sounds by time of day, per region or for
// everywhere ("FarDistanceAmbiSound.bin"). Made by the effect system's start-up from the data folder.
#include "app/base/Singleton.h"
#include "tables/EffectTableSchemas.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct EtcEffectEntry {
    int32_t ID = 0;
    std::string ModelFile, EffectName, SoundFile, UVShiftMaterial;
    float UVShiftU = 0.0f, UVShiftV = 0.0f;
};

struct FarDistanceAmbientRecord {
    int32_t ID = 0;
    std::string T0Sound, T6Sound, T12Sound, T18Sound;
    int32_t RegionID = 0;  // 0: everywhere
};

class CEtcEffectTable : public Singleton<CEtcEffectTable> {
public:
    // Reads both tables from the folder; a table that does not load leaves its catalogue empty.
    explicit CEtcEffectTable(const std::string& dataFolder);
    virtual ~CEtcEffectTable() = default;

    // The first entry of that model file name (exact bytes), null when none.
    const EtcEffectEntry* FindByModel(const std::string& modelFile) const;
    // Region 0: the sounds for everywhere; else that region's.
    int GetFarSoundCount(uint32_t regionId) const;
    const FarDistanceAmbientRecord* GetFarSound(uint32_t index, uint32_t regionId) const;
    size_t GetModelCount() const { return m_models.size(); }
    // Far sounds of every region, the global ones included.
    size_t GetFarSoundTotal() const;

private:
    const std::vector<std::unique_ptr<FarDistanceAmbientRecord>>* FarList(uint32_t regionId) const;

    std::map<std::string, std::unique_ptr<EtcEffectEntry>> m_models;
    std::vector<std::unique_ptr<FarDistanceAmbientRecord>> m_global;
    std::map<uint32_t, std::vector<std::unique_ptr<FarDistanceAmbientRecord>>> m_regional;
};
