// The hunting assistant (window 336): its settings file against a record written by hand from the
// byte table, the refusals of foreign, out-of-range, short and unsafe files, the status line, start
// and stop, the registration rules, the page edits and the walking rules of the decision cycle.
#include "EntityObject/PlayerEntity.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/AutoBattleGuideMgr.h"
#include "Interface3/Character/AutoBattleGuidePages.h"
#include "Interface3/Chat/ChatWindows.h"
#include "EntityObject/TargetSelect.h"
#include "Network/Disposer.h"
#include "Network/EntityRequests.h"
#include "Network/ItemMessages.h"
#include "Network/ItemUseMessages.h"
#include "Network/SkillMessages.h"
#include "Skill/SkillData.h"
#include "Skill/SkillSlotManager.h"
#include "Skill/SkillTree.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/EditWindow.h"
#include "platform/FileSystem.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/GameServerDouble.h"
#include "support/SkillKit.h"
#include "support/EntityKit.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "tables/DataTableSchemas.h"
#include "tables/ExpTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

namespace {

// The owner id in the settings file: records written for kPlayerId load, and one written for
// kPlayerId + 1 is refused as another character's.
constexpr uint32_t kPlayerId = 500;
// Item types, which are not the ids of single items. SetUp writes a table row for each, with kinds
// 24 and 120, and kind 24 is one that group 8 accepts.
constexpr uint32_t kPotion = 0x280010, kAssist = 0x280013;

// The default record from the byte table: version 1, the owner, radius 30, percentages 50.
std::string DefaultRecord(uint32_t owner) {
    // The expected bytes are built without the Encode of AutoBattleSettings, so a field that moves
    // in the encoder shows up as a difference here.
    kit::LeBytes b(336);
    b.At(0).U16(1);
    b.At(2).U32(owner);
    b.At(10).I16(30);
    // Four 16-bit shares in a row, at offsets 114, 116, 118 and 120.
    for (int i = 0; i < 4; ++i) b.At(114 + 2 * size_t(i)).I16(50);
    // The shares at 294 and 300 stand on either side of a 32-bit item id at 296 to 299, the life
    // potion's, whose low byte a later test reads directly.
    b.At(294).I16(50);
    b.At(300).I16(50);
    return b.Str();
}

// The text numbers the fixture's text table serves. Text n reads as "T" followed by n, and message
// m of the assistant is text 2599 + m: message 4 shows T2603 and message 6 shows T2605.
std::vector<int> Texts() {
    std::vector<int> numbers;
    for (int n = 2600; n <= 2611; ++n) numbers.push_back(n);
    return numbers;
}

// Gives each test a player named Hunter in a small world, an item table with two usable types, and
// the assistant window registered with its own window manager. Tests call the assistant's steps
// directly and look at its settings, its state, the last chat line and the file in the temporary
// user folder. Members are destroyed in reverse order of declaration, so the world goes before the
// window manager; TearDown therefore has to close the windows while the player still exists.
class HuntingAssistant : public ::testing::Test {
protected:
    void SetUp() override {
        // The timer is reached through a free function and outlives a single test, and one test
        // drives it with a scripted clock, so it is reset at both ends.
        ResetPerformanceTimer();
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        contents.RegisterContent(156, 1, TAG_1_0_0_0, -1);
        // The layouts have to be on disk before the assistant is constructed below, because its
        // pages read them at that moment and a page with a wrong layout can't be opened.
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        kit::AddItemRecord(weapons, layout, int(kPotion), "Potion", 24);
        kit::AddItemRecord(weapons, layout, int(kAssist), "Assistant", 120);
        // Written before the item manager is created from the same folder, so that Give can make
        // items of these two types.
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        player = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, kPlayerId).At(0, 0, 0).Insert(world.Scene()));
        // The settings file takes its name from the player: Hunter gives Hunter.INI, the name
        // UserFile expects.
        player->name = "Hunter";
        g_pPlayerEntity = player;
        slots = player->GetItemSlotManager();
        ASSERT_NE(slots, nullptr);
        slots->SetOwner(player);
        guide = new CAutoBattleGuideMgr(&ui);
        // The fixture keeps only a plain pointer to the window and never deletes it itself.
        ui.AddWindow(guide);
    }
    void TearDown() override {
        ui.CloseAllWindows();  // the windows let go of the player's items while he still exists
        // Cleared only after the windows are closed, so they can still reach the player while
        // closing.
        g_pPlayerEntity = nullptr;
        ResetPerformanceTimer();
    }
    // Puts a stack of one into the given slot of inventory 1. The settings refer to an item by the
    // id passed here, not by its type, so two stacks of the same potion stay distinct.
    NuvorItem* Give(uint32_t type, uint32_t id, int slot) {
        NuvorItem* item = items->CreateItemFromID2(NuvorID2(type, id));
        item->SetAttribute(IAT_CUR_STACK, 1);
        EXPECT_TRUE(slots->SetItem(1, slot, item, nullptr));
        return item;
    }
    std::string UserFile() const { return root.UserDataDir() + "/Hunter.INI"; }
    std::string ReadUserFile() const {
        std::vector<uint8_t> bytes;
        // The marker keeps a missing file apart from an empty one, which is a valid input to
        // LoadSettings.
        if (!plat::ReadWholeFile(UserFile(), bytes)) return "<none>";
        return std::string(bytes.begin(), bytes.end());
    }
    void WriteUserFile(const std::string& bytes) const {
        plat::MakeDirectories(root.UserDataDir());
        // A failed ASSERT leaves only this helper, not the calling test, and it compiles only
        // because the helper returns void.
        ASSERT_TRUE(plat::ReplaceFileContents(UserFile(), bytes, 0600));
    }
    std::string LastLine() const { return chat.lines.empty() ? "" : chat.lines.back().text; }
    CAutoBattleGuidePage* Page(int n) { return static_cast<CAutoBattleGuidePage*>(guide->GetPage(n)); }
    // Types a number into an edit of the open page and takes the focus away, as the player would.
    void TypeAndLeave(int page, int control, const char* text) {
        // The window must already be open on this page, or the edit has no input to type into. The
        // order matters: the edit takes the focus, an update lets the page see that, the text goes
        // in, and only the later loss of focus makes the page read and clamp the number.
        auto* box = dynamic_cast<CUIControlEditBox*>(guide->GetPage(page)->GetControl(control));
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->GetInput(), nullptr);
        box->FocusEdit();
        guide->GetPage(page)->Update(0.0f);
        box->SetText(text);
        plat::SetKeyboardFocus(rig.Window());
        // The page notices the lost focus in its update, so it gets several before the caller
        // looks at the setting.
        for (int i = 0; i < 5; ++i) guide->GetPage(page)->Update(0.0f);
    }

    kit::TempDataRoot root;
    kit::TextInputRig rig;
    kit::CursorState cursor;
    CContentsManager contents;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    kit::ChatTexts texts{Texts()};
    CUIMgr ui{false};
    kit::RecordingChatWindow chat;
    // Holds the player and the monsters that tests insert; the pointers to them in this fixture
    // are not owning.
    kit::EntityWorld world;
    std::unique_ptr<NuvorItemManager> items;
    CPlayer* player = nullptr;
    NuvorItemSlotManager* slots = nullptr;
    CAutoBattleGuideMgr* guide = nullptr;
};

