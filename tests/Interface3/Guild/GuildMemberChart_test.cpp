// The member tab (288) of guild window 287 on the generated game folder's layouts, with member
// entries written from their 49-byte table: the chart maths, the ranks and captions, the chart view
// (a recorder of the pictures drawn), the lists and their sort, the requests against bodies written
// by hand, the chart boxes and menu, the chart link view (320) and the place search (297).
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildWindowMgr3.h"
#include "Interface3/Guild/UIGuildMember.h"
#include "Interface3/Guild/UIGuildMemberMgr.h"
#include "Interface3/Guild/UIGuildMemberSearch.h"
#include "Interface3/Guild/UINewGuildChartBoxes.h"
#include "Interface3/Guild/UINewGuildViewUserLink.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/base/ConsoleVariables.h"
#include "support/BugReportRecorder.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GuildBodies.h"
#include "support/LeBytes.h"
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

// The local player's character id. OwnGuild(kChartMe) uses the same number as the guild id, and
// that equality is what makes the local player the guild master; OwnGuild(500) makes him an
// ordinary member.
constexpr uint32_t kChartMe = 100;
using ChartMgr = CUIGuildMemberMgr;

std::vector<uint8_t> ChartBody(const kit::LeBytes& b) { return std::vector<uint8_t>(b.Str().begin(), b.Str().end()); }

// Runs the real guild window group against a server double. Tests set up the guild with OwnGuild
// and AddMember, build the window with Open, then act through cursor position and button calls.
// Results are read from three places: frames the server double received (Sent), chat lines (Lines)
// and pictures queued for drawing (queue).
class GuildMemberChart : public ::testing::Test {
protected:
    // The layouts and pictures must be on disk before Open, because the windows load them when
    // they are built. The connection to the server double comes last, once the protocol handlers
    // are registered in core.
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(images.root));
        // Dots of ranks 1..10 and the marker, detail boxes of ranks 1..10, the empty box, the marker.
        for (int id = 0xe20; id <= 0xe36; ++id) ASSERT_TRUE(images.Add(id, id < 0xe2b ? 4u : 86u, id < 0xe2b ? 7u : 35u));
        for (int id = 2458; id < 2468; ++id) ASSERT_TRUE(images.Add(id, 80, 30));
        images.root.WriteFile("sound/interface/click.wav", kit::MakeWav(std::vector<int16_t>(400, 9), 1, 8000));
        sound.Start();
        kit::FixedFontFactory::Reset();
        fonts = std::make_unique<FontClass>(0, &kit::FixedFontFactory::Make);
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        // Registers the message handlers in core, so that a body passed to kit::DispatchBody finds
        // its handler, as the 0x2112 answers in the last test do.
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        // The same template id that AddMember writes into each member entry.
        world.AddTemplate(0x30100);
        // The entity belongs to the world's scene; local and g_pPlayerEntity are only borrowed
        // pointers to it.
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, kChartMe).At(0, 0, 0).Insert(world.Scene()));
        local->name = "Me";
        g_pPlayerEntity = local;
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    // The ui holds a raw pointer to the group, so the window is taken out before the fixture's
    // members are destroyed. The global player pointer is cleared because the entity goes away
    // with the world. A test that never called Open has no group, hence the check.
    void TearDown() override {
        if (group) ui.RemoveWindow(group.get());
        g_pPlayerEntity = nullptr;
        sound.Stop();
    }
    // Sets the guild id on both the player and the guild data, since the code under test can look
    // at either. The guild id doubles as the master's character id.
    void OwnGuild(int32_t master) {
        local->SetGuildId(uint32_t(master));
        guild.guildId = master;
        guild.SetGuildName("Ours");
    }
    // A member entry parsed from its wire bytes; chart place (level, slot), online or not.
    void AddMember(uint32_t id, const std::string& name, int level = 0, int slot = 0, bool online = true, uint8_t rights = 4) {
        // The entry goes through GuildMemberInfo::Parse rather than being filled field by field,
        // so the wire layout is exercised too. Whether the member is online is set afterwards, on
        // the parsed entry. Level 0 with slot 0, the defaults, means a member without a place in
        // the chart.
        const std::string bytes = kit::MemberInfoBytes(0x30100, id, name, 1, rights, uint8_t(level), int16_t(slot));
        GuildMemberInfo info = GuildMemberInfo::Parse(reinterpret_cast<const uint8_t*>(bytes.data()));
        info.online = online;
        guild.AddMemberInfo(info);
    }
    // Call this once per test: a second call would destroy the first group while the ui still
    // points to it. Members added before it are on the chart at once; members added later need
    // RefreshChart. The returned manager is owned by the group.
    ChartMgr& Open() {
        group = std::make_unique<CGuildWindowMgr3>(&ui);
        ui.AddWindow(group.get());
        group->Activate();
        group->RefreshMembers();
        return *group->GetMemberPage();
    }
    // With a count of 0 it waits 150 ms and returns whatever arrived. Tests use that both to drain
    // earlier frames, so that later counts are exact, and to prove that nothing was sent.
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        return kit::TakeSentFrames(core, server, count, count ? kit::kSentFramesWaitMs : 150);
    }
    // Reading also clears, so each call returns just the lines written since the previous one.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const auto& l : chat.lines) out.push_back(l.text);
        chat.lines.clear();
        return out;
    }
    // Moves the cursor first, because the button handlers take no coordinates and work from the
    // cursor. The offset of 2 lands just inside the control's corner. A failed assertion here
    // leaves this helper only; the calling test goes on.
    void Click(CUIBase& window, const CUIControlBase* c, int dx = 2, int dy = 2) {
        ASSERT_NE(c, nullptr);
        cursor.MoveTo(c->GetX() + dx, c->GetY() + dy);
        window.OnLButtonDown();
        window.OnLButtonUp();
    }
    void ClickAt(CUIBase& window, int x, int y) {
        cursor.MoveTo(x, y);
        window.OnLButtonDown();
        window.OnLButtonUp();
    }
    static std::string Text(const CUIBase& window, int index) {
        auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index));
        return box ? box->GetText() : "<none>";
    }
    // Puts the text straight into the edit box, replacing what was there; no key input is
    // simulated.
    static void Type(const CUIBase& window, int index, const std::string& text) {
        auto* edit = dynamic_cast<CUIControlEditBox*>(window.GetControl(index));
        ASSERT_NE(edit, nullptr);
        edit->SetText(text.c_str());
    }
    // The member must have been added before, since the pointer is dereferenced unchecked. Tests
    // read slotValue through it, where the chart refresh stores the computed rank.
    const GuildMemberInfo& Member(uint32_t id) { return *guild.FindMemberInfo(id); }

    kit::UiImages images;
    // Built from images.root, so images has to be declared before it.
    kit::SoundRig sound{images.root};
    kit::BugReportRecorder reports;
    CVariableManagerClass vars;
    kit::TextQueue queue;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    std::unique_ptr<FontClass> fonts;
    CContentsManager contents;
    // Each listed id yields the text "T" followed by the id, so expectations such as "T7713" name
    // the message and do not depend on its wording.
    kit::ChatTexts texts{17, 2407, 3021, 3048, 3049, 3050, 3051, 3052, 7509, 7559, 7634, 7645, 7713, 7714, 7737, 7738,
                         7739, 7743, 60021, 61021, 1905208, 1905216, 1905217};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    CUIMsgBoxMgr boxes;
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    kit::GameServerDouble server;
    GuildDataManager guild;
    CPlayer* local = nullptr;
    // Declared last and therefore destroyed first, while the ui, the guild data and the world it
    // works with still exist.
    std::unique_ptr<CGuildWindowMgr3> group;
};

