/*
 * Turns network commands and skill states into effects, sounds and on-screen text. The usual path
 * resolves keys to entities with PresentFind, looks up a GameEffectInfo row by skill, phase, item
 * or creature, and passes it to StartRow or StartOwnRow. A row id below zero means nothing to
 * show, and the starters refuse it, so many lookups go on without a test. Effects are stopped by
 * row number, so a stop has to look up the same row as the start did. Race 0x8000 players can show
 * a second row for a skill, which the start and stop paths both take into account.
 */
#include "effectengine/CommandEffects.h"
#include "effectengine/EffectSynthesizer.h"
#include "effectengine/WeaponItemEffects.h"
#include "effectengine/GameEffectTable.h"
#include "effectengine/SkillSounds.h"
#include "effectengine/SoundEntities.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/NetEntity2.h"
#include "EntityObject/PlayerEntity.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Network/NetCommand.h"

#include "Actor/NuvorActor.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/NetCommandManager.h"
#include "utility/ScreenPort.h"
#include "MiniGame/FishManager.h"
#include "Skill/PartyMgr.h"
#include "app/state/ContentsManager.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"

#include <cmath>
#include <cstdio>

GameEffectInfo FindCatalogEffect(int group, int entry) {
    GameEffectInfo info;
    if (CGameEffectTable* table = CGameEffectTable::GetInstance()) table->GetEtcEffect(group, entry, info);
    return info;
}
// The entity type's own row: traps file theirs under TRAP, monsters and guards under MONSTER, both
// by template number.
GameEffectInfo FindTypeEffect(uint32_t typeWord, int slot) {
    GameEffectInfo info;
    // The type word holds the kind in its high 16 bits and the template in its low 16: 0x00410007
    // is kind 65, a trap, with template 7.
    const int32_t owner = int32_t(typeWord & 0xFFFFu);
    if ((typeWord >> 16) == 65)
        FindTrapEffect(owner, slot, info);
    else
        FindMonsterEffect(owner, slot, info);
    return info;
}
// Shares its name with the three-argument lookup it calls. This form drops the found result, so a
// miss can be seen only in the returned record.
GameEffectInfo FindSkillEffect(uint16_t skill, int kind) {
    GameEffectInfo info;
    FindSkillEffect(int32_t(skill), kind, info);
    return info;
}

int StartEffectOn(EntityObjectClass* entity, const GameEffectInfo& info) {
    if (!entity || info.id < 0 || !entity->GetEffectList() || !IsEffectSystemUp()) return -1;
    return CreateEntityEffect(info, entity, entity->GetEffectList());
}

int StartTypeEffect(EntityObjectClass* entity, int slot) {
    return entity ? StartEffectOn(entity, FindTypeEffect(entity->key.type, slot)) : -1;
}

