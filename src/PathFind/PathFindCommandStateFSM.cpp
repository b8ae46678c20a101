/*
 * Turns the trip of the path finder into a state machine fed by a command queue. An update first
 * gives the commander its step, which may run the next command and request a state, and then
 * updates the base machine, whose transitions simply follow the requested id. Teleport, skill and
 * arrival events either let the queue go on or drop the trip. Init creates the commander, so
 * before it and after Clear an update returns false.
 */
#include "PathFind/PathFindCommandStateFSM.h"

#include "PathFind/PathFindCommandStates.h"

namespace PathFinder {

bool PathFindCommandTransition::NextState(FSM::FState*, int32_t& id) {
    id = GetOwner() ? GetOwner()->GetRequestedId() : id;
    return true;
}

PathFindCommandStateFSM::~PathFindCommandStateFSM() { PathFindCommandStateFSM::Clear(); }

bool PathFindCommandStateFSM::Init() {
    FSM::Init();
    m_commander = std::make_unique<PathFindCommander>(this);
    m_commander->RegisterCommands();
    auto add = [this](FSM::FState* state, FSM::Transition* transition) {
        // A pair that fails here is not held by the machine, so it is deleted on the spot and Init
        // gives up.
        if (!state->Init() || !transition->Init() || !AddState(state, transition)) {
            delete state;
            delete transition;
            return false;
        }
        return true;
    };
    if (!add(new PathFindCommandStateNone(), new PathFindCommandStateNone_Trans()) ||
        !add(new PathFindCommandStateGotoMove(), new PathFindCommandStateGotoMove_Trans()) ||
        !add(new PathFindCommandStateArrive(), new PathFindCommandStateArrive_Trans()) ||
        !add(new PathFindCommandStateReSerchGotoMove(), new PathFindCommandStateReSerchGotoMove_Trans()))
        return false;
    Start(kStateNone);
    return true;
}

bool PathFindCommandStateFSM::Clear() {
    FSM::Clear();
    if (m_commander) {
        // The commander's own Clear asks this machine for a transition, which finds no states now.
        m_commander->ClearAll();
        m_commander.reset();
    }
    return true;
}

bool PathFindCommandStateFSM::Update() {
    if (!m_commander) return false;
    m_commander->Step();
    return FSM::Update();
}

void PathFindCommandStateFSM::OnEvent(int source, NamedEvent& event) {
    if (m_commander) {
        const int32_t kind = m_commander->GetCurrentKind();
        const std::string& name = event.GetName();
        if (source == kEventFromTeleport) {
            if (name == "GMTeleport") {
                m_commander->Clear();
            } else if (name == "UserTeleport") {
                // During a jump the teleport is the awaited landing, so the next command may run.
                // During a walk it makes the planned waypoints useless, so the trip is dropped.
                if (kind == kCommandNpcJumpPotal || kind == kCommandFishZoneIn || kind == kCommandFishZoneOut)
                    m_commander->Run();
                else
                    m_commander->Clear();
            }
        } else if (source == kEventFromSkillUse) {
            m_commander->Clear();
        } else if (source == kEventFromPathFinder && name == "GotoSucceed" && kind == kCommandGotoMove) {
            m_commander->Run();
        }
    }
    event.DestroyArguments();
}

}  // namespace PathFinder
