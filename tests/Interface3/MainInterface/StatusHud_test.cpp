/*
 * Checks the windows that show the player's state: buff icons and timed bars, the target window,
 * face portraits, the mini status and the character sheet. StatusHud builds a level 30 player,
 * publishes it through g_pPlayerEntity, loads a small skill table and places a mini map window
 * beside which the buff icons line up; TargetHud also puts that player into a scene so that
 * targets can be found. Tests write layout files of a given number of controls, set fields of the
 * player, run Update or Show, and read results from getters, queued sprites, chat lines or the
 * frames a server double received. Global pointers and skill tables are shared between tests, so
 * TearDown has to clear them.
 */
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/DocFrame.h"
#include "Frame/GameDocFrame.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/CharacterMiniStatus.h"
#include "Interface3/MainInterface/FaceMgr.h"
#include "Interface3/MainInterface/TargetWindow.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Interface3/MainInterface/UICharacterInfoWindow.h"
#include "Interface3/MainInterface/UISkillStateMgr.h"
#include "Network/ProtocolData.h"
#include "Network/PvPActionMessages.h"
#include "Network/StatusHudProtocols.h"
#include "Skill/SkillData.h"
#include "Text/FontClass.h"
#include "Skill/SkillTree.h"
#include "Skill/PartyMgr.h"
#include "item/ItemScript.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/ConquerorLevelTable.h"
#include "tables/ExpTable.h"
#include "tables/RuleTableSchemas.h"

#include <ctime>
#include "app/state/ContentsManager.h"
#include "app/base/ConsoleVariables.h"
#include "support/ClientLink.h"
#include "support/ChatKit.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/EngineReports.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/SkillKit.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Describes one control of a layout. Image 675 is the default because TargetHud and the TP gauge
// test register a 32 x 16 picture under that number; without it their bars would have nothing to
// draw.
kit::UiControlRecord Record(int type, int width, int height, int offsetX = 0, int offsetY = 0, int imageId = 675) {
    kit::UiControlRecord r;
    r.type = type;
    r.width = width;
    r.height = height;
    r.offsetX = offsetX;
    r.offsetY = offsetY;
    r.imageId = imageId;
    return r;
}

// A layout of the given control types (0 button, 1 image, 10 text box), each 32 x 16 in a row.
std::string Layout(const std::vector<int>& types, int width = 300, int height = 40) {
    // Controls advance by 34 pixels and wrap at 280 into the next row of 16. The tenth would start
    // at 306 and lands at 26, 16; the last of 96 starts at 3230 and lands at 150, 176, well within
    // a sheet 510 high.
    kit::UiLayoutFile file;
    file.width = width;
    file.height = height;
    int x = 0;
    for (int type : types) {
        file.controls.push_back(Record(type, 32, 16, x % 280, (x / 280) * 16));
        x += 34;
    }
    return file.Bytes();
}

// Round brackets matter here: braces would make a vector of the two numbers instead of n copies of
// the type.
std::vector<int> Repeat(int type, int n) { return std::vector<int>(size_t(n), type); }

// Members are destroyed in reverse order, so the player goes before the interface manager, the
// contents switches and the text tables declared above it.
class StatusHud : public ::testing::Test {
protected:
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        // Contents 210 and 131 start switched off so that tests get the plain icon rows and a
        // cancel without a question; a test that needs them turns them on itself.
        Switch(210, false);
        Switch(131, false);
        images.root.WriteFile("bitmaps/interface4/ui/mode.ui", Layout({0, 0}, 32, 32));
        kit::SkillTableWriter skills;
        // Nine buffs and eight curses are just enough to overflow a line of eight in both groups
        // of icons.
        for (int i = 0; i < 9; ++i) skills.Skill(uint16_t(1001 + i), 1, "Buff");
        for (int i = 0; i < 8; ++i) skills.Skill(uint16_t(2001 + i), 8, "Curse");
        skills.Skill(3001, 3, "Stance").Skill(41041, 1, "Blessing");
        ASSERT_TRUE(skills.Load(images.root));
        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).At(100, 0, 100).Build()));
        player->GetStatus()->level = 30;
        // The windows read the player through this global and not through a parameter, so it must
        // be set before any of them is shown or updated.
        g_pPlayerEntity = player.get();
        // Its left edge at 800 is the line from which the icon cells are counted leftwards, so the
        // expected cell positions depend on it.
        miniMap = new kit::WindowDouble(12, nullptr, 800, 0, 100, 100);
        ui.AddWindow(miniMap);
    }
    void TearDown() override {
        // Cleared while the player still exists; the object itself is freed later with the
        // fixture, and the global must not point at it by then.
        g_pPlayerEntity = nullptr;
        ClearSkillTables();
        ClearSkillTrees();
    }
    void Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_1_0_0_0, -1); }
    // Adds a running effect to the player. Start and duration both left at 0 mean an effect
    // without a time limit, which shows an icon but no remaining time.
    void AddAffect(uint16_t kind, uint32_t start = 0, uint32_t duration = 0) {
        AffectSkillRecord record = kit::MakeAffect(kind);
        record.SetTime(start);
        record.SetDuration(duration);
        player->skillSlots.AddAffect(record);
    }
    // Joins text and message type, as in "T127/6" for text 127 of type 6, so one comparison covers
    // the wording and the channel it went to.
    std::vector<std::string> Chat() const {
        std::vector<std::string> lines;
        for (const auto& m : chat.History()) lines.push_back(m.text + "/" + std::to_string(m.type));
        return lines;
    }

    kit::ScriptedClock clock;
    kit::CursorState cursor;
    kit::TextQueue queue;
    kit::UiImages images;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    CContentsManager contents;
    CChatWindows chat;
    kit::ChatTexts texts{127, 721, 919, 1102, 1900077, 3102, 3902, 100100, 100101, 100102, 400015, 400016};
    CUIMgr ui{false};
    std::unique_ptr<CPlayer> player;
    kit::WindowDouble* miniMap = nullptr;
};

using Cell = CUISkillStateMgr::Cell;

