// The launcher's skin: background, bitmap buttons, skinned progress bars, static colours and the
// count-down box, drawn into pictures and, under a display, into a real window read back.
#include "Launcher/Skin/BmpButton.h"
#include "Launcher/Skin/DlgMessageBoxEx.h"
#include "Launcher/Skin/SkinDialog.h"
#include "Launcher/Skin/SkinProgress.h"
#include "Launcher/Skin/WebBrowser2.h"
#include "support/LauncherSkinKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

constexpr uint32_t kFace = 0xF0F0F0;

uint32_t PixelAt(CSkinCanvas& c, int x, int y) { return c.Pixels()[size_t(y) * size_t(c.Width()) + size_t(x)] & 0xFFFFFF; }
uint32_t PixelAt(const std::vector<uint32_t>& px, int w, int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF; }

// Sets or clears an environment variable for a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old, m_had = true;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had) setenv(m_name.c_str(), m_old.c_str(), 1);
        else unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    bool m_had = false;
};

// Waits until the condition holds (at most five seconds).
bool SkinWaitFor(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class TestDialog : public CSkinDialog {
public:
    TestDialog() : CSkinDialog(1, nullptr, 120, 80, true) {}
    std::function<void(TestDialog&)> init;
    std::vector<uint32_t> commands;
    // Starts on the background picture with button 77 at (100, 60) showing its pictures (disabled:
    // the normal one).
    void StartWithButton(CBmpButton& button, const std::string& back, const std::string& normal, const std::string& click,
                         const std::string& hover, bool dragByBackground = false) {
        init = [&button, back, normal, click, hover, dragByBackground](TestDialog& d) {
            ASSERT_TRUE(d.SetBackgroundFromFile(back));
            ASSERT_TRUE(button.Create(&d, 77, {0, 0, 1, 1}));
            button.LoadImages(normal, click, hover, normal);
            button.MoveTo(100, 60);
            if (dragByBackground) d.SetDragByBackground(true);
        };
    }

protected:
    bool OnInitDialog() override {
        if (init) init(*this);
        return true;
    }
    bool OnCommand(uint32_t id) override {
        commands.push_back(id);
        if (id == 77) {
            EndDialog(77);
            return true;
        }
        return CSkinDialog::OnCommand(id);
    }
};

plat::SkinWindowEvent SkinMouse(plat::SkinWindowEvent::Kind kind, int x, int y, int button = 0) {
    plat::SkinWindowEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    return e;
}

}  // namespace

TEST(SkinProgress, FillGrowsWithThePositionAgainstTheUpperBoundOnly) {
    kit::TempDataRoot root;
    const std::string back = kit::WriteSkinBmp(root, "skin/back.bmp", 100, 10, 0x000080);
    const std::string fill = kit::WriteSkinBmp(root, "skin/fill.bmp", 100, 6, 0x800000);
    CSkinDialog dialog(1, nullptr, 120, 20, true);
    CSkinProgress bar;
    ASSERT_TRUE(bar.Create(&dialog, 5, {10, 5, 1, 1}));
    ASSERT_TRUE(bar.SetBackgroundImage(back));
    ASSERT_TRUE(bar.SetFillImage(fill));
    EXPECT_EQ(bar.GetRect().w, 100);  // the background gives the size
    EXPECT_EQ(bar.GetRect().h, 10);

    const struct {
        int lower, upper, pos, filled;
    } cases[] = {
        {0, 200, 50, 25}, {0, 200, 0, 0}, {0, 100, 100, 100}, {50, 100, 75, 75}, {0, 0, 10, 0}, {0, 3, 1, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lower << ".." << c.upper << " at " << c.pos);
        bar.SetRange(c.lower, c.upper);
        EXPECT_EQ(bar.GetPos(), 0);
        bar.SetPos(c.pos);
        CSkinCanvas canvas;
        dialog.Compose(canvas);
        EXPECT_EQ(PixelAt(canvas, 9, 6), kFace);  // nothing drawn beside the bar
        if (c.filled > 0) EXPECT_EQ(PixelAt(canvas, 10 + c.filled - 1, 6), 0x800080u);  // fill ORed onto the back
        if (c.filled < 100) EXPECT_EQ(PixelAt(canvas, 10 + c.filled, 6), 0x000080u);
        // The fill has its own height: the rows below it show the background.
        EXPECT_EQ(PixelAt(canvas, 10, 5 + 8), 0x000080u);
    }
}