// ---- the settings file ----

TEST_F(HuntingAssistant, DefaultsSaveToTheHandWrittenRecordAndReadBackEqual) {
    guide->ResetSettings();
    ASSERT_TRUE(guide->SaveSettings());
    // The owner in the record is 500 although the test never sets it: ResetSettings fills in the
    // player's id.
    EXPECT_EQ(ReadUserFile(), DefaultRecord(kPlayerId));
    EXPECT_FALSE(root.Exists("Hunter.INI")) << "written in the game folder";
    const AutoBattleSettings saved = guide->Settings();
    // Changed in memory only, so that the equality below can come from nothing but the file.
    guide->Settings().HuntRadiusValue = 44;
    ASSERT_TRUE(guide->LoadSettings());
    EXPECT_EQ(guide->Settings(), saved);
    EXPECT_EQ(AutoBattleSettings().Encode().size(), 336u);
}

TEST_F(HuntingAssistant, SwitchesAndValuesLandAtTheirOffsetsAndMannerAndBossAreOffAfterLoad) {
    guide->ResetSettings();
    AutoBattleSettings& s = guide->Settings();
    s.MannerMode = s.BossAvoid = 1;
    s.HuntType = 1;
    s.AttackSkill[19] = 0x01020304;
    s.BuffParty[24] = 1;
    s.PetFoodItem = 0x21B2C3D4;
    ASSERT_TRUE(guide->SaveSettings());
    const std::string bytes = ReadUserFile();
    ASSERT_EQ(bytes.size(), 336u);
    std::string want = DefaultRecord(kPlayerId);
    // Writes the low n bytes of v with the lowest first: 0x01020304 at offset 94 becomes 04 03 02
    // 01.
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) want[at + size_t(i)] = char(uint8_t(v >> (8 * i)));
    };
    put(6, 1, 2);
    put(14, 1, 2);
    put(16, 1, 2);
    // Array elements are addressed from the start of their array: attack skill 19 is at 18 + 4 *
    // 19 = 94, and party switch 24 below is at 238 + 2 * 24 = 286.
    put(18 + 4 * 19, 0x01020304, 4);
    put(238 + 2 * 24, 1, 2);
    // The pet food id fills bytes 332 to 335, the end of the record.
    put(332, 0x21B2C3D4, 4);
    EXPECT_EQ(bytes, want);
    // A negative item id (as a signed number) is out of range.
    guide->Settings().PetFoodItem = 0xA1B2C3D4;
    EXPECT_TRUE(guide->HasInvalidSettings());
    guide->Settings().PetFoodItem = 0x21B2C3D4;
    // The pet food is no longer in the bags and the attack skill is not learned: both load as 0.
    ASSERT_TRUE(guide->LoadSettings());
    // The file still holds 1 for both switches, as compared above; it is loading that turns them
    // off, while the hunt type next to them survives.
    EXPECT_EQ(guide->Settings().MannerMode, 0);
    EXPECT_EQ(guide->Settings().BossAvoid, 0);
    EXPECT_EQ(guide->Settings().HuntType, 1);
    EXPECT_EQ(guide->Settings().AttackSkill[19], 0u);
    EXPECT_EQ(guide->Settings().PetFoodItem, 0u);
    // Icons follow the loaded settings: 60 belongs to the pet food and 19 to attack skill 19, and
    // both are empty once their settings are dropped.
    EXPECT_EQ(guide->GetIcon(60), nullptr);
    EXPECT_EQ(guide->GetIcon(19), nullptr);
}

