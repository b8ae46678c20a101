#pragma once
// Polygon shapes of an effect instance: cylinder, quad, ellipse, model and bolt, one per polygon
// definition. They walk their keys like every element; their geometry, textures and drawing come
// with the shapes' own work, so for now they build and draw nothing and sit at depth 0 in the queue.
#include "Etc/EffectEngine/Src/EffectElement.h"

class CPolygonShape : public CEffectElement {
public:
    CPolygonShape(CPolygonElementDef* definition, CEffectInstance* instance);
    bool Update(float dt, float timeScale) override;
    virtual void PrepareDraw() {}
    virtual void Draw() {}
    // Depth of the shape's farthest point in view space; the render queue draws the largest first.
    virtual float GetFarViewDepth() const { return 0.0f; }
    CPolygonElementDef* GetPolygonDef() const { return static_cast<CPolygonElementDef*>(m_definition); }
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
class CModelShape : public CPolygonShape {
public:
    using CPolygonShape::CPolygonShape;
};
class CBoltShape : public CPolygonShape {
public:
    using CPolygonShape::CPolygonShape;
};
