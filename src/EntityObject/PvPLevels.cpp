/*
 * Takes the first minimum that applies: the entity's place, then two affects, then the service's
 * own number, so a battlefield outranks an affect.
 */
#include "EntityObject/PvPLevels.h"

#include "EntityObject/Biotic.h"
#include "app/state/ContentsManager.h"
#include "app/state/ServiceCode.h"
#include "tables/RegionMgr.h"

int GetPvPMinLevelByService(int serviceCode) {
    if (serviceCode == 8) return 100;
    if (serviceCode == 9 || serviceCode == 11) return 115;
    return 30;
}

int GetPvPMinLevel(CBiotic* entity) {
    if (!entity) return 0;
    const Vector3& p = entity->position;
    // Without a region manager the place tests drop out, and even an entity on a battlefield gets
    // the affect or service minimum.
    if (CRegionMgr* regions = CRegionMgr::GetInstance()) {
        // The honor battlefields 1 to 5.
        if (regions->IsInRooms1002To1006(p)) return 90;
        CContentsManager* contents = CContentsManager::GetInstance();
        if (regions->IsInOccupationWarArea(p) || (contents && contents->IsContentEnabled(45) && regions->IsInRoom125(p)))
            return 30;
    }
    const CSkillSlotManager& slots = entity->GetSkillSlots();
    if (slots.IsAffected(36897) || slots.IsAffected(40975)) return 30;
    return GetPvPMinLevelByService(ServiceCode);
}
