// The tutorial manager's screen actions: pointer pictures on interface targets, the gliding cursor,
// the screen dialogs' pictures, titles and mouse animations, and the pause message.
#include "Interface3/Quest/TutorialMgr.h"

#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Quest/TutorialScript.h"
#include "Interface3/Quest/UITutorialMacroMouse.h"
#include "Interface3/Quest/UITutorialMouse.h"
#include "Interface3/Quest/UITutorialScreenDlg1.h"
#include "Interface3/Quest/UITutorialScreenDlg3.h"
#include "Interface3/Quest/UITutorialWorld.h"
#include "support/EngineReports.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

// A window with one named text-box control per entry, at its given rectangle.
class NamedControls : public CUIBase {
public:
    struct Entry {
        const char* name;
        int x, y, w, h;
    };
    NamedControls(int id, std::vector<Entry> entries) : CUIBase(id, 0, 0, 200, 200), m_entries(std::move(entries)) {
        for (const Entry& e : m_entries) {
            auto* control = new CUIControlTextBox();
            control->SetRect(e.x, e.y, e.w, e.h);
            m_controls.push_back(control);
        }
    }
    int GetControlIndexByName(std::string name) override {
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (name == m_entries[i].name) return int(i);
        return -1;
    }
    void SetPosition(int x, int y) override {
        m_x = x;
        m_y = y;
    }

private:
    std::vector<Entry> m_entries;
};

// Window 329 with its eight controls; control 7 carries the title.
struct TitledScreen : CUITutorialScreenDlg3 {
    explicit TitledScreen(CUIMgr* ui) : CUITutorialScreenDlg3(ui) {
        ClearItems();
        for (int i = 0; i < 8; ++i) m_controls.push_back(new CUIControlTextBox());
    }
};

class Tutorial : public ::testing::Test {
protected:
    void SetUp() override {
        bar = new NamedControls(0, {{"CO_CHARINFO", 10, 700, 20, 20}, {"CO_SKILL", 100, 700, 40, 20}});
        cursor = new CUITutorialMacroMouse(&ui);
        screen = new TitledScreen(&ui);
        first = new CUITutorialScreenDlg1(&ui);
        mouse = new CUITutorialMouse(&ui);
        world = new CUITutorialWorld(&ui);
        for (CUIBase* w : std::initializer_list<CUIBase*>{bar, cursor, screen, first, mouse, world}) ui.AddWindow(w);
        ui.OpenWindow(0, 0);
    }

    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    CUIMgr ui{false};
    NamedControls* bar = nullptr;
    CUITutorialMacroMouse* cursor = nullptr;
    CUITutorialScreenDlg3* screen = nullptr;
    CUITutorialScreenDlg1* first = nullptr;
    CUITutorialMouse* mouse = nullptr;
    CUITutorialWorld* world = nullptr;
};

TEST_F(Tutorial, BoxesSitOnTheirTargets) {
    CTutorialMgr tutorial(root.Path());
    EXPECT_EQ(CTutorialMgr::FindTarget("KILLBOOK"), 0);
    EXPECT_EQ(CTutorialMgr::FindTarget("CINVEN2"), 45);
    EXPECT_EQ(CTutorialMgr::FindTarget("cskill"), -1);
    // Slot 0 from the skill button's centre; slot 3 three pixels up and left of its corner.
    tutorial.SetBox(0, 1, "CSKILL");
    EXPECT_TRUE(tutorial.GetPictureSlot(0).visible);
    EXPECT_EQ(tutorial.GetPictureSlot(0).x, 120);
    EXPECT_EQ(tutorial.GetPictureSlot(0).y, 710);
    tutorial.SetBox(3, 1, "CSKILL");
    EXPECT_EQ(tutorial.GetPictureSlot(3).x, 97);
    EXPECT_EQ(tutorial.GetPictureSlot(3).y, 697);
    // Show 0 hides and keeps the place; an unknown name only changes the visibility.
    tutorial.SetBox(3, 0, "CSKILL");
    EXPECT_FALSE(tutorial.GetPictureSlot(3).visible);
    EXPECT_EQ(tutorial.GetPictureSlot(3).x, 97);
    tutorial.SetBox(3, 1, "NOWHERE");
    EXPECT_TRUE(tutorial.GetPictureSlot(3).visible);
    EXPECT_EQ(tutorial.GetPictureSlot(3).x, 97);
    // Slots outside 0-15 change nothing; a target without a place gives (0, 0) less 3.
    tutorial.SetBox(16, 1, "CSKILL");
    tutorial.SetBox(-1, 1, "CSKILL");
    tutorial.SetBox(5, 1, "LEVELICON");
    EXPECT_EQ(tutorial.GetPictureSlot(5).x, -3);
    // A closed window's named control gives (0, 0).
    ui.CloseWindow(0);
    tutorial.SetBox(0, 1, "STATUS");
    EXPECT_EQ(tutorial.GetPictureSlot(0).x, 0);
}

