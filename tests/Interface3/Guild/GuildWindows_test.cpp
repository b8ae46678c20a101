// The guild window managers and the pages of window 18 on the generated game folder's layouts: page
// routing, the expel question, the guild information record, the name, notice and disband requests,
// the two authority tabs, the help pages and the rank sign.
#include "EntityObject/PlayerEntity.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildHelp_2.h"
#include "Interface3/Guild/GuildManager_2.h"
#include "Interface3/Guild/GuildMemberAuthorityTab_2.h"
#include "Interface3/Guild/GuildWindowMgr2.h"
#include "Interface3/Guild/GuildWindowMgr3.h"
#include "Interface3/Guild/RankManager_2.h"
#include "Interface3/Guild/RankSign.h"
#include "Interface3/Guild/UIGuildHelp.h"
#include "Interface3/Guild/UIGuildSkill.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/base/ConsoleVariables.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/EngineReports.h"
#include "support/EntityKit.h"
#include "support/GuildBodies.h"
#include "support/ProtocolDispatch.h"
#include "support/SoundFiles.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kOwnId = 100;

class GuildWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        root.WriteFile("sound/interface/click.wav", kit::MakeWav(std::vector<int16_t>(400, 9), 1, 8000));
        sound.Start();
        kit::FixedFontFactory::Reset();
        fonts = std::make_unique<FontClass>(0, &kit::FixedFontFactory::Make);
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        world.AddTemplate(0x30100);
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, kOwnId).At(0, 0, 0).Insert(world.Scene()));
        local->name = "Me";
        g_pPlayerEntity = local;
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        if (manager) ui.RemoveWindow(manager.get());
        g_pPlayerEntity = nullptr;
        sound.Stop();
    }
    // The player is in guild 100 ("Ours"); as its master unless another master id is given.
    void OwnGuild(int32_t master = int32_t(kOwnId)) {
        local->SetGuildId(uint32_t(master));
        guild.guildId = master;
        guild.SetGuildName("Ours");
    }
    void Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_1_0_0_0, -1); }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        return kit::TakeSentFrames(core, server, count, count ? kit::kSentFramesWaitMs : 150);
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const auto& l : chat.lines) out.push_back(l.text);
        chat.lines.clear();
        return out;
    }
    // A press and release on a control, as the mouse gives them.
    bool Click(CUIBase& window, CUIControlBase* control, CGuildWindowMgr2* through = nullptr) {
        if (!control) return false;
        cursor.MoveTo(control->GetX() + 2, control->GetY() + 2);
        CUIBase& target = through ? static_cast<CUIBase&>(*through) : window;
        target.OnLButtonDown();
        return target.OnLButtonUp();
    }
    static void TypeInto(CUIControlBase* control, const std::string& text) {
        auto* edit = dynamic_cast<CUIControlEditBox*>(control);
        ASSERT_NE(edit, nullptr);
        edit->SetText(text.c_str());
    }
    // Window 18 made as the window manager makes it, its guild manager page shown.
    CGuildManager_2& OpenGuildPage() {
        manager = std::make_unique<CGuildWindowMgr2>(&ui);
        ui.AddWindow(manager.get());
        manager->Activate();
        Sent(1);  // the formation page, shown first, asks for the own formation
        manager->ShowPage(CGuildWindowMgr2::kGuildManagerPage);
        return *manager->GetGuildManagerPage();
    }
    int Checks(const CUIBase& tab, int first) {
        int bits = 0;
        for (int k = 0; k < 5; ++k)
            if (auto* box = dynamic_cast<CUIControlCheckBox*>(tab.GetControl(first + k)); box && box->GetCheck()) bits |= 1 << k;
        return bits;
    }

    kit::TempDataRoot root;
    kit::SoundRig sound{root};
    kit::EngineReportRecorder reports;
    CVariableManagerClass vars;
    kit::TextQueue queue;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    std::unique_ptr<FontClass> fonts;
    CContentsManager contents;
    kit::ChatTexts texts{106, 1015, 7557, 7641, 7634, 7509, 7559, 7508, 7562, 1000002, 1000007, 1000008, 5000037,
                         5000038, 5000017, 5000019, 5000020, 5000021, 5000043, 5000044, 5000045, 5000046, 5000047,
                         5000048, 9102, 9103, 70000, 70038};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    CUIMsgBoxMgr boxes;
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    kit::GameServerDouble server;
    GuildDataManager guild;
    CPlayer* local = nullptr;
    std::unique_ptr<CGuildWindowMgr2> manager;
};

