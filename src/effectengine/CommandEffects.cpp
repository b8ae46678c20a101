#include "effectengine/CommandEffects.h"
#include "effectengine/GameEffectTable.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/NetEntity2.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Network/NetCommand.h"

GameEffectInfo FindCatalogEffect(int group, int entry) {
    GameEffectInfo info;
    if (CGameEffectTable* table = CGameEffectTable::GetInstance()) table->GetEtcEffect(group, entry, info);
    return info;
}
GameEffectInfo FindTypeEffect(uint32_t, int) { return GameEffectInfo(); }
GameEffectInfo FindSkillEffect(uint16_t, int) { return GameEffectInfo(); }

int StartEffectOn(EntityObjectClass* entity, const GameEffectInfo& info) {
    if (!entity || info.id < 0 || !entity->GetEffectList() || !IsEffectSystemUp()) return -1;
    return CreateEntityEffect(info, entity, entity->GetEffectList());
}

int StartTypeEffect(EntityObjectClass* entity, int slot) {
    return entity ? StartEffectOn(entity, FindTypeEffect(entity->key.type, slot)) : -1;
}

int PlaySkillHitEffect(uint16_t skill, EntityObjectClass* attacker, EntityObjectClass* target) {
    (void)attacker;
    return skill ? StartEffectOn(target, FindSkillEffect(skill, 3)) : -1;
}

int ShowHitResultEffect(const NetCommand* command, EntityObjectClass* target, int index, int mode) {
    if (!command || index < 0 || index >= command->TargetCount()) return -1;
    // The catalogue's hit-result group: entry 0 a hit, 1 a critical hit; the mode picks the form.
    const int entry = command->targets[index].result == 258 ? 1 : 0;
    return StartEffectOn(target, FindCatalogEffect(2, entry + 2 * (mode == 2)));
}

void PlayCommandSwingSound(const NetCommand* command) {
    if (!command || !g_pSceneGraph) return;
    StartEffectOn(g_pSceneGraph->FindEntity(command->owner), FindSkillEffect(command->skillId, 5));
}

void StopCommandCastEffect(const NetCommand* command, EntityObjectClass* entity) {
    if (!command || !entity || !entity->GetEffectList()) return;
    const GameEffectInfo info = FindSkillEffect(command->cast.castSkillId, 1);
    if (info.id >= 0) entity->GetEffectList()->Stop(info.id << 16, true);
}

int StartSkillActionEffect(const NetCommand* command, EntityObjectClass* entity) {
    if (!command || !entity) return -1;
    // A released cast shows its release phase; a skill attack the phase of its attack form.
    const bool attack = command->kind == NetCommand::kAttack;
    const int32_t skill = attack ? command->skillId : command->cast.castSkillId;
    if (skill == 0) return -1;
    GameEffectInfo info;
    if (!FindSkillPhaseEffect(skill, attack ? command->attackForm : 2, info)) return -1;
    return StartEffectOn(entity, info);
}

void ShowCastTargetEffects(const NetCommand* command) {
    if (!command || !g_pSceneGraph) return;
    const GameEffectInfo info = FindSkillEffect(command->cast.castSkillId, 3);
    StartEffectOn(g_pSceneGraph->FindEntity(command->cast.primaryTarget), info);
    for (int i = 0; i < command->ExtraTargetCount(); ++i)
        StartEffectOn(g_pSceneGraph->FindEntity(command->extraTargets[i]), info);
}

void ReleaseAttachedActions(NetEntityClass2* entity) {
    if (entity && entity->actionCommands) entity->actionCommands->clear();
}
