#pragma once
// The weapon trail: samples two points on the line between two bones of its owner each update,
// fits a Bezier curve through the last five of each edge and draws eight quads between them that
// fade toward the oldest end. The definition it follows is chosen by the effect synthesizer.
#include "Etc/EffectEngine/Src/EffectRenderUnit.h"
#include "Etc/EffectEngine/Src/TextureFrameAnimator.h"
#include "Etc/EffectEngine/Src/polygon/ProgramaticEffect.h"
#include "platform/gfx/Math.h"

#include <array>
#include <deque>
#include <string>

class EntityObjectClass;

class S_ProgramaticEffect {
public:
    static constexpr int kUnits = 8;

    S_ProgramaticEffect();
    ~S_ProgramaticEffect() = default;
    S_ProgramaticEffect(const S_ProgramaticEffect&) = delete;
    S_ProgramaticEffect& operator=(const S_ProgramaticEffect&) = delete;

    // Forgets the definition (not freed), the texture and the strip; not built, not active.
    void Reset();
    // Empties both edges and the strip; the active flag as given.
    void ClearPoints(bool active);
    void SetOwner(EntityObjectClass* owner) { m_owner = owner; }
    // Deletes the definition held and forgets it.
    void ReleaseDefinition();
    // Takes the definition (effect kind 0 only) and its texture, or the given texture file name.
    void Init(ProgramaticEffectDef* definition, const char* texture);
    // Samples the two bones and rebuilds the strip while active.
    void Update();
    // Draws the eight quads while active and built; the number drawn.
    int Render();
    // The lower-cased path of a trail texture under the data root's effect pictures.
    static std::string TexturePath(const std::string& file);

    void SetActive(bool on) { m_active = on ? 1 : 0; }
    bool IsActive() const { return m_active != 0; }
    bool IsBuilt() const { return m_built != 0; }
    bool HasTexture() const;
    ProgramaticEffectDef* GetDefinition() const { return m_definition; }
    EntityObjectClass* GetOwner() const { return m_owner; }
    const std::deque<gfx::Vector3>& GetEdge(int i) const { return i == 0 ? m_edge1 : m_edge2; }
    const EffectRenderUnit& GetUnit(int i) const { return m_units[size_t(i)]; }
    float GetLastUpdateTime() const { return m_lastUpdate; }

private:
    void ZeroUnits();
    void Sample();
    void Rebuild();

    ProgramaticEffectDef* m_definition = nullptr;
    std::array<EffectRenderUnit, kUnits> m_units;
    gfx::Vector3 m_corners[4];
    float m_lastUpdate = 0.0f;
    EntityObjectClass* m_owner = nullptr;
    std::array<int, 2> m_texture;
    CTextureFrameAnimator m_frames;
    std::deque<gfx::Vector3> m_edge1, m_edge2;
    uint8_t m_built = 0;
    uint8_t m_active = 0;
    int m_maxPoints = 5;
};
