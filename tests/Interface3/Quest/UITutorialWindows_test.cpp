// The tutorial windows on their sample layouts: the timed screen dialogs, the mouse animation, the
// world introduction's lists and buttons, the gliding cursor's countdown and place, and the screen
// pictures read from the pack or the disk within their caps.
#include "Interface3/Quest/TutorialMgr.h"
#include "Interface3/Quest/TutorialScript.h"
#include "Interface3/Quest/UITutorialConfirm.h"
#include "Interface3/Quest/UITutorialMacroMouse.h"
#include "Interface3/Quest/UITutorialMouse.h"
#include "Interface3/Quest/UITutorialScreenDlg1.h"
#include "Interface3/Quest/UITutorialScreenDlg2.h"
#include "Interface3/Quest/UITutorialScreenDlg3.h"
#include "Interface3/Quest/UITutorialWorld.h"

#include "EngineLib/Src/render/NuvorTexture2.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "app/GameClientManager.h"
#include "app/base/TamArchiveWriter.h"
#include "app/base/TamFileSystem.h"
#include "support/ArchiveWriter.h"
#include "support/ClientProcess.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"
#include "support/UiKit.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

namespace tutorial_windows {

class TutorialWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        texts = std::make_unique<CTextMgr>("/nonexistent-tutorial-texts");
        mouse = Add(new CUITutorialMouse(&ui));
        world = Add(new CUITutorialWorld(&ui));
        first = Add(new CUITutorialScreenDlg1(&ui));
        second = Add(new CUITutorialScreenDlg2(&ui));
        third = Add(new CUITutorialScreenDlg3(&ui));
        cursorWindow = Add(new CUITutorialMacroMouse(&ui));
        confirm = Add(new CUITutorialConfirm(&ui));
    }
    template <class W>
    W* Add(W* window) {
        EXPECT_TRUE(window->IsLaidOut()) << window->GetId();
        ui.AddWindow(window);
        return window;
    }
    // A press and a release on the middle of a control, as the window manager hands them over.
    void Click(CUIBase* window, int control) {
        const CUIControlBase* c = window->GetControl(control);
        ASSERT_NE(c, nullptr);
        cursor.MoveTo(c->GetX() + c->GetWidth() / 2, c->GetY() + c->GetHeight() / 2);
        window->OnLButtonDown();
        window->OnLButtonUp();
    }
    // The frame's window step: the windows' own updates, then what they asked to close.
    void Step(CUIBase* window, float seconds) {
        window->Update(seconds);
        ui.Update(0.0f);
    }
    std::vector<std::string> Rows(int control) {
        auto* list = dynamic_cast<CUIControlListBox*>(world->GetControl(control));
        std::vector<std::string> rows;
        for (int i = 0; list && i < list->GetCount(); ++i) rows.push_back(list->GetItemText(i));
        return rows;
    }

    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::CursorState cursor;
    std::unique_ptr<CTextMgr> texts;
    CUIMgr ui{false};
    CUITutorialMouse* mouse = nullptr;
    CUITutorialWorld* world = nullptr;
    CUITutorialScreenDlg1* first = nullptr;
    CUITutorialScreenDlg2* second = nullptr;
    CUITutorialScreenDlg3* third = nullptr;
    CUITutorialMacroMouse* cursorWindow = nullptr;
    CUITutorialConfirm* confirm = nullptr;
};

