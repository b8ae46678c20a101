#pragma once
// The word filter: listed words found in what players type are blanked out with '?'.
// The word list is "\data\curse.cdf" (a wide or a narrow form, scrambled by a fixed offset per
// code unit); it is read once when the fonts are built and asked under a lock.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The word tree. Its nodes are numbered (0 is the root) and its edges kept in one open-addressed
// table keyed by parent and unit, so a step of a query is a hash and a probe or two instead of a
// search through scattered map nodes. The root also keeps the state of the query running on it.
class CCurseMap {
public:
    CCurseMap();
    virtual ~CCurseMap();
    CCurseMap(const CCurseMap&) = delete;
    CCurseMap& operator=(const CCurseMap&) = delete;

    // Adds one word (units lower-cased with towlower); adding it twice changes nothing.
    void AddWord(const char16_t* text, size_t length);
    bool HasChildren() const { return m_nodes[0].children != 0; }

    // Runs one query over the wide text in place; true when a listed word was found (its units
    // are then '?').
    bool Match(std::u16string& text);

private:
    struct Node {
        uint32_t children = 0;
        bool wordEnd = false;
    };
    struct Edge {
        uint32_t parent = 0;
        uint32_t child = 0;  // 0: an empty slot (the root is no one's child)
        char16_t unit = 0;
    };
    size_t Home(uint32_t parent, char16_t unit) const {
        return size_t(((uint64_t(parent) << 16 | unit) * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    // The child of node under the unit, 0 when none.
    uint32_t Child(uint32_t node, char16_t unit) const {
        const size_t mask = m_edges.size() - 1;
        for (size_t at = Home(node, unit);; at = (at + 1) & mask) {
            const Edge& e = m_edges[at];
            if (e.child == 0) return 0;
            if (e.parent == node && e.unit == unit) return e.child;
        }
    }
    void GrowEdges();
    // Stores an edge in the first free slot from its home (the table has room).
    void PlaceEdge(const Edge& edge);
    size_t MatchAt(size_t start);

    std::vector<Node> m_nodes;
    std::vector<Edge> m_edges;  // a power of two long, at most half full
    int m_shift = 0;            // 64 - log2 of the table's length
    // Query state, used in the root only: the text, and its units folded once.
    std::vector<uint32_t> m_pending;
    std::u16string* m_text = nullptr;
    std::u16string m_folded;
    bool m_found = false;
};

class CCurseFilter {
public:
    // Fixed offsets the word list is stored with: the reader adds them, the writer subtracts them.
    static constexpr uint8_t kNarrowOffset = 0xFF;
    static constexpr uint16_t kWideOffset = 0xE000;
    // The first four bytes of the wide form: the float 1.0.
    static constexpr uint32_t kWideMark = 0x3F800000u;

    CCurseFilter();
    virtual ~CCurseFilter();
    CCurseFilter(const CCurseFilter&) = delete;
    CCurseFilter& operator=(const CCurseFilter&) = delete;

    // Replaces the word list by the file's; false when the file is missing, empty or unreadable
    // (the list is then empty).
    bool Load(const std::string& path);
    // Loads a word list from the bytes of a "curse.cdf"; false for no bytes.
    bool LoadBytes(std::string_view bytes);
    // True when the text (in the system's code page) holds a listed word; the text is then its
    // filtered form. Unchanged otherwise.
    bool Query(std::string& text);
    size_t WordCount() const { return m_words; }

    // The stored bytes of a word list in either form (the word list tool writes them): words
    // separated by line feeds; narrow words are in the system's code page.
    static std::string EncodeWide(const std::vector<std::u16string>& words);
    static std::string EncodeNarrow(const std::vector<std::string>& words);

private:
    void AddPiece(const char16_t* text, size_t length);

    CCurseMap* m_root;
    size_t m_words = 0;
    std::mutex m_lock;
};