TEST(GuildChartMaths, PlacesNodesRowsAndLinkLines) {
    struct Index {
        int level, position0, node;
    };
    // A level holds 2^(level-1) nodes and its first node is 2^(level-1) - 1, so level 4 with
    // position0 2 is 7 + 2 = 9, and level 10 with 511 is 511 + 511 = 1022. A position outside the
    // level's width, or a level outside 1 to 10, gives -2.
    for (const Index& c : {Index{1, 0, 0}, {10, 511, 1022}, {2, 2, -2}, {3, -1, -2}, {4, 2, 9}, {11, 0, -2}, {0, 0, -2}})
        EXPECT_EQ(ChartMgr::GetNodeIndex(c.level, c.position0), c.node) << c.level << "," << c.position0;
    int level = 0, position0 = 0;
    ASSERT_TRUE(ChartMgr::GetNodePlace(1022, level, position0));
    EXPECT_EQ(std::pair(level, position0), std::pair(10, 511));
    // The tree has 1023 nodes, so 1022 is the last valid index and 1023 is one past the end.
    EXPECT_FALSE(ChartMgr::GetNodePlace(1023, level, position0));
    EXPECT_FALSE(ChartMgr::GetNodePlace(-1, level, position0));
    // Rows follow the tree depth first, left side before right. Node 2, the root's right child,
    // comes after the root and the 511 nodes of the left half, which gives row 512.
    for (auto [node, row] : {std::pair{0, 0}, {1, 1}, {3, 2}, {2, 512}, {1022, 1022}}) EXPECT_EQ(ChartMgr::GetNodeRow(node), row) << node;
    for (auto [node, line] : {std::pair{0, 0}, {1, 0}, {3, 1}, {511, 78}, {1022, 152}, {9, 3}}) EXPECT_EQ(ChartMgr::LinkLineOfNode(node), line) << node;
    int left = 0, right = 0;
    // The children of node n are 2n+1 and 2n+2, so 510 on level 9 has 1021 and 1022. Node 511 is
    // on level 10, the lowest, and both results are -1.
    ChartMgr::GetChildNodes(510, left, right);
    EXPECT_EQ(std::pair(left, right), std::pair(1021, 1022));
    ChartMgr::GetChildNodes(511, left, right);
    EXPECT_EQ(std::pair(left, right), std::pair(-1, -1));
}

