#include "WordFilter.h"

#include "Text/CurseFilter.h"
#include "platform/CodePage.h"

#include <vector>

namespace demo {
namespace {

// data/curse/curse.txt as it was when the server was built: one word a line, '#' a comment.
constexpr const char* kWordList =
#include "CurseWords.inc"
    ;

// The client's filter reads a text of at most this many bytes at once.
constexpr size_t kQueryMax = 255;

CCurseFilter& Filter() {
    static CCurseFilter* filter = [] {
        std::vector<std::u16string> words;
        const std::string all = kWordList;
        size_t pos = 0;
        while (pos < all.size()) {
            size_t end = all.find('\n', pos);
            if (end == std::string::npos) end = all.size();
            std::string line = all.substr(pos, end - pos);
            pos = end + 1;
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
            if (!line.empty() && line[0] != '#') words.push_back(plat::Utf8ToUtf16(line));
        }
        auto* made = new CCurseFilter();
        made->LoadBytes(CCurseFilter::EncodeWide(words));
        return made;
    }();
    return *filter;
}

}  // namespace

bool HoldsListedWord(const std::string& text) {
    if (text.empty()) return false;
    // A longer text is read in overlapping pieces, so that no word is cut at a piece's end.
    for (size_t at = 0;; at += kQueryMax / 2) {
        std::string piece = text.substr(at, kQueryMax);
        if (Filter().Query(piece)) return true;
        if (at + kQueryMax >= text.size()) return false;
    }
}

}  // namespace demo
