#pragma once
// What the pet service windows (revival 51, fusion 393 and 396, rebirth count-up 376) share about
// the items lying in them: the carried item a drop offers, the in-use mark while an item lies in a
// window, the item's own sound when it is placed, and its icon in a slot with its information box.
#include <cstdint>

class CUIControlBase;
class NuvorItem;

namespace petsvc {

constexpr int kPetItemCategory = 62;

// The item the cursor carries; null when none (or the cursor carries something else).
NuvorItem* CarriedItem();
// Drops what the cursor carries (a worn item is never taken by these windows).
void DropCarried();
// The item table category of an item's type word (its high 16 bits).
int Category(const NuvorItem& item);
// Lets go of an item a window held: its in-use mark cleared, the pointer forgotten.
void Release(NuvorItem*& held);
// Places an item in a window slot: its sound (the script's, looked up with the caller's line and
// module), the in-use mark, the pointer stored.
void Place(NuvorItem*& held, NuvorItem* item, int line, const char* module);
// The item's icon at a control's position; its information box while the cursor is over the slot.
void DrawSlotItem(const NuvorItem* item, const CUIControlBase* slot, bool showInfo);
// A chat line of a game text (message type 6 unless given).
void Post(int textNumber, short type = 6);
void Click();

}  // namespace petsvc
