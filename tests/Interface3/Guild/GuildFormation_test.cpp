// The formation page (123) and the member list page (124) of guild window 18 on the generated game
// folder's layouts, with the formation answers written from their byte table: the grid of one and
// of two answers, the guild id a formation gives, the scroll bars, the chart's drawing (a recorder
// of the pictures drawn and their cut source rectangles), the requests and dialogs, and the lists.
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildMasterBox.h"
#include "Interface3/Guild/GuildMemberBox.h"
#include "Interface3/Guild/GuildWindowMgr2.h"
#include "Interface3/Guild/OtherRankMemberList_2.h"
#include "Interface3/Guild/RankManager_2.h"
#include "Interface3/Guild/RankMemberListMgr.h"
#include "Interface3/Guild/RankMemberList_2.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/base/ConsoleVariables.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/BugReportRecorder.h"
#include "support/EntityKit.h"
#include "support/GuildBodies.h"
#include "support/ProtocolDispatch.h"
#include "support/SoundFiles.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kFormationMe = 100;
using FormationCell = std::pair<int, int>;
using kit::FormationEntryBytes;

struct FormationPlaced {
    int row, column;
    uint32_t id;
    bool operator==(const FormationPlaced&) const = default;
};

class GuildFormation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(images.root));
        // The pictures of the chart: member box, master box, vertical line, horizontal line, stub.
        for (auto [id, w, h] : {std::tuple{0x7d0, 70u, 30u}, {0x7d2, 70u, 34u}, {0x7d3, 2u, 10u}, {0x7d4, 76u, 2u},
                                {0x7d5, 2u, 6u}})
            ASSERT_TRUE(images.Add(id, w, h));
        images.root.WriteFile("sound/interface/click.wav", kit::MakeWav(std::vector<int16_t>(400, 9), 1, 8000));
        sound.Start();
        kit::FixedFontFactory::Reset();
        fonts = std::make_unique<FontClass>(0, &kit::FixedFontFactory::Make);
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        Switch(16, true);
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        world.AddTemplate(0x30100);
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, kFormationMe).At(0, 0, 0).Insert(world.Scene()));
        local->name = "Me";
        g_pPlayerEntity = local;
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        if (manager) ui.RemoveWindow(manager.get());
        g_pPlayerEntity = nullptr;
        sound.Stop();
    }
    void OwnGuild(int32_t master) {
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
    // Window 18 as the window manager makes it, opened on its formation page (which asks at once).
    CRankManager_2& Open() {
        manager = std::make_unique<CGuildWindowMgr2>(&ui);
        ui.AddWindow(manager.get());
        manager->Activate();
        return *manager->GetFormationPage();
    }
    void Answer(const std::vector<uint8_t>& body, uint32_t opcode = 0x1C18) {
        ASSERT_EQ(body.size(), 483u);
        kit::DispatchBody(core, opcode, body);
    }
    static std::vector<FormationCell> Marked(const CRankManager_2& page) {
        std::vector<FormationCell> cells;
        for (int column = 0; column < 10; ++column)
            for (int row = 0; row < 11; ++row)
                if (page.IsMarked(row, column)) cells.emplace_back(row, column);
        std::sort(cells.begin(), cells.end());
        return cells;
    }
    // The walk of drawing and clicking: each marked cell with the id of the node it receives.
    static std::vector<FormationPlaced> Walk(CRankManager_2& page) {
        std::vector<FormationPlaced> out;
        CRankManager_2::CellCursors cursors;
        page.PrepareCursors(cursors, page.RowPosition());
        for (int row = page.RowPosition(); row < 11; ++row)
            for (int column = 0; column < 10; ++column)
                if (page.IsMarked(row, column)) {
                    const GuildListMember* node = page.NextNodeForCell(cursors, row, column);
                    out.push_back({row, column, node ? node->characterId : 0});
                }
        return out;
    }
    void Press(CUIBase& window, int x, int y) {
        cursor.MoveTo(x, y);
        window.OnLButtonDown();
        window.OnLButtonUp();
    }
    void Click(CUIBase& window, int control) {
        CUIControlBase* c = window.GetControl(control);
        ASSERT_NE(c, nullptr) << control;
        Press(window, c->GetX() + 2, c->GetY() + 2);
    }

    kit::UiImages images;
    kit::SoundRig sound{images.root};
    kit::BugReportRecorder reports;
    CVariableManagerClass vars;
    kit::TextQueue queue;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    std::unique_ptr<FontClass> fonts;
    CContentsManager contents;
    kit::ChatTexts texts{7557, 7558, 60000, 60010, 60015, 60016, 7580, 7581, 7582, 7583, 7584};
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

const FormationEntryBytes kFormationTop{.id = 500, .name = "Grand", .rank = 9, .level = 90};
const FormationEntryBytes kFormationSelf{.id = kFormationMe, .name = "Me", .rank = 4, .rankExtra = 2, .level = 40};

std::vector<FormationEntryBytes> FormationSubordinates(uint32_t first, int count) {
    std::vector<FormationEntryBytes> out;
    for (int i = 0; i < count; ++i)
        out.push_back({.id = first + uint32_t(i), .name = "Sub" + std::to_string(i + 1), .rank = 1, .level = 20});
    return out;
}

// The boxes' layouts must hold 3 and 4 controls; the page's generated layout gives the gaps.
TEST_F(GuildFormation, TheBoxesMustHoldTheirCounts) {
    EXPECT_TRUE(CGuildMasterBox().IsOpenable());
    EXPECT_TRUE(CGuildMemberBox().IsOpenable());
    for (const char* file : {"guildmaster.ui", "guilduser.ui"}) {
        const std::string path = std::string("bitmaps/interface4/ui/") + file;
        const std::string kept = images.root.ReadFile(path);
        kit::UiLayoutFile wrong;
        for (int i = 0; i < 5; ++i) wrong.controls.push_back(kit::LayoutControl(0, 0, 0, 10, 10));
        images.root.WriteFile(path, wrong.Bytes());
        EXPECT_FALSE(std::string(file) == "guildmaster.ui" ? CGuildMasterBox().IsOpenable() : CGuildMemberBox().IsOpenable())
            << file;
        images.root.WriteFile(path, kept);
    }
    CRankManager_2& page = Open();
    EXPECT_EQ(page.RowGap(), 16);      // vertical line 10 + stub 6
    EXPECT_EQ(page.ColumnGap(), 4);    // horizontal line 76 - vertical 2 - box 70
    EXPECT_EQ(page.RowPitch(), 46);
    EXPECT_EQ(page.ColumnPitch(), 74);
}

// One answer: the subject alone, with and without another master; three subordinates; more
// subordinates than the five columns left of the spine.
TEST_F(GuildFormation, OneAnswerOnTheGrid) {
    struct Case {
        const char* what;
        int32_t guildMaster;
        FormationEntryBytes master;
        int subordinates;
        std::vector<FormationCell> cells;
        std::vector<FormationPlaced> walk;
    };
    const Case cases[] = {
        {"alone, another master", 500, kFormationTop, 0, {{0, 4}, {1, 4}}, {{0, 4, 500}, {1, 4, kFormationMe}}},
        {"alone, no master given", 500, {}, 0, {{0, 4}}, {{0, 4, kFormationMe}}},
        {"master with three", int32_t(kFormationMe), kFormationSelf, 3, {{0, 4}, {1, 2}, {1, 3}, {1, 4}},
         {{0, 4, kFormationMe}, {1, 2, 201}, {1, 3, 202}, {1, 4, 203}}},
        {"seven below", int32_t(kFormationMe), kFormationSelf, 7, {{0, 4}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}},
         {{0, 4, kFormationMe}, {1, 0, 201}, {1, 1, 202}, {1, 2, 203}, {1, 3, 204}, {1, 4, 205}}},
    };
    for (const Case& c : cases) {
        OwnGuild(c.guildMaster);
        CRankManager_2& page = Open();
        EXPECT_TRUE(page.OwnChain().empty()) << c.what;
        Answer(kit::FormationBody(kFormationSelf, c.master, {}, FormationSubordinates(201, c.subordinates)));
        ASSERT_EQ(page.OwnChain().size(), size_t(1 + c.subordinates)) << c.what;
        EXPECT_EQ(page.OwnChain().front()->parentId, 0u);
        EXPECT_EQ(page.OwnChain().front()->childIds.size(), size_t(c.subordinates));
        EXPECT_EQ(Marked(page), c.cells) << c.what;
        EXPECT_EQ(Walk(page), c.walk) << c.what;
        ui.RemoveWindow(manager.get());
        manager.reset();
    }
}

