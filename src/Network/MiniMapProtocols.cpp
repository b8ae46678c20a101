#include "Network/MiniMapProtocols.h"

#include "Interface3/MiniMap/UIMiniMap.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"

namespace {

bool ReadEntry(CProtocolData* body, StatueOwnerNotice& entry) {
    uint32_t words[3] = {};
    for (uint32_t& word : words)
        if (body->ReadU32(&word) != 0) return false;
    entry.statueId = int32_t(words[0]);
    entry.value = int32_t(words[1]);
    entry.ownerGuild = int32_t(words[2]);
    return true;
}

}  // namespace

int Unflat_StatueOwner(CProtocolData* body) {
    StatueOwnerNotice notice;
    if (!ReadEntry(body, notice)) return 1;
    if (CUIMiniMap* miniMap = FindMiniMap()) miniMap->UpdateStatueState(&notice);
    return 0;
}

int Unflat_StatueOwners(CProtocolData* body) {
    StatueOwnersNotice notice;
    if (body->ReadU8(&notice.flag) != 0 || body->ReadU8(&notice.count) != 0) return 1;
    for (StatueOwnerNotice& entry : notice.entries)
        if (!ReadEntry(body, entry)) return 1;
    if (CUIMiniMap* miniMap = FindMiniMap()) miniMap->UpdateStatueStates(&notice);
    return 0;
}

void RegisterMiniMapProtocols(CDisposer& core) {
    RegisterProtocolKind(core, kStatueOwnerOpcode, Flat_Empty, Unflat_StatueOwner, kProtoFlagLink0);
    RegisterProtocolKind(core, kStatueOwnersOpcode, Flat_Empty, Unflat_StatueOwners, kProtoFlagLink0);
}
