// The area-occupation war NPC (window 204) on the generated game folder's layouts: the war-state
// notice, the application list gathered from its pages, the application page's requests and
// refusals, and the result texts.
#include "Actor/SceneGraph.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlItemListBox.h"
#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarAllianceReqDlg.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarBanner.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarInfo.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcMgr.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpc_AllianceApplication.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpc_Application.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpc_Help.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpc_NpcPossession.h"
#include "Interface3/Guild/UIAreaOccupyGuildWar_NpcMgr.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlTextBox.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/Npc.h"
#include "app/state/NuvorSystem.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpc_Order.h"
#include "Interface/UIControlListBox.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarScore.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "app/state/ContentsManager.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/EntityKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SentRequests.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace area_npc_test {

constexpr uint32_t kMe = 100;

struct Guild {
    uint32_t id;
    std::string name, master;
    uint8_t areas = 0;
    int16_t count = 0, total = 0, number = 0;
    std::string ally = {};
};

// 0x2204 written from its byte table: result, page, last page, count, 71-byte entries, 4268 bytes.
constexpr int kCountOfGuilds = 1 << 20;
std::vector<uint8_t> ApplicationPage(uint8_t page, uint8_t last, const std::vector<Guild>& guilds,
                                     int count = kCountOfGuilds, uint8_t result = 0) {
    kit::LeBytes b;
    b.U8(result).U8(0).U8(page).U8(last).U16(0).I16(int16_t(count == kCountOfGuilds ? int(guilds.size()) : count));
    for (const Guild& g : guilds) {
        const size_t at = b.Size();
        b.U32(g.id).Text(g.name, 18).Text(g.master, 21).I16(g.total).I16(g.number).Text(g.ally, 18).U8(g.areas).U8(0)
            .I16(g.count).U16(0);
        EXPECT_EQ(b.Size() - at, 71u);
    }
    b.At(4268);
    return kit::BodyOf(b);
}

class AreaOccupyNpc : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        world.AddTemplate(0x30100);
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, kMe).At(0, 0, 0).Insert(world.Scene()));
        g_pPlayerEntity = local;
        g_pSceneGraph = &world.Scene();
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        war = new CUIAreaOccupyGuildWarNpcMgr(&ui);
        ui.AddWindow(war);
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
    }
    void Master(bool master) { local->SetGuildId(master ? kMe : kMe + 1); }
    void Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_1_0_0_0, -1); }
    int Dispatch(uint32_t opcode, const std::vector<uint8_t>& body) { return kit::DispatchBody(core, opcode, body); }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        return kit::TakeSentFrames(core, server, count, count ? kit::kSentFramesWaitMs : 150);
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const auto& l : chat.lines) out.push_back(l.text + "/" + std::to_string(l.type));
        chat.lines.clear();
        return out;
    }
    bool Click(CUIBase& window, int control) {
        CUIControlBase* c = window.GetControl(control);
        if (!c) return false;
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        war->OnLButtonDown();
        return war->OnLButtonUp();
    }
    CUIAreaOccupyGuildWarNpc_Application& Page() { return *war->ApplicationPage(); }
    // The page opened (its list request read off) with the war in state 1.
    void Open() {
        war->OnWarState(1, 1);
        war->Activate();
        Sent(1);
        Lines();
    }

    kit::TempDataRoot root;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    CContentsManager contents;
    kit::ChatTexts texts{70269, 70330, 70368, 70261, 70262, 70263, 70264, 2411, 70255, 70100, 70101, 70268, 70297, 70287, 70316, 2129, 70249,
                         70291, 70366, 70370, 70250, 70327, 90005, 90008, 70273, 70275, 70277, 70267, 2402, 2403,
                         2404, 70310, 400029, 400030, 70226, 70227, 70230, 70251, 70265, 70293, 70296, 70298, 70304};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    kit::GameServerDouble server;
    GuildDataManager guild;
    CPlayer* local = nullptr;
    CUIAreaOccupyGuildWarNpcMgr* war = nullptr;
};

TEST_F(AreaOccupyNpc, LayoutsMustHoldTheirCounts) {
    EXPECT_TRUE(Page().IsOpenable());
    EXPECT_TRUE(Page().AreaSelect().IsOpenable());
    EXPECT_TRUE(war->OrderPage()->IsOpenable());
    EXPECT_TRUE(war->HelpPage()->IsOpenable());
    EXPECT_TRUE(war->PossessionPage()->IsOpenable());
    ASSERT_NE(war->PossessionPage()->BuyWindow(), nullptr);
    EXPECT_TRUE(war->PossessionPage()->BuyWindow()->IsOpenable());
    EXPECT_TRUE(war->PossessionPage()->SellWindow()->IsOpenable());
    kit::UiLayoutFile wrong;
    for (int i = 0; i < 15; ++i) wrong.controls.push_back(kit::LayoutControl(10, 0, 0, 10, 10));
    root.WriteFile("bitmaps/interface4/ui/guildwar_1.ui", wrong.Bytes());
    root.WriteFile("bitmaps/interface4/ui/guildwar_auction1.ui", wrong.Bytes());
    CUIAreaOccupyGuildWarNpcMgr other(&ui);
    EXPECT_FALSE(other.ApplicationPage()->IsOpenable());
    EXPECT_TRUE(other.PossessionPage()->BuyWindow()->IsOpenable());
    EXPECT_FALSE(other.PossessionPage()->SellWindow()->IsOpenable());
}

// States 1-4: their texts (type 6) and statue words; 4 clears the guild's area flags; a stage of 0
// or 9 is stored as 5.
TEST_F(AreaOccupyNpc, WarStatePostsItsTextAndSetsTheStatues) {
    auto* statue = dynamic_cast<CNuvorStatue*>(kit::EntityBuilder(71, 1, 2).Insert(world.Scene()));
    ASSERT_NE(statue, nullptr);
    guild.guildFlags = 5;
    struct Case {
        uint8_t state, stage;
        std::string line;
        int32_t word;
        int storedStage;
    } cases[] = {{1, 0, "T70261/6", 0, 5}, {2, 3, "T70262/6", 0, 3}, {3, 9, "T70263/6", 0x1001, 5}, {4, 5, "T70264/6", 0xFFFF, 5}};
    for (const Case& c : cases) {
        statue->statueValue = 77;
        EXPECT_EQ(Dispatch(0x2201, {c.state, c.stage}), 0);
        EXPECT_EQ(Lines(), std::vector<std::string>{c.line}) << int(c.state);
        EXPECT_EQ(statue->statueValue, c.word);
        EXPECT_EQ(war->GetWarState(), c.state);
        EXPECT_EQ(local->occupationWarPhase, c.state);
        EXPECT_EQ(local->occupationWarRole, c.storedStage);
    }
    EXPECT_EQ(guild.guildFlags, 0);
    // A short notice is refused and changes nothing.
    EXPECT_NE(Dispatch(0x2201, {2}), 0);
    EXPECT_EQ(war->GetWarState(), 4);
}

