/*
 * Builds the fixtures that chat tests run on. A window records the chat lines sent to it, and two
 * text tables are filled either with made-up texts or from the sample TSV files. A byte builder
 * chains message fields into a body. The layout writer puts eight small UI files into the
 * temporary data root, and the two functions at the end use them to open the main chat window and
 * reach its input. Tests address controls by index, so the order in which a layout's controls are
 * pushed is part of its content.
 */
#include "support/ChatKit.h"

#include "Interface/EditTextInput.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "support/ItemKit.h"
#include "support/UiLayoutFile.h"

#include <cstdlib>
#include <fstream>

namespace kit {

// Joins the chat sink only if one already exists when the window is built; without one the window
// still works but has to be fed by calling AddChatText directly.
RecordingChatWindow::RecordingChatWindow(int id) : CUIChatBaseWindow(id), m_input(new EditTextInputClass(0, 0, 10, 10, 200, 0, 0)) {
    if (CChatWindows* sink = CChatWindows::GetInstance()) sink->AddWindow(this);
}

RecordingChatWindow::~RecordingChatWindow() = default;

// Keeps each call in arrival order without drawing or filtering. The unnamed byte pointer is not
// recorded, and the record takes the link count before the link info, the reverse of the
// parameters.
void RecordingChatWindow::AddChatText(short type, const std::string& text, int style, const uint8_t*,
                                      CChattingLinkInfo* linkInfo, int linkCount) {
    lines.push_back({type, text, style, linkCount, linkInfo});
}

ChatTexts::ChatTexts(std::initializer_list<int> numbers) : ChatTexts(std::vector<int>(numbers)) {}

// Text n reads "T" followed by n, so number 63 gives "T63" and a test can tell from the output
// which number was looked up. The folder name is one that should not exist, leaving these records
// as the content.
ChatTexts::ChatTexts(const std::vector<int>& numbers) : m_texts(new CTextMgr("/nonexistent-chat-texts")) {
    for (int n : numbers) m_texts->AddTextRecord(n, "T" + std::to_string(n), "", "", 0.0f);
}

ChatTexts::~ChatTexts() = default;

namespace {
// The rows of a sample table: a number, a tab and the text up to the next tab (comments, the heading
// row and blank rows left out).
template <typename Add>
void ReadSampleTable(const std::string& path, Add add) {
    // A file that cannot be opened yields no lines, so the table stays empty and no error is
    // raised here.
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0) continue;
        char* end = nullptr;
        const long number = std::strtol(line.c_str(), &end, 10);
        // The number has to fill the whole first column: a heading word or "12a" stops the parse
        // before the tab and the row is skipped.
        if (end != line.c_str() + tab) continue;
        const size_t next = line.find('\t', tab + 1);
        // For "12<tab>Hello<tab>note" the tabs are at 2 and 8, so 8 - 2 - 1 = 5 characters from
        // position 3 give "Hello". Without a second tab the text runs to the end of the line.
        add(int(number), line.substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1));
    }
}
}  // namespace

SampleTexts::SampleTexts() : m_texts(new CTextMgr("/nonexistent-sample-texts")) {
    const std::string folder = std::string(KAVEL_SOURCE_DIR) + "/data/text/";
    ReadSampleTable(folder + "Text.tsv", [&](int n, const std::string& text) { m_texts->AddTextRecord(n, text, "", "", 0.0f); });
    ReadSampleTable(folder + "UIText.tsv", [&](int n, const std::string& text) { m_texts->AddUITextRecord(n, text); });
}

SampleTexts::~SampleTexts() = default;

// Keeps the low eight bits only, which lets the wider writers pass shifted values without masking
// them.
ChatBody& ChatBody::U8(uint32_t v) {
    m_bytes.push_back(uint8_t(v));
    return *this;
}
ChatBody& ChatBody::U16(uint32_t v) { return U8(v).U8(v >> 8); }
// Low byte first: 0x12345678 is stored as 78 56 34 12.
ChatBody& ChatBody::U32(uint32_t v) { return U16(v).U16(v >> 16); }

// Always writes exactly width bytes, cutting a longer name and filling a shorter one with zeros. A
// name of width bytes or more therefore has no closing zero.
ChatBody& ChatBody::Name(const std::string& name, size_t width) {
    for (size_t i = 0; i < width; ++i) U8(i < name.size() ? uint8_t(name[i]) : 0);
    return *this;
}

// Appends the raw bytes with neither a length nor a closing zero.
ChatBody& ChatBody::Bytes(const std::string& text) {
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    return *this;
}

