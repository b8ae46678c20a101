#pragma once
// The effect starters a server-driven entity calls while it shows its net commands: catalogue and
// per-type effects on an entity's effect list, the hit and cast effects of a command, the swing
// sound, and the release of the action objects attached to an entity.
#include "effectengine/EffectSystem.h"

#include "Network/NuvorID.h"

#include <cstdint>

class EntityObjectClass;
class NetEntityClass2;
struct NetCommand;

// The description the effect catalogue files under (group, entry), (type word, slot) or (skill,
// kind); id -1 while the catalogue holds no such row.
GameEffectInfo FindCatalogEffect(int group, int entry);
GameEffectInfo FindTypeEffect(uint32_t typeWord, int slot);
GameEffectInfo FindSkillEffect(uint16_t skill, int kind);

// Starts a description on the entity's effect list; the effect handle, -1 when nothing started.
int StartEffectOn(EntityObjectClass* entity, const GameEffectInfo& info);
// The entity's own effect of a slot (its type word's catalogue row); -1 when it has none.
int StartTypeEffect(EntityObjectClass* entity, int slot);
// What the hit of entry `targetIndex` of an attack shows and sounds: the hit light, the item,
// elemental, monster and guard hit effects, the combat text and the hit sounds. Mode 4 shows and
// plays nothing. Always -1.
int PresentAttackHit(NetCommand* command, CEntityEffectList* list, int targetIndex, int mode);
// A skill cast starts: the phase's row on the caster and the casting voice. -1 without a caster or
// a row.
int PresentSkillCast(const NetCommand* command, CEntityEffectList* list);
// A skill is released: the casting effects stop, the active row starts (on the target for skills
// 32798 and 32800, else on the caster) and the firing voice plays. The effect handle or -1.
int PresentSkillFire(const NetCommand* command, CEntityEffectList* list);
// A skill's state changed on an entity (phase 1 end, 3 casting, 4 release, 6 affect begins, 7 affect
// ends, 8 affect runs); `other` is the other party of the affect. Always -1.
int PresentSkillState(const EntityKey& entity, const EntityKey& other, uint16_t skill, uint8_t phase);
bool IsSkill32798Or32800(int skill);
// Stops the SKILLSECOND and SKILL rows of a skill phase on a player of race bit 0x8000.
void StopPlayerSkillPhaseEffects(int skill, int phase, EntityObjectClass* entity);
// The skill's begin-end row (SKILL subtype 22) on the entity.
void StartSkillBeginEndEffect(EntityObjectClass* entity, int skill);
void StopSkillBeginEndEffect(EntityObjectClass* entity, int skill);
// The weapon swing sound of a hit command.
void PlayCommandSwingSound(const NetCommand* command);
// The skill's struck row (a monster's own row of the command's phase) on the command's targets in
// order, stopping at the first that is gone. Always -1.
int StartSkillStruckEffects(const NetCommand* command, CEntityEffectList* list);
// Stops the casting row of a skill (a monster's own, else the skill's and, for race bit 0x8000
// players, its second form). Always -1.
int StopSkillCastingEffect(int skill, uint32_t attackerTypeWord, uint32_t attackerIdWord, CEntityEffectList* list);
// The same with the command's skill and attacker; a monster's row is the command's own phase.
int StopSkillCastingEffectOf(const NetCommand* command, CEntityEffectList* list);
void StopSkillSecondPhaseEffect(int skill, int phase, CEntityEffectList* list);
// Deletes every effect of the entity of that key at once (players by id). Always -1.
int ClearEntityEffects(const EntityKey& key);
// Arms the attack-start effect: the flag set, the hit-point offset zeroed; the offset.
Vector3& ArmAttackStartEffect(NetEntityClass2* entity);
// The treasure-box pick-up effect on a box (kind 49).
void ShowTreasureBoxEffect(EntityObjectClass* entity);
// The local player's fishing effects at the float by its fishing state, and their stop.
void StartFishingEffect(EntityObjectClass* entity);
void StopFishingEffect(EntityObjectClass* entity);
// Deletes the action objects attached to a server-driven entity.
void ReleaseAttachedActions(NetEntityClass2* entity);
