/*
 * Builds an NPC's talk menu from a function code, content switches and greeting files, picks rows,
 * and checks which windows open, which chat texts appear and which bytes reach a server double.
 * The base fixture holds one player, one NPC and one window manager, with helpers that rewrite the
 * NPC's template, build the menu and run a row by its action. A derived fixture connects a network
 * core to the double; its tests also cover warps, mount items and server answers handed to their
 * handlers. Data files must be written before the object that reads them is made. State carries
 * over between the steps of a test, so pending flags and windows are reset by hand.
 */
#include "Actor/SceneGraph.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/Npc.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Inventory/UIBank_SecretNum.h"
#include "Interface3/NpcTrade/NpcTrade.h"
#include "Interface3/NpcService/UINpcMenu.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarEntrance.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Composition/CompositionWindowMgr.h"
#include "Interface3/Composition/CompositionWindows.h"
#include "Interface3/Composition/UIProcessingList.h"
#include "Interface3/Composition/UIRecipeSortList.h"
#include "rules/PortalRules.h"
#include "Network/Disposer.h"
#include "Network/NetGameFunction.h"
#include "Network/CharacterClassMessages.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/PvPActionMessages.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "support/ItemKit.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "Network/ProtocolData.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/base/TamFileSystem.h"
#include "support/ClientLink.h"
#include "support/ArchiveWriter.h"
#include "support/QuestFiles.h"
#include "support/WorldFiles.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"
#include "Interface3/NpcService/UINpcBanker.h"
#include "support/BugReportRecorder.h"
#include "support/EngineReports.h"
#include "support/ChatKit.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/TestKit.h"
#include "tables/ExpTable.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/PortalMgr.h"
#include "tables/ReservedDef.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The class word 5 sits in the high half and the entity's own type 0x21 in the low half, giving
// 0x50021. SetUp inserts the NPC with the same two parts, so the key, the template and the quest
// files all agree on this value.
constexpr uint32_t kNpcType = (5u << 16) | 0x21;
constexpr uint32_t kNpcId = 900;

// "NpcTalk.ui": title bar, close button, list box; count changes the number of buttons in front.
std::string TalkLayout(int controls = 3) {
    kit::UiLayoutFile file;
    file.width = 260;
    file.height = 300;
    // The loop stops one short of the count because the list box is appended after it. With 3 it
    // adds the title bar (236 wide at x 0) and the close button (20 wide at x 236); with 4 it adds
    // a second button at the same place as the first, and the list box becomes the fourth control.
    for (int i = 0; i + 1 < controls; ++i) file.controls.push_back(kit::LayoutControl(0, i == 0 ? 0 : 236, i == 0 ? 0 : 4, i == 0 ? 236 : 20, 20));
    file.controls.push_back(kit::LayoutControl(3, 10, 30, 240, 260));
    return file.Bytes();
}

// Gives the requested number of identical 20x20 controls, for windows whose control positions play
// no part in these tests.
std::string PlainLayout(int controls = 1) {
    kit::UiLayoutFile file;
    for (int i = 0; i < controls; ++i) file.controls.push_back(kit::LayoutControl(0, 0, 0, 20, 20));
    return file.Bytes();
}

// Shared world for the menu tests: a level 30 player at the origin and one NPC exactly 1000 units
// away. Tests change the NPC's template and the content switches, then build the menu again;
// nothing is reset between builds unless the test does it.
class NpcMenu : public ::testing::Test {
protected:
    void SetUp() override {
        // Switch registers contents under this same version tag, so the two have to stay in step.
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        // The layouts go to disk before any window is made. A menu built after the file has
        // changed sees the changed one, which the layout test below relies on.
        root.WriteFile("bitmaps/interface4/ui/npctalk.ui", TalkLayout());
        root.WriteFile("bitmaps/interface4/ui/npctrade_mgr.ui", PlainLayout());
        // Without the common shop's layout no shop opens.
        root.WriteFile("bitmaps/interface4/ui/siege_2.ui", kit::CommonShopLayout());
        // The scene lists the player but the fixture owns it through the unique_ptr. The builder
        // hands back the general entity type, so the cast relies on class word 3 producing a
        // CPlayer. The key's type word becomes 0x30100.
        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 77).At(0, 0, 0).Insert(world.Scene())));
        player->GetStatus()->level = 30;
        g_pPlayerEntity = player.get();
        // 600 and 800 are the legs of a right triangle with hypotenuse 1000, so the NPC starts
        // exactly at the limit of the talk distance.
        npc = kit::EntityBuilder(5, 0x21, kNpcId).At(600, 0, 800).Insert(world.Scene());
        // Both windows are handed to the manager as plain pointers and the fixture does not delete
        // them. The double with id 1 stands for the inventory that the trade and composition rows
        // open beside their own window.
        menu = new CUINpcMenu(&ui);
        ui.AddWindow(menu);
        inventory = new kit::WindowDouble(1, nullptr);
        ui.AddWindow(inventory);
    }
    // Runs while the player is still alive. Without the removal the scene would keep a pointer to
    // a player that the unique_ptr destroys before the world is taken down.
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        world.Scene().RemoveEntity(player.get());
    }
    void Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_1_0_0_0, -1); }
    // Finds the NPC's template or creates it on the first call, then overwrites its job and all
    // three greeting names. Because the names default to empty, a call with just a job also clears
    // the greetings set by an earlier call.
    CNpcScript& Template(int job, const std::string& g1 = "", const std::string& g2 = "", const std::string& g3 = "") {
        auto* raw = dynamic_cast<CNpcScript*>(world.Templates().FindScript(kNpcType));
        if (!raw) {
            auto script = std::make_unique<CNpcScript>();
            script->TypeWord = kNpcType;
            // The plain pointer is taken before the move, as the unique_ptr is empty afterwards.
            raw = script.get();
            world.Templates().Insert(std::move(script));
        }
        raw->Job = job;
        raw->ScriptFile = g1;
        raw->ScriptFile2 = g2;
        raw->ScriptFile3 = g3;
        return *raw;
    }
    // Builds a menu without greetings, since Template is called with its default names. Tests that
    // want a greeting call Template and BuildMenu themselves.
    void Build(int job, int min = 0, int max = 0) {
        Template(job);
        menu->BuildMenu(EntityKey(kNpcType, kNpcId), min, max);
    }
    // Reads every visible row, greeting and separator included. The menu's action list has entries
    // for the service rows alone, so the two can differ in length: the greeting test sees four
    // rows but two actions.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        CUIControlListBox* list = menu->GetList();
        for (int i = 0; i < list->GetCount(); ++i) rows.push_back(list->GetItemText(i));
        return rows;
    }
    // Joins each line's text and chat type, so one string comparison checks both; text 6545 sent
    // with type 12 reads "T6545/12".
    std::vector<std::string> Chat() const {
        std::vector<std::string> lines;
        for (const auto& m : chat.History()) lines.push_back(m.text + "/" + std::to_string(m.type));
        return lines;
    }
    // An empty history gives an empty string, so a missing message shows up as a failed comparison
    // and not as a read past the end.
    std::string LastChat() const {
        const auto lines = Chat();
        return lines.empty() ? std::string() : lines.back();
    }
    // Selects the row carrying the action and runs it.
    void Run(int action) {
        // Takes the first entry with the action and uses its position as the list's selection.
        // Where several rows share an action, as the quest rows share 9, this reaches just the
        // first, and a test must set the selection itself.
        const auto& actions = menu->GetRowActions();
        for (size_t i = 0; i < actions.size(); ++i)
            if (actions[i] == action) {
                // DispatchAction works on the current selection, so the row has to be selected
                // first.
                menu->GetList()->SetCurSel(int(i));
                menu->DispatchAction();
                return;
            }
        // Records a failure without ending the test, so the checks after the call still run on an
        // unchanged menu.
        ADD_FAILURE() << "no row of action " << action;
    }

    // Members are created in this order and destroyed in reverse. The player therefore goes first,
    // then the window manager, then the world, and the temporary folder outlives everything that
    // reads from it.
    kit::TempDataRoot root;
    kit::CursorState cursor;
    kit::TextQueue queue;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    CContentsManager contents;
    CChatWindows chat;
    // Text ids the tests expect to see. Each reads back as a T followed by its number, so 140004
    // appears as "T140004" in rows and chat lines; an id a new test expects has to be added here.
    kit::ChatTexts texts{104, 6545, 70299, 70388, 140001, 140002, 140003, 140022, 5063, 6125, 140005, 90108, 1953109,
                         1953112, 7619, 6103, 70399, 140017, 140004, 600026, 11007, 600013, 6508, 6542, 6424, 11504, 70318,
                         70305, 6124, 7767, 1400016, 1400001, 1610, 1400011, 1400012, 1400021, 6530, 1400002};
    kit::EntityWorld world;
    CUIMgr ui{false};
    std::unique_ptr<CPlayer> player;
    EntityObjectClass* npc = nullptr;
    CUINpcMenu* menu = nullptr;
    kit::WindowDouble* inventory = nullptr;
};

