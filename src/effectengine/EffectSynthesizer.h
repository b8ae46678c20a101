#pragma once
// The arrows in flight of one frame: the projectile manager queues them as it renders, the scene's
// render step draws them, and the frame manager empties the queue after every displayed frame so
// that none is drawn again from a stale list.
#include "Network/NuvorID.h"

#include <cstddef>
#include <string>

class UFO_Entity;
class EntityObjectClass;
class CEntityEffectList;
class CPlayer;

namespace EffectSynthesizer {

// Queues one arrow for this frame; a null arrow is ignored.
void AddArrow(UFO_Entity* arrow);
// Draws every queued arrow, then empties the queue.
void RenderArrows();
// Empties the queue and releases its storage.
void ClearArrows();
// Blanks an arrow out of the queue (its owner is going away).
void RemoveArrow(const UFO_Entity* arrow);
// Destroys the arrows a server-driven entity owns and blanks them out of the queue; the entity's
// list is empty after. Other entities and null do nothing.
void RemoveEntityArrows(EntityObjectClass* entity);
size_t QueuedArrowCount();

// Gives the entity's model the texture shift its template's model has in the etc-effect table,
// once; an entity whose actor is not ready yet is tried again on a later call.
void CreateExtraEffect(EntityObjectClass* entity);

// Chooses the definitions, bones and texture of a player's two weapon trails (the catalogue's
// energy rows with content 211, the item rows and built-in bones without) and hands them to the
// trails. The trails own copies of the definitions: the previous ones are freed here. Always 1.
int UpdateWeaponTrails(CPlayer* player);

// The hit effect of a skill on its target: a monster's own row (subtype skill + 14), else the
// skill's (subtype 23, its second form for the changed players). Skills 189 and 1101 run a straight
// special effect instead and 319 shows nothing. 1 when an effect started on the target, else -1.
int StartSkillHitEffect(int skill, EntityObjectClass* caster, EntityObjectClass* target);
// Kinds: 1 sealing square at the point, 2 and 3 straight hits from the caster to the target (modes
// 6 and 7), 4 meteo shower onto the point. The list takes the effect; what it refuses is deleted.
void CreateSpecialEffect(int skill, int kind, float x, float y, float z, CEntityEffectList* list,
                         EntityObjectClass* caster, EntityObjectClass* target);
// The mana-burn line from the entity to the other, 100 above the other's feet.
void StartManaburnEffect(EntityObjectClass* entity, EntityObjectClass* other);
// At the very start of an armed attack animation of the monsters that show one (templates 510,
// 569, 570, 20000, or standing in rooms 142-146): the attack's start effect and a camera shake,
// once per arming.
void UpdateAttackStartEffect(EntityObjectClass* entity);
// Looks the entity of the key up; nothing else happens. Always -1.
int NotifyAttackTarget(const EntityKey& key, CEntityEffectList* list);
// The catalogue's names, "NoEffectFile" when absent; the answer is out.
std::string& LookupMonsterEffectName(std::string& out, int key, int subtype);
std::string& LookupSkillEffectName(std::string& out, int key, int subtype);

}  // namespace EffectSynthesizer

// text + "_" + n in decimal; the copy form builds the number in scratch first.
std::string& AppendNumberSuffix(std::string& text, int n);
std::string& AppendNumberSuffixCopy(std::string& text, int n, std::string& scratch);
