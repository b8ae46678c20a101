#pragma once
// Test kit for the GM windows: their layouts written field by field (every GM page: 0 title bar, 1
// close, then buttons in four columns), where a page's button sits, and a recording submit sink:
// the real main chat tab, whose input history keeps every line handed to the chat input.
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "support/TestKit.h"

#include <memory>
#include <string>
#include <vector>

class CUIMgr;

namespace kit {

// Button counts from index 2 of the GM pages by window id (384-390).
int GmPageButtons(int windowId);
// The layouts of 384-390, "Gm_Score.ui", "GM_Messege.ui" and "GM_Help.ui" (a count given replaces
// the right one of the last two).
void WriteGmLayouts(const TempDataRoot& root, size_t noticeControls = 3, size_t helpControls = 3);
// The centre of control `index` of a GM page laid out at (x, y).
void GmControlCentre(int index, int x, int y, int& cx, int& cy);
// Gm_Score.ui's controls at window origin (0, 0): centres of apply (2), cancel (3), the combo box's
// drop button and its list's first row.
struct GmScorePoints {
    static constexpr int kApplyX = 80, kApplyY = 176, kCancelX = 180, kCancelY = 176;
    static constexpr int kDropX = 240, kDropY = 105;
    static constexpr int kListX = 60, kListY = 114;
};

// The main chat tab registered with the manager, the game started: lines submitted with
// CChatWindows::SubmitChatLine reach its input and are kept (a repeated line moves to the end, at
// most nine are kept). Needs the local player and content switch 204.
// Take answers the lines kept so far and starts a fresh tab.
class GmSubmitSink {
public:
    GmSubmitSink(CUIMgr& ui, const TempDataRoot& root);
    ~GmSubmitSink();
    std::vector<std::string> Lines() const;
    std::vector<std::string> Take();

private:
    void Renew();
    CUIMgr& m_ui;
    std::unique_ptr<CUIChatWindow2Mgr> m_chat;
};

}  // namespace kit