// The generated layouts give every window its count; one control more or less leaves it unopenable.
TEST_F(GuildWindows, EachLayoutMustHoldItsCount) {
    {
        CGuildManager_2 page(nullptr);
        EXPECT_TRUE(page.IsOpenable());
        ASSERT_NE(page.GetInfoTab(), nullptr);
        for (CUIBase* tab : {static_cast<CUIBase*>(page.GetInfoTab()), static_cast<CUIBase*>(page.GetAllianceTab()),
                             static_cast<CUIBase*>(page.GetGradeTab()), static_cast<CUIBase*>(page.GetMemberTab())})
            EXPECT_TRUE(tab->IsOpenable()) << tab->GetId();
        EXPECT_TRUE(CGuildInfoMsgBox_2(224, &page).IsOpenable());
        EXPECT_TRUE(CGuildHelp_2(nullptr).IsOpenable());
        EXPECT_TRUE(CGuildWindowMgr2(&ui).IsOpenable());
    }
    struct Case {
        const char* file;
        int count;
    };
    const Case cases[] = {{"guild_mgr_z.ui", 1},         {"guild_guild_z.ui", 9},        {"guild_guild_tab1_z.ui", 8},
                          {"guild_guild_tab2_z.ui", 5},  {"guild_guild_tab3_z.ui", 16},  {"guild_guild_tab4_z.ui", 9},
                          {"guild_messege.ui", 2},       {"guild_help_z.ui", 8}};
    for (const Case& c : cases) {
        const std::string path = std::string("bitmaps/interface4/ui/") + c.file;
        const std::string kept = root.ReadFile(path);
        kit::UiLayoutFile wrong;
        for (int i = 0; i < c.count; ++i) wrong.controls.push_back(kit::LayoutControl(0, 0, 0, 10, 10));
        root.WriteFile(path, wrong.Bytes());
        CGuildManager_2 page(nullptr);
        const bool openable = std::string(c.file) == "guild_mgr_z.ui"      ? CGuildWindowMgr2(&ui).IsOpenable()
                              : std::string(c.file) == "guild_guild_z.ui"   ? page.IsOpenable()
                              : std::string(c.file) == "guild_messege.ui"   ? CGuildInfoMsgBox_2(224, &page).IsOpenable()
                              : std::string(c.file) == "guild_help_z.ui"    ? CGuildHelp_2(nullptr).IsOpenable()
                              : std::string(c.file) == "guild_guild_tab1_z.ui" ? page.GetInfoTab()->IsOpenable()
                              : std::string(c.file) == "guild_guild_tab2_z.ui" ? page.GetAllianceTab()->IsOpenable()
                              : std::string(c.file) == "guild_guild_tab3_z.ui" ? page.GetGradeTab()->IsOpenable()
                                                                               : page.GetMemberTab()->IsOpenable();
        EXPECT_FALSE(openable) << c.file;
        if (std::string(c.file) == "guild_guild_z.ui") EXPECT_EQ(page.GetInfoTab(), nullptr);  // no tabs without the page
        root.WriteFile(path, kept);
    }
}

