#include "Frame/GameDocFrame.h"

#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "EntityManager/D3DTextureDeleter.h"
#include "Actor/SceneServices.h"
#include "Camera/HCamera.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MsgRoute.h"
#include "Interface/CursorManagerClass.h"
#include "Interface/InputDeviceClass.h"
#include "Interface/MousePicker.h"
#include "EntityObject/MouseHandler.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/UIQuickSlotMgr.h"
#include "MiniGame/BaccaratData.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "Interface3/Quest/TutorialMgr.h"
#include "Interface3/Quest/TutorialScript.h"
#include "devtools/DevCommandManager.h"
#include "EntityObject/CharacterInfo.h"
#include "rules/PortalRules.h"
#include "PathFind/PathFindManager.h"
#include "Interface3/NpcService/UINpcMenu.h"
#include "Interface/UIControlListBox.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "Network/NpcServiceProtocols.h"
#include "support/UiLayoutFile.h"
#include "support/WorldFiles.h"
#include "Network/Disposer.h"
#include "Network/NetGameFunction.h"
#include "Network/SharedPackers.h"
#include "Network/SkillMessages.h"
#include "Skill/SkillData.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "effectengine/GameEffectTable.h"
#include "app/AliveCallIndex.h"
#include "app/state/ServerTime.h"
#include "app/state/ContentsManager.h"
#include "app/base/ConsoleVariables.h"
#include "EntityManager/TestEntitySpawner.h"
#include "item/NuvorItemSlotManager.h"
#include "support/BugReportRecorder.h"
#include "support/CollisionKit.h"
#include "support/LeBytes.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"
#include "support/SiegeKit.h"
#include "support/SkillKit.h"
#include "support/SoundFiles.h"
#include "support/GameServerDouble.h"
#include "support/TableKit.h"
#include "item/NuvorItemManager.h"
#include "support/ItemKit.h"
#include "support/TestKit.h"
#include "tables/PortalMgr.h"
#include "rules/IndunSystem.h"
#include "tables/RegionMgr.h"
#include "tables/TableSchemas.h"
#include "tables/TextMgr.h"
#include "utility/Timer.h"

#include "app/state/NuvorSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The picker double: what lies under the cursor is what the test says.
class PickerDouble : public MousePickerClass {
public:
    bool PickUnderCursor(bool, EntityObjectClass*& entity, Vector3& ground) override {
        ++picks;
        entity = under;
        ground = point;
        return true;
    }
    EntityObjectClass* PickEntityUnderCursor() override {
        ++picks;
        return under;
    }
    EntityObjectClass* under = nullptr;
    Vector3 point{100.0f, 0.0f, 200.0f};
    int picks = 0;
};

// A window that takes every click inside its rectangle.
class ClickWindow : public CUIBase {
public:
    ClickWindow(int id) : CUIBase(id, 0, 0, 100, 100) {}
    bool OnLButtonDown() override {
        ++presses;
        return true;
    }
    int presses = 0;
};

uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

class GameFrame : public testing::Test {
protected:
    void SetUp() override {
        kit::RecordFileBuilder text(TextTableLayout());
        for (int id : {82, 1303, 1652, 5101, 1400006, 1400008, 6525, 70396}) text.Add().Set("ID", id).Set("Text", "T" + std::to_string(id));
        text.WriteTo(root, "data/Text.bin");
        texts = std::make_unique<CTextMgr>((root.Path() + "\\data").c_str());
        SetGameStarted(false);
        frame = std::make_unique<GameDocFrameClass>(DOCFRAME_GAME);
        player = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 1, 500).At(1000, 10, 1000).Insert(world.Scene()));
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        frame.reset();
        g_pPlayerEntity = nullptr;
        SetGameStarted(false);
    }
    void Enter() { g_pPlayerEntity = player; }
    EntityObjectClass* Add(int kind, uint32_t id, float x = 1100, float z = 1000) {
        return kit::EntityBuilder(kind, 1, id).At(x, 10, z).Insert(world.Scene());
    }
    std::vector<std::string> Chat() const {
        std::vector<std::string> lines;
        for (const auto& m : chat.History()) lines.push_back(m.text + "/" + std::to_string(m.type));
        return lines;
    }

    kit::TempDataRoot root;
    std::unique_ptr<CTextMgr> texts;
    kit::EntityWorld world;
    kit::BugReportRecorder reports;
    kit::ScriptedClock clock;
    CUIMsgBoxMgr boxes;
    CChatWindows chat;
    CMouseHandler mouse;
    CursorManagerClass cursor;
    HCamera camera;
    PickerDouble picker;
    CPlayer* player = nullptr;
    std::unique_ptr<GameDocFrameClass> frame;
};

TEST_F(GameFrame, NothingRunsWithoutALocalPlayerAndTheFrameIsAdoptedOnce) {
    EXPECT_EQ(g_pGameDocFrame, frame.get());
    frame->Update(0.1);
    frame->Display(0.1);
    EXPECT_EQ(frame->GetUpdateCount(), 0u);
    EXPECT_EQ(frame->GetDisplayCount(), 0u);
    Enter();
    frame->Update(0.1);
    EXPECT_EQ(frame->GetUpdateCount(), 1u);
    // A critical box stops every update.
    boxes.SetBlocking(true);
    frame->Update(0.1);
    EXPECT_EQ(frame->GetUpdateCount(), 1u);
}

TEST_F(GameFrame, AliveCallEveryOneAndAHalfSecondsOnlyAfterEntry) {
    CProtocolDataPool pool(300, 50);
    CDisposer core(0, 20000);
    RegisterMapLoginRequests(core);
    kit::GameServerDouble server;
    ASSERT_TRUE(core.ConnectServer(server.HostPort().c_str(), 1, server.Port()));
    ASSERT_TRUE(server.WaitForClient());
    Enter();
    frame->GetAliveCallIndex()->Init(3, 500);

    auto tick = [&](uint64_t ms) {
        clock.AdvanceMs(ms);
        frame->Update(0.125);
    };
    for (int i = 0; i < 40; ++i) tick(125);  // 5 s before the game is entered
    EXPECT_FALSE(server.WaitForFrames(1, 100));

    // The timer ran on meanwhile: the first call goes out at once.
    SetGameStarted(true);
    tick(125);
    // The next once the frame clock passes 1.5 s again, whatever the step says: 20 ticks of 10 ms
    // with a step of 0.125 s (a lagging frame rate) count 0.2 s, and 11 ticks of 125 ms end it.
    for (int i = 0; i < 20; ++i) tick(10);
    for (int i = 0; i < 11; ++i) tick(125);
    // The server clock's first request goes out with them, once, and the event watcher's own, due
    // 5 s after it started.
    ASSERT_TRUE(server.WaitForFrames(4));
    EXPECT_FALSE(server.WaitForFrames(5, 100));
    std::vector<kit::GameServerDouble::Frame> frames;
    int timeRequests = 0;
    for (const auto& f : server.Received()) {
        if (f.opcode == RCM_MAP_SERVER_TIME) ++timeRequests;
        else frames.push_back(f);
    }
    EXPECT_EQ(timeRequests, 2);
    g_ServerTime.RequestPending = 0;
    ASSERT_EQ(frames.size(), 2u);
    for (const auto& f : frames) {
        EXPECT_EQ(f.opcode, RCM_MAP_ALIVE_CALL);
        ASSERT_EQ(f.body.size(), 8u);
        EXPECT_EQ(U32At(f.body, 0), 500u);
    }
    // 3 -> 3 << 4 = 48 -> 48 << 4 = 768: the rolling rule runs once per call.
    EXPECT_EQ(U32At(frames[0].body, 4), 48u);
    EXPECT_EQ(U32At(frames[1].body, 4), 768u);
}

