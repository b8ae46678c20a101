// The guild-war NPC window (196) on the generated game folder's layouts: each page's list request,
// the four confirmations (each acting on its own guild), and the rows the pages build from
// hand-written 0x1C20-0x1C22 answers.
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlItemListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/UIGuildWarNpcMgr.h"
#include "Interface3/Guild/UIGuildWarNpcPages.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "app/state/ContentsManager.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/EntityKit.h"
#include "support/GuildBodies.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace guild_war_npc_test {

constexpr uint32_t kMe = 100;

class GuildWarNpc : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        Switch(50, true);
        Switch(90, true);
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        world.AddTemplate(0x30100);
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, kMe).At(0, 0, 0).Insert(world.Scene()));
        g_pPlayerEntity = local;
        local->SetGuildId(kMe);
        guild.guildId = kMe;
        guild.SetGuildName("Ours");
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        war = new CUIGuildWarNpcMgr(&ui);
        ui.AddWindow(war);
    }
    void TearDown() override { g_pPlayerEntity = nullptr; }
    void Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_1_0_0_0, -1); }
    int Dispatch(uint32_t opcode, const std::vector<uint8_t>& body) { return kit::DispatchBody(core, opcode, body); }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        return kit::TakeSentFrames(core, server, count, count ? kit::kSentFramesWaitMs : 150);
    }
    size_t Lines() {
        const size_t n = chat.lines.size();
        chat.lines.clear();
        return n;
    }
    GuildRecord& Record(int32_t id, const std::string& name, int32_t members = 1) {
        GuildRecord* r = guild.GetOrCreateGuild(id);
        r->name = name;
        r->masterName = name + "M";
        r->memberCount = members;
        r->openToChallenge = true;
        r->openToAlliance = true;
        return *r;
    }
    static std::vector<std::vector<std::string>> Rows(const CUIGuildWarNpcPage* page) {
        std::vector<std::vector<std::string>> out;
        CUIControlItemListBox* list = page->List();
        for (int i = 0; list && i < list->GetRowCount(); ++i) {
            std::vector<std::string> cells;
            for (int c = 0; c < list->GetItem(i)->GetCellCount(); ++c) cells.push_back(list->GetItem(i)->GetCell(c)->text);
            out.push_back(cells);
        }
        return out;
    }
    static uint32_t FirstColour(const CUIGuildWarNpcPage* page, int row) { return page->List()->GetItem(row)->GetCell(0)->colour; }
    void Release(CUIBase& page, int control) {
        CUIControlBase* c = page.GetControl(control);
        ASSERT_NE(c, nullptr);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        war->OnLButtonDown();
        war->OnLButtonUp();
    }
    void Answer(CUIChildDlg* dialog, int result) {
        ASSERT_NE(dialog, nullptr);
        dialog->result = result;
        war->Update(0.01f);
    }

    kit::TempDataRoot root;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    CContentsManager contents;
    kit::ChatTexts texts{60065, 60066, 4009, 7522, 12009, 12010, 12028, 12045, 12046, 12047, 12048, 12049, 12050, 12035};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    kit::GameServerDouble server;
    GuildDataManager guild;
    CPlayer* local = nullptr;
    CUIGuildWarNpcMgr* war = nullptr;
};

TEST_F(GuildWarNpc, LayoutsHoldTheirCountsAndTheWindowTakesTheFirstPagesRect) {
    for (CUIBase* page : std::initializer_list<CUIBase*>{war->GuildsInfoPage(), war->RejectPage(), war->ApplicationPage(),
                                                        war->SituationPage(), war->AllianceSituationPage()})
        EXPECT_TRUE(page->IsOpenable()) << page->GetId();
    EXPECT_EQ(war->SituationPage()->GetControlCount(), 19u);
    EXPECT_EQ(war->CurrentPage(), war->GuildsInfoPage());
    EXPECT_EQ(war->GetWidth(), war->GuildsInfoPage()->GetWidth());
}

