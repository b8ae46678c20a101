// The riding requests of the item slot manager: the dismount request 0x1815 and its answer.
#include "item/NuvorItemSlotManager.h"

#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/NetCommandManager.h"
#include "EntityObject/TargetSelect.h"
#include "Network/Disposer.h"
#include "Network/NuvorID.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/RidingRequest.h"
#include "app/state/ContentsManager.h"
#include "tables/ExpTable.h"
#include "tables/RegionMgr.h"

#include <cstring>

namespace {

constexpr int kDismountQueuedText = 1400016;
constexpr int kGatheringText = 6530;

// Null comes back for a missing item, an item without a script and a script of another class
// alike, so callers test only the result.
const CRidingScript* RidingScriptOf(const NuvorItem* item) {
    return item ? dynamic_cast<const CRidingScript*>(item->GetScript()) : nullptr;
}

// A mount every race may ride: the race mask's low 16 bits above 65279.
bool IsAnyRaceRidingItem(const NuvorItem* item) {
    // Only the low word counts: 65279 is 0xFEFF, so masks from 0xFF00 to 0xFFFF pass, and 0x1FF00
    // passes too because its upper bits are cut off first.
    const CRidingScript* script = RidingScriptOf(item);
    return script && (uint32_t(script->playerRace) & 0xFFFFu) > 65279u;
}

// The tile a position stands on: the truncated coordinate over 2^18.
int TileOf(float coordinate) { return int(coordinate * (1.0f / 262144.0f)); }

// Returns false in every case, so a check can post its text and fail in one statement; TryRide
// uses it for the message alone.
bool Refuse(int text) {
    NuvorItemManager::PostLine(NuvorItemManager::Text(text), 12);
    return false;
}

// Builds the 0x1815 request for item at the player's position; the server checks it where it last
// heard of the player, so a move not yet reported goes first. True when it was queued.
bool SendRidingRequest(const NuvorItem* item, uint8_t mountFlag) {
    // The item must not be null here; callers check it first.
    RidingRequest block;
    block.itemType = item->GetId().type;
    block.itemId = item->GetId().id;
    block.inven = uint8_t(item->inven);
    block.slot = uint8_t(item->slot);
    if (CPlayer* player = g_pPlayerEntity) {
        block.x = player->position.x;
        block.y = player->position.y;
        block.z = player->position.z;
        if (Vector3Differs(player->position, player->serverPosition)) {
            player->SetMoveTarget(player->position.x, player->position.y, player->position.z, 0, 1);
            player->SendPositionUpdate();
        }
    }
    block.mountFlag = mountFlag;
    uint8_t bytes[kRidingRequestSize];
    block.Write(bytes);
    CDisposer* core = CDisposer::GetInstance();
    // A result of 0 from SendProtocol counts as queued. Callers set their pending flags only on
    // true, so a request that did not go out leaves no wait for an answer.
    return core && core->SendProtocol(kRidingOpcode, bytes, NuvorID2()) == 0;
}

}  // namespace

// Fills 23 bytes without padding: type at 0, id at 4, two single bytes at 8 and 9, three floats
// from 10 and the flag at 22. The floats sit at unaligned offsets, so the block is written byte by
// byte instead of copied as a struct.
void RidingRequest::Write(uint8_t out[kRidingRequestSize]) const {
    // Lowest byte first, whatever the machine's own order: 0x12345678 is written as 78 56 34 12.
    auto u32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
    };
    // Copies the float's bit pattern; a plain conversion would send the rounded number instead.
    // 1.0 becomes 0x3F800000, written as 00 00 80 3F.
    auto f32 = [&](int at, float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(at, bits);
    };
    u32(0, itemType);
    u32(4, itemId);
    out[8] = inven;
    out[9] = slot;
    f32(10, x);
    f32(14, y);
    f32(18, z);
    out[22] = mountFlag;
}

// The item stays owned by the slot manager. The lock covers only the reading of the pointer, which
// is good until SetRidingItem or ClearRidingItem replaces the mount.
NuvorItem* NuvorItemSlotManager::GetRidingItem() const {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    return ridingItem.get();
}

uint32_t NuvorItemSlotManager::RidingItemType() const {
    const NuvorItem* item = GetRidingItem();
    return item ? item->GetId().type : 0;
}

// 0 means either no mount or a mount whose use state is 0; a caller that must tell them apart also
// asks GetRidingItem.
uint32_t NuvorItemSlotManager::RidingState() const {
    const NuvorItem* item = GetRidingItem();
    return item ? item->GetUseState() : 0;
}

