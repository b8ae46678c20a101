#pragma once
// Rows of the game's text table that several files show, named once.
namespace texts {

constexpr int kMoneyUnit = 205;         // the word after an amount of money
constexpr int kMinutes = 5036;          // the unit after a count of minutes
constexpr int kItemNotTradable = 1004;  // an item that may not be traded or sold was offered
constexpr int kCannotTradeNow = 2314;   // a trade asked for while the player may not trade

}  // namespace texts
