// The sink's text builders: result codes turned into posted texts (some with a system voice), and
// attribute lines for item tooltips.
#include "Interface3/Chat/ChatWindows.h"

#include "Interface3/MiniGame/UICardGame.h"
#include "app/GameClientManager.h"
#include "item/ItemScript.h"
#include "item/NuvorItemBase.h"

#include <cstdio>

namespace {

struct ResultRow {
    int code;
    int text;
    const char* voice;
};

constexpr ResultRow kWhisperResults[] = {
    {4, 1304, nullptr},    {17, 1305, nullptr}, {20, 19011, nullptr}, {22, 7824, nullptr},
    {23, 1900075, nullptr}, {24, 19103, nullptr}, {49, 7834, nullptr},
};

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

template <size_t N>
const ResultRow* Find(const ResultRow (&table)[N], int code) {
    for (const ResultRow& row : table)
        if (row.code == code) return &row;
    return nullptr;
}

void PlayVoice(const char* voice) {
    if (!voice) return;
    if (GameClientManagerClass* app = GameClientManagerClass::GetInstance()) app->PlaySystemVoice(voice);
}

// How an attribute line is written.
enum class Form { kPlus, kPercentPlain, kTenThousandth, kMinusThousandth, kMetres, kPlusColour, kTight, kSpaced, kColon };

struct AttributeRow {
    int code;
    int text;
    Form form;
};

constexpr AttributeRow kAttributes[] = {
    {21, 200053, Form::kPlus},   {22, 200054, Form::kPlus},   {62, 200000, Form::kPlus},
    {63, 200004, Form::kPlus},   {64, 200003, Form::kPlus},   {65, 200002, Form::kPlus},
    {66, 200001, Form::kPlus},   {67, 200005, Form::kPlus},   {68, 200014, Form::kPlus},
    {69, 200015, Form::kPlus},   {70, 200016, Form::kPlus},   {71, 200010, Form::kPlus},
    {72, 200011, Form::kPlus},   {73, 200012, Form::kPlus},   {74, 200018, Form::kPlus},
    {99, 200055, Form::kPlus},   {208, 200055, Form::kPlus},  {100, 200056, Form::kPlus},
    {101, 200057, Form::kPlus},  {206, 200057, Form::kPlus},  {102, 200058, Form::kPercentPlain},
    {103, 6432, Form::kTenThousandth}, {105, 6434, Form::kTenThousandth}, {106, 6435, Form::kTenThousandth},
    {104, 6433, Form::kMinusThousandth}, {107, 6436, Form::kMetres},
    {130, 200014, Form::kPlusColour}, {131, 200016, Form::kPlusColour}, {132, 200015, Form::kPlusColour},
    {133, 200056, Form::kPlusColour},
    {150, 200029, Form::kTight}, {166, 200014, Form::kTight}, {197, 200014, Form::kTight},
    {167, 200015, Form::kTight}, {199, 200015, Form::kTight}, {168, 200016, Form::kTight},
    {200, 200016, Form::kTight}, {169, 200013, Form::kTight}, {207, 200013, Form::kTight},
    {179, 200061, Form::kTight}, {195, 200061, Form::kTight}, {191, 200082, Form::kTight},
    {192, 200081, Form::kTight},
    {175, 6459, Form::kSpaced},  {204, 6459, Form::kSpaced},  {176, 6460, Form::kSpaced},
    {203, 6460, Form::kSpaced},  {181, 6461, Form::kSpaced},  {202, 6461, Form::kSpaced},
    {182, 6462, Form::kSpaced},  {201, 6462, Form::kSpaced},  {180, 200028, Form::kSpaced},
    {183, 200070, Form::kSpaced}, {196, 200070, Form::kSpaced}, {185, 200057, Form::kSpaced},
    {205, 200057, Form::kSpaced}, {193, 200065, Form::kSpaced}, {194, 9001014, Form::kSpaced},
    {209, 9001204, Form::kSpaced},
    {188, 3025, Form::kColon},   {198, 3025, Form::kColon},   {189, 5091, Form::kColon},
};

constexpr int kAttributeColourStyle = 19;

}  // namespace

void CChatWindows::ShowWhisperResult(int code) {
    const ResultRow* row = Find(kWhisperResults, code);
    // An unknown code still posts its (empty) line.
    const std::string text = row ? ChatText(row->text) : std::string();
    AddMessage(text, NoticeType());
}

void CChatWindows::ShowActionResult(int code) {
    const ResultRow* row = Find(kActionResults, code);
    if (!row) return;
    PlayVoice(row->voice);
    const std::string text = ChatText(row->text);
    if (!text.empty()) AddMessage(text, 12);
}

void CChatWindows::ShowGuildRequestResult(int code) {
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

void CChatWindows::ShowServiceResult(int code) {
    const ResultRow* row = Find(kServiceResults, code);
    if (!row) return;
    PlayVoice(row->voice);
    const std::string text = ChatText(row->text);
    if (!text.empty()) AddMessage(text, 12);
}

void CChatWindows::FormatAttributeText(std::string& out, int code, int value, int* colour, int bonus) {
    out.clear();
    const AttributeRow* row = nullptr;
    for (const AttributeRow& r : kAttributes)
        if (r.code == code) row = &r;
    if (!row) return;
    const int n = value + bonus;
    const std::string text = ChatText(row->text);
    char line[1024];
    switch (row->form) {
    case Form::kPlus: std::snprintf(line, sizeof line, "%s + %d", text.c_str(), n); break;
    case Form::kPercentPlain: std::snprintf(line, sizeof line, "%s + %d%%", text.c_str(), n); break;
    case Form::kTenThousandth: std::snprintf(line, sizeof line, "%s + %.f%%", text.c_str(), double(n / 10000)); break;
    case Form::kMinusThousandth: std::snprintf(line, sizeof line, "%s - %d", text.c_str(), n / 1000); break;
    case Form::kMetres: std::snprintf(line, sizeof line, "%s%dm", text.c_str(), n / 1000); break;
    case Form::kPlusColour:
        std::snprintf(line, sizeof line, "%s + %d", text.c_str(), n);
        if (colour) *colour = kAttributeColourStyle;
        break;
    case Form::kTight: std::snprintf(line, sizeof line, "%s +%d%%", text.c_str(), n); break;
    case Form::kSpaced: std::snprintf(line, sizeof line, "%s + %d%%", text.c_str(), n); break;
    case Form::kColon: std::snprintf(line, sizeof line, "%s : +%d%%", text.c_str(), n); break;
    }
    out = line;
}

void CChatWindows::FormatItemAttributeText(std::string& out, int code, const NuvorItemBase* item, int* colour,
                                           int bonus) {
    out.clear();
    if (item) FormatAttributeText(out, code, item->GetAttribute(code), colour, bonus);
}

void CChatWindows::FormatSocketAttributeText(std::string& out, int code, const CItemScript* script, int* colour,
                                             int bonus) {
    out.clear();
    if (script) FormatAttributeText(out, code, script->GetAttribute(code), colour, bonus);
}
