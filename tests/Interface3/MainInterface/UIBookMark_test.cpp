// The bookmark windows (451, 452) on their laid-out controls: the name-ordered map and its file,
// written and read back against a "\BookMark.xml" written by hand from the file's table.
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/UIBookMark.h"
#include "Interface3/MainInterface/UIBookMarkAdd.h"
#include "support/ClientProcess.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "Interface/UIHelper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using KavelUIHelper::CUIBookMark;
using KavelUIHelper::CUIBookMarkAdd;

// The saved list of "camp" and "gate" as the file's table lays it out (marks in name order).
const char* const kGoldenFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
    "<BookMarkList>\n"
    "    <BookMark NAME=\"camp\" X=\"1179648.000000\" Y=\"37.000000\" Z=\"393216.000000\" />\n"
    "    <BookMark NAME=\"gate\" X=\"-5.500000\" Y=\"0.000000\" Z=\"12.250000\" />\n"
    "</BookMarkList>\n";

class BookMarks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        engine.SetModulePath((root.Path() + "/KavelClient").c_str());
        previousEngine = g_pNuvor3D;
        g_pNuvor3D = &engine;
        player.key = EntityKey(0x30105, 500);
        player.authorityLevel = 250;
        g_pPlayerEntity = &player;
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        g_pNuvor3D = previousEngine;
    }
    // Makes both windows, the list reading the file as it is now.
    void MakeWindows() {
        list = new CUIBookMark();
        ui.AddWindow(list);
        add = new CUIBookMarkAdd();
        ui.AddWindow(add);
    }
    std::string Saved() const { return root.ReadFile("user/data/BookMark.xml"); }
    int Lines() const { return dynamic_cast<CUIControlListBox*>(list->GetControl(CUIBookMark::kList))->GetCount(); }
    void Stand(float x, float y, float z) { player.position = Vector3(x, y, z); }

    kit::TextInputRig rig;
    kit::TempDataRoot root;
    Nuvor3D engine;
    Nuvor3D* previousEngine = nullptr;
    CUIMgr ui{false};
    CPlayer player;
    CUIBookMark* list = nullptr;
    CUIBookMarkAdd* add = nullptr;
};