// Both windows use the same file name. The fixture's menu was made with three controls and can
// open; the one made after the file is rewritten with four cannot.
TEST_F(NpcMenu, LayoutWithOtherThanThreeControlsIsNeverOpened) {
    EXPECT_TRUE(menu->IsOpenable());
    root.WriteFile("bitmaps/interface4/ui/npctalk.ui", TalkLayout(4));
    CUINpcMenu wrong(&ui);
    EXPECT_FALSE(wrong.IsOpenable());
}

TEST_F(NpcMenu, GreetingRowsThenSeparatorThenServiceRows) {
    root.WriteFile("bitmaps/interface4/NpcScript/hello.txt", "Welcome traveller");
    // The three names point at one file, so the expected greeting does not depend on which of them
    // the menu reads, and the text still appears once.
    Template(1025, "hello.txt", "hello.txt", "hello.txt");
    Switch(39, true);
    menu->BuildMenu(EntityKey(kNpcType, kNpcId), 0, 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Welcome traveller", "\n", "T140002", "T140022"}));
    // With code 1025, action 14 is there regardless and 53 needs content 39. Neither the greeting
    // nor the separator adds an entry.
    EXPECT_EQ(menu->GetRowActions(), (std::vector<int32_t>{14, 53}));
    EXPECT_TRUE(ui.IsWindowOpen(CUINpcMenu::kWindowId));
    EXPECT_EQ(menu->GetNpcKey(), EntityKey(kNpcType, kNpcId));
}

TEST_F(NpcMenu, ShortUnsafeOrMissingGreetingNamesGiveNoGreeting) {
    // This file lies one folder above the greetings, exactly where the two names with dots lead.
    // As it exists, the absent greeting shows that the name was turned down and not that the file
    // was missing.
    root.WriteFile("bitmaps/interface4/secret.txt", "not a greeting");
    for (const std::string name : {"a.tx", "../secret.txt", "..\\secret.txt", "missing.txt"}) {
        Template(1029, name, name, name);
        menu->BuildMenu(EntityKey(kNpcType, kNpcId), 0, 0);
        // Without a greeting there is no separator either, so the service row is the first one.
        EXPECT_EQ(Rows(), std::vector<std::string>{"T140004"}) << name;
    }
}

// Each case gives a function code, the contents switched on and the actions expected in order. A
// switch can add a row (1025 gains 53 with content 39) or swap one (18 gives 64 without content
// 132 and 65 with it).
TEST_F(NpcMenu, ServiceRowsFollowFunctionCodeAndSwitches) {
    struct Case {
        int code;
        std::vector<int> switchesOn;
        std::vector<int32_t> actions;
    };
    const std::vector<Case> cases = {
        {1025, {39}, {14, 53}}, {1025, {}, {14}},          {263, {49}, {2, 49}}, {2306, {}, {2, 35}},
        {272, {}, {271}},       {1281, {}, {17}},          {18, {132}, {65}},    {18, {}, {64}},
        {267, {}, {45}},        {1032, {5, 80}, {40}},     {62, {}, {250}},      {1036, {46, 47}, {52, 61, 261}},
    };
    for (const Case& c : cases) {
        // Contents keep their state from one case to the next, so all the switches involved go off
        // first. Otherwise content 39 from the first case would still add action 53 in the second,
        // which expects 14 alone.
        for (int s : {39, 49, 132, 5, 80, 46, 47, 106, 28, 98}) Switch(s, false);
        for (int s : c.switchesOn) Switch(s, true);
        Build(c.code);
        EXPECT_EQ(menu->GetRowActions(), c.actions) << c.code;
    }
}

TEST_F(NpcMenu, AWrappedServiceTextCarriesItsActionOnEveryRow) {
    menu->BuildMenu(EntityKey(kNpcType, kNpcId), 0, 0);
    // Reset drops what BuildMenu put into the list, so the rows counted below come from the one
    // AddMenuRow call.
    menu->Reset();
    menu->AddMenuRow(16, std::string(80, 'w'));
    const int rows = menu->GetList()->GetCount();
    ASSERT_GE(rows, 2);
    // The number of rows depends on font and list width, so it is taken from the list. What
    // matters is one action entry for each wrapped row: a click on the second line of a long text
    // has to run the same service.
    EXPECT_EQ(menu->GetRowActions(), std::vector<int32_t>(size_t(rows), 16));
}

// Function code 16 goes straight to the area war entrance. The steps lift one obstacle at a time,
// and each earlier refusal is told apart by its text: level, war state, guild and then permission.
TEST_F(NpcMenu, AreaWarEntranceShowsNoMenu) {
    Switch(98, true);
    Switch(130, true);
    player->GetStatus()->level = 20;
    Build(16);
    EXPECT_FALSE(ui.IsWindowOpen(CUINpcMenu::kWindowId));
    EXPECT_EQ(LastChat(), "T70388/6");
    player->GetStatus()->level = 40;
    // The war window says the war is not open to guilds.
    auto* war = new CUIAreaOccupyGuildWarNpcMgr(&ui);
    ui.AddWindow(war);
    war->OnWarState(1, 1);
    Build(16);
    EXPECT_EQ(LastChat(), "T70318/6");
    war->OnWarState(2, 1);
    Build(16);
    EXPECT_EQ(LastChat(), "T70299/6");
    // The entrance window needs its layout on disk before it is made, here with six controls.
    root.WriteFile("bitmaps/interface4/ui/guildwar_entrance.ui", PlainLayout(6));
    auto* entrance = new CUIAreaOccupyGuildWarEntrance(&ui);
    ui.AddWindow(entrance);
    // War state 2 is kept from the build before. With a guild name and the entrance window in
    // place, the refusal moves on from 70299 to 70305.
    player->SetGuildName("Oaks");
    // A member without any permission may not enter.
    GuildDataManager guilds;
    Build(16);
    EXPECT_EQ(LastChat(), "T70305/6");
    EXPECT_FALSE(ui.IsWindowOpen(217));
    // The authority value is not the permission value: bit 5 set here comes back as permission bit
    // 2, that is 32 in and 4 out. The entrance opens once this is set and the war reaches state 3.
    guilds.SetOwnAuthority(1u << 5);
    EXPECT_EQ(guilds.GetOwnPermissions(), 1u << 2);
    war->OnWarState(3, 1);
    Build(16);
    EXPECT_TRUE(ui.IsWindowOpen(217));
    EXPECT_EQ(entrance->GetNpc(), EntityKey(kNpcType, kNpcId));
    EXPECT_FALSE(ui.IsWindowOpen(CUINpcMenu::kWindowId));
}

TEST_F(NpcMenu, EmptyAndOversizedGreetingsGiveOneEmptyRow) {
    kit::ArchiveSet set{root};
    auto& archive = set.Add("bitmaps\\interface4\\NpcScript\\", "npcscript.pak");
    archive.AddFile("empty.txt", std::string());
    // One byte above the longest packed greeting that is read. The file counts as found but its
    // text is empty, so it ends up like empty.txt: an empty row and a separator, unlike a missing
    // file, which gives neither.
    archive.AddFile("large.txt", std::string(2048, 'c'));
    set.Write();
    // The file system is made after the archives are written, and its startup result is checked
    // before anything depends on it.
    auto fs = std::make_unique<CTamFileSystem>(true, true, set.DataRoot().c_str(), true);
    ASSERT_EQ(fs->GetStartupResult(), 0);
    for (const std::string name : {"empty.txt", "large.txt"}) {
        Template(1029, name, name, name);
        menu->BuildMenu(EntityKey(kNpcType, kNpcId), 0, 0);
        EXPECT_EQ(Rows(), (std::vector<std::string>{"", "\n", "T140004"})) << name;
        EXPECT_EQ(menu->GetRowActions(), std::vector<int32_t>{16}) << name;
    }
}

// The limit itself still counts as near. At z 800.1 the distance is the root of 360000 +
// 640160.01, about 1000.08, and the menu closes. Closing also clears the NPC key and the actions,
// so no row can run for an NPC left behind.
TEST_F(NpcMenu, MenuStaysAtTheTalkDistanceAndClosesBeyondIt) {
    Build(1029);
    ASSERT_TRUE(ui.IsWindowOpen(CUINpcMenu::kWindowId));
    world.Scene().SetEntityPosition(npc, 600.0f, 0.0f, 800.0f);  // 1000.0 away
    menu->Update(0.0f);
    ui.Update(0.0f);
    EXPECT_TRUE(ui.IsWindowOpen(CUINpcMenu::kWindowId));
    world.Scene().SetEntityPosition(npc, 600.0f, 0.0f, 800.1f);
    menu->Update(0.0f);
    ui.Update(0.0f);
    EXPECT_FALSE(ui.IsWindowOpen(CUINpcMenu::kWindowId));
    EXPECT_TRUE(menu->GetNpcKey().IsNull());
    EXPECT_TRUE(menu->GetRowActions().empty());
}

TEST_F(NpcMenu, BusyCraftingWindowHoldsEveryRow) {
    for (int busy : {392, 555, 571, 569, 349, 234}) {
        auto* window = new kit::WindowDouble(busy, nullptr);
        ui.AddWindow(window);
        Build(1029);
        // The window opens after the menu is built, so the refusal comes from the check made when
        // a row is run and not from the build.
        ui.OpenWindow(busy, 0);
        Run(16);
        EXPECT_EQ(LastChat(), "T6545/12") << busy;
        EXPECT_TRUE(ui.IsWindowOpen(CUINpcMenu::kWindowId)) << busy;
        // Closed before the next id is tried. If it stayed open, it would cause the next refusal
        // by itself and the next id would go untested.
        ui.CloseWindow(busy);
    }
}

// The composition rows select window 38's tab (15 -> 1; 164 -> 3 with the second list; 165 -> 10 with
// it) and open it with the inventory; a tab already active opens nothing.
TEST_F(NpcMenu, CompositionRowsSelectTheirTab) {
    Switch(39, true);
    auto* composition = new CCompositionWindowMgr(&ui);
    ui.AddWindow(composition);
    struct Case { int job, action, tab; bool second; };
    for (const Case c : {Case{1026, 15, 1, false}, Case{1056, 164, 3, true}, Case{1056, 165, 10, true}}) {
        // Both windows are closed before each case; otherwise the ones opened by the previous case
        // would satisfy the checks below.
        ui.CloseWindow(CCompositionWindowMgr::kWindowId);
        ui.CloseWindow(1);
        Build(c.job);
        ui.OpenWindow(CUINpcMenu::kWindowId, 0);
        Run(c.action);
        EXPECT_EQ(composition->CurrentTab(), c.tab) << c.action;
        EXPECT_EQ(composition->GetNpc(), EntityKey(kNpcType, kNpcId));
        EXPECT_TRUE(ui.IsWindowOpen(CCompositionWindowMgr::kWindowId)) << c.action;
        EXPECT_TRUE(ui.IsWindowOpen(1)) << c.action;
        EXPECT_FALSE(ui.IsWindowOpen(CUINpcMenu::kWindowId)) << c.action;
        // The second-list flag exists just on windows of the set family, so the check is skipped
        // when the current tab is of another type.
        if (auto* sets = dynamic_cast<CCompositionSetFamily*>(composition->GetCurrent())) EXPECT_EQ(sets->secondList, c.second);
    }
    // Tab 10 is active: the weapon row selects nothing.
    Build(1026);
    Run(15);
    EXPECT_EQ(composition->CurrentTab(), 10);
}

// Checks the rows that hand an NPC over to the shop window. Code 257 with contents 28 and 167 on
// offers two of them: action 47 opens the shop in mode 1 and action 48 in mode 2, each together
// with the inventory.
TEST_F(NpcMenu, TradeRowsGiveTheShopItsNpcAndMode) {
    // Without the shop the menu stays.
    Build(263);
    Run(2);
    EXPECT_TRUE(ui.IsWindowOpen(CUINpcMenu::kWindowId));
    auto* trade = new CNpcTrade(&ui);
    ui.AddWindow(trade);
    Switch(28, true);
    Switch(167, true);
    struct Case { int action; int16_t mode; };
    for (const Case c : {Case{47, 1}, Case{48, 2}}) {
        Build(257);
        Run(c.action);
        EXPECT_EQ(trade->GetNpc(), EntityKey(kNpcType, kNpcId));
        EXPECT_EQ(trade->GetTradeMode(), c.mode);
        EXPECT_TRUE(ui.IsWindowOpen(36));
        EXPECT_TRUE(ui.IsWindowOpen(1));
        EXPECT_FALSE(ui.IsWindowOpen(CUINpcMenu::kWindowId));
    }
}

// Quest rows follow the service row and all carry action 9, so the action alone does not say which
// quest was meant. Selecting row 2 has to lead to quest 12, the second quest, since row 0 is the
// service row.
TEST_F(NpcMenu, EachQuestRowSelectsItsOwnQuest) {
    kit::QuestFile file;
    for (int32_t id : {11, 12}) {
        kit::QuestRecord quest;
        quest.questId = id;
        // Quests are tied to the NPC by its type word, not by the id of the single entity.
        quest.npcId = int32_t(kNpcType);
        quest.name = "Quest " + std::to_string(id);
        quest.questLevel = int16_t(id);
        file.records.push_back(quest);
    }
    root.WriteFile("data/quest.bin", kit::MakeQuestFile(file));
    QuestSystemManager quests(root.Path());
    // Content 73 adds marks and extra rows for ranking quests, so it stays off here to keep the
    // list plain.
    Switch(73, false);
    Build(1029);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"T140004", "[11] Quest 11 T11007", "[12] Quest 12 T11007"}));
    ASSERT_EQ(menu->GetRowActions(), (std::vector<int32_t>{16, 9, 9}));
    menu->GetList()->SetCurSel(2);
    menu->DispatchAction();
    // Without offer and accept dialogs the choice goes straight to the accept request.
    ASSERT_NE(quests.GetCurrentQuest(), nullptr);
    EXPECT_EQ(quests.GetCurrentQuest()->GetQuestId(), 12);
    EXPECT_TRUE(quests.IsRequestPending());
    EXPECT_FALSE(ui.IsWindowOpen(CUINpcMenu::kWindowId));
}

