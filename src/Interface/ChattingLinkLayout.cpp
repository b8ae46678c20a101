// The chat line links placed over the chat list: their rectangles from the line's text, their icons
// drawn and their clicks (the link record itself is the model's).
#include "Text/ChattingLinkInfo.h"

#include "Interface/InputLanguage.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlScrollBar.h"
#include "Text/FontClass.h"
#include "item/ItemInfoBox.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "platform/CodePage.h"
#include "quest/QuestSystemManager.h"

#include <algorithm>
#include <vector>

namespace {

int NarrowWidth(int font, std::string_view text) {
    const FontClass* fonts = FontClass::GetInstance();
    if (!fonts || text.empty()) return 0;
    // A view need not end in a null character, so the text is copied before it goes on as a C
    // string.
    const std::string copy(text);
    return std::max(0, fonts->GetTextWidthAt(font, copy.c_str()));
}

int WideWidth(std::u16string_view text) {
    if (text.empty()) return 0;
    const std::u16string copy(text);
    IMERect rect;
    // MeasureWideText reports success with 0; a failed measurement counts as zero width.
    return MeasureWideText(copy.c_str(), rect, int(copy.size())) == 0 ? rect.right - rect.left : 0;
}

// The fitting length of a wide rest, as the list box measures wide lines.
int WideFit(const CUIControlListBox& list, std::u16string_view text) {
    // Gives the number of UTF-16 units that stay below the list's text limit, or 0 when the whole
    // rest fits and there is no further break. With a limit of 100, if 5 units measure 96 and 6
    // measure 104, the answer is 5.
    if (text.empty() || text.size() >= 1024) return 0;
    const int limit = list.TextLimit();
    if (WideWidth(text) < limit) return 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (WideWidth(text.substr(0, i)) >= limit) return int(i) - 1;
    return 0;
}

// Right and bottom edges are outside, so a point on the border of two touching rectangles hits
// only one of them.
bool Inside(const CChattingLinkInfo::Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

// Places each link as if the line were never wrapped, then lets PlaceLinkRect fold the rectangle
// onto the row where it belongs. Coordinates are relative to the list's content; DrawItemLinks and
// ClickLink add the scroll position.
void CChattingLinkInfo::LayoutLinks(int font, const char* text, int x, int top, int height) {
    if (!m_list || !text) return;
    const std::string_view line(text);
    // The rows as the list box wraps them; a later row's x counts from where it starts.
    size_t next = 0;
    // next receives the byte offset at which the second row starts. For a line without a break,
    // rest stays empty and w is 0, which tells PlaceLinkRect that no row follows.
    const int n = m_list->GetRowBreak(text, next);
    const std::string_view rest = n > 0 ? line.substr(next) : std::string_view();
    const int w = n > 0 ? NarrowWidth(font, line.substr(0, next)) : 0;
    for (int i = 0; i < kMaxLinks; ++i) {
        const int kind = RecordKind(i);
        // Records are filled from the front, so the first slot of another kind ends the list.
        if (kind != kItem && kind != kQuest && kind != kThird) break;
        uint16_t start = 0, end = 0;
        // Offsets from the server that do not lie in the line place nothing.
        m_dropped[i] = !Offsets(i, line.size(), start, end);
        // A dropped link keeps its slot so that indexes still match the records; drawing and
        // clicking skip it.
        if (m_dropped[i]) continue;
        Rect rect{x + NarrowWidth(font, line.substr(0, start)), top, x + NarrowWidth(font, line.substr(0, end)),
                  top + height};
        PlaceLinkRect(i, rect, w, rest, font);
    }
}

// w is the width of the row being passed and rest is the text after it. Each turn moves the
// rectangle one row down until it starts within the limit. With a limit of 300 and w = 290, a link
// at 310-360 becomes 20-70 one row lower.
void CChattingLinkInfo::PlaceLinkRect(int slot, Rect rect, int w, std::string_view rest, int font) {
    const CUIControlListBox& list = *m_list;
    const int limit = list.GetWidth() - list.GetRightMargin() - 2;
    const int lineHeight = list.GetFontHeight() + list.GetLineSpacing();
    for (;;) {
        // Stored on every turn, so an early return leaves the last position reached.
        m_first[slot] = rect;
        if (limit < rect.left) {
            // Starts on a later row: move by the row just passed.
            if (w <= 0) return;
            rect.left -= w;
            rect.right -= w;
            rect.top += lineHeight;
            rect.bottom += lineHeight;
            const std::string copy(rest);
            size_t next = 0;
            const int n = std::max(0, list.GetRowBreak(copy.c_str(), next));
            // No further break means no row to pass: w becomes 0, and the next turn either places
            // the link or stops.
            if (n == 0) next = 0;
            w = NarrowWidth(font, rest.substr(0, next));
            rest = rest.substr(next);
            continue;
        }
        // The link starts on this row and ends beyond it, so it is split: the first part is cut at
        // the row's width and the second starts on the next row.
        if (limit < rect.right) {
            const int track = list.GetScrollBar() ? list.GetScrollBar()->GetTrackWidth() : 0;
            m_first[slot].right = w + track;
            // rest begins where the next row begins, so the text before the closing bracket gives
            // the second part's width. Without a bracket only the first part is kept.
            const size_t k = rest.find(']');
            if (k == std::string_view::npos) return;
            const int bottom = m_first[slot].bottom;
            m_second[slot] = {track + 2, bottom + list.GetLineSpacing(), track + NarrowWidth(font, rest.substr(0, k)),
                              bottom + list.GetFontHeight() + list.GetLineSpacing()};
            m_secondLine[slot] = 1;
        }
        return;
    }
}

// The counterpart of LayoutLinks for text measured as UTF-16, with a fixed row height of 13 in
// place of the font's.
void CChattingLinkInfo::LayoutLinksWide(const char* text, int codePage, int x, int top) {
    if (!m_list || !text) return;
    const std::string_view line(text);
    const std::u16string wide = plat::CodePageToUtf16(codePage, line);
    const int n = m_list->GetWideFitLength(text, codePage);
    const std::u16string_view rest = n > 0 && size_t(n) <= wide.size() ? std::u16string_view(wide).substr(size_t(n))
                                                                       : std::u16string_view();
    // n is limited to the converted length, so a fit length beyond the text measures all of it and
    // leaves rest empty.
    const int w = n > 0 ? WideWidth(std::u16string_view(wide).substr(0, std::min(size_t(n), wide.size()))) : 0;
    for (int i = 0; i < kMaxLinks; ++i) {
        const int kind = RecordKind(i);
        if (kind != kItem && kind != kQuest && kind != kThird) break;
        uint16_t start = 0, end = 0;
        m_dropped[i] = !Offsets(i, line.size(), start, end);
        if (m_dropped[i]) continue;
        // Link offsets count bytes of the code page text, not UTF-16 units, so each prefix is cut
        // first and converted afterwards. Using start as an index into wide would go wrong after
        // any multibyte character.
        const int before = WideWidth(plat::CodePageToUtf16(codePage, line.substr(0, start)));
        const int upToEnd = WideWidth(plat::CodePageToUtf16(codePage, line.substr(0, end)));
        PlaceLinkRectWide(i, {before + x - 3, top, upToEnd + x - 3, top + 13}, w, rest);
    }
}

void CChattingLinkInfo::PlaceLinkRectWide(int slot, Rect rect, int w, std::u16string_view rest) {
    const CUIControlListBox& list = *m_list;
    const int limit = list.GetWidth() - list.GetRightMargin() - 2;
    const int lineHeight = 13 + list.GetLineSpacing();
    for (;;) {
        m_first[slot] = rect;
        if (limit < rect.left) {
            // As in PlaceLinkRect, a zero width means no row is left to pass and must end the
            // loop.
            if (w <= 0) return;
            rect.left -= w;
            rect.right -= w;
            rect.top += lineHeight;
            rect.bottom += lineHeight;
            // When WideFit finds no further break, n is 0: w becomes 0 and rest is kept whole for
            // the split below.
            const int n = std::max(0, WideFit(list, rest));
            w = WideWidth(rest.substr(0, size_t(n)));
            rest = rest.substr(std::min(size_t(n), rest.size()));
            continue;
        }
        if (limit < rect.right) {
            const int track = list.GetScrollBar() ? list.GetScrollBar()->GetTrackWidth() : 0;
            m_first[slot].right = w + track;
            if (rest.find(u']') == std::u16string_view::npos) return;
            const int bottom = m_first[slot].bottom;
            m_second[slot] = {track, bottom + list.GetLineSpacing(), track + WideWidth(rest),
                              bottom + 13 + list.GetLineSpacing()};
            m_secondLine[slot] = 1;
        }
        return;
    }
}

bool CChattingLinkInfo::InView(int firstRow, int visibleRows, int ownerId) const {
    // The upper bound is inclusive: with firstRow 10 and 5 visible rows, rows 10 to 15 count as in
    // view.
    return ownerId == m_ownerId && firstRow <= m_row && m_row <= firstRow + visibleRows;
}

void CChattingLinkInfo::DrawItemLinks(int firstRow, int visibleRows, int rowHeight, int ownerId, int x, int y, int font) {
    if (!m_list || !InView(firstRow, visibleRows, ownerId)) return;
    const CItemScriptManager* scripts = GetItemScriptManager();
    FontClass* fonts = FontClass::GetInstance();
    if (!scripts || !fonts) return;
    const CUIControlListBox& list = *m_list;
    const int rightLimit = list.GetX() + list.GetWidth() - list.GetRightMargin();
    const int listBottom = list.GetY() + list.GetHeight();
    // Turns content coordinates into screen ones. With y = 100, firstRow = 3 and rowHeight = 14,
    // dy is 57, so a link stored at top 42 is drawn at 99.
    const int dy = y - 1 - firstRow * rowHeight;
    for (int i = 0; i < m_count; ++i) {
        if (m_dropped[i]) continue;
        const CItemScript* script = scripts->Find(int(m_items[i].item.type));
        if (!script) continue;
        auto moved = [&](const Rect& r) {
            // The right edge is held inside the list's margin, whatever the layout gave.
            return gfx::Rect{r.left + x + 2, r.top + dy, std::min(r.right + x + 2, rightLimit), r.bottom + dy};
        };
        const gfx::Rect first = moved(m_first[i]);
        // A link whose first part would reach below the list is skipped whole, including its
        // second part.
        if (first.bottom > listBottom) continue;
        const std::string text = "[" + script->displayName + "]";
        const uint32_t colour = ListRowColour(LinkGradeColourIndex(script->GetAttribute(1)));
        fonts->DrawText(font, first, 1, colour, 2, 1, text.c_str());
        if (m_secondLine[i]) fonts->DrawText(font, moved(m_second[i]), 11, colour, 2, 1, text.c_str());
    }
}

bool CChattingLinkInfo::ClickLink(int firstRow, int visibleRows, int rowHeight, int ownerId, int x, int y) {
    if (!InView(firstRow, visibleRows, ownerId) || m_count <= 0) return false;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    cx -= x;
    // The reverse of the drawing shift: the cursor is brought into content coordinates, so the
    // stored rectangles can be tested unchanged. With y = 100, firstRow = 3 and rowHeight = 14, a
    // cursor at 105 becomes 47.
    cy += firstRow * rowHeight - y;
    for (int i = 0; i < m_count; ++i) {
        if (m_dropped[i]) continue;
        const bool hit = Inside(m_first[i], cx, cy) || (m_secondLine[i] && Inside(m_second[i], cx, cy));
        if (!hit) continue;
        switch (RecordKind(i)) {
            case kItem: {
                CItemScriptManager* scripts = GetItemScriptManager();
                CItemScript* script = scripts ? scripts->Find(int(m_items[i].item.type)) : nullptr;
                if (script) {
                    // A temporary item is built from the link's record just for this call and is
                    // gone when the block ends.
                    NuvorItem item(m_items[i].item, script);
                    if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemInfo(&item, 1, 1, 0, 0, -1, 0);
                }
                // The click counts as used even if the item has no script and nothing was shown.
                return true;
            }
            case kQuest: {
                int px = 0, py = 0;
                // The position is read again because cx and cy no longer hold screen coordinates.
                CUIControlBase::CursorPos(px, py);
                if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) quests->ShowQuestInfo(m_quests[i].questId, px, py);
                return true;
            }
            // This leaves only the switch, so the search goes on with the next link, and a click
            // that hits no item or quest link returns false.
            default: break;
        }
    }
    return false;
}