// The mount is a separate item built from the type with 1 as its id, not the item in the bag;
// ridingSourceId is what leads back to that one. Type 0 just removes the mount.
void NuvorItemSlotManager::SetRidingItem(uint32_t itemType) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    ridingItem.reset();
    if (itemType == 0) return;
    // An unknown type leaves no mount item (the item manager reports it).
    if (NuvorItemManager* items = NuvorItemManager::GetInstance())
        ridingItem.reset(items->CreateItemFromID2(NuvorID2(itemType, 1)));
}

// A mount whose use state is still 0 is left in place, and the result is true on both paths. The
// bag item is looked up before its id is wiped, and the vehicle is taken off the owner before the
// mount it refers to is destroyed.
bool NuvorItemSlotManager::ClearRidingItem() {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    if (!ridingItem || ridingItem->GetUseState() == 0) return true;
    auto* owner = dynamic_cast<CPlayer*>(GetOwner());
    if (owner && owner == g_pPlayerEntity) {
        if (NuvorItem* source = FindItem(ridingSourceId)) source->SetUseState(0);
        ridingSourceId = NuvorID2();
    }
    if (owner) owner->RemoveVehicle(ridingItem.get());
    ridingItem.reset();
    return true;
}

// Ignored for other players' slot managers.
void NuvorItemSlotManager::SetRidingSourceId(const NuvorID2& id) {
    CPlayer* owner = dynamic_cast<CPlayer*>(GetOwner());
    if (owner && owner == g_pPlayerEntity) ridingSourceId = id;
}

bool NuvorItemSlotManager::RidingItemIgnoresZoneRule() const {
    const CRidingScript* script = RidingScriptOf(GetRidingItem());
    return script && script->dungeon != 0;
}

bool NuvorItemSlotManager::RidingItemSafeZoneFlag() const {
    const CRidingScript* script = RidingScriptOf(GetRidingItem());
    return script && script->safeZone != 0;
}

// True says that a mount and its bag item were found, not that the request was queued;
// ridingRequestPending tells that.
bool NuvorItemSlotManager::RequestDismount() {
    if (!IsRiding()) return false;
    NuvorItem* item = FindItem(ridingSourceId);
    if (!item) return false;
    if (SendRidingRequest(item, 0)) {
        NuvorItemManager::PostLine(NuvorItemManager::Text(kDismountQueuedText), 12);
        ridingRequestPending = 1;
        request.itemId = item->GetId().id;
    }
    return true;
}

// The first failing check decides which text the player sees, so reordering them changes the
// messages. The checks before the terrain test fail silently.
bool NuvorItemSlotManager::CanRide(const NuvorItem* item) const {
    CContentsManager* contents = CContentsManager::GetInstance();
    if (!item || !contents || !contents->IsContentEnabled(10)) return false;
    CPlayer* player = g_pPlayerEntity;
    if (!player) return false;
    const Vector3& p = player->position;
    const CRidingScript* script = RidingScriptOf(item);
    // An item without a riding script gets no exemption and goes through the terrain test.
    if (!(script && script->safeZone)) {
        NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
        if (terrain && terrain->GetAttribute(1, p.x, p.y, p.z))
            return Refuse(IsAnyRaceRidingItem(item) ? 140039 : 1400015);
    }
    CRegionMgr* regions = CRegionMgr::GetInstance();
    const bool warArea = regions && regions->IsInOccupationWarArea(p.x, p.z);
    // Either an occupation war area or a nonzero dungeon value in the script lifts the
    // special-tile ban.
    if (!warArea && !(script && script->dungeon) && CRegionMgr::IsSpecialTile(TileOf(p.x), TileOf(p.z)))
        return Refuse(1400015);
    CNetCommandManager* commands = CNetCommandManager::GetInstance();
    if (commands && commands->CountCommands(player) != 0) return Refuse(1400016);
    const CSkillSlotManager& skills = player->GetSkillSlots();
    const TargetSelectClass* target = player->GetTargetSelect();
    const uint32_t state = player->GetState();
    const bool busyState = state == 0x20001 || state == 0x20004 || state == 0x50003 || state == 0x50006 || state == 0x60009;
    if (skills.pendingRequest || player->IsActionLockState() || !skills.useQueue.empty() ||
        (target && target->GetAttackMode() == TargetSelectClass::kModeServerAttack) || busyState)
        return Refuse(1400010);
    if (player->IsDeadState()) return Refuse(1400011);
    if (player->IsInStateGroup0D()) return Refuse(1400019);
    // State 0 falls through to success. In state 2 another item than the source is refused with
    // 1400021, and any other state with 1400012.
    if (const uint32_t state = RidingState(); state != 0) {
        // The same mount used again while riding asks to get off.
        if (state == 2) return ridingSourceId == item->GetId() ? true : Refuse(1400021);
        return Refuse(1400012);
    }
    return true;
}