TEST_F(GameFrame, TimeSpanGameClockAndDestruction) {
    EXPECT_EQ(MakeTimeSpan(1, 2, 3, 4), 93784);
    {
        std::unique_ptr<NuvorSystemClass> own;
        if (!NuvorSystemClass::GetInstance()) own = std::make_unique<NuvorSystemClass>();
        NuvorSystemClass::GetInstance()->Fps = 31.25f;
        EXPECT_EQ(GameDocFrameClass::FrameRateText(), "framerate: 31.25");
    }
    EXPECT_EQ(MakeTimeSpan(0, 0, 1, 0), 60);
    EXPECT_EQ(MakeTimeSpan(30000, 0, 0, 0), 2592000000LL);  // beyond 32 bits

    Enter();
    CTimer timer(0);
    // Switch 171 off: the clock never steps.
    for (int i = 0; i < 3; ++i) {
        clock.AdvanceMs(61000);
        frame->Update(0.1);
    }
    EXPECT_EQ(frame->GetGameClockSteps(), 0);
    CContentsManager& contents = *CContentsManager::GetInstance();
    contents.SetServiceTag(ServiceTagTable[TAG_0_0_0_0]);
    contents.RegisterContent(171, 1, TAG_0_0_0_0, -1);
    frame->Update(0.1);  // the next minute is set from now
    clock.AdvanceMs(59000);
    frame->Update(0.1);
    EXPECT_EQ(timer.clockValue, 0);
    clock.AdvanceMs(1000);
    frame->Update(0.1);
    EXPECT_EQ(timer.clockValue, 60);
    contents.RegisterContent(171, 0, TAG_0_0_0_0, -1);

    // The destructor: no alive call any more, the router starts afresh, the player leaves the scene.
    SetGameStarted(true);
    MsgRoute* route = MsgRoute::GetInstance();
    ASSERT_NE(route, nullptr);
    route->SendMsg(5.0f, 1, player->key, player->key, StateId());
    EXPECT_EQ(route->GetQueuedCount(), 1u);
    const EntityKey playerKey = player->key;
    // The factory hands what it takes back to the deferred deleter: the player stays readable here.
    CD3DTextureDeleter deleter;
    frame.reset();
    EXPECT_FALSE(IsGameStarted());
    EXPECT_EQ(g_pGameDocFrame, nullptr);
    EXPECT_EQ(route->GetQueuedCount(), 0u);
    EXPECT_EQ(world.Scene().FindEntity(playerKey), nullptr);
    EXPECT_EQ(g_pPlayerEntity, nullptr);
    EXPECT_TRUE(player->released);  // back to the factory
    EXPECT_GE(deleter.Pending(), 1u);
}

TEST_F(GameFrame, BindRescueReportsOnceUntilBackInside) {
    Enter();
    player->position = Vector3(1000, 70000.5f, 1000);
    frame->Update(0.1);
    frame->Update(0.1);
    auto failures = [&] {
        int n = 0;
        for (const auto& r : reports.Reports()) n += r.key == 3962 && r.subject == "Use Bind Position Teleport Error";
        return n;
    };
    // No home portal is known: the position is the zero vector and the rescue fails, reported once.
    EXPECT_EQ(failures(), 1);
    EXPECT_TRUE(frame->IsRescueFailureReported());
    player->position = Vector3(1000, 10, 1000);
    frame->Update(0.1);
    EXPECT_FALSE(frame->IsRescueFailureReported());
    player->position = Vector3(-5, 10, 1000);
    frame->Update(0.1);
    EXPECT_EQ(failures(), 2);
}

// The start portal of the player's race takes a player who fell out of the world back to the
// ground there, tells the server and says so in the chat.
// What a move to the race's start point needs: PORTAL_H01 at home in the portals file, one region
// grid tile, the region and portal managers over them, level ground, and the network core
// connected to the server double.
struct FrameHomeWorld {
    PhysicsClass physics;
    kit::PlaneTerrain land{50.0f};
    kit::TerrainScope scope{physics, land};
    CProtocolDataPool pool{300, 50};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    CPortalMgr portals{nullptr};
    bool regions = false;

    bool Start(const kit::TempDataRoot& root, float homeX, float homeZ, const std::string& tile, const std::string& grid) {
        land.maxX = 2.0e6f;
        kit::LeBytes ptl;
        ptl.U32(1).Text("PORTAL_H01", 64).F32(homeX).F32(0.0f).F32(homeZ);
        root.WriteFile("world/region/portals.ptl", ptl.Str());
        root.WriteFile("world/region/" + tile + ".rdf", grid);
        regions = CreateRegionMgr((root.Path() + "\\data").c_str(), (root.Path() + "\\world\\region").c_str()) != nullptr;
        portals.Load(root.Path() + "\\world\\region\\portals.ptl");
        RegisterMapLoginRequests(core);
        return regions && core.ConnectServer(server.HostPort().c_str(), 1, server.Port()) && server.WaitForClient();
    }
    ~FrameHomeWorld() {
        if (regions) DestroyRegionMgr();
    }
};

TEST_F(GameFrame, BindRescueTakesThePlayerToTheRacesStartPortal) {
    const float homeX = kit::CellCentre(4, 1), homeZ = kit::CellCentre(0, 1);  // a cell of region tile 4-0
    FrameHomeWorld home;
    ASSERT_TRUE(home.Start(root, homeX, homeZ, "4-0", kit::MakeRdfFile({{1, 1, kit::RegionRoomCell(3, 125)}})));
    CDisposer& core = home.core;
    kit::GameServerDouble& server = home.server;

    Enter();
    const uint32_t typeWord = player->key.type;
    player->key.type = (typeWord & 0xFFFF0000u) | 0x0100u;  // a human
    player->position = Vector3(1000, -20.0f, 1000);
    frame->Update(0.1);
    EXPECT_FLOAT_EQ(player->position.x, homeX);
    EXPECT_FLOAT_EQ(player->position.y, 50.0f);
    EXPECT_FLOAT_EQ(player->position.z, homeZ);
    EXPECT_FALSE(frame->IsRescueFailureReported());
    ASSERT_FALSE(Chat().empty());
    EXPECT_EQ(Chat().back(), "T82/12");
    core.FlushSend();
    ASSERT_TRUE(server.WaitForFrames(1, 5000));
    const auto warp = server.Received()[0];
    EXPECT_EQ(warp.opcode, RCM_MAP_WARP);
    ASSERT_EQ(warp.body.size(), 21u);
    EXPECT_EQ(U32At(warp.body, 13), 1u);  // the home portal's value
    player->key.type = typeWord;  // the factory takes it back by its own type
}

