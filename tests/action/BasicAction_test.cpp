// The basic actions the hot keys and action icons run, against the game-server double.
#include "action/BasicAction.h"
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "Network/Disposer.h"
#include "Network/EntityRequests.h"
#include "Network/ProtocolData.h"
#include "Network/PvPActionMessages.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "support/ChatKit.h"
#include "support/ScreenPortRecorder.h"
#include "support/UiKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/ItemKit.h"
#include "support/TestKit.h"
#include "Interface3/MainInterface/UIJukeBox.h"
#include "effectengine/BgmMgr.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/ItemScript.h"
#include "support/TableKit.h"
#include "tables/EquipItemTableSchemas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Drives CBasicAction through DoAction with plain action numbers and checks each outcome in the
// frames the server double receives, the player's state, the attack target, the open windows or
// the recorded text lines. SetUp builds a world with a player and one creature, publishes player
// and scene through the two globals, and links the network core to the double. A test then sets
// the player's state or a content switch, runs an action and collects the traffic with Sent.
// CostumedActions adds a costume in equipment slot 14 for the actions that need one.
class BasicActions : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests register their content switches under this same tag, so a change here has to
        // be made in their RegisterContent calls too.
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        // The cast is unchecked: the builder's first argument has to stay one that yields a
        // CPlayer.
        player = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x101, 1).Insert(world.Scene()));
        wolf = kit::EntityBuilder(4, 0x2A, 77).At(200, 0, 0).Insert(world.Scene());
        g_pPlayerEntity = player;
        g_pSceneGraph = &world.Scene();
        RegisterPvPActionProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        // Fixture members are destroyed after TearDown, so the globals are cleared while the world
        // they point into still exists.
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
    }
    // Tests pass the number of frames they expect and still check the size of the result; Sent(0)
    // is how they show that nothing went out.
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) { return kit::TakeSentFrames(core, server, count); }

    kit::EntityWorld world;
    CContentsManager contents;
    // Members are built from top to bottom and destroyed in reverse, so the pool is there before
    // the core and outlives it.
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    CBasicAction actions;
    CPlayer* player = nullptr;
    EntityObjectClass* wolf = nullptr;
};

TEST_F(BasicActions, EmotesSendTheTargetAndTheAnimationInTwelveBytes) {
    player->GetTargetSelect()->SelectTarget(wolf);
    // Action numbers and animations do not run in step: 13 gives 500, 14 gives 505 and 21 gives
    // 521, so each pair is written out.
    struct Case {
        int action, animation;
    } cases[] = {{13, 500}, {14, 505}, {21, 521}, {27, 527}, {32, 610}};
    for (const Case& c : cases) {
        // Set again on every pass, so that whatever the previous emote did to the player's state
        // cannot decide this case.
        player->currentState = StateId(0x60006);
        actions.DoAction(c.action);
        auto f = Sent(1);
        ASSERT_EQ(f.size(), 1u) << c.action;
        EXPECT_EQ(f[0].opcode, 0x1A0E);
        // Three little-endian fields of four bytes: 0x0004002A from the wolf's first two builder
        // numbers, its id 77, then the animation. Emote 500 is 0x01F4 and ends the body as F4 01
        // 00 00.
        const std::vector<uint8_t> expected = {0x2A, 0x00, 0x04, 0x00, 77, 0, 0, 0, uint8_t(c.animation & 0xFF),
                                               uint8_t(c.animation >> 8), 0, 0};
        EXPECT_EQ(f[0].body, expected) << c.action;
    }
    // A state that refuses the social animation sends nothing.
    player->currentState = StateId(0x60001);
    actions.DoAction(13);
    EXPECT_TRUE(Sent(0).empty());
}

TEST_F(BasicActions, SitOrStandFollowsTheFlagWhichOnlyTheAnswerChanges) {
    actions.DoAction(CBasicAction::kSitOrStand);
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1802);
    EXPECT_TRUE(f[0].body.empty());
    // Sending the request leaves the flag alone; if it flipped here, a request the server refused
    // would leave client and server apart.
    EXPECT_TRUE(actions.IsStanding());
    // Plays the server's answer by hand; with the flag down, the same action number now sends
    // 0x1804 in place of 0x1802.
    actions.SetStanding(false);
    actions.DoAction(CBasicAction::kSitOrStand);
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1804);
    // The seated states refuse it.
    player->currentState = StateId(0xD0003);
    actions.DoAction(CBasicAction::kSitOrStand);
    EXPECT_TRUE(Sent(0).empty());
}

TEST_F(BasicActions, ActionElevenOutsideTheRunStateSetsOnlyTheFlagAndTooltipsFollowTheTable) {
    // 13 to 811 and 28 to 826 both follow action + 798, while 11, 12 and 29 break the row. A
    // result of 0 means no text, for 30 as well as for 36.
    struct Tip {
        int action, text;
    } tips[] = {{0, 800}, {10, 810}, {11, 827}, {12, 828}, {13, 811}, {28, 826}, {29, 829}, {30, 0}, {36, 0}};
    for (const Tip& t : tips) EXPECT_EQ(CBasicAction::ActionTooltipText(t.action), t.text) << t.action;
    // Without a costume of usage 2 or 4 in slot 14 the mount is refused.
    contents.RegisterContent(83, 1, TAG_1_0_0_0, -1);
    // Content 83 is switched on first, so it is the missing costume and not the switch that
    // refuses the mount.
    actions.DoAction(CBasicAction::kMount);
    EXPECT_EQ(player->mountedFlag, 0);
    // Numbers past the table do nothing.
    actions.DoAction(36);
    actions.DoAction(-1);
    EXPECT_TRUE(Sent(0).empty());
}

