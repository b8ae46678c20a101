// The instance dungeon's request chain, its two kinds, the map resources and the stage effects, driven
// through the 0x25 answers as the network core hands them over, with the requests read back at the
// server double.
#include "Camera/HCamera.h"
#include "Interface/UIBase.h"
#include "platform/gfx/RenderDevice.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/AutoBattleGuideMgr.h"
#include "Interface3/MainInterface/MainInterface3.h"
#include "Interface3/MainInterface/NotificationSentence.h"
#include "item/NuvorItem.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlTextBox.h"
#include "Interface3/PvpDungeon/UIIndunDice.h"
#include "Interface3/PvpDungeon/UIIndunDiceResult.h"
#include "Interface3/PvpDungeon/UIIndunVirtualItem.h"
#include "Interface3/PvpDungeon/UIIndunEnter.h"
#include "Interface3/PvpDungeon/UIIndunInvenAlert.h"
#include "Interface3/PvpDungeon/UIIndunEshikinaMission.h"
#include "Interface3/PvpDungeon/UIIndunMsgBox.h"
#include "Interface3/PvpDungeon/UIIndunSpecialItem.h"
#include "Interface3/PvpDungeon/UIIndunSpecialDice.h"
#include "Network/Disposer.h"
#include "Network/NuvorID.h"
#include "Network/ProtocolData.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Skill/IndunInven.h"
#include "Skill/PartyMgr.h"
#include "app/state/ContentsManager.h"
#include "app/state/ServerTime.h"
#include "item/NuvorItemManager.h"
#include "rules/IndunEffect.h"
#include "rules/IndunElement.h"
#include "rules/IndunEshikina.h"
#include "rules/IndunResourceMgr.h"
#include "rules/IndunSystem.h"
#include "support/ChatKit.h"
#include "support/ClientProcess.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "tables/IndunTables.h"
#include "tables/WorldTableSchemas.h"

#include "Interface3/MainInterface/UIChildDlg.h"

#include "EntityObject/TargetSelect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kDungeonId = 0x0A0B0C0D;
const float kTile65X = 6 * 262144.0f + 100.0f, kTile65Z = 5 * 262144.0f + 100.0f;

std::vector<uint8_t> IndunBytes(const kit::LeBytes& b) {
    const std::string s = b.Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<uint8_t> InfoAnswer(uint32_t result, uint8_t mode, uint8_t type, uint8_t kind, uint32_t id = kDungeonId) {
    return IndunBytes(kit::LeBytes().U32(result).U8(mode).U8(type).U8(kind).U32(id));
}

// Window 526 and 428 note the order in which they were opened.
struct OrderedWindow : CUIBase {
    OrderedWindow(int id, std::vector<int>& order) : CUIBase(id), m_order(order) {}
    void Activate() override {
        CUIBase::Activate();
        m_order.push_back(GetId());
    }
    std::vector<int>& m_order;
};

class IndunSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        items = kit::StartMountItems(root, {{77}, {78}});
        kit::RecordFileBuilder stages(IndunStageTableLayout());
        stages.Add().Set("IndunType", int64_t(0)).Set("StageNumber", 1).Set("StageType", 1);
        stages.Add().Set("IndunType", int64_t(0)).Set("StageNumber", 2).Set("StageType", 2);
        stages.Add().Set("IndunType", 2).Set("StageNumber", 3).Set("StageType", 2);
        stages.WriteTo(root, "data/indunstage.bin");
        stageMgr.Load(root.Path() + "\\data\\indunstage.bin");
        kit::RecordFileBuilder maps(IndunMapTableLayout());
        maps.Add().Set("DirectoryName", "zone\\edungeon01");
        maps.WriteTo(root, "data/indunmap.bin");
        mapMgr.Load(root.Path() + "\\data\\indunmap.bin");
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        player = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).At(0, 0, 0).Insert(world.Scene()));
        g_pPlayerEntity = player;
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        frame.DeleteIndunLogic();
        g_pPlayerEntity = nullptr;
    }
    int Dispatch(uint32_t opcode, const std::vector<uint8_t>& body) { return kit::DispatchBody(core, opcode, body); }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) { return kit::TakeSentFrames(core, server, count); }
    bool NothingSent() {
        core.FlushSend();
        return !server.WaitForFrames(1, 150);
    }
    bool Posted(int text) const {
        const std::string line = "T" + std::to_string(text);
        return std::any_of(chat.lines.begin(), chat.lines.end(), [&](const auto& l) { return l.text == line && l.type == 6; });
    }
    // A dungeon of the kind after an info answer of entry mode 3 (nothing sent).
    CIndunSystem* Enter(uint8_t kind, uint8_t type = 0) {
        EXPECT_EQ(Dispatch(0x2503, InfoAnswer(0, 3, type, kind)), 0);
        return frame.GetIndunLogic();
    }

    kit::TempDataRoot root;
    kit::TextInputRig rig;
    CContentsManager contents;
    kit::ChatTexts texts{11742, 11754, 11789, 11803, 11701, 11703};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    std::unique_ptr<NuvorItemManager> items;
    CIndunStageMgr stageMgr;
    CIndunMapMgr mapMgr;
    kit::GameServerDouble server;
    GameDocFrameClass frame{DOCFRAME_GAME};
    CPlayer* player = nullptr;
};