// In a war room state 3 opens windows 218 and 308 and 4 closes them with text 2411; outside
// neither opens. An observer gets the board (223) in states 2 and 3 instead.
TEST_F(AreaOccupyNpc, WarStateOpensAndClosesTheWarWindows) {
    kit::RegionGrid grid(root, {kit::RegionGrid::kWarRoom});
    ui.AddWindow(new CUIAreaOccupyGuildWarInfo(&ui, 0, 0, 100, 100));
    ui.AddWindow(new CUIAreaOccupyGuildWarScore(&ui, 0, 0, 100, 100));
    auto* board = new kit::WindowDouble(223, nullptr);
    ui.AddWindow(board);
    Dispatch(0x2201, {3, 1});
    EXPECT_FALSE(ui.IsWindowOpen(218));
    EXPECT_FALSE(ui.IsWindowOpen(308));
    local->position = Vector3(kit::RegionGrid::X(kit::RegionGrid::kWarRoom), 0, kit::RegionGrid::Z(kit::RegionGrid::kWarRoom));
    Dispatch(0x2201, {3, 1});
    EXPECT_TRUE(ui.IsWindowOpen(218));
    EXPECT_TRUE(ui.IsWindowOpen(308));
    EXPECT_FALSE(ui.IsWindowOpen(223));
    Lines();
    Dispatch(0x2201, {4, 1});
    EXPECT_FALSE(ui.IsWindowOpen(218));
    EXPECT_FALSE(ui.IsWindowOpen(308));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T70264/6", "T2411/6"}));
    local->conditionWord |= 0x40;
    Dispatch(0x2201, {2, 1});
    EXPECT_TRUE(ui.IsWindowOpen(223));
    EXPECT_FALSE(ui.IsWindowOpen(218));
    Dispatch(0x2201, {4, 1});
    EXPECT_FALSE(ui.IsWindowOpen(223));
}

// Pages 1..3 with last page 3 make one list, shown once after page 3; a guild listed twice keeps
// its first entry; a count of 61 in the 4268-byte body reads 60 entries.
TEST_F(AreaOccupyNpc, ApplicationPagesGatherIntoOneList) {
    Open();
    CUIControlItemListBox* list = Page().List();
    ASSERT_NE(list, nullptr);
    Dispatch(0x2204, ApplicationPage(1, 3, {{30, "Thirty", "Tia", 1}, {0x90000000u, "High", "Hal", 4}}));
    Dispatch(0x2204, ApplicationPage(2, 3, {{10, "Ten", "Tom", 3, 4, 20, 2, "Pals"}, {30, "Again", "Amy"}}));
    EXPECT_EQ(list->GetRowCount(), 0);
    Dispatch(0x2204, ApplicationPage(3, 3, {{kMe, "Mine", "Me", 2}}));
    ASSERT_EQ(list->GetRowCount(), 4);
    const char* order[] = {"Ten", "Thirty", "Mine", "High"};  // ascending unsigned guild id
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list->GetItem(i)->GetCell(0)->text, order[i]);
    const CUIListBoxItem2* ten = list->GetItem(0);
    ASSERT_EQ(ten->GetCellCount(), 5);
    EXPECT_EQ(ten->GetCell(1)->text, "Tom ");
    EXPECT_EQ(ten->GetCell(2)->text, "4/20");
    EXPECT_EQ(ten->GetCell(3)->text, "2");
    EXPECT_EQ(ten->GetCell(4)->text, "Pals");
    EXPECT_EQ(list->GetItem(2)->GetCell(0)->colour, 0xFFFFFF00u);  // the player's own guild
    EXPECT_NE(list->GetItem(1)->GetCell(0)->colour, 0xFFFFFF00u);
    const AreaOccupyGuildEntry& entry = war->Applications().at(10);
    EXPECT_EQ(entry.areaFlagCount, 2);
    EXPECT_EQ(entry.areaFlags[0] + entry.areaFlags[1] * 2 + entry.areaFlags[2] * 4, 3);
    EXPECT_EQ(war->Applications().at(30).guildName, "Thirty");

    // A new page 1 starts a new list; 61 entries named, 60 fit the body.
    std::vector<Guild> many;
    for (uint32_t i = 0; i < 60; ++i) many.push_back({1000 + i, "G" + std::to_string(i), "M"});
    Dispatch(0x2204, ApplicationPage(1, 1, many, 61));
    EXPECT_EQ(war->Applications().size(), 60u);
    EXPECT_EQ(list->GetRowCount(), 60);
    // Names fill their fields without a terminator: read within the field.
    Dispatch(0x2204, ApplicationPage(1, 1, {{5, std::string(18, 'N'), std::string(21, 'M')}}));
    EXPECT_EQ(war->Applications().at(5).guildName, std::string(17, 'N'));
    EXPECT_EQ(war->Applications().at(5).masterName, std::string(20, 'M'));
    // A refusal shows its text and keeps the list; a short body is refused.
    Lines();
    Dispatch(0x2204, ApplicationPage(1, 1, {}, 0, 5));
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70249/6"});
    EXPECT_EQ(war->Applications().size(), 1u);
    EXPECT_NE(Dispatch(0x2204, {0, 0, 1}), 0);
    // A negative count reads nothing.
    Dispatch(0x2204, ApplicationPage(1, 1, {{6, "Six", "S"}}, -2));
    EXPECT_TRUE(war->Applications().empty());
}