namespace {

bool PresentContentOn(int number) {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(number);
}

// A null key, a missing scene graph and an unknown entity all come back as null, so callers have
// one pointer to test.
EntityObjectClass* PresentFind(const EntityKey& key) {
    return g_pSceneGraph && !key.IsNull() ? g_pSceneGraph->FindEntity(key) : nullptr;
}

gfx::Vector3 PresentAt(const EntityObjectClass* entity, float raise = 0.0f) {
    return gfx::Vector3(entity->position.x, entity->position.y + raise, entity->position.z);
}

GameEffectInfo ItemRow(int kind, int subtype) {
    GameEffectInfo info;
    // Without the table the id is forced to -1, which StartRow rejects.
    if (CGameEffectTable* table = CGameEffectTable::GetInstance()) table->GetItemEffect(kind, subtype, info);
    else info.id = -1;
    return info;
}

GameEffectInfo MonsterRow(int32_t owner, int subtype) {
    GameEffectInfo info;
    FindMonsterEffect(owner, subtype, info);
    return info;
}

// The second-effect rule: a player of race 0x8000 under affect 16406 or 16425 shows the SKILLSECOND
// row of the phase.
bool SecondPhaseRow(const EntityObjectClass* entity, int skill, int phase, GameEffectInfo& out) {
    // Set first, so the early returns leave a row that cannot be started. Success needs an id of
    // at least 1, whereas ordinary rows may also have id 0.
    out.id = -1;
    const auto* biotic = dynamic_cast<const CBiotic*>(entity);
    if (!biotic || entity->key.Kind() != 3 || !PlayerHasRace(entity->key.type, PlayerRace::kDekan)) return false;
    if (!const_cast<CBiotic*>(biotic)->GetSkillSlots().IsAffectedBy16406Or16425()) return false;
    return FindSkillSecondPhaseEffect(skill, phase, out) && out.id >= 1;
}

// The skill row of a phase for a caster: the second-effect rule, then the caster's own row (monster
// or guard), then the skill's.
GameEffectInfo SkillPhaseRow(const EntityObjectClass* caster, uint32_t ownerTypeWord, int skill, int phase) {
    GameEffectInfo info;
    if (SecondPhaseRow(caster, skill, phase, info)) return info;
    const int subtype = MapAttackPhaseToSubtype(phase);
    CGameEffectTable* table = CGameEffectTable::GetInstance();
    // The second-effect lookup may have written to info before failing, so the id is cleared again
    // for the ordinary tables.
    info.id = -1;
    if (!table) return info;
    const int32_t owner = int32_t(ownerTypeWord & 0xFFFFu);
    // The kind picks one table and there is no second try: a monster or guard without a row for
    // the skill does not borrow the player's.
    switch (ownerTypeWord >> 16) {
        case 4: table->GetMonsterSkillEffect(owner, skill, subtype, info); break;
        case 51: table->GetNpcGuardSkillEffect(owner, skill, subtype, info); break;
        default: table->GetSkillEffect(skill, subtype, info); break;
    }
    return info;
}

// Starts a row on an entity; with a second party the attacker rides along.
int StartRow(EntityObjectClass* on, const GameEffectInfo& info, CEntityEffectList* list,
             EntityObjectClass* second = nullptr) {
    // The list that receives the effect need not belong to the entity it appears on; StartOwnRow
    // is the form that uses the entity's own list.
    if (!on || info.id < 0 || !list || !IsEffectSystemUp()) return -1;
    return CreateEffectByName(on, 0, info, list, second, second ? 1 : 0);
}

int StartOwnRow(EntityObjectClass* on, const GameEffectInfo& info) {
    return on ? StartRow(on, info, on->GetEffectList()) : -1;
}

// Draw of 1..6: 2 to 4 -> 25, 5 or 6 -> 26, else 24.
int DrawHitSubtype() {
    const int d = RandomIntRange(1, 6);
    return d >= 2 && d <= 4 ? 25 : d >= 5 ? 26 : 24;
}

void PostGameText(int textId, int type) {
    if (CTextMgr* texts = CTextMgr::GetInstance()) screens::PostLine(texts->GetText(textId), type);
}

void StopRowGroup(EntityObjectClass* entity, int rowId) {
    // Effects are addressed with the row in the high 16 bits: row 87 becomes 87 * 65536 = 5701632.
    if (entity && entity->GetEffectList()) StopEntityEffect(entity->GetEffectList(), rowId * 65536, 1);
}

}  // namespace

bool IsSkill32798Or32800(int skill) { return skill == 32798 || skill == 32800; }

// Stops both the second row and the plain row of a phase. Which of them was started depended on
// affects that may have lapsed since, so both are tried.
void StopPlayerSkillPhaseEffects(int skill, int phase, EntityObjectClass* entity) {
    if (!entity || entity->key.Kind() != 3 || !PlayerHasRace(entity->key.type, PlayerRace::kDekan)) return;
    const int subtype = MapAttackPhaseToSubtype(phase);
    GameEffectInfo info;
    // The cast turns an id that arrived as a negative 16-bit number into its table form: -24562
    // becomes 40974.
    if (FindSkillSecondEffect(int32_t(uint16_t(skill)), subtype, info) && info.id >= 0) StopRowGroup(entity, info.id);
    if (FindSkillEffect(int32_t(uint16_t(skill)), subtype, info) && info.id >= 0) StopRowGroup(entity, info.id);
}

// StopSkillBeginEndEffect must use the same subtype 22, since it finds the effect through this
// row's id.
void StartSkillBeginEndEffect(EntityObjectClass* entity, int skill) {
    GameEffectInfo info;
    FindSkillEffect(skill, 22, info);
    StartOwnRow(entity, info);
}