// 0x2503 -> 0x2505 {id, mode} -> 0x2506 {mode, id, map} -> 0x2513 {id, map}; input stays locked from
// the map-loaded notice until its answer.
TEST_F(IndunSystemTest, TheEntryRoadRunsInOrderAndLocksInputUntilTheMapLoadedAnswer) {
    ASSERT_EQ(Dispatch(0x2503, InfoAnswer(0, 1, 4, 0)), 0);
    ASSERT_NE(dynamic_cast<CIndunElement*>(frame.GetIndunLogic()), nullptr);
    // The dungeon is a dungeon ticket's target: its id and type, busy while its map changes.
    const DungeonFieldObject* field = CurrentDungeonField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->value, kDungeonId);
    EXPECT_EQ(field->slot, 4);
    EXPECT_FALSE(field->busy);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2505);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x0D, 0x0C, 0x0B, 0x0A, 1}));
    ASSERT_EQ(Dispatch(0x2505, IndunBytes(kit::LeBytes().U8(0).U32(64))), 0);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2506);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{1, 0x0D, 0x0C, 0x0B, 0x0A, 64, 0, 0, 0}));
    EXPECT_FALSE(frame.AreClicksBlocked());
    ASSERT_EQ(Dispatch(0x2506, IndunBytes(kit::LeBytes().U8(0).U8(0).F32(kTile65X).F32(10.0f).F32(kTile65Z))), 0);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2513);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x0D, 0x0C, 0x0B, 0x0A, 64, 0, 0, 0}));
    EXPECT_TRUE(frame.AreClicksBlocked());
    EXPECT_TRUE(CurrentDungeonField()->busy);
    CIndunResourceMgr* resources = frame.GetIndunLogic()->GetResources();
    EXPECT_EQ(resources->GetMapName(), "zone\\edungeon01");
    EXPECT_FLOAT_EQ(player->position.x, kTile65X);
    EXPECT_FLOAT_EQ(player->serverPosition.x, kTile65X);  // the jump is not reported as a move
    ASSERT_EQ(Dispatch(0x2513, {0, 0, 0, 0}), 0);
    EXPECT_FALSE(frame.AreClicksBlocked());
    EXPECT_FALSE(CurrentDungeonField()->busy);
    // The leave: 0x2507's point re-enters the world there and is sent back with 0x2508.
    ASSERT_EQ(Dispatch(0x2507, IndunBytes(kit::LeBytes().F32(300.0f).F32(5.0f).F32(400.0f))), 0);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2508);
    EXPECT_EQ(frames[0].body, IndunBytes(kit::LeBytes().F32(300.0f).F32(5.0f).F32(400.0f)));
    EXPECT_TRUE(frame.AreClicksBlocked());
    // A dungeon deleted while locked leaves no lock and no ticket target.
    frame.DeleteIndunLogic();
    EXPECT_FALSE(frame.AreClicksBlocked());
    EXPECT_EQ(CurrentDungeonField(), nullptr);
}

TEST_F(IndunSystemTest, EntryModeThreeSendsNothingAndKindOneMakesNoDungeon) {
    CIndunSystem* dungeon = Enter(0, 4);
    ASSERT_NE(dungeon, nullptr);
    EXPECT_EQ(dungeon->GetDungeonId(), kDungeonId);
    EXPECT_EQ(dungeon->GetDungeonType(), 4);
    EXPECT_EQ(dungeon->GetEntryMode(), 3);
    EXPECT_TRUE(NothingSent());
    EXPECT_EQ(Dispatch(0x2503, InfoAnswer(0, 1, 0, 1)), 1);
    EXPECT_EQ(frame.GetIndunLogic(), nullptr);
    EXPECT_TRUE(NothingSent());
    // Answers without a dungeon are ignored.
    EXPECT_EQ(Dispatch(0x2505, IndunBytes(kit::LeBytes().U8(0).U32(64))), 1);
    EXPECT_EQ(Dispatch(0x250D, IndunBytes(kit::LeBytes().U32(1).U32(0).U32(0))), 1);
}

TEST_F(IndunSystemTest, ResultCodesPostTheirTextsAndStopTheChain) {
    struct Case {
        uint32_t code;
        int text;
    };
    for (const Case& c : {Case{9, 11754}, Case{0, 11803}, Case{1, 11803}, Case{44, 11803}, Case{34, 11789}}) {
        chat.lines.clear();
        CIndunSystem::ShowIndunErrorText(int(c.code));
        EXPECT_TRUE(Posted(c.text)) << c.code;
    }
    chat.lines.clear();
    EXPECT_EQ(Dispatch(0x2503, InfoAnswer(9, 1, 0, 0)), 0);
    EXPECT_TRUE(Posted(11754));
    EXPECT_EQ(frame.GetIndunLogic()->GetDungeonId(), CIndunSystem::kNoDungeon);
    EXPECT_TRUE(NothingSent());
}

TEST_F(IndunSystemTest, EnterIfKnownNeedsAnInfoAndTheRemainingSecondsStopAtZero) {
    CIndunEshikina dungeon;
    EXPECT_EQ(dungeon.EnterIfKnown(), kIndunFail);
    EXPECT_TRUE(NothingSent());
    // The server clock: 16:11:00, 12 April 2026.
    kit::LeBytes time;
    for (int32_t field : {0, 11, 16, 12, 3, 126, 0, 101, 0}) time.I32(field);
    ASSERT_EQ(Dispatch(0x1A23, IndunBytes(time)), 0);
    const uint32_t now = CIndunSystem::ServerSeconds();
    ASSERT_GT(now, 100000u);
    dungeon.OnStageEvent(IndunStageEvent{6, now - 100, 30});
    EXPECT_EQ(dungeon.GetRemainingSeconds(), 0u);
    dungeon.OnStageEvent(IndunStageEvent{6, now, 30});
    EXPECT_GE(dungeon.GetRemainingSeconds(), 29u);
    EXPECT_LE(dungeon.GetRemainingSeconds(), 30u);
    g_ServerTime.Clear();
}