TEST_F(HuntingAssistant, RefusedFilesGive2603AndTheDefaults) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string radius9 = DefaultRecord(kPlayerId), radius51 = radius9, other = DefaultRecord(kPlayerId + 1);
    // Only the low byte of the 16-bit radius changes, since the high byte is already 0 for 30.
    // With 9 and 51 refused, the accepted range is 10 to 50, the upper end being the one the
    // radius edit clamps to.
    radius9[10] = 9;
    radius51[10] = 51;
    const std::vector<Case> cases = {{"another character", other},
                                     {"radius 9", radius9},
                                     {"radius 51", radius51}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteUserFile(c.bytes);
        guide->Settings().HuntRadiusValue = 44;
        EXPECT_FALSE(guide->LoadSettings());
        EXPECT_EQ(LastLine(), "T2603");
        EXPECT_EQ(guide->GetLastMessage(), 4);
        // The 30 checked next comes from this call. Of LoadSettings itself the loop checks the
        // return value, the text and the message number.
        guide->ResetSettings();
        EXPECT_EQ(guide->Settings().HuntRadiusValue, 30);
    }
    // A version below 1 gives message 1; a missing file message 2.
    std::string old = DefaultRecord(kPlayerId);
    // The low byte of the version, which turns version 1 into 0.
    old[0] = 0;
    WriteUserFile(old);
    EXPECT_FALSE(guide->LoadSettings());
    EXPECT_EQ(LastLine(), "T2600");
    // Removes the record written just above, so the next load meets no file at all and reports
    // that differently from a bad one.
    std::remove(UserFile().c_str());
    EXPECT_FALSE(guide->LoadSettings());
    EXPECT_EQ(LastLine(), "T2601");
}

TEST_F(HuntingAssistant, AShortFileLoadsWithTheMissingFieldsAtTheirDefaults) {
    std::string record = DefaultRecord(kPlayerId);
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) record[at + size_t(i)] = char(uint8_t(v >> (8 * i)));
    };
    // Differs from the default 30, so a case that keeps these bytes is told apart from one that
    // falls back to the defaults.
    put(10, 44, 2);          // the radius
    put(128, 1, 2);          // the combo switch, the last switch before a cut at 200
    put(330, 1, 2);          // the pet switch, cut off below
    put(332, 0x11, 4);       // the pet food, cut off below
    struct Case {
        const char* what;
        std::string bytes;
        int16_t radius;
        uint8_t feedPet, autoLoot;
    };
    // Offsets decide each row. A cut at 4 leaves two of the owner's four bytes (2 to 5), so the
    // foreign id is not seen. A cut at 334 keeps the pet switch at 330 but halves the food id at
    // 332. Three extra bytes at the end are ignored.
    const std::vector<Case> cases = {
        {"empty", std::string(), 30, 0, 0},
        // An owner cut off keeps the player's own.
        {"cut inside the owner", DefaultRecord(kPlayerId + 1).substr(0, 4), 30, 0, 0},
        // Cut after the combo switch: the switches after it read as it did (1), the values stay default.
        {"cut at 200", record.substr(0, 200), 44, 1, 1},
        {"cut inside the pet food", record.substr(0, 334), 44, 1, 0},
        {"longer", record + "xyz", 44, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteUserFile(c.bytes);
        ASSERT_TRUE(guide->LoadSettings());
        // Holds for the row with the foreign owner too: an incomplete owner field must not cause
        // the refusal that a complete one does.
        EXPECT_EQ(guide->Settings().CharacterId, kPlayerId);
        EXPECT_EQ(guide->Settings().HuntRadiusValue, c.radius);
        EXPECT_EQ(guide->Settings().FeedPet, c.feedPet);
        EXPECT_EQ(guide->Settings().AutoLoot, c.autoLoot);
        EXPECT_EQ(guide->Settings().PetFoodItem, 0u);  // cut off, or no longer in the bags
        EXPECT_EQ(guide->Settings().HpPotionPercent, 50);
        EXPECT_EQ(guide->Settings().BossAvoid, 0);  // off after every load
    }
}

TEST_F(HuntingAssistant, ANameThatIsNoBareFileNameWritesNothing) {
    // The name becomes part of a path, so a separator, a parent folder, a colon and the empty name
    // are each refused. Saving reports T2602, while loading answers just as it does for a missing
    // file.
    for (const char* name : {"../Hunter", "a/b", "..", "c:x", ""}) {
        SCOPED_TRACE(name);
        player->name = name;
        EXPECT_FALSE(guide->SaveSettings());
        EXPECT_EQ(LastLine(), "T2602");
        EXPECT_FALSE(guide->LoadSettings());
        EXPECT_EQ(LastLine(), "T2601");
    }
    // Joined to the user folder, "../Hunter" would land one level up, in user/Hunter.INI, so that
    // is where a stray file is looked for.
    EXPECT_FALSE(plat::DirectoryExists(root.UserDataDir()) && plat::FileExists(root.Path() + "/user/Hunter.INI"));
    EXPECT_FALSE(plat::FileExists(root.Path() + "/user/data/../Hunter.INI"));
}

// ---- the window ----

