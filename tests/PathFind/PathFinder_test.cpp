// The path finder: its state machine, command queue and commands, path following and the manager.
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Quest/UIQuestInfos.h"
#include "Network/Disposer.h"
#include "Network/ProtocolData.h"
#include "Network/ProtocolRegistration.h"
#include "PathFind/KavelNaviMeshStream.h"
#include "PathFind/NaviMeshRegistry.h"
#include "PathFind/PathFindCommandStateFSM.h"
#include "PathFind/PathFindCommandStates.h"
#include "PathFind/PathFindManager.h"
#include "PathFind/PathFindProtocols.h"
#include "app/state/DebugLogs.h"
#include "app/base/ConsoleVariables.h"
#include "app/base/TamFileSystem.h"
#include "platform/FileSystem.h"
#include "platform/Random.h"
#include "support/ClientLink.h"
#include "support/ArchiveWriter.h"
#include "support/GameServerDouble.h"
#include "support/NaviFiles.h"
#include "support/TableKit.h"
#include "EntityManager/NpcInfoManager.h"
#include "tables/EntityTableSchemas.h"
#include "EntityManager/EntityScriptManager.h"
#include "tables/QuestSignMgr.h"
#include "tables/RuleTableSchemas.h"
#include "support/EntityKit.h"
#include "support/TestKit.h"

#include "tables/RegionMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

namespace {

using namespace PathFinder;
using KavelUIHelper::CExtraDataFloat;
using KavelUIHelper::CExtraDataINT;
using KavelUIHelper::CExtraDataUINT;

// An argument that counts its deletions.
int g_deleted = 0;
// The destructor is the probe. g_deleted is shared by the whole file and nothing here zeroes it,
// so a test sets it to 0 just before handing these arguments over and reads it right after.
class CountedArgument : public KavelUIHelper::CExtraData {
public:
    ~CountedArgument() override { ++g_deleted; }
};

// A state that records its calls.
class RecordingState : public FSM::FState {
public:
    // The callbacks all return true, so a refusal or a missing transition in a test comes from the
    // machine and never from the state.
    explicit RecordingState(int32_t id) : FSM::FState(id) {}
    bool Init() override { return true; }
    bool Reset() override { return true; }
    // The comma expression counts first and then yields true, so the counter holds the number of
    // calls the machine made.
    bool Enter() override { return ++enters, true; }
    bool Exit() override { return ++exits, true; }
    bool Update() override { return ++updates, true; }
    int enters = 0, exits = 0, updates = 0;
};

// Side of a map tile in world units: tile (x, z) starts at (x * kTile, z * kTile), so tile (1, 1)
// runs from 262144 up to 524288 on both axes. It is a power of two, and whole-number offsets from
// the small multiples used here are exact in a float, which lets the tests compare edge distances
// such as 100 against 101.
constexpr float kTile = 262144.0f;

// The player on map tile (1, 1), the world map window present.
class PathFinderTest : public ::testing::Test {
protected:
    // The manager is made last, so its constructor already finds the global player, standing on
    // its tile, and the world map window.
    void SetUp() override {
        g_pPlayerEntity = &player;
        player.SetPosition(kTile + 1000, 0, kTile + 1000);
        ui.AddWindow(&worldMap);
        manager = std::make_unique<PathFindManager>();
    }
    // The manager is destroyed here by hand, while the window and g_pPlayerEntity are still in
    // place. Left to the unique_ptr it would go after TearDown, when the global player pointer is
    // already null.
    void TearDown() override {
        manager.reset();
        ui.RemoveWindow(&worldMap);
        g_pPlayerEntity = nullptr;
    }
    // A 64 x 64 local-unit floor (6400 world units) on tile (1, 1), loaded; null when it fails.
    static void* LayFloorMesh(const kit::TempDataRoot& root) {
        // The caller gets the loaded mesh and must hand it to ReleaseNavMeshForEngine. Each failed
        // step returns null, so callers assert on the result before they use it.
        auto built = kit::BuildNaviMesh(kit::FlatSquare(64, 4), kit::NaviSettings());
        if (!built) return nullptr;
        // The tile is carried by the path: folder and file are both named 1-1, which ties the
        // floor to the tile the fixture's player stands on.
        const std::string written = root.Path() + "/world/1-1/1-1.navi";
        KavelRecast::KavelNaviMeshStream stream;
        if (!stream.Save(written.c_str(), built.get())) return nullptr;
        return LoadNavMeshForEngine(plat::ResolveWritePath(written).c_str());
    }
    // The references given out by these three helpers point into the manager, so they hold from
    // SetUp until TearDown resets it.
    PathFindCommandStateFSM& Machine() { return *manager->GetMachine(); }
    PathFindCommander& Commander() { return *Machine().GetCommander(); }
    PathFindCommandStateGotoMove& GotoMove() {
        return *dynamic_cast<PathFindCommandStateGotoMove*>(Machine().GetState(kStateGotoMove));
    }
    // Builds the event a walk reads by position: x, y and z as floats at 0 to 2, and the mode as
    // an integer at 3 when one is given. Tests tell the two forms apart by the argument count, 3
    // or 4.
    static NamedEvent Goto(float x, float y, float z, const int* mode = nullptr) {
        NamedEvent e("Goto");
        e.AddArgument(new CExtraDataFloat(x)).AddArgument(new CExtraDataFloat(y)).AddArgument(new CExtraDataFloat(z));
        if (mode) e.AddArgument(new CExtraDataINT(*mode));
        return e;
    }
    // Lists the kinds of the waiting commands, front first. A command that has been started is no
    // longer among them, so an empty list does not mean that nothing is in progress.
    std::vector<int32_t> QueueKinds() {
        std::vector<int32_t> kinds;
        for (const auto& entry : Commander().GetQueue()) kinds.push_back(entry.kind);
        return kinds;
    }