TEST_F(IndunSystemTest, MapResourcesUseTheBaseNameAndRestoreTheZoom) {
    EXPECT_EQ(CIndunResourceMgr::BaseName("zone\\edungeon01"), "edungeon01");
    EXPECT_EQ(CIndunResourceMgr::BaseName("edungeon02"), "edungeon02");
    HCamera camera(EntityKey(HCamera::kTypeWord, 1), nullptr);
    {
        CIndunResourceMgr resources;
        EXPECT_EQ(resources.GetMapId(), -1);
        EXPECT_EQ(resources.LoadStageMap(99, 1, 2, 3), kIndunFail);  // no such map: the player stays
        EXPECT_FLOAT_EQ(player->position.x, 0.0f);
        // The keeper clicked before the entry: in the dungeon the player does not head back to it.
        ASSERT_NE(player->GetTargetSelect(), nullptr);
        player->GetTargetSelect()->SetTargetId(EntityKey(0x50014, 604));
        ASSERT_EQ(resources.LoadStageMap(64, kTile65X, 0, kTile65Z), kIndunOk);
        EXPECT_TRUE(player->GetTargetSelect()->GetTargetId().IsNull());
        EXPECT_TRUE(camera.newCamera);
        EXPECT_EQ(camera.maxZoom, 15);
    }
    EXPECT_FALSE(camera.newCamera);
    EXPECT_EQ(camera.maxZoom, 3);
    camera.maxZoom = 15;
    { CIndunResourceMgr unused; }
    EXPECT_EQ(camera.maxZoom, 3);
}

TEST_F(IndunSystemTest, ElementalStepsCheckTheElementTheLeaderAndTheTile) {
    ui.AddWindow(new CNotificationSentence(&ui));
    ui.AddWindow(new CUIIndunEnter(&ui));
    auto* dungeon = dynamic_cast<CIndunElement*>(Enter(0));
    ASSERT_NE(dungeon, nullptr);
    // Entry mode 3 opens the enter window, which asks for the stage information.
    EXPECT_TRUE(ui.IsWindowOpen(CUIIndunEnter::kWindowId));
    auto asked = Sent(1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].opcode, 0x250B);
    EXPECT_EQ(asked[0].body, (std::vector<uint8_t>{0x0D, 0x0C, 0x0B, 0x0A}));
    // No element chosen: text 11742 and nothing sent.
    EXPECT_EQ(dungeon->RequestNextStage(), kIndunFail);
    EXPECT_TRUE(NothingSent());
    auto* sentences = dynamic_cast<CNotificationSentence*>(ui.FindWindowById(CNotificationSentence::kWindowId));
    ASSERT_NE(sentences, nullptr);
    // Stage info off the dungeon tile stores its values and opens no window.
    ASSERT_EQ(Dispatch(0x250B, IndunBytes(kit::LeBytes().I32(1).I32(2).I32(3).I32(2).I32(10).I32(7))), 0);
    EXPECT_EQ(dungeon->GetElementB(), 3);
    EXPECT_EQ(dungeon->GetStageNumber(), 2);
    EXPECT_EQ(dungeon->GetStageValue(), 7);
    EXPECT_FALSE(ui.IsWindowOpen(418));
    EXPECT_FALSE(ui.IsWindowOpen(420));
    // Now the next stage goes out.
    EXPECT_EQ(dungeon->RequestNextStage(), kIndunOk);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2509);
    // A player without a party changes the element; a member who is not the leader cannot.
    EXPECT_EQ(dungeon->RequestElementChange(true), kIndunOk);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x250A);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{1, 0x0D, 0x0C, 0x0B, 0x0A}));
    player->GetParty()->partyId = NuvorID2(1, 1);
    player->GetParty()->leaderId = NuvorID2(3, 999);
    EXPECT_EQ(dungeon->RequestElementChange(true), kIndunFail);
    EXPECT_TRUE(NothingSent());
    // Stage event 6 only updates the times and the state.
    ASSERT_EQ(Dispatch(0x250D, IndunBytes(kit::LeBytes().U32(6).U32(1000).U32(50))), 0);
    EXPECT_EQ(dungeon->GetStageState(), 6);
    EXPECT_EQ(dungeon->GetStageStartTime(), 1000u);
    EXPECT_EQ(dungeon->GetStageEndTime(), 1050u);
    EXPECT_TRUE(dungeon->GetEffects()->GetSoundQueue().empty());
    EXPECT_TRUE(dungeon->GetEffects()->GetOverlay().GetPictures().empty());
    // The element change answer is the elemental dungeon's only.
    frame.CreateIndunLogic(2);
    EXPECT_EQ(Dispatch(0x250A, IndunBytes(kit::LeBytes().U32(0).U8(1).U32(2).U32(3))), 1);
}

// A dice result replaces inventory 2's items and opens the result window; what is left when it closes
// goes to inventory 1.
TEST_F(IndunSystemTest, DiceResultsReplaceInventoryTwo) {
    ui.AddWindow(new CUIIndunDiceResult(&ui));
    ui.AddWindow(new CUIIndunInvenAlert(&ui));
    auto* dungeon = dynamic_cast<CIndunElement*>(Enter(0));
    ASSERT_NE(dungeon, nullptr);
    CIndunInven* rewards = player->GetIndunInventory();
    ASSERT_NE(rewards, nullptr);
    for (int slot = 0; slot < CIndunInven::kSlots - 1; ++slot) rewards->AddIndunItem(2, 77, slot);
    // Inventory 2 is emptied first: all three land.
    auto dice = kit::LeBytes(28);
    // Three 9-byte records {type word, count, bonus, extra}.
    dice.At(0).U8(5).U32(78).U8(1).U16(0).U16(0).U32(78).U8(1).U16(0).U16(0).U32(77).U8(1).U16(0).U16(0);
    ASSERT_EQ(Dispatch(0x2520, IndunBytes(dice)), 0);
    EXPECT_EQ(rewards->GetItemCount(2), 3);
    EXPECT_TRUE(ui.IsWindowOpen(CUIIndunDiceResult::kWindowId));
    // Closed without claiming: the three move to inventory 1 and the alert comes up.
    ui.CloseWindow(CUIIndunDiceResult::kWindowId);
    EXPECT_EQ(rewards->GetItemCount(2), 0);
    EXPECT_EQ(rewards->GetItemCount(1), 3);
    EXPECT_TRUE(ui.IsWindowOpen(CUIIndunInvenAlert::kWindowId));
    // With inventory 1 full a reward that finds no slot stays where it was.
    for (int slot = 3; slot < CIndunInven::kSlots; ++slot) rewards->AddIndunItem(1, 77, slot);
    rewards->AddIndunItem(2, 78, 4);
    rewards->MoveToInventory1(2);
    EXPECT_NE(rewards->GetIndunItem(2, 4), nullptr);
    EXPECT_EQ(rewards->GetItemCount(1), CIndunInven::kSlots);
    // The special reward needs its window (422): without it nothing is stored.
    for (int slot = 0; slot < CIndunInven::kSlots; ++slot) rewards->AddIndunItem(0, 77, slot);
    rewards->RemoveIndunItem(0, 5);
    IndunSpecialReward reward;
    reward.winnerId = player->key.id;
    reward.itemCount = 200;
    reward.itemId[0] = reward.itemId[1] = 78;
    dungeon->OnSpecialReward(reward);  // no window 422: refused, nothing stored
    EXPECT_EQ(rewards->GetItemCount(0), CIndunInven::kSlots - 1);
}

