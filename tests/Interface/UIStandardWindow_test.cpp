#include "Interface/UIStandardWindowBase.h"

#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Interface3/MainInterface/UIEffect_SF.h"
#include "Interface3/MainInterface/UIItemOperationResultFail.h"
#include "Interface3/MainInterface/UIItemOperationResultSuccess.h"
#include "app/GameClientManager.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "support/ChatKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A standard window as an item feature derives it: one cell on control 1 that marks items in use.
class CellWindow : public CUIStandardWindowBase {
public:
    static constexpr int kId = 578;
    explicit CellWindow(CUIMgr* manager) : CUIStandardWindowBase(manager, kId, "cells_test.ui") {
        AddSlot(1, GetControl(1), true, true);
    }
    void _ApplyResult(bool applied) override {
        results.push_back(applied);
        CUIStandardWindowBase::_ApplyResult(applied);
    }
    std::vector<bool> results;
};

kit::UiControlRecord ButtonRecord(int id, int x, int y, int w, int h) {
    kit::UiControlRecord button;
    button.type = 0;
    button.id = id;
    button.width = w, button.height = h, button.offsetX = x, button.offsetY = y;
    return button;
}

struct StandardWindows : ::testing::Test {
    kit::UiImages images;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    kit::ChatTexts texts{3964, 3965, 1990001};
    CUIMgr ui{false};
    kit::RecordingChatWindow chat;
    CUIEffectMgr effects;
    CItemScript script;
    int savedWidth = g_ScreenWidth, savedHeight = g_ScreenHeight;

    void SetUp() override {
        g_ScreenWidth = 800;
        g_ScreenHeight = 600;
        kit::UiLayoutFile file;
        file.offsetX = 100, file.offsetY = 100, file.width = 200, file.height = 150;
        file.controls = {ButtonRecord(1, 0, 0, 200, 20), ButtonRecord(2, 20, 40, 32, 32), ButtonRecord(3, 180, 0, 20, 20),
                         ButtonRecord(4, 20, 100, 100, 16)};
        file.controls[3].type = 10;
        images.root.WriteFile("bitmaps/interface4/ui/cells_test.ui", file.Bytes());
        images.root.WriteFile("bitmaps/interface4/ui/sw_success_result.ui", file.Bytes());
        script.type = 0x280001;
        script.displayName = "Sword";
    }
    void TearDown() override {
        g_ScreenWidth = savedWidth;
        g_ScreenHeight = savedHeight;
    }
    CellWindow* Open() {
        auto* window = new CellWindow(&ui);
        ui.AddWindow(window);
        ui.OpenWindow(CellWindow::kId, 0);
        return window;
    }
    void CursorOnCell(const CUIBase& w) { cursor.MoveTo(w.GetX() + 30, w.GetY() + 50); }
    std::vector<std::string> ChatLines() const {
        std::vector<std::string> out;
        for (const auto& l : chat.lines) out.push_back(l.text);
        return out;
    }
};

