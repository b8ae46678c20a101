#include "Interface3/MainInterface/SkillIcon_Direct.h"

#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Skill/SkillData.h"
#include "tables/RegionMgr.h"

bool CSkillIcon_Direct::IsEligibleCaster(uint32_t casterType) {
    if (!g_pGameDocFrame || !g_pGameDocFrame->GetIndunLogic() || !g_pPlayerEntity) return false;
    if (!CRegionMgr::IsOnTile65(g_pPlayerEntity->position.x, g_pPlayerEntity->position.z)) return false;
    if (int16_t(casterType >> 16) != 4) return false;
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const auto* monster = dynamic_cast<const CMonsterScript*>(scripts ? scripts->FindScript(casterType) : nullptr);
    return monster && monster->Grade == 0;
}

void CSkillIcon_Direct::AddSkill(int32_t casterId, int32_t targetId, int32_t skillId) {
    if (casterId <= 0 || targetId <= 0 || skillId <= 0) return;
    if (skillId <= 0xFFFF)
        if (const SkillData* data = FindSkillData(uint16_t(skillId)); data && data->Type == 3) return;
    m_queue.push_back({casterId, targetId, skillId});
}
