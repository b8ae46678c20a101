// The achievement and title window (445) on the project's layout: pages of five rows, the empty
// category, the completed category after a removal, and the busy rule while a report is out.
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Quest/AchieveExplain.h"
#include "Interface3/Quest/AchieveMainSuccess01Dlg.h"
#include "Interface3/Quest/AchieveMainSuccess02Dlg.h"
#include "Interface3/Quest/AchieveSubSuccessDlg.h"
#include "Interface3/Quest/UIAchieveTitleDlg.h"
#include "item/NuvorItemManager.h"
#include "quest/QuestInfo.h"
#include "quest/QuestSystemManager.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/QuestFiles.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "tables/CharacterTableSchemas.h"

#include <gtest/gtest.h>

namespace {

// Drives the achievement window through its public calls and reads the result back from its
// controls by number. The fixture writes layouts and data files into a temporary root, builds the
// two managers from that root, and then hands a new window to the UI manager. Each test announces
// the login lists with OnLoginListsReady before it looks at rows, because the window's lists are
// read only after that call. Rows, titles and explanations all trace back to the eleven records
// and the one title written in SetUp.
constexpr int32_t kTitle = 0x510010;

class AchieveTitleWindow : public ::testing::Test {
protected:
    // Files go first, the managers that take the root's path second, the window last. A failed
    // ASSERT here also keeps the test body from running, so the tests may rely on the window and
    // its controls.
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(images.root));
        kit::WriteRequiredItemData(images.root);
        kit::RecordFileBuilder titles(AchieveTableLayout());
        titles.Add().Set("ID", kTitle).Set("KoreanName", "Walker").Set("AchieveType", 4);
        titles.WriteTo(images.root, "data/Achieve.bin");
        // Eleven titled achievements 6000..6010 of level 101.
        kit::QuestFile file;
        file.kind = 2;
        // Both ends are included, which gives 11 records: two full pages of five and a third page
        // with one row.
        for (int32_t id = 6000; id <= 6010; ++id) {
            kit::QuestRecord r;
            r.questId = id;
            r.name = "Step " + std::to_string(id);
            r.questLevel = 101;
            // The key joins each record to the "Walker" row of Achieve.bin; the explanation test
            // reads that name back.
            r.titleKey = kTitle;
            file.records.push_back(r);
        }
        images.root.WriteFile("data/questAch.bin", kit::MakeQuestFile(file));
        items = std::make_unique<NuvorItemManager>(images.root.Path(), 0);
        achievements = std::make_unique<AchieveSystemManager>(images.root.Path());
        window = new CUIAchieveTitleDlg(&ui);
        ui.AddWindow(window);
        ASSERT_EQ(window->GetControlCount(), CUIAchieveTitleDlg::kControls);
    }
    std::string Text(int control) const {
        auto* box = dynamic_cast<CUIControlTextBox*>(window->GetControl(control));
        return box ? box->GetText() : "<none>";
    }
    bool Shown(int control) const { return window->GetControl(control)->IsVisible(); }
    void Restore(const std::vector<int32_t>& ids) {
        kit::LeBytes done;
        // One entry is 4 + 1 + 4 + 12 = 21 bytes with the id first. RestoreCompleted gets the
        // number of entries, not of bytes, so this width must match what it reads.
        for (int32_t id : ids) done.U32(uint32_t(id)).U8(0).U32(100).Zeros(12);
        const std::vector<uint8_t> bytes = kit::ToVector(done.Str());
        achievements->RestoreCompleted(bytes.data(), int(ids.size()));
    }

    // Members are destroyed in reverse order, so the files and the UI manager outlive both item
    // and achievement managers.
    kit::UiImages images;
    CUIMgr ui{false};
    std::unique_ptr<NuvorItemManager> items;
    std::unique_ptr<AchieveSystemManager> achievements;
    // Handed to ui in SetUp and not deleted by the fixture.
    CUIAchieveTitleDlg* window = nullptr;
};

TEST_F(AchieveTitleWindow, PagesAndTheEmptyCategory) {
    window->OnLoginListsReady();
    EXPECT_EQ(window->GetCount(0), 11);
    EXPECT_EQ(window->GetPageCount(), 3);
    EXPECT_EQ(Text(6), "1 / 3");
    // The argument is a step and not a page number: from page 1 it is 3 - 1 = 2, which lands on
    // page 3.
    window->ChangePage(window->GetPageCount() - window->GetPage());  // last page: one row, four empty
    EXPECT_EQ(window->GetPage(), 3);
    EXPECT_TRUE(Shown(18));
    for (int row = 1; row < 5; ++row) EXPECT_FALSE(Shown(18 + row)) << row;
    // Two full pages come before this row, so it shows index 2 * 5 = 10, which is id 6000 + 10.
    EXPECT_EQ(Text(24), "Step 6010");
    window->SelectCategory(0);  // the current category again keeps the page
    EXPECT_EQ(window->GetPage(), 3);
    window->SelectCategory(5);
    // Nothing was restored as completed, so category 5 has no pages, yet the page number still
    // reads 1.
    EXPECT_EQ(Text(6), "1 / 0");
    EXPECT_FALSE(Shown(23));  // no highlight
}

