/*
 * Drives invitation, summon and trade requests from arrival to the reply on the wire. A notice
 * body is dispatched by opcode, or a record is handed straight to the box manager; the test then
 * answers the resulting box through OnResult and compares the frame that reaches a server double
 * byte for byte. Replies carry the id of the player behind g_pPlayerEntity, so that global has to
 * be set when a box is answered, not just when it opens.
 */
#include "Network/InvitationProtocols.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/PlayerFindMgr.h"
#include "Interface3/MainInterface/UIClientTrade.h"
#include "Network/ProtocolData.h"
#include "support/ClientLink.h"
#include "support/GameServerDouble.h"
#include "support/ProtocolDispatch.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "tables/TableSchemas.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

namespace {

// Writes each word lowest byte first: 500 is 0x1F4 and becomes F4 01 00 00.
std::vector<uint8_t> Le(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> out;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(w >> (8 * i)));
    return out;
}

// The first list is taken by value and extended, so the caller's own copy stays unchanged.
std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Fixed field of 21 bytes padded with zeros. The copy has no bound of its own, so a name must fit,
// with 20 characters the most that leaves a closing zero.
std::vector<uint8_t> Name21(const std::string& name) {
    std::vector<uint8_t> out(21, 0);
    std::copy(name.begin(), name.end(), out.begin());
    return out;
}

// Members are destroyed in reverse order, so the boxes go before the UI manager, and the text
// manager before the folder it was built from.
class Invitations : public ::testing::Test {
protected:
    void SetUp() override {
        kit::RecordFileBuilder text(TextTableLayout());
        for (int id : {7001, 7816, 7817, 61043}) text.Add().Set("ID", id).Set("Text", "T" + std::to_string(id));
        // The table has to be on disk before the text manager is built on that folder.
        text.WriteTo(root, "data/Text.bin");
        texts = std::make_unique<CTextMgr>((root.Path() + "\\data").c_str());
        RegisterInvitationProtocols(core);
        // This is the 500 that closes the expected reply bodies below.
        player.SetCharacterId(500);
        g_pPlayerEntity = &player;
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    // The player is a fixture member, so the global must not outlive it into the next test.
    void TearDown() override { g_pPlayerEntity = nullptr; }
    void Notice(uint32_t opcode, const std::vector<uint8_t>& body) {
        kit::DispatchBody(core, opcode, body);
    }
    // Gives the newest box, or null when there is none. The manager keeps ownership.
    CUIMsgBox* Last() const { return boxes.GetBoxes().empty() ? nullptr : boxes.GetBoxes().back().get(); }
    // A missing frame fails the check but does not stop the test, so a blank frame is returned
    // instead of indexing an empty list.
    kit::GameServerDouble::Frame Sent() {
        auto frames = kit::TakeSentFrames(core, server, 1);
        EXPECT_EQ(frames.size(), 1u);
        return frames.empty() ? kit::GameServerDouble::Frame{} : frames[0];
    }

    kit::TempDataRoot root;
    std::unique_ptr<CTextMgr> texts;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    CUIMgr ui{false};
    CUIMsgBoxMgr boxes;
    CPlayer player;
};

// An invitation by name opens its box; both answers go back with the inviter's and the own id.
TEST_F(Invitations, APartyInvitationByNameIsAnsweredWithBothIds) {
    Notice(kPartyInviteNameOpcode, Join(Le({77, 0}), Name21("Ann")));
    CUIMsgBox* box = Last();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetKind(), 3);
    EXPECT_EQ(box->GetLines()[0].text, "AnnT7001");
    box->OnResult(1);
    auto frame = Sent();
    EXPECT_EQ(frame.opcode, kPartyInviteNameReplyOpcode);
    // Nine bytes: the answer 1, then 77 and 500 as four bytes each.
    EXPECT_EQ(frame.body, Join({1}, Le({77, 500})));
    box->OnResult(5);  // neither OK nor Cancel: nothing
    // A short notice opens nothing.
    const size_t open = boxes.GetBoxes().size();
    // Four bytes, where the full notice has 29 (two words and a 21-byte name). The box count is
    // compared because an earlier box may still be the last one.
    Notice(kPartyInviteNameOpcode, Le({77}));
    EXPECT_EQ(boxes.GetBoxes().size(), open);
    // Without a local player the answer is not sent: the next frame is a later answer's.
    Notice(kPartyInviteNameOpcode, Join(Le({78, 0}), Name21("Bo")));
    g_pPlayerEntity = nullptr;
    Last()->OnResult(1);
    g_pPlayerEntity = &player;
    Last()->OnResult(0);
    frame = Sent();
    // The leading 0 marks the second answer; had the first one been sent, a frame starting with 1
    // would have come up here.
    EXPECT_EQ(frame.body, Join({0}, Le({78, 500})));
}

