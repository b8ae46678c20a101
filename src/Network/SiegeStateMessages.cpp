/*
 * Keeps the siege castle table in step with the server: a login record sets up a castle with its
 * doors and add-on buildings, and later notices add, remove or restate them. The state notices
 * look the castle up by its index and are ignored when it is not in the table. Only the login
 * record and the add notice create castles, so one of them must come before a state notice can
 * take effect.
 */
#include "Network/SiegeStateMessages.h"

#include "Network/ProtocolRegistration.h"
#include "quest/SiegeBuildingTypes.h"
#include "quest/SiegeCastleTable.h"

namespace {

// An add notice is 22 unread bytes, a 4-byte castle index and a type byte, 27 in all; a remove
// notice lacks the type byte, hence 26.
constexpr int32_t kAddSize = 27, kRemoveSize = 26, kStateSize = 6, kBuildingSize = 9;
// Each entry is an 8-byte key and a state byte. The 4 gates come first, so building 0 is entry 4.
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
    // The record starts at offset at in a larger body; one that does not fit whole is skipped.
    if (!table || !body.Has(at, kCastleRecordSize)) return;
    const int32_t globalIndex = int32_t(body.U32(at + 4));
    const int32_t castleState = body.U8(at + 10);
    // An absent castle is left out before anything is created or changed.
    if (Absent(castleState)) return;
    // The login record lists the buildings by key: it becomes the castle's status record.
    SiegeCastleStatusRecord record;
    record.globalCastleIndex = globalIndex;
    record.castleType = body.U8(at + 8);
    record.mainStatus = castleState;
    auto slot = [&](int entryIndex, bool (*kindOf)(const EntityKey&, int&, int&)) {
        // Entries start 11 bytes into the record, so entry 4, the first building, lies at at + 11
        // + 36 = at + 47.
        const int32_t entry = at + 11 + entryIndex * kEntrySize;
        const EntityKey key(body.U32(entry), body.U32(entry + 4));
        const int32_t state = body.U8(entry + 8);
        // Stays as constructed when kindOf does not recognise the key.
        SiegeCastleStatusSlot out;
        int castleIndex = 0, index = 0;
        // A building of state 0 or 7 keeps its index as an absent slot, so a gate destroyed while
        // the player was away goes at login.
        if (kindOf(key, castleIndex, index))
            out = SiegeCastleStatusSlot{uint8_t(Absent(state) ? 0 : 1), index, key.type, state};
        return out;
    };
    for (int i = 0; i < kGateEntries; ++i) record.doors[i] = slot(i, SiegeBuildings::GetCastleDoorIndex);
    for (int i = 0; i < kBuildingEntries; ++i)
        record.subBuildings[i] = slot(kGateEntries + i, SiegeBuildings::GetAddonBuildingIndex);
    // A castle already in the table is reused, so a repeated record updates it.
    SiegeCastle* castle = table->FindCastle(globalIndex);
    if (!castle) castle = table->AddCastle(globalIndex, record.castleType);
    if (!castle) return;
    castle->ownerGuildId = body.U32(at);
    castle->ApplyStatus(record);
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
    // States 0 and 7 change nothing here; a castle leaves the table through the remove notice.
    if (Absent(state)) return 0;
    SiegeCastleTable* table = Table();
    if (SiegeCastle* castle = table ? table->FindCastle(body.I32(0)) : nullptr) castle->SetCenterStatus(state);
    return 0;
}

// The key decides what the notice is about, tested in the order center, add-on, door; a key that
// is none of them is ignored.
int Unflat_SiegeBuildingState(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kSiegeBuildingStateOpcode, kBuildingSize)) return 0;
    SiegeCastleTable* table = Table();
    if (!table) return 0;
    const EntityKey key(body.U32(0), body.U32(4));
    const int32_t state = body.U8(8);
    if (SiegeBuildings::IsCastleCenter(key)) {
        SiegeCastle* castle = table->FindCastle(SiegeBuildings::GetCastleCenterIndex(key));
        if (castle && !Absent(state)) castle->SetCenterStatus(state);
        return 0;
    }
    int castleIndex = 0, index = 0;
    if (SiegeBuildings::GetAddonBuildingIndex(key, castleIndex, index)) {
        SiegeCastle* castle = table->FindCastle(castleIndex);
        if (!castle || state == 0) return 0;
        // State 1 builds the add-on, which also needs the type from its key, and 7 removes it. Any
        // other value is passed on as a status, so 3 reaches SetAddOnStatus as 3.
        if (state == 1) castle->BuildAddOn(index, key.type);
        else if (state == 7) castle->RemoveAddOn(index);
        else castle->SetAddOnStatus(index, state);
    } else if (SiegeBuildings::GetCastleDoorIndex(key, castleIndex, index)) {
        SiegeCastle* castle = table->FindCastle(castleIndex);
        // Doors have no build step, so state 1 is ignored just like 0.
        if (!castle || state == 0 || state == 1) return 0;
        if (state == 7) castle->RemoveDoor(index);
        else castle->SetDoorStatus(index, state);
    }
    return 0;
}

// These four are only received, so none has a packer.
void RegisterSiegeStateProtocols(CDisposer& core) {
    constexpr uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, kSiegeCastleAddOpcode, nullptr, Unflat_SiegeCastleAdd, link0);
    RegisterProtocolKind(core, kSiegeCastleRemoveOpcode, nullptr, Unflat_SiegeCastleRemove, link0);
    RegisterProtocolKind(core, kSiegeCastleStateOpcode, nullptr, Unflat_SiegeCastleState, link0);
    RegisterProtocolKind(core, kSiegeBuildingStateOpcode, nullptr, Unflat_SiegeBuildingState, link0);
}
