// Looting pets: choosing the ground items, the walk to each and the pick-up requests.
#include "EntityObject/ItemPet.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/ItemPetMessages.h"
#include "app/state/ContentsManager.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kLootRange = 5000.0f;
constexpr float kArrival = 5.0f;

float Distance3(const Vector3& a, const Vector3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Targets are kept as keys and looked up again at each use, because an item can leave the scene
// between two steps; null means it is gone.
EntityObjectClass* FindEntity(const EntityKey& key) { return g_pSceneGraph ? g_pSceneGraph->FindEntity(key) : nullptr; }

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

void Floats(const Vector3& v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

}  // namespace

// A kind in no group gives 0, which is a filter bit too: such items pass when bit 0 of lootFilter
// is set.
int LootFilterBit(uint32_t typeWord, int k) {
    if (typeWord == 0xB0000u) return 1;
    if (InRange(k, 1, 12) || InRange(k, 233, 235)) return 4;
    if (InRange(k, 13, 18) || InRange(k, 228, 232)) return 5;
    if (InRange(k, 19, 23) || k == 95 || k == 97 || k == 221) return 6;
    if (InRange(k, 24, 27) || InRange(k, 82, 84)) return 7;
    if (k == 28) return 2;
    if (k == 32 || k == 162) return 12;
    if (k == 35) return 10;
    if (InRange(k, 43, 45) || k == 110) return 9;
    if (k == 46) return 3;
    if (k == 52) return 8;
    if (InRange(k, 54, 65) || k == 105) return 11;
    return 0;
}

bool IsPetLootingSuspended() { return g_pPlayerEntity && g_pPlayerEntity->GetSkillSlots().HasAffect(4131); }

bool ShouldPlayPetActionSound(const ItemPetEntity* pet) {
    if (!contents::ContentOn(191)) return true;
    if (!g_pPlayerEntity || !pet) return false;
    // A pet's id is its owner's.
    return pet->petNumber != 8 || pet->key.id == g_pPlayerEntity->key.id;
}

// Sorting with this puts the farthest item first, so the nearest ends at the back, where pop_back
// takes it cheaply. Without a local player all items compare equal, which is still a valid order
// for the sort.
bool CompareLootDistance(const EntityObjectClass* a, const EntityObjectClass* b) {
    if (!g_pPlayerEntity) return false;
    return Distance3(a->position, g_pPlayerEntity->position) > Distance3(b->position, g_pPlayerEntity->position);
}

bool ItemPetEntity::PassesLootFilter(const EntityObjectClass* groundItem) const {
    if (!groundItem) return false;
    int bit = 1;
    if (groundItem->key.type != 0xB0000u) {
        CItemScriptManager* scripts = GetItemScriptManager();
        const CItemScript* script = scripts ? scripts->FindByDisplayName(groundItem->GetName()) : nullptr;
        if (!script) return false;
        bit = LootFilterBit(groundItem->key.type, script->GetAttribute(0));
    }
    // The item's kind picks one bit: kind 95 gives bit 6, so lootFilter must contain 0x40. The
    // mask keeps bits 0 to 12, the range LootFilterBit returns.
    return (lootFilter & 0x1FFFu & (1u << bit)) != 0;
}

bool ItemPetEntity::IsTriedItem(const EntityKey& key) const {
    return std::find(triedItems.begin(), triedItems.end(), key) != triedItems.end();
}

// Erases the keys that no longer resolve, so the list does not grow with items that are gone.
void ItemPetEntity::PruneTriedItems() {
    triedItems.erase(std::remove_if(triedItems.begin(), triedItems.end(),
                                    [](const EntityKey& key) { return FindEntity(key) == nullptr; }),
                     triedItems.end());
}

bool ItemPetEntity::LookForLoot() {
    if (!g_pPlayerEntity || g_pPlayerEntity->itemPet != this || IsPetLootingSuspended() || ownerState == 0x60015)
        return false;
    // Cleared only past the first checks, so a call refused there, for instance while looting is
    // suspended, leaves the current targets alone.
    pickupTargets.clear();
    if (!IsLootingPet() || !g_pSceneGraph) return false;
    PruneTriedItems();
    std::vector<EntityObjectClass*> found;
    for (const auto& [key, entity] : g_pSceneGraph->GetMap(SceneGraphClass::kMapNet).GetEntities()) {
        if (!entity || key.Kind() != EntityKinds::kNetItem || IsTriedItem(key) || !PassesLootFilter(entity)) continue;
        if (Distance3(entity->position, ownerPosition) <= kLootRange) found.push_back(entity);
    }
    // Distances of 100, 900 and 400 become 900, 400, 100, and the item at 100 is walked to first.
    std::stable_sort(found.begin(), found.end(), CompareLootDistance);
    for (EntityObjectClass* entity : found) pickupTargets.push_back(entity->key);
    return !pickupTargets.empty();
}

void ItemPetEntity::ContinueLooting() {
    if (!g_pPlayerEntity || g_pPlayerEntity->itemPet != this || !IsLootingPet()) return;
    if (!GoToNextPickupTarget()) ReturnToOwner(false);
}

// Keys of vanished items are popped until one resolves. The chosen key stays at the back during
// the walk, since the arrival check and the request read it there. On false no walk was started,
// and the callers send the pet back to its owner.
bool ItemPetEntity::GoToNextPickupTarget() {
    if (!IsLootingPet()) return false;
    pickupPending = 0;
    while (!pickupTargets.empty()) {
        EntityObjectClass* item = FindEntity(pickupTargets.back());
        if (!item) {
            pickupTargets.pop_back();
            continue;
        }
        const Vector3 to = item->position;
        SetMoveTarget(to.x, to.y, to.z, 0, 1);
        SetNextState(0x6001E);
        float from[3], dest[3];
        Floats(position, from);
        Floats(to, dest);
        ReportPetMove(0x6001E, from, dest);
        return true;
    }
    pickupTargets.shrink_to_fit();
    return false;
}

void ItemPetEntity::CheckPickupArrival() {
    if (!g_pPlayerEntity || g_pPlayerEntity->itemPet != this || !IsLootingPet() || pickupPending ||
        pickupTargets.empty())
        return;
    if (!FindEntity(pickupTargets.back())) {
        DropPickupTarget();
        return;
    }
    // Height is ignored: an offset of 3 in x and 4 in z is exactly 5 and already counts as
    // arrived.
    if (GetState() != 0x6001E || std::hypot(position.x - moveTarget.x, position.z - moveTarget.z) > kArrival) return;
    SetMoveTarget(position.x, position.y, position.z, 0, 1);
    RequestPickupOfTarget();
}

void ItemPetEntity::RequestPickupOfTarget() {
    if (!IsLootingPet() || pickupPending || pickupTargets.empty()) return;
    const EntityKey target = pickupTargets.back();
    if (!FindEntity(target)) {
        DropPickupTarget();
        return;
    }
    RequestPetPickup(target.type, target.id);
    // Holds back further requests and arrival checks until GoToNextPickupTarget clears it. The key
    // is popped now, so the next walk starts with the following item.
    pickupPending = 1;
    pickupTargets.pop_back();
    if (pickupTargets.empty()) pickupTargets.shrink_to_fit();
}

// For the local player's looting pet this also starts the next walk or the return; for any other
// pet it only removes the key.
void ItemPetEntity::DropPickupTarget() {
    if (!pickupTargets.empty()) pickupTargets.pop_back();
    if (g_pPlayerEntity && g_pPlayerEntity->itemPet == this && IsLootingPet() && !GoToNextPickupTarget())
        ReturnToOwner(false);
}

void ItemPetEntity::ReturnToOwner(bool quiet) {
    if (!IsLootingPet()) return;
    ClearPickupTargets();
    // Copied before the trail is replaced, because the point may be the trail's own last element.
    // Cutting the trail to this one point drops the older footsteps from the walk back.
    const Vector3 to = trail.empty() ? ownerPosition : trail.back();
    trail.assign(1, to);
    SetNextState(0x6001F);
    if (quiet) return;
    float from[3], dest[3];
    Floats(position, from);
    Floats(to, dest);
    ReportPetMove(0x6001F, from, dest);
}
