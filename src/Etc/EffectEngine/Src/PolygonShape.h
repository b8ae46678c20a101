#pragma once
// Polygon shapes of an effect instance: cylinder, quad, ellipse, model and bolt, one per polygon
// definition. They are textured elements. The quad is a textured square facing the camera at its
// anchor; the geometry of the cylinder, ellipse and bolt comes with the shapes' own work, so those
// build and draw nothing yet and sit at depth 0 in the queue.
#include "Etc/EffectEngine/Src/TexturedElement.h"

#include <memory>

class NuvorActorCoreClass;
class NuvorActorInstance;

class CPolygonShape : public CTexturedElement {
public:
    using CTexturedElement::CTexturedElement;
    virtual void PrepareDraw() {}
    virtual void Draw() { RenderActor(); }
    // Depth of the shape's farthest point in view space; the render queue draws the largest first.
    virtual float GetFarViewDepth() const { return 0.0f; }
};

class CCylinderShape : public CPolygonShape {
public:
    using CPolygonShape::CPolygonShape;
};
// A square of side scale (x wide, y high) at the anchor plus the keyed position, turned to the
// camera, in the keyed colour and the definition's blend; the texture's frame cell and scroll map it.
class CQuadShape : public CPolygonShape {
public:
    using CPolygonShape::CPolygonShape;
    bool Update(float dt, float timeScale) override;
    // Queues the square in the engine's particle batch, drawn after the frame's effect lists.
    void Draw() override;
};
class CEllipseShape : public CPolygonShape {
public:
    using CPolygonShape::CPolygonShape;
};
class CBoltShape : public CPolygonShape {
public:
    using CPolygonShape::CPolygonShape;
};

// A model of the effect model folder ("SEP_Model"): at its start it takes the bundle named by the
// definition's model text (lower case) from the effect resource manager and makes an actor instance
// of it; without one it ends. The instance follows the owner, offset by the keys.
class CModelElement : public CPolygonShape {
public:
    static constexpr uint32_t kActorId = 160;

    CModelElement(CPolygonElementDef* definition, CEffectInstance* instance);
    ~CModelElement() override;
    bool Update(float dt, float timeScale) override;
    // Queues the model's instance for this frame's drawing.
    void Draw() override;
    NuvorActorCoreClass* GetBundle() const { return m_bundle; }
    NuvorActorInstance* GetModelInstance() const { return m_model.get(); }

private:
    NuvorActorCoreClass* m_bundle = nullptr;
    std::unique_ptr<NuvorActorInstance> m_model;
};
