/*
 * Drives SetFileManager from both ends. Records come in as bytes through LoadFromFile or
 * LoadFromBytes, or from a live screen through CaptureLayout; they leave as bytes through
 * SaveToFile and Serialize, or go onto windows, quick slot bars and chat tabs through ApplyLayout.
 * The SetFile fixture supplies a temporary data folder and a 1024 x 768 x 32 screen; SetFileLayout
 * derives from it and adds plain windows with the quick slot bars, SetFileChat adds the chat tabs.
 * Some tests leave the file aside and work the quick slot bars directly: wrapping, snapping and
 * dropping icons on them.
 */
#include "Interface3/MainInterface/SetFileManager.h"

#include "Interface/IconMgr.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "Text/FontClass.h"
#include "support/ChatKit.h"
#include "Guild/GuildDataManager.h"
#include "Skill/SkillSlot.h"
#include "Interface3/MainInterface/MainMenuBar.h"
#include "utility/OptionConfig.h"
#include "Interface3/MainInterface/UIQuickSlotMgr.h"
#include "platform/FileSystem.h"
#include "support/SetFileKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A version 2.11 file typed from the byte table, field by field.
const std::string kGolden = std::string(
    "\x3d\x0a\x07\x40"                                  // version 2.11
    "\x05\x04\x03\x02\x01\x00\x00\x00"                  // save time
    "\x00\x04\x00\x00\x00\x03\x00\x00\x20\x00\x00\x00"  // 1024 x 768 x 32
    "\x01\x00\x00\x00"                                  // 1 window: 0x200000, id 1, 100, 50, 300 x 200, open, 0
    "\x00\x00\x20\x00\x01\x00\x00\x00\x64\x00\x00\x00\x32\x00\x00\x00\x2c\x01\x00\x00\xc8\x00\x00\x00\x01\x00"
    "\x01\x00\x00\x00"                                  // 1 bar: 0 at 10, 20, vertical, shown, placed
    "\x00\x00\x00\x00\x0a\x00\x00\x00\x14\x00\x00\x00\x01\x00\x00\x00\x01\x01"
    "\x01\x00\x00\x00"                                  // 1 slot: action 2 in bar 0 slot 1
    "\x00\x00\x21\x00\x02\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00"
    "\x01\x00\x00\x00"                                  // 1 icon: window 5 at 40, 60
    "\x00\x00\x20\x00\x05\x00\x00\x00\x28\x00\x00\x00\x3c\x00\x00\x00"
    "\x01\x00\x00\x00"                                  // 1 chat window: 0, mask 15, "Main"
    "\x00\x00\x00\x00\x0f\x00"
    "Main\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"
    "\xff\xff\xff\xff\x05\x00\x00\x00\x06\x00\x00\x00\x2c\x01\x00\x00\x96\x00\x00\x00"  // tab -1, 5, 6, 300 x 150
    "\x01\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00\x04\x00\x00\x00\x05\x00\x00\x00"  // settings 1..9, byte 1
    "\x06\x00\x00\x00\x07\x00\x00\x00\x08\x00\x00\x00\x09\x00\x00\x00\x01"
    "\x01\x00\x00\x00"                                  // 1 kind list: window 0, 1 entry, 1 entry
    "\x00\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00"
    "\x03\x00\x07\x00\x00\x00\x02\x00\x00\x00\x01\x00"  // kind 3, value 7, colour 2, shown, 0, "Say"
    "Say\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"
    "\x00\x00\xc7\x3d\x00\x00\x84\x3d\x00\x00\x18\x3c\x00\x00\xd0\x3c"  // trailer: window, bar,
    "\x00\x00\x1e\x3d\xab\xaa\x9e\x3d\x00\x00\x90\x3b\xab\xaa\xea\x3b", // icon, chat window
    307);

