// The riding requests of the item slot manager: the dismount request 0x1815 and its answer.
#include "item/NuvorItemSlotManager.h"

#include "EntityObject/PlayerEntity.h"
#include "Network/Disposer.h"
#include "Network/NuvorID.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/RidingRequest.h"
#include "tables/RegionMgr.h"

#include <cstring>

namespace {

constexpr int kDismountQueuedText = 1400016;

const CRidingScript* RidingScriptOf(const NuvorItem* item) {
    return item ? dynamic_cast<const CRidingScript*>(item->GetScript()) : nullptr;
}

}  // namespace

void RidingRequest::Write(uint8_t out[kRidingRequestSize]) const {
    auto u32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
    };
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

bool NuvorItemSlotManager::RidingItemIgnoresZoneRule() const {
    const CRidingScript* script = RidingScriptOf(ridingItemType ? FindItemByItemId(ridingItemType) : nullptr);
    return script && script->dungeon != 0;
}

bool NuvorItemSlotManager::RidingItemSafeZoneFlag() const {
    const CRidingScript* script = RidingScriptOf(ridingItemType ? FindItemByItemId(ridingItemType) : nullptr);
    return script && script->safeZone != 0;
}

bool NuvorItemSlotManager::RequestDismount() {
    if (!IsRiding()) return false;
    NuvorItem* item = FindItemByItemId(ridingItemType);
    if (!item) return false;
    CPlayer* player = g_pPlayerEntity;
    RidingRequest block;
    block.itemType = item->GetId().type;
    block.itemId = item->GetId().id;
    block.inven = uint8_t(item->inven);
    block.slot = uint8_t(item->slot);
    if (player) {
        block.x = player->position.x;
        block.y = player->position.y;
        block.z = player->position.z;
        // The server checks the dismount at the position it knows: report the move first.
        if (Vector3Differs(player->position, player->serverPosition)) {
            player->SetMoveTarget(player->position.x, player->position.y, player->position.z, 0, 1);
            player->SendPositionUpdate();
        }
    }
    block.mountFlag = 0;
    uint8_t bytes[kRidingRequestSize];
    block.Write(bytes);
    CDisposer* core = CDisposer::GetInstance();
    if (core && core->SendProtocol(kRidingOpcode, bytes, NuvorID2()) == 0) {
        NuvorItemManager::PostLine(NuvorItemManager::Text(kDismountQueuedText), 12);
        ridingRequestPending = 1;
        request.itemId = block.itemId;
    }
    return true;
}

void NuvorItemSlotManager::DismountWhereForbidden(bool restrictedGround, float x, float z) {
    if (!IsRiding() || IsRidingRequestPending()) return;
    if (restrictedGround && !RidingItemSafeZoneFlag()) RequestDismount();
    if (IsRidingRequestPending()) return;
    const int column = int(x * (1.0f / 262144.0f)), row = int(z * (1.0f / 262144.0f));
    if (CRegionMgr::IsSpecialTile(column, row) && !RidingItemIgnoresZoneRule()) RequestDismount();
}

bool NuvorItemSlotManager::RidingAnswer(int code, int state) {
    // 92: the server dismounted the player at once.
    if (code == 92 && IsRiding() && state == 0) {
        auto* player = dynamic_cast<CPlayer*>(GetOwner());
        NuvorItem* source = FindItemByItemId(ridingItemType);
        if (player) player->RemoveVehicle(source);
        ridingItemType = 0;
        ridingMode = 0;
        if (player) player->SetNextState(0x60006);
        return true;
    }
    return false;
}