// Two chains with the same top: the other chain's nodes of the own chain take no cell, its branch
// stands right of the spine. An answer about somebody else that holds the player is the own chain.
TEST_F(GuildFormation, TwoChainsSharingTheirTop) {
    OwnGuild(500);
    CRankManager_2& page = Open();
    Answer(kit::FormationBody(kFormationSelf, kFormationTop, {kFormationTop}, FormationSubordinates(201, 3)));
    const FormationEntryBytes other{.id = 300, .name = "Other", .rank = 3};
    Answer(kit::FormationBody(other, kFormationTop, {kFormationTop}, FormationSubordinates(301, 3)));
    ASSERT_EQ(page.OwnChain().size(), 5u);
    ASSERT_EQ(page.OtherChain().size(), 5u);
    EXPECT_EQ(Marked(page), (std::vector<FormationCell>{{0, 4}, {1, 4}, {1, 5}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}}));
    EXPECT_EQ(Walk(page), (std::vector<FormationPlaced>{{0, 4, 500}, {1, 4, kFormationMe}, {1, 5, 300}, {2, 2, 201}, {2, 3, 202},
                                               {2, 4, 203}, {2, 5, 301}, {2, 6, 302}, {2, 7, 303}}));
    EXPECT_EQ(page.FindNode(302)->parentId, 300u);
    EXPECT_EQ(page.FindNode(500)->childIds, std::vector<uint32_t>{kFormationMe});  // the own chain's top comes first

    // Asked about a subordinate, the answer holds the player as its superior: it is the own chain.
    const FormationEntryBytes sub{.id = 202, .name = "Sub2"};
    Answer(kit::FormationBody(sub, kFormationTop, {kFormationTop, kFormationSelf}, {}));
    ASSERT_EQ(page.OwnChain().size(), 3u);
    EXPECT_EQ(page.OwnChain().back()->characterId, 202u);
    EXPECT_EQ(page.OtherChain().size(), 5u);
    EXPECT_EQ(page.FindNode(201), nullptr);
}