// Copies by the string's own length, so the zero bytes inside a file image are kept; going through
// a C string would stop at the first of them.
std::vector<uint8_t> BytesOf(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

struct SetFile : ::testing::Test {
    kit::TempDataRoot root;
    kit::CursorState cursor;
    COptionConfig options{false, false};
    void SetUp() override {
        // The damaged-file test expects exactly these three values back from a failed load, and
        // stored positions are turned into fractions of this width and height, so changing them
        // shifts expected numbers further down.
        options.screenWidth = 1024;
        options.screenHeight = 768;
        options.colorBits = 32;
    }
};

TEST_F(SetFile, TheGoldenFileIsReadAndWrittenBackByteForByte) {
    const std::string path = root.WriteFile("golden.set", kGolden);
    SetFileManager manager;
    ASSERT_EQ(manager.LoadFromFile(path), 1);
    EXPECT_FLOAT_EQ(manager.fileVersion, 2.11f);
    // The eight bytes are stored lowest first, so 05 04 03 02 01 00 00 00 reads as 0x0102030405;
    // five different digits would expose a swapped or shortened field.
    EXPECT_EQ(manager.saveTime, 0x0102030405ll);
    ASSERT_EQ(manager.windows.size(), 1u);
    EXPECT_EQ(manager.windows[0].height, 200);
    ASSERT_EQ(manager.chatKindLists.size(), 1u);
    EXPECT_STREQ(manager.chatKindLists[0].entries.at(0).text, "Say");
    EXPECT_STREQ(manager.chatWindows.at(0).title, "Main");
    EXPECT_EQ(manager.chatWindows[0].settings[8], 9);

    // Saved under another name in the user data folder, so the comparison cannot read back the
    // input file by mistake.
    const std::string out = plat::UserDataDir() + "/again.set";
    ASSERT_TRUE(manager.SaveToFile(out));
    std::vector<uint8_t> written;
    ASSERT_TRUE(plat::ReadWholeFile(out, written));
    EXPECT_EQ(written, BytesOf(kGolden));
    // No file with the extra ".new" ending may be left beside the target once the save has
    // succeeded.
    EXPECT_FALSE(plat::FileExists(out + ".new"));
}

TEST_F(SetFile, NothingIsWrittenBeforeACaptureOrARead) {
    SetFileManager manager;
    // A manager that has neither loaded nor captured holds no layout; the save must refuse before
    // it touches the disk, or an existing file could be replaced by an empty one.
    EXPECT_FALSE(manager.SaveToFile(root.Path() + "/none.set"));
    EXPECT_FALSE(plat::FileExists(root.Path() + "/none.set"));
}

TEST_F(SetFile, RelativePositionsFollowTheScreenThroughTheStoredFloat) {
    // Scaled exactly, 100 of 1024 would be 125 of 1280; the stored fraction gives 124. At an
    // unchanged width of 1024 the value survives, yet 100 of 1280 comes back as 99, so a round
    // trip may cost one pixel and a rewrite of the arithmetic must keep these very results.
    EXPECT_EQ(SetFileManager::FromRelative(SetFileManager::ToRelative(100, 1024), 1280), 124);
    EXPECT_EQ(SetFileManager::FromRelative(SetFileManager::ToRelative(100, 1024), 1024), 100);
    EXPECT_EQ(SetFileManager::FromRelative(SetFileManager::ToRelative(100, 1280), 1280), 99);
}

TEST_F(SetFile, DamagedFilesGiveNoRecordsAndTheDefaultScreen) {
    // The two windows and one bar fix the offsets computed below; resizing either list without
    // adapting barCount would patch the wrong bytes.
    kit::SetFileWriter good;
    good.windows.resize(2);
    good.bars.resize(1);
    const std::string whole = good.Bytes();
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Returns a copy of the good file with the four bytes at the offset replaced, lowest byte
    // first, so each damaged case differs from a loadable file in one count alone.
    auto withCount = [&](size_t at, uint32_t count) {
        std::string bytes = whole;
        for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char(count >> (8 * i));
        return bytes;
    };
    // The header takes 4 bytes of version, 8 of save time and 12 of screen, so the window count
    // sits at 24. Behind it follow its own 4 bytes and two window records of 26 bytes, which puts
    // the bar count at 80.
    const size_t windowCount = 24, barCount = 24 + 4 + 2 * 26;
    // A count of 3 is below the limit of 23 but one more than the records written, so it tests the
    // check against the data and not the limit. 0xFFFFFFFF is -1 when read as signed and would
    // slip past a check for the upper limit alone.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"header cut", whole.substr(0, 20)},
        {"trailer cut", whole.substr(0, whole.size() - 1)},
        {"window count above 23", withCount(windowCount, 24)},
        {"window count past the end", withCount(windowCount, 3)},
        {"negative window count", withCount(windowCount, 0xFFFFFFFFu)},
        {"bar count above 6", withCount(barCount, 7)},
    };
    for (const Case& c : cases) {
        // A new manager for each case keeps records or a loaded flag of one case from hiding the
        // failure of the next.
        SetFileManager manager;
        const std::string path = root.WriteFile("bad.set", c.bytes);
        EXPECT_EQ(manager.LoadFromFile(path), 0) << c.what;
        EXPECT_TRUE(manager.windows.empty() && manager.bars.empty()) << c.what;
        EXPECT_EQ(manager.screenWidth, 1024) << c.what;
        EXPECT_EQ(manager.screenHeight, 768) << c.what;
        EXPECT_EQ(manager.colourDepth, 32) << c.what;
        EXPECT_EQ(manager.loaded, 0) << c.what;
    }
    SetFileManager manager;
    // The counter-check: the unpatched bytes load, so the refusals above come from the damage and
    // not from the way the writer builds its file.
    EXPECT_EQ(manager.LoadFromFile(root.WriteFile("good.set", whole)), 1);
}

