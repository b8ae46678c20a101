/*
 * Draws a text input with the game's own fonts and keeps the item and quest links inside its text
 * in step with typing. The text lives in an edit window; drawing reads it back, measures it and
 * paints prefix, text, selection, composition and caret in turn. Link handling runs before the
 * edit changes: the window procedure passes a key to OnLinkKey, which works out the coming change
 * from the current selection, then moves the links behind it or cuts one out. During a composition
 * the move waits for ReplayPendingLinkKey. CopyLinksTo and WriteLinks hand the links over with the
 * line.
 */
#include "Interface/EditControl.h"

#include "Interface/InputLanguage.h"
#include "Interface/UIIMEManager.h"
#include "Interface3/Chat/ChatLineLinks.h"
#include "Text/FontClass.h"
#include "item/NuvorItemBase.h"
#include "platform/CodePage.h"
#include "platform/EditWindow.h"
#include "utility/SecretText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Primary language ids, compared with InputLanguage(): they decide where a composition is drawn
// and how far the caret moves past it.
constexpr int kChinese = 4;
constexpr int kJapanese = 17;
constexpr int kKorean = 18;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int kLayer = 2;

// Measures with the font manager's font of one index.
class FontMetrics final : public plat::EditMetrics {
public:
    explicit FontMetrics(int index) : m_index(index) {}
    int Width(std::string_view bytes) const override {
        FontClass* fonts = FontClass::GetInstance();
        if (!fonts || bytes.empty()) return 0;
        // A string_view need not end in a zero byte, while GetTextWidth takes a C string, so the
        // bytes are copied first.
        const std::string text(bytes);
        const int width = fonts->GetTextWidth(text.c_str(), m_index);
        return width < 0 ? 0 : width;
    }
    int LineHeight() const override {
        FontClass* fonts = FontClass::GetInstance();
        return fonts ? fonts->GetFontHeight(m_index) : 0;
    }

private:
    int m_index;
};

int InputLanguage() { return PrimaryLanguage(GetInputLanguageState().language); }

int CodePage() { return plat::MainWindow::Translator().CodePage(); }

// Byte offset of a character offset of the text.
int ByteOffset(const std::string& text, int chars) {
    // Steps by whole characters, because a lead byte takes its trail byte with it: in a
    // double-byte character followed by 'a', offset 1 gives byte 2 and offset 2 gives byte 3. A
    // lead byte that ends the text counts as one byte, and an offset past the end stops at the
    // text's size.
    int pos = 0;
    for (int c = 0; c < chars && pos < int(text.size()); ++c)
        pos += plat::IsLeadByte(CodePage(), uint8_t(text[size_t(pos)])) && pos + 1 < int(text.size()) ? 2 : 1;
    return std::min(pos, int(text.size()));
}

// Bytes of the character that ends at the offset (2 for a double-byte character).
int CharBefore(const std::string& text, int end) {
    // Walks from the start, since a trail byte can look like a lead byte when read backwards. In a
    // double-byte character followed by 'a', end 2 gives 2 and end 3 gives 1. End 0 skips the loop
    // and gives 1.
    int pos = 0, last = 1;
    while (pos < end && pos < int(text.size())) {
        last = plat::IsLeadByte(CodePage(), uint8_t(text[size_t(pos)])) && pos + 1 < int(text.size()) ? 2 : 1;
        pos += last;
    }
    return last;
}

