/*
 * Checks how CUIBase reads a window layout and how the loaded window behaves on the screen. The
 * Layouts tests build records in memory, write them as a file of a chosen version, load it with
 * LoadUI and compare controls, return value and engine reports. One window is loaded several times
 * in some tests, so they also show that a load replaces what the last one left. The WindowBase
 * tests cover anchors, rescaling, control lookup and clipped drawing, mostly without a file. Their
 * expected positions rest on a screen of 1024 x 768.
 */
#include "Interface/UIBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlItemListBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIEffectControl.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "platform/DebugOutput.h"
#include "platform/gfx/RenderDevice.h"
#include "support/EngineReports.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

using kit::UiControlRecord;
using kit::UiLayoutFile;
using kit::UiLayoutVersion;

// The version given here belongs to the single record and is independent of the version of the
// file. Fields not set by the caller keep the defaults of UiControlRecord.
UiControlRecord Record(int type, int id, float cv = 1.4f) {
    UiControlRecord c;
    c.type = type;
    c.id = id;
    c.version = cv;
    return c;
}

class Window : public CUIBase {
public:
    // No layout is named here, so the window starts empty and a test decides when and how often
    // LoadUI runs on it.
    Window() : CUIBase(5) {}
    using CUIBase::m_images;
};

// The text table is built from the path of root, so root has to be declared before it. Reports
// pile up within a test; one that checks several failures clears them in between.
class Layouts : public ::testing::Test {
protected:
    Layouts() {
        texts.AddUITextRecord(40, "Close");
        texts.AddUITextRecord(41, "Title from the table");
    }
    // Returns the path to load. Calls without a name write the same "test.ui" again, so the
    // earlier content is gone after the next call.
    std::string Write(const UiLayoutFile& file, const std::string& name = "test.ui") {
        return root.WriteFile("bitmaps/interface4/ui/" + name, file.Bytes());
    }
    // Adds one per report whose body contains the text; a report that has it twice still counts
    // once.
    size_t ReportsWith(const std::string& text) const {
        size_t n = 0;
        for (const auto& r : reports.Reports()) n += r.body.find(text) != std::string::npos;
        return n;
    }

    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    CTextMgr texts{root.Path().c_str()};
    Window window;
};