// The developer word "tuto" starts and ends the frame's tutorial manager; leaving the tutorial takes
// a human to its home portal, which it binds (0x8002 of kind 23 with that point), and ends the
// manager. A character whose race has no home map stays where it is and nothing is sent.
// The area war's guild list stays open inside the war area and closes once the player leaves it.
TEST_F(GameFrame, TheAreaWarGuildListClosesOutsideTheWarArea) {
    root.WriteFile("world/region/4-0.rdf", kit::MakeRdfFile({{0, 0, kit::RegionRoomCell(3, 181)}}));
    ASSERT_NE(CreateRegionMgr((root.Path() + "\\data").c_str(), (root.Path() + "\\world\\region").c_str()), nullptr);
    CContentsManager contents;
    contents.RegisterContent(98, 1, TAG_0_0_0_0, -1);
    CUIMgr ui{false};
    ui.AddWindow(new CUIBase(218, 0, 0, 100, 100));
    ui.OpenWindow(218, 0);
    Enter();
    player->position = Vector3(kit::CellCentre(4, 0), 10.0f, kit::CellCentre(0, 0));
    frame->Update(0.1);
    EXPECT_TRUE(ui.IsWindowOpen(218));
    player->position = Vector3(1000, 10, 1000);
    frame->Update(0.1);
    EXPECT_FALSE(ui.IsWindowOpen(218));
    DestroyRegionMgr();
}

TEST_F(GameFrame, LeavingTheTutorialTakesTheCharacterHomeAndEndsTheManager) {
    const float homeX = kit::CellCentre(0, 3), homeZ = kit::CellCentre(0, 4);
    FrameHomeWorld home;
    ASSERT_TRUE(home.Start(root, homeX, homeZ, "4-1", kit::MakeRdfFile({{2, 2, kit::RegionRoomCell(1, 191)}})));
    CDisposer& core = home.core;
    kit::GameServerDouble& server = home.server;
    CContentsManager contents;
    contents.RegisterContent(158, 1, TAG_0_0_0_0, -1);
    CUIMgr ui{false};
    CDevCommandManager commands(&ui);

    Enter();
    const uint32_t typeWord = player->key.type;
    player->position = Vector3(kit::CellCentre(4, 2), 50.0f, kit::CellCentre(1, 2));
    player->SetAuthorityLevel(250);  // a developer's character
    EXPECT_TRUE(commands.Execute("tuto", nullptr));
    EXPECT_EQ(Chat().back(), "Tutorial Test/12");
    ASSERT_NE(frame->GetTutorialMgr(), nullptr);
    EXPECT_EQ(g_pTutorialMgr, frame->GetTutorialMgr());
    EXPECT_TRUE(frame->GetTutorialMgr()->HasBegun());
    EXPECT_TRUE(commands.Execute("tuto", nullptr));
    EXPECT_EQ(frame->GetTutorialMgr(), nullptr);
    EXPECT_EQ(g_pTutorialMgr, nullptr);
    EXPECT_TRUE(commands.Execute("tuto", nullptr));
    ASSERT_NE(frame->GetTutorialMgr(), nullptr);
    EXPECT_EQ(frame->GetTutorialMgr()->GetScript()->GetAreaIndex(), 0);  // room 191

    player->key.type = (typeWord & 0xFFFF0000u) | 0x0300u;  // no race of the table
    EXPECT_FALSE(PortalRules::LeaveTutorial());
    EXPECT_NE(frame->GetTutorialMgr(), nullptr);
    player->key.type = (typeWord & 0xFFFF0000u) | 0x0100u;  // a human
    g_CharacterInfo.mapNumber = 191;
    ASSERT_TRUE(PortalRules::LeaveTutorial());
    EXPECT_EQ(player->revivePoint, 1);  // the human's home portal is bound
    EXPECT_FLOAT_EQ(player->position.x, homeX);
    EXPECT_FLOAT_EQ(player->position.z, homeZ);
    EXPECT_EQ(frame->GetTutorialMgr(), nullptr);
    EXPECT_EQ(g_pTutorialMgr, nullptr);
    core.FlushSend();
    ASSERT_TRUE(server.WaitForFrames(1, 5000));
    const auto warp = server.Received();
    ASSERT_EQ(warp.size(), 1u);
    EXPECT_EQ(warp[0].opcode, 0x8002);
    // x, y, z of the start point, move kind 0, two zero values.
    const std::string body = kit::LeBytes().F32(homeX).F32(50.0f).F32(homeZ).U8(23).U32(1).U32(1).Str();
    EXPECT_EQ(warp[0].body, std::vector<uint8_t>(body.begin(), body.end()));
    player->key.type = typeWord;
    g_CharacterInfo.mapNumber = 0;
}

// The path finder's jump out of the fishing zone is the fishing character's return: to the bound
// portal with move kind 6, and only while the fishing content is on.
TEST_F(GameFrame, ThePathFindersFishingZoneExitTakesThePlayerToItsBoundPortal) {
    const float homeX = kit::CellCentre(0, 3), homeZ = kit::CellCentre(0, 4);
    FrameHomeWorld home;
    ASSERT_TRUE(home.Start(root, homeX, homeZ, "4-1", kit::MakeRdfFile({{2, 2, kit::RegionRoomCell(1, 191)}})));
    Enter();
    player->revivePoint = 1;
    const Vector3 start(kit::CellCentre(4, 2), 50.0f, kit::CellCentre(1, 2));
    player->position = start;
    EXPECT_FALSE(PathFindManager::RequestFishZonePortal(false));  // no fishing content
    EXPECT_FLOAT_EQ(player->position.x, start.x);

    CContentsManager contents;
    contents.RegisterContent(56, 1, TAG_0_0_0_0, -1);
    ASSERT_TRUE(PathFindManager::RequestFishZonePortal(false));
    EXPECT_FLOAT_EQ(player->position.x, homeX);
    EXPECT_FLOAT_EQ(player->position.z, homeZ);
    home.core.FlushSend();
    ASSERT_TRUE(home.server.WaitForFrames(1, 5000));
    const auto warp = home.server.Received();
    ASSERT_EQ(warp.size(), 1u);
    EXPECT_EQ(warp[0].opcode, 0x8002);
    const std::string body = kit::LeBytes().F32(homeX).F32(50.0f).F32(homeZ).U8(6).U32(1).U32(1).Str();
    EXPECT_EQ(warp[0].body, std::vector<uint8_t>(body.begin(), body.end()));
}

