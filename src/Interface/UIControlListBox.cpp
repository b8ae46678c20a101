/*
 * Keeps a scrolling list of text rows, wraps long texts into several rows, and draws them with
 * their columns and selection mark. Text goes through AddRows, which measures it, cuts it and
 * makes the rows; AfterAdd then drops the oldest rows over the maximum and moves the scroll bar,
 * and RebuildRows makes buttons for the selectable rows in view. Page size and button places
 * depend on the font height, so SetListRect runs again once that is known. Mouse events are
 * offered to the bar before the row buttons. A release stores m_selected as a count of selectable
 * rows, not as a row index.
 */
#include "Interface/UIControlListBox.h"

#include "Text/ChattingLinkInfo.h"
#include "Interface/InputLanguage.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlScrollBar.h"
#include "Text/FontClass.h"
#include "platform/CodePage.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"

#include <algorithm>
#include <numeric>
#include <cstring>

namespace {

// Rows store an index into this table, not a colour. The length 66 is repeated as the bound in
// ListRowColour and must change with it.
constexpr uint32_t kRowColours[66] = {
    0xFFFF00FF, 0xFFFF0000, 0xFFFFFFFF, 0xFFFFFF80, 0xFF0000FF, 0xFF808080, 0xFF008040, 0xFF0000FF, 0xFFFFFFFF,
    0xFFFFFF00, 0xFFFF8000, 0xFFFF0000, 0xFF800080, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00,
    0xFFFF8000, 0xFFFF00FF, 0xFF7F7F7F, 0xFF000000, 0xFFFFC0A4, 0xFFFFFFFF, 0xFFBAC9FF, 0xFF42C762, 0xFF5EDBD6,
    0xFFFFA5B0, 0xFFE5DF49, 0xFFE863DA, 0xFFFD2F2A, 0xFFF9C1FF, 0xFF008F4A, 0xFFAB64F4, 0xFF4080FF, 0xFF909090,
    0xFF0F238F, 0xFFA3DCF4, 0xFFEEF87F, 0xFFEEF87F, 0xFFFFFFFF, 0x0FFF7320, 0xFFBAC9FF, 0xFF82C0FB, 0xFFFFFF99,
    0xFFC8FF0B, 0xFFEE82EE, 0xFF42C762, 0xFF5EDBD6, 0xFFCEFFFF, 0xFFFFFFFF, 0xFFFFA5B0, 0xFFF9C1FF, 0xFF009CFF,
    0xFF7FCDFF, 0xFFAB64F4, 0xFFE5DF49, 0xFF11ED00, 0xFF6DFF7B, 0xFFE80000, 0xFFE86200, 0xFFFFA800, 0xFFFFDF07,
    0xFFFF3333, 0xFF7BB6F5, 0xFF5CE2A2,
};


void TookClick() {
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
}

FontClass* Fonts() { return FontClass::GetInstance(); }

}  // namespace

// An index outside 0 to 65, such as -1 or 66, falls back to entry 13, the same one a reset row
// has.
uint32_t ListRowColour(int index) { return kRowColours[index >= 0 && index < 66 ? index : 13]; }

// ---- rows ----

CUIListBoxItem::~CUIListBoxItem() { DeleteExtraData(); }

void CUIListBoxItem::DeleteExtraData() {
    // The row owns these values through plain pointers; clearing the container afterwards lets the
    // destructor run this again without deleting twice.
    for (auto& [name, value] : extraData) delete value;
    extraData.clear();
}

// A row from the pool still holds its last text, tags, style and extra data. NewRow calls this
// before filling it, so a new field needs its start value here too.
void CUIListBoxItem::Reset() {
    text.clear();
    colour = colour2 = 13;
    data = 0;
    selectable = false;
    enabled = true;
    rowFlag = 0;
    for (std::string& e : extra) e.clear();
    shadow = 1;
    styleA = styleB = 0;
    styleC = 0;
    styled = false;
    outline = false;
    outlineColours[0] = outlineColours[1] = 0xFF000000u;
    DeleteExtraData();
}

// ---- list box ----

CUIControlListBox::CUIControlListBox() : CUIControlBase(kListBox), m_pool(200) { CacheFontHeight(); }

// True only on the call that first learns the height. Callers then run SetListRect, because page
// size and row buttons were worked out with a height of 0.
bool CUIControlListBox::CacheFontHeight() {
    // Windows are laid out before the fonts exist: the height is taken once they do.
    if (m_fontHeight > 0) return false;
    if (FontClass* fonts = Fonts()) m_fontHeight = std::max(0, fonts->GetFontHeight(m_font));
    return m_fontHeight > 0;
}

CUIControlListBox::~CUIControlListBox() {
    // Deleting a row also deletes its extra data. The scroll bar and the marker are children and
    // are not deleted here.
    for (CUIListBoxItem* item : m_items) delete item;
    for (CUIControlButton* button : m_rowButtons) delete button;
}

int CUIControlListBox::BarWidth() const { return m_scrollBar ? m_scrollBar->GetWidth() : 0; }

// The width a row's text is drawn in: the margins on both sides are the list's own too (a text
// wrapped to the width less the bar alone ran its last letters under the bar).
int CUIControlListBox::TextLimit() const { return m_width - BarWidth() - m_leftMargin - m_rightMargin; }

