#pragma once
// The per-instance half of a model: one core model joined with the instance's own skeleton (pose),
// animation controller and mesh renderer. Skeleton and controller come from the resource manager's
// pools and exist only for an animated model.
#include <string>

class NuvorCoreModel;
class NuvorSkeleton;
class NuvorAnimationController;
class NuvorRenderer;
class NuvorMesh;
class NuvorActorInstance;

class NuvorModel {
public:
    NuvorModel() = default;
    virtual ~NuvorModel();
    NuvorModel(const NuvorModel&) = delete;
    NuvorModel& operator=(const NuvorModel&) = delete;

    void SetAnimated(bool on) { m_animated = on; }
    bool IsAnimated() const { return m_animated; }
    bool Create(NuvorCoreModel* core);
    void Destroy();
    void RefreshMaterials();
    void ApplyMaterialAliases(NuvorMesh& mesh);
    // Replaces a material of the core model by another on every attached mesh; false without a
    // report when either name is not one of the model's, with a "Material Failed!" report when no
    // submesh used it.
    bool ChangeMaterial(const std::string& meshName, const std::string& material, const std::string& replacement,
                        NuvorActorInstance* instance = nullptr);

    // Resolves both names to core meshes; when both resolve, the attached mesh of the old one gives
    // its place to a new mesh of the new one. The new mesh (its materials assigned, its render
    // records not yet built), or null when nothing changed.
    NuvorMesh* replaceMesh(NuvorActorInstance* instance, const std::string& oldName, const std::string& newName);

    NuvorCoreModel* GetCoreModel() const { return m_core; }
    NuvorSkeleton* GetSkeleton() const { return m_skeleton; }
    NuvorAnimationController* GetMixer() const { return m_mixer; }
    NuvorRenderer* GetRenderer() const { return m_renderer; }

private:
    NuvorCoreModel* m_core = nullptr;
    NuvorSkeleton* m_skeleton = nullptr;
    NuvorAnimationController* m_mixer = nullptr;
    NuvorRenderer* m_renderer = nullptr;
    bool m_animated = false;
};