// The layouts hold their exact counts; one control less leaves the window unopenable.
TEST_F(GuildMemberChart, LayoutsMustHoldTheirCounts) {
    OwnGuild(int32_t(kChartMe));
    ChartMgr& mgr = Open();
    EXPECT_TRUE(mgr.GetMemberPage()->IsOpenable());
    EXPECT_TRUE(mgr.GetMasterPage()->IsOpenable());
    EXPECT_TRUE(mgr.GetMemberMenu()->IsOpenable());
    EXPECT_TRUE(mgr.GetNodeBox(0)->IsOpenable());
    // Node 0 uses the master's box layout and the other nodes the member's box layout, so both
    // kinds are checked.
    EXPECT_TRUE(mgr.GetNodeBox(1022)->IsOpenable());
    EXPECT_TRUE(CUINewGuildViewUserLink(&ui).IsOpenable());
    for (auto [file, count] : {std::pair{"guild_1_1.ui", 69}, {"guild_1_2.ui", 84}, {"07_guild_user_tip.ui", 5},
                               {"guildmaster_1.ui", 4}, {"guilduser_1.ui", 6}, {"07_guild_user_data.ui", 9}}) {
        const std::string path = std::string("bitmaps/interface4/ui/") + file;
        const std::string kept = images.root.ReadFile(path);
        kit::UiLayoutFile wrong;
        // Builds a readable layout that is exactly one control short, so the control count is the
        // reason the window is refused.
        for (int i = 0; i < count - 1; ++i) wrong.controls.push_back(kit::LayoutControl(0, 0, 0, 10, 10));
        images.root.WriteFile(path, wrong.Bytes());
        // A fresh manager is needed for each file, because the windows of the one from Open were
        // already built from the full layouts.
        ChartMgr other(nullptr);
        const bool openable = std::string(file) == "guild_1_1.ui"           ? other.GetMemberPage()->IsOpenable()
                              : std::string(file) == "guild_1_2.ui"         ? other.GetMasterPage()->IsOpenable()
                              : std::string(file) == "07_guild_user_tip.ui" ? other.GetMemberMenu()->IsOpenable()
                              : std::string(file) == "guildmaster_1.ui"     ? other.GetNodeBox(0)->IsOpenable()
                              : std::string(file) == "guilduser_1.ui"       ? other.GetNodeBox(5)->IsOpenable()
                                                                            : CUINewGuildViewUserLink(&ui).IsOpenable();
        EXPECT_FALSE(openable) << file;
        // Puts the full layout back, so that in the next round just one file is short.
        images.root.WriteFile(path, kept);
    }
}

TEST_F(GuildMemberChart, RanksCaptionsAndWhatStaysOutOfTheChart) {
    OwnGuild(int32_t(kChartMe));
    AddMember(kChartMe, "Me", 1, 1);
    ChartMgr& mgr = Open();
    EXPECT_EQ(Member(kChartMe).slotValue, 1);  // the master alone
    AddMember(201, "Left", 2, 1);
    AddMember(202, "Right", 2, 2, false);
    mgr.RefreshChart();
    // The rank rises when both child nodes hold members of equal rank: two children of rank 1 make
    // the master 2. Right is offline and still counts.
    EXPECT_EQ(Member(kChartMe).slotValue, 2);
    AddMember(203, "Below", 3, 1);
    AddMember(204, "Zero", 3, 0);     // position 0
    // Without the width check this place would compute to node 1 + 2 = 3, which is the node of
    // "Below" (level 3, position 1).
    AddMember(205, "Beyond", 2, 3);   // past the level's width
    mgr.RefreshChart();
    EXPECT_EQ(Member(kChartMe).slotValue, 2);
    // Left has one child only, so his rank stays 1, and the master stays at 2.
    EXPECT_EQ(Member(201).slotValue, 1);
    for (int node = 0; node < ChartMgr::kNodeCount; ++node)
        if (const GuildMemberInfo* m = mgr.NodeMember(node)) EXPECT_NE(m->characterId, 204u) << node;
    EXPECT_EQ(mgr.NodeMember(2)->characterId, 202u);
    // Captions: the master's box, and a grey line for the offline member on node 2 (tier 9, slot 2).
    auto* master = static_cast<CUINewGuildMasterBox*>(mgr.GetNodeBox(0));
    EXPECT_EQ(master->GetLine(0), "Lv:30 Me");
    // The bracket shows the tier and the position, where the tier is 11 - level: level 1 is tier
    // 10. The master's line has no space before the bracket, while a member's line has one.
    EXPECT_EQ(master->GetLine(1), "T3048 2(10/1)");
    auto* right = static_cast<CUINewGuildMemberBox*>(mgr.GetNodeBox(2));
    EXPECT_EQ(right->GetLine(0), "Lv:30 Right");
    EXPECT_EQ(right->GetLine(1), "T3048 1 (9/2)");
    EXPECT_EQ(right->GetColour(), ChartMgr::kGrey);
    EXPECT_EQ(static_cast<CUINewGuildMemberBox*>(mgr.GetNodeBox(1))->GetColour(), ChartMgr::kWhite);
    auto* empty = static_cast<CUINewGuildMemberBox*>(mgr.GetNodeBox(1022));
    EXPECT_EQ(empty->GetLine(1), "(1/512)");
    EXPECT_EQ(empty->threshold, 1);
    EXPECT_EQ(Text(*mgr.GetMemberPage(), CUIGuildMember::kCount), "5  /  6");  // one offline; every rank counts
    // A name ends at its first zero byte.
    AddMember(207, std::string("Cut\0off", 7), 3, 3);
    // The length 7 is passed so that the string keeps its zero byte and the letters after it.
    // Level 3, position 3 is node 3 + 2 = 5.
    mgr.RefreshChart();
    EXPECT_EQ(static_cast<CUINewGuildMemberBox*>(mgr.GetNodeBox(5))->GetLine(0), "Lv:30 Cut");
}

