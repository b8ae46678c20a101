/*
 * Checks the text and colour of the lines the item information boxes show, by writing small item
 * tables to a temporary folder, giving that folder to the item manager and asking it to describe
 * an item. The tests change a loaded script or an item's options, call Show and compare the lines
 * the box then holds. Texts answer with their own id, so an expected line shows which text was
 * chosen and where its values went. A second fixture runs the price lines on the generated game
 * folder instead. Both point the global player at their own and clear it afterwards.
 */
#include "item/ItemInfoBox.h"

#include "EntityManager/EntityFactory.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Composition/CompositionWindowMgr.h"
#include "Interface3/Inventory/ItemExplain.h"
#include "Interface3/MainInterface/UIInfoBox.h"
#include "Interface3/MainInterface/UIInfoBoxSetItem.h"
#include "Interface3/MainInterface/UIInfoBoxSetItemOption.h"
#include "Interface3/MainInterface/UIQuickSlotMgr.h"
#include "Text/FontClass.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ChatKit.h"
#include "support/ClientProcess.h"
#include "support/ItemKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/CraftingTableSchemas.h"
#include "tables/DataTableSchemas.h"
#include "tables/EquipItemTableSchemas.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <numeric>

namespace {

constexpr uint32_t kSword = 0x280001, kPetItem = 0x280002, kTimed = 0x280003, kPick = 0x280004,
                   kPlainArmour = 0x290001, kHood = 0x290101, kCoat = 0x290102, kTrousers = 0x290103,
                   kRing = 0x2A0101;
// Ties the four pieces' SetItemIndex to the Id of the set record written in the set test.
constexpr int kSet = 7;

// Every text the box may ask for, answering "T<id>".
std::vector<int> BoxTexts() {
    std::vector<int> n = {517, 3020, 3025, 3026, 3028, 3036, 3037, 3041, 3042, 3402, 3414, 3456, 5036, 5050, 5056,
                          5057, 8011, 8012, 200019, 200023, 200050, 200051, 200052, 200055, 200057, 200059, 200060,
                          200000, 500011, 500012, 600025, 600027, 600028, 600029, 9000009, 1107, 6466, 6467,
                          1905258, 7703, 200001, 200002, 200003, 200004, 2003000, 2003001};
    for (int t = 9000001; t <= 9000012; ++t) n.push_back(t);
    return n;
}

// Members are destroyed in reverse order: the player and the items put in its slots go first, then
// the item manager that made them, then the windows.
struct InfoBoxLines : ::testing::Test {
    kit::UiImages images;
    kit::CursorState cursor;
    kit::TextQueue queue;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    kit::ChatTexts texts{BoxTexts()};
    CUIMgr ui{false};
    CEntityFactory factory;
    std::unique_ptr<NuvorItemManager> items;
    CUIInfoBox* box = nullptr;
    CPlayer player;
    kit::ScriptedClock clock;
    std::string savedTz;

    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) savedTz = tz;
        ResetPerformanceTimer();
        // End dates are printed in local time, so a fixed zone keeps their hours the same on every
        // machine; tzset makes the C library take the change.
        setenv("TZ", "UTC", 1);
        tzset();
        ASSERT_TRUE(images.Add(675, 8, 8));
        kit::UiLayoutFile frame;
        for (int i = 0; i < 9; ++i) {
            kit::UiControlRecord image;
            image.width = image.height = 8;
            image.imageId = 675;
            frame.images.push_back(image);
        }
        frame.controls.resize(1);
        images.root.WriteFile("bitmaps/interface4/ui/childdlg.ui", frame.Bytes());
        box = new CUIInfoBox(&ui, 100, 100, 100, 100);
        ui.AddWindow(box);

