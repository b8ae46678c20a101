// The mercenary answers on the model alone: results posted, records kept on the mercenary board and
// the windows told, through a recording screen port in place of the windows.
#include "Network/HonorResults.h"
#include "Network/HonorSoldierMessages.h"
#include "support/ChatKit.h"
#include "support/MercenaryBodies.h"
#include "support/ProtocolDispatch.h"
#include "support/ScreenPortRecorder.h"
#include "utility/ScreenIds.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using SoldierLine = kit::ScreenPortRecorder::Line;

// Each test builds an answer body, sends it through the disposer by opcode, then reads what the
// recorder port and the mercenary board hold. The board comes from a free accessor rather than a
// fixture member, so the tests check its fields only after dispatching an answer that fills them.
class HonorSoldierMessages : public ::testing::Test {
protected:
    // Without this registration the disposer would have no reader for the opcodes the tests send.
    void SetUp() override { RegisterHonorSoldierProtocols(core); }
    int Dispatch(uint32_t opcode, const std::vector<uint8_t>& body) { return kit::DispatchBody(core, opcode, body); }
    // Searches the whole history since the last clear, so neither order nor repeats show. A test
    // that expects silence after an earlier notice has to clear port.changes first.
    bool Told(int window, int change) const {
        for (const auto& told : port.changes)
            if (told == std::pair{window, change}) return true;
        return false;
    }

    CDisposer core{0, 20000};
    kit::ChatTexts texts{1651, 2006060, 2006073, 2006076, 8000004};
    kit::ScreenPortRecorder port;
};

TEST_F(HonorSoldierMessages, RefusedListsPostTheirResultAndEndTheWait) {
    Dispatch(kHonorSoldierRankingOpcode, kit::MercenaryRankingAnswer(3, 0, {}));
    Dispatch(kHonorSoldierListOpcode, kit::MercenaryListAnswer(99, 0, 0, 0, {}));
    // Code 7 is silent.
    Dispatch(kHonorSoldierListOpcode, kit::MercenaryListAnswer(7, 0, 0, 0, {}));
    // Comparing the whole list shows three things at once: result 3 gives T1651, 99 gives
    // T8000004, and 7 adds no third line.
    EXPECT_EQ(port.lines, (std::vector<SoldierLine>{{"T1651", 12}, {"T8000004", 12}}));
    EXPECT_TRUE(Told(screens::kHonorRankingWindow, honorsoldier::kRankingRefused));
    EXPECT_TRUE(Told(screens::kHonorSoldierListWindow, honorsoldier::kListRefused));
    EXPECT_FALSE(Told(screens::kHonorSoldierListWindow, honorsoldier::kListPage));
}

TEST_F(HonorSoldierMessages, ListsKeepTheirRowsForTheWindows) {
    // The arguments after the result are page 2, count 1 and total 5, matching the three board
    // fields checked below.
    Dispatch(kHonorSoldierListOpcode, kit::MercenaryListAnswer(0, 2, 1, 5, {{.id = 9, .name = "Wren"}}));
    EXPECT_TRUE(Told(screens::kHonorSoldierListWindow, honorsoldier::kListPage));
    const HonorSoldierBoard& board = GetHonorSoldierBoard();
    EXPECT_EQ(board.page, 2);
    EXPECT_EQ(board.count, 1);
    EXPECT_EQ(board.total, 5);
    // The row block keeps its length of 1480 although one row is filled, so count, not the size of
    // rows, tells how many are real.
    ASSERT_EQ(board.rows.size(), 1480u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(board.rows.data()) + 8, 4), "Wren");

    Dispatch(kHonorCommissionListOpcode, kit::ProgressListAnswer(0, 3, {{.number = 77}}));
    EXPECT_TRUE(Told(screens::kHonorWindow, honorsoldier::kProgressList));
    // The count is the 3 declared in the answer, although only one record was supplied. The
    // reference taken earlier sees it because both lists share one board.
    EXPECT_EQ(board.count, 3);
    EXPECT_EQ(board.rows.size(), 1560u);
    EXPECT_EQ(board.rows[0], 77);
}

