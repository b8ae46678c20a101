#pragma once
// Rows of the game's text table that several files show, named once.
namespace texts {

constexpr int kMoneyUnit = 205;         // the word after an amount of money
// The units after a count of days, hours, minutes and seconds.
constexpr int kDays = 517, kHours = 600025, kMinutes = 5036, kSeconds = 8012;
constexpr int kItemNotTradable = 1004;  // an item that may not be traded or sold was offered
constexpr int kCannotTradeNow = 2314;   // a trade asked for while the player may not trade

}  // namespace texts
