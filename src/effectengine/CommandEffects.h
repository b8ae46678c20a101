#pragma once
// The effect starters a server-driven entity calls while it shows its net commands: catalogue and
// per-type effects on an entity's effect list, the hit and cast effects of a command, the swing
// sound, and the release of the action objects attached to an entity.
#include "effectengine/EffectSystem.h"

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
// The skill's hit on the target; -1 when the skill has no hit effect.
int PlaySkillHitEffect(uint16_t skill, EntityObjectClass* attacker, EntityObjectClass* target);
// The hit result effect of entry `index` of the command on the target.
int ShowHitResultEffect(const NetCommand* command, EntityObjectClass* target, int index, int mode);
// The sounds of a hit result on the target (mode 4 is silent): a player's block, the attacking
// player's weapon hit or critical sound.
void PlayHitResultSound(const NetCommand* command, EntityObjectClass* target, int result, int mode);
// The weapon swing sound of a hit command.
void PlayCommandSwingSound(const NetCommand* command);
// Stops the casting effect of the command's skill on the entity.
void StopCommandCastEffect(const NetCommand* command, EntityObjectClass* entity);
// The cast's effect on its listed targets.
void ShowCastTargetEffects(const NetCommand* command);
// The release or skill-attack effect of a command, on the given effect list: a monster's or a
// guard's own row of the skill, else the skill's active row. It shows on the acting entity, on the
// primary target for skills 32798 and 32800. The effect handle, -1 when nothing started.
int StartSkillActionEffect(const NetCommand* command, CEntityEffectList* list);
// Deletes the action objects attached to a server-driven entity.
void ReleaseAttachedActions(NetEntityClass2* entity);
