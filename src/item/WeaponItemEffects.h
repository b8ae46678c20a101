#pragma once
// The effects a player's weapons carry (their item effect rows, by kind and type): started when a
// weapon goes on, removed when it comes off, hidden with the weapon meshes and shown again with
// them. Only players carry them; another entity is left alone.
class EntityObjectClass;
class NuvorItem;

void StartWeaponItemEffect(EntityObjectClass* entity, const NuvorItem* item, int slot);
void RemoveWeaponItemEffect(EntityObjectClass* entity, const NuvorItem* item, int slot);
// Show: the effects of the main-hand and off-hand items again; hide: every weapon effect off.
// Players of race bit 0x4000 keep theirs.
void SetWeaponEffectsVisible(EntityObjectClass* entity, bool show);
void StopWeaponItemEffects(EntityObjectClass* entity);
// The effects of the items now in the main and off hand.
void UpdateWeaponItemEffect(EntityObjectClass* entity);
