// The demo's armour composer, accessory change and recycling combination over the wire. At the
// armour composer each row of a multi composition makes a part of the wanderer's set from the
// supplier's linen and leather for its cost; the change stone turns the plain ring into the
// wanderer's ring; the short sword and the practice blade combine into the veteran blade. Materials,
// fees and products go in one step; every refusal changes nothing.
#include "support/DemoServerLink.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace demo_composition {

using kit::Body;
using kit::GameLink;
using kit::InGame;

// Requests name an NPC by two numbers, written side by side in the body: a long one such as
// 0x50034 and a short id such as 649. Both must belong to the same NPC, which the "another NPC's
// id" case checks by sending 648 with the composer's long number.
constexpr uint32_t kSupplier = 0x50030, kSupplierId = 630, kArmourComposer = 0x50034, kArmourComposerId = 649;
constexpr uint32_t kLinen = 3968, kLeather = 3969, kHood = 0x290101, kCoat = 0x290102, kTrousers = 0x290103;
constexpr uint32_t kChangeStone = 3970, kPlainRing = 3971, kWandererRing = 3972;

using Got = kit::BoughtItem;
using kit::AskAnswer;

Got Buy(GameLink& link, uint32_t goods) { return kit::BuyFrom(link, kSupplier, kSupplierId, goods, 1); }
kit::LeBytes& Ref(kit::LeBytes& b, const Got* item) { return kit::ItemRef(b, item); }

// The second InGame is never started; it only supplies the start point, so the offsets count from
// there and not from where the player stands now. Near(game, 380, -60) moves to start.x + 380 and
// start.z + 0, since the added 60 cancels the -60.
bool Near(InGame& game, float dx, float dz) {
    const InGame start;
    return game.MoveTo(start.x + dx, start.z + dz + 60);
}

// The answers are collected while the caller's list is built, in the order written, so all the
// requests have gone out before the first check here. The size is asserted before answer[0] is
// read; a wrong size leaves only this helper, and the calling test goes on.
void ExpectRefused(const std::vector<std::pair<std::vector<uint8_t>, const char*>>& cases, size_t size, uint8_t result) {
    for (const auto& [answer, why] : cases) {
        ASSERT_EQ(answer.size(), size) << why;
        EXPECT_EQ(answer[0], result) << why;
    }
}

// A row points at bought items and does not own them, so the vectors holding them must not grow
// while a row is in use. With special left at nullptr, three values are enough for an ordinary
// row.
struct Row {
    uint32_t product;
    const Got* first;
    const Got* second;
    const Got* special = nullptr;
};