bool CUIControlListBox::NeedsWrap(const char* text) const {
    const FontClass* fonts = Fonts();
    // A text exactly as wide as the limit still fits. CutLength is stricter: a piece it cuts is
    // narrower than the limit.
    return text && fonts && fonts->GetTextWidthAt(m_font, text) > TextLimit();
}

// The number of bytes that go on the first row. 0 means there is no cut: the text is empty, fits,
// or already its first character reaches the limit.
int CUIControlListBox::GetFitLength(const char* text) const {
    if (!text || !*text || !NeedsWrap(text)) return 0;
    return CutLength(text, std::strlen(text));
}

int CUIControlListBox::GetRowBreak(const char* text, size_t& next) const {
    const int fit = GetFitLength(text);
    next = size_t(std::max(fit, 0));
    if (fit <= 0) return fit;
    // WordBreak may end the row earlier than the fitting length and sets next to the start of the
    // following row, so the caller must go on from next and not from the returned length.
    return int(FontClass::WordBreak(text, size_t(fit), next));
}

int CUIControlListBox::CutLength(const char* text, size_t length) const {
    const FontClass* fonts = Fonts();
    if (!fonts) return 0;
    const int limit = TextLimit();
    // Character ends; a lead byte at the very end is a character of its own.
    m_ends.clear();
    for (size_t i = 0; i < length;) {
        // A byte with the high bit set takes the following byte with it, so no cut falls inside a
        // pair: one plain byte and one pair give the ends 1 and 3.
        i += (uint8_t(text[i]) & 0x80) && i + 1 < length ? 2 : 1;
        m_ends.push_back(i);
    }
    // Prefix widths only grow: the first prefix as wide as the limit is found by halving.
    size_t lo = 0, hi = m_ends.size();
    // With limit 50 and prefix widths 20, 40, 60, 80, the middle 2 (60) sets hi to 2, then the
    // middle 1 (40) sets lo to 2. The cut is the end before it, the prefix 40 wide.
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        // The measuring call needs a terminated string, so the prefix is copied into a string kept
        // between calls.
        m_prefix.assign(text, m_ends[mid]);
        if (fonts->GetTextWidthAt(m_font, m_prefix.c_str()) >= limit) hi = mid;
        else lo = mid + 1;
    }
    // No prefix reaches the limit, so nothing has to be cut.
    if (lo >= m_ends.size()) return 0;
    return int(lo == 0 ? 0 : m_ends[lo - 1]);
}

// Works like GetFitLength but for text of a given code page, and the answer counts UTF-16 units,
// not bytes of text.
int CUIControlListBox::GetWideFitLength(const char* text, int codePage) const {
    if (!text || !*text) return 0;
    const std::u16string wide = plat::CodePageToUtf16(codePage, text);
    if (wide.size() >= 1024) return 0;
    auto width = [](std::u16string_view part) {
        IMERect rect;
        const std::u16string s(part);
        // A failed measurement counts as width 0, which reads as fitting.
        return MeasureWideText(s.c_str(), rect, int(s.size())) == 0 ? rect.right - rect.left : 0;
    };
    const int limit = TextLimit();
    if (width(wide) < limit) return 0;
    // With units 10 wide and limit 35, four units (40) are the first to reach it, so 3 is
    // returned.
    for (size_t i = 0; i < wide.size(); ++i)
        if (width(std::u16string_view(wide).substr(0, i)) >= limit) return int(i) - 1;
    return 0;
}

// Takes a row from the pool, fills it from the style and appends it. The list holds it until
// FreeItem; wrapped rows of one text share the same style.
CUIListBoxItem* CUIControlListBox::NewRow(std::string_view text, const RowStyle& style) {
    CUIListBoxItem* item = m_pool.Alloc();
    item->Reset();
    item->text.assign(text);
    item->colour = item->colour2 = style.colour;
    item->selectable = style.selectable;
    item->shadow = style.shadow;
    // The style fields are written for styled rows alone; others keep the zeros from Reset.
    if (style.styled) {
        item->styled = true;
        item->styleA = style.styleA;
        item->styleB = style.styleB;
        item->styleC = style.styleC;
    }
    m_items.push_back(item);
    return item;
}

