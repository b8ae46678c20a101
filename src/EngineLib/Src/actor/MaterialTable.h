#pragma once
// The owner of every material of the engine. Materials are not made by the resource factory: the
// table makes them, gives each a handle of category 40 and shares one material among the models of
// one loader group that name the same material file. One table per process, made by the engine root.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "app/base/Singleton.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

class NuvorCoreMaterial;
class EngineMemoryFile;

class MaterialTable : public Singleton<MaterialTable> {
public:
    static constexpr int kNameTableCount = 16;

    MaterialTable() = default;
    virtual ~MaterialTable();
    MaterialTable(const MaterialTable&) = delete;
    MaterialTable& operator=(const MaterialTable&) = delete;

    // Groups 20, 30, ..., 160 have tables 1..15; every other group (10 among them) shares table 0.
    static int GroupIndex(uint32_t group);

    // The material of the request's file for the request's group, made and read when the group has
    // none of that name; the null handle when that fails.
    ResHandle CreateMaterial(const ResCreateParams& request);
    // The same for a material stored in a summary file, read from the file's position (an int32
    // entry size, then the body). A name the group has already is skipped by its entry size.
    ResHandle CreateMaterialFromSum(const ResCreateParams& request, EngineMemoryFile& file);

    NuvorCoreMaterial* FindMaterial(const ResHandle& handle);
    void AddMaterial(const ResHandle& handle, NuvorCoreMaterial* material);
    void RemoveMaterial(const ResHandle& handle);
    ResHandle FindHandleByName(const std::string& name, int groupIndex);
    void RemoveName(const std::string& name, int groupIndex);
    void RegisterName(const std::string& name, const ResHandle& handle);
    void Clear();

    size_t GetMaterialCount();
    int32_t GetSerial();

private:
    // A material from the resource manager's pool with a new handle, its name recorded; null when
    // there is none.
    NuvorCoreMaterial* NewMaterial(const ResCreateParams& request, const std::string& name, ResHandle& handle);

    std::map<ResHandle, NuvorCoreMaterial*> m_materials;
    std::map<std::string, ResHandle> m_names[kNameTableCount];
    int32_t m_serial = -1;
    std::mutex m_lock;
};
