// The windows of the area-occupation war on the generated game folder's layouts: the entrance and
// its spawn point (217, 219) with the entry answer, the information window (218), the score window
// (308), the current points (214), the statue item registration (216), and the observers' windows
// (220, 221, 222, 223) with the notices that fill them, each body written from its byte table.
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorTextRender.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Network/AreaWarShared.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarCurPoint.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarEntrance.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarEntranceStep2.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarInfo.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarItemRegister.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcMgr.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarScore.h"
#include "Interface3/Guild/UIObserverGuildWarBoard.h"
#include "Interface3/Guild/UIObserverGuildWarMgr.h"
#include "Interface3/Guild/UIObserverGuildWarState.h"
#include "Interface3/Guild/UIObserver_GuildWar_CurState.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/MiniMap/UIWorldMap_GuildWar.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "Skill/PartyMgr.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "Text/FontClass.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/AreaWarBodies.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SentRequests.h"
#include "support/SkillKit.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace area_windows_test {

constexpr uint32_t kMe = 100;

// 0x2220 as the demo sends it; the count may name more entries than the record holds.
std::vector<uint8_t> Points(int32_t count, int32_t seconds, std::vector<std::pair<uint32_t, uint32_t>> entries) {
    return kit::AreaWarScoresNotice(seconds, entries, count);
}

std::string TextOf(CUIBase& window, int control) {
    auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(control));
    return box ? box->GetText() : "<none>";
}

class AreaWarWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        world.AddTemplate(0x30100);
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, kMe).At(0, 0, 0).Insert(world.Scene()));
        g_pPlayerEntity = local;
        g_pSceneGraph = &world.Scene();
        ResetPerformanceTimer();
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        war = Add(new CUIAreaOccupyGuildWarNpcMgr(&ui));
        entrance = Add(new CUIAreaOccupyGuildWarEntrance(&ui));
        step2 = Add(new CUIAreaOccupyGuildWarEntranceStep2(&ui));
        info = Add(new CUIAreaOccupyGuildWarInfo(&ui, 100, 100, 212, 179));
        score = Add(new CUIAreaOccupyGuildWarScore(&ui, 400, 43, 256, 154));
        CUIAreaOccupyGuildWarScore::ResetShared();
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
    }
    template <class W> W* Add(W* window) {
        ui.AddWindow(window);
        return window;
    }
    void Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_1_0_0_0, -1); }
    void InWarRoom() {
        local->position = Vector3(kit::RegionGrid::X(kit::RegionGrid::kWarRoom), 0, kit::RegionGrid::Z(kit::RegionGrid::kWarRoom));
    }
    int Dispatch(uint32_t opcode, const std::vector<uint8_t>& body) { return kit::DispatchBody(core, opcode, body); }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        return kit::TakeSentFrames(core, server, count, count ? kit::kSentFramesWaitMs : 150);
    }
    // The one request sent: its opcode and body.
    std::pair<uint16_t, std::vector<uint8_t>> One() {
        auto frames = Sent(1);
        EXPECT_EQ(frames.size(), 1u);
        return frames.empty() ? std::pair<uint16_t, std::vector<uint8_t>>{} : std::pair{frames[0].opcode, frames[0].body};
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const auto& l : chat.lines) out.push_back(l.text + "/" + std::to_string(l.type));
        chat.lines.clear();
        return out;
    }
    // A press and release on a control of a window, as the mouse gives them.
    bool Click(CUIBase& window, int control) { return Click(window, window, control); }
    // The control of a page shown by window (the observer's pages), clicked through the window.
    bool Click(CUIBase& window, CUIBase& page, int control) {
        CUIControlBase* c = page.GetControl(control);
        if (!c) return false;
        cursor.MoveTo(c->GetX() + c->GetWidth() / 2, c->GetY() + c->GetHeight() / 2);
        window.OnLButtonDown();
        return window.OnLButtonUp();
    }
    bool Checked(int area) {
        auto* box = dynamic_cast<CUIControlCheckBox*>(entrance->GetControl(2 + area));
        return box && box->GetCheck();
    }
    bool Shown(CUIBase& window, int control) { return window.GetControl(control) && window.GetControl(control)->IsVisible(); }

    kit::TempDataRoot root;
    kit::RegionGrid grid{root, {kit::RegionGrid::kWarRoom}};
    kit::ScriptedClock clock;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    CContentsManager contents;
    kit::ChatTexts texts{70301, 70249, 70255, 70275, 70276, 70277, 70303, 70315, 70319, 70320, 70321, 1920120, 1931053,
                         2135, 70329};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    kit::GameServerDouble server;
    GuildDataManager guild;
    CPlayer* local = nullptr;
    CUIAreaOccupyGuildWarNpcMgr* war = nullptr;
    CUIAreaOccupyGuildWarEntrance* entrance = nullptr;
    CUIAreaOccupyGuildWarEntranceStep2* step2 = nullptr;
    CUIAreaOccupyGuildWarInfo* info = nullptr;
    CUIAreaOccupyGuildWarScore* score = nullptr;
};

