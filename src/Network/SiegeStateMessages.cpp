#include "Network/SiegeStateMessages.h"

#include "Network/ProtocolRegistration.h"
#include "quest/SiegeCastleTable.h"

namespace {

constexpr int32_t kAddSize = 27, kRemoveSize = 26, kStateSize = 6, kBuildingSize = 9;
constexpr int kGateEntries = 4, kBuildingEntries = 16, kEntrySize = 9;

bool Short(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "Siege State Error");
}

// States 0 and 7 mean no such building (or castle).
bool Absent(int32_t state) { return state == 0 || state == 7; }

SiegeCastleTable* Table() { return SiegeCastleTable::GetInstance(); }

}  // namespace

void ApplyLoginCastleRecord(const MessageBody& body, int32_t at) {
    SiegeCastleTable* table = Table();
    if (!table || !body.Has(at, kCastleRecordSize)) return;
    const int32_t globalIndex = int32_t(body.U32(at + 4));
    const int32_t castleState = body.U8(at + 10);
    if (Absent(castleState)) return;
    SiegeCastle* castle = table->FindCastle(globalIndex);
    if (!castle) castle = table->AddCastle(globalIndex, body.U8(at + 8));
    if (!castle) return;
    castle->ownerGuildId = body.U32(at);
    castle->SetCenterStatus(castleState);
    const EntityScriptManager* scripts = table->GetScripts();
    for (int i = 0; i < kGateEntries; ++i) {
        const int32_t entry = at + 11 + i * kEntrySize;
        const uint32_t type = body.U32(entry), id = body.U32(entry + 4);
        const int32_t state = body.U8(entry + 8);
        if (Absent(state) || !IsCastleDoor(scripts, type)) continue;
        int32_t castleIndex = 0, door = 0;
        GetBuildingIndex(id, castleIndex, door);
        castle->AddDoor(door, SiegeBuildingEntry{type, id, state});
    }
    for (int i = 0; i < kBuildingEntries; ++i) {
        const int32_t entry = at + 11 + (kGateEntries + i) * kEntrySize;
        const uint32_t type = body.U32(entry), id = body.U32(entry + 4);
        const int32_t state = body.U8(entry + 8);
        if (Absent(state) || !IsAddonBuilding(scripts, type)) continue;
        int32_t castleIndex = 0, index = 0;
        GetBuildingIndex(id, castleIndex, index);
        if (castle->BuildAddOn(index, type, id)) castle->SetAddOnStatus(index, state);
    }
}

int Unflat_SiegeCastleAdd(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kSiegeCastleAddOpcode, kAddSize)) return 0;
    if (SiegeCastleTable* table = Table()) table->AddCastle(int32_t(body.U32(22)), body.U8(26));
    return 0;
}

int Unflat_SiegeCastleRemove(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kSiegeCastleRemoveOpcode, kRemoveSize)) return 0;
    if (SiegeCastleTable* table = Table()) table->RemoveCastle(int32_t(body.U32(22)));
    return 0;
}

int Unflat_SiegeCastleState(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kSiegeCastleStateOpcode, kStateSize)) return 0;
    const int32_t state = body.U8(5);
    if (Absent(state)) return 0;
    SiegeCastleTable* table = Table();
    if (SiegeCastle* castle = table ? table->FindCastle(body.I32(0)) : nullptr) castle->SetCenterStatus(state);
    return 0;
}

int Unflat_SiegeBuildingState(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kSiegeBuildingStateOpcode, kBuildingSize)) return 0;
    SiegeCastleTable* table = Table();
    if (!table) return 0;
    const uint32_t type = body.U32(0), id = body.U32(4);
    const int32_t state = body.U8(8);
    const EntityScriptManager* scripts = table->GetScripts();
    if (IsCastleCenter(scripts, type)) {
        SiegeCastle* castle = table->FindCastle(GetCastleCenterIndex(id));
        if (castle && !Absent(state)) castle->SetCenterStatus(state);
        return 0;
    }
    int32_t castleIndex = 0, index = 0;
    GetBuildingIndex(id, castleIndex, index);
    SiegeCastle* castle = table->FindCastle(castleIndex);
    if (!castle) return 0;
    if (IsCastleDoor(scripts, type)) {
        if (state == 0) return 0;
        if (state == 1) castle->AddDoor(index, SiegeBuildingEntry{type, id, state});
        else if (state == 7) castle->RemoveDoor(index);
        else castle->SetDoorStatus(index, state);
    } else if (IsAddonBuilding(scripts, type)) {
        if (state == 0 || state == 1) return 0;
        if (state == 7) {
            castle->RemoveAddOn(index);
        } else {
            castle->SetAddOnStatus(index, state);
        }
    }
    return 0;
}

void RegisterSiegeStateProtocols(CDisposer& core) {
    constexpr uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, kSiegeCastleAddOpcode, nullptr, Unflat_SiegeCastleAdd, link0);
    RegisterProtocolKind(core, kSiegeCastleRemoveOpcode, nullptr, Unflat_SiegeCastleRemove, link0);
    RegisterProtocolKind(core, kSiegeCastleStateOpcode, nullptr, Unflat_SiegeCastleState, link0);
    RegisterProtocolKind(core, kSiegeBuildingStateOpcode, nullptr, Unflat_SiegeBuildingState, link0);
}