TEST_F(StatusHud, SkillStateCellsWalkTheGridTheyDrawAndHit) {
    for (int i = 0; i < 9; ++i) AddAffect(uint16_t(1001 + i));
    for (int i = 0; i < 8; ++i) AddAffect(uint16_t(2001 + i));
    // A running toggle without an icon takes no cell.
    auto* stance = new SkillSlotEntry(3001, 0, 0);
    player->skillSlots.AddSkill(stance);
    // Marked active before it is listed as active, so that the walk meets a toggle that really
    // runs and leaves it out for its missing icon alone.
    stance->state = kSkillActive;
    player->skillSlots.AddActiveSkill(stance);
    CUISkillStateMgr states(&ui, 0, 0, 32, 32);
    std::vector<Cell> cells;
    ASSERT_TRUE(states.WalkCells(cells));
    // Nine buffs and eight debuffs make 17; an eighteenth cell would be the toggle.
    ASSERT_EQ(cells.size(), 17u);
    // Eight buffs a line leftwards of the mini map, the ninth opens the second line.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(cells[size_t(i)].kind, CUISkillStateMgr::CellKind::Buff);
        // The first cell lies at 768 and the eighth at 544, all on the mini map's upper edge.
        EXPECT_EQ(cells[size_t(i)].x, 800 - 32 * (i + 1));
        EXPECT_EQ(cells[size_t(i)].y, 0);
    }
    EXPECT_EQ(cells[8].x, 768);
    EXPECT_EQ(cells[8].y, 32);
    // Debuffs start a third line, the count of the line carrying on: seven fit before the break.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(cells[size_t(9 + i)].kind, CUISkillStateMgr::CellKind::Debuff);
        EXPECT_EQ(cells[size_t(9 + i)].x, 800 - 32 * (i + 1));
        EXPECT_EQ(cells[size_t(9 + i)].y, 64);
    }
    // The ninth buff counts as the first of its line, so seven debuffs bring the count to eight
    // and the eighth debuff breaks to 768, 96. Starting the count again for the debuffs would put
    // it at 544, 64 instead.
    EXPECT_EQ(cells[16].x, 768);
    EXPECT_EQ(cells[16].y, 96);
    // Hit tests find exactly the walked cells.
    for (const Cell& cell : cells) {
        // The rightmost pixel column of a 32 pixel cell still belongs to it; a cell narrower by
        // one would fail here.
        cursor.MoveTo(cell.x + 31, cell.y);
        EXPECT_TRUE(states.HitTest());
    }
    // This point lies where a second icon of that line would be, so the hit test must go by the
    // cells and not by a rectangle around the whole grid.
    cursor.MoveTo(740, 40);  // beside the ninth buff
    EXPECT_FALSE(states.HitTest());
    cursor.MoveTo(805, 5);  // on the mini map itself
    EXPECT_FALSE(states.HitTest());
    // Without the mini map nothing is walked, drawn or hit.
    ui.RemoveWindow(miniMap);
    // Taken out of ui first and deleted here, since after the removal the manager no longer looks
    // after it. The fixture's pointer is not used again.
    delete miniMap;
    EXPECT_FALSE(states.WalkCells(cells));
    // The vector still held the 17 cells of the first walk; a failed walk has to empty it, or
    // callers would draw old cells.
    EXPECT_TRUE(cells.empty());
    // Inside the first buff's former cell, 768 to 799 by 0 to 31, which was hit before the mini
    // map went away.
    cursor.MoveTo(780, 10);
    EXPECT_FALSE(states.HitTest());
}

TEST_F(StatusHud, RemainingTimeIsLabelledByItsUnit) {
    struct Case {
        uint32_t ms;
        const char* text;
    };
    // The largest unit that fits is shown, rounded down: 3599000 ms are 59 minutes and 59 seconds
    // and read "59m", one second more reads "1h".
    for (const Case& c : {Case{3599000, "59m"}, Case{3600000, "1h"}, Case{59000, "59s"}, Case{60000, "1m"}})
        EXPECT_EQ(CUISkillStateMgr::RemainingText(c.ms), c.text) << c.ms;
    const uint32_t now = SkillTickNow();
    // The label stays "59m" until less than 3540000 ms remain, so a little time passing before
    // Show does not change the result.
    AddAffect(1001, now, 3599500);
    AddAffect(1002, now - 10000, 5000);  // run out: no text
    AddAffect(1003);                     // no duration: no text
    CUISkillStateMgr states(&ui, 0, 0, 32, 32);
    states.Show();
    // The list is compared as a whole, so the expired effect and the one without a duration are
    // proved to have added no text.
    EXPECT_EQ(queue.TextsOf(2), std::vector<std::string>{"59m"});
}

TEST_F(StatusHud, BuffCancelRequestsAndStatPointRequestsGoOutByteExact) {
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    // The message types are registered before the connection is made and before any request is
    // built.
    RegisterStatusHudProtocols(core);
    kit::GameServerDouble server;
    ASSERT_TRUE(kit::ConnectToDouble(core, server));

    AddAffect(1001);
    AddAffect(41041);
    CUISkillStateMgr states(&ui, 0, 0, 32, 32);
    std::vector<Cell> cells;
    ASSERT_TRUE(states.WalkCells(cells));
    ASSERT_EQ(cells.size(), 2u);
    // The blessing cannot be cancelled.
    cursor.MoveTo(cells[1].x + 4, cells[1].y + 4);
    // A refused cancel still returns true: the double click landed on an icon and is used up, so
    // it must not reach whatever lies beneath. Only a click off the cells returns false.
    EXPECT_TRUE(states.OnLButtonDblClk());
    EXPECT_EQ(Chat().back(), "T127/6");
    // With the question switched off a buff is cancelled at once; a click off the cells does nothing.
    cursor.MoveTo(cells[0].x + 4, cells[0].y + 4);
    EXPECT_TRUE(states.OnLButtonDblClk());
    cursor.MoveTo(10, 500);
    EXPECT_FALSE(states.OnLButtonDblClk());

    // The sheet's stat buttons: nothing without points, one request until the status answer comes.
    images.root.WriteFile("bitmaps/interface4/ui/characterstatus.ui", Layout(Repeat(0, 96), 300, 510));
    CUICharacterInfoWindow sheet(&ui, 0, 0, 300, 510);
    ASSERT_TRUE(sheet.IsOpenable());
    CUIControlBase* dexterity = sheet.GetControl(5);
    // Presses and releases over the control through the sheet, as the sheet itself decides which
    // of its buttons was hit.
    auto click = [&](CUIControlBase* control) {
        cursor.MoveTo(control->GetX() + 2, control->GetY() + 2);
        sheet.OnLButtonDown();
        sheet.OnLButtonUp();
    };
    click(dexterity);
    // With no points to spend the click must not set the pending flag, otherwise the sheet would
    // wait for an answer to a request that was never sent.
    EXPECT_FALSE(sheet.IsStatRequestPending());
    player->GetStatus()->statPoints = 2;
    click(dexterity);
    EXPECT_TRUE(sheet.IsStatRequestPending());
    // Whether this click was really refused shows only at the end, in the number of frames: a
    // second request from this sheet would make four.
    click(dexterity);  // pending: refused
    // The status answer for the player frees the next request and stores the points left.
    ui.AddWindow(new CUICharacterInfoWindow(&ui, 0, 0, 300, 510));
    // The first sheet was never added to ui. The answer handler finds its sheet there under id 7,
    // so a registered one is needed to see the flag cleared.
    auto* registered = dynamic_cast<CUICharacterInfoWindow*>(ui.FindWindowById(7));
    ASSERT_NE(registered, nullptr);
    cursor.MoveTo(registered->GetControl(5)->GetX() + 2, registered->GetControl(5)->GetY() + 2);
    registered->OnLButtonDown();
    registered->OnLButtonUp();
    // The pending flag belongs to the sheet object, which is why this second sheet may send a
    // request while the first still waits.
    ASSERT_TRUE(registered->IsStatRequestPending());
    // The body adds up to 200 bytes: 8 for the player's key, 44 values of 4 bytes, then 4 bytes
    // and another 12. The 1 written right after the 44 values is the number of stat points left.
    kit::LeBytes answer;
    answer.U32(player->key.type).U32(player->key.id);
    for (int i = 0; i < 44; ++i) answer.I32(i == 13 ? 500 : 0);
    answer.U16(1).U16(0);
    for (int i = 0; i < 6; ++i) answer.U16(0);
    // Kept in a named string because the packet is wrapped around a pointer into it; a temporary
    // would be gone before the handler reads.
    const std::string bytes = answer.Str();
    ASSERT_EQ(bytes.size(), 200u);
    CProtocolData body = CProtocolData::Wrap(200, reinterpret_cast<const uint8_t*>(bytes.data()));
    EXPECT_EQ(Unflat_CharStatusUpdate(&body), 0);
    EXPECT_FALSE(registered->IsStatRequestPending());
    // The value is taken from the answer, replacing the 2 set above; the client does not count
    // down by itself.
    EXPECT_EQ(player->GetStatus()->statPoints, 1);

    core.FlushSend();
    // One buff cancel and one stat request from each of the two sheets; the blessing, the click
    // off the cells and the refused click sent nothing.
    ASSERT_TRUE(server.WaitForFrames(3));
    const auto frames = server.Received();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].opcode, 0x1609);
    // The skill number in two bytes, low byte first: 1001 is 0x03E9.
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0xE9, 0x03}));
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(frames[i].opcode, 0x1807);
        EXPECT_EQ(frames[i].body, (std::vector<uint8_t>{3, 0, 0, 0}));
    }
}