// Keys that type a character: space, digits, letters, the keypad and the punctuation keys.
bool IsCharacterKey(uint32_t vk) {
    return vk == plat::VK_SPACE || (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') ||
           (vk >= plat::VK_NUMPAD0 && vk <= plat::VK_DIVIDE) || (vk >= plat::VK_OEM_1 && vk <= plat::VK_OEM_3) ||
           (vk >= plat::VK_OEM_4 && vk <= plat::VK_OEM_7) || vk == plat::VK_OEM_102;
}

int CharAt(const std::string& text, int at) {
    // An offset outside the text still gives 1, so a loop that advances by the result always moves
    // on.
    if (at < 0 || at >= int(text.size())) return 1;
    return plat::IsLeadByte(CodePage(), uint8_t(text[size_t(at)])) && at + 1 < int(text.size()) ? 2 : 1;
}

std::string Stars(const std::string& text) {
    // Counts characters, not bytes: four bytes holding two double-byte characters become two
    // stars.
    int chars = 0;
    for (int pos = 0; pos < int(text.size()); pos += CharAt(text, pos)) ++chars;
    return std::string(size_t(chars), '*');
}

// Writes the low byte first whatever the machine's byte order: 0x1234 becomes 0x34, 0x12.
void PutLe16(uint8_t* out, uint16_t v) {
    out[0] = uint8_t(v);
    out[1] = uint8_t(v >> 8);
}

void PutLe32(uint8_t* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(v >> (8 * i));
}

}  // namespace

// The objects are static because their addresses are handed to edit windows with WM_SETFONT and
// must outlive them. An index out of range falls back to font 0.
const plat::EditMetrics* EditControlClass::MetricsOf(int fontIndex) {
    // Entry i must carry index i, and the list must follow kFontCount: FontMetrics has no default
    // constructor, so a missing entry does not compile.
    static const FontMetrics metrics[FontClass::kFontCount] = {
        FontMetrics(0),  FontMetrics(1),  FontMetrics(2),  FontMetrics(3),  FontMetrics(4),
        FontMetrics(5),  FontMetrics(6),  FontMetrics(7),  FontMetrics(8),  FontMetrics(9),
        FontMetrics(10), FontMetrics(11), FontMetrics(12), FontMetrics(13), FontMetrics(14)};
    return fontIndex >= 0 && fontIndex < FontClass::kFontCount ? &metrics[fontIndex] : &metrics[0];
}

EditControlClass::EditControlClass(int fontIndex, int x, int y, int width, int height, int maxLength, uint32_t style)
    : EditTextInputClass(x, y, width, height, maxLength, fontIndex, style), m_fontIndex(fontIndex) {
    ResetLinks();
    m_caretTimer.Init(4, 4);
    // The base constructor has already created the window with this style, password bit included,
    // so only the flag that steers drawing and links is left to set.
    m_password = (style & plat::ES_PASSWORD) != 0;
}

EditControlClass::~EditControlClass() {
    // Runs before the base destructor, which wipes the mirrored text by the style bit; SetPassword
    // keeps that bit equal to m_password.
    if (m_password) WipeBytes(m_prefix.data(), m_prefix.size());
}

void EditControlClass::SetPrefixText(const char* text) {
    // Null clears the prefix too; 1023 bytes is the longest text kept.
    if (text && std::strlen(text) < 1024) m_prefix = text;
    else m_prefix.clear();
}

// The password state has three holders that must change together: m_password steers drawing and
// link keys, the style bit steers wiping in the base class, and the edit model has a setting of
// its own.
void EditControlClass::SetPassword(bool on) {
    m_password = on;
    if (on) m_style |= plat::ES_PASSWORD;
    else m_style &= ~uint32_t(plat::ES_PASSWORD);
    if (plat::EditModel* model = plat::GetEditModel(m_hwnd)) model->SetPassword(on);
}

bool EditControlClass::Focused() const { return HasFocus(); }

std::string EditControlClass::Composition() const {
    // The translator belongs to the main window and serves all inputs, so without this test an
    // unfocused input would show what is being composed in another one.
    if (!Focused()) return {};
    const plat::InputTranslator& t = plat::MainWindow::Translator();
    return t.Composing() ? t.CompositionText() : std::string();
}

int EditControlClass::Width(const std::string& text) const {
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts || text.empty()) return 0;
    const int w = fonts->GetTextWidth(text.c_str(), m_fontIndex);
    // A negative width counts as 0, so positions added up from widths never run backwards.
    return w < 0 ? 0 : w;
}