// Without an engine (tools, fuzzing) the list is still the game folder's, saved to the user's copy:
// never a file in whatever folder the program runs in.
TEST_F(BookMarks, WithoutAnEngineTheListIsTheGameFoldersNotTheWorkingFolders) {
    g_pNuvor3D = nullptr;
    MakeWindows();
    Stand(-5.5f, 0.0f, 12.25f);
    EXPECT_TRUE(KavelUIHelper::BookMarkAddHere("gate"));
    EXPECT_NE(Saved().find("NAME=\"gate\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("BookMark.xml"));
}

TEST_F(BookMarks, AddedMarksAreSavedInNameOrderAsTheFileLaysThemOut) {
    MakeWindows();
    Stand(-5.5f, 0.0f, 12.25f);
    EXPECT_TRUE(KavelUIHelper::BookMarkAddHere("gate"));
    Stand(1179648.0f, 37.0f, 393216.0f);
    EXPECT_TRUE(KavelUIHelper::BookMarkAddHere("camp"));
    EXPECT_EQ(Saved(), kGoldenFile);
    // The list shows them in the order they came.
    auto* box = dynamic_cast<CUIControlListBox*>(list->GetControl(CUIBookMark::kList));
    ASSERT_EQ(box->GetCount(), 2);
    EXPECT_STREQ(box->GetItemText(0), "gate");
    EXPECT_STREQ(box->GetItemText(1), "camp");

    // A name held already: nothing added, nothing saved (the file removed stays away).
    std::remove((root.UserDataDir() + "/BookMark.xml").c_str());
    EXPECT_FALSE(KavelUIHelper::BookMarkAddHere("camp"));
    EXPECT_FALSE(root.Exists("user/data/BookMark.xml"));
    EXPECT_EQ(Lines(), 2);

    // Removing saves the rest and drops the line; an unknown name is refused.
    EXPECT_TRUE(KavelUIHelper::BookMarkRemove("gate"));
    EXPECT_EQ(Lines(), 1);
    EXPECT_EQ(Saved().find("gate"), std::string::npos);
    EXPECT_FALSE(KavelUIHelper::BookMarkRemove("gate"));
}

TEST_F(BookMarks, TheFileIsReadBackWithItsFirstMarkOfANameAndZeroForAMissingValue) {
    root.WriteFile("BookMark.xml",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<BookMarkList>\n"
                   "<BookMark NAME=\"camp\" X=\"1\" Y=\"2\" Z=\"3\" />\n"
                   "<BookMark NAME=\"camp\" X=\"9\" Y=\"9\" Z=\"9\" />\n"
                   "<Other NAME=\"well\" X=\"4\" Z=\"6\" />\n"
                   "<BookMark X=\"7\" Y=\"7\" Z=\"7\" />\n"
                   "<!-- a comment -->\n"
                   "</BookMarkList>\n");
    MakeWindows();
    ASSERT_EQ(list->Entries().size(), 2u);
    const KavelUIHelper::BookMarkEntry* camp = list->Find("camp");
    ASSERT_NE(camp, nullptr);
    EXPECT_EQ(camp->x, 1.0f);
    EXPECT_EQ(camp->z, 3.0f);
    const KavelUIHelper::BookMarkEntry* well = list->Find("well");
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(well->y, 0.0f);
    EXPECT_EQ(well->z, 6.0f);
    EXPECT_EQ(Lines(), 2);
    // Reading never writes.
    EXPECT_FALSE(root.Exists("user/data/BookMark.xml"));

    // The saved copy wins over the game folder's file at the next start.
    root.WriteFile("user/data/BookMark.xml", kGoldenFile);
    CUIBookMark again;
    EXPECT_NE(again.Find("gate"), nullptr);
    EXPECT_EQ(again.Find("well"), nullptr);

    // No list element, or no XML: an empty map.
    for (const char* text : {"<Marks/>", "<BookMarkList><BookMark NAME=\"x\"", ""}) {
        root.WriteFile("user/data/BookMark.xml", text);
        CUIBookMark damaged;
        EXPECT_TRUE(damaged.Entries().empty()) << text;
    }
}

TEST_F(BookMarks, NamesAreHeldInTheCodePageAndStoredAsUtf8WithinTheirBounds) {
    const std::string oem = "\xB0\xA1";  // one two-byte character of the client's code page
    const std::string utf8 = KavelUIHelper::OemToUtf8(oem);
    EXPECT_EQ(utf8, "\xE5\x95\x8A");
    EXPECT_EQ(KavelUIHelper::Utf8ToOem(utf8), oem);
    // A long name is cut at 259 bytes, never inside a character.
    std::string longName;
    for (int i = 0; i < 100; ++i) longName += oem;
    EXPECT_EQ(KavelUIHelper::OemToUtf8(longName).size(), 258u);
    EXPECT_EQ(KavelUIHelper::Utf8ToOem(KavelUIHelper::OemToUtf8(longName)).size(), 172u);
}

TEST_F(BookMarks, TheAddDialogAndTheRefusals) {
    MakeWindows();
    Stand(10.0f, 0.0f, 20.0f);
    ui.OpenWindow(CUIBookMarkAdd::kWindowId, 0);
    CUIBase* dialog = add;
    // Ok with an empty box: nothing added and the dialog stays.
    KavelUIHelper::SetEditText(dialog, CUIBookMarkAdd::kName, "");
    add->OnOkClick();
    EXPECT_TRUE(list->Entries().empty());
    EXPECT_TRUE(ui.IsWindowOpen(CUIBookMarkAdd::kWindowId));
    // Enter with nothing typed adds the empty name.
    KavelUIHelper::UIEventRecord entered;
    add->OnNameEnter(entered);
    EXPECT_NE(list->Find(""), nullptr);
    // Enter with a name adds it.
    entered.text = "well";
    add->OnNameEnter(entered);
    EXPECT_NE(list->Find("well"), nullptr);

    // Level 0: every operation refused.
    player.authorityLevel = 0;
    EXPECT_FALSE(KavelUIHelper::BookMarkAddHere("cave"));
    EXPECT_FALSE(KavelUIHelper::BookMarkRemove("well"));
    EXPECT_FALSE(KavelUIHelper::BookMarkGoTo("well"));
    EXPECT_FALSE(KavelUIHelper::BookMarkOpenWindow());
    EXPECT_FALSE(ui.IsWindowOpen(CUIBookMark::kWindowId));
    EXPECT_EQ(list->Entries().size(), 2u);
    player.authorityLevel = 10;
    EXPECT_TRUE(KavelUIHelper::BookMarkOpenWindow());
    EXPECT_TRUE(ui.IsWindowOpen(CUIBookMark::kWindowId));
}

}  // namespace
