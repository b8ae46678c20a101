#include "effectengine/CommandEffects.h"
#include "effectengine/GameEffectTable.h"
#include "effectengine/SkillSounds.h"
#include "effectengine/SoundEntities.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/NetEntity2.h"
#include "EntityObject/PlayerEntity.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Network/NetCommand.h"

#include <cstdio>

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
    const int result = command->targets[index].result;
    PlayHitResultSound(command, target, result, mode);
    // The catalogue's hit-result group: entry 0 a hit, 1 a critical hit; the mode picks the form.
    const int entry = result == 258 ? 1 : 0;
    return StartEffectOn(target, FindCatalogEffect(2, entry + 2 * (mode == 2)));
}

void PlayHitResultSound(const NetCommand* command, EntityObjectClass* target, int result, int mode) {
    if (!command || !target || mode == 4 || !g_pSceneGraph) return;
    if (target->key.Kind() == 3 && result == 260) PlayEffectSound(gfx::Vector3(target->position.x, target->position.y,
                                                                              target->position.z),
                                                                 "chr\\block_01.wav", 1.0f);
    auto* attacker = dynamic_cast<CPlayer*>(g_pSceneGraph->FindEntity(command->owner));
    if (!attacker) return;
    if (attacker->weaponKind > 0) {
        if (result == 257 || result == 259) PlayWeaponHitSound(attacker->weaponKind, target, attacker);
        if (result == 258) PlayWeaponCriticalSound(attacker->weaponKind, target, attacker);
    } else if (attacker->key.type == 0x34035) {
        char name[48];
        std::snprintf(name, sizeof(name), "weapon\\tr_spellattack_hit_%02d.wav", RandomIntRange(1, 3));
        PlayEffectSound(gfx::Vector3(target->position.x, target->position.y, target->position.z), name, 1.0f);
    }
}

void PlayCommandSwingSound(const NetCommand* command) {
    if (!command || !g_pSceneGraph) return;
    PlayCriticalHitVoice(command);
    StartEffectOn(g_pSceneGraph->FindEntity(command->owner), FindSkillEffect(command->skillId, 5));
}

void StopCommandCastEffect(const NetCommand* command, EntityObjectClass* entity) {
    if (!command || !entity || !entity->GetEffectList()) return;
    const GameEffectInfo info = FindSkillEffect(command->cast.castSkillId, 1);
    if (info.id >= 0) entity->GetEffectList()->Stop(info.id << 16, true);
}

void ShowCastTargetEffects(const NetCommand* command) {
    if (!command || !g_pSceneGraph) return;
    const GameEffectInfo info = FindSkillEffect(command->cast.castSkillId, 3);
    StartEffectOn(g_pSceneGraph->FindEntity(command->cast.primaryTarget), info);
    for (int i = 0; i < command->ExtraTargetCount(); ++i)
        StartEffectOn(g_pSceneGraph->FindEntity(command->extraTargets[i]), info);
}

int StartSkillActionEffect(const NetCommand* command, CEntityEffectList* list) {
    if (!command || !list || !g_pSceneGraph || !IsEffectSystemUp()) return -1;
    const bool cast = command->kind == NetCommand::kCast;
    const uint16_t skill = cast ? command->cast.castSkillId : command->skillId;
    EntityObjectClass* caster = g_pSceneGraph->FindEntity(command->owner);
    if (!caster || skill == 0) return -1;
    // The active (release) row of the catalogue.
    constexpr int kActive = 12;
    const int32_t owner = int32_t(command->owner.type & 0xFFFFu);
    GameEffectInfo info;
    switch (command->owner.Kind()) {
        case 4: FindMonsterSkillEffect(owner, skill, kActive, info); break;
        case 51: FindNpcGuardSkillEffect(owner, skill, kActive, info); break;
        default: FindSkillEffect(int32_t(skill), kActive, info); break;
    }
    PlaySkillPhaseVoice(caster, skill, kSkillSoundFiring);
    if (info.id < 0) return -1;
    EntityObjectClass* on = caster;
    if (skill == 32798 || skill == 32800) {
        const EntityKey target = cast ? command->cast.primaryTarget
                                      : (command->TargetCount() > 0 ? command->targets[0].target : EntityKey());
        on = g_pSceneGraph->FindEntity(target);
        if (!on) return -1;
    }
    return CreateEntityEffect(info, on, list);
}

void ReleaseAttachedActions(NetEntityClass2* entity) {
    if (entity && entity->actionCommands) entity->actionCommands->Clear();
}