void EditControlClass::Draw() {
    // Needed in both layouts: the pool's ReleaseUnshownFocus takes the keyboard from an input that
    // went undrawn between two of its calls.
    MarkShown();
    if (m_multiLine) DrawMultiLine();
    else DrawSingleLine();
}

void EditControlClass::DrawCaret(int x, int y) {
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    // The caret is a "|" glyph in the input's font. The rectangle is one pixel wider than the
    // glyph and at least one pixel high, even if the font reports no height.
    const gfx::Rect rect{x, y, x + Width("|") + 1, y + std::max(1, fonts->GetFontHeight(m_fontIndex))};
    fonts->DrawText(m_fontIndex, rect, 0, m_composing ? kComposingCaretColour : kWhite, kLayer, 0, "|");
}

void EditControlClass::DrawSingleLine() {
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    char buffer[kTextSize];
    GetText(buffer);
    std::string real = buffer;
    if (m_password) WipeBytes(buffer, sizeof buffer);
    const int language = InputLanguage();
    // real keeps the true bytes, which the selection offsets refer to; shown is what gets painted,
    // a formatted number or stars. The two must not be mixed, as their positions differ.
    std::string shown = real;
    if (m_numericOnly) {
        // Empty text parses as 0, so an empty numeric input shows the formatted zero, except under
        // Japanese input, where zero shows nothing.
        const long long value = std::strtoll(real.c_str(), nullptr, 10);
        FontClass::FormatNumber(shown, value);
        if (language == kJapanese && value == 0) shown.clear();
    }
    if (m_password) shown = Stars(real);

    const int right = m_x + m_width, bottom = m_y + m_height;
    if (!m_prefix.empty()) fonts->DrawText(m_fontIndex, {m_x, m_y, right, bottom}, 0, kWhite, kLayer, 0, m_prefix.c_str());
    // The prefix takes its width off the room for the text: in an input 100 wide with a prefix of
    // 30, the text starts 30 to the right, and characters leave its front until the rest measures
    // 70 or less.
    const int prefixWidth = Width(m_prefix);
    const int textX = m_x + prefixWidth;

    // A text too wide shows its tail; double-byte characters stay whole.
    std::string tail = shown;
    while (!tail.empty() && Width(tail) > m_width - prefixWidth) tail.erase(0, size_t(CharAt(tail, 0)));
    if (!tail.empty()) fonts->DrawText(m_fontIndex, {textX, m_y, right, bottom}, 0, GetTextColour(), kLayer, 0, tail.c_str());

    const bool focused = Focused();
    // EM_GETSEL writes the selection, in characters, through the two pointers. Starting from 0 and
    // 0 means no selection if nothing is written.
    int selStart = 0, selEnd = 0;
    plat::SendWindowMessage(m_hwnd, plat::EM_GETSEL, reinterpret_cast<uintptr_t>(&selStart),
                            reinterpret_cast<intptr_t>(&selEnd));
    // A numeric input paints a formatted number, whose positions do not match offsets in the raw
    // text, so it gets no highlight.
    if (focused && selStart != selEnd && !m_numericOnly) {
        const int s = ByteOffset(real, selStart), e = ByteOffset(real, selEnd);
        std::string before = real.substr(0, size_t(s)), part = real.substr(size_t(s), size_t(e - s));
        // The input paints stars, so both the start position and the highlighted part must be
        // measured in stars rather than in the real characters.
        if (m_password) {
            before = Stars(before);
            part = Stars(part);
        }
        const int sx = textX + Width(before);
        fonts->DrawText(m_fontIndex, {sx, m_y, right, bottom}, 0, kSelectionColour, kLayer, 0, part.c_str());
    }

    // Left empty for a password, so the code below can neither paint the composition nor move the
    // caret by its width.
    const std::string composition = m_password ? std::string() : Composition();
    int caretX = 0, caretY = 0;
    if (focused) plat::GetCaretPos(caretX, caretY);
    if (focused && !m_password) {
        // Chinese input shows the reading in the line above the input, and the composition at the
        // caret only when there is no reading. Other languages paint the composition after the
        // visible text. Korean paints none here, though its width still moves the caret below.
        if (language == kChinese) {
            char reading[256] = {};
            GetIMECompState().GetReadingText(reading, sizeof reading);
            const int at = textX + caretX;
            if (reading[0]) {
                const int height = fonts->GetFontHeight(m_fontIndex);
                fonts->DrawText(m_fontIndex, {at, m_y - height, at + Width(reading) + 1, m_y}, 0, kReadingColour, kLayer,
                                0, reading);
            } else if (!composition.empty()) {
                fonts->DrawText(m_fontIndex, {at, m_y, right, bottom}, 0, kCompositionColour, kLayer, 0,
                                composition.c_str());
            }
        } else if (language != kKorean && !composition.empty()) {
            const int at = textX + Width(tail);
            fonts->DrawText(m_fontIndex, {at, m_y, right, bottom}, 0, kCompositionColour, kLayer, 0, composition.c_str());
        }
    }

    if (focused) {
        int x = textX + caretX - Width("|");
        // Formatting can make the painted number wider than the raw digits, so the window's caret
        // position does not apply and the caret goes after the last digit.
        if (m_numericOnly) x = textX + Width(shown);
        if (!composition.empty()) {
            if (language == kChinese) x += Width(composition);
            else if (language == kJapanese) x += Width(composition) + 2;
            else if (language == kKorean) x += Width(composition) + 3;
            else x += Width(composition);
        }
        // A long composition could push the caret out of the input; it stops at the right edge.
        x = std::min(x, right);
        DrawCaret(x, m_y + caretY);
    }
    // real has to survive until the selection is painted, so it is wiped only here.
    if (m_password) WipeBytes(real.data(), real.size());

    CUIIMEManager* ime = CUIIMEManager::GetInstance();
    if (ime && ime->IsCandidateOpen()) ime->Show();
}

