#pragma once
// A player's item slots: six inventories (0 equipment with 30 slots, 1 main with 60, 2-5 the bags
// worn in equipment slots 15, 16, 17 and 29), the one pending item request of the player and its
// riding item. Pooled by the entity factory; every player takes one when constructed and gives it
// back when destroyed.
#include "item/PlayerItemSlotBaseManager.h"

#include "Network/NuvorID.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class CItemScript;
class EntityObjectClass;
class NuvorItem;
struct QR_ITEM;

// The one item request of a player that may await its answer. Recorded by a request only after its
// message went out; cleared by the answer's result.
struct PendingItemRequest {
    uint8_t requestPending = 0;
    NuvorItem* item = nullptr;
    int srcInven = -1, srcSlot = -1;
    uint32_t itemId = 0;
    NuvorItem* destItem = nullptr;
    int destInven = -1, destSlot = -1;
    int extra = 0;
    uint32_t destItemId = 0;
    NuvorItem* useItem = nullptr;
    NuvorItem* recipeItem = nullptr;  // the item the recipe-use box (62) waits on
    uint32_t opcode = 0;   // the message that awaits its answer
    double sentAt = 0.0;   // frame clock seconds of the send

    void Clear() { *this = PendingItemRequest(); }
};

class NuvorItemSlotManager : public CPlayerItemSlotBaseManager {
public:
    NuvorItemSlotManager();
    ~NuvorItemSlotManager() override;
    // Back to the state of a fresh manager (every held item deleted) before it goes back to the pool.
    void Reset();

    // The item of a slot as an item (every slot of this manager holds NuvorItem objects).
    NuvorItem* GetItem(int inven, int slot) const;
    // Recomputes mainWeight (inventory 1 by its weight factor, rounded after each item) and
    // totalWeight (the other inventories as stack x weight) over the inventories that count weight.
    // Recomputes the carried weight; notify tells the quests (condition objectives watch items).
    void UpdateWeight(bool notify = true);
    int GetCarriedWeight() const { return totalWeight; }
    // The main inventory's weight factor: reserved KEY_BAG_WEIGHT / SKEY_BAGIC_BAG_WEIGHT, 1.0 (and
    // one report per run) when the reserved table is missing.
    static float MainWeightFactor();

    // Places an item into an empty open slot (the container owns it then); an occupied slot is never
    // overwritten. A second item put into an occupied slot is reported once per run, with the item
    // log. A tag writes an item-log line for the local player.
    bool SetItem(int inven, int slot, NuvorItem* item, const char* tag);
    // Takes an item out of its slot, the cursor, the quick slots and the hunting assistant; the item
    // stays alive. A script-less item stays where it is (reported). Null: the weight only.
    void ClearSlotItem(NuvorItem* item, int line, const char* file, const char* tag);
    // ClearSlotItem, then the item is deleted, unless it could not be taken out.
    void DeleteSlotItem(NuvorItem* item, int line, const char* file, const char* tag);
    // Takes the item of an equipment slot off and deletes it; nothing for an empty slot.
    void TakeOffEquipment(int equipSlot);
    // An item that goes is named nowhere any more: not by the pending request, the held, stored,
    // reserved or queued items, the cursor that carries it, nor the local player's windows.
    void ForgetItem(const NuvorItem* item);
    // Every slot manager forgets the item; the item's destructor calls it, whoever deletes it.
    static void ForgetEverywhere(const NuvorItem* item);
    // Puts the mesh of an equipment slot's item on a (re)built actor; nothing while the equipment is
    // closed.
    void ShowEquipmentSlot(EntityObjectClass* actor, class NuvorActorInstance* model, int equipSlot);
    // EquipItem (the slot rules, a bag opening its inventory) with a client-log line for the local player when a tag is given.
    bool EquipItemLogged(int equipSlot, NuvorItem* item, const char* tag);
    bool SetInventoryNoWeight(int inven, bool flag) { return SetNoWeightFlag(inven, flag ? 1 : 0); }
    bool SetInventoryNoDrop(int inven, bool flag) { return SetNoDropFlag(inven, flag ? 1 : 0); }

    // Items queued for removal: each is taken out and deleted by the next frame's purge.
    void QueueForPurge(NuvorItem* item) { purgeQueue.push_back(item); }
    void PurgeDeletedItems();
    size_t GetPurgeQueueSize() const { return purgeQueue.size(); }

    // Every item of inventories 0-5 of the kind (attribute 0), filtered by attrA == valueA and then
    // attrB == valueB unless the attribute is -2 (attrB only with attrA). The first capacity are
    // written to out; the count of all matches is returned.
    int CollectItemsByKind(int kind, NuvorItem** out, int capacity, int attrA = -2, int valueA = 0, int attrB = -2,
                           int valueB = 0) const;
    int CollectItemsByScript(const CItemScript* script, NuvorItem** out, int capacity) const;

    // May player wear item in equipSlot; a refusal posts its text (none for the lock and bags).
    bool CheckEquipRequirements(const NuvorItem* item, const EntityObjectClass* player, int equipSlot) const;
    // The content switches and the gender rule of an item.
    bool IsItemAllowedForPlayer(const NuvorItem* item) const;
    // Report 401 about an item the caller could not find.
    static void ReportMissingItem(const char* subject, const char* text, uint32_t type, uint32_t id);