// The same three quests are listed with content 73 off and on. Off, each quest has one row; on,
// the two ranking quests get a second row with action 62.
TEST_F(NpcMenu, RankingQuestRowsFollowTheirOwnQuests) {
    kit::QuestFile file;
    struct Q { int32_t id; uint8_t ranking; };
    // The order 11, 31, 21 differs from the level order on purpose of the check below: a list that
    // kept file order would show 31 before 21.
    for (const Q q : {Q{11, 0}, Q{31, 1}, Q{21, 1}}) {
        kit::QuestRecord quest;
        quest.questId = q.id;
        quest.npcId = int32_t(kNpcType);
        quest.name = "Quest " + std::to_string(q.id);
        quest.questLevel = int16_t(q.id);
        quest.scheduled = q.ranking;
        file.records.push_back(quest);
    }
    root.WriteFile("data/quest.bin", kit::MakeQuestFile(file));
    QuestSystemManager quests(root.Path());
    Switch(73, false);
    Build(1029);
    EXPECT_EQ(menu->GetRowActions(), (std::vector<int32_t>{16, 9, 9, 9}));
    Switch(73, true);
    Build(1029);
    // Ordered by quest level; ranking quests are marked and listed again as ranking rows.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"T140004", "[11] Quest 11 ", "[21] Quest 21 [T600013]",
                                                "[31] Quest 31 [T600013]", "Quest 21T600026", "Quest 31T600026"}));
    ASSERT_EQ(menu->GetRowActions(), (std::vector<int32_t>{16, 9, 9, 9, 62, 62}));
    // An entry is the row's index within its own list, and -1 for a service row. Quest 31 has
    // entry 2 among the quest rows but entry 1 among the ranking rows, so an entry has meaning
    // just together with its action.
    EXPECT_EQ(menu->GetRowEntries(), (std::vector<int32_t>{-1, 0, 1, 2, 0, 1}));
}

