/*
 * Grows a text box line by line: AddString measures the new line, widens the box, measures
 * narrower earlier lines again and then asks the derived class's Place for a position. The set box
 * places itself from the item box's rectangle and the option box from the set box's, so the
 * neighbour has to be filled first for its size to count. Position and size cover the text alone;
 * PlaceFrame carries the surrounding frame along when lines are added or the box moves.
 */
#include "Interface3/MainInterface/UIInfoBox.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "Interface/InputDeviceClass.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIFlexibleSizeWindow.h"
#include "Interface3/MainInterface/UIInfoBoxSetItem.h"
#include "utility/ScreenIds.h"
#include "Interface3/MainInterface/UIInfoBoxSetItemOption.h"
#include "Text/FontClass.h"

#include <algorithm>

namespace {

void CursorPosition(int& x, int& y) { CUIControlBase::CursorPos(x, y); }

// Falls back to the screen size while there is no renderer or camera, so the limits stay usable.
void ViewportSize(int& width, int& height) {
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    width = camera ? int(camera->GetViewportWidth()) : CUIBase::GetScreenWidth();
    height = camera ? int(camera->GetViewportHeight()) : CUIBase::GetScreenHeight();
}

CUIBase* WindowOf(CUIMgr* manager, int id) {
    CUIMgr* ui = manager ? manager : CUIMgr::GetInstance();
    return ui ? ui->FindWindowById(id) : nullptr;
}

}  // namespace

CUIInfoBoxBase::CUIInfoBoxBase(int windowId, CUIMgr* manager, int x, int y, int width, int height, int reportLine)
    : CUIBase(windowId, x, y, width, height), m_manager(manager), m_reportLine(reportLine) {
    LoadLayoutKeepingRect("ChildDlg.ui");
    // The layout's size is dropped because the box grows from zero with its lines. The frame is
    // kept only if its pieces load; without it Show draws nothing, text included.
    m_width = m_height = 0;
    auto frame = std::make_unique<CUIFlexibleSizeWindow>();
    if (frame->SetPiecesFromLayout(*this, 0, m_x, m_y, m_width, m_height)) {
        m_frame = std::move(frame);
        PlaceFrame();
    }
}

CUIInfoBoxBase::~CUIInfoBoxBase() = default;

void CUIInfoBoxBase::MeasureLine(const std::string& text, int limit, bool wrap, int& width, int& height) {
    FontClass* fonts = FontClass::GetInstance();
    const gfx::TextSize extent = fonts ? fonts->MeasureText(text.c_str(), kFont) : gfx::TextSize{0, 0};
    const int cx = std::max(0, int(extent.cx)), cy = std::max(0, int(extent.cy));
    // The first line of an empty box arrives with limit 0 and so stays on one line even when wrap
    // is set.
    if (!wrap || limit <= 0) {
        width = cx;
        height = cy + 5;
        return;
    }
    if (cx > 600) limit = 300;
    unsigned n = unsigned(cx) / unsigned(limit) + 1 + (unsigned(cx) % unsigned(limit) ? 1 : 0);
    // Splits the text into roughly equal halves instead of filling the given limit. A 300-pixel
    // text with limit 200 first counts 3 lines; the limit then becomes (300 + 50) / 2 = 175 and
    // the count 300 / 175 + 1 = 2.
    if (n >= 2) {
        limit = int((cx + 50) * 0.5);
        n = unsigned(cx) / unsigned(std::max(limit, 1)) + 1;
    }
    const int lineHeight = fonts ? std::max(0, int(fonts->MeasureText("qQ", kFont).cy)) : 0;
    // The band holds the lines the text is drawn in: a long word can take a line more than the
    // count says, and stays whole wider than the limit (else it ran into the rows around it).
    const gfx::TextSize laid = fonts ? fonts->MeasureWrapped(text.c_str(), kFont, limit) : gfx::TextSize{0, 0};
    width = std::max(std::min(limit, cx), std::min(int(laid.cx), cx));
    height = std::max(int(n) * lineHeight, int(laid.cy)) + 5;
}

bool CUIInfoBoxBase::AddString(const std::string& text, int colour, bool wrap) {
    if (text.empty()) return false;
    InfoBoxLine line{colour, text, 0, 0, wrap};
    MeasureLine(text, m_width, wrap, line.width, line.height);
    m_width = std::max(m_width, line.width);
    m_height += line.height;
    // A wider box can change how earlier wrapped lines break, so those narrower than the box are
    // measured again. Only the difference in height is added, which keeps m_height equal to the
    // sum of the line heights.
    for (InfoBoxLine& earlier : m_lines) {
        if (earlier.width >= m_width) continue;
        int w = 0, h = 0;
        MeasureLine(earlier.text, m_width, earlier.wrap, w, h);
        m_height += h - earlier.height;
        earlier.width = w;
        earlier.height = h;
    }
    // Place reads the new width and height, so it has to follow the measuring; children and frame
    // then follow the position it chose.
    Place();
    m_lines.push_back(std::move(line));
    UpdateChildPositions();
    PlaceFrame();
    return true;
}

void CUIInfoBoxBase::PlaceFrame() {
    if (m_frame) m_frame->SetRect(m_x - kMargin, m_y - kMargin, m_width + 2 * kMargin, m_height + 2 * kMargin);
}

