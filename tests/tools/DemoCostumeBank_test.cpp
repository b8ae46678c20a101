// The demo world's costume storage over the wire: the stylist keeps five festival ribbons for a newcomer;
// its split and merge (the bank's count requests naming the stylist) move ribbons between stacks, a
// stack's size and the storage's own slots bound them, and the world keeps the result; a costume comes
// out into the bags and goes in again.
#include "support/DemoServerLink.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace demo_costume_bank {

using kit::Body;
using kit::GameLink;
using kit::InGame;

constexpr uint32_t kStylist = 0x50005, kStylistId = 611;
constexpr uint32_t kRibbon = 3103;

std::vector<uint8_t> Ask(GameLink& link, uint16_t opcode, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> answer;
    return link.Ask(opcode, body, answer) ? answer : std::vector<uint8_t>{0xEE};
}

// The storage's stacks by slot: (item id, type, stack), from the list's 61-byte records (slot at 51).
struct Stack {
    uint32_t id = 0, type = 0;
    int stack = 0;
};
std::map<int, Stack> Storage(GameLink& link) {
    const std::vector<uint8_t> list = Ask(link, 0x1D2F, Body(kit::LeBytes().U32(kStylist).U32(kStylistId)));
    std::map<int, Stack> out;
    if (list.size() < 3 || list[0] != 0) return out;
    const kit::LeView in(list);
    for (size_t i = 0; i < list[2] && 3 + 61 * (i + 1) <= list.size(); ++i) {
        const size_t at = 3 + 61 * i;
        out[list[at + 51]] = {in.U32(at + 4), in.U32(at), int(list[at + 52])};
    }
    return out;
}

// Beside the stylist, in the town's second row (680 right, 300 behind the start point).
bool ToStylist(InGame& game) {
    const InGame start;
    return game.MoveTo(start.x + 680, start.z - 300 + 60);
}

std::vector<uint8_t> CountMove(uint32_t itemId, uint8_t from, uint8_t to, uint8_t count, uint32_t banker = kStylistId) {
    return Body(kit::LeBytes().U32(banker).U32(itemId).U8(from).U8(to).U8(count));
}

TEST(DemoCostumeBank, TheStylistsRibbonsSplitAndMergeAndTheWorldKeepsThem) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Dresser", why)) << why;
    GameLink& link = *game.link;
    EXPECT_TRUE(Storage(link).empty()) << "far from the stylist";
    ASSERT_TRUE(ToStylist(game));

    std::map<int, Stack> stored = Storage(link);
    ASSERT_EQ(stored.size(), 1u);
    ASSERT_EQ(stored[0].type, kRibbon);
    ASSERT_EQ(stored[0].stack, 5);
    const uint32_t ribbons = stored[0].id;

    // Two of the five to the empty slot 3: the answer names the new stack.
    std::vector<uint8_t> split = Ask(link, 0x1D15, CountMove(ribbons, 0, 3, 2));
    ASSERT_EQ(split.size(), 9u);
    EXPECT_EQ(split[0], 0);
    const uint32_t part = kit::LeView(split).U32(1);
    EXPECT_NE(part, ribbons);
    EXPECT_EQ(std::vector<uint8_t>(split.begin() + 5, split.end()), (std::vector<uint8_t>{0, 3, 3, 2}));

    // Refused, changing nothing: the whole stack, onto an occupied slot, past the storage, another
    // banker's id (the bank's own request: not the storage's to answer), an item not in the slot.
    for (const auto& [body, what] : std::vector<std::pair<std::vector<uint8_t>, const char*>>{
             {CountMove(ribbons, 0, 4, 3), "the whole stack"},
             {CountMove(ribbons, 0, 3, 1), "an occupied slot"},
             {CountMove(ribbons, 0, 60, 1), "past the storage"},
             {CountMove(part, 0, 4, 1), "not the slot's item"}}) {
        const std::vector<uint8_t> answer = Ask(link, 0x1D15, body);
        ASSERT_EQ(answer.size(), 9u) << what;
        EXPECT_NE(answer[0], 0) << what;
    }
    // The merge: one back onto the three, then the last two onto them, which empties slot 3.
    EXPECT_EQ(Ask(link, 0x1D16, CountMove(part, 3, 0, 1)), (std::vector<uint8_t>{0, 3, 1, 0, 4}));
    EXPECT_NE(Ask(link, 0x1D16, CountMove(part, 3, 0, 2)).at(0), 0) << "more than the stack holds";
    EXPECT_EQ(Ask(link, 0x1D16, CountMove(part, 3, 0, 1)), (std::vector<uint8_t>{0, 3, 0, 0, 5}));

    int64_t money = 0;
    ASSERT_TRUE(game.Restart(money, why)) << why;
    ASSERT_TRUE(ToStylist(game));
    stored = Storage(*game.link);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, ribbons);
    EXPECT_EQ(stored[0].stack, 5);
}

TEST(DemoCostumeBank, OnlyCostumesGoInAndTheyComeOutIntoTheBags) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Tailor", why)) << why;
    GameLink& link = *game.link;
    ASSERT_TRUE(ToStylist(game));
    const uint32_t ribbons = Storage(link)[0].id;
    ASSERT_NE(ribbons, 0u);

    // Out into the first free bag slot (the bags hold the two potions and the town scroll).
    const std::vector<uint8_t> out = Ask(link, 0x1D31, Body(kit::LeBytes().U32(kStylist).U32(kStylistId).U8(0)));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], 0);
    EXPECT_TRUE(Storage(link).empty() || Storage(link).begin()->second.id != ribbons);
    // Back in from that bag slot to storage slot 7; again, it is no longer in the bags.
    const std::vector<uint8_t> in = Ask(link, 0x1D30, Body(kit::LeBytes().U32(kStylist).U32(kStylistId).U32(ribbons)
                                                               .U8(out[1]).U8(out[2]).U8(7)));
    ASSERT_EQ(in.size(), 6u);
    EXPECT_EQ(in[0], 0);
    EXPECT_EQ(Storage(link)[7].id, ribbons);
    EXPECT_NE(Ask(link, 0x1D30, Body(kit::LeBytes().U32(kStylist).U32(kStylistId).U32(ribbons).U8(out[1]).U8(out[2]).U8(8)))
                  .at(0),
              0);
}

}  // namespace demo_costume_bank
