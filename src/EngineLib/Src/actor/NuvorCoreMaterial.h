#pragma once
// A material (category 40, "CRF" files): its name, three colours and a value, and its texture maps
// with their types. The material table makes, numbers and owns materials; they come from the
// resource manager's pool and are never registered with the manager.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <cstdint>
#include <string>
#include <vector>

struct TextureSequence;

class NuvorCoreMaterial : public NuvorBaseResource {
public:
    static constexpr int32_t kMinVersion = 600, kMaxVersion = 1300;
    static constexpr int32_t kDefaultRenderKind = 14;
    // The indexed map types, in the order of their slots.
    static constexpr uint8_t kIndexedTypes[7] = {1, 5, 8, 7, 6, 9, 3};

    struct Map {
        uint8_t type = 0;
        std::string fileName;
        ResHandle texture;
    };

    NuvorCoreMaterial();
    ~NuvorCoreMaterial() override;

    // Reads the material file of the request's path.
    bool Create(uint32_t word1, uint32_t word2, const ResCreateParams& params) override;
    // Reads one material from the file's read position (a whole file, or a summary entry).
    bool Load(EngineMemoryFile& file, uint32_t flags) override;
    // Back to empty: no maps, no name, render kind 14, no indices.
    bool Unload() override;
    void Clear() { Unload(); }
    // A material is read by Create only; there is nothing to read back.
    bool Recreate() override { return true; }
    void UnloadLocked() override { Unload(); }
    void ReleaseLocked() override { Unload(); }
    bool IsEmpty() override { return m_maps.empty(); }

    // The file name of a map; reported and empty outside the list.
    std::string getMapFilename(int32_t index);
    bool SetMapHandle(int32_t index, const ResHandle& handle);
    ResHandle GetMapHandle(int32_t index) const;
    // The last map of that type (1, 3, 5, 6, 7, 8 or 9), or -1.
    int32_t GetMapIndex(uint8_t type) const;
    int32_t GetMapCount() const { return int32_t(m_maps.size()); }
    const Map& GetMap(int32_t index) const { return m_maps[size_t(index)]; }

    int32_t GetVersion() const { return m_version; }
    int32_t GetRenderKind() const { return m_renderKind; }
    void SetRenderKind(int32_t kind) { m_renderKind = kind; }
    const uint8_t* GetColour(int index) const { return m_colours[index]; }
    float GetValue() const { return m_value; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetType11MapName() const { return m_type11MapName; }
    bool HasType11Map() const { return m_hasType11Map != 0; }
    // The texture sequence the type-11 map names, found in the engine root's set by the actor
    // core; null when there is none. The set owns it.
    const TextureSequence* GetTextureSequence() const { return m_sequence; }
    void SetTextureSequence(const TextureSequence* sequence) { m_sequence = sequence; }
    int32_t GetMainMapIndex() const { return m_mainMapIndex; }
    // The index the core model gave the material among its own.
    void SetModelIndex(int32_t index) { m_modelIndex = index; }
    int32_t GetModelIndex() const { return m_modelIndex; }

private:
    bool Fail(int32_t lastError, const char* function, int32_t line);
    void ResetIndices();

    int32_t m_version = 0;
    int32_t m_renderKind = kDefaultRenderKind;
    uint8_t m_colours[3][4] = {};
    float m_value = 0.0f;
    std::vector<Map> m_maps;
    std::string m_name;
    std::string m_type11MapName;
    uint8_t m_hasType11Map = 0;
    const TextureSequence* m_sequence = nullptr;
    std::string m_spareName;
    int32_t m_mapIndexByType[7];
    int32_t m_mainMapIndex = -1;
    int32_t m_modelIndex = -1;
};