// Fills m_ends with the byte end of each character and m_widths with the width up to that end. On
// false m_ends is valid but m_widths is not, and AddRows then treats the text as fitting.
bool CUIControlListBox::MeasureLine(std::string_view line) const {
    // Character ends; a lead byte at the very end is a character of its own. A line without lead
    // bytes (most chat) has one character a byte.
    const bool ascii = std::none_of(line.begin(), line.end(), [](char c) { return (uint8_t(c) & 0x80) != 0; });
    if (ascii) {
        m_ends.resize(line.size());
        // Ends are 1, 2, 3 and so on.
        std::iota(m_ends.begin(), m_ends.end(), size_t(1));
    } else {
        m_ends.clear();
        for (size_t i = 0; i < line.size();) {
            i += (uint8_t(line[i]) & 0x80) && i + 1 < line.size() ? 2 : 1;
            m_ends.push_back(i);
        }
    }
    // As MeasureText measures: -1 without the font or for a text too long to measure.
    const FontClass* fonts = Fonts();
    gfx::Font* font = fonts ? fonts->GetFont(m_font) : nullptr;
    // Texts of 2048 bytes or more are left unmeasured.
    if (!font || line.size() >= 2048) return false;
    // A text's width is the sum of its characters' advances: each character is measured once.
    // A one-unit character's extent is its advance, as the font lays lines out; each ASCII
    // character is asked for once a line.
    const int codePage = fonts->TextCodePage();
    m_widths.resize(m_ends.size());
    int asciiAdvance[128];
    // -1 marks a character not asked for yet; clamped advances are never below 0, so the two
    // cannot be confused.
    std::fill(std::begin(asciiAdvance), std::end(asciiAdvance), -1);
    const auto advanceOf = [&](char16_t c) {
        if (c >= 128) return std::max(font->Advance(c), 0);
        if (asciiAdvance[c] < 0) asciiAdvance[c] = std::max(font->Advance(c), 0);
        return asciiAdvance[c];
    };
    int width = 0;
    // Advances 6, 7, 6 are stored as 6, 13, 19, and every row width is later a difference of two
    // such sums.
    if (ascii && plat::AsciiStandsForItself(codePage)) {
        // Its bytes are its characters: nothing to widen.
        for (size_t k = 0; k < line.size(); ++k) {
            width += advanceOf(char16_t(uint8_t(line[k])));
            m_widths[k] = width;
        }
        return true;
    }
    // Widened once; when every character became one unit, the units are the characters.
    const std::u16string wide = plat::CodePageToUtf16(codePage, line);
    if (wide.size() == m_ends.size()) {
        for (size_t k = 0; k < m_ends.size(); ++k) {
            width += advanceOf(wide[k]);
            m_widths[k] = width;
        }
        return true;
    }
    // The unit count differs from the character count, so units cannot be matched by position.
    // Each character's bytes are widened and measured apart.
    size_t from = 0;
    for (size_t k = 0; k < m_ends.size(); ++k) {
        const gfx::TextSize piece = font->Extent(plat::CodePageToUtf16(codePage, line.substr(from, m_ends[k] - from)));
        width += std::max(piece.cx, 0);
        m_widths[k] = width;
        from = m_ends[k];
    }
    return true;
}

// Cuts one row per pass until the rest fits, and returns the number of rows made. It neither trims
// the list nor touches the bar or the buttons; callers run AfterAdd and, for selectable rows,
// RebuildRows.
int CUIControlListBox::AddRows(std::string_view text, const RowStyle& style) {
    const FontClass* fonts = Fonts();
    const int limit = TextLimit();
    // Each character of the line is measured once: a row's width is the difference of two prefix
    // widths, so a long line wraps in one pass.
    std::string_view line = text;
    // m_ends and m_widths are shared members, so nothing that measures another text may run
    // between here and the end of the loop.
    bool measured = MeasureLine(line);
    size_t offset = 0;  // where the rest starts in line
    size_t first = 0;   // the rest's first character in m_ends
    int added = 0;
    for (bool isFirst = true;; isFirst = false) {
        const std::string_view rest = line.substr(offset);
        // offset should be the end of the character before first. It is not when, for example, the
        // byte skipped after a line break was the first of a pair.
        if (offset != (first == 0 ? 0 : m_ends[first - 1])) {
            // The rest starts inside a character of the line: its characters are its own.
            line = rest;
            offset = first = 0;
            measured = MeasureLine(line);
        }
        // With characters 10 wide and first at 3, base is 30, so the prefix up to character 5 is
        // 60 - 30 = 30 wide.
        const int base = first == 0 || !measured ? 0 : m_widths[first - 1];
        auto prefixWidth = [&](size_t k) { return measured ? m_widths[k] - base : -1; };
        const int whole = m_ends.size() > first ? prefixWidth(m_ends.size() - 1) : (measured ? 0 : -1);
        // An unmeasured text has width -1 and ends up here whole. An empty text has width 0 and
        // makes one empty row.
        if (!fonts || whole <= limit) {
            CUIListBoxItem* item = NewRow(rest, style);
            // A tagged text that fits gets its tags and no row flag.
            if (style.tags && isFirst) {
                // Null tags become empty strings, as std::string must not be given null.
                for (int i = 0; i < 4; ++i) item->extra[i] = style.tags[i] ? style.tags[i] : "";
            } else {
                // The flag goes to the last row of a text; rows cut off before it keep the 0 from
                // Reset.
                item->rowFlag = style.rowFlag;
            }
            return added + 1;
        }
        // The first character whose prefix reaches the limit; the row ends before it.
        size_t reach = first;
        while (reach < m_ends.size() && prefixWidth(reach) < limit) ++reach;
        // When the first character alone reaches the limit no row can be made. Leaving here drops
        // the rest, where going on would never end.
        if (reach >= m_ends.size() || reach == first) return added;
        // m_ends counts from the start of the line, the row from the start of the rest, hence the
        // difference.
        const int n = int(m_ends[reach - 1] - offset);
        std::string_view row = rest.substr(0, size_t(n));
        size_t next = size_t(n);
        // A row cut right after a line break byte drops it and skips the pair.
        if (n > 1 && (row.back() == '\r' || row.back() == '\n')) {
            // For "ab\r" cut just before "\n", the row becomes "ab" and next is 4, past the pair.
            row.remove_suffix(1);
            next = size_t(n) + 1;
        } else {
            // A word is not cut: the row ends at the blank before it.
            row = rest.substr(0, FontClass::WordBreak(rest, size_t(n), next));
        }
        CUIListBoxItem* item = NewRow(row, style);
        if (style.tags && isFirst)
            for (int i = 0; i < 4; ++i) item->extra[i] = style.tags[i] ? style.tags[i] : "";
        ++added;
        // Bounded by the rest, because substr at the top of the loop throws for a start beyond the
        // end.
        offset += std::min(next, rest.size());
        // A text used up by the skipped bytes ends without an extra empty row.
        if (offset >= line.size()) return added;
        // Moves to the first character that ends after offset, so base above becomes the width of
        // what is already placed.
        first = 0;
        while (first < m_ends.size() && m_ends[first] <= offset) ++first;
    }
}