void EditControlClass::DrawMultiLine() {
    FontClass* fonts = FontClass::GetInstance();
    const plat::EditModel* model = plat::GetEditModel(m_hwnd);
    if (!fonts || !model) return;
    const int lineHeight = fonts->GetFontHeight(m_fontIndex);
    // Lines are painted m_lineSpacing further apart than the font's height: with a height of 12
    // and the default spacing of 3, the third line starts 30 below m_y.
    const int step = lineHeight + m_lineSpacing;
    const bool focused = Focused();
    // A reference into the model, not a copy: nothing may change the text while the loop below
    // uses it.
    const std::string& text = model->Text();
    const int right = m_x + m_width;

    int caretX = 0, caretY = 0, caretLine = 0;
    if (focused) {
        plat::GetCaretPos(caretX, caretY);
        // EM_CHARFROMPOS answers with the line in the high word, so the caret's position is turned
        // into a line number by asking the edit window itself.
        caretLine = plat::HighWord(uintptr_t(
            plat::SendWindowMessage(m_hwnd, plat::EM_CHARFROMPOS, 0, plat::MakeLParam(caretX, caretY))));
    }
    int selStart = 0, selEnd = 0;
    model->GetSelection(selStart, selEnd);
    const int s = model->ByteFromChar(selStart), e = model->ByteFromChar(selEnd);
    const std::string composition = Composition();
    const int language = InputLanguage();

    const int lines = model->LineCount();
    for (int line = 0; line < lines; ++line) {
        const int first = model->ByteFromChar(model->LineIndex(line));
        const int next = line + 1 < lines ? model->ByteFromChar(model->LineIndex(line + 1)) : int(text.size());
        // The line break belongs to the line's bytes but is not painted: in "ab\r\ncd" the first
        // line has first 0, next 4 and end 2.
        int end = next;
        while (end > first && (text[size_t(end) - 1] == '\r' || text[size_t(end) - 1] == '\n')) --end;
        std::string lineText = text.substr(size_t(first), size_t(end - first));
        const int y = m_y + line * step;
        if (m_password) lineText = Stars(lineText);
        if (!lineText.empty())
            fonts->DrawText(m_fontIndex, {m_x, y, right, y + step}, 0, kWhite, kLayer, 0, lineText.c_str());
        if (focused && s != e && !m_password) {
            // Cuts the selection down to this line. In "ab\r\ncd" with bytes 1 to 5 selected, the
            // first line highlights 1 to 2 and the second 4 to 5. A line outside the selection
            // gives a >= b and paints nothing.
            const int a = std::max(s, first), b = std::min(e, end);
            if (a < b) {
                const int x = m_x + Width(text.substr(size_t(first), size_t(a - first)));
                fonts->DrawText(m_fontIndex, {x, y, right, y + step}, 0, kSelectionColour, kLayer, 0,
                                text.substr(size_t(a), size_t(b - a)).c_str());
            }
        }
        // The composition goes after the whole text of the caret's line. Chinese input puts the
        // reading first and the composition behind it; languages other than Chinese and Japanese
        // paint neither.
        if (focused && line == caretLine && !composition.empty()) {
            int x = m_x + Width(lineText);
            if (language == kChinese) {
                char reading[256] = {};
                GetIMECompState().GetReadingText(reading, sizeof reading);
                if (reading[0]) {
                    fonts->DrawText(m_fontIndex, {x, y, right, y + step}, 0, kReadingColour, kLayer, 0, reading);
                    x += Width(reading);
                }
            }
            if (language == kChinese || language == kJapanese)
                fonts->DrawText(m_fontIndex, {x, y, right, y + step}, 0, kCompositionColour, kLayer, 0, composition.c_str());
        }
    }

    // The timer steps on each draw, focused or not. The caret blinks because it is left out
    // whenever the count is a multiple of 4.
    m_caretTimer.Step();
    if (!focused || m_caretTimer.GetCount() % 4 == 0) return;
    int x = m_x + caretX + Width(composition);
    // The height comes from the line number and not from caretY, because the edit window's line
    // height (FontMetrics::LineHeight) leaves out m_lineSpacing.
    DrawCaret(std::min(x, right), m_y + caretLine * step);
}