TEST_F(IndunSystemTest, TheMissionKindsEvents) {
    std::vector<int> order;
    ui.AddWindow(new OrderedWindow(CIndunEshikina::kMissionWindow, order));
    ui.AddWindow(new OrderedWindow(CIndunEshikina::kMsgBoxWindow, order));
    ui.AddWindow(new OrderedWindow(CIndunEshikina::kEnterWindow, order));
    // Entry mode 3: 0x252C goes out before window 527 opens.
    EXPECT_EQ(Dispatch(0x2503, InfoAnswer(0, 3, 2, 2)), 0);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x252C);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x0D, 0x0C, 0x0B, 0x0A}));
    EXPECT_EQ(order, std::vector<int>{527});
    ASSERT_EQ(Dispatch(0x252C, IndunBytes(kit::LeBytes().I32(5).I32(3).I32(6).I32(7))), 0);
    auto* dungeon = dynamic_cast<CIndunEshikina*>(frame.GetIndunLogic());
    ASSERT_NE(dungeon, nullptr);
    EXPECT_EQ(dungeon->GetStageNumber(), 3);
    EXPECT_EQ(dungeon->GetMissionCount(), 7);
    order.clear();
    // Event 13 (the elemental kind's game over) does nothing here.
    ASSERT_EQ(Dispatch(0x250D, IndunBytes(kit::LeBytes().U32(13).U32(0).U32(0))), 0);
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(dungeon->GetEffects()->GetSoundQueue().empty());
    EXPECT_TRUE(dungeon->GetEffects()->GetOverlay().GetPictures().empty());
    // Event 15: window 428 before 526.
    ASSERT_EQ(Dispatch(0x250D, IndunBytes(kit::LeBytes().U32(15).U32(0).U32(0))), 0);
    EXPECT_EQ(order, (std::vector<int>{428, 526}));
    // The count is stored and the answer still fails.
    EXPECT_EQ(Dispatch(0x250C, IndunBytes(kit::LeBytes().U32(9))), kIndunFail);
    EXPECT_EQ(dungeon->GetMissionCount(), 9);
}

// Leaving the mission kind's position stops a running hunting assistant.
TEST_F(IndunSystemTest, LeavingTheMissionKindsPositionStopsTheHuntingAssistant) {
    contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
    contents.RegisterContent(156, 1, TAG_1_0_0_0, -1);
    auto* assistant = new CAutoBattleGuideMgr(&ui);
    ui.AddWindow(assistant);
    NuvorItem item(NuvorID2(0x280013, 5), nullptr);
    assistant->SetAssistantItem(&item);
    assistant->SetRunning(1);
    ASSERT_TRUE(assistant->IsRunning());
    ASSERT_NE(dynamic_cast<CIndunEshikina*>(Enter(2, 2)), nullptr);
    ASSERT_EQ(Dispatch(0x2507, IndunBytes(kit::LeBytes().F32(100).F32(0).F32(100))), 0);
    EXPECT_FALSE(assistant->IsRunning());
    assistant->SetAssistantItem(nullptr);
}

// The lists: counts cut to 98 and to the body, member names to 20 characters; a closing notice for
// another dungeon leaves the dungeon in place; the reserved kind is never sent.
TEST_F(IndunSystemTest, ListsClosingAndTheReservedKind) {
    kit::LeBytes list(28 + 99 * 11);
    list.At(0).U8(0).At(24).I32(1000);
    for (int i = 0; i < 99; ++i) list.At(28 + i * 11).U8(uint8_t(i)).U8(0).U8(2).U32(uint32_t(i)).U32(7);
    ASSERT_EQ(Dispatch(0x251A, IndunBytes(list)), 0);
    CIndunListData* dungeons = CIndunListData::GetInstance();
    ASSERT_NE(dungeons, nullptr);
    EXPECT_EQ(dungeons->GetCount(), 98);
    EXPECT_EQ(dungeons->GetAt(97)->roomId, 97);
    EXPECT_EQ(dungeons->GetAt(97)->dungeonType, 2);
    kit::LeBytes shortList(28 + 3 * 11);
    shortList.At(24).I32(50);
    ASSERT_EQ(Dispatch(0x251A, IndunBytes(shortList)), 0);
    EXPECT_EQ(dungeons->GetCount(), 3);

    kit::LeBytes members(1984);
    members.At(4).Bytes(std::string(21, 'n')).U8(1).U8(2).U8(3).U8(4).U32(0x30001).U32(42);
    ASSERT_EQ(Dispatch(0x251B, IndunBytes(members)), 0);
    CIndunMemberListData* list2 = CIndunMemberListData::GetInstance();
    ASSERT_NE(list2, nullptr);
    ASSERT_EQ(list2->GetCount(), 6);
    EXPECT_EQ(std::string(list2->GetAt(0)->name), std::string(20, 'n'));
    EXPECT_EQ(list2->GetAt(0)->values[3], 4);
    EXPECT_EQ(list2->GetAt(0)->id, 42);

    Enter(2);
    ASSERT_EQ(Sent(1).size(), 1u);  // its mission information request
    EXPECT_EQ(Dispatch(0x2522, IndunBytes(kit::LeBytes().U32(kDungeonId + 1).U32(0))), 1);
    EXPECT_NE(frame.GetIndunLogic(), nullptr);
    EXPECT_EQ(Dispatch(0x2522, IndunBytes(kit::LeBytes().U32(kDungeonId).U32(0))), 0);
    EXPECT_EQ(frame.GetIndunLogic(), nullptr);

    const uint8_t block[1] = {0};
    EXPECT_NE(core.SendProtocol(0x2510, block, NuvorID2()), 0);
    EXPECT_TRUE(NothingSent());
}