TEST(DemoMultiComposition, TheArmourComposerMakesAPartARowFromLinenAndLeatherAndRefusesTheRest) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Tailor", why)) << why;
    GameLink& link = *game.link;
    ASSERT_TRUE(Near(game, 380, -60));
    std::vector<Got> linen, leather;
    // Three of each is exactly what the accepted rows use: the hood takes one linen and one
    // leather, the coat two linen, the trousers two leather. A refusal that used up a material
    // would therefore make a later composition fail.
    for (int i = 0; i < 3; ++i) linen.push_back(Buy(link, kLinen)), leather.push_back(Buy(link, kLeather));
    for (const Got& g : linen) ASSERT_EQ(g.result, 0);
    for (const Got& g : leather) ASSERT_EQ(g.result, 0);
    // The last leather is the last of the six purchases, so its money is what remains after all of
    // them and before any composition fee.
    const int64_t purse = leather.back().money;

    // 278 bytes: the NPC, five rows {product, the two materials, 20 zero bytes, the special material}.
    auto compose = [&](uint16_t opcode, uint32_t npcId, const std::vector<Row>& rows) {
        // An item reference takes 10 bytes, so a row is 4 + 10 + 10 + 20 + 10 = 54 and the body 8
        // + 5 * 54 = 278. The size is fixed however few rows are written.
        kit::LeBytes b(278);
        b.At(0).U32(kArmourComposer).U32(npcId);
        for (const Row& r : rows) {
            b.U32(r.product);
            Ref(b, r.first);
            Ref(b, r.second).Zeros(20);
            // A null special material still has to fill its 10 bytes, or the next row would start
            // too early.
            Ref(b, r.special);
        }
        return AskAnswer(link, opcode, Body(b));
    };
    const Row hood{kHood, &linen[0], &leather[0]}, coat{kCoat, &linen[1], &linen[2]};
    // This must be asked before the move: the player still stands at the supplier, 1200 short of
    // the composer, and the same hood row is accepted later, so distance is the one reason to
    // refuse it.
    EXPECT_EQ(compose(0x1428, kArmourComposerId, {hood}).at(0), 1) << "far from the armour composer";
    ASSERT_TRUE(Near(game, 1580, -60));
    // A copy with the right item id but the next slot number; leather[1] itself stays correct for
    // the trousers made further down.
    Got moved = leather[1];
    ++moved.slot;
    ExpectRefused({
        {AskAnswer(link, 0x1428, std::vector<uint8_t>(277, 0)), "a short body"},
        {compose(0x1428, 648, {hood}), "another NPC's id"},
        {compose(0x1428, kArmourComposerId, {}), "no row"},
        {compose(0x1428, kArmourComposerId, {Row{3001, &linen[0], &leather[0]}}), "not a part of the set"},
        {compose(0x1428, kArmourComposerId, {Row{kHood, &leather[0], &linen[0]}}), "the materials swapped"},
        {compose(0x1428, kArmourComposerId, {Row{kTrousers, &leather[0], &moved}}), "not where the leather lies"},
        {compose(0x1428, kArmourComposerId, {Row{kCoat, &linen[0], &linen[0]}}), "one linen named twice"},
        {compose(0x1428, kArmourComposerId, {hood, Row{kCoat, &linen[0], &linen[1]}}), "one linen in two rows"},
        {compose(0x1428, kArmourComposerId, {Row{kHood, &linen[0], &leather[0], &leather[1]}}), "a special material"},
    }, 308, 1);

    // The extended form: two rows, two parts, 200 from the purse.
    const std::vector<uint8_t> made = compose(0x143C, kArmourComposerId, {hood, coat});
    // The extended answer has 6 bytes of head and five item records of 61 bytes: 6 + 5 * 61 = 311.
    // The plain form's head is 3 bytes, which gives 308 and puts its first record at 3.
    ASSERT_EQ(made.size(), 311u);
    EXPECT_EQ(made[0], 0);
    EXPECT_EQ(made[1], 1) << "made";
    const kit::LeView in(made);
    EXPECT_EQ(in.U32(2), 0u) << "no material kept";
    EXPECT_EQ(in.U32(6), kHood);
    EXPECT_EQ(in.U32(6 + 61), kCoat);
    EXPECT_EQ(made[6 + 50], 1) << "in the bags";
    EXPECT_EQ(in.U32(6 + 122), 0u) << "no third part";
    EXPECT_EQ(compose(0x143C, kArmourComposerId, {hood}).at(0), 1) << "the materials are used";
    // The two leathers left after the hood took leather[0]. Both were named in refused requests
    // above, so this also shows that those requests did not use them up.
    const std::vector<uint8_t> trousers = compose(0x1428, kArmourComposerId, {Row{kTrousers, &leather[1], &leather[2]}});
    ASSERT_EQ(trousers.size(), 308u);
    EXPECT_EQ(trousers[0], 0);
    EXPECT_EQ(kit::LeView(trousers).U32(3), kTrousers);

    int64_t money = 0;
    ASSERT_TRUE(game.Restart(money, why)) << why;
    // Each row costs 100: 200 for the hood and coat together and 100 for the trousers. The amount
    // is read after a restart, so it is the kept money that is compared, and the refused requests
    // charged nothing.
    EXPECT_EQ(money, purse - 300) << "three rows' costs";
    EXPECT_NE(game.demo.process.Stderr().find("Tailor composed 2 parts of the wanderer's set for 200"), std::string::npos);
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos);
}

