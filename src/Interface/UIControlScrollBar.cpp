/*
 * Runs a scroll bar and a slider whose parts are child controls found by fixed index. In the
 * scroll bar, input changes m_position, Clamp brings it into range and UpdateThumb turns it into a
 * thumb rectangle; a drag goes the other way, from cursor to thumb to position. Relayout must have
 * cached the arrows, track and thumb before input or SetBarRect can reach them. Show also takes
 * part in input, because a held arrow scrolls from there. The slider stores a value, and its knob
 * is placed from that value when Show draws it.
 */
#include "Interface/UIControlScrollBar.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"

#include <algorithm>

namespace {
// Null in gives null out, and so does a child of another class, so callers need to test only the
// result.
CUIControlButton* AsButton(CUIControlBase* c) { return dynamic_cast<CUIControlButton*>(c); }
const CUIControlImage* AsImage(const CUIControlBase* c) { return dynamic_cast<const CUIControlImage*>(c); }
}  // namespace

// ---- scroll bar ----

void CUIControlScrollBar::Relayout() {
    // These raw pointers are set nowhere else, so this has to run again whenever the children
    // change; otherwise they keep pointing at the old ones.
    m_firstArrow = AsButton(GetChild(0));
    m_secondArrow = AsButton(GetChild(1));
    m_track = GetChild(2);
    m_thumb = AsButton(GetChild(3));
}

void CUIControlScrollBar::Clamp() {
    // The last valid position is the one that still fills a page: total 30 and page 10 give 20.
    // With fewer entries than a page it is 0.
    m_maxPosition = std::max(0, m_total - m_page);
    if (m_position < m_minimum) m_position = m_minimum;
    // Tested after the minimum, so the upper limit wins if the minimum lies above it.
    if (m_position > m_maxPosition) m_position = m_maxPosition;
}

void CUIControlScrollBar::SetRange(int minimum, int total, int page, int position) {
    m_minimum = minimum;
    m_total = total;
    m_page = page;
    m_position = position;
    // Clamp has to come before UpdateThumb, which divides by the m_maxPosition computed there.
    Clamp();
    UpdateThumb();
}

void CUIControlScrollBar::SetPageSize(int page) {
    m_page = page;
    Clamp();
    UpdateThumb();
}

void CUIControlScrollBar::SetPos(int position) {
    m_position = position;
    Clamp();
    UpdateThumb();
}

void CUIControlScrollBar::ScrollUp() {
    m_position = std::max(0, m_position - 1);
    Clamp();
    UpdateThumb();
}

void CUIControlScrollBar::ScrollDown() {
    m_position = std::min(m_total - m_page, m_position + 1);
    // With total 3 and page 10 the line above yields -7; Clamp brings that back into range.
    Clamp();
    UpdateThumb();
}

void CUIControlScrollBar::Step(int direction) {
    // 1 moves towards the start and -1 towards the end; other values leave the position as it is
    // and only place the thumb again.
    if (direction == 1) m_position = std::max(0, m_position - 1);
    else if (direction == -1) m_position = std::min(m_total - m_page, m_position + 1);
    UpdateThumb();
}

int CUIControlScrollBar::GetTrackWidth() const { return m_track ? m_track->GetWidth() : 0; }

void CUIControlScrollBar::PlaceThumb(int start, int length) {
    if (!m_thumb) return;
    // Only the coordinate and size along the bar change; the other pair is read back from the
    // thumb, so SetBarRect has to set it first.
    if (IsVertical()) m_thumb->SetRect(m_thumb->GetX(), start, m_thumb->GetWidth(), length);
    else m_thumb->SetRect(start, m_thumb->GetY(), length, m_thumb->GetHeight());
}

