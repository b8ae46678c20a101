/*
 * Turns a page's bytes into a list of elements and table cell texts in one forward pass. Run hands
 * each position to Markup for a '<' and to Text for anything else, and both move the shared
 * position m_at forward. Start tags append an element and steer a stack of open tables; text is
 * gathered only into the open cell of the innermost table, and closing that cell files its
 * collapsed text under the table's element. Limits either drop the surplus or stop the pass, and
 * both mark the document cut. HtmlCharset stands apart: it looks at the raw bytes, so the page can
 * be converted to UTF-8 before it is parsed.
 */
#include "Interface3/Consign/HtmlPage.h"

#include <cctype>
#include <cstdint>

namespace {

// The cast matters: bytes above 0x7F are negative where char is signed, and tolower is undefined
// for those.
char Lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }
char Upper(char c) { return char(std::toupper(static_cast<unsigned char>(c))); }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ':' || c == '_'; }

// at must not exceed text.size(): the subtraction is unsigned and would wrap to a huge count.
bool StartsWithNoCase(std::string_view text, size_t at, std::string_view word) {
    if (text.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (Lower(text[at + i]) != Lower(word[i])) return false;
    return true;
}

void AppendUtf8(std::string& out, uint32_t c) {
    // Zero, surrogate halves and numbers past the Unicode range become U+FFFD, so a reference can
    // put neither a NUL nor ill-formed UTF-8 into a text.
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Example: U+20AC gives E2 (E0 | 2), 82 (80 | 02) and AC (80 | 2C).
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Text with its character references resolved; at most max bytes are kept (cut set beyond).
void AppendText(std::string& out, std::string_view text, size_t max, bool& cut) {
    // Names match in this exact case. "nbsp" becomes a plain space, so Collapse treats it like any
    // other blank.
    static const struct {
        const char* name;
        uint32_t code;
    } kNamed[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", ' '}};
    for (size_t i = 0; i < text.size();) {
        // The size tested is that of out, not of this piece, so several runs of text in one cell
        // share one limit. A text that ends exactly at max is not marked cut.
        if (out.size() >= max) {
            cut = true;
            return;
        }
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        const size_t semi = text.find(';', i);
        // A reference may hold at most 9 characters between '&' and ';', enough for "#x10FFFF".
        // Otherwise only the '&' is copied and reading goes on right after it, so a bare ampersand
        // stays text.
        if (semi == std::string_view::npos || semi - i > 10) {
            out += text[i++];
            continue;
        }
        const std::string_view ref = text.substr(i + 1, semi - i - 1);
        bool known = false;
        uint32_t code = 0;
        if (ref.size() >= 2 && ref[0] == '#') {
            const bool hex = ref[1] == 'x' || ref[1] == 'X';
            // At least one digit is required: "&#x;" has none and stays as written.
            known = ref.size() > (hex ? 2u : 1u);
            for (size_t k = hex ? 2 : 1; k < ref.size() && known; ++k) {
                const char c = Lower(ref[k]);
                const int digit = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
                // "#x41" runs 4, then 4 * 16 + 1 = 65. Once past 0x10FFFF the value stops growing,
                // so it cannot overflow, and AppendUtf8 turns it into U+FFFD.
                if (digit < 0) known = false;
                else if (code <= 0x10FFFF) code = code * (hex ? 16 : 10) + uint32_t(digit);
            }
        } else {
            for (const auto& named : kNamed)
                if (ref == named.name) {
                    known = true;
                    code = named.code;
                }
        }
        if (!known) {
            out += text[i++];
            continue;
        }
        AppendUtf8(out, code);
        i = semi + 1;
    }
}

// A blank is only remembered here and written before the next visible character, so trailing
// blanks are never written and leading ones are forgotten: "  a \n b " gives "a b".
std::string Collapse(const std::string& text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (IsBlank(c)) {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

class Tokenizer {
public:
    Tokenizer(std::string_view body, const HtmlLimits& limits) : m_in(body), m_limits(limits) {}

    HtmlDocument Run() {
        while (m_at < m_in.size() && !m_stop) {
            if (m_in[m_at] == '<') Markup();
            else Text();
        }
        while (!m_tables.empty()) CloseTable();
        // Tables left open by the page have been closed by now, which files the text of an
        // unfinished last cell if the cell limit allows. The result is moved out, so a Tokenizer
        // serves one Run.
        return std::move(m_doc);
    }

private:
    struct OpenTable {
        // An index into m_doc.elements, not a pointer, because the vector moves its elements when
        // it grows.
        size_t element;
        bool cellOpen = false;
        bool rowOpen = false;
        std::string cell;
    };

    void Stop() {
        m_doc.cut = true;
        m_stop = true;
    }

    void Text() {
        // The search starts one past m_at because Markup passes a lone '<' on to here; starting at
        // m_at would find that same '<' and never advance.
        size_t end = m_in.find('<', m_at + 1);
        if (end == std::string_view::npos) end = m_in.size();
        // Text outside an open cell is dropped. After a nested table closes, the outer cell is
        // still open and goes on gathering.
        if (!m_tables.empty() && m_tables.back().cellOpen) {
            bool cut = false;
            AppendText(m_tables.back().cell, m_in.substr(m_at, end - m_at), m_limits.cellBytes, cut);
            if (cut) m_doc.cut = true;
        }
        m_at = end;
    }

    // Without the end mark the rest of the body is skipped.
    void SkipPast(std::string_view end) {
        const size_t at = m_in.find(end, m_at);
        m_at = at == std::string_view::npos ? m_in.size() : at + end.size();
    }

    void Markup() {
        if (m_in.compare(m_at, 4, "<!--") == 0) {
            m_at += 4;
            SkipPast("-->");
            return;
        }
        const char next = m_at + 1 < m_in.size() ? m_in[m_at + 1] : '\0';
        if (next == '!' || next == '?') {
            SkipPast(">");
            return;
        }
        const bool closing = next == '/';
        const size_t nameAt = m_at + (closing ? 2 : 1);
        if (nameAt >= m_in.size() || !std::isalpha(static_cast<unsigned char>(m_in[nameAt]))) {
            Text();  // a lone '<' is text
            return;
        }
        size_t at = nameAt;
        std::string name;
        while (at < m_in.size() && IsNameChar(m_in[at])) {
            // Longer names are cut to 64 characters, but the position still passes the whole name
            // so that its tail is not read as an attribute.
            if (name.size() < 64) name += Upper(m_in[at]);
            ++at;
        }
        m_at = at;
        if (closing) {
            SkipPast(">");
            EndTag(name);
            return;
        }
        HtmlElement element;
        element.tag = name;
        Attributes(element);
        StartTag(std::move(element));
    }

    // Attributes up to the tag's '>' (quoted values may hold '>').
    void Attributes(HtmlElement& element) {
        while (m_at < m_in.size()) {
            while (m_at < m_in.size() && (IsBlank(m_in[m_at]) || m_in[m_at] == '/')) ++m_at;
            // A body that ends inside a tag still yields the element, with the attributes read so
            // far.
            if (m_at >= m_in.size()) return;
            if (m_in[m_at] == '>') {
                ++m_at;
                return;
            }
            std::string name;
            while (m_at < m_in.size() && !IsBlank(m_in[m_at]) && m_in[m_at] != '=' && m_in[m_at] != '>' &&
                   m_in[m_at] != '/') {
                if (name.size() < 64) name += Lower(m_in[m_at]);
                ++m_at;
            }
            // Only a stray '=' leads here; stepping over it keeps the loop moving.
            if (name.empty()) {
                ++m_at;
                continue;
            }
            while (m_at < m_in.size() && IsBlank(m_in[m_at])) ++m_at;
            // Stays empty for an attribute without '=', which is still recorded.
            std::string_view raw;
            if (m_at < m_in.size() && m_in[m_at] == '=') {
                ++m_at;
                while (m_at < m_in.size() && IsBlank(m_in[m_at])) ++m_at;
                if (m_at < m_in.size() && (m_in[m_at] == '"' || m_in[m_at] == '\'')) {
                    const char quote = m_in[m_at++];
                    size_t end = m_in.find(quote, m_at);
                    if (end == std::string_view::npos) end = m_in.size();
                    raw = m_in.substr(m_at, end - m_at);
                    m_at = end < m_in.size() ? end + 1 : end;
                } else {
                    // An unquoted value ends at a blank or '>' but not at '/', so href=/a/b is
                    // read whole.
                    const size_t start = m_at;
                    while (m_at < m_in.size() && !IsBlank(m_in[m_at]) && m_in[m_at] != '>') ++m_at;
                    raw = m_in.substr(start, m_at - start);
                }
            }
            // The surplus attribute has been read in full before it is dropped, so m_at stands at
            // the next one.
            if (element.attributes.size() >= m_limits.attributes) {
                m_doc.cut = true;
                continue;
            }
            std::string value;
            bool cut = false;
            AppendText(value, raw, m_limits.attributeBytes, cut);
            if (cut) m_doc.cut = true;
            element.attributes.emplace_back(std::move(name), std::move(value));
        }
    }

    void StartTag(HtmlElement element) {
        // Unlike the attribute and text limits, which drop only the surplus, this one ends the
        // whole pass.
        if (m_doc.elements.size() >= m_limits.elements) {
            Stop();
            return;
        }
        const std::string tag = element.tag;
        m_doc.elements.push_back(std::move(element));
        if (tag == "SCRIPT" || tag == "STYLE" || tag == "TEXTAREA" || tag == "TITLE") {
            SkipRaw(tag);
        } else if (tag == "TABLE") {
            m_tables.push_back(OpenTable{m_doc.elements.size() - 1, false, false, {}});
        } else if (m_tables.empty()) {
        } else if (tag == "TR") {
            // The end tags of a row or cell may be left out, so a new TR first closes what is
            // open; the pending cell must be filed before the new row becomes rows.back().
            CloseRow();
            Table().rows.emplace_back();
            m_tables.back().rowOpen = true;
        } else if (tag == "TD" || tag == "TH") {
            CloseCell();
            // A cell outside any TR gets a row of its own making. CloseCell relies on it: an open
            // cell means rows.back() exists.
            if (!m_tables.back().rowOpen) {
                Table().rows.emplace_back();
                m_tables.back().rowOpen = true;
            }
            m_tables.back().cellOpen = true;
        } else if (tag == "BR" || tag == "P" || tag == "DIV") {
            // Keeps words apart: "a<br>b" reads "a b", and Collapse removes the blanks that are
            // too many.
            if (m_tables.back().cellOpen) m_tables.back().cell += ' ';
        }
    }

    // The content of a raw-text element is skipped up to its end tag.
    void SkipRaw(const std::string& tag) {
        const std::string end = "</" + tag;
        while (m_at < m_in.size()) {
            const size_t at = m_in.find("</", m_at);
            if (at == std::string_view::npos) {
                m_at = m_in.size();
                return;
            }
            // Moving past this "</" first lets the search go on when it belongs to another tag, as
            // in a script's string.
            m_at = at + 2;
            if (StartsWithNoCase(m_in, at, end)) {
                SkipPast(">");
                return;
            }
        }
    }

    void EndTag(const std::string& tag) {
        // End tags act on the innermost table only. With no table open they are ignored, as the
        // Close methods need a non-empty stack.
        if (m_tables.empty()) return;
        if (tag == "TABLE") CloseTable();
        else if (tag == "TR") CloseRow();
        else if (tag == "TD" || tag == "TH") CloseCell();
    }

    HtmlElement& Table() { return m_doc.elements[m_tables.back().element]; }

    // Does nothing without an open cell, so CloseRow can call it at any time. Past the cell limit
    // the text is dropped and the pass stops.
    void CloseCell() {
        OpenTable& open = m_tables.back();
        if (!open.cellOpen) return;
        open.cellOpen = false;
        if (m_cells >= m_limits.cells) {
            Stop();
            return;
        }
        ++m_cells;
        Table().rows.back().push_back(Collapse(open.cell));
        open.cell.clear();
    }

    void CloseRow() {
        CloseCell();
        m_tables.back().rowOpen = false;
    }

    void CloseTable() {
        CloseRow();
        m_tables.pop_back();
    }

    std::string_view m_in;
    // Held by reference: the limits must outlive the tokenizer, as they do within ParseHtml's
    // single expression.
    const HtmlLimits& m_limits;
    size_t m_at = 0;
    size_t m_cells = 0;
    bool m_stop = false;
    std::vector<OpenTable> m_tables;
    HtmlDocument m_doc;
};

// The value after "charset=" in text (quotes and what follows the name dropped).
std::string CharsetAfter(std::string_view text) {
    // The name is taken from this lowered copy, so the charset comes back in lower case.
    std::string lower;
    for (char c : text) lower += Lower(c);
    const size_t at = lower.find("charset=");
    if (at == std::string::npos) return {};
    // Skips the 8 characters of "charset=". For charset="UTF-8" the opening quote is passed over
    // and the closing one ends the name, giving "utf-8".
    size_t i = at + 8;
    while (i < lower.size() && (lower[i] == '"' || lower[i] == '\'' || IsBlank(lower[i]))) ++i;
    std::string name;
    while (i < lower.size() && (IsNameChar(lower[i]) || lower[i] == '.') && name.size() < 40) name += lower[i++];
    return name;
}

}  // namespace

// name must be in lower case, as the stored keys are. The first of several equal attributes wins,
// and the pointer holds only while the element's attributes are unchanged.
const std::string* HtmlElement::Attribute(std::string_view name) const {
    for (const auto& [key, value] : attributes)
        if (key == name) return &value;
    return nullptr;
}

HtmlDocument ParseHtml(std::string_view body, const HtmlLimits& limits) { return Tokenizer(body, limits).Run(); }

std::string HtmlCharset(std::string_view contentType, std::string_view body) {
    // The header's charset wins; the body is searched only when the header names none.
    if (std::string name = CharsetAfter(contentType); !name.empty()) return name;
    const std::string_view head = body.substr(0, 1024);
    for (size_t at = 0; at < head.size(); ++at) {
        if (head[at] != '<' || !StartsWithNoCase(head, at, "<meta")) continue;
        size_t end = head.find('>', at);
        if (end == std::string_view::npos) end = head.size();
        if (std::string name = CharsetAfter(head.substr(at, end - at)); !name.empty()) return name;
        at = end;
    }
    return {};
}
