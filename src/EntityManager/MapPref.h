#pragma once
// The world's lighting, material, fog, terrain and shading values of "\world\pref\base.prf", and
// their hand-over to the renderer, the engine's light list and the environment.
#include <cstdint>
#include <string>

class EngineMemoryFile;
class NuvorLight;

class MapPrefClass {
public:
    static constexpr const char* kTag = "ZADUZUDUVURO";

    MapPrefClass() = default;

    // Fills the record from the file; a file that cannot be opened or is empty changes nothing, and
    // a file cut short keeps the fields it did not reach.
    void Load(const std::string& path);
    // Parses bytes already in memory (what Load reads).
    void LoadFrom(EngineMemoryFile& file);
    // Hands the record to the renderer, the light list and the environment.
    void Apply(bool refreshClock) const;
    // The last record applied, applied again: a device made anew after a display change starts from
    // the engine's lighting defaults, and the place would lose its own light (no ambient at all on
    // the figures' backs). Nothing when none was applied.
    static void ApplyLastAgain();
    float GetVersion() const { return m_version; }

    std::string text1, text2, text3;
    float light1Direction[3] = {};
    int32_t light1Color[3] = {};
    float light2Direction[3] = {};
    int32_t light2Color[3] = {};
    float hnear = 0.0f, hfar = 0.0f;
    float snear = 0.0f, sfar = 0.0f;
    int32_t materialDiffuse[3] = {}, materialAmbient[3] = {}, materialEmissive[3] = {}, materialSpecular[3] = {};
    int32_t specularPower = 0;
    int32_t reserved11[6] = {};
    float sunDirection[3] = {};
    int32_t sunColor[3] = {};
    int32_t ambientColor[3] = {};
    int32_t fogColor[3] = {};
    float reservedA[4] = {};
    float cellSize = 0.0f;
    float pageRange = 0.0f;
    float reservedB[3] = {};
    float minHeight = 0.0f, maxHeight = 0.0f;
    float reservedC[10] = {};
    int32_t reserved12[4] = {};
    std::string text4, text5;
    float reservedValues12[2] = {};
    std::string skyName;
    float hemiScale = 0.0f, diffuseScale = 0.0f;
    int32_t hemiSkyColor[3] = {}, hemiGroundColor[3] = {};
    float light3Direction[3] = {};
    int32_t light3Color[3] = {};
    int32_t renderValues[3] = {};
    int32_t objectDiffuseColor[3] = {};
    int32_t renderColorB[3] = {};
    int32_t renderColorC[3] = {};
    int32_t renderValueC = 0;

private:
    bool ReadLayout0(EngineMemoryFile& file);
    bool ReadLayout1(EngineMemoryFile& file);

    float m_version = 0.0f;
};

// The two extra lights the last Apply added to the engine's light list (null: none).
extern NuvorLight* g_pPrefLight1;
extern NuvorLight* g_pPrefLight2;
// Takes the two extra lights out of the light list (the world's destruction and every Apply).
void RemovePrefLights();
