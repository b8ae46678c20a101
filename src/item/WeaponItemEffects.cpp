/*
 * Starts and stops the item effects of equipment slots 5 and 6, keeping one effect handle per hand
 * in the player's weaponItemEffects. A start goes through StopHand first, so a hand never tracks
 * two effects at once. Updating therefore restarts the effect even of an unchanged weapon.
 */
#include "item/WeaponItemEffects.h"

#include "EntityObject/PlayerEntity.h"
#include "effectengine/CommandEffects.h"
#include "effectengine/GameEffectTable.h"
#include "effectengine/WeaponItemEffects.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"

namespace {

// Hand index of an equipment slot: 0 main hand, 1 off hand, -1 neither.
int HandOf(int slot) { return slot == 5 ? 0 : slot == 6 ? 1 : -1; }

// A negative handle means no effect, so a second stop does nothing. Without an effect list the
// handle is just forgotten.
void StopHand(CPlayer& player, int hand) {
    int32_t& handle = player.weaponItemEffects[hand];
    if (handle >= 0 && player.GetEffectList()) StopEntityEffect(player.GetEffectList(), handle, 0);
    handle = -1;
}

}  // namespace

void StartWeaponItemEffect(EntityObjectClass* entity, const NuvorItem* item, int slot) {
    auto* player = dynamic_cast<CPlayer*>(entity);
    const int hand = HandOf(slot);
    if (!player || !item || hand < 0) return;
    // Stopped before the table lookup, so a weapon without an effect row leaves the hand with none
    // instead of the previous weapon's.
    StopHand(*player, hand);
    GameEffectInfo info;
    CGameEffectTable* table = CGameEffectTable::GetInstance();
    if (!table || !table->GetItemEffect(item->GetAttribute(0), ItemSubtype(player, item, slot), info)) return;
    player->weaponItemEffects[hand] = StartEffectOn(player, info);
}

void RemoveWeaponItemEffect(EntityObjectClass* entity, const NuvorItem*, int slot) {
    auto* player = dynamic_cast<CPlayer*>(entity);
    const int hand = HandOf(slot);
    if (player && hand >= 0) StopHand(*player, hand);
}

void StopWeaponItemEffects(EntityObjectClass* entity) {
    if (auto* player = dynamic_cast<CPlayer*>(entity))
        for (int hand : {0, 1}) StopHand(*player, hand);
}

void UpdateWeaponItemEffect(EntityObjectClass* entity) {
    auto* player = dynamic_cast<CPlayer*>(entity);
    NuvorItemSlotManager* slots = player ? player->GetItemSlotManager() : nullptr;
    if (!slots) return;
    for (int slot : {5, 6}) {
        if (NuvorItem* item = slots->GetItem(NuvorItemSlotManager::kEquipmentInven, slot))
            StartWeaponItemEffect(player, item, slot);
        else
            RemoveWeaponItemEffect(player, nullptr, slot);
    }
}

void SetWeaponEffectsVisible(EntityObjectClass* entity, bool show) {
    if (!entity) return;
    const uint32_t type = entity->GetTypeWord();
    // Applies to show and hide alike: type word 0x00034002 has 3 in its upper half and bit 0x4000
    // set and returns here, while 0x00030002 goes on.
    if ((type >> 16) == 3 && (type & 0x4000)) return;
    if (show) UpdateWeaponItemEffect(entity);
    else StopWeaponItemEffects(entity);
}