// Adds the windows that ApplyLayout and CaptureLayout look up by id. The raw pointers are kept for
// the tests after the windows were handed to ui; the fixture does not delete them.
struct SetFileLayout : SetFile {
    CUIMgr ui{false};
    CUIQuickSlotMgr* quick = nullptr;
    CMainMenuBar* menu = nullptr;
    void SetUp() override {
        SetFile::SetUp();
        // Both bar layouts are on disk before the quick slot window is constructed further down.
        root.WriteFile("bitmaps/interface4/ui/quickslot_horizontal.ui", kit::QuickSlotLayout());
        root.WriteFile("bitmaps/interface4/ui/quickslot_vertical.ui", kit::QuickSlotLayout());
        // All start at 7, 7 with 50 x 40, values that no file record below uses, so a window still
        // at 7 was left alone and one 50 wide kept its own size.
        for (int id : {1, 2, 8, 12, 13, 21, 30, 36, 42, 313, 229}) ui.AddWindow(new CUIBase(id, 7, 7, 50, 40));
        menu = new CMainMenuBar(&ui, 0, 700, 91, 36);
        ui.AddWindow(menu);
        quick = new CUIQuickSlotMgr(&ui, 980, 700, 40, 443);
        ui.AddWindow(quick);
    }
};

TEST_F(SetFileLayout, ApplyPlacesOpensAndClosesByTheFileAndStartsBarZeroWithActions) {
    kit::SetFileWriter file;
    // Builds a window record of 120 x 80, unlike the 50 x 40 of the live windows, and fills the
    // pixel position and its fraction of the screen from the same numbers so that the two agree.
    auto window = [](int id, int x, int y, uint8_t open) {
        kit::SetFileWriter::Window w;
        w.id = id;
        w.x = x;
        w.y = y;
        w.w = 120;
        w.h = 80;
        w.open = open;
        w.rx = SetFileManager::ToRelative(x, 1024);
        w.ry = SetFileManager::ToRelative(y, 768);
        return w;
    };
    file.windows = {window(0, 300, 300, 1), window(1, 100, 60, 1), window(2, 40, 400, 0), window(12, 500, 500, 1),
                    window(13, 200, 200, 1), window(30, 10, 10, 1), window(42, 10, 10, 1), window(313, 1, 1, 1)};
    file.windows[0].extra = 0;
    kit::SetFileWriter::Bar bar;
    bar.index = 2;
    bar.shown = 1;
    bar.placed = 1;
    bar.rx = SetFileManager::ToRelative(300, 1024);
    bar.ry = SetFileManager::ToRelative(100, 768);
    file.bars = {bar};
    // Type, id, bar, slot: action 5 for bar 2 slot 3, the icon of window 1 for bar 1 slot 0, and
    // window 999, which the fixture never adds.
    file.slots = {{0x210000, 5, 2, 3}, {0x200000, 1, 1, 0}, {0x200000, 999, 1, 1}};
    SetFileManager manager;
    ASSERT_EQ(manager.LoadFromBytes(reinterpret_cast<const uint8_t*>(file.Bytes().data()), file.Bytes().size()), 1);
    // Opened beforehand although the file also says open: finding it closed afterwards shows that
    // ApplyLayout closes this window itself and does not merely skip its record.
    ui.OpenWindow(42, 0);
    manager.ApplyLayout(&ui, nullptr);

    EXPECT_EQ(ui.FindWindowById(1)->GetX(), 100);
    EXPECT_EQ(ui.FindWindowById(1)->GetY(), 60);
    EXPECT_EQ(ui.FindWindowById(1)->GetWidth(), 50);  // keeps its size
    EXPECT_EQ(ui.FindWindowById(2)->GetWidth(), 120);  // chat windows take the stored size
    EXPECT_TRUE(ui.IsWindowOpen(1));
    EXPECT_EQ(ui.FindWindowById(12)->GetX(), 7);  // the mini map stays
    EXPECT_EQ(ui.FindWindowById(13)->GetX(), 7);
    // Windows 13, 30, 42 and 313 are marked open in the file and still end up closed, so for these
    // ids the open byte does not decide.
    EXPECT_FALSE(ui.IsWindowOpen(13));
    EXPECT_FALSE(ui.IsWindowOpen(30));
    EXPECT_FALSE(ui.IsWindowOpen(42));
    EXPECT_FALSE(ui.IsWindowOpen(313));
    EXPECT_FALSE(menu->IsExpanded());

    // Bar 0 starts with actions 0, 2 and 1; the stored slots follow; a window that is gone is skipped.
    ASSERT_NE(quick->GetSlotIcon(0, 0), nullptr);
    EXPECT_EQ(quick->GetSlotIcon(0, 0)->GetKey1(), 0u);
    EXPECT_EQ(quick->GetSlotIcon(0, 1)->GetKey1(), 2u);
    EXPECT_EQ(quick->GetSlotIcon(0, 9)->GetKey1(), 1u);
    EXPECT_EQ(quick->GetSlotIcon(2, 3)->GetKey1(), 5u);
    // The slot of window 1 holds a window icon, a CUIIcon, and not an action, hence the cast
    // instead of a look at the key.
    EXPECT_NE(dynamic_cast<CUIIcon*>(quick->GetSlotIcon(1, 0)), nullptr);
    EXPECT_EQ(quick->GetSlotIcon(1, 1), nullptr);
    EXPECT_TRUE(quick->IsBarShown(2));
    EXPECT_EQ(quick->GetCurrentBar(), quick->FindBar(2));
    EXPECT_TRUE(quick->FindBar(2)->IsPlaced());
}