    // Request bookkeeping: the one pending item request of the local player.
    void ClearPendingRequest() { request.Clear(); }
    // The common opening of a result: the pending item (by itemId) is no longer busy.
    void ReleasePendingItem();
    bool IsRequestPending() const { return request.requestPending != 0; }
    // Ends the pending request without its result (a damaged answer): an immediate move or exchange
    // is moved back, every busy mark cleared.
    void AbandonPendingRequest();
    // An immediate move left unanswered for kMoveAnswerSeconds is moved back.
    void ExpireUnansweredMove();
    // The item a window holds for a later request (a mail's attachment): it stays busy meanwhile.
    void SetPendingItem(NuvorItem* item);
    void ClearPendingItemFlag() { heldItem.active = false; }
    // The answer to the mail item action: the pending request ends.
    void MailItemUsed();
    static constexpr double kMoveAnswerSeconds = 40.0;

    // Moves inside the inventories (content switch 24 on: confirmed mode, the answer moves).
    bool TryMoveItem(int inven, int slot, int targetInven, int targetSlot);
    bool RequestMoveItem(int inven, int slot, int targetInven, int targetSlot);
    // Equipment requests. Content switch 24 picks the mode at every call: off, the item moves at once
    // and an error answer moves it back; on, the answer moves it. Each refusal posts its own text.
    bool TryEquip(int equipSlot, int inven, int slot);
    bool TryUnEquip(int equipSlot, int inven, int slot);
    bool TryExchangeEquip(int equipSlot, int inven, int slot);
    // The double-click rule: equip, exchange or take off as the item's equipment slot requires; -1
    // for an item no slot takes.
    int ToggleEquip(NuvorItem* item);
    // A style coupon the server accepted: one of its stack goes (the last leaves its slot) and the
    // pending request and the coupon's busy mark end.
    void ConsumeCouponItem(const NuvorID2& coupon);
    // Whether the bow or crossbow in slot 5 has its ammunition: 0 ready, 1 arrows or 2 bolts missing,
    // 8 not applicable. An empty ammunition slot first gets the first fitting arrows (bolts).
    int CheckAmmunition(NuvorItem* weapon);
    // Immediate-mode answers: success keeps the move, failure moves it back.
    bool EquipItemResult(int code, uint32_t itemId, uint32_t itemType);
    bool UnEquipItemResult(bool ok);
    bool ExchangeEquipResult(bool ok);
    // Confirmed mode: check and send; the answer moves.
    bool RequestEquip(int equipSlot, int inven, int slot);
    bool RequestUnEquip(int equipSlot, int inven, int slot);
    bool RequestExchangeEquip(int equipSlot, int inven, int slot);
    bool OnEquipAnswer(int code, uint32_t itemId, int equipSlot);
    bool OnUnEquipAnswer(int code, uint32_t itemId, int targetInven, int targetSlot);
    bool OnExchangeEquipAnswer(int code, uint32_t firstItemId, int inven, int slot, uint32_t secondItemId, int equipSlot);
    // The slot moves with an item-log line for the local player when a tag is given.
    bool EquipLogged(int equipSlot, int inven, int slot, const char* tag);
    bool UnEquipLogged(int equipSlot, int inven, int slot, const char* tag);
    // Refused (text 1035) while a production runs; the slots are left as they were then.
    bool ExchangeEquipLogged(int equipSlot, int inven, int slot, const char* tag);
    // The first item of the kind whose level requirement (attribute 5) the owner meets.
    NuvorItem* FindUsableItemOfKind(int kind) const;
    // The player trade window's item offer: 0x1903 {first, second, third, fourth} as the window
    // gives them (type, id, bag, slot), refused while a request is pending (text 7000083 while the
    // send-mail window is open); the trade's add or remove answer ends it (SetTradeResult).
    bool RequestTradeItem(uint32_t first, uint32_t second, int third, int fourth);
    void SetTradeResult(int result);
    // The player trade window (35) is open.
    static bool IsTradeWindowOpen();
    // The production gauge (window 346) is up or the owner gathers or produces.
    bool IsProductionRunning() const;
    // The attack an equipment change interrupted.
    bool resumeAttack = false;
    EntityKey attackTarget;
    // ---- Using an item (ItemUseDispatcher.cpp) ----
    // The use click of an inventory cell or item icon: the refusals in their order, then the use
    // the item's category and kind name (a request, a box, a window, or the equipment toggle). True
    // when a use went ahead.
    bool UseItem(NuvorItem* item);
    // OK of the bind box (61): the item the cursor carries goes to the character window's drop,
    // else the waiting useItem is put on or taken off.
    void ConfirmBindAndEquip();
    // Collectors over inventories 0 to the last, slots in order; each returns the count appended.
    int CollectItemsOfKind(int kind, std::vector<NuvorItem*>& list) const;
    int CollectItemsOfKindAndSubtype(int kind, int subtype, std::vector<NuvorItem*>& list) const;
    // Empties the list first.
    int CollectPetItems(std::vector<NuvorItem*>& list) const;