void StopSkillBeginEndEffect(EntityObjectClass* entity, int skill) {
    GameEffectInfo info;
    if (FindSkillEffect(skill, 22, info) && info.id >= 0) StopRowGroup(entity, info.id);
}

// Shows the result for one target and returns -1 on every path. Mode 4 holds back the light, the
// rows on the target, the hit sounds and the combat text, while the attacker-side rows for results
// 262, 265 and 267 still start.
int PresentAttackHit(NetCommand* command, CEntityEffectList* list, int targetIndex, int mode) {
    if (!command || targetIndex < 0 || targetIndex >= command->TargetCount()) return -1;
    EntityObjectClass* attacker = PresentFind(command->owner);
    EntityObjectClass* target = PresentFind(command->targets[targetIndex].target);
    if (!attacker || !target) return -1;
    const bool shown = mode != 4;
    const int result = command->targets[targetIndex].result;

    // The hit light, 100 towards the attacker and 100 up.
    if (shown && IsInteractiveNetKind(target->key)) {
        Vector3 d(attacker->position.x - target->position.x, attacker->position.y - target->position.y,
                  attacker->position.z - target->position.z);
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // With both at the same spot d stays zero instead of being divided by zero, and the light
        // sits straight above the target. With the attacker 300 away along x, d is (1, 0, 0) and
        // the light is 100 along x and 100 up.
        if (length > 0.0f) d = Vector3(d.x / length, d.y / length, d.z / length);
        auto& light = target->hitLight;
        light.on = true;
        light.second = 0;
        light.duration = 0.2f;
        light.range = 300.0f;
        light.colour = Vector3(1.0f, 1.0f, 1.0f);
        light.attenuation[0] = 0.0f;
        light.attenuation[1] = 0.0015f;
        light.attenuation[2] = 0.0f;
        light.position = Vector3(target->position.x + 100.0f * d.x, target->position.y + 100.0f * d.y + 100.0f,
                                 target->position.z + 100.0f * d.z);
    }

    auto* player = attacker->key.Kind() == 3 ? dynamic_cast<CPlayer*>(attacker) : nullptr;
    const bool weapon = player && player->weaponKind > 0;
    GameEffectInfo itemRow;
    itemRow.id = -1;
    if (player) {
        if (result == 262) StartOwnRow(attacker, FindCatalogEffect(3, 63));
        if (result == 265 && PresentContentOn(18))
            if (CPartyMgr* party = player->GetParty())
                for (const auto& member : party->GetMembers())
                    if (member) StartOwnRow(PresentFind(member->key), FindCatalogEffect(3, 63));
        if (result == 267) {
            StartOwnRow(attacker, FindCatalogEffect(13, 101));
            if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("BattleMode_Win.wav", false, 0.0f);
        }
        const int longSkill = command->cast.castSkillId;
        const GameEffectInfo structRow = [&] {
            GameEffectInfo info;
            if (!SecondPhaseRow(attacker, longSkill, 21, info)) FindSkillEffect(longSkill, 21, info);
            return info;
        }();
        if (structRow.id >= 0 && shown) {
            StartRow(target, structRow, list, attacker);
            // Zeroing the id in the command itself limits these skills to one showing: a later
            // call for another target of the same command finds skill 0.
            if (longSkill == 147 || longSkill == 165 || longSkill == 188 || longSkill == 189 || longSkill == 16390 ||
                longSkill == 16398)
                command->cast.castSkillId = 0;
        }
        if (weapon) {
            // Result 257 draws a variation from 24 to 26, and 258, the critical hit, gives 27.
            // Skill 1026 forces 27 whatever the result.
            int subtype = result == 257 ? DrawHitSubtype() : result == 258 ? 27 : 0;
            if (command->skillId == 1026) subtype = 27;
            if (subtype == 27)
                itemRow = ItemRow(14, 27);
            else if (subtype != 0) {
                // These rows are filed by weapon kind, and a kind without the drawn variation
                // falls back to its 24. Row 27 is shared by all weapons under kind 14.
                itemRow = ItemRow(player->weaponKind, subtype);
                if (itemRow.id < 0) itemRow = ItemRow(player->weaponKind, 24);
            }
        } else if (result == 257 || result == 258) {
            itemRow = ItemRow(13, DrawHitSubtype());
        }
    } else if (shown) {
        // For attackers that are not players a draw of 1 gives 24, and 2 to 6 give 25. itemRow
        // stays at -1, so the item-row step further down adds nothing.
        const int subtype = result == 257 ? (RandomIntRange(1, 6) == 1 ? 24 : 25) : result == 258 ? 27 : 0;
        if (subtype) StartRow(target, ItemRow(14, subtype), list);
    }

    // The elemental weapon states replace the item row.
    bool elemental = false;
    if (weapon) {
        CSkillSlotManager& slots = player->GetSkillSlots();
        int subtype = 0;
        // The order is a ranking: with 19073 and 19075 both present, 28 is used and the later
        // affects are not asked.
        if (slots.HasAffect(19073)) subtype = 28;
        else if (slots.HasAffect(19074)) subtype = 30;
        else if (slots.HasAffect(19075)) subtype = 32;
        else if (slots.HasAffect(19076)) subtype = 34;
        else if (slots.HasAffect(1025) || slots.HasAffect(8222)) subtype = 36;
        if (subtype) {
            elemental = true;
            if (shown) StartRow(target, ItemRow(14, subtype), list, attacker);
        }
    }

    if (shown) {
        const EntityKey local = g_pPlayerEntity ? g_pPlayerEntity->key : EntityKey();
        // Combat text is built when the local player deals the hit, takes it or owns the trap that
        // dealt it. The IsNull tests keep an absent local player from matching a trap without an
        // owner.
        bool involved = !local.IsNull() && (command->owner == local || command->targets[targetIndex].target == local);
        if (!involved && attacker->key.Kind() == 65)
            if (auto* trap = dynamic_cast<NetEntityClass2*>(attacker))
                involved = !local.IsNull() && trap->ownerKey == local;
        if (involved)
            if (CNetCommandManager* commands = CNetCommandManager::GetInstance()) commands->BuildCombatText(command, targetIndex);
        if (!elemental && itemRow.id >= 0) StartRow(target, itemRow, list, attacker);

        if (target->key.Kind() == 3 && result == 260) PlayEffectSound(PresentAt(target), "chr\\block_01.wav", 1.0f);
        if (weapon) {
            if (result == 257 || result == 259) PlayWeaponHitSound(player->weaponKind, target, attacker);
            if (result == 258) PlayWeaponCriticalSound(player->weaponKind, target, attacker);
        } else if (player && attacker->key.type == 0x34035) {
            char name[48];
            // A draw of 2 gives the take numbered 02; the full name is 32 characters, within the
            // 48-byte buffer.
            std::snprintf(name, sizeof(name), "weapon\\tr_spellattack_hit_%02d.wav", RandomIntRange(1, 3));
            PlayEffectSound(PresentAt(target), name, 1.0f);
        }
    }

    const int32_t template16 = int32_t(attacker->key.type & 0xFFFFu);
    if (attacker->key.Kind() == 4 && attacker->actor) {
        // Variant 12 selects the second set of rows: 5 on the target and 8 on the monster, instead
        // of 4 and 7.
        const bool second = attacker->actor->attackVariant == 12;
        if (shown) StartRow(target, MonsterRow(template16, second ? 5 : 4), list);
        CRegionMgr* regions = CRegionMgr::GetInstance();
        const int room = regions ? regions->GetRoomId(attacker->position.x, attacker->position.z) : -1;
        // Four templates and rooms 142 to 145 get no effect on the monster itself. Without a
        // region manager the room is -1, outside that range, so the room does not block the
        // effect.
        const bool ownEffect = template16 != 510 && template16 != 569 && template16 != 570 && template16 != 20000 &&
                               !(room >= 142 && room <= 145);
        if (ownEffect && shown && IsEffectSystemUp() && attacker->GetEffectList()) {
            const GameEffectInfo own = MonsterRow(template16, second ? 8 : 7);
            if (own.id >= 0)
                if (auto* monster = dynamic_cast<NetEntityClass2*>(attacker)) {
                    // The variant is stored beside the effect, so the entity records which attack
                    // its self effect was started for.
                    monster->hitSelfVariant = attacker->actor->attackVariant;
                    monster->hitSelfEffect =
                        CreateEffectInstanceByName(attacker, 0, own, attacker->GetEffectList(), 0, nullptr, 0);
                }
        }
    } else if (attacker->key.Kind() == 51 && attacker->actor && shown) {
        const bool second = attacker->actor->attackVariant == 12;
        GameEffectInfo info;
        FindNpcGuardSkillEffect(template16, 0, second ? 185 : 184, info);
        // The guard's own row for skill 0 is asked first; the row filed like a monster's is the
        // fallback.
        if (info.id < 0) info = MonsterRow(template16, second ? 185 : 184);
        StartRow(target, info, list);
        StartRow(attacker, MonsterRow(template16, second ? 188 : 187), list);
    }

    if (result == 268 && shown && (PresentContentOn(172) || PresentContentOn(213))) {
        StartOwnRow(target, FindCatalogEffect(0, 135));
        // The effect shows on whoever was hit, the message for the local player alone. target is
        // not null here, so an absent local player cannot match.
        if (target == g_pPlayerEntity) PostGameText(5098, 6);
    }
    return -1;
}