    CPlayerEntity player;
    CUIMgr ui{false};  // no registered windows: the test lays in its own world map
    CUIBase worldMap{PathFindManager::kWorldMapWindowId};
    std::unique_ptr<PathFindManager> manager;
};

// ---- machine

TEST(PathFinderFSM, StatesAreAddedInOrderAndARequestForTheCurrentStateIsConsumedQuietly) {
    FSM machine;
    auto* s0 = new RecordingState(0);
    auto* s1 = new RecordingState(1);
    ASSERT_TRUE(machine.AddState(s0, new PathFindCommandTransition()));
    auto* again = new RecordingState(0);
    auto* t = new PathFindCommandTransition();
    EXPECT_FALSE(machine.AddState(again, t));  // id 0 is valid already
    // A refused pair stays with the caller, so it is deleted here. The accepted states and
    // transitions are not deleted by the test, because AddState has handed them to the machine.
    delete again;
    delete t;
    EXPECT_FALSE(machine.AddState(nullptr, nullptr));
    ASSERT_TRUE(machine.AddState(s1, new PathFindCommandTransition()));
    ASSERT_TRUE(machine.Start(0));
    EXPECT_EQ(s0->enters, 1);
    // Asking for the state that is already current uses the request up: the id goes back to -1 and
    // Update returns true. The state is neither left nor entered again, but it still gets its
    // update, so enters stays at the 1 from Start and updates becomes 1.
    machine.RequestState(0);
    EXPECT_TRUE(machine.Update());
    EXPECT_EQ(machine.GetRequestedId(), -1);
    EXPECT_EQ(s0->enters, 1);
    EXPECT_EQ(s0->exits, 0);
    EXPECT_EQ(s0->updates, 1);
    // Without a request nothing changes.
    EXPECT_FALSE(machine.Update());
    // A real change runs Exit on the old state and Enter on the new one within a single Update.
    machine.RequestState(1);
    EXPECT_TRUE(machine.Update());
    EXPECT_EQ(machine.GetCurrentId(), 1);
    EXPECT_EQ(s0->exits, 1);
    EXPECT_EQ(s1->enters, 1);
    // An invalid request stays pending and changes nothing.
    machine.RequestState(7);
    EXPECT_FALSE(machine.Update());
    EXPECT_EQ(machine.GetCurrentId(), 1);
}

// Every row starts from the same position: one command has been run and is the current kind, a
// Goto waits behind it, and the run flag is down. The row then tells whether the event raises the
// flag again, empties the queue, or leaves both alone.
TEST_F(PathFinderTest, StartsInNoneAndEventsFollowTheirTableAndAlwaysLoseTheirArguments) {
    EXPECT_EQ(Machine().GetCurrentId(), kStateNone);
    // The outcome depends on source, name and current kind together. "UserTeleport" after a jump
    // raises the run flag so that the waiting walk can go on, while the same event during a walk
    // throws the queue away. "GotoSucceed" resumes after a walk but does nothing after a jump.
    struct Case {
        int source;
        const char* name;
        int32_t kind;     // the command that ran last
        bool runAfter;    // the run flag afterwards
        bool cleared;     // the queue emptied
    } cases[] = {
        {1, "GMTeleport", kCommandNpcJumpPotal, false, true},
        {1, "UserTeleport", kCommandNpcJumpPotal, true, false},
        {1, "UserTeleport", kCommandGotoMove, false, true},
        {1, "Other", kCommandGotoMove, false, false},
        {2, "UseSkill", kCommandGotoMove, false, true},
        {0, "GotoSucceed", kCommandGotoMove, true, false},
        {0, "GotoSucceed", kCommandNpcJumpPotal, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " after kind " + std::to_string(c.kind));
        // Rows that do not clear leave their waiting Goto behind, so without this the next row
        // would begin with a longer queue.
        Commander().Clear();
        // One command queued and run so that it is the current kind; a second one waits.
        const int mode = 1;
        NamedEvent first(c.kind == kCommandGotoMove ? "Goto" : "WorldJump");
        // The event must be complete for its kind, or the command fails and empties the queue
        // before the row's own event is sent: a walk gets its position and mode, a jump its six
        // values.
        if (c.kind == kCommandGotoMove)
            first = Goto(kTile + 1500, 0, kTile + 1500, &mode);
        else if (c.kind == kCommandNpcJumpPotal)
            for (int i = 0; i < 6; ++i) first.AddArgument(new CExtraDataUINT(i));
        Commander().AddCommand(c.kind, first);
        Commander().AddCommand(kCommandGotoMove, Goto(kTile + 1600, 0, kTile + 1600));
        Commander().Run();
        Commander().Step();
        ASSERT_EQ(Commander().GetCurrentKind(), c.kind);
        // Starting a command lowers the run flag, and the next one waits for an event. A true
        // runAfter therefore shows that the event raised it again.
        ASSERT_FALSE(Commander().IsRunning());
        // Zeroed for each row, so the 2 expected below counts just this event's two arguments.
        // They must be deleted even in the "Other" row, where the event changes nothing else.
        g_deleted = 0;
        NamedEvent event(c.name);
        event.AddArgument(new CountedArgument()).AddArgument(new CountedArgument());
        Machine().OnEvent(c.source, event);
        EXPECT_EQ(g_deleted, 2);
        EXPECT_EQ(event.GetArgumentCount(), 0u);
        EXPECT_EQ(Commander().IsRunning(), c.runAfter);
        EXPECT_EQ(Commander().GetQueue().empty(), c.cleared);
    }
}

// ---- commands

TEST_F(PathFinderTest, GotoOnAnotherTileFailsAndClearReachesNoneAtOnce) {
    // The first target lies on tile (3, 1) while the player is on (1, 1). The second lies on the
    // player's own tile, yet it is dropped as well, because one failed leg ends the trip.
    const int mode = 5;
    Commander().AddCommand(kCommandGotoMove, Goto(3 * kTile + 10, 0, kTile + 10, &mode));
    Commander().AddCommand(kCommandGotoMove, Goto(kTile + 10, 0, kTile + 10));
    Commander().Run();
    Commander().Step();
    EXPECT_TRUE(Commander().GetQueue().empty());  // the trip is abandoned
    EXPECT_EQ(Commander().GetCurrentKind(), -1);
    // A walk on the player's tile: GotoMove with the event's mode; then Clear stops it in the call.
    Commander().AddCommand(kCommandGotoMove, Goto(kTile + 2000, 0, kTile + 2000, &mode));
    Commander().Run();
    // No Step is called here: the machine's own Update carries the queued command through. It sets
    // the target, finds no mesh and is back in None, all in this one call.
    Machine().Update();
    EXPECT_EQ(GotoMove().GetTarget().x, kTile + 2000);
    EXPECT_EQ(Machine().GetCurrentId(), kStateNone);  // no mesh on the tile: the trip ended
    EXPECT_FLOAT_EQ(player.moveTarget.x, kTile + 1000);  // None stops the player where it stands
}

TEST_F(PathFinderTest, WorldJumpNeedsSixValuesAndSendsThe25ByteRequest) {
    // Declared before the disposer, so it is destroyed after it.
    CProtocolDataPool pool(64, 16);
    CDisposer core(0, 20000);
    RegisterPathFindProtocols(core);
    kit::GameServerDouble server;
    ASSERT_TRUE(kit::ConnectToDouble(core, server));

    NamedEvent five("WorldJump");
    // One value short of the six a jump needs. The command fails, and the walk queued behind it
    // goes with it.
    for (uint32_t v : {1u, 2u, 3u, 4u, 5u}) five.AddArgument(new CExtraDataUINT(v));
    Commander().AddCommand(kCommandNpcJumpPotal, five);
    Commander().AddCommand(kCommandGotoMove, Goto(kTile + 10, 0, kTile + 10));
    Commander().Run();
    Commander().Step();
    EXPECT_TRUE(Commander().GetQueue().empty());

    NamedEvent six("WorldJump");
    // The six values are spread over the body in little-endian order. The first four fill bytes 0
    // to 15, so 0x00030011 puts 0x11 at byte 0 and 0x03 at byte 2. Byte 16 is a 1 that the request
    // adds itself. The 7 then starts at byte 17 and the 9 at byte 21, which makes 4 * 4 + 1 + 2 *
    // 4 = 25 bytes.
    for (uint32_t v : {0x00030011u, 0x11u, 0x00030022u, 0x22u, 7u, 9u}) six.AddArgument(new CExtraDataUINT(v));
    Commander().AddCommand(kCommandNpcJumpPotal, six);
    Commander().Run();
    Commander().Step();
    EXPECT_EQ(Commander().GetCurrentKind(), kCommandNpcJumpPotal);
    // The test pumps the connection itself: the request has to be flushed before the wait for the
    // server's frame.
    core.FlushSend();
    ASSERT_TRUE(server.WaitForFrames(1));
    const auto frames = server.Received();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kNpcJumpPotalOpcode);
    ASSERT_EQ(frames[0].body.size(), 25u);
    EXPECT_EQ(frames[0].body[0], 0x11);
    EXPECT_EQ(frames[0].body[2], 0x03);
    EXPECT_EQ(frames[0].body[16], 1);
    EXPECT_EQ(frames[0].body[17], 7);
    EXPECT_EQ(frames[0].body[21], 9);