// Switch 97 chooses the one manager; with window 287 the 0x1Cxx answers only update the model.
TEST_F(GuildWindows, SwitchNinetySevenChoosesTheManager) {
    Switch(97, false);
    {
        CUIMgr all;
        EXPECT_NE(dynamic_cast<CGuildWindowMgr2*>(all.FindWindowById(18)), nullptr);
        EXPECT_EQ(all.FindWindowById(287), nullptr);
    }
    Switch(97, true);
    CUIMgr all;
    EXPECT_EQ(all.FindWindowById(18), nullptr);
    ASSERT_NE(dynamic_cast<CGuildWindowMgr3*>(all.FindWindowById(287)), nullptr);
    kit::GuildInfoRecordBytes record{.masterId = 100, .name = "Ours", .master = "Me", .members = 3};
    kit::DispatchBody(core, 0x1C03, record.Bytes());
    EXPECT_EQ(guild.guildName, "Ours");
    kit::DispatchBody(core, 0x1C0D, kit::MemberAuthorityBody(0, 300, 0x1F));  // no window takes it
}

// Manager 287: without a guild the help page and text 1015 until an activation finds a guild; the
// skill page needs switch 102.
TEST_F(GuildWindows, WindowTwoEightySevenShowsHelpWithoutAGuild) {
    Switch(102, false);
    CGuildWindowMgr3 window(&ui);
    ui.AddWindow(&window);
    EXPECT_TRUE(window.IsOpenable());
    EXPECT_EQ(window.GetCurrentPage()->GetId(), 288);
    window.Activate();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T1015"}));
    EXPECT_EQ(window.HasGuildFlag(), 0);
    EXPECT_EQ(window.GetCurrentPage()->GetId(), 295);
    window.ShowPage(291);
    EXPECT_EQ(window.GetCurrentPage()->GetId(), 295);
    OwnGuild();
    window.ShowPage(288);
    EXPECT_EQ(window.GetCurrentPage()->GetId(), 295);  // until the next activation
    window.Activate();
    EXPECT_TRUE(Lines().empty());
    window.ShowPage(291);
    EXPECT_EQ(window.GetCurrentPage()->GetId(), 291);
    window.ShowPage(294);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T106"}));
    EXPECT_EQ(window.GetCurrentPage()->GetId(), 291);
    Switch(102, true);
    window.ShowPage(294);
    EXPECT_EQ(window.GetCurrentPage()->GetId(), 294);
    window.ShowPage(999);
    EXPECT_EQ(window.GetCurrentPage(), nullptr);
    EXPECT_FALSE(window.OnLButtonUp());
    // Moving the manager moves every page.
    window.MoveTo(200, 150);
    EXPECT_EQ(window.GetHelpPage()->GetX(), 200);
    EXPECT_EQ(window.GetSkillPage()->GetY(), 150);
    ui.RemoveWindow(&window);
}