int PresentSkillCast(const NetCommand* command, CEntityEffectList* list) {
    if (!command) return -1;
    // A short-form command names no phase: the casting phase is meant.
    const bool longForm = command->kind == NetCommand::kCast;
    const uint16_t skill = longForm ? command->cast.castSkillId : command->skillId;
    // A long form with castType 0 is treated like the short form.
    const int phase = longForm && command->cast.castType ? command->cast.castType : SkillCastRecord::kCastStart;
    EntityObjectClass* caster = PresentFind(command->owner);
    if (!caster) return -1;
    const GameEffectInfo row = SkillPhaseRow(caster, command->owner.type, skill, phase);
    // This check comes before the sound, so a skill without a casting row is silent here.
    // PresentSkillFire plays its sound first and checks afterwards.
    if (row.id < 0) return -1;
    if (PresentContentOn(85))
        PlaySkillDataSound(skill, caster, kSkillSoundCasting);
    else
        PlaySkillPhaseVoice(caster, skill, kSkillSoundCasting);
    return StartRow(caster, row, list);
}

int PresentSkillFire(const NetCommand* command, CEntityEffectList* list) {
    if (!command) return -1;
    const bool longForm = command->kind == NetCommand::kCast;
    const uint16_t skill = longForm ? command->cast.castSkillId : command->skillId;
    EntityObjectClass* caster = PresentFind(command->owner);
    if (!caster) return -1;
    // The short form has no primary target, so the first entry of its list stands in. With no
    // target at all the key is null and so is the entity.
    const EntityKey targetKey =
        longForm ? command->cast.primaryTarget : (command->TargetCount() > 0 ? command->targets[0].target : EntityKey());
    EntityObjectClass* target = PresentFind(targetKey);
    // Ends the phase 3 effect before firing is shown. The call does nothing unless the caster is a
    // race 0x8000 player.
    StopPlayerSkillPhaseEffects(skill, 3, caster);
    GameEffectInfo row;
    const int owner = int(command->owner.type >> 16);
    if (owner == 4 || owner == 51) {
        row = SkillPhaseRow(caster, command->owner.type, skill, SkillCastRecord::kActiveStart);
    } else {
        if (skill == 319 && target)
            EffectSynthesizer::CreateSpecialEffect(319, 4, target->position.x, target->position.y, target->position.z,
                                                   list, caster, target);
        // Without a usable second row the skill's own firing row, subtype 12, applies. Monsters
        // and guards take the branch above and do not reach this.
        if (!SecondPhaseRow(caster, skill, SkillCastRecord::kActiveStart, row) || row.id < 1) FindSkillEffect(skill, 12, row);
    }
    if (PresentContentOn(85))
        PlaySkillDataSound(skill, caster, kSkillSoundFiring);
    else
        PlaySkillPhaseVoice(caster, skill, kSkillSoundFiring);
    if (row.id < 0) return -1;
    // These two skills show on the target; if there is none, StartRow returns -1 and just the
    // sound remains.
    return StartRow(IsSkill32798Or32800(skill) ? target : caster, row, list);
}

