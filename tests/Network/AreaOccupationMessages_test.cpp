// The area-occupation war's answers on the model alone: each keeps its record on the war board and
// tells the window it is for, through a recording screen port in place of the windows.
#include "Network/AreaOccupationMessages.h"

#include "EntityObject/PlayerEntity.h"
#include "Network/Disposer.h"
#include "Network/NpcServiceProtocols.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "support/EntityKit.h"
#include "support/ItemKit.h"
#include "support/TestKit.h"
#include "support/ChatKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/ScreenPortRecorder.h"
#include "utility/ScreenIds.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Copies the written bytes into the vector form that CallUnflat and DispatchBody take.
std::vector<uint8_t> WarBody(const kit::LeBytes& bytes) {
    const std::string s = bytes.Str();
    return {s.begin(), s.end()};
}

// Feeds little-endian message bodies to the war handlers and checks two results: the record kept
// on the global war board and the notice sent to a window. Most tests call a handler directly
// through Call, while the reward test goes through a dispatcher to cover the registration too. The
// recording port belongs to the fixture and starts empty for each test, but the board is reached
// through a global getter, so tests compare values they have just sent.
class AreaOccupationMessages : public ::testing::Test {
protected:
    int Call(UnflatFunc unflat, const kit::LeBytes& body) { return kit::CallUnflat(unflat, WarBody(body)); }
    // Searches the whole record, so the order of notices and extra ones do not matter. Clear
    // port.changes first when an earlier notice could match.
    bool Told(int window, int change) const {
        for (const auto& told : port.changes)
            if (told == std::pair{window, change}) return true;
        return false;
    }

    // The ids given here are the texts that exist for the test; a posted text shows as T and its
    // id, such as T70327.
    kit::ChatTexts texts{70327, 70255, 70310};
    kit::ScreenPortRecorder port;
};

TEST_F(AreaOccupationMessages, AnswersTellTheirWindowsWhatTheBoardNowHolds) {
    constexpr int npc = screens::kAreaWarNpcWindow;
    // At sets the offset where writing goes on, and the calls after it follow without gaps. For
    // the removed item, At(8) puts inventory 1 in byte 8 and slot 7 in byte 9. For the observer
    // areas, a one-byte area and an eight-byte value repeat from byte 1, so the second area is at
    // byte 10.
    const struct {
        UnflatFunc unflat;
        kit::LeBytes body;
        int window, change;
    } cases[] = {
        {Unflat_AreaWarState, kit::LeBytes(kAreaWarStateSize).At(0).U8(2).U8(4), npc, areawar::kWarState},
        {Unflat_AreaWarOrder, kit::LeBytes(kAreaWarOrderHeaderSize).At(0).U8(0).U8(2).I32(0), npc, areawar::kOrderList},
        {Unflat_AreaWarItemRemoved, kit::LeBytes(kAreaWarItemRemovedSize).At(8).U8(1).U8(7), npc,
         areawar::kApplicationSlotCleared},
        {Unflat_AreaWarAllianceResult,
         kit::LeBytes(kAreaWarAllianceResultSize).At(0).U8(0).U8(1).I32(31).I32(32).Text("Wayfarers", 18), npc,
         areawar::kAllianceAnswer},
        {Unflat_AreaWarAllianceRequest, kit::LeBytes(kAreaWarAllianceRequestSize).At(0).U32(44).Text("Odo", 18),
         screens::kAreaWarAllianceAskWindow, areawar::kAllianceAsked},
        {Unflat_AreaWarEnter, kit::LeBytes(kAreaWarEnterSize).At(0).U8(0).U16(uint16_t(-3)), screens::kAreaWarScoreWindow,
         areawar::kKillCount},
        {Unflat_AreaWarCurrentPoints, kit::LeBytes(kAreaWarCurrentPointsSize).At(2).U32(5).U32(6).I32(-7).Text("Ann", 21),
         screens::kAreaWarCurrentPointsWindow, areawar::kCurrentPoints},
        {Unflat_AreaWarObserverAreas, kit::LeBytes(kAreaWarObserverAreasSize).At(1).U8(3).U64(900).U8(1).U64(100),
         screens::kObserverGuildWarWindow, areawar::kAreaValues},
        {Unflat_AreaWarKill, kit::LeBytes(1), screens::kAreaWarScoreWindow, areawar::kKillCounted},
    };
    for (const auto& c : cases) {
        // Several cases tell the same NPC window, so notices from an earlier case must not be left
        // to match.
        port.changes.clear();
        EXPECT_EQ(Call(c.unflat, c.body), 0);
        EXPECT_TRUE(Told(c.window, c.change)) << c.window << " " << c.change;
    }
    // The board is read after the loop because the cases write to separate records, and a later
    // answer does not overwrite an earlier one.
    const AreaWarBoard& board = GetAreaWarBoard();
    EXPECT_EQ(board.warState.state, 2);
    EXPECT_EQ(board.warState.stage, 4);
    EXPECT_EQ(board.clearedSlot.inventory, 1);
    EXPECT_EQ(board.clearedSlot.slot, 7);
    EXPECT_TRUE(board.allianceAnswer.accepted);
    EXPECT_EQ(board.allianceAnswer.otherGuild, 32);
    EXPECT_EQ(board.allianceAnswer.otherName, "Wayfarers");
    EXPECT_EQ(board.allianceAsk.guild, 44u);
    EXPECT_EQ(board.allianceAsk.guildName, "Odo");
    // The kill count is read as the value kept for the window and change, not from a board record.
    // It went out as uint16_t(-3), which is 65533, and must come back sign-extended to -3.
    EXPECT_EQ(screens::KeptValue(screens::kAreaWarScoreWindow, areawar::kKillCount), -3);
    EXPECT_EQ(board.currentPoints.third, -7);
    EXPECT_EQ(board.currentPoints.text, "Ann");
    EXPECT_EQ(board.areaValues[0].area, 3);
    EXPECT_EQ(board.areaValues[0].value, 900u);
    EXPECT_EQ(board.areaValues[1].value, 100u);
    EXPECT_TRUE(port.open.count(screens::kAreaWarAllianceAskWindow));  // the question opens
}

