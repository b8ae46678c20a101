#pragma once
// Polygon shapes of an effect instance: cylinder, quad, ellipse, model and bolt, one per polygon
// definition. They are textured elements; the geometry of the cylinder, quad, ellipse and bolt comes
// with the shapes' own work, so those build and draw nothing yet and sit at depth 0 in the queue.
#include "Etc/EffectEngine/Src/TexturedElement.h"

class NuvorActorCoreClass;

class CPolygonShape : public CTexturedElement {
public:
    using CTexturedElement::CTexturedElement;
    virtual void PrepareDraw() {}
    virtual void Draw() {}
    // Depth of the shape's farthest point in view space; the render queue draws the largest first.
    virtual float GetFarViewDepth() const { return 0.0f; }
};

class CCylinderShape : public CPolygonShape {
public:
    using CPolygonShape::CPolygonShape;
};
class CQuadShape : public CPolygonShape {
public:
    using CPolygonShape::CPolygonShape;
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
// definition's model text (lower case) from the effect resource manager; without one it ends.
class CModelElement : public CPolygonShape {
public:
    CModelElement(CPolygonElementDef* definition, CEffectInstance* instance);
    bool Update(float dt, float timeScale) override;
    NuvorActorCoreClass* GetBundle() const { return m_bundle; }

private:
    NuvorActorCoreClass* m_bundle = nullptr;
};