TEST_F(HuntingAssistant, StartNeedsAnItemAndLocksTheSettingsWhileRunning) {
    // No assistant item is set yet, so the start is refused before it has any effect: the controls
    // stay enabled and no settings file appears.
    guide->SetRunning(1);
    EXPECT_FALSE(guide->IsRunning());
    EXPECT_EQ(LastLine(), "T2610");
    EXPECT_TRUE(Page(1)->GetControl(8)->IsEnabled());
    EXPECT_EQ(ReadUserFile(), "<none>");

    guide->SetAssistantItem(Give(kAssist, 77, 0));
    // Set before the start, because starting records the player's position as the point the hunt
    // is measured from.
    player->position = Vector3(100, 0, 200);
    guide->SetRunning(1);
    EXPECT_TRUE(guide->IsRunning());
    EXPECT_EQ(guide->GetStatusMessage(), "T2606");
    // A successful start saves the settings as well; the test never calls SaveSettings.
    EXPECT_EQ(ReadUserFile(), DefaultRecord(kPlayerId));
    EXPECT_EQ(guide->GetStartPos().x, 100.0f);
    // On each of the pages 1 to 4 the controls 0 to 4 and 7 stay usable during a run, and the rest
    // are locked until it stops.
    for (int page = 1; page <= 4; ++page)
        for (size_t i = 0; i < guide->GetPage(page)->GetControlCount(); ++i)
            EXPECT_EQ(guide->GetPage(page)->GetControl(int(i))->IsEnabled(), i <= 4 || i == 7) << page << " " << i;

    // A press on a setting control while running shows 2607 and changes nothing.
    ui.OpenWindow(CAutoBattleGuideMgr::kWindowId, 0);
    guide->SelectPage(1);
    const CUIControlBase* box = Page(1)->GetControl(8);
    cursor.MoveTo(box->GetX() + 4, box->GetY() + 4);
    // The press counts as handled although the control is disabled; that is how the player gets
    // the message instead of silence.
    EXPECT_TRUE(Page(1)->OnLButtonDown());
    EXPECT_EQ(guide->GetStatusMessage(), "T2607");
    EXPECT_EQ(guide->Settings().HuntType, 0);

    guide->SetRunning(0);
    EXPECT_FALSE(guide->IsRunning());
    EXPECT_TRUE(Page(1)->GetControl(8)->IsEnabled());
}

TEST_F(HuntingAssistant, AMessageStaysForThirtyDrawsThenTheStatusReturns) {
    auto* status = dynamic_cast<CUIControlTextBox*>(Page(1)->GetControl(5));
    ASSERT_NE(status, nullptr);
    guide->ShowMessage(6);
    // Counts from 0 to 30, so 31 calls in a row have to show the message; the 32nd, after the
    // loop, brings back the standing status. The time is counted in calls of SetStatusText, not in
    // seconds.
    for (int draw = 0; draw <= 30; ++draw) {
        guide->SetStatusText(status, "");
        EXPECT_EQ(status->GetText(), "T2605") << draw;
    }
    guide->SetStatusText(status, "");
    EXPECT_EQ(status->GetText(), "T2609");
    EXPECT_EQ(status->GetNormalColour(), 0xFFFF8000u);
}

TEST_F(HuntingAssistant, RegistrationRulesPerGroup) {
    struct Case {
        int group;
        uint16_t kind;
        int skillClass;
        bool fits;
    };
    // Both the kind and the class decide. In group 2, class 16 is refused for kind 500 but
    // accepted for kind 192. Group 6 is the other way round: it takes class 16 for kind 503 and
    // refuses kinds 192 and 174 with the same class.
    const Case cases[] = {{2, 500, 16, false}, {2, 192, 16, true}, {2, 174, 1, true}, {2, 501, 8, true},
                          {2, 502, 48, true},  {6, 192, 16, false}, {6, 174, 16, false}, {6, 503, 16, true},
                          {4, 504, 3, true},   {4, 505, 8, false},  {5, 506, 16, true},  {7, 1028, 144, false},
                          {7, 507, 5, true},   {3, 508, 99, true}};
    for (const Case& c : cases)
        EXPECT_EQ(CAutoBattleGuideMgr::SkillFitsGroup(c.group, c.kind, c.skillClass), c.fits) << c.group << " " << c.kind;
    EXPECT_TRUE(CAutoBattleGuideMgr::ItemFitsGroup(8, 24, kPotion));
    EXPECT_TRUE(CAutoBattleGuideMgr::ItemFitsGroup(8, 84, kPotion));
    EXPECT_FALSE(CAutoBattleGuideMgr::ItemFitsGroup(8, 28, kPotion));
    // Group 9 goes by the item type: both calls pass kind 1 and differ only in the upper half of
    // the type, 0x48 against 0x28.
    EXPECT_TRUE(CAutoBattleGuideMgr::ItemFitsGroup(9, 1, 0x480001));
    EXPECT_FALSE(CAutoBattleGuideMgr::ItemFitsGroup(9, 1, 0x280001));
    // Group 10 goes by the kind, with the limit between 199 and 200.
    EXPECT_TRUE(CAutoBattleGuideMgr::ItemFitsGroup(10, 199, 0));
    EXPECT_FALSE(CAutoBattleGuideMgr::ItemFitsGroup(10, 200, 0));
}