TEST_F(Layouts, AVersion14FileFillsBothListsWithEveryKindOfControl) {
    UiLayoutFile file;
    // Offsets of 50 are set together with anchor 4 so that a window wrongly placed by them would
    // be noticed.
    file.offsetX = 50;
    file.offsetY = 50;
    file.width = 300;
    file.height = 200;
    file.anchor = 4;
    file.sizable = 7;
    UiControlRecord background = Record(1, 900);
    background.imageId = 61954;
    background.width = 300;
    file.images.push_back(background);

    UiControlRecord button = Record(0, 1, 1.2f);
    button.text = "file text";
    // Id 40 is in the text table, so "Close" from there replaces "file text" and ends up as the
    // button's tooltip.
    button.textId = 40;
    button.offsetX = 10;
    button.offsetY = 20;
    button.enabled = 0;
    UiControlRecord normal = Record(1, 2);
    normal.offsetX = 1;
    normal.offsetY = 2;
    button.children = {normal, Record(1, 3)};
    UiControlRecord bar = Record(2, 4);
    bar.orientation = 2;
    UiControlRecord list = Record(3, 5);
    list.lineSpacing = 3;
    list.topMargin = 4;
    list.leftMargin = 5;
    list.rightMargin = 6;
    list.listFlag = 1;
    list.visible = 0;
    UiControlRecord edit = Record(7, 6);
    edit.editStyle = 0x80000020u;
    UiControlRecord text = Record(10, 7, 1.5f);
    text.text = "plain";
    text.textId = 41;
    text.colours[0] = 0xFF102030u;
    text.styleFlags[1] = 1;
    text.shadow = 0;
    // The 12 written here is read back as 3 below: the file and GetAlignment do not use the same
    // numbers.
    text.alignment = 12;
    UiControlRecord items = Record(11, 8);
    items.rowHeight = 18;
    items.margin = 2;
    items.layoutFirst = 3;
    items.layoutSecond = 4;
    // A flag of 5 counts as true just like 1; what matters is whether it is 0.
    items.columnFlags = {1, 0, 5};
    UiControlRecord effect = Record(12, 9);
    effect.effectId = 77;
    effect.effectParameter = 0.5f;
    // The controls have the types 0 and 2 to 12 in rising order. Type 1 is absent because the
    // image of this file sits in the other list, which is why the type check below expects i + 1
    // after the first entry.
    file.controls = {button, bar, list, Record(4, 10), Record(5, 11), Record(6, 12), edit, Record(8, 13),
                     Record(9, 14), text, items, effect};

    ASSERT_TRUE(window.LoadUI(Write(file).c_str()));
    EXPECT_TRUE(reports.Reports().empty());
    EXPECT_EQ(window.GetName(), "test.ui");
    // Anchor 4 ignores the offsets.
    EXPECT_EQ(window.GetX(), 362);
    // Centred: (1024 - 300) / 2 = 362 and (768 - 200) / 2 = 284.
    EXPECT_EQ(window.GetY(), 284);
    // The offset is kept even though the position does not use it.
    EXPECT_EQ(window.GetAnchorOffsetX(), 50);
    EXPECT_EQ(window.GetSizable(), 7);
    ASSERT_EQ(window.GetImageCount(), 1u);
    EXPECT_EQ(dynamic_cast<CUIControlImage*>(window.GetImageControl(0))->GetImageId(), 61954);
    ASSERT_EQ(window.GetControlCount(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(window.GetControl(i)->GetType(), i == 0 ? 0 : i + 1) << i;

    auto* b = dynamic_cast<CUIControlButton*>(window.GetControl(0));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetTooltip(), "Close");
    EXPECT_FALSE(b->IsEnabled());
    EXPECT_FLOAT_EQ(b->GetVersion(), 1.2f);
    // Positions add up from the window down: 362 + 10 = 372 for the button, and 372 + 1 = 373 for
    // its first child.
    EXPECT_EQ(b->GetX(), 372);
    EXPECT_EQ(b->GetY(), 304);
    ASSERT_EQ(b->GetChildCount(), 2u);
    EXPECT_EQ(b->GetChild(0)->GetX(), 373);
    EXPECT_EQ(b->GetChild(0)->GetY(), 306);
    EXPECT_TRUE(b->GetChild(0)->IsEnabled());  // read after the parent's flags: its own
    EXPECT_FALSE(dynamic_cast<CUIControlScrollBar*>(window.GetControl(1))->IsVertical());
    auto* l = dynamic_cast<CUIControlListBox*>(window.GetControl(2));
    EXPECT_EQ(l->GetLineSpacing(), 3);
    EXPECT_EQ(l->GetRightMargin(), 6);
    EXPECT_TRUE(l->GetLayoutFlag());
    EXPECT_FALSE(l->IsVisible());
    EXPECT_EQ(dynamic_cast<CUIControlEditBox*>(window.GetControl(6))->GetEditStyle(), 0x80000020u);
    auto* t = dynamic_cast<CUIControlTextBox*>(window.GetControl(9));
    EXPECT_EQ(t->GetText(), "Title from the table");
    EXPECT_EQ(t->GetTextId(), 41);
    EXPECT_EQ(t->GetNormalColour(), 0xFF102030u);
    EXPECT_EQ(t->GetShadow(), 0);
    EXPECT_EQ(t->GetAlignment(), 3);
    auto* il = dynamic_cast<CUIControlItemListBox*>(window.GetControl(10));
    EXPECT_EQ(il->GetRowGap(), 18);
    EXPECT_EQ(il->GetFileValue(1), 4);
    EXPECT_EQ(il->GetNumericColumns(), (std::vector<bool>{true, false, true}));
    auto* e = dynamic_cast<CUIEffectControl*>(window.GetControl(11));
    EXPECT_EQ(e->GetEffectId(), 77);
    EXPECT_FLOAT_EQ(e->GetEffectParameter(), 0.5f);
}

TEST_F(Layouts, Version12And13FilesFollowTheFileVersionForCvAndTextBoxStyles) {
    UiLayoutFile old;
    old.versionBits = UiLayoutVersion::k12;
    old.offsetX = 10;
    old.offsetY = 20;
    // This row describes image 31 with picture 1234 at offset 5, 6. With the window at 10, 20 its
    // x becomes 15.
    old.oldImages.push_back({0, 31, 0, 0, 40, 30, 5, 6, 8, 9, 1234});
    UiControlRecord button = Record(0, 1);
    button.text = "file text";
    button.visible = 0;  // no flags in a 1.2 file: never written
    UiControlRecord text = Record(10, 2);
    text.text = "as written";
    text.fontSize = 14;
    UiControlRecord items = Record(11, 3);
    items.enabled = 0;  // item list boxes always carry flags
    old.controls = {button, text, items};
    ASSERT_TRUE(window.LoadUI(Write(old).c_str()));
    ASSERT_EQ(window.GetImageCount(), 1u);
    auto* image = dynamic_cast<CUIControlImage*>(window.GetImageControl(0));
    EXPECT_EQ(image->GetId(), 31);
    EXPECT_EQ(image->GetImageId(), 1234);
    EXPECT_EQ(image->GetX(), 15);
    EXPECT_EQ(image->GetPieceHeight(), 9);
    EXPECT_FLOAT_EQ(image->GetVersion(), 1.0f);
    ASSERT_EQ(window.GetControlCount(), 3u);
    // Record asked for 1.4, but a 1.2 file has no version for a control, so it reads as 0. The old
    // image above gets 1.0 instead.
    EXPECT_FLOAT_EQ(window.GetControl(0)->GetVersion(), 0.0f);
    // The record says hidden, but that flag is not in the file, and a control without flags is
    // visible.
    EXPECT_TRUE(window.GetControl(0)->IsVisible());
    EXPECT_EQ(dynamic_cast<CUIControlButton*>(window.GetControl(0))->GetTooltip(), "file text");
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(window.GetControl(1))->GetText(), "as written");
    EXPECT_FALSE(window.GetControl(2)->IsEnabled());

    UiLayoutFile mid;
    mid.versionBits = UiLayoutVersion::k13;
    UiControlRecord styled = Record(10, 1, 1.3f);
    styled.styleFlags[1] = 1;
    styled.visible = 0;  // below 1.4: no flags written
    // A version 1.3 text box already takes its text from the table, so it shows "Close"; in the
    // 1.2 file above the text was used as written.
    styled.textId = 40;
    mid.controls = {styled, Record(1, 2)};
    ASSERT_TRUE(window.LoadUI(Write(mid, "mid.ui").c_str()));
    // The same window held one image from the first file. Loading again drops it.
    EXPECT_EQ(window.GetImageCount(), 0u);
    ASSERT_EQ(window.GetControlCount(), 2u);
    auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(0));
    EXPECT_TRUE(box->IsVisible());
    EXPECT_EQ(box->GetText(), "Close");
    // An image record in the control list becomes a control like the others and does not move to
    // the image list.
    EXPECT_EQ(window.GetControl(1)->GetType(), CUIControlBase::kImage);
}