        SetServiceIndex(0);
        kit::WriteRequiredItemData(images.root);
        const TableLayout& weapons = ItemWeaponTableLayout();
        // The records have to be on disk before the item manager below is given the folder.
        kit::RecordFileBuilder w(weapons);
        kit::AddItemRecord(w, weapons, int(kSword), "Sword", 1);
        kit::AddItemRecord(w, weapons, int(kPetItem), "Pup", 66);
        kit::AddItemRecord(w, weapons, int(kTimed), "Lamp", 40);
        kit::AddItemRecord(w, weapons, int(kPick), "Pick", 147);
        w.WriteTo(images.root, "data/ItemWeapon.bin");
        // A set of a hood, a coat, trousers and a ring.
        const TableLayout& armours = ItemArmorTableLayout();
        kit::RecordFileBuilder a(armours);
        kit::AddItemRecord(a, armours, int(kHood), "Hood", 15).Set("SetItemIndex", kSet);
        kit::AddItemRecord(a, armours, int(kCoat), "Coat", 13).Set("SetItemIndex", kSet);
        kit::AddItemRecord(a, armours, int(kTrousers), "Trousers", 14).Set("SetItemIndex", kSet);
        a.WriteTo(images.root, "data/ItemArmor.bin");
        const TableLayout& accessories = ItemAccessoryTableLayout();
        kit::RecordFileBuilder r(accessories);
        kit::AddItemRecord(r, accessories, int(kRing), "Ring", 19).Set("SetItemIndex", kSet);
        r.WriteTo(images.root, "data/ItemAccessory.bin");
        items = std::make_unique<NuvorItemManager>(images.root.Path(), 0);
        player.key.type = 0x30181;
        player.status->level = 40;
        g_pPlayerEntity = &player;
        cursor.MoveTo(300, 300);
    }
    void TearDown() override {
        // The player dies with the fixture, so the global must not outlast it.
        g_pPlayerEntity = nullptr;
        if (savedTz.empty()) unsetenv("TZ");
        else setenv("TZ", savedTz.c_str(), 1);
        tzset();
    }
    // Returns the manager's own script, not a copy: a change shows in items made before it as
    // well. The type must be in the tables, since the result of Find is dereferenced.
    CItemScript& Script(uint32_t type) { return *items->GetItemScriptManager()->Find(int(type)); }
    std::unique_ptr<NuvorItem> Make(uint32_t type, uint32_t id = 1) {
        return std::unique_ptr<NuvorItem>(items->CreateItemFromID2(NuvorID2(type, id)));
    }
    // Closing first empties the box, because a line added to an open box joins those already
    // there.
    std::vector<std::string> Show(const NuvorItem* item, int timeMode = -1, int currency = 0, bool price = false) {
        ui.CloseWindow(CUIInfoBox::kWindowId);
        items->ShowItemInfo(item, false, price, false, false, timeMode, currency);
        std::vector<std::string> out;
        for (const InfoBoxLine& line : box->Lines()) out.push_back(line.text);
        return out;
    }
    // Gives the colour of the first line with exactly this text, or -1 when there is none, so a
    // changed wording fails the colour checks too.
    int ColourOf(const std::string& text) const {
        for (const InfoBoxLine& line : box->Lines())
            if (line.text == text) return line.colour;
        return -1;
    }
};