void CUIControlScrollBar::UpdateThumb() {
    const int a1 = Length(m_firstArrow), a2 = Length(m_secondArrow);
    // Pixels left between the arrows: a bar of 132 with two arrows of 16 leaves 100.
    const int track = BarLength() - a2 - a1;
    const CUIControlBase* start = GetChild(4);
    const CUIControlBase* end = GetChild(6);
    const int minimum = Length(start) + Length(end);
    // The thumb can't be shorter than its two end pieces, so a track with no more room than that
    // disables the bar. This choice is made anew on each call, even during a drag.
    if (!start || !end || minimum >= track) {
        SetEnabled(false);
        return;
    }
    SetEnabled(true);
    // During a drag OnMouseMove places the thumb by the cursor; placing it from the position here
    // would make it jump between steps.
    if (!m_thumb || m_dragging) return;
    // The track is shared among the possible positions: track 100 and maximum 4 give a thumb of
    // 20. With nothing to scroll it fills the track.
    int thumb = m_maxPosition < 1 ? track : track / (m_maxPosition + 1);
    thumb = std::max(thumb, minimum);
    int at;
    // The end is tested before the start and sets the thumb from the far arrow, so rounding in the
    // proportional case can't leave a gap there.
    if (m_position + m_page >= m_total) {
        at = BarStart() + BarLength() - a2 - thumb - 1;
    } else if (m_position == 0) {
        at = BarStart() + a1;
    } else if (m_maxPosition > 0) {
        // The vertical bar truncates once, after multiplying; the horizontal one truncates the
        // size of a step first. With 88 pixels of room, maximum 7 and position 3 the offsets are
        // 37 and 36.
        if (IsVertical()) at = BarStart() + a1 + int(float(track - thumb) / float(m_maxPosition) * float(m_position));
        else at = BarStart() + a1 + ((track - thumb) / m_maxPosition) * m_position;
    } else {
        at = BarStart() + a1;
    }
    PlaceThumb(at, thumb);
}

void CUIControlScrollBar::SetBarRect(int x, int y, int width, int height) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    // The rectangle is stored even when a part is missing, but then no part is moved.
    if (!m_thumb || !m_firstArrow || !m_secondArrow || !m_track) return;
    m_firstArrow->SetPosition(x + m_firstArrow->GetOffsetX(), y + m_firstArrow->GetOffsetY());
    if (IsVertical()) {
        // The track is sized before the second arrow is placed, because that arrow's position is
        // read from the track's new length.
        m_track->SetRect(x + m_firstArrow->GetOffsetX(), y + m_track->GetOffsetY(), width,
                         height - m_secondArrow->GetHeight() - m_firstArrow->GetHeight());
        m_secondArrow->SetPosition(x + m_firstArrow->GetOffsetX(), y + m_firstArrow->GetHeight() + m_track->GetHeight());
    } else {
        m_track->SetRect(x + m_track->GetOffsetX(), y + m_firstArrow->GetOffsetY(),
                         width - m_secondArrow->GetWidth() - m_firstArrow->GetWidth(), height);
        m_secondArrow->SetPosition(x + m_firstArrow->GetWidth() + m_track->GetWidth(), y + m_firstArrow->GetOffsetY());
    }
    // This fixes the thumb's coordinate across the bar; UpdateThumb then replaces the one along
    // it.
    m_thumb->SetPosition(x + m_thumb->GetOffsetX(), y + m_thumb->GetOffsetY());
    UpdateThumb();
}

bool CUIControlScrollBar::OnLButtonDown() {
    if (!m_enabled) return false;
    int cx = 0, cy = 0;
    CursorPos(cx, cy);
    // The thumb is asked before the track it lies on; otherwise a press on it could count as a
    // page jump.
    if (m_thumb && m_thumb->OnLButtonDown()) {
        if (m_maxPosition > 0) {
            m_dragging = true;
            // Remembers where inside the thumb it was gripped, so that it doesn't jump to the
            // cursor on the first move.
            m_dragX = cx - m_thumb->GetX();
            m_dragY = cy - m_thumb->GetY();
        }
        return true;
    }
    if (m_firstArrow && m_firstArrow->OnLButtonDown()) {
        ScrollUp();
        // The press itself scrolls one step; this flag lets Show go on scrolling until the
        // release.
        m_firstHeld = true;
        return true;
    }
    if (m_secondArrow && m_secondArrow->OnLButtonDown()) {
        ScrollDown();
        m_secondHeld = true;
        return true;
    }
    if (m_track && m_track->OnLButtonDown()) {
        const int cursor = IsVertical() ? cy : cx;
        // The thumb has already declined the press, so a cursor at or past its start means a page
        // forward. From position 5 with page 10 and maximum 12 this goes to 12, and a page back
        // goes to 0.
        if (m_thumb && Along(m_thumb) <= cursor) SetPos(std::min(m_position + m_page, m_maxPosition));
        else SetPos(std::max(m_position - m_page, 0));
        return true;
    }
    return false;
}