TEST_F(StatusHud, CancelQuestionAndTheDeadPlayersRefusal) {
    CUIMsgBoxMgr boxes;
    // With content 131 on, the double click opens a question instead of sending the cancel at
    // once.
    Switch(131, true);
    AddAffect(1001);
    CUISkillStateMgr states(&ui, 0, 0, 32, 32);
    cursor.MoveTo(780, 10);
    EXPECT_TRUE(states.OnLButtonDblClk());
    ASSERT_NE(boxes.FindBoxByKind(51), nullptr);
    // The box carries the skill number, so the answer to the question knows which buff to cancel
    // even if the icons have moved meanwhile.
    EXPECT_EQ(boxes.FindBoxByKind(51)->GetOwnerValue1(), 1001);
    EXPECT_TRUE(states.OnLButtonDblClk());  // the open question is replaced, not doubled
    EXPECT_EQ(boxes.GetBoxes().size(), 1u);
    // This state makes the player count as dead. The refusal comes as text 721 in the chat, and
    // the click is still used up.
    player->currentState = StateId{0xE0001};
    EXPECT_TRUE(states.OnLButtonDblClk());
    EXPECT_EQ(Chat().back(), "T721/6");
}

TEST_F(StatusHud, BlessingCountdownShowsAtItsMarksAndHoldsOpaqueAtTheEnd) {
    // The notices land in this frame although it is never passed to the calls, so it has to exist
    // before the first one.
    GameDocFrameClass frame(DOCFRAME_GAME);
    CUISkillStateMgr::ShowCountdownNotice("Blessing", 31);
    // 31 seconds is not one of the marks, so no text may appear; 30 is one and brings the notice
    // for 6 seconds.
    EXPECT_TRUE(frame.GetRedNotice().empty());
    CUISkillStateMgr::ShowCountdownNotice("Blessing", 30);
    EXPECT_EQ(frame.GetRedNotice(), "T100102");
    EXPECT_FLOAT_EQ(frame.GetRedNoticeSeconds(), 6.0f);
    EXPECT_FALSE(frame.IsNoticeOpaque());
    CUISkillStateMgr::ShowCountdownNotice("Blessing", 3600);
    // The mark at 3600 seconds uses another text than the one at 30, so the unit shown follows the
    // mark.
    EXPECT_EQ(frame.GetRedNotice(), "T100101");
    CUISkillStateMgr::ShowCountdownNotice("Blessing", 9);
    EXPECT_TRUE(frame.IsNoticeOpaque());
    CUISkillStateMgr::ShowCountdownNotice("Blessing", 1);
    EXPECT_TRUE(frame.IsNoticeOpaque());
    CUISkillStateMgr::ShowCountdownNotice("Blessing", 0);
    // At 0 the opaque hold is released. If it stayed set, later notices would no longer fade.
    EXPECT_FALSE(frame.IsNoticeOpaque());
}

TEST_F(StatusHud, TimedBarsOnlyHaveTwoPlaces) {
    CUISkillStateMgr states(&ui, 0, 0, 32, 32);
    // Places are 0 and 1. An index outside them is refused by return value, both when adding and
    // when removing.
    EXPECT_FALSE(states.AddTimedGauge(2, 5.0f));
    EXPECT_FALSE(states.RemoveTimedGauge(-1));
    ASSERT_TRUE(states.AddTimedGauge(0, 1.0f));
    // The clock and the step given to Update advance by the same half second, so both time sources
    // agree on how full the bar is.
    clock.AdvanceSeconds(0.5);
    states.Update(0.5f);
    EXPECT_NE(states.GetTimedGauge(0), nullptr);
    clock.AdvanceSeconds(0.5);
    states.Update(0.5f);
    EXPECT_EQ(states.GetTimedGauge(0), nullptr);  // full: removed
    Switch(210, true);
    states.SetIconsPerRow(6);
    // With content 210 on, the line limit is one less than the icons per row: 6 gives 5.
    EXPECT_EQ(states.GetLineLimit(), 5);
    // Taking the gathering bar away ends a running gathering, and only that one.
    player->gatheringPhase = 3;
    ASSERT_TRUE(states.AddTimedGauge(0, 1.0f));
    states.RemoveTimedGauge(0);
    // Place 0 has nothing to do with gathering, so removing its bar must leave the phase at 3.
    EXPECT_EQ(player->gatheringPhase, 3);
    ASSERT_TRUE(states.AddTimedGauge(1, 1.0f));
    clock.AdvanceSeconds(1.0);
    states.Update(1.0f);
    EXPECT_EQ(states.GetTimedGauge(1), nullptr);
    // A bar in place 1 that runs full is removed by Update itself, and that removal also moves the
    // gathering from phase 3 to 4.
    EXPECT_EQ(player->gatheringPhase, 4);
    player->gatheringPhase = 2;
    states.RemoveTimedGauge(1);
    EXPECT_EQ(player->gatheringPhase, 2);
}

// ---- target window ----