// Kind byte 1, the start and end, then a whole item record in place of a four-byte value. The
// item's id is fixed at 1; only its type varies.
ChatBody& ChatBody::ItemLink(uint16_t start, uint16_t end, uint32_t itemType) {
    QrItemBytes item;
    item.type = itemType;
    item.id = 1;
    return U8(1).U16(start).U16(end).Bytes(item.Bytes());
}

// Nine bytes in all. The kind is written unchecked; kind 1 is the one ItemLink follows with an
// item record.
ChatBody& ChatBody::ValueLink(uint8_t kind, uint16_t start, uint16_t end, uint32_t value) {
    return U8(kind).U16(start).U16(end).U32(value);
}

namespace {

UiControlRecord Control(int type, int x, int y, int width, int height) {
    UiControlRecord r = LayoutControl(type, x, y, width, height);
    r.version = 1.5f;
    return r;
}

// A button with its normal, hover and pressed images and, when asked, a caption (child 3).
UiControlRecord ButtonRecord(int x, int y, int width, int height, bool caption) {
    UiControlRecord b = Control(0, x, y, width, height);
    for (int i = 0; i < 3; ++i) b.children.push_back(Control(1, 0, 0, width, height));
    if (caption) b.children.push_back(Control(10, 0, 0, width, height));
    return b;
}

UiControlRecord CheckRecord(int x, int y) {
    UiControlRecord c = Control(5, x, y, 12, 12);
    for (int i = 0; i < 4; ++i) c.children.push_back(Control(1, 0, 0, 12, 12));
    return c;
}

// Forces the layout to exactly count controls: a lower count drops the last ones, a higher one
// appends 1 x 1 images. The tab layout builds 24, so a count of 20 loses its last four and 26
// gains two. The file is taken by value, so the caller's layout is left whole.
void Write(const TempDataRoot& root, const char* name, UiLayoutFile file, size_t count) {
    file.controls.resize(std::min(file.controls.size(), count));
    while (file.controls.size() < count) file.controls.push_back(Control(1, 0, 0, 1, 1));
    root.WriteFile(std::string("bitmaps/interface4/ui/") + name, file.Bytes());
}

UiLayoutFile Layout(int width, int height) {
    UiLayoutFile file;
    file.width = width;
    file.height = height;
    return file;
}

}  // namespace