void CUIControlListBox::AfterAdd() {
    if (CacheFontHeight()) SetListRect(m_x, m_y, m_width, m_height);
    // The oldest rows leave from the front, so row indices held from before an add may now name
    // other rows.
    while (int(m_items.size()) > m_maxItems) {
        FreeItem(m_items.front());
        m_items.pop_front();
    }
    // Once the bar's total has reached the maximum, the number of rows stops growing and the bar
    // keeps its range and position.
    if (m_scrollBar && m_scrollBar->GetTotal() != m_maxItems) {
        // The rows hidden below the view stay the same in number. Total 50, position 30 and page
        // 10 leave 10 below; two new rows give 52 - 10 - 10 = 32. A view at the end has 0 below
        // and follows the new rows.
        const int below = std::max(0, m_scrollBar->GetTotal() - m_scrollBar->GetPos() - m_scrollBar->GetPage());
        const int count = int(m_items.size());
        const int highest = std::max(0, count - m_pageRows);
        m_scrollPos = std::clamp(count - m_pageRows - below, 0, highest);
        m_scrollBar->SetRange(m_scrollBar->GetMinimum(), count, m_pageRows, m_scrollPos);
    }
}

// Splits at line break pairs by calling itself on both sides: "a\r\nb" becomes the texts "a" and
// "b", each wrapped on its own. The result counts rows for selectable text alone, so 0 does not
// mean that nothing was added.
int CUIControlListBox::AddText(std::string_view text, const RowStyle& style) {
    if (text.size() >= size_t(kMaxTextBytes)) return 0;
    for (size_t i = text.find('\r'); i != std::string_view::npos && i + 1 < text.size(); i = text.find('\r', i + 1)) {
        // A lone "\r" does not split, and neither does a pair closing the text, which would add an
        // empty row.
        if (text[i + 1] != '\n' || i + 2 == text.size()) continue;
        const int before = AddText(text.substr(0, i), style);
        const int after = AddText(text.substr(i + 2), style);
        return style.selectable ? before + after : 0;
    }
    const int added = AddRows(text, style);
    AfterAdd();
    if (!style.selectable) return 0;
    // Only selectable rows have buttons, so other texts skip this.
    RebuildRows();
    return added;
}

int CUIControlListBox::AddString(const char* text, int colour, bool selectable, int, int, uint8_t rowFlag, int shadow) {
    if (!text) return 0;
    RowStyle style;
    style.colour = colour;
    // The list-wide setting overrides a caller that asked for a plain row. The two unnamed
    // parameters are not used.
    style.selectable = selectable || m_allSelectable;
    style.rowFlag = rowFlag;
    style.shadow = shadow;
    return AddText(text, style);
}

namespace {
const char* const kNoTags[4] = {"", "", "", ""};
}

// Adds a text with four tags, which land in the extra texts of its first row and are drawn in
// columns 1 to 4. It goes straight to AddRows, so line break pairs are not split beforehand as
// AddText does.
int CUIControlListBox::AddStringWithFourTags(const char* text, const char* tag1, const char* tag2, const char* tag3,
                                             const char* tag4, int colour, bool selectable, int, int, uint8_t rowFlag,
                                             int shadow) {
    if (!text || std::strlen(text) >= size_t(kMaxTextBytes)) return 0;
    const char* tags[4] = {tag1 ? tag1 : "", tag2 ? tag2 : "", tag3 ? tag3 : "", tag4 ? tag4 : ""};
    RowStyle style;
    style.colour = colour;
    style.selectable = selectable;
    style.rowFlag = rowFlag;
    style.shadow = shadow;
    // The style points at the local array, which lives long enough because AddRows copies the tags
    // into the row.
    style.tags = tags;
    const int added = AddRows(text, style);
    AfterAdd();
    if (!selectable) return 0;
    RebuildRows();
    return added;
}

int CUIControlListBox::AddStringWithTag(const char* text, const char* tag, int colour, bool selectable, int a, int b,
                                        uint8_t rowFlag, int shadow) {
    // One tag is the four-tag case with the rest empty, so limits and return value are the same.
    return AddStringWithFourTags(text, tag, kNoTags[1], kNoTags[2], kNoTags[3], colour, selectable, a, b, rowFlag,
                                 shadow);
}