// Handles one phase of a skill state on an entity. The other key names the second party, whose
// template also selects monster and guard rows. The phase then decides whether effects start or
// stop, and the result is -1 on every path.
int PresentSkillState(const EntityKey& entityKey, const EntityKey& otherKey, uint16_t skill, uint8_t phase) {
    // For these twelve skills phases 6 and 7 drop the second party, so neither its rows nor an
    // effect on it come into play.
    const EntityKey second = skill >= 33000 && skill <= 33011 && (phase == 6 || phase == 7) ? EntityKey() : otherKey;
    EntityObjectClass* e = PresentFind(entityKey);
    if (!e) return -1;
    // Other players who are fishing get no skill-state effects; the local player is exempt from
    // this test.
    if (e->key.Kind() == 3 && e != g_pPlayerEntity)
        if (auto* player = dynamic_cast<CPlayer*>(e))
            if (player->GetFishing() && player->GetFishing()->IsActive()) return -1;
    // ApplyElementalSkillEvent comes first for 19073 to 19076, and a true result ends the work
    // here.
    if (skill >= 19073 && skill <= 19076 && ApplyElementalSkillEvent({entityKey, skill, int(phase)})) return -1;
    EntityObjectClass* o = PresentFind(second);
    const int32_t owner16 = int32_t(second.type & 0xFFFFu);
    const int subtype = MapAttackPhaseToSubtype(phase);
    // The first hit wins, in this order: second-effect row, monster row, the skill's phase row,
    // guard row. The last lookup is returned without a check, so the id must be tested by the user
    // of the result.
    auto firstRow = [&](int ph, int sub) {
        GameEffectInfo info;
        if (SecondPhaseRow(e, skill, ph, info)) return info;
        if (FindMonsterSkillEffect(owner16, skill, sub, info) && info.id >= 0) return info;
        if (FindSkillPhaseEffect(skill, ph, info) && info.id >= 0) return info;
        FindNpcGuardSkillEffect(owner16, skill, sub, info);
        return info;
    };
    const GameEffectInfo v = firstRow(phase, subtype);
    // The whole switch depends on the phase having a row, its sounds and stops included. The steps
    // after it run without one.
    if (v.id >= 0) {
        switch (phase) {
            case 3:
            case 8: StartOwnRow(e, v); break;
            case 4:
                StartOwnRow(e, v);
                if ((skill == 1031 || skill == 1081) && o) EffectSynthesizer::StartManaburnEffect(e, o);
                if (PresentContentOn(85))
                    PlaySkillDataSound(skill, e, kSkillSoundFiring);
                else
                    PlayEffectSound(PresentAt(e, 100.0f), AffectReleaseVoiceTable.Find(e->key.type, skill), 1.0f);
                break;
            case 1:
                if (IsSkill32798Or32800(skill)) break;
                // These five skills start a row in phase 1; the others use the phase to end the
                // effect of phase 4.
                if (skill == 1028 || skill == 16405 || skill == 36886 || skill == 40974 || skill == 41096) {
                    StartOwnRow(e, v);
                } else {
                    const GameEffectInfo active = firstRow(4, 17);
                    // When no phase 4 row is found the key is -65536, which is row -1 in the same
                    // high-word form.
                    if (e->GetEffectList())
                        StopEntityEffect(e->GetEffectList(), active.id >= 0 ? active.id * 65536 : -65536, 1);
                    StopPlayerSkillPhaseEffects(skill, 4, e);
                }
                break;
            case 6:
                StartOwnRow(e, v);
                if (PresentContentOn(85))
                    PlaySkillDataSound(skill, e, kSkillSoundBeginEffect);
                else
                    PlaySkillPhaseVoice(e, skill, kSkillSoundBeginEffect);
                if (o) StartSkillBeginEndEffect(o, skill);
                break;
            case 7: {
                if (e == g_pPlayerEntity && IsCureSoundSkill(skill))
                    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("cure.wav", false, 0.0f);
                // Undoes phase 6: its row is looked up again and stopped by id, followed by the
                // subtype 22 row and, for race 0x8000 players, both the second and the plain row.
                const GameEffectInfo begin = firstRow(6, 14);
                if (begin.id >= 0) StopRowGroup(e, begin.id);
                StopSkillBeginEndEffect(e, skill);
                StopPlayerSkillPhaseEffects(skill, 6, e);
                break;
            }
            default: break;
        }
    }
    // 16406 and 16425 are the affects behind the second-effect rule. Their end has catalogue rows
    // of its own, shown even if phase 7 has no row.
    if (phase == 7 && skill == 16406) StartOwnRow(e, FindCatalogEffect(0, 130));
    if (phase == 7 && skill == 16425) StartOwnRow(e, FindCatalogEffect(0, 131));
    // The local player's aura changes in any case, other players' auras only while the local
    // player's auraFollowFlag is 0.
    if (PresentContentOn(150) && (skill == 36897 || skill == 40975) &&
        (e == g_pPlayerEntity || (g_pPlayerEntity && g_pPlayerEntity->auraFollowFlag == 0)))
        if (auto* player = dynamic_cast<CPlayer*>(e)) {
            if (phase == 6) player->SetAuraMode(1);
            if (phase == 7) player->ClearAuraMode();
        }
    return -1;
}
void PlayCommandSwingSound(const NetCommand* command) {
    if (!command || !g_pSceneGraph) return;
    // The voice is taken from the command, while the swing is the skill's subtype 5 row, started
    // on the attacker if it is in the scene.
    PlayCriticalHitVoice(command);
    StartEffectOn(g_pSceneGraph->FindEntity(command->owner), FindSkillEffect(command->skillId, 5));
}