// While the expel question waits the page gets no update and no wheel; OK sends the member's id,
// Cancel nothing; asking about member 0 only closes the question.
TEST_F(GuildWindows, TheExpelQuestionHoldsThePage) {
    OwnGuild();
    CGuildManager_2& page = OpenGuildPage();
    page.SwitchTab(227);
    CGuildMemberAuthorityTab_2& tab = *page.GetMemberTab();
    auto* edit = dynamic_cast<CUIControlEditBox*>(tab.GetControl(1));
    ASSERT_NE(edit, nullptr);
    Sent(1);
    manager->AskExpelMember(300, "Ann");
    ASSERT_NE(manager->GetExpelDialog(), nullptr);
    EXPECT_EQ(manager->GetExpelMemberId(), 300);
    TypeInto(edit, "Annie");
    edit->GetInput()->m_enterPressed = true;
    manager->Update(0.1f);  // no answer yet: the tab does not see the Enter
    EXPECT_TRUE(Sent(0).empty());
    manager->GetExpelDialog()->result = 2;
    manager->Update(0.1f);
    EXPECT_EQ(manager->GetExpelDialog(), nullptr);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);  // Cancel sends nothing; the page's update then looks the name up
    EXPECT_EQ(frames[0].opcode, 0x1C0D);

    manager->AskExpelMember(300, "Ann");
    manager->GetExpelDialog()->result = 1;
    manager->Update(0.1f);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1C07);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x2C, 0x01, 0, 0}));
    EXPECT_EQ(manager->GetExpelMemberId(), 0);

    // The wheel does not reach the help page's list while the question waits.
    manager->ShowPage(CGuildWindowMgr2::kHelpPage);
    auto* list = dynamic_cast<CUIControlListBox*>(manager->GetHelpPage()->GetControl(CGuildHelp_2::kList));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 60; ++i) list->AddString("more");  // more rows than the list shows
    list->SetScrollPos(0);
    cursor.MoveTo(list->GetX() + 5, list->GetY() + 5);
    manager->AskExpelMember(301, "Bob");
    manager->OnMouseWheel(-3);
    EXPECT_EQ(list->GetScrollPos(), 0);
    manager->AskExpelMember(0, "");
    EXPECT_EQ(manager->GetExpelDialog(), nullptr);
    EXPECT_EQ(manager->GetExpelMemberId(), 0);
    manager->OnMouseWheel(-3);
    EXPECT_GT(list->GetScrollPos(), 0);
    EXPECT_TRUE(Sent(0).empty());
}

// The 168-byte information record: the own guild's and the ally's fields at their offsets, texts
// read to their field widths; a failure stores nothing.
TEST_F(GuildWindows, TheInformationRecordFillsTheModel) {
    OwnGuild();
    OpenGuildPage();
    const std::string name18(18, 'N'), master21(21, 'M'), notice101(101, 'x'), ally18(18, 'A');
    kit::GuildInfoRecordBytes own{.kind = 0, .masterId = 0x01020304, .name = name18, .master = master21,
                                  .members = 0x0A0B0C0D, .notice = notice101, .allyName = ally18};
    ASSERT_EQ(own.Bytes().size(), 168u);
    kit::DispatchBody(core, 0x1C03, own.Bytes());
    EXPECT_EQ(guild.guildId, 0x01020304);
    EXPECT_EQ(guild.guildName, name18);
    EXPECT_EQ(guild.masterName, master21);
    EXPECT_EQ(guild.memberCount, 0x0A0B0C0D);
    EXPECT_EQ(guild.guildMessage, notice101);
    EXPECT_EQ(guild.allyGuildName, ally18);

    kit::GuildInfoRecordBytes ally{.kind = 1, .masterId = 77, .name = "Friends", .master = "Fay", .members = 9,
                                   .notice = "Hi %s", .allyName = "ignored"};
    kit::DispatchBody(core, 0x1C03, ally.Bytes());
    EXPECT_EQ(guild.allyGuildId, 77);
    EXPECT_EQ(guild.allyGuildName, "Friends");
    EXPECT_EQ(guild.allyMasterName, "Fay");
    EXPECT_EQ(guild.allyMemberCount, 9);
    EXPECT_EQ(guild.allyGuildMessage, "Hi %s");
    EXPECT_EQ(guild.guildName, name18);

    kit::GuildInfoRecordBytes failed = own;
    failed.result = 4;
    failed.name = "Other";
    kit::DispatchBody(core, 0x1C03, failed.Bytes());
    EXPECT_EQ(guild.guildName, name18);
    kit::GuildInfoRecordBytes unknown = own;
    unknown.kind = 2;
    unknown.name = "Other";
    kit::DispatchBody(core, 0x1C03, unknown.Bytes());
    EXPECT_EQ(guild.guildName, name18);
}