TEST_F(NpcMenu, ProcessingRowsNeedTheirFirstProfession) {
    kit::UiLayoutFile layout;  // the list's 36 controls
    for (int i = 0; i < 36; ++i) layout.controls.push_back(kit::LayoutControl(0, 10 * i, 0, 8, 8));
    root.WriteFile("bitmaps/interface4/ui/08_made_10_2_01.ui", layout.Bytes());
    auto* list = new CUIProcessingList(&ui);
    ui.AddWindow(list);
    // A starting value that differs from the 0 set by a successful row, so the test can tell an
    // untouched list from one that was set.
    list->listKind = 10;
    // Row 114 needs first profession 1. With 2 it prints the refusal and the menu closes, but the
    // list keeps its kind.
    player->gatheringKind = 2;
    Build(1047);
    Run(114);
    EXPECT_EQ(LastChat(), "T6542/6");
    EXPECT_EQ(list->listKind, 10);
    EXPECT_FALSE(ui.IsWindowOpen(CUINpcMenu::kWindowId));
    player->gatheringKind = 1;
    Build(1047);
    Run(114);
    ui.Update(0.0f);
    EXPECT_EQ(list->listKind, 0);
    EXPECT_EQ(list->GetNpc(), EntityKey(kNpcType, kNpcId));
    EXPECT_TRUE(ui.IsWindowOpen(CUIProcessingList::kWindowId));
}

// The requests the menu sends, read back from the server double as they went out.
class NpcMenuSends : public NpcMenu {
protected:
    void SetUp() override {
        NpcMenu::SetUp();
        RegisterNpcServiceProtocols(core);
        RegisterCharacterClassProtocols(core);
        RegisterMapLoginRequests(core);
        RegisterPvPActionProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    // Flushes the send queue, waits for the given number of frames and returns all frames received
    // since the connection. The count is a running total, not the number since the last call: a
    // test that has checked five frames asks for six after one more request.
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        core.FlushSend();
        EXPECT_TRUE(server.WaitForFrames(count));
        return server.Received();
    }
    // Turns the built string into unsigned bytes, the form in which the double keeps its frame
    // bodies.
    static std::vector<uint8_t> Bytes(const kit::LeBytes& b) {
        const std::string s = b.Str();
        return std::vector<uint8_t>(s.begin(), s.end());
    }

    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
};

TEST_F(NpcMenuSends, GoldenBodiesOfTheMenuRequests) {
    // The PIN status request goes out as the function-7 menu is built.
    Switch(144, true);
    Build(7);
    // Class change: the type word + 1 for the first row of a pair, with the class-change quest.
    kit::QuestFile file;
    kit::QuestRecord quest;
    quest.questId = 21;
    quest.npcId = 5;
    quest.classChange = 0;
    file.records.push_back(quest);
    root.WriteFile("data/quest.bin", kit::MakeQuestFile(file));
    QuestSystemManager quests(root.Path());
    // One record of the completed quest list: the quest id as four bytes and one more byte, five
    // in all. The count of records is passed separately.
    const std::string done = kit::LeBytes().I32(21).U8(0).Str();
    quests.OnCompletedQuestList(reinterpret_cast<const uint8_t*>(done.data()), 1);
    // The request carries the type word plus one, so 0x30105 here becomes 0x30106 in frame 1.
    player->key.type = 0x30105;
    player->GetStatus()->level = 50;
    Switch(40, true);
    Build(513);
    Run(26);
    player->key.type = 0x30100;  // the scene files the player under its first key
    // The paid service, then a second time within 30 seconds: refused.
    CReservedDef reserved(root.Path().c_str());
    ASSERT_EQ(reserved.ParseArgs("SKEY_BUFF_PRICE_T0 = 100;", 330), 1);
    Build(62);
    // Exactly the price set in the reserved definitions above, so the first run succeeds with
    // nothing to spare. The refused second run sends nothing, which is why six frames are expected
    // in all.
    player->GetStatus()->money = 100;
    Run(250);
    Build(62);
    Run(250);
    EXPECT_EQ(LastChat(), "T1953112/6");
    // The portal move of action 202: the player's own position, kind 42, eight zero bytes.
    Switch(98, true);
    world.Scene().SetEntityPosition(player.get(), 1.5f, 2.0f, -3.0f);
    // The NPC is moved along with the player and ends up 103 units from it, well inside the talk
    // distance.
    world.Scene().SetEntityPosition(npc, 1.5f, 2.0f, 100.0f);
    Build(267);
    Run(202);
    // The banker: NPC key and a zero byte; the dungeon entry: group and index.
    root.WriteFile("bitmaps/interface4/ui/bank.ui", PlainLayout());
    auto* banker = new CUINpcBanker(&ui);
    ui.AddWindow(banker);
    // Content 144 was on for the first menu. With it off again, the bank row sends its list
    // request at once without asking for a PIN.
    Switch(139, false);
    Switch(104, false);
    Switch(144, false);
    Build(1);
    Run(18);
    EXPECT_TRUE(banker->requestPending);
    EXPECT_EQ(banker->GetNpc(), EntityKey(kNpcType, kNpcId));
    Build(47);
    Run(139);
    // Frames in sending order: PIN status, class change, paid service, portal move, banker,
    // dungeon entry. The checks below take the last two first, so the index tells which request is
    // meant, not the position of the check.
    const auto frames = Sent(6);
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_EQ(frames[4].opcode, 0x1D2A);
    EXPECT_EQ(frames[4].body, Bytes(kit::LeBytes().U32(kNpcType).U32(kNpcId).U8(0)));
    EXPECT_EQ(frames[5].opcode, 0x2501);
    EXPECT_EQ(frames[5].body, (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(frames[0].opcode, 0x1D18);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>{0});
    EXPECT_EQ(frames[1].opcode, 0x180B);
    EXPECT_EQ(frames[1].body, Bytes(kit::LeBytes().U32(kNpcType).U32(kNpcId).U32(21).U32(0x30106)));
    EXPECT_EQ(frames[2].opcode, 0x1847);
    EXPECT_EQ(frames[2].body, Bytes(kit::LeBytes().U8(0).U32(kNpcId)));
    EXPECT_EQ(frames[3].opcode, 0x8002);
    // Three floats, the kind byte and two four-byte zeros, 21 bytes in all.
    EXPECT_EQ(frames[3].body, Bytes(kit::LeBytes().F32(1.5f).F32(2.0f).F32(-3.0f).U8(42).U32(0).U32(0)));
}

TEST_F(NpcMenuSends, ReturnPointWithoutPortalValueRefusesAndReportsOnce) {
    kit::BugReportRecorder reports;
    CPortalMgr portals(&world.Templates());
    // The portal is 10 units from the NPC and so is the one found, but its name has no value in
    // the portal table. The request cannot name a return point without one.
    portals.AddPortal("PORTAL_NOWHERE", gfx::Vector3(600.0f, 0.0f, 790.0f));
    Build(6);
    Run(37);
    EXPECT_EQ(LastChat(), "T104/12");
    EXPECT_TRUE(menu->GetNpcKey().IsNull());
    EXPECT_FALSE(ui.IsWindowOpen(CUINpcMenu::kWindowId));
    const auto sent = reports.Reports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].key, 0x21);
    EXPECT_EQ(sent[0].subject, "bind stone error");
    // The report gives the portal's name but the NPC's position: z is 800, while the portal lies
    // at 790.
    EXPECT_EQ(sent[0].body, "PORTAL_NOWHERE x:600.000000, y:0.000000, z:800.000000");
}

