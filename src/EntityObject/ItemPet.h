#pragma once
// Taking a player's item pet out of the world: at once (the owner leaves) or five seconds later
// (dismissal or death, while the pet plays its way out).
class CPlayer;

constexpr float kItemPetRemovalDelay = 5.0f;

// The owner forgets the pet at once. Nothing without an owner, a pet, or pets switched on
// ("PET_TEST_ENABLE" or content switch 4).
void RemoveItemPet(CPlayer* owner, bool deferred, bool dying);
// Per frame: pets whose removal was asked more than five seconds ago leave.
void UpdateDeferredPetRemovals();
// When the world is cleared: every pet still waiting leaves at once.
void RemoveAllDeferredPets();