// The page's requests as the server reads them, and its refusals.
TEST_F(AreaOccupyNpc, ApplicationPageRequestsAndRefusals) {
    Master(false);
    war->OnWarState(1, 1);
    war->Activate();
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2204);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>{0});
    Lines();
    Click(Page(), 6);
    Click(Page(), 12);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T70100/12", "T70268/12"}));
    Master(true);
    war->OnWarState(2, 1);
    Lines();
    Click(Page(), 6);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70101/12"});
    Click(Page(), 12);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70297/12"});
    EXPECT_TRUE(Sent(0).empty());
    Dispatch(0x2204, ApplicationPage(1, 1, {{kMe, "Mine", "Me"}}));
    Click(Page(), 12);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2203);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>{0});
    Click(Page(), 11);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2204);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70287/12"});

    // The pop-up: at stage 5 nothing is checked and confirm refuses; area 1 checked sends {u16 1, 0 x 4}.
    Switch(128, true);
    war->OnWarState(1, 5);
    Click(Page(), 6);
    auto& select = Page().AreaSelect();
    ASSERT_TRUE(select.IsActive());
    for (int box = 4; box <= 6; ++box)
        EXPECT_FALSE(dynamic_cast<CUIControlCheckBox*>(select.GetControl(box))->GetCheck());
    EXPECT_FALSE(select.GetControl(5)->IsVisible());
    EXPECT_FALSE(select.GetControl(6)->IsEnabled());
    Lines();
    Click(select, 2);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70316/6"});
    EXPECT_TRUE(Sent(0).empty());
    Click(select, 4);
    EXPECT_TRUE(dynamic_cast<CUIControlCheckBox*>(select.GetControl(4))->GetCheck());
    Click(select, 2);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2202);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{1, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(select.IsActive());
    // A refusal of an unknown code shows 142's text; success closes the pop-up.
    Dispatch(0x2202, {3});
    EXPECT_EQ(Lines(), std::vector<std::string>{"T2129/6"});
    EXPECT_TRUE(select.IsActive());
    Dispatch(0x2202, {0});
    EXPECT_FALSE(select.IsActive());
    // Below stage 5 the pop-up opens with area 1 checked.
    war->OnWarState(1, 2);
    Click(Page(), 6);
    EXPECT_TRUE(dynamic_cast<CUIControlCheckBox*>(select.GetControl(4))->GetCheck());
}

TEST_F(AreaOccupyNpc, ResultTextsAndPageSwitches) {
    CUIAreaOccupyGuildWarNpcMgr::ShowResult(11);
    CUIAreaOccupyGuildWarNpcMgr::ShowResult(6);
    // Code 6's text is not in the fixture's table: its empty line leaves no row.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T70255/6"}));
    EXPECT_EQ(CUIAreaOccupyGuildWarNpcMgr::ResultText(190), 70398);
    // The possession page needs a guild master.
    Master(false);
    war->Activate();
    war->SwitchPage(CUIAreaOccupyGuildWarNpcMgr::kPossessionPage);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70255/12"});
    EXPECT_EQ(war->CurrentPage(), war->ApplicationPage());
    // Closing forgets the page; opening shows the application page again.
    war->Deactivate();
    EXPECT_EQ(war->CurrentPage(), nullptr);
    war->Activate();
    EXPECT_EQ(war->CurrentPage(), war->ApplicationPage());
    // Two areas (1 and 3) in a 100-pixel column start 30 pixels in.
    EXPECT_EQ(CUIAreaOccupyGuildWarNpc_Application::IconStartX(200, 100, 2), 230);
}

// 0x2205 written from its byte table: result, area, count, 52-byte entries, 214 bytes.
std::vector<uint8_t> OrderAnswer(uint8_t area, int32_t count, const std::vector<AreaOccupyOrderEntry>& entries,
                                 uint8_t result = 0) {
    kit::LeBytes b;
    b.U8(result).U8(area).I32(count);
    for (const auto& e : entries)
        b.U8(e.order).I16(e.first).I32(e.second).Text(e.guildName, 18).Text(e.masterName, 21).U16(e.addedPoints)
            .U32(e.tenths);
    b.At(214);
    return kit::BodyOf(b);
}

// The order page asks for area 1 when it opens (a player with a guild grade), per area on its buttons,
// and lists the answer's guilds with their points.
TEST_F(AreaOccupyNpc, OrderPageListsTheAreasGuilds) {
    local->guildLevel = 0;
    war->Activate();
    Sent(1);
    Lines();
    war->SwitchPage(CUIAreaOccupyGuildWarNpcMgr::kOrderPage);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70269/6"});
    EXPECT_TRUE(Sent(0).empty());
    local->SetGuildGrade(2);
    war->SwitchPage(CUIAreaOccupyGuildWarNpcMgr::kApplicationPage);
    Sent(1);
    war->SwitchPage(CUIAreaOccupyGuildWarNpcMgr::kOrderPage);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2205);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>{1});
    auto& order = *war->OrderPage();
    Click(order, 8);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>{3});

    Dispatch(0x2205, OrderAnswer(2, 5, {{1, 7, 70000, "Oaks", "Ann", 3, 1234}, {2, -1, 5, "Elms", "Eve", 0, 0xFFFFFFFFu}}));
    EXPECT_EQ(order.SelectedArea(), 2);
    // A count of 5 reads the body's four entries.
    ASSERT_EQ(order.List()->GetRowCount(), 4);
    const char* first[] = {"1", "7 ", "70000 ", "Oaks", "Ann", "126.4/(123.4)"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(order.List()->GetItem(0)->GetCell(i)->text, first[i]);
    EXPECT_EQ(order.List()->GetItem(1)->GetCell(5)->text, "429496729.5/(429496729.5)");
    // Count 0 empties the list and keeps the area; a refusal keeps the list.
    Dispatch(0x2205, OrderAnswer(3, 1, {{1, 1, 1, "A", "B", 0, 10}}));
    Dispatch(0x2205, OrderAnswer(1, 0, {}));
    EXPECT_EQ(order.List()->GetRowCount(), 0);
    EXPECT_EQ(order.SelectedArea(), 3);
    Dispatch(0x2205, OrderAnswer(3, 1, {{1, 1, 1, "A", "B", 0, 10}}));
    Lines();
    Dispatch(0x2205, OrderAnswer(1, 0, {}, 11));
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70255/6"});
    EXPECT_EQ(order.List()->GetRowCount(), 1);
    EXPECT_NE(Dispatch(0x2205, {0, 1, 0}), 0);

    // The help page holds the help texts that are not empty.
    war->SwitchPage(CUIAreaOccupyGuildWarNpcMgr::kHelpPage);
    EXPECT_EQ(war->CurrentPage(), war->HelpPage());
    auto* help = dynamic_cast<CUIControlListBox*>(war->HelpPage()->GetControl(6));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetCount(), 3);  // 70330, 70366 and 70368 of the fixture's texts
}

// With the sample texts the areas' line names the war areas the guild chose, and a statue's fall
// reads as what happened: its name and that it was destroyed, the guild's own line, and the notice.
class SampleAreaOccupyNpc : public AreaOccupyNpc {
protected:
    kit::SampleTexts sample;
};