TEST_F(NpcMenuSends, FunctionEightMenuAnswerBuildsTheMenuWithItsRange) {
    Switch(45, true);
    Switch(150, false);
    // The template has to be there before the packet arrives, because the handler builds the menu,
    // not the test.
    Template(8);
    // Result, type, id, lowest and highest level: 1 + 4 + 4 + 4 + 4 = 17 bytes, the size given to
    // the packet below.
    const std::string body = kit::LeBytes().U8(0).U32(kNpcType).U32(kNpcId).I32(10).I32(30).Str();
    ASSERT_EQ(body.size(), 17u);
    CProtocolData packet = CProtocolData::Wrap(17, reinterpret_cast<const uint8_t*>(body.data()));
    EXPECT_EQ(Unflat_NpcMenu(&packet), 0);
    EXPECT_TRUE(ui.IsWindowOpen(CUINpcMenu::kWindowId));
    EXPECT_EQ(menu->GetLevelMin(), 10);
    EXPECT_EQ(menu->GetLevelMax(), 30);
    EXPECT_EQ(Rows().front(), "\n");  // the extra separator
    EXPECT_EQ(menu->GetRowActions(), std::vector<int32_t>{50});
    // Out of the range the free-combat row refuses and the menu stays.
    player->GetStatus()->level = 31;
    Run(50);
    EXPECT_TRUE(ui.IsWindowOpen(CUINpcMenu::kWindowId));
    // Closing also clears the level range, so the limits of one NPC do not carry over to the next
    // menu.
    ui.CloseWindow(CUINpcMenu::kWindowId);
    EXPECT_EQ(menu->GetLevelMin(), 0);
    EXPECT_EQ(menu->GetLevelMax(), 0);
}

TEST_F(NpcMenuSends, RecipeRowsNeedTheirSecondProfession) {
    auto* recipes = new CUIRecipeSortList(&ui);
    ui.AddWindow(recipes);
    recipes->npcBound = false;  // as the character window leaves it
    // Row 93 needs second profession 5. With 6 the list is not bound to the NPC and no request
    // goes out; the single frame checked at the end belongs to the second attempt.
    player->secondGatheringKind = 6;
    Build(1041);
    Run(93);
    EXPECT_EQ(LastChat(), "T6508/12");
    EXPECT_FALSE(recipes->npcBound);
    player->secondGatheringKind = 5;
    Build(1041);
    Run(93);
    EXPECT_TRUE(recipes->npcBound);
    EXPECT_EQ(recipes->GetNpc(), EntityKey(kNpcType, kNpcId));
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2307);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>{0});
}

// Flattens name and position pairs into the kit's portal points and returns the bytes of a portal
// file.
std::string PortalFile(const std::vector<std::pair<std::string, gfx::Vector3>>& portals) {
    std::vector<kit::PortalPoint> points;
    for (const auto& [name, at] : portals) points.push_back({name, at.x, at.y, at.z});
    return kit::MakePortalFile(points);
}

// Three warps in a row, each starting where the last one ended. The first already takes the player
// out of talk distance, but no Update runs in this test, so the distance check does not close the
// menus built afterwards.
TEST_F(NpcMenuSends, WarpsReportKindAndTheirTwoValues) {
    root.WriteFile("portals.ptl", PortalFile({{"PORTAL_H01", {1000.0f, 0.0f, 2000.0f}},
                                              {"PORTAL_EXT_FIRETEMPLE_LAMP", {3000.0f, 0.0f, 4000.0f}},
                                              {"PORTAL_ENT_DUN02", {5000.0f, 0.0f, 5000.0f}}}));
    CPortalMgr portals(&world.Templates());
    portals.Load(root.Path() + "/portals.ptl");
    ASSERT_EQ(GetPortalUniqueValue("PORTAL_EXT_FIRETEMPLE_LAMP"), 199);
    player->revivePoint = 1;
    // Back to the return point, kind 4; the value table's portal 199, kind 28; the dungeon entrance
    // from portal 199, kind 10 with the departure and destination values.
    Switch(45, true);
    Switch(185, true);
    Build(9);
    Run(51);
    EXPECT_FLOAT_EQ(player->position.x, 1000.0f);
    Build(30);
    Run(109);
    Build(1037);
    Run(63);
    EXPECT_FLOAT_EQ(player->position.z, 5000.0f);
    const auto frames = Sent(3);
    ASSERT_EQ(frames.size(), 3u);
    for (const auto& frame : frames) EXPECT_EQ(frame.opcode, 0x8002);
    // After the position and kind come the departure and destination values. The second warp reads
    // 1 then 199 and the third 199 then 23, so the destination of one is the departure of the
    // next.
    EXPECT_EQ(frames[0].body, Bytes(kit::LeBytes().F32(1000.0f).F32(0.0f).F32(2000.0f).U8(4).U32(1).U32(0)));
    EXPECT_EQ(frames[1].body, Bytes(kit::LeBytes().F32(3000.0f).F32(0.0f).F32(4000.0f).U8(28).U32(1).U32(199)));
    EXPECT_EQ(frames[2].body, Bytes(kit::LeBytes().F32(5000.0f).F32(0.0f).F32(5000.0f).U8(10).U32(199).U32(23)));
}

// The server's returns to the bound portal: kind 9 after the timed service, 13 out of the area war;
// a bound portal the client does not know moves nothing.
TEST_F(NpcMenuSends, ServerReturnsGoToTheBoundPortal) {
    root.WriteFile("portals.ptl", PortalFile({{"PORTAL_H01", {1000.0f, 0.0f, 2000.0f}}}));
    CPortalMgr portals(&world.Templates());
    portals.Load(root.Path() + "/portals.ptl");
    player->revivePoint = 1;
    ASSERT_TRUE(PortalRules::ReturnFromTimedService());
    ASSERT_TRUE(PortalRules::ReturnFromAreaWar());
    EXPECT_FALSE(PortalRules::WarpToNamedPortal(PortalRules::kTimedServiceReturn, "PORTAL_H01"));  // not a named row
    // The loaded file has no portal for revive point 77, so the return fails. Together with the
    // refused named warp above this adds no frame, and two remain expected.
    player->revivePoint = 77;
    EXPECT_FALSE(PortalRules::ReturnFromAreaWar());
    const auto frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].body, Bytes(kit::LeBytes().F32(1000.0f).F32(0.0f).F32(2000.0f).U8(9).U32(1).U32(1)));
    EXPECT_EQ(frames[1].body, Bytes(kit::LeBytes().F32(1000.0f).F32(0.0f).F32(2000.0f).U8(13).U32(1).U32(1)));
}

TEST_F(NpcMenuSends, BossWarpsNeedTheirRoomsQuestCompleted) {
    root.WriteFile("portals.ptl", PortalFile({{"PORTAL_H01", {1000.0f, 0.0f, 2000.0f}},
                                              {"PORTAL_EXT_LACON_05", {3000.0f, 0.0f, 4000.0f}},
                                              {"PORTAL_ENT_5F_BOSS", {5000.0f, 0.0f, 5000.0f}}}));
    CPortalMgr portals(&world.Templates());
    portals.Load(root.Path() + "/portals.ptl");
    kit::QuestFile file;
    kit::QuestRecord quest;
    quest.questId = 5;
    file.records.push_back(quest);
    root.WriteFile("data/quest.bin", kit::MakeQuestFile(file));
    QuestSystemManager quests(root.Path());
    // Quest 5 is completed and both portals are loaded, so neither a missing portal nor an
    // uncompleted quest file entry is what the refusals below depend on.
    const std::string done = kit::LeBytes().I32(5).U8(1).Str();
    quests.OnCompletedQuestList(reinterpret_cast<const uint8_t*>(done.data()), 1);
    player->revivePoint = 1;
    Switch(160, true);
    // Outside the boss rooms no quest is required that could be completed: refused with 7767, the
    // player stays and nothing is sent.
    for (int code : {25, 26}) {
        Build(code);
        Run(code == 25 ? 79 : 80);
        EXPECT_EQ(LastChat(), "T7767/12");
        EXPECT_FLOAT_EQ(player->position.x, 0.0f);
    }
    // The next warp is the only message.
    Switch(45, true);
    Build(9);
    Run(51);
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, Bytes(kit::LeBytes().F32(1000.0f).F32(0.0f).F32(2000.0f).U8(4).U32(1).U32(0)));
}

