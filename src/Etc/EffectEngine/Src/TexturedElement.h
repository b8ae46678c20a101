#pragma once
// The textured running element: the base of the polygon shapes and the model element. It registers
// its definition's texture with the effect resource manager, keeps the texture's frame animator and
// a texture-scroll rectangle driven by the two extra values.
#include "Etc/EffectEngine/Src/EffectElement.h"
#include "Etc/EffectEngine/Src/TextureFrameAnimator.h"

#include <array>
#include <memory>

class NuvorActorInstance;

class CTexturedElement : public CEffectElement {
public:
    struct UV {
        float u, v;
    };
    static constexpr UV kDefaultScroll[4] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};

    CTexturedElement(CPolygonElementDef* definition, CEffectInstance* instance);
    ~CTexturedElement() override;

    void LoadResources() override { LoadTexture(); }
    void ReleaseResources() override;
    bool Update(float dt, float timeScale) override;
    // Draws the element's actor instance, when it has one, at its anchor with the current scale,
    // rotation and texture scroll.
    virtual void RenderActor();

    // Registers "<root>\bitmaps\effect\" + the definition's texture under (template number, index)
    // and sets the animator up from the definition's frame grid when the texture loaded.
    void LoadTexture();
    // Extra value 1 scrolls u, extra value 2 scrolls v; a channel whose flag is clear snaps back.
    void ApplyScroll();

    CPolygonElementDef* GetPolygonDef() const { return static_cast<CPolygonElementDef*>(m_definition); }
    const std::array<int, 2>& GetTextureHandle() const { return m_textureHandle; }
    const CTextureFrameAnimator& GetAnimator() const { return m_animator; }
    const UV& GetScrollCorner(int i) const { return m_scroll[i]; }
    NuvorActorInstance* GetActorInstance() const { return m_actor.get(); }

protected:
    std::array<int, 2> m_textureHandle{-1, -1};
    CTextureFrameAnimator m_animator;
    UV m_scroll[4] = {kDefaultScroll[0], kDefaultScroll[1], kDefaultScroll[2], kDefaultScroll[3]};
    float m_scrollU = 0.0f, m_scrollV = 0.0f;
    int m_flag = 0;
    std::unique_ptr<NuvorActorInstance> m_actor;
};

// Places an effect's actor instance: scale per axis, then the angles (x pitch, y yaw, z roll),
// then the position.
void PlaceEffectActor(NuvorActorInstance& actor, const gfx::Vector3& position, const gfx::Vector3& angles,
                      const gfx::Vector3& scale);