bool EditControlClass::AddItemLink(uint8_t kind, uint16_t start, uint16_t end, const NuvorItemBase& item) {
    if (m_linkCount >= kMaxLinks) return false;
    // The link keeps this record and no pointer to the item, so the item may go away while the
    // line is being typed.
    QR_ITEM record;
    item.GetItemQR(record);
    return AddItemLink(kind, start, end, record);
}

bool EditControlClass::AddItemLink(uint8_t kind, uint16_t start, uint16_t end, const QR_ITEM& item) {
    if (m_linkCount >= kMaxLinks) return false;
    // Both arrays share one slot number, and a nonzero kind in m_itemLinks marks the slot as an
    // item link. The kind passed in must therefore not be 0, or the slot reads as an empty quest
    // link. The range is in bytes, with end one past the last.
    ItemLink& link = m_itemLinks[m_linkCount];
    link.item = item;
    link.kind = kind;
    link.start = start;
    link.end = end;
    ++m_linkCount;
    return true;
}

bool EditControlClass::AddQuestLink(uint8_t kind, uint16_t start, uint16_t end, uint32_t value) {
    if (m_linkCount >= kMaxLinks) return false;
    // The item entry of this slot must still have kind 0, since the readers look there first.
    // ResetLinks and CutOutLink keep that true by clearing the slots they free.
    QuestLink& link = m_questLinks[m_linkCount];
    link.kind = kind;
    link.start = start;
    link.end = end;
    link.value = value;
    ++m_linkCount;
    return true;
}

void EditControlClass::ResetLinks() {
    m_linkCount = 0;
    // Clears the slots as well as the count: an item kind left behind would make a later quest
    // link in that slot read as an item.
    for (int i = 0; i < kMaxLinks; ++i) {
        m_itemLinks[i] = ItemLink{};
        m_questLinks[i] = QuestLink{};
    }
    m_pendingKeySet = false;
    m_pendingKey = 0;
}

