// Player trade and street stalls in the shared demo world, over the wire: Mira takes a trade and pays
// for what is put on her table, the other residents refuse; two players trade with both
// confirmations, and the exchange is stored on both characters; every offer is checked against the
// offering character; stalls open, are seen, viewed, searched and bought from (Mira's, a player's,
// and Bram buys by his rule).
#include "support/DemoServerLink.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/StallBodies.h"
#include "support/TestKit.h"
#include "support/TradeBodies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kit::BytesOf;
using kit::LeBytes;
using kit::LeView;
using kit::WorldPlayer;

constexpr uint32_t kPotion = 0x2B0001, kScroll = 0x2E0001;

kit::QrItemBytes RecordOf(const WorldPlayer::Carried& c) {
    kit::QrItemBytes r;
    r.type = c.type, r.id = c.id, r.inventory = c.inventory, r.slot = c.slot, r.stack = c.stack;
    return r;
}

std::vector<uint8_t> Offer(const WorldPlayer::Carried& c) {
    return kit::TradeAddItemRequestBytes(c.type, c.id, c.inventory, c.slot);
}

// The item ids of a stall view answer's goods.
std::vector<uint32_t> GoodsIds(const std::vector<uint8_t>& answer) {
    const LeView v(answer);
    std::vector<uint32_t> ids;
    for (size_t i = 0; i < v.U8(1); ++i) ids.push_back(v.U32(2 + 70 * i + 4));
    return ids;
}

struct DemoTrade : ::testing::Test {
    kit::DemoServer demo;
    std::vector<uint16_t> ports;
    WorldPlayer anna, berit;
    std::vector<uint8_t> b;

    void SetUp() override {
        std::string why;
        ASSERT_TRUE(demo.Start({}, why)) << why;
        ports = kit::GatePorts(demo);
        ASSERT_EQ(ports.size(), 2u);
        ASSERT_TRUE(anna.Enter(ports[0], "Anna", why)) << why << "\n" << demo.process.Stderr();
        ASSERT_TRUE(berit.Enter(ports[1], "Berit", why)) << why << "\n" << demo.process.Stderr();
        ASSERT_NE(anna.Carrying(kPotion), nullptr);
        ASSERT_NE(anna.Carrying(kScroll), nullptr);
    }
    void TearDown() override {
        const std::string log = demo.process.Stderr();
        EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
    }
    // The player leaves and comes back with the same character: what the world stored.
    void ComeBack(WorldPlayer& p, uint16_t port) {
        const std::string name = p.name;
        p.link.reset();
        std::string why;
        ASSERT_TRUE(kit::Eventually([&] { return p.Enter(port, name, why, false); }, 10000)) << why;
    }
    bool Log(const std::string& text) {
        return kit::Eventually([&] { return demo.process.Stderr().find(text) != std::string::npos; }, 3000);
    }
};