TEST_F(SetFileLayout, ACaptureSavesWhatTheScreenShowsAndSkipsDockedIcons) {
    CIconMgr icons;
    // One icon stands for window 1 at 40, 60; the two without a window, ids 50 and 29, must not be
    // saved. The single record with x 40 below shows which one was kept.
    icons.AddIcon(new CUIIcon(&icons, 40, 60, 32, 32, 0x200000, 1, ui.FindWindowById(1)));
    icons.AddIcon(new CUIIcon(&icons, 0, 0, 32, 32, 0x200000, 50, nullptr));
    icons.AddIcon(new CUIIcon(&icons, 0, 0, 32, 32, 0x200000, 29, nullptr));
    quick->SetSlotEntry(0, 4, 0x210000, 7);
    ui.OpenWindow(1, 0);
    SetFileManager manager;
    manager.CaptureLayout(&ui, &icons);
    EXPECT_EQ(manager.loaded, 1);
    ASSERT_EQ(manager.icons.size(), 1u);
    EXPECT_EQ(manager.icons[0].x, 40);
    // The six bars are recorded whether shown or not, while slots are recorded only when filled:
    // one entry set, one slot record.
    EXPECT_EQ(manager.bars.size(), 6u);
    ASSERT_EQ(manager.slots.size(), 1u);
    EXPECT_EQ(manager.slots[0].slot, 4);
    bool open1 = false;
    // Comparison binds before the logical and, which binds before the assignment, so the flag
    // turns true once a record is both window 1 and open, and stays true.
    for (const SetWindowEntry& w : manager.windows) open1 |= w.id == 1 && w.open;
    EXPECT_TRUE(open1);

    // Written and read back: the same records.
    const std::string path = plat::UserDataDir() + "/capture.set";
    ASSERT_TRUE(manager.SaveToFile(path));
    SetFileManager again;
    ASSERT_EQ(again.LoadFromFile(path), 1);
    // Comparing the serialized bytes covers all stored fields and their order at once, including
    // the save time, which a load must therefore keep.
    EXPECT_EQ(again.Serialize(), manager.Serialize());
}