TEST_F(InfoBoxLines, AWeaponInSectionOrder) {
    CItemScript& sword = Script(kSword);
    sword.attributes.Set(IAT_DESCRIPTION, 3);  // rare
    sword.attributes.Set(IAT_WEIGHT, 5);
    sword.attributes.Set(14, 30);               // damage
    sword.attributes.Set(IAT_ATTACK_SPEED, 700);
    sword.attributes.Set(IAT_EQUIP_LEVEL, 50);
    sword.attributes.Set(IAT_PRICE, 12345);
    sword.explain = "A blade.";
    auto item = Make(kSword);
    item->SetOption(1, 4);
    item->SetOption(54, 7);
    // The list fixes the order: the name first, then weight, equip level, damage and speed,
    // options, description and last the price.
    EXPECT_EQ(Show(item.get(), -1, 0, true),
              (std::vector<std::string>{"Sword", "T3402    T3020 : 5", "T200019 50",
                                        "T200023 T9000001, T9000002, T9000003, T9000004, T9000005, T9000006, T9000007",
                                        "T3025 : 30   T3026 : T3036", "T200000 +4", "T200050 +7%", "A blade.",
                                        "T3028 : 12,345"}));
    EXPECT_EQ(ColourOf("Sword"), 18);
    EXPECT_EQ(ColourOf("T200019 50"), 14);  // level 40 is below 50
    EXPECT_EQ(ColourOf("T200000 +4"), 15);
    EXPECT_TRUE(box->Lines()[7].wrap);  // the description carries the flag
    // A positive attack-speed bonus lowers the speed class but keeps the line.
    sword.attributes.Set(180, 100);
    // The bonus of 100 makes the divisor 100 + 100, and the resulting 800 falls in the next class,
    // T3037, where 700 gave T3036.
    sword.attributes.Set(IAT_ATTACK_SPEED, 1600);  // 1600 x 100 / 200 = 800
    EXPECT_EQ(Show(item.get())[4], "T3025 : 30   T3026 : T3037");
    // Weight 0: no kind line at all; a reinforced item carries its step in red.
    sword.attributes.Set(IAT_WEIGHT, 0);
    // Option 85 is added to the name as "+ 3" and changes the name's colour from 18 to 14. With
    // the weight line gone, the equip level moves up from index 2 to 1.
    item->SetOption(85, 3);
    const auto lines = Show(item.get());
    EXPECT_EQ(lines[0], "Sword + 3");
    EXPECT_EQ(ColourOf("Sword + 3"), 14);
    EXPECT_EQ(lines[1], "T200019 50");
}

// The box keeps the described item and a copy of its sockets (the record may change or go after the
// call); a line added to the open box keeps both and follows the lines.
TEST_F(InfoBoxLines, TheBoxKeepsTheItemAndACopyOfItsSockets) {
    auto item = Make(kSword, 7);
    Show(item.get());
    EXPECT_EQ(box->GetItemId(), item->GetId());
    EXPECT_EQ(box->GetSockets(), nullptr);
    SocketAnswer answer;
    answer.itemType = kSword;
    answer.itemId = 7;
    answer.count = 2;
    answer.entries[0] = {0, 0x50001, 1};
    answer.entries[1] = {1, -1, 0};
    items->StoreSocketInfo(answer);
    const size_t before = Show(item.get()).size();
    // Dropping the record while the box is open proves that the box reads its own copy.
    items->RemoveSocketInfo(item.get());
    ASSERT_NE(box->GetSockets(), nullptr);
    EXPECT_EQ(box->GetSockets()->count, 2);
    EXPECT_EQ(box->GetSockets()->entries[0].itemType, 0x50001);
    EXPECT_EQ(box->GetSockets()->entries[1].itemType, -1);
    // Called without closing the box, so the text is appended and the item stays described.
    items->ShowTextInfoBox("Socketed");
    ASSERT_EQ(box->Lines().size(), before + 1);
    EXPECT_EQ(box->Lines().back().text, "Socketed");
    EXPECT_EQ(box->GetItemId(), item->GetId());
    EXPECT_NE(box->GetSockets(), nullptr);
}

TEST_F(InfoBoxLines, PercentOptionsAndAPetWithoutCoolDown) {
    auto sword = Make(kSword);
    // Each of the seven kinds gets the value 2, so a kind printed without its percent sign brings
    // the count below 7.
    for (int kind : {54, 55, 59, 70, 72, 89, 90}) sword->SetOption(kind, 2);
    const auto lines = Show(sword.get());
    int percent = 0;
    // The length test keeps size() - 2 from wrapping round on a short line.
    for (const std::string& l : lines) percent += l.size() > 2 && l.substr(l.size() - 2) == "2%";
    EXPECT_EQ(percent, 7);

    CItemScript& pup = Script(kPetItem);
    pup.attributes.Set(27, 1);  // use level 1: option 41 + 1
    auto pet = Make(kPetItem);
    // Level 1 plus 4 reads 5. Options 42 and 43 read as one number, 1 x 256 + 10 = 266, and option
    // 44 stands alone as 3.
    pet->SetOption(41, 4);
    pet->SetOption(42, 1);
    pet->SetOption(43, 10);
    pet->SetOption(44, 3);
    EXPECT_EQ(Show(pet.get()), (std::vector<std::string>{"Pup", "T5050 : 5", "T5056 : 266", "T5057 : 3",
                                                         "T8011 : 60 T8012"}));
    EXPECT_EQ(ColourOf("T5050 : 5"), 43);
}