TEST_F(DemoTrade, MiraPaysForWhatIsPutOnHerTableTheOtherResidentsRefuseAndTheExchangeIsStored) {
    // Tamsin and Bram walk within the trade's reach of the start point (Odo stands on the far guild street).
    const uint32_t mira = anna.Sees("Mira"), tamsin = anna.Sees("Tamsin"), bram = anna.Sees("Bram");
    ASSERT_TRUE(mira && tamsin && bram);
    const uint32_t me = uint32_t(anna.id);
    for (uint32_t resident : {tamsin, bram}) {
        ASSERT_TRUE(anna.link->Send(0x1901, kit::TradeInviteBytes(me, resident)));
        ASSERT_TRUE(anna.link->Next(0x1902, b));
        EXPECT_EQ(b, kit::TradeReplyBytes(0, false, me, resident)) << "a refusal, as a player who says no";
    }
    ASSERT_TRUE(anna.link->Send(0x1901, kit::TradeInviteBytes(me, mira)));
    ASSERT_TRUE(anna.link->Next(0x1902, b));
    ASSERT_EQ(b, kit::TradeReplyBytes(0, true, me, mira));

    // Offers the player's bags do not back are refused: another's item id, more money than it has.
    const WorldPlayer::Carried potion = *anna.Carrying(kPotion);
    WorldPlayer::Carried forged = potion;
    forged.id += 1000;
    ASSERT_TRUE(anna.link->Send(0x1903, Offer(forged)));
    ASSERT_TRUE(anna.link->Next(0x1903, b));
    EXPECT_EQ(b.at(0), 1);
    ASSERT_TRUE(anna.link->Send(0x1904, kit::TradeMoneyRequestBytes(anna.money + 1)));
    ASSERT_TRUE(anna.link->Next(0x1904, b));
    EXPECT_EQ(b.at(0), 1);

    // The two potions: Mira answers with 60 a piece.
    ASSERT_TRUE(anna.link->Send(0x1903, Offer(potion)));
    ASSERT_TRUE(anna.link->Next(0x1903, b));
    EXPECT_EQ(b, kit::TradeAddItemBytes(0, me, 0, RecordOf(potion)));
    ASSERT_TRUE(anna.link->Next(0x1904, b));
    EXPECT_EQ(b, kit::TradeMoneyBytes(0, mira, 120));
    ASSERT_TRUE(anna.link->Send(0x1903, Offer(potion)));
    ASSERT_TRUE(anna.link->Next(0x1903, b));
    EXPECT_EQ(b.at(0), 1) << "an item is offered once";

    // Anna confirms, Mira at once, and the exchange comes: 120 more, nothing received.
    ASSERT_TRUE(anna.link->Send(0x1907, {}));
    ASSERT_TRUE(anna.link->Next(0x1907, b));
    EXPECT_EQ(b, kit::TradeConfirmBytes(me));
    ASSERT_TRUE(anna.link->Next(0x1907, b));
    EXPECT_EQ(b, kit::TradeConfirmBytes(mira));
    ASSERT_TRUE(anna.link->Next(0x1908, b));
    EXPECT_EQ(b, kit::TradeCompleteBytes(anna.money + 120, {}));
    EXPECT_TRUE(Log("Anna traded with Mira: 1 items for 120; both stored"));

    // Mira holds the potions now: her stall offers them.
    ASSERT_TRUE(berit.link->Send(0x1D0C, BytesOf(LeBytes().U32(mira))));
    ASSERT_TRUE(berit.link->Next(0x1D0C, b));
    ASSERT_EQ(b.at(0), 0);
    const std::vector<uint32_t> goods = GoodsIds(b);
    EXPECT_NE(std::find(goods.begin(), goods.end(), potion.id), goods.end());

    // A cancel and a walk away end a trade with nothing moved.
    const WorldPlayer::Carried scroll = *anna.Carrying(kScroll);
    ASSERT_TRUE(anna.link->Send(0x1901, kit::TradeInviteBytes(me, mira)));
    ASSERT_TRUE(anna.link->Next(0x1902, b));
    ASSERT_TRUE(anna.link->Send(0x1903, Offer(scroll)));
    ASSERT_TRUE(anna.link->Next(0x1903, b));
    ASSERT_TRUE(anna.link->Send(0x1906, {}));
    ASSERT_TRUE(anna.link->Next(0x1906, b));
    EXPECT_EQ(b, kit::TradeCancelBytes(0));
    ASSERT_TRUE(anna.link->Send(0x1901, kit::TradeInviteBytes(me, mira)));
    ASSERT_TRUE(anna.link->Next(0x1902, b));
    ASSERT_EQ(b.at(1), 1);
    ASSERT_TRUE(anna.link->Send(0x1903, Offer(scroll)));
    ASSERT_TRUE(anna.link->Next(0x1903, b));
    ASSERT_TRUE(anna.MoveTo(3000, 0));
    ASSERT_TRUE(anna.link->Next(0x1906, b, 3000));
    EXPECT_EQ(b, kit::TradeCancelBytes(7));
    ASSERT_TRUE(anna.link->Send(0x1907, {}));
    ASSERT_TRUE(anna.link->Next(0x1906, b)) << "no trade to confirm";

    // After a restart of the client: the money and the bags as the trade left them.
    const int64_t before = anna.money;
    ASSERT_NO_FATAL_FAILURE(ComeBack(anna, ports[0]));
    EXPECT_EQ(anna.money, before + 120);
    EXPECT_EQ(anna.Carrying(kPotion), nullptr);
    ASSERT_NE(anna.Carrying(kScroll), nullptr);
    EXPECT_EQ(anna.Carrying(kScroll)->id, scroll.id);
}