    // A failed answer cancels the trip.
    Commander().AddCommand(kCommandGotoMove, Goto(kTile + 10, 0, kTile + 10));
    // The first byte is the result and the rest are zero; here 3 stands for a refusal. The handler
    // is called directly, so the answer does not pass through the connection.
    const uint8_t answer[26] = {3};
    CProtocolData body = CProtocolData::Wrap(26, answer);
    Unflat_NpcJumpPotal(&body);
    EXPECT_TRUE(Commander().GetQueue().empty());

    // A developer's direct jump sends the position; its successful answer is a "GMTeleport".
    CRegionMgr regions;
    CVariableManagerClass variables;
    // The direct jump needs both this variable and g_DeveloperMode. The mode is a global, so it is
    // put back to 0 as soon as the call returns and does not reach later tests.
    variables.SetVariable("ENTITY_PATH_FIND_JUMP", "1");
    g_DeveloperMode = 1;
    // Drops the earlier jump request, so that the wait and the count of 1 below refer to the
    // position jump alone.
    server.ClearReceived();
    EXPECT_TRUE(manager->GotoPosition(Vector3(kTile + 700, 5, kTile + 800), 5));
    g_DeveloperMode = 0;
    core.FlushSend();
    ASSERT_TRUE(server.WaitForFrames(1));
    const auto jump = server.Received();
    ASSERT_EQ(jump.size(), 1u);
    EXPECT_EQ(jump[0].opcode, kPositionJumpOpcode);
    // Twelve bytes are the three floats x, y and z, which puts z at offset 8. It is copied out
    // with memcpy because the body is a plain byte buffer with no promise of float alignment.
    ASSERT_EQ(jump[0].body.size(), 12u);
    float z = 0;
    std::memcpy(&z, &jump[0].body[8], 4);
    EXPECT_FLOAT_EQ(z, kTile + 800);
    // A walk is queued before the answer arrives, so that the emptied queue below can be laid to
    // the answer. A result byte of 0 means consent.
    Commander().AddCommand(kCommandGotoMove, Goto(kTile + 10, 0, kTile + 10));
    const uint8_t landed[1] = {0};
    CProtocolData landedBody = CProtocolData::Wrap(1, landed);
    Unflat_PositionJump(&landedBody);
    EXPECT_TRUE(Commander().GetQueue().empty());
    EXPECT_FLOAT_EQ(player.GetX(), kTile + 700);  // moved on the server's consent
}