TEST_F(Layouts, FailuresAreReportedAndKeepWhatWasRead) {
    // A version a hair away from 1.2.
    UiLayoutFile bad;
    // The float 1.2 has the bits 0x3F99999A; this is the next value up. The version must match
    // exactly, and the report still prints 1.200000 because six decimals cannot show the
    // difference.
    bad.versionBits = 0x3F99999Bu;
    EXPECT_FALSE(window.LoadUI(Write(bad).c_str()));
    EXPECT_EQ(ReportsWith("load fail (fVer: 1.200000)"), 1u);
    const float kept = window.GetLayoutVersion();
    uint32_t bits = 0;
    // Compares the bits, since a comparison with a float tolerance would also accept 1.2 itself.
    std::memcpy(&bits, &kept, 4);
    EXPECT_EQ(bits, 0x3F99999Bu);

    // A type 13 record ends the load; what came before stays.
    reports.Clear();
    UiLayoutFile typed;
    typed.controls = {Record(1, 1), Record(13, 2), Record(1, 3)};
    // The result is true although the load broke off at the second record. A caller learns of it
    // from the report, not from the return value.
    EXPECT_TRUE(window.LoadUI(Write(typed).c_str()));
    EXPECT_EQ(ReportsWith("load fail pControl is NULL"), 1u);
    EXPECT_EQ(window.GetControlCount(), 1u);

    // Old buttons in a 1.2 file: the old images stay, no control list.
    reports.Clear();
    UiLayoutFile old;
    old.versionBits = UiLayoutVersion::k12;
    old.oldImages.push_back({0, 1, 0, 0, 4, 4, 0, 0, 0, 0, 5});
    // The count of old boxes alone ends the reading before the control list. The result is still
    // true, and the image read earlier stays.
    old.oldBoxes = 1;
    old.controls = {Record(1, 1)};
    EXPECT_TRUE(window.LoadUI(Write(old).c_str()));
    EXPECT_EQ(ReportsWith("it's old box in version 1.2 ui"), 1u);
    EXPECT_EQ(window.GetImageCount(), 1u);
    EXPECT_EQ(window.GetControlCount(), 0u);

    // A missing file: no controls, the name of the new file.
    reports.Clear();
    EXPECT_FALSE(window.LoadUI((root.Path() + "\\bitmaps\\interface4\\UI\\MSGBOX.UI").c_str()));
    // The name is the part after the last separator, in the letter case of the path, and is set
    // even though the load fails.
    EXPECT_EQ(window.GetName(), "MSGBOX.UI");
    // The image from the load before is gone, so a failed load does not leave the old window
    // contents standing.
    EXPECT_EQ(window.GetImageCount(), 0u);
    EXPECT_EQ(ReportsWith("load fail (EngineMemoryFile::Load())"), 1u);
}

