#pragma once
// The item-pet message group: the local player's pet (summon, information, dismissal, death,
// feeding, growth, activity, carrier, healer, revival, rebirth and combination answers), the
// notices about other players' pets, and the looting pets' walk and pick-up messages.
#include "Network/Disposer.h"
#include "Network/EntityAppearMessages.h"

#include <cstdint>
#include <vector>

class NuvorItem;
class CPlayer;

constexpr uint32_t kItemPetInfoOpcode = 0x0101;
constexpr int32_t kItemPetInfoAnswerSize = 38;
constexpr uint32_t kItemPetSummonOpcode = 0x0102;
constexpr uint32_t kItemPetDismissOpcode = 0x0103;
constexpr uint32_t kItemPetFeedOpcode = 0x0104;
constexpr uint32_t kItemPetInfoChangedOpcode = 0x0105;
constexpr uint32_t kItemPetDeadOpcode = 0x0106;
constexpr uint32_t kItemPetCarrierReadyOpcode = 0x0107;
constexpr uint32_t kItemPetCarrierMoveOpcode = 0x0108;
constexpr uint32_t kItemPetCarrierEndOpcode = 0x0109;
constexpr uint32_t kItemPetCarrierCancelOpcode = 0x010A;
constexpr uint32_t kItemPetRefreshOpcode = 0x010B;
constexpr uint32_t kItemPetOtherSummonOpcode = 0x010C;
constexpr uint32_t kItemPetOtherDismissOpcode = 0x010D;
constexpr uint32_t kItemPetOtherGrowOpcode = 0x010E;
constexpr uint32_t kItemPetOtherDeadOpcode = 0x010F;
constexpr uint32_t kItemPetGrowOpcode = 0x0110;
constexpr uint32_t kItemPetEmoteOpcode = 0x0111;
constexpr uint32_t kItemPetActivityOpcode = 0x0112;
constexpr uint32_t kItemPetHungryOpcode = 0x0113;
constexpr uint32_t kItemPetOtherActivityOpcode = 0x0114;
constexpr uint32_t kItemPetReviveOpcode = 0x0115;
// 15 bytes: an entity's kind word and id and 7 bytes; the client has nothing to do with it.
constexpr uint32_t kItemPetNotice17Opcode = 0x0117;
constexpr int32_t kItemPetNotice17Size = 15;
constexpr uint32_t kItemPetMoveOpcode = 0x0118;
constexpr uint32_t kItemPetMoveNoticeOpcode = 0x0119;
constexpr uint32_t kItemPetPickupOpcode = 0x011A;
constexpr uint32_t kItemPetLootFilterOpcode = 0x011B;
constexpr uint32_t kItemPetPickedItemOpcode = 0x011C;
constexpr uint32_t kItemPetOtherSummonStyledOpcode = 0x011D;
constexpr uint32_t kItemPetReviveByItemOpcode = 0x011E;
constexpr uint32_t kItemPetHealOpcode = 0x0120;
constexpr uint32_t kItemPetOtherHealOpcode = 0x0121;
constexpr uint32_t kItemPetAutoHealOpcode = 0x0122;
constexpr uint32_t kItemPetOtherHealEffectOpcode = 0x0123;
constexpr uint32_t kItemPetRebirthCountOpcode = 0x0124;
constexpr uint32_t kItemPetCombinationOpcode = 0x0125;

void RegisterItemPetProtocols(CDisposer& core);

// The local player's summoned pet item when exactly one is found (the pet window's current item).
NuvorItem* FindActivePetItem(const CPlayer* player);

// Requests; each does nothing (false) without a local player or when its condition fails.
bool RequestItemPetInfo();
// The dismissal: sent by the pet windows, the inventory, the dead state and the dungeons.
bool RequestItemPetDismiss();
// The feed request: the food's own reference (the pet windows check the pet first).
bool RequestItemPetFeed(const NuvorItem& food);
bool RequestPetCarrierReady();
bool RequestPetCarrierMove();
bool RequestPetCarrierCancel();
bool RequestPetHeal();
bool RequestPetAutoHeal();
bool RequestPetRevival(const uint8_t reference[10]);
bool RequestPetRevivalByItem(const uint8_t block[20]);
bool RequestPetRebirthCount(const uint8_t block[20]);
bool RequestPetCombination(const uint8_t block[34]);
// Looting pets: the walk (0x6001E to an item, 0x6001F back), the pick-up and the filter.
bool ReportPetMove(uint32_t state, const float petPosition[3], const float destination[3]);
bool RequestPetPickup(uint32_t typeWord, uint32_t id);
bool RequestLootFilter(uint16_t mask);