class TargetHud : public StatusHud {
protected:
    void SetUp() override {
        // The base creates the player, which the lines below place and insert, so it has to run
        // first.
        StatusHud::SetUp();
        // Ten controls with text boxes at 2 and 6 and pictures at 3 to 5 and 7 to 9; the window
        // needs this number to be openable.
        images.root.WriteFile("bitmaps/interface4/ui/targetwindow.ui", Layout({0, 0, 10, 1, 1, 1, 10, 1, 1, 1}, 198, 42));
        ASSERT_TRUE(images.Add(675, 32, 16));
        player->position = Vector3(100, 0, 100);
        world.Scene().InsertEntity(player.get());
    }
    void TearDown() override {
        // The scene gets a plain pointer to a player the fixture owns. The world is a member of
        // this derived class and is destroyed before the player, so the player is taken out first
        // to leave it with one owner.
        if (g_pSceneGraph) g_pSceneGraph->RemoveEntity(player.get());
        StatusHud::TearDown();
    }
    // Puts an entity of the given kind 100 units from the player and sets its level. Callers that
    // need a player object cast the result, and a failed cast gives null.
    NetEntityClass2* Add(int kind, uint32_t id, int level) {
        auto* entity = dynamic_cast<NetEntityClass2*>(kit::EntityBuilder(kind, 1, id).At(200, 0, 100).Insert(world.Scene()));
        if (entity) entity->GetStatus()->level = int16_t(level);
        return entity;
    }
    void Select(NetEntityClass2* target) { player->GetTargetSelect()->SetTargetId(target->key); }

    kit::EntityWorld world;
};

// The mount notices run the skill-state window's first timed bar for the mount's summoning time
// (whole seconds) and take it away once the player rides.
TEST_F(TargetHud, MountSummoningRunsTheFirstTimedBar) {
    kit::EngineReportRecorder engine;
    // The result is not read again but must stay in a variable: it owns the item tables, and a
    // discarded result would destroy them before the notices look up the mount.
    const auto items = kit::StartMountItems(images.root, {{.type = 0x3D0001, .castingTime = 3500}});
    NuvorItemSlotManager* slots = player->GetItemSlotManager();
    ASSERT_NE(slots, nullptr);
    auto* states = new CUISkillStateMgr(&ui, 0, 0, 32, 32);
    ui.AddWindow(states);
    // Builds the notice by hand: key type, key id and mount type of four bytes each, then one
    // state byte, 13 in all. State 1 starts the summoning, state 2 means the player rides.
    const auto notice = [&](const EntityKey& key, uint8_t state) {
        const std::string body = kit::LeBytes().U32(key.type).U32(key.id).U32(0x3D0001).U8(state).Str();
        CProtocolData packet = CProtocolData::Wrap(int32_t(body.size()), reinterpret_cast<const uint8_t*>(body.data()));
        return Unflat_VehicleState(&packet);
    };
    // Another player's summoning leaves the bar alone.
    NetEntityClass2* rider = Add(3, 78, 10);
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(notice(rider->key, 1), 0);
    EXPECT_EQ(states->GetTimedGauge(0), nullptr);
    EXPECT_EQ(notice(player->key, 1), 0);
    ASSERT_NE(states->GetTimedGauge(0), nullptr);
    // 3500 ms become 3.0 and not 3.5, because the half second is cut off before the bar gets its
    // length.
    EXPECT_EQ(states->GetTimedGauge(0)->total, 3.0f);
    EXPECT_EQ(states->GetTimedGauge(0)->elapsed, 0.0f);
    EXPECT_EQ(states->GetTimedGauge(1), nullptr);
    EXPECT_EQ(notice(player->key, 2), 0);
    EXPECT_EQ(states->GetTimedGauge(0), nullptr);
}

TEST_F(TargetHud, NameRowsFollowTheLevelDifference) {
    CTargetWindow window(&ui, 0, 0, 198, 42, 20);
    ASSERT_TRUE(window.IsOpenable());
    struct Case {
        int monsterLevel, row;
    };
    // The player is level 30, so 20 is ten below and 40 ten above. No experience table is set yet,
    // which is why 39, nine above, gets the same row 13 as an equal level.
    for (const Case& c : {Case{10, 5}, Case{20, 5}, Case{21, 15}, Case{26, 15}, Case{27, 16}, Case{29, 16},
                          Case{30, 13}, Case{31, 17}, Case{32, 17}, Case{39, 13}, Case{40, 12}, Case{41, 12}})
        EXPECT_EQ(window.GetMonsterLevelColour(c.monsterLevel), c.row) << c.monsterLevel;
    // 3 to 9 above: red when the monster's experience exceeds the player's maximum, else orange.
    kit::TempDataRoot expRoot;
    kit::RecordFileBuilder exp(ExpTableLayout());
    // The limit of 100 is compared with the monster's own row: 150 at level 33 exceeds it and
    // gives row 14, 50 at level 34 does not and gives row 18.
    exp.Add().Set("Level", 30).Set("MaxExp", 100).Set("MonsterExp", 10);
    exp.Add().Set("Level", 33).Set("MaxExp", 100).Set("MonsterExp", 150);
    exp.Add().Set("Level", 34).Set("MaxExp", 100).Set("MonsterExp", 50);
    exp.WriteTo(expRoot, "data/Exp.bin");
    // The window takes over the table through the unique pointer, so the test keeps no access to
    // it afterwards.
    window.SetExpTable(std::make_unique<CExpTable>((expRoot.Path() + "\\data").c_str()));
    EXPECT_EQ(window.GetMonsterLevelColour(33), 14);
    EXPECT_EQ(window.GetMonsterLevelColour(34), 18);
}

