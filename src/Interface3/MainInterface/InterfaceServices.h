#pragma once
// Services of the main interface created at start-up: the interface texture manager (with the skill
// icons, kept with the model's images), the tooltip box and the main interface's key map.
#include "Interface/UIBase.h"
#include "Interface/UIControlBase.h"
#include "app/base/Singleton.h"
#include "utility/ImageRegistry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Keeps a window off the screen edges: within 10 pixels of an edge it snaps onto it.
void SnapToScreenEdges(int& x, int& y, int width, int height);
// Where a dragged window goes: the cursor less the point it was grabbed at, snapped to the edges.
void DraggedWindowPosition(int grabX, int grabY, int width, int height, int& x, int& y);
// A place for a width x height text on the screen that no open window covers, the nearest to (x, y):
// x and y are moved there. Windows as wide as the screen (the screen's own overlays) are not in the
// way. False, x and y left, when the screen has no such place.
bool PlaceClearOfOpenWindows(int width, int height, int& x, int& y);

// The text colour of info boxes and tool tips: the chat colour table's (ListRowColour); white for a
// code outside it.
uint32_t TextColour(int code);

class CUIFlexibleSizeWindow;

// Hides the shared tool tip: what showed it (a box's button, a closed window's, the last screen's)
// is gone from under the cursor. A hint still under the cursor fills it again in the next frame.
void HideSharedToolTip();
// A box or dialog drawn over the cursor covers the tip of a control under it (its owner window's OK,
// still hovered): the tip goes unless one of the cover's own controls showed it.
void HideToolTipUnder(const CUIBase& cover);
// A question dialog holds its owner's input while it asks (its owner's controls get no moves, so a
// hovered button stays hovered): only the dialog's own controls show tips meanwhile.
void HoldToolTipsFor(const CUIBase* dialog);
void ReleaseToolTipsFrom(const CUIBase* dialog);
// Whether a control may show its tool tip now: no window covers the cursor where it is drawn and no
// question dialog other than its own holds the input.
bool ToolTipAllowed(const CUIControlBase& control);

// The one shared tool-tip box (window 89): framed lines of text in table colours, placed above the
// cursor and kept on the screen. Users reset, activate, place and fill it every frame a hint
// applies; the next mouse move or click that reaches it hides it.
class CUIToolTipBox : public CUIBase, public Singleton<CUIToolTipBox> {
public:
    static constexpr int kWindowId = 89;
    static constexpr int kFont = 8;
    static constexpr int kMaxLineWidth = 170;
    static constexpr int kLineHeight = 15 + 3;
    static constexpr int kSideMargin = 2 * 6;
    static constexpr int kTopMargin = 10;
    static constexpr size_t kTooManyLines = 50;
    struct Line {
        std::string text;
        int colour;
    };
    CUIToolTipBox();
    ~CUIToolTipBox() override;

    // Joins the first line with a line feed when there is one, else adds a line; re-lays out.
    void AddText(const std::string& text, int colour);
    // Always a new line; re-lays out.
    void AddLine(const std::string& text, int colour);
    void Relayout();
    const std::vector<Line>& Lines() const { return m_lines; }
    CUIFlexibleSizeWindow* GetFrame() const { return m_frame.get(); }

    void Deactivate() override {
        m_lines.clear();
        CUIControlBase::SetToolTipOwner(nullptr);
        CUIBase::Deactivate();
    }
    void SetPosition(int x, int y) override;
    bool OnLButtonDown() override { return HideOnClick(); }
    bool OnLButtonUp() override { return HideOnClick(); }
    bool OnMouseMove() override {
        Deactivate();
        return false;
    }
    void Update(float seconds) override;
    void Show() override;

private:
    bool HideOnClick();
    // Extra rows a line needs beyond its first.
    static int ExtraRows(int width) { return width > kMaxLineWidth ? width / kMaxLineWidth : 0; }

    std::vector<Line> m_lines;
    std::unique_ptr<CUIFlexibleSizeWindow> m_frame;
};

class MainInterfaceKeyMap : public Singleton<MainInterfaceKeyMap> {
public:
    MainInterfaceKeyMap() = default;
    virtual ~MainInterfaceKeyMap() = default;
    std::map<int, int>& Map() { return m_map; }

private:
    std::map<int, int> m_map;
};