    // ---- Special item uses and their answers (SpecialItemUses.cpp) ----
    bool TryUseStatResetItem2(NuvorItem* item);
    // Unconfirmed: the item is remembered and box 55 asks; confirmed (its OK): 0x0353 for the
    // remembered item, which is forgotten after the attempt.
    bool TryUsePingRecharge(NuvorItem* item, bool confirmed);
    void PingRechargeResult(uint32_t type, uint32_t id, int inven, int slot, int newStack, int64_t valueBefore,
                            int64_t valueAfter);
    bool TryUseStyleShopItem(NuvorItem* item);
    bool TryUseStyleShopPetItem(NuvorItem* item);
    // OK of the recipe boxes: 0x2306 for useItem (box 56), 0x1452 for recipeItem (box 62).
    bool ConfirmRecipeBox();
    bool ConfirmRecipeItemBox();
    bool TryUsePetRebirthItem(NuvorItem* item);
    void PetRebirthItemResult(int code, uint32_t type, uint32_t id, int inven, int slot);
    bool TryUsePetCombinationItem(NuvorItem* item);
    void PetCombinationResult(int code, const NuvorID2& fusionItem, const NuvorID2& petItem1, const NuvorID2& petItem2,
                              const NuvorID2& made, int inven, int slot, bool both);
    bool TryUsePetFeed(NuvorItem* item);
    // The carried item of the dungeon (kind 25) or side (kind 24) container into the bags.
    bool TryMoveFromDungeonContainer(NuvorItem* item, uint32_t dungeonId);
    bool TryMoveFromSideContainer(NuvorItem* item, int inven, int slot);
    void SkillReinforceItemResult(bool failed, uint32_t type, uint32_t id, int newStack);
    // The 0x1616 answer as it came: failed flag at 1, type at 2, id at 6.
    void SkillReturnItemResult(const uint8_t* answer, int size);
    // The first item whose remaining time lies within margin of seconds is named in the chat and
    // returned; null when none.
    NuvorItem* WarnExpiringItem(int seconds, int margin);
    NuvorItem* pingRechargeItem = nullptr;

    // ---- Special item use requests (SpecialItemRequests.cpp) ----
    // Each takes the item and says whether the use went ahead. Window items hand the item to
    // their window; confirmation items mark it and ask in a box whose answer sends or releases it;
    // request items send at once.
    bool TryOpenRecallRecharge(NuvorItem* item);
    bool TryOpenPetRevival(NuvorItem* item);
    bool TryOpenDownEnchant(NuvorItem* item);
    bool TryOpenEquipmentReinforce(NuvorItem* item);
    bool TryOpenScriptItemWindow(NuvorItem* item);
    bool OpenSpeakerEditor(NuvorItem* item);
    bool TryUseStatResetItem(NuvorItem* item);
    bool TryUseSkillResetItem(NuvorItem* item);
    bool TryUseJobChangeItem(NuvorItem* item);
    bool TryUsePkItem(NuvorItem* item);
    bool TryUsePvPItem(NuvorItem* item);
    // The kind-130 box's answer for useItem: OK sends 0x1446 after its checks (no pending request).
    bool ConfirmUseItem130(bool confirmed);
    bool TryUseCastleBinder(NuvorItem* item);
    bool TryUsePetItem(NuvorItem* item);
    bool TryUseGuildPointItem(NuvorItem* item);
    bool CheckGuildPointCooldown();
    bool TryUseMailItem(NuvorItem* item);
    bool TryUsePetFeedItem2(NuvorItem* item);
    NuvorItem* mailItem = nullptr;
    // The item-mall boxes: an item with a level range (attributes 154/155 or 156/157) asks in box
    // 81 or 82 first and sends nothing; else 0x1426 {value, type} (0x144E for TryOpenBox) once a
    // bag slot is free. The value is the calling window's own and goes out unchanged.
    bool TryOpenLevelBox(int value, NuvorItem* item);
    bool TryOpenBox(int value, NuvorItem* item);
    // The magic-box window's take (0x1411 {box id, item type}); nothing while a request is pending.
    bool RequestOpenMagicBox(uint32_t boxId, uint32_t itemType);
    // The click on a magic box in the world with a key (0x140D {box type, value}); the box type needs
    // an entity script. No pending request: the answer names the key.
    bool RequestUseBoxKey(uint32_t boxType, uint32_t value);
    // The guild-war register window's item (0x220D {value, value2, type, id, bag, slot}).
    bool TryRegisterGuildWarItem(uint32_t value, uint32_t value2, NuvorItem* item);
    // The skill window's book choice for a skill: kind 52 returns its mode (1 or 2) and kind 131
    // true (1); 0 when refused. The book waits marked on its answer.
    int SelectSkillBook(int skill, int inven, int slot);
    int SelectSkillBook131(int skill, int inven, int slot);
    // A window or box that held a use item was cancelled: the request ends and every waiting
    // item (and the window's held item while it still lies in the slots) is free again.
    void ReleaseUseItem(NuvorItem* held = nullptr);
    // False while the teleport scrolls' clock runs (text 1108 and the system voice).
    bool CanUseItemNow(const NuvorItem* item);
    // A hunting-assistant item (kind 120, subtype 21, switch 156) becomes the assistant's item and
    // opens window 336, unless another item is registered there.
    bool TryRegisterAutoBattleItem(NuvorItem* item);
    void MoveItemResult(bool ok);
    bool OnMoveItemAnswer(int code, uint32_t itemId, int targetInven, int targetSlot);
    struct ItemPart {
        uint32_t type = 0, id = 0;
        int inven = 0, slot = 0, stack = 0;
    };
    bool TrySplitItem(NuvorItem* item, int srcInven, int srcSlot, int targetInven, int targetSlot, int count);
    bool SplitItemResult(bool ok, const ItemPart& first, const ItemPart& second);
    bool TryMergeStack(NuvorItem* item, int targetInven, int targetSlot, int count);
    void MergeStackResult(bool ok, const ItemPart& source, const ItemPart& target);
    bool TryExchangeItem(int inven, int slotA, int slotB);
    bool RequestExchangeItem(int inven, int slotA, int slotB);
    void ExchangeItemResult(bool ok);
    bool OnExchangeItemAnswer(int code, int inven, uint32_t firstId, int firstSlot, uint32_t secondId, int secondSlot);
    // Exchanges two occupied slots of one inventory with an item-log line.
    bool SwapSlotsLogged(int inven, int slotA, int slotB, const char* tag);