// The windows' buttons, clicked: the dice window rolls (action 2) and gives up (3); the reward
// window's Take all claims inventory 1 from its last slot.
TEST_F(IndunSystemTest, DiceAndRewardWindowsSendTheirRequests) {
    ASSERT_TRUE(kit::WriteWindowLayouts(root));
    kit::CursorState cursor;
    auto* dice = new CUIIndunDice(&ui);
    auto* rewardsWindow = new CUIIndunVirtualItem(&ui);
    ui.AddWindow(dice);
    ui.AddWindow(rewardsWindow);
    ASSERT_EQ(dice->GetControlCount(), size_t(CUIIndunDice::kControlCount));
    ASSERT_GE(rewardsWindow->GetControlCount(), 3u);
    auto click = [&](CUIBase& window, int control) {
        CUIControlBase* c = window.GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        window.OnLButtonDown();
        window.OnLButtonUp();
    };
    Enter(0);
    // Give-up is offered only on a stage whose type is not 1 (stage 2 here), told off the dungeon tile.
    ASSERT_EQ(Dispatch(0x250B, IndunBytes(kit::LeBytes().I32(0).I32(1).I32(1).I32(2).I32(10).I32(0))), 0);
    click(*dice, CUIIndunDice::kGo);
    click(*dice, CUIIndunDice::kGiveUp);
    auto frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].opcode, 0x2520);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>{2});
    EXPECT_EQ(frames[1].body, std::vector<uint8_t>{3});
    CIndunInven* rewards = player->GetIndunInventory();
    ASSERT_NE(rewards, nullptr);
    rewards->AddIndunItem(1, 77, 2);
    rewards->AddIndunItem(1, 78, 9);
    click(*rewardsWindow, CUIIndunVirtualItem::kTakeAll);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2512);
    EXPECT_EQ(frames[0].body, IndunBytes(kit::LeBytes().U32(kDungeonId).U32(78)));
    EXPECT_EQ(rewards->claimCursor[1], 9);
}

// The stage message dialogs: A counts the seconds down in its text and ends the mission (0x2509 {id})
// by OK or at 0 s, once; C's OK leaves (0x2507); a new stage event closes C without leaving; B closes
// itself at 0 s; D opens only for a dead player in a party dungeon.
TEST_F(IndunSystemTest, TheStageMessageDialogs) {
    ASSERT_TRUE(kit::WriteWindowLayouts(root));
    kit::CursorState cursor;
    texts.Texts().AddTextRecord(11731, "next stage in {0}", "", "", 0.0f);
    auto* box = new CUIIndunMsgBox(&ui);
    ui.AddWindow(box);
    g_ServerTime.Sync(ServerTimeRecord{0, 45, 23, 14, 11, 126, 0, 0, 0}, 0);
    auto* dungeon = Enter(0);
    ASSERT_EQ(Dispatch(0x250B, IndunBytes(kit::LeBytes().I32(0).I32(1).I32(1).I32(2).I32(10).I32(0))), 0);
    const uint32_t now = CIndunSystem::ServerSeconds();
    auto ok = [&](int which) {
        CUIChildDlg* dialog = box->GetDialog(which);
        ASSERT_NE(dialog, nullptr);
        CUIControlBase* button = dialog->GetControl(0);
        cursor.MoveTo(button->GetX() + 2, button->GetY() + 2);
        EXPECT_TRUE(box->OnLButtonDown());
        EXPECT_TRUE(box->OnLButtonUp());
    };
    // Event 5 with 30 s left: dialog A.
    ASSERT_EQ(Dispatch(0x250D, IndunBytes(kit::LeBytes().U32(5).U32(now).U32(30))), 0);
    EXPECT_TRUE(ui.IsWindowOpen(CUIIndunMsgBox::kWindowId));
    ASSERT_NE(box->GetDialog(CUIIndunMsgBox::kRetry), nullptr);
    box->Show();
    ASSERT_FALSE(box->GetDialog(CUIIndunMsgBox::kRetry)->lines.empty());
    EXPECT_EQ(box->GetDialog(CUIIndunMsgBox::kRetry)->lines[0].text, "next stage in 30");
    box->Update(0.1f);
    EXPECT_TRUE(NothingSent());
    ok(CUIIndunMsgBox::kRetry);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2509);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x0D, 0x0C, 0x0B, 0x0A}));
    EXPECT_EQ(box->GetDialog(CUIIndunMsgBox::kRetry), nullptr);
    // At 0 s: A ends the mission once and closes; B closes without a request.
    ASSERT_EQ(Dispatch(0x250D, IndunBytes(kit::LeBytes().U32(5).U32(now - 40).U32(30))), 0);
    box->OpenWaitDialog();
    box->Update(0.1f);
    box->Update(0.1f);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2509);
    EXPECT_TRUE(NothingSent());
    EXPECT_EQ(box->GetDialog(CUIIndunMsgBox::kRetry), nullptr);
    EXPECT_EQ(box->GetDialog(CUIIndunMsgBox::kWait), nullptr);
    // Event 7: C; the next event closes it without leaving; OK on a new C leaves.
    ASSERT_EQ(Dispatch(0x250D, IndunBytes(kit::LeBytes().U32(7).U32(now).U32(60))), 0);
    ASSERT_NE(box->GetDialog(CUIIndunMsgBox::kExit), nullptr);
    ASSERT_EQ(Dispatch(0x250D, IndunBytes(kit::LeBytes().U32(6).U32(now).U32(60))), 0);
    EXPECT_EQ(box->GetDialog(CUIIndunMsgBox::kExit), nullptr);
    EXPECT_TRUE(NothingSent());
    box->OpenExitDialog();
    ok(CUIIndunMsgBox::kExit);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2507);
    // A click beside the dialogs is not the box's.
    cursor.MoveTo(1, 1);
    EXPECT_FALSE(box->OnLButtonDown());
    // D: not in the elemental dungeon (kind 0), nor for a living player.
    box->OpenDeathDialog();
    EXPECT_EQ(box->GetDeathDialog(), nullptr);
    (void)dungeon;
    g_ServerTime.Clear();
}

