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
    // The skeleton in the pose of its animation time: a pose left for later (MarkPoseDue) is made
    // here, at its first use.
    NuvorSkeleton* GetSkeleton() const;
    // The animation time moved on without a pose: the skeleton is posed when something next asks
    // for it, so a figure nothing draws or asks a bone of (a crowd past the draw budget) costs none.
    void MarkPoseDue() { m_poseDue = true; }
    NuvorAnimationController* GetMixer() const { return m_mixer; }
    NuvorRenderer* GetRenderer() const { return m_renderer; }

private:
    NuvorCoreModel* m_core = nullptr;
    NuvorSkeleton* m_skeleton = nullptr;
    NuvorAnimationController* m_mixer = nullptr;
    NuvorRenderer* m_renderer = nullptr;
    bool m_animated = false;
    mutable bool m_poseDue = false;
};