TEST_F(TargetHud, LevelTextGradesAndBars) {
    CTargetWindow window(&ui, 0, 0, 198, 42, 20);
    // Ten levels above the player hides the number, nine above still shows it; the two targets sit
    // on either side of that border.
    NetEntityClass2* far = Add(4, 50, 40);
    NetEntityClass2* near = Add(4, 51, 39);
    EXPECT_EQ(CTargetWindow::LevelText(*far), "?");
    EXPECT_EQ(CTargetWindow::LevelText(*near), "39");
    // Any authority above zero is enough to read the hidden level; it is reset so that the party
    // check below stands on its own.
    player->SetAuthorityLevel(1);
    EXPECT_EQ(CTargetWindow::LevelText(*far), "40");
    player->SetAuthorityLevel(0);
    // A party member's level always shows.
    ASSERT_NE(player->GetParty(), nullptr);
    kit::JoinParty(*player->GetParty(), far->GetId(), far->GetTypeWord());
    EXPECT_EQ(CTargetWindow::LevelText(*far), "40");
    // Leaves the party again, so the empty text further down is due to the aura grade alone.
    player->GetParty()->Clear();
    // Aura grade 2: picture 8, 10 pixels lower, no level text.
    far->auraGrade = 2;
    Select(far);
    window.Activate();
    window.Update(0.1f);
    // The grade is picked up in Update, not when the target is selected, so the window needs that
    // one step before it can be checked.
    EXPECT_EQ(window.GetGradeState(), 2);
    EXPECT_EQ(window.GetY(), window.GetBaseY() + 10);
    EXPECT_TRUE(window.GetControl(8)->IsVisible());
    EXPECT_FALSE(window.GetControl(7)->IsVisible());
    EXPECT_EQ(CTargetWindow::LevelText(*far), "");
    // Bars: half life is half the control; life above its maximum stops at the control's width.
    far->auraGrade = 0;
    // Half of a 32 pixel control is 16. With life 250 of 100 the unclamped width would be 80,
    // reading beyond the control's picture.
    far->SetMaxLife(100);
    far->SetLife(50);
    queue.Clear();
    window.DrawTarget();
    // Measures the widths cut from the source pictures, since a bar is shortened by drawing less
    // of its image.
    auto barWidths = [&]() {
        std::vector<int> widths;
        for (const auto& sprite : queue.Sprites().Queued(2)) widths.push_back(sprite.source.right - sprite.source.left);
        return widths;
    };
    std::vector<int> widths = barWidths();
    // Other parts of the window are queued too, so the bar is searched for among the widths
    // instead of expected at a fixed place.
    EXPECT_NE(std::find(widths.begin(), widths.end(), 16), widths.end());
    far->SetLife(250);
    queue.Clear();
    window.DrawTarget();
    widths = barWidths();
    EXPECT_EQ(std::count_if(widths.begin(), widths.end(), [](int w) { return w > 32; }), 0);
    // The window closes itself once its target is gone, and closing drops the target.
    ui.AddWindow(new CTargetWindow(&ui, 0, 0, 198, 42, 20));
    ui.OpenWindow(20, 0);
    // Selected target and attack target are held separately; closing the window must clear both,
    // or the player would go on attacking something no longer shown.
    player->GetTargetSelect()->SetAttackTarget(far);
    ui.CloseWindow(20);
    EXPECT_TRUE(player->GetTargetSelect()->GetTargetId().IsNull());
    EXPECT_TRUE(player->GetTargetSelect()->GetAttackTargetId().IsNull());
}

TEST_F(TargetHud, PlayersByHonourDifferenceAndAuthority) {
    CTargetWindow window(&ui, 0, 0, 198, 42, 20);
    window.SetHonorLevelDiff(2);
    NetEntityClass2* lower3 = Add(3, 60, 27);
    NetEntityClass2* lower2 = Add(3, 61, 28);
    // Level 27 is three below the player's 30 and exceeds the allowed difference of 2, level 28
    // just meets it. With -1 even an equal level exceeds the limit.
    EXPECT_EQ(window.NameColourRow(*lower3), 17);
    EXPECT_EQ(window.NameColourRow(*lower2), 13);
    window.SetHonorLevelDiff(-1);
    EXPECT_EQ(window.NameColourRow(*Add(3, 62, 30)), 17);
    auto* gm = dynamic_cast<CPlayer*>(Add(3, 63, 30));
    ASSERT_NE(gm, nullptr);
    gm->SetAuthorityLevel(50);
    // The hiding covers a range and not every raised authority: 50 hides the bars, 200 shows them
    // again.
    EXPECT_TRUE(CTargetWindow::HidesBarsAndIcons(*gm));
    gm->SetAuthorityLevel(200);
    EXPECT_FALSE(CTargetWindow::HidesBarsAndIcons(*gm));
    // A layout without ten controls leaves the window unopenable.
    images.root.WriteFile("bitmaps/interface4/ui/targetwindow_3.ui", Layout({0, 0, 10}, 198, 42));
    // Window 501 reads a layout of its own, so the short file written above does not touch the
    // first window.
    CTargetWindow second(&ui, 0, 0, 198, 42, 501);
    EXPECT_FALSE(second.IsOpenable());
}

// ---- face portraits ----

TEST_F(StatusHud, FacePortraitEntriesAndPartIndexes) {
    struct Case {
        uint32_t type;
        int entry;
    };
    // Neighbouring values mark the borders: 0x34035 to 0x34037 map to 14 to 16 and 0x34038 to
    // nothing. 0x40180 shows that the upper part counts as well, not just the low bits that
    // 0x30180 shares with it.
    for (const Case& c : {Case{0x30180, 0}, Case{0x30100, 1}, Case{0x30280, 2}, Case{0x38000, 9}, Case{0x31080, 12},
                          Case{0x34035, 14}, Case{0x34036, 15}, Case{0x34037, 16}, Case{0x34038, -1},
                          Case{0x340B5, -1}, Case{0x40180, -1}, Case{0x30000, -1}})
        EXPECT_EQ(CFaceMgr::EntryOf(c.type), c.entry) << std::hex << c.type;
    // The flag selects the small set, whose names end in _32. An entry without a cap layout gives
    // an empty name, which callers have to treat as no file.
    EXPECT_EQ(CFaceMgr::FaceLayout(0, false), "Face_km_face.ui");
    EXPECT_EQ(CFaceMgr::HairLayout(3, true), "Face_ww_hair_32.ui");
    EXPECT_EQ(CFaceMgr::CapLayout(2, true), "face_wm_bt_32.ui");
    EXPECT_EQ(CFaceMgr::CapLayout(3, false), "Face_ww_bt.ui");
    EXPECT_EQ(CFaceMgr::CapLayout(14, false), "");
    EXPECT_EQ(CFaceMgr::StyleLayout(5, true), "Face_mask_32.ui");
    // In all three index functions -1 means that there is no picture for the combination, so the
    // result must be checked before it is used as a control index.
    EXPECT_EQ(CFaceMgr::GlassesIndex(1, 9, 1, 0), -1);
    EXPECT_EQ(CFaceMgr::GlassesIndex(1, 9, 1, 1), 10);
    EXPECT_EQ(CFaceMgr::GlassesIndex(16, 9, 1, 1), -1);
    EXPECT_EQ(CFaceMgr::GlassesIndex(16, 9, 0, 1), 27);
    EXPECT_EQ(CFaceMgr::GlassesIndex(15, 9, 1, 0), 24);
    EXPECT_EQ(CFaceMgr::GlassesIndex(10, 4, 1, 0), 9);
    EXPECT_EQ(CFaceMgr::HalloweenIndex(23, 1), 10);
    EXPECT_EQ(CFaceMgr::HalloweenIndex(23, 0), 16);
    EXPECT_EQ(CFaceMgr::HalloweenIndex(26, 0), 13);
    EXPECT_EQ(CFaceMgr::HalloweenIndex(26, 1), -1);
    EXPECT_EQ(CFaceMgr::CapIndex(25, 1), 0);
    EXPECT_EQ(CFaceMgr::CapIndex(25, 0), -1);
    EXPECT_EQ(CFaceMgr::CapIndex(28, 0), 2);
    EXPECT_EQ(CFaceMgr::CapIndex(26, 2), -1);
}

