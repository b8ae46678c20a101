#pragma once
// A player's item pet: a kind-62 entity that follows its owner's footsteps, keeps a place beside
// the owner, wanders when idle and mirrors some of the owner's states. Its movement is the
// client's own; the server decides summon, dismissal, death, growth and abilities. Taking it out
// of the world happens at once (the owner leaves) or five seconds later (dismissal or death, while
// the pet plays its way out).
#include "EntityObject/NetEntity2.h"

#include <cstdint>
#include <vector>

class CPlayer;
class CItemScript;

constexpr float kItemPetRemovalDelay = 5.0f;

class ItemPetEntity : public NetEntityClass2 {
public:
    ItemPetEntity();
    ~ItemPetEntity() override;
    // The pet's own fields as built: a pooled pet is put in order before each use.
    void ResetPetFields();

    bool ProcessState(int event, NuvorMessage* message, StateId* state) override;
    void ChangeAnimation(int state, int arg) override;
    // Drawn in the plain pass whatever pass asks.
    void Render(bool drawInfo, bool drawCollisionBox, int pass, bool mountInPass19) override;
    virtual void InitWithoutTitle(const EntityKey* key, const std::string& name, const Vector3& position,
                                  const Vector3& angles, const Vector3& scale, bool loadActorNow, int startState);

    // Mode effects: 1 -> slot 48, 2 -> slot 47, 3 -> slot 49; anything else is mode 0.
    void SetMode(int mode);
    void StopModeEffect(int mode);
    // Pets 7 and 12 take a bonus from their item script by stage; every other pet has none.
    void UpdateStatBonus();
    // The stage mesh and the costume, once, when the actor has loaded.
    void ApplyAppearance();
    // The owner's new placement, every frame: the trail grows once the owner is far enough away.
    void OnOwnerMoved(const Vector3& ownerPos, const Vector3& ownerAng, float speed, uint32_t state, int32_t stateArg);
    // The walk along the trail: the next point when the current one is reached.
    void AdvanceTrail();
    // One movement step toward the move target, then the leash and stuck checks.
    void PredictMoveStep();
    void WarpToOwner();
    int GetStage() const;
    void SetStage(int stage);
    bool IsLootingPet() const;
    // Looting pets (4, 11, 16, 20, 25) of the local player choose the ground items near the owner
    // that pass their filter, walk to each nearest first, and ask the server to pick it up; items
    // the server refused are not chosen again while they exist.
    bool LookForLoot();
    void ContinueLooting();
    void CheckPickupArrival();
    bool GoToNextPickupTarget();
    void RequestPickupOfTarget();
    void DropPickupTarget();
    void ReturnToOwner(bool quiet);
    void ClearPickupTargets() { pickupTargets.clear(); }
    void ClearTriedItems() { triedItems.clear(); }
    void PruneTriedItems();
    bool PassesLootFilter(const EntityObjectClass* groundItem) const;
    bool IsTriedItem(const EntityKey& key) const;
    // Pet effects of the pet's own effect table (by its sub-type and the slot).
    int StartPetEffect(int slot);
    void StopPetEffect(int slot);

    int32_t effectMode = 0;
    int32_t savedEffectMode = 0;
    int32_t petNumber = 0;
    Vector3 ownerPosition;
    Vector3 ownerAngles;
    uint32_t ownerState = 0x10002;
    int32_t ownerStateArg = -1;
    Vector3 spotLeft, spotRight, spotFront, spotBack;
    float followSpeed = 0.0f;
    float standTime = 0.0f;
    float removalTime = 0.0f;  // frame-clock time its deferred removal was asked
    uint8_t dyingFlag = 0;     // the pet leaves with its owner's death
    uint8_t emoteFlag = 0;
    uint8_t activeFlag = 0;
    float lastTrailTime = 0.0f;
    uint32_t petItemType = 0;
    int32_t statBonus = 0;
    std::vector<Vector3> trail;
    int32_t appearCounter = 0;
    int32_t emoteCounter = 0;
    int32_t styleType = -1;
    int32_t styleValue = -1;
    uint32_t lootFilter = 0;
    uint8_t pickupPending = 0;
    std::vector<EntityKey> pickupTargets;
    std::vector<EntityKey> triedItems;
    uint8_t appearanceApplied = 0;

private:
    bool OwnerInAction() const;
    bool OwnerResting() const;
    bool SideSpotDue() const;
    bool WanderDue();
    void Enter(uint32_t state, bool moving);
    void Leave(bool plus, bool resetIdle);
    void FaceTarget();
    void FaceOwner();
    void FaceOwnerYaw();
    void Push(const Vector3& point);
    void WanderPath();
    void PlaceAt(const Vector3& point);
    // The shared moving update; false when the state changed.
    void MovingUpdate();
};

// The pet number of a pet item's kind (0: not a pet) and back.
int GetItemPetIndex(int itemKind);
int GetItemPetItemKind(int petNumber);
// Kinds the pet messages treat as pet items (191-193 included, though they make no pet).
bool IsPetItemKind(int itemKind);
bool ItemPetsEnabled();
// The filter bit of a ground item: money by its type word, anything else by its item kind.
int LootFilterBit(uint32_t typeWord, int itemKind);
// While the local player carries affect 4131 no looting starts.
bool IsPetLootingSuspended();
// Whether an action command's sound plays at the pet: with content switch 191 the healer pet (8) is
// heard only by its own owner.
bool ShouldPlayPetActionSound(const ItemPetEntity* pet);
// True when a lies farther from the local player than b.
bool CompareLootDistance(const EntityObjectClass* a, const EntityObjectClass* b);

// Owner accessors: the neutral value without an owner or a pet.
bool HasItemPet(const CPlayer* owner);
int GetItemPetNumber(const CPlayer* owner);
int GetItemPetLevel(const CPlayer* owner);
bool HasActiveItemPet(const CPlayer* owner);
const CItemScript* GetItemPetItem(const CPlayer* owner);
void SetItemPetActive(CPlayer* owner, bool active);

// A summoned pet (the summoning state first); null when pets are off, the owner has one already or
// the pet number has no template.
ItemPetEntity* CreateItemPet(CPlayer* owner, int petNumber, int stage, int styleType, int styleValue);
// A player already out with its pet comes into view: the pet stands beside it at once.
ItemPetEntity* CreateItemPetForItem(CPlayer* owner, uint32_t petItemType, int stageByte, int value, int type);
// The owner forgets the pet at once. Nothing without an owner, a pet, or pets switched on
// ("PET_TEST_ENABLE" or content switch 4).
void RemoveItemPet(CPlayer* owner, bool deferred, bool dying);
// Per frame: pets whose removal was asked more than five seconds ago leave.
void UpdateDeferredPetRemovals();
// When the world is cleared: every pet still waiting leaves at once.
void RemoveAllDeferredPets();
// The owner's per-frame update hands its placement to its pet.
void UpdateItemPetFollow(CPlayer* owner);