TEST_F(TutorialWindows, ScreenDialogsCloseThemselvesAndRestartWhenReopened) {
    for (CUIBase* dialog : std::initializer_list<CUIBase*>{first, second, mouse}) {
        ui.OpenWindow(dialog->GetId(), 0);
        for (int i = 0; i < 9; ++i) Step(dialog, 0.5f);
        EXPECT_TRUE(ui.IsWindowOpen(dialog->GetId())) << dialog->GetId();
        Step(dialog, 0.5f);
        EXPECT_FALSE(ui.IsWindowOpen(dialog->GetId())) << dialog->GetId();
        // Reopened, it has five seconds again.
        ui.OpenWindow(dialog->GetId(), 0);
        Step(dialog, 4.5f);
        EXPECT_TRUE(ui.IsWindowOpen(dialog->GetId())) << dialog->GetId();
        Step(dialog, 0.5f);
        EXPECT_FALSE(ui.IsWindowOpen(dialog->GetId())) << dialog->GetId();
    }
    // Control 0 closes a screen dialog at once.
    ui.OpenWindow(CUITutorialScreenDlg1::kWindowId, 0);
    Click(first, 0);
    EXPECT_FALSE(ui.IsWindowOpen(CUITutorialScreenDlg1::kWindowId));
    // The dialogs start in the top-left corner; a reset puts them 50 pixels from the right edge.
    EXPECT_EQ(first->GetX(), 0);
    EXPECT_EQ(first->GetY(), 0);
    first->ResetPosition();
    EXPECT_EQ(first->GetX(), CUIBase::GetScreenWidth() - 50 - first->GetWidth());
    mouse->ResetPosition();
    EXPECT_EQ(mouse->GetX(), 0);
    EXPECT_EQ(mouse->GetY(), 0);
}

TEST_F(TutorialWindows, TheMouseAnimationFollowsTheSecondsOfItsAction) {
    third->SetMouseAction("LCLICK");
    ui.OpenWindow(CUITutorialScreenDlg3::kWindowId, 0);
    const int expected[] = {3, 2, 3, 2, 3, 2, 3, 2, 3};
    for (int shown : expected) {
        Step(third, 0.5f);
        EXPECT_EQ(third->GetAnimation().GetShownControl(), shown) << third->GetAnimation().GetTimer();
        Step(third, 0.5f);
    }
    EXPECT_TRUE(ui.IsWindowOpen(CUITutorialScreenDlg3::kWindowId));  // 9.0 seconds
    Step(third, 0.5f);
    EXPECT_TRUE(ui.IsWindowOpen(CUITutorialScreenDlg3::kWindowId));
    Step(third, 0.5f);
    EXPECT_FALSE(ui.IsWindowOpen(CUITutorialScreenDlg3::kWindowId));  // 10 seconds

    struct Case {
        const char* name;
        int code, even, odd;
    } cases[] = {{"LDOWN", 3, 3, 3}, {"RCLICK", 1, 4, 2}, {"WHEEL", 2, 5, 2}, {"RDOWN", 4, 4, 4},
                 {"IDLE", 5, 2, 2},  {"lclick", -1, 2, 2}, {"JUMP", -1, 2, 2}};
    for (const Case& c : cases) {
        mouse->SetMouseAction(c.name);
        ui.OpenWindow(CUITutorialMouse::kWindowId, 0);
        Step(mouse, 0.25f);
        EXPECT_EQ(mouse->GetAnimation().GetActionCode(), c.code) << c.name;
        EXPECT_EQ(mouse->GetAnimation().GetShownControl(), c.even) << c.name;
        Step(mouse, 1.0f);
        EXPECT_EQ(mouse->GetAnimation().GetShownControl(), c.odd) << c.name;
        ui.CloseWindow(CUITutorialMouse::kWindowId);
    }
}