TEST_F(StandardWindows, CellsMarkTheirItemsAndRefuseEquippedOrUsedOnes) {
    CellWindow* window = Open();
    NuvorItem a(NuvorID2(0x280001, 1), &script), b(NuvorID2(0x280001, 2), &script);
    a.inven = b.inven = 1;
    window->SetSlotItem(1, &a);
    EXPECT_TRUE(a.inUse);
    window->SetSlotItem(1, &a);  // the same item again: nothing changes
    EXPECT_EQ(window->GetSlotItem(1), &a);
    window->SetSlotItem(1, &b);  // a replacement moves the mark
    EXPECT_FALSE(a.inUse);
    EXPECT_TRUE(b.inUse);
    window->SetSlotItem(7, &a);  // no such cell
    EXPECT_EQ(window->GetSlotItem(7), nullptr);

    // Drops: equipped, in use, then a free item.
    NuvorItem equipped(NuvorID2(0x280001, 3), &script), used(NuvorID2(0x280001, 4), &script),
        free(NuvorID2(0x280001, 5), &script);
    equipped.inven = 0;
    used.inven = free.inven = 1;
    used.inUse = true;
    CursorOnCell(*window);
    for (NuvorItem* item : {&equipped, &used}) {
        cursor.Mouse().SetPickedItem(item);
        EXPECT_TRUE(window->OnLButtonUp());
    }
    EXPECT_EQ(ChatLines(), (std::vector<std::string>{"T3964", "T3965"}));
    EXPECT_EQ(window->GetSlotItem(1), &b);
    cursor.Mouse().SetPickedItem(&free);
    EXPECT_TRUE(window->OnLButtonUp());
    EXPECT_EQ(window->GetSlotItem(1), &free);
    EXPECT_FALSE(b.inUse);
    // Outside Idle every drop is refused silently and a double click empties nothing.
    window->SetApplyState(CUIStandardWindowBase::kRequested);
    cursor.Mouse().SetPickedItem(&b);
    EXPECT_TRUE(window->OnLButtonUp());
    EXPECT_EQ(window->GetSlotItem(1), &free);
    EXPECT_EQ(chat.lines.size(), 2u);
    EXPECT_FALSE(window->OnLButtonDblClk());
    window->SetApplyState(CUIStandardWindowBase::kIdle);
    EXPECT_TRUE(window->OnLButtonDblClk());
    EXPECT_EQ(window->GetSlotItem(1), nullptr);
    EXPECT_FALSE(free.inUse);
}

// An item deleted while a cell borrows it (the server took it, its owner left) leaves the cell
// empty: closing the window then reaches nothing of it.
TEST_F(StandardWindows, AnItemDeletedWhileACellBorrowsItLeavesTheCellEmpty) {
    CellWindow* window = Open();
    auto* kept = new NuvorItem(NuvorID2(0x280001, 1), &script);
    NuvorItem other(NuvorID2(0x280001, 2), &script);
    kept->inven = other.inven = 1;
    window->SetSlotItem(1, kept);
    delete kept;
    EXPECT_EQ(window->GetSlotItem(1), nullptr);
    window->SetSlotItem(1, &other);
    EXPECT_TRUE(other.inUse);
    ui.CloseWindow(CellWindow::kId);
    EXPECT_FALSE(other.inUse);
}