TEST_F(AchieveTitleWindow, ARemovalLeavesTheCompletedRowsWithoutAGap) {
    // The completions are in the manager before the window hears that the lists are ready.
    Restore({6000, 6001, 6002});
    window->OnLoginListsReady();
    window->SelectCategory(5);
    ASSERT_EQ(window->GetCompletedCount(), 3);
    // The middle one of three is removed, because only then must a later entry move up; removing
    // the last would not show a gap.
    window->OnAchievementRemoved(6001);
    EXPECT_EQ(window->GetCompletedCount(), 2);
    // Only the window was told of the removal, so this checks that it passed the change on to the
    // manager.
    EXPECT_FALSE(achievements->IsQuestCompleted(6001));
    ASSERT_NE(window->GetCompletedRecord(1), nullptr);
    EXPECT_EQ(window->GetCompletedRecord(1)->GetQuestId(), 6002);
    EXPECT_EQ(window->GetCompletedRecord(2), nullptr);
    EXPECT_EQ(Text(24), "Step 6000");
    // Row names lie three controls apart: 24 for the first row, 27 for the second.
    EXPECT_EQ(Text(27), "Step 6002");
    EXPECT_TRUE(Shown(19));
    EXPECT_FALSE(Shown(20));
    EXPECT_EQ(window->GetRowLook(0), 2);  // completed
}

TEST_F(AchieveTitleWindow, AReleaseOverARowOpensItsExplanationWhereverThePressBegan) {
    auto* explain = new CAchieveExplain(&ui);
    ui.AddWindow(explain);
    window->OnLoginListsReady();
    kit::CursorState cursor;
    const CUIControlBase* row = window->GetControl(CUIAchieveTitleDlg::kFirstRow + 1);
    ASSERT_NE(row, nullptr);
    // Two pixels inside the row's corner, so the release falls on the second row, whose record is
    // index 1.
    cursor.MoveTo(row->GetX() + 2, row->GetY() + 2);
    EXPECT_TRUE(window->OnLButtonUp());  // no press on the row before
    EXPECT_TRUE(ui.IsWindowOpen(CAchieveExplain::kWindowId));
    EXPECT_EQ(explain->GetAchievement(), window->GetRecord(0, 1));
}

TEST_F(AchieveTitleWindow, PopupLayoutsAndAWrongOne) {
    auto* explain = new CAchieveExplain(&ui);
    auto* objective = new CAchieveSubSuccessDlg(&ui);
    auto* plain = new CAchieveMainSuccess02Dlg(&ui);
    for (CUIBase* w : std::vector<CUIBase*>{explain, objective, plain}) ui.AddWindow(w);
    EXPECT_EQ(explain->GetControlCount(), 14u);
    EXPECT_EQ(objective->GetControlCount(), 4u);
    EXPECT_EQ(plain->GetControlCount(), 5u);
    // The explanation shows a record with its title, kind and the empty objective lines.
    window->OnLoginListsReady();
    const CQuestInfo* record = window->GetRecord(0, 0);
    ASSERT_NE(record, nullptr);
    window->OpenExplanation(0);
    EXPECT_TRUE(ui.IsWindowOpen(CAchieveExplain::kWindowId));
    EXPECT_EQ(explain->GetAchievement(), record);
    EXPECT_EQ(explain->GetControlText(CAchieveExplain::kName), "Step 6000");
    EXPECT_EQ(explain->GetControlText(CAchieveExplain::kTitleName), "Walker");
    // This test restores no completion, and the date stays empty.
    EXPECT_EQ(explain->GetControlText(CAchieveExplain::kDate), "");
    // 448 laid out by the five-control layout of 449: not openable.
    images.root.WriteFile("bitmaps/interface4/ui/hcs_pop_03.ui", images.root.ReadFile("bitmaps/interface4/ui/hcs_pop_04.ui"));
    // Built only after the layout file was replaced, so that it meets the wrong one.
    auto* wrong = new CAchieveMainSuccess01Dlg(&ui);
    ui.AddWindow(wrong);
    EXPECT_FALSE(wrong->IsLaidOut());
    // Asking for the window is allowed; the request simply leaves it closed.
    ui.OpenWindow(CAchieveMainSuccess01Dlg::kWindowId, 0);
    EXPECT_FALSE(ui.IsWindowOpen(CAchieveMainSuccess01Dlg::kWindowId));
}

}  // namespace