TEST_F(TutorialWindows, TheWorldIntroductionFillsItsListsAndLeadsToTheConfirmation) {
    for (int n = 1447; n <= 1456; ++n) texts->AddTextRecord(n, n == 1452 ? "" : "T" + std::to_string(n), "", "", 0.0f);
    {
        // The script's "SETMSG" reaches the window.
        CTutorialMgr tutorial(root.Path());
        for (const char* line : {"{\n", "[\n", "SETMSG 2\n", "]\n", "}\n"}) tutorial.GetScript()->ParseLine(line);
        for (int i = 0; i < 8; ++i) tutorial.Update(0.016f);
    }
    EXPECT_EQ(Rows(CUITutorialWorld::kTitleList), std::vector<std::string>{"T1447"});
    EXPECT_EQ(Rows(CUITutorialWorld::kTextList), (std::vector<std::string>{"T1451", "T1453"}));  // 1452 is empty
    world->SetMessageSet(3);
    EXPECT_EQ(Rows(CUITutorialWorld::kTextList), (std::vector<std::string>{"T1454", "T1455", "T1456"}));
    world->SetMessageSet(7);
    EXPECT_TRUE(Rows(CUITutorialWorld::kTitleList).empty());
    EXPECT_TRUE(Rows(CUITutorialWorld::kTextList).empty());
    // 50 pixels from the left edge, vertically centred.
    EXPECT_EQ(world->GetX(), 50);
    EXPECT_EQ(world->GetY(), CUIBase::GetScreenHeight() / 2 - world->GetHeight() / 2);

    ui.OpenWindow(CUITutorialWorld::kWindowId, 0);
    Click(world, CUITutorialWorld::kLeaveButton);
    EXPECT_FALSE(ui.IsWindowOpen(CUITutorialWorld::kWindowId));
    EXPECT_TRUE(ui.IsWindowOpen(CUITutorialConfirm::kWindowId));
    // Outside the tutorial rooms (here: no player at all) the confirmation only closes itself.
    CTutorialMgr tutorial(root.Path());
    Click(confirm, 0);
    EXPECT_FALSE(ui.IsWindowOpen(CUITutorialConfirm::kWindowId));
    EXPECT_EQ(g_pTutorialMgr, &tutorial);
    for (int control : {1, 3}) {
        ui.OpenWindow(CUITutorialWorld::kWindowId, 0);
        Click(world, control);
        EXPECT_FALSE(ui.IsWindowOpen(CUITutorialWorld::kWindowId)) << control;
        EXPECT_FALSE(ui.IsWindowOpen(CUITutorialConfirm::kWindowId)) << control;
    }
}

TEST_F(TutorialWindows, TheCursorStaysAHundredDrawnFramesAndJumpsBackToTheCorner) {
    // An 800 x 600 screen: 8 line steps a frame.
    const int width = g_ScreenWidth, height = g_ScreenHeight;
    g_ScreenWidth = 800;
    g_ScreenHeight = 600;
    auto* mode = new CUIBase(26, 400, 300, 40, 40);  // the "MODE" target, centre (420, 320)
    ui.AddWindow(mode);
    ui.OpenWindow(26, 0);
    {
        CTutorialMgr tutorial(root.Path());
        EXPECT_EQ(cursorWindow->GetCloseCountdown(), -2);
        EXPECT_EQ(tutorial.StartMacro("MODE"), 10);
        EXPECT_EQ(tutorial.GetStepsPerFrame(), 8);
        EXPECT_TRUE(ui.IsWindowOpen(CUITutorialMacroMouse::kWindowId));
        // The line starts at the window's corner (384, 284): 36 diagonal steps. A second movement
        // while this one runs is dropped; its call takes the frame's steps of the old course.
        EXPECT_EQ(tutorial.StartMacro("STATUS"), 1);
        int frames = 0;
        for (; !tutorial.IsCursorIdle() && frames < 50; ++frames) tutorial.Update(0.016f);
        EXPECT_EQ(frames, 4);  // 8 + 8, 8, 8, 4
        // The window is anchored to the middle again; its drawn pictures stay at the arrival, the
        // last step's place one pixel short of the target on each axis.
        const CUIControlBase* picture = cursorWindow->GetControl(0);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetX() + 16, 419);
        EXPECT_EQ(picture->GetY() + 16, 319);
        EXPECT_EQ(cursorWindow->GetX(), 400 - 16);
        for (int i = 0; i < 16; ++i) tutorial.Update(0.016f);
        EXPECT_TRUE(tutorial.IsCursorIdle());
        EXPECT_EQ(picture->GetX() + 16, 419);

        EXPECT_EQ(cursorWindow->GetCloseCountdown(), CUITutorialMacroMouse::kCloseFrames);
        for (int i = 0; i < 100; ++i) {
            cursorWindow->Show();
            ui.Update(0.0f);
        }
        EXPECT_TRUE(ui.IsWindowOpen(CUITutorialMacroMouse::kWindowId));
        cursorWindow->Show();
        ui.Update(0.0f);
        EXPECT_FALSE(ui.IsWindowOpen(CUITutorialMacroMouse::kWindowId));
        // Closed, its centre sits on the screen's top-left corner until the next movement.
        EXPECT_EQ(cursorWindow->GetX(), -16);
        EXPECT_EQ(cursorWindow->GetY(), -16);
        EXPECT_EQ(cursorWindow->GetCloseCountdown(), -2);
    }
    g_ScreenWidth = width;
    g_ScreenHeight = height;
}

