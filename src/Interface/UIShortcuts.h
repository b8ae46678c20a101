#pragma once
// Shortcuts the windows use: open and close other windows by id, show a game text as a system
// message or in the notification banner, fill a number into a text, and describe an item's place
// for a request.
#include "Text/Placeholders.h"

#include <cstdint>
#include <string>

class CUIBase;
class NuvorItemBase;

void OpenWindowByToggle(int windowId);
void CloseWindowIfOpen(int windowId);
CUIBase* FindWindow(int windowId);
bool IsWindowActive(int windowId);

// The game text as a system message (type 12); nothing for an empty text.
void ShowSystemText(int textId);
// The notification banner (window 503): its first or second caption, then the banner is opened.
void ShowNotification(const std::string& text, bool firstCaption);
void ShowNotificationText(int textId, bool firstCaption);
void ShowNotificationNumber(int textId, int number, bool firstCaption);

// An item's place in a request: its identity, inventory and slot (cut to a byte each); 10 bytes.
struct ItemPosition {
    uint32_t typeWord = 0;
    uint32_t id = 0;
    uint8_t inven = 0;
    uint8_t slot = 0;
    static constexpr size_t kSize = 10;
    void Write(uint8_t* out) const;
};
void FillItemPosition(ItemPosition& out, const NuvorItemBase* item);

// The developer bookmark windows (451 and its add dialog 452).
void CloseBookmarkWindows();
void OpenBookmarkAddWindow();