// 422: the special reward notice 0x2511 for the local player fills page 0 and names the winner; Take
// claims page 0 (0x2512) and closes; closing with X leaves the items to the general page, which opens
// the alert (427).
TEST_F(IndunSystemTest, TheSpecialRewardWindow) {
    ASSERT_TRUE(kit::WriteWindowLayouts(root));
    kit::CursorState cursor;
    texts.Texts().AddTextRecord(11705, "{0} receives it", "", "", 0.0f);
    player->name = "Me";
    texts.Texts().AddTextRecord(11839, "nobody receives it", "", "", 0.0f);
    auto* special = new CUIIndunSpecialItem(&ui);
    ui.AddWindow(special);
    ui.AddWindow(new CUIIndunInvenAlert(&ui));
    ASSERT_EQ(special->GetControlCount(), size_t(CUIIndunSpecialItem::kControlCount));
    Enter(0);
    CIndunInven* rewards = player->GetIndunInventory();
    ASSERT_NE(rewards, nullptr);
    auto click = [&](int control) {
        CUIControlBase* c = special->GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        special->OnLButtonDown();
        special->OnLButtonUp();
    };
    auto reward = [&](uint32_t flag) {
        return IndunBytes(kit::LeBytes().U32(player->key.id).U8(2).U32(77).U32(78).U32(flag));
    };
    ASSERT_EQ(Dispatch(0x2511, reward(0)), 0);
    ASSERT_TRUE(ui.IsWindowOpen(CUIIndunSpecialItem::kWindowId));
    EXPECT_EQ(special->GetText(), "Me receives it");
    auto* text = dynamic_cast<CUIControlTextBox*>(special->GetControl(CUIIndunSpecialItem::kText));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), special->GetText());
    ASSERT_NE(special->GetItem(), nullptr);
    EXPECT_EQ(special->GetItem()->GetId().type, 77u);
    ASSERT_NE(rewards->GetIndunItem(0, 0), nullptr);
    ASSERT_NE(rewards->GetIndunItem(0, 1), nullptr);
    // Take: the claim of page 0 from its last slot, the window closes now.
    click(CUIIndunSpecialItem::kTake);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2512);
    EXPECT_EQ(frames[0].body, IndunBytes(kit::LeBytes().U32(kDungeonId).U32(78)));
    EXPECT_FALSE(ui.IsWindowOpen(CUIIndunSpecialItem::kWindowId));
    EXPECT_EQ(special->GetItem(), nullptr);
    EXPECT_TRUE(special->GetText().empty());
    // Nobody named; X closes and the items wait on the general page, with the alert open.
    rewards->claimRunning[0] = false;
    rewards->ClearIndunInventory(0);
    ASSERT_EQ(Dispatch(0x2511, reward(1)), 0);
    EXPECT_EQ(special->GetText(), "nobody receives it");
    click(CUIIndunSpecialItem::kClose);
    EXPECT_FALSE(ui.IsWindowOpen(CUIIndunSpecialItem::kWindowId));
    EXPECT_EQ(rewards->GetIndunItem(0, 0), nullptr);
    EXPECT_NE(rewards->GetIndunItem(1, 0), nullptr);
    EXPECT_NE(rewards->GetIndunItem(1, 1), nullptr);
    EXPECT_TRUE(ui.IsWindowOpen(CUIIndunInvenAlert::kWindowId));
    EXPECT_TRUE(NothingSent());
}