int CUIControlListBox::AddStringWithTwoTags(const char* text, const char* tag1, const char* tag2, int colour,
                                            bool selectable, int a, int b, uint8_t rowFlag, int shadow) {
    return AddStringWithFourTags(text, tag1, tag2, kNoTags[2], kNoTags[3], colour, selectable, a, b, rowFlag, shadow);
}

int CUIControlListBox::AddStyledString(const char* text, int styleA, int styleB, int16_t styleC, int colour,
                                       bool selectable, int, uint8_t rowFlag, int engineFontSize) {
    if (!text) return 0;
    std::string_view whole(text);
    if (whole.size() >= size_t(kMaxTextBytes)) return 0;
    RowStyle style;
    style.colour = colour;
    style.selectable = selectable || m_allSelectable;
    style.rowFlag = rowFlag;
    // For a styled row the shadow field carries the engine font size; Show passes it to
    // DrawTextInEngineFont.
    style.shadow = engineFontSize;
    style.styled = true;
    style.styleA = styleA;
    style.styleB = styleB;
    style.styleC = styleC;
    int added = 0;
    const size_t cut = whole.find_first_of("\r\n");
    // The text is cut at its first break alone. A pair that closes the text is left in place:
    // "ab\r\n" has cut 2 and size 4.
    if (cut != std::string_view::npos && cut + 2 != whole.size()) {
        // The part before the break ends no added text: it keeps no row flag.
        RowStyle head = style;
        head.rowFlag = 0;
        added += AddRows(whole.substr(0, cut), head);
        whole = whole.substr(cut + 1);
    }
    added += AddRows(whole, style);
    AfterAdd();
    if (!style.selectable) return 0;
    RebuildRows();
    return added;
}

// Has to run before the text's own rows are added: the current count is the index the first of
// them will get. When keep is false or something is null, the record is not taken over.
void CUIControlListBox::AddLinkRecord(CChattingLinkInfo* record, bool keep, const char* text) {
    if (!keep || !record || !text) return;
    if (CacheFontHeight()) SetListRect(m_x, m_y, m_width, m_height);
    record->SetList(this);
    record->SetRow(GetCount());
    // The links start at the height of the next row: extra 4, five rows, font height 14 and
    // spacing 2 give 4 + 5 * 16 = 84.
    record->LayoutLinks(m_font, text, m_scrollBar ? m_scrollBar->GetTrackWidth() : 0,
                        m_topExtra + GetCount() * (m_fontHeight + m_lineSpacing), m_fontHeight);
    KeepLinkRecord(record);
}

// The counterpart of AddLinkRecord for text of a given code page. Rows are counted as 13 plus the
// spacing here, independent of the list's font.
void CUIControlListBox::AddLinkRecordB(CChattingLinkInfo* record, int codePage, bool keep, const char* text) {
    if (!keep || !record || !text) return;
    record->SetList(this);
    record->SetRow(GetCount());
    record->LayoutLinksWide(text, codePage, (m_scrollBar ? m_scrollBar->GetTrackWidth() : 0) + 3,
                            m_topExtra + GetCount() * (13 + m_lineSpacing));
    KeepLinkRecord(record);
}

// Takes the record over. It may be deleted here, so callers must not use it afterwards.
void CUIControlListBox::KeepLinkRecord(CChattingLinkInfo* record) {
    // A 0 for a record that is itself registered means it was there before, and it is kept; the
    // second test tells this case from an equal copy.
    if (RegisterLinkInfo(record) == 0 && !IsLinkInfoRegistered(record)) {
        // An equal record is registered already (same list, row and links): this copy goes.
        delete record;
        return;
    }
    // Listed twice, a record would be drawn twice by DrawLinks.
    if (std::find(m_links.begin(), m_links.end(), record) == m_links.end()) m_links.push_back(record);
}

bool CUIControlListBox::ClickLinks(int firstRow, int rowHeight, int ownerId, int x, int y) {
    // The first record that takes the click ends the search, in the order they were added.
    for (CChattingLinkInfo* link : m_links)
        if (link->ClickLink(firstRow, GetVisibleRowCount(), rowHeight, ownerId, x, y)) return true;
    return false;
}

void CUIControlListBox::DrawLinks(int firstRow, int rowHeight, int ownerId, int x, int y, int font) {
    for (CChattingLinkInfo* link : m_links) link->DrawItemLinks(firstRow, GetVisibleRowCount(), rowHeight, ownerId, x, y, font);
}

// ---- reading and changing ----

CUIListBoxItem* CUIControlListBox::GetItem(int index) const {
    // Null outside the rows; the loops over visible rows use this as their end.
    return index >= 0 && size_t(index) < m_items.size() ? m_items[size_t(index)] : nullptr;
}

const char* CUIControlListBox::GetItemText(int index) const {
    const CUIListBoxItem* item = GetItem(index);
    // Null says there is no such row, while an empty row gives an empty string. The pointer holds
    // until the row's text changes or the row goes.
    return item ? item->text.c_str() : nullptr;
}