bool EditControlClass::GetLinkRange(int slot, int& start, int& end) const {
    // start and end keep their old values for an unused slot.
    if (slot < 0 || slot >= m_linkCount) return false;
    if (m_itemLinks[slot].kind) {
        start = m_itemLinks[slot].start;
        end = m_itemLinks[slot].end;
    } else {
        start = m_questLinks[slot].start;
        end = m_questLinks[slot].end;
    }
    return true;
}

void EditControlClass::CutOutLink(int slot, const std::string& text, bool backspace) {
    int start = 0, end = 0;
    GetLinkRange(slot, start, end);
    // Forces the range into the text, with end no smaller than start, because substr throws on a
    // start past the end.
    start = std::clamp(start, 0, int(text.size()));
    end = std::clamp(end, start, int(text.size()));
    std::string rewritten = text.substr(0, size_t(start)) + text.substr(size_t(end));
    const int removed = end - start;
    // Closes the gap in both arrays and lowers the ranges behind it by the bytes removed: with
    // links at 0-5 and 6-11, cutting slot 0 leaves one link at 1-6. This counts on later slots
    // lying later in the text.
    for (int i = slot; i + 1 < m_linkCount; ++i) {
        m_itemLinks[i] = m_itemLinks[i + 1];
        m_questLinks[i] = m_questLinks[i + 1];
        // Subtracts as int and stops at 0; as uint16_t the value would wrap to a huge offset.
        auto shift = [removed](uint16_t& v) { v = uint16_t(std::max(0, int(v) - removed)); };
        shift(m_itemLinks[i].start);
        shift(m_itemLinks[i].end);
        shift(m_questLinks[i].start);
        shift(m_questLinks[i].end);
    }
    --m_linkCount;
    m_itemLinks[m_linkCount] = ItemLink{};
    m_questLinks[m_linkCount] = QuestLink{};
    // The Backspace character that follows takes this bracket away again.
    if (backspace) rewritten += "]";
    // SetText leaves the whole text selected, and the next character would replace it all;
    // BeginInput drops that selection.
    SetText(rewritten.c_str());
    BeginInput();
}

