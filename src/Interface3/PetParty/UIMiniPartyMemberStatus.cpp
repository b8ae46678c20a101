#include "Interface3/PetParty/UIMiniPartyMemberStatus.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/TargetSelect.h"
#include "Interface/UIMgr.h"
#include "Skill/PartyMgr.h"

void CUIMiniPartyMemberStatus::TargetMember(int index) {
    // The party given at entry, as long as it is still the local player's own.
    if (!party || !g_pPlayerEntity || party != g_pPlayerEntity->GetParty() || index < 0 || index >= party->GetCount()) return;
    const CPartyMgr::Member& member = party->GetMembers()[size_t(index)];
    EntityObjectClass* entity = g_pSceneGraph ? g_pSceneGraph->FindPlayerById(member.id) : nullptr;
    if (!entity) return;
    if (TargetSelectClass* targets = g_pPlayerEntity->GetTargetSelect()) targets->SelectTarget(entity);
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->OpenWindow(20, 0);
}