TEST_F(PathFinderTest, AJumpWaitsAtMostFortySecondsForItsTeleport) {
    // The scripted clock is in place before the jump starts, so the start of the wait and the
    // later checks are taken from the same clock.
    kit::ScriptedClock clock;
    NamedEvent six("WorldJump");
    for (uint32_t v = 0; v < 6; ++v) six.AddArgument(new CExtraDataUINT(v));
    Commander().AddCommand(kCommandNpcJumpPotal, six);
    Commander().AddCommand(kCommandGotoMove, Goto(kTile + 10, 0, kTile + 10));
    Commander().Run();
    Commander().Step();
    // The limit itself still counts as waiting: at exactly kJumpWaitMs the walk behind the jump
    // stays queued, and one millisecond later the trip is given up and the queue emptied.
    clock.AdvanceMs(PathFindCommander::kJumpWaitMs);
    Commander().Step();
    EXPECT_EQ(Commander().GetQueue().size(), 1u);
    clock.AdvanceMs(1);
    Commander().Step();
    EXPECT_TRUE(Commander().GetQueue().empty());
}

// ---- path following

TEST_F(PathFinderTest, WaypointsAreReachedWithin100And350OnTheLast) {
    auto& state = GotoMove();
    // The state is entered first and its waypoints are laid in afterwards by hand. No command or
    // mesh takes part, and each StepWaypoints call below judges a single player position.
    Machine().RequestState(kStateGotoMove);
    Machine().CheckTransition();
    state.Waypoints() = {Vector3(kTile + 1000, 0, kTile + 2000), Vector3(kTile + 1000, 0, kTile + 3000)};
    player.SetPosition(kTile + 1000, 50, kTile + 2101);  // 101 away
    state.StepWaypoints();
    EXPECT_EQ(state.GetWaypointIndex(), 0);
    // The player is 500 units above the waypoint and still reaches it, since the distance is taken
    // on x and z alone. Reaching it makes the next waypoint the move target.
    player.SetPosition(kTile + 1000, 500, kTile + 2100);  // 100 away; height does not count
    state.StepWaypoints();
    EXPECT_EQ(state.GetWaypointIndex(), 1);
    EXPECT_FLOAT_EQ(player.moveTarget.z, kTile + 3000);
    player.SetPosition(kTile + 1000, 0, kTile + 2649);  // 351 from the last
    state.StepWaypoints();
    EXPECT_EQ(state.GetWaypointIndex(), 1);
    // 3000 - 2650 = 350, which is just within the wider limit of the last waypoint. The index
    // becomes 2, one past the end, and Arrive is requested; the state itself changes with the next
    // Update.
    player.SetPosition(kTile + 1000, 0, kTile + 2650);
    state.StepWaypoints();
    EXPECT_EQ(state.GetWaypointIndex(), 2);
    EXPECT_EQ(Machine().GetRequestedId(), kStateArrive);
    EXPECT_FLOAT_EQ(player.moveTarget.y, 0);
    Machine().Update();
    EXPECT_EQ(Machine().GetCurrentId(), kStateArrive);
}

TEST_F(PathFinderTest, CutsTrimsAndDisplayPaths) {
    auto& state = GotoMove();
    const Vector3 p(0, 0, 0);
    state.Waypoints().assign(10, Vector3());
    EXPECT_EQ(state.ChooseCut(p, Vector3(131999, 0, 0)), 2);
    // Seeding twice with the same value makes ChooseCut draw the number that was read here first.
    // The expected cut is c plus a draw from 0 to 2, so with ten waypoints it lies between 3 and
    // 5.
    plat::SeedRandom(1);
    const int first = plat::Rand() % 3;
    plat::SeedRandom(1);
    EXPECT_EQ(state.ChooseCut(p, Vector3(150000, 0, 0)), 3 + first);  // c = 10 / 4 + 1 = 3
    state.Waypoints().assign(3, Vector3());
    // The same distance with three waypoints cuts nothing, so a short path is not eaten up by the
    // random part.
    EXPECT_EQ(state.ChooseCut(p, Vector3(150000, 0, 0)), 0);
    state.TrimBack(5);  // more than there are: all but one go
    EXPECT_EQ(state.Waypoints().size(), 1u);

    std::vector<Vector3> display;
    // A path of two waypoints gives no display points, although its 10000 units are longer than
    // the step of 3000.
    state.Waypoints() = {Vector3(0, 0, 0), Vector3(10000, 0, 0)};
    state.MakeDisplayPath(3000, display);
    EXPECT_TRUE(display.empty());
    state.Waypoints() = {Vector3(0, 0, 0), Vector3(10000, 0, 0), Vector3(10000, 0, 9000)};
    state.MakeDisplayPath(3000, display);
    ASSERT_GE(display.size(), 3u);
    // Spacing is not exact but bounded: for a step of 3000 each gap must be above 1950 and at most
    // 5250. Writing i + 1 < size() keeps the unsigned index from wrapping on an empty list.
    for (size_t i = 0; i + 1 < display.size(); ++i) {
        const float dx = display[i + 1].x - display[i].x, dz = display[i + 1].z - display[i].z;
        const float d = std::sqrt(dx * dx + dz * dz);
        EXPECT_GT(d, 0.65f * 3000) << i;
        EXPECT_LE(d, 1.75f * 3000) << i;
    }
    // The display path ends exactly on the last waypoint, whatever the spacing before it.
    EXPECT_FLOAT_EQ(display.back().z, 9000);
}