// The right and bottom edges are handled first and the minimum of 10 last, so a box larger than
// the viewport keeps its top left corner visible. With a viewport 1024 wide and a box of 200, x =
// 900 becomes 813.
void CUIInfoBoxBase::KeepOnViewport(int& x, int& y) const {
    int vw = 0, vh = 0;
    ViewportSize(vw, vh);
    if (vw < 10 + x + m_width) x = vw - 10 - m_width - 1;
    if (vh < 10 + y + m_height) y = vh - 10 - m_height - 1;
    y = std::max(y, 10);
    x = std::max(x, 10);
}

// The box closes wherever the click lands, but the mouse handler is told that the interface took
// the click only when it was inside the box.
bool CUIInfoBoxBase::CloseOnClick() {
    if (IsMouseInRect())
        if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(GetId());
    return false;
}

bool CUIInfoBoxBase::OnMouseMove() {
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(GetId());
    return false;
}

void CUIInfoBoxBase::Update(float) {
    if (!m_frame) NuvorException(10, "m_pBackground", "no function info", __FILE__, m_reportLine);
    if (m_lines.size() >= kTooManyLines)
        NuvorException(10, "too many string item", "no function info", __FILE__, m_reportLine + 3);
}

void CUIInfoBoxBase::Show() {
    if (!m_frame) return;
    m_frame->Draw();
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    // Stacks the lines by their measured heights, so a line drawn taller than MeasureLine said
    // would run into the next.
    int top = m_y;
    for (const InfoBoxLine& line : m_lines) {
        fonts->DrawText(kFont, {m_x, top, m_x + m_width, top + line.height}, 3, TextColour(line.colour), 2, 2,
                        line.text.c_str());
        top += line.height;
    }
}

// Zeroing the size along with the lines matters: AddString adds to both, and old values would
// enlarge the next text.
void CUIInfoBoxBase::Deactivate() {
    m_lines.clear();
    m_width = m_height = 0;
    CUIBase::Deactivate();
}

// Takes the position as given, without the viewport limits that Place applies.
void CUIInfoBoxBase::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
    PlaceFrame();
}

void CUIInfoBox::OnModelChanged(int change) {
    CUIMgr* ui = CUIMgr::GetInstance();
    if (change != screens::kInfoTextShown || !ui || CUIMgr::IsCursorCovered()) return;
    const screens::InfoText& text = screens::KeptInfoText();
    // Closing first drops the lines of the previous text; otherwise the new ones are appended to
    // them.
    if (text.closeFirst && ui->IsWindowOpen(kWindowId)) ui->CloseWindow(kWindowId);
    ui->OpenWindow(kWindowId, 0);
    if (text.place == screens::InfoText::Place::Cursor) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        SetPosition(x, y);
    } else if (InputDeviceClass* input = InputDeviceClass::GetInstance()) {
        SetPosition(input->m_MouseX, input->m_MouseY);
    }
    if (text.item) SetItem(text.item->id, text.item->sockets.get());
    for (const screens::InfoLine& line : text.lines) AddString(line.text, line.colour, line.wrap);
    // Comes last because each line added runs Place, which would overwrite a position set earlier.
    if (text.movedTo) SetPosition(text.movedTo->first, text.movedTo->second);
}

void CUIInfoBox::Place() {
    int cx = 0, cy = 0;
    CursorPosition(cx, cy);
    // The box stands above the cursor, or 30 pixels below it when the top would leave the screen:
    // at cursor y 100 a box 150 high goes to 130.
    int x = cx, y = cy - m_height;
    if (cy - m_height < 0) y = cy + 30;
    KeepOnViewport(x, y);
    m_x = x;
    m_y = y;
}

// Starts to the right of the item box and 10 pixels higher. A box taller than the item box ends 10
// pixels above the cursor instead, and drops 30 below it when the taller of the two has no room
// above. Without an item box the position stays as it was.
void CUIInfoBoxSetItem::Place() {
    CUIBase* item = WindowOf(m_manager, CUIInfoBox::kWindowId);
    if (!item) return;
    int cx = 0, cy = 0;
    CursorPosition(cx, cy);
    int x = item->GetX() + item->GetWidth(), y = item->GetY() - 10;
    if (item->GetHeight() < m_height) y = cy - 10 - m_height;
    if (cy - std::max(item->GetHeight(), m_height) - 30 < 0) y = cy + 30;
    KeepOnViewport(x, y);
    m_x = x;
    m_y = y;
}

void CUIInfoBoxSetItem::SetPosition(int x, int y) {
    CUIInfoBoxBase::SetPosition(x, y);
    // Each frame reaches kMargin beyond its text, so a gap of two margins makes the frames touch:
    // with x = 500 and an item box 180 wide, the item box goes to 300.
    if (CUIBase* item = WindowOf(m_manager, CUIInfoBox::kWindowId))
        item->SetPosition(x - 2 * kMargin - item->GetWidth(), y);
}

void CUIInfoBoxSetItemOption::Place() {
    CUIBase* set = WindowOf(m_manager, CUIInfoBoxSetItem::kWindowId);
    if (!set) return;
    int cx = 0, cy = 0;
    CursorPosition(cx, cy);
    // The 20 pixels are the two frame margins between the set box and this one.
    int x = set->GetX() + set->GetWidth() + 20, y = set->GetY();
    if (set->GetHeight() < m_height) y = cy - 10 - m_height;
    if (cy - m_height - 30 < 0) y = cy + 30;
    KeepOnViewport(x, y);
    m_x = x;
    m_y = y;
}