TEST_F(DemoTrade, TwoPlayersTradeWithBothConfirmationsAndBothCharactersAreStored) {
    ASSERT_EQ(anna.Sees("Berit"), uint32_t(berit.id));
    const uint32_t a = uint32_t(anna.id), c = uint32_t(berit.id);
    // Berit is asked and says no; Anna hears it.
    ASSERT_TRUE(anna.link->Send(0x1901, kit::TradeInviteBytes(a, c)));
    ASSERT_TRUE(berit.link->Next(0x1901, b));
    EXPECT_EQ(b, kit::TradeInviteBytes(a, c));
    ASSERT_TRUE(berit.link->Send(0x1902, kit::TradeReplyRequestBytes(false, a, c)));
    ASSERT_TRUE(anna.link->Next(0x1902, b));
    EXPECT_EQ(b, kit::TradeReplyBytes(0, false, a, c));
    // An answer to an invitation nobody sent is refused.
    ASSERT_TRUE(berit.link->Send(0x1902, kit::TradeReplyRequestBytes(true, a, c)));
    ASSERT_TRUE(berit.link->Next(0x1902, b));
    EXPECT_EQ(b.at(0), 1);

    // Asked again, she accepts: the table opens on both sides.
    ASSERT_TRUE(anna.link->Send(0x1901, kit::TradeInviteBytes(a, c)));
    ASSERT_TRUE(berit.link->Next(0x1901, b));
    ASSERT_TRUE(berit.link->Send(0x1902, kit::TradeReplyRequestBytes(true, a, c)));
    for (WorldPlayer* p : {&anna, &berit}) {
        ASSERT_TRUE(p->link->Next(0x1902, b));
        EXPECT_EQ(b, kit::TradeReplyBytes(0, true, a, c));
    }
    // Anna's potions for 500 of Berit's money; each side sees the other's offer.
    const WorldPlayer::Carried potion = *anna.Carrying(kPotion);
    ASSERT_TRUE(anna.link->Send(0x1903, Offer(potion)));
    ASSERT_TRUE(berit.link->Next(0x1903, b));
    EXPECT_EQ(b, kit::TradeAddItemBytes(0, a, 0, RecordOf(potion)));
    ASSERT_TRUE(berit.link->Send(0x1904, kit::TradeMoneyRequestBytes(berit.money + 1)));
    ASSERT_TRUE(berit.link->Next(0x1904, b));
    EXPECT_EQ(b.at(0), 1) << "more than her purse";
    ASSERT_TRUE(berit.link->Send(0x1904, kit::TradeMoneyRequestBytes(500)));
    ASSERT_TRUE(anna.link->Next(0x1904, b, 3000, [&](const LeView& v) { return v.U32(1) == c; }));
    EXPECT_EQ(b, kit::TradeMoneyBytes(0, c, 500));

    // Anna confirms; from then on neither offer changes; Berit confirms and the exchange is made.
    ASSERT_TRUE(anna.link->Send(0x1907, {}));
    ASSERT_TRUE(berit.link->Next(0x1907, b));
    EXPECT_EQ(b, kit::TradeConfirmBytes(a));
    ASSERT_TRUE(anna.link->Send(0x1903, Offer(*anna.Carrying(kScroll))));
    ASSERT_TRUE(anna.link->Next(0x1903, b, 3000, [](const LeView& v) { return v.U8(0) != 0; }));
    ASSERT_TRUE(berit.link->Send(0x1907, {}));
    ASSERT_TRUE(anna.link->Next(0x1908, b));
    EXPECT_EQ(b, kit::TradeCompleteBytes(anna.money + 500, {}));
    ASSERT_TRUE(berit.link->Next(0x1908, b));
    const LeView done(b);
    EXPECT_EQ(done.I64(0), berit.money - 500);
    ASSERT_EQ(done.I32(8), 1);
    EXPECT_EQ(done.U32(12 + 4), potion.id);
    EXPECT_EQ(done.U8(12 + 50), 1) << "into her bags";
    EXPECT_EQ(done.U8(12 + 52), 2);

    // Both rows hold the exchange.
    const int64_t annaBefore = anna.money, beritBefore = berit.money;
    ASSERT_NO_FATAL_FAILURE(ComeBack(berit, ports[1]));
    EXPECT_EQ(berit.money, beritBefore - 500);
    ASSERT_EQ(berit.items.size(), 3u);
    EXPECT_EQ(std::count_if(berit.items.begin(), berit.items.end(), [&](auto& i) { return i.id == potion.id; }), 1);
    ASSERT_NO_FATAL_FAILURE(ComeBack(anna, ports[0]));
    EXPECT_EQ(anna.money, annaBefore + 500);
    EXPECT_EQ(anna.Carrying(kPotion), nullptr);
}