TEST_F(PathFinderTest, AWalkOnTheMeshPlansWaypointsAndArrives) {
    kit::TempDataRoot root;
    void* mesh = LayFloorMesh(root);
    ASSERT_NE(mesh, nullptr);

    player.SetPosition(kTile + 500, 0, kTile + 500);
    const int mode = 5;
    Commander().AddCommand(kCommandGotoMove, Goto(kTile + 5000, 0, kTile + 4000, &mode));
    Commander().Run();
    // One Update takes the command, enters GotoMove and plans the whole path, so the waypoints can
    // be read straight after it.
    Machine().Update();
    ASSERT_EQ(Machine().GetCurrentId(), kStateGotoMove);
    const auto& waypoints = GotoMove().Waypoints();
    ASSERT_GE(waypoints.size(), 2u);
    // The path begins where the player stands and ends near the goal. The planned points may be up
    // to 60 units off, while the planned target below keeps the exact coordinate that was asked
    // for.
    EXPECT_NEAR(waypoints.front().x, kTile + 500, 60);
    EXPECT_NEAR(waypoints.back().x, kTile + 5000, 60);
    EXPECT_NEAR(waypoints.back().z, kTile + 4000, 60);
    EXPECT_FLOAT_EQ(GotoMove().GetPlannedTarget().x, kTile + 5000);
    // The player walks: each frame it stands on its move target.
    for (int frame = 0; frame < 10 && Machine().GetCurrentId() == kStateGotoMove; ++frame) {
        // Standing on the move target means that the next Update finds that waypoint reached and
        // moves on by one. The limit of ten frames makes a path that never ends fail the test
        // instead of hanging it.
        player.SetPosition(player.moveTarget.x, 0, player.moveTarget.z);
        Machine().Update();
    }
    EXPECT_EQ(Machine().GetCurrentId(), kStateArrive);
    Machine().Update();  // Arrive posts "GotoSucceed": the empty queue sends the machine to None
    Machine().Update();
    EXPECT_EQ(Machine().GetCurrentId(), kStateNone);
    // Clear during a walk reaches None in the same call.
    Commander().AddCommand(kCommandGotoMove, Goto(kTile + 500, 0, kTile + 500, &mode));
    Commander().Run();
    Machine().Update();
    ASSERT_EQ(Machine().GetCurrentId(), kStateGotoMove);
    // No Update follows: Clear itself has to bring the machine back to None.
    Commander().Clear();
    EXPECT_EQ(Machine().GetCurrentId(), kStateNone);
    // A walk stuck on its way plans again from where the player stands, to the same target.
    EXPECT_TRUE(manager->GotoPosition(Vector3(kTile + 5000, 0, kTile + 4000), 5));
    Machine().Update();
    ASSERT_EQ(Machine().GetCurrentId(), kStateGotoMove);
    // Moves the player to a place away from the old starting point, so that the front of the new
    // path shows where the second plan began.
    player.SetPosition(kTile + 2500, 0, kTile + 600);
    // The call only files the request. The first Update enters the re-search state, and the loop
    // below allows four more to get back to GotoMove with a new path.
    EXPECT_TRUE(manager->RequestReSearch());
    Machine().Update();
    EXPECT_EQ(Machine().GetCurrentId(), kStateReSerchGotoMove);
    for (int frame = 0; frame < 4 && Machine().GetCurrentId() != kStateGotoMove; ++frame) Machine().Update();
    ASSERT_EQ(Machine().GetCurrentId(), kStateGotoMove);
    ASSERT_FALSE(GotoMove().Waypoints().empty());
    EXPECT_NEAR(GotoMove().Waypoints().front().x, kTile + 2500, 60);
    EXPECT_NEAR(GotoMove().Waypoints().back().x, kTile + 5000, 60);
    EXPECT_TRUE(manager->CancelPath());
    EXPECT_EQ(Machine().GetCurrentId(), kStateNone);
    // Released once the trip is cancelled and the machine is in None, so no walk is under way on
    // the mesh.
    ReleaseNavMeshForEngine(mesh);
}

// A trip keeps its way while a character the player selected stands elsewhere: the approach to the
// selection waits until the trip is over.
TEST_F(PathFinderTest, ASelectedCharacterDoesNotTurnATripAside) {
    kit::TempDataRoot root;
    void* mesh = LayFloorMesh(root);
    ASSERT_NE(mesh, nullptr);
    kit::EntityWorld world;
    EntityObjectClass* npc = kit::EntityBuilder(5, 1, 9).At(kTile + 500, 0, kTile + 3000).Insert(world.Scene());
    ASSERT_NE(npc, nullptr);
    player.SetPosition(kTile + 500, 0, kTile + 500);
    player.GetTargetSelect()->SetTargetId(npc->key);
    EXPECT_TRUE(manager->GotoPosition(Vector3(kTile + 5000, 0, kTile + 4000), 5));
    Machine().Update();
    ASSERT_EQ(Machine().GetCurrentId(), kStateGotoMove);
    // Taken by value before the approach is tried, so the two comparisons below would notice any
    // change to the live move target.
    const Vector3 waypoint = player.moveTarget;
    player.ApproachSelectedTarget();
    EXPECT_FLOAT_EQ(player.moveTarget.x, waypoint.x);
    EXPECT_FLOAT_EQ(player.moveTarget.z, waypoint.z);
    // Once the trip is over the player walks up to the character.
    EXPECT_TRUE(manager->CancelPath());
    player.ApproachSelectedTarget();
    // The character stands at z = kTile + 3000 and the player has the same x, so the approach runs
    // along z and stops 200 units short of it.
    EXPECT_NEAR(player.moveTarget.z, kTile + 2800, 1);
    ReleaseNavMeshForEngine(mesh);
}

// ---- manager

TEST_F(PathFinderTest, GotosQueueTheirTrips) {
    // Same map: one "Goto" with the mode.
    EXPECT_TRUE(manager->GotoPosition(Vector3(kTile + 3000, 0, kTile + 3000), 5));
    ASSERT_EQ(QueueKinds(), std::vector<int32_t>{kCommandGotoMove});
    // Four arguments mean that the position is followed by the mode, as on the last leg of a trip.
    EXPECT_EQ(Commander().GetQueue().front().event.GetArgumentCount(), 4u);
    EXPECT_TRUE(Commander().IsRunning());
    // A special tile with a route answers true once the trip is queued.
    player.SetPosition(4 * kTile + 100, 0, 3 * kTile + 100);
    // The queue is not cleared before this second call, yet one command is left afterwards: a new
    // goto replaces the trip before it.
    EXPECT_TRUE(manager->GotoPosition(Vector3(4 * kTile + 900, 0, 3 * kTile + 900), 5));
    EXPECT_EQ(QueueKinds(), std::vector<int32_t>{kCommandGotoMove});
    // Without the world map nothing is queued.
    ui.RemoveWindow(&worldMap);
    Commander().Clear();
    // The same target was accepted a moment ago, so the missing window is the one thing that can
    // make it fail.
    EXPECT_FALSE(manager->GotoPosition(Vector3(4 * kTile + 900, 0, 3 * kTile + 900), 5));
    EXPECT_TRUE(QueueKinds().empty());
    ui.AddWindow(&worldMap);
    // Link type 6 is no goto.
    EXPECT_FALSE(manager->GotoByLink(0, 6, "anything", 0));
    // Cancel stops; a re-search needs GotoMove.
    EXPECT_FALSE(manager->RequestReSearch());
    // Cancelling answers true even with an empty queue and no walk under way.
    EXPECT_TRUE(manager->CancelPath());
}