    // Drop, erase, and the shops of non-player characters.
    bool TryDropItem(NuvorItem* item, int inven, int slot, int count);
    bool DropItemResult(bool ok, uint32_t type, uint32_t id, int inven, int slot, int stack);
    bool TryEraseItem(NuvorItem* item, int inven, int slot, int count);
    bool EraseItemResult(bool ok, uint32_t type, uint32_t id, int inven, int slot, int stack);
    bool TrySellItem(const NuvorID2& shop, NuvorItem* item, int inven, int slot, int count);
    bool SellItemResult(bool ok, int inven, int slot, int stack, int64_t money);
    bool RequestBuyItem(const NuvorID2& shop, int page, int shopSlot, uint32_t itemType, int count, bool listKindTwo);
    bool BuyItemResult(int code, const QR_ITEM& record, int64_t money);
    bool PointMallBuyResult(const QR_ITEM& record);

    // Taking an item out of another container into the bags (the inventory window's drops of what
    // the cursor carries). Each is refused while the trade window is open, a lock reason applies or
    // another request is pending; otherwise it sends its message, marks the item busy and keeps
    // the request until the answer. False when nothing went out.
    bool TryGetFromBank(const NuvorID2& banker, NuvorItem* bankItem, int bankSlot, int value);
    bool TryGetFromCostumeBank(const NuvorID2& banker, NuvorItem* bankItem, int bankSlot, int value);
    bool RequestMoveFromConsignStorage(NuvorItem* item);
    // The guild warehouse take (0x1D22): the master or a member of grade 4 and above; pages 0-8
    // cost the item's guild bank fee.
    bool TryTakeFromGuildWarehouse(uint32_t guildValue, uint32_t itemId, int page, int inven, int slot, int count);
    // The event container's entry at index (0x141B): pending is set whether or not it was queued.
    bool RequestGetEventItem(int index, uint32_t typeWord);
    // The take itself (0x1426), sent when a level box is confirmed.
    bool SendMallItemTake(int slot, uint32_t itemType);
    // The answers that bring the taken item as a record: a non-zero code is shown; else the item
    // with the record's id takes its stack, or a new one is placed where the record says.
    bool TakeItemResult(int code, const QR_ITEM& record);
    // The withdrawal answers of the bank windows: the window lets go of the recorded item and the bags
    // take it at (inven, slot). An item the window does not hold is not placed; a place the bags
    // refuse gives the item back to the window. The request ends either way.
    void GetFromBankResult(int code, int inven, int slot);
    void CostumeGetResult(int code, int inven, int slot);
    // The dungeon item's answer: the dungeon inventory holding the record's id takes the new record;
    // false when none holds it.
    // The guild warehouse's answer: the warehouse item with that id goes to the bags at (inven, slot).
    void GuildTakeResult(int code, uint32_t itemId, int inven, int slot);
    void DiscountCouponResult(int result, uint32_t couponId, int inven, int slot);
    // Items that arrive: a pick-up of the local player (pickerId its character) and a quest item;
    // a held item of the record's id takes the record's stack, else the item is made and placed.
    void PickUpItemResult(const QR_ITEM& record, uint32_t pickerId);
    // The 0x231E answer's removed booster: placed back with chat text 2006200.
    void AddReturnedItem(const QR_ITEM& record);
    // A reward item (the booster's return, a decided honor reward): placed with its sound and the
    // reward text naming it; the pending request ends. False when it could not be made or placed.
    bool PlaceRewardItem(const QR_ITEM& record, int text, const char* tag, const char* failSubject);
    // The premium-boost value of a socket target: its weapon or armour script's product grade, 0
    // for other kinds.
    static int GetPremiumBoostValue(const NuvorItem* item);
    // Asks the server for the ground item (0x1504) unless the player is restricted, items are locked
    // or a request is pending.
    void TryPickUp(uint32_t keyWord, uint32_t id);
    // The arrival line of an item gained by the local player: its name, text 1613, the item and the
    // number gained (nothing without text 3201).
    void PostArrival(const NuvorItem* item, int gained) const;
    // Bug report 33 when an answered stack leaves the held item above its maximum.
    void ReportStackOverflow(const NuvorItem* item, const QR_ITEM& record, const char* subject) const;
    // Deposits into the bank (0x1D0E) and the costume bank (0x1D30), from a shown bank window or a
    // banker's key: the item is busy and the request pending until the answer.
    bool TryDepositToBank(NuvorItem* item, const NuvorID2& key, int bankSlot, int value);
    void BankDepositResult(int code);
    bool TryDepositToCostumeBank(NuvorItem* item, const NuvorID2& key, int bankSlot, int value);
    void CostumeDepositResult(int code);
    // Bank money (0x1D10, 0x1D11): more than carried or than the bank shows posts text 2120.
    bool DepositMoneyToBank(uint64_t amount, const NuvorID2& key);
    void BankMoneyDepositResult(int code);
    bool WithdrawMoneyFromBank(uint64_t amount, const NuvorID2& key);
    // The guild warehouse (0x1D21, 0x1D23, 0x1D24); refusals are guild results.
    bool TryDepositToGuildWarehouse(uint32_t guildValue, uint32_t itemId, int page, int slot);
    // An answer into a taken warehouse slot is reported and keeps the item in the bag.
    bool GuildDepositResult(int code, uint32_t itemId, int pageCode, int slot);
    bool DepositMoneyToGuild(uint32_t guildValue, uint64_t amount);
    bool WithdrawMoneyFromGuild(uint32_t guildValue, uint64_t amount);
    NuvorItem* QuestItemResult(const QR_ITEM& record);
    // An item the server hands over (honor and battlefield rewards): made, placed where the record
    // says and weighed; null (reported under the subject) when it cannot be placed.
    NuvorItem* ReceiveItem(const QR_ITEM& record, const char* tag, const char* failSubject);