TEST_F(InfoBoxLines, TimedItemsByModeAndCurrency) {
    CItemScript& lamp = Script(kTimed);
    // The minutes are what is left after a million: 1000090 reads as 90.
    lamp.attributes.Set(IAT_TIMER_TYPE, 1000090);
    auto item = Make(kTimed);
    item->SetExpireTime(GetPerformanceTime() + 3 * 3600 + 125);
    const std::string minutes = "T600027 : 90 T5036 ";
    const std::string remaining = "T600027 : 3 T600025 2 T5036 5 T8012 ";
    // Mode -1 shows both lines. Mode 0 picks one: the time left with currency 0, the full duration
    // with currency 3.
    EXPECT_EQ(Show(item.get(), -1, 0), (std::vector<std::string>{"Lamp", minutes, remaining}));
    EXPECT_EQ(Show(item.get(), 0, 0), (std::vector<std::string>{"Lamp", remaining}));
    EXPECT_EQ(Show(item.get(), 0, 3), (std::vector<std::string>{"Lamp", minutes}));
    // Months take their share of the days: 40 days read 1 month 9 days.
    item->SetExpireTime(GetPerformanceTime() + 40 * 86400 + 30);
    // 40 days less a month of 31 leaves 9, and the 30 seconds come last.
    EXPECT_EQ(Show(item.get(), 0, 0)[1], "T600027 : 1 T500012 9 T517 0 T600025 0 T5036 30 T8012 ");

    // Without the million the minutes are split up: 1500 is 1 day, 1 hour and 0 minutes.
    lamp.attributes.Set(IAT_TIMER_TYPE, 1500);
    EXPECT_EQ(Show(item.get(), -1, 3)[1], "T600028 : 1 T517 1 T600025 0 T5036 ");
    // A start time in options 66/67 gives the end date in local time.
    item->SetOption(66, 0);
    // Option 67 holds the upper 16 bits and option 66 the lower, so the start is 1 x 65536 + 0
    // seconds. Adding 1500 minutes, or 25 hours, ends at 19:12 on 2 January 1970.
    item->SetOption(67, 1);  // 65536 s: 1970-01-01 18:12:16, plus 1500 minutes
    EXPECT_EQ(Show(item.get(), 0, 0)[1], "T600028 : 1970 T500011 1 T500012 2 T517 19 T600025 12 T5036 ");
}

TEST_F(InfoBoxLines, RankAndGatheringToolLinesFollowThePlayersOwnValues) {
    CItemScript& pick = Script(kPick);
    pick.attributes.Set(11, 3);   // rank requirement
    pick.attributes.Set(79, 12);  // craft level the tool asks
    auto item = Make(kPick);
    const std::string rank = "T1905258 3 (T7703)", level = "T6466 12";
    struct Case {
        int guildLevel, craftLevel, rankColour, levelColour;
    };
    // One below, exactly at and well above each requirement: 2, 3 and 9 against rank 3, and 11, 12
    // and 30 against craft level 12. Equality is enough. The met colours differ, 13 for the rank
    // and 43 for the craft level, while both misses use 14.
    for (const Case& c : {Case{2, 11, 14, 14}, Case{3, 12, 13, 43}, Case{9, 30, 13, 43}}) {
        SCOPED_TRACE(c.guildLevel);
        player.guildLevel = c.guildLevel;
        player.craftLevel = c.craftLevel;
        Show(item.get());
        EXPECT_EQ(ColourOf(rank), c.rankColour);
        EXPECT_EQ(ColourOf(level), c.levelColour);
    }
}

