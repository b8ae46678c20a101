#pragma once
// Small pieces the honor windows share: texts, reserved values, requests, item cells and the
// dragging of a page by its title bar.
#include "Interface/UIBase.h"
#include "tables/TextMgr.h"

#include <cstdint>
#include <string>

class CClientPvPSystem;
class CUIControlBase;
class NuvorItem;

namespace honor {

// The local player's PvP state; null without a player or state.
CClientPvPSystem* LocalPvP();
uint32_t LocalPlayerId();
int64_t LocalMoney();

// A reserved value by its names; -1 without the reserved table or the value.
int Reserved(const char* key, const char* subKey);
int64_t Reserved64(const char* key, const char* subKey);

const char* Text(int number);
// Asks for a guild's mark (0x1C16) and notes an empty entry so that it is asked for once.
void RequestGuildMark(int32_t guildId);
// A text posted (type 12) and pushed to the notification banner (503), which opens later.
void Announce(int number);
// A game text with its placeholders filled from "%d,%d" / "%s" style arguments.
template <class... Args>
std::string Format(int number, const char* argFormat, Args... args) {
    CTextMgr* texts = CTextMgr::GetInstance();
    char out[1024] = {};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    if (!texts || !texts->FormatText(number, out, sizeof(out), argFormat, args...)) return {};
#pragma GCC diagnostic pop
    return out;
}
// Chat lines: AddMessage and AddMessageText of the chat windows.
void Post(const std::string& text, short type);
void PostText(const std::string& text, short type);
void PlaySound(const char* name);

// Sets a text control's text (and colour when given); nothing for another kind of control.
void SetText(CUIBase& window, int index, const std::string& text);
void SetTextColour(CUIBase& window, int index, uint32_t colour);
void ShowControl(CUIBase& window, int index, bool visible);

// Pages of per entries: at least one.
int PageCount(int entries, int per);

// A tiled gauge over width pixels of the control's height, in steps of its tile width.
void DrawGauge(const CUIControlBase* control, int width);

// The press on an item cell: the item goes onto the cursor as kind, with index as its source slot,
// when it has a script and is not busy. True when it was picked up.
bool PickUpItem(NuvorItem* item, int kind, int index);
// The drop-back check of a reward page: something let go on one of its cells goes back (its sound,
// the cursor emptied, text 2006033).
// The page then lets go of its picked item (none picked, index -1).
void DropBackOnCells(CUIBase& window, int firstCell, int cellCount, NuvorItem*& picked, int& pickedIndex);
// Icon and stack count of an item in a cell.
void DrawItemInCell(NuvorItem* item, const CUIControlBase* cell);

// Drags a window by control 0: while it is held and an anchor is set, the new position is the own
// position moved by the cursor travel, kept on screen; the cursor becomes the anchor. True while
// control 0 is held.
bool DragStep(CUIBase& window, int& anchorX, int& anchorY, int& newX, int& newY, bool& moved);

}  // namespace honor