int StartSkillStruckEffects(const NetCommand* command, CEntityEffectList* list) {
    (void)list;  // every row goes on its own target's list
    if (!command) return -1;
    const bool cast = command->kind == NetCommand::kCast;
    const int skill = cast ? command->cast.castSkillId : command->skillId;
    GameEffectInfo info;
    info.id = -1;
    CGameEffectTable* table = CGameEffectTable::GetInstance();
    if (!table) return -1;
    if (command->owner.Kind() == 4)
        table->GetMonsterSkillEffect(int32_t(command->owner.id), skill, MapAttackPhaseToSubtype(command->cast.castType),
                                     info);
    else
        table->GetSkillEffect(skill, 23, info);
    // A cast keeps its first target apart from the rest: with two extra targets count is 3, index
    // 0 is primaryTarget, and 1 and 2 read extraTargets[0] and [1]. Other commands index their
    // target list directly.
    const int count = cast ? 1 + command->ExtraTargetCount() : command->TargetCount();
    if (info.id < 0 || count == 0) return -1;
    auto targetAt = [&](int i) {
        if (cast) return i == 0 ? command->cast.primaryTarget : command->extraTargets[i - 1];
        return command->targets[i].target;
    };
    for (int i = 0; i < count; ++i) {
        EntityObjectClass* target = PresentFind(targetAt(i));
        if (!target) break;
        StartOwnRow(target, info);
    }
    return -1;
}