    // The account's item lock and the trade-restriction countdown (frame clock seconds).
    void SetItemLock(uint8_t value);
    void SetTradeRestrictionMinutes(int32_t minutes);
    int GetTradeRestrictionMinutesLeft();
    void EndTradeRestriction();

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
    // Category-46 items share one last-use time (frame clock seconds).
    double GetSharedLastUseTime() const { return sharedLastUseTime; }
    // Cool-down groups named by script attributes 81, 96, 97 and 98: length (ms) and last use.
    double GetGroupCooldown(int group) const;
    double GetGroupLastUseTime(int group) const;
    void StartGroupCooldown(int group, double milliseconds);
    // The cool-down notice 0x1478: a refusal shows its item error, else the kind's clock is set.
    void OnCoolDownNotice(int result, int kind, int elapsed, int milliseconds);

    // The skill windows' books (SelectSkillBook, SelectSkillBook131) are released by their answer
    // (result 0 takes the item down to the remaining count, deleted at 0) or by the window's cancel.
    NuvorItem* GetSkillReservation() const { return skillReservation; }
    void ClearSkillReservation();

    // Look-ups over inventories 0-5 in slot order; the first match.
    NuvorItem* FindItem(const NuvorID2& id) const;
    NuvorItem* FindItemByItemId(uint32_t id) const;
    // Empties the list, then appends the carried item that the pet window holds as the summoned
    // pet's; 1 when found.
    int FindActivePetItem(std::vector<NuvorItem*>& list) const;
    // The pet-out mark on every pet item carried (and the receive time when taken off).
    void MarkPetItems(bool out);
    NuvorItem* FindIdleItemByType(uint32_t type) const;
    NuvorItem* FindNthItemByType(uint32_t type, int n) const;
    // The n-th item of type over all inventories, equipment included.
    NuvorItem* GetNthItemOfType(uint32_t type, int n) const { return FindNthItemByType(type, n); }
    NuvorItem* FindItemOfKind(int kind) const;
    NuvorItem* FindOtherItemOfSameType(const NuvorItem* item) const;
    // The hunting assistant lets go of an item leaving the inventory (switch 156): its registration
    // ends and window 336 closes, or another item of the type takes its place.
    void ReleaseFromHuntingAssistant(const NuvorItem* item);
    bool HasItemOfKindWithSubtype(int kind, int value) const;
    int CountItemsByType(uint32_t type) const;
    bool FindEmptyBagSlot(int& inven, int& slot) const;
    bool HasEmptyBagSlot() const;
    int CountEmptyBagSlots() const;

    // 0 below the weight limit L, 1 below 2L, 2 below 3L, 3 from 3L on.
    int GetWeightLevel() const;
    // The animation set's weapon class of the main-hand (or dual-wielded second-hand) weapon.
    int GetWeaponClass() const;
    // False for no item or an item lock; a kind-1 item goes to slot 6 only for a dual-wielding player.
    bool CheckOffHandRule(const NuvorItem* item, const EntityObjectClass* owner, int equipSlot) const;

    void SetOwner(EntityObjectClass* owner) { m_owner = owner; }
    EntityObjectClass* GetOwner() const { return m_owner; }
    // The owner's look after an equipment move: the meshes of the slot and the weapon stance.
    void ShowLook(NuvorItem* shown, NuvorItem* removed, int equipSlot);
    // What the hands show once an equipment slot emptied: the elemental buff's row, the attack set.
    void RefreshHandLooks();

    static constexpr int kCoolDownKindCount = 15;
    static const int kCoolDownKinds[kCoolDownKindCount];

    PendingItemRequest request;
    struct HeldItem {
        bool active = false;
        NuvorItem* item = nullptr;
        int inven = -1, slot = -1;
        uint32_t itemId = 0;
    } heldItem;
    NuvorItem* storedItem1 = nullptr;
    NuvorItem* storedItem2 = nullptr;
    double lastTeleportScrollTime = 0.0;
    double coolDownStart[kCoolDownKindCount] = {};
    double coolDownTime[kCoolDownKindCount] = {};
    int shownBagInven = 1;
    // The bag an equip step asks the inventory window to show; the window selects it on the notice.
    int wantedBagInven = 1;
    void ShowBag(int inven);
    double sharedLastUseTime = 0.0;
    int bankSlotCount = 54;  // the bank's slots; extension items add to it
    std::map<int, std::pair<double, double>> groupCooldowns;  // group -> (length ms, last use)
    int interactionState = 0;
    uint8_t itemLock = 0;
    uint8_t itemLockShown = 0;
    float restrictionStart = 0.0f;
    float restrictionSeconds = 0.0f;
    // The owner's carrying limit: the weight word of its character status record; 0 until known
    // (and for an owner without one).
    int GetWeightLimit() const;