TEST_F(DemoTrade, StallsAreSeenViewedSearchedAndBoughtFromAndBramBuysByHisRule) {
    const uint32_t mira = berit.Sees("Mira");
    ASSERT_NE(mira, 0u);
    ASSERT_EQ(berit.Sees("Anna"), uint32_t(anna.id));
    // Mira's stall is shown to a client that comes.
    ASSERT_TRUE(berit.link->Next(0x1D02, b, 3000, [&](const LeView& v) { return v.U32(0) == mira; }));
    ASSERT_TRUE(berit.link->Next(0x1D06, b, 3000, [&](const LeView& v) { return v.U32(0) == mira; }));
    EXPECT_EQ(LeView(b).Text(4, 101), "Mira's wares: potions and more");

    // Anna sets up; a title of nothing is refused; then her potions at 200 and her scroll at 300.
    const uint32_t a = uint32_t(anna.id);
    const WorldPlayer::Carried potion = *anna.Carrying(kPotion), scroll = *anna.Carrying(kScroll);
    ASSERT_TRUE(anna.link->Ask(0x1D01, {}, b));
    EXPECT_EQ(b, std::vector<uint8_t>{0});
    ASSERT_TRUE(berit.link->Next(0x1D02, b, 3000, [&](const LeView& v) { return v.U32(0) == a; }));
    const std::vector<kit::StallOfferBytes> offers = {{potion.id, potion.inventory, potion.slot, 0, 200},
                                                      {scroll.id, scroll.inventory, scroll.slot, 1, 300}};
    ASSERT_TRUE(anna.link->Ask(0x1D05, kit::StallOpenRequestBytes("", offers), b));
    EXPECT_EQ(b, std::vector<uint8_t>{5});
    ASSERT_TRUE(anna.link->Ask(0x1D05, kit::StallOpenRequestBytes("Anna's corner", {{potion.id + 1000, 1, 0, 0, 200}}), b));
    EXPECT_EQ(b, std::vector<uint8_t>{1}) << "an item not in her bags";
    ASSERT_TRUE(anna.link->Ask(0x1D05, kit::StallOpenRequestBytes("Anna's corner", offers), b));
    ASSERT_EQ(b, std::vector<uint8_t>{0});
    ASSERT_TRUE(berit.link->Next(0x1D06, b, 3000, [&](const LeView& v) { return v.U32(0) == a; }));
    EXPECT_EQ(b, kit::StallTitleBytes(a, "Anna's corner"));

    // Berit looks at it and finds it by search, with Mira's potions.
    ASSERT_TRUE(berit.link->Ask(0x1D0C, BytesOf(LeBytes().U32(a)), b));
    ASSERT_EQ(b.at(0), 0);
    EXPECT_EQ(GoodsIds(b), (std::vector<uint32_t>{potion.id, scroll.id}));
    ASSERT_TRUE(berit.link->Ask(0x1D0D, kit::TradeSearchRequestBytes("red pot"), b));
    ASSERT_EQ(b.at(0), 0);
    std::vector<std::string> sellers;
    for (size_t i = 0; i < b.at(1); ++i) sellers.push_back(LeView(b).Text(2 + 94 * i, 21));
    EXPECT_NE(std::find(sellers.begin(), sellers.end(), "Anna"), sellers.end());
    EXPECT_NE(std::find(sellers.begin(), sellers.end(), "Mira"), sellers.end());
    ASSERT_TRUE(berit.link->Ask(0x1D0D, kit::TradeSearchRequestBytes("dragon"), b));
    EXPECT_EQ(b.at(0), 23);

    // Berit buys the scroll: her money and Anna's change in one step; a second buy of it is refused.
    ASSERT_TRUE(berit.link->Ask(0x1D09, kit::StallBuyRequestBytes(a, 1, kScroll, scroll.id), b));
    ASSERT_EQ(b.at(0), 0) << demo.process.Stderr();
    EXPECT_EQ(LeView(b).U32(5), scroll.id);
    EXPECT_EQ(LeView(b).I64(63), berit.money - 300);
    ASSERT_TRUE(anna.link->Next(0x1D0A, b));
    EXPECT_EQ(b, kit::StallSoldBytes(1, anna.money + 300));
    ASSERT_TRUE(berit.link->Ask(0x1D09, kit::StallBuyRequestBytes(a, 1, kScroll, scroll.id), b));
    EXPECT_EQ(b.at(0), 1);
    // Berit buys from Mira: 90 a piece.
    ASSERT_TRUE(berit.link->Ask(0x1D0C, BytesOf(LeBytes().U32(mira)), b));
    ASSERT_GE(b.at(1), 4) << "her stock";
    const uint32_t firstType = LeView(b).U32(2), firstId = LeView(b).U32(6);
    const int64_t pieces = b.at(2 + 52);
    ASSERT_TRUE(berit.link->Ask(0x1D09, kit::StallBuyRequestBytes(mira, 0, firstType, firstId), b));
    ASSERT_EQ(b.at(0), 0);
    EXPECT_EQ(LeView(b).I64(63), berit.money - 300 - 90 * pieces);

    // Bram comes by and buys the potions (priced within his limit).
    ASSERT_TRUE(anna.link->Next(0x1D0A, b, 8000)) << demo.process.Stderr();
    EXPECT_EQ(b, kit::StallSoldBytes(0, anna.money + 500));
    EXPECT_TRUE(Log("Bram buys item"));

    // Anna closes it: the others are told.
    ASSERT_TRUE(anna.link->Ask(0x1D07, {}, b));
    EXPECT_EQ(b, std::vector<uint8_t>{0});
    ASSERT_TRUE(berit.link->Next(0x1D08, b, 3000, [&](const LeView& v) { return v.U32(0) == a; }));
    ASSERT_TRUE(anna.link->Ask(0x1D03, {}, b));
    ASSERT_TRUE(berit.link->Next(0x1D04, b, 3000, [&](const LeView& v) { return v.U32(0) == a; }));
    ASSERT_TRUE(berit.link->Ask(0x1D0C, BytesOf(LeBytes().U32(a)), b));
    EXPECT_EQ(b.at(0), 1);

    // What was sold is stored: Anna's money and bags after a restart.
    const int64_t before = anna.money;
    ASSERT_NO_FATAL_FAILURE(ComeBack(anna, ports[0]));
    EXPECT_EQ(anna.money, before + 500);
    EXPECT_TRUE(anna.items.empty());
}

