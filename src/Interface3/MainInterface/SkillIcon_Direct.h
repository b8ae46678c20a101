#pragma once
// Window 502: the large icons of the skills ordinary monsters of the instance dungeon use on the
// local player, shown one after the other in the middle of the screen.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/NuvorID.h"

#include <cstdint>
#include <vector>

class CUIMgr;
namespace gfx { class Texture; }

class CSkillIcon_Direct : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kSkillIconsWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    struct Entry {
        int32_t casterId = 0;
        int32_t targetId = 0;
        int32_t skillId = 0;
    };
    explicit CSkillIcon_Direct(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

    // Only an ordinary monster (grade 0) fighting the player in an instance dungeon on tile (6, 5).
    static bool IsEligibleCaster(uint32_t casterType);
    // A skill an entity used on the targets (the skill hit and the entity's skill action): with
    // content switch 235, an eligible caster and the local player among the targets, its entry is
    // queued and window 502 opened. True when queued.
    static bool FeedSkillOnTargets(CUIMgr* manager, const NuvorID2& caster, int32_t skillId, const NuvorID2* targets,
                                   int count);
    // Queues a skill icon; values of 0 or less and toggle skills (Type 3) are not shown.
    void AddSkill(int32_t casterId, int32_t targetId, int32_t skillId);
    const std::vector<Entry>& GetQueue() const { return m_queue; }

    // Takes the next queued icon once the last one has faded out (the camera shakes for it); an
    // empty queue closes the window.
    void Update(float seconds) override;
    // The icon in the middle of the screen: fading in, then fading out while it grows.
    void Show() override;

    static constexpr int kAlphaStep = 15;
    // The icon is drawn this far left of and above the screen's middle (a 128 x 128 icon centred).
    static constexpr int kIconHalf = 64;
    bool IsBusy() const { return m_busy; }
    int GetCurrentSkill() const { return m_currentSkill; }
    int GetAlpha() const { return m_alpha; }
    float GetScale() const { return m_scale; }

private:
    void Draw(bool grown);

    CUIMgr* m_manager;
    int m_drawX = 0, m_drawY = 0;
    bool m_busy = false;
    int m_currentSkill = 0;
    gfx::Texture* m_texture = nullptr;
    std::vector<Entry> m_queue;
    int m_alpha = 0;
    float m_scale = 1.0f;
    bool m_fadingIn = false, m_fadingOut = false;
};