// A summon answer and a warp wait for the server with the request-pending flag; the warp's answer
// moves the player to the server's position and names the result, code 0 only ends the wait.
TEST_F(GameFrame, SummonAnswerAndWarpWaitForTheServer) {
    CCircumstancesHandler circumstances;
    CProtocolDataPool pool(300, 50);
    CDisposer core(0, 20000);
    RegisterMapLoginRequests(core);
    kit::GameServerDouble server;
    ASSERT_TRUE(core.ConnectServer(server.HostPort().c_str(), 1, server.Port()));
    ASSERT_TRUE(server.WaitForClient());
    Enter();
    ASSERT_NE(boxes.ShowMsgBox(277, 21, 0, 0, 0, 0, 100, 100, "summoned", true, true), nullptr);
    ASSERT_TRUE(boxes.HasBoxOfKind(21));

    SummonAnswer answer;
    answer.answer = 1;
    answer.value = 0x01020304;
    answer.value2 = 0x0506;
    core.SendProtocol(RCM_MAP_SUMMON_ANSWER, &answer, NuvorID2());
    core.FlushSend();
    ASSERT_TRUE(server.WaitForFrames(1, 5000));
    EXPECT_EQ(server.Received()[0].body, (std::vector<uint8_t>{1, 4, 3, 2, 1, 6, 5}));
    EXPECT_EQ(circumstances.requestPending, 1);
    EXPECT_FALSE(boxes.HasBoxOfKind(21));  // the question is answered
    auto answerOf = [&](uint32_t opcode, const std::vector<uint8_t>& body) {
        CProtocolData packet = CProtocolData::Wrap(int32_t(body.size()), body.data());
        return core.registry[opcode]->unpack(&packet);
    };
    EXPECT_EQ(answerOf(RCM_MAP_SUMMON_ANSWER, {}), 0);
    EXPECT_EQ(circumstances.requestPending, 0);

    WarpRequest warp;
    warp.kind = 4;
    core.SendProtocol(RCM_MAP_WARP, &warp, NuvorID2());
    EXPECT_EQ(circumstances.requestPending, 1);
    EXPECT_EQ(answerOf(RCM_MAP_WARP, {0, 0}), 0);  // code 0: only the wait ends
    EXPECT_EQ(circumstances.requestPending, 0);
    EXPECT_FLOAT_EQ(player->position.x, 1000.0f);

    kit::LeBytes moved;
    moved.U8(8).U8(0).F32(1500.0f).F32(12.0f).F32(1600.0f);
    const std::string bytes = moved.Str();
    EXPECT_EQ(answerOf(RCM_MAP_WARP, std::vector<uint8_t>(bytes.begin(), bytes.end())), 0);
    EXPECT_FLOAT_EQ(player->position.x, 1500.0f);
    EXPECT_FLOAT_EQ(player->position.z, 1600.0f);
    EXPECT_FLOAT_EQ(player->serverPosition.x, 1500.0f);
    ASSERT_FALSE(Chat().empty());
    EXPECT_EQ(Chat().back(), "T5101/12");
    moved.At(0).U8(76);
    const std::string bytes76 = moved.Str();
    EXPECT_EQ(answerOf(RCM_MAP_WARP, std::vector<uint8_t>(bytes76.begin(), bytes76.end())), 0);
    EXPECT_EQ(Chat().back(), "T1652/6");
}

TEST_F(GameFrame, GuideArrowTurnsToItsDestinationAndHidesWithinItsRadius) {
    GuideArrow arrow;
    EXPECT_EQ(arrow.GetArriveRadius(), 600.0f);
    EXPECT_FALSE(arrow.Show());  // no player yet
    Enter();
    arrow.SetDestination(Vector3(1000, 10, 1700), 600.0f);
    player->effectList = std::make_unique<CEntityEffectList>(player);
    // Without effect 193 in the effect table the arrow is marked shown but nothing is attached, and
    // the update leaves it alone.
    EXPECT_FALSE(arrow.Show());
    ASSERT_TRUE(arrow.IsShown());
    player->position = Vector3(1000, 10, 1650);
    arrow.Update();
    EXPECT_TRUE(arrow.IsShown());

    CGameEffectTable effects("");
    GameEffectRow row;
    row.id = 77;
    row.typeName = CGameEffectTable::GetTypeName(kGameEffectEtc);
    row.subTypeName = CGameEffectTable::GetSubTypeName(GuideArrow::kEffectNumber);
    row.effectName = "Guide";
    ASSERT_TRUE(effects.FileRow(row));
    // The arrow's instance (its handle carries the effect id) and another effect's.
    auto* guide = new CEffectInstance;
    guide->handle = 77 << 16 | 3;
    auto* other = new CEffectInstance;
    other->handle = 78 << 16 | 3;
    ASSERT_TRUE(player->effectList->Add(guide, false));
    ASSERT_TRUE(player->effectList->Add(other, false));

    struct Case {
        Vector3 at;
        float heading;  // toward (1000, 1700): +z is 0, +x is pi/2
    } cases[] = {{Vector3(1000, 10, 1000), 0.0f},
                 {Vector3(300, 10, 1700), 1.5707964f},
                 {Vector3(1700, 10, 1700), -1.5707964f},
                 {Vector3(1000, 10, 2400), 3.1415927f}};
    for (const Case& c : cases) {
        player->position = c.at;
        arrow.Update();
        EXPECT_TRUE(guide->hasRotation);
        // Straight behind is pi either way round.
        const float heading = c.heading > 3.0f ? std::fabs(guide->rotation.y) : guide->rotation.y;
        EXPECT_NEAR(heading, c.heading, 1e-4) << c.at.x << "," << c.at.z;
        EXPECT_EQ(guide->rotation.x, 0.0f);
        EXPECT_EQ(guide->rotation.z, 0.0f);
    }
    EXPECT_FALSE(other->hasRotation);
    // Shown again (a second search) it keeps its one arrow.
    EXPECT_TRUE(arrow.Show());
    EXPECT_EQ(player->effectList->GetCount(), 2u);
    player->position = Vector3(1000, 10, 1099);
    arrow.Update();
    EXPECT_TRUE(arrow.IsShown());  // 601 away
    player->position = Vector3(1000, 10, 1101);
    arrow.Update();
    EXPECT_FALSE(arrow.IsShown());  // 599 away
}

TEST_F(GameFrame, ClicksGoToTheBoxesAndWindowsFirst) {
    Enter();
    CUIMgr ui(false);
    InputDeviceClass input;
    auto* window = new ClickWindow(400);
    ui.AddWindow(window);
    ui.OpenWindow(400, 0);

    // A critical box: the click reaches neither the windows nor the world.
    boxes.SetBlocking(true);
    input.m_MouseX = input.m_MouseY = 50;
    frame->OnLButtonDown(0, 0);
    EXPECT_EQ(window->presses, 0);
    EXPECT_EQ(picker.picks, 0);
    boxes.SetBlocking(false);

    // Over a window the turn cursor goes back to the normal one.
    cursor.SetCursorKind(9);
    frame->UpdateCursor();
    EXPECT_EQ(cursor.GetCursorKind(), 1);
    EXPECT_EQ(picker.picks, 0);
    input.m_MouseX = input.m_MouseY = 500;
    EntityObjectClass* monster = Add(4, 7);
    picker.under = monster;
    frame->UpdateCursor();
    EXPECT_EQ(cursor.GetCursorKind(), 0);
    EXPECT_EQ(frame->GetHovered(), monster->key);
}

// Affects 32977 and 32986 hold the player's hands: neither a click nor a double click reaches the
// world.
TEST_F(GameFrame, HeldHandsTakeNoClickOrDoubleClickOnTheWorld) {
    Enter();
    CUIMgr ui(false);
    InputDeviceClass input;
    EntityObjectClass* monster = Add(4, 43);
    picker.under = monster;
    for (uint16_t affect : {32977, 32986}) {
        ASSERT_TRUE(player->skillSlots.AddAffect(kit::MakeAffect(affect)));
        frame->OnLButtonDown(0, 0);
        frame->OnLButtonDblClk(0, 0);
        EXPECT_EQ(picker.picks, 0) << affect;
        EXPECT_TRUE(player->GetTargetSelect()->GetTargetId().IsNull()) << affect;
        ASSERT_TRUE(player->skillSlots.RemoveAffectRecord(affect, 0, 0));
    }
    frame->OnLButtonDblClk(0, 0);
    EXPECT_EQ(player->GetTargetSelect()->GetTargetId(), monster->key);
}

