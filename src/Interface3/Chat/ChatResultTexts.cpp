// The sink's text builders: result codes turned into posted texts (some with a system voice), and
// attribute lines for item tooltips.
#include "Interface3/Chat/ChatWindows.h"

#include "Interface3/MiniGame/UICardGame.h"
#include "MiniGame/BaccaratData.h"
#include "app/GameClientManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItemBase.h"

#include <cstdio>

namespace {

// One code's answer: the number of the text to post and the voice file to play, null for a silent
// row.
struct ResultRow {
    int code;
    int text;
    const char* voice;
};

constexpr ResultRow kWhisperResults[] = {
    {4, 1304, nullptr},    {17, 1305, nullptr}, {20, 19011, nullptr}, {22, 7824, nullptr},
    {23, 1900075, nullptr}, {24, 19103, nullptr}, {49, 7834, nullptr},
};

// SendChatLine also uses row 12 of this table, for a whisper the player addresses to their own
// name.
constexpr ResultRow kActionResults[] = {
    {1, 1618, "SystemVoice\\sys_voice08.wav"},  {2, 1619, "SystemVoice\\sys_voice10.wav"},
    {5, 1631, nullptr},                          {6, 1620, "SystemVoice\\sys_voice32.wav"},
    {10, 1621, nullptr},                         {12, 1615, "SystemVoice\\sys_voice31.wav"},
    {14, 1623, "SystemVoice\\sys_voice08.wav"}, {15, 1624, nullptr},
    {16, 1625, nullptr},                         {17, 1626, "SystemVoice\\sys_voice09.wav"},
    {18, 1617, "SystemVoice\\sys_voice33.wav"}, {19, 1627, nullptr},
    {21, 1629, nullptr},                         {22, 1630, nullptr},
    {25, 1400006, nullptr},                      {26, 1400010, nullptr},
    {27, 9064, nullptr},                         {30, 70295, nullptr},
    {32, 70302, nullptr},                        {33, 70285, nullptr},
    {38, 6530, nullptr},                         {39, 6100454, nullptr},
    {40, 6100456, nullptr},
};

constexpr ResultRow kServiceResults[] = {
    {8, 5101, "SystemVoice\\sys_voice23.wav"}, {12, 5102, nullptr}, {13, 5103, nullptr},
    {21, 1905303, nullptr}, {24, 60071, nullptr}, {31, 7768, nullptr}, {41, 7774, nullptr},
    {42, 7775, nullptr}, {54, 1931070, nullptr}, {64, 15002, nullptr},
};

// The table comes in by reference so that N follows its length and a new row needs no count
// changed. The returned pointer refers to a constant table and stays valid.
template <size_t N>
const ResultRow* Find(const ResultRow (&table)[N], int code) {
    for (const ResultRow& row : table)
        if (row.code == code) return &row;
    return nullptr;
}

void PlayVoice(const char* voice) {
    // Silent rows arrive here with null, so the callers need no test of their own.
    if (!voice) return;
    if (GameClientManagerClass* app = GameClientManagerClass::GetInstance()) app->PlaySystemVoice(voice);
}


}  // namespace

void CChatWindows::ShowWhisperResult(int code) {
    const ResultRow* row = Find(kWhisperResults, code);
    // An unknown code still posts its (empty) line.
    const std::string text = row ? ChatText(row->text) : std::string();
    // AddMessage returns before broadcasting when nothing is left of the text, so an unknown code
    // reaches no window.
    AddMessage(text, NoticeType());
    // A player at the baccarat table reads it in the table's chat as well.
    if (g_pBaccaratData && g_pBaccaratData->IsInRoom()) AddMessage(text, 19);
}

void CChatWindows::ShowActionResult(int code) {
    const ResultRow* row = Find(kActionResults, code);
    // Leaving here keeps an unknown code silent. A known one plays its voice even when its text
    // turns out to be empty, because the voice comes before the text check.
    if (!row) return;
    PlayVoice(row->voice);
    const std::string text = ChatText(row->text);
    if (!text.empty()) AddMessage(text, 12);
}

void CChatWindows::ShowGuildRequestResult(int code) {
    // The starting value answers each code outside 1..6, so unlike the table lookups this one has
    // a text number for any input: 3 gives 1000007, 9 gives 1000008.
    int number = 1000008;
    switch (code) {
    case 1:
    case 2: number = 1000002; break;
    case 3:
    case 4: number = 1000007; break;
    case 5: number = 1000004; break;
    case 6: number = 1000009; break;
    default: break;
    }
    const std::string text = ChatText(number);
    if (!text.empty()) AddMessage(text, 12);
}

// The general result table serves both names the callers use.
void CChatWindows::ShowErrorCode(int code) { ShowServiceResult(code); }

// A typed name's check code reads the guild request's table.
void CChatWindows::ShowNameCheckError(int code) { ShowGuildRequestResult(code); }

void CChatWindows::ShowServiceResult(int code) {
    // Works as ShowActionResult does but on its own table, and the codes do not mean the same in
    // both: 12 is text 5102 here and 1615 there.
    const ResultRow* row = Find(kServiceResults, code);
    if (!row) return;
    PlayVoice(row->voice);
    const std::string text = ChatText(row->text);
    if (!text.empty()) AddMessage(text, 12);
}

void CChatWindows::FormatAttributeText(std::string& out, int code, int value, int* colour, int bonus) {
    FormatAttributeLine(out, code, value, colour, bonus);
}

void CChatWindows::FormatItemAttributeText(std::string& out, int code, const NuvorItemBase* item, int* colour,
                                           int bonus) {
    // Cleared up front so that a null item leaves an empty line and not the text the caller's
    // string held before.
    out.clear();
    if (item) FormatAttributeText(out, code, item->GetAttribute(code), colour, bonus);
}

void CChatWindows::FormatSocketAttributeText(std::string& out, int code, const CItemScript* script, int* colour,
                                             int bonus) {
    // The value is taken from the script, so no number is passed as it is for an item.
    FormatScriptAttributeLine(out, code, script, colour, bonus);
}