TEST_F(SampleAreaOccupyNpc, TheAreasLineAndAStatuesFallReadAsWhatHappened) {
    Dispatch(0x2219, {0x02, 0});
    EXPECT_EQ(Lines(), std::vector<std::string>{"War area 2 - chosen by your guild for the war./6"});
    world.AddTemplate(0x470001).Name = "Guardian Statue";
    local->SetGuildId(300);
    Dispatch(0x221B, kit::BodyOf(kit::LeBytes().U32(0x470001).U32(9).U32(300).U32(2)));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Guardian Statue was destroyed./12", "Your guild destroyed the statue./12"}));
    EXPECT_EQ(war->Notice().text, "Guardian Statue has fallen.");
    Dispatch(0x221B, kit::BodyOf(kit::LeBytes().U32(0x470001).U32(9).U32(2).U32(300)));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Guardian Statue was destroyed./12", "Your guild's statue was destroyed./12"}));
}

// The area flags set the guild's flags and name the areas; the war notice posts 70267; kills count in
// the score window; a destroyed
// war object posts its line twice, the second one the own guild's when it attacked (with the
// window's six-second notice) or owned it; an unknown template or a short body does nothing.
TEST_F(AreaOccupyNpc, FlagsNoticeAndDestroyedObjectsPostTheirLines) {
    EXPECT_EQ(Dispatch(0x2219, {0x05, 0}), 0);
    EXPECT_EQ(guild.guildFlags, 5);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70275 T70277 T70273/6"});
    EXPECT_NE(Dispatch(0x2219, {1}), 0);
    EXPECT_EQ(guild.guildFlags, 5);
    Dispatch(0x221A, {0});
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70267/6"});

    world.AddTemplate(0x470001).Name = "Gate";
    local->SetGuildId(300);
    auto destroyed = [&](uint32_t type, uint32_t attacker, uint32_t owner) {
        return kit::BodyOf(kit::LeBytes().U32(type).U32(9).U32(attacker).U32(owner));
    };
    Dispatch(0x221B, destroyed(0x470001, 1, 2));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Gate T2404/12", "Gate T2404/12"}));
    Dispatch(0x221B, destroyed(0x470001, 300, 2));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Gate T2404/12", "T2402/12"}));
    EXPECT_EQ(war->Notice().text, "GateT70310");
    Dispatch(0x221B, destroyed(0x470001, 1, 300));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Gate T2404/12", "T2403/12"}));
    Dispatch(0x221B, destroyed(0x470099, 1, 300));
    EXPECT_TRUE(Lines().empty());
    EXPECT_NE(Dispatch(0x221B, std::vector<uint8_t>(15)), 0);
    // Each kill notice counts one more kill in the score window.
    auto* score = new CUIAreaOccupyGuildWarScore(&ui, 0, 0, 100, 100);
    ui.AddWindow(score);
    Dispatch(0x2221, {0});
    Dispatch(0x2221, {0});
    EXPECT_EQ(score->GetKillCount(), 2);
    EXPECT_NE(Dispatch(0x2221, {}), 0);
    // The war's end without a local player does nothing; a short one is refused.
    g_pPlayerEntity = nullptr;
    EXPECT_EQ(Dispatch(0x220F, std::vector<uint8_t>(56)), 0);
    EXPECT_NE(Dispatch(0x220F, std::vector<uint8_t>(55)), 0);
}

// 0x221C written from its byte table (kind word, id, life, mana, owner guild, display value): the
// statue in view takes them and restarts its stand; an owner the guild data does not name shows
// text 400029 and is asked for once; no owner shows text 400030. An absent object or a short body
// changes nothing.
TEST_F(AreaOccupyNpc, WarObjectNoticeSetsTheStatue) {
    world.AddTemplate(0x470001).Name = "Gate";
    auto* statue = dynamic_cast<CNuvorStatue*>(kit::EntityBuilder(71, 1, 9).Insert(world.Scene()));
    ASSERT_NE(statue, nullptr);
    guild.GetOrCreateGuild(11)->name = "Alpha";
    Sent(0);
    auto notice = [](uint32_t id, int32_t life, int32_t mana, int32_t owner, int32_t value) {
        return kit::BodyOf(kit::LeBytes().U32(0x470001).U32(id).I32(life).I32(mana).I32(owner).I32(value));
    };
    EXPECT_EQ(Dispatch(0x221C, notice(9, 700, -5, 11, 4096)), 0);
    EXPECT_EQ(statue->statueValue, 4096);
    EXPECT_EQ(statue->ownerGuildKey, 11);
    EXPECT_EQ(statue->title, "Alpha");
    EXPECT_EQ(statue->GetLife(), 700);
    EXPECT_EQ(statue->GetMana(), 0);
    EXPECT_EQ(statue->GetState(), 0xC0001u);
    EXPECT_TRUE(Sent(0).empty());

    Dispatch(0x221C, notice(9, 500, 20, 33, 0));
    EXPECT_EQ(statue->title, "T400029");
    const auto asked = Sent(1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].opcode, 0x212A);
    EXPECT_EQ(asked[0].body, (std::vector<uint8_t>{33, 0, 0, 0}));
    Dispatch(0x221C, notice(9, 500, 20, 0, 0));
    EXPECT_EQ(statue->title, "T400030");

    EXPECT_EQ(Dispatch(0x221C, notice(10, 1, 1, 11, 7)), 0);
    EXPECT_EQ(statue->statueValue, 0);
    auto shortBody = notice(9, 1, 1, 11, 7);
    shortBody.pop_back();
    EXPECT_NE(Dispatch(0x221C, shortBody), 0);
    EXPECT_EQ(statue->GetLife(), 500);
}