// Every window of the war opens with the game folder's layouts; one with another count does not.
TEST_F(AreaWarWindows, LayoutsMustHoldTheirCounts) {
    CUIAreaOccupyGuildWarCurPoint points(&ui);
    CUIAreaOccupyGuildWarItemRegister registering(&ui);
    CUIObserverGuildWarBoard board(&ui);
    CUIObserverGuildWarMgr observer(&ui);
    CUIObserverGuildWarState state(&ui);
    CUIObserver_GuildWar_CurState current(&ui);
    for (CUIBase* window : std::vector<CUIBase*>{entrance, step2, info, score, &points, &registering, &board, &state, &current})
        EXPECT_TRUE(window->IsOpenable()) << window->GetId();
    EXPECT_NE(state.GetPanel(), nullptr);
    EXPECT_TRUE(state.GetPanel()->IsOpenable());
    for (int area = 0; area < 3; ++area) {
        EXPECT_TRUE(observer.GetGuildPage()->GetVariant(area)->IsOpenable()) << area;
        EXPECT_TRUE(observer.GetStatePage()->GetVariant(area)->IsOpenable()) << area;
    }
    for (CUIBase* page : std::vector<CUIBase*>{observer.GetResultPage(), observer.GetHelpPage(), observer.GetAreaState()})
        EXPECT_TRUE(page->IsOpenable());

    kit::UiLayoutFile wrong;
    for (int i = 0; i < 7; ++i) wrong.controls.push_back(kit::LayoutControl(10, 0, 0, 10, 10));
    root.WriteFile("bitmaps/interface4/ui/guildwar_entrance.ui", wrong.Bytes());
    root.WriteFile("bitmaps/interface4/ui/07_town_5.ui", wrong.Bytes());
    EXPECT_FALSE(CUIAreaOccupyGuildWarEntrance(&ui).IsOpenable());
    CUIObserverGuildWarState broken(&ui);
    EXPECT_FALSE(broken.IsOpenable());
    EXPECT_EQ(broken.GetPanel(), nullptr);
}

// Switch 128 off: only box 3, none checked. On: war stages 1-4 preselect area 1, stage 5 follows the
// guild's area flags (area 1 first).
TEST_F(AreaWarWindows, TheEntranceChoosesItsAreaByStageAndGuildFlags) {
    Switch(128, false);
    local->occupationWarRole = 2;
    guild.guildFlags = 2;
    ui.OpenWindow(217, 0);
    EXPECT_TRUE(Shown(*entrance, 3));
    EXPECT_FALSE(Shown(*entrance, 4));
    EXPECT_FALSE(Shown(*entrance, 5));
    EXPECT_FALSE(Checked(1) || Checked(2) || Checked(3));
    EXPECT_EQ(entrance->GetChosenArea(), 0);
    ui.CloseWindow(217);

    Switch(128, true);
    struct Case {
        int stage;
        uint16_t flags;
        int area;
    } cases[] = {{1, 4, 1}, {4, 0, 1}, {5, 6, 2}, {5, 4, 3}, {5, 5, 1}, {5, 0, 0}};
    for (const Case& c : cases) {
        local->occupationWarRole = c.stage;
        guild.guildFlags = c.flags;
        ui.OpenWindow(217, 0);
        EXPECT_EQ(entrance->GetChosenArea(), c.area) << c.stage << " " << c.flags;
        for (int area = 1; area <= 3; ++area) EXPECT_EQ(Checked(area), area == c.area) << c.stage << " " << c.flags;
        ui.CloseWindow(217);
    }
}