// A siege building needs no selecting click: the first click strikes it; another building of its
// kind is selected first.
TEST_F(GameFrame, TheFirstClickOnASiegeBuildingStrikesIt) {
    Enter();
    CUIMgr ui(false);
    InputDeviceClass input;
    kit::AddSiegeTemplate(world.Templates(), 0x320004, 4);
    kit::AddSiegeTemplate(world.Templates(), 0x320005, 0);
    TargetSelectClass& targets = *player->GetTargetSelect();
    EntityObjectClass* plain = kit::EntityBuilder(50, 5, 61).At(1100, 10, 1000).Insert(world.Scene());
    picker.under = plain;
    frame->OnLButtonDown(0, 0);
    EXPECT_EQ(targets.GetTargetId(), plain->key);
    EXPECT_TRUE(targets.GetAttackTargetId().IsNull());
    EntityObjectClass* gate = kit::EntityBuilder(50, 4, 60).At(1100, 10, 1000).Insert(world.Scene());
    picker.under = gate;
    frame->OnLButtonDown(0, 0);
    EXPECT_EQ(targets.GetAttackTargetId(), gate->key);
}

TEST_F(GameFrame, WorldClicks) {
    Enter();
    CUIMgr ui(false);
    InputDeviceClass input;
    TargetSelectClass& targets = *player->GetTargetSelect();

    // A ground item: the first click selects it, the second takes it; riding refuses with 1400008.
    EntityObjectClass* item = Add(11, 30);
    picker.under = item;
    frame->OnLButtonDown(0, 0);
    EXPECT_EQ(targets.GetTargetId(), item->key);
    EXPECT_TRUE(targets.GetAttackTargetId().IsNull());
    const auto mounts = kit::StartMountItems(root, {{9}});
    ASSERT_NE(kit::PutOnMount(*player->GetItemSlotManager(), 9, 2), nullptr);
    frame->OnLButtonDown(0, 0);
    EXPECT_TRUE(targets.GetAttackTargetId().IsNull());
    player->GetItemSlotManager()->SetRidingItem(0);
    frame->OnLButtonDown(0, 0);
    EXPECT_EQ(targets.GetAttackTargetId(), item->key);

    // Two attacks on different monsters within 2 s: the second prints 1303.
    EntityObjectClass* first = Add(4, 41);
    EntityObjectClass* second = Add(4, 42);
    picker.under = first;
    frame->OnLButtonDown(0, 0);  // select
    frame->OnLButtonDown(0, 0);  // attack
    EXPECT_EQ(targets.GetAttackTargetId(), first->key);
    clock.AdvanceMs(1500);
    picker.under = second;
    frame->OnLButtonDown(0, 0);
    frame->OnLButtonDown(0, 0);
    EXPECT_EQ(targets.GetAttackTargetId(), first->key);
    clock.AdvanceMs(600);
    frame->OnLButtonDown(0, 0);
    EXPECT_EQ(targets.GetAttackTargetId(), second->key);
    EXPECT_EQ(Chat(), (std::vector<std::string>{"T1400008/12", "T1303/9"}));

    // A ground click moves the player and stops the attack.
    picker.under = nullptr;
    frame->OnLButtonDown(0, 0);
    EXPECT_TRUE(targets.GetAttackTargetId().IsNull());
    EXPECT_FLOAT_EQ(player->GetMoveTarget().x, 100.0f);
    EXPECT_FLOAT_EQ(player->GetMoveTarget().z, 200.0f);
}

// A ground skill waits while the player aims it: the cursor tells reach (11/12 for area skills,
// 13/14 for the others), a click in reach sends the use with the point, out of reach does nothing,
// and Escape drops the aim.
TEST_F(GameFrame, GroundSkillsAreAimedWithTheCursor) {
    constexpr uint16_t kArea = 4126, kGround = 300, kSelf = 301;
    kit::SkillTableWriter skills;
    skills.Skill(kArea, 16).Number(kArea, "Target", int64_t(0x80000003u)).Number(kArea, "Range", 500);
    skills.Param(kArea, 0, 3, 120);
    skills.Skill(kGround, 16).Number(kGround, "Target", 5).Number(kGround, "Range", 9999);
    skills.Param(kGround, 0, 2, 300);
    skills.Skill(kSelf, 16).Number(kSelf, "Target", 0);
    ASSERT_TRUE(skills.Load(root));
    CProtocolDataPool pool(300, 50);
    CDisposer core(0, 20000);
    RegisterSkillProtocols(core);
    kit::GameServerDouble server;
    ASSERT_TRUE(core.ConnectServer(server.HostPort().c_str(), 1, server.Port()));
    ASSERT_TRUE(server.WaitForClient());
    Enter();
    CUIMgr ui(false);
    InputDeviceClass input;
    CSkillSlotManager& slots = player->GetSkillSlots();
    for (uint16_t kind : {kArea, kGround, kSelf}) slots.OnLearnResult(0, kind, 0, 0, 0);

    // A skill aimed at no ground does not wait; an unlearned one is refused.
    EXPECT_TRUE(slots.CanUseSkill(kSelf));
    EXPECT_FALSE(slots.IsQueuedGroundSkill());
    EXPECT_FALSE(slots.CanUseSkill(302));

    ASSERT_TRUE(slots.CanUseSkill(kArea));
    ASSERT_TRUE(slots.IsQueuedTarget80000003());
    EXPECT_EQ(slots.GetQueuedRange(), 500);
    EXPECT_EQ(slots.GetQueuedAreaParam(), 120);
    // Out of reach (truncated distance 500 is not below 500): cursor 12, and a click does nothing.
    picker.point = Vector3(1000, 10, 1500);
    frame->UpdateCursor();
    EXPECT_EQ(cursor.GetCursorKind(), 12);
    EXPECT_TRUE(cursor.GetGroundDecal().IsEnabled());
    const Vector3 before = player->GetMoveTarget();
    frame->OnLButtonDown(0, 0);
    EXPECT_TRUE(slots.IsQueuedGroundSkill());
    EXPECT_FLOAT_EQ(player->GetMoveTarget().z, before.z);
    // In reach: cursor 11, the point becomes the skill's, and the click sends it.
    picker.point = Vector3(1000, 10, 1400.5f);
    frame->UpdateCursor();
    EXPECT_EQ(cursor.GetCursorKind(), 11);
    EXPECT_FLOAT_EQ(slots.GetQueuedRequest()->position[2], 1400.5f);
    EXPECT_EQ(GameDocFrameClass::GroundDecalKind(slots.GetQueuedKind()), 11);
    frame->OnLButtonDown(0, 0);
    EXPECT_FALSE(slots.IsQueuedGroundSkill());
    EXPECT_TRUE(slots.requestInFlight);
    EXPECT_FLOAT_EQ(player->GetMoveTarget().z, before.z);  // the click cast, it did not walk
    core.FlushSend();
    ASSERT_TRUE(server.WaitForFrames(1, 5000));
    const auto use = server.Received()[0];
    EXPECT_EQ(use.opcode, kSkillUseOpcode);
    const std::string expected =
        kit::LeBytes().U8(1).U16(kArea).U32(player->key.id).U8(0).F32(1000.0f).F32(10.0f).F32(1400.5f).Str();
    EXPECT_EQ(std::string(use.body.begin(), use.body.end()), expected);
    // With the aim gone the cursor follows what lies under it again.
    frame->UpdateCursor();
    EXPECT_EQ(cursor.GetCursorKind(), 1);
    EXPECT_FALSE(cursor.GetGroundDecal().IsEnabled());

    // A plain ground skill: reach from its level (300) and the second cursor pair.
    slots.requestInFlight = false;
    slots.pendingRequest = nullptr;  // as the server's answer leaves it
    ASSERT_TRUE(slots.CanUseSkill(kGround));
    EXPECT_EQ(slots.GetQueuedRange(), 300);
    EXPECT_EQ(slots.GetQueuedAreaParam(), -1);
    picker.point = Vector3(1200, 10, 1000);
    frame->UpdateCursor();
    EXPECT_EQ(cursor.GetCursorKind(), 13);
    picker.point = Vector3(1400, 10, 1000);
    frame->UpdateCursor();
    EXPECT_EQ(cursor.GetCursorKind(), 14);
    // Over a window no aim is shown.
    auto* window = new ClickWindow(400);
    ui.AddWindow(window);
    ui.OpenWindow(400, 0);
    input.m_MouseX = input.m_MouseY = 50;
    cursor.SetCursorKind(1);
    frame->UpdateCursor();
    EXPECT_EQ(cursor.GetCursorKind(), 1);
    // Escape drops the aim.
    EXPECT_TRUE(slots.DropQueuedGroundSkill());
    EXPECT_EQ(slots.GetQueuedKind(), -1);
    ClearSkillTables();
}