// Window 309 on its layout: the war states 2, 3 and 4 show banners 1, 0 and 7, 0x221D and 0x221E
// banner 5 for a type word with a template (none without), 0x221F banner 3. Picture 0 is centred
// alone, any other with its second half beside it, a fifth down the screen. With the card game
// open the state changes no banner; after its seconds the banner closes.
TEST_F(AreaOccupyNpc, BannersShowTheWarState) {
    NuvorSystemClass clock;
    FrameClockNow();  // the frame clock runs from its first reading
    auto* banner = new CUIAreaOccupyGuildWarBanner(&ui);
    ui.AddWindow(banner);
    ASSERT_TRUE(banner->IsOpenable());
    const int W = CUIBase::GetScreenWidth(), H = CUIBase::GetScreenHeight();
    world.AddTemplate(0x470001).Name = "Gate";
    struct Case {
        uint32_t opcode;
        std::vector<uint8_t> body;
        int picture, width;
    } cases[] = {{0x2201, {2, 1}, 1, 320},
                 {0x2201, {3, 1}, 0, 320},
                 {0x2201, {4, 1}, 7, 320},
                 {0x221D, kit::BodyOf(kit::LeBytes().U32(0x470001).U32(0)), 5, 320},
                 {0x221E, kit::BodyOf(kit::LeBytes().U32(0x470001).U32(0)), 5, 320},
                 {0x221F, {0}, 3, 320}};
    for (const Case& c : cases) {
        ui.CloseWindow(309);
        EXPECT_EQ(Dispatch(c.opcode, c.body), 0);
        EXPECT_TRUE(ui.IsWindowOpen(309)) << std::hex << c.opcode;
        EXPECT_EQ(banner->GetPicture(), c.picture) << std::hex << c.opcode;
        EXPECT_EQ(banner->GetX(), (W - c.width) / 2);
        EXPECT_EQ(banner->GetY(), H / 5);
        EXPECT_EQ(banner->GetWidth(), c.width);
    }
    // The halves: picture 3 at the left, picture 4 beside it.
    EXPECT_EQ(banner->GetImageControl(3)->GetX(), (W - 320) / 2);
    EXPECT_EQ(banner->GetImageControl(4)->GetX(), (W - 320) / 2 + 160);
    ui.CloseWindow(309);
    EXPECT_EQ(Dispatch(0x221D, kit::BodyOf(kit::LeBytes().U32(0x470099).U32(0))), 0);
    EXPECT_FALSE(ui.IsWindowOpen(309));
    EXPECT_NE(Dispatch(0x221D, std::vector<uint8_t>(7)), 0);
    EXPECT_NE(Dispatch(0x221F, {}), 0);

    ui.AddWindow(new kit::WindowDouble(331, nullptr));
    ui.OpenWindow(331, 0);
    Dispatch(0x2201, {4, 1});
    EXPECT_FALSE(ui.IsWindowOpen(309));
    ui.CloseWindow(331);
    Dispatch(0x2201, {3, 1});
    ASSERT_TRUE(ui.IsWindowOpen(309));
    ui.Update(0.1f);
    ui.Show();
    EXPECT_TRUE(ui.IsWindowOpen(309));
    clock.ElapsedMark -= CUIAreaOccupyGuildWarBanner::kShownSeconds + 0.5;
    ui.Update(0.1f);
    ui.Show();
    EXPECT_FALSE(ui.IsWindowOpen(309));
    // State 1 has no banner: the window opens with none and closes.
    Dispatch(0x2201, {1, 1});
    EXPECT_EQ(banner->GetPicture(), -1);
    ui.Update(0.1f);
    ui.Show();
    EXPECT_FALSE(ui.IsWindowOpen(309));
}

// The destruction notice of window 204 runs its six seconds and is drawn while the window is closed.
TEST_F(AreaOccupyNpc, TheTimedNoticeRunsWhileTheWindowIsClosed) {
    ASSERT_FALSE(ui.IsWindowOpen(204));
    war->ShowTimedNotice("GateT70310", 6.0f);
    EXPECT_TRUE(war->Notice().active);
    EXPECT_EQ(war->Notice().duration, 6.0f);
    EXPECT_EQ(war->Notice().textFont, CUIAreaOccupyGuildWarNpcMgr::kNoticeStyle);
    ui.Update(5.5f);
    EXPECT_TRUE(war->Notice().active);
    ui.Update(1.0f);
    EXPECT_FALSE(war->Notice().active);
}

// 0x2216 / 0x2237 written from its byte table: result, page, page count, count, 69-byte entries
// (guild id, master, guild name, total, 2 unused, ally, i32 count), 4148 bytes.
struct Ally {
    uint32_t id;
    std::string name, master;
    int32_t count = 1;
    std::string ally = {};
    int16_t total = 30;
};
std::vector<uint8_t> AlliancePage(uint8_t page, uint8_t pages, const std::vector<Ally>& guilds,
                                  int count = kCountOfGuilds, uint8_t result = 0) {
    kit::LeBytes b;
    b.U8(result).U8(0).U8(page).U8(pages).U16(0).U16(uint16_t(count == kCountOfGuilds ? int(guilds.size()) : count));
    for (const Ally& g : guilds) {
        const size_t at = b.Size();
        b.U32(g.id).Text(g.master, 21).Text(g.name, 18).I16(g.total).U16(0).Text(g.ally, 18).I32(g.count);
        EXPECT_EQ(b.Size() - at, 69u);
    }
    b.At(4148);
    return kit::BodyOf(b);
}

class AreaOccupyAlliance : public AreaOccupyNpc {
protected:
    void SetUp() override {
        AreaOccupyNpc::SetUp();
        Master(true);
        guild.SetGuildName("Mine");
        war->OnWarState(1, 1);
        war->Activate();
        war->SwitchPage(CUIAreaOccupyGuildWarNpcMgr::kAlliancePage);
        opened = Sent(2);
        Lines();
    }
    CUIAreaOccupyGuildWarNpc_AllianceApplication& Alliance() { return *war->AlliancePage(); }
    bool Shown(int control) {
        CUIControlBase* c = Alliance().GetControl(control);
        return c && c->IsVisible() && c->IsEnabled();
    }
    std::vector<uint8_t> Body(uint32_t opcode) {
        auto frames = Sent(1);
        return frames.size() == 1 && frames[0].opcode == opcode ? frames[0].body : std::vector<uint8_t>{0xEE};
    }
    std::vector<kit::GameServerDouble::Frame> opened;
};