TEST_F(HuntingAssistant, AUsedUpPotionMovesToAnotherStackAndTheFileIsSaved) {
    NuvorItem* first = Give(kPotion, 11, 2);
    NuvorItem* second = Give(kPotion, 12, 3);
    guide->ResetSettings();
    // Registers the item id 11, the first of two stacks that share one type.
    guide->Settings().HpPotionItem = 11;
    guide->RebuildIcons();
    ASSERT_NE(guide->GetIcon(53), nullptr);
    // The second argument is the stack that takes over. The registration and its icon move from id
    // 11 to 12, and the file is saved without a call from the test.
    guide->OnItemSlotCleared(first, second);
    EXPECT_EQ(guide->Settings().HpPotionItem, 12u);
    ASSERT_NE(guide->GetIcon(53), nullptr);
    EXPECT_EQ(guide->GetIcon(53)->GetKey1(), 12u);
    EXPECT_EQ(guide->GetStatusMessage(), "T2606");
    const std::string bytes = ReadUserFile();
    ASSERT_EQ(bytes.size(), 336u);
    // The low byte of the life potion's id in the saved record, which shows that the new stack was
    // stored and not the old one.
    EXPECT_EQ(uint8_t(bytes[296]), 12);
    // The last stack gone: the registration ends.
    guide->OnItemSlotCleared(second, nullptr);
    // With no stack to take over, the setting falls back to 0, which stands for no item.
    EXPECT_EQ(guide->Settings().HpPotionItem, 0u);
    EXPECT_EQ(guide->GetIcon(53), nullptr);
    // Unused settings hold 0, so a plain comparison with them would count id 0 as registered; it
    // must not.
    EXPECT_TRUE(guide->IsRegisteredItemId(0) == false);
}

// ---- the pages ----

TEST_F(HuntingAssistant, PagesHaveTheirLayoutsAndAWrongOneLeavesThePageUnopenable) {
    for (int page = 0; page < 5; ++page) EXPECT_TRUE(guide->GetPage(page)->IsOpenable()) << page;
    kit::UiLayoutFile shorter;
    shorter.width = shorter.height = 100;
    // Page 1 gets a layout of 14 small controls, which it does not accept.
    for (int i = 0; i < 14; ++i) shorter.controls.push_back(kit::LayoutControl(0, 0, 0, 8, 8));
    root.WriteFile("bitmaps/interface4/ui/huntingsystem_1.ui", shorter.Bytes());
    // A second manager is needed because the first has already read its layouts; changing the file
    // has no effect on it.
    CAutoBattleGuideMgr wrong(&ui);
    EXPECT_FALSE(wrong.GetPage(1)->IsOpenable());
    // Each page judges its own layout, so one bad file does not close the others.
    EXPECT_TRUE(wrong.GetPage(2)->IsOpenable());
}

TEST_F(HuntingAssistant, EditedNumbersAreClampedWhenTheEditLosesTheFocus) {
    guide->SelectPage(2);
    ui.OpenWindow(CAutoBattleGuideMgr::kWindowId, 0);
    struct Case {
        const char* typed;
        int16_t stored;
    };
    // The heal share is kept within 10 to 90: 95 is cut to 90 and 5 raised to 10, text without a
    // number leaves 10, and 42 passes unchanged.
    for (const Case& c : {Case{"95", 90}, Case{"5", 10}, Case{"abc", 10}, Case{"42", 42}}) {
        TypeAndLeave(2, 28, c.typed);
        EXPECT_EQ(guide->Settings().HealPercent[0], c.stored) << c.typed;
    }
    // The window is closed before the page changes and opened again, so that the edit on page 1
    // has its input when TypeAndLeave asks for it.
    ui.CloseWindow(CAutoBattleGuideMgr::kWindowId);
    guide->SelectPage(1);
    ui.OpenWindow(CAutoBattleGuideMgr::kWindowId, 0);
    TypeAndLeave(1, 12, "55");
    // The radius has its own upper limit, 50, the largest value that LoadSettings accepts.
    EXPECT_EQ(guide->Settings().HuntRadiusValue, 50);
}

TEST_F(HuntingAssistant, ConfirmingTheNoticeWithoutAFileShowsTheDefaultsOnThePatternPage) {
    guide->SetAssistantItem(Give(kAssist, 77, 0));
    guide->SelectPage(0);
    ui.OpenWindow(CAutoBattleGuideMgr::kWindowId, 0);
    const CUIControlBase* ok = guide->GetPage(0)->GetControl(0);
    cursor.MoveTo(ok->GetX() + 4, ok->GetY() + 4);
    // The click goes through the window manager, as in the game, and it takes both the press and
    // the release over the button to confirm the notice.
    ui.OnLButtonDown();
    ui.OnLButtonUp();
    EXPECT_EQ(guide->GetCurrentPageIndex(), 1);
    EXPECT_TRUE(ui.IsWindowOpen(CAutoBattleGuideMgr::kWindowId));
    // The failed load is not an obstacle: the page still changes, the message tells of the missing
    // file and the defaults fill the edits.
    EXPECT_EQ(guide->GetLastMessage(), 2);
    EXPECT_EQ(guide->GetStatusMessage(), "T2601");
    auto* radius = dynamic_cast<CUIControlEditBox*>(Page(1)->GetControl(12));
    ASSERT_NE(radius, nullptr);
    char text[64] = {};
    radius->GetText(text);
    EXPECT_STREQ(text, "30");
    EXPECT_EQ(guide->Settings().HealPercent[3], 50);
}