// Without a guild the player learns it only from a formation that holds the player; a look-up by
// name gives no levels ("Lv:?") and keeps the master's; counts over 14 entries load nothing.
TEST_F(GuildFormation, TheGuildIdLevelsAndBadCounts) {
    CRankManager_2& page = Open();
    const FormationEntryBytes other{.id = 300, .name = "Other"};
    Answer(kit::FormationBody(other, kFormationTop, {kFormationTop}, {}));
    EXPECT_EQ(local->GetGuildId(), 0u);  // somebody else's guild
    EXPECT_EQ(page.OtherChain().size(), 2u);
    Answer(kit::FormationBody(kFormationSelf, kFormationTop, {kFormationTop}, {}));
    EXPECT_EQ(local->GetGuildId(), 500u);
    EXPECT_EQ(guild.guildId, 500);
    local->SetGuildId(0);
    Answer(kit::FormationBody(kFormationSelf, {}, {}, FormationSubordinates(201, 2)));
    EXPECT_EQ(local->GetGuildId(), kFormationMe);
    local->SetGuildId(0);
    Answer(kit::FormationBody(kFormationSelf, {}, {}, {}));
    EXPECT_EQ(local->GetGuildId(), 0u);
    EXPECT_EQ(guild.guildId, 0);

    OwnGuild(500);
    Answer(kit::FormationBody(kFormationSelf, kFormationTop, {kFormationTop}, {}));
    EXPECT_EQ(page.Master().listValue1, 90);
    EXPECT_EQ(CRankManager_2::NameLine(*page.OwnChain().back()), "Me (Lv:40)");
    EXPECT_EQ(CRankManager_2::RankLine(*page.OwnChain().back()), "Rank:4 (2)");
    Answer(kit::FormationBody(kFormationSelf, {.id = 500, .name = "Grand", .level = 12}, {kFormationTop}, {}), 0x1C19);
    EXPECT_EQ(page.OwnChain().back()->listValue1, 0);
    EXPECT_EQ(page.Master().listValue1, 90);
    EXPECT_EQ(CRankManager_2::NameLine(*page.OwnChain().back()), "Me (Lv:?)");
    GuildListMember old = *page.OwnChain().back();
    old.listValue1 = 116;
    EXPECT_EQ(CRankManager_2::NameLine(old), "Me (Lv:?)");
    Switch(16, false);
    EXPECT_EQ(CRankManager_2::NameLine(old), "Me");
    Switch(16, true);

    const size_t before = reports.Reports().size();
    Answer(kit::FormationBody(other, {}, FormationSubordinates(400, 5), FormationSubordinates(410, 9), 5, 10));  // 15 entries
    EXPECT_EQ(page.OtherChain().size(), 2u);
    EXPECT_EQ(page.OwnChain().size(), 2u);
    EXPECT_EQ(reports.Reports().size(), before + 1);
    Answer(kit::FormationBody(other, {}, FormationSubordinates(400, 5), FormationSubordinates(410, 9)));  // 14: loads
    EXPECT_EQ(page.OtherChain().size(), 15u);
}