// 423: another member wins in a party of two. The rows are the members in list order; the light
// starts on the first frame, steps with intervals growing by 0.02 s, settles on the winner's row on
// the fifteenth step and hands over to window 422 just over 0.5 s later.
TEST_F(IndunSystemTest, ThePartyRouletteHomesOnTheWinner) {
    ASSERT_TRUE(kit::WriteWindowLayouts(root));
    texts.Texts().AddTextRecord(11705, "{0} receives it", "", "", 0.0f);
    auto* special = new CUIIndunSpecialItem(&ui);
    auto* roulette = new CUIIndunSpecialDice(&ui);
    ui.AddWindow(special);
    ui.AddWindow(roulette);
    ASSERT_EQ(roulette->GetControlCount(), size_t(CUIIndunSpecialDice::kControlCount));
    Enter(0);
    CPartyMgr* party = player->GetParty();
    party->partyId = NuvorID2(1, 1);
    PartyMemberRecord me, ally;
    me.key = player->key;
    me.name = "Me";
    me.level = 10;
    ally.key = NuvorID2(3, 0x222);
    ally.name = "Ally";
    ally.level = 12;
    party->AppendMember(me);
    party->AppendMember(ally);
    auto text = [&](int control) {
        auto* box = dynamic_cast<CUIControlTextBox*>(roulette->GetControl(control));
        return box ? box->GetText() : "<none>";
    };
    ASSERT_EQ(Dispatch(0x2511, IndunBytes(kit::LeBytes().U32(0x222).U8(1).U32(77).U32(0).U32(0))), 0);
    ASSERT_TRUE(ui.IsWindowOpen(CUIIndunSpecialDice::kWindowId));
    EXPECT_FALSE(ui.IsWindowOpen(CUIIndunSpecialItem::kWindowId));
    EXPECT_EQ(roulette->GetRowCount(), 2);
    EXPECT_EQ(roulette->GetWinnerRow(), 1);
    EXPECT_EQ(text(CUIIndunSpecialDice::kName + 1), "Ally");
    EXPECT_EQ(text(CUIIndunSpecialDice::kLevel + 0), "10");
    EXPECT_TRUE(roulette->GetControl(CUIIndunSpecialDice::kFrame + 1)->IsVisible());
    EXPECT_FALSE(roulette->GetControl(CUIIndunSpecialDice::kFrame + 2)->IsVisible());
    EXPECT_FALSE(roulette->GetControl(CUIIndunSpecialDice::kLight + 0)->IsVisible());
    // A member in view is drawn as it is now: the own character has risen a level since the list
    // came; the ally, out of view, keeps the list's level.
    ASSERT_NE(player->status, nullptr);
    player->status->level = 11;
    roulette->Show();
    EXPECT_EQ(text(CUIIndunSpecialDice::kLevel + 0), "11");
    EXPECT_EQ(text(CUIIndunSpecialDice::kLevel + 1), "12");
    // The shared display item is window 422's.
    EXPECT_EQ(roulette->GetDisplayItem(), special->GetItem());
    ASSERT_NE(roulette->GetDisplayItem(), nullptr);

    // Millisecond frames: count the steps and the row each lands on.
    const float dt = 0.001f;
    std::vector<int> rows;
    float elapsed = 0;
    while (roulette->GetPhase() == CUIIndunSpecialDice::kRunning && elapsed < 10.0f) {
        const int before = roulette->GetCurrentRow();
        const float interval = roulette->GetInterval();
        roulette->Update(dt);
        elapsed += dt;
        if (roulette->GetInterval() != interval || roulette->GetCurrentRow() != before)
            rows.push_back(roulette->GetCurrentRow());
    }
    ASSERT_EQ(rows.size(), 15u);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], i % 2 == 0 ? 1 : 0) << "step " << i;
    EXPECT_EQ(roulette->GetPhase(), CUIIndunSpecialDice::kHoming);
    EXPECT_NEAR(roulette->GetInterval(), 0.3f, 1e-4f);
    EXPECT_TRUE(roulette->IsRowLit(1));
    EXPECT_FALSE(roulette->IsRowLit(0));
    // The light that moved on fades 50 a frame; the lit one stays full.
    const int fading = roulette->GetRowAlpha(0);
    roulette->Show();
    EXPECT_EQ(roulette->GetRowAlpha(0), std::max(0, fading - 50));
    EXPECT_EQ(roulette->GetRowAlpha(1), 255);

    roulette->Update(0.5f);
    EXPECT_EQ(roulette->GetPhase(), CUIIndunSpecialDice::kHoming);
    roulette->Update(0.01f);
    EXPECT_EQ(roulette->GetPhase(), CUIIndunSpecialDice::kDone);
    EXPECT_FALSE(ui.IsWindowOpen(CUIIndunSpecialItem::kWindowId));
    roulette->Update(dt);
    EXPECT_TRUE(ui.IsWindowOpen(CUIIndunSpecialItem::kWindowId));
    EXPECT_EQ(special->GetText(), "Ally receives it");
    ui.ProcessPendingClose();
    EXPECT_FALSE(ui.IsWindowOpen(CUIIndunSpecialDice::kWindowId));
    roulette->Update(dt);
    EXPECT_EQ(roulette->GetPhase(), CUIIndunSpecialDice::kIdle);

    // A new opening forgets the last winner row: no member matches, straight to 422.
    ui.CloseWindow(CUIIndunSpecialItem::kWindowId);
    roulette->winnerId = 0x999;
    ui.OpenWindow(CUIIndunSpecialDice::kWindowId, 0);
    EXPECT_EQ(roulette->GetWinnerRow(), -1);
    roulette->Update(dt);
    EXPECT_TRUE(ui.IsWindowOpen(CUIIndunSpecialItem::kWindowId));
    ui.ProcessPendingClose();
    EXPECT_FALSE(ui.IsWindowOpen(CUIIndunSpecialDice::kWindowId));

    // X closes the roulette at once and the reward window does not follow.
    ui.CloseWindow(CUIIndunSpecialItem::kWindowId);
    roulette->winnerId = 0x222;
    ui.OpenWindow(CUIIndunSpecialDice::kWindowId, 0);
    kit::CursorState cursor;
    CUIControlBase* close = roulette->GetControl(CUIIndunSpecialDice::kClose);
    cursor.MoveTo(close->GetX() + 2, close->GetY() + 2);
    roulette->OnLButtonDown();
    EXPECT_TRUE(roulette->OnLButtonUp());
    EXPECT_FALSE(ui.IsWindowOpen(CUIIndunSpecialDice::kWindowId));
    EXPECT_FALSE(ui.IsWindowOpen(CUIIndunSpecialItem::kWindowId));
}

