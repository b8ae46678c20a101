#pragma once
// Small helpers the server-driven entity's files share.
#include "Actor/SceneGraph.h"
#include "Camera/HCamera.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityObject/NetEntity2.h"
#include "Network/NetCommand.h"
#include "PathFind/PathFindCommandStateFSM.h"
#include "PathFind/PathFindManager.h"
#include "utility/ScreenPort.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "tables/TextMgr.h"

#include <cmath>

namespace netentity {

inline float Distance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

inline float HorizontalDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// A bit of the terrain's attribute grid at the point; false without terrain.
inline bool TerrainBit(int bit, const Vector3& p) {
    NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
    return terrain && terrain->GetAttribute(bit, p.x, p.y, p.z);
}

using contents::ContentOn;

inline NetEntityClass2* FindNet(const EntityKey& key) {
    return g_pSceneGraph && !key.IsNull() ? dynamic_cast<NetEntityClass2*>(g_pSceneGraph->FindEntity(key)) : nullptr;
}

// Game text n as one chat line of the given type; nothing without a text or a chat sink.
inline void PrintGameText(int textId, short chatType) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(textId) : nullptr;
    if (text && *text) screens::PostLine(text, chatType);
}

// Skills whose ranged attacks show as melee hits.
inline bool RangedSkillAsMelee(uint16_t skill) {
    switch (skill) {
        case 258: case 289: case 306: case 309: case 310: case 311: case 319: case 323: case 4123: case 32778:
        case 33008: case 36893: case 41097:
            return true;
        default:
            return false;
    }
}

inline EntityObjectClass* Find(const EntityKey& key) {
    return g_pSceneGraph && !key.IsNull() ? g_pSceneGraph->FindEntity(key) : nullptr;
}

inline bool Differs(const Vector3& a, const Vector3& b) { return a.x != b.x || a.y != b.y || a.z != b.z; }

// True while the camera drives the player along a clicked path.
inline bool PathMode() {
    HCamera* camera = HCamera::GetInstance();
    return camera && camera->IsPathMove();
}

// True while the path finder walks a trip it has not finished (planning again included).
inline bool PathFinderWalking() {
    PathFindManager* paths = PathFindManager::GetInstance();
    const PathFinder::PathFindCommandStateFSM* machine = paths ? paths->GetMachine() : nullptr;
    const int32_t state = machine ? machine->GetCurrentId() : -1;
    return state == PathFinder::kStateGotoMove || state == PathFinder::kStateReSerchGotoMove;
}

// The last frame's length in seconds.
inline double FrameSeconds() {
    NuvorSystemClass* clock = NuvorSystemClass::GetInstance();
    return clock ? clock->StepTime : 0.0;
}

// The skill a command carries: a cast's from its cast record, a hit's from the command.
inline uint16_t CommandSkill(const NetCommand* command) {
    return command->kind == NetCommand::kCast ? command->cast.castSkillId : command->skillId;
}

inline bool GuildSkill(uint16_t skill) { return (skill >= 36865 && skill <= 36939) || (skill >= 41093 && skill <= 41155); }

}  // namespace netentity