TEST(BmpButton, DrawsTheImageOfItsStateAndReplacesMissingOnesByTheNormalImage) {
    kit::TempDataRoot root;
    kit::MessageBoxRecorder boxes;
    const std::string normal = kit::WriteSkinBmp(root, "b/n.bmp", 30, 20, 0x102030);
    const std::string click = kit::WriteSkinBmp(root, "b/c.bmp", 40, 10, 0x405060);
    const std::string disable = kit::WriteSkinBmp(root, "b/d.bmp", 30, 20, 0x708090);
    CSkinDialog dialog(1, nullptr, 100, 60, true);
    CBmpButton button;
    ASSERT_TRUE(button.Create(&dialog, 9, {5, 5, 1, 1}));
    button.LoadImages(normal, click, root.Path() + "/b/missing.bmp", disable);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(button.m_width, 40);  // the largest width and height of the four
    EXPECT_EQ(button.m_height, 20);
    EXPECT_EQ(button.GetRect().w, 40);
    EXPECT_EQ(button.GetRect().x, 5);

    const auto drawn = [&] {
        CSkinCanvas canvas;
        dialog.Compose(canvas);
        return PixelAt(canvas, 6, 6);
    };
    EXPECT_EQ(drawn(), 0x102030u);
    button.m_hover = 1;
    EXPECT_EQ(drawn(), 0x102030u);  // hover picture missing: the normal one
    button.m_pressed = 1;
    EXPECT_EQ(drawn(), 0x405060u);
    button.EnableWindow(false);
    EXPECT_EQ(drawn(), 0x708090u);  // disabled overrides every other state

    // Without the normal picture the button is reported and disabled.
    CBmpButton broken;
    ASSERT_TRUE(broken.Create(&dialog, 10, {50, 5, 1, 1}));
    const std::string missing = root.Path() + "/b/none.bmp";
    broken.LoadImages(missing, click, click, click);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Faild Load BitMap!!  " + missing);
    EXPECT_FALSE(broken.IsWindowEnabled());
}

TEST(SkinDialog, StaticsAreTransparentGreyExceptTrackBars) {
    CSkinDialog dialog(1, nullptr, 100, 60, true);
    CSkinStatic text;
    CSkinControl trackbar("msctls_trackbar32"), button("Button");
    ASSERT_TRUE(text.Create(&dialog, 1, {0, 0, 10, 10}));
    ASSERT_TRUE(trackbar.Create(&dialog, 2, {0, 0, 10, 10}));
    ASSERT_TRUE(button.Create(&dialog, 3, {0, 0, 10, 10}));

    CtlColor c = dialog.OnCtlColor(text);
    EXPECT_TRUE(c.transparent);
    EXPECT_EQ(c.textColour, MakeRgb(143, 143, 143));
    for (CSkinControl* other : {&trackbar, &button}) {
        c = dialog.OnCtlColor(*other);
        EXPECT_FALSE(c.transparent) << other->WindowClass();
        EXPECT_EQ(c.textColour, MakeRgb(0, 0, 0));
    }
    dialog.SetTransparentStatics(false);
    EXPECT_FALSE(dialog.OnCtlColor(text).transparent);
}

TEST(SkinDialog, BackgroundSetsTheSizeAndAFailedLoadDropsTheOldOne) {
    kit::TempDataRoot root;
    const std::string back = kit::WriteSkinBmp(root, "skin/bg.bmp", 64, 48, 0x336699);
    CSkinDialog dialog(1, nullptr, 100, 60, true);
    ASSERT_TRUE(dialog.SetBackgroundFromFile(back));
    EXPECT_EQ(dialog.ClientWidth(), 64);
    EXPECT_EQ(dialog.ClientHeight(), 48);
    CSkinCanvas canvas;
    dialog.Compose(canvas);
    EXPECT_EQ(PixelAt(canvas, 63, 47), 0x336699u);

    EXPECT_FALSE(dialog.SetBackgroundFromFile(root.Path() + "/skin/none.bmp"));
    EXPECT_FALSE(dialog.HasBackground());
    dialog.Compose(canvas);
    EXPECT_EQ(PixelAt(canvas, 10, 10), kFace);
}

TEST(WebBrowser2, WithoutTheDialogsWindowTheControlShowsNoPage) {
    CSkinDialog dialog(1, nullptr, 100, 60, true);
    CWebBrowser2 browser;
    EXPECT_TRUE(browser.Create(&dialog, 8007, {0, 0, 50, 50}));
    EXPECT_FALSE(browser.HasView());
    EXPECT_FALSE(browser.Navigate("http://example.invalid/"));
    browser.OnNavigateComplete();  // nothing to do without a page
    EXPECT_EQ(plat::OpenWebViewCount(), 0);
}