TEST_F(Tutorial, TheCursorGlidesToItsTargetInWholeSteps) {
    CTutorialMgr tutorial(root.Path());
    const int w = CUIBase::GetScreenWidth(), h = CUIBase::GetScreenHeight();
    EXPECT_EQ(tutorial.StartMacro("NOWHERE"), -1);
    EXPECT_TRUE(tutorial.IsCursorIdle());
    EXPECT_EQ(tutorial.StartMacro("CSKILL"), 3);
    EXPECT_FALSE(tutorial.IsCursorIdle());
    EXPECT_TRUE(ui.IsWindowOpen(CUITutorialMacroMouse::kWindowId));
    EXPECT_EQ(tutorial.GetStepsPerFrame(), w / 100);
    // A second start while it moves does not change its course, and is dropped on arrival.
    EXPECT_EQ(tutorial.StartMacro("STATUS"), 1);
    // The line starts at the cursor window's corner, half its 32 pixels up and left of the centre.
    const int steps = std::max(std::abs(120 - (w / 2 - 16)), std::abs(710 - (h / 2 - 16)));
    int frames = 1;
    while (!tutorial.IsCursorIdle() && frames < 1000) {
        tutorial.Update(0.016f);
        ++frames;
    }
    EXPECT_TRUE(tutorial.IsCursorIdle());
    EXPECT_LE(frames, steps / (w / 100) + 2);
    EXPECT_GE(frames, steps / (w / 100));
    for (int i = 0; i < 16; ++i) tutorial.Update(0.016f);
    EXPECT_TRUE(tutorial.IsCursorIdle());
    EXPECT_EQ(cursor->GetCloseCountdown(), 100);
}

TEST_F(Tutorial, ScreenActionsReachTheirWindows) {
    auto* title = dynamic_cast<CUIControlTextBox*>(screen->GetControl(7));
    ASSERT_NE(title, nullptr);
    CTutorialMgr tutorial(root.Path());
    std::istringstream lines(
        "{\n[\n"
        "PIC \"pic01.dds\" 1 1\n"
        "PIC \"pic03.dds\" 7 0\n"
        "TITLE Welcome\n"
        "MOUSE LCLICK\n"
        "]\n}\n");
    std::string line;
    while (std::getline(lines, line)) tutorial.GetScript()->ParseLine(line + "\n");
    for (int i = 0; i < 8; ++i) tutorial.Update(0.016f);
    // The pictures are missing: the dialogs keep their modes and draw none.
    EXPECT_EQ(first->GetPicture().GetMode(), 1);
    EXPECT_FALSE(first->GetPicture().HasPicture());
    EXPECT_EQ(screen->GetPicture().GetMode(), 0);  // dialog 7: any other number is the third
    EXPECT_EQ(title->GetText(), "Welcome");
    EXPECT_EQ(screen->GetAnimation().GetActionCode(), 0);
    EXPECT_EQ(mouse->GetAnimation().GetActionCode(), 0);
}

}  // namespace