// Each page asks for its list when shown; the guild list only for the master (else result 102);
// showing the current page again sends nothing.
TEST_F(GuildWarNpc, PagesSendTheirListRequestsWhenShown) {
    war->Activate();
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1C20);
    EXPECT_TRUE(f[0].body.empty());
    struct Case {
        int page;
        uint16_t opcode;
        uint8_t byte;
    } cases[] = {{199, 0x1C21, 0}, {198, 0x1C21, 1}, {200, 0x1C22, 0}, {201, 0x1C22, 1}};
    for (const Case& c : cases) {
        war->ShowPage(c.page);
        f = Sent(1);
        ASSERT_EQ(f.size(), 1u) << c.page;
        EXPECT_EQ(f[0].opcode, c.opcode);
        EXPECT_EQ(f[0].body, std::vector<uint8_t>{c.byte});
        war->ShowPage(c.page);
        EXPECT_TRUE(Sent(0).empty()) << c.page;
    }
    // A member who is not the master: the guild list is refused with 102, the war lists still go.
    guild.ShowGuildResult(102);
    const size_t refusal = Lines();
    ASSERT_GT(refusal, 0u);
    local->SetGuildId(kMe + 1);
    guild.guildId = kMe + 1;
    war->ShowPage(197);
    EXPECT_EQ(Lines(), refusal);
    EXPECT_TRUE(Sent(0).empty());
    war->ShowPage(199);
    EXPECT_EQ(Sent(1).size(), 1u);
    // Without a guild every page refuses with 102 and the reject page keeps its rows.
    Record(5, "Five");
    war->OnWarList(kit::WarListBody(0, {{.guild = {.id = 5}}}).data(), 1, false);
    guild.SetGuildName("");
    war->ShowPage(198);
    war->ShowPage(199);
    EXPECT_EQ(Lines(), 2 * refusal);
    EXPECT_TRUE(Sent(0).empty());
    EXPECT_EQ(Rows(war->RejectPage()).size(), 1u);
}

// Two dialogs open together: clicks reach only the first in dialog order, and each acts on the guild
// it was opened for. The challenge percent is read as atof reads it; closing drops every dialog unrun.
TEST_F(GuildWarNpc, DialogsKeepTheirOwnGuildAndOnlyTheFirstTakesClicks) {
    Record(7, "Seven");
    Record(8, "Eight");
    war->OpenAllianceDialog(7);
    war->OpenChallengeDialog(8);
    ASSERT_NE(war->AllianceDialog(), nullptr);
    ASSERT_NE(war->ChallengeDialog(), nullptr);
    EXPECT_EQ(war->AllianceDialog()->lines.front().text, "T4009 [Seven] T7522");
    ASSERT_EQ(war->ChallengeDialog()->lines.size(), 2u);
    EXPECT_EQ(war->ChallengeDialog()->lines[1].text, "T12046 1 T12047 100 T12048");

    // A click on the challenge's OK goes to the alliance dialog alone; its own OK answers it.
    for (CUIChildDlg* dialog : {war->ChallengeDialog(), war->AllianceDialog()}) {
        CUIControlBase* ok = dialog->GetControl(0);
        cursor.MoveTo(ok->GetX() + 2, ok->GetY() + 2);
        war->OnLButtonDown();
        war->OnLButtonUp();
    }
    EXPECT_EQ(war->AllianceDialog()->result, 1);
    EXPECT_EQ(war->ChallengeDialog()->result, 0);
    war->Update(0.01f);
    EXPECT_EQ(war->AllianceDialog(), nullptr);
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1C0F);
    EXPECT_EQ(f[0].body.size(), 4u);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().I32(7)));

    // The challenge goes to its own guild (8) with the typed percent; 101 and text are refused.
    for (const char* typed : {"101", "abc"}) {
        war->ChallengeDialog()->SetEditText(typed);
        Answer(war->ChallengeDialog(), 1);
        EXPECT_TRUE(Sent(0).empty()) << typed;
        war->OpenChallengeDialog(8);
    }
    war->ChallengeDialog()->SetEditText("100");
    Answer(war->ChallengeDialog(), 1);
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1C12);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().I32(8).Zeros(8).U8(100)));

    // Closing the window deletes the open dialogs without their actions.
    war->OpenAllianceDialog(7);
    war->OpenWarEndDialog(8);
    war->AllianceDialog()->result = 1;
    war->Deactivate();
    EXPECT_EQ(war->AllianceDialog(), nullptr);
    EXPECT_EQ(war->WarEndDialog(), nullptr);
    war->Update(0.01f);
    EXPECT_TRUE(Sent(0).empty());
    // A guild the model does not know opens nothing.
    war->OpenAllianceDialog(99);
    EXPECT_EQ(war->AllianceDialog(), nullptr);
}