TEST_F(PathFinderTest, ATargetOnAnotherMapGoesThroughItsJumpPortalCharacters) {
    kit::TempDataRoot root;
    kit::RecordFileBuilder npcs(NpcTableLayout());
    npcs.Add().Set("Type", 0x50011).Set("KoreanName", "Ferryman").Set("Job", PathFindManager::kJumpPortalKind);
    npcs.Add().Set("Type", 0x50022).Set("KoreanName", "Boatman").Set("Job", PathFindManager::kJumpPortalKind);
    npcs.Add().Set("Type", 0x50033).Set("KoreanName", "Baker").Set("Job", 7);
    npcs.WriteTo(root, "data/NPC.bin");
    EntityScriptManager scripts(root.Path() + "\\data");
    scripts.LoadBinFilesAfter(root.Path() + "\\data");
    // The baker is listed first and stands nearer to the player than the ferryman, so taking the
    // ferryman shows that the choice goes by Job and not by order or distance.
    root.WriteFile("world/1-1/1-1.npc", kit::NpcFileBytes({{0x50033, 1, 50, 0, 50}, {0x50011, 2, 4000, 0, 4000}}, 1));
    root.WriteFile("world/2-1/2-1.npc", kit::NpcFileBytes({{0x50022, 3, 100, 0, 100}}, 1));
    // The file system and the character table are in place before the placements are loaded, and
    // the goto below depends on all three.
    CTamFileSystem tam(false, true, (root.Path() + "/").c_str(), false);
    CNpcInfoManager placements;
    placements.LoadAll(true, root.Path(), 0);

    const Vector3 target(2 * kTile + 5000, 0, kTile + 5000);
    ASSERT_TRUE(manager->GotoPosition(target, 5));
    // The trip has three legs: walk to the portal character on the player's tile, jump to the one
    // on the target's tile, then walk on to the target.
    EXPECT_EQ(QueueKinds(), (std::vector<int32_t>{kCommandGotoMove, kCommandNpcJumpPotal, kCommandGotoMove}));
    const auto& queue = Commander().GetQueue();
    // The leg to the ferryman carries no mode, just a position. The mode comes with the last leg,
    // which therefore has four arguments.
    EXPECT_EQ(queue[0].event.GetArgumentCount(), 3u);
    float x = 0;
    ASSERT_TRUE(queue[0].event.GetValue<CExtraDataFloat>(0, x));
    EXPECT_FLOAT_EQ(x, kTile + 4000);  // the ferryman
    // The jump names both ends: the type of the character it leaves from, the low part of that
    // type, and the same pair for the arrival. So 0x50011 goes with 0x11 and 0x50022 with 0x22;
    // these are not tile numbers, as the target tile is (2, 1).
    ASSERT_EQ(queue[1].event.GetArgumentCount(), 6u);
    uint32_t values[6];
    for (size_t i = 0; i < 6; ++i) ASSERT_TRUE(queue[1].event.GetValue<CExtraDataUINT>(i, values[i]));
    EXPECT_EQ(values[0], 0x50011u);
    EXPECT_EQ(values[1], 0x11u);
    EXPECT_EQ(values[2], 0x50022u);
    EXPECT_EQ(values[3], 0x22u);
    EXPECT_EQ(queue[2].event.GetArgumentCount(), 4u);
    // A map without a jump-portal character has no route.
    Commander().Clear();
    // Nothing was placed on tile (3, 1), so there is no arrival character. The goto answers false
    // and must not leave the first leg behind in the queue.
    EXPECT_FALSE(manager->GotoPosition(Vector3(3 * kTile + 10, 0, kTile + 10), 5));
    EXPECT_TRUE(QueueKinds().empty());
}

TEST_F(PathFinderTest, TheJumpSwitchWorksOnlyInDeveloperBuilds) {
    CVariableManagerClass variables;
    variables.SetVariable("ENTITY_PATH_FIND_JUMP", "1");
    const Vector3 target(kTile + 3000, 10, kTile + 3000);
    g_DeveloperMode = 0;
    EXPECT_TRUE(manager->GotoPosition(target, 5));
    // With developer mode off the variable has no effect: the goto becomes an ordinary queued walk
    // and the player stays where it is.
    EXPECT_EQ(QueueKinds().size(), 1u);
    EXPECT_FLOAT_EQ(player.GetX(), kTile + 1000);
    g_DeveloperMode = 1;
    // Removes the walk queued above, so that the empty queue after the jump shows that a jump
    // queues nothing.
    Commander().Clear();
    CRegionMgr regions;
    EXPECT_TRUE(manager->GotoPosition(target, 5));
    g_DeveloperMode = 0;
    EXPECT_TRUE(QueueKinds().empty());
    // The player stays until the server agrees: a refusal leaves it, a 0 moves it.
    EXPECT_FLOAT_EQ(player.GetX(), kTile + 1000);
    EXPECT_TRUE(HasPendingPositionJump());
    const uint8_t refused[1] = {1};
    CProtocolData refusedBody = CProtocolData::Wrap(1, refused);
    // An answer uses the pending jump up even when it refuses, which is why the goto is made a
    // second time before the consent is played.
    Unflat_PositionJump(&refusedBody);
    EXPECT_FALSE(HasPendingPositionJump());
    EXPECT_FLOAT_EQ(player.GetX(), kTile + 1000);
    g_DeveloperMode = 1;
    EXPECT_TRUE(manager->GotoPosition(target, 5));
    g_DeveloperMode = 0;
    const uint8_t landed[1] = {0};
    CProtocolData landedBody = CProtocolData::Wrap(1, landed);
    Unflat_PositionJump(&landedBody);
    EXPECT_FLOAT_EQ(player.GetX(), kTile + 3000);
}

