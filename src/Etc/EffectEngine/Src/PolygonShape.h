#pragma once
// Polygon shapes of an effect instance, one per polygon definition: cylinder, quad, ellipse and bolt
// (and the model element). At their start they take their parameter block from the definition's
// extra data and build (or share through the shape data store) a vertex and index buffer pair;
// every rendered frame they compute a world matrix, a texture factor colour and a view depth, and
// draw the buffers. The polygon-list form places the shape's records from the render-record pools
// on the CPU instead; the bolt exists only in that form.
#include "Etc/EffectEngine/Src/EffectRenderUnit.h"
#include "Etc/EffectEngine/Src/PolyDataStore.h"
#include "Etc/EffectEngine/Src/TexturedElement.h"

#include <memory>
#include <vector>

class NuvorActorCoreClass;
class NuvorActorInstance;
namespace gfx {
class RenderDevice;
class VertexBuffer;
class IndexBuffer;
}  // namespace gfx

// One vertex of the shape buffers (24 bytes: position, colour, u, v).
struct ShapeVertex {
    static constexpr uint32_t kFormat = 0x142;
    static constexpr uint32_t kStride = 24;
    gfx::Vector3 position;
    float u = 0.0f, v = 0.0f;
};

class CPolygonShape : public CTexturedElement {
public:
    static constexpr uint32_t kParamBlockSize = 52;

    CPolygonShape(CPolygonElementDef* definition, CEffectInstance* instance);
    ~CPolygonShape() override;

    bool Update(float dt, float timeScale) override;
    // Polygon-list form: places the shape's pooled records and hands them to the effect batch.
    virtual void SubmitPolygons();
    virtual void Draw();
    virtual void PrepareDraw();
    virtual void BuildPolygonsFromDefinition() {}
    // Clears the kind's parameter block and copies at most its size from bytes.
    virtual void SetShapeData(const uint8_t* bytes, uint32_t size);
    virtual void BuildPolygons() {}
    virtual void BuildBuffers() {}
    virtual void ScalePolygon(EffectRenderUnit&) {}
    // Depth of the shape's farthest point in view space; the render queue draws the largest first.
    float GetFarViewDepth() const { return m_farDepth; }

    const gfx::Matrix4& GetWorld() const { return m_world; }
    uint32_t GetTextureFactor() const { return m_textureFactor; }
    gfx::VertexBuffer* GetVertexBuffer() const { return m_vertexBuffer; }
    gfx::IndexBuffer* GetIndexBuffer() const { return m_indexBuffer; }
    uint32_t GetVertexCount() const { return m_vertexCount; }
    uint32_t GetPrimitiveCount() const { return m_primitiveCount; }
    PolyDataRecord* GetRecord() const { return m_record; }
    bool HasError() const { return m_error != 0; }
    const gfx::Vector3& GetReferencePoint(int i) const { return m_refPoints[i & 7]; }
    const std::vector<int>& GetQuadIndexes() const { return m_quadIndexes; }
    const std::vector<int>& GetTriangleIndexes() const { return m_triangleIndexes; }
    const uint8_t* GetParamBlock() const { return m_params; }

    // A x R x G x B of the colour channels, each clamped to 0..255.
    static uint32_t PackColour(const EffectColor& colour);
    // The texture matrix of a frame grid at a total time; false when the grid needs none.
    static bool GridFrameMatrix(unsigned columns, unsigned rows, float frameTime, float totalTime, gfx::Matrix4& out);

protected:
    virtual uint32_t ParamBlockSize() const = 0;
    // Creates both buffers from the vertices (indices 0 .. n-1). False with the error flag when the
    // vertex buffer cannot be made or locked; the index buffer's failures follow the kind's rule.
    bool CreateBuffers(const std::vector<ShapeVertex>& vertices, bool indexFailureIsError);
    // Takes the store's record when it already holds buffers.
    bool ShareBuffers(PolyDataRecord* found);
    void AddBuildTime(double since);
    // Base rotation x scale x position, then the current rotation at the base position, then the
    // anchor; rotations in the given order.
    gfx::Matrix4 ComposeWorld(bool yawPitchRoll, const gfx::Matrix4& anchor) const;
    void SubmitQuadList(const gfx::Matrix4& anchor);
    void SubmitTriangleList(const gfx::Matrix4& anchor);
    void KeepPooledRecord(PolyDataRecord* record);

    float m_farDepth = 0.0f;
    uint8_t m_polygonKind = 1;
    std::vector<int> m_quadIndexes, m_triangleIndexes;
    PolyDataRecord* m_record = nullptr;
    PolyDataRecord* m_pooledRecord = nullptr;  // the polygon-list form's shared record
    gfx::VertexBuffer* m_vertexBuffer = nullptr;
    gfx::IndexBuffer* m_indexBuffer = nullptr;
    uint32_t m_vertexCount = 0, m_primitiveCount = 0;
    gfx::Matrix4 m_world = gfx::Matrix4::Identity();
    uint32_t m_textureFactor = 0;
    gfx::Vector3 m_refPoints[8];
    uint8_t m_error = 0;
    uint8_t m_params[kParamBlockSize] = {};
};

