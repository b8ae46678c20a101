#include "PathFind/PathFindProtocols.h"

#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "PathFind/PathFindCommandStateFSM.h"
#include "PathFind/PathFindCommander.h"
#include "PathFind/PathFindManager.h"

#include <cstring>

int Unflat_NpcJumpPotal(CProtocolData* body) {
    uint8_t result = 0xff;
    if (body->ReadU8(&result) != 0) result = 0xff;  // a short answer counts as a failure
    if (result != 0)
        if (PathFindManager* manager = PathFindManager::GetInstance()) manager->CancelPath();
    return 0;
}

void SendPositionJump(float x, float y, float z) {
    uint8_t block[12];
    size_t at = 0;
    for (float v : {x, y, z}) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        for (int i = 0; i < 4; ++i) block[at++] = uint8_t(bits >> (8 * i));
    }
    if (CDisposer* core = CDisposer::GetInstance()) core->SendProtocol(kPositionJumpOpcode, block, g_NullNuvorID2);
}

int Unflat_PositionJump(CProtocolData* body) {
    uint8_t result = 0xff;
    if (body->ReadU8(&result) != 0 || result != 0) return 0;
    PathFindManager* manager = PathFindManager::GetInstance();
    if (manager && manager->GetMachine()) {
        NamedEvent event("GMTeleport");
        manager->GetMachine()->OnEvent(PathFinder::kEventFromTeleport, event);
    }
    return 0;
}

void RegisterPathFindProtocols(CDisposer& core) {
    RegisterProtocolKind(core, PathFinder::kNpcJumpPotalOpcode, Flat_Bytes25, Unflat_NpcJumpPotal, kProtoFlagLink0);
    RegisterProtocolKind(core, kPositionJumpOpcode, Flat_Bytes12, Unflat_PositionJump, kProtoFlagLink0);
}