void StopSkillSecondPhaseEffect(int skill, int phase, CEntityEffectList* list) {
    GameEffectInfo info;
    if (list && FindSkillSecondPhaseEffect(int32_t(uint16_t(skill)), phase, info) && info.id >= 0)
        StopEntityEffect(list, info.id << 16, 1);
}

// Works from the attacker's type and id words, so the attacker need not be in the scene; the list
// is the one the effect was started in.
int StopSkillCastingEffect(int skill, uint32_t attackerTypeWord, uint32_t attackerIdWord, CEntityEffectList* list) {
    if (!list) return -1;
    GameEffectInfo info;
    if ((attackerTypeWord >> 16) == 4) {
        if (FindMonsterSkillEffect(int32_t(attackerIdWord), skill, 13, info) && info.id >= 0)
            StopEntityEffect(list, info.id << 16, 1);
        return -1;
    }
    // A player whose type word has bit 0x8000 set, such as 0x00038001, may be showing a second
    // row. It is stopped in addition to the plain row below, not instead of it.
    if ((attackerTypeWord >> 16) == 3 && (attackerTypeWord & 0x8000u)) StopSkillSecondPhaseEffect(skill, 3, list);
    if (FindSkillEffect(int32_t(uint16_t(skill)), 13, info) && info.id >= 0) StopEntityEffect(list, info.id << 16, 1);
    return -1;
}