// OK without an area posts 70301 and closes; with one the spawn point opens. Its close button sends
// nothing; spawn point 2 sends 0x2209 {area} and the information window names the area.
TEST_F(AreaWarWindows, TheEntranceAndSpawnPointSendTheEntry) {
    Switch(128, false);
    ui.OpenWindow(217, 0);
    EXPECT_TRUE(Click(*entrance, CUIAreaOccupyGuildWarEntrance::kOk));
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70301/12"});
    EXPECT_FALSE(ui.IsWindowOpen(217));
    EXPECT_FALSE(ui.IsWindowOpen(219));

    ui.OpenWindow(217, 0);
    Click(*entrance, CUIAreaOccupyGuildWarEntrance::kFirstArea);
    EXPECT_TRUE(Checked(1));
    Click(*entrance, CUIAreaOccupyGuildWarEntrance::kOk);
    EXPECT_FALSE(ui.IsWindowOpen(217));
    ASSERT_TRUE(ui.IsWindowOpen(219));
    EXPECT_EQ(step2->areaIndex, 1);
    Click(*step2, 1);
    EXPECT_FALSE(ui.IsWindowOpen(219));
    EXPECT_TRUE(Sent(0).empty());

    ui.OpenWindow(219, 0);
    EXPECT_EQ(step2->spawnPoint, 0);
    Click(*step2, 3);
    EXPECT_EQ(step2->spawnPoint, 2);
    EXPECT_EQ(One(), (std::pair<uint16_t, std::vector<uint8_t>>{0x2209, {1}}));
    EXPECT_EQ(TextOf(*info, CUIAreaOccupyGuildWarInfo::kAreaName), "T70275");
}

// The ticket entry sends 0x222D {1, area, type word, serial, inventory, slot}.
TEST_F(AreaWarWindows, ATicketEntrySendsTheObserverRequest) {
    NuvorItem ticket(NuvorID2(0x1F0101, 0x01020304), nullptr);
    ticket.SetInven(2);
    ticket.SetSlot(7);
    step2->SetTicketEntry(3, &ticket);
    ui.OpenWindow(219, 0);
    Click(*step2, 5);
    EXPECT_EQ(One(), (std::pair<uint16_t, std::vector<uint8_t>>{
                         0x222D, kit::BodyOf(kit::LeBytes().U8(1).U8(3).U32(0x1F0101).U32(0x01020304).U8(2).U8(7))}));
    // The entrance makes the next entry a war entry again.
    ui.OpenWindow(217, 0);
    EXPECT_EQ(step2->mode, CUIAreaOccupyGuildWarEntranceStep2::kWarEntry);
}

// 0x2209: 207 and 208 post their texts only; 167 asks to leave the party, whose OK leaves it and
// enters again; another code posts its result and closes; 0 opens 218 and 308 in war state 3
// inside the war room and closes them otherwise; the kill count comes with every answer.
TEST_F(AreaWarWindows, EntryAnswers) {
    ui.OpenWindow(217, 0);
    Dispatch(0x2209, {207, 0, 0, 0, 0});
    Dispatch(0x2209, {208, 0, 0, 0, 0});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T1920120/6", "T1931053/6"}));
    EXPECT_TRUE(ui.IsWindowOpen(217));
    EXPECT_NE(Dispatch(0x2209, {0, 0}), 0);  // short

    Dispatch(0x2209, {5, 0, 0, 0, 0});
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70249/6"});
    EXPECT_FALSE(ui.IsWindowOpen(217));

    // Code 167: the dialog; its OK leaves the party (0x1705) and sends the entry for the chosen area.
    ui.OpenWindow(217, 0);
    Click(*entrance, CUIAreaOccupyGuildWarEntrance::kFirstArea);
    local->GetParty()->partyId = NuvorID2(0x90000, 55);
    Dispatch(0x2209, {167, 0, 0, 0, 0});
    CUIChildDlg* dialog = entrance->GetDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(ui.IsWindowOpen(217));
    CUIControlBase* ok = dialog->GetControl(0);
    ASSERT_NE(ok, nullptr);
    cursor.MoveTo(ok->GetX() + ok->GetWidth() / 2, ok->GetY() + ok->GetHeight() / 2);
    entrance->OnLButtonDown();
    EXPECT_TRUE(entrance->OnLButtonUp());
    auto frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].opcode, 0x1705);
    EXPECT_EQ(frames[1].opcode, 0x2209);
    EXPECT_EQ(frames[1].body, std::vector<uint8_t>{1});
    EXPECT_FALSE(local->GetParty()->IsInParty());
    EXPECT_EQ(entrance->GetDialog(), nullptr);
    EXPECT_FALSE(ui.IsWindowOpen(217));

    // Code 0 in war state 3 in the war room opens both; in another state it closes both.
    InWarRoom();
    Dispatch(0x2201, {3, 1});
    ui.CloseWindow(218);
    ui.CloseWindow(308);
    Sent(2);
    Dispatch(0x2209, {0, 12, 0, 0, 0});
    EXPECT_TRUE(ui.IsWindowOpen(218));
    EXPECT_TRUE(ui.IsWindowOpen(308));
    EXPECT_EQ(score->GetKillCount(), 12);
    EXPECT_EQ(TextOf(*score, CUIAreaOccupyGuildWarScore::kKills), "12");
    Dispatch(0x2201, {2, 1});
    ui.OpenWindow(218, 0);
    ui.OpenWindow(308, 0);
    Dispatch(0x2209, {0, 3, 0, 0, 0});
    EXPECT_FALSE(ui.IsWindowOpen(218));
    EXPECT_FALSE(ui.IsWindowOpen(308));
}