// More rows than the area holds: the row bar stands at the lowest rows, the column bar centres the
// spine; a column step moves a box by one pitch; the recorder sees the connectors cut at the area's
// edges and no box that would cross them.
TEST_F(GuildFormation, ScrollingAndTheCutChart) {
    OwnGuild(500);
    CRankManager_2& page = Open();
    std::vector<FormationEntryBytes> chain{kFormationTop};
    for (uint32_t i = 0; i < 9; ++i) chain.push_back({.id = 510 + i, .name = "Chain"});
    Answer(kit::FormationBody(kFormationSelf, kFormationTop, chain, FormationSubordinates(201, 1)));
    EXPECT_EQ(Marked(page).size(), 11u);  // one a row; the subordinate's row 11 is dropped
    auto* rows = dynamic_cast<CUIControlScrollBar*>(page.GetControl(CRankManager_2::kRowBar));
    auto* columns = dynamic_cast<CUIControlScrollBar*>(page.GetControl(CRankManager_2::kColumnBar));
    ASSERT_NE(rows, nullptr);
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(rows->GetPage(), 7);                  // 326 / 46
    EXPECT_EQ(page.RowPosition(), 4);               // 11 - 7: the lowest rows
    EXPECT_EQ(page.ColumnPosition(), 2);            // 5 columns in view: column 4 in the middle
    int x2, y2, x3, y3;
    page.CellPlace(5, 4, x2, y2);
    columns->SetPos(3);
    page.CellPlace(5, 4, x3, y3);
    EXPECT_EQ(x2 - x3, 74);
    EXPECT_EQ(y2, y3);

    Answer(kit::FormationBody(kFormationSelf, kFormationTop, {kFormationTop}, FormationSubordinates(201, 3)));
    const FormationEntryBytes other{.id = 300, .name = "Other"};
    Answer(kit::FormationBody(other, kFormationTop, {kFormationTop}, FormationSubordinates(301, 3)));
    ASSERT_EQ(page.RowPosition(), 0);
    const CUIControlBase* area = page.GetControl(CRankManager_2::kChartArea);
    const int ax = area->GetX(), ay = area->GetY(), aw = area->GetWidth();
    gfx::Texture* box = InterfaceImageTexture(0x7d0);
    gfx::Texture* lineH = InterfaceImageTexture(0x7d4);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(lineH, nullptr);
    auto drawn = [&](gfx::Texture* texture) {
        std::vector<NuvorSpriteRecord> out;
        for (const NuvorSpriteRecord& r : queue.Sprites().Queued(2))
            if (r.texture == texture) out.push_back(r);
        return out;
    };
    const int rowTwo = ay + 2 * 46 + 4;  // below the master's row, taller by 4
    // Columns 2..6 in view; column 7 starts at the right edge: its box is not drawn, its bar is cut.
    queue.Clear();
    page.DrawChart();
    std::vector<int> boxes;
    for (const NuvorSpriteRecord& r : drawn(box))
        if (int(r.y) == rowTwo) boxes.push_back(int(r.x) - ax);
    EXPECT_EQ(boxes, (std::vector<int>{0, 74, 148, 222, 296}));
    std::vector<std::pair<int, int>> bars;  // (screen x - ax, visible width) of the horizontal lines
    for (const NuvorSpriteRecord& r : drawn(lineH)) bars.emplace_back(int(r.x) - ax, r.source.right - r.source.left);
    EXPECT_NE(std::find(bars.begin(), bars.end(), std::pair{330, 40}), bars.end());  // column 7, cut at the right
    EXPECT_NE(std::find(bars.begin(), bars.end(), std::pair{256, 76}), bars.end());  // column 6, whole
    for (const auto& [x, w] : bars) EXPECT_LE(x + w, aw);

    // One column right: column 2's box leaves the area, its bar is cut at the left edge.
    columns->SetPos(3);
    queue.Clear();
    page.DrawChart();
    boxes.clear();
    for (const NuvorSpriteRecord& r : drawn(box))
        if (int(r.y) == rowTwo) boxes.push_back(int(r.x) - ax);
    EXPECT_EQ(boxes, (std::vector<int>{0, 74, 148, 222, 296}));  // columns 3..7
    bool cutLeft = false;
    for (const NuvorSpriteRecord& r : drawn(lineH))
        if (int(r.x) == ax && r.source.left == 40 && r.source.right == 76) cutLeft = true;
    EXPECT_TRUE(cutLeft);
}

