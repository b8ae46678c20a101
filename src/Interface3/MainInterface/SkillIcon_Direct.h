#pragma once
// Window 502: the large icons of the skills ordinary monsters of the instance dungeon use on the
// local player, shown one after the other in the middle of the screen.
#include "Interface/UIBase.h"

#include <cstdint>
#include <vector>

class CUIMgr;

class CSkillIcon_Direct : public CUIBase {
public:
    static constexpr int kWindowId = 502;
    struct Entry {
        int32_t casterId = 0;
        int32_t targetId = 0;
        int32_t skillId = 0;
    };
    explicit CSkillIcon_Direct(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

    // Only an ordinary monster (grade 0) fighting the player in an instance dungeon on tile (6, 5).
    static bool IsEligibleCaster(uint32_t casterType);
    // Queues a skill icon; values of 0 or less and toggle skills (Type 3) are not shown.
    void AddSkill(int32_t casterId, int32_t targetId, int32_t skillId);
    const std::vector<Entry>& GetQueue() const { return m_queue; }

private:
    CUIMgr* m_manager;
    std::vector<Entry> m_queue;
};