TEST_F(StatusHud, FacePortraitLayoutsLoadOnlyWithTheirControlCounts) {
    Switch(219, false);
    Switch(46, true);
    // File names are written in lower case while the layout names above contain capitals, so
    // loading must not depend on the case of the name.
    auto write = [&](const std::string& name, int controls) {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        images.root.WriteFile("bitmaps/interface4/ui/" + lower, Layout(Repeat(1, controls)));
    };
    write("Face_Back.ui", 3);
    write("Face_km_face.ui", 6);
    write("Face_km_hair.ui", 20);
    write("Face_mask.ui", 5);  // the mask layout needs 9
    write("Face_band.ui", 5);
    write("face_km_bt.ui", 3);
    {
        // The layouts are read by the constructor. The block ends this object before content 219
        // changes, and a new one is needed to see the change.
        CFaceMgr faces;
        ASSERT_TRUE(faces.IsLoaded());
        // Six controls give the indexes 0 to 5. Index 6 returns null instead of reading past the
        // layout, and so does 20 for the hair.
        EXPECT_NE(faces.GetFaceControl(0x30180, 5, false), nullptr);
        EXPECT_EQ(faces.GetFaceControl(0x30180, 6, false), nullptr);
        EXPECT_EQ(faces.GetFaceControl(0x30180, 0, true), nullptr);  // no small set written
        EXPECT_NE(faces.GetHairControl(0x30180, 19, false), nullptr);
        EXPECT_EQ(faces.GetHairControl(0x30180, 20, false), nullptr);
        EXPECT_EQ(faces.GetFaceControl(0x40180, 0, false), nullptr);
        // Caps stay unloaded with switch 219 off.
        EXPECT_FALSE(faces.AreCapsLoaded());
        EXPECT_EQ(faces.GetCapControl(0x30180, 25, false, 1), nullptr);
    }
    Switch(219, true);
    CFaceMgr faces;
    EXPECT_TRUE(faces.AreCapsLoaded());
    EXPECT_NE(faces.GetCapControl(0x30180, 25, false, 1), nullptr);
    // This type maps to entry 14, which has no cap layout, so caps being loaded does not help it.
    EXPECT_EQ(faces.GetCapControl(0x34035, 25, false, 1), nullptr);
    // A missing frame layout leaves every getter empty.
    write("Face_Back.ui", 2);
    // The frame file now has two controls instead of three. The face layout is still on disk and
    // complete, yet nothing may be handed out without the frame.
    CFaceMgr broken;
    EXPECT_FALSE(broken.IsLoaded());
    EXPECT_EQ(broken.GetFaceControl(0x30180, 0, false), nullptr);
}

// ---- character mini status ----

TEST_F(StatusHud, KillCounterTextsAndFlashing) {
    // The flag is written on each call, in both directions; it is true when one kill is missing to
    // the next mark, as at 19 of 20.
    bool last = false;
    EXPECT_EQ(CCharacterMiniStatus::KillText(19, last), "M.KILL x7 : 19 /20");
    EXPECT_TRUE(last);
    EXPECT_EQ(CCharacterMiniStatus::KillText(20, last), "M.KILL x10 : 20 /40");
    EXPECT_FALSE(last);
    EXPECT_EQ(CCharacterMiniStatus::KillText(99, last), "M.KILL x19 : 99 /100");
    EXPECT_TRUE(last);
    // From 100 on there is no further mark, so the text is empty and the flag is off.
    EXPECT_EQ(CCharacterMiniStatus::KillText(100, last), "");
    EXPECT_FALSE(last);

    images.root.WriteFile("bitmaps/interface4/ui/characterministatus.ui", Layout(Repeat(10, 39), 297, 41));
    CCharacterMiniStatus status(&ui, 0, 0, 297, 41);
    player->monsterKills = 20;
    status.Show();  // not the last kill: arms the sound
    EXPECT_EQ(status.GetKillColour(), CCharacterMiniStatus::kKillColourOff);
    player->monsterKills = 19;
    // One colour per frame is recorded, so index 4 is the fifth frame. It holds until index 8 and
    // changes again at index 9: the flashing counts calls of Show and not time.
    std::vector<uint32_t> colours;
    for (int i = 0; i < 10; ++i) {
        status.Show();
        colours.push_back(status.GetKillColour());
    }
    // The colour changes on the fifth and tenth frame.
    EXPECT_NE(colours[3], colours[4]);
    EXPECT_EQ(colours[4], colours[8]);
    EXPECT_NE(colours[8], colours[9]);
    auto* text = dynamic_cast<CUIControlTextBox*>(status.GetControl(8));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "M.KILL x7 : 19 /20");
}

TEST_F(StatusHud, MiniStatusBarsSegmentsAndStages) {
    struct Bar {
        int life, max;
        uint32_t state;
        int width;
    };
    // Life 0 counts as one point and still draws 200 * 1 / 100 = 2 pixels, while 300 of 100 stops
    // at the full 200. In state 0x80001 the shown life is nothing, whatever the value.
    for (const Bar& b : {Bar{0, 100, 0x60006, 2}, Bar{50, 100, 0x60006, 100}, Bar{300, 100, 0x60006, 200},
                         Bar{70, 100, 0x80001, 0}})
        EXPECT_EQ(CCharacterMiniStatus::BarWidth(200, CCharacterMiniStatus::ShownLife(b.life, b.max, b.state), b.max),
                  b.width)
            << b.life;
    // A maximum of 0 must give width 0 before anything is divided by it.
    EXPECT_EQ(CCharacterMiniStatus::BarWidth(200, 50, 0), 0);
    // Ten segments of 10 percent each: 47.5 fills four, and the remaining 7.5 of 10 fills 75 of
    // 100 pixels of the fifth. Negative values fill nothing.
    EXPECT_EQ(CCharacterMiniStatus::ExpSegments(47.5f), 4);
    EXPECT_EQ(CCharacterMiniStatus::ExpPartialWidth(47.5f, 100), 75);
    EXPECT_EQ(CCharacterMiniStatus::ExpSegments(0.0f), 0);
    EXPECT_EQ(CCharacterMiniStatus::ExpPartialWidth(-3.0f, 100), 0);
    EXPECT_TRUE(CCharacterMiniStatus::HasTpGauge(0x34042));
    EXPECT_TRUE(CCharacterMiniStatus::HasTpGauge(0x34043));
    // A near value with a single bit more is refused, so the check covers the whole type and not
    // just its last digits.
    EXPECT_FALSE(CCharacterMiniStatus::HasTpGauge(0x340C2));
    EXPECT_FALSE(CCharacterMiniStatus::HasTpGauge(0x34041));

    images.root.WriteFile("bitmaps/interface4/ui/characterministatus.ui", Layout(Repeat(1, 39), 297, 41));
    CCharacterMiniStatus status(&ui, 0, 100, 297, 41);
    const int offsets[4] = {-43, -23, -3, 0};
    // Each offset is taken from the base position 100. Walking from stage 3 down to 0 gives 100,
    // 97, 77 and 57; adding to the current position would let the window drift away.
    for (int stage = 3; stage >= 0; --stage) {
        status.ApplyStage(stage);
        EXPECT_EQ(status.GetY(), 100 + offsets[stage]) << stage;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(status.GetControl(36 + i)->IsVisible(), stage == i + 1);
    }
}

