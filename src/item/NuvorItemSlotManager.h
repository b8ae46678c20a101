#pragma once
// A player's item slots: six inventories (0 equipment with 30 slots, 1 main with 60, 2-5 the bags
// worn in equipment slots 15, 16, 17 and 29), the one pending item request of the player and its
// riding item. Pooled by the entity factory; every player takes one when constructed and gives it
// back when destroyed.
#include "item/InventorySlotManager.h"

#include "Network/NuvorID.h"

#include <cstdint>

class EntityObjectClass;
class NuvorItem;

class NuvorItemSlotManager : public CInventorySlotManager {
public:
    static constexpr int kInventoryCount = 6;
    static constexpr int kEquipmentInven = 0, kEquipmentSlots = 30;
    static constexpr int kMainInven = 1, kMainSlots = 60;

    NuvorItemSlotManager();
    ~NuvorItemSlotManager() override;
    // Back to the state of a fresh manager (every held item deleted) before it goes back to the pool.
    void Reset();

    // The item of a slot as an item (every slot of this manager holds NuvorItem objects).
    NuvorItem* GetItem(int inven, int slot) const;
    // Recomputes carriedWeight: stack x weight over the inventories without the no-weight flag,
    // inventory 1 scaled by its weight factor and rounded.
    void UpdateWeight();
    int GetCarriedWeight() const { return carriedWeight; }

    // Places an item into an open slot (the container owns it then); a tag writes a client-log line.
    bool SetItem(int inven, int slot, NuvorItem* item, const char* tag);
    // Puts an item into an empty equipment slot; false when the slot is taken or out of range.
    bool EquipItem(int equipSlot, NuvorItem* item);
    // EquipItem with a client-log line for the local player when a tag is given.
    bool EquipItemLogged(int equipSlot, NuvorItem* item, const char* tag);
    bool SetInventoryNoWeight(int inven, bool flag) { return SetNoWeightFlag(inven, flag ? 1 : 0); }
    bool SetInventoryNoDrop(int inven, bool flag) { return SetNoDropFlag(inven, flag ? 1 : 0); }

    // Request bookkeeping: one pending item request of the local player.
    void SetPendingRequest(NuvorItem* item);
    void ClearPendingRequest();
    NuvorItem* ReleasePendingFlags();
    bool ReleaseBusy(int code);

    // The item result code that forbids item operations now (open windows first, then the
    // interaction state); 0 when none.
    int GetItemLockReason() const;
    void SetInteractionState(int state) { interactionState = state; }
    static int InteractionLockReason(int state);

    // Cool-downs of the fifteen kinds that keep their own clock; item pets cool down 60 s from the
    // item's stamp time; every other kind has none.
    static bool IsPetKind(int kind);
    double GetCoolDownStart(int kind) const;
    double GetCoolDownTime(int kind) const;
    void SetCoolDownStart(int kind, double elapsedSeconds);
    void SetCoolDownTime(int kind, double milliseconds);
    void StartItemCoolDown(NuvorItem* item, bool fromServer);
    // The cool-down notice 0x1478: a refusal shows its item error, else the kind's clock is set.
    void OnCoolDownNotice(int result, int kind, int elapsed, int milliseconds);

    // Look-ups over inventories 0-5 in slot order; the first match.
    NuvorItem* FindItem(const NuvorID2& id) const;
    NuvorItem* FindItemByItemId(uint32_t id) const;
    NuvorItem* FindIdleItemByType(uint32_t type) const;
    NuvorItem* FindNthItemByType(uint32_t type, int n) const;
    NuvorItem* FindItemOfKind(int kind) const;
    NuvorItem* FindOtherItemOfSameType(const NuvorItem* item) const;
    bool HasItemOfKindWithSubtype(int kind, int value) const;
    int CountItemsByType(uint32_t type) const;
    bool FindEmptyBagSlot(int& inven, int& slot) const;
    bool HasEmptyBagSlot() const;
    int CountEmptyBagSlots() const;

    // 0 below the weight limit L, 1 below 2L, 2 below 3L, 3 from 3L on.
    int GetWeightLevel() const;
    // The animation set's weapon class of the main-hand (or dual-wielded second-hand) weapon.
    int GetWeaponClass() const;
    // False for no item or locked equipment; a kind-1 item goes to slot 6 only for a dual-wielding player.
    bool CheckOffHandRule(const NuvorItem* item, const EntityObjectClass* owner, int equipSlot) const;

    void SetOwner(EntityObjectClass* owner) { m_owner = owner; }
    EntityObjectClass* GetOwner() const { return m_owner; }

    static constexpr int kCoolDownKindCount = 15;
    static const int kCoolDownKinds[kCoolDownKindCount];

    bool busy = false;
    NuvorItem* pendingItem = nullptr;
    int pendingSourceInven = -1, pendingSourceSlot = -1;
    uint32_t pendingItemId = 0;
    NuvorItem* pendingTargetItem = nullptr;
    int pendingTargetInven = -1, pendingTargetSlot = -1;
    int pendingValue = 0;
    uint32_t pendingTargetItemId = 0;
    NuvorItem* pendingExtraItem = nullptr;
    NuvorItem* pendingExtraItem2 = nullptr;
    double lastCategory46UseTime = 0.0;
    double coolDownStart[kCoolDownKindCount] = {};
    double coolDownTime[kCoolDownKindCount] = {};
    int shownInventory = 1;
    int interactionState = 0;
    bool equipmentLocked = false;
    // The owner's carrying limit from its character record; 0 until known.
    int weightLimit = 0;

    uint32_t ridingItemType = 0;  // 0: no riding item
    uint32_t ridingMode = 0;
    bool IsNotRiding() const { return ridingItemType == 0; }
    int32_t pendingRequest = 0;
    // Set by the inventory when no bag has room: nothing but money can be picked up.
    bool bagsFull = false;
    bool IsFull() const { return bagsFull; }

    int carriedWeight = 0;

private:
    void OpenBuiltInInventories();
    void LogLine(const char* line) const;
    template <typename Match>
    NuvorItem* FindFirst(int firstInven, Match match) const;

    EntityObjectClass* m_owner = nullptr;
};
