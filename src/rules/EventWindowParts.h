#pragma once
// Pieces the event windows share on the model's side: reward items made from a table row, a row's
// ints, the text of a game text with its "{0}" places filled, a chat line and a sound. The windows'
// own pieces (digits, controls, reward rows) stand in Interface3/MainInterface/EventWindowKit.h.
#include <cstdint>
#include <string>

#include "tables/TextMgr.h"

class CItemScriptManager;
class NuvorItem;

namespace eventui {

// The largest number the two digit groups can show (six tens images, ten ones images).
constexpr int kMaxShownNumber = 59;
// The lucky number record's first reward int: tier t, reward r is int 26 + 7t + r.
constexpr int kLuckyRewardFirstInt = 26;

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

}  // namespace eventui