TEST_F(StatusHud, ConquerorLevelTableKeepsTheFirstDuplicate) {
    kit::LeBytes file;
    // A record has nine values of four bytes; the seven behind level and experience stay zero
    // because this test does not read them.
    auto record = [&](int32_t level, int32_t experience) {
        file.I32(level).I32(experience);
        for (int i = 0; i < 7; ++i) file.I32(0);
    };
    record(1, 100);
    record(2, 250);
    record(1, 999);
    images.root.WriteFile("data/conquerorlevel.bin", file.Str());
    images.root.WriteFile("bitmaps/interface4/ui/characterministatus.ui", Layout(Repeat(10, 39), 297, 41));
    // The table is a global shared between windows, so one left by an earlier test is dropped
    // first; otherwise the file written here would not be read.
    DestroyConquerorLevelTable();
    {
        CCharacterMiniStatus status(&ui, 0, 0, 297, 41);
        ASSERT_NE(g_pConquerorLevelTable, nullptr);
        // Three records were written and two are kept: the second one for level 1, with 999, is
        // ignored and does not overwrite the first.
        EXPECT_EQ(g_pConquerorLevelTable->GetCount(), 2);
        const TableRecord* first = g_pConquerorLevelTable->Find(1);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->Int("Experience"), 100);
        // Conqueror level 3 at stage 0 reads "( +3 )".
        player->GetStatus()->conquerorLevel = 3;
        status.Update(0.0f);
        status.Show();
        EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(status.GetControl(32))->GetText(), "( +3 )");
    }
    // The table goes away with the window that loaded it, so pointers from Find must not be kept
    // beyond that block.
    EXPECT_EQ(g_pConquerorLevelTable, nullptr);
}

TEST_F(StatusHud, BellRingsAtTheShiftedHalfHour) {
    // 12:31:00 local time, shifted by a minute, is a half-hour mark; 12:31:01 is not.
    std::tm at{};
    at.tm_year = 126;
    at.tm_mon = 5;
    at.tm_mday = 1;
    at.tm_hour = 12;
    at.tm_min = 31;
    // -1 leaves it to mktime to decide on summer time, so the local clock reads 12:31 in any time
    // zone the test runs in.
    at.tm_isdst = -1;
    const int64_t t = int64_t(std::mktime(&at));
    EXPECT_TRUE(CCharacterMiniStatus::IsBellTime(t));
    // The mark lasts a single second. 12:30:00 itself is no mark, while half an hour later, at
    // 13:01:00, the next one follows.
    EXPECT_FALSE(CCharacterMiniStatus::IsBellTime(t + 1));
    EXPECT_FALSE(CCharacterMiniStatus::IsBellTime(t - 60));
    EXPECT_TRUE(CCharacterMiniStatus::IsBellTime(t + 1800));
}

// ---- character sheet ----

TEST_F(StatusHud, MiniStatusFollowsThePlayersStageAndTpGauge) {
    ASSERT_TRUE(images.Add(675, 32, 16));
    images.root.WriteFile("bitmaps/interface4/ui/characterministatus.ui", Layout(Repeat(1, 39), 297, 41));
    CCharacterMiniStatus status(&ui, 0, 100, 297, 41);
    // The transcendence confirmation's grade is the stage.
    player->SetAuraGrade(2);
    status.Update(0.0f);
    EXPECT_EQ(status.GetStage(), 2);
    // Base 100 with offset -3 for stage 2; back at stage 0 the offset is -43, hence 57.
    EXPECT_EQ(status.GetY(), 97);
    EXPECT_TRUE(status.GetControl(37)->IsVisible());
    player->SetAuraGrade(0);
    status.Update(0.0f);
    EXPECT_EQ(status.GetY(), 57);

    // The TP gauge (control 34, 32 pixels wide) draws TP of its maximum, for its class family only.
    auto tpWidths = [&](CPlayer& who) {
        g_pPlayerEntity = &who;
        queue.Clear();
        status.Show();
        g_pPlayerEntity = player.get();
        std::vector<int> widths;
        const int x = status.GetControl(34)->GetX(), y = status.GetControl(34)->GetY();
        // Show queues sprites for many controls; those standing exactly at control 34 are taken as
        // the gauge.
        for (const auto& sprite : queue.Sprites().Queued(2))
            if (int(sprite.x) == x && int(sprite.y) == y) widths.push_back(sprite.source.right - sprite.source.left);
        return widths;
    };
    std::unique_ptr<CPlayer> family(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x4042, 2).Build()));
    family->tp = 250;
    family->maxTp = 1000;
    // 32 pixels * 250 / 1000 = 8.
    EXPECT_EQ(tpWidths(*family), std::vector<int>{8});
    family->tp = 0;  // counts as one point: under a pixel
    EXPECT_TRUE(tpWidths(*family).empty());
    family->maxTp = 32;
    // TP 0 counts as one point: at a maximum of 32 that is one pixel, while at 1000 it was 0.03 of
    // a pixel and no sprite was queued.
    EXPECT_EQ(tpWidths(*family), std::vector<int>{1});
    family->maxTp = 1000;
    family->tp = 5000;
    // TP above the maximum stops at the control's 32 pixels, and a maximum of 0 draws nothing
    // instead of dividing by it.
    EXPECT_EQ(tpWidths(*family), std::vector<int>{32});
    family->maxTp = 0;
    EXPECT_TRUE(tpWidths(*family).empty());
    EXPECT_TRUE(tpWidths(*player).empty());
}

TEST_F(TargetHud, NormalCapByCostumeClassSexAndPicture) {
    CArmorScript cap;  // outlives the wearer's items
    cap.attributes.Set(79, 4);
    CPlayer wearer;
    NuvorItemSlotManager* slots = wearer.GetItemSlotManager();
    ASSERT_NE(slots, nullptr);
    // A wearer with an empty costume slot has to be handled too, before any item exists.
    EXPECT_FALSE(CFaceMgr::HasNormalCap(wearer));
    auto* item = new NuvorItem(NuvorID2(0x10001, 5), &cap);
    ASSERT_TRUE(slots->SetItem(0, 28, item, nullptr));
    struct Case {
        int sex, picture;
        bool cap;
    };
    // The item's value and the picture must match: 2 goes with 26 and 28, 1 with 25 and 27, and 0
    // with nothing, so neither of the two is enough alone.
    for (const Case& c : {Case{2, 26, true}, Case{2, 28, true}, Case{2, 25, false}, Case{1, 25, true},
                          Case{1, 27, true}, Case{1, 28, false}, Case{0, 26, false}}) {
        item->SetAttribute(60, c.sex);
        cap.faceImage = c.picture;
        EXPECT_EQ(CFaceMgr::HasNormalCap(wearer), c.cap) << c.sex << " " << c.picture;
    }
    cap.attributes.Set(79, 9);  // a mask costume is no cap
    // Sex 1 with picture 25 was a cap in the cases above, so the refusal can only come from the
    // changed attribute 79.
    item->SetAttribute(60, 1);
    cap.faceImage = 25;
    EXPECT_FALSE(CFaceMgr::HasNormalCap(wearer));
}

