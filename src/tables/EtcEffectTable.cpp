#include "tables/EtcEffectTable.h"

CEtcEffectTable::CEtcEffectTable(const std::string& dataFolder) {
    {
        CEtcEffectRecordTable table;
        table.LoadFileByRecord((dataFolder + "\\EtcEffect.bin").c_str());
        for (int i = 0; i < table.GetRecordCount(); ++i) {
            auto e = std::make_unique<EtcEffectEntry>();
            e->ID = int32_t(table.GetInt(i, 0));
            e->ModelFile = table.GetText(i, 1);
            e->EffectName = table.GetText(i, 2);
            e->SoundFile = table.GetText(i, 3);
            e->UVShiftMaterial = table.GetText(i, 4);
            e->UVShiftU = table.GetFloat(i, 5);
            e->UVShiftV = table.GetFloat(i, 6);
            std::string key = e->ModelFile;
            m_models.try_emplace(std::move(key), std::move(e));  // the first of a model stays
        }
    }
    CFarDistanceAmbiSoundRecordTable table;
    table.LoadFileByRecord((dataFolder + "\\FarDistanceAmbiSound.bin").c_str());
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        auto e = std::make_unique<FarDistanceAmbientRecord>();
        e->ID = int32_t(table.GetInt(i, 0));
        e->T0Sound = table.GetText(i, 1);
        e->T6Sound = table.GetText(i, 2);
        e->T12Sound = table.GetText(i, 3);
        e->T18Sound = table.GetText(i, 4);
        e->RegionID = int32_t(table.GetInt(i, 5));
        if (e->RegionID == 0)
            m_global.push_back(std::move(e));
        else
            m_regional[uint32_t(e->RegionID)].push_back(std::move(e));
    }
}

const EtcEffectEntry* CEtcEffectTable::FindByModel(const std::string& modelFile) const {
    auto it = m_models.find(modelFile);
    return it == m_models.end() ? nullptr : it->second.get();
}

const std::vector<std::unique_ptr<FarDistanceAmbientRecord>>* CEtcEffectTable::FarList(uint32_t regionId) const {
    if (regionId == 0) return &m_global;
    auto it = m_regional.find(regionId);
    return it == m_regional.end() ? nullptr : &it->second;
}

int CEtcEffectTable::GetFarSoundCount(uint32_t regionId) const {
    const auto* list = FarList(regionId);
    return list ? int(list->size()) : 0;
}

const FarDistanceAmbientRecord* CEtcEffectTable::GetFarSound(uint32_t index, uint32_t regionId) const {
    const auto* list = FarList(regionId);
    return list && index < list->size() ? (*list)[index].get() : nullptr;
}

size_t CEtcEffectTable::GetFarSoundTotal() const {
    size_t total = m_global.size();
    for (const auto& region : m_regional) total += region.second.size();
    return total;
}
