#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Network/Disposer.h"
#include "Network/NoticeMessages.h"
#include "support/BugReportRecorder.h"
#include "support/ProtocolDispatch.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "tables/TableSchemas.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using NoticeBytes = std::vector<uint8_t>;

int CallNotice(UnflatFunc handler, const NoticeBytes& body) { return kit::CallUnflat(handler, body); }

NoticeBytes PlayPeriod(const std::string& kind, int32_t value, uint8_t quiet) {
    NoticeBytes b(21, 0);
    for (size_t i = 0; i < kind.size() && i < 16; ++i) b[i] = uint8_t(kind[i]);
    for (int i = 0; i < 4; ++i) b[16 + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
    b[20] = quiet;
    return b;
}

class Notices : public ::testing::Test {
protected:
    void SetUp() override {
        kit::RecordFileBuilder text(TextTableLayout());
        for (int id = 500001; id <= 500020; ++id) text.Add().Set("ID", id).Set("Text", "N" + std::to_string(id));
        text.WriteTo(root, "data/Text.bin");
        texts = std::make_unique<CTextMgr>((root.Path() + "\\data").c_str());
        g_PlayPeriodQuiet = false;
    }
    std::vector<std::string> ChatLines() {
        std::vector<std::string> lines;
        for (const auto& m : chat.History()) lines.push_back(m.text);
        return lines;
    }

    kit::TempDataRoot root;
    kit::BugReportRecorder reports;
    std::unique_ptr<CTextMgr> texts;
    CUIMsgBoxMgr boxes;
    CChatWindows chat;
};

TEST_F(Notices, CodedNoticeOpensOneBoxWithItsTextAndCode) {
    EXPECT_EQ(CallNotice(Unflat_NoticeBox, {0}), 0);
    EXPECT_TRUE(boxes.GetBoxes().empty());
    EXPECT_EQ(CallNotice(Unflat_NoticeBox, {9}), 0);
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(boxes.GetBoxes()[0]->GetIdentity(), NuvorID2(0x10000, 9u | 7000u));
    EXPECT_EQ(boxes.GetBoxes()[0]->GetKind(), 33);
    ASSERT_FALSE(boxes.GetBoxes()[0]->GetLines().empty());
    EXPECT_EQ(boxes.GetBoxes()[0]->GetLines()[0].text, "N500007 (9)");
    // A second notice waits behind the first and stands once it goes.
    CallNotice(Unflat_NoticeBox, {3});
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    boxes.CloseBox(boxes.GetBoxes()[0].get());
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(boxes.GetBoxes().back()->GetLines()[0].text, "N500003 (3)");
    EXPECT_EQ(CallNotice(Unflat_NoticeBox, {}), 0);  // an empty body is reported and dropped
    EXPECT_EQ(reports.Reports().size(), 1u);
}

// A server's burst of 3,000 coded notices (every code 1-255, again and again) in one dispatch: one
// blocking box stands, a notice already shown or waiting is merged into it, and a few others wait,
// each standing once the one before it goes. One box was opened per notice, 170 KB each.
TEST_F(Notices, ABurstOfNoticeBoxesStandsOneAtATimeAndAFewWait) {
    for (int i = 0; i < 3000; ++i) CallNotice(Unflat_NoticeBox, {uint8_t(1 + i % 255)});
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(boxes.GetBoxes()[0]->GetLines()[0].text, "N500001 (1)");
    EXPECT_TRUE(boxes.IsBlocking());
    EXPECT_EQ(boxes.GetWaitingNoticeCount(), CUIMsgBoxMgr::kNoticesWaiting);
    // Codes 1-9 are the standing and waiting ones: their later notices (codes 1-195 came 12 times,
    // the others 11) are merged, every other notice dropped.
    EXPECT_EQ(boxes.GetMergedNoticeCount(), 9u * 11u);
    EXPECT_EQ(boxes.GetDroppedNoticeCount(), 3000u - 9u * 12u);
    // The standing one goes: the next one in the order they came stands.
    boxes.CloseBox(boxes.GetBoxes()[0].get());
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(boxes.GetBoxes()[0]->GetLines()[0].text, "N500002 (2)");
    EXPECT_EQ(boxes.GetBoxes()[0]->GetKind(), 33);
    EXPECT_EQ(boxes.GetWaitingNoticeCount(), CUIMsgBoxMgr::kNoticesWaiting - 1);
    // A notice of a code that was dropped before may wait again now that there is room.
    CallNotice(Unflat_NoticeBox, {200});
    EXPECT_EQ(boxes.GetWaitingNoticeCount(), CUIMsgBoxMgr::kNoticesWaiting);
    boxes.CloseAllBoxes();
    EXPECT_EQ(boxes.GetWaitingNoticeCount(), 0u);
}

// The protocol-error notice (0x0501) over and over: one of the link's boxes stands (the fuzzer's
// world ran out of memory on a box for each).
TEST_F(Notices, ARepeatedProtocolErrorStandsOneBox) {
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    for (int i = 0; i < 1000; ++i)
        CallNotice(Unflat_NoticeProtocolError, {uint8_t(i), 0, 0, 0, 0x01, 0x05, 0, 0});
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(boxes.GetBoxes()[0]->GetKind(), CUICriticalMsgBox::kKind);
    EXPECT_TRUE(core.protocolErrorShown);
}

TEST_F(Notices, PlayPeriodLinesAndTheQuietFlag) {
    CallNotice(Unflat_NoticePlayPeriod, PlayPeriod("N500016", 0, 0));
    CallNotice(Unflat_NoticePlayPeriod, PlayPeriod("N500016", 8, 0));    // above a week: no line
    CallNotice(Unflat_NoticePlayPeriod, PlayPeriod("N500017", 125, 0));  // minutes as whole hours
    CallNotice(Unflat_NoticePlayPeriod, PlayPeriod("other", -5, 0));     // neither kind nor a positive value
    EXPECT_EQ(ChatLines(), std::vector<std::string>({"N500018", "N500014 2N500015"}));
    EXPECT_FALSE(g_PlayPeriodQuiet);
    CallNotice(Unflat_NoticePlayPeriod, PlayPeriod("N500017", 600, 1));
    EXPECT_TRUE(g_PlayPeriodQuiet);
    EXPECT_EQ(ChatLines().size(), 2u);
    CallNotice(Unflat_NoticePlayPeriod, PlayPeriod("N500016", 3, 0));
    ASSERT_EQ(ChatLines().size(), 3u);
    EXPECT_EQ(ChatLines()[2].rfind("N500008 3N500019 ", 0), 0u);
}

}  // namespace
