/*
 * Turns a result code into a chat line and, for some codes, a system voice. ShowHonorResult looks
 * the code up through HonorResultFor, builds the text from the text table, and only then plays the
 * voice and posts the line. One text carries a number from the reserved table and is formatted on
 * its own path.
 */
#include "Network/HonorResults.h"

#include "app/state/ClientApplication.h"
#include "tables/ReservedDef.h"
#include "tables/TextMgr.h"
#include "utility/ScreenPort.h"

#include <string>

namespace {

// Codes 1..79 with their own line; "silent" codes post nothing; every other code posts 8000004.
struct ResultRow {
    int code;
    HonorResultText text;
};
constexpr int kSilent = 0;
constexpr int kGenericText = 8000004;
// The search is linear and takes the first match, so rows may stand in any order but a code must
// appear once. Codes 4 and 5 share text 1652.
const ResultRow kResultRows[] = {
    {1, {kSilent, nullptr}},   {7, {kSilent, nullptr}},   {8, {kSilent, nullptr}},   {9, {kSilent, nullptr}},
    {10, {kSilent, nullptr}},  {11, {kSilent, nullptr}},  {14, {kSilent, nullptr}},  {40, {kSilent, nullptr}},
    {47, {kSilent, nullptr}},  {50, {kSilent, nullptr}},  {51, {kSilent, nullptr}},  {52, {kSilent, nullptr}},
    {54, {kSilent, nullptr}},  {56, {kSilent, nullptr}},  {58, {kSilent, nullptr}},
    {2, {1650, "SystemVoice\\sys_voice08.wav"}},
    {3, {1651, nullptr}},      {4, {1652, nullptr}},      {5, {1652, nullptr}},      {6, {1653, nullptr}},
    {12, {402, "SystemVoice\\sys_voice23.wav"}},
    {13, {403, "SystemVoice\\sys_voice09.wav"}},
    {21, {1905304, nullptr}},  {25, {7768, nullptr}},     {30, {700519, nullptr}},   {41, {2006039, nullptr}},
    {42, {2006059, nullptr}},  {46, {2006057, nullptr}},  {48, {2006055, nullptr}},  {55, {2006058, nullptr}},
    {65, {2006060, nullptr}},  {66, {2006041, nullptr}},  {73, {2006042, nullptr}},  {79, {7771, nullptr}},
};
// Must stay equal to the text in the row of code 65, because ShowHonorResult recognises the
// formatted line by this number.
constexpr int kLevelText = 2006060;

// The registration level's text names the level the reserved table asks for.
std::string HonorLevelText() {
    // Without the reserved table the level is -1 and the line is still formatted with it; a failed
    // format gives an empty string, which posts nothing.
    CReservedDef* reserved = CReservedDef::GetInstance();
    const int level = reserved ? reserved->GetInt(CReservedDef::GetKeyIndex("KEY_MERCENARY_REG_LEVEL"),
                                                  CReservedDef::GetSubKeyIndex("SKEY_MERCENARY_REG_LEVEL"))
                               : -1;
    CTextMgr* texts = CTextMgr::GetInstance();
    char out[1024] = {};
    if (!texts || !texts->FormatText(kLevelText, out, sizeof(out), "%d", level)) return {};
    return out;
}

std::string HonorText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? text : "";
}

}  // namespace

HonorResultText HonorResultFor(int code) {
    for (const ResultRow& row : kResultRows)
        if (row.code == code) return row.text;
    // A code between the listed ones ends here too: 20 has no row, so it gives 8000004 without a
    // voice.
    return {kGenericText, nullptr};
}

void ShowHonorResult(int code) {
    const HonorResultText row = HonorResultFor(code);
    if (row.text == kSilent) return;
    const std::string text = row.text == kLevelText ? HonorLevelText() : HonorText(row.text);
    // Tested before the voice, so a missing text never leaves a voice playing without its line.
    if (text.empty()) return;
    if (row.voice)
        if (ClientApplication* app = ClientApplication::Get()) app->PlaySystemVoice(row.voice);
    screens::PostLine(text, 12);
}