// The situation page's row buttons open the war-end dialog for their row's guild; with switch 50
// off they change nothing, so an open dialog keeps acting on its own guild.
TEST_F(GuildWarNpc, SituationRowButtonsNeedSwitch50) {
    Record(7, "Seven");
    Record(8, "Eight");
    war->ShowPage(200);
    Sent(1);
    const auto body = kit::WarSituationBody(0, {{.guild = {.id = 7}}, {.guild = {.id = 8}}});
    war->OnWarSituation(body.data(), 2, false);
    Release(*war->SituationPage(), 8);  // the second row
    ASSERT_NE(war->WarEndDialog(), nullptr);
    Answer(war->WarEndDialog(), 1);
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1C23);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().I32(8)));

    Release(*war->SituationPage(), 12);  // past the last row
    EXPECT_EQ(war->WarEndDialog(), nullptr);
    Switch(50, false);
    war->OpenAllianceDialog(7);
    Release(*war->AllianceDialog(), 1);  // Cancel
    war->Update(0.01f);
    war->OpenAllianceDialog(7);
    war->OpenWarEndDialog(8);
    EXPECT_EQ(war->WarEndDialog(), nullptr);
    Answer(war->AllianceDialog(), 1);
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().I32(7)));
}

// Rows from hand-written answers: the reject page's day and time cells, the application page's money,
// entries without a record skipped, the hostile-through-ally colour and the guild list's order.
TEST_F(GuildWarNpc, PagesBuildTheirRowsFromTheAnswers) {
    const kit::GuildListEntryBytes foe{.id = 21, .name = "Foe", .members = 3, .master = "FoeM", .level = 1, .ally = 20,
                                       .allyName = "Friend", .allyMembers = 2};
    struct Case {
        int32_t seconds;
        std::string day, time;
    } cases[] = {{0, "2 ( 1 )", "00:00:00"}, {86399, "2 ( 1 )", "23:59:59"}, {86400, "2 ( 2 )", "24:00:00"},
                 {360000, "2 ( 5 )", "100:00:00"}};
    for (const Case& c : cases) {
        ASSERT_EQ(Dispatch(0x1C21, kit::WarListBody(0, {{.guild = foe, .listNumber = 4, .warState = 1, .warListByte = 2,
                                                         .seconds = c.seconds}})), 0);
        const auto rows = Rows(war->RejectPage());
        ASSERT_EQ(rows.size(), 1u) << c.seconds;
        EXPECT_EQ(rows[0], (std::vector<std::string>{"Foe (3)", "FoeM (" + GuildDataManager::GetGuildLevelText(1) + ")",
                                                      "Friend (2)", "4", c.day, GuildDataManager::GetWarStateText(1),
                                                      c.time}));
    }
    // Member count 3 shows 30,000; of ten entries two name unknown guilds: eight rows.
    std::vector<kit::WarListEntry> ten;
    for (int i = 0; i < 10; ++i) ten.push_back({.guild = {.id = i < 8 ? 21 : 900 + i, .members = 3}});
    war->OnWarList(kit::WarListBody(1, ten).data(), 10, true);
    const auto applications = Rows(war->ApplicationPage());
    ASSERT_EQ(applications.size(), 8u);
    EXPECT_EQ(applications[0][4], "30,000");
    // A declared count above what the body holds reads no further than the body.
    auto full = kit::WarListBody(1, ten, 200);
    EXPECT_EQ(Dispatch(0x1C21, std::vector<uint8_t>(full.begin(), full.begin() + 3 + 77 * 2)), 0);
    EXPECT_EQ(Rows(war->ApplicationPage()).size(), 2u);

    // The situation: my ally (20) is at war with 21, so 21's row is orange; another guild's is not.
    Record(kMe, "Ours").allyGuildId = 20;
    Record(20, "Friend").AddHostile(21);
    Record(30, "Other");
    war->OnWarSituation(kit::WarSituationBody(0, {{.guild = {.id = 21}, .value1 = 5, .value2 = 6, .situationByte = 1,
                                                  .seconds = 86400}, {.guild = {.id = 30}}}).data(), 2, false);
    const auto wars = Rows(war->SituationPage());
    ASSERT_EQ(wars.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(wars[0].begin() + 3, wars[0].end()),
              (std::vector<std::string>{"1 ( 2 )", "5", "6", GuildDataManager::GetWarStateText(3)}));
    EXPECT_EQ(FirstColour(war->SituationPage(), 0), 0xFFFF8000u);
    EXPECT_NE(FirstColour(war->SituationPage(), 1), 0xFFFF8000u);
    war->OnWarSituation(kit::WarSituationBody(1, {{.guild = {.id = 20}, .value1 = 9, .value2 = 10}}).data(), 1, true);
    const auto allied = Rows(war->AllianceSituationPage());
    ASSERT_EQ(allied.size(), 1u);
    EXPECT_EQ(allied[0][0], "Friend (1)");
    EXPECT_EQ(std::vector<std::string>(allied[0].begin() + 3, allied[0].end()), (std::vector<std::string>{"9", "10"}));

    // The guild list: listed guilds by id, mine yellow, a closed door (60066) red.
    const std::vector<kit::GuildListEntryBytes> listed = {
        {.id = 60, .name = "Late", .openToChallenge = 1},
        {.id = int32_t(kMe), .name = "Ours", .openToChallenge = 1, .openToAlliance = 1},
        {.id = 30, .name = "Early", .listNumber = 2}};
    ASSERT_EQ(Dispatch(0x1C20, kit::GuildListBody(1, 1, listed)), 0);
    const auto guilds = Rows(war->GuildsInfoPage());
    ASSERT_EQ(guilds.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(guilds[0].begin() + 3, guilds[0].end()),
              (std::vector<std::string>{"2", "0", "T60066", "T60066"}));
    EXPECT_EQ(guilds[1][0], "Late (0)");
    EXPECT_EQ(guilds[2][0], "Ours (0)");
    EXPECT_EQ(FirstColour(war->GuildsInfoPage(), 2), 0xFFFFFF00u);
    EXPECT_NE(FirstColour(war->GuildsInfoPage(), 0), 0xFFFFFF00u);
    const CUIListBoxItem2* early = war->GuildsInfoPage()->List()->GetItem(0);
    EXPECT_EQ(early->GetCell(5)->colour, 0xFFFF0000u);
    EXPECT_EQ(war->GuildsInfoPage()->List()->GetItem(1)->GetCell(5)->text, "T60065");
}

