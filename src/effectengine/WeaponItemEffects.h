#pragma once
// The glow of a character's weapons: the enchant effect of the items in the two hand slots and the
// effect of the elemental buff (skills 19073-19076) the character is under. Every effect is a row
// of the catalogue's item map, started on the entity's effect list and stopped by its row's group.
#include <cstdint>

#include "Network/NuvorID.h"

class NetEntityClass2;
class NuvorItem;

// The item-map subtype of an elemental buff skill: the main-hand column, or the second-hand one
// for a player with race bit 0x8000 under affect 16388 or 16470 when asked; 0 for other skills.
int ElementalSubtypeForSkill(int skill, const NetEntityClass2* entity, bool secondHand);
// The enchant subtype of a weapon by its enchant value (option 85, else 79) against the reserved
// thresholds of group 17, keys 27-38; 0 below the first and at or above every threshold.
int GetWeaponEnchantSubtype(const NetEntityClass2* entity, const NuvorItem* item, int slot);
// Guard items of guarder class 11 or 21: option 86; class 17: option 79; else 0.
int GetGuarderOptionValue(const NuvorItem* item);
// The weapon type table's subtype of the item (the next one in the second-hand column); 0 when the
// item's type is not listed. Slot -1 takes the item's own slot.
int GetWeaponEffectTypeSubtype(const NetEntityClass2* entity, const NuvorItem* item, int slot);
// The subtype one item shows: a guard item's guarder entry, else the weapon type table's subtype,
// else the enchant subtype; 0 for none. Slot -1 takes the item's own slot.
int ItemSubtype(const NetEntityClass2* entity, const NuvorItem* item, int slot);
// Starts or stops the effect one item shows: its type or enchant subtype, a guard item's guarder
// entry.
void PlayWeaponItemEffect(NetEntityClass2* entity, const NuvorItem* item, int slot);
void StopWeaponItemEffect(NetEntityClass2* entity, const NuvorItem* item, int slot);
// Starts the effects of both hands (-1 always).
int UpdateWeaponItemEffect(NetEntityClass2* entity);
// Stops every enchant effect of the weapon kinds (233-235 for players with race bit 0x4000).
void StopAllWeaponItemEffects(NetEntityClass2* entity);
// Stops every elemental item effect and starts the one of the current elemental buff (-1 always).
int UpdateElementalWeaponEffect(NetEntityClass2* entity, bool keepZenColumn);
// Without a refresh: stops every elemental item effect and shows the buff's no-weapon row (kind 13);
// with one: UpdateElementalWeaponEffect. -1 for players of race bit 0x4000 and without a buff, else 1.
int ShowElementalEffectWithoutWeapon(NetEntityClass2* entity, bool refresh);

// An elemental buff skill's affect began (mode 4) or ended (mode 1) on a player.
struct ElementalSkillEvent {
    EntityKey entity;
    uint16_t skill = 0;
    int mode = 0;
};
// Starts or stops the buff's hand rows on the player it names; other entities and modes change
// nothing. Always true: the event is handled.
bool ApplyElementalSkillEvent(const ElementalSkillEvent& event);