// The view: a dot per placed member, the detail boxes of the current node and its neighbours.
TEST_F(GuildMemberChart, ChartViewDrawsDotsAndDetailBoxes) {
    OwnGuild(int32_t(kChartMe));
    AddMember(kChartMe, "Me", 1, 1);
    AddMember(201, "Left", 2, 1);
    ChartMgr& mgr = Open();
    CUIGuildMember& page = *mgr.GetMemberPage();
    const CUIControlBase* area = page.GetChartArea();
    queue.Clear();
    mgr.DrawChart(area);
    // Collects where a picture was drawn, relative to the chart area's corner, so the expected
    // numbers do not depend on the window's position.
    auto at = [&](int id) {
        std::vector<std::pair<int, int>> out;
        for (const NuvorSpriteRecord& r : queue.Sprites().Queued(2))
            if (r.texture == InterfaceImageTexture(id)) out.emplace_back(int(r.x) - area->GetX(), int(r.y) - area->GetY());
        return out;
    };
    // Rank 1 dots at node 0 and node 1 (level 2 starts 13 rows down): one child, no rank step.
    EXPECT_EQ(at(0xe20), (std::vector<std::pair<int, int>>{{327, 2}, {327, 15}}));
    // This is the rank 2 dot: dot pictures run from 0xe20 for rank 1 upwards, and the detail boxes
    // likewise from 0xe2b, with 0xe35 as the empty box.
    EXPECT_TRUE(at(0xe21).empty());
    // Current node 0: the master's box, his left child's, two empty ones (no parent, no right child).
    EXPECT_EQ(at(0xe2b), (std::vector<std::pair<int, int>>{{94, 138}, {23, 248}}));
    EXPECT_EQ(at(0xe35).size(), 2u);
    // Each detail box has two text lines, counted from kFirstDetail. The current node's box is box
    // 1, so its lines are 2 and 3; the left child's box is box 2 and starts at 4. The master page
    // shows the same details as the member page.
    EXPECT_EQ(Text(page, CUIGuildMember::kFirstDetail + 2), "Me");
    EXPECT_EQ(Text(page, CUIGuildMember::kFirstDetail + 3), "T3048 1");
    EXPECT_EQ(Text(*mgr.GetMasterPage(), CUIGuildMaster::kFirstDetail + 4), "Left");
    // Rank labels start at the master's rank.
    std::vector<std::string> labels;
    for (int i = 0; i < 3; ++i) labels.push_back(Text(page, CUIGuildMember::kFirstRankLabel + i));
    EXPECT_EQ(labels, (std::vector<std::string>{"T3048 1", "T3048 1", "..."}));
    // A click on an empty dot makes it the current node: every detail box is empty but its parent's.
    ClickAt(*group, area->GetX() + 327 + 5 + 1, area->GetY() + 2 + 13 + 1);  // node 2
    // Dots are 5 apart across and 13 down. Node 1 is drawn at (327, 15), so node 2 is at (332,
    // 15), and the extra 1 puts the click inside the 4 by 7 dot.
    EXPECT_EQ(mgr.GetCurrentNode(), 2);
    // Drops the pictures of the first drawing, otherwise the empty boxes of both would be counted
    // together.
    queue.Clear();
    mgr.DrawChart(area);
    EXPECT_EQ(at(0xe35).size(), 3u);
}

TEST_F(GuildMemberChart, RankLabelsOfRankThree) {
    ChartMgr mgr(nullptr);
    // The labels count down from the given rank to 1, show rank 1 once more, and fill the rest
    // with "...".
    mgr.GetMemberPage()->SetRankLabels(3);
    std::vector<std::string> labels;
    for (int i = 0; i < 10; ++i) labels.push_back(Text(*mgr.GetMemberPage(), CUIGuildMember::kFirstRankLabel + i));
    EXPECT_EQ(labels, (std::vector<std::string>{"T3048 3", "T3048 2", "T3048 1", "T3048 1", "...", "...", "...", "...",
                                                 "...", "..."}));
}

