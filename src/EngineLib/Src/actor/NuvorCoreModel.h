#pragma once
// The shared model data of one actor core: its skeleton and the handles of its animations, meshes and
// materials, with lookups by name and index. The bundle's configuration entries fill it one resource
// at a time; LoadComplete then names everything, binds submeshes to their materials, chooses the
// default meshes and gives the animations the skeleton. Only read afterwards.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class NuvorCoreSkeleton;
class NuvorCoreMaterial;
class EngineMemoryFile;

// The process-wide core-model loading event (manual reset, made signalled by the engine root).
void CreateCoreModelLoadEvent();
void CloseCoreModelLoadEvent();
void SetCoreModelLoadEvent(bool signalled);
bool IsCoreModelLoadEventSignalled();

class NuvorCoreModel {
public:
    NuvorCoreModel() = default;
    virtual ~NuvorCoreModel() = default;
    NuvorCoreModel(const NuvorCoreModel&) = delete;
    NuvorCoreModel& operator=(const NuvorCoreModel&) = delete;

    // ---- loading (the configuration entries) ----
    bool SetName(const std::string& name);
    bool LoadSkeleton(const ResCreateParams& request);
    bool LoadAnimation(const ResCreateParams& request);
    bool LoadMesh(const ResCreateParams& request);
    bool LoadMeshWithBounds(const gfx::Vector3& first, const gfx::Vector3& second, const ResCreateParams& request);
    bool LoadMaterial(const ResCreateParams& request);
    bool LoadMaterialFromSummary(const ResCreateParams& request, EngineMemoryFile& file);
    // Files the handle and gives the material its index; -1 when the table has no such material.
    int32_t AddMaterial(const ResHandle& handle);
    void SetAliasesEnabled(bool on) { m_aliasesEnabled = on; }
    bool AreAliasesEnabled() const { return m_aliasesEnabled; }
    void SetMaterialAlias(const std::string& name, const std::string& replacement);
    void LoadComplete();
    // Whether LoadComplete ran: a bundle of an old version leaves its model uncompleted.
    bool IsLoadCompleted() const { return m_completed; }
    // While set, the waiting getters first wait for the core-model loading event.
    void SetLoading(bool on) { m_loading = on; }

    // ---- queries ----
    int32_t GetMaterialCount();
    NuvorCoreMaterial* GetMaterial(int32_t index);
    ResHandle GetMaterialHandle(const std::string& name) const;
    ResHandle GetAliasedMaterialHandle(const std::string& name) const;
    int32_t GetDefaultMeshCount() const { return int32_t(m_defaultMeshes.size()); }
    std::string getCoreMeshHandle(int32_t index);
    ResHandle GetMeshHandle(const std::string& name);
    ResHandle GetAnimationHandle(int32_t index);
    ResHandle FindAnimationHandle(const std::string& name) const;
    int32_t getCoreAnimationId(const std::string& name);
    NuvorCoreSkeleton* GetSkeleton() const { return m_skeleton; }
    const std::string& GetName() const { return m_name; }
    int32_t GetAnimationCount() const { return int32_t(m_animations.size()); }
    int32_t GetLoadedMeshCount() const { return int32_t(m_loadedMeshes.size()); }
    ResHandle GetDefaultMesh(int32_t index) const {
        return index >= 0 && index < GetDefaultMeshCount() ? m_defaultMeshes[size_t(index)] : ResHandle::Null();
    }

private:
    void WaitWhileLoading() const;

    std::vector<ResHandle> m_animations;
    std::vector<ResHandle> m_loadedMeshes;
    std::vector<ResHandle> m_materials;
    std::vector<ResHandle> m_defaultMeshes;
    std::map<std::string, ResHandle> m_materialsByName;
    std::map<std::string, ResHandle> m_meshesByName;
    std::map<std::string, ResHandle> m_animationsByName;
    std::map<std::string, std::string> m_materialAliases;
    bool m_aliasesEnabled = false;
    bool m_loading = false;
    bool m_completed = false;
    NuvorCoreSkeleton* m_skeleton = nullptr;
    std::string m_name;
};
