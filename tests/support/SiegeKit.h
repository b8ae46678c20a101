#pragma once
// Siege castle fixtures: siege building templates and the castle folder's files written from their
// byte tables (".bei" placements, ".sbi" status groups, the 332-byte castle status record).
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "support/LeBytes.h"

#include <memory>
#include <string>
#include <vector>

namespace kit {

// A siege building template (kind 50 type word) of a building type, add-on category and level.
inline void AddSiegeTemplate(EntityScriptManager& scripts, uint32_t typeWord, int buildingType,
                             int32_t category = int32_t(CSiegeBuildingScript::kNoAddOn), uint8_t level = 0,
                             const std::string& name = {}) {
    auto script = std::make_unique<CSiegeBuildingScript>();
    script->Name = name;
    script->TypeWord = typeWord;
    script->BuildingType = buildingType;
    script->AddOnBuildingType = category;
    script->Grade = level;
    scripts.Insert(std::move(script));
}

struct BeiRecord {
    uint32_t typeWord;
    float x, y, z;
    float rotationY = 0.0f;
    float scaleZ = 1.0f;
    int32_t heightOffset = 0;
};

// A ".bei" file: u32 count, then 44-byte records {type word, position, rotation, scale, offset}.
inline std::string BeiFile(const std::vector<BeiRecord>& records) {
    LeBytes b;
    b.U32(uint32_t(records.size()));
    for (const BeiRecord& r : records)
        b.U32(r.typeWord).F32(r.x).F32(r.y).F32(r.z).F32(0).F32(r.rotationY).F32(0).F32(1).F32(1).F32(r.scaleZ)
            .I32(r.heightOffset);
    return b.Str();
}

struct SbiGroup {
    uint32_t typeWord;
    std::vector<int32_t> statuses;
    std::string effect;  // text B of every entry
};

// A ".sbi" file: u32 group count; per group the type word, u32 entry count and 208-byte entries
// {status, value, text D, text A (the look "look<status>"), text B, text C}.
inline std::string SbiFile(const std::vector<SbiGroup>& groups) {
    LeBytes b;
    b.U32(uint32_t(groups.size()));
    for (const SbiGroup& g : groups) {
        b.U32(g.typeWord).U32(uint32_t(g.statuses.size()));
        for (int32_t status : g.statuses)
            b.I32(status).I32(0).Text("d", 50).Text("look" + std::to_string(status), 50).Text(g.effect, 50).Text("c", 50);
    }
    return b.Str();
}

}  // namespace kit