TEST_F(GuildMemberChart, ListSortAndOfflineFilter) {
    OwnGuild(int32_t(kChartMe));
    AddMember(kChartMe, "Me", 1, 1);
    AddMember(201, "Bob", 2, 1, false);
    // Added without a place, so he is in the list but on no chart node.
    AddMember(202, "Ann");
    // Entries are parsed with level 30; changing the stored ones gives the level sort three
    // different values.
    guild.FindMemberInfo(202)->level = 50;
    guild.FindMemberInfo(201)->level = 10;
    ChartMgr& mgr = Open();
    CUIGuildMember& page = *mgr.GetMemberPage();
    auto* list = dynamic_cast<CUIControlListBox*>(page.GetControl(CUIGuildMember::kList));
    ASSERT_NE(list, nullptr);
    auto names = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < list->GetCount(); ++i) out.push_back(list->GetItemText(i));
        return out;
    };
    // The sort column and direction are static, so they outlast a window and a test. They are set
    // here to a known state and put back at the end.
    CUIGuildMember::s_sortColumn = 0;
    CUIGuildMember::s_ascending = true;
    page.ChooseColumn(0);  // the current column again: descending
    // Column 0 sorts by the level number: 50, 30, 10. Sorting by name downwards would have put Me
    // first.
    EXPECT_EQ(names(), (std::vector<std::string>{"Ann (50)", "Me (30)", "Bob (10)"}));
    page.ChooseColumn(2);  // another column keeps the direction
    EXPECT_EQ(names(), (std::vector<std::string>{"Me (30)", "Bob (10)", "Ann (50)"}));
    EXPECT_EQ(list->GetItem(0)->extra[0], "Me  (10/1)");
    EXPECT_EQ(list->GetItem(2)->extra[0], "Ann");  // no place, no suffix
    // Offline members leave the list, not the chart or the counts.
    Click(page, page.GetControl(CUIGuildMember::kShowOffline));
    EXPECT_EQ(names(), (std::vector<std::string>{"Me (30)", "Ann (50)"}));
    mgr.RefreshChart();
    // Bob is offline and hidden from the list, yet he keeps node 1 and is still part of the total
    // of 3.
    EXPECT_EQ(mgr.NodeMember(1)->characterId, 201u);
    EXPECT_EQ(Text(page, CUIGuildMember::kCount), "2  /  3");
    CUIGuildMember::s_sortColumn = 0;
    CUIGuildMember::s_ascending = true;
}

// Dropping a carried member on the detail boxes: requests against bodies written by hand.
TEST_F(GuildMemberChart, DroppingCarriedMembersOnTheChart) {
    OwnGuild(int32_t(kChartMe));
    // Switches on every right bit, including the one for arranging the chart, without which a row
    // cannot be picked up.
    local->guildAuthority = 0xFF;
    AddMember(kChartMe, "Me", 1, 1);
    AddMember(201, "Free");
    AddMember(202, "Placed", 3, 2);
    ChartMgr& mgr = Open();
    CUIGuildMember& page = *mgr.GetMemberPage();
    const CUIControlBase* area = page.GetChartArea();
    auto* list = dynamic_cast<CUIControlListBox*>(page.GetControl(CUIGuildMember::kList));
    // Finds the row by the character id stored with it, because the row order depends on the
    // current sort.
    auto carry = [&](uint32_t id) {
        for (int row = 0; row < list->GetCount(); ++row)
            if (uint32_t(list->GetItemData(row)) == id) page.PickRow(row);
    };
    // Detail box 3 belongs to the right child of the current node. With node 0 current that is
    // node 2, which is level 2, position 2.
    const auto rightChild = ChartMgr::kDetailBoxes[3];
    Sent(0);
    carry(201);
    EXPECT_EQ(cursor.Mouse().guildMemberId, 201u);
    EXPECT_EQ(page.GetNameInput(), "Free");
    ClickAt(*group, area->GetX() + rightChild.x + 10, area->GetY() + rightChild.y + 10);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2111);
    // The body is the member's id in four bytes, the level in one and the position, counted from
    // 1, in two.
    EXPECT_EQ(frames[0].body, ChartBody(kit::LeBytes().U32(201).U8(2).U16(2)));
    // The drop ends the carrying, so a further click cannot send the same member again.
    EXPECT_EQ(cursor.Mouse().guildMemberId, 0u);
    for (auto [id, text] : {std::pair{kChartMe, "T7713"}, {202u, "T7714"}}) {
        carry(id);
        ClickAt(*group, area->GetX() + rightChild.x + 10, area->GetY() + rightChild.y + 10);
        // The master himself and a member who already has a place are refused with their own
        // messages, and no request goes out.
        EXPECT_EQ(Lines(), std::vector<std::string>{text});
        EXPECT_TRUE(Sent(0).empty());
    }
    // Without the arranging right nothing is carried.
    local->guildAuthority = 0x04;
    carry(201);
    EXPECT_EQ(cursor.Mouse().guildMemberId, 0u);
}