TEST_F(GameFrame, RightClicksAndTheCamera) {
    Enter();
    CUIMgr ui(false);
    InputDeviceClass input;
    EntityObjectClass* npc = Add(5, 60);
    EntityObjectClass* other = Add(5, 61);
    picker.under = npc;
    frame->OnRButtonDown(0, 0);
    EXPECT_TRUE(camera.IsMouseLook());
    EXPECT_EQ(cursor.GetCursorKind(), 9);
    EXPECT_EQ(frame->GetRightClickPick(), npc);
    // Released over another entity: nothing happens.
    picker.under = other;
    frame->OnRButtonUp(0, 0);
    EXPECT_FALSE(camera.IsMouseLook());
    EXPECT_EQ(cursor.GetCursorKind(), 1);
    EXPECT_EQ(frame->GetRightClickPick(), nullptr);
    // Another player's menu is refused while the local player's state forbids it.
    EntityObjectClass* stranger = Add(3, 62);
    picker.under = stranger;
    player->conditionWord |= CPlayer::kRestrictA;
    frame->OnRButtonDown(0, 0);
    frame->OnRButtonUp(0, 0);
    EXPECT_EQ(Chat(), (std::vector<std::string>{"T70396/12"}));
    player->conditionWord &= ~CPlayer::kRestrictA;
}

// A box that holds the mouse takes the left clicks; the world gets none of them.
TEST_F(GameFrame, ABusyBoxTakesTheClicks) {
    Enter();
    CUIMgr ui(false);
    InputDeviceClass input;
    CUIMsgBox* box = boxes.ShowMsgBox(0, 1, 0, 0, 0, 0, 200, 100, "box", true, false);
    ASSERT_NE(box, nullptr);
    box->Activate();
    ASSERT_FALSE(boxes.AreAllBoxesIdle());
    frame->OnLButtonDown(0, 0);
    frame->OnLButtonUp(0, 0);
    EXPECT_EQ(picker.picks, 0);
}

TEST_F(GameFrame, RightClickOnANpcOpensItsMenuOrAsksTheServer) {
    CContentsManager& contents = *CContentsManager::GetInstance();
    const std::string tag = contents.GetServiceTag();
    contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
    contents.RegisterContent(45, 1, TAG_1_0_0_0, -1);
    CProtocolDataPool pool(300, 50);
    CDisposer core(0, 20000);
    RegisterNpcServiceProtocols(core);
    kit::GameServerDouble server;
    ASSERT_TRUE(core.ConnectServer(server.HostPort().c_str(), 1, server.Port()));
    ASSERT_TRUE(server.WaitForClient());
    kit::UiLayoutFile layout;
    for (int type : {0, 0, 3}) {
        kit::UiControlRecord r;
        r.type = type;
        r.width = 200;
        r.height = type == 3 ? 200 : 20;
        layout.controls.push_back(r);
    }
    root.WriteFile("bitmaps/interface4/ui/npctalk.ui", layout.Bytes());
    Enter();
    CUIMgr ui(false);
    auto* menu = new CUINpcMenu(&ui);
    ui.AddWindow(menu);
    auto talker = std::make_unique<CNpcScript>();
    talker->TypeWord = (5u << 16) | 1;
    talker->Job = 1029;
    CNpcScript& script = *talker;
    world.Templates().Insert(std::move(talker));
    EntityObjectClass* npc = Add(5, 60);
    auto click = [&] {
        picker.under = npc;
        frame->OnRButtonDown(0, 0);
        frame->OnRButtonUp(0, 0);
    };
    click();
    EXPECT_TRUE(ui.IsWindowOpen(CUINpcMenu::kWindowId));
    EXPECT_EQ(menu->GetRowActions(), std::vector<int32_t>{16});
    ui.CloseWindow(CUINpcMenu::kWindowId);
    // Function code 8 asks the server for the menu and shows nothing yet.
    script.Job = 8;
    click();
    EXPECT_FALSE(ui.IsWindowOpen(CUINpcMenu::kWindowId));
    core.FlushSend();
    ASSERT_TRUE(server.WaitForFrames(1));
    EXPECT_EQ(server.Received()[0].opcode, 0x1A1F);
    EXPECT_EQ(server.Received()[0].body, (std::vector<uint8_t>{1, 0, 5, 0, 60, 0, 0, 0}));
    // Too far away: nothing.
    script.Job = 1029;
    world.Scene().SetEntityPosition(npc, 1000.0f, 10.0f, 2000.5f);
    click();
    EXPECT_FALSE(ui.IsWindowOpen(CUINpcMenu::kWindowId));
    contents.SetServiceTag(tag.c_str());
}