void CUIControlListBox::SetItemData(int index, intptr_t value) {
    if (CUIListBoxItem* item = GetItem(index)) item->data = value;
}

intptr_t CUIControlListBox::GetItemData(int index) const {
    const CUIListBoxItem* item = GetItem(index);
    // 0 stands for a missing row as well as for a row without data.
    return item ? item->data : 0;
}

int CUIControlListBox::GetItemShadow(int index) const {
    const CUIListBoxItem* item = GetItem(index);
    return item ? item->shadow : 0;
}

void CUIControlListBox::SetScrollPos(int position) {
    // Stored as given. With a bar, Show reads the position back from it, so the bar has to be told
    // too.
    m_scrollPos = position;
    if (m_scrollBar) m_scrollBar->SetPos(position);
}

int CUIControlListBox::GetVisibleRowCount() const {
    const FontClass* fonts = Fonts();
    // Asks the font for its height now and uses the remembered one when there are no fonts.
    const int divisor = (fonts ? fonts->GetFontHeight(m_font) : m_fontHeight) + m_lineSpacing;
    return divisor > 0 ? (m_height + m_topExtra) / divisor : 0;
}

int CUIControlListBox::ShownRowsHeight() const {
    // 25 rows scrolled to 20 with a page of 10 show 5. With extra 2, font height 14 and spacing 2
    // the height is 4 + 5 * 16 = 84.
    const int rows = std::clamp(GetCount() - m_scrollPos, 0, m_pageRows);
    if (rows == 0) return 0;
    // Without a font height the rows cannot be added up, so the full height is given.
    if (m_fontHeight <= 0) return m_height;
    return std::min(m_height, 2 * m_topExtra + rows * (m_fontHeight + m_lineSpacing));
}

void CUIControlListBox::SetFont(int fontIndex) {
    m_font = fontIndex;
    // This updates the height alone; page size and row buttons follow with the next SetListRect.
    if (FontClass* fonts = Fonts()) m_fontHeight = fonts->GetFontHeight(fontIndex);
}

void CUIControlListBox::SetColumnWidth(int column, int width) {
    if (column >= 0 && column < 5) m_columns[column] = width;
}

void CUIControlListBox::SetLineSpacing(int spacing) {
    m_lineSpacing = spacing;
    SetListRect(m_x, m_y, m_width, m_height);
}

void CUIControlListBox::SetPosition(int x, int y) { SetListRect(x, y, m_width, m_height); }

// Stores the rectangle and derives everything that hangs on it: font height, then page size, then
// the bar, then the row buttons. The buttons come last because RebuildRows reads the bar's
// position and width.
void CUIControlListBox::SetListRect(int x, int y, int width, int height) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    CacheFontHeight();
    const int divisor = m_fontHeight + m_lineSpacing;
    // Height 156, extra 4, font height 14 and spacing 2 give 160 / 16 = 10 rows. Before the fonts
    // exist the divisor can be 0, which means no rows.
    m_pageRows = divisor > 0 ? (height + m_topExtra) / divisor : 0;
    if (m_scrollBar) {
        CUIControlScrollBar* bar = m_scrollBar;
        bar->SetPageSize(m_pageRows);
        if (bar->IsVertical())
            bar->SetBarRect(x + bar->GetOffsetX() + 2, y + bar->GetOffsetY(), bar->GetWidth(), height - 2 * bar->GetOffsetY());
        else
            bar->SetBarRect(x + bar->GetOffsetX(), y + bar->GetOffsetY(), width - 2 * bar->GetOffsetX(), bar->GetHeight());
        // Keeps the page filled after a size change: total 50 and page 10 allow 40 at most, so
        // position 45 becomes 40, and a short list goes to 0.
        const int position = std::max(0, std::min(bar->GetPos(), bar->GetTotal() - m_pageRows));
        bar->SetRange(bar->GetMinimum(), bar->GetTotal(), m_pageRows, position);
    }
    RebuildRows();
}

void CUIControlListBox::ResetLayout() {
    if (m_scrollBar) m_scrollBar->SetPos(0);
    m_scrollPos = 0;
    m_lineSpacing = 0;
    SetListRect(m_x, m_y, m_width, m_height);
}

bool CUIControlListBox::RemoveItem(int index) {
    if (index < 0 || size_t(index) >= m_items.size()) return false;
    // The row is given back first, while m_items still holds its pointer; erasing then moves the
    // later rows down by one index.
    FreeItem(m_items[size_t(index)]);
    m_items.erase(m_items.begin() + index);
    if (m_scrollBar) m_scrollBar->SetRange(0, GetCount(), 0, 0);
    return true;
}

void CUIControlListBox::ResetContent() {
    for (CUIListBoxItem* item : m_items) {
        // Extra data is deleted now and does not wait for the Reset at the row's next use.
        item->DeleteExtraData();
        FreeItem(item);
    }
    m_items.clear();
    m_scrollPos = 0;
    m_selected = -1;
    if (m_scrollBar) m_scrollBar->SetRange(0, 0, 0, 0);
    // The list forgets its link records here without deleting them.
    m_links.clear();
}