// The person running the client is told which layout failed, on standard error and in the log: a
// window without its layout draws nothing (the login window's left a black screen and no word).
TEST_F(Layouts, AnUnreadableLayoutIsNamedOnStandardErrorAndInTheLog) {
    UiLayoutFile whole;
    whole.controls = {Record(1, 1), Record(1, 2)};
    UiLayoutFile unknown;
    unknown.versionBits = 0x3F99999Bu;
    const std::string wholeBytes = whole.Bytes();
    struct Case {
        const char* name;
        std::string bytes;  // none: the file is not there
        // Tells whether the file is to be created. An empty bytes alone could also mean a file of
        // no length.
        bool written;
        const char* why;
    };
    const Case cases[] = {
        {"gone.ui", "", false, ": missing or unreadable; its window is not laid out"},
        {"short.ui", "\x01\x02", true, ": empty or not a window layout; its window is not laid out"},
        {"unknown.ui", unknown.Bytes(), true, ": not a window layout of a known version; its window is not laid out"},
        {"cut.ui", wholeBytes.substr(0, wholeBytes.size() - 6), true, ": cut short or damaged"},
    };
    const std::string log = root.Path() + "/client-log.txt";
    // The log has to be open before the first load, or the early messages would be missing from
    // it.
    ASSERT_TRUE(plat::OpenDebugLog(log, false));
    for (const Case& c : cases) {
        const std::string path = c.written ? root.WriteFile("bitmaps/interface4/ui/" + std::string(c.name), c.bytes)
                                           : root.Path() + "/bitmaps/interface4/ui/" + c.name;
        testing::internal::CaptureStderr();
        // The return value is not looked at, because a layout that is merely cut short may still
        // count as loaded.
        window.LoadUI(path.c_str());
        // The capture ends before the expectation, so that a failure message of the test itself is
        // not swallowed by it.
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(path + c.why), std::string::npos) << c.name << ": " << said;
    }
    testing::internal::CaptureStderr();
    EXPECT_TRUE(window.LoadUI(Write(whole).c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a whole layout is read in silence";
    // Closing comes before reading, so that what was logged is in the file by then.
    plat::CloseDebugLog();
    std::ifstream in(log);
    const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const Case& c : cases) EXPECT_NE(logged.find(std::string(c.name) + c.why), std::string::npos) << c.name;
}