// The dice window's reward item: from the reward row (type, 0, 0) once its labels are filled, on
// control 11; a reset forgets it.
TEST_F(IndunSystemTest, TheDiceShowsTheDungeonsRewardItem) {
    ASSERT_TRUE(kit::WriteWindowLayouts(root));
    kit::RecordFileBuilder rows(IndunRewardTableLayout());
    rows.Add().Set("IndunType", int64_t(0)).Set("RewardType", int64_t(0)).Set("Stage", int64_t(0)).Set("Item0", 77);
    rows.WriteTo(root, "data/indunreward.bin");
    CIndunRewardMgr rewardMgr;
    ASSERT_TRUE(rewardMgr.Load(root.Path() + "\\data\\indunreward.bin"));
    auto* dice = new CUIIndunDice(&ui);
    ui.AddWindow(dice);
    Enter(0);
    EXPECT_EQ(dice->GetRewardItem(), nullptr);
    auto notice = kit::LeBytes(28);
    notice.At(0).U8(1).U32(0).U8(3).U16(0).U16(0).U32(0).U8(3).U16(0).U16(0).U32(0).U8(3).U16(0).U16(0);
    ASSERT_EQ(Dispatch(0x2520, IndunBytes(notice)), 0);
    ASSERT_NE(dice->GetRewardItem(), nullptr);
    EXPECT_EQ(dice->GetRewardItem()->GetId().type, 77u);
    dice->Show();
    dice->Reset();
    EXPECT_EQ(dice->GetRewardItem(), nullptr);
}

// Sounds play one after another; music starts only in a frame without a queued sound.
TEST_F(IndunSystemTest, EffectQueuesStageNumbersAndPositionEffects) {
    CIndunEffect effects;
    EXPECT_EQ(effects.GetSoundList(0).front(), "instantdungeon\\elemental_lobby01.wav");
    EXPECT_EQ(effects.GetSoundList(5).front(), "instantdungeon\\elemental_switch.wav.wav");
    effects.PlayRandomSound(8);
    effects.PlayRandomSound(9);
    effects.PlayRandomMusic(0);
    EXPECT_EQ(effects.GetSoundQueue().size(), 2u);
    // No sound system here: nothing plays, so each frame drops the front one and starts the next.
    effects.ProcessQueues();
    EXPECT_EQ(effects.GetSoundQueue().size(), 1u);
    EXPECT_EQ(effects.GetMusicQueue().size(), 1u);
    effects.ProcessQueues();
    EXPECT_TRUE(effects.GetSoundQueue().empty());
    EXPECT_EQ(effects.GetMusicQueue().size(), 1u);  // not in the frame the last sound ended
    effects.ProcessQueues();
    EXPECT_TRUE(effects.GetMusicQueue().empty());

    // The stage caption (96 wide) and the digits (32 wide), centred as one row a quarter down.
    std::vector<std::unique_ptr<gfx::Texture>> pictures;
    auto picture = [&](uint32_t width) {
        pictures.push_back(std::make_unique<gfx::Texture>(width, 48, 1, 0, gfx::fmt::A8R8G8B8));
        return pictures.back().get();
    };
    struct Case {
        int number;
        std::vector<int> digits;
    };
    const int w = CUIBase::GetScreenWidth(), h = CUIBase::GetScreenHeight();
    for (const Case& c : {Case{7, {7}}, Case{120, {1, 2, 0}}, Case{1200, {}}, Case{0, {}}}) {
        CIndunEffect numbers;
        numbers.SetImage(CIndunEffect::kStageCaption, picture(96));
        for (int d = 0; d < 10; ++d) numbers.SetImage(CIndunEffect::kFirstDigit + d, picture(32));
        numbers.ShowStageNumber(c.number);
        const auto& shown = numbers.GetOverlay().GetPictures();
        if (c.number <= 0) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(shown.size(), c.digits.size() + 1) << c.number;
        float x = float(w / 2 - (int(c.digits.size()) * 32 + 96) / 2);
        EXPECT_EQ(shown[0].texture, numbers.GetImage(CIndunEffect::kStageCaption));
        EXPECT_FLOAT_EQ(shown[0].x, x);
        EXPECT_FLOAT_EQ(shown[0].y, float(h / 4 - 24));
        x += 96;
        for (size_t i = 0; i < c.digits.size(); ++i, x += 32) {
            EXPECT_EQ(shown[i + 1].texture, numbers.GetImage(CIndunEffect::kFirstDigit + c.digits[i])) << c.number;
            EXPECT_FLOAT_EQ(shown[i + 1].x, x);
        }
    }
    // A stage picture centred a quarter down; each step fades it by 5 until it goes.
    CIndunEffect start;
    start.SetImage(0, picture(256));
    start.ShowStageEvent(1);
    ASSERT_EQ(start.GetOverlay().GetPictures().size(), 1u);
    EXPECT_FLOAT_EQ(start.GetOverlay().GetPictures()[0].x, float(w / 2 - 128));
    EXPECT_FLOAT_EQ(start.GetOverlay().GetPictures()[0].y, float(h / 4 - 24));
    for (int i = 0; i < 51; ++i) start.Update(0.02f);
    EXPECT_EQ(start.GetOverlay().GetPictures().size(), 1u);
    start.Update(0.02f);
    EXPECT_TRUE(start.GetOverlay().GetPictures().empty());
    // Entity kinds other than 4, 5 and 49 show nothing.
    EXPECT_EQ(CIndunEffect::PositionEffectSubtype(0x30001), -1);
    EXPECT_EQ(CIndunEffect::PositionEffectSubtype(0x50001), 209);
    EXPECT_EQ(CIndunEffect::PositionEffectSubtype(0x310001), 210);
    effects.OnPositionEffect(IndunPositionEffect{1, 0x30001, 0, 1, 2, 3});
    EXPECT_TRUE(effects.GetPositionEffects().empty());
}

}  // namespace