bool CUIControlScrollBar::OnLButtonUp() {
    if (!m_enabled) return false;
    m_firstHeld = m_secondHeld = false;
    if (m_dragging) {
        m_dragging = false;
        if (m_thumb && m_thumb->OnLButtonUp()) return true;
    }
    if (m_firstArrow && m_firstArrow->OnLButtonUp()) return true;
    return m_secondArrow && m_secondArrow->OnLButtonUp();
}

bool CUIControlScrollBar::OnMouseMove() {
    if (!m_enabled) return false;
    // The result is true only while dragging, which tells the owner that the position may have
    // changed.
    if (!m_dragging) {
        if (m_firstArrow) m_firstArrow->OnMouseMove();
        if (m_secondArrow) m_secondArrow->OnMouseMove();
        return false;
    }
    int cx = 0, cy = 0;
    CursorPos(cx, cy);
    // Where the thumb's start would be if it followed the cursor exactly.
    const int c = IsVertical() ? cy - m_dragY : cx - m_dragX;
    const int s = BarStart(), length = BarLength();
    const int a1 = Length(m_firstArrow), a2 = Length(m_secondArrow), t = Length(m_thumb);
    if (c <= s + a1) {
        m_position = 0;
        PlaceThumb(s + a1, t);
    } else if (c + t < s + length - a2) {
        PlaceThumb(c, t);
        const int divisor = length - t - a2 - a1;
        // Inverse of the placing in UpdateThumb. With arrows of 16, thumb 20, length 132 and
        // maximum 4 the divisor is 80, so a thumb 40 pixels past the arrow gives 40 * 4 / 80 = 2.
        m_position = divisor > 0 ? (c - a1 - s) * m_maxPosition / divisor : 0;
    } else {
        // Set directly instead of computed, since the division above rounds down and could stop
        // short of the last position.
        m_position = std::max(m_total - m_page, m_minimum);
        PlaceThumb(s + length - t - a2 - 1, t);
    }
    return true;
}

bool CUIControlScrollBar::OnMouseWheel(int steps) {
    if (!m_enabled) return false;
    // Positive steps move towards the start. The wheel counts as handled even if the position was
    // already at its limit.
    m_position -= steps;
    Clamp();
    UpdateThumb();
    return true;
}

void CUIControlScrollBar::Show() {
    if (!m_visible) return;
    // Scrolls one step per draw, so the speed follows the drawing rate. Leaving the arrow only
    // pauses it, as the flag lasts until the release. It runs before drawing so that the thumb
    // appears at its new place.
    if (m_firstHeld && m_firstArrow && m_firstArrow->IsMouseOver()) ScrollUp();
    else if (m_secondHeld && m_secondArrow && m_secondArrow->IsMouseOver()) ScrollDown();
    const CUIControlImage* trackImage = m_track ? AsImage(m_track->GetChild(0)) : nullptr;
    const CUIControlImage* start = AsImage(GetChild(4));
    const CUIControlImage* middle = AsImage(GetChild(5));
    const CUIControlImage* end = AsImage(GetChild(6));
    const int a1 = Length(m_firstArrow), a2 = Length(m_secondArrow);
    const int track = BarLength() - a2 - a1;
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    auto texture = [](const CUIControlImage* image) { return image ? InterfaceImageTexture(image->GetImageId()) : nullptr; };
    auto draw = [&](const CUIControlImage* image, int x, int y) {
        if (gfx::Texture* t = texture(image); t && batcher) batcher->DrawTexture(t, float(x), float(y), 2);
    };
    if (IsVertical()) {
        if (trackImage) DrawTiledStrip(texture(trackImage), m_x, m_y + a1, m_width, track, trackImage->GetPieceHeight());
    } else if (m_track) {
        if (trackImage) DrawTiledStrip(texture(trackImage), m_x + a1, m_y, track, m_height, m_track->GetPieceWidth());
    }
    if (m_firstArrow) m_firstArrow->Show();
    if (m_secondArrow) m_secondArrow->Show();
    // The thumb button's own Show isn't called: it serves as the hit area and rectangle, and the
    // three images are drawn over it.
    if (!m_thumb || !start || !end || !middle) return;
    const int tx = m_thumb->GetX(), ty = m_thumb->GetY(), tw = m_thumb->GetWidth(), th = m_thumb->GetHeight();
    draw(start, tx, ty);
    if (IsVertical()) {
        draw(end, tx, ty + th - end->GetHeight());
        // The middle fills what the end pieces leave: a thumb of 20 with ends of 6 gets 8 pixels,
        // starting 6 down.
        DrawTiledStrip(texture(middle), tx, ty + start->GetPieceHeight(), tw,
                       th - end->GetPieceHeight() - start->GetPieceHeight(), middle->GetPieceHeight());
    } else {
        draw(end, tx + tw - end->GetWidth(), ty);
        DrawTiledStrip(texture(middle), tx + start->GetPieceWidth(), ty,
                       tw - end->GetPieceWidth() - start->GetPieceWidth(), th, middle->GetPieceWidth());
    }
}