// Makes the buttons anew for the rows now in view. It must follow any change of rows, scroll
// position or geometry, and pointers to old buttons are void afterwards.
void CUIControlListBox::RebuildRows() {
    for (CUIControlButton* button : m_rowButtons) delete button;
    m_rowButtons.clear();
    const int left = m_scrollBar && m_scrollBar->GetOrientation() == 0 ? m_x + BarWidth() : m_x;
    const int rowWidth = m_width - (m_scrollBar ? m_scrollBar->GetTrackWidth() : 0);
    const int first = m_scrollBar ? m_scrollBar->GetPos() : 0;
    const int divisor = m_fontHeight + m_lineSpacing;
    const int rows = std::min(m_maxItems, divisor > 0 ? (m_height + m_topExtra) / divisor : 0);
    for (int r = 0; r < rows; ++r) {
        const CUIListBoxItem* item = GetItem(first + r);
        if (!item) break;
        // Skipped rows still take up their place, so button i is the i-th selectable row in view,
        // not the i-th row.
        if (!item->selectable) continue;
        auto* button = new CUIControlButton();
        // Row r lies r whole row steps down: with a step of 16, row 3 starts 48 pixels below the
        // list's top.
        button->SetRect(left, m_y + divisor * r, rowWidth, m_fontHeight);
        if (!item->enabled) button->SetEnabled(false);
        m_rowButtons.push_back(button);
    }
    // Rows that overflow the page make the list visible, so a list meant to stay hidden has to be
    // hidden after this.
    if (GetCount() > rows) SetVisible(true);
}

// Gives the number that the first button in view has among the selectable rows, the scale on which
// DrawSelection compares m_selected. Without a bar nothing is scrolled and it is 0.
int CUIControlListBox::CountSelectableBefore() const {
    if (!m_scrollBar) return 0;
    const int k = m_scrollBar->GetPos();
    int count = 0;
    for (int i = 0; i < k && size_t(i) < m_items.size(); ++i)
        if (m_items[size_t(i)]->selectable) ++count;
    return count;
}

// ---- layout and drawing ----

void CUIControlListBox::Relayout() {
    m_scrollBar = nullptr;
    m_marker = nullptr;
    size_t next = 0;
    CUIControlBase* first = GetChild(0);
    // The selection picture is optional: when the first child is neither image nor box, the bar is
    // looked for at child 0. A box is not remembered here; DrawSelection fetches it itself.
    if (first && (first->GetType() == kImage || first->GetType() == kBox)) {
        if (first->GetType() == kImage) m_marker = dynamic_cast<CUIControlImage*>(first);
        ++next;
    }
    CUIControlBase* bar = GetChild(next);
    if (bar && bar->GetType() == kScrollBar) m_scrollBar = dynamic_cast<CUIControlScrollBar*>(bar);
}

void CUIControlListBox::Show() {
    // An empty list does not draw its scroll bar either.
    if (!m_visible || m_items.empty()) return;
    if (CacheFontHeight()) SetListRect(m_x, m_y, m_width, m_height);
    FontClass* fonts = Fonts();
    int x0 = m_x + m_leftMargin;
    if (m_scrollBar) {
        if (m_scrollBar->GetOrientation() == 0) x0 += BarWidth();
        // The bar is placed from its offsets on each draw, so it follows the list, and its
        // position then decides the first row shown.
        m_scrollBar->SetPosition(m_x + m_scrollBar->GetOffsetX(), m_y + m_scrollBar->GetOffsetY());
        m_scrollBar->Show();
        m_scrollPos = m_scrollBar->GetPos();
    }
    const bool laterColumns = m_columns[2] > 0 || m_columns[3] > 0 || m_columns[4] > 0;
    // When one of the columns 2 to 4 is used, the main text has its set width. Otherwise it gets
    // what is left: 300 less column 60, margins 4 and 4 and bar 16 is 216.
    const int base = laterColumns ? m_columns[0] : m_width - m_columns[1] - m_rightMargin - m_leftMargin - BarWidth();
    int top = m_y + m_topExtra;
    for (int r = 0; r < m_pageRows && fonts; ++r, top += m_fontHeight + m_lineSpacing) {
        const CUIListBoxItem* item = GetItem(m_scrollPos + r);
        if (!item) break;
        const uint32_t colour = ListRowColour(item->colour);
        auto draw = [&](int left, int width, int alignment, const std::string& text) {
            const gfx::Rect rect{left, top, left + width, top + m_fontHeight};
            if (item->styled)
                fonts->DrawTextInEngineFont(text.c_str(), rect, colour, alignment, item->shadow, 2, item->styleB,
                                            float(item->styleA));
            else
                fonts->DrawText(m_font, rect, alignment, colour, 2, item->shadow, text.c_str());
        };
        const int middle = m_centred ? 3 : (m_columns[4] > 0 ? 3 : 1);
        draw(x0, base, m_centred ? 3 : 1, item->text);
        int left = x0 + base;
        for (int c = 1; c < 5; ++c) {
            // Column c shows extra text c - 1, so the first tag belongs to column 1. Columns
            // without width are skipped and take no room.
            if (m_columns[c] > 0) draw(left, m_columns[c], c == 4 ? 3 : middle, item->extra[c - 1]);
            left += std::max(0, m_columns[c]);
        }
    }
    DrawSelection();
}

