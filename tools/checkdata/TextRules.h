#pragma once
// The data check's rules for the texts the code shows: every number the scan of the sources finds
// has a text in the game folder's tables, and its fields are the ones the code fills.
#include "TextUses.h"

#include <string>
#include <vector>

namespace textrules {

struct Finding {
    std::string file, what, lookedFor;  // a report line's three parts
};

// The findings for the game folder's data\Text.bin and data\UIText.bin against the scan. checked
// counts the texts looked at.
std::vector<Finding> CheckShownTexts(const std::string& game, const textscan::Scan& scan, int& checked);

// What a text's fields are: "" when it has none, else e.g. "{0}{1}" or "%s%d" in order.
std::string PrintfConversions(const std::string& text);  // "sd" for "%s ... %d"; "%%" counts none
std::string PlaceholderDigits(const std::string& text);  // "01" for "{0} ... {1}"

}  // namespace textrules