int StopSkillCastingEffectOf(const NetCommand* command, CEntityEffectList* list) {
    if (!command || !list) return -1;
    const int skill = command->kind == NetCommand::kCast ? command->cast.castSkillId : command->skillId;
    if (command->owner.Kind() == 4) {
        GameEffectInfo info;
        // For monsters the phase in the command selects the row. StopSkillCastingEffect, used for
        // other attackers, has subtype 13 fixed.
        if (FindMonsterSkillEffect(int32_t(command->owner.id), skill, MapAttackPhaseToSubtype(command->cast.castType),
                                   info) &&
            info.id >= 0)
            StopEntityEffect(list, info.id << 16, 1);
        return -1;
    }
    return StopSkillCastingEffect(skill, command->owner.type, command->owner.id, list);
}

int ClearEntityEffects(const EntityKey& key) {
    if (!g_pSceneGraph) return -1;
    // Players are found by id alone, other kinds by the whole key. An entity that is gone is
    // skipped without an error.
    EntityObjectClass* entity = key.Kind() == 3 ? g_pSceneGraph->FindPlayerById(key.id) : PresentFind(key);
    if (entity && entity->GetEffectList()) entity->GetEffectList()->Clear();
    return -1;
}

// Marks the impact as pending and hands back the zeroed offset for the caller to fill in. The
// reference points into the entity, so it must not outlive it, and entity must not be null.
Vector3& ArmAttackStartEffect(NetEntityClass2* entity) {
    entity->impactPending = 1;
    entity->impactOffset = Vector3();
    return entity->impactOffset;
}

void ShowTreasureBoxEffect(EntityObjectClass* entity) {
    if (entity && entity->key.Kind() == 49) StartOwnRow(entity, FindCatalogEffect(2, 69));
}

namespace {
// One flag is enough, because both fishing functions act for the local player alone.
// StartFishingEffect sets it, and the full stop in state 0x60006 clears it.
uint8_t g_fishingEffectsOn = 0;
}  // namespace

void StartFishingEffect(EntityObjectClass* entity) {
    auto* player = entity == g_pPlayerEntity ? g_pPlayerEntity : nullptr;
    CFishManager* fishing = player ? player->GetFishing() : nullptr;
    if (!fishing || !player->GetEffectList()) return;
    int row = 0;
    switch (player->GetState()) {
        case 0x12000E: row = 91; break;
        case 0x12000F: row = 88; break;
        case 0x120010: row = 87; break;
        case 0x120011: row = 89; break;
        default: return;
    }
    // The effect stands at the float but is filed in the player's list, which is where
    // StopFishingEffect later looks for it.
    const Vector3 at = fishing->GetFloatPosition();
    CreateEffectAtPosition(at.x, at.y, at.z, 3, FindCatalogEffect(11, row), player->GetEffectList());
    g_fishingEffectsOn = 1;
}

void StopFishingEffect(EntityObjectClass* entity) {
    auto* player = entity == g_pPlayerEntity ? g_pPlayerEntity : nullptr;
    if (!player || !player->GetFishing() || !player->GetEffectList()) return;
    auto stop = [&](std::initializer_list<int> rows) {
        for (int row : rows)
            if (const int id = FindCatalogEffect(11, row).id; id >= 0) StopRowGroup(player, id);
    };
    // The state at the time of the call decides what ends: 0x12000F stops row 87, started in
    // 0x120010, and 0x120011 stops 88 and 91, started in 0x12000F and 0x12000E.
    switch (player->GetState()) {
        case 0x60006:
            // Stops the five rows once; further calls in this state return here until a fishing
            // effect starts again.
            if (!g_fishingEffectsOn) return;
            stop({87, 88, 89, 90, 91});
            g_fishingEffectsOn = 0;
            break;
        case 0x12000F: stop({87}); break;
        case 0x120011: stop({88, 91}); break;
        default: break;
    }
}

void ReleaseAttachedActions(NetEntityClass2* entity) {
    // Empties the command list but keeps the object itself, so actionCommands stays set.
    if (entity && entity->actionCommands) entity->actionCommands->Clear();
}