TEST_F(GuildMemberChart, TakeOffBoxMenuGrantAndRightsEditor) {
    OwnGuild(int32_t(kChartMe));
    AddMember(kChartMe, "Me", 1, 1);
    AddMember(201, "Left", 2, 1);
    ChartMgr& mgr = Open();
    const CUIControlBase* area = mgr.GetMemberPage()->GetChartArea();
    // Detail box 2 is the left child of the current node, so here it shows member 201 on node 1.
    const auto leftChild = ChartMgr::kDetailBoxes[2];
    Sent(0);
    // Double click on the left child's box: box 43 carrying the member's identity; OK takes him off.
    cursor.MoveTo(area->GetX() + leftChild.x + 5, area->GetY() + leftChild.y + 5);
    EXPECT_TRUE(group->OnLButtonDblClk());
    CUIMsgBox* box = boxes.FindBoxByKind(43);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetOwnerValue2(), 201);
    box->OnResult(1);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    // Level 0 with position 0 is the request to take a member off the chart.
    EXPECT_EQ(frames[0].body, ChartBody(kit::LeBytes().U32(201).U8(0).U16(0)));
    // Right release opens the menu for him; its grant entry sends grade 2 with rights 0x44.
    EXPECT_TRUE(group->OnRButtonUp());
    // The cursor has not moved since the double click. The member is still on his node as well,
    // because the chart changes with the server's answer and not with the request.
    CUINewGuildRightMenu* menu = mgr.GetMemberMenu();
    ASSERT_EQ(mgr.GetOpenPopup(), menu);
    Click(*group, menu->GetControl(CUINewGuildRightMenu::kGrant));
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2113);
    EXPECT_EQ(frames[0].body, ChartBody(kit::LeBytes().U32(201).U8(0x44).U8(2)));
    EXPECT_EQ(mgr.GetOpenPopup(), nullptr);
    // The master page: load "Left", rights 34 and 36 on, apply.
    CUIGuildMaster& master = *mgr.GetMasterPage();
    // Clicks sent to the group have to reach the master page, so it must be the page shown.
    mgr.ShowPage(CUIGuildMaster::kWindowId);
    Type(master, CUIGuildMaster::kNameEdit, "Left");
    Click(*group, master.GetControl(CUIGuildMaster::kLoad));
    EXPECT_EQ(Text(master, CUIGuildMaster::kLoadedName), "Left");
    Click(*group, master.GetControl(CUIGuildMaster::kFirstRight + 1));  // 0x04 was on: off
    Click(*group, master.GetControl(CUIGuildMaster::kFirstRight));
    Click(*group, master.GetControl(CUIGuildMaster::kFirstRight + 2));
    Click(*group, master.GetControl(CUIGuildMaster::kApply));
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    // The member starts with 0x04. One click removes it and the other two add 0x40 and 0x20, which
    // makes 0x60. The last byte is the grade, 1 here against the 2 that the menu sends.
    EXPECT_EQ(frames[0].body, ChartBody(kit::LeBytes().U32(201).U8(0x60).U8(1)));
    // Free slots: 6 - members with 0x20, 10 - members with 0x80 (the founder entry holds 0x04 here).
    master.CountFreeSlots();
    // Both entries still hold 0x04, since sending the request does not change the stored rights.
    // Neither 0x20 nor 0x80 is in use, so the full 6 and 10 are free.
    EXPECT_EQ(std::pair(master.GetFreeArranging(), master.GetFreeBroadcast()), std::pair(6, 10));
}