TEST_F(NpcMenuSends, WarpsAskARidingPlayerToDismountByTheirRule) {
    // Tiles are 262144 units wide. 4.5 times that is 1179648, the middle of tile column 4, and a z
    // of 3000 lies in row 0, so this point is in tile (4,0).
    constexpr float kTile40X = 4.5f * 262144.0f;
    root.WriteFile("portals.ptl", PortalFile({{"PORTAL_HU_Wedding", {1000.0f, 0.0f, 2000.0f}},
                                              {"PORTAL_ENT_STADIUM_AREA", {kTile40X, 0.0f, 3000.0f}},
                                              {"PORTAL_EXT_LACON_05", {5000.0f, 0.0f, 5000.0f}}}));
    CPortalMgr portals(&world.Templates());
    portals.Load(root.Path() + "/portals.ptl");
    Switch(135, true);
    const auto items = kit::StartMountItems(root, {{0x2B0001}});
    auto* mount = dynamic_cast<CRidingScript*>(items->GetItemScriptManager()->Find(0x2B0001));
    ASSERT_NE(mount, nullptr);
    auto* item = new NuvorItem(NuvorID2(0x2B0001, 77), mount);
    NuvorItemSlotManager* slots = player->GetItemSlotManager();
    // Bag 1, slot 4. The dismount request names this place as well as the item's id, so the
    // expected bytes below depend on it.
    ASSERT_TRUE(slots->SetItem(1, 4, item, nullptr));
    // The player rides the mount of the item in bag slot 4.
    slots->ridingSourceId = item->GetId();
    ASSERT_NE(kit::PutOnMount(*slots, 0x2B0001, 2), nullptr);
    // Expected dismount body: item type and id, bag, slot, the player's position and a last byte
    // 0, which tells getting off from the 1 sent to ride.
    const auto dismountAt = [](float x, float z) {
        return Bytes(kit::LeBytes().U32(0x2B0001).U32(77).U8(1).U8(4).F32(x).F32(0.0f).F32(z).U8(0));
    };

    // The wedding warp dismounts wherever it leads: the request goes first, from where the player
    // stood, and waits for its answer.
    ASSERT_TRUE(PortalRules::WarpForNpcAction(72));
    EXPECT_EQ(LastChat(), "T1400016/12");
    EXPECT_TRUE(slots->IsRidingRequestPending());
    // A pending riding request holds any further dismount.
    ASSERT_TRUE(PortalRules::WarpForNpcAction(56));
    // Cleared by hand in place of a server answer; while it is set, the next warp would not ask.
    slots->ridingRequestPending = 0;
    // The first stadium warp has already moved the player. The next dismount request therefore
    // carries x 1179648 and z 3000, not the origin as in frame 0.
    player->serverPosition = player->position;
    // The stadium's rule is tile (4,0), where it leads; a refused quest-gated warp asks nothing.
    ASSERT_TRUE(PortalRules::WarpForNpcAction(56));
    slots->ridingRequestPending = 0;
    ASSERT_FALSE(PortalRules::WarpForNpcAction(79));
    const auto frames = Sent(5);
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0].opcode, 0x1815);
    EXPECT_EQ(frames[0].body, dismountAt(0.0f, 0.0f));
    EXPECT_EQ(frames[1].opcode, 0x8002);
    EXPECT_EQ(frames[2].opcode, 0x8002);
    EXPECT_EQ(frames[3].opcode, 0x1815);
    EXPECT_EQ(frames[3].body, dismountAt(kTile40X, 3000.0f));
    EXPECT_EQ(frames[4].opcode, 0x8002);

    // Riding onto a special tile asks to get off, unless the mount may ride there ("Dungeon"); a
    // pending request holds the next ask.
    player->serverPosition = player->position;
    mount->dungeon = 1;
    // 5.5 tile widths is x 1441792, in tile (5,0), one of the special tiles. The flag on the mount
    // keeps it from asking there. The point (1000, 1000) further down lies in tile (0,0), where
    // even a mount without the flag may stay.
    slots->DismountWhereForbidden(false, 5.5f * 262144.0f, 100.0f);
    EXPECT_FALSE(slots->IsRidingRequestPending());
    mount->dungeon = 0;
    slots->DismountWhereForbidden(false, 1000.0f, 1000.0f);
    EXPECT_FALSE(slots->IsRidingRequestPending());
    slots->DismountWhereForbidden(false, 5.5f * 262144.0f, 100.0f);
    EXPECT_TRUE(slots->IsRidingRequestPending());
    slots->DismountWhereForbidden(true, 5.5f * 262144.0f, 100.0f);
    // Four calls were made but just one sent a request, so the running total grows from five to
    // six.
    EXPECT_EQ(Sent(6).size(), 6u);
    slots->ridingRequestPending = 0;

    // Not riding, or the mount's source item in no bag: nothing to ask.
    slots->GetRidingItem()->SetUseState(1);
    EXPECT_FALSE(slots->RequestDismount());
    slots->GetRidingItem()->SetUseState(2);
    // Same type but id 78, which is in no bag. The request has to name a bag and slot, so without
    // the source item it is not sent.
    slots->ridingSourceId = NuvorID2(0x2B0001, 78);
    EXPECT_FALSE(slots->RequestDismount());
    slots->ridingSourceId = item->GetId();
    // Puts the source item into the riding state, so that the answer's effect on it, back to 0,
    // can be seen.
    item->SetUseState(2);

    // The answer: 92 with state 0 dismounts at once; the pending flags go whatever the code.
    slots->ridingRequestPending = 1;
    const std::string answer = kit::LeBytes().U8(92).U32(0).U8(0).Str();
    CProtocolData packet = CProtocolData::Wrap(int32_t(answer.size()), reinterpret_cast<const uint8_t*>(answer.data()));
    EXPECT_EQ(Unflat_RidingAnswer(&packet), 0);
    EXPECT_FALSE(slots->IsRidingRequestPending());
    EXPECT_EQ(slots->GetRidingItem(), nullptr);
    EXPECT_FALSE(slots->IsRiding());
    EXPECT_EQ(item->GetUseState(), 0u);
    EXPECT_EQ(slots->ridingSourceId, NuvorID2());
}

