#pragma once
// Rows of the game's text table that several files show, named once.
namespace texts {

constexpr int kMoneyUnit = 205;         // the word after an amount of money
// The units after a count of days, hours, minutes and seconds.
constexpr int kDays = 517, kHours = 600025, kMinutes = 5036, kSeconds = 8012;
constexpr int kItemNotTradable = 1004;  // an item that may not be traded or sold was offered
constexpr int kCannotTradeNow = 2314;   // a trade asked for while the player may not trade
constexpr int kNotInAssassinMode = 993;  // an action refused in assassin mode

constexpr int kCannotBeChosen = 11013;              // after a name that cannot be chosen
constexpr int kCannotDoThatNow = 70396;             // an action refused at this moment
constexpr int kChooseRecipeFirst = 1905214;         // a production asked for without a recipe
constexpr int kForbiddenWord = 61072;               // a text holding a word that is not allowed
constexpr int kGiveQuestUpAsk = 1600023;            // the question before a quest is given up
constexpr int kItemsWord = 1100003;                 // the word after a count of items
constexpr int kMinutesBeforeMeetingPlace = 36;      // after the minutes until the meeting place opens again
constexpr int kNoQuestDialog = 1100000;             // a quest without its dialog
constexpr int kReceivingGuildName = 400029;         // while a guild's name is on its way
constexpr int kSecondsShort = 111005;               // the short word after a count of seconds
constexpr int kTypeTextFirst = 2322;                // an empty text sent
constexpr int kWasBought = 4001;                    // after the name of what was bought
constexpr int kWhisperTag = 100066;                 // the tag after a whispering sender's name

}  // namespace texts
