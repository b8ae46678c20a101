#pragma once
// Pieces the event windows share on the screens' side: the two-group digits of a number 0-59, the
// controls shown or written, item icons at a control's place and the reward rows.
#include "rules/EventWindowParts.h"

#include <string>

class CUIBase;
class NuvorItem;

namespace eventui {

// Shows value with row's digits: tens image value / 10 of the six at tensFirst + 6 row and ones
// image value % 10 of the ten at onesFirst + 10 row; every other image of the row hidden. 0 and
// numbers beyond 59 show as no number.
void ShowDigits(CUIBase& window, int tensFirst, int onesFirst, int row, int value);
// Only the two images of value (tens and ones) shown or hidden; the others untouched.
void SetDigitPair(CUIBase& window, int tensFirst, int onesFirst, int row, int value, bool visible);

void SetControlVisible(CUIBase& window, int index, bool visible);
void SetControlText(CUIBase& window, int index, const std::string& text);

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
