// The honor reward answers on the model alone: the records and money kept on the reward board and the
// window each is for told, through a recording screen port in place of the windows.
#include "Network/HonorRewardMessages.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/ScreenPortRecorder.h"
#include "utility/ScreenIds.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<uint8_t> RewardBytes(const kit::LeBytes& bytes) {
    const std::string s = bytes.Str();
    return {s.begin(), s.end()};
}

class HonorRewardMessages : public ::testing::Test {
protected:
    bool Told(int window, int change) const {
        for (const auto& told : port.changes)
            if (told == std::pair{window, change}) return true;
        return false;
    }

    kit::ScreenPortRecorder port;
};

// Another player's reward list goes to the winners' window, cut to the records the body holds.
TEST_F(HonorRewardMessages, RewardListsKeepTheirRecordsForTheWindowOfTheirOwner) {
    kit::LeBytes list(2112);
    list.At(0).U8(0).I32(40).U32(77).U32(5).U32(1);  // 40 records declared, 30 at most
    list.At(17).U32(0x290105).U32(9);
    kit::CallUnflat(Unflat_HonorRewardList, RewardBytes(list));
    EXPECT_TRUE(Told(screens::kHonorWinRewardWindow, honorreward::kOthersRewardList));
    EXPECT_FALSE(Told(screens::kHonorRewardWindow, honorreward::kOwnRewardList));
    const HonorRewardBoard& board = GetHonorRewardBoard();
    ASSERT_EQ(board.records.size(), 30u);
    EXPECT_EQ(board.records[0].type, 0x290105u);
    EXPECT_EQ(board.records[0].id, 9u);
    EXPECT_EQ(board.low, 5u);
    EXPECT_EQ(board.high, 1u);
}

TEST_F(HonorRewardMessages, DecideListsAndMoneyAnswersGoToTheRewardWindow) {
    kit::LeBytes decide(3673);
    decide.At(0).U8(0).I32(1).U32(3).U32(4);
    kit::CallUnflat(Unflat_HonorRewardDecideList, RewardBytes(decide));
    EXPECT_TRUE(port.changes.empty());  // no reward window: the list is not read

    port.existing = {screens::kHonorRewardWindow};
    kit::CallUnflat(Unflat_HonorRewardDecideList, RewardBytes(decide));
    EXPECT_TRUE(Told(screens::kHonorRewardWindow, honorreward::kDecideList));
    EXPECT_EQ(GetHonorRewardBoard().records.size(), 1u);

    kit::CallUnflat(Unflat_HonorRewardConfirm, RewardBytes(kit::LeBytes(9).At(0).U8(4)));
    EXPECT_TRUE(Told(screens::kHonorRewardWindow, honorreward::kMoneyTakeRefused));
    kit::CallUnflat(Unflat_HonorRewardConfirm, RewardBytes(kit::LeBytes(9).At(1).U32(60).U32(2)));
    EXPECT_TRUE(Told(screens::kHonorRewardWindow, honorreward::kMoneyTaken));
    EXPECT_EQ(GetHonorRewardBoard().low, 60u);
    EXPECT_EQ(GetHonorRewardBoard().high, 2u);
}

}  // namespace
