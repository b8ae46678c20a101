#pragma once
// The word filter: listed words found in what players type are blanked out with '?'.
// The word list is "\data\curse.cdf" (a wide or a narrow form, scrambled by a fixed offset per
// code unit); it is read once when the fonts are built and asked under a lock.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// One node of the word tree; the root also keeps the state of the query running on it.
class CCurseMap {
public:
    CCurseMap() = default;
    virtual ~CCurseMap();
    CCurseMap(const CCurseMap&) = delete;
    CCurseMap& operator=(const CCurseMap&) = delete;

    // Adds one word (units lower-cased with towlower); adding it twice changes nothing.
    void AddWord(const char16_t* text, size_t length);
    bool HasChildren() const { return !m_children.empty(); }
    bool EndsWord() const { return m_wordEnd; }
    const CCurseMap* Child(char16_t c) const;

    // Runs one query over the wide text in place; true when a listed word was found (its units
    // are then '?').
    bool Match(std::u16string& text);

private:
    size_t MatchAt(size_t start);

    std::map<char16_t, CCurseMap*> m_children;
    bool m_wordEnd = false;
    // Query state, used in the root only.
    std::vector<uint32_t> m_pending;
    std::u16string* m_text = nullptr;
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