// 0x2220 written with a count of 4: three rows, the known guild by name, guild id 0 "Unknown" with
// no request, an unnamed guild "Unknown" with one 0x212A; its answer names the row. Opening the
// window asks for the current points (0x2218 {0}).
TEST_F(AreaWarWindows, TheInformationWindowShowsTheLeadingGuilds) {
    InWarRoom();
    guild.GetOrCreateGuild(11)->name = "Alpha";
    ui.OpenWindow(218, 0);
    EXPECT_EQ(One(), (std::pair<uint16_t, std::vector<uint8_t>>{0x2218, {0}}));
    EXPECT_EQ(Dispatch(0x2220, Points(4, 600, {{11, 1500}, {0, 20}, {33, 7}, {44, 9}})), 0);
    EXPECT_EQ(TextOf(*info, 2), "Alpha");
    EXPECT_EQ(TextOf(*info, 5), "1,500");
    EXPECT_EQ(TextOf(*info, 3), "Unknown");
    EXPECT_EQ(TextOf(*info, 4), "Unknown");
    EXPECT_EQ(TextOf(*info, 7), "7");
    EXPECT_EQ(One(), (std::pair<uint16_t, std::vector<uint8_t>>{0x212A, {33, 0, 0, 0}}));
    kit::LeBytes summary;
    summary.U8(0).I32(33).I32(0).Text("Gamma", 18).Text("Cid", 21).I16(8).U16(0);
    Dispatch(0x212A, kit::BodyOf(summary));
    EXPECT_EQ(TextOf(*info, 4), "Gamma");
    EXPECT_NE(Dispatch(0x2220, std::vector<uint8_t>(39)), 0);
    // Outside the war areas the window asks to close.
    local->position = Vector3(0, 0, 0);
    info->Update(0.1f);
    ui.Update(0.0f);
    EXPECT_FALSE(ui.IsWindowOpen(218));
}

// The countdown of the score window from the points notice; the warning sounds once below five
// minutes in all (an hour and four minutes does not warn); past the end it shows zeros.
TEST_F(AreaWarWindows, TheScoreCountsDownAndWarnsOnceBelowFiveMinutes) {
    InWarRoom();
    ui.OpenWindow(308, 0);
    Dispatch(0x2220, Points(1, 299, {{11, 5}}));
    EXPECT_TRUE(CUIAreaOccupyGuildWarScore::WarningArmed());
    score->Update(0.0f);
    EXPECT_EQ(TextOf(*score, CUIAreaOccupyGuildWarScore::kRemainTime), "00: 04: 59");
    EXPECT_FALSE(CUIAreaOccupyGuildWarScore::WarningArmed());
    clock.AdvanceMs(1000);
    score->Update(0.0f);
    EXPECT_FALSE(CUIAreaOccupyGuildWarScore::WarningArmed());

    Dispatch(0x2220, Points(1, 4200, {{11, 5}}));
    score->Update(0.0f);
    EXPECT_EQ(TextOf(*score, CUIAreaOccupyGuildWarScore::kRemainTime), "01: 10: 00");
    EXPECT_TRUE(CUIAreaOccupyGuildWarScore::WarningArmed());
    clock.AdvanceMs(301 * 1000);  // 1:04:59
    score->Update(0.0f);
    EXPECT_EQ(TextOf(*score, CUIAreaOccupyGuildWarScore::kRemainTime), "01: 04: 59");
    EXPECT_TRUE(CUIAreaOccupyGuildWarScore::WarningArmed());
    clock.AdvanceMs(3600 * 1000);  // 0:04:59
    score->Update(0.0f);
    EXPECT_FALSE(CUIAreaOccupyGuildWarScore::WarningArmed());
    clock.AdvanceMs(400 * 1000);
    score->Update(0.0f);
    EXPECT_EQ(TextOf(*score, CUIAreaOccupyGuildWarScore::kRemainTime), "00: 00: 00");

    // A kill notice adds one; a reset shows zeros.
    Dispatch(0x2221, {0});
    EXPECT_EQ(TextOf(*score, CUIAreaOccupyGuildWarScore::kKills), "1");
    score->ResetScore();
    for (int control : {2, 3, 4}) EXPECT_EQ(TextOf(*score, control), "0");
}