// The page opens on page 1; a page's entries are read from their table, those with a count not above 0
// left out, a repeated guild keeps its first entry and at most 60 are read; the page buttons follow.
TEST_F(AreaOccupyAlliance, ListPagesAndTheirButtons) {
    EXPECT_TRUE(Alliance().IsOpenable());
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].opcode, 0x2216);
    EXPECT_EQ(opened[1].body, (std::vector<uint8_t>{1, 0}));
    EXPECT_FALSE(Shown(49));
    EXPECT_FALSE(Shown(52));

    Dispatch(0x2216, AlliancePage(2, 3, {{20, "Twenty", "Boss", 70000, "Pal", 40}, {10, "Ten", "Chief", 0},
                                         {11, "Eleven", "Head", -3}, {20, "Again", "X"}}));
    ASSERT_EQ(war->Alliances().size(), 1u);
    const AreaOccupyGuildEntry& e = war->Alliances().at(20);
    EXPECT_EQ(e.guildName, "Twenty");
    EXPECT_EQ(e.masterName, "Boss");
    EXPECT_EQ(e.allyName, "Pal");
    EXPECT_EQ(e.total, 40);
    EXPECT_EQ(e.count, int16_t(uint16_t(70000)));
    CUIControlItemListBox* list = Alliance().List();
    ASSERT_EQ(list->GetRowCount(), 1);
    ASSERT_NE(list->GetItem(0)->GetCell(1), nullptr);
    EXPECT_EQ(list->GetItem(0)->GetCell(1)->text, "Boss ");
    EXPECT_EQ(Alliance().CurrentPage(), 2);
    EXPECT_TRUE(Shown(49) && Shown(50));
    EXPECT_FALSE(Shown(51) || Shown(52));
    // Previous and next ask for their page.
    Click(Alliance(), 50);
    EXPECT_EQ(Body(0x2216), (std::vector<uint8_t>{3, 0}));
    Click(Alliance(), 49);
    EXPECT_EQ(Body(0x2216), (std::vector<uint8_t>{2, 0}));

    // Page 1 of 1 shows both disabled images; a page count of 0 leaves the current page at 0.
    Dispatch(0x2216, AlliancePage(1, 1, {{5, "Five", "M"}}));
    EXPECT_FALSE(Shown(49) || Shown(50));
    EXPECT_TRUE(Shown(51) && Shown(52));
    Dispatch(0x2216, AlliancePage(1, 0, {}));
    EXPECT_EQ(Alliance().CurrentPage(), 0);
    EXPECT_TRUE(Shown(51) && Shown(52));

    // A count of 61 in a full body reads 60; a failed page shows its result and keeps the list.
    std::vector<Ally> many;
    for (uint32_t id = 1; id <= 61; ++id) many.push_back({id, "G" + std::to_string(id), "M"});
    Dispatch(0x2216, AlliancePage(1, 1, many, 61));
    EXPECT_EQ(war->Alliances().size(), 60u);
    Dispatch(0x2216, AlliancePage(1, 1, {}, 0, 11));
    EXPECT_EQ(war->Alliances().size(), 60u);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70255/6"});
    EXPECT_NE(Dispatch(0x2216, std::vector<uint8_t>(7)), 0);
}

// The row request, the break and the search: their refusals send nothing, their bodies are as written.
TEST_F(AreaOccupyAlliance, RowRequestBreakAndSearch) {
    Dispatch(0x2216, AlliancePage(1, 1, {{7, "Seven", "A"}, {kMe, "Mine", "Me"}, {300, "Taken", "B", 1, "Other"}}));
    Alliance().Show();
    EXPECT_EQ(Alliance().RowState(0), 0);
    EXPECT_EQ(Alliance().RowState(1), 0);
    EXPECT_EQ(Alliance().RowState(2), 2);
    EXPECT_EQ(Alliance().RowState(3), -1);
    Click(Alliance(), 7);
    Click(Alliance(), 8);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T70265/12", "T70251/12"}));
    EXPECT_TRUE(Sent(0).empty());
    Click(Alliance(), 6);
    EXPECT_EQ(Body(0x2206), (std::vector<uint8_t>{7, 0, 0, 0}));

    // Break: not the master, no ally, not war state 1; then one byte 0.
    Master(false);
    Click(Alliance(), 45);
    Click(Alliance(), 46);
    Master(true);
    Click(Alliance(), 45);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T70255/12", "T70255/12", "T70298/12"}));
    guild.allyGuildName = "Friend";
    war->OnWarState(2, 1);
    Lines();
    Click(Alliance(), 45);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70296/12"});
    EXPECT_TRUE(Sent(0).empty());
    war->OnWarState(1, 1);
    Click(Alliance(), 45);
    EXPECT_EQ(Body(0x2217), std::vector<uint8_t>{0});

    // Search: the box's text cut to 17 bytes and a zero.
    Alliance().SearchBox()->SetText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    Click(Alliance(), 46);
    std::vector<uint8_t> field(18, 0);
    for (int i = 0; i < 17; ++i) field[size_t(i)] = uint8_t('A' + i);
    EXPECT_EQ(Body(0x2237), field);
}

// The answers: a sent request names its guild, an accepted alliance fills both ally names, a refusal
// names who refused, a broken alliance clears both names, a search selects its guild, a request
// opens window 215 whose buttons answer.
TEST_F(AreaOccupyAlliance, AnswersAndTheRequestDialog) {
    std::vector<Ally> guilds;
    for (uint32_t id = 1; id <= 20; ++id) guilds.push_back({id, "G" + std::to_string(id), "M"});
    guilds.push_back({kMe, "Mine", "Me"});
    Dispatch(0x2216, AlliancePage(1, 1, guilds));
    Lines();
    Dispatch(0x2206, kit::BodyOf(kit::LeBytes().U8(0).U32(3)));
    Dispatch(0x2206, kit::BodyOf(kit::LeBytes().U8(11).U32(3)));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"G3T70227/12", "T70255/6"}));

    Dispatch(0x2208, kit::BodyOf(kit::LeBytes().U8(0).U8(1).U32(kMe).U32(4).Text("G4", 18).At(28)));
    EXPECT_EQ(war->Alliances().at(4).allyName, "Mine");
    EXPECT_EQ(war->Alliances().at(kMe).allyName, "G4");
    Alliance().Show();
    const int top = Alliance().List()->GetTopIndex();
    EXPECT_EQ(Alliance().RowState(3 - top), 2);
    Dispatch(0x2208, kit::BodyOf(kit::LeBytes().U8(0).U8(0).U32(kMe).U32(5).Text("G5", 18).At(28)));
    Dispatch(0x2208, kit::BodyOf(kit::LeBytes().U8(0).U8(0).U32(9).U32(kMe).Text("G5", 18).At(28)));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T70230/12", "T70293/12"}));
    EXPECT_NE(Dispatch(0x2208, std::vector<uint8_t>(27)), 0);

    Dispatch(0x2217, kit::BodyOf(kit::LeBytes().U8(0).U32(4).At(23)));
    EXPECT_EQ(war->Alliances().at(4).allyName, "");
    EXPECT_EQ(war->Alliances().at(kMe).allyName, "");

    // Search: the found row is selected and the last page stays full; a failed search changes nothing.
    CUIControlItemListBox* list = Alliance().List();
    const int visible = list->GetVisibleRowCount();
    ASSERT_GT(visible, 0);
    ASSERT_LT(visible, 20);
    Alliance().SearchBox()->SetText("G19");
    Dispatch(0x2237, AlliancePage(1, 1, guilds));
    EXPECT_EQ(list->GetCurSel(), 18);
    EXPECT_EQ(list->GetTopIndex(), 21 - visible);
    Dispatch(0x2237, AlliancePage(1, 1, {}, 0, 11));
    EXPECT_EQ(war->Alliances().size(), 21u);
    Alliance().SearchBox()->SetText("Nobody");
    Dispatch(0x2237, AlliancePage(1, 1, guilds));
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70226/12"});

    // 0x2207: window 215 opens with the asking guild; accept answers {1, id} and closes it.
    auto* dialog = new CUIAreaOccupyGuildWarAllianceReqDlg(&ui);
    ui.AddWindow(dialog);
    Dispatch(0x2207, kit::BodyOf(kit::LeBytes().U32(77).Text("Asker", 18)));
    EXPECT_TRUE(ui.IsWindowOpen(215));
    EXPECT_TRUE(dialog->IsOpenable());
    EXPECT_EQ(dialog->RequestingGuild(), 77u);
    auto* text = dynamic_cast<CUIControlTextBox*>(dialog->GetControl(2));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "AskerT70304");
    CUIControlBase* accept = dialog->GetControl(0);
    cursor.MoveTo(accept->GetX() + 2, accept->GetY() + 2);
    dialog->OnLButtonDown();
    dialog->OnLButtonUp();
    EXPECT_EQ(Body(0x2207), (std::vector<uint8_t>{1, 77, 0, 0, 0}));
    EXPECT_FALSE(ui.IsWindowOpen(215));
}