    // The mount item of the owner's mount: an item of the mount's type made for the purpose, apart
    // from the inventories; its use state is the mount state. Null without a mount.
    NuvorItem* GetRidingItem() const;
    uint32_t RidingItemType() const;
    uint32_t RidingState() const;
    // Replaces the mount item by a new one of itemType (none for 0 or an unknown type).
    void SetRidingItem(uint32_t itemType);
    // The owner died: a mount in use is put away (its actor removed, the source item idle again).
    bool ClearRidingItem();
    uint8_t ridingRequestPending = 0;  // a riding request waits for the server
    bool IsNotRiding() const { return RidingState() == 0; }
    bool IsRiding() const { return RidingState() == 2; }
    bool IsRidingRequestPending() const { return ridingRequestPending != 0; }
    // Kept only for the local player's manager.
    void SetRidingSourceId(const NuvorID2& id);
    const NuvorID2& GetRidingSourceId() const { return ridingSourceId; }
    // The riding item's script flags: "Dungeon" (may ride on special tiles) and "SafeZone".
    bool RidingItemIgnoresZoneRule() const;
    bool RidingItemSafeZoneFlag() const;
    // Asks the server to dismount the mount in use (0x1815, mount flag 0). False when not riding or
    // the riding item is in no inventory; true otherwise, also when the message was not queued.
    bool RequestDismount();
    // The local player's movement: while riding with no riding request pending, a dismount is asked
    // for on ground the mount may not tread (restrictedGround: terrain bit 1, unless "SafeZone") and
    // on special tiles (unless "Dungeon").
    void DismountWhereForbidden(bool restrictedGround, float x, float z);
    // The 0x1815 answer after the pending flags were cleared; false when not handled.
    bool RidingAnswer(int code, int state);
    // The use of a mount item by the local player: the refusals, then the 0x1815 request (mount flag
    // 1 when no mount is out). CanRide holds the place and state checks and prints its own refusal.
    void TryRide(NuvorItem* item);
    // The refusal every item request shares: the player trade window is open (prints text 20).
    static bool TradeWindowBlocks();
    bool CanRide(const NuvorItem* item) const;
    // The inventory item the local player's mount came from (the null id when none).
    NuvorID2 ridingSourceId;
    // Set by the inventory when no bag has room: nothing but money can be picked up.
    bool bagsFull = false;
    bool IsFull() const { return bagsFull; }

    int totalWeight = 0;
    int mainWeight = 0;

    // ---- Consumables and scrolls (ConsumableUse.cpp) ----
    // Cool-down checks: true when the item may be used; a refusal posts its text (type 12).
    bool CheckCooldown1105(const NuvorItem* item);
    bool CheckCooldown1900000(const NuvorItem* item);
    bool CheckPotionCooldown(const NuvorItem* item);
    bool CheckTimedCooldown(const NuvorItem* item);
    bool CheckTeleportCooldown(const NuvorItem* item);
    // The use requests: the refusals in order, then one message; true when it went out (the
    // pending request and itemId are recorded only then).
    bool TryUsePotion(NuvorItem* item);
    bool TryUseScroll(NuvorItem* item);
    bool TryUsePartyScroll(NuvorItem* item);
    bool TryUseExpItem(NuvorItem* item);
    bool TryUseFireCracker(NuvorItem* item);
    bool TryUseAutoItem(NuvorItem* item);
    // The potion answer (0x1413) for the local player; hp/mp gained only print their lines.
    struct PotionAnswer {
        int32_t value = 0, hp = 0, maxHp = 0, hpGained = 0, mp = 0, maxMp = 0, mpGained = 0;
        int inven = 0, slot = 0;
        uint32_t type = 0, id = 0;
        bool useStack = true;
        int stack = 0;
    };
    void PotionResult(EntityObjectClass* entity, const PotionAnswer& answer);
    // 0x1408: another player in view drank a potion.
    void OtherPotionUsed(EntityObjectClass* entity, int32_t value, int32_t hp, int32_t maxHp, int32_t mp,
                         int32_t maxMp, int kind);
    void TeleportScrollResult(uint32_t type, uint32_t id, int inven, int slot, bool useStack, int stack);
    void TicketResult(uint32_t type, uint32_t id, int inven, int slot, int stack);
    void PartyScrollResult(uint32_t type, uint32_t id, int inven, int slot, bool useStack, int stack);
    void AutoScrollResult(uint32_t type, uint32_t id, int inven, int slot, bool useStack, int stack);
    void RegionTeleportResult(int code, uint32_t type, uint32_t id, int inven, int slot);
    void ExpItemResult(uint32_t type, uint32_t id, int inven, int slot, double duration, double start);
    void FireCrackerResult(uint32_t type, uint32_t id, int inven, int slot, int stack);
    // The answer to a use request that failed: the pending request ends and the code is shown.
    void ConsumableUseRefused(int code);
    // The pending record of a use request: the item, its id and its place.
    static PendingItemRequest UseRequestOf(NuvorItem* item);

