#pragma once
// A trip is a queue of commands: walk on this map piece, jump through a portal character, enter or
// leave the fishing zone, walk again. The machine runs one step per frame; a command runs when the
// run flag is on and switches it off, and the flag comes on again when the walk has arrived or
// the jump has landed.
#include "PathFind/NamedEvent.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

namespace PathFinder {

class PathFindCommandStateFSM;

enum PathFindCommandKind : int32_t {
    kCommandNpcJumpPotal = 0,
    kCommandGotoMove = 1,
    kCommandFishZoneIn = 3,
    kCommandFishZoneOut = 4,
    kCommandGotoMoveReserch = 5,
};

// The jump-portal request: six values of the "WorldJump" event around a byte 1.
constexpr uint32_t kNpcJumpPotalOpcode = 0x1843;
constexpr int kNpcJumpPotalSize = 25;
void BuildNpcJumpPotalBlock(const uint32_t values[6], uint8_t out[kNpcJumpPotalSize]);

class PathFindCommand {
public:
    explicit PathFindCommand(PathFindCommandStateFSM* machine) : m_machine(machine) {}
    virtual ~PathFindCommand() = default;
    virtual bool Execute(NamedEvent& event) = 0;

protected:
    PathFindCommandStateFSM* m_machine;
};

class PathFindCommand_NpcJumpPotal : public PathFindCommand {
public:
    using PathFindCommand::PathFindCommand;
    bool Execute(NamedEvent& event) override;
};
class PathFindCommand_GotoMove : public PathFindCommand {
public:
    using PathFindCommand::PathFindCommand;
    bool Execute(NamedEvent& event) override;
};
class PathFindCommand_FishZoneInNpcJumpPotal : public PathFindCommand {
public:
    using PathFindCommand::PathFindCommand;
    bool Execute(NamedEvent& event) override;
};
class PathFindCommand_FishZoneOutNpcJumpPotal : public PathFindCommand {
public:
    using PathFindCommand::PathFindCommand;
    bool Execute(NamedEvent& event) override;
};
class PathFindCommand_GotoMoveReserch : public PathFindCommand {
public:
    using PathFindCommand::PathFindCommand;
    bool Execute(NamedEvent& event) override;
};

class PathFindCommander {
public:
    struct Entry {
        int32_t kind;
        NamedEvent event;
    };

    explicit PathFindCommander(PathFindCommandStateFSM* machine) : m_machine(machine) {}
    virtual ~PathFindCommander();
    PathFindCommander(const PathFindCommander&) = delete;
    PathFindCommander& operator=(const PathFindCommander&) = delete;

    virtual bool RegisterCommands();
    virtual bool ClearAll();

    bool Clear();
    // The queue takes the event's arguments.
    bool AddCommand(int32_t kind, const NamedEvent& event);
    void Run() { m_run = true; }
    bool PopFront();
    bool Step();

    // A jump waits this long for its teleport; then the trip is abandoned.
    static constexpr uint32_t kJumpWaitMs = 40000;

    bool IsRunning() const { return m_run; }
    int32_t GetCurrentKind() const { return m_currentKind; }
    const std::deque<Entry>& GetQueue() const { return m_queue; }
    PathFindCommand* GetCommand(int32_t kind) const;

private:
    PathFindCommandStateFSM* m_machine;
    std::map<int32_t, std::unique_ptr<PathFindCommand>> m_commands;
    std::deque<Entry> m_queue;
    bool m_run = false;
    int32_t m_currentKind = -1;
    uint32_t m_jumpSentAt = 0;  // tick count when the last jump command ran
};

}  // namespace PathFinder
