// The game screen's keyboards, hot keys, keyboard movement and mouse-look, through the game frame
// that owns them and the headless main window's key events.
#include "Frame/GameDocFrame.h"

#include "Actor/SceneGraph.h"
#include "Camera/HCamera.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Frame/GameFrameKeyState.h"
#include "Interface/GameKeyboard.h"
#include "Interface/InputDeviceClass.h"
#include "Interface/InputServices.h"
#include "Interface/InputLanguage.h"
#include "Interface/EditControl.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/MainInterface/UIQuickSlotMgr.h"
#include "MiniGame/BaccaratData.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "Interface3/PetParty/UIMiniPartyMemberStatus.h"
#include "Interface3/Quest/UIQuestAlarmList.h"
#include "Skill/PartyMgr.h"
#include "Network/SharedPackers.h"
#include "Skill/SkillSlot.h"
#include "Skill/SkillData.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/ContentsManager.h"
#include "platform/EditWindow.h"
#include "platform/Window.h"
#include "support/EntityKit.h"
#include "support/SkillKit.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/TableSchemas.h"
#include "tables/TextMgr.h"
#include "utility/Angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

using kit::InputInjector;
using kit::RegionGrid;
using Keys = std::vector<std::pair<uint8_t, bool>>;

Keys Press(uint8_t key) { return {{key, true}, {key, false}}; }

class GameInput : public testing::Test {
protected:
    void SetUp() override {
        kit::RecordFileBuilder text(TextTableLayout());
        for (int id : {106, 1800004, 1800005, 1900085, 1900086, 1900089, 70312, 70313}) text.Add().Set("ID", id).Set("Text", "T" + std::to_string(id));
        text.WriteTo(root, "data/Text.bin");
        texts = std::make_unique<CTextMgr>((root.Path() + "\\data").c_str());
        InputInjector::FocusGained();
        InputInjector::Pump();
        ASSERT_TRUE(input.CreateDirectInput());
        SetGameStarted(false);
        frame = std::make_unique<GameDocFrameClass>(DOCFRAME_GAME);
        frame->CreateKeyboards();
        ASSERT_TRUE(frame->GetKeyboard()->HasDevice());
        ASSERT_TRUE(frame->GetKeyStateMap()->HasDevice());
        player = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 1, 500).At(1000, 10, 1000).Insert(world.Scene()));
        ASSERT_NE(player, nullptr);
        g_pPlayerEntity = player;
        g_InGameWorld = true;
    }
    void TearDown() override {
        frame.reset();
        g_pPlayerEntity = nullptr;
        g_InGameWorld = false;
    }
    // The key events, then the hot keys of one tick.
    void Tick(const Keys& keys) {
        InputInjector::DikKeys(keys);
        frame->GetKeyboard()->ProcessKeys();
    }
    std::vector<std::string> Chat() const {
        std::vector<std::string> lines;
        for (const auto& m : chat.History()) lines.push_back(m.text + "/" + std::to_string(m.type));
        return lines;
    }
    void StandAt(const RegionGrid::Place& place) { player->position = Vector3(RegionGrid::X(place), 10, RegionGrid::Z(place)); }

    kit::TempDataRoot root;
    std::unique_ptr<CTextMgr> texts;
    kit::TextInputRig rig;
    InputDeviceClass input;
    kit::EntityWorld world;
    CUIMsgBoxMgr boxes;
    CChatWindows chat;
    CUIMgr ui{false};
    kit::WindowDoubles windows{ui};
    NuvorCamera view{nullptr};
    HCamera camera{EntityKey(HCamera::kTypeWord, 1), &view};
    CUserCtrlManager control;
    PlayerCommandHandlerClass handler;
    CPlayer* player = nullptr;
    std::unique_ptr<GameDocFrameClass> frame;
};