// Activation asks for the own formation and empties the chart; refresh waits for its answer; a box's
// button asks for that member, a press beside it selects; expel and the name look-up ask first.
TEST_F(GuildFormation, RequestsSelectionAndDialogs) {
    OwnGuild(500);
    CRankManager_2& page = Open();
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1C18);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{100, 0, 0, 0}));
    EXPECT_EQ(Marked(page), std::vector<FormationCell>{});

    Click(page, CRankManager_2::kRefresh);
    Click(page, CRankManager_2::kRefresh);
    EXPECT_EQ(Sent(1).size(), 1u);
    EXPECT_EQ(manager->formationRequestPending, 1);
    std::vector<uint8_t> refused(483, 0);
    refused[0] = 56;
    kit::DispatchBody(core, 0x1C18, refused);
    EXPECT_EQ(manager->formationRequestPending, 0);
    Click(page, CRankManager_2::kRefresh);
    EXPECT_EQ(Sent(1).size(), 1u);
    Lines();

    Answer(kit::FormationBody(kFormationSelf, kFormationTop, {kFormationTop}, FormationSubordinates(201, 3)));
    // Row 2 (201, 202, 203 in columns 2, 3, 4); the member box's button sits at (57, 8).
    int x, y;
    page.CellPlace(2, 3, x, y);
    Press(page, x + 60, y + 12);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1C18);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{202, 0, 0, 0}));
    EXPECT_EQ(page.SelectedId(), 0u);
    Press(page, x + 10, y + 10);  // beside the button: my subordinate
    EXPECT_EQ(page.SelectedId(), 202u);
    page.CellPlace(0, 4, x, y);
    Press(page, x + 10, y + 10);  // the top is not mine to select
    EXPECT_EQ(page.SelectedId(), 202u);
    EXPECT_TRUE(Sent(0).empty());

    Click(page, CRankManager_2::kExpel);
    ASSERT_NE(page.ExpelDialog(), nullptr);
    ASSERT_FALSE(page.ExpelDialog()->lines.empty());
    EXPECT_EQ(page.ExpelDialog()->lines[0].text, "Sub2T7557");
    page.ExpelDialog()->result = 2;
    manager->Update(0.1f);
    EXPECT_EQ(page.ExpelDialog(), nullptr);
    EXPECT_TRUE(Sent(0).empty());
    Click(page, CRankManager_2::kExpel);
    page.ExpelDialog()->result = 1;
    manager->Update(0.1f);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1C07);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{202, 0, 0, 0}));
    Click(page, CRankManager_2::kLayOutAgain);  // a rebuild clears the selection
    EXPECT_EQ(page.SelectedId(), 0u);
    Click(page, CRankManager_2::kExpel);
    EXPECT_EQ(page.ExpelDialog(), nullptr);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T60010"});

    // The guild master selects any box below row 0, not only a direct subordinate.
    OwnGuild(int32_t(kFormationMe));
    const FormationEntryBytes second{.id = 201, .name = "Sub1"};
    Answer(kit::FormationBody(second, kFormationSelf, {kFormationSelf}, FormationSubordinates(211, 2)));
    EXPECT_EQ(Walk(page), (std::vector<FormationPlaced>{{0, 4, kFormationMe}, {1, 4, 201}, {2, 3, 211}, {2, 4, 212}}));
    page.CellPlace(2, 3, x, y);
    Press(page, x + 10, y + 10);
    EXPECT_EQ(page.SelectedId(), 211u);

    // The name look-up: a refused name posts 60000; a good one goes out in 21 zero-filled bytes.
    Click(page, CRankManager_2::kFindByName);
    ASSERT_NE(page.NameDialog(), nullptr);
    page.NameDialog()->SetEditText("12345");
    page.NameDialog()->result = 1;
    manager->Update(0.1f);
    EXPECT_EQ(page.NameDialog(), nullptr);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T60000"});
    EXPECT_TRUE(Sent(0).empty());
    Click(page, CRankManager_2::kFindByName);
    page.NameDialog()->SetEditText("annie");
    page.NameDialog()->result = 1;
    manager->Update(0.1f);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1C19);
    std::vector<uint8_t> annie(21, 0);
    std::copy_n("annie", 5, annie.begin());
    EXPECT_EQ(frames[0].body, annie);
}