// ---- the cycle's walking rules ----

TEST_F(HuntingAssistant, OutsideTheCircleThePlayerWalksBackBeforeAnythingElse) {
    guide->SetAssistantItem(Give(kAssist, 77, 0));
    guide->SetRunning(1);
    guide->Settings().HuntRadiusValue = 30;
    // The radius setting counts in hundreds of units, so 30 means 3000, and 3001 from the start at
    // 0 is just outside.
    player->position = Vector3(3001, 0, 0);
    // Tests place the cycle in a state by hand before calling its step. FindTarget belongs to
    // state 1, Attack to 2, looting to 3, UseBuffs to 4 and Move to 5.
    guide->SetState(5);
    guide->Move();
    EXPECT_TRUE(guide->IsMoving());
    // The goal is the point where the run started, not merely the edge of the circle.
    EXPECT_EQ(guide->GetMovePos().x, 0.0f);
    // Inside the circle with hunt type 1: no roaming, back to state 0.
    guide->SetRunning(0);
    guide->SetRunning(1);
    guide->Settings().HuntType = 1;
    player->position = Vector3(2999, 0, 0);
    guide->SetState(5);
    guide->Move();
    EXPECT_FALSE(guide->IsMoving());
    EXPECT_EQ(guide->GetState(), 0);
}

TEST_F(HuntingAssistant, StuckOnlyAfterMoreThanThreeSecondsUnderFiftyUnits) {
    kit::ScriptedClock clock;
    // Reset once more after the scripted clock exists, since the reset in SetUp ran on the real
    // one.
    ResetPerformanceTimer();
    guide->SetAssistantItem(Give(kAssist, 77, 0));
    guide->SetRunning(1);
    guide->Settings().HuntType = 0;
    guide->Settings().HuntRadius = 1;
    guide->SetState(5);
    guide->Move();  // roams: the watch starts
    ASSERT_TRUE(guide->IsMoving());
    // Exactly 3000 ms is not enough; the limit has to be passed.
    clock.AdvanceMs(3000);
    EXPECT_FALSE(guide->IsStuck());
    clock.AdvanceMs(10);
    // Now 3010 ms have gone by, but the player is 60 units from where the watch began. That is at
    // least 50, so the watch starts afresh from here.
    player->position = Vector3(60, 0, 0);
    EXPECT_FALSE(guide->IsStuck()) << "moved 60 units";
    clock.AdvanceMs(3010);
    // Another 3010 ms, and only 100 - 60 = 40 units since the watch restarted. Measured from the
    // first position it would be 100 and not count as stuck.
    player->position = Vector3(100, 0, 0);
    EXPECT_TRUE(guide->IsStuck());
    // Asking is not a plain query: finding the player stuck also ends the walk.
    EXPECT_FALSE(guide->IsMoving());
}

TEST_F(HuntingAssistant, MannerModeSkipsAWoundedMonsterAndTakesTheNextThreeStepsLater) {
    auto* wounded = static_cast<CBiotic*>(kit::EntityBuilder(4, 1, 901).At(100, 0, 0).Life(100).Insert(world.Scene()));
    auto* whole = static_cast<CBiotic*>(kit::EntityBuilder(4, 1, 902).At(300, 0, 0).Life(100).Insert(world.Scene()));
    // 40 of 100 life marks the monster as already fought over, which manner mode passes by.
    wounded->life = 40;
    guide->SetAssistantItem(Give(kAssist, 77, 0));
    guide->SetRunning(1);
    guide->Settings().MannerMode = 1;
    // The index is static, shared by all managers and kept between tests, so it has to start from
    // a known value.
    CAutoBattleGuideMgr::CandidateIndex() = 0;
    guide->SetState(1);
    guide->FindTarget();
    EXPECT_EQ(guide->GetState(), 0);
    // The skipped monster moves the index on by one, so the next search begins with the second
    // candidate instead of meeting the wounded one again.
    EXPECT_EQ(CAutoBattleGuideMgr::CandidateIndex(), 1);
    guide->ResetTarget();
    EXPECT_EQ(guide->GetState(), 4);
    guide->UseBuffs(0);
    // No buff is registered, so the buff step has nothing to cast and hands over to the search at
    // once.
    EXPECT_EQ(guide->GetState(), 1);
    guide->FindTarget();
    EXPECT_EQ(guide->GetState(), 2);
    EXPECT_EQ(player->GetTargetSelect()->GetTargetId(), whole->key);
    // Taking a target puts the index back to the first candidate for the next search.
    EXPECT_EQ(CAutoBattleGuideMgr::CandidateIndex(), 0);
}

TEST_F(HuntingAssistant, ARefusedPickUpReturnsTheCycleToStateZero) {
    guide->SetAssistantItem(Give(kAssist, 77, 0));
    guide->SetRunning(1);
    guide->SetState(3);
    // A refusal means there is nothing more to wait for in the loot state, so the cycle starts
    // over.
    guide->OnPickUpRefused();
    EXPECT_EQ(guide->GetState(), 0);
    // Outside the loot state the cycle goes on as it was.
    for (int state : {2, 5}) {
        guide->SetState(state);
        guide->OnPickUpRefused();
        EXPECT_EQ(guide->GetState(), state);
    }
}