TEST_F(Invitations, MatchingInvitationsSendTheirKindAndSummonsTheirValues) {
    MsgBoxInvitation record;
    record.value1 = 3;
    record.value2 = 88;
    record.name = "Ann";
    record.text = "Town";
    record.extraFlag = true;
    CUIMsgBox* box = boxes.ShowPartyInviteEx(record);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetKind(), 52);
    EXPECT_TRUE(box->GetLines()[0].segment);
    EXPECT_EQ(box->GetLines()[0].colour, 17);
    box->OnResult(0);
    auto frame = Sent();
    EXPECT_EQ(frame.opcode, kPartyMatchingReplyOpcode);
    // Two leading bytes, then value2 (88) and the own id. The 3 in value1 does not appear.
    EXPECT_EQ(frame.body, Join({1, 0}, Le({88, 500})));
    record.text = nullptr;
    // A record without a text yields no box, and the caller gets null.
    EXPECT_EQ(boxes.ShowPartyInviteEx(record), nullptr);

    record.text = "Cave";
    record.summon[0] = 1, record.summon[1] = 2, record.summon[2] = 3, record.summon[3] = 4;
    CUIMsgBox* summon = boxes.ShowPartySummon(record);
    ASSERT_NE(summon, nullptr);
    EXPECT_EQ(summon->GetKind(), 9);
    // The summon box reports 0 here although the record still holds 3 in value1.
    EXPECT_EQ(summon->GetOwnerValue1(), 0);
    summon->OnResult(1);  // no summon scroll carried: the item fields stay 0
    frame = Sent();
    EXPECT_EQ(frame.opcode, kPartyTeleportToLeaderOpcode);
    // One answer byte, six words and two closing bytes: 1 + 24 + 2 = 27. The four summon values
    // travel in the order they were set.
    EXPECT_EQ(frame.body, Join(Join({1}, Le({1, 2, 3, 4, 0, 0})), {0, 0}));
    EXPECT_EQ(frame.body.size(), 27u);
}

// A trade request from someone out of sight is cancelled at once.
TEST_F(Invitations, ATradeRequestFromAnUnseenPlayerIsCancelled) {
    CUIClientTrade trade(&ui);
    ui.AddWindow(&trade);
    Notice(kTradeRequestOpcode, Le({9, 500}));
    EXPECT_TRUE(boxes.GetBoxes().empty());
    auto frame = Sent();
    EXPECT_EQ(frame.opcode, kTradeCancelOpcode);
    EXPECT_TRUE(frame.body.empty());
    // The request was cancelled, so both keys are filled in by hand before the accepting half of
    // the test.
    trade.requesterKey = NuvorID2(0, 9);
    trade.myKey = NuvorID2(0, 500);
    CUIClientTradeMsgBox answer(&boxes, 0, 9);
    answer.OnResult(1);
    frame = Sent();
    EXPECT_EQ(frame.opcode, kTradeAnswerOpcode);
    EXPECT_EQ(frame.body, Join({1}, Le({9, 500})));
    // The window is a local of this test while the UI manager belongs to the fixture, so it must
    // be taken out before it goes out of scope.
    ui.RemoveWindow(&trade);
}

}  // namespace