TEST_F(InfoBoxLines, TypeInfoTimeBoxAndHints) {
    items->ShowItemTypeInfo(kSword, false, 0, 0, nullptr, nullptr, 0, 0);
    ASSERT_EQ(box->Lines().size(), 1u);
    EXPECT_EQ(box->Lines()[0].text, "Sword");
    ui.CloseWindow(CUIInfoBox::kWindowId);
    items->ShowItemTypeInfo(0x28FFFF, true, 0, 0, nullptr, nullptr, 0, 0);  // no script: nothing
    EXPECT_TRUE(box->Lines().empty());

    CItemScript& lamp = Script(kTimed);
    lamp.attributes.Set(IAT_TIMER_TYPE, 1000010);
    auto item = Make(kTimed);
    // An expiry in the past reads as 0, not as a negative time.
    item->SetExpireTime(0.0);  // ran out
    items->ShowItemTimeBox(item.get());
    ASSERT_EQ(box->Lines().size(), 2u);
    EXPECT_EQ(box->Lines()[1].text, "T600027 : 0 ");
    ui.CloseWindow(CUIInfoBox::kWindowId);
    // No start time was set in options 66 and 67, so the one minute is counted from 0 and ends at
    // 00:01 on 1 January 1970.
    lamp.attributes.Set(IAT_TIMER_TYPE, 1);
    items->ShowItemTimeBox(item.get());
    ASSERT_EQ(box->Lines().size(), 2u);
    EXPECT_EQ(box->Lines()[1].text, "T600028 : 1970 T500011 1 T500012 1 T517 0 T600025 1 T5036 T600029 ");
    ui.CloseWindow(CUIInfoBox::kWindowId);
    items->ShowItemTimeBox(nullptr);
    EXPECT_TRUE(box->Lines().empty());

    EXPECT_EQ(NuvorItemManager::GetGradeName(21), "ID_SPIRIT");
    EXPECT_EQ(NuvorItemManager::GetGradeName(15), "UNKNOWN!!");
}