// The statue owners notice (38 bytes) starts the score window over: fresh points are asked for and
// the own guild's statues are counted again.
TEST_F(AreaWarWindows, AnOwnersNoticeAsksTheScoreForFreshPoints) {
    InWarRoom();
    score->SetOwnCount(2);
    kit::LeBytes owners;
    owners.U8(0).U8(1).I32(9).I32(0).I32(int32_t(kMe));
    owners.At(38);
    local->SetGuildId(kMe);
    ASSERT_EQ(Dispatch(0x2223, kit::BodyOf(owners)), 0);
    EXPECT_EQ(One(), (std::pair<uint16_t, std::vector<uint8_t>>{0x2218, {0}}));
    EXPECT_EQ(score->GetOwnCount(), 1);
}

// Two blinking statue buttons move the shared alpha two steps in one drawing; it turns at 255.
TEST_F(AreaWarWindows, BlinkingButtonsShareOneAlpha) {
    for (int slot = 0; slot < 3; ++slot) EXPECT_FALSE(score->IsStatueButtonShown(slot));
    score->ShowStatueButton(0, true);
    score->ShowStatueButton(2, true);
    score->ShowStatueButton(3, true);  // no button
    score->CountVisibleStatueButtons();
    EXPECT_EQ(TextOf(*score, CUIAreaOccupyGuildWarScore::kOwnCount), "2");
    score->StartBlink(0);
    score->StartBlink(2);
    score->Show();
    EXPECT_EQ(CUIAreaOccupyGuildWarScore::BlinkAlpha(), 40);
    for (int i = 0; i < 5; ++i) score->Show();
    EXPECT_EQ(CUIAreaOccupyGuildWarScore::BlinkAlpha(), 240);
    score->Show();  // 260 is held at 255, then falls
    EXPECT_EQ(CUIAreaOccupyGuildWarScore::BlinkAlpha(), 235);
    // A hidden button does not blink.
    score->HideStatueButtons();
    score->Show();
    EXPECT_EQ(CUIAreaOccupyGuildWarScore::BlinkAlpha(), 235);
}

// 0x2218 written as 35 bytes: the sum, both points, the third value and the text; a refusal shows
// its result text. The refresh button asks again.
TEST_F(AreaWarWindows, CurrentPointsShowTheAnswer) {
    auto* points = Add(new CUIAreaOccupyGuildWarCurPoint(&ui));
    ui.OpenWindow(214, 0);
    EXPECT_EQ(One().first, 0x2218);
    kit::LeBytes answer;
    answer.U8(0).U8(0).U32(1200).U32(34).I32(-5).Text("Fort", 21);
    ASSERT_EQ(answer.Size(), 35);
    Dispatch(0x2218, kit::BodyOf(answer));
    EXPECT_EQ(TextOf(*points, 3), "1,234");
    EXPECT_EQ(TextOf(*points, 4), "1,200");
    EXPECT_EQ(TextOf(*points, 5), "34");
    EXPECT_EQ(TextOf(*points, 7), "Fort");
    std::vector<uint8_t> refused(35);
    refused[0] = 11;
    Dispatch(0x2218, refused);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70255/6"});
    EXPECT_EQ(TextOf(*points, 3), "1,234");
    Click(*points, 2);
    EXPECT_EQ(One(), (std::pair<uint16_t, std::vector<uint8_t>>{0x2218, {0}}));
    Click(*points, 1);
    EXPECT_FALSE(ui.IsWindowOpen(214));
}