// Using a mount item: the refusals of the request, the first request with mount flag 1 and the
// source kept, the same mount while riding asking to get off, another one refused, and code 88.
TEST_F(NpcMenuSends, MountItemsAskToRideAndTheSameMountAsksToGetOff) {
    // Exp.bin: level at 0, the equip-level bonus at 84.
    root.WriteFile("data/Exp.bin", kit::LeBytes(88).At(0).I16(30).At(84).I32(5).Str());
    // The table is a global made by this test; it is deleted and set to null at the end so that
    // the next test does not find it.
    g_pExpTable = new CExpTable((root.Path() + "/data").c_str());
    // Each entry is a type, a race mask and an equip level. The first fits the player's type word
    // 0x100, the second with 0x200 does not.
    const auto items = kit::StartMountItems(root, {{0x3D0001, 0x100, 35}, {0x3D0002, 0x200}});
    auto* horseScript = dynamic_cast<CRidingScript*>(items->GetItemScriptManager()->Find(0x3D0001));
    auto* wolfScript = dynamic_cast<CRidingScript*>(items->GetItemScriptManager()->Find(0x3D0002));
    ASSERT_TRUE(horseScript && wolfScript);
    CRidingScript& horse = *horseScript;
    CRidingScript& wolf = *wolfScript;
    auto* item = new NuvorItem(NuvorID2(0x3D0001, 90), &horse);
    auto* other = new NuvorItem(NuvorID2(0x3D0002, 91), &wolf);
    NuvorItemSlotManager* slots = player->GetItemSlotManager();
    ASSERT_TRUE(slots->SetItem(1, 5, item, nullptr));
    ASSERT_TRUE(slots->SetItem(1, 6, other, nullptr));
    // Same layout as the dismount body of the test above. The position is zero because the player
    // stays at the origin throughout.
    const auto request = [](uint32_t type, uint32_t id, uint8_t slot, uint8_t flag) {
        return Bytes(kit::LeBytes().U32(type).U32(id).U8(1).U8(slot).F32(0.0f).F32(0.0f).F32(0.0f).U8(flag));
    };

    // No mount while a gathering runs.
    player->gatheringPhase = 3;
    slots->UseItem(item);
    EXPECT_EQ(LastChat(), "T6530/12");
    EXPECT_FALSE(slots->IsRidingRequestPending());
    player->gatheringPhase = 0;
    // The race mask must hold the player's type word; without content 10 nothing is asked.
    Switch(10, false);
    slots->UseItem(other);
    EXPECT_EQ(LastChat(), "T1400001/12");
    // This item passes the race check that stopped the other, so content 10 being off is what
    // holds it back, and it does so without a message.
    slots->UseItem(item);
    EXPECT_FALSE(slots->IsRidingRequestPending());
    Switch(10, true);
    // Level 30 and the table's bonus 5 reach the mount's 35; one above is refused.
    horse.attributes.Set(IAT_EQUIP_LEVEL, 36);
    slots->UseItem(item);
    EXPECT_EQ(LastChat(), "T1610/12");
    horse.attributes.Set(IAT_EQUIP_LEVEL, 35);
    const StateId standing = player->currentState;
    // State 0x80001 is the one the next test uses for the player's death. The former state is kept
    // and restored, as the requests below need it.
    player->currentState = StateId{0x80001};
    EXPECT_FALSE(slots->CanRide(item));
    EXPECT_EQ(LastChat(), "T1400011/12");
    player->currentState = standing;

    // The first request: mount flag 1, the source kept, both pending flags set.
    slots->UseItem(item);
    EXPECT_TRUE(slots->IsRidingRequestPending());
    EXPECT_TRUE(slots->IsRequestPending());
    EXPECT_EQ(slots->ridingSourceId, item->GetId());
    // Both flags are cleared by hand because no answer arrives here; left set, they would hold
    // back the next request.
    slots->request.requestPending = 0;
    slots->ridingRequestPending = 0;

    // Summoning: any mount is refused with 1400012; riding: the same mount asks to get off (flag 0),
    // another prints 1400021.
    NuvorItem* mount = kit::PutOnMount(*slots, 0x3D0001, 1);
    ASSERT_NE(mount, nullptr);
    EXPECT_FALSE(slots->CanRide(item));
    EXPECT_EQ(LastChat(), "T1400012/12");
    mount->SetUseState(2);
    // The race now fits, so the refusal comes from already riding another mount and not from the
    // race check that stopped this item earlier.
    wolf.playerRace = 0x100;
    EXPECT_FALSE(slots->CanRide(other));
    EXPECT_EQ(LastChat(), "T1400021/12");
    slots->UseItem(item);
    EXPECT_EQ(slots->ridingSourceId, item->GetId());
    slots->request.requestPending = 0;
    slots->ridingRequestPending = 0;

    // Code 88 with the mount put away here but riding at the server: a dismount request for the source.
    mount->SetUseState(0);
    const std::string answer = kit::LeBytes().U8(88).U32(0).U8(2).Str();
    CProtocolData packet = CProtocolData::Wrap(int32_t(answer.size()), reinterpret_cast<const uint8_t*>(answer.data()));
    EXPECT_EQ(Unflat_RidingAnswer(&packet), 0);
    EXPECT_TRUE(slots->IsRidingRequestPending());

    // An answer the manager does not take forgets the riding source: code 0 silently, a refusal with
    // its text (88 while the server has the player on foot too).
    const std::string before = LastChat();
    const auto answerWith = [](uint8_t code, uint8_t state) {
        const std::string body = kit::LeBytes().U8(code).U32(0).U8(state).Str();
        CProtocolData wrapped = CProtocolData::Wrap(int32_t(body.size()), reinterpret_cast<const uint8_t*>(body.data()));
        return Unflat_RidingAnswer(&wrapped);
    };
    EXPECT_EQ(answerWith(0, 0), 0);
    EXPECT_EQ(slots->ridingSourceId, NuvorID2());
    EXPECT_EQ(LastChat(), before);
    // The answer before has just cleared the source, so it is set again to let the refusal show
    // the same effect.
    slots->ridingSourceId = item->GetId();
    EXPECT_EQ(answerWith(88, 0), 0);
    EXPECT_EQ(slots->ridingSourceId, NuvorID2());
    EXPECT_EQ(LastChat(), "T1400002/12");
    EXPECT_FALSE(slots->IsRidingRequestPending());

    // Three requests went out: the ride with flag 1, the dismount from using the same mount again,
    // and the dismount caused by code 88. The refused attempts sent nothing.
    const auto frames = Sent(3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].body, request(0x3D0001, 90, 5, 1));
    EXPECT_EQ(frames[1].body, request(0x3D0001, 90, 5, 0));
    EXPECT_EQ(frames[2].body, request(0x3D0001, 90, 5, 0));
    delete g_pExpTable;
    g_pExpTable = nullptr;
}

// The mount notices keep a mount item of each riding player apart from the inventories: made from the
// notice's type (so a player whose bags this client never sees rides too), carrying the mount state,
// which the local player's source item shares; death puts the mount away.
TEST_F(NpcMenuSends, MountNoticesKeepAMountItemOfTheirOwn) {
    kit::EngineReportRecorder engine;
    const auto items = kit::StartMountItems(root, {{0x3D0001}});
    auto* source = new NuvorItem(NuvorID2(0x3D0001, 90), items->GetItemScriptManager()->Find(0x3D0001));
    NuvorItemSlotManager* slots = player->GetItemSlotManager();
    ASSERT_TRUE(slots->SetItem(1, 5, source, nullptr));
    slots->ridingSourceId = source->GetId();
    // Stands for a ride request still waiting for its answer. The summoning notice clears it but
    // leaves the riding request pending until the ride is complete.
    slots->request.requestPending = 1;
    // Hands a notice straight to its handler: the rider's key, the mount type and the state, 4 + 4
    // + 4 + 1 = 13 bytes. The key decides whose mount changes, so the same call serves both
    // players.
    const auto notice = [&](const EntityKey& key, uint32_t type, uint8_t state) {
        const std::string body = kit::LeBytes().U32(key.type).U32(key.id).U32(type).U8(state).Str();
        CProtocolData packet = CProtocolData::Wrap(int32_t(body.size()), reinterpret_cast<const uint8_t*>(body.data()));
        return Unflat_VehicleState(&packet);
    };

    // Summoning: a new mount item of the type, idle source item now summoning, both flags as asked.
    EXPECT_EQ(notice(player->key, 0x3D0001, 1), 0);
    NuvorItem* mount = slots->GetRidingItem();
    ASSERT_NE(mount, nullptr);
    EXPECT_NE(mount, source);
    // The mount item has the notice's type with id 1, while the source in the bag keeps id 90; the
    // two are linked by their state, not by their id.
    EXPECT_EQ(mount->GetId(), NuvorID2(0x3D0001, 1));
    EXPECT_EQ(mount->GetUseState(), 1u);
    EXPECT_EQ(source->GetUseState(), 1u);
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_TRUE(slots->IsRidingRequestPending());
    // The notice merely asks for this state. It is taken up by the next RunUpdate, further down.
    EXPECT_EQ(player->nextState.code, 0x12000Bu);
    // Riding: both items at 2.
    EXPECT_EQ(notice(player->key, 0x3D0001, 2), 0);
    EXPECT_TRUE(slots->IsRiding());
    EXPECT_EQ(source->GetUseState(), 2u);
    EXPECT_FALSE(engine.Any("Invalid Item State!"));

    // Another player, whose bags are unknown here, rides a mount item of its own.
    auto* rider = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 78).At(10, 0, 10).Insert(world.Scene()));
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(notice(rider->key, 0x3D0001, 1), 0);
    EXPECT_EQ(notice(rider->key, 0x3D0001, 2), 0);
    ASSERT_NE(rider->GetRidingItem(), nullptr);
    EXPECT_TRUE(rider->GetItemSlotManager()->IsRiding());
    // A type no item table knows makes no mount item.
    EXPECT_EQ(notice(rider->key, 0x3D0001, 0), 0);
    EXPECT_EQ(rider->GetRidingItem(), nullptr);
    EXPECT_EQ(notice(rider->key, 0x7F0001, 1), 0);
    EXPECT_TRUE(engine.Any("vehicle item create failed!"));
    EXPECT_EQ(rider->GetRidingItem(), nullptr);

    // The local player dies: the mount is put away and the source item is idle again.
    player->RunUpdate();  // the riding state the notice asked for
    player->SetNextState(0x80001);
    player->RunUpdate();
    ASSERT_EQ(player->GetState(), 0x80001u);
    EXPECT_EQ(slots->GetRidingItem(), nullptr);
    EXPECT_EQ(source->GetUseState(), 0u);
    EXPECT_EQ(slots->ridingSourceId, NuvorID2());
}

