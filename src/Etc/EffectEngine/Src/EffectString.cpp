/*
 * Cuts up a text held in one standard string: Trim shortens it in place by counting blanks at the
 * ends, while Split leaves it alone and returns the pieces as new objects.
 */
#include "Etc/EffectEngine/Src/EffectString.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
}  // namespace

void String::Trim(bool left, bool right) {
    const size_t length = m_text.size();
    size_t i = 0;
    if (left)
        while (i < length && IsBlank(m_text[i])) ++i;
    size_t n = 0;
    // Without the i < length guard a blank text would make the length below wrap around.
    if (right && i < length)
        for (size_t j = length; j-- > 0 && IsBlank(m_text[j]);) ++n;
    // Both scans may count the same blanks only when the whole text is blank; then i == length.
    m_text = m_text.substr(i, length - n - i);
}

std::vector<String> String::Split(const std::string& delimiters, int maxSplits) const {
    std::vector<String> words;
    size_t start = 0;
    while (true) {
        const size_t p = m_text.find_first_of(delimiters, start);
        // With maxSplits 2, "a b c" split at blanks gives "a" and "b c": the last word keeps its
        // inner delimiters.
        if (maxSplits > 0 && words.size() + 1 == size_t(maxSplits) && start < m_text.size()) {
            words.emplace_back(m_text.substr(start));
            break;
        }
        if (p != start && start < m_text.size()) words.emplace_back(m_text.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = m_text.find_first_not_of(delimiters, p);
        if (start == std::string::npos) break;
    }
    return words;
}