class CCylinderShape : public CPolygonShape {
public:
    using CPolygonShape::CPolygonShape;
    void SetShapeData(const uint8_t* bytes, uint32_t size) override;
    void BuildBuffers() override;
    void BuildPolygons() override;
    void BuildPolygonsFromDefinition() override;
    void ScalePolygon(EffectRenderUnit& unit) override;
    void PrepareDraw() override;
    const SEP_DATA_Cylinder& GetData() const { return m_data; }
    // The 6 x SubDivision vertices of the parameters (none at 2 or fewer).
    static std::vector<ShapeVertex> MakeVertices(const SEP_DATA_Cylinder& p);

protected:
    uint32_t ParamBlockSize() const override { return SEP_DATA_Cylinder::kSize; }
    SEP_DATA_Cylinder m_data;
};

class CQuadShape : public CPolygonShape {
public:
    using CPolygonShape::CPolygonShape;
    void SetShapeData(const uint8_t* bytes, uint32_t size) override;
    void BuildBuffers() override;
    void BuildPolygons() override;
    void BuildPolygonsFromDefinition() override;
    void PrepareDraw() override;
    void SubmitPolygons() override;
    const SEP_DATA_Quad& GetData() const { return m_data; }
    static std::vector<ShapeVertex> MakeVertices(const SEP_DATA_Quad& p);
    // Spin angle s after the element's total time.
    float SpinAngle() const;

protected:
    uint32_t ParamBlockSize() const override { return SEP_DATA_Quad::kSize; }
    SEP_DATA_Quad m_data;
};

class CEllipseShape : public CPolygonShape {
public:
    static constexpr int kMaxRings = 10;

    CEllipseShape(CPolygonElementDef* definition, CEffectInstance* instance);
    void SetShapeData(const uint8_t* bytes, uint32_t size) override;
    void BuildBuffers() override;
    void BuildPolygons() override;
    void BuildPolygonsFromDefinition() override;
    void PrepareDraw() override;
    const SEP_DATA_Ellipse& GetData() const { return m_data; }
    // The ring x division x 6 vertices; false when that count is 0, wraps or passes 65535 (16-bit
    // indices).
    static bool MakeVertices(const SEP_DATA_Ellipse& p, std::vector<ShapeVertex>& out);

protected:
    uint32_t ParamBlockSize() const override { return SEP_DATA_Ellipse::kSize; }
    SEP_DATA_Ellipse m_data;
};

class CBoltShape : public CPolygonShape {
public:
    // Branches drawn at most (the count comes from the effect file).
    static constexpr uint32_t kMaxBranches = 100;

    CBoltShape(CPolygonElementDef* definition, CEffectInstance* instance);
    void SetShapeData(const uint8_t* bytes, uint32_t size) override;
    void BuildPolygons() override;
    void SubmitPolygons() override;
    bool UpdateBolt(float dt);
    // Main points then every branch's points.
    void BuildBoltPoints(const gfx::Vector3& start, const gfx::Vector3& end);
    const std::vector<gfx::Vector3>& GetPoints() const { return m_points; }
    const SEP_DATA_Bolt& GetData() const { return m_data; }
    size_t CompletePointCount() const;

protected:
    uint32_t ParamBlockSize() const override { return SEP_DATA_Bolt::kSize; }
    void AddBoltSegments(const gfx::Vector3& a, const gfx::Vector3& b, uint32_t& count);
    SEP_DATA_Bolt m_data;
    std::vector<gfx::Vector3> m_points;
    float m_rebuildTimer = 0.0f;
    std::unique_ptr<EffectRenderUnit> m_scratch;
};

// A model of the effect model folder ("SEP_Model"): at its start it takes the bundle named by the
// definition's model text (lower case) from the effect resource manager and makes an actor instance
// of it; without one it ends. The instance follows the owner, offset by the keys.
class CModelElement : public CPolygonShape {
protected:
    uint32_t ParamBlockSize() const override { return 0; }

public:
    static constexpr uint32_t kActorId = 160;

    CModelElement(CPolygonElementDef* definition, CEffectInstance* instance);
    ~CModelElement() override;
    bool Update(float dt, float timeScale) override;
    // Queues the model's instance for this frame's drawing.
    void Draw() override;
    void PrepareDraw() override {}
    NuvorActorCoreClass* GetBundle() const { return m_bundle; }
    NuvorActorInstance* GetModelInstance() const { return m_model.get(); }

private:
    NuvorActorCoreClass* m_bundle = nullptr;
    std::unique_ptr<NuvorActorInstance> m_model;
};