// A statue click: the own guild's statue posts 70303 and forgets it; another guild's opens the
// window. Moving beyond 1000 units closes it on the next frame and frees the item; a drop while a
// request is pending does nothing; a refused registration shows the war result text.
TEST_F(AreaWarWindows, StatueRegistration) {
    auto* registering = Add(new CUIAreaOccupyGuildWarItemRegister(&ui));
    ui.AddWindow(new kit::WindowDouble(20, nullptr));
    local->guildLevel = 5;
    local->SetGuildId(kMe);
    local->zoneTimerElapsed = 100.0f;
    auto* statue = dynamic_cast<CNuvorStatue*>(kit::EntityBuilder(0x47, 1, 9).At(100, 0, 0).Insert(world.Scene()));
    ASSERT_NE(statue, nullptr);
    statue->statueValue = 0x1001;
    statue->ownerGuildKey = int32_t(kMe);
    registering->OnStatueClicked(0x470001, 9);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70303/12"});
    EXPECT_EQ(registering->targetId, 0u);
    EXPECT_FALSE(ui.IsWindowOpen(216));

    statue->ownerGuildKey = 777;
    registering->OnStatueClicked(0x470001, 9);
    ASSERT_TRUE(ui.IsWindowOpen(216));
    // A move over the window is the window's; one beside it is not.
    cursor.MoveTo(registering->GetX() + 1, registering->GetY() + 1);
    EXPECT_TRUE(registering->OnMouseMove());
    cursor.MoveTo(registering->GetX() + registering->GetWidth() + 5, registering->GetY() + 1);
    EXPECT_FALSE(registering->OnMouseMove());
    // Selected, not only named: the target carries the selection mark.
    EXPECT_EQ(local->GetTargetSelect()->GetMarkedId(), EntityKey(0x470001, 9));
    NuvorItem item(NuvorID2(0x6C0001, 5), nullptr);
    item.SetInven(1);
    registering->registeredItem = &item;
    item.inUse = true;
    {
        // A stack of three shows its count in the slot's lower part.
        kit::TextQueue queue;
        FontClass fonts{0, &kit::FixedFontFactory::Make};
        kit::WriteRequiredItemData(root);
        NuvorItemManager items(root.Path(), 0);
        item.SetAttribute(IAT_CUR_STACK, 3);
        registering->Show();
        const CUIControlBase* slot = registering->GetControl(CUIAreaOccupyGuildWarItemRegister::kItemSlot);
        const auto count = [&]() -> const TextRecord* {
            for (const TextRecord* r : queue.RecordsOf(2))
                if (r->rect.left == slot->GetX() + 2 && r->rect.top == slot->GetY() + 22) return r;
            return nullptr;
        };
        ASSERT_NE(count(), nullptr);
        EXPECT_EQ(count()->text, "3");
        queue.Clear();
        item.SetAttribute(IAT_CUR_STACK, 1);
        registering->Show();
        EXPECT_EQ(count(), nullptr);
    }
    NuvorItemSlotManager* slots = local->GetItemSlotManager();
    ASSERT_NE(slots, nullptr);
    // A drop while the slot manager waits for an answer is not taken.
    NuvorItem other(NuvorID2(0x6C0001, 6), nullptr);
    other.SetInven(1);
    slots->request.requestPending = 1;
    EXPECT_FALSE(registering->TakeDrop(&other));
    EXPECT_EQ(registering->registeredItem, &item);
    slots->ClearPendingRequest();

    statue->position = Vector3(1101, 0, 0);
    registering->Update(0.1f);
    ui.Update(0.0f);
    EXPECT_FALSE(ui.IsWindowOpen(216));
    EXPECT_EQ(registering->registeredItem, nullptr);
    EXPECT_FALSE(item.inUse);

    // The 62-byte answer with a refusal: the war result text, the window closes.
    statue->position = Vector3(100, 0, 0);
    registering->OnStatueClicked(0x470001, 9);
    ASSERT_TRUE(ui.IsWindowOpen(216));
    std::vector<uint8_t> refused(62);
    refused[0] = 11;
    Dispatch(0x220D, refused);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70255/6"});
    EXPECT_FALSE(ui.IsWindowOpen(216));
}

