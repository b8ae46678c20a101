/*
 * Keeps the queue of a trip and runs its commands one at a time. A step with the run flag on
 * executes the front entry and switches the flag off; the state machine switches it on again when
 * the walk or jump is done. Walk commands store their target in the GotoMove state and request a
 * state, while jump commands send a request and wait for a teleport. A command that fails drops
 * the whole trip, since the later ones count on it.
 */
#include "PathFind/PathFindCommander.h"

#include "EntityObject/PlayerEntity.h"
#include "Network/Disposer.h"
#include "PathFind/PathFindCommandStateFSM.h"
#include "PathFind/PathFindCommandStates.h"
#include "PathFind/PathFindManager.h"
#include "platform/Clock.h"
#include "tables/RegionMgr.h"

namespace PathFinder {

using KavelUIHelper::CExtraDataFloat;
using KavelUIHelper::CExtraDataINT;
using KavelUIHelper::CExtraDataUINT;

// Low byte first: 0x12345678 is written as 78 56 34 12. Four values fill bytes 0 to 15, the byte 1
// sits at 16 and the last two values fill 17 to 24, which makes 25.
void BuildNpcJumpPotalBlock(const uint32_t values[6], uint8_t out[kNpcJumpPotalSize]) {
    size_t at = 0;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at++] = uint8_t(v >> (8 * i));
    };
    for (int i = 0; i < 4; ++i) put32(values[i]);
    out[at++] = 1;
    put32(values[4]);
    put32(values[5]);
}

namespace {

bool ReadPosition(const NamedEvent& event, Vector3& p) {
    return event.GetValue<CExtraDataFloat>(0, p.x) && event.GetValue<CExtraDataFloat>(1, p.y) &&
           event.GetValue<CExtraDataFloat>(2, p.z);
}

PathFindCommandStateGotoMove* GotoMoveState(PathFindCommandStateFSM* machine) {
    return machine ? dynamic_cast<PathFindCommandStateGotoMove*>(machine->GetState(kStateGotoMove)) : nullptr;
}

}  // namespace

bool PathFindCommand_GotoMove::Execute(NamedEvent& event) {
    Vector3 target;
    if (event.GetName() != "Goto" || !ReadPosition(event, target) || !g_pPlayerEntity) return false;
    int ptx, ptz, ttx, ttz;
    CRegionMgr::WorldToTile(g_pPlayerEntity->GetX(), g_pPlayerEntity->GetZ(), ptx, ptz);
    CRegionMgr::WorldToTile(target.x, target.z, ttx, ttz);
    // A walk stays on one tile. After a jump this also fails the trip if the player landed on a
    // tile other than the target's.
    if (ptx != ttx || ptz != ttz) return false;
    PathFindCommandStateGotoMove* state = GotoMoveState(m_machine);
    if (!state) return false;
    int32_t mode = 0;
    // The mode is optional and stays 0 when left out, but a fourth argument of another type fails
    // the command.
    if (event.GetArgumentCount() >= 4 && !event.GetValue<CExtraDataINT>(3, mode)) return false;
    state->SetTarget(target, mode);
    m_machine->RequestState(kStateGotoMove);
    return true;
}

bool PathFindCommand_GotoMoveReserch::Execute(NamedEvent& event) {
    Vector3 target;
    int32_t mode = 0;
    // Here the mode has to be present, unlike in the plain walk.
    if (!ReadPosition(event, target) || !event.GetValue<CExtraDataINT>(3, mode)) return false;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (g_pPlayerEntity && regions && regions->IsInRoom141(g_pPlayerEntity->GetX(), g_pPlayerEntity->GetZ()))
        return false;
    PathFindCommandStateGotoMove* state = GotoMoveState(m_machine);
    if (!state) return false;
    // The target goes through the GotoMove state, because ReSerchGotoMove copies it from there
    // when entered.
    state->SetTarget(target, mode);
    m_machine->RequestState(kStateReSerchGotoMove);
    return true;
}