TEST_F(StatusHud, SheetPairsAttributesAndMoveSpeedSteps) {
    using View = CUICharacterInfoWindow::EquipView;
    View bow{11, 40, 0, 29, 7};
    // The arrow's 7 is added to the bow's 40 because ammunition kind 29 fits weapon kind 11; kind
    // 30 does not, and 40 remains.
    EXPECT_EQ(CUICharacterInfoWindow::LongRangeBonus(bow), 47);
    View crossbowArrow{11, 40, 0, 30, 7};
    EXPECT_EQ(CUICharacterInfoWindow::LongRangeBonus(crossbowArrow), 40);
    View staff{9, 25, 0, -1, 0};
    EXPECT_EQ(CUICharacterInfoWindow::MagicBonus(staff), 25);
    EXPECT_EQ(CUICharacterInfoWindow::MeleeBonus(staff), 0);
    View sword{3, 30, 0, -1, 0};
    EXPECT_EQ(CUICharacterInfoWindow::MeleeBonus(sword), 30);
    EXPECT_EQ(CUICharacterInfoWindow::LongRangeBonus(sword), 0);
    // Values are capped at 100 for display, and 0 gives an empty text instead of a "0".
    EXPECT_EQ(CUICharacterInfoWindow::AttributeText(150), "100");
    EXPECT_EQ(CUICharacterInfoWindow::AttributeText(0), "");
    EXPECT_EQ(CUICharacterInfoWindow::AttributeText(42), "42");
    // The last pair is a mode outside 0 to 3; it falls back to full speed and not to standing
    // still.
    const std::pair<int, float> modes[] = {{0, 1.0f}, {1, 0.7f}, {2, 0.3f}, {3, 0.0f}, {9, 1.0f}};
    for (const auto& [mode, factor] : modes) EXPECT_FLOAT_EQ(CUICharacterInfoWindow::ModeSpeedFactor(mode), factor);
    // A layout without its 96 controls is never opened.
    images.root.WriteFile("bitmaps/interface4/ui/characterstatus.ui", Layout(Repeat(0, 95), 300, 510));
    CUICharacterInfoWindow sheet(&ui, 0, 70, 300, 510);
    EXPECT_FALSE(sheet.IsOpenable());
}

// The sheet's move speed: the weight state slows it, a ride in state 2 raises it by its percent.
TEST_F(StatusHud, SheetMoveSpeedFollowsTheWeightStateAndTheRide) {
    Switch(146, false);
    Switch(76, false);
    CVariable forward("cl_forwardspeed", "600");
    // The global is pointed at a local variable for this test, so the former pointer is kept and
    // put back at the end, before the local one goes away.
    CVariable* saved = g_cvForwardSpeed;
    g_cvForwardSpeed = &forward;
    constexpr uint32_t kMount = 0x2B0001;
    std::unique_ptr<NuvorItemManager> items = kit::StartMountItems(images.root, {{int(kMount)}});
    auto* ride = dynamic_cast<CRidingScript*>(items->GetItemScriptManager()->Find(int(kMount)));
    ASSERT_NE(ride, nullptr);
    ride->speed = 50;
    kit::EntityWorld world;  // its factory gives the rider its item slots
    auto* rider = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 2).Insert(world.Scene()));
    ASSERT_NE(rider->GetItemSlotManager(), nullptr);
    EXPECT_EQ(CUICharacterInfoWindow::MoveSpeed(*rider), 600);
    rider->weightLevel = 1;
    // Weight level 1 leaves 0.7 of the speed: 600 becomes 420.
    EXPECT_EQ(CUICharacterInfoWindow::MoveSpeed(*rider), 420);
    NuvorItem* mount = kit::PutOnMount(*rider->GetItemSlotManager(), kMount, 1);
    ASSERT_NE(mount, nullptr);
    EXPECT_EQ(CUICharacterInfoWindow::MoveSpeed(*rider), 420);  // still summoning
    mount->SetUseState(2);
    // The ride's 50 percent is added on top of the slowed speed, 420 * 1.5 = 630, and not to the
    // full 600, which would give 900.
    EXPECT_EQ(CUICharacterInfoWindow::MoveSpeed(*rider), 630);
    g_cvForwardSpeed = saved;
}

// The sample sheet's rows are read apart: no control of the 96 lies over another (its text boxes
// stood 3 px apart, 10 high, every row drawn over the next), all lie within the window, and each
// label box has its word.
TEST_F(StatusHud, TheSampleSheetsControlsLieApartAndItsLabelsHaveTheirWords) {
    ASSERT_TRUE(kit::WriteWindowLayouts(images.root));
    CUICharacterInfoWindow sheet(&ui, 0, 70, 300, 510);
    ASSERT_TRUE(sheet.IsOpenable());
    struct Box {
        int index, x, y, w, h;
    };
    std::vector<Box> boxes;
    for (int i = 0; i < int(CUICharacterInfoWindow::kLayoutControls); ++i) {
        CUIControlBase* c = sheet.GetControl(i);
        ASSERT_NE(c, nullptr) << i;
        // Positions are taken from the opened sheet and so include its own offset of 70; the
        // limits below are therefore measured from the sheet's corner.
        boxes.push_back({i, c->GetX(), c->GetY(), c->GetWidth(), c->GetHeight()});
        EXPECT_GE(c->GetX(), sheet.GetX()) << i;
        EXPECT_GE(c->GetY(), sheet.GetY()) << i;
        EXPECT_LE(c->GetX() + c->GetWidth(), sheet.GetX() + 300) << i;
        EXPECT_LE(c->GetY() + c->GetHeight(), sheet.GetY() + 510) << i;
    }
    // Starting at a + 1 compares each pair once and never a control with itself.
    for (size_t a = 0; a < boxes.size(); ++a)
        for (size_t b = a + 1; b < boxes.size(); ++b) {
            const Box &p = boxes[a], &q = boxes[b];
            // Two boxes are apart when one ends at or before the start of the other on either
            // axis, so edges that merely touch are allowed.
            const bool apart = p.x + p.w <= q.x || q.x + q.w <= p.x || p.y + p.h <= q.y || q.y + q.h <= p.y;
            EXPECT_TRUE(apart) << "control " << p.index << " over " << q.index;
        }
    // The labels of the stats and of the derived rows (78 is the resistance row's second, empty).
    for (int label : {29, 31, 33, 35, 37, 39, 42, 45, 48, 51, 62, 65, 68, 71, 74, 77, 81, 84, 87, 90}) {
        auto* box = dynamic_cast<CUIControlTextBox*>(sheet.GetControl(label));
        ASSERT_NE(box, nullptr) << label;
        // A label may get its word from a text id or as a fixed text; one of the two is enough.
        EXPECT_TRUE(box->GetTextId() != 0 || !box->GetText().empty()) << label;
    }
}

}  // namespace