TEST_F(HonorSoldierMessages, ARevengeOfferOpensItsWindowOnlyWhenItStandsClosed) {
    const std::vector<uint8_t> offer = kit::RevengeOffer({.number = 5, .requester = "Odo"}, 0, 0);
    Dispatch(kHonorRevengeRequestOpcode, offer);
    EXPECT_TRUE(port.changes.empty());  // never made

    // existing means the window has been made, open means it is showing. The offer is dropped
    // without the first and turns it into the second.
    port.existing = {screens::kHonorSoldierRevengeWindow};
    Dispatch(kHonorRevengeRequestOpcode, offer);
    EXPECT_TRUE(port.open.count(screens::kHonorSoldierRevengeWindow));
    // The window gets its data as the untouched answer body, so the kept bytes must equal the
    // offer exactly.
    const auto kept = screens::KeptAnswer(screens::kHonorSoldierRevengeWindow, honorsoldier::kRevengeOffer);
    EXPECT_EQ(std::vector<uint8_t>(kept.begin(), kept.end()), offer);

    // The first accepted offer left its own changes here; clearing them makes the emptiness check
    // speak for the second offer alone.
    port.changes.clear();
    Dispatch(kHonorRevengeRequestOpcode, offer);  // a second offer while it is open
    EXPECT_TRUE(port.changes.empty());
}

TEST_F(HonorSoldierMessages, DealNoticesPostCloseAndAskThePagesAgain) {
    port.existing = {screens::kNotificationSentenceWindow};
    // Decision 0 on the other side: a banner line, and the progress page asks again.
    Dispatch(kHonorDealOpcode, kit::DealNotice(0, {.state = 0}));
    EXPECT_EQ(port.lines, (std::vector<SoldierLine>{{"T2006076", 12}}));
    EXPECT_TRUE(Told(screens::kNotificationSentenceWindow, screens::kSentencePushed));
    const auto line = screens::KeptAnswer(screens::kNotificationSentenceWindow, screens::kSentencePushed);
    EXPECT_EQ(std::string(line.begin(), line.end()), "T2006076");
    // The honor window is told even though port.existing lists only the notification window.
    EXPECT_TRUE(Told(screens::kHonorWindow, honorsoldier::kCommissionListAsked));
    EXPECT_FALSE(Told(screens::kHonorWindow, honorsoldier::kSoldierListAsked));

    // Decision 1: a chat line alone, and the revenge window closes.
    port.changes.clear();
    // Marked open by hand, so that the emptied set afterwards proves the close.
    port.open = {screens::kHonorSoldierRevengeWindow};
    Dispatch(kHonorDealOpcode, kit::DealNotice(0, {.state = 1}));
    // The lines were not cleared, so the earlier T2006076 is still in front and only the last one
    // is compared.
    EXPECT_EQ(port.lines.back(), (SoldierLine{"T2006073", 12}));
    EXPECT_FALSE(Told(screens::kNotificationSentenceWindow, screens::kSentencePushed));
    EXPECT_TRUE(port.open.empty());
}

TEST_F(HonorSoldierMessages, StateAnswersGoToTheirPageThroughTheHonorWindow) {
    // Nine bytes: one leading byte, then 41 at offset 1 and 2 at offset 5. The same body serves
    // both opcodes, so only the opcode decides which page change is told.
    const std::vector<uint8_t> state = kit::AsVector(kit::LeBytes(9).At(1).I32(41).I32(2).Str());
    Dispatch(kHonorSoldierStateOpcode, state);
    EXPECT_TRUE(Told(screens::kHonorWindow, honorsoldier::kSoldierGiveUp));
    Dispatch(kHonorCommissionStateOpcode, state);
    EXPECT_TRUE(Told(screens::kHonorWindow, honorsoldier::kCommissionGiveUp));
    EXPECT_EQ(GetHonorSoldierBoard().first, 41);
    EXPECT_EQ(GetHonorSoldierBoard().second, 2);
}

}  // namespace