TEST_F(AreaOccupationMessages, NpcListsAreCutToTheirBodyAndKeptWhole) {
    kit::LeBytes list(kAreaWarNpcListHeaderSize + 2 * kAreaWarNpcEntrySize);
    list.At(0).U8(0).U8(5).I32(40).U64(1234);  // 40 NPCs declared, two sent
    // An entry is packed as 4 + 4 + 8 + 1 + 1 = 18 bytes. The second one is written straight after
    // the first without another At, so a different entry size in the handler would garble
    // entries[1] and show in its npc and rateB.
    list.At(kAreaWarNpcListHeaderSize).U32(0x50101).U32(7).U64(500).U8(10).U8(15);
    list.U32(0x50102).U32(8).U64(20000).U8(4).U8(9);
    ASSERT_EQ(Call(Unflat_AreaWarNpcList, list), 0);
    EXPECT_TRUE(Told(screens::kAreaWarNpcWindow, areawar::kNpcList));
    const AreaOccupyNpcList& kept = GetAreaWarBoard().npcList;
    EXPECT_EQ(kept.kind, 5);
    EXPECT_EQ(kept.totalMoney, 1234);
    ASSERT_EQ(kept.entries.size(), 2u);
    EXPECT_EQ(kept.entries[1].npc, NuvorID2(0x50102, 8));
    EXPECT_EQ(kept.entries[1].rateB, 9);
    // A body shorter than its header fails and tells nobody.
    port.changes.clear();
    // One byte less than the header is a failure with result 1, whereas the short entry list above
    // is cut to what arrived and still succeeds with 0.
    EXPECT_EQ(Call(Unflat_AreaWarNpcList, kit::LeBytes(kAreaWarNpcListHeaderSize - 1)), 1);
    EXPECT_TRUE(port.changes.empty());
}