void CUIControlListBox::DrawSelection() {
    if (m_selected == -1) return;
    const CUIControlButton* target = nullptr;
    // With 4 selectable rows above the view and m_selected 6, the count runs 4, 5, 6 and stops at
    // the third button. A selection scrolled out of view finds none.
    int count = CountSelectableBefore();
    for (const CUIControlButton* button : m_rowButtons) {
        if (count == m_selected) {
            target = button;
            break;
        }
        ++count;
    }
    if (!target) return;
    const int bx = target->GetX(), by = target->GetY();
    // A single marker picture takes precedence over the three-piece bar and is drawn in its own
    // size.
    if (m_marker) {
        if (gfx::Texture* t = InterfaceImageTexture(m_marker->GetImageId()))
            if (NuvorMultiRender* batcher = NuvorMultiRender::GetInstance()) batcher->DrawTexture(t, float(bx), float(by), 2);
        return;
    }
    const CUIControlBase* box = GetChild(0);
    ThreePieceBar bar;
    if (!BarOfBox(box, bar)) return;
    DrawThreePieceBar(bar, bx, by, bx + box->GetWidth() - bar.rightW, box->GetPieceWidth() - bar.rightW - bar.leftW);
}

// ---- events ----

void CUIControlListBox::FollowBar() {
    if (m_scrollBar) m_scrollPos = m_scrollBar->GetPos();
}

bool CUIControlListBox::OnLButtonDown() {
    if (!m_enabled) return false;
    // Counts buttons, not rows, and is cleared on each press so that an old one does not linger.
    m_pressedRow = -1;
    // A press inside the list counts as taken by the interface even where no row is hit.
    if (CursorInside()) TookClick();
    m_changed = false;
    if (m_scrollBar && m_scrollBar->OnLButtonDown()) {
        FollowBar();
        // The buttons belonged to the rows shown before, so they are made again for the new
        // position.
        RebuildRows();
        return true;
    }
    for (size_t i = 0; i < m_rowButtons.size(); ++i)
        if (m_rowButtons[i]->OnLButtonDown()) {
            m_pressedRow = int(i);
            return true;
        }
    return false;
}

bool CUIControlListBox::OnLButtonUp() {
    if (!m_enabled) return false;
    m_changed = false;
    if (m_scrollBar && m_scrollBar->OnLButtonUp()) {
        FollowBar();
        RebuildRows();
        return true;
    }
    // Rows and buttons are walked side by side, since only selectable rows have a button. With 2
    // selectable rows above and the view showing selectable, plain, selectable, the third row has
    // button 1 and sets m_selected to 3.
    int count = CountSelectableBefore();
    const int first = m_scrollBar ? m_scrollBar->GetPos() : 0;
    const int rows = std::min(m_maxItems, GetVisibleRowCount());
    size_t button = 0;
    for (int r = 0; r < rows && button < m_rowButtons.size(); ++r) {
        const CUIListBoxItem* item = GetItem(first + r);
        if (!item) break;
        if (!item->selectable) continue;
        if (m_rowButtons[button++]->OnLButtonUp()) {
            m_selected = count;
            // Raised only when a row was chosen; the next press or release clears it again.
            m_changed = true;
            return true;
        }
        ++count;
    }
    return false;
}

bool CUIControlListBox::OnLButtonDblClk() {
    if (!m_enabled) return false;
    if (CursorInside()) TookClick();
    m_changed = false;
    // The second click of a quick pair is given to the bar as a plain press, so fast clicking
    // keeps scrolling.
    if (m_scrollBar && m_scrollBar->OnLButtonDown()) {
        FollowBar();
        return true;
    }
    for (size_t i = 0; i < m_rowButtons.size(); ++i)
        if (m_rowButtons[i]->OnLButtonDblClk()) {
            m_selected = int(i);
            m_changed = true;
            return true;
        }
    return false;
}

bool CUIControlListBox::OnMouseMove() {
    if (!m_enabled) return false;
    // Cleared on every move, so leaving the rows ends the hover.
    m_hovered = -1;
    if (m_scrollBar && m_scrollBar->IsDragging()) {
        const int before = m_scrollBar->GetPos();
        m_scrollBar->OnMouseMove();
        // Making the buttons again is spared while the drag has not changed the position.
        if (m_scrollBar->GetPos() != before) {
            FollowBar();
            RebuildRows();
        }
        return true;
    }
    if (m_scrollBar) m_scrollBar->OnMouseMove();
    for (size_t i = 0; i < m_rowButtons.size(); ++i)
        if (m_rowButtons[i]->OnMouseMove()) {
            m_hovered = int(i) + m_scrollPos;
            return true;
        }
    if (CursorInside()) TookClick();
    return false;
}

bool CUIControlListBox::OnMouseWheel(int steps) {
    if (!m_enabled || !CursorInside()) return false;
    // The wheel over the list is marked as taken even when the bar does not use it, though the
    // result is then false.
    TookClick();
    if (m_scrollBar && m_scrollBar->OnMouseWheel(steps)) {
        FollowBar();
        RebuildRows();
        return true;
    }
    return false;
}