TEST_F(StandardWindows, ApplyStatesRowByRow) {
    NuvorItem item(NuvorID2(0x280001, 1), &script);
    item.inven = 1;

    // Closed while the request waits: the cells keep their items; the late answer drops the result.
    CellWindow* window = Open();
    window->SetSlotItem(1, &item);
    window->SetApplyState(CUIStandardWindowBase::kRequested);
    ui.CloseWindow(CellWindow::kId);
    EXPECT_EQ(window->GetApplyState(), CUIStandardWindowBase::kAbandoned);
    EXPECT_EQ(window->GetSlotItem(1), &item);
    window->OnApplyAnswer(true, true);
    EXPECT_EQ(window->results, std::vector<bool>{false});
    EXPECT_EQ(window->GetApplyState(), CUIStandardWindowBase::kIdle);

    // Without the progress window an accepted answer applies at once.
    ui.OpenWindow(CellWindow::kId, 0);
    window->SetApplyState(CUIStandardWindowBase::kRequested);
    window->OnApplyAnswer(true, true);
    EXPECT_EQ(window->results, (std::vector<bool>{false, true}));
    EXPECT_EQ(window->GetApplyState(), CUIStandardWindowBase::kIdle);

    // With it: the reel runs, then the result applies and the effect is added.
    auto* progress = new CUIEffect_SF(&ui);
    ui.AddWindow(progress);
    window->SetApplyState(CUIStandardWindowBase::kRequested);
    window->OnApplyAnswer(true, false);
    EXPECT_EQ(window->GetApplyState(), CUIStandardWindowBase::kApplying);
    EXPECT_TRUE(progress->IsActive());
    // The reel's symbols arrive as it is drawn.
    for (int frame = 0; frame < 100 && window->results.size() == 2; ++frame) {
        window->Update(0.5f);
        window->Show();
    }
    EXPECT_EQ(window->results, (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(progress->IsActive());
    ASSERT_EQ(effects.Effects().size(), 1u);
    EXPECT_EQ(effects.Effects()[0]->kind, CUIEffectMgr::kFailure);
    EXPECT_FLOAT_EQ(effects.Effects()[0]->duration, 2.0f);

    // A refusal closes the window, which releases its cells.
    window->SetApplyState(CUIStandardWindowBase::kRequested);
    window->OnApplyAnswer(false, false);
    EXPECT_FALSE(ui.IsWindowOpen(CellWindow::kId));
    EXPECT_EQ(window->GetSlotItem(1), nullptr);
    EXPECT_FALSE(item.inUse);

    // Closed while applying: the result is dropped, the cells released, the reel closed.
    ui.OpenWindow(CellWindow::kId, 0);
    window->SetSlotItem(1, &item);
    window->SetApplyState(CUIStandardWindowBase::kRequested);
    ui.OpenWindow(CUIEffect_SF::kWindowId, 0);
    window->OnApplyAnswer(true, true);
    ui.CloseWindow(CellWindow::kId);
    EXPECT_EQ(window->results.back(), false);
    EXPECT_EQ(window->GetSlotItem(1), nullptr);
}

TEST_F(StandardWindows, TheTitleDragsTheWindowAndEdgesSnap) {
    CellWindow* window = Open();
    EXPECT_EQ(window->GetX(), 100);
    cursor.MoveTo(window->GetX() + 50, window->GetY() + 5);
    EXPECT_TRUE(window->OnLButtonDown());
    cursor.MoveTo(57, 300);  // the window would start at x = 7: within 10 px of the edge
    EXPECT_TRUE(window->OnMouseMove());
    EXPECT_EQ(window->GetX(), 0);
    EXPECT_EQ(window->GetY(), 295);
    cursor.MoveTo(800 - 200 + 50 - 4, 300);  // 4 px short of the right edge
    window->OnMouseMove();
    EXPECT_EQ(window->GetX(), 600);
    EXPECT_EQ(window->GetControl(0)->GetX(), 600);

    window->PlaceCentredHigh();
    EXPECT_EQ(window->GetX(), 300);
    EXPECT_EQ(window->GetY(), 600 / 2 - 600 / 5 - 75);
}

TEST_F(StandardWindows, TheResultWindowShowsTheItemAndItsName) {
    auto* success = new CUIItemOperationResultSuccess(&ui);
    ui.AddWindow(success);
    CellWindow* window = Open();
    NuvorItem item(NuvorID2(0x280001, 9), &script), copy(NuvorID2(0x280001, 9), &script);
    window->ShowOperationResult(true, &item, 0);
    EXPECT_TRUE(ui.IsWindowOpen(CUIItemOperationResultSuccess::kWindowId));
    EXPECT_TRUE(success->IsShowingItem(&copy));
    auto* name = dynamic_cast<CUIControlTextBox*>(success->GetControl(3));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetText(), "Sword");
    EXPECT_FALSE(item.inUse);  // the result cell does not mark
    // No failure window: nothing happens.
    window->ShowOperationResult(false, &item, 0);
    // The close control closes the result window.
    cursor.MoveTo(success->GetX() + 185, success->GetY() + 5);
    ASSERT_TRUE(success->GetControl(2)->OnLButtonDown());
    EXPECT_TRUE(success->OnLButtonUp());
    EXPECT_FALSE(ui.IsWindowOpen(CUIItemOperationResultSuccess::kWindowId));
}

}  // namespace
