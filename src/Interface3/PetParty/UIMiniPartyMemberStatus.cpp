#include "Interface3/PetParty/UIMiniPartyMemberStatus.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/TargetSelect.h"
#include "Interface/UIMgr.h"
#include "Skill/PartyMgr.h"

void CUIMiniPartyMemberStatus::TargetMember(int index) {
    CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
    if (!party || index < 0 || index >= party->GetCount()) return;
    const CPartyMgr::Member& member = party->GetMembers()[size_t(index)];
    EntityObjectClass* entity = g_pSceneGraph ? g_pSceneGraph->FindPlayerById(member.id) : nullptr;
    if (!entity) return;
    if (TargetSelectClass* targets = g_pPlayerEntity->GetTargetSelect()) targets->SelectTarget(entity);
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->OpenWindow(20, 0);
}