TEST_F(GuildMemberChart, NamedMemberDisbandAndNonMasterRefusals) {
    OwnGuild(int32_t(kChartMe));
    AddMember(kChartMe, "Me", 1, 1);
    AddMember(201, "Named");
    ChartMgr& mgr = Open();
    CUIGuildMember& page = *mgr.GetMemberPage();
    Sent(0);
    Click(*group, page.GetControl(CUIGuildMember::kNameDialogButton));
    ASSERT_NE(mgr.GetNameDialog(), nullptr);
    mgr.GetNameDialog()->SetEditText("Named");
    mgr.GetNameDialog()->result = 1;
    // Dialog results are picked up in Update, one step per call: the first looks up the typed name
    // and opens the confirmation, the next takes its answer and sends the request.
    page.Update(0.0f);
    ASSERT_NE(mgr.GetNameConfirm(), nullptr);
    mgr.GetNameConfirm()->result = 1;
    page.Update(0.0f);
    EXPECT_EQ(mgr.GetNameConfirm(), nullptr);
    Click(*group, page.GetControl(CUIGuildMember::kDisband));
    ASSERT_NE(mgr.GetDisbandConfirm(), nullptr);
    mgr.GetDisbandConfirm()->result = 1;
    page.Update(0.0f);
    // Both requests are collected together, so their order is checked too: the named member's id
    // first, then the disband request with an empty body.
    auto frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].opcode, 0x210F);
    EXPECT_EQ(frames[0].body, ChartBody(kit::LeBytes().U32(201)));
    EXPECT_EQ(frames[1].opcode, 0x2102);
    EXPECT_TRUE(frames[1].body.empty());
    // On the master page a player in mode 2 or 3 is refused with text 2407 before any lookup.
    mgr.ShowPage(CUIGuildMaster::kWindowId);
    CUIGuildMaster& masterPage = *mgr.GetMasterPage();
    local->authorityLevel = 3;
    Lines();
    Click(*group, masterPage.GetControl(CUIGuildMember::kNameDialogButton));
    ASSERT_NE(mgr.GetNameDialog(), nullptr);
    mgr.GetNameDialog()->SetEditText("Named");
    mgr.GetNameDialog()->result = 1;
    masterPage.Update(0.0f);
    ASSERT_NE(mgr.GetNameConfirm(), nullptr);
    mgr.GetNameConfirm()->result = 1;
    masterPage.Update(0.0f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T2407"}));
    EXPECT_TRUE(Sent(0).empty());
    // Back to normal, so that the refusals below come from not being the master and not from this
    // mode.
    local->authorityLevel = 0;
    mgr.ShowPage(CUIGuildMember::kWindowId);
    // A member who is not the master: refusals, nothing sent.
    OwnGuild(500);
    for (int control : {int(CUIGuildMember::kNameDialogButton), int(CUIGuildMember::kDisband)}) Click(*group, page.GetControl(control));
    // Only the guild data is changed, just for this click, so that the player counts as the master
    // and gets the refusal meant for him.
    guild.guildId = int32_t(kChartMe);  // the master himself may not leave
    Click(*group, page.GetControl(CUIGuildMember::kLeave));
    guild.guildId = 500;
    mgr.ShowPage(CUIGuildMaster::kWindowId);
    CUIGuildMaster& master = *mgr.GetMasterPage();
    Type(master, CUIGuildMaster::kNameEdit, "Named");
    Click(*group, master.GetControl(CUIGuildMaster::kLoad));
    Click(*group, master.GetControl(CUIGuildMaster::kFirstRight));  // undone: no change
    EXPECT_EQ(master.RightsByte(), 0x04);
    Click(*group, master.GetControl(CUIGuildMaster::kApply));
    // The first three clicks give T7737, T7738 and T7739 in that order, and the actions on the
    // master page add T61021 once.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T7737", "T7738", "T7739", "T61021"}));
    EXPECT_TRUE(Sent(0).empty());
    // The menu's grant for a non-master.
    mgr.GetMemberMenu()->SetMember(&Member(201));
    // The click goes to the menu itself, because it was given its member directly and not opened
    // through the chart.
    Click(*mgr.GetMemberMenu(), mgr.GetMemberMenu()->GetControl(CUINewGuildRightMenu::kGrant));
    EXPECT_EQ(Lines(), std::vector<std::string>{"T61021"});
    EXPECT_TRUE(Sent(0).empty());
}

TEST_F(GuildMemberChart, LinkViewFindsAnyCaseAndSelectsPlaces) {
    OwnGuild(int32_t(kChartMe));
    AddMember(kChartMe, "Me", 1, 1);
    AddMember(201, "Deep", 4, 3);
    AddMember(202, "Wide", 2, 3);
    ChartMgr& mgr = Open();
    CUINewGuildViewUserLink view(&ui);
    view.Link(&mgr);
    auto* bar = dynamic_cast<CUIControlScrollBar*>(view.GetControl(CUINewGuildViewUserLink::kBar));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(mgr.GetLinkRows().size(), 1023u);
    // Level 4, position 3 is node 7 + 2 = 9, and the rows are indexed by node.
    EXPECT_EQ(mgr.GetLinkRows()[9].name, "Deep");
    EXPECT_EQ(mgr.GetLinkRows()[14].y, 3 * 41 + 41);  // level 4's eighth box starts its second line
    mgr.ScrollLinkTo(1022, bar);
    EXPECT_EQ(bar->GetPos(), 144);
    mgr.ScrollLinkTo(511, bar);
    EXPECT_EQ(bar->GetPos(), 78);
    Type(view, CUINewGuildViewUserLink::kNameEdit, "dEEP");
    Click(view, view.GetControl(CUINewGuildViewUserLink::kSearch));
    // The selection holds the found node and its two children, 2*9+1 = 19 and 2*9+2 = 20.
    EXPECT_EQ(mgr.GetLinkSelection(), (std::array<int, 3>{9, 19, 20}));
    Type(view, CUINewGuildViewUserLink::kNameEdit, "wide");  // slot 3 of level 2: no place
    Click(view, view.GetControl(CUINewGuildViewUserLink::kSearch));
    // A member without a node leaves the earlier selection as it was.
    EXPECT_EQ(mgr.GetLinkSelection()[0], 9);
    // A member who leaves keeps his copied row until the view is built again.
    group->RemoveMember(201);
    EXPECT_EQ(mgr.GetLinkRows()[9].name, "Deep");
    // Closed and reopened without a new link: nothing drawn beyond its own controls, no search.
    view.Deactivate();
    view.Activate();
    queue.Clear();
    view.Show();
    for (const NuvorSpriteRecord& r : queue.Sprites().Queued(2)) EXPECT_NE(r.texture, InterfaceImageTexture(0xe35));
    Type(view, CUINewGuildViewUserLink::kNameEdit, "Me");
    // Selects a node other than the master's first. Had the search run, finding "Me" would have
    // moved the selection to node 0, so a remaining 5 proves that it did not.
    mgr.SelectLinkNode(5);
    Click(view, view.GetControl(CUINewGuildViewUserLink::kSearch));
    EXPECT_EQ(mgr.GetLinkSelection()[0], 5);
}

