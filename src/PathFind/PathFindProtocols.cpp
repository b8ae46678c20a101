#include "PathFind/PathFindProtocols.h"

#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "PathFind/PathFindCommander.h"
#include "PathFind/PathFindManager.h"

int Unflat_NpcJumpPotal(CProtocolData* body) {
    uint8_t result = 0xff;
    if (body->ReadU8(&result) != 0) result = 0xff;  // a short answer counts as a failure
    if (result != 0)
        if (PathFindManager* manager = PathFindManager::GetInstance()) manager->CancelPath();
    return 0;
}

void RegisterPathFindProtocols(CDisposer& core) {
    RegisterProtocolKind(core, PathFinder::kNpcJumpPotalOpcode, Flat_Bytes25, Unflat_NpcJumpPotal, kProtoFlagLink0);
}