bool PathFindCommand_NpcJumpPotal::Execute(NamedEvent& event) {
    if (event.GetName() != "WorldJump" || !PathFindManager::IsWorldMapReady()) return false;
    uint32_t values[6];
    for (size_t i = 0; i < 6; ++i)
        if (!event.GetValue<CExtraDataUINT>(i, values[i])) return false;
    uint8_t block[kNpcJumpPotalSize];
    BuildNpcJumpPotalBlock(values, block);
    if (CDisposer* core = CDisposer::GetInstance()) core->SendProtocol(kNpcJumpPotalOpcode, block, g_NullNuvorID2);
    return true;
}

bool PathFindCommand_FishZoneInNpcJumpPotal::Execute(NamedEvent&) { return PathFindManager::RequestFishZonePortal(true); }

bool PathFindCommand_FishZoneOutNpcJumpPotal::Execute(NamedEvent&) {
    return PathFindManager::RequestFishZonePortal(false);
}

PathFindCommander::~PathFindCommander() {
    // Frees the arguments without calling Clear, which would ask the machine for a transition.
    for (Entry& entry : m_queue) entry.event.DestroyArguments();
}

bool PathFindCommander::RegisterCommands() {
    auto add = [this](int32_t kind, PathFindCommand* command) {
        // The first command of a kind stays; a later one is deleted, so a repeated call changes
        // nothing.
        if (!m_commands.count(kind))
            m_commands[kind].reset(command);
        else
            delete command;
    };
    add(kCommandNpcJumpPotal, new PathFindCommand_NpcJumpPotal(m_machine));
    add(kCommandGotoMove, new PathFindCommand_GotoMove(m_machine));
    add(kCommandFishZoneIn, new PathFindCommand_FishZoneInNpcJumpPotal(m_machine));
    add(kCommandFishZoneOut, new PathFindCommand_FishZoneOutNpcJumpPotal(m_machine));
    add(kCommandGotoMoveReserch, new PathFindCommand_GotoMoveReserch(m_machine));
    return true;
}

bool PathFindCommander::ClearAll() {
    m_commands.clear();
    Clear();
    return true;
}

PathFindCommand* PathFindCommander::GetCommand(int32_t kind) const {
    auto it = m_commands.find(kind);
    return it == m_commands.end() ? nullptr : it->second.get();
}

bool PathFindCommander::Clear() {
    // With no current kind, a late arrival event no longer starts anything.
    m_currentKind = -1;
    for (Entry& entry : m_queue) entry.event.DestroyArguments();
    m_queue.clear();
    if (!m_machine) return false;
    // None is requested and the transition checked at once, without waiting for the next machine
    // update. The run flag is not touched here.
    m_machine->RequestState(kStateNone);
    return m_machine->CheckTransition();
}

bool PathFindCommander::AddCommand(int32_t kind, const NamedEvent& event) {
    m_queue.push_back({kind, event});
    return true;
}

bool PathFindCommander::PopFront() {
    if (m_queue.empty()) return false;
    m_queue.front().event.DestroyArguments();
    m_queue.pop_front();
    return true;
}

bool PathFindCommander::Step() {
    if (!m_run) {
        // A lost teleport notice would leave the trip waiting for ever.
        const bool jumped = m_currentKind == kCommandNpcJumpPotal || m_currentKind == kCommandFishZoneIn ||
                            m_currentKind == kCommandFishZoneOut;
        // The wait applies to jumps alone; a walk may take as long as it needs.
        if (jumped && plat::TickCount() - m_jumpSentAt > kJumpWaitMs) Clear();
        return true;
    }
    // The flag stays on with an empty queue, so a command added later runs at the next step even
    // without a call to Run.
    if (m_queue.empty()) {
        if (m_machine) m_machine->RequestState(kStateNone);
        return true;
    }
    const int32_t kind = m_queue.front().kind;
    PathFindCommand* command = GetCommand(kind);
    if (!command) return false;
    // The kind is set after success, so events are matched against the command that really ran.
    // The entry is popped last because Execute works on the event inside the queue.
    if (command->Execute(m_queue.front().event)) {
        m_currentKind = kind;
        m_jumpSentAt = plat::TickCount();
        PopFront();
    } else {
        Clear();
    }
    m_run = false;
    return true;
}

}  // namespace PathFinder
