/*
 * Turns a skill result code into a chat line and, for some codes, a system voice. ShowSkillError
 * traces the code, gets its text number from GetSkillErrorText, resolves that number in the text
 * manager and posts the result, then asks GetSkillErrorVoice for a sound. Both lookups are linear
 * searches over constant tables, so giving a code a text takes one row in the table for its sign.
 */
#include "Skill/SkillError.h"

#include "app/state/DeveloperTrace.h"
#include "app/state/ClientApplication.h"
#include "tables/TextMgr.h"
#include "utility/ScreenPort.h"

#include <cstdio>
#include <span>

namespace {

struct CodeText {
    int code;
    int text;
};

constexpr CodeText kServerTexts[] = {
    {1, 9904},      {2, 70396},     {3, 1905191},   {4, 619},       {5, 620},     {7, 9906},   {10, 7771},
    {11, 9907},     {13, 1071},     {14, 1306},     {15, 9078},     {16, 9079},   {17, 9080},  {18, 9081},
    {19, 3521},     {20, 9083},     {21, 11806},    {22, 1931048},  {23, 1931068}, {24, 1931069}, {25, 70382},
    {26, 7771},     {28, 11534},    {29, 3556},     {30, 9085},     {31, 9084},   {32, 9001201}, {33, 9001202},
};

constexpr CodeText kClientTexts[] = {
    {-100, 9001}, {-99, 9005},  {-98, 9006},  {-97, 40010}, {-96, 9007},  {-95, 9007},  {-93, 9003},  {-92, 9003},
    {-90, 9029},  {-91, 9030},  {-89, 9028},  {-28, 9028},  {-88, 9027},  {-87, 9026},  {-86, 9025},  {-85, 9024},
    {-84, 9023},  {-83, 9022},  {-82, 9021},  {-1, 9021},   {-81, 9009},  {-80, 9010},  {-79, 9011},  {-78, 9012},
    {-77, 9057},  {-76, 9018},  {-75, 9018},  {-74, 9017},  {-73, 9020},  {-72, 9019},  {-71, 9032},  {-70, 9033},
    {-69, 9034},  {-68, 9035},  {-67, 9036},  {-66, 9037},  {-65, 1633},  {-64, 1635},  {-63, 9039},  {-62, 9040},
    {-61, 80004}, {-60, 9041},  {-59, 2329},  {-58, 80003}, {-57, 9042},  {-56, 9043},  {-55, 80001}, {-54, 80002},
    {-53, 9044},  {-52, 9045},  {-51, 9046},  {-50, 9047},  {-48, 80005}, {-47, 9048},  {-46, 9049},  {-45, 9050},
    {-44, 9055},  {-43, 9056},  {-42, 40100}, {-41, 9015},  {-40, 1400006}, {-39, 9058}, {-37, 9063}, {-36, 9082},
    {-35, 9059},  {-34, 9060},  {-33, 9061},  {-32, 9062},  {-30, 6530},  {-27, 9066},  {-26, 9065},  {-25, 9067},
    {-24, 9068},  {-19, 9069},  {-18, 1900043}, {-15, 5101}, {-14, 1905185}, {-13, 1905186}, {-11, 9013}, {-9, 9077},
    {-8, 70312},  {-7, 70313},  {-6, 9073},   {-5, 9074},   {-4, 9076},
};

struct CodeVoice {
    int code;
    const char* voice;
};

constexpr CodeVoice kVoices[] = {
    {-100, "SystemVoice\\sys_voice11.wav"}, {-99, "SystemVoice\\sys_voice10.wav"}, {-98, "SystemVoice\\sys_voice08.wav"},
    {-97, "SystemVoice\\sys_voice08.wav"},  {-96, "SystemVoice\\sys_voice08.wav"}, {-95, "SystemVoice\\sys_voice08.wav"},
    {-93, "SystemVoice\\sys_voice07.wav"},  {-92, "SystemVoice\\sys_voice07.wav"}, {-90, "SystemVoice\\sys_voice32.wav"},
};

constexpr int kEmptyLineCode = -94;

}  // namespace

int GetSkillErrorText(int code) {
    // Answered before the search, since a code missing from the tables gives -1 and so a visible
    // error line.
    if (code == kEmptyLineCode) return 0;
    // Zero goes to the client table, which has no row for it, so it also gives -1.
    for (const CodeText& t : code > 0 ? std::span<const CodeText>(kServerTexts) : std::span<const CodeText>(kClientTexts))
        if (t.code == code) return t.text;
    return -1;
}

const char* GetSkillErrorVoice(int code) {
    for (const CodeVoice& v : kVoices)
        if (v.code == code) return v.voice;
    return nullptr;
}

int ShowSkillError(int code) {
    char trace[48];
    std::snprintf(trace, sizeof trace, "skill error %d\n", code);
    DeveloperTrace(trace);
    // The trace above is written even when there is no chat; without chat the voice is skipped
    // too.
    if (!screens::ChatExists()) return -1;
    const int text = GetSkillErrorText(code);
    // Declared outside the branches because message may point into it until PostLine has run.
    char line[64];
    const char* message = "";
    // A number above 0 whose text cannot be found posts an empty line, whereas a code without a
    // number, such as 6, posts "skill err : 6" and so can still be identified.
    if (text > 0) {
        CTextMgr* texts = CTextMgr::GetInstance();
        const char* found = texts ? texts->GetText(text) : nullptr;
        message = found ? found : "";
    } else if (text < 0) {
        std::snprintf(line, sizeof line, "skill err : %d", code);
        message = line;
    }
    screens::PostLine(message, 10);
    // Comes after the line is posted and does not affect the result, which is 0 with or without a
    // voice.
    if (const char* voice = GetSkillErrorVoice(code))
        if (ClientApplication* app = ClientApplication::Get()) app->PlaySystemVoice(voice);
    return 0;
}