TEST_F(PathFinderTest, NamesGoToTheNearestUsableSignOrTheFirstSpecialOne) {
    kit::TempDataRoot root;
    kit::RecordFileBuilder b(QuestSignTableLayout());
    // "Mill": two signs on the player's tile; "Tower": only on special tiles, first on the excluded
    // (4, 0), then on (4, 3).
    b.Add().Set("ID", 1).Set("ManyLangugeName", "Mill");
    // SetFloat writes to the record added last, so each pair of coordinates belongs to the Add
    // above it.
    b.SetFloat("CoordX", kTile + 9000).SetFloat("CoordZ", kTile + 9000);
    b.Add().Set("ID", 2).Set("ManyLangugeName", "Mill");
    b.SetFloat("CoordX", kTile + 3000).SetFloat("CoordZ", kTile + 3000);
    b.Add().Set("ID", 3).Set("ManyLangugeName", "Tower");
    b.SetFloat("CoordX", 4 * kTile + 10).SetFloat("CoordZ", 10);
    b.Add().Set("ID", 4).Set("ManyLangugeName", "Tower");
    b.SetFloat("CoordX", 4 * kTile + 20).SetFloat("CoordZ", 3 * kTile + 20);
    b.WriteTo(root, "data/QuestSign.bin");
    CQuestSignMgr signs(root.Path().c_str(), true);
    Vector3 pos;
    // The sign listed first is about 11314 units away and the second about 2828, so taking the
    // first match would give 9000 instead of 3000.
    ASSERT_TRUE(manager->FindNearestSign(Vector3(kTile + 1000, 0, kTile + 1000), "Mill", pos));
    EXPECT_FLOAT_EQ(pos.x, kTile + 3000);
    // The search for the nearest sign does not look at special tiles, so "Tower" is not found here
    // although two records carry the name. FindSpecialSign does find it, passing over the record
    // on (4, 0).
    EXPECT_FALSE(manager->FindNearestSign(Vector3(kTile + 1000, 0, kTile + 1000), "Tower", pos));
    ASSERT_TRUE(manager->FindSpecialSign("Tower", pos));
    EXPECT_FLOAT_EQ(pos.x, 4 * kTile + 20);
    // By link 4 (a name): the trip goes to the nearest usable sign with the by-name mode.
    EXPECT_TRUE(manager->GotoByLink(0, 4, "Mill", 0));
    ASSERT_EQ(QueueKinds(), std::vector<int32_t>{kCommandGotoMove});
    float x = 0;
    int32_t mode = 0;
    EXPECT_TRUE(Commander().GetQueue().front().event.GetValue<CExtraDataFloat>(0, x));
    // The mode sits at index 3, behind the three coordinates. GotoByLink takes no mode from its
    // caller, so this value is filled in by the manager.
    EXPECT_TRUE(Commander().GetQueue().front().event.GetValue<CExtraDataINT>(3, mode));
    EXPECT_FLOAT_EQ(x, kTile + 3000);
    EXPECT_EQ(mode, PathFindManager::kGotoModeByName);
    EXPECT_FALSE(manager->GotoByName("Nowhere"));
}

TEST_F(PathFinderTest, HomeTilesAreData) {
    int tx, tz;
    // The tile is read after a true answer only. For 0x4000 the call answers false, and the test
    // promises nothing about what tx and tz then hold.
    ASSERT_TRUE(PathFindManager::HomeTileOf(0x800, tx, tz));
    EXPECT_EQ(tx, 2);
    EXPECT_EQ(tz, 4);
    EXPECT_FALSE(PathFindManager::HomeTileOf(0x4000, tx, tz));
}

TEST(PathFindStartUp, ThePackReaderIsInstalledWhenTheWorldIsPacked) {
    kit::TempDataRoot root;
    {
        // With no packed world the constructor leaves the load hook null. The hook is global, so
        // each manager here lives in its own scope and is gone before the next check.
        PathFindManager plain;
        EXPECT_EQ(KavelRecast::GetNaviLoadHook(), nullptr);
    }
    kit::ArchiveSet archives(root);
    archives.Add("world\\", "world.pak")
        .AddFile("1-1\\1-1.navi", kit::NaviFileBytes(kit::OneQuadSoup(), kit::OneQuadSettings(),
                                                     {{0, 0, kit::OneQuadTile(0, 0, 8, 0)}}));
    archives.Write();
    // The first argument is true here, while the tests that read loose files pass false. The file
    // system has to exist before the manager, whose constructor decides about the hook.
    CTamFileSystem tam(true, true, archives.DataRoot().c_str(), false);
    {
        PathFindManager packed;
        EXPECT_EQ(KavelRecast::GetNaviLoadHook(), &LoadNaviFromTam);
        EXPECT_EQ(packed.GetMachine()->GetCurrentId(), kStateNone);
        // The map piece's load goes through the pack.
        void* mesh = LoadNavMeshForEngine((archives.DataRoot() + "world\\1-1\\1-1.navi").c_str());
        ASSERT_NE(mesh, nullptr);
        // The file was built with a single tile, so a count of 1 shows that its content came
        // through the pack reader. The void pointer handed out by the loader is the mesh manager
        // itself, which is what allows the cast.
        EXPECT_EQ(KavelRecast::KavelNaviMeshStream::CountTiles(static_cast<KavelRecast::KavelNaviMeshMgr*>(mesh)), 1);
        ReleaseNavMeshForEngine(mesh);
    }
    // The manager takes its hook down again when it is destroyed; left in place, it would also
    // serve the loads of later tests.
    EXPECT_EQ(KavelRecast::GetNaviLoadHook(), nullptr);
}