TEST(DemoAccessoryChange, TheChangeStoneTurnsThePlainRingIntoTheWanderersRingAndBothGo) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Jeweller", why)) << why;
    GameLink& link = *game.link;
    ASSERT_TRUE(Near(game, 380, -60));
    // The linen is bought only to be offered in place of the ring in a refused request.
    const Got stone = Buy(link, kChangeStone), ring = Buy(link, kPlainRing), linen = Buy(link, kLinen);
    ASSERT_EQ(stone.result, 0);
    ASSERT_EQ(ring.result, 0) << game.demo.process.Stderr();
    ASSERT_EQ(linen.result, 0);
    // 24 bytes: u32 0, the stone, the accessory.
    auto change = [&](uint32_t first, const Got& a, const Got& b) {
        kit::LeBytes m(24);
        m.At(0).U32(first);
        Ref(m, &a);
        Ref(m, &b);
        return AskAnswer(link, 0x2324, Body(m));
    };
    Got moved = ring;
    ++moved.slot;
    ExpectRefused({
        {AskAnswer(link, 0x2324, std::vector<uint8_t>(23, 0)), "a short body"},
        {change(1, stone, ring), "a first word other than 0"},
        {change(0, ring, stone), "the ring and the stone swapped"},
        {change(0, stone, stone), "the stone named twice"},
        {change(0, stone, linen), "not an accessory the stone changes"},
        {change(0, stone, moved), "not where the ring lies"},
    }, 86, 1);
    const std::vector<uint8_t> made = change(0, stone, ring);
    // The answer is 5 bytes of head, the two used items as 10-byte references at 5 and 15, then
    // the new ring's 61-byte record at 25: 25 + 61 = 86. A reference starts with the item type,
    // and the item's own id follows 4 bytes later.
    ASSERT_EQ(made.size(), 86u);
    EXPECT_EQ(made[0], 0);
    const kit::LeView in(made);
    EXPECT_EQ(in.U32(5), kChangeStone);
    EXPECT_EQ(in.U32(9), stone.id);
    EXPECT_EQ(in.U32(15), kPlainRing);
    EXPECT_EQ(in.U32(19), ring.id);
    EXPECT_EQ(in.U32(25), kWandererRing);
    EXPECT_EQ(made[25 + 50], 1) << "in the bags";
    // Byte 51 of a record is the slot. The new ring lies in neither of the slots its two materials
    // were bought into.
    EXPECT_NE(made[25 + 51], stone.slot) << "the new ring takes a free slot";
    EXPECT_NE(made[25 + 51], ring.slot);
    EXPECT_EQ(change(0, stone, ring).at(0), 1) << "the stone and the ring are gone";
    // By hand the stone comes from the recycling: two plain rings give one.
    const Got first = Buy(link, kPlainRing), second = Buy(link, kPlainRing);
    // One count byte and room for ten references of 10 bytes make 101; only the first two are
    // filled, to match the count of 2.
    kit::LeBytes recycle(101);
    recycle.At(0).U8(2);
    Ref(recycle, &first);
    Ref(recycle, &second);
    const std::vector<uint8_t> recycled = AskAnswer(link, 0x1467, Body(recycle));
    ASSERT_EQ(recycled.size(), 62u);
    EXPECT_EQ(recycled[0], 0);
    EXPECT_EQ(kit::LeView(recycled).U32(1), kChangeStone);
    EXPECT_NE(game.demo.process.Stderr().find("Jeweller changed the accessory"), std::string::npos);
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos);
}

TEST(DemoReuseCombination, TheShortSwordAndThePracticeBladeMakeTheVeteranBladeOnTheCombinationPage) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Combiner", why)) << why;
    GameLink& link = *game.link;
    constexpr uint32_t kMerchant = 0x50003, kMerchantId = 603, kSword = 3001, kPracticeBlade = 2622441, kVeteranBlade = 2622442;
    // The second sword is never part of an accepted request. It serves as the wrong material, the
    // correction item and the bonus item in the refusals.
    const Got sword = kit::BuyFrom(link, kMerchant, kMerchantId, kSword, 1), blade = kit::BuyFrom(link, kMerchant, kMerchantId, kPracticeBlade, 1),
              second = kit::BuyFrom(link, kMerchant, kMerchantId, kSword, 1);
    ASSERT_EQ(sword.result, 0);
    ASSERT_EQ(blade.result, 0);
    ASSERT_EQ(second.result, 0);
    // 95 bytes: the index, the two materials, the correction item, the bonus count and the bonus items.
    auto combine = [&](uint32_t index, const Got& a, const Got& b, const Got* correction, uint8_t bonus) {
        // 4 bytes of index, three references of 10, the bonus count and room for six bonus
        // references: 4 + 30 + 1 + 60 = 95.
        kit::LeBytes m(95);
        m.At(0).U32(index);
        Ref(m, &a);
        Ref(m, &b);
        Ref(m, correction).U8(bonus);
        if (bonus) Ref(m, &second);
        return AskAnswer(link, 0x146C, Body(m));
    };
    Got moved = blade;
    ++moved.slot;
    // The refusal code depends on the cause, so each case carries its own: 235 for a short body or
    // wrong materials, 236 for an unknown index, 237 for a correction or bonus item. The requests
    // are sent as the array is built, before the real combination below uses up the sword and the
    // blade.
    const struct {
        std::vector<uint8_t> answer;
        uint8_t code;
        const char* why;
    } refused[] = {
        {AskAnswer(link, 0x146C, std::vector<uint8_t>(94, 0)), 235, "a short body"},
        {combine(2001, sword, blade, nullptr, 0), 236, "an index the demo has no row of"},
        {combine(2003, sword, second, nullptr, 0), 235, "two short swords"},
        {combine(2003, sword, sword, nullptr, 0), 235, "one sword named twice"},
        {combine(2003, sword, moved, nullptr, 0), 235, "not where the blade lies"},
        {combine(2003, sword, blade, &second, 0), 237, "a correction item"},
        {combine(2003, sword, blade, nullptr, 1), 237, "a bonus item"},
    };
    for (const auto& r : refused) {
        ASSERT_EQ(r.answer.size(), 67u) << r.why;
        EXPECT_EQ(r.answer[0], r.code) << r.why;
    }
    // Either cell order.
    const std::vector<uint8_t> made = combine(2003, blade, sword, nullptr, 0);
    ASSERT_EQ(made.size(), 67u);
    EXPECT_EQ(made[0], 0);
    EXPECT_EQ(made[1], 0) << "no bonus";
    EXPECT_EQ(kit::LeView(made).U32(6), kVeteranBlade);
    EXPECT_EQ(made[6 + 50], 1) << "in the bags";
    EXPECT_EQ(combine(2003, sword, blade, nullptr, 0).at(0), 235) << "both are used";
    EXPECT_NE(game.demo.process.Stderr().find("Combiner combined two items into item"), std::string::npos);
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos);
}