TEST_F(Layouts, CutFilesLongTextsAndDeepNestingStopTheLoadSafely) {
    UiLayoutFile file;
    UiControlRecord first = Record(1, 1);
    UiControlRecord text = Record(10, 2, 1.2f);  // below 1.3: the file text
    // The length is given because a plain literal would already end at the zero byte, and the file
    // would then hold just "ab".
    text.text = std::string("ab\0cd", 5);
    file.controls = {first, text, Record(1, 3)};
    const std::string bytes = file.Bytes();
    // Every cut point: the load never reads past the end and keeps only whole records.
    for (size_t cut = 0; cut < bytes.size(); cut += 3) {
        const std::string path = root.WriteFile("cut.ui", bytes.substr(0, cut));
        window.LoadUI(path.c_str());
        // Gives an upper limit only: depending on the cut there may be 0 to 3 controls, and the
        // load may succeed or fail.
        EXPECT_LE(window.GetControlCount(), 3u);
    }
    ASSERT_TRUE(window.LoadUI(Write(file).c_str()));
    ASSERT_EQ(window.GetControlCount(), 3u);
    // Five characters are in the file, but the text ends at the first zero byte.
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(window.GetControl(1))->GetText(), "ab");

    UiLayoutFile longText;
    UiControlRecord big = Record(0, 1);
    // A text of 1024 characters is too long and stops the load there. The one control left is the
    // image before it.
    big.text = std::string(1024, 'x');
    longText.controls = {Record(1, 7), big};
    EXPECT_TRUE(window.LoadUI(Write(longText).c_str()));
    EXPECT_EQ(window.GetControlCount(), 1u);
    // One character less is accepted. The count is 1 again, but now it is the button itself, as
    // the list holds nothing else.
    big.text.resize(1023);
    longText.controls = {big};
    EXPECT_TRUE(window.LoadUI(Write(longText).c_str()));
    EXPECT_EQ(window.GetControlCount(), 1u);

    UiLayoutFile deep;
    UiControlRecord nest = Record(6, 0);
    // Wraps the record from the inside out until it is nested 5 levels beyond the limit and more.
    // The load must stop going deeper; the outermost record still arrives as the window's single
    // control.
    for (int i = 0; i < CUIBase::kMaxLayoutDepth + 5; ++i) {
        UiControlRecord outer = Record(6, i + 1);
        outer.children = {nest};
        nest = outer;
    }
    deep.controls = {nest};
    EXPECT_TRUE(window.LoadUI(Write(deep).c_str()));
    EXPECT_EQ(window.GetControlCount(), 1u);
}

class WindowBase : public ::testing::Test {
protected:
    kit::CursorState cursor;
    kit::TextQueue queue;
};

TEST_F(WindowBase, AnchorsPlaceTheWindowOnTheScreen) {
    struct Case {
        int kind, width, x, y;
    };
    // Screen 1024 x 768, offsets (50, 40), height 200.
    for (const Case& c : {Case{0, 300, 50, 40}, Case{1, 301, 512 + 50 - 150, 40}, Case{2, 300, 674, 40},
                          Case{3, 300, 50, 324}, Case{4, 300, 362, 284}, Case{5, 300, 674, 324},
                          Case{6, 300, 50, 528}, Case{7, 300, 412, 528}, Case{8, 300, 674, 528},
                          Case{9, 300, 50, 40}, Case{-1, 300, 50, 40}}) {
        // Kind 1 centres across: 512 + 50 - 301 / 2 = 412, with the half rounded down to 150. Kind
        // 2 counts from the right edge, 1024 - 50 - 300 = 674; kind 3 centres down, 384 + 40 - 100
        // = 324; kind 6 counts from the bottom, 768 - 40 - 200 = 528. The unknown kinds 9 and -1
        // place the window like kind 0.
        SCOPED_TRACE(c.kind);
        class Layout : public CUIBase {
        public:
            using CUIBase::CUIBase;
            // ApplyAnchor works from the offsets and the size, so these must be set before it is
            // called. A derived class is needed to reach them.
            void Set(int w) {
                m_layoutX = 50;
                m_layoutY = 40;
                m_width = w;
                m_height = 200;
            }
        } l(1);
        l.Set(c.width);
        l.ApplyAnchor(c.kind);
        EXPECT_EQ(l.GetX(), c.x);
        EXPECT_EQ(l.GetY(), c.y);
        // An unknown kind is kept as given and not turned into 0.
        EXPECT_EQ(l.GetAnchorKind(), c.kind);
    }
}