TEST_F(GameInput, KeyStateMapKeepsPreviousStatesPressTimesAndReadsEightAtATime) {
    KeyStateMapClass& map = *frame->GetKeyStateMap();
    InputInjector::DikKeys({{dik::kW, true}});
    ASSERT_TRUE(map.Poll());
    EXPECT_EQ(map.GetCurrent(dik::kW), 0x80);
    EXPECT_EQ(map.GetPrevious(dik::kW), 0);
    const int32_t pressed = map.GetPressTime(dik::kW);
    EXPECT_GE(pressed, 0);
    ASSERT_TRUE(map.Poll());  // no events: the states stay, the previous map catches up
    EXPECT_EQ(map.GetPrevious(dik::kW), 0x80);
    EXPECT_EQ(map.GetPressTime(dik::kW), pressed);
    InputInjector::DikKeys({{dik::kW, false}});
    ASSERT_TRUE(map.Poll());
    EXPECT_FALSE(map.IsDown(dik::kW));
    EXPECT_EQ(map.GetPrevious(dik::kW), 0x80);
    EXPECT_EQ(map.GetPressTime(dik::kW), -1);

    // Ten keys: eight this read, two the next.
    Keys digits;
    for (uint8_t key = dik::k1; key <= dik::k0; ++key) digits.push_back({key, true});
    InputInjector::DikKeys(digits);
    ASSERT_TRUE(map.Poll());
    EXPECT_TRUE(map.IsDown(dik::k1 + 7));
    EXPECT_FALSE(map.IsDown(dik::k1 + 8));
    ASSERT_TRUE(map.Poll());
    EXPECT_TRUE(map.IsDown(dik::k0));

    // A lost keyboard: one re-acquire per poll, none while the focus is away.
    InputInjector::FocusLost();
    InputInjector::Pump();
    EXPECT_FALSE(map.Poll());
    EXPECT_FALSE(map.Poll());
    InputInjector::FocusGained();
    InputInjector::Pump();
    EXPECT_FALSE(map.Poll());  // this one acquires again
    InputInjector::DikKeys({{dik::kS, true}});
    ASSERT_TRUE(map.Poll());
    EXPECT_TRUE(map.IsDown(dik::kS));
    map.Reset();
    EXPECT_FALSE(map.IsDown(dik::kS));
    EXPECT_EQ(map.GetPressTime(dik::kS), -1);
}

TEST_F(GameInput, KeyModeNeedsCtrlAndTheExitWindowPassesOnlyTab) {
    windows.Add(1);
    windows.Add(42);
    control.keyboardControl = true;
    Tick(Press(dik::kI));
    EXPECT_FALSE(ui.IsWindowOpen(1));
    Tick({{dik::kLCtrl, true}, {dik::kI, true}, {dik::kI, false}, {dik::kLCtrl, false}});
    EXPECT_TRUE(ui.IsWindowOpen(1));
    control.keyboardControl = false;

    ui.OpenWindow(42, 0);
    const bool shown = ui.IsUIShown();
    Tick({{dik::kI, true}, {dik::kTab, true}, {dik::kTab, false}});
    EXPECT_TRUE(ui.IsWindowOpen(1));  // I was ignored
    EXPECT_NE(ui.IsUIShown(), shown);
    ui.CloseWindow(42);
    Tick(Press(dik::kI));
    EXPECT_FALSE(ui.IsWindowOpen(1));
}

// A key an edit box took is no hot key, even when the box let the keyboard go before the keys were
// read (a chat line's letters and the Return that ends it in one tick), and Tab is no exception; a
// key the main window took still is.
TEST_F(GameInput, KeysTakenByAnEditBoxAreNoHotKeysAfterTheBoxLetsGo) {
    windows.Add(1);
    plat::WindowHandle edit = plat::CreateEditWindow(plat::WS_CHILD, 0, 3000, 100, 20, 99);
    ASSERT_NE(edit, nullptr);
    for (bool letsGo : {false, true}) {
        plat::SetKeyboardFocus(edit);
        InputInjector::DikKeys({{dik::kI, true}, {dik::kI, false}, {dik::kTab, true}, {dik::kTab, false}});
        if (letsGo) plat::SetKeyboardFocus(plat::MainWindow::Handle());
        frame->GetKeyboard()->ProcessKeys();
        EXPECT_FALSE(ui.IsWindowOpen(1)) << letsGo;
        EXPECT_TRUE(ui.IsUIShown()) << letsGo;
    }
    Tick(Press(dik::kI));
    EXPECT_TRUE(ui.IsWindowOpen(1));
    Tick(Press(dik::kTab));
    EXPECT_FALSE(ui.IsUIShown());
    ui.SetUIShown(true);
    plat::DestroyChildWindow(edit);
}