// The remote trade ticket: a seller with no open stall is not found and the ticket kept, a ticket that
// is not where the request says is refused, and Mira's name uses one of the stack and sends her goods.
TEST_F(DemoTrade, ARemoteTradeTicketShowsAnOpenStallFromAfarAndIsKeptWhenThereIsNone) {
    constexpr uint32_t kTravelMerchant = 0x50066, kTravelMerchantId = 660, kTicket = 0x2F1009;
    ASSERT_TRUE(berit.MoveTo(-220, -20));
    ASSERT_TRUE(berit.link->Ask(0x1513, BytesOf(LeBytes(20).At(0).U32(kTravelMerchant).U32(kTravelMerchantId).U32(kTicket).At(16).U8(2)), b));
    ASSERT_EQ(b.at(0), 0) << demo.process.Stderr();
    const uint32_t ticket = LeView(b).U32(5);
    const uint8_t place = b.at(1 + 50), slot = b.at(1 + 51);
    ASSERT_TRUE(berit.MoveTo(3000, 0));
    auto visit = [&](const std::string& seller, uint32_t id) {
        return berit.link->Ask(0x144A, BytesOf(LeBytes().Text(seller, 21).U32(kTicket).U32(id).U8(place).U8(slot)), b);
    };
    const std::vector<uint8_t> kept = BytesOf(LeBytes().U8(23).U32(kTicket).U32(ticket).U8(place).U8(slot).U8(2));
    ASSERT_TRUE(visit("Anna", ticket));  // no stall open
    EXPECT_EQ(b, kept);
    ASSERT_TRUE(visit("Nobody", ticket));
    EXPECT_EQ(b, kept);
    ASSERT_TRUE(visit("Mira", ticket + 1000));
    EXPECT_EQ(b.at(0), 1) << "a ticket not in the bags";
    ASSERT_TRUE(visit("Mira", ticket));
    EXPECT_EQ(b, BytesOf(LeBytes().U8(0).U32(kTicket).U32(ticket).U8(place).U8(slot).U8(1)));
    ASSERT_TRUE(berit.link->Next(0x1D0C, b));
    EXPECT_EQ(b.at(0), 0);
    EXPECT_GE(b.at(1), 1) << "her goods";
    EXPECT_TRUE(Log("Berit used a remote trade ticket on Mira's stall; 1 left"));
}