// The member lists: box 20 hides and shows offline members at once; a member's list has box 20 and
// button 19 off; without switch 16 no paged request; grade buttons send or refuse by the grades.
TEST_F(GuildFormation, TheMemberLists) {
    OwnGuild(int32_t(kFormationMe));
    Open();
    manager->ShowPage(CGuildWindowMgr2::kMemberListPage);
    CRankMemberListMgr& lists = *manager->GetMemberListPage();
    CRankMemberList_2& members = *lists.GuildList();
    auto frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].opcode, 0x1C17);  // the master's paged list
    EXPECT_TRUE(frames[1].body.empty());
    kit::DispatchBody(core, 0x1C26,
                      kit::RankMemberListBody(3, 2, {kit::RankMemberBytes(0x30100, kFormationMe, "Me", 40, 7, 5, true),
                                                     kit::RankMemberBytes(0x30100, 300, "Ann", 33, 6, 3, true),
                                                     kit::RankMemberBytes(0x30100, 301, "Bob", 20, 2, 1, false)}));
    auto* list = dynamic_cast<CUIControlListBox*>(members.GetControl(CRankListWindow::kList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->GetItem(1)->text, "Ann");
    EXPECT_EQ(list->GetItem(1)->extra[1], "33");
    EXPECT_EQ(list->GetItem(1)->extra[3], "T7582");
    EXPECT_EQ(list->GetItem(2)->colour, CRankListWindow::kOfflineColour);
    EXPECT_EQ(local->guildLevel, 5);
    EXPECT_EQ(members.ListTotal(), 3);
    EXPECT_EQ(members.ListCount(), 2);
    Click(members, CRankListWindow::kShowOffline);
    EXPECT_EQ(list->GetCount(), 2);
    Click(members, CRankListWindow::kShowOffline);
    EXPECT_EQ(list->GetCount(), 3);

    // Grades: Ann (3) is below me (5); with my grade lowered to 3 she is not.
    list->SetCurSel(1);
    ASSERT_NE(members.SelectedMember(), nullptr);
    Click(members, CRankListWindow::kGradeUp);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1C09);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x2C, 0x01, 0, 0}));
    Click(members, CRankListWindow::kGradeDown);
    EXPECT_EQ(Sent(1)[0].opcode, 0x1C0A);
    local->guildLevel = 3;
    Click(members, CRankListWindow::kGradeUp);
    Click(members, CRankListWindow::kGradeDown);
    EXPECT_TRUE(Sent(0).empty());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T60015", "T60016"}));
    kit::DispatchBody(core, 0x1C09, {0, 0x2C, 0x01, 0, 0, 1, 0});
    EXPECT_EQ(list->GetItem(1)->extra[3], "T7584");
    // A paged answer empties the model at its first page: the row reaches nothing that is gone.
    guild.ClearRankMembers();
    EXPECT_EQ(members.SelectedMember(), nullptr);

    // The master's other list, and back.
    Click(members, CRankListWindow::kOtherList);
    EXPECT_EQ(lists.CurrentList(), lists.OtherList());
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1C1D);

    // A member (guild 500): box 20 and button 19 off, the plain list asked.
    OwnGuild(500);
    lists.ShowList(CRankMemberList_2::kWindowId);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1C26);
    EXPECT_FALSE(members.GetControl(CRankListWindow::kShowOffline)->IsEnabled());
    EXPECT_FALSE(dynamic_cast<CUIControlCheckBox*>(members.GetControl(CRankListWindow::kShowOffline))->GetCheck());
    EXPECT_FALSE(members.GetControl(CRankListWindow::kOtherList)->IsEnabled());
    lists.ShowList(COtherRankMemberList_2::kWindowId);  // not the master: nothing opens, nothing asked
    EXPECT_FALSE(lists.OtherList()->IsActive());
    EXPECT_TRUE(Sent(0).empty());

    // Without switch 16 even the master's list and refresh use 0x1C26.
    Switch(16, false);
    OwnGuild(int32_t(kFormationMe));
    CRankMemberListMgr plain(manager.get());
    plain.ShowList(CRankMemberList_2::kWindowId);
    Click(*plain.GuildList(), CRankListWindow::kRefresh);
    frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    for (const auto& f : frames) EXPECT_EQ(f.opcode, 0x1C26);
    EXPECT_FALSE(plain.GuildList()->GetControl(CRankListWindow::kExpel)->IsEnabled());
    EXPECT_FALSE(plain.GuildList()->GetControl(CRankListWindow::kOtherList)->IsEnabled());
}

}  // namespace