// A baccarat round (services with baccarat) or a card game being played takes every key but Space.
TEST_F(GameInput, ABaccaratRoundOrACardGameTakesTheKeys) {
    windows.Add(1);
    CContentsManager contents;
    contents.RegisterContent(30, 1, TAG_3_0_0_0, -1);
    contents.RegisterContent(153, 1, TAG_1_0_0_0, -1);
    contents.SetServiceTag(ServiceTagTable[TAG_3_0_0_0]);
    CUIBaccaratData hall;
    hall.hallOpen = 1;
    Tick(Press(dik::kI));
    EXPECT_FALSE(ui.IsWindowOpen(1));
    hall.hallOpen = 0;
    Tick(Press(dik::kI));
    EXPECT_TRUE(ui.IsWindowOpen(1));

    contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
    auto* cards = new CUICardGame(&ui);
    ui.AddWindow(cards);
    cards->SetInGame(true);
    Tick(Press(dik::kI));
    EXPECT_TRUE(ui.IsWindowOpen(1));
    cards->SetInGame(false);
    Tick(Press(dik::kI));
    EXPECT_FALSE(ui.IsWindowOpen(1));
}

TEST_F(GameInput, RoomRefusalsStopTheTick) {
    windows.Add(1);
    // Q works on the tracker itself (its tab goes back to the accepted quests).
    KavelUIHelper::CUIQuestAlarmList tracker(&ui);
    ui.AddWindow(&tracker);
    struct Unfile {
        CUIMgr& ui;
        CUIBase* window;
        ~Unfile() { ui.RemoveWindow(window); }
    } unfile{ui, &tracker};
    windows.Add(48);
    RegionGrid grid(root, {RegionGrid::kRoom124});
    StandAt(RegionGrid::kRoom124);
    Tick({{dik::kQ, true}, {dik::kI, true}});
    EXPECT_EQ(Chat(), (std::vector<std::string>{"T1900089/12"}));
    EXPECT_FALSE(ui.IsWindowOpen(455));
    EXPECT_FALSE(ui.IsWindowOpen(1));  // dropped with the rest of the tick
    Tick({{dik::kF, true}, {dik::kG, true}});
    EXPECT_EQ(Chat().back(), "T1900085/12");
    // Outside the room: F without its content switch is refused by text 106, Q opens the tracker.
    player->position = Vector3(1000, 10, 1000);
    Tick({{dik::kF, true}});
    EXPECT_EQ(Chat().back(), "T106/12");
    EXPECT_FALSE(ui.IsWindowOpen(48));
    Tick({{dik::kQ, true}});
    EXPECT_TRUE(ui.IsWindowOpen(455));
}