TEST_F(PathFinderTest, QuestTargetsWalkToTheCharacterByNameAndTheGiverBoxWalksOnOk) {
    kit::TempDataRoot root;
    kit::RecordFileBuilder npcs(NpcTableLayout());
    npcs.Add().Set("Type", 0x50033).Set("KoreanName", "Baker").Set("Job", 7);
    npcs.WriteTo(root, "data/NPC.bin");
    EntityScriptManager scripts(root.Path() + "\\data");
    scripts.LoadBinFilesAfter(root.Path() + "\\data");
    root.WriteFile("world/1-1/1-1.npc", kit::NpcFileBytes({{0x50033, 1, 50, 0, 50}}, 1));
    CTamFileSystem tam(false, true, (root.Path() + "/").c_str(), false);
    CNpcInfoManager placements;
    placements.LoadAll(true, root.Path(), 0);

    // A character's name that no placement carries, or a kind without a target, starts nothing.
    EXPECT_FALSE(manager->GotoQuestTarget(0, 5, "Nobody", nullptr));
    // Kind 6 starts nothing even with a known template and name, so it is the kind that decides
    // and not the missing data.
    EXPECT_FALSE(manager->GotoQuestTarget(0x50033, 6, "Baker", nullptr));
    EXPECT_TRUE(QueueKinds().empty());
    ASSERT_TRUE(manager->GotoQuestTarget(0, 5, "Baker", nullptr));
    ASSERT_EQ(QueueKinds(), std::vector<int32_t>{kCommandGotoMove});
    float x = 0;
    ASSERT_TRUE(Commander().GetQueue().front().event.GetValue<CExtraDataFloat>(0, x));
    // Placements are stored relative to their tile: the 50 in the file of tile (1, 1) becomes
    // kTile + 50 in the world.
    EXPECT_FLOAT_EQ(x, kTile + 50);

    // The question about a quest not taken yet keeps the giver's template: Cancel walks nowhere,
    // OK walks to the giver.
    Commander().Clear();
    CUIMsgBoxMgr boxes;
    // The third argument is the giver's template, the same 0x50033 as in the table and the
    // placement, and the box has to keep it until it is answered.
    CUIMsgBox* box = boxes.ShowMsgBox(458, KavelUIHelper::kQuestNpcBoxKind, 0x50033, 0, 0, 0, 0, 0, "walk?", true, true, 30.0f);
    ASSERT_NE(box, nullptr);
    box->OnResult(2);
    EXPECT_TRUE(QueueKinds().empty());
    // The first box has had its answer, so the question is asked again. The giver stands on the
    // player's own tile, and OK therefore queues a single walk with no jump.
    box = boxes.ShowMsgBox(458, KavelUIHelper::kQuestNpcBoxKind, 0x50033, 0, 0, 0, 0, 0, "walk?", true, true, 30.0f);
    box->OnResult(1);
    EXPECT_EQ(QueueKinds(), std::vector<int32_t>{kCommandGotoMove});
}

// The world map's search by a character's name walks to the result on the nearest tile, not to the
// first listed: the baker of tile (1, 3) comes first, the one of tile (2, 1) lies nearer.
TEST_F(PathFinderTest, ACharacterFoundByTheWorldMapsSearchIsTheOneOnTheNearestTile) {
    kit::TempDataRoot root;
    kit::RecordFileBuilder npcs(NpcTableLayout());
    npcs.Add().Set("Type", 0x50011).Set("KoreanName", "Ferryman").Set("Job", PathFindManager::kJumpPortalKind);
    npcs.Add().Set("Type", 0x50022).Set("KoreanName", "Boatman").Set("Job", PathFindManager::kJumpPortalKind);
    npcs.Add().Set("Type", 0x50033).Set("KoreanName", "Baker").Set("Job", 7);
    npcs.WriteTo(root, "data/NPC.bin");
    EntityScriptManager scripts(root.Path() + "\\data");
    scripts.LoadBinFilesAfter(root.Path() + "\\data");
    // The player on (1, 1) is two tiles away from (1, 3) and one from (2, 1). Only (1, 1) and (2,
    // 1) have portal characters, so choosing the first listed baker would leave the trip without a
    // route.
    root.WriteFile("world/1-1/1-1.npc", kit::NpcFileBytes({{0x50011, 2, 4000, 0, 4000}}, 1));
    root.WriteFile("world/1-3/1-3.npc", kit::NpcFileBytes({{0x50033, 4, 70, 0, 70}}, 1));
    root.WriteFile("world/2-1/2-1.npc", kit::NpcFileBytes({{0x50022, 3, 100, 0, 100}, {0x50033, 5, 900, 0, 900}}, 1));
    CTamFileSystem tam(false, true, (root.Path() + "/").c_str(), false);
    CNpcInfoManager placements;
    placements.LoadAll(true, root.Path(), 0);

    // The quest target and the link reach the same character by name, so both entries must queue
    // the same three legs.
    for (const bool fromQuest : {false, true}) {
        Commander().Clear();
        ASSERT_TRUE(fromQuest ? manager->GotoQuestTarget(0, 5, "Baker", nullptr) : manager->GotoByLink(0, 5, "Baker", 0));
        ASSERT_EQ(QueueKinds(), (std::vector<int32_t>{kCommandGotoMove, kCommandNpcJumpPotal, kCommandGotoMove}));
        float x = 0;
        // The third command is the walk after the jump. Its x of 2 * kTile + 900 belongs to the
        // baker on (2, 1); the other one would give kTile + 70.
        ASSERT_TRUE(Commander().GetQueue()[2].event.GetValue<CExtraDataFloat>(0, x));
        EXPECT_FLOAT_EQ(x, 2 * kTile + 900);
    }
    // An empty name searches nothing.
    Commander().Clear();
    EXPECT_FALSE(manager->GotoByNpcSearch(""));
    EXPECT_TRUE(QueueKinds().empty());
}

}  // namespace
