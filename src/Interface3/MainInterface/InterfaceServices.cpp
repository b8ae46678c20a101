/*
 * Places windows and the shared tool tip on the screen and decides which control may show a tip.
 * Tip text comes in through AddText or AddLine; each non-empty call measures the lines again,
 * sizes the box and puts it above the cursor, and Show later draws the lines with the same row
 * arithmetic. The tip rules share one pointer, the dialog that holds the tips: HoldToolTipsFor
 * sets it, ReleaseToolTipsFrom clears it and ToolTipAllowed reads it. The window-placing functions
 * keep no state and work on the coordinates passed in.
 */
#include "Interface3/MainInterface/InterfaceServices.h"

#include "app/GameClientManager.h"
#include "platform/gfx/RenderDevice.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/UIFlexibleSizeWindow.h"
#include "Interface3/MainInterface/UIQuickSlotMgr.h"
#include "Text/FontClass.h"

#include <algorithm>
#include <vector>

// The left and top edges are tested first and win when both sides are near. On a screen 1024 wide,
// a window 200 wide at x 820 ends at 1020, past 1014, and moves to 824; one already beyond an edge
// is pulled back the same way.
void SnapToScreenEdges(int& x, int& y, int width, int height) {
    const int W = CUIBase::GetScreenWidth(), H = CUIBase::GetScreenHeight();
    if (x < 10) x = 0;
    else if (x + width > W - 10) x = W - width;
    if (y < 10) y = 0;
    else if (y + height > H - 10) y = H - height;
}

namespace {
// Not owned. ToolTipAllowed looks into this dialog, so it must be released before the dialog is
// destroyed.
const CUIBase* g_toolTipHolder = nullptr;

bool HeldBy(const CUIBase& window, const CUIControlBase* control) {
    for (size_t i = 0; i < window.GetControlCount(); ++i)
        if (const CUIControlBase* own = window.GetControl(int(i)); own && own->Holds(control)) return true;
    return false;
}
}  // namespace

void HideSharedToolTip() {
    if (CUIToolTipBox* tip = CUIToolTipBox::GetInstance()) tip->Deactivate();
}

void HideToolTipUnder(const CUIBase& cover) {
    const CUIControlBase* owner = CUIControlBase::ToolTipOwner();
    if (owner && cover.IsMouseInRect() && !HeldBy(cover, owner)) HideSharedToolTip();
}


void HoldToolTipsFor(const CUIBase* dialog) {
    g_toolTipHolder = dialog;
    HideSharedToolTip();
}

// Does nothing unless this dialog is the current holder, so a dialog that closes late does not end
// the hold of one that took over after it.
void ReleaseToolTipsFrom(const CUIBase* dialog) {
    if (g_toolTipHolder == dialog) g_toolTipHolder = nullptr;
}

bool ToolTipAllowed(const CUIControlBase& control) {
    if (CUIMgr::IsCursorCovered()) return false;
    return !g_toolTipHolder || HeldBy(*g_toolTipHolder, &control);
}

// x and y are outputs: the cursor position overwrites them before the grab point is taken off.
void DraggedWindowPosition(int grabX, int grabY, int width, int height, int& x, int& y) {
    CUIControlBase::CursorPos(x, y);
    x -= grabX;
    y -= grabY;
    SnapToScreenEdges(x, y, width, height);
}

bool PlaceClearOfOpenWindows(int width, int height, int& x, int& y) {
    const CUIMgr* ui = CUIMgr::GetInstance();
    const int W = CUIBase::GetScreenWidth(), H = CUIBase::GetScreenHeight();
    if (!ui || width <= 0 || height <= 0 || width > W || height > H) return false;
    constexpr int kGap = 4;
    // A window's box grown by the gap on each side, so a text that merely touches a box still
    // stands 4 pixels clear of the window.
    struct Box {
        int left, top, right, bottom;
    };
    std::vector<Box> windows;
    const auto add = [&](const CUIBase* window) {
        if (!window || window->GetWidth() <= 0 || window->GetHeight() <= 0 || window->GetWidth() >= W * 9 / 10) return;
        windows.push_back({window->GetX() - kGap, window->GetY() - kGap, window->GetX() + window->GetWidth() + kGap,
                           window->GetY() + window->GetHeight() + kGap});
    };
    for (const CUIBase* window : ui->OpenWindows()) {
        // The quick slots' manager draws its bars, each where the player put it, outside its own box.
        if (const auto* slots = dynamic_cast<const CUIQuickSlotMgr*>(window)) {
            for (const CUIQuickSlot* bar : slots->ShownBars()) add(bar);
            continue;
        }
        add(window);
    }
    // Rows to try: the wanted one and those just clear of each window's top and bottom; in each row the
    // free stretches between the windows it crosses, the text as near the wanted column as it fits.
    std::vector<int> rows = {y};
    // With a window at y 100, 50 high, the box runs from 96 to 154; a text 20 high gets the rows
    // 76 and 154, which touch the box without crossing it.
    for (const Box& b : windows) rows.insert(rows.end(), {b.top - height, b.bottom});
    bool found = false;
    int bestX = x, bestY = y;
    long best = 0;
    std::vector<std::pair<int, int>> blocked;
    for (const int row : rows) {
        if (row < 0 || row + height > H) continue;
        blocked.clear();
        for (const Box& b : windows)
            if (b.top < row + height && row < b.bottom) blocked.push_back({b.left, b.right});
        // Sorted by left edge, so that one sweep from left to right finds the gaps.
        std::sort(blocked.begin(), blocked.end());
        int from = 0;
        // The cost is the sideways plus the vertical distance from the wanted place. For x 300 and
        // width 100, the stretch 0 to 250 gives column 150 at a sideways cost of 150. On a tie the
        // earlier find stays, and the wanted row is tried first.
        const auto tryStretch = [&](int left, int right) {
            if (right - left < width) return;
            const int col = std::clamp(x, left, right - width);
            const long cost = long(std::abs(col - x)) + long(std::abs(row - y));
            if (!found || cost < best) found = true, best = cost, bestX = col, bestY = row;
        };
        for (const auto& [left, right] : blocked) {
            tryStretch(from, std::min(left, W));
            // The larger value is kept because a wide box can reach past the right edge of one
            // that starts after it.
            from = std::max(from, right);
        }
        tryStretch(from, W);
    }
    if (found) x = bestX, y = bestY;
    return found;
}