// Screen pictures of mode 1: the pack first, whole files of at most 102400 bytes; then the disk.
TEST(TutorialScreenPictures, ComeWholeFromThePackOrTheDiskAndOnlyByBareNames) {
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    // 128 header bytes and 25568 pixels of 4 bytes: exactly 102400 bytes; two columns more is too much.
    const std::string exact = kit::DdsFile({kit::DdsLayout::A8R8G8B8, 188, 136});
    const std::string larger = kit::DdsFile({kit::DdsLayout::A8R8G8B8, 190, 136});
    ASSERT_EQ(exact.size(), 102400u);
    ASSERT_GT(larger.size(), 102400u);
    kit::ArchiveSet set{root};
    TamArchiveWriter& pack = set.Add("bitmaps\\interface4\\tutorial\\", "tutorial.pak");
    pack.AddFile("exact.dds", exact);
    pack.AddFile("larger.dds", larger);
    set.Write();
    // Not in the pack: read from the data folder, within its own cap.
    root.WriteFile("bitmaps/interface4/tutorial/disk.dds", larger);
    root.WriteFile("bitmaps/interface4/tutorial/huge.dds", std::string(size_t(CTutorialMgr::kDiskPictureMax) + 1, 'x'));
    root.WriteFile("bitmaps/outside.dds", exact);
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str(), 1));

    CUIMgr ui{false};
    auto* dialog = new CUITutorialScreenDlg1(&ui);
    ui.AddWindow(dialog);
    // Without a tutorial manager a picture changes nothing.
    dialog->SetPicture("exact.dds", 1);
    EXPECT_EQ(dialog->GetPicture().GetMode(), 0);

    CTutorialMgr tutorial(root.Path());
    struct Case {
        const char* file;
        bool shown;
        int width;
    } cases[] = {
        {"exact.dds", true, 188},   {"larger.dds", false, 0}, {"disk.dds", true, 190},    {"huge.dds", false, 0},
        {"missing.dds", false, 0},  {"../outside.dds", false, 0}, {"..", false, 0},       {"a/exact.dds", false, 0},
        {"a\\exact.dds", false, 0}, {"c:exact.dds", false, 0},  {"", false, 0},
    };
    for (const Case& c : cases) {
        dialog->SetPicture(c.file, 1);
        EXPECT_EQ(dialog->GetPicture().GetMode(), 1) << c.file;
        EXPECT_EQ(dialog->GetPicture().HasPicture(), c.shown) << c.file;
        if (c.shown) EXPECT_EQ(dialog->GetPicture().GetOwnPicture()->GetWidth(), c.width) << c.file;
    }
    // Mode 0 takes the engine's cache, by bare names alike.
    dialog->SetPicture("../outside.dds", 0);
    EXPECT_TRUE(dialog->GetPicture().GetManagedHandle().IsNull());
    dialog->SetPicture("missing.dds", 0);
    EXPECT_FALSE(dialog->GetPicture().HasPicture());
}

}  // namespace tutorial_windows