// The information tab asks on activation (with a guild), the alliance tab only with an ally.
TEST_F(GuildWindows, TheInformationTabsAskOnActivation) {
    OpenGuildPage();  // no guild
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T7641"}));
    EXPECT_TRUE(Sent(0).empty());
    OwnGuild();
    manager->ShowPage(CGuildWindowMgr2::kGuildManagerPage);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1C03);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>{0});
    CGuildManager_2& page = *manager->GetGuildManagerPage();
    // Control 0 without an alliance keeps the information tab.
    Click(page, page.GetInfoTab()->GetControl(0), manager.get());
    EXPECT_EQ(page.GetUpperTab()->GetId(), 224);
    EXPECT_EQ(sound.Played(), (std::vector<std::string>{"click.wav"}));
    guild.allyGuildName = "Friends";
    Click(page, page.GetInfoTab()->GetControl(0), manager.get());
    EXPECT_EQ(page.GetUpperTab()->GetId(), 225);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>{1});
}

// The name chain: a checked name goes out in 21 bytes on 0x1C08 (0x1C1C with switch 16); a refused
// one posts its check text and sends nothing.
TEST_F(GuildWindows, TheNameChainChecksAndSendsTheName) {
    CGuildManager_2& page = OpenGuildPage();
    Sent(0);
    struct Case {
        std::string name;
        bool switch16;
        uint16_t opcode;  // 0: refused
        const char* line;
    };
    const Case cases[] = {
        {"Kavel", false, 0x1C08, nullptr},
        {"Kavel", true, 0x1C1C, nullptr},
        {std::string(20, 'k'), false, 0x1C08, nullptr},
        {"ab", false, 0, "T1000002"},
        {std::string(21, 'k'), false, 0, "T1000002"},
        {"two words", false, 0, "T1000007"},
    };
    for (const Case& c : cases) {
        Switch(16, c.switch16);
        Lines();
        page.OpenNameDialog();
        ASSERT_NE(page.GetNameDialog(), nullptr);
        page.GetNameDialog()->SetEditText(c.name);
        page.GetNameDialog()->result = 1;
        page.Update(0.1f);
        EXPECT_EQ(page.GetNameDialog(), nullptr);
        if (!c.opcode) {
            EXPECT_EQ(page.GetNameConfirm(), nullptr) << c.name;
            EXPECT_EQ(Lines(), (std::vector<std::string>{c.line})) << c.name;
            EXPECT_TRUE(Sent(0).empty()) << c.name;
            continue;
        }
        ASSERT_NE(page.GetNameConfirm(), nullptr) << c.name;
        EXPECT_TRUE(Sent(0).empty());
        page.GetNameConfirm()->result = 1;
        page.Update(0.1f);
        EXPECT_EQ(page.GetNameConfirm(), nullptr);
        auto frames = Sent(1);
        ASSERT_EQ(frames.size(), 1u) << c.name;
        EXPECT_EQ(frames[0].opcode, c.opcode);
        std::vector<uint8_t> block(21, 0);
        std::copy(c.name.begin(), c.name.end(), block.begin());
        EXPECT_EQ(frames[0].body, block);
    }
    // Cancel in the confirmation sends nothing.
    page.OpenNameDialog();
    page.GetNameDialog()->SetEditText("Kavel");
    page.GetNameDialog()->result = 1;
    page.Update(0.1f);
    page.GetNameConfirm()->result = 2;
    page.Update(0.1f);
    EXPECT_EQ(page.GetNameConfirm(), nullptr);
    EXPECT_TRUE(Sent(0).empty());
}

