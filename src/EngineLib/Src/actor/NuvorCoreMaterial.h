#pragma once
// A material resource (category 40): made by the material table, which gives it its handle and
// records its name with the resource manager.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <string>

class NuvorCoreMaterial : public NuvorBaseResource {
public:
    // A material keeps its data while it exists: there is nothing to read back.
    bool Recreate() override { return true; }
    void UnloadLocked() override {}
    void ReleaseLocked() override {}
    bool IsEmpty() override { return false; }

    // The map of type 11 in the material file.
    void SetExtraMapName(const std::string& name) {
        m_extraMapName = name;
        m_hasExtraMap = 1;
    }
    std::string GetExtraMapName() const { return m_extraMapName; }
    bool HasExtraMap() const { return m_hasExtraMap != 0; }

private:
    std::string m_extraMapName;
    uint8_t m_hasExtraMap = 0;
};