// The armour composer's coats and trousers are items of a class (the wanderer's set's), which the
// client's recycle window never takes: the demo refuses them too, as pairs or mixed, and keeps them.
TEST(DemoRecycling, TheArmourComposersCoatsAndTrousersAreNoRecycling) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Patcher", why)) << why;
    GameLink& link = *game.link;
    ASSERT_TRUE(Near(game, 380, -60));
    std::vector<Got> linen, leather;
    // Four of each cover the four rows exactly: two linen for each coat and two leather for each
    // pair of trousers.
    for (int i = 0; i < 4; ++i) linen.push_back(Buy(link, kLinen)), leather.push_back(Buy(link, kLeather));
    for (const Got& g : linen) ASSERT_EQ(g.result, 0);
    for (const Got& g : leather) ASSERT_EQ(g.result, 0);
    ASSERT_TRUE(Near(game, 1580, -60));
    // Four rows: two coats, two trousers; the parts in the answer's records from 6, 61 bytes each.
    kit::LeBytes b(278);
    b.At(0).U32(kArmourComposer).U32(kArmourComposerId);
    for (const Row& r : {Row{kCoat, &linen[0], &linen[1]}, Row{kCoat, &linen[2], &linen[3]}, Row{kTrousers, &leather[0], &leather[1]},
                         Row{kTrousers, &leather[2], &leather[3]}}) {
        b.U32(r.product);
        Ref(b, r.first);
        Ref(b, r.second).Zeros(20);
        Ref(b, nullptr);
    }
    const std::vector<uint8_t> made = AskAnswer(link, 0x143C, Body(b));
    ASSERT_EQ(made.size(), 311u);
    ASSERT_EQ(made[0], 0);
    std::vector<Got> parts;
    for (size_t k = 0; k < 4; ++k) {
        const kit::LeView in(made);
        // The record gives the type at 0, the item's id at 4 and the slot at 51, enough to name
        // the part in a later request. For k = 2, the first trousers, the record starts at 6 + 122
        // = 128. Parts keep the order of the rows: 0 and 1 are coats, 2 and 3 trousers.
        parts.push_back(Got{0, in.U32(6 + 61 * k), in.U32(10 + 61 * k), made[6 + 61 * k + 51], 0});
    }
    auto recycle = [&](const Got& first, const Got& second) {
        kit::LeBytes r(101);
        r.At(0).U8(2);
        Ref(r, &first);
        Ref(r, &second);
        const std::vector<uint8_t> a = AskAnswer(link, 0x1467, Body(r));
        // Gives the type of the item received, or 0 for any other answer; the size is tested first
        // so that an empty answer is not indexed.
        return a.size() == 62 && a[0] == 0 ? kit::LeView(a).U32(1) : 0u;
    };
    EXPECT_EQ(recycle(parts[0], parts[2]), 0u) << "a coat and trousers";
    EXPECT_EQ(recycle(parts[0], parts[1]), 0u) << "two coats";
    EXPECT_EQ(recycle(parts[2], parts[3]), 0u) << "two trousers";
    // A 0 from recycle would also come from an answer of the wrong size, so the log is checked for
    // an actual refusal.
    EXPECT_NE(game.demo.process.Stderr().find("recycling refused"), std::string::npos);
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos);
}

}  // namespace demo_composition