TEST_F(GameInput, FunctionKeysTargetAndArrowsTurnTheCamera) {
    windows.Add(20);
    Tick({{dik::kF1, true}});
    EXPECT_EQ(player->GetTargetSelect()->GetTargetId(), player->key);
    EXPECT_TRUE(ui.IsWindowOpen(20));

    // F2-F6 target party members 1-5 through the party status window; members out of view (F3,
    // F5) and indexes beyond the list leave the target alone.
    auto* status = new CUIMiniPartyMemberStatus(&ui, 0, 0, 10, 10);
    ui.AddWindow(status);
    EntityObjectClass* member = kit::EntityBuilder(3, 1, 600).At(1100, 10, 1000).Insert(world.Scene());
    CPartyMgr& party = *player->GetParty();
    status->party = &party;  // as the main interface hands it over at game entry
    for (uint32_t id : {500u, 600u, 700u, 800u, 900u, 1000u}) kit::JoinParty(party, id, 3u << 16 | 1);
    Tick(Press(dik::kF2));
    EXPECT_EQ(player->GetTargetSelect()->GetTargetId(), member->key);
    Tick(Press(dik::kF3));
    Tick(Press(dik::kF5));
    EXPECT_EQ(player->GetTargetSelect()->GetTargetId(), member->key);
    status->SelectMemberByIndex(6);
    status->SelectMemberByIndex(-1);
    EXPECT_EQ(player->GetTargetSelect()->GetTargetId(), member->key);

    // Arrows store their state on press and release; the frame turns the camera by fixed steps.
    camera.yaw = 0.0f;
    camera.pitch = 1.0f;
    Tick({{dik::kLeft, true}, {dik::kUp, true}});
    EXPECT_TRUE(frame->GetKeyboard()->IsLeftHeld());
    frame->TurnCameraByKeys();
    EXPECT_NEAR(camera.yaw, -0.075f, 1e-6f);
    EXPECT_NEAR(camera.pitch, 1.0f - 0.0325f, 1e-6f);
    Tick({{dik::kLeft, false}, {dik::kUp, false}});
    frame->TurnCameraByKeys();
    EXPECT_NEAR(camera.yaw, -0.075f, 1e-6f);
    // Blocking boxes and the free camera hold every hot key.
    boxes.SetBlocking(true);
    Tick({{dik::kLeft, true}});
    EXPECT_FALSE(frame->GetKeyboard()->IsLeftHeld());
}

TEST_F(GameInput, DigitsShowAndCycleQuickSlotBars) {
    root.WriteFile("bitmaps/interface4/ui/quickslot_horizontal.ui", kit::QuickSlotLayout());
    root.WriteFile("bitmaps/interface4/ui/quickslot_vertical.ui", kit::QuickSlotLayout());
    auto* quick = new CUIQuickSlotMgr(&ui, 980, 700, 40, 443);
    ui.AddWindow(quick);
    // Shift+3 shows bar 2 and makes it current; 3 alone would use a slot and shows nothing.
    Tick({{dik::kLShift, true}, {dik::k1 + 2, true}, {dik::k1 + 2, false}, {dik::kLShift, false}});
    ASSERT_TRUE(quick->IsBarShown(2));
    ASSERT_NE(quick->GetCurrentBar(), nullptr);
    EXPECT_EQ(quick->GetCurrentBar()->GetIndex(), 2);
    Tick(Press(dik::k1 + 4));
    EXPECT_FALSE(quick->IsBarShown(4));
    Tick({{dik::kLShift, true}, {dik::k1 + 4, true}, {dik::k1 + 4, false}, {dik::kLShift, false}});
    EXPECT_EQ(quick->GetCurrentBar()->GetIndex(), 4);
    // Delete and Insert step through the shown bars 0, 2, 4 (focus not needed); Shift+7 is a slot,
    // not a bar.
    Tick(Press(dik::kDelete));
    EXPECT_EQ(quick->GetCurrentBar()->GetIndex(), 0);
    Tick(Press(dik::kInsert));
    EXPECT_EQ(quick->GetCurrentBar()->GetIndex(), 4);
    Tick({{dik::kLShift, true}, {dik::k1 + 6, true}, {dik::k1 + 6, false}, {dik::kLShift, false}});
    EXPECT_EQ(quick->GetCurrentBar()->GetIndex(), 4);
}