// The notice box sends 101 bytes: a long notice cut at 100 bytes on a character boundary, a "%s"
// as typed; disband goes out only from the master's confirmation.
TEST_F(GuildWindows, TheNoticeBoxAndTheDisbandQuestion) {
    OwnGuild();
    CGuildManager_2& page = OpenGuildPage();
    Sent(1);
    Click(page, page.GetInfoTab()->GetControl(6), manager.get());
    ASSERT_NE(page.GetNoticeBox(), nullptr);
    EXPECT_EQ(page.GetNoticeBox()->GetId(), 224);
    // 99 bytes, then a two-byte character that would end past byte 100, then more.
    const std::string notice = std::string(99, 'a') + "\x82\xA0" + std::string(19, 'b');
    ASSERT_EQ(notice.size(), 120u);
    page.GetNoticeBox()->SetText(notice.c_str());
    ASSERT_TRUE(Click(page, page.GetNoticeBox()->GetControl(0), manager.get()));
    EXPECT_EQ(page.GetNoticeBox(), nullptr);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1C0B);
    std::vector<uint8_t> block(101, 0);
    std::fill(block.begin(), block.begin() + 99, 'a');
    EXPECT_EQ(frames[0].body, block);

    guild.allyGuildName = "Friends";
    page.SwitchTab(225);
    Sent(1);
    page.OpenNoticeBox();
    EXPECT_EQ(page.GetNoticeBox()->GetId(), 225);
    page.GetNoticeBox()->SetText("%s%n %d");
    Click(page, page.GetNoticeBox()->GetControl(0), manager.get());
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1C0C);
    block.assign(101, 0);
    const std::string typed = "%s%n %d";
    std::copy(typed.begin(), typed.end(), block.begin());
    EXPECT_EQ(frames[0].body, block);
    // While the box is open the page's own controls get no click.
    page.OpenNoticeBox();
    Click(page, page.GetControl(CGuildManager_2::kHelpTab), manager.get());
    EXPECT_EQ(manager->GetCurrentPage(), &page);
    Click(page, page.GetNoticeBox()->GetControl(1), manager.get());
    EXPECT_EQ(page.GetNoticeBox(), nullptr);

    // Disband: the master's confirmation sends 0x1C02; a member's button opens nothing.
    Click(page, page.GetControl(CGuildManager_2::kDisband), manager.get());
    ASSERT_NE(page.GetDisbandConfirm(), nullptr);
    page.GetDisbandConfirm()->result = 1;
    page.Update(0.1f);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1C02);
    EXPECT_TRUE(frames[0].body.empty());
    OwnGuild(555);
    Click(page, page.GetControl(CGuildManager_2::kDisband), manager.get());
    EXPECT_EQ(page.GetDisbandConfirm(), nullptr);
    // Leave, as a member: the kind-32 question with switch 16, kind 15 without.
    Switch(16, true);
    Click(page, page.GetControl(CGuildManager_2::kLeave), manager.get());
    EXPECT_NE(boxes.FindBoxByKind(GuildDataManager::kBoxLeave2), nullptr);
    Switch(16, false);
    Click(page, page.GetControl(CGuildManager_2::kLeave), manager.get());
    EXPECT_NE(boxes.FindBoxByKind(GuildDataManager::kBoxLeave), nullptr);
}

// The grade tab: grade buttons show their authorities; only the master edits and sends the rate.
TEST_F(GuildWindows, TheGradeTabShowsGradesAndEditsTheRate) {
    OwnGuild();
    guild.gradeSetting = 4;
    CGuildManager_2& page = OpenGuildPage();
    Sent(1);
    CGuildGradeAuthorityTab_2& tab = *page.GetGradeTab();
    EXPECT_EQ(Checks(tab, 5), 0x04);  // grade 1 from the start
    const std::pair<int, int> grades[] = {{0, 0x1F}, {1, 0x1C}, {2, 0x0C}, {3, 0x04}, {4, 0x04}};
    for (const auto& [button, bits] : grades) {
        Click(page, tab.GetControl(button), manager.get());
        EXPECT_EQ(Checks(tab, 5), bits) << button;
    }
    EXPECT_FALSE(tab.GetControl(5)->IsEnabled());
    EXPECT_EQ(tab.GetEditedRate(), 4);
    for (int i = 0; i < 3; ++i) Click(page, tab.GetControl(CGuildGradeAuthorityTab_2::kPlus), manager.get());
    EXPECT_EQ(tab.GetEditedRate(), 5);
    const size_t sounds = sound.Played().size();
    for (int i = 0; i < 7; ++i) Click(page, tab.GetControl(CGuildGradeAuthorityTab_2::kMinus), manager.get());
    EXPECT_EQ(tab.GetEditedRate(), 0);
    EXPECT_EQ(sound.Played().size(), sounds);  // minus plays nothing
    Click(page, tab.GetControl(CGuildGradeAuthorityTab_2::kPlus), manager.get());
    Click(page, tab.GetControl(CGuildGradeAuthorityTab_2::kApply), manager.get());
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1C1F);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>{1});
    // A member changes nothing and sends nothing.
    OwnGuild(555);
    for (int c : {int(CGuildGradeAuthorityTab_2::kPlus), int(CGuildGradeAuthorityTab_2::kApply)})
        Click(page, tab.GetControl(c), manager.get());
    EXPECT_EQ(tab.GetEditedRate(), 1);
    EXPECT_TRUE(Sent(0).empty());
}

