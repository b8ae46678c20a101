/*
 * Writes the layout files GM window tests load and records the lines those windows submit. Each
 * layout is built in memory from control records, then trimmed or padded to a requested count and
 * stored under the test's data root. The page grid is computed twice, once when the buttons are
 * written and once when a test asks for a button's centre, so both formulas must change together.
 * The submit sink swaps its chat tab for a new one to empty the recorded history.
 */
#include "support/GmKit.h"

#include "Interface/UIMgr.h"
#include "Network/SharedPackers.h"
#include "support/ChatKit.h"
#include "support/UiLayoutFile.h"

namespace kit {

namespace {

constexpr const char* kPageLayouts[] = {"08_GMWindowMain.ui",     "08_GMWindowCharacter.ui", "08_GMWindowNPC.ui",
                                        "08_GMWindowNPCShop.ui",  "08_GMWindowWorld.ui",     "08_GMWindowItem.ui",
                                        "08_GMWindowEtc.ui"};
// Parallel to kPageLayouts, indexed by window id minus 384. Title bar and close button are not
// counted, so the first page has 8 + 2 = 10 controls.
constexpr int kPageButtons[] = {8, 27, 9, 24, 24, 24, 10};

UiControlRecord GmButton(int x, int y, int width, int height) {
    UiControlRecord b = LayoutControl(0, x, y, width, height);
    for (int i = 0; i < 3; ++i) b.children.push_back(LayoutControl(1, 0, 0, width, height));
    return b;
}

// Forces the file to exactly count controls: resize only ever shrinks here, and the loop pads with
// 1 x 1 fillers. A three-control layout with count 2 loses its last control; with count 5 it gains
// two fillers.
void WriteGmLayout(const TempDataRoot& root, const std::string& name, UiLayoutFile file, size_t count) {
    file.controls.resize(std::min(file.controls.size(), count), LayoutControl(1, 0, 0, 1, 1));
    while (file.controls.size() < count) file.controls.push_back(LayoutControl(1, 0, 0, 1, 1));
    std::string lower = name;
    // The cast keeps tolower defined for characters that are negative as plain char.
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    root.WriteFile("bitmaps/interface4/ui/" + lower, file.Bytes());
}

UiLayoutFile GmLayout(int width, int height) {
    UiLayoutFile file;
    file.width = width;
    file.height = height;
    return file;
}

}  // namespace

int GmPageButtons(int windowId) {
    return windowId >= 384 && windowId <= 390 ? kPageButtons[windowId - 384] : 0;
}

void GmControlCentre(int index, int x, int y, int& cx, int& cy) {
    if (index == 0) {
        cx = x + 100;
        cy = y + 12;
    } else if (index == 1) {
        cx = x + 220;
        cy = y + 12;
    } else {
        // Half of a 110 x 22 button is added to its corner. Index 7 is the sixth button, column 1,
        // row 1: x + 10 + 114 + 55 = x + 179, y + 30 + 26 + 11 = y + 67.
        cx = x + 10 + ((index - 2) % 4) * 114 + 55;
        cy = y + 30 + ((index - 2) / 4) * 26 + 11;
    }
}

void WriteGmLayouts(const TempDataRoot& root, size_t noticeControls, size_t helpControls) {
    for (int page = 0; page < 7; ++page) {
        UiLayoutFile file = GmLayout(470, 240);
        file.controls.push_back(GmButton(0, 0, 200, 24));
        file.controls.push_back(GmButton(210, 2, 20, 20));
        for (int i = 0; i < kPageButtons[page]; ++i)
            file.controls.push_back(GmButton(10 + (i % 4) * 114, 30 + (i / 4) * 26, 110, 22));
        WriteGmLayout(root, kPageLayouts[page], file, file.controls.size());
    }

    UiLayoutFile score = GmLayout(260, 200);
    score.controls.push_back(GmButton(0, 0, 234, 24));
    score.controls.push_back(GmButton(236, 2, 20, 20));
    // This button and the next must stay at indices 2 and 3 and keep their rectangles, since
    // GmScorePoints holds their centres: 40 + 80 / 2 = 80, 164 + 24 / 2 = 176.
    score.controls.push_back(GmButton(40, 164, 80, 24));
    score.controls.push_back(GmButton(140, 164, 80, 24));
    for (int i = 0; i < 3; ++i) score.controls.push_back(LayoutControl(10, 120, 32 + 20 * i, 130, 16));
    UiControlRecord combo = LayoutControl(4, 10, 96, 240, 18);
    combo.children.push_back(LayoutControl(1, 0, 0, 222, 18));
    // Child positions are relative to the combo box, so this button spans x 232 to 250 in the
    // window, around kDropX.
    combo.children.push_back(GmButton(222, 0, 18, 18));
    UiControlRecord list = LayoutControl(3, 0, 18, 240, 90);
    list.lineSpacing = 3;
    list.topMargin = list.leftMargin = list.rightMargin = 2;
    list.children.push_back(LayoutControl(1, 0, 0, 240, 14));
    combo.children.push_back(list);
    score.controls.push_back(combo);
    score.controls.push_back(LayoutControl(7, 10, 128, 240, 18));
    WriteGmLayout(root, "Gm_Score.ui", score, score.controls.size());

    UiLayoutFile notice = GmLayout(300, 160);
    notice.controls.push_back(GmButton(0, 0, 274, 24));
    UiControlRecord lines = LayoutControl(3, 8, 28, 284, 124);
    lines.lineSpacing = 3;
    lines.children.push_back(LayoutControl(1, 0, 0, 284, 14));
    notice.controls.push_back(lines);
    notice.controls.push_back(GmButton(276, 2, 20, 20));
    WriteGmLayout(root, "GM_Messege.ui", notice, noticeControls);

    UiLayoutFile help = GmLayout(260, 120);
    help.controls.push_back(GmButton(0, 0, 234, 24));
    help.controls.push_back(GmButton(236, 2, 20, 20));
    help.controls.push_back(LayoutControl(6, 10, 30, 240, 80));
    WriteGmLayout(root, "GM_Help.ui", help, helpControls);
}

GmSubmitSink::GmSubmitSink(CUIMgr& ui, const TempDataRoot& root) : m_ui(ui) {
    WriteChatTabLayouts(root);
    Renew();
    SetGameStarted(true);
}

GmSubmitSink::~GmSubmitSink() {
    SetGameStarted(false);
    // Unregistered while m_chat still owns the window, because the manager was given a raw
    // pointer. The manager must therefore outlive the sink.
    m_ui.RemoveWindow(m_chat.get());
}

void GmSubmitSink::Renew() {
    // The old window leaves the manager before the assignment below destroys it; on the first call
    // there is none.
    if (m_chat) m_ui.RemoveWindow(m_chat.get());
    m_chat = std::make_unique<CUIChatWindow2Mgr>();
    m_chat->CreateTab(0, 63);
    m_ui.AddWindow(m_chat.get());
}

std::vector<std::string> GmSubmitSink::Lines() const {
    const CUIChatWindow2* main = m_chat->GetMainChatWindow();
    return main ? main->History() : std::vector<std::string>();
}

std::vector<std::string> GmSubmitSink::Take() {
    // Copied first, since Renew destroys the window that holds the history.
    std::vector<std::string> lines = Lines();
    Renew();
    return lines;
}

}  // namespace kit