TEST(SkinWindow, ShowsBackgroundAndButtonsAndFollowsTheMouse) {
    if (!kit::HaveDisplay()) GTEST_SKIP() << "no display";
    kit::TempDataRoot root;
    const std::string back = kit::WriteSkinBmp(root, "skin/bg.bmp", 160, 100, 0x204060);
    const std::string normal = kit::WriteSkinBmp(root, "skin/n.bmp", 40, 20, 0xC00000);
    const std::string click = kit::WriteSkinBmp(root, "skin/c.bmp", 40, 20, 0x00C000);
    const std::string hover = kit::WriteSkinBmp(root, "skin/h.bmp", 40, 20, 0x0000C0);
    TestDialog dialog;
    CBmpButton button;
    dialog.StartWithButton(button, back, normal, click, hover, true);
    std::vector<uint32_t> shown, hovered, left;
    int w = 0, h = 0;
    bool readOk = false;
    std::thread driver([&] {
        if (!SkinWaitFor([&] { return dialog.IsShown(); })) return;
        readOk = dialog.ReadScreen(shown, w, h);
        dialog.InjectEvent(SkinMouse(plat::SkinWindowEvent::MouseMove, 110, 70));
        SkinWaitFor([&] { return button.m_hover == 1; });
        dialog.ReadScreen(hovered, w, h);
        dialog.InjectEvent(SkinMouse(plat::SkinWindowEvent::MouseMove, 10, 10));
        SkinWaitFor([&] { return button.m_hover == 0; });
        dialog.ReadScreen(left, w, h);
        // Press on the background, then click the button.
        dialog.InjectEvent(SkinMouse(plat::SkinWindowEvent::ButtonDown, 10, 10, 1));
        dialog.InjectEvent(SkinMouse(plat::SkinWindowEvent::ButtonUp, 10, 10, 1));
        dialog.InjectEvent(SkinMouse(plat::SkinWindowEvent::ButtonDown, 110, 70, 1));
        dialog.InjectEvent(SkinMouse(plat::SkinWindowEvent::ButtonUp, 110, 70, 1));
    });
    const intptr_t result = dialog.DoModal();
    driver.join();
    ASSERT_TRUE(readOk);
    ASSERT_EQ(w, 160);
    ASSERT_EQ(h, 100);
    EXPECT_EQ(PixelAt(shown, w, 5, 5), 0x204060u);
    EXPECT_EQ(PixelAt(shown, w, 159, 99), 0x204060u);
    EXPECT_EQ(PixelAt(shown, w, 101, 61), 0xC00000u);
    EXPECT_EQ(PixelAt(shown, w, 139, 79), 0xC00000u);
    EXPECT_EQ(PixelAt(hovered, w, 120, 70), 0x0000C0u);
    EXPECT_EQ(PixelAt(left, w, 120, 70), 0xC00000u);
    EXPECT_EQ(result, 77);
    EXPECT_EQ(dialog.commands, std::vector<uint32_t>{77});  // the background press commanded nothing
}

TEST(SkinWindow, AHiddenDisabledDialogTakesNoClicksUntilEnabledAgain) {
    if (!kit::HaveDisplay()) GTEST_SKIP() << "no display";
    kit::TempDataRoot root;
    const std::string back = kit::WriteSkinBmp(root, "skin/bg.bmp", 160, 100, 0x204060);
    const std::string normal = kit::WriteSkinBmp(root, "skin/n.bmp", 40, 20, 0xC00000);
    TestDialog dialog;
    CBmpButton button;
    dialog.StartWithButton(button, back, normal, normal, normal);
    const auto click = [&] {
        dialog.InjectEvent(SkinMouse(plat::SkinWindowEvent::MouseMove, 110, 70));
        dialog.InjectEvent(SkinMouse(plat::SkinWindowEvent::ButtonDown, 110, 70, 1));
        dialog.InjectEvent(SkinMouse(plat::SkinWindowEvent::ButtonUp, 110, 70, 1));
    };
    bool hidden = false, ignored = false;
    std::thread driver([&] {
        if (!SkinWaitFor([&] { return dialog.IsShown(); })) return;
        dialog.ShowWindow(false);
        dialog.EnableWindow(false);
        hidden = !dialog.IsShown() && !dialog.IsWindowVisible();
        click();
        plat::SkinWindowEvent close;
        close.kind = plat::SkinWindowEvent::CloseRequested;
        dialog.InjectEvent(close);
        // Sent work runs after the events injected before it.
        dialog.RunOnWindowThread([&] { ignored = dialog.commands.empty(); });
        dialog.EnableWindow(true);
        dialog.ShowWindow(true);
        click();
    });
    const intptr_t result = dialog.DoModal();
    driver.join();
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(ignored);
    // Had the close request been taken, the dialog would have ended with Cancel.
    EXPECT_EQ(result, 77);
    EXPECT_EQ(dialog.commands, std::vector<uint32_t>{77});
}