// The member authority tab: Enter looks up like button 3; the answer checks the boxes; apply sends
// the checked bits; a refused name sends nothing; back on tab 226 the member is gone.
TEST_F(GuildWindows, TheMemberAuthorityTabLooksUpAndApplies) {
    OwnGuild();
    CGuildManager_2& page = OpenGuildPage();
    Sent(1);
    CGuildGradeAuthorityTab_2& grades = *page.GetGradeTab();
    Click(page, grades.GetControl(CGuildGradeAuthorityTab_2::kMemberTab), manager.get());
    ASSERT_EQ(page.GetLowerTab()->GetId(), 227);
    CGuildMemberAuthorityTab_2& tab = *page.GetMemberTab();
    CUIControlBase* name = tab.GetControl(CGuildMemberAuthorityTab_2::kNameEdit);
    TypeInto(name, "Annie");
    Click(page, tab.GetControl(CGuildMemberAuthorityTab_2::kLookUp), manager.get());
    auto byButton = Sent(1);
    TypeInto(name, "Annie");
    dynamic_cast<CUIControlEditBox*>(name)->GetInput()->m_enterPressed = true;
    manager->Update(0.1f);
    auto byEnter = Sent(1);
    ASSERT_EQ(byButton.size(), 1u);
    ASSERT_EQ(byEnter.size(), 1u);
    EXPECT_EQ(byButton[0].opcode, 0x1C0D);
    EXPECT_EQ(byEnter[0].opcode, 0x1C0D);
    const std::vector<uint8_t> annie = {'A', 'n', 'n', 'i', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(byButton[0].body, annie);
    EXPECT_EQ(byEnter[0].body, annie);
    // Apply before an answer sends nothing.
    Click(page, tab.GetControl(CGuildMemberAuthorityTab_2::kApply), manager.get());
    EXPECT_TRUE(Sent(0).empty());

    kit::DispatchBody(core, 0x1C0D, kit::MemberAuthorityBody(0, 300, 0x15));
    EXPECT_EQ(tab.GetMemberId().characterId, 300u);
    EXPECT_EQ(tab.GetMemberId().kindWord, 300u);
    EXPECT_EQ(tab.GetMemberName(), "Annie");
    EXPECT_EQ(Checks(tab, 4), 0x15);
    Click(page, tab.GetControl(5), manager.get());  // box 5 (0x02) checked by hand
    Click(page, tab.GetControl(CGuildMemberAuthorityTab_2::kApply), manager.get());
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1C0E);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x2C, 0x01, 0, 0, 0x17}));

    // A refused answer empties the tab and the requested name.
    kit::DispatchBody(core, 0x1C0D, kit::MemberAuthorityBody(15, 300, 0x1F));
    EXPECT_TRUE(tab.GetMemberId().IsNull());
    EXPECT_TRUE(tab.GetRequestedName().empty());
    EXPECT_EQ(Checks(tab, 4), 0);
    // A name the check refuses: text 1000008 and nothing sent.
    Lines();
    for (const char* refused : {"", "ab", "123456", "Ann Lee"}) {
        TypeInto(name, refused);
        Click(page, tab.GetControl(CGuildMemberAuthorityTab_2::kLookUp), manager.get());
    }
    EXPECT_EQ(Lines(), std::vector<std::string>(4, "T1000008"));
    EXPECT_TRUE(Sent(0).empty());
    // Tab 226 clears the member and the boxes.
    TypeInto(name, "Annie");
    tab.LookUpMember("Annie");
    Sent(1);
    kit::DispatchBody(core, 0x1C0D, kit::MemberAuthorityBody(0, 301, 0x1F));
    Click(page, tab.GetControl(CGuildMemberAuthorityTab_2::kGradeTab), manager.get());
    EXPECT_EQ(page.GetLowerTab()->GetId(), 226);
    EXPECT_TRUE(tab.GetMemberId().IsNull());
    EXPECT_EQ(Checks(tab, 4), 0);
    EXPECT_EQ(tab.GetRequestedName(), "Annie");
}