TEST_F(GameInput, NumLockRunsEscapeDropsAWaitingSkillAndTheZoneWaitRefusesBuildings) {
    Tick(Press(dik::kNumLock));
    EXPECT_TRUE(frame->IsAutoRun());
    Tick(Press(dik::kNumLock));
    EXPECT_FALSE(frame->IsAutoRun());

    // Escape drops a skill waiting for its ground point (Target 5 or 0x80000003), no other.
    kit::SkillTableWriter skills;
    skills.Skill(300, 16).Number(300, "Target", 5).Skill(301, 16).Number(301, "Target", int64_t(0x80000003u));
    skills.Skill(302, 16).Number(302, "Target", 2);
    ASSERT_TRUE(skills.Load(root));
    auto& queue = player->GetSkillSlots().useQueue;
    SkillUseRequest ground, area, other;
    ground.kind = 300;
    area.kind = 301;
    other.kind = 302;
    for (const SkillUseRequest& waiting : {ground, area}) {
        queue = {waiting};
        Tick(Press(dik::kEscape));
        EXPECT_TRUE(queue.empty()) << waiting.kind;
    }
    queue = {other};
    Tick(Press(dik::kEscape));
    EXPECT_EQ(queue.size(), 1u);
    queue.clear();
    ClearSkillTables();

    // Attacks on a building wait out the zone timer of room 125; outside the waiting rooms there
    // is no wait.
    RegionGrid grid(root, {RegionGrid::kRoom125});
    EntityObjectClass* building = kit::EntityBuilder(50, 1, 900).At(1000, 10, 1100).Insert(world.Scene());
    StandAt(RegionGrid::kRoom125);
    player->zoneTimerElapsed = 10.0f;
    player->GetTargetSelect()->AttackTarget(building);
    EXPECT_EQ(Chat(), (std::vector<std::string>{"T1800005/6"}));
    player->zoneTimerElapsed = 61.0f;
    player->GetTargetSelect()->AttackTarget(building);
    player->position = Vector3(1000, 10, 1000);
    player->zoneTimerElapsed = 10.0f;
    player->GetTargetSelect()->AttackTarget(building);
    EXPECT_EQ(Chat().size(), 1u);

    // A building of the player's own guild, then of an allied one, is refused.
    GuildDataManager guild;
    guild.OnGuildCreated(int32_t(player->GetCharacterId()), "Own");
    guild.LinkAlliance(int32_t(player->GetCharacterId()), 77);
    const size_t before = Chat().size();  // the naming's own line
    auto* owned = dynamic_cast<NetEntityClass2*>(building);
    ASSERT_NE(owned, nullptr);
    owned->ownerGuild = int32_t(player->GetCharacterId());
    player->GetTargetSelect()->AttackTarget(building);
    owned->ownerGuild = 77;
    player->GetTargetSelect()->AttackTarget(building);
    owned->ownerGuild = 78;
    player->GetTargetSelect()->AttackTarget(building);
    const std::vector<std::string> lines = Chat();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + long(before), lines.end()),
              (std::vector<std::string>{"T70312/6", "T70313/6"}));
}

// Escape while a gathering runs cancels it, pressed or released, and ends the tick: the window it
// would close stays, and the keys after it wait for the next tick.
TEST_F(GameInput, EscapeCancelsARunningGatheringAndEndsTheTick) {
    windows.Add(1);
    windows.Add(14);
    ui.OpenWindow(14, 0);
    player->gatheringPhase = 3;
    Tick({{dik::kEscape, true}, {dik::kI, true}, {dik::kI, false}});
    EXPECT_EQ(player->gatheringPhase, 4);
    EXPECT_TRUE(ui.IsWindowOpen(14));
    EXPECT_FALSE(ui.IsWindowOpen(1));
    frame->GetKeyboard()->ProcessKeys();
    EXPECT_TRUE(ui.IsWindowOpen(1));
    player->gatheringPhase = 3;
    Tick({{dik::kEscape, false}});
    EXPECT_EQ(player->gatheringPhase, 4);
}