TEST_F(WindowBase, CopyLayoutWithoutASourceCentres) {
    // The size starts as 7 by 8 so that the width of 0 afterwards is visibly the work of
    // CopyLayout.
    CUIBase w(1, 5, 6, 7, 8);
    w.CopyLayout(nullptr);
    EXPECT_EQ(w.GetAnchorKind(), 4);
    EXPECT_EQ(w.GetWidth(), 0);
}

TEST_F(WindowBase, RescaleMovesProportionallyAndStaysOnTheScreen) {
    CUIMgr::SetReferenceSize(800, 600);
    CUIBase w(1, 400, 300, 200, 100);
    int x = 0, y = 0;
    w.RescaleToScreen(&x, &y);
    // It is the free space that is scaled, not the bare position: 400 * 824 / 600 gives 549 in
    // whole numbers, and 300 * 668 / 500 gives 400. A window at the far edge thus stays at the far
    // edge.
    EXPECT_EQ(x, 400 * (1024 - 200) / (800 - 200));
    EXPECT_EQ(y, 300 * (768 - 100) / (600 - 100));
    // This window is as wide as the reference screen, so the free space is 800 - 800 = 0 and the
    // formula above would divide by zero. The case must be handled apart, and x becomes 0.
    CUIBase wide(1, 30, 0, 800, 10);
    wide.RescaleToScreen();
    EXPECT_EQ(wide.GetX(), 0);
    // The reference size is shared by the whole process, so it is set back for the tests that
    // follow.
    CUIMgr::SetReferenceSize(1024, 768);
}

TEST_F(WindowBase, ControlLookupsAndTheControlPressOffer) {
    kit::TempDataRoot root;
    UiLayoutFile file;
    file.width = 100;
    file.height = 100;
    UiControlRecord button = Record(0, 8);
    button.offsetX = 10;
    button.offsetY = 10;
    file.controls = {Record(1, 7), button};
    Window w;
    ASSERT_TRUE(w.LoadUI(root.WriteFile("w.ui", file.Bytes()).c_str()));
    EXPECT_EQ(w.GetControl(-1), nullptr);
    EXPECT_EQ(w.GetControl(2), nullptr);
    // Lookup by id and by index are different things: id 8 is the control at index 1.
    EXPECT_EQ(w.FindControlById(8), w.GetControl(1));
    EXPECT_EQ(w.FindControlById(9), nullptr);
    // The window's address is just a mark that no control can have. It shows below that a press
    // over no control returns true but leaves the variable as it was.
    CUIControlBase* taker = reinterpret_cast<CUIControlBase*>(&w);
    cursor.MoveTo(90, 90);  // inside, over no control
    EXPECT_TRUE(w.GetControlOnLButtonDown(taker));
    EXPECT_EQ(taker, reinterpret_cast<CUIControlBase*>(&w));
    cursor.MoveTo(12, 12);
    EXPECT_TRUE(w.GetControlOnLButtonDown(taker));
    EXPECT_EQ(taker, w.GetControl(1));
    // The window is 100 wide, so 150 is outside it; the offer is refused and the null stays.
    cursor.MoveTo(150, 12);
    taker = nullptr;
    EXPECT_FALSE(w.GetControlOnLButtonDown(taker));
    EXPECT_EQ(taker, nullptr);
    // Activate resets the controls' pressed state.
    cursor.MoveTo(12, 12);
    EXPECT_TRUE(w.GetControl(1)->OnLButtonDown());
    w.Activate();
    EXPECT_FALSE(dynamic_cast<CUIControlButton*>(w.GetControl(1))->IsPressed());
}