TEST_F(DemoTrade, ShortOrForgedRequestsAreRefusedAndALeavingPlayerEndsItsTradeAndItsStall) {
    ASSERT_EQ(anna.Sees("Berit"), uint32_t(berit.id));
    const uint32_t a = uint32_t(anna.id), c = uint32_t(berit.id);
    // Each request with a body too short (or with nothing to act on) gets its refusal.
    struct Case {
        uint16_t opcode;
        std::vector<uint8_t> body;
        uint16_t answer;
        uint8_t result;
    };
    const Case cases[] = {
        {0x1901, {}, 0x1902, 1},           {0x1901, kit::TradeInviteBytes(c, a), 0x1902, 1},  // another's id
        {0x1902, {1}, 0x1902, 1},          {0x1903, {}, 0x1903, 1},
        {0x1904, {}, 0x1904, 1},           {0x1905, {}, 0x1905, 1},
        {0x1907, {}, 0x1906, 1},           {0x1D05, {}, 0x1D05, 1},
        {0x1D07, {}, 0x1D07, 1},           {0x1D09, {}, 0x1D09, 1},
        {0x1D0B, {}, 0x1D0B, 1},           {0x1D0C, {}, 0x1D0C, 1},
        {0x1D0C, BytesOf(LeBytes().U32(a)), 0x1D0C, 1},  // her own stall, and none open
        {0x1D0D, {}, 0x1D0D, 22},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(anna.link->Send(k.opcode, k.body));
        ASSERT_TRUE(anna.link->Next(k.answer, b)) << std::hex << k.opcode;
        EXPECT_EQ(b.at(0), k.result) << std::hex << k.opcode;
    }
    // Too far for a trade.
    ASSERT_TRUE(berit.MoveTo(2500, 0));
    ASSERT_TRUE(anna.link->Next(0x1205, b, 3000, [&](const LeView& v) { return v.U32(4) == c; }));
    ASSERT_TRUE(anna.link->Send(0x1901, kit::TradeInviteBytes(a, c)));
    ASSERT_TRUE(anna.link->Next(0x1902, b));
    EXPECT_EQ(b, kit::TradeReplyBytes(7, false, a, c));
    ASSERT_TRUE(berit.MoveTo(0, 0));
    ASSERT_TRUE(anna.link->Next(0x1205, b, 3000, [&](const LeView& v) { return v.U32(4) == c; }));

    // A selling player cannot be asked to trade; when she leaves, her stall closes for the others. Back
    // again, she trades and leaves before the exchange: Anna's trade ends (out of reach), nothing moved.
    // A trade with Mira whose player left frees her.
    const WorldPlayer::Carried scroll = *berit.Carrying(kScroll);
    ASSERT_TRUE(berit.link->Ask(0x1D01, {}, b));
    ASSERT_TRUE(berit.link->Ask(0x1D05, kit::StallOpenRequestBytes("Scrolls", {{scroll.id, 1, scroll.slot, 0, 50}}), b));
    ASSERT_EQ(b, std::vector<uint8_t>{0});
    ASSERT_TRUE(anna.link->Send(0x1901, kit::TradeInviteBytes(a, c)));
    ASSERT_TRUE(anna.link->Next(0x1902, b));
    EXPECT_EQ(b.at(0), 1) << "she is selling";
    ASSERT_TRUE(anna.link->Send(0x1903, Offer(*anna.Carrying(kPotion))));
    ASSERT_TRUE(anna.link->Next(0x1903, b));
    EXPECT_EQ(b.at(0), 1) << "no trade is open";
    berit.link.reset();
    ASSERT_TRUE(anna.link->Next(0x1D08, b, 5000, [&](const LeView& v) { return v.U32(0) == c; }));
    ASSERT_TRUE(anna.link->Ask(0x1D0C, BytesOf(LeBytes().U32(c)), b));
    EXPECT_EQ(b.at(0), 1) << "her stall went with her";
    // Anna asks once she sees Berit back in the world: her entry's answers reach her client before
    // her session has joined the world, and an invitation in between finds no one to ask. (Her
    // earlier appearances, not taken yet, go first.)
    const auto isBerit = [&](const LeView& v) { return v.Text(51, 21) == berit.name; };
    while (anna.link->Next(0x1209, b, 0, isBerit)) {
    }
    ASSERT_NO_FATAL_FAILURE(ComeBack(berit, ports[1]));
    ASSERT_TRUE(anna.link->Next(0x1209, b, 10000, isBerit));
    ASSERT_TRUE(anna.link->Send(0x1901, kit::TradeInviteBytes(a, c)));
    ASSERT_TRUE(berit.link->Next(0x1901, b)) << "a new visit is not busy with the old stall";
    ASSERT_TRUE(berit.link->Send(0x1902, kit::TradeReplyRequestBytes(true, a, c)));
    ASSERT_TRUE(anna.link->Next(0x1902, b));
    ASSERT_EQ(b, kit::TradeReplyBytes(0, true, a, c));
    ASSERT_TRUE(anna.link->Send(0x1903, Offer(*anna.Carrying(kPotion))));
    ASSERT_TRUE(anna.link->Next(0x1903, b));
    ASSERT_TRUE(anna.link->Send(0x1907, {}));
    ASSERT_TRUE(anna.link->Next(0x1907, b)) << demo.process.Stderr();
    berit.link.reset();
    ASSERT_TRUE(anna.link->Next(0x1906, b, 5000));
    EXPECT_EQ(b, kit::TradeCancelBytes(7));
    const int64_t before = anna.money;
    ASSERT_NO_FATAL_FAILURE(ComeBack(berit, ports[1]));
    // Anna leaves in the middle of a trade with Mira: Mira is free for Berit soon after.
    const uint32_t mira = anna.Sees("Mira");
    ASSERT_TRUE(anna.link->Send(0x1901, kit::TradeInviteBytes(a, mira)));
    ASSERT_TRUE(anna.link->Next(0x1902, b));
    ASSERT_EQ(b, kit::TradeReplyBytes(0, true, a, mira));
    ASSERT_TRUE(anna.link->Send(0x1903, Offer(*anna.Carrying(kPotion))));
    ASSERT_TRUE(anna.link->Next(0x1903, b));
    anna.link.reset();
    EXPECT_TRUE(kit::Eventually([&] {
        berit.link->Send(0x1901, kit::TradeInviteBytes(c, mira));
        return berit.link->Next(0x1902, b) && b == kit::TradeReplyBytes(0, true, c, mira);
    }, 5000)) << "Mira stays busy with a player who left";
    ASSERT_NO_FATAL_FAILURE(ComeBack(anna, ports[0]));
    EXPECT_EQ(anna.money, before);
    EXPECT_NE(anna.Carrying(kPotion), nullptr);
}

}  // namespace