struct NpcRow {
    uint32_t type, id;
    int64_t money;
    uint8_t rateA, rateB;
};

// 0x2210 written from its byte table: result, kind, count, total, 18-byte entries, 1814 bytes.
std::vector<uint8_t> NpcList(uint8_t kind, int64_t total, const std::vector<NpcRow>& rows, uint8_t result = 0) {
    kit::LeBytes b;
    b.U8(result).U8(kind).I32(int32_t(rows.size())).U64(uint64_t(total));
    for (const NpcRow& r : rows) b.U32(r.type).U32(r.id).U64(uint64_t(r.money)).U8(r.rateA).U8(r.rateB);
    b.At(1814);
    return kit::BodyOf(b);
}

// 0x2211 (28 bytes) and 0x2227 (20 bytes) from their byte tables.
std::vector<uint8_t> NpcRates(uint32_t type, uint32_t id, uint8_t sell, int32_t sellAmount, uint8_t buy, int32_t buyAmount) {
    kit::LeBytes b;
    b.U8(0).U8(0).U32(type).U32(id).U8(sell).I32(sellAmount).U32(0).U8(buy).I32(buyAmount).U32(0);
    EXPECT_EQ(b.Size(), 28u);
    return kit::BodyOf(b);
}
std::vector<uint8_t> KindRates(uint8_t sell, int32_t sellAmount, uint8_t buy, int32_t buyAmount) {
    kit::LeBytes b;
    b.U8(0).U8(0).U8(sell).I32(sellAmount).U32(0).U8(buy).I32(buyAmount).U32(0);
    EXPECT_EQ(b.Size(), 20u);
    return kit::BodyOf(b);
}

constexpr uint32_t kSeller = 0x50101, kGuard = 0x50102;

class AreaOccupyPossession : public AreaOccupyNpc {
protected:
    void SetUp() override {
        AreaOccupyNpc::SetUp();
        CEntityScript& seller = world.AddTemplate(kSeller);
        seller.Name = "Seller";
        seller.KoreanName = "Mira";
        CEntityScript& guard = world.AddTemplate(kGuard);
        guard.Name = "Guard";
        guard.KoreanName = "Olo";
        Master(true);
        war->Activate();
        Sent(1);
        Lines();
    }
    CUIAreaOccupyGuildWarNpc_NpcPossession& Possession() { return *war->PossessionPage(); }
    // The page shown, its permission answer in, its list and the kind's rates asked for.
    void ShowWithList(uint8_t bits) {
        war->SwitchPage(CUIAreaOccupyGuildWarNpcMgr::kPossessionPage);
        Sent(1);
        Dispatch(0x2215, {0, bits, 0});
        Sent(1);
        Dispatch(0x2210, NpcList(1, 12345, {{kSeller, 7, 500, 10, 15}, {kGuard, 8, 20000, 4, 9}}));
        Sent(1);
    }
    CUIControlListBox* ComboList(CUIBase& window, int index) {
        auto* combo = dynamic_cast<CUIControlComboBox*>(window.GetControl(index));
        return combo ? combo->GetListBox() : nullptr;
    }
    std::string TextOf(CUIBase& window, int index) {
        auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index));
        return box ? box->GetText() : "?";
    }
    NuvorSystemClass clock;
};

// Opening asks for the permissions; the answer asks for the first permitted kind's list (bits 0x02:
// kind 4, 0x06 too, none: nothing); the list shows its NPCs and asks for the kind's rates.
TEST_F(AreaOccupyPossession, PermissionsAskForTheListAndTheListForTheRates) {
    war->SwitchPage(CUIAreaOccupyGuildWarNpcMgr::kPossessionPage);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2215);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>{0});
    struct Case {
        uint8_t bits;
        std::vector<uint8_t> asked;
    } cases[] = {{0x02, {4}}, {0x06, {4}}, {0x04, {6}}, {0x03, {1}}, {0x00, {}}};
    for (const Case& c : cases) {
        Dispatch(0x2215, {0, c.bits, 0});
        frames = Sent(c.asked.empty() ? 0 : 1);
        if (c.asked.empty()) {
            EXPECT_TRUE(frames.empty());
            continue;
        }
        ASSERT_EQ(frames.size(), 1u) << int(c.bits);
        EXPECT_EQ(frames[0].opcode, 0x2210);
        EXPECT_EQ(frames[0].body, c.asked);
    }
    EXPECT_NE(Dispatch(0x2215, {0, 1}), 0);

    Dispatch(0x2215, {0, 1, 0});
    Sent(1);
    Dispatch(0x2210, NpcList(7, 20500, {{kSeller, 7, 500, 10, 15}, {kGuard, 8, 20000, 4, 9}}));
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2227);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>{7});
    CUIControlItemListBox* list = Possession().List();
    ASSERT_EQ(list->GetRowCount(), 2);
    const char* first[] = {"Seller", "Mira", "15%/10%", "500"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list->GetItem(0)->GetCell(i)->text, first[i]);
    EXPECT_EQ(list->GetItem(1)->GetCell(3)->text, "20,000");
    EXPECT_EQ(TextOf(Possession(), 16), "20,500");
    EXPECT_EQ(Possession().selectedKind, 7);
    EXPECT_EQ(Possession().currentKind, 7);
    EXPECT_EQ(Possession().currentNpc, NuvorID2(kSeller, 7));
    ASSERT_EQ(Possession().npcEntries.size(), 2u);
    EXPECT_EQ(Possession().npcEntries[1].row, 2);

    // An NPC the templates do not know stops the answer: no entries, no kind, no rates asked.
    Dispatch(0x2210, NpcList(3, 1, {{kGuard, 9, 1, 1, 1}, {0x50999, 10, 1, 1, 1}}));
    EXPECT_EQ(list->GetRowCount(), 1);
    EXPECT_EQ(Possession().currentKind, 7);
    EXPECT_TRUE(Sent(0).empty());
    // A refusal keeps the list; a count beyond the body reads what fits.
    Dispatch(0x2210, NpcList(3, 1, {}, 11));
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70255/6"});
    auto big = NpcList(1, 0, {});
    big[2] = 200;
    Dispatch(0x2210, big);
    EXPECT_EQ(list->GetRowCount(), 0);  // 100 entries of type 0: the first is unknown
    EXPECT_NE(Dispatch(0x2210, {0, 1, 0}), 0);
}

