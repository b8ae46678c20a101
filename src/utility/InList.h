#pragma once
// Membership of a value in a short written-out list (skill kinds, message kinds).
#include <algorithm>
#include <initializer_list>

namespace inlist {

inline bool In(int value, std::initializer_list<int> list) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace inlist