// The window is built at start-up, before the login names the service (every switch off then); shown
// later under a service with switch 90, a row clicked and Challenge open the share's dialog for that
// row's guild. Shown with switch 90 off, Challenge does nothing.
TEST_F(GuildWarNpc, ChallengeFollowsSwitch90WhenShownNotWhenBuilt) {
    Switch(90, false);
    CUIGuildWarNpcMgr early(&ui);
    CUIGuildWarNpcMgr* const built = war;
    war = &early;
    for (const bool on : {true, false}) {
        Switch(90, on);
        war->Deactivate();
        war->Activate();
        ASSERT_EQ(Dispatch(0x1C20, kit::GuildListBody(1, 1, {{.id = 30, .name = "Early", .openToChallenge = 1},
                                                             {.id = 60, .name = "Late", .openToChallenge = 1}})), 0);
        war->RefreshGuildsInfo();
        CUIControlItemListBox* list = war->GuildsInfoPage()->List();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetRowCount(), 2);
        // Down the list's left part until a row takes the click: the first row.
        for (int y = list->GetY(); y < list->GetY() + list->GetHeight() && list->GetCurSel() < 0; y += 4) {
            cursor.MoveTo(list->GetX() + 20, y);
            war->OnLButtonDown();
            war->OnLButtonUp();
        }
        EXPECT_EQ(list->GetCurSel(), 0);
        Release(*war->GuildsInfoPage(), CUIGuildWarNpc_GuildsInfoPage::kChallenge);
        EXPECT_EQ(war->ChallengeDialog() != nullptr, on) << on;
    }
    war = built;
}

// The reject page's box 9 counts the model's seconds down while it is shown; nothing feeds them, so
// on the road it reads 00:00:00. Box 2 holds the own member count as money.
TEST_F(GuildWarNpc, RejectPageCountsDownItsTime) {
    Record(kMe, "Ours", 3);
    war->ShowPage(199);
    guild.rejectPageSeconds = 3661.5f;
    war->Update(0.5f);
    war->Show();
    auto text = [&](int control) { return dynamic_cast<CUIControlTextBox*>(war->RejectPage()->GetControl(control))->GetText(); };
    EXPECT_EQ(text(9), "01:01:01");
    EXPECT_EQ(text(2), "30,000");
    war->Update(5000.0f);
    war->Show();
    EXPECT_EQ(text(9), "00:00:00");
    EXPECT_EQ(guild.rejectPageSeconds, 0.0f);
}

}  // namespace guild_war_npc_test