// ---- slider ----

void CUIControlSlider::SetValue(int value) {
    m_value = value;
    if (m_value < m_minimum) m_value = m_minimum;
    if (m_value > m_maximum) m_value = m_maximum;
}

bool CUIControlSlider::IsOverKnob(int x, int y) const {
    const CUIControlBase* knob = GetChild(3);
    return knob && knob->HitTest(x, y);
}

bool CUIControlSlider::OnLButtonDown() {
    if (!m_enabled) return false;
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (!m_children[i]->OnLButtonDown()) continue;
        // Only the knob needs the grip offset; a press on another child is just passed on.
        if (i == 3) {
            int cx = 0, cy = 0;
            CursorPos(cx, cy);
            m_grabX = cx - m_children[i]->GetX();
            m_grabY = cy - m_children[i]->GetY();
        }
        return true;
    }
    return false;
}

bool CUIControlSlider::OnLButtonUp() {
    if (!m_enabled) return false;
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (!m_children[i]->OnLButtonUp()) continue;
        // The step buttons act on release, one step per click, and don't repeat while held.
        if (i == 1) m_value = std::max(m_minimum, m_value - 1);
        else if (i == 2) m_value = std::min(m_maximum, m_value + 1);
        return true;
    }
    return false;
}

bool CUIControlSlider::OnMouseMove() {
    if (!m_enabled) return false;
    const auto* knob = dynamic_cast<const CUIControlButton*>(GetChild(3));
    const CUIControlBase* track = GetChild(0);
    if (!knob || !knob->IsPressed() || !track) return false;
    // A track no wider than the knob leaves no room to drag in.
    const int room = track->GetWidth() - knob->GetWidth();
    if (room <= 0) return false;
    int cx = 0, cy = 0;
    CursorPos(cx, cy);
    // With a track of 120, a knob of 20 and a range of 0 to 50, a knob 40 pixels in gives 40 * 50
    // / 100 = 20. SetValue catches a cursor beyond either end.
    SetValue(m_minimum + (cx - m_grabX - track->GetX()) * (m_maximum - m_minimum) / room);
    // False even after a change, so a caller has to read GetValue to notice one.
    return false;
}

void CUIControlSlider::Show() {
    if (!m_visible) return;
    CUIControlBase* track = GetChild(0);
    if (const CUIControlImage* image = AsImage(track)) {
        NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
        if (gfx::Texture* t = InterfaceImageTexture(image->GetImageId()); t && batcher)
            batcher->DrawTextureRect(t, {0, 0, track->GetWidth(), track->GetHeight()}, float(track->GetX()),
                                     float(track->GetY()), 2);
    }
    if (CUIControlBase* b = GetChild(1)) b->Show();
    if (CUIControlBase* b = GetChild(2)) b->Show();
    CUIControlBase* knob = GetChild(3);
    // An empty range would divide by zero below, so the knob isn't drawn then.
    if (!knob || !track || m_maximum == m_minimum) return;
    // Reverses the mapping in OnMouseMove, value 20 giving 40 pixels again, so a dragged knob
    // moves in whole value steps.
    knob->SetPosition(track->GetX() + (m_value - m_minimum) * (track->GetWidth() - knob->GetWidth()) / (m_maximum - m_minimum),
                      m_y - 1);
    knob->Show();
}