// The help page's rows from the text tables, its page buttons; the rank sign's five entries.
TEST_F(GuildWindows, HelpRowsAndTheRankSign) {
    EXPECT_EQ(CGuildHelp_2::RowText(70006).rfind("T5000037", 0), 0u);
    EXPECT_EQ(CGuildHelp_2::RowText(70010), "T5000037");
    EXPECT_EQ(CGuildHelp_2::RowText(70032), "T5000019T5000020T5000021");
    EXPECT_EQ(CGuildHelp_2::RowText(70029), "T5000017T5000019");
    EXPECT_EQ(CGuildHelp_2::RowText(70000), "T70000");
    OpenGuildPage();
    manager->ShowPage(CGuildWindowMgr2::kHelpPage);
    CGuildHelp_2& help = *manager->GetHelpPage();
    auto* list = dynamic_cast<CUIControlListBox*>(help.GetControl(CGuildHelp_2::kList));
    ASSERT_NE(list, nullptr);
    EXPECT_GE(list->GetCount(), 39);
    EXPECT_FALSE(help.GetControl(CGuildHelp_2::kGuildManagerTab)->IsEnabled());  // no guild
    Click(help, help.GetControl(CGuildHelp_2::kGuildManagerTab), manager.get());
    EXPECT_EQ(manager->GetCurrentPage(), &help);
    OwnGuild();
    manager->ShowPage(CGuildWindowMgr2::kHelpPage);
    EXPECT_TRUE(help.GetControl(CGuildHelp_2::kGuildManagerTab)->IsEnabled());
    Click(help, help.GetControl(CGuildHelp_2::kGuildManagerTab), manager.get());
    EXPECT_EQ(manager->GetCurrentPage()->GetId(), 125);
    manager->ShowPage(77);
    EXPECT_EQ(manager->GetCurrentPage(), nullptr);
    EXPECT_FALSE(manager->OnLButtonUp());

    CRankSign sign(&ui);
    auto* entries = dynamic_cast<CUIControlListBox*>(sign.GetControl(CRankSign::kList));
    ASSERT_NE(entries, nullptr);
    // The entries are laid as the sheet opens (the list wraps by the font), once however often.
    ui.AddWindow(&sign);
    ui.OpenWindow(80, 0);
    ui.OpenWindow(80, 0);
    std::vector<std::string> rows;
    for (int i = 0; i < entries->GetCount(); ++i) rows.push_back(entries->GetItemText(i));
    EXPECT_EQ(rows, (std::vector<std::string>{"T5000045T5000046", "T5000047T5000048", "T9102", "T9103",
                                              "T5000043T5000044"}));
    Click(sign, sign.GetControl(CRankSign::kConfirm));
    EXPECT_FALSE(ui.IsWindowOpen(80));
    ui.RemoveWindow(&sign);
}

}  // namespace
