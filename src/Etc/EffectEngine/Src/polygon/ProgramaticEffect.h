#pragma once
// One programmatic trail definition of the programmatic effect file: ten raw values (ints or floats
// by position), five texts, its name and its effect kind. Filed by name in the game-effect catalogue.
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>

struct ProgramaticEffectDef {
    uint32_t values[10] = {};
    std::string texts[5];
    std::string name;
    int effectKind = 0;

    int GetInt(int i) const { return int32_t(values[i]); }
    float GetFloat(int i) const {
        float f;
        std::memcpy(&f, &values[i], 4);
        return f;
    }
    int GetFrameColumns() const { return GetInt(0); }
    int GetFrameRows() const { return GetInt(1); }
    float GetStartOffset() const { return GetFloat(5); }
    float GetEndOffset() const { return GetFloat(6); }
    float GetFrameTime() const { return GetFloat(7); }
    int GetSegmentTextureParameter() const { return GetInt(8); }
};

// Definitions by exact name; the first of a name stays.
using ProgramaticEffectMap = std::map<std::string, std::unique_ptr<ProgramaticEffectDef>>;
