#pragma once
// The path finder's machine: the command queue and the four states None, GotoMove, Arrive and
// ReSerchGotoMove. Outside happenings arrive as named events through OnEvent.
#include "PathFind/PathFindCommander.h"
#include "PathFind/PathFinderFSM.h"

#include <memory>

namespace PathFinder {

// The ids of the states PathFindCommandStateNone, ...GotoMove, ...Arrive and ...ReSerchGotoMove.
enum PathFindCommandStateId : int32_t {
    kStateNone = 0,
    kStateGotoMove = 1,
    kStateArrive = 2,
    kStateReSerchGotoMove = 3,
};

// Where an event comes from.
enum PathFindEventSource : int {
    kEventFromPathFinder = 0,
    kEventFromTeleport = 1,
    kEventFromSkillUse = 2,
};

class PathFindCommandTransition : public FSM::Transition {
public:
    bool Init() override { return true; }
    bool Reset() override { return true; }
    // Every transition follows the requested id.
    bool NextState(FSM::FState* state, int32_t& id) override;
};
class PathFindCommandStateNone_Trans : public PathFindCommandTransition {};
class PathFindCommandStateGotoMove_Trans : public PathFindCommandTransition {};
class PathFindCommandStateArrive_Trans : public PathFindCommandTransition {};
class PathFindCommandStateReSerchGotoMove_Trans : public PathFindCommandTransition {};

class PathFindCommandStateFSM : public FSM {
public:
    PathFindCommandStateFSM() = default;
    ~PathFindCommandStateFSM() override;

    bool Init() override;
    bool Clear() override;
    bool Update() override;

    // Always ends with the event's DestroyArguments.
    void OnEvent(int source, NamedEvent& event);
    PathFindCommander* GetCommander() const { return m_commander.get(); }

private:
    std::unique_ptr<PathFindCommander> m_commander;
};

}  // namespace PathFinder