// Finds the selection in bytes, works out how much the key will remove and insert, then goes
// through the links: one behind the change moves, one that it breaks is cut out. False lets the
// key go on to the edit window, also when links have moved.
bool EditControlClass::OnLinkKey(int key, bool replay) {
    switch (key) {
    case plat::VK_LEFT: case plat::VK_UP: case plat::VK_RIGHT: case plat::VK_DOWN:
    case plat::VK_SHIFT: case plat::VK_CONTROL:
        return false;
    default: break;
    }
    if (m_linkCount == 0 || !m_hwnd) return false;
    // Enter types a line break only into a multi-line input that is not full.
    const bool lineBreak = key == plat::VK_RETURN;
    // The line limit must agree with IsMultiLineFull, by which PassOn drops the Enter; otherwise
    // links would move for a line break that never comes.
    if (lineBreak && (!m_multiLine || GetLineCount() > 6)) return false;
    char buffer[kTextSize];
    GetText(buffer);
    const std::string text = buffer;
    // The links move by what the edit itself changes: its own byte selection and character steps.
    const plat::EditModel* model = plat::GetEditModel(m_hwnd);
    int s = 0, e = 0;
    // The model's byte offsets fit only its own text. If the copy in the buffer differs, for
    // instance because it was cut at the buffer's size, the offsets are worked out from the copy,
    // and model is cleared so that character sizes come from the copy too.
    if (model && model->Text() == text) {
        model->GetByteSelection(s, e);
    } else {
        int selStart = 0, selEnd = 0;
        plat::SendWindowMessage(m_hwnd, plat::EM_GETSEL, reinterpret_cast<uintptr_t>(&selStart),
                                reinterpret_cast<intptr_t>(&selEnd));
        s = ByteOffset(text, selStart);
        e = ByteOffset(text, selEnd);
        model = nullptr;
    }
    // Delete at the end of the text removes nothing, hence 0 there. CharBefore gives 1 even at the
    // start, so the Backspace branch tests e > 0 before it uses charBefore.
    const int charAfter = e < int(text.size()) ? (model ? model->CharBytesAt(e) : CharAt(text, e)) : 0;
    const int charBefore = model ? e - model->CharStartBefore(e) : CharBefore(text, e);
    const plat::InputTranslator& ime = plat::MainWindow::Translator();
    const bool nativeMode = ime.Composing();
    const bool ctrl = (ime.KeyMods() & plat::InputEvent::ModCtrl) != 0;
    const bool alt = (ime.KeyMods() & plat::InputEvent::ModAlt) != 0;
    const bool shift = (ime.KeyMods() & plat::InputEvent::ModShift) != 0;
    // Cut (Ctrl+X, Shift+Delete) removes the selection as Delete does; without a selection, or in
    // a password input, it changes nothing.
    const bool cut = !replay && ((ctrl && !shift && key == 'X') || (shift && !ctrl && key == plat::VK_DELETE));
    if (cut && (s == e || m_password)) return false;
    if (cut) key = plat::VK_DELETE;
    const bool typed = key != plat::VK_BACK && key != plat::VK_DELETE;
    // What a typed key inserts, as far as the limit lets it: a composition's result, a paste, or
    // one character. Keys that insert nothing leave the links alone.
    int inserted = 0;
    if (typed) {
        const bool paste = (ctrl && !alt && key == 'V') || (shift && !ctrl && key == plat::VK_INSERT);
        // Only the byte count of this text is used, so "x" can stand for whatever character the
        // key types. An empty composition result counts as two bytes, the size of one double-byte
        // character.
        std::string typedText;
        if (replay) typedText = ime.ResultText().empty() ? std::string(2, 'x') : ime.ResultText();
        else if (paste) typedText = plat::GetClipboardText();
        else if (lineBreak) typedText = "\r\n";
        else if (ctrl || alt || !IsCharacterKey(key)) return false;
        else typedText = "x";
        // An empty clipboard pastes nothing and leaves the selection as it is.
        if (paste && !replay && typedText.empty()) return false;
        const plat::EditModel* edit = plat::GetEditModel(m_hwnd);
        inserted = edit ? int(edit->Insertable(typedText).size()) : 0;
    }
    if (typed && nativeMode && !replay) {
        // The move waits for the composition's result.
        m_pendingKey = key;
        m_pendingKeySet = true;
    }
    for (int slot = 0; slot < m_linkCount; ++slot) {
        uint16_t* startField = m_itemLinks[slot].kind ? &m_itemLinks[slot].start : &m_questLinks[slot].start;
        uint16_t* endField = m_itemLinks[slot].kind ? &m_itemLinks[slot].end : &m_questLinks[slot].end;
        const int start = *startField, end = *endField;
        int move = 0;
        // A selection that covers a link takes it away whatever the key.
        const bool covered = s < e && s <= start && end <= e;
        // Backspace takes the character before the caret, so a caret at a link's end already
        // breaks it. For a link at 3-8, caret 8 cuts it out, while caret 3 after a one-byte
        // character moves it to 2-7.
        if (key == plat::VK_BACK) {
            if ((start < s && s <= end) || (start < e && e <= end) || covered) {
                CutOutLink(slot, text, true);
                return true;
            }
            // A removed selection moves the link by the selection's length: with bytes 1 to 3
            // selected, a link at 5-9 goes to 3-7.
            if (start >= e && e > 0) move = s != e ? -(e - s) : -charBefore;
        } else if (key == plat::VK_DELETE) {
            // Delete takes the character after the caret, so the edges swap roles: for a link at
            // 3-8, caret 3 cuts it out and caret 8 leaves it alone.
            if ((start <= s && s < end) || (start <= e && e < end) || covered) {
                CutOutLink(slot, text, false);
                // The loop cannot go on after a cut: the slots have moved down and the text is
                // rewritten, so s, e and slot no longer fit.
                return true;
            }
            if (start >= e) move = s != e ? -(e - s) : -charAfter;
        } else {
            // Typing breaks a link only strictly inside it. For a link at 3-8, one byte typed at 3
            // pushes it to 4-9, and at 8 it stays.
            if ((start < s && s < end) || (start < e && e < end) || covered) {
                CutOutLink(slot, text, false);
                return true;
            }
            // Removal and insertion count together: one byte typed over bytes 0 to 2 moves a link
            // at 5-9 by -1, to 4-8. While composing, the move stays 0 and comes with the replay.
            if (start >= e && (replay || !nativeMode)) move = s - e + inserted;
        }
        if (move != 0) {
            *startField = uint16_t(std::max(0, start + move));
            *endField = uint16_t(std::max(0, end + move));
        }
    }
    return false;
}