TEST_F(WindowBase, ClippedImagesCutTheSourceAtTheScreenAndTheClip) {
    gfx::Texture* texture = new gfx::Texture(64, 32, 1, 0, gfx::fmt::A8R8G8B8);
    // Ten columns hang over the left edge. The sprite is drawn at 0 and its source starts at 10,
    // so the picture is cut and not shifted. With -1 for both sizes the source runs to the
    // texture's own edge, 64.
    DrawImageClipped(-10, 5, -1, -1, texture, 0, 0, 0.0f, 0, nullptr);
    ASSERT_EQ(queue.Sprites().Queued(2).size(), 1u);
    NuvorSpriteRecord s = queue.Sprites().Queued(2)[0];
    EXPECT_EQ(s.x, 0.0f);
    EXPECT_EQ(s.source.left, 10);
    EXPECT_EQ(s.source.right, 64);
    EXPECT_EQ(s.colour, 0xFFFFFFFFu);
    queue.Clear();
    const UIClipRect clip{20, 0, 40, 100};
    // The clip leaves x 20 to 40, and position and source move together. A transparency of 0.5
    // gives an alpha of 127, which is 127.5 rounded down.
    DrawImageClipped(0, 0, -1, -1, texture, 0, 0, 0.5f, 0, &clip);
    ASSERT_EQ(queue.Sprites().Queued(2).size(), 1u);
    s = queue.Sprites().Queued(2)[0];
    EXPECT_EQ(s.x, 20.0f);
    EXPECT_EQ(s.source.left, 20);
    EXPECT_EQ(s.source.right, 40);
    EXPECT_EQ(s.colour >> 24, 127u);
    queue.Clear();
    // Nothing is queued for an image past the right edge, for one that ends at -70 + 64 = -6, or
    // for a null texture.
    DrawImageClipped(1100, 0, -1, -1, texture, 0, 0, 0.0f, 0, nullptr);
    DrawImageClipped(-70, 0, -1, -1, texture, 0, 0, 0.0f, 0, nullptr);
    DrawImageClipped(0, 0, -1, -1, nullptr, 0, 0, 0.0f, 0, nullptr);
    EXPECT_EQ(queue.Sprites().QueuedCount(), 0u);
    // The texture is counted by references; this gives back the one that came with new.
    texture->Release();
}

TEST_F(WindowBase, DrawControlShowsOnlyMatchingClassesAndNeverBoxes) {
    kit::UiImages images;
    ASSERT_TRUE(images.Add(3, 8, 8));
    CUIBase w(1);
    CUIControlImage image;
    image.SetImageId(3);
    image.SetSize(8, 8);
    w.DrawControl(&image);
    EXPECT_EQ(queue.Sprites().QueuedCount(), 1u);
    CUIControlBox box;
    box.AddChild(new CUIControlImage(image));
    w.DrawControl(&box);
    // The count is still 1: a box is not drawn here, even though the image inside it could be.
    EXPECT_EQ(queue.Sprites().QueuedCount(), 1u);
    // An image control posing as a button is not drawn.
    class Impostor : public CUIControlBase {
    public:
        // The type says button, but the object is not a CUIControlButton. Going by the type alone
        // would mean a wrong cast, so the class is checked as well.
        Impostor() : CUIControlBase(kButton) {}
        void Show() override { ++shown; }
        int shown = 0;
    } impostor;
    // The check is made once a control: the next frames keep its answer either way.
    for (int frame = 0; frame < 2; ++frame) w.DrawControl(&impostor);
    EXPECT_EQ(impostor.shown, 0);
    // The image was accepted earlier, and the remembered answer must still let it through.
    w.DrawControl(&image);
    EXPECT_EQ(queue.Sprites().QueuedCount(), 2u);
    w.DrawControl(nullptr);
    EXPECT_TRUE(w.DrawImageById(3, 0, 0));
    // Neither id 0 nor the unregistered id 4 has a picture, so both calls return false.
    EXPECT_FALSE(w.DrawImageById(0, 0, 0));
    EXPECT_FALSE(w.DrawImageById(4, 0, 0));
    // The queue belongs to the fixture and outlives the local images, so its sprites are dropped
    // while the pictures still exist.
    queue.Clear();
}

}  // namespace
