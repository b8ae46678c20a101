#pragma once
// One submesh of a model instance's mesh: its material, its render control and the render record
// the shader-mesh renderer draws it from.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <cstdint>
#include <memory>

class NuvorMesh;
class NuvorActorInstance;
class NuvorCoreMaterial;
class CRenderControl;
struct NuvorRenderRecord;

class NuvorSubmesh {
public:
    NuvorSubmesh();
    virtual ~NuvorSubmesh();
    NuvorSubmesh(const NuvorSubmesh&) = delete;
    NuvorSubmesh& operator=(const NuvorSubmesh&) = delete;

    void Init(int32_t coreSubmeshIndex, NuvorMesh* mesh);
    // Makes the render record on first use; always true.
    bool create();
    // Keeps the handle and builds a fresh render control for it.
    void SetMaterial(const ResHandle& handle);
    NuvorCoreMaterial* GetCoreMaterial() const;
    // Fills the render record from the material's maps (types 1, 8, 9 and 5).
    void BuildRenderData(NuvorActorInstance* instance);
    void Destroy();

    const ResHandle& GetMaterial() const { return material; }
    int32_t GetCoreSubmeshIndex() const { return m_coreSubmeshIndex; }
    NuvorMesh* GetMesh() const { return m_mesh; }
    CRenderControl* GetRenderControl() const { return m_control; }
    NuvorRenderRecord* GetRenderRecord() const { return m_record.get(); }
    int32_t renderId = 0;
    // The material the submesh draws with; the null handle when none.
    ResHandle material;

private:
    // The renderer's queues may still hold the record (a translucent draw waits for a drawn frame).
    void ForgetQueuedRecord();

    std::unique_ptr<NuvorRenderRecord> m_record;
    CRenderControl* m_control = nullptr;
    NuvorMesh* m_mesh = nullptr;
    int32_t m_coreSubmeshIndex = -1;
};

// Fills record from the material: shared by the submesh and the renderer's selected submesh.
void FillRenderRecord(NuvorRenderRecord& record, NuvorCoreMaterial& material, const CRenderControl* control);
