#pragma once
// The demo world's rules of player trade and street stalls (docs/demo-world.md describes them for
// players): who trades, what Mira pays and asks, when Bram buys.
#include <cstdint>

namespace demo::rules {

// Trade: both sides stand within this distance (the client's own limit) from the invitation to the
// exchange; up to 30 items a side. Once a side confirmed, neither offer changes.
constexpr float kTradeDistance = 1000.0f;
constexpr int kTradeItemsMax = 30;
// The trade results this server sends: a refusal of any kind (the client's "trade failed"), and the
// partner out of reach.
constexpr uint8_t kTradeFailed = 1, kTradeTooFar = 7;

// Mira trades with whoever asks her near: for the bag items a player puts on the table she offers
// kMiraPaysPerPiece a piece (each stacked potion counts), as much as her purse holds; she confirms as
// soon as the player confirmed. Odo, Tamsin and Bram refuse a trade.
constexpr int64_t kMiraPaysPerPiece = 60;

// Street stalls: a title of 1 to 100 characters, up to 18 goods of the owner's bags with a price each.
constexpr int kStallSlots = 18;
constexpr size_t kStallTitleMax = 100;
// Mira's stall is always open: up to 18 of her bag items, at kMiraAsksPerPiece a piece. When her bags
// hold fewer than kMiraStockMin items at start, she restocks with red potions (stacks of 5).
constexpr const char* kMiraStallTitle = "Mira's wares: potions and more";
constexpr int64_t kMiraAsksPerPiece = 90;
constexpr int kMiraStockMin = 4;
constexpr uint8_t kMiraRestockStack = 5;
// Bram, back from the hunt, buys from a player's stall now and then: kBramFirstMs after it opens and
// then every kBramBuyMs he takes its cheapest goods priced at most kBramPriceMax, while his purse
// holds the price and his bags have room.
constexpr int kBramFirstMs = 5000;
constexpr int kBramBuyMs = 30000;
constexpr int64_t kBramPriceMax = 500;
// The stall results this server sends (the client's texts): a refusal of any kind, not enough money,
// a bad title.
constexpr uint8_t kStallFailed = 1, kStallNoMoney = 3, kStallBadTitle = 5;
// The trade search: up to 20 offers; none found.
constexpr int kSearchOffersMax = 20;
constexpr uint8_t kSearchNothing = 23;
// The remote trade ticket (ItemEtc.tsv 0x2F1009, kind 159): the trade search sends one with a listed
// seller's name; one of the stack is used and that seller's stall is shown (its goods list), however
// far the seller stands, and bought from as at the stall. A seller with no open stall is "not found"
// (kSearchNothing) and keeps the ticket; a ticket that is not in the bags where the client says is
// refused (kStallFailed).
constexpr uint32_t kRemoteTradeTicketType = 0x2F1009;

// A trade of two players completes on the thread of the one whose part is asked (its session
// holds its character): the asking session waits at most this long for it to be taken.
constexpr int kDealWaitMs = 3000;

}  // namespace demo::rules
