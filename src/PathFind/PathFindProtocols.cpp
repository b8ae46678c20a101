#include "PathFind/PathFindProtocols.h"

#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/WorldMessageKit.h"
#include "Network/SharedPackers.h"
#include "PathFind/PathFindCommandStateFSM.h"
#include "PathFind/PathFindCommander.h"
#include "PathFind/PathFindManager.h"
#include "EntityObject/PlayerEntity.h"
#include "tables/RegionMgr.h"

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

struct PendingJump {
    Vector3 point;
    float dropLimit;
};
std::optional<PendingJump> g_pendingJump;
// A jump of the maps lands on the ground a probe from this high finds.
constexpr float kJumpDropLimit = 100000.0f;

}  // namespace

int Unflat_NpcJumpPotal(CProtocolData* body) {
    const MessageBody in(body);
    // A short answer counts as a failure.
    const int result = in.Has(0, 26) ? in.U8(0) : 0xff;
    if (result != 0) {
        char line[64];
        std::snprintf(line, sizeof line, "Npc PortalWarp Error = %d", result);
        if (result == 5) worldmsg::Post(worldmsg::Text(5065), 6);
        else worldmsg::Post(line, 6);
        if (PathFindManager* manager = PathFindManager::GetInstance()) manager->CancelPath();
        return 0;
    }
    if (CPlayer* player = g_pPlayerEntity)
        if (CharacterStatusRecord* status = player->GetStatus()) status->money = int64_t(in.U64(17));
    char line[256];
    std::snprintf(line, sizeof line, "%d %s", int(in.I32(13)), worldmsg::Text(9000014));
    worldmsg::Post(line, 6);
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

void RequestPositionJump(const Vector3& point, float dropLimit) {
    g_pendingJump = PendingJump{point, dropLimit};
    SendPositionJump(point.x, point.y, point.z);
}

bool JumpLocalPlayerTo(const Vector3& point) {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (!regions || !g_pPlayerEntity) return false;
    (void)regions->GetRoomId(point.x, point.z);
    // The server answers the jump; the player moves only on its consent.
    RequestPositionJump(point, kJumpDropLimit);
    return true;
}

bool WarpToPosition(const Vector3& point, int) {
    if (!CRegionMgr::GetInstance() || !g_pPlayerEntity) return false;
    if (!g_pPlayerEntity->TryTeleportLocalPlayer(Vector3(point.x, 0.0f, point.z), int(kJumpDropLimit))) return false;
    const Vector3& at = g_pPlayerEntity->position;
    RequestPositionJump(at, kJumpDropLimit);
    return true;
}

bool HasPendingPositionJump() { return g_pendingJump.has_value(); }

int Unflat_PositionJump(CProtocolData* body) {
    uint8_t result = 0xff;
    const std::optional<PendingJump> pending = g_pendingJump;
    g_pendingJump.reset();
    if (body->ReadU8(&result) != 0 || result != 0) return 0;
    if (pending && g_pPlayerEntity) g_pPlayerEntity->TryTeleportLocalPlayer(pending->point, int(pending->dropLimit));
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