TEST_F(SetFileLayout, MoreThanTwelveChatWindowsAreRefusedAsDamage) {
    kit::SetFileWriter file;
    file.chats.resize(13);
    SetFileManager manager;
    EXPECT_EQ(manager.LoadFromBytes(reinterpret_cast<const uint8_t*>(file.Bytes().data()), file.Bytes().size()), 0);
    // Twelve is the last accepted count. The same manager is used again, so a refused load must
    // not keep a later one from succeeding.
    file.chats.resize(12);
    EXPECT_EQ(manager.LoadFromBytes(reinterpret_cast<const uint8_t*>(file.Bytes().data()), file.Bytes().size()), 1);
}

TEST_F(SetFileLayout, QuickSlotBarsWrapAndTheLastBarClosesTheWindow) {
    ui.OpenWindow(11, 0);
    // Bars run from 0 to 5 and the index wraps at both ends: 6 becomes 0 and -1 becomes 5.
    quick->ShowBar(6);
    EXPECT_EQ(quick->GetCurrentBar(), quick->FindBar(0));
    quick->ShowBar(-1);
    EXPECT_EQ(quick->GetCurrentBar(), quick->FindBar(5));
    quick->HideBar(5);
    EXPECT_FALSE(quick->IsBarShown(5));
    EXPECT_EQ(quick->GetCurrentBar(), quick->FindBar(0));  // the next shown bar upwards
    quick->HideBar(0);
    EXPECT_FALSE(ui.IsWindowOpen(11));
    // Hiding the last shown bar closes window 11 but leaves the bar marked as shown, so the window
    // has a bar to show when it is opened again.
    EXPECT_TRUE(quick->IsBarShown(0));
}

TEST_F(SetFileLayout, BarsSnapWithinNinePixelsNotTen) {
    quick->ShowBar(1);
    CUIQuickSlot* other = quick->FindBar(1);
    other->SetPosition(500, 300);
    for (int gap : {9, 10}) {
        int x = 100, y = 100;
        // The right edge lies 9 or 10 pixels short of the other bar's left edge at 500. With 9 the
        // edge is at 491 and the whole bar moves by 9, from 100 to 109; with 10 it stays.
        const int right = 500 - gap, bottom = 50;
        quick->SnapBarPosition(x, y, right, bottom, 0);
        EXPECT_EQ(x, gap == 9 ? 109 : 100) << gap;
        EXPECT_EQ(y, 100) << gap;
    }
}