// ---- the cycle's choices: heals, the attack rotation, buffs and potions ----

constexpr uint16_t kHeal = 800, kStrike = 810, kCleave = 811, kQuake = 812, kGuard = 820;

// Adds what the cycle needs to act: five learned skills, the registered request protocols and a
// connection to a server double, with the assistant already running. Tests write the settings in
// memory, run one step and then look either at the skill left in the queue, through TakeQueued, or
// at the frames that reached the double, through Sent.
class HuntingAssistantCycle : public HuntingAssistant {
protected:
    void SetUp() override {
        HuntingAssistant::SetUp();
        kit::SkillTableWriter w;
        w.Skill(kHeal, 16, "Heal").Skill(kStrike, 8, "Strike").Skill(kCleave, 8, "Cleave").Skill(kGuard, 16, "Guard");
        // The only skill here aimed at the ground; casting it needs a place as well as a target.
        w.Skill(kQuake, 8, "Quake").Number(kQuake, "Target", CSkillSlotManager::kTargetGround);
        ASSERT_TRUE(w.Load(root));
        g_pSceneGraph = &world.Scene();
        g_pExpTable = &levels;
        // Learned only after the skill table is loaded, since that table describes these kinds.
        for (uint16_t kind : {kHeal, kStrike, kCleave, kQuake, kGuard}) Skills().OnLearnResult(0, kind, 0, 0, 0);
        RegisterItemUseProtocols(core);
        RegisterEntityRequests(core);
        RegisterItemProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        guide->SetAssistantItem(Give(kAssist, 77, 0));
        guide->SetRunning(1);
    }
    void TearDown() override {
        // The global points at a member of this fixture and would dangle once the test object is
        // gone.
        g_pExpTable = nullptr;
        // The skill tables and trees are global too, so they are emptied for the tests that
        // follow.
        ClearSkillTables();
        ClearSkillTrees();
        HuntingAssistant::TearDown();
    }
    CSkillSlotManager& Skills() { return player->GetSkillSlots(); }
    // The skill the last step put in the use queue (-1 for none); the queue is then emptied as if
    // the request had gone out and been answered.
    int TakeQueued() {
        // Read before the queue is cleared, because the clearing removes the answer.
        const int kind = Skills().GetQueuedKind();
        Skills().useQueue.clear();
        Skills().pendingRequest = nullptr;
        // Without this the next step would find a request still unanswered and queue nothing.
        Skills().requestInFlight = false;
        return kind;
    }
    std::vector<kit::GameServerDouble::Frame> Sent() {
        // The frames cross a real connection, so they are pushed out and given a moment to arrive.
        // Taking them empties the double's list, and a later call returns only what was sent
        // since.
        core.FlushSend();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        auto frames = server.TakeReceived();
        return frames;
    }

    CExpTable levels{"/nonexistent-exp-table"};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
};

TEST_F(HuntingAssistantCycle, HealsAtExactlyItsShareAndNeverAtFullLife) {
    guide->Settings().HealSkill[0] = kHeal;
    struct Case {
        int life, percent;
        int queued;
    };
    // The limit is inclusive: 500 of 1000 is 50 percent and heals, 501 does not. Full life never
    // heals, even with a share of 100, and a share of 0 leaves 10 of 1000 untreated.
    for (const Case c : {Case{500, 50, kHeal}, Case{501, 50, -1}, Case{1000, 100, -1}, Case{10, 0, -1}}) {
        guide->SetRunning(1);
        player->SetMaxLife(1000);
        player->life = c.life;
        guide->Settings().HealPercent[0] = int16_t(c.percent);
        EXPECT_EQ(guide->UseHealSkills(), c.queued != -1) << c.life << "/" << c.percent;
        EXPECT_EQ(TakeQueued(), c.queued) << c.life << "/" << c.percent;
    }
    // No maximum yet: no ratio to heal by.
    player->SetMaxLife(0);
    // Zero life would be below any share, but with a maximum of 0 there is nothing to divide by,
    // so the step declines.
    player->life = 0;
    guide->Settings().HealPercent[0] = 90;
    EXPECT_FALSE(guide->UseHealSkills());
}

TEST_F(HuntingAssistantCycle, AttackSkillsTakeTurnsAndAFailingOneIsSkipped) {
    auto* wolf = kit::EntityBuilder(4, 1, 901).At(100, 0, 0).Life(100).Insert(world.Scene());
    TargetSelectClass* targets = player->GetTargetSelect();
    ASSERT_NE(targets, nullptr);
    targets->SetTargetId(wolf->key);
    // The attack step needs both a target and this mode, so the test sets them itself instead of
    // going through FindTarget.
    targets->SetAttackMode(TargetSelectClass::kModeServerAttack);
    guide->Settings().AttackSkill[0] = kStrike;
    guide->Settings().AttackSkill[1] = kCleave;
    std::vector<int> used;
    for (int step = 0; step < 6; ++step) {
        guide->SetState(2);
        guide->Attack();
        used.push_back(TakeQueued());
    }
    // A step that finds every skill used starts the next round.
    EXPECT_EQ(used, (std::vector<int>{kStrike, kCleave, -1, kStrike, kCleave, -1}));

    // A skill cooling down is skipped; the other keeps its turns.
    Skills().GetSkill(kStrike)->state = kSkillCooling;
    used.clear();
    for (int step = 0; step < 4; ++step) {
        guide->Attack();
        used.push_back(TakeQueued());
    }
    // With one skill cooling, a round is a single skill long: Cleave, then the empty step that
    // opens the next round.
    EXPECT_EQ(used, (std::vector<int>{kCleave, -1, kCleave, -1}));
    // An unanswered request keeps every skill back.
    Skills().GetSkill(kStrike)->state = kSkillIdle;
    Skills().requestInFlight = true;
    guide->Attack();
    EXPECT_EQ(Skills().GetQueuedKind(), -1);
    // Holding back does not change the state, so the same target is tried again on the next step.
    EXPECT_EQ(guide->GetState(), 2);
}