// Observer window 220: from the guild page's SIM variant to the state page and back shows ASU; the
// state variant's toggle shows, then hides the area pop-up; switching to the current page does
// nothing; 0x2231 skips areas 0 and 4.
TEST_F(AreaWarWindows, ObserverPagesAndTheAreaPopUp) {
    auto* observer = Add(new CUIObserverGuildWarMgr(&ui));
    ui.OpenWindow(220, 0);
    CUIObserver_Guild* guilds = observer->GetGuildPage();
    ASSERT_EQ(observer->GetCurrentPage(), guilds);
    auto page = [&]() -> CUIBase& {
        if (auto* holder = dynamic_cast<CUIObserverHolder*>(observer->GetCurrentPage())) return *holder->GetCurrent();
        return *observer->GetCurrentPage();
    };
    Click(*observer, page(), 5);  // guild ASU: other area A is SIM
    EXPECT_EQ(guilds->GetCurrent(), guilds->GetVariant(CUIObserverVariant::kSIM));
    Click(*observer, page(), 6);  // SIM: other area B is BRI
    EXPECT_EQ(guilds->GetCurrent(), guilds->GetVariant(CUIObserverVariant::kBRI));
    Click(*observer, page(), 2);
    ASSERT_EQ(observer->GetCurrentPage(), observer->GetStatePage());
    Click(*observer, page(), 2);
    EXPECT_EQ(observer->GetCurrentPage(), guilds);
    EXPECT_EQ(guilds->GetCurrent(), guilds->GetVariant(CUIObserverVariant::kASU));
    Click(*observer, page(), 6);
    observer->SwitchPage(CUIObserverGuildWarMgr::kGuildPage);
    EXPECT_EQ(guilds->GetCurrent(), guilds->GetVariant(CUIObserverVariant::kBRI));

    observer->SwitchPage(CUIObserverGuildWarMgr::kStatePage);
    Click(*observer, page(), 9);
    EXPECT_TRUE(observer->GetAreaState()->IsActive());
    Click(*observer, page(), 9);
    EXPECT_FALSE(observer->GetAreaState()->IsActive());
    // The result page's toggle; the pop-up's own button 5 hides it.
    Click(*observer, page(), 3);
    ASSERT_EQ(observer->GetCurrentPage(), observer->GetResultPage());
    Click(*observer, page(), 6);
    ASSERT_TRUE(observer->GetAreaState()->IsActive());
    Click(*observer, *observer->GetAreaState(), 5);
    EXPECT_FALSE(observer->GetAreaState()->IsActive());
    Click(*observer, page(), 1);
    EXPECT_FALSE(ui.IsWindowOpen(220));
    ui.OpenWindow(220, 0);

    kit::LeBytes areas;
    areas.U8(0).U8(0).U64(5).U8(2).U64(12345678901234ull).U8(4).U64(9);
    ASSERT_EQ(areas.Size(), 28);
    Dispatch(0x2231, kit::BodyOf(areas));
    CUIBase* popUp = observer->GetAreaState();
    EXPECT_EQ(TextOf(*popUp, 2), "0");
    EXPECT_EQ(TextOf(*popUp, 3), "12345678901234");
    EXPECT_EQ(TextOf(*popUp, 4), "0");
    areas.At(0).U8(3);
    Dispatch(0x2231, kit::BodyOf(areas));
    EXPECT_EQ(observer->GetAreaState()->values[1], 12345678901234ull);

    ui.CloseWindow(220);
    EXPECT_EQ(observer->GetCurrentPage(), nullptr);
}

