#pragma once
// Counts the list, combo-box, tree and item-list controls of windows (at any depth) and how many of
// them are not of the class their type code names; start-up writes the count to the developer trace.
#include <cstddef>
#include <string>
#include <vector>

class CUIBase;

struct ListControlCensus {
    size_t lists = 0, combos = 0, trees = 0, tables = 0;
    size_t foreign = 0;  // of another class than the type code's
};
ListControlCensus CountListControls(const std::vector<CUIBase*>& windows);
std::string DescribeListControls(const ListControlCensus& census);
