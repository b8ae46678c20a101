/*
 * Hides listed words in a text by writing '?' over their characters. Load and LoadBytes decode a
 * word list stored in a wide or a narrow form, cut it at separators and add each piece to a
 * CCurseMap, a trie whose edges share one hash table keyed by parent node and unit. Query converts
 * the text to UTF-16, lets Match walk the trie, and converts the result back on a hit. List and
 * text pass through the same lower-casing. The Encode functions write the two stored forms.
 */
#include "Text/CurseFilter.h"

#include "platform/CodePage.h"
#include "platform/FileSystem.h"

#include <cwctype>

namespace {

// Separators of the word list.
bool IsListSeparator(char16_t c) { return c == u' ' || c == u',' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Characters a query passes over: they neither match nor break a match and are never replaced.
bool IsSkipped(char16_t c) {
    switch (c) {
        case u'\t': case u'\n': case u' ': case u'+': case u',': case u'-': case u':': case u'^': case u'_':
            return true;
        default:
            return false;
    }
}

// Units the wide form stores as they are.
bool IsWideRaw(uint16_t u) { return u == 8 || u == 9 || u == 10 || u == 13 || u == 32; }

char16_t Fold(char16_t c) { return char16_t(std::towlower(wint_t(c))); }

}  // namespace

// ---- CCurseMap ----

CCurseMap::CCurseMap() : m_nodes(1), m_edges(64) { m_shift = 64 - 6; }

CCurseMap::~CCurseMap() = default;

// Slots depend on the table size, so every used edge is placed again. m_shift drops by one per
// doubling and stays 64 minus the base-2 logarithm of the size: 58 for 64 slots, 57 for 128. Child
// 0 marks a free slot, which works because node 0 is the root and nobody's child.
void CCurseMap::GrowEdges() {
    std::vector<Edge> old(m_edges.size() * 2);
    old.swap(m_edges);
    --m_shift;
    for (const Edge& e : old)
        if (e.child != 0) PlaceEdge(e);
}

// Probes forward from the home slot and wraps with the mask, so the size must be a power of two.
// The loop ends because AddWord keeps free slots. Duplicates are not looked for: call it only for
// an edge not yet in the table.
void CCurseMap::PlaceEdge(const Edge& edge) {
    const size_t mask = m_edges.size() - 1;
    size_t at = Home(edge.parent, edge.unit);
    while (m_edges[at].child != 0) at = (at + 1) & mask;
    m_edges[at] = edge;
}

void CCurseMap::AddWord(const char16_t* text, size_t length) {
    if (!text || length == 0) return;
    uint32_t node = 0;
    for (size_t i = 0; i < length; ++i) {
        const char16_t c = Fold(text[i]);
        uint32_t child = Child(node, c);
        if (child == 0) {
            // Keeps the table under half full. With 64 slots, the growth comes when there are 32
            // nodes, as (32 + 1) * 2 = 66 exceeds 64. It must happen before PlaceEdge.
            if ((m_nodes.size() + 1) * 2 > m_edges.size()) GrowEdges();
            child = uint32_t(m_nodes.size());
            m_nodes.emplace_back();
            // Reached by index after emplace_back, since that call may move the nodes and would
            // leave an earlier reference dangling.
            ++m_nodes[node].children;
            PlaceEdge(Edge{node, child, c});
        }
        node = child;
    }
    // Marks the end even on a node with children, so "ab" and "abcd" can both be listed in either
    // order.
    m_nodes[node].wordEnd = true;
}

// Blanks matches in place, unit for unit, so the length stays the same and indexes fit both text
// and m_folded. The walk's state lives in members, so two calls on one map must not overlap.
bool CCurseMap::Match(std::u16string& text) {
    m_pending.clear();
    m_found = false;
    // An empty list finds nothing; the walk below needs a root with children to move on.
    if (!HasChildren()) return false;
    m_text = &text;
    const size_t length = text.size();
    // Each unit is folded once, not at every attempt that reads it; a blanked unit is '?' in both.
    m_folded.resize(length);
    for (size_t i = 0; i < length; ++i) m_folded[i] = Fold(text[i]);
    size_t i = 0;
    while (i < length) i = MatchAt(i);
    m_text = nullptr;
    m_pending.clear();
    return m_found;
}

// Makes one attempt from start and returns the index for the next, which is always greater than
// start so that the loop in Match ends. After a word is blanked the walk goes on down the trie, so
// a longer word with the same beginning is blanked too.
size_t CCurseMap::MatchAt(size_t start) {
    std::u16string& text = *m_text;
    const size_t length = text.size();
    uint32_t node = 0;
    size_t base = start;
    size_t i = start;
    while (i < length) {
        const char16_t c = m_folded[i];
        if (IsSkipped(c)) {
            ++i;
            continue;
        }
        const uint32_t child = Child(node, c);
        if (child == 0) {
            if (m_nodes[node].children != 0 && !m_nodes[node].wordEnd) {
                // Nothing is pending only while still at the root: no word begins with this unit,
                // so the next attempt starts after it.
                if (m_pending.empty()) return i + 1;
                m_pending.clear();
                // A word was begun but not finished, so step back. With "abc" listed, "aabc" fails
                // at index 1 and restarts there, finding the word. With "ab" and "abcd" listed,
                // "abcx" has its first two units blanked, base is 1, and the restart is at 2.
                return base + 1;
            }
            // A node of this attempt below the root (the root has children and ends no word).
            m_found = true;
            m_pending.clear();
            // The unit that stopped the walk was not used, so the next attempt begins on it: with
            // "ab" listed, "abx" goes on at index 2.
            return i > start ? i : start + 1;
        }
        m_pending.push_back(uint32_t(i));
        node = child;
        if (m_nodes[node].wordEnd || m_nodes[node].children == 0) {
            // Pending holds only matched units, so passed-over characters stay: "a-b" becomes
            // "?-?" when "ab" is listed.
            for (uint32_t p : m_pending) text[p] = m_folded[p] = u'?';
            m_found = true;
            m_pending.clear();
            base = i;
        }
        ++i;
    }
    m_pending.clear();
    return i + 1;
}

// ---- CCurseFilter ----

CCurseFilter::CCurseFilter() : m_root(new CCurseMap()) {}

CCurseFilter::~CCurseFilter() { delete m_root; }

void CCurseFilter::AddPiece(const char16_t* text, size_t length) {
    if (length == 0) return;
    m_root->AddWord(text, length);
    // Counts pieces, not distinct words: a repeated word adds no node but still raises the count.
    ++m_words;
}

// The old list is dropped before the file is read, so after a failed read the filter is empty and
// Query changes nothing.
bool CCurseFilter::Load(const std::string& path) {
    delete m_root;
    m_root = new CCurseMap();
    m_words = 0;
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(path, bytes)) return false;
    return LoadBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool CCurseFilter::LoadBytes(std::string_view bytes) {
    delete m_root;
    m_root = new CCurseMap();
    m_words = 0;
    if (bytes.empty()) return false;

    const auto byteAt = [&](size_t i) { return uint8_t(bytes[i]); };
    const bool wide = bytes.size() >= 4 &&
                      (uint32_t(byteAt(0)) | uint32_t(byteAt(1)) << 8 | uint32_t(byteAt(2)) << 16 |
                       uint32_t(byteAt(3)) << 24) == kWideMark;
    std::u16string words;
    if (wide) {
        // Units to the end of the file; a unit 0 ends the text.
        for (size_t i = 4; i + 1 < bytes.size(); i += 2) {
            uint16_t u = uint16_t(byteAt(i) | byteAt(i + 1) << 8);
            if (u == 0) break;
            // The sum is cut to 16 bits, which undoes the subtraction in EncodeWide even where
            // that wrapped below zero.
            if (!IsWideRaw(u)) u = uint16_t(u + kWideOffset);
            words.push_back(char16_t(u));
        }
    } else {
        std::string narrow;
        for (size_t i = 0; i < bytes.size(); ++i) {
            uint8_t b = byteAt(i);
            if (b == 0) break;
            if (b != 13) b = uint8_t(b + kNarrowOffset);
            narrow.push_back(char(b));
        }
        // Split first: each narrow piece converts on its own, as a word of the list.
        size_t begin = 0;
        const int codePage = plat::AnsiCodePage();
        // Runs one step past the end so that the last piece needs no separator after it. For
        // "ab,,c" the pieces are "ab" and "c"; the empty one between the commas is skipped.
        for (size_t i = 0; i <= narrow.size(); ++i) {
            if (i < narrow.size() && !IsListSeparator(char16_t(uint8_t(narrow[i])))) continue;
            if (i > begin) {
                std::u16string word = plat::CodePageToUtf16(codePage, std::string_view(narrow).substr(begin, i - begin));
                if (word.size() > 260) word.resize(260);
                AddPiece(word.data(), word.size());
            }
            begin = i + 1;
        }
        return true;
    }
    size_t begin = 0;
    for (size_t i = 0; i <= words.size(); ++i) {
        if (i < words.size() && !IsListSeparator(words[i])) continue;
        if (i > begin) AddPiece(words.data() + begin, i - begin);
        begin = i + 1;
    }
    return true;
}

// True means the text was changed. Without a hit it is left exactly as it was, with no trip
// through UTF-16 and back. The lock is needed because Match keeps its state in the shared map.
bool CCurseFilter::Query(std::string& text) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (text.empty() || !m_root->HasChildren()) return false;
    const int codePage = plat::AnsiCodePage();
    std::u16string wide = plat::CodePageToUtf16(codePage, text);
    if (!m_root->Match(wide)) return false;
    text = plat::Utf16ToCodePage(codePage, wide);
    return true;
}

// The mark goes out low half first, matching the byte order LoadBytes tests. Each word ends with a
// newline, stored as it is.
std::string CCurseFilter::EncodeWide(const std::vector<std::u16string>& words) {
    std::string out;
    const auto put = [&out](uint16_t u) {
        out.push_back(char(u & 0xFF));
        out.push_back(char(u >> 8));
    };
    put(uint16_t(kWideMark & 0xFFFF));
    put(uint16_t(kWideMark >> 16));
    for (const std::u16string& word : words) {
        for (char16_t c : word) put(IsWideRaw(c) ? uint16_t(c) : uint16_t(uint16_t(c) - kWideOffset));
        put(u'\n');
    }
    return out;
}

std::string CCurseFilter::EncodeNarrow(const std::vector<std::string>& words) {
    std::string out;
    // Only byte 13 is stored unchanged, so the newline after each word is shifted like any letter
    // and becomes a separator again on loading.
    const auto put = [&out](uint8_t b) { out.push_back(char(b == 13 ? b : uint8_t(b - kNarrowOffset))); };
    for (const std::string& word : words) {
        for (char c : word) put(uint8_t(c));
        put('\n');
    }
    return out;
}
