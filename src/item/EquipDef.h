#pragma once
// Equipment mesh tables: which meshes and materials make up a piece of equipment, a style, a pet's
// outfit, a statue state or a transformation. One ".ief" file is one table of 16 containers; a
// container lists sets (numbered from 1); a set holds four groups of mesh entries.
//
// ".ief" layout (little-endian; a string is an int32 length and that many bytes, at most 1023):
//   string header; int32 containerCount (<= 16); per container: int32 index (0-15), int32 setCount,
//   per set: int32 setValue, four groups of {string name, int32 entryCount, per entry: string mesh,
//   int32 materialCount, materialCount strings}. A count of 0 or less means none.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct EquipMeshEntry {
    std::string meshName;
    std::vector<std::string> materials;
};

// What a group needs of an actor instance to put its meshes on and take them off.
class EquipMeshTarget {
public:
    virtual ~EquipMeshTarget() = default;
    virtual bool AttachMesh(const std::string& name) = 0;
    virtual bool DetachMesh(const std::string& name) = 0;
    virtual bool ResetMesh(const std::string& name) = 0;
    virtual bool ReplaceMaterial(const std::string& current, const std::string& wanted) = 0;
    // The material names of an attached mesh, one per submesh in the mesh's order.
    virtual std::vector<std::string> GetMeshMaterialNames(const std::string& name) = 0;
};

struct EquipPartGroup {
    std::string name;
    std::vector<EquipMeshEntry> entries;

    // Each entry's mesh (upper case) attached, or reset when attaching is refused; then each wanted
    // material replaces the first current one with the same last three characters and another name.
    void Attach(EquipMeshTarget& target) const;
    void Detach(EquipMeshTarget& target) const;
};

struct EquipPartSet {
    EquipPartSet();
    std::array<EquipPartGroup, 4> groups;
    int32_t setValue = 0;
};

struct EquipMeshContainer {
    int32_t index = 0;
    std::vector<std::unique_ptr<EquipPartSet>> sets;
};

class EquipMeshTable {
public:
    static constexpr int kContainerCount = 16;
    static constexpr int kGroupCount = 4;
    static constexpr int32_t kMaxString = 1023;

    // Reads one file through the packed file system; false when it cannot be opened or is damaged.
    bool Load(const std::string& path);
    // Reads the bytes of one file. A short read, a string longer than 1023 or than the bytes left,
    // or a container count above 16 / index outside 0-15 ("Wrong Container Size!") fails the whole
    // table, which is then empty.
    bool Parse(const uint8_t* data, size_t size);
    void Clear();

    // Null for a container outside 0-15 or a set number outside 1..count.
    EquipPartSet* GetSet(int container, int setNumber) const;
    EquipPartGroup* GetGroup(int container, int setNumber, int group) const;
    const EquipMeshContainer& GetContainer(int container) const { return m_containers[size_t(container)]; }

private:
    std::array<EquipMeshContainer, kContainerCount> m_containers;
};