// The set boxes beside the box: the parts of the hovered piece's set (the worn ones marked) and the
// set's stages, marked once enough parts are worn; both stand left of the option box in turn.
TEST_F(InfoBoxLines, ASetPieceListsItsSetsPartsAndStagesBesideTheBox) {
    kit::RecordFileBuilder sets(ItemSetAdvanceTableLayout());
    // The first digit of a bonus column is the stage, counted from two parts: stage 0 needs 2 and
    // stage 2 needs 4. The second digit gives the order within the stage.
    sets.Add().Set("Id", kSet).Set("Name", "Wanderer").Set("SET_TYPE", int64_t(0)).Set("SET_ITEM_NUM", 4)
        .Set("Helmet", int(kHood)).Set("Up", int(kCoat)).Set("Down", int(kTrousers)).Set("ACC1", int(kRing))
        .Set("ITEMSETTYPE0_0", 62).Set("ITEMSETVALUE0_0", 3).Set("ITEMSETTYPE0_1", 66).Set("ITEMSETVALUE0_1", 2)
        .Set("ITEMSETTYPE0_2", 64).Set("ITEMSETVALUE0_2", int64_t(0))  // a zero value is no bonus
        .Set("ITEMSETTYPE2_0", 62).Set("ITEMSETVALUE2_0", 1).Set("ITEMSETTYPE2_1", 63).Set("ITEMSETVALUE2_1", 1)
        .Set("ITEMSETTYPE2_2", 64).Set("ITEMSETVALUE2_2", 1).Set("ITEMSETTYPE2_3", 65).Set("ITEMSETVALUE2_3", 1)
        .Set("ITEMSETTYPE2_4", 66).Set("ITEMSETVALUE2_4", 1);
    sets.WriteTo(images.root, "data/ItemSetAdvance.bin");
    texts.Texts().AddTextRecord(CUIInfoBoxSetItem::kWornCountText, "Worn {0}/{1}", "", "", 0.0f);
    ui.AddWindow(new CCompositionWindowMgr(&ui));
    ui.AddWindow(new CItemExplain(&ui));
    auto* parts = new CUIInfoBoxSetItem(&ui, 100, 100, 100, 100);
    auto* stages = new CUIInfoBoxSetItemOption(&ui, 100, 100, 100, 100);
    ui.AddWindow(parts);
    ui.AddWindow(stages);
    auto linesOf = [](const CUIInfoBoxBase* b) {
        std::vector<std::pair<std::string, int>> out;
        for (const InfoBoxLine& line : b->Lines()) out.emplace_back(line.text, line.colour);
        return out;
    };
    // Show closes the item box alone, so the two set boxes are closed here to drop their old
    // lines.
    auto show = [&](const NuvorItem* item, int timeMode) {
        ui.CloseWindow(CUIInfoBoxSetItem::kWindowId);
        ui.CloseWindow(CUIInfoBoxSetItemOption::kWindowId);
        Show(item, timeMode);
    };
    NuvorItemSlotManager* slots = player.GetItemSlotManager();
    ASSERT_NE(slots, nullptr);
    // release() gives the coat up to the player's slots; parts in inventory 0 count as worn.
    ASSERT_TRUE(slots->SetItem(0, 1, Make(kCoat, 2).release(), nullptr));  // the coat is worn
    auto hood = Make(kHood, 3);
    ASSERT_EQ(hood->GetSetId(), kSet);

    show(hood.get(), -1);
    using Lines = std::vector<std::pair<std::string, int>>;
    // Colour 17 marks a worn part and 20 one that is not. The hood is only hovered, so it stays at
    // 20 and the count is 1.
    EXPECT_EQ(linesOf(parts), (Lines{{"Wanderer", 15}, {"Hood", 20}, {"Coat", 17}, {"Trousers", 20}, {"Ring", 20},
                                     {"Worn 1/4", 19}}));
    // The first stage drops its third bonus because the value is 0. The second has five bonuses,
    // three to a line, so two go on to another line without the part count in front.
    EXPECT_EQ(linesOf(stages), (Lines{{"T2003000", 15},
                                      {"2 T2003001  T200000 + 3,  T200001 + 2", 20},
                                      {"4 T2003001  T200000 + 1,  T200004 + 1,  T200003 + 1", 20},
                                      {"T200002 + 1,  T200001 + 1", 20}}));
    // Beside one another from the left: the item box, the parts, the stages.
    EXPECT_EQ(parts->GetX(), stages->GetX() - 20 - parts->GetWidth());
    // Each box is placed from its right neighbour: that one's left edge, less a gap of 20, less
    // its own width.
    EXPECT_EQ(box->GetX(), parts->GetX() - 20 - box->GetWidth());

    // Two parts worn reach the first stage.
    ASSERT_TRUE(slots->SetItem(0, 2, Make(kTrousers, 4).release(), nullptr));
    show(hood.get(), -1);
    EXPECT_EQ(linesOf(parts).back(), (std::pair<std::string, int>{"Worn 2/4", 19}));
    // The stage for two parts is now reached and turns to 17; the one for four stays at 20.
    EXPECT_EQ(linesOf(stages)[1].second, 17);
    EXPECT_EQ(linesOf(stages)[2].second, 20);
    // A piece not yet held (stamped time mode) counts only itself.
    show(hood.get(), kStampTimeMode);
    // The worn coat and trousers are left out of this count, and the hood, though not worn, takes
    // the mark.
    EXPECT_EQ(linesOf(parts), (Lines{{"Wanderer", 15}, {"Hood", 17}, {"Coat", 20}, {"Trousers", 20}, {"Ring", 20},
                                     {"Worn 1/4", 19}}));
    // An item of no set opens neither box.
    ui.CloseWindow(CUIInfoBoxSetItem::kWindowId);
    // Show is called directly next, and it would not empty the set boxes.
    ui.CloseWindow(CUIInfoBoxSetItemOption::kWindowId);
    auto sword = Make(kSword);
    Show(sword.get());
    EXPECT_TRUE(parts->Lines().empty());
    EXPECT_TRUE(stages->Lines().empty());
}

// The price lines with the sample tables and texts of the game folder: over the shop (its buy mode)
// the merchant's short sword reads what the merchant pays back for it, in the bags what the shops ask
// for it; the pet keeper's food and the travel merchant's scrolls read their own prices.
struct SampleInfoBoxLines : ::testing::Test {
    kit::TempDataRoot root;
    kit::CursorState cursor;
    kit::TextQueue queue;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    kit::SampleTexts texts;
    CUIMgr ui{false};
    CEntityFactory factory;
    std::unique_ptr<NuvorItemManager> items;
    CUIInfoBox* box = nullptr;
    CPlayer player;