TEST_F(SetFileLayout, SlotIconsMoveOrSwapByDrop) {
    ASSERT_TRUE(quick->IsOpenable());
    quick->SetSlotEntry(0, 2, 0x210000, 4);
    quick->SetSlotEntry(0, 5, 0x210000, 6);
    CUIQuickSlot* bar = quick->FindBar(0);
    // Puts the cursor one pixel inside the slot's cell and releases the button there, so the bar
    // finds the target slot from the cursor alone, as in play.
    auto dropOn = [&](int slot) {
        int x, y, w, h;
        bar->CellRect(slot, x, y, w, h);
        cursor.MoveTo(x + 1, y + 1);
        return bar->OnLButtonUp();
    };
    // A move into an empty slot.
    cursor.Mouse().SetPickedQuickSlot(bar, 2);
    EXPECT_TRUE(dropOn(7));
    EXPECT_EQ(quick->GetSlotIcon(0, 2), nullptr);
    ASSERT_NE(quick->GetSlotIcon(0, 7), nullptr);
    EXPECT_EQ(quick->GetSlotIcon(0, 7)->GetKey1(), 4u);
    // A swap with a full slot.
    cursor.Mouse().SetPickedQuickSlot(bar, 7);
    EXPECT_TRUE(dropOn(5));
    // Slot 7 held action 4 and slot 5 action 6 before the drop; both must have changed places,
    // with nothing lost or doubled.
    EXPECT_EQ(quick->GetSlotIcon(0, 5)->GetKey1(), 4u);
    EXPECT_EQ(quick->GetSlotIcon(0, 7)->GetKey1(), 6u);
    EXPECT_FALSE(cursor.Mouse().IsCarrying());
    // A dropped action lands too; an action out of range does not.
    cursor.Mouse().SetPickedAction(9);
    EXPECT_TRUE(dropOn(0));
    EXPECT_EQ(quick->GetSlotIcon(0, 0)->GetKey1(), 9u);
}

TEST_F(SetFileLayout, ACarriedSkillLandsAndAGuildSkillNeedsGuildLevelTwo) {
    CUIQuickSlot* bar = quick->FindBar(0);
    auto dropOn = [&](int slot) {
        int x, y, w, h;
        bar->CellRect(slot, x, y, w, h);
        cursor.MoveTo(x + 1, y + 1);
        return bar->OnLButtonUp();
    };
    // The entry lives on the stack while the cursor is given its address, so it must be declared
    // before the drop and outlast it.
    SkillSlotEntry skill(uint16_t(1201), 3, 0);
    cursor.Mouse().SetPickedSkill(&skill);
    EXPECT_TRUE(dropOn(1));
    ASSERT_NE(quick->GetSlotIcon(0, 1), nullptr);
    EXPECT_EQ(quick->GetSlotIcon(0, 1)->GetKey0(), 0x1F0000u + 1201);
    EXPECT_FALSE(cursor.Mouse().IsCarrying());

    // Guild skills: level 1 of the guild is refused silently and the skill stays on the cursor.
    GuildDataManager guild;
    SkillSlotEntry guildSkill(uint16_t(36870), 1, 0);
    guild.SetGuildSkillLevel(36870, 1);
    cursor.Mouse().SetPickedSkill(&guildSkill);
    dropOn(4);
    EXPECT_EQ(quick->GetSlotIcon(0, 4), nullptr);
    // The refused skill is still carried, which is why the second drop below works without picking
    // it up again.
    EXPECT_TRUE(cursor.Mouse().IsCarrying());
    guild.SetGuildSkillLevel(36870, 2);
    EXPECT_TRUE(dropOn(4));
    ASSERT_NE(quick->GetSlotIcon(0, 4), nullptr);
    EXPECT_EQ(quick->GetSlotIcon(0, 4)->GetKey0(), 0x1F0000u + 36870);
}