// The talk menu's dungeon rows reach the frame's current dungeon, and only while there is one.
TEST_F(GameFrame, TalkMenuDungeonRowsUseTheCurrentDungeon) {
    CContentsManager& contents = *CContentsManager::GetInstance();
    const std::string tag = contents.GetServiceTag();
    contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
    CProtocolDataPool pool(300, 50);
    CDisposer core(0, 20000);
    RegisterNpcServiceProtocols(core);
    kit::GameServerDouble server;
    ASSERT_TRUE(core.ConnectServer(server.HostPort().c_str(), 1, server.Port()));
    ASSERT_TRUE(server.WaitForClient());
    kit::UiLayoutFile layout;
    for (int type : {0, 0, 3}) {
        kit::UiControlRecord r;
        r.type = type;
        r.width = 200;
        r.height = type == 3 ? 200 : 20;
        layout.controls.push_back(r);
    }
    root.WriteFile("bitmaps/interface4/ui/npctalk.ui", layout.Bytes());
    Enter();
    CUIMgr ui(false);
    auto* menu = new CUINpcMenu(&ui);
    ui.AddWindow(menu);
    auto talker = std::make_unique<CNpcScript>();
    talker->TypeWord = (5u << 16) | 1;
    talker->Job = 67;
    CNpcScript& script = *talker;
    world.Templates().Insert(std::move(talker));
    EntityObjectClass* npc = Add(5, 60);
    const EntityKey key = npc->key;
    auto run = [&](int code, int action) {
        script.Job = code;
        menu->BuildMenu(key, 0, 0);
        const auto& actions = menu->GetRowActions();
        for (size_t i = 0; i < actions.size(); ++i)
            if (actions[i] == action) {
                menu->GetList()->SetCurSel(int(i));
                menu->DispatchAction();
                return;
            }
        ADD_FAILURE() << "no row of action " << action;
    };
    menu->BuildMenu(key, 0, 0);
    EXPECT_TRUE(menu->GetRowActions().empty());
    frame->CreateIndunLogic(1);
    EXPECT_EQ(frame->GetIndunLogic(), nullptr);
    // A mission dungeon waiting for the player's confirmation: its choices and the way out.
    IndunInfoAnswer info;
    info.entryMode = 3;
    info.dungeonType = 1;
    info.kind = 2;
    info.dungeonId = 0x01020304;
    frame->CreateIndunLogic(2);
    ASSERT_NE(frame->GetIndunLogic(), nullptr);
    frame->GetIndunLogic()->OnIndunInfo(info);
    menu->BuildMenu(key, 0, 0);
    EXPECT_EQ(menu->GetRowActions(), (std::vector<int32_t>{245, 246, 149}));
    run(67, 246);
    run(67, 149);
    // The elemental dungeon's dice.
    info.kind = 0;
    frame->CreateIndunLogic(0);
    ASSERT_NE(frame->GetIndunLogic(), nullptr);
    frame->GetIndunLogic()->OnIndunInfo(info);
    run(52, 144);
    core.FlushSend();
    ASSERT_TRUE(server.WaitForFrames(3));
    const auto frames = server.Received();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].opcode, 0x252B);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{2, 0, 0, 0}));
    // The exit portal's value: no portal of that name is registered here.
    EXPECT_EQ(frames[1].opcode, 0x2507);
    EXPECT_EQ(frames[1].body, (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(frames[2].opcode, 0x251F);
    EXPECT_EQ(frames[2].body, std::vector<uint8_t>{1});
    frame->DeleteIndunLogic();
    EXPECT_EQ(frame->GetIndunLogic(), nullptr);
    contents.SetServiceTag(tag.c_str());
}

TEST_F(GameFrame, IssuedWorldClickIsTheLeftClicksCommand) {
    // Without a local player nothing acts.
    EXPECT_EQ(frame->IssueWorldClick(nullptr, Vector3{5.0f, 0.0f, 6.0f}), 0);
    Enter();
    CUIMgr ui(false);
    EXPECT_EQ(frame->IssueWorldClick(nullptr, Vector3{5.0f, 0.0f, 6.0f}), 1);
    EXPECT_FLOAT_EQ(player->GetMoveTarget().x, 5.0f);
    EXPECT_FLOAT_EQ(player->GetMoveTarget().z, 6.0f);
    // An open production gauge refuses the walk.
    ui.AddWindow(new ClickWindow(346));
    ui.OpenWindow(346, 0);
    EXPECT_EQ(frame->IssueWorldClick(nullptr, Vector3{50.0f, 0.0f, 60.0f}), 0);
    EXPECT_FLOAT_EQ(player->GetMoveTarget().x, 5.0f);
}

TEST_F(GameFrame, BothButtonsMoveAlongTheCamera) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    engine.Camera().SetLookAt(1000, 10, 900, 1000, 10, 2000);  // looking along +z
    Enter();
    InputDeviceClass input;
    EXPECT_FALSE(frame->MoveForward());  // neither both buttons nor the run switch
    input.m_LButton = input.m_RButton = true;
    ASSERT_TRUE(frame->MoveForward());
    EXPECT_NEAR(player->GetMoveTarget().x, 1000.0f, 0.01f);
    EXPECT_NEAR(player->GetMoveTarget().z, 1500.0f, 0.01f);
    frame->SetClicksBlocked(true);
    EXPECT_FALSE(frame->MoveForward());
    frame->SetClicksBlocked(false);
    // The run switch alone: along the camera's heading on the ground.
    input.m_LButton = input.m_RButton = false;
    frame->SetAutoRun(true);
    engine.Camera().SetLookAt(1000, 10, 1000, 2000, 10, 1000);  // along +x
    ASSERT_TRUE(frame->MoveForward());
    EXPECT_NEAR(player->GetMoveTarget().x, 1500.0f, 0.01f);
    EXPECT_NEAR(player->GetMoveTarget().z, 1000.0f, 0.01f);
}

// Ground the player may not walk to keeps the click's point as pending: here rooms 184-186 for
// anyone but the occupation war's movers.
TEST_F(GameFrame, RefusedGroundKeepsThePendingMovePoint) {
    constexpr kit::RegionGrid::Place kRoom185{4, 0, 12, 20, 185};
    kit::RegionGrid grid(root, {kRoom185});
    Enter();
    CUIMgr ui(false);
    InputDeviceClass input;
    const Vector3 start = player->GetMoveTarget();
    const Vector3 inRoom(kit::RegionGrid::X(kRoom185), 10, kit::RegionGrid::Z(kRoom185));
    EXPECT_EQ(frame->IssueWorldClick(nullptr, inRoom), 0);
    EXPECT_TRUE(frame->HasPendingMove());
    EXPECT_FLOAT_EQ(frame->GetPendingMovePoint().x, inRoom.x);
    EXPECT_FLOAT_EQ(player->GetMoveTarget().x, start.x);
    // A mover of the war walks there, and the pending point is dropped.
    player->occupationWarRole = 4;
    EXPECT_EQ(frame->IssueWorldClick(nullptr, inRoom), 1);
    EXPECT_FALSE(frame->HasPendingMove());
    EXPECT_FLOAT_EQ(player->GetMoveTarget().x, inRoom.x);
    player->occupationWarRole = 0;

    // A target the player takes gives the kept point up; another entity's target leaves it.
    EXPECT_EQ(frame->IssueWorldClick(nullptr, inRoom), 0);
    ASSERT_TRUE(frame->HasPendingMove());
    EntityObjectClass* monster = Add(4, 43);
    auto* other = dynamic_cast<NetEntityClass2*>(Add(4, 44));
    ASSERT_NE(other, nullptr);
    other->GetTargetSelect()->SetAttackTarget(monster);
    EXPECT_TRUE(frame->HasPendingMove());
    player->GetTargetSelect()->SetAttackTarget(monster);
    EXPECT_FALSE(frame->HasPendingMove());
    EXPECT_EQ(frame->IssueWorldClick(nullptr, inRoom), 0);
    player->GetTargetSelect()->SetCastTarget(nullptr);
    EXPECT_FALSE(frame->HasPendingMove());
}