// The rate answers and the banners are for windows that stand: without them nothing is told or posted.
TEST_F(AreaOccupationMessages, RatesAndBannersNeedTheirWindows) {
    const kit::LeBytes rates = kit::LeBytes(kAreaWarNpcRatesSize).At(2).U32(0x50101).U32(7).U8(12);
    const kit::LeBytes applied = kit::LeBytes(1).At(0).U8(0);
    const kit::LeBytes refused = kit::LeBytes(1).At(0).U8(11);
    // port.existing is empty in this first pass, so the handlers run but find no window. Even the
    // chat text of the applied answer must stay away.
    Call(Unflat_AreaWarNpcRates, rates);
    Call(Unflat_AreaWarApplyAllRates, applied);
    Call(Unflat_AreaWarBannerC, kit::LeBytes(1));
    EXPECT_TRUE(port.changes.empty());
    EXPECT_TRUE(port.lines.empty());
    EXPECT_TRUE(port.open.empty());

    // From here the same bodies are sent with both windows standing, so the difference in outcome
    // comes from the windows alone.
    port.existing = {screens::kAreaWarNpcWindow, screens::kAreaWarBannerWindow};
    Call(Unflat_AreaWarNpcRates, rates);
    EXPECT_TRUE(Told(screens::kAreaWarNpcWindow, areawar::kNpcRates));
    EXPECT_EQ(GetAreaWarBoard().rates.sellRate, 12);
    Call(Unflat_AreaWarApplyAllRates, applied);
    EXPECT_TRUE(Told(screens::kAreaWarNpcWindow, areawar::kRatesApplied));
    // Code 0 posted 70327 and code 11 posts 70255, the text that ResultText(11) gives. The lines
    // are compared as a whole list, so a stray or repeated post would fail too.
    Call(Unflat_AreaWarApplyAllRates, refused);
    const std::vector<kit::ScreenPortRecorder::Line> lines{{"T70327", 6}, {"T70255", 6}};
    EXPECT_EQ(port.lines, lines);
    Call(Unflat_AreaWarBannerC, kit::LeBytes(1));
    EXPECT_TRUE(port.open.count(screens::kAreaWarBannerWindow));
    EXPECT_TRUE(Told(screens::kAreaWarBannerWindow, areawar::kBannerNotice3));
}

TEST_F(AreaOccupationMessages, ResultCodesPostTheirTextOrAnEmptyLine) {
    EXPECT_EQ(areawar::ResultText(11), 70255);
    EXPECT_EQ(areawar::ResultText(190), 70398);
    // 0 means that the code has no text. ShowResult(6) still posts a line, with empty text, so
    // callers get one line for a code without a text as well.
    EXPECT_EQ(areawar::ResultText(6), 0);
    areawar::ShowResult(11);
    areawar::ShowResult(6);
    const std::vector<kit::ScreenPortRecorder::Line> lines{{"T70255", 6}, {"", 6}};
    EXPECT_EQ(port.lines, lines);
}

// The war NPC's reward answer (673 bytes) as the NPC menu's request is registered: the first record is
// the reward, put into the bag slot it names; a refusal posts the result's text and places nothing.
TEST_F(AreaOccupationMessages, TheWarNpcsRewardLandsInItsBagSlotOrTellsWhyNot) {
    constexpr uint32_t kRewardType = 0x4F0007;
    kit::TempDataRoot root;
    // The reward's type has to be in the item tables before the answer arrives, since the item is
    // built from it.
    const auto items = kit::StartMountItems(root, {{int(kRewardType)}});
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    RegisterNpcServiceProtocols(core);
    kit::EntityWorld world;
    auto player = std::make_unique<CPlayer>();
    g_pPlayerEntity = player.get();
    // Declared after player and therefore destroyed before it, so the global pointer is cleared
    // while the player still exists, also when an ASSERT leaves the test early.
    struct PlayerGone {
        ~PlayerGone() { g_pPlayerEntity = nullptr; }
    } gone;
    NuvorItemSlotManager* slots = player->GetItemSlotManager();
    ASSERT_NE(slots, nullptr);

    kit::QrItemBytes reward;
    reward.type = kRewardType;
    reward.id = 91;
    reward.inventory = 1;
    reward.slot = 4;
    // A second record with its own id and slot shows that records after the first are not placed.
    kit::QrItemBytes other = reward;
    other.id = 92;
    other.slot = 5;
    // The refused body carries a complete reward record too. The empty slot afterwards is thus due
    // to the result code 11 and not to a lack of data.
    kit::LeBytes refused(673);
    refused.At(0).U8(11).Bytes(reward.Bytes());
    kit::DispatchBody(core, kAreaWarNpcOpcode, WarBody(refused));
    EXPECT_EQ(slots->GetItem(1, 4), nullptr);
    EXPECT_EQ(port.lines, (std::vector<kit::ScreenPortRecorder::Line>{{"T70255", 6}}));

    kit::LeBytes granted(673);
    granted.At(0).U8(0).Bytes(reward.Bytes()).Bytes(other.Bytes());
    kit::DispatchBody(core, kAreaWarNpcOpcode, WarBody(granted));
    NuvorItem* item = slots->GetItem(1, 4);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetId().id, 91u);
    EXPECT_EQ(slots->GetItem(1, 5), nullptr);
    // The single line is the one from the refusal; granting the reward adds no text.
    EXPECT_EQ(port.lines.size(), 1u);
}

}  // namespace