TEST(DlgMessageBoxEx, CountDownClosesTheBoxWithOk) {
    if (!kit::HaveDisplay()) GTEST_SKIP() << "no display";
    ScopedEnv shown("KAVEL_NO_BOXES", nullptr);
    CDlgMessageBoxEx box(nullptr);
    box.SetMessage("%s", "restarting");
    box.SetAutoClose(true, 2);
    const auto start = std::chrono::steady_clock::now();
    const intptr_t result = box.DoModal();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(result, IDOK_RESULT);
    EXPECT_GE(ms.count(), 2000);
    EXPECT_LT(ms.count(), 10000);
    // The whole seconds left, counting down; a busy machine may put up the window or run a tick
    // only after a second has gone, so a line may be missed but never repeated or out of order.
    const std::vector<std::string> countDown{"Remain Second 1", "Remain Second 0"};
    EXPECT_FALSE(box.m_shownSeconds.empty());
    auto next = countDown.begin();
    for (const std::string& line : box.m_shownSeconds) {
        next = std::find(next, countDown.end(), line);
        ASSERT_NE(next, countDown.end()) << line;
        ++next;
    }
    EXPECT_EQ(box.GetWindowText(), " KavelOnline");
}

TEST(DlgMessageBoxEx, AnsweredAtOnceWhereBoxesAreNotShown) {
    CDlgMessageBoxEx box(nullptr);
    box.SetMessage("%s", "text");
    box.SetAutoClose(true, 15);
    {
        ScopedEnv quiet("KAVEL_NO_BOXES", "1");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(box.DoModal(), IDOK_RESULT);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
    kit::MessageBoxRecorder boxes;
    boxes.QueueAnswer(IDOK_RESULT);
    EXPECT_EQ(box.DoModal(), IDOK_RESULT);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "text");
    EXPECT_EQ(boxes.Boxes()[0].caption, " KavelOnline");
}

TEST(DlgMessageBoxEx, MessageIsFormattedAndCutToItsBuffer) {
    CDlgMessageBoxEx box(nullptr);
    box.SetMessage(nullptr);
    EXPECT_EQ(box.m_strMessage, "");
    box.SetMessage("%s", "50% done");  // a text passed as an argument keeps its '%'
    EXPECT_EQ(box.m_strMessage, "50% done");
    box.SetMessage("%s", std::string(600, 'a').c_str());
    EXPECT_EQ(box.m_strMessage.size(), 511u);
    // 170 three-byte characters and one more byte: 511 bytes would end inside a character.
    std::string korean = "x";
    for (int i = 0; i < 200; ++i) korean += "가";
    box.SetMessage("%s", korean.c_str());
    EXPECT_EQ(box.m_strMessage.size(), 1u + 3u * 170u);
    EXPECT_EQ(box.m_strMessage.substr(box.m_strMessage.size() - 3), "가");
}

TEST(DlgMessageBoxEx, BoxOfAWindowOnAnotherThreadRunsOnTheWindowsThread) {
    if (!kit::HaveDisplay()) GTEST_SKIP() << "no display";
    ScopedEnv shown("KAVEL_NO_BOXES", nullptr);
    TestDialog owner;
    intptr_t boxResult = 0;
    bool ownerOpenAfter = false;
    std::vector<std::string> seconds;
    std::thread worker([&] {
        if (!SkinWaitFor([&] { return owner.IsShown(); })) return;
        CDlgMessageBoxEx box(&owner);
        box.SetMessage("%s", "restart");
        box.SetAutoClose(true, 1);
        boxResult = box.DoModal();  // from this thread, shown by the owner's
        seconds = box.m_shownSeconds;
        ownerOpenAfter = owner.IsWindowOpen();
        owner.PostMessage(plat::WM_CLOSE, 0, 0);
    });
    const intptr_t result = owner.DoModal();
    worker.join();
    EXPECT_EQ(boxResult, IDOK_RESULT);
    EXPECT_EQ(seconds, std::vector<std::string>{"Remain Second 0"});
    EXPECT_TRUE(ownerOpenAfter);
    EXPECT_EQ(result, IDCANCEL_RESULT);  // a closed dialog ends as Cancel
}
