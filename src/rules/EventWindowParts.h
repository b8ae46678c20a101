#pragma once
// Pieces the event windows share: the two-group digits of a number 0-59, reward items made from a
// table row, and the text of a game text with its "{0}" places filled.
#include <cstdint>
#include <string>

#include "tables/TextMgr.h"

class CUIBase;
class CItemScriptManager;
class NuvorItem;

namespace eventui {

// The largest number the two digit groups can show (six tens images, ten ones images).
constexpr int kMaxShownNumber = 59;
// The lucky number record's first reward int: tier t, reward r is int 26 + 7t + r.
constexpr int kLuckyRewardFirstInt = 26;

// Shows value with row's digits: tens image value / 10 of the six at tensFirst + 6 row and ones
// image value % 10 of the ten at onesFirst + 10 row; every other image of the row hidden. 0 and
// numbers beyond 59 show as no number.
void ShowDigits(CUIBase& window, int tensFirst, int onesFirst, int row, int value);
// Only the two images of value (tens and ones) shown or hidden; the others untouched.
void SetDigitPair(CUIBase& window, int tensFirst, int onesFirst, int row, int value, bool visible);

void SetControlVisible(CUIBase& window, int index, bool visible);
void SetControlText(CUIBase& window, int index, const std::string& text);

CItemScriptManager* ItemScripts();
// A display item {type, 1}; null for type 0 or a type without script.
NuvorItem* MakeDisplayItem(int type);
// The 32-bit int at index of a table row (bounds are the caller's: rows have fixed sizes).
int32_t RowInt(const uint8_t* row, int index);

// The game text with its places filled by the arguments (CTextMgr::FormatText); empty without texts.
#define EVENTUI_FORMAT_TEXT(out, number, ...)                                                     \
    do {                                                                                          \
        char eventuiLine_[2048] = {};                                                             \
        CTextMgr* eventuiTexts_ = CTextMgr::GetInstance();                                        \
        const char* eventuiDone_ =                                                                \
            eventuiTexts_ ? eventuiTexts_->FormatText(number, eventuiLine_, sizeof eventuiLine_, __VA_ARGS__) : nullptr; \
        (out) = eventuiDone_ ? std::string(eventuiDone_) : std::string();                         \
    } while (0)
void PostChat(const std::string& text, short type);
void PlaySound(const char* name);
// The icon of item at control's place, and its information box while hovered.
void DrawItemAt(CUIBase& window, int controlIndex, NuvorItem* item, bool hovered);
// Current screen cursor position.
void Cursor(int& x, int& y);
// Which of count places from control first is under the cursor; -1 for none (the last one wins).
int PlaceUnderCursor(const CUIBase& window, int first, int count);
// Every control, with the reward rows' names (controls firstName + r) set from their items and the
// items' icons drawn at firstIcon + r, the hovered one with its information box.
void ShowRewardRows(CUIBase& window, int firstName, int firstIcon, int rows, NuvorItem* const* rewards, int hovered);

}  // namespace eventui