// The board: 0x2220 for a watching player; id 0 shows "--", an unknown guild "Receiving.." and one
// 0x212A; leave sends 0x222D {0, eleven zeros}; closing shows "--" and "0" again.
TEST_F(AreaWarWindows, TheObserverBoard) {
    auto* board = Add(new CUIObserverGuildWarBoard(&ui));
    InWarRoom();
    local->conditionWord |= 0x40;
    ui.OpenWindow(223, 0);
    EXPECT_EQ(TextOf(*board, 1), "T70277");
    guild.GetOrCreateGuild(11)->name = "Alpha";
    Dispatch(0x2220, Points(2, 3725, {{11, 2000}, {0, 3}}));
    EXPECT_EQ(TextOf(*board, 2), "Alpha");
    EXPECT_EQ(TextOf(*board, 3), "--");
    EXPECT_EQ(TextOf(*board, 5), "2,000");
    EXPECT_EQ(TextOf(*info, 2), "Unknown");  // the fighters' window is not filled for a watcher
    board->Update(0.0f);
    EXPECT_EQ(TextOf(*board, 9), "01: 02: 05");
    Dispatch(0x2220, Points(1, 10, {{55, 1}}));
    EXPECT_EQ(TextOf(*board, 2), "Receiving..");
    EXPECT_EQ(One(), (std::pair<uint16_t, std::vector<uint8_t>>{0x212A, {55, 0, 0, 0}}));
    Click(*board, CUIObserverGuildWarBoard::kLeave);
    EXPECT_EQ(One(), (std::pair<uint16_t, std::vector<uint8_t>>{0x222D, std::vector<uint8_t>(12)}));
    ui.CloseWindow(223);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(TextOf(*board, 2 + row), "--");
        EXPECT_EQ(TextOf(*board, 5 + row), "0");
    }
}

// The war map: only a guild master's double click inside the map box sends 0x2224 {x, y}; 0x2225
// marks the own guild's point in the player's area; opened by the guild skill and closed without a
// flag it cancels the skill once (the skill's affect opens it, see the affect timing tests); leaving the area hides the marks and closes the map.
TEST_F(AreaWarWindows, TheWarMapsMarksClicksAndSkillChoice) {
    auto* map = Add(new CUIWorldMap_GuildWar(&ui));
    ASSERT_TRUE(map->IsOpenable());
    InWarRoom();
    local->SetGuildId(kMe);
    ui.OpenWindow(78, 0);
    const CUIControlBase* box = map->GetControl(CUIWorldMap_GuildWar::kMapBox);
    cursor.MoveTo(box->GetX() + 10, box->GetY() + 20);
    local->guildLevel = 4;
    EXPECT_FALSE(map->OnLButtonDblClk());
    local->guildLevel = 5;
    cursor.MoveTo(box->GetX() - 1, box->GetY() + 20);
    EXPECT_FALSE(map->OnLButtonDblClk());
    EXPECT_TRUE(Sent(0).empty());
    cursor.MoveTo(box->GetX() + 10, box->GetY() + 20);
    EXPECT_TRUE(map->OnLButtonDblClk());
    EXPECT_EQ(One(), (std::pair<uint16_t, std::vector<uint8_t>>{0x2224, {10, 0, 20, 0}}));
    Dispatch(0x2224, {7});
    EXPECT_EQ(Lines(), std::vector<std::string>{"Undifined ErrorCode../12"});

    Dispatch(0x2225, kit::BodyOf(kit::LeBytes().U8(1).U32(kMe).I16(30).I16(40)));  // another area
    EXPECT_FALSE(map->IsMarkShown(CUIWorldMap_GuildWar::kOwnGuild));
    Dispatch(0x2225, kit::BodyOf(kit::LeBytes().U8(3).U32(kMe).I16(30).I16(40)));
    EXPECT_TRUE(map->IsMarkShown(CUIWorldMap_GuildWar::kOwnGuild));
    EXPECT_FALSE(map->IsMarkShown(CUIWorldMap_GuildWar::kAlliedGuild));

    // The skill opens the map for its choice; closing it without a flag cancels the skill once.
    ui.CloseWindow(78);
    ASSERT_TRUE(local->skillSlots.AddAffect(kit::MakeAffect(36935)));
    map->OpenForSkill();
    ASSERT_TRUE(ui.IsWindowOpen(78));
    EXPECT_TRUE(map->IsOpenedForSkill());
    ui.CloseWindow(78);
    EXPECT_EQ(One(), (std::pair<uint16_t, std::vector<uint8_t>>{0x160B, kit::BodyOf(kit::LeBytes().U16(36935).U32(0).U32(0).U8(0))}));
    ui.OpenWindow(78, 0);
    ui.CloseWindow(78);
    EXPECT_TRUE(Sent(0).empty());

    ui.OpenWindow(78, 0);
    local->position = Vector3(0, 0, 0);
    map->Update(0.0f);
    ui.Update(0.0f);
    EXPECT_FALSE(map->IsMarkShown(CUIWorldMap_GuildWar::kOwnGuild));
    EXPECT_FALSE(ui.IsWindowOpen(78));
}

}  // namespace area_windows_test