TEST_F(BasicActions, ATargetChangeWithinTwoSecondsOfTheAttackStartIsRefusedAndBusyWindowsBlockAll) {
    kit::TextInputRig rig;
    // Text 1303 is loaded as "T1303", which lets the test recognise the refusal by its number.
    kit::ChatTexts texts{1303};
    CChatWindows chat;
    kit::RecordingChatWindow lines;
    CUIMgr ui{false};
    ui.AddWindow(new CUIBase(346, 0, 0, 10, 10));
    // Differs from the wolf in the id alone, so the later key comparison shows which of the two is
    // being attacked.
    EntityObjectClass* second = kit::EntityBuilder(4, 0x2A, 78).At(300, 0, 0).Insert(world.Scene());
    TargetSelectClass* targets = player->GetTargetSelect();
    // Moves the click block well into the past, so a recent click cannot be what stops the action.
    targets->SetClickBlockTime(float(FrameClockNow()) - 10.0f);
    targets->SelectTarget(wolf);
    actions.DoAction(0);
    ASSERT_EQ(targets->GetAttackTargetId(), wolf->key);
    // The attack request goes out: the attack has started.
    RegisterEntityRequests(core);
    ASSERT_TRUE(player->RequestAttack());
    // Also takes the attack frame out of the way, so the Sent(0) at the end sees later traffic
    // only.
    ASSERT_EQ(Sent(1).size(), 1u);
    // Selecting moves the selection only; the attack target follows when action 0 accepts it.
    targets->SelectTarget(second);
    actions.DoAction(0);
    EXPECT_EQ(targets->GetAttackTargetId(), wolf->key);
    ASSERT_FALSE(lines.lines.empty());
    EXPECT_EQ(lines.lines.back().text, "T1303");
    // While the production gauge is open no action does anything.
    const size_t before = lines.lines.size();
    ui.OpenWindow(346, 0);
    targets->SetClickBlockTime(float(FrameClockNow()) - 10.0f);
    actions.DoAction(0);
    actions.DoAction(13);
    actions.DoAction(CBasicAction::kSitOrStand);
    EXPECT_EQ(targets->GetAttackTargetId(), wolf->key);
    // The attack start is still recent, so action 0 would add another T1303 if it got as far as
    // that check. An unchanged count shows the open window stops it earlier.
    EXPECT_EQ(lines.lines.size(), before);
    EXPECT_TRUE(Sent(0).empty());
}

// Under keyboard movement an attack on a target beyond reach tells the player so, and the attack
// still goes on; walking by mouse says nothing.
TEST_F(BasicActions, AnAttackBeyondReachUnderKeyboardMovementSaysSo) {
    kit::ChatTexts texts{1400};
    kit::ScreenPortRecorder screen;
    EntityObjectClass* far = kit::EntityBuilder(4, 0x2A, 79).At(5000, 0, 0).Insert(world.Scene());
    // Its radius of 60 is larger than its 50 along x, which keeps this target within reach.
    EntityObjectClass* near = kit::EntityBuilder(4, 0x2A, 80).At(50, 0, 0).Radius(60).Insert(world.Scene());
    TargetSelectClass* targets = player->GetTargetSelect();
    // Counts by text and type together, so other screen lines do not disturb the result.
    auto told = [&] {
        return std::count_if(screen.lines.begin(), screen.lines.end(),
                             [](const auto& l) { return l.text == "T1400" && l.type == 12; });
    };
    struct Case {
        bool keyboard;
        EntityObjectClass* target;
        long lines;
    } cases[] = {{false, far, 0}, {true, near, 0}, {true, far, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        screen.lines.clear();
        screen.keyboardWalking = c.keyboard;
        // Drops the previous case's attack, so that each case starts one afresh instead of
        // changing targets.
        targets->StopAttack();
        targets->SetClickBlockTime(float(FrameClockNow()) - 10.0f);
        targets->SelectTarget(c.target);
        actions.DoAction(0);
        EXPECT_EQ(told(), c.lines);
        // Holds for the far target too: the message is a notice and does not cancel the attack.
        EXPECT_EQ(targets->GetAttackTargetId(), c.target->key);
    }
}

TEST_F(BasicActions, Action28TogglesTheJukeboxUnderSwitch27AndDancesWithoutIt) {
    CUIMgr ui{false};
    auto* juke = new CUIJukeBox(&ui);
    juke->SetOpenable(true);  // the fixture has no layout for it
    ui.AddWindow(juke);
    contents.RegisterContent(27, 1, TAG_1_0_0_0, -1);
    actions.DoAction(28);
    EXPECT_TRUE(ui.IsWindowOpen(CUIJukeBox::kWindowId));
    actions.DoAction(28);
    EXPECT_FALSE(ui.IsWindowOpen(CUIJukeBox::kWindowId));
    EXPECT_TRUE(Sent(0).empty());
    // Registering the same content again with 0 turns it off, and action 28 falls back to the
    // emote.
    contents.RegisterContent(27, 0, TAG_1_0_0_0, -1);
    actions.DoAction(28);
    EXPECT_FALSE(ui.IsWindowOpen(CUIJukeBox::kWindowId));
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A0E);
    // 528 is 0x0210, sent as 10 02; the eight bytes in front are the target's key, zero because
    // nothing is selected.
    EXPECT_EQ(f[0].body, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x02, 0, 0}));  // emote 528, no target
}