void EditControlClass::ReplayPendingLinkKey() {
    // A composition's result arrives without its keys (the input method took them), so a result
    // moves the links even when no key was held back for it.
    const int key = m_pendingKeySet ? m_pendingKey : 'A';
    m_pendingKeySet = false;
    // With replay set, the bytes of the composition's result are counted and the key is not held
    // back again. This must run before the edit takes the result in, as it reads the selection
    // from before the change.
    OnLinkKey(key, true);
}

void EditControlClass::CopyLinksTo(uint8_t kinds[kMaxLinks], ChatLineLinks& record) const {
    record.linkCount = m_linkCount;
    for (int i = 0; i < kMaxLinks; ++i) {
        // Slots past the count are written as kind 0 with an empty item and value 0, so the record
        // keeps nothing from an earlier line.
        const uint8_t kind = i < m_linkCount ? (m_itemLinks[i].kind ? m_itemLinks[i].kind : m_questLinks[i].kind) : 0;
        kinds[i] = kind;
        record.kinds[i] = kind;
        record.items[i] = i < m_linkCount && m_itemLinks[i].kind ? m_itemLinks[i].item : QR_ITEM{};
        record.quests[i] = i < m_linkCount && m_questLinks[i].kind ? m_questLinks[i].value : 0;
    }
}

int EditControlClass::WriteLinks(uint8_t kinds[kMaxLinks], uint8_t* buffer, size_t capacity, size_t textLength,
                                 bool overwriteTerminator) const {
    size_t need = 0;
    for (int i = 0; i < m_linkCount; ++i) need += m_itemLinks[i].kind ? kItemLinkBytes : kQuestLinkBytes;
    // When the terminator is overwritten, textLength includes it: a length of 12 puts the first
    // link at byte 11.
    const size_t at = overwriteTerminator && textLength > 0 ? textLength - 1 : textLength;
    for (int i = 0; i < kMaxLinks; ++i)
        kinds[i] = i < m_linkCount ? (m_itemLinks[i].kind ? m_itemLinks[i].kind : m_questLinks[i].kind) : 0;
    // kinds is filled by now even if the links do not fit, and no link is written unless all do.
    // at is compared first because capacity - at would wrap. A result of 0 also means there were
    // no links.
    if (!buffer || at > capacity || need > capacity - at) return 0;
    uint8_t* out = buffer + at;
    for (int i = 0; i < m_linkCount; ++i) {
        if (m_itemLinks[i].kind) {
            const ItemLink& l = m_itemLinks[i];
            out[0] = l.kind;
            PutLe16(out + 1, l.start);
            PutLe16(out + 3, l.end);
            l.item.Write(out + 5);
            out += kItemLinkBytes;
        } else {
            const QuestLink& l = m_questLinks[i];
            // The layout is kind at 0, start at 1, end at 3 and payload at 5: a quest link takes 1
            // + 2 + 2 + 4 = 9 bytes. The offsets must match kQuestLinkBytes and kItemLinkBytes,
            // which advance out.
            out[0] = l.kind;
            PutLe16(out + 1, l.start);
            PutLe16(out + 3, l.end);
            PutLe32(out + 5, l.value);
            out += kQuestLinkBytes;
        }
    }
    return int(need);
}