    // ---- Skill scroll items (SkillScrollItems.cpp) ----
    bool TryUseBuffSkillItem(NuvorItem* item);
    bool CanUseSkillScroll(const NuvorItem* item);
    void UseBuffSkillItemResult(NuvorItem* item);
    // Frame-clock start (s) and length (ms) of a skill's cool-down started by a skill scroll; 0 when none.
    double GetSkillCooldownStart(int skill) const;
    double GetSkillCooldownLength(int skill) const;
    std::map<int, double> skillCooldownStart;
    std::map<int, double> skillCooldownLength;

    // ---- Special item use answers (ItemUseResults.cpp) ----
    // A result's stack step: the answered stack is kept (with a log line when keptTag is given),
    // 0 deletes the item.
    void SetStackOrDelete(NuvorItem* item, int stack, const char* keptTag, const char* deletedTag);
    // The key that opened a magic box: one off its stack, or deleted; false when it is gone.
    bool BoxKeyUsed(uint32_t itemId);
    // A taken box entry arrives: made, placed, its pick-up sound played, the box window's entry removed.
    bool MagicBoxResult(int code, const QR_ITEM& record);
    // Every entry taken: unknown ids are made and placed, held stackable items take the answered
    // count; the count of items placed.
    int MagicBoxTakeAllResult(const std::vector<QR_ITEM>& records);
    bool DeedItemResult(int code, uint32_t type, uint32_t id, int inven, int slot, int stack);
    bool UseStatPointResetItemResult(int code, uint32_t type, uint32_t id, int inven, int slot, int stack,
                                     int points);
    // The removal results: the item is taken out and deleted on code 0, the pending request ends
    // (also for a lost item; the skill point reset reports that one).
    enum class UseRemoval { kSkillPointReset, kExpRecovery, kReleaseMurderer, kPkRecallRecharge, kPetRebirth, kMallEnchant };
    // A stack left above 0 (the skill point reset's answer carries one) is kept instead.
    bool RemovalResult(UseRemoval which, int code, uint32_t type, uint32_t id, int inven, int slot, int stackLeft = 0);
    bool SkillPointResetResult(int code, uint32_t type, uint32_t id, int inven, int slot, int points, int stackLeft = 0);
    bool ExpRecoveryResult(int code, uint32_t type, uint32_t id, int inven, int slot);
    bool ReleaseMurdererResult(int code, uint32_t type, uint32_t id, int inven, int slot);
    bool PkRecallRechargeResult(int code, uint32_t type, uint32_t id, int inven, int slot);
    bool PetRebirthResult(int code, uint32_t type, uint32_t id, int inven, int slot);
    bool MallEnchantResult(int code, uint32_t type, uint32_t id, int inven, int slot);
    // A luck bag the luck-bag windows sold: one off its stack, or the item goes.
    bool LuckBagSoldResult(NuvorItem* item);
    // The dungeon ticket answer (0x2528) for a kind-216 ticket and for the kind-217 restriction
    // item (also its list answer 0x252A with nothing to remove): the record's stack is kept, 0
    // deletes the item.
    bool PetFeedResult(int code, const ItemPart& record);
    bool PetFeedItem2Result(int code, const ItemPart& record);
    // The recipe box's answer (0x2306): the production effect plays and the recipe goes.
    void RecipeLearnedResult();
    bool GuildWarRegisterResult(const QR_ITEM& record);
    // The booster a reinforcement used (its record's id) is taken out and deleted.
    bool EnchantStoneUsed(const QR_ITEM& record);
    // Option 60 of the pet item = low + (value & 0xFFFFFF) * 256, text 5600.
    bool ItemPetOptionResult(uint32_t type, uint32_t id, int inven, int slot, uint32_t value, int low);
    // The player's use answers 1-4 and 20 with their texts and voices; 3305 for any other.
    static void ShowUseResult(int code);
    // The text of a use answer and its system voice (null for none).
    static int UseResultText(int code, const char** voice);
    bool JobChangeItemResult(int code, uint32_t type, uint32_t id, int newStack);
    bool GuildPointItemResult(int code, uint32_t type, uint32_t id, int inven, int slot, int stack);
    // The cron exchange: the gained money is posted, the item at (inven, slot) takes the new stack
    // and the money becomes the answered value.
    bool ExchangeMoneyResult(bool ok, int inven, int slot, int newStack, int64_t money);
    // The recipe item of box 62 used: stack left above 0 sets it, 0 removes the item; the
    // request ends and recipeItem is forgotten.
    bool RecipeUsedResult(int stack);
    // The 0x1452 answer: the used item (the box's recipe item, else the answered one) loses one
    // piece through RecipeUsedResult and the new item is placed.
    bool BreakSealResult(uint32_t usedItemId, const QR_ITEM& record);
    // The kind-130 item's answer: its cool-down starts and its boxes (kind 24) close.
    void TimedItemUseResult(int code);