TEST_F(HuntingAssistantCycle, AGroundSkillIsCastWhereThePlayerStands) {
    // The other tests read the skill queue; this one reads the frame itself, so the skill
    // protocols must be registered as well.
    RegisterSkillProtocols(core);
    auto* wolf = kit::EntityBuilder(4, 1, 901).At(100, 0, 0).Life(100).Insert(world.Scene());
    TargetSelectClass* targets = player->GetTargetSelect();
    ASSERT_NE(targets, nullptr);
    targets->SetTargetId(wolf->key);
    targets->SetAttackMode(TargetSelectClass::kModeServerAttack);
    guide->Settings().AttackSkill[0] = kQuake;
    guide->SetState(2);
    guide->Attack();
    // Nothing is left waiting for a place the player would pick with the mouse.
    EXPECT_FALSE(Skills().IsQueuedGroundSkill());
    // The wolf stands at x 100 and the player at x 0, so the position in the frame shows whose
    // place was used.
    const Vector3 at = player->position;
    const auto frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kSkillUseOpcode);
    // One byte, the 16-bit skill kind, the player's 32-bit id, one byte and three floats: 20 bytes
    // in all.
    EXPECT_EQ(frames[0].body, kit::ToVector(kit::LeBytes().U8(1).U16(kQuake).U32(player->key.id).U8(0)
                                                 .F32(at.x).F32(at.y).F32(at.z).Str()));
}

TEST_F(HuntingAssistantCycle, AFriendlyBuffNotYetAppliedIsNotCastTwiceInARow) {
    guide->Settings().BuffSkill[0] = kGuard;
    guide->SetState(4);
    guide->UseBuffs(0);
    EXPECT_EQ(TakeQueued(), kGuard);
    // The cast skill is remembered here. While it is set and the affect is missing, the next try
    // gives up instead of casting again.
    EXPECT_EQ(guide->GetActiveSkillAuto(), kGuard);
    EXPECT_EQ(guide->GetState(), 4);
    // The server has not put the affect on yet: the second try only forgets the skill.
    guide->UseBuffs(0);
    EXPECT_EQ(TakeQueued(), -1);
    EXPECT_EQ(guide->GetActiveSkillAuto(), 0u);
    EXPECT_EQ(guide->GetState(), 1);
    guide->SetState(4);
    guide->UseBuffs(1);
    // Casts again because the try before it cleared the remembered skill.
    EXPECT_EQ(TakeQueued(), kGuard);
    // Once it is on, it is not cast again.
    Skills().AddAffect(kit::MakeAffect(kGuard));
    guide->UseBuffs(1);
    EXPECT_EQ(TakeQueued(), -1);
    // The argument chooses where the buff step leads when it has nothing to cast: 0 goes on to the
    // search in state 1, and 1 goes to the attack in state 2.
    EXPECT_EQ(guide->GetState(), 2);
}

TEST_F(HuntingAssistantCycle, PotionsNeverEndTheStepAndEachGoesByItsOwnShare) {
    guide->Settings().HpPotionItem = 81;
    guide->Settings().MpPotionItem = 82;
    guide->Settings().HpPotionPercent = 50;
    guide->Settings().MpPotionPercent = 50;
    Give(kPotion, 81, 1);
    Give(kPotion, 82, 2);
    player->SetMaxLife(1000);
    player->life = 900;
    player->maxMana = 100;
    // 50 of 100 is exactly the share of 50, which is enough for the potion, while 900 of 1000 life
    // is well above its own.
    player->SetMana(50);
    // Only the mana is low: the mana potion goes, and the state's own step still runs.
    guide->SetState(0);
    // False means that no action took over the step. A potion is sent along the way and does not
    // count as one.
    ASSERT_FALSE(guide->RunPriorityActions());
    auto frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1413);
    // The item type, the item id, then inventory 1 and slot 2, where Give put it.
    EXPECT_EQ(frames[0].body, kit::ToVector(kit::LeBytes().U32(kPotion).U32(82).U8(1).U8(2).Str()));
    // Stands in for the server's answer. With the request still pending, or the item still marked
    // as in use, the next potion could not be judged on its own.
    slots->ClearPendingRequest();
    slots->FindItemByItemId(82)->inUse = false;
    // Both low: the life potion first; the mana one waits for that answer (one item request at a time).
    player->life = 400;
    ASSERT_FALSE(guide->RunPriorityActions());
    frames = Sent();
    // The mana is still at 50, so both potions are due; a single frame shows that the second one
    // was held back.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, kit::ToVector(kit::LeBytes().U32(kPotion).U32(81).U8(1).U8(1).Str()));
}

}  // namespace