// A composition begun while no input box has the keyboard is completed at the game screen's tick and
// its candidate list closed; one in an input box is that box's own.
TEST_F(GameInput, TheGameScreensTickCompletesACompositionNoBoxTakes) {
    InputInjector::Composition("\xE3\x81\x82");
    InputInjector::Pump();
    ASSERT_TRUE(plat::MainWindow::Translator().Composing());
    GetIMECompState().candidates.assign(24, 1);
    Tick({});
    EXPECT_FALSE(plat::MainWindow::Translator().Composing());
    EXPECT_EQ(GetIMECompState().GetCandidateCount(), 0);

    EditControlClass box(0, 0, 0, 400, 20, 160, 0);
    box.BeginInput();
    InputInjector::Composition("\xE3\x81\x82");
    InputInjector::Pump();
    Tick({});
    EXPECT_TRUE(plat::MainWindow::Translator().Composing());
    box.EndInput();
}

TEST_F(GameInput, ForceAttackByCtrlAndByPlace) {
    GameKeyboardClass& keyboard = *frame->GetKeyboard();
    EXPECT_FALSE(keyboard.IsForceAttack());
    Tick({{dik::kRCtrl, true}});
    EXPECT_TRUE(keyboard.IsForceAttack());
    Tick({{dik::kRCtrl, false}});
    PvPBattlefieldState::SetInBattlefield(true);
    EXPECT_TRUE(keyboard.IsForceAttack());
    PvPBattlefieldState::SetInBattlefield(false);
}