void WriteChatTabLayouts(const TempDataRoot& root, const ChatLayoutCounts& counts) {
    UiLayoutFile tab = Layout(kChatTabWidth, kChatTabHeight);
    tab.controls.push_back(ButtonRecord(2, 22, 14, 14, false));
    UiControlRecord list = Control(3, 16, 22, 340, 172);
    list.lineSpacing = 3;
    list.topMargin = list.leftMargin = list.rightMargin = 2;
    list.children.push_back(Control(1, 12, 0, 328, 14));
    list.children.push_back(Control(2, 0, 0, 12, 172));
    tab.controls.push_back(list);
    UiControlRecord notice = Control(3, 16, 196, 340, 20);
    notice.children.push_back(Control(1, 0, 0, 328, 14));
    tab.controls.push_back(notice);
    tab.controls.push_back(Control(7, 16, 220, 340, 18));
    tab.controls.push_back(ButtonRecord(0, 0, 10, 10, false));
    tab.controls.push_back(Control(6, 0, 18, 360, 222));
    // Controls 6 to 14; the middle one, control 10, is 16 x 16 and the others 8 x 8.
    for (int i = 0; i < 9; ++i) tab.controls.push_back(Control(1, 0, 0, i == 4 ? 16 : 8, i == 4 ? 16 : 8));
    tab.controls.push_back(ButtonRecord(2, 40, 14, 14, false));
    for (int p = 0; p < 6; ++p) tab.controls.push_back(ButtonRecord(ChatTabButtonX(p), 0, 54, 18, true));
    tab.controls.push_back(Control(1, 0, 0, 4, 18));
    tab.controls.push_back(Control(1, 0, 0, 54, 18));
    Write(root, "chatting_common_r.ui", tab, counts.tab);

    UiLayoutFile option = Layout(120, 180);
    for (int i = 0; i < 9; ++i) option.controls.push_back(ButtonRecord(0, 20 * i, 120, 20, true));
    Write(root, "chatting_click.ui", option, counts.option);

    UiLayoutFile setting = Layout(300, 420);
    // First control of each four-control row. The starts are listed because control 51 sits
    // between the fourth and fifth rows, breaking the even step of four.
    static constexpr int kRowStarts[8] = {35, 39, 43, 47, 52, 56, 60, 64};
    for (int c = 0; c < 68; ++c) {
        int row = -1;
        // The ranges do not overlap, so at most one row matches; row stays -1 for a control
        // outside them.
        for (int r = 0; r < 8; ++r)
            if (c >= kRowStarts[r] && c < kRowStarts[r] + 4) row = r;
        if (c == 0) setting.controls.push_back(ButtonRecord(0, 0, 300, 20, false));
        else if (c == 1 || c == 2) setting.controls.push_back(ButtonRecord(150 + 70 * (c - 1), 390, 60, 20, true));
        else if (c >= 3 && c <= 11) setting.controls.push_back(CheckRecord(10, 30 + 20 * (c - 3)));
        else if (c >= 14 && c <= 22) setting.controls.push_back(Control(1, 130, 30 + 20 * (c - 14), 16, 12));
        else if (c >= 23 && c <= 31) setting.controls.push_back(ButtonRecord(150, 30 + 20 * (c - 23), 16, 12, false));
        else if (c == 51) setting.controls.push_back(Control(2, 284, 210, 12, 160));
        else if (row >= 0) {
            // Control 57 falls in row 5 (56 to 59) as part 1, so it becomes a check box at y = 215
            // + 100 = 315.
            const int part = c - kRowStarts[row], y = 215 + 20 * row;
            if (part == 0) setting.controls.push_back(Control(10, 30, y, 100, 16));
            else if (part == 1) setting.controls.push_back(CheckRecord(10, y));
            else if (part == 2) setting.controls.push_back(Control(1, 140, y, 16, 12));
            else setting.controls.push_back(ButtonRecord(160, y, 16, 12, false));
        } else {
            setting.controls.push_back(Control(1, 0, 0, 16, 12));  // 12, 13, 32, 33 and the swatch template 34
        }
    }
    Write(root, "chatting_setting_a.ui", setting, counts.setting);

    UiLayoutFile colour = Layout(200, 140);
    colour.controls.push_back(Control(1, 0, 0, 200, 140));
    for (int i = 0; i < 3; ++i) colour.controls.push_back(ButtonRecord(10 + 62 * i, 110, 56, 20, true));
    // Controls 4 to 19, in two lines of eight: i = 9 lands at x = 32, y = 34.
    for (int i = 0; i < 16; ++i) colour.controls.push_back(ButtonRecord(10 + 22 * (i % 8), 10 + 24 * (i / 8), 20, 20, false));
    colour.controls.push_back(Control(1, 0, 0, 20, 20));
    colour.controls.push_back(Control(1, 0, 0, 16, 16));
    Write(root, "chatting_setting_color.ui", colour, counts.colour);

    UiLayoutFile confirm = Layout(200, 80);
    confirm.controls.push_back(ButtonRecord(30, 50, 60, 20, true));
    confirm.controls.push_back(ButtonRecord(110, 50, 60, 20, true));
    // Both dialogs share one layout, but each file has its own control count.
    Write(root, "chatting_setting_c.ui", confirm, counts.remove);
    Write(root, "chatting_setting_d.ui", confirm, counts.reset);

    UiLayoutFile title = Layout(200, 90);
    title.controls.push_back(Control(1, 0, 0, 200, 90));
    title.controls.push_back(ButtonRecord(30, 60, 60, 20, true));
    title.controls.push_back(ButtonRecord(110, 60, 60, 20, true));
    title.controls.push_back(Control(7, 20, 30, 160, 18));
    Write(root, "chatting_setting_b.ui", title, counts.title);

    UiLayoutFile size = Layout(40, 110);
    for (int i = 0; i < 5; ++i) size.controls.push_back(ButtonRecord(0, 22 * i, 40, 20, true));
    Write(root, "sizewindow.ui", size, counts.size);
}

// The layouts are written before the manager exists, so they are on disk when the tab is created.
// If CreateTab fails the result is null, yet the manager stays added to ui.
CUIChatWindow2* OpenMainChatWindow(const TempDataRoot& root, CUIMgr& ui) {
    WriteChatTabLayouts(root);
    auto* tabs = new CUIChatWindow2Mgr(&ui);
    ui.AddWindow(tabs);
    return tabs->CreateTab(0, 63) ? tabs->GetMainChatWindow() : nullptr;
}

// window, when given, is set even on failure and then holds null. An input that is already open is
// reused; the result is null if there is no main window or its input does not open. The returned
// control belongs to the window, so callers must not delete it.
EditControlClass* MainChatInput(const TempDataRoot& root, CUIMgr& ui, CUIChatWindow2** window) {
    CUIChatWindow2* main = OpenMainChatWindow(root, ui);
    if (window) *window = main;
    if (!main) return nullptr;
    if (!main->HasInput()) main->OpenInput();
    return main->HasInput() ? &main->Input() : nullptr;
}

}  // namespace kit