TEST_F(GuildMemberChart, PlaceSearchRangesAndRepeats) {
    OwnGuild(int32_t(kChartMe));
    AddMember(kChartMe, "Me", 1, 1);
    ChartMgr& mgr = Open();
    CUIGuildMemberSearch search(&ui);
    search.SetMemberManager(&mgr);
    for (auto [tier, range] : {std::pair{"10", "0 ~ 1"}, {"1", "0 ~ 512"}, {"0", ""}, {"11", ""}}) {
        Type(search, CUIGuildMemberSearch::kTier, tier);
        // The range text is worked out in Update, not while typing. Tier 10 is level 1 with one
        // place, tier 1 is level 10 with 512, and a tier outside 1 to 10 leaves the text empty.
        search.Update(0.0f);
        EXPECT_EQ(Text(search, CUIGuildMemberSearch::kRange), range) << tier;
    }
    Type(search, CUIGuildMemberSearch::kPosition, "3");
    // The tier box still holds "11" from the last round of the loop, so the search is refused for
    // its tier, and the tier box is emptied.
    search.Search();
    EXPECT_EQ(Lines(), std::vector<std::string>{"T1905216"});
    char text[1024] = {};
    dynamic_cast<CUIControlEditBox*>(search.GetControl(CUIGuildMemberSearch::kTier))->GetText(text);
    EXPECT_STREQ(text, "");
    // Tier 8 is level 3: position 3 is node 5, a repeat steps to node 6.
    Type(search, CUIGuildMemberSearch::kTier, "8");
    // Only the tier was cleared before, so the position box still holds 3. Level 3 starts at node
    // 3, and position 3 is 3 + 2 = 5.
    search.Search();
    EXPECT_EQ(std::pair(mgr.GetSearchNode(), mgr.GetCurrentNode()), std::pair(5, 5));
    search.Search();
    EXPECT_EQ(mgr.GetCurrentNode(), 6);
    // Tier 8 has four places, so position 5 is past its width and is refused with a different
    // message from that of a wrong tier.
    Type(search, CUIGuildMemberSearch::kPosition, "5");
    search.Search();
    EXPECT_EQ(Lines(), std::vector<std::string>{"T1905217"});
    // Its close buttons answer false: the release is not reported as taken.
    EXPECT_FALSE([&] {
        cursor.MoveTo(search.GetControl(CUIGuildMemberSearch::kClose2)->GetX() + 2, search.GetControl(CUIGuildMemberSearch::kClose2)->GetY() + 2);
        search.OnLButtonDown();
        return search.OnLButtonUp();
    }());
}

// The member answers reach the tab: a place change refreshes the chart; leaving the guild empties it.
TEST_F(GuildMemberChart, AnswersRefreshTheTab) {
    OwnGuild(int32_t(kChartMe));
    AddMember(kChartMe, "Me", 1, 1);
    AddMember(201, "Free");
    ChartMgr& mgr = Open();
    kit::DispatchBody(core, 0x2112, ChartBody(kit::LeBytes().U32(201).U8(2).U16(2)));
    // No refresh is called here: handling the answer has to store the new place and rebuild the
    // chart by itself. Level 2, position 2 is node 2.
    ASSERT_NE(mgr.NodeMember(2), nullptr);
    EXPECT_EQ(static_cast<CUINewGuildMemberBox*>(mgr.GetNodeBox(2))->GetLine(0), "Lv:30 Free");
    kit::DispatchBody(core, 0x2112, ChartBody(kit::LeBytes().U32(201).U8(0).U16(0)));
    EXPECT_EQ(mgr.NodeMember(2), nullptr);
    // The box's text must go along with the member; otherwise the emptied node would still show
    // his name.
    EXPECT_EQ(static_cast<CUINewGuildMemberBox*>(mgr.GetNodeBox(2))->GetLine(0), "");
}

}  // namespace