TEST_F(NpcMenuSends, ReturnPointAnswerSetsTheRevivePoint) {
    // A result byte and the new point, five bytes. The second packet has result 3 and another
    // point, 25, so a handler that ignored the result would be noticed.
    const std::string body = kit::LeBytes().U8(0).I32(24).Str();
    CProtocolData packet = CProtocolData::Wrap(5, reinterpret_cast<const uint8_t*>(body.data()));
    EXPECT_EQ(Unflat_ReturnPoint(&packet), 0);
    EXPECT_EQ(player->revivePoint, 24);
    const std::string refused = kit::LeBytes().U8(3).I32(25).Str();
    CProtocolData no = CProtocolData::Wrap(5, reinterpret_cast<const uint8_t*>(refused.data()));
    EXPECT_EQ(Unflat_ReturnPoint(&no), 0);
    EXPECT_EQ(player->revivePoint, 24);
    // Profession answers: result, kind (and proficiency for the first).
    const std::string first = kit::LeBytes().U8(0).U8(2).U16(7).Str();
    CProtocolData a = CProtocolData::Wrap(4, reinterpret_cast<const uint8_t*>(first.data()));
    Unflat_GatherKind(&a);
    const std::string second = kit::LeBytes().U8(0).U8(7).Str();
    CProtocolData b = CProtocolData::Wrap(2, reinterpret_cast<const uint8_t*>(second.data()));
    Unflat_GatherKind2(&b);
    EXPECT_EQ(player->gatheringKind, 2);
    EXPECT_EQ(player->secondGatheringKind, 7);
}

// Reads packed greetings around the size limit. 2047 bytes come back whole; 2048 bytes count as
// found but give an empty text, and they are not cut to fit.
TEST(NpcScript, PackedGreetingsUpTo2047BytesAreRead) {
    kit::TempDataRoot root;
    kit::ArchiveSet set{root};
    auto& archive = set.Add("bitmaps\\interface4\\NpcScript\\", "npcscript.pak");
    archive.AddFile("g0.txt", std::string());
    archive.AddFile("g100.txt", std::string(100, 'a'));
    archive.AddFile("g2047.txt", std::string(2047, 'b'));
    archive.AddFile("g2048.txt", std::string(2048, 'c'));
    set.Write();
    CContentsManager contents;
    auto fs = std::make_unique<CTamFileSystem>(true, true, set.DataRoot().c_str(), true);
    ASSERT_EQ(fs->GetStartupResult(), 0);
    const std::string folder = set.DataRoot() + "bitmaps\\interface4\\NpcScript\\";
    struct Case { const char* name; bool found; size_t size; };
    for (const Case c : {Case{"g0.txt", true, 0}, Case{"g100.txt", true, 100}, Case{"g2047.txt", true, 2047},
                         Case{"g2048.txt", true, 0}, Case{"none.txt", false, 0}}) {
        // A leftover value shows that the text is emptied in every case without content, even for
        // the file that is not found.
        std::string text = "stale";
        EXPECT_EQ(LoadNpcScript(folder + c.name, text), c.found) << c.name;
        EXPECT_EQ(text.size(), c.size) << c.name;
    }
}

// With translation mode on, the file is looked up under the translator's folder. No file exists at
// the path asked for, so the text can come from there alone. An oversized one is cut to 2047
// bytes, unlike a packed greeting, which comes back empty.
TEST(NpcScript, TranslatorsFileComesFirstAndIsCutAt2047Bytes) {
    kit::TempDataRoot root;
    CContentsManager contents;
    CChatWindows chat;
    root.WriteFile("trans/bitmaps/interface4/NpcScript/hi.txt", std::string(3000, 'x'));
    contents.SetInt("TRANSMODE", 1);
    contents.SetString("TRANSMODEDIR", (root.Path() + "/trans").c_str());
    std::string text;
    ASSERT_TRUE(LoadNpcScript(root.Path() + "\\bitmaps\\interface4\\NpcScript\\hi.txt", text));
    EXPECT_EQ(text, std::string(2047, 'x'));
    ASSERT_FALSE(chat.History().empty());
    EXPECT_EQ(chat.History().back().text, "[TRANSMODE] Open File [hi.txt]");
    EXPECT_EQ(chat.History().back().type, 12);
}

}  // namespace

namespace {

// "07_Pass.ui": cancel, the PIN's edit box, OK.
std::string PassLayout() {
    kit::UiLayoutFile file;
    // The second number is the control's id: 2 for cancel, 3 for the edit box, which is of kind 7,
    // and 4 for OK.
    file.controls = {kit::LayoutControlWithId(0, 2, 40, 84, 70, 22), kit::LayoutControlWithId(7, 3, 40, 44, 160, 18),
                     kit::LayoutControlWithId(0, 4, 130, 84, 70, 22)};
    return file.Bytes();
}

// The PIN status answer (result, warehouse byte, bank byte) with the bank's PIN set and the guild
// warehouse's not: the banker's bank row asks for the PIN (no list request), the warehouse keeper's
// row opens the guild warehouse at once.
TEST_F(NpcMenuSends, WithOnlyTheBankPinSetTheBankAsksAndTheWarehouseOpens) {
    kit::TextInputRig rig;  // the PIN's edit box makes its native input
    Switch(144, true);
    Switch(139, false);
    root.WriteFile("bitmaps/interface4/ui/07_pass.ui", PassLayout());
    auto* pin = new CUIBank_SecretNum(&ui);
    ui.AddWindow(pin);
    // Its native input goes before the rig does.
    struct DropWindow {
        CUIMgr& ui;
        CUIBase* window;
        ~DropWindow() {
            ui.RemoveWindow(window);
            delete window;
        }
    } dropPin{ui, pin};
    auto* banker = new CUINpcBanker(&ui);
    ui.AddWindow(banker);
    auto* warehouse = new kit::WindowDouble(202, nullptr);
    ui.AddWindow(warehouse);
    Build(7);
    // Building the menu sends the query, but the status stays unknown until the answer is
    // dispatched on the next line.
    EXPECT_FALSE(pin->pinStatusKnown);
    // Result 0, warehouse PIN not set, bank PIN set. The order of the last two bytes decides which
    // of the two rows asks for a PIN.
    ASSERT_EQ(kit::DispatchBody(core, 0x1D18, {0, 0, 1}), 0);
    EXPECT_TRUE(pin->pinStatusKnown);
    EXPECT_TRUE(pin->bankPinSet);
    EXPECT_FALSE(pin->warehousePinSet);

    Template(1);
    Build(1);
    Run(18);
    EXPECT_TRUE(ui.IsWindowOpen(CUIBank_SecretNum::kWindowId));
    EXPECT_EQ(pin->purpose, CUIBank_SecretNum::kOpenBank);
    EXPECT_EQ(pin->pinKind, CUIBank_SecretNum::kBankPin);
    // The banker has asked for nothing yet: the list request waits until the PIN is given.
    EXPECT_FALSE(banker->requestPending);
    ui.CloseWindow(CUIBank_SecretNum::kWindowId);

    player->SetGuildName("Guild");
    Build(7);
    // The second function 7 menu has sent its query again, so it is answered again before the row
    // is run.
    ASSERT_EQ(kit::DispatchBody(core, 0x1D18, {0, 0, 1}), 0);
    Run(46);
    EXPECT_TRUE(ui.IsWindowOpen(202));
    EXPECT_FALSE(ui.IsWindowOpen(CUIBank_SecretNum::kWindowId));
    // Only the status query of the two function-7 menus went out.
    const auto frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].opcode, 0x1D18);
    EXPECT_EQ(frames[1].opcode, 0x1D18);
}

}  // namespace