uint32_t TextColour(int code) { return ListRowColour(code); }

// The layout must hold exactly one control, whose pieces become the frame. Otherwise the box is
// made unopenable and m_frame stays null, which the later methods test for.
CUIToolTipBox::CUIToolTipBox() : CUIBase(kWindowId) {
    LoadLayoutKeepingRect("ChildDlg.ui");
    if (GetControlCount() != 1) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    m_frame = std::make_unique<CUIFlexibleSizeWindow>();
    if (!m_frame->SetPiecesFromLayout(*this, 0, m_x, m_y, m_width, m_height)) {
        m_frame.reset();
        SetOpenable(false);
    }
}

CUIToolTipBox::~CUIToolTipBox() = default;

// When a line exists, the text joins it and takes its colour; the colour passed in is then unused.
void CUIToolTipBox::AddText(const std::string& text, int colour) {
    if (text.empty()) return;
    if (m_lines.empty()) m_lines.push_back({text, colour});
    else m_lines.front().text += "\n" + text;
    Relayout();
}

void CUIToolTipBox::AddLine(const std::string& text, int colour) {
    if (text.empty()) return;
    m_lines.push_back({text, colour});
    Relayout();
}

// A line wider than 170 gets more rows. Width 400 gives 400 / 170 = 2 extra, so 3 rows: the box is
// 170 + 12 = 182 wide and 3 * 18 + 20 = 74 high.
void CUIToolTipBox::Relayout() {
    FontClass* fonts = FontClass::GetInstance();
    int textWidth = 0, rows = 0;
    for (const Line& line : m_lines) {
        const int width = fonts ? std::max(0, fonts->GetTextWidth(line.text.c_str(), kFont)) : 0;
        textWidth = std::min(std::max(textWidth, width), kMaxLineWidth);
        rows += 1 + ExtraRows(width);
    }
    m_width = textWidth + kSideMargin;
    m_height = rows * kLineHeight + 2 * kTopMargin;
    // The position is taken from the cursor on each layout, so one given by SetPosition lasts
    // until text is next added.
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    y -= m_height;
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    const int viewWidth = camera ? int(camera->GetViewportWidth()) : CUIBase::GetScreenWidth();
    const int viewHeight = camera ? int(camera->GetViewportHeight()) : CUIBase::GetScreenHeight();
    if (viewWidth < x + m_width) x = viewWidth - m_width - 1;
    if (viewHeight < y + m_height) y = viewHeight - m_height - 1;
    // Last, so that a box taller than the view keeps its top visible.
    y = std::max(y, 0);
    m_x = x;
    m_y = y;
    UpdateChildPositions();
    if (m_frame) m_frame->SetRect(m_x, m_y, m_width, m_height);
}

void CUIToolTipBox::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
    if (m_frame) m_frame->SetRect(m_x, m_y, m_width, m_height);
}

// The click is marked as the interface's before Deactivate, while the box still counts as active.
// Returning false lets the click go on to others.
bool CUIToolTipBox::HideOnClick() {
    if (IsActive() && IsMouseInRect())
        if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
    Deactivate();
    return false;
}

void CUIToolTipBox::Update(float) {
    if (!m_frame) NuvorException(10, "m_pBackground", "no function info", __FILE__, 280);
    if (m_lines.size() >= kTooManyLines) NuvorException(10, "too many string item", "no function info", __FILE__, 283);
}

void CUIToolTipBox::Show() {
    if (!m_frame || !IsActive()) return;
    m_frame->Draw();
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    int top = m_y + kTopMargin;
    for (const Line& line : m_lines) {
        // Must match the row count in Relayout, or the text would not fit the height of the frame.
        const int rows = 1 + ExtraRows(std::max(0, fonts->GetTextWidth(line.text.c_str(), kFont)));
        fonts->DrawText(kFont, {m_x, top, m_x + m_width, top + rows * kLineHeight}, 3, TextColour(line.colour), 2, 2,
                        line.text.c_str());
        top += rows * kLineHeight;
    }
}