    void SetUp() override {
        std::string why;
        ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why)) << why;
        box = new CUIInfoBox(&ui, 100, 100, 100, 100);
        ui.AddWindow(box);
        SetServiceIndex(0);
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        g_pPlayerEntity = &player;
        cursor.MoveTo(300, 300);
    }
    void TearDown() override { g_pPlayerEntity = nullptr; }
    // Failures come back as text, so a mismatch in a test names its cause: no such item or no
    // price line. The search text fits both "Sell-back price : " and "Shop price : ".
    std::string PriceLine(uint32_t type, bool buyMode) {
        std::unique_ptr<NuvorItem> item(items->CreateItemFromID2(NuvorID2(type, 1)));
        if (!item) return "no item " + std::to_string(type);
        ui.CloseWindow(CUIInfoBox::kWindowId);
        items->ShowItemInfo(item.get(), buyMode, true, false, false, -1, 0);
        for (const InfoBoxLine& line : box->Lines())
            if (line.text.find(" price : ") != std::string::npos) return line.text;
        return "no price line";
    }
};

TEST_F(SampleInfoBoxLines, ThePriceLinesReadTheShopsPricesAndWhatTheMerchantPaysBack) {
    // The merchant pays back two fifths of the shop price in both pairs: 100 gives 40 and 20 gives
    // 8.
    EXPECT_EQ(PriceLine(3001, true), "Sell-back price : 40");  // the short sword over the merchant's shop
    EXPECT_EQ(PriceLine(3001, false), "Shop price : 100");
    EXPECT_EQ(PriceLine(0x2F1001, false), "Shop price : 20");  // the pet keeper's food
    EXPECT_EQ(PriceLine(0x2F1001, true), "Sell-back price : 8");
    EXPECT_EQ(PriceLine(0x2E0007, false), "Shop price : 300");  // the world map scroll
    EXPECT_EQ(PriceLine(0x3E0003, false), "Shop price : 1,000");  // the teleport pet
    EXPECT_EQ(PriceLine(0x290201, false), "Shop price : 25");  // the armourer's studded gloves
}

// A pointer resting on an item's quick slot describes the item; over another window it does not.
TEST_F(InfoBoxLines, AQuickSlotItemIsDescribedUnderThePointer) {
    images.root.WriteFile("bitmaps/interface4/ui/quickslot_horizontal.ui", kit::QuickSlotLayout());
    images.root.WriteFile("bitmaps/interface4/ui/quickslot_vertical.ui", kit::QuickSlotLayout());
    auto* quick = new CUIQuickSlotMgr(&ui, 0, 0, 40, 443);
    ui.AddWindow(quick);
    ui.OpenWindow(CUIQuickSlotMgr::kWindowId, 0);
    NuvorItem* sword = items->CreateItemFromID2(NuvorID2(kSword, 9));
    ASSERT_TRUE(player.GetItemSlotManager()->SetItem(1, 0, sword, nullptr));
    // The entry names the item by type and id, so 9 has to match the id it was created with.
    quick->SetSlotEntry(0, 0, int(kSword), 9);
    CIconBase* icon = quick->GetSlotIcon(0, 0);
    ASSERT_NE(icon, nullptr);
    cursor.MoveTo(icon->GetX() + 4, icon->GetY() + 4);
    // Emptied first, so any line found below comes from the quick slots' Show.
    ui.CloseWindow(CUIInfoBox::kWindowId);
    quick->Show();
    ASSERT_FALSE(box->Lines().empty());
    EXPECT_EQ(box->Lines().front().text, "Sword");
    // Off the icon: nothing is described.
    ui.CloseWindow(CUIInfoBox::kWindowId);
    cursor.MoveTo(icon->GetX() + 300, icon->GetY() + 300);
    quick->Show();
    EXPECT_TRUE(box->Lines().empty());
}

}  // namespace