    // ---- Fishing items (FishingItemUse.cpp) ----
    // The bait goes to the fishing window (opened for it), with the first idle rod of the bags.
    bool TryUseFishingBait(NuvorItem* item);
    static constexpr int kFishingRodKind = 76;
    void TakeFishingRod(class CFishManager& fishing);
    bool TryUseFishingItem(NuvorItem* item);
    // The fishing item answers (0x1479, 0x0314): a refusal is shown while fishing; success starts
    // the idle roulette window with the record.
    void FishingItemResult(int code, const QR_ITEM& record);
    // ---- Confirmed uses and the ends of item uses (NuvorItemSlotPending.cpp) ----
    // The items a confirmation box waits on: the first (request.useItem) and a second one.
    NuvorItem* pendingExtraItem2 = nullptr;
    // Remembers the item a confirmation box is about to use; it stays in use until the answer.
    void SetPendingExtraItem(NuvorItem* item, NuvorItem* second = nullptr);
    // Busy cleared, the waiting items' in-use marks cleared; the first waiting item is returned.
    NuvorItem* ReleasePendingFlags();
    // Sends the waiting item's reference (10 bytes) once it still lies in the bags, no lock applies
    // and no request is pending; the request is pending (and the item busy) only once queued.
    bool SendPendingItemRef(uint32_t opcode, NuvorItem* item);

    // ---- Takes from the storages and the arrivals they answer with (NuvorItemSlotTakes.cpp) ----
    // The consignment storage's answer: the carried storage item is let go; a success raises the
    // stack of the item at the record's place or places a new one; a refusal goes to window 43.
    bool OnMoveFromConsignStorageResult(const QR_ITEM& record, int code);
    // The container answers: a code is shown; else the held item of the record's id takes the
    // record's stack, or the item is made and placed. The request ends and the weight follows.
    bool GetEventItemResult(int code, const QR_ITEM& record);
    bool GetMallItemResult(int code, const QR_ITEM& record);
    bool GetExchangeMallItemResult(int code, const QR_ITEM& record);
    bool GetVirtualItemResult(int code, const QR_ITEM& record);
    bool ArrivedRecordResult(int code, const QR_ITEM& record, const char* stackTag, const char* newTag);
    // An area-occupation war item (0x2213), no request of ours: the held item of the record's id
    // takes its stack and sounds, or the item is made and placed; the weight follows.
    NuvorItem* ApplyWarItemRecord(const QR_ITEM& record);
    // The remote bank item (kind 158): the bank opens anywhere but where the ground forbids it.
    void TryUseRemoteBankItem(NuvorItem* item);
    void RemoteBankItemResult(int inven, int slot, int stack, bool failed);
    bool remoteBankUsed = false;
    // The fishing roulette item (kind 263) and the items the fishing game hands over.
    bool TryUseFishingRouletteItem(NuvorItem* item);
    bool SendFishingUseRequest(NuvorItem* item, uint32_t opcode, bool needsFishing);
    // The catch of the fishing game: the bait in the water loses one, the catch is placed.
    void FishingCatchResult(const QR_ITEM& record);
    // The roulette's prize: the used fishing item loses one, the prize raises a held stack or is placed.
    void ExchangeFishingItemResult(const QR_ITEM& record);

private:
    std::unique_ptr<NuvorItem> ridingItem;
    bool RefuseWhileBusyOrLocked();
    // The refusals every take from another container shares (trade window, pending, lock).
    bool RefuseContainerTake();
    bool SendTake(uint32_t opcode, const void* block, NuvorItem* item, int srcSlot, int extra);
    void OpenBuiltInInventories();
    // Sends the request; only when it went out is record stored as the pending request and are the
    // items marked busy.
    bool SendAndRecord(uint32_t opcode, const void* block, PendingItemRequest record, NuvorItem* markA,
                       NuvorItem* markB = nullptr);
    bool SendDropOrErase(uint32_t opcode, NuvorItem* item, int inven, int slot, int count);
    void ReportDuplicate(int inven, int slot, const NuvorItem* held, const NuvorItem* item, const char* tag);
    void ReleaseItemById(uint32_t id);
    bool SendItemDeposit(uint32_t opcode, NuvorItem* item, const NuvorID2& key, int bankSlot, int value);
    static void Post2120();
    // Where the item object lies in the slots; false when in none.
    bool Locate(const NuvorItem* item, int& inven, int& slot) const;
    // Makes an item of an arrival record and places it; null (reported under failSubject) when it
    // cannot be made or placed.
    NuvorItem* PlaceArrivedItem(const QR_ITEM& record, const char* tag, const char* failSubject);
    bool PlaceWithdrawnItem(class BankItemTable* table, int inven, int slot);
    void UnmarkBankItem(class BankItemTable* table);
    void EmptyOperationResultWindow(const NuvorItem* item);
    template <typename Match>
    NuvorItem* FindFirst(int firstInven, Match match) const;

    // Equipment request steps: the look of the owner with (or without) the elemental weapon
    // effect, the attack stopped by a change and resumed by its answer, the kind-96 reset.
    void ApplyEquipLook(NuvorItem* shown, NuvorItem* removed, int equipSlot, bool elemental);
    void InterruptAttack();
    void ResumeAttack();
    void ResetBasicAction();
    bool SendEquipRequest(uint32_t opcode, const uint8_t* block);
    void RecordEquipRequest(uint32_t opcode, const PendingItemRequest& record);
    static bool EquipRefusedByTradeOrLock(NuvorItemSlotManager& slots);
    // The swap of ExchangeEquipLogged without its production refusal (answers must follow the server).
    bool SwapEquipAndLog(int equipSlot, int inven, int slot, const char* tag);
    EntityObjectClass* m_owner = nullptr;
    std::deque<NuvorItem*> purgeQueue;
    NuvorItem* skillReservation = nullptr;
    NuvorItem* SkillBookAt(int inven, int slot);
    bool ReserveSkillBook(NuvorItem* item, int inven, int slot);
};
