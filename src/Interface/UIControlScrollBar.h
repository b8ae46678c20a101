/*
 * Declares two controls that turn mouse input into a number and draw their parts from it. The
 * scroll bar counts in entries, with a total and a page size that decide how far it can go, while
 * the slider holds a value between two limits. Both find their parts as children of the base class
 * and keep no callback, so an owner reads GetPos or GetValue after passing input on.
 */
#pragma once
// The scroll bar (two arrow buttons, a track and a thumb drawn from three pieces; vertical or
// horizontal) and the slider (a track image, two step buttons and a knob that can be dragged).
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"



class CUIControlScrollBar : public CUIControlBase {
public:
    CUIControlScrollBar() : CUIControlBase(kScrollBar) {}

    void Relayout() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int steps) override;
    void Show() override;

    void SetOrientation(int orientation) { m_orientation = orientation; }
    // Orientations 0 and 1 are both vertical; any other value is horizontal.
    bool IsVertical() const { return m_orientation == 0 || m_orientation == 1; }
    void SetRange(int minimum, int total, int page, int position);
    void SetPageSize(int page);
    void SetPos(int position);
    void ScrollUp();
    void ScrollDown();
    void Step(int direction);
    void SetBarRect(int x, int y, int width, int height);
    int GetTrackWidth() const;
    void UpdateThumb();

    int GetPos() const { return m_position; }
    int GetMinimum() const { return m_minimum; }
    int GetOrientation() const { return m_orientation; }
    int GetMaxPos() const { return m_maxPosition; }
    int GetTotal() const { return m_total; }
    int GetPage() const { return m_page; }
    bool IsDragging() const { return m_dragging; }
    CUIControlBase* GetThumb() const { return m_thumb; }

private:
    // Needs a control, while Length accepts null and gives 0, so that a missing arrow takes no
    // room.
    int Along(const CUIControlBase* c) const { return IsVertical() ? c->GetY() : c->GetX(); }
    int Length(const CUIControlBase* c) const { return c ? (IsVertical() ? c->GetHeight() : c->GetWidth()) : 0; }
    int BarStart() const { return IsVertical() ? m_y : m_x; }
    int BarLength() const { return IsVertical() ? m_height : m_width; }
    void Clamp();
    void PlaceThumb(int start, int length);

    int m_dragX = 0, m_dragY = 0;
    // Shortcuts to children, null until Relayout finds a control of the right class.
    CUIControlButton* m_thumb = nullptr;
    CUIControlButton* m_firstArrow = nullptr;
    CUIControlButton* m_secondArrow = nullptr;
    CUIControlBase* m_track = nullptr;
    // m_maxPosition is derived from total and page by Clamp and isn't set on its own.
    int m_minimum = 0, m_total = 0, m_page = 0, m_maxPosition = 0, m_position = 0;
    // The held flags last from the press on an arrow to the release, and Show reads them.
    bool m_dragging = false, m_firstHeld = false, m_secondHeld = false;
    int m_orientation = 1;
};

class CUIControlSlider : public CUIControlBase {
public:
    CUIControlSlider() : CUIControlBase(kSlider) {}

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void SetPosition(int x, int y) override {
        m_x = x;
        m_y = y;
        PlaceChildren();
    }

    // Only the limits change; the value is fitted to them when SetValue next runs.
    void SetRange(int minimum, int maximum) {
        m_minimum = minimum;
        m_maximum = maximum;
    }
    void SetValue(int value);
    int GetValue() const { return m_value; }
    bool IsOverKnob(int x, int y) const;

private:
    int m_minimum = 0, m_maximum = 0, m_value = 0;
    // Cursor offset from the knob's corner, taken at the press.
    int m_grabX = 0, m_grabY = 0;
};