// A costume of usage type 2 in equipment slot 14, the item kind that allows the mount and the tango.
class CostumedActions : public BasicActions {
protected:
    void SetUp() override {
        // Comes first because the lines below use the player it creates.
        BasicActions::SetUp();
        // The costume's row goes in beside the mount's before the item manager reads the tables.
        const TableLayout& layout = ItemCostumeTableLayout();
        kit::RecordFileBuilder costumes(layout);
        kit::AddItemRecord(costumes, layout, int(kCostumeType), "Dance robe").Set("DanceType", 2);
        costumes.WriteTo(root, "data/ItemCostume.bin");
        items = kit::StartMountItems(root, {{int(kMountType)}});
        slots = player->GetItemSlotManager();
        ASSERT_NE(slots, nullptr);
        ASSERT_TRUE(slots->SetItem(NuvorItemSlotManager::kEquipmentInven, 14, new NuvorItem(NuvorID2(kCostumeType, 1), GetItemScriptManager()->Find(int(kCostumeType))), nullptr));
        // Reads the item back through the player and checks the script's real type, so a wrong
        // table row fails here and not inside an action.
        const auto* costume = dynamic_cast<const CCostumeScript*>(player->GetEquippedItem(14)->GetScript(__LINE__, __FILE__));
        ASSERT_NE(costume, nullptr);
        ASSERT_EQ(costume->danceType, 2);
    }
    void TearDown() override {
        // Empties the slot while the item manager still exists. The pointer is null when SetUp
        // stopped before it was fetched.
        if (slots) slots->SetItem(NuvorItemSlotManager::kEquipmentInven, 14, nullptr, nullptr);
        BasicActions::TearDown();
    }
    static constexpr uint32_t kMountType = 0x4F0003, kCostumeType = 0x2C0001;
    kit::TempDataRoot root;
    // Declared after root and therefore destroyed before it; both go before the base fixture's
    // world.
    std::unique_ptr<NuvorItemManager> items;
    NuvorItemSlotManager* slots = nullptr;
};

TEST_F(CostumedActions, MountOutsideTheRunStateSetsOnlyTheFlag) {
    contents.RegisterContent(83, 1, TAG_1_0_0_0, -1);
    // next is the state the action should ask for, with 0 for none: from 0x60006 only the flag
    // changes, from 0x60001 a change to 0x60007 is left pending.
    struct Case {
        uint32_t state;
        uint32_t next;
    } cases[] = {{0x60006, 0}, {0x60001, 0x60007}};
    for (const Case& c : cases) {
        player->mountedFlag = 0;
        player->currentState = StateId(c.state);
        player->nextState = StateId(0);
        player->changePending = false;
        actions.DoAction(CBasicAction::kMount);
        EXPECT_EQ(player->mountedFlag, 1) << std::hex << c.state;
        EXPECT_EQ(player->currentState.code, c.state);
        // nextState counts only while a change is pending, so without one the comparison uses 0.
        EXPECT_EQ(player->changePending ? player->nextState.code : 0u, c.next) << std::hex << c.state;
    }
    EXPECT_TRUE(Sent(0).empty());
}

TEST_F(CostumedActions, TheTangoWhileRidingSaysSoAndLeavesTheMusic) {
    kit::TextInputRig rig;
    kit::ChatTexts texts{1400005};
    CChatWindows chat;
    kit::RecordingChatWindow lines;
    contents.RegisterContent(83, 1, TAG_1_0_0_0, -1);
    // A known track name, so that any music the tango started would show as a changed name.
    CurrentBgmName = "field.mp3";
    ASSERT_NE(kit::PutOnMount(*slots, kMountType, 2), nullptr);
    ASSERT_FALSE(slots->IsNotRiding());
    // The costume by itself would allow the tango, which leaves riding as the reason for the
    // refusal.
    actions.DoAction(CBasicAction::kTango);
    ASSERT_FALSE(lines.lines.empty());
    EXPECT_EQ(lines.lines.back().text, "T1400005");
    EXPECT_EQ(CurrentBgmName, "field.mp3");
    EXPECT_TRUE(Sent(0).empty());
    // The track name is a global that outlives the fixture, so it is emptied for the tests that
    // follow.
    CurrentBgmName.clear();
    slots->SetRidingItem(0);
}

}  // namespace