// Kind 8 players act on nothing they click; kind 18 players select but never act, walk or throw.
TEST_F(GameFrame, PlayerKindsThatDoNotAct) {
    Enter();
    CUIMgr ui(false);
    InputDeviceClass input;
    TargetSelectClass& targets = *player->GetTargetSelect();
    EntityObjectClass* item = Add(11, 30);
    const Vector3 start = player->GetMoveTarget();
    const uint32_t ownType = player->key.type;
    player->key.type = 0x80000u | (ownType & 0xFFFFu);
    picker.under = item;
    frame->OnLButtonDown(0, 0);
    EXPECT_TRUE(targets.GetTargetId().IsNull());

    player->key.type = 0x120000u | (ownType & 0xFFFFu);
    frame->OnLButtonDown(0, 0);
    EXPECT_EQ(targets.GetTargetId(), item->key);  // selected
    frame->OnLButtonDown(0, 0);
    EXPECT_TRUE(targets.GetAttackTargetId().IsNull());  // but not taken
    picker.under = nullptr;
    frame->OnLButtonDown(0, 0);
    EXPECT_FLOAT_EQ(player->GetMoveTarget().x, start.x);  // no walk
    input.m_LButton = input.m_RButton = true;
    EXPECT_FALSE(frame->MoveForward());
    player->key.type = ownType;
}

// While a card game or a baccarat round is played, or the tutorial is paused, the world takes no
// click and no walk; the windows still get the click first.
TEST_F(GameFrame, MiniGamesAndThePausedTutorialHoldTheInput) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    engine.Camera().SetLookAt(1000, 10, 900, 1000, 10, 2000);
    // A service with card games (153) and with baccarat (30), and one with neither.
    CContentsManager contents;
    contents.RegisterContent(153, 1, TAG_1_0_0_0, -1);
    contents.RegisterContent(30, 1, TAG_3_0_0_0, -1);
    contents.SetServiceTag(ServiceTagTable[TAG_0_0_0_0]);
    Enter();
    CUIMgr ui(false);
    InputDeviceClass input;
    input.m_LButton = input.m_RButton = true;
    auto* cards = new CUICardGame(&ui);
    ui.AddWindow(cards);
    auto worldTakes = [&] {
        const int before = picker.picks;
        frame->OnLButtonDown(0, 0);
        const bool clicked = picker.picks > before;
        return clicked || frame->MoveForward();
    };
    ASSERT_TRUE(worldTakes());

    cards->SetInGame(true);
    EXPECT_TRUE(worldTakes());  // no card games in this service
    contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
    EXPECT_FALSE(worldTakes());
    cards->SetInGame(false);
    EXPECT_TRUE(worldTakes());

    contents.SetServiceTag(ServiceTagTable[TAG_3_0_0_0]);
    CUIBaccaratData hall;
    hall.hallOpen = 1;
    EXPECT_FALSE(worldTakes());
    // Only the services with baccarat keep its model.
    contents.SetServiceTag(ServiceTagTable[TAG_0_0_0_0]);
    EXPECT_TRUE(worldTakes());
    hall.hallOpen = 0;

    frame->CreateTutorialMgr();
    frame->GetTutorialMgr()->SetPaused(true);
    EXPECT_FALSE(worldTakes());
    frame->GetTutorialMgr()->SetPaused(false);
    EXPECT_TRUE(worldTakes());
}

// A quick-slot icon dragged out of its bar and let go over the world empties its slot.
TEST_F(GameFrame, ASlotIconReleasedOverTheWorldLeavesItsBar) {
    Enter();
    CUIMgr ui(false);
    InputDeviceClass input;
    auto* quick = new CUIQuickSlotMgr(&ui, 980, 700, 40, 443);
    ui.AddWindow(quick);
    quick->SetSlotEntry(0, 2, 0x210000, 4);
    ASSERT_NE(quick->GetSlotIcon(0, 2), nullptr);
    mouse.SetPickedQuickSlot(quick->FindBar(0), 2);
    input.m_MouseX = input.m_MouseY = 300;
    frame->OnLButtonUp(0, 0);
    EXPECT_EQ(quick->GetSlotIcon(0, 2), nullptr);
    EXPECT_FALSE(mouse.IsCarrying());
}

TEST_F(GameFrame, TheListenerHearsAtTheCharactersHeadOrAtTheCamera) {
    kit::RecordingSound recording;
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    NuvorSoundSystem* sound = engine.root->GetSoundSystem();
    ASSERT_TRUE(sound && sound->IsEnabled());
    Enter();
    player->angles = Vector3(0.0f, 1.5707964f, 0.0f);  // turned from +z towards +x
    const auto facingOf = [](const gfx::Vector3& f) { return gfx::Cross(f, f.Perpendicular()); };
    const auto expectListener = [&](const gfx::Vector3& world, const gfx::Vector3& facing) {
        const plat::RecordingSoundDevice::Listener& ear = recording.Last()->GetListener(0);
        const gfx::Vector3 at = NuvorSoundSystem::ToSoundUnits(world), face = facingOf(facing);
        EXPECT_NEAR(ear.position.x, at.x, 1e-4f);
        EXPECT_NEAR(ear.position.y, at.y, 1e-4f);
        EXPECT_NEAR(ear.position.z, at.z, 1e-4f);
        EXPECT_NEAR(ear.facing.x, face.x, 1e-4f);
        EXPECT_NEAR(ear.facing.y, face.y, 1e-4f);
        EXPECT_NEAR(ear.facing.z, face.z, 1e-4f);
    };
    sound->SetListenerFollowsCamera(false);
    frame->Update(0.1);
    EXPECT_EQ(recording.Last()->ListenerCount(), 2);
    {
        SCOPED_TRACE("at the character");
        // The local player's turn follows the camera's yaw: the facing is the yaw the frame left.
        const float yaw = player->angles.y;
        expectListener({1000.0f, 180.0f, 1000.0f}, {std::sin(yaw), 0.0f, std::cos(yaw)});
    }
    sound->SetListenerFollowsCamera(true);
    engine.Camera().SetLookAt(500, 10, 900, 500, 10, 2000);
    frame->Update(0.1);
    expectListener({500.0f, 10.0f, 900.0f}, {0.0f, 0.0f, 1.0f});
}

}  // namespace

namespace {

// Leaving the game world starts the entity messages afresh and forgets that the world was entered.
TEST_F(GameFrame, TheFramesEndForgetsTheEnteredWorld) {
    CCircumstancesHandler circumstances;
    circumstances.worldEntered = 1;
    Enter();
    frame->Update(0.1);
    EXPECT_EQ(circumstances.worldEntered, 1);
    frame.reset();
    g_pPlayerEntity = nullptr;
    EXPECT_EQ(circumstances.worldEntered, 0);
}

// The developer spawner on the frame's road: made by the first update of a local client, stepped by
// the later ones. Other builds never make it, whatever config.cfg says.
TEST_F(GameFrame, TheTestSpawnerComesOnlyWithADeveloperBuildAndLocalMode) {
    CVariableManagerClass variables;
    Enter();
    frame->Update(0.1);
    EXPECT_EQ(frame->GetTestSpawner(), nullptr);
    variables.SetVariable("LOCALMODE", "1");
    frame->Update(0.1);
#ifdef KAVEL_DEVELOPER_BUILD
    CTestEntitySpawner* spawner = frame->GetTestSpawner();
    ASSERT_NE(spawner, nullptr);
    for (uint32_t i = 1; i <= 12; ++i) world.AddMonsterTemplate(0x40000 | i, 30);
    EXPECT_EQ(spawner->Start(4, 0, 65535), 0);
    frame->Update(0.1);
    EXPECT_EQ(spawner->Spawned().size(), 10u);
    EXPECT_EQ(spawner->Start(4, 0, 65535), 1);
#else
    EXPECT_EQ(frame->GetTestSpawner(), nullptr);
#endif
}

}  // namespace