// The rate windows: the button opens the buy window with the first permission (else 70366 or 70291);
// +5 runs 4, 9, 14, 19, 20 and -5 back to 4; a rate of 255 leaves the rate empty; applying to every
// NPC of the kind is refused before 125 s and within 60 s of the last; an NPC row sends 0x2212.
TEST_F(AreaOccupyPossession, RateWindowsStepApplyAndRefuse) {
    ShowWithList(0x04);
    Click(Possession(), 15);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70366/12"});
    Dispatch(0x2215, {0, 0, 0});
    Sent(0);
    Click(Possession(), 15);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70291/12"});
    ShowWithList(0x01);
    Click(Possession(), 15);
    auto* buy = Possession().BuyWindow();
    ASSERT_TRUE(buy->IsActive());
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2227);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>{1});
    ASSERT_EQ(ComboList(*buy, 10)->GetCount(), 8);
    EXPECT_EQ(std::string(ComboList(*buy, 10)->GetItemText(0)), "T90005");

    std::vector<std::string> shown;
    for (int i = 0; i < 5; ++i) {
        Click(*buy, 7);
        shown.push_back(TextOf(*buy, 11));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"9", "14", "19", "20", "20"}));
    shown.clear();
    for (int i = 0; i < 5; ++i) {
        Click(*buy, 8);
        shown.push_back(TextOf(*buy, 11));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"15", "10", "5", "4", "4"}));
    Click(*buy, 7);
    EXPECT_EQ(Possession().editedBuyRate, 9);

    Dispatch(0x2227, KindRates(12, 300, 255, 4000));
    EXPECT_EQ(TextOf(*buy, 12), "");
    EXPECT_EQ(TextOf(*buy, 6), "4,000");
    EXPECT_EQ(TextOf(*Possession().SellWindow(), 12), "12");

    // Row 0 (every NPC of the kind): refused before the 125th second.
    clock.GetElapsedTime();
    ComboList(*buy, 9)->SetCurSel(0);
    Click(*buy, 2);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70370/6"});
    EXPECT_TRUE(Sent(0).empty());
    EXPECT_EQ(Possession().appliedBuyRate, 0);
    clock.ElapsedMark -= 130.0;
    Click(*buy, 2);
    Click(*buy, 2);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2228);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{1, 4, 9}));
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70370/6"});
    EXPECT_EQ(Possession().appliedBuyRate, 9);

    // An NPC row: 0x2212 every time, the ninth byte zero.
    ComboList(*buy, 9)->SetCurSel(2);
    Click(*buy, 2);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2212);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x01, 0x01, 0x05, 0x00, 7, 0, 0, 0, 0, 4, 9}));

    // The switch button shows the sell window in the buy window's place.
    Click(*buy, 4);
    EXPECT_FALSE(buy->IsActive());
    EXPECT_TRUE(Possession().SellWindow()->IsActive());
    Click(*Possession().SellWindow(), 1);
    EXPECT_FALSE(Possession().SellWindow()->IsActive());
}

// The NPC rates answer selects the NPC's row and gives the NPC in view its new rates with the former
// ones for the notice; a rate change asks again (70250); applying to all asks for the kind's rates.
TEST_F(AreaOccupyPossession, RateAnswersReachTheWindowsAndTheNpc) {
    ShowWithList(0x01);
    Click(Possession(), 15);
    Sent(1);
    auto* npc = dynamic_cast<CNpc*>(kit::EntityBuilder(5, kGuard & 0xFFFF, 8).Insert(world.Scene()));
    ASSERT_NE(npc, nullptr);
    npc->npcValues[1] = 5;
    npc->npcValues[2] = 6;
    clock.GetElapsedTime();
    clock.ElapsedMark -= 40.0;
    Dispatch(0x2211, NpcRates(kGuard, 8, 12, 700, 14, 800));
    EXPECT_EQ(ComboList(*Possession().BuyWindow(), 9)->GetCurSel(), 2);
    EXPECT_EQ(TextOf(*Possession().BuyWindow(), 12), "14");
    EXPECT_EQ(TextOf(*Possession().SellWindow(), 6), "700");
    EXPECT_EQ(npc->TaxRate(), 12);
    EXPECT_EQ(npc->npcValues[2], 14);
    EXPECT_EQ(npc->previousTax[0], 5);
    EXPECT_EQ(npc->previousTax[1], 6);
    EXPECT_GE(npc->taxChangeTime, 40.0);
    // The same rates again change nothing; an NPC not listed selects the row after the last.
    npc->taxChangeTime = 0.0;
    Dispatch(0x2211, NpcRates(kGuard, 8, 12, 700, 14, 800));
    EXPECT_EQ(npc->taxChangeTime, 0.0);
    Dispatch(0x2211, NpcRates(kSeller, 99, 1, 1, 1, 1));
    EXPECT_EQ(ComboList(*Possession().BuyWindow(), 9)->GetCurSel(), 3);
    EXPECT_NE(Dispatch(0x2211, std::vector<uint8_t>(27)), 0);

    Dispatch(0x2212, kit::BodyOf(kit::LeBytes().U8(0).U8(0).U32(kGuard).U32(8)));
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2211);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{1, 0x02, 0x01, 0x05, 0x00, 8, 0, 0, 0}));
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70250/12"});
    Dispatch(0x2212, kit::BodyOf(kit::LeBytes().U8(11).U8(0).U32(kGuard).U32(8)));
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70255/6"});
    EXPECT_TRUE(Sent(0).empty());
    Dispatch(0x2228, {0});
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2227);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>{1});
    EXPECT_EQ(Lines(), std::vector<std::string>{"T70327/6"});
}

}  // namespace area_npc_test