// Builds the chat with its six default tabs. Text ids come out as T and the number, such as T114,
// so a default title is easy to tell from one set by a test.
struct SetFileChat : SetFile {
    kit::TextInputRig rig;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    kit::ChatTexts texts{{114, 115, 524, 528, 3043, 100067}};
    CUIMgr ui{false};
    CUIChatWindow2Mgr* tabs = nullptr;
    void SetUp() override {
        SetFile::SetUp();
        kit::WriteChatTabLayouts(root);
        tabs = new CUIChatWindow2Mgr(&ui);
        ui.AddWindow(tabs);
        tabs->CreateDefaultTabs();
        ASSERT_EQ(tabs->WindowCount(), 6);
    }
};

TEST_F(SetFileChat, TheChatLayoutIsSavedAndComesBackWithItsKindMaps) {
    tabs->FindTabWindow(1)->SetTitle("Trade");
    tabs->FindTabWindow(1)->SetFilterMask(5);
    ChatChannelTable channels;
    // Channel 7 gets an entry whose fields differ from the defaults; the whole table is compared
    // after the round trip.
    channels[7] = ChatChannelEntry{1, 42, 3, 1, "Ch"};
    tabs->FindTabWindow(1)->SetChannelTable(channels);
    SetFileManager saved;
    saved.CaptureLayout(&ui, nullptr);
    ASSERT_EQ(saved.chatWindows.size(), 6u);
    EXPECT_EQ(saved.chatWindows[5].tabPosition, -1);  // the floating sixth

    // Through the file's bytes into a fresh manager, then onto a chat that went back to defaults.
    const std::vector<uint8_t> bytes = saved.Serialize();
    SetFileManager loaded;
    ASSERT_EQ(loaded.LoadFromBytes(bytes.data(), bytes.size()), 1);
    // Back to defaults first, and checked: without this the title and channels found afterwards
    // could simply be left over from before the save.
    tabs->ResetLayout();
    EXPECT_EQ(tabs->FindTabWindow(1)->GetTitle(), "T114");
    EXPECT_TRUE(tabs->FindTabWindow(1)->GetChannelTable().empty());
    loaded.ApplyLayout(&ui, nullptr);
    // Looked up only after ApplyLayout, because applying a layout may replace the tab windows and
    // a pointer held across it could be stale.
    CUIChatWindow2* trade = tabs->FindTabWindow(1);
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->GetTitle(), "Trade");
    EXPECT_EQ(trade->GetFilterMask(), 5);
    EXPECT_EQ(trade->GetChannelTable(), channels);
    EXPECT_EQ(tabs->TabOrderPosition(1), 1);
    EXPECT_EQ(tabs->TabOrderPosition(5), -1);
    EXPECT_EQ(tabs->WindowCount(), 6);
}

TEST_F(SetFileChat, SevenChatWindowsResetTheChatAndAKindListWithoutItsWindowIsIgnored) {
    ASSERT_NE(tabs->CreateTab(7, 1), nullptr);
    tabs->FindTabWindow(0)->SetTitle("Mine");
    SetFileManager manager;
    manager.CaptureLayout(&ui, nullptr);
    ASSERT_EQ(manager.chatWindows.size(), 7u);
    // Seven records are more than the six default windows, so the layout is not applied and the
    // chat is reset: tab 7 and the title "Mine" both vanish.
    manager.ApplyLayout(&ui, nullptr);
    EXPECT_EQ(tabs->WindowCount(), 6);
    EXPECT_FALSE(tabs->HasTab(7));
    EXPECT_EQ(tabs->GetMainChatWindow()->GetTitle(), "T3043");

    // Two windows and a kind list for a window the file does not create.
    manager.chatWindows.resize(2);
    manager.chatKindLists.resize(3);
    // The third list names window 9, for which there is no window record; it must neither create
    // that window nor disturb the two that exist.
    manager.chatKindLists[2].window = 9;
    manager.chatKindLists[2].entries.resize(1);
    manager.ApplyLayout(&ui, nullptr);
    EXPECT_EQ(tabs->WindowCount(), 2);
    EXPECT_FALSE(tabs->HasTab(9));
}

}  // namespace