void NuvorItemSlotManager::TryRide(NuvorItem* item) {
    if (TradeWindowBlocks()) return;
    if (const int reason = GetItemLockReason()) {
        NuvorItemManager::ShowError(reason);
        return;
    }
    CPlayer* player = g_pPlayerEntity;
    if (!player) return;
    // No mount while a gathering runs (its phase 3).
    if (player->gatheringPhase == 3) {
        Refuse(kGatheringText);
        return;
    }
    CSkillSlotManager& skills = player->GetSkillSlots();
    if (skills.IsAffected(16406)) {
        Refuse(3607);
        return;
    }
    if (skills.IsAffected(2067)) {
        Refuse(2705);
        return;
    }
    // A request still waiting for its answer, or a missing item, ends the attempt without a
    // message.
    if (request.requestPending || !item) return;
    const CharacterStatusRecord* status = player->GetStatus();
    // The row is found by the sum of both levels, but its equipLevel is added to the base level
    // alone. With level 100, conqueror level 5 and equipLevel 3 in row 105, an item needing 103
    // passes and one needing 104 is refused.
    const CExpLevelInfo* levelRow =
        g_pExpTable && status ? g_pExpTable->FindLevel(status->level + status->conquerorLevel) : nullptr;
    if (!levelRow) return;
    if (item->GetAttribute(IAT_EQUIP_LEVEL) > status->level + levelRow->equipLevel) {
        Refuse(1610);
        return;
    }
    // One shared bit is enough: mask 6 accepts type word 4 and refuses type word 1. An item
    // without a riding script skips this test.
    if (const auto* script = RidingScriptOf(item); script && (uint32_t(script->playerRace) & player->GetTypeWord()) == 0) {
        Refuse(1400001);
        return;
    }
    if (!CanRide(item) || item->inUse) return;
    // An existing mount turns the same use into a dismount request, flag 0.
    const uint8_t mountFlag = GetRidingItem() ? 0 : 1;
    if (!SendRidingRequest(item, mountFlag)) return;
    request.requestPending = 1;
    ridingRequestPending = 1;
    // Kept at request time because RequestDismount, ClearRidingItem and RidingAnswer find the bag
    // item through this id.
    if (mountFlag == 1) SetRidingSourceId(item->GetId());
    request.itemId = item->GetId().id;
}

void NuvorItemSlotManager::DismountWhereForbidden(bool restrictedGround, float x, float z) {
    if (!IsRiding() || IsRidingRequestPending()) return;
    if (restrictedGround && !RidingItemSafeZoneFlag()) RequestDismount();
    // The first rule may just have sent a request; this second look keeps the tile rule from
    // sending another for the same mount.
    if (IsRidingRequestPending()) return;
    // One tile is 262144 units wide, so x = 600000 gives 2.28 and column 2.
    const int column = int(x * (1.0f / 262144.0f)), row = int(z * (1.0f / 262144.0f));
    if (CRegionMgr::IsSpecialTile(column, row) && !RidingItemIgnoresZoneRule()) RequestDismount();
}

// True means the answer was dealt with here; every other code or mismatched state returns false
// and changes nothing.
bool NuvorItemSlotManager::RidingAnswer(int code, int state) {
    // 88: the server still has the player riding while the mount here is put away: ask it to dismount.
    if (code == 88) {
        NuvorItem* source = GetRidingItem() && RidingState() == 0 && state == 2 ? FindItem(ridingSourceId) : nullptr;
        if (!source || !SendRidingRequest(source, 0)) return false;
        ridingRequestPending = 1;
        request.itemId = source->GetId().id;
        return true;
    }
    // 92: the server dismounted the player at once.
    if (code == 92 && IsRiding() && state == 0) {
        auto* player = dynamic_cast<CPlayer*>(GetOwner());
        // Must come before SetRidingItem(0), which destroys the mount passed here. Likewise
        // ridingSourceId is cleared only after the bag item has been found and its use state
        // reset.
        if (player) player->RemoveVehicle(GetRidingItem());
        SetRidingItem(0);
        if (NuvorItem* source = FindItem(ridingSourceId)) source->SetUseState(0);
        if (player) player->SetNextState(0x60006);
        ridingSourceId = NuvorID2();
        return true;
    }
    return false;
}
