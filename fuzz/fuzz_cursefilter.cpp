// Feeds arbitrary bytes to the word filter: the first byte splits the input into a "curse.cdf" and
// the texts queried against it (separated by line feeds).
#include "Text/CurseFilter.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t split = size > 1 ? (size_t(data[0]) * (size - 1)) / 255 : 0;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    CCurseFilter filter;
    filter.LoadBytes(rest.substr(0, split));
    std::string_view queries = rest.substr(split);
    while (!queries.empty()) {
        const size_t end = queries.find('\n');
        std::string text(queries.substr(0, end));
        const std::string before = text;
        const bool found = filter.Query(text);
        if (!found && text != before) __builtin_trap();
        if (end == std::string_view::npos) break;
        queries.remove_prefix(end + 1);
    }
    return 0;
}