int UnFlat_ITEMPET_Info(CProtocolData* packet);
int UnFlat_ITEMPET_Summon(CProtocolData* packet);
int UnFlat_ITEMPET_Dismiss(CProtocolData* packet);
int UnFlat_ITEMPET_Feed(CProtocolData* packet);
int UnFlat_ITEMPET_InfoChanged(CProtocolData* packet);
int UnFlat_ITEMPET_PetDead(CProtocolData* packet);
int UnFlat_ITEMPET_CarrierReady(CProtocolData* packet);
int UnFlat_ITEMPET_CarrierMove(CProtocolData* packet);
int UnFlat_ITEMPET_CarrierEnd(CProtocolData* packet);
int UnFlat_ITEMPET_CarrierCancel(CProtocolData* packet);
int UnFlat_ITEMPET_Refresh(CProtocolData* packet);
int UnFlat_ITEMPET_Grow(CProtocolData* packet);
int UnFlat_ITEMPET_Emote(CProtocolData* packet);
int UnFlat_ITEMPET_Activity(CProtocolData* packet);
int UnFlat_ITEMPET_Hungry(CProtocolData* packet);
int UnFlat_ITEMPET_Revive(CProtocolData* packet);
int UnFlat_ITEMPET_ReviveByItem(CProtocolData* packet);
int UnFlat_ITEMPET_Heal(CProtocolData* packet);
int UnFlat_ITEMPET_OtherHeal(CProtocolData* packet);
int UnFlat_ITEMPET_AutoHeal(CProtocolData* packet);
int UnFlat_ITEMPET_OtherHealEffect(CProtocolData* packet);
int UnFlat_ITEMPET_RebirthCount(CProtocolData* packet);
int UnFlat_ITEMPET_Combination(CProtocolData* packet);
int UnFlat_ITEMPET_MoveNotice(CProtocolData* packet);
int UnFlat_ITEMPET_Pickup(CProtocolData* packet);
int UnFlat_ITEMPET_LootFilter(CProtocolData* packet);
int UnFlat_ITEMPET_PickedItem(CProtocolData* packet);

int Unflat_SummonItemPet(CProtocolData* packet);
int UnFlat_ITEMPET_OtherSummon(CProtocolData* packet);
int UnFlat_ITEMPET_OtherSummonStyled(CProtocolData* packet);
int UnFlat_ITEMPET_OtherDismiss(CProtocolData* packet);
int UnFlat_ITEMPET_OtherDead(CProtocolData* packet);
int UnFlat_ITEMPET_OtherGrow(CProtocolData* packet);
int UnFlat_ITEMPET_OtherActivity(CProtocolData* packet);

// people: what the pet answers tell the loot options (279: the pet's stage rose, its options are
// read again) and the rebirth count-up (376: the slot manager took its item, the window lets it go).
namespace itempet {
enum Change : int { kPetStageRaised = 260, kRebirthItemTaken };
}  // namespace itempet

// wallmodel: the pet item of the summoned pet, kept while the pet window (50) stands: set when the
// summon request leaves, cleared by a refused summon, a dismissal or the pet's death.
namespace itempet {
// What the pet answers tell the pet window (50) and the fusion window (393).
enum PetChange : int {
    kPetSummoned = 540,    // the summoned pet's kind window is made ready and shown (number, item)
    kPetSummonedResting,   // summoned inactive: the hunger alarms start afresh (number)
    kPetRemoved,           // put away or dead: its kind window and the mini status let it go (number)
    kPetInfoAnswered,      // the information answer (number, info)
    kPetFed,               // the food answer (number, the answer's bytes)
    kPetGrown,             // the mini status's level (kept value)
    kPetEmoted,            // the hunger alarms start again (number)
    kPetRebirthCounted,    // the kind window's rebirth count (number, info.rebirthCount)
    kPetCombinationAnswered,  // the fusion answer (combination)
};
// The questions the pet answers ask the pet window.
enum PetQuestion : int {
    kAskPetAutoUse = 540,  // the local healer pet's kind window: 0 none, 1 automatic use off, 2 on
};
constexpr int kPetCombinationAnswerSize = 15;
struct PetBoard {
    NuvorItem* summonedItem = nullptr;
    int number = 0;  // the pet number the last change names
    struct Info {
        int level = 0;
        int32_t lifeTime = 0, feedExp = 0, cooldown = 0, hungerTime = 0;
        int rebirthCount = 0;
    } info;
    uint32_t foodWords[2] = {};  // the food answer's first two words
    std::vector<uint8_t> food;   // and its bytes
    struct Combination {
        uint8_t bytes[kPetCombinationAnswerSize] = {};
        int result = 0;
        bool success = false;
        NuvorID2 newPet;
        uint16_t place = 0;  // inventory in the low byte, slot in the high byte
    } combination;
};
PetBoard& GetPetBoard();
// The summoned pet's item; null without the pet window.
NuvorItem* SummonedPetItem();
}  // namespace itempet
