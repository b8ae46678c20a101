#pragma once
// The in-game guide's page texts: the index "HELP_00.TXT" below the data root names the page files
// ("$folder" lines set the folder of the names after them; "#" and "@" lines are skipped).
#include <cstddef>
#include <string>
#include <vector>

namespace guide {

constexpr size_t kMaxPages = 128;
constexpr size_t kMaxPageBytes = 2047;
constexpr const char* kIndexFile = "\\bitmaps\\interface4\\KavelGuide\\HELP_00.TXT";

// kMaxPages slots: every listed page file that opens fills the next one, with its text, or empty when
// it is longer than kMaxPageBytes. All empty when the index does not open.
std::vector<std::string> ReadPages(const std::string& root);

}  // namespace guide