TEST_F(GameInput, KeyboardMovementWalksAlongTheCamera) {
    control.keyboardControl = true;
    view.SetLookAt(0, 100, 0, 0, 100, 100);  // looking along +z
    KeyStateMapClass& map = *frame->GetKeyStateMap();
    auto step = [&](const Keys& keys, float dt) {
        InputInjector::DikKeys(keys);
        map.Poll();
        frame->GetKeyboard()->RunKeyboardMovement(dt);
    };
    const Vector3 start = player->position;
    // W with S: no movement, the press resets.
    step({{dik::kW, true}, {dik::kS, true}}, 0.1f);
    EXPECT_FALSE(control.moving);
    EXPECT_EQ(control.pressTime, 0.0f);
    // W alone: a target ahead, value 2 on the first frame, then 1.
    step({{dik::kS, false}}, 0.1f);
    ASSERT_TRUE(control.moving);
    Vector3 ahead(player->GetMoveTarget().x - start.x, 0, player->GetMoveTarget().z - start.z);
    ahead.Normalize();
    EXPECT_NEAR(ahead.z, 1.0f, 1e-4f);
    EXPECT_EQ(player->pathMovePhase, 2);
    step({}, 0.1f);
    EXPECT_EQ(player->pathMovePhase, 1);
    EXPECT_FLOAT_EQ(control.pressTime, 0.2f);
    // With the right button, D walks right as well: diagonally forward-right.
    input.m_RButton = true;
    step({{dik::kD, true}}, 0.1f);
    ahead = Vector3(player->GetMoveTarget().x - start.x, 0, player->GetMoveTarget().z - start.z);
    ahead.Normalize();
    EXPECT_NEAR(ahead.x, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(ahead.z, std::sqrt(0.5f), 1e-3f);
    input.m_RButton = false;
    step({{dik::kD, false}, {dik::kW, false}}, 0.1f);
    // A alone turns the camera 0.94 radians a second and moves nothing.
    camera.yaw = 1.0f;
    step({{dik::kA, true}}, 0.5f);
    EXPECT_NEAR(camera.yaw, 1.0f - 0.5f * 1.5707963f * 0.6f, 1e-5f);
    EXPECT_FALSE(control.moving);
    step({{dik::kA, false}, {dik::kW, true}}, 0.1f);
    ASSERT_TRUE(control.moving);
    const float held = control.pressTime;
    // Alt stops the step right after moving is cleared; the press is kept.
    step({{dik::kLAlt, true}}, 0.1f);
    EXPECT_FALSE(control.moving);
    EXPECT_EQ(control.pressTime, held);
    step({{dik::kLAlt, false}}, 0.1f);
    // Looking steeply down walks along the character's facing.
    view.SetLookAt(0, 1000, 0, 0.01f, 0, 0);
    player->SetFacing(std::numbers::pi_v<float> / 2);  // facing +x
    step({}, 0.1f);
    ahead = Vector3(player->GetMoveTarget().x - player->position.x, 0, player->GetMoveTarget().z - player->position.z);
    ahead.Normalize();
    EXPECT_NEAR(ahead.x, 1.0f, 1e-3f);
}

TEST_F(GameInput, MouseLookTurnsByTheCursorsTravelAndHoldsTheCursor) {
    camera.yaw = 0.0f;
    camera.pitch = 1.0f;
    input.m_MouseX = 300;
    input.m_MouseY = 200;
    handler.Update();  // not looking: the anchor follows the cursor
    EXPECT_EQ(handler.GetAnchorX(), 300);
    camera.mouseLook = true;
    input.m_RButton = true;
    handler.Update();  // the first mouse-look frame does not turn
    EXPECT_EQ(camera.yaw, 0.0f);
    input.m_MouseX = 340;
    input.m_MouseY = 180;
    handler.Update();
    EXPECT_NEAR(camera.yaw, 40 * 0.25f * 0.015f, 1e-6f);
    EXPECT_NEAR(camera.pitch, 1.0f + 20 * 0.25f * 0.0065f, 1e-6f);
    EXPECT_EQ(input.m_MouseX, 300);
    int x = 0, y = 0;
    plat::MainWindow::GetCursorClientPos(x, y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
    input.m_RButton = false;
    camera.mouseLook = false;
}

TEST(AngleFunctions, WrapYawPitchAndDirections) {
    EXPECT_FLOAT_EQ(WrapAngle(-1.0f), 5.2831855f);
    EXPECT_FLOAT_EQ(WrapAngle(7.0f), 0.7168145f);
    EXPECT_EQ(WrapAngle(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(DirectionToYaw(Vector3(0, 5, 0)).y, std::numbers::pi_v<float> / 2);
    EXPECT_FLOAT_EQ(DirectionToYaw(Vector3(-1, 0, 0)).y, -std::numbers::pi_v<float> / 2);
    EXPECT_NEAR(DirectionToYaw(Vector3(0, 0, -3)).y, std::numbers::pi_v<float>, 1e-6f);
    const Vector3 right = DirectionFromAngles(Vector3(0, std::numbers::pi_v<float> / 2, 0));
    EXPECT_NEAR(right.x, 1.0f, 1e-6f);
    EXPECT_NEAR(right.z, 0.0f, 1e-6f);
    const Vector3 down = DirectionFromAngles(Vector3(std::numbers::pi_v<float> / 2, 0, 0));
    EXPECT_NEAR(down.y, -1.0f, 1e-6f);
    // DirectionToYaw turns back what DirectionFromAngles made.
    EXPECT_NEAR(DirectionToYaw(DirectionFromAngles(Vector3(0, -2.0f, 0))).y, -2.0f, 1e-5f);

    NuvorCamera view(nullptr);
    HCamera camera(EntityKey(HCamera::kTypeWord, 1), &view);
    PlayerCommandHandlerClass handler;
    camera.pitch = 0.6f;
    handler.Pitch(-20);  // dragging up from below 0.7 stays below it
    EXPECT_LT(camera.pitch, 0.7f);
    handler.Pitch(20);  // dragging down below 0.7 sets exactly 0.7
    EXPECT_EQ(camera.pitch, 0.7f);
    camera.pitch = 2.3f;
    handler.Pitch(-20);
    EXPECT_EQ(camera.pitch, 2.2f);
    camera.angles = Vector3(-1.0f, 7.0f, 0.5f);
    handler.Update();
    EXPECT_FLOAT_EQ(camera.angles.x, 5.2831855f);
    EXPECT_FLOAT_EQ(camera.angles.y, 0.7168145f);
    EXPECT_EQ(camera.angles.z, 0.5f);
}

}  // namespace
